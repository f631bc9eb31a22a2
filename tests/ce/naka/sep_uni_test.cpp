// Width unification of converted notations: the classes found in a
// notation, the width a notation asks for, whether a word may be unified,
// and the remake by the user's width settings, with the settings given
// back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/analysis_dic_fixture.h"
#include "ce/naka/analysis_reading_fixture.h"

namespace {

// Each check works on a fresh copy of the text, but settings written to engine_ stay in force
// until the test writes them again. Later steps in a test therefore build on the earlier ones.
class SepUniTest : public quibtest::AnalysisReadingFixture {
 protected:
  // The notation remade: the answer, and the text in *out.
  int Remake(const std::u16string& in, std::u16string* out, DWORD* word = nullptr) {
    // The zero fill supplies the terminator, since copy() writes none. The input must fit in
    // kHyokiUnits units; nothing here checks it.
    WCHAR text[kHyokiUnits + 1] = {};
    in.copy(reinterpret_cast<char16_t*>(text), in.size());
    // The length is counted in UTF-16 units and passed by address. The result is cut to the value
    // it holds after the call, so a notation that grows or shrinks is still read back whole.
    short len = static_cast<short>(in.size());
    DWORD none = 0;
    const int changed = analysis_.SepUniRemakeZnhnHyoki(text, &len, word != nullptr ? word : &none);
    *out = std::u16string(reinterpret_cast<char16_t*>(text), len);
    return changed;
  }
  static const WCHAR* W(const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); }
  // The whole list is cleared first, so a shorter set leaves no codes of a longer one behind. The
  // zeros also end the list, which means codes must be shorter than kKigoSize.
  static void Symbols(unsigned char* list, const char* codes) {
    std::memset(list, 0, CConvertEngine::kKigoSize);
    std::memcpy(list, codes, std::strlen(codes));
  }
};

TEST_F(SepUniTest, TheClassesOfANotation) {
  struct Case {
    const char16_t* text;
    short cls;
    char16_t first;
  };
  // Class 1 finds letters, 2 digits and 3 symbols from the two sets passed in. The answer is the
  // first unit of the class in text order, or 0. In あ！! the full-width ！ is passed over, because
  // the set holds the half-width form.
  const Case cases[] = {
      {u"漢字ａb", 1, u'ａ'}, {u"漢字1Ａ", 1, u'Ａ'}, {u"かな", 1, 0},
      {u"x２3", 2, u'２'},    {u"x3２", 2, u'3'},    {u"abc", 2, 0},
      {u"あ！!", 3, u'!'},    {u"あ", 3, 0},
  };
  for (const Case& c : cases) {
    const std::u16string t(c.text);
    EXPECT_EQ(c.first, analysis_.SepUniIsIncluded(W(c.text), static_cast<short>(t.size()), c.cls,
                                                  W(u"?"), W(u"!")))
        << "class " << c.cls;
  }
  EXPECT_EQ(0, analysis_.SepUniIsIncluded(W(u"abc"), 1, 3, nullptr, nullptr)) << "no sets";
  EXPECT_EQ(u'a', analysis_.SepUniIsIncluded(W(u"1a"), 2, 1, nullptr, nullptr));
  EXPECT_EQ(0, analysis_.SepUniIsIncluded(W(u"1a"), 1, 1, nullptr, nullptr)) << "within len";

  // The first member of the class decides and later ones don't count: in 1ａb the digit is skipped
  // and ａ gives 1, while aｂ gives 0 despite its full-width second letter.
  EXPECT_EQ(1, analysis_.SepUniIsFirstLetterZen(W(u"1ａb"), 3, 1));
  EXPECT_EQ(0, analysis_.SepUniIsFirstLetterZen(W(u"aｂ"), 2, 1));
  EXPECT_EQ(1, analysis_.SepUniIsFirstLetterZen(W(u"a１2"), 3, 2));
  EXPECT_EQ(0, analysis_.SepUniIsFirstLetterZen(W(u"a2１"), 3, 2));
  EXPECT_EQ(0, analysis_.SepUniIsFirstLetterZen(W(u"ａ"), 1, 3)) << "other kinds";
  // The result is a truth value, not an ordering: equal texts give -1 and different ones 0, the
  // reverse of what a strcmp habit suggests.
  EXPECT_EQ(-1, CAnalysis::SepUniCmpZnhnHyoki(W(u"ＡＢ"), W(u"ＡＢ")));
  EXPECT_EQ(0, CAnalysis::SepUniCmpZnhnHyoki(W(u"ＡＢ"), W(u"ＡＢC")));
}

TEST_F(SepUniTest, TheWidthANotationAsksFor) {
  struct Case {
    DWORD type, learned;
    const char16_t* text;
    short full;
    const char* why;
  };
  // Letters are asked first, then digits, then the symbol lists, with full width when none of
  // these is found. The type has a field per kind: 0x100 and 0x200 set letters to half and full
  // width, 0x400 takes the learned width, and 0x10000 sets digits to half width.
  const Case cases[] = {
      {0, 0, u"aＢ1", 0, "the first letter is half width"},
      {0x200, 0, u"aＢ1", 1, "letters set to full width"},
      {0x400, 0x100, u"Ａ", 0, "letters learned as half width"},
      {0x400, 0, u"Ａ", 1, "nothing learned: the first letter"},
      {0, 0, u"あ１2", 1, "no letter: the first digit"},
      {0x10000, 0, u"あ１2", 0, "digits set to half width"},
      {0, 0, u"かな", 1, "nothing of a class"},
      {0, 0, u"あ!", 0, "a half-width symbol in the half-width list"},
      {0, 0, u"あ！", 0, "in either width"},
      {0, 0, u"あ#", 1, "a symbol in the full-width list"},
  };
  Symbols(engine_.ZnhnHanKigo, "!");
  Symbols(engine_.ZnhnZenKigo, "#");
  for (const Case& c : cases) {
    engine_.ZnhnHykType = c.type;
    engine_.ZnhnLrnData = c.learned;
    const std::u16string t(c.text);
    EXPECT_EQ(c.full, analysis_.SepUniIsUnifyZen(W(c.text), static_cast<short>(t.size())))
        << c.why;
  }
}

TEST_F(SepUniTest, WhichWordsMayBeUnified) {
  BYTE info[kAnsHinVecLen] = {};
  const unsigned char typed[] = {0x00, 0x00};
  const unsigned char fixedMode[] = {0x00, 0x10};
  const WCHAR* text = W(u"ABC");
  // This accepted call is the baseline; the refusals after it change one input at a time, so each
  // shows that its own condition is enough.
  EXPECT_EQ(1, analysis_.SepUniChkRemakeZenHanHyoki(text, 3, 0, info, 0, typed, 2));
  EXPECT_EQ(0, analysis_.SepUniChkRemakeZenHanHyoki(text, 3, 0, info, 0, fixedMode, 2))
      << "a character typed in a fixed input mode";
  for (DWORD flags : {0x20000000u, 0x04000000u, 0x00400000u})
    EXPECT_EQ(0, analysis_.SepUniChkRemakeZenHanHyoki(text, 3, flags, info, 0, typed, 2)) << flags;
  info[6] = 0x20;
  EXPECT_EQ(0, analysis_.SepUniChkRemakeZenHanHyoki(text, 3, 0, info, 0, typed, 2));
  // Cleared so that the next refusal can't come from this bit.
  info[6] = 0;
  info[7] = 0x10;  // a word kind
  EXPECT_EQ(0, analysis_.SepUniChkRemakeZenHanHyoki(text, 3, 0, info, 0, fixedMode, 2));
  engine_.ZnhnHykMode = 1;
  engine_.ZnhnHykExtraflg[1] = 1;
  // Same word and same typing attributes as the refusal just before, so the two settings alone
  // turn the answer.
  EXPECT_EQ(1, analysis_.SepUniChkRemakeZenHanHyoki(text, 3, 0, info, 0, fixedMode, 2))
      << "words of a word kind when the user asks for them";
}

TEST_F(SepUniTest, TheRemakeBySettings) {
  std::u16string out;
  // The low byte is for katakana, the next for letters and the third for digits; 1 asks for half
  // width and 2 for full width.
  engine_.ZnhnHykType = 0x020202;  // everything full width
  engine_.ZnhnUnityStage = 1;
  EXPECT_EQ(0, Remake(u"ｶﾅabc12", &out)) << "unification is off";
  EXPECT_EQ(u"ｶﾅabc12", out);
  engine_.ZnhnHykMode = 1;
  // A marker value: if the remake changed the field and did not restore it, the check below would
  // see something other than 0x77.
  engine_.KohoZnhnAddMode = 0x77;
  EXPECT_EQ(1, Remake(u"ｶﾅabc12", &out));
  EXPECT_EQ(u"カナａｂｃ１２", out);
  EXPECT_EQ(0x77u, engine_.KohoZnhnAddMode) << "the variant kinds are given back";
  EXPECT_EQ(0, Remake(u"カナ", &out)) << "already unified";

  // The digit field is 0, so １ keeps its width while ＡＢ becomes AB.
  engine_.ZnhnHykType = 0x000100;  // letters half width only
  EXPECT_EQ(1, Remake(u"ＡＢ１", &out));
  EXPECT_EQ(u"AB１", out);

  // Learning: the notation's own width decides the digits.
  engine_.ZnhnHykType = 0x000400;
  // Letters are set to the learned width, here full. Although the digit field is still 0, 12
  // becomes １２ too: at this stage the width found for the notation is applied to its digits as
  // well.
  engine_.ZnhnLrnData = 0x000200;
  engine_.ZnhnUnityStage = 2;
  DWORD word = 0x1234;
  EXPECT_EQ(1, Remake(u"ab12", &out, &word));
  EXPECT_EQ(u"ａｂ１２", out);
  EXPECT_EQ(0x8000000u, word) << "a remade notation is no dictionary word any more";
  EXPECT_EQ(0x000400u, engine_.ZnhnHykType) << "the types are given back";
  EXPECT_EQ(0x000200u, engine_.ZnhnLrnData);

  Symbols(engine_.ZnhnHanKigo, "!?");
  Symbols(engine_.ZnhnZenKigo, "#$%&()*+,-./:;<=>@[]^_`{|}~");
  Symbols(engine_.ZnhnLrnKigo, "'\"");
  Symbols(engine_.ZnhnOtherKigo, "ab");
  EXPECT_EQ(0, Remake(u"ＡＢ", &out)) << "the symbol lists hold more than 38 codes";
}

}  // namespace

namespace {

// A composition of two clauses over buffers of the test: データを|abc.
class SepUnifyTest : public SepUniTest {
 protected:
  // The engine gets pointers to the fixture's arrays, so a test that later writes stops_, attr_ or
  // learned_ changes what the engine sees without setting the pointers again.
  SepUnifyTest() {
    engine_.PreBunsetuNum = 0;
    engine_.CurBunsetuNum = 2;
    engine_.pWordInfo = words_;
    engine_.pKanaStopTbl = kanaStops_;
    engine_.pMentionStopTbl = stops_;
    engine_.pMentionString = text_;
    engine_.pKanaAttribute = attr_;
    engine_.bunGakuTbl = learned_;
    Compose(u"データを", 3, u"abc");
  }
  // Stops and word lengths are in bytes, two per unit: データを and abc give stops 0, 8 and 14, and a
  // first word of 3 units gives 6, leaving を as the ending. learned_ and attr_ are not reset here,
  // so tests clear them by hand.
  void Compose(const std::u16string& first, int firstWord, const std::u16string& second) {
    const std::u16string all = first + second;
    std::memset(text_, 0, sizeof text_);
    std::memcpy(text_, all.data(), all.size() * 2);
    stops_[0] = 0;
    stops_[1] = static_cast<short>(first.size() * 2);
    stops_[2] = static_cast<short>(all.size() * 2);
    engine_.CurMentionLen = stops_[2];
    for (HTBL2& w : words_) w = HTBL2{};
    words_[0].WordHyoLen = static_cast<BYTE>(firstWord * 2);
    words_[0].FuzoYomiLen = 1;
    words_[1].WordHyoLen = static_cast<BYTE>(second.size() * 2);
    for (HTBL2& w : words_) w.TangoNo = 0x1234;
  }
  // The length comes from the engine, so growth of the composition shows up in the text compared.
  std::u16string Text() const {
    return std::u16string(reinterpret_cast<const char16_t*>(text_), engine_.CurMentionLen / 2);
  }

  HTBL2 words_[2]{};
  short kanaStops_[3] = {0, 4, 7};
  short stops_[3] = {};
  unsigned char text_[512] = {};
  unsigned char attr_[16] = {};
  short learned_[4] = {};
};

TEST_F(SepUnifyTest, TheClausesOfTheCompositionTakeTheUnifiedWidths) {
  engine_.ZnhnHykType = 0x000201;  // half-width katakana, full-width letters
  EXPECT_EQ(0, analysis_.SepUnifyZnhnMain()) << "unification is off";
  EXPECT_EQ(u"データをabc", Text());

  engine_.ZnhnHykMode = 1;
  EXPECT_EQ(1, analysis_.SepUnifyZnhnMain());
  // デ splits into ﾃ and ﾞ, so the word goes from 3 units to 4 (6 bytes to 8). The first clause
  // then ends at 10 instead of 8, and the second stop moves from 14 to 16 although abc keeps its
  // length.
  EXPECT_EQ(u"ﾃﾞｰﾀをａｂｃ", Text());
  EXPECT_EQ(8, words_[0].WordHyoLen) << "the word's notation grew by one unit";
  EXPECT_EQ(10, stops_[1]);
  EXPECT_EQ(16, stops_[2]);

  // The previous call rewrote text, stops and lengths in place, so the composition is built anew
  // before the next case.
  Compose(u"データを", 3, u"abc");
  // The table is indexed by clause: entry 1 protects abc while the first clause is still
  // converted.
  learned_[1] = 1;
  analysis_.SepUnifyZnhnMain();
  EXPECT_EQ(u"ﾃﾞｰﾀをabc", Text()) << "a clause with learned notation keeps it";
  learned_[1] = 0;

  Compose(u"データを", 3, u"abc");
  attr_[0] = 0x10;
  analysis_.SepUnifyZnhnMain();
  EXPECT_EQ(u"データをａｂｃ", Text()) << "a clause typed in a fixed input mode keeps its widths";
  attr_[0] = 0;

  Compose(u"データを", 3, u"abc");
  // 186 bytes before this composition plus its 14 make exactly 200. The half-width katakana would
  // add 2 and reach 202, so that clause is left alone; ａｂｃ needs no extra room and is still
  // converted.
  engine_.PreMentionLen = 186;
  analysis_.SepUnifyZnhnMain();
  EXPECT_EQ(u"データをａｂｃ", Text()) << "the longer notation would pass 200 bytes";
  EXPECT_EQ(8, stops_[1]);
}

TEST_F(SepUnifyTest, OneWordOfAClause) {
  engine_.ZnhnHykMode = 1;
  engine_.ZnhnHykType = 0x000200;
  WCHAR text[kHyokiUnits] = {};
  std::u16string(u"abc").copy(reinterpret_cast<char16_t*>(text), 3);
  // This length is in bytes, unlike the unit count the remake takes, hence the division by 2 when
  // the text is read back.
  short bytes = 6;
  DWORD code = 0x1234;
  BYTE hinsi[20] = {};
  const unsigned char typed[3] = {};
  EXPECT_EQ(1,
            analysis_.SepUniExchgZnhnHyoki(nullptr, 0, text, &bytes, &code, hinsi, typed, 3, 0));
  EXPECT_EQ(u"ａｂｃ", std::u16string(reinterpret_cast<char16_t*>(text), bytes / 2));
  EXPECT_EQ(0x1234u, code) << "the explicit settings keep the word";
  EXPECT_EQ(0, analysis_.SepUniExchgZnhnHyoki(nullptr, 0, text, &bytes, &code, hinsi, typed, 3, 0))
      << "already unified";
  EXPECT_EQ(0u, engine_.KohoZnhnAddMode) << "the variant kinds are given back";

  // Letters typed in alphabet mode teach their width.
  const unsigned char alphabet[3] = {0x20 | 0x08, 0x20, 0x20};
  engine_.ZnhnHykType = 0x000400;
  analysis_.SepUniExchgZnhnHyoki(nullptr, 0, text, &bytes, &code, hinsi, alphabet, 3, 0);
  EXPECT_EQ(0x100u, engine_.ZnhnLrnData & 0x300) << "typed in half width";
}

}  // namespace

namespace {

class SepUniDicTest : public quibtest::AnalysisDicFixture {};

TEST_F(SepUniDicTest, ADictionaryWordWithTheUnifiedNotationBecomesTheWord) {
  Register(u"ﾃｽﾄ", u"テスト");
  engine_.ZnhnHykMode = 1;
  engine_.ZnhnHykType = 0x000002;  // full-width katakana
  // Kept in a named string because yomi below points into its buffer.
  const std::string reading = quibtest::Yomi(u"ﾃｽﾄ");
  WCHAR text[kHyokiUnits] = {};
  std::u16string(u"ﾃｽﾄ").copy(reinterpret_cast<char16_t*>(text), 3);
  short bytes = 6;
  DWORD code = 0x1234;
  BYTE hinsi[20] = {};
  // The set bits let the registered word pass the part-of-speech match, and 0xFF also serves as a
  // marker: a different hinsi[16] afterwards shows that the word's own data was written.
  for (int b = 13; b <= 16; ++b) hinsi[b] = 0xFF;  // a class every word meets
  const unsigned char typed[3] = {};
  // Another marker, to show that the lookup inside the call leaves the caller's current word as it
  // was.
  analysis_.m_dwWordInfo = 0x5555;
  const auto* yomi = reinterpret_cast<const unsigned char*>(reading.data());
  EXPECT_EQ(1, analysis_.SepUniExchgZnhnHyoki(yomi, 3, text, &bytes, &code, hinsi, typed, 3, 0));
  EXPECT_EQ(u"テスト", std::u16string(reinterpret_cast<char16_t*>(text), bytes / 2));
  // Unlike the call without a reading, which kept 0x1234, a dictionary entry for ﾃｽﾄ written テスト
  // exists here, so its code takes over.
  EXPECT_NE(0x1234u, code) << "the dictionary word's code";
  EXPECT_NE(0xFF, hinsi[16]) << "and its part of speech";
  EXPECT_EQ(0x5555u, analysis_.m_dwWordInfo) << "the lookup's word is given back";
}

}  // namespace
