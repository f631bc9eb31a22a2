// Reconversion of the host's text and the document feed: the range that
// request 290 chooses around the cursor, the checks of the units the host
// hands over, and what requests 291 and 293 keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::kRefused;

constexpr int16_t kNoun = 1;       // an independent word
constexpr int16_t kParticle = 100;  // an ancillary word

// The units of a document as the host's analyser cuts it.
struct Document {
  struct Unit {
    std::u16string notation;
    std::string reading;  // reading code (half-width katakana bytes)
    int16_t code;
  };
  explicit Document(const std::vector<Unit>& units) {
    ro.push_back(0);
    no.push_back(0);
    for (const Unit& u : units) {
      reading += u.reading;
      notation += u.notation;
      ro.push_back(static_cast<int32_t>(reading.size()));
      no.push_back(static_cast<int32_t>(notation.size()));
      codes.push_back(u.code);
    }
  }
  std::string reading;
  std::u16string notation;
  std::vector<int32_t> ro, no;
  std::vector<int16_t> codes;
};

// n units of one notation unit and the same reading each.
Document Repeated(int n, const std::string& reading, int16_t code = kNoun) {
  std::vector<Document::Unit> units(n, {u"字", reading, code});
  return Document(units);
}

class ReconvertTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }
  QUIBCEPACKET Request(unsigned short code, Document& d, WORD cursor, WORD selection = 0,
                       WORD exact = 0) {
    QUIBCEPACKET p = {};
    p.wArg[0] = exact;
    p.wArg[1] = static_cast<WORD>(d.reading.size());
    p.wArg[2] = static_cast<WORD>(d.notation.size());
    p.wArg[3] = static_cast<WORD>(d.codes.size());
    p.wArg[4] = cursor;
    p.wArg[5] = selection;
    p.pArg[0] = d.reading.data();
    p.pArg[1] = d.notation.data();
    p.pArg[2] = d.ro.data();
    p.pArg[3] = d.no.data();
    p.pArg[4] = d.codes.data();
    for (int w = 6; w <= 13; ++w) p.wArg[w] = 0x5555;  // must be written
    Data(session_).m_scripted.Clear();
    EXPECT_EQ(1, QUIBcmmu(code, session_, &p)) << "request " << code;
    return p;
  }
  // What the analyser makes of the range the request converts: clauses
  // ending at the given reading lengths; `again`, the clauses of a second
  // conversion the request makes.
  void Converted(const std::vector<short>& ends, const std::vector<short>& again = {}) {
    std::vector<quibtest::ScriptedClause> clauses;
    for (const auto* list : {&ends, &again}) {
      short from = 0;
      for (size_t i = 0; i < list->size(); ++i) {
        clauses.push_back({static_cast<short>((*list)[i] - from), u"字"});
        clauses.back().last = i + 1 == list->size();
        from = (*list)[i];
      }
    }
    Analysed(std::move(clauses));
  }
  void Analysed(std::vector<quibtest::ScriptedClause> clauses) {
    Script(std::move(clauses));
    // Each conversion starts at the front of the reading: its length is
    // what the request handed to conversion.
    Data(session_).m_segmentStep = [this] {
      if (ce_->Knblst == 0) converted_ = ce_->CurKanaLen;
      return ScriptedStep();
    };
    converted_ = -1;
    ce_->DecBunsetuCnt = 0;
  }
  // The reading bytes the request last handed to conversion (-1 none).
  int ConvertedBytes() const { return converted_; }
  int converted_ = -1;
  // The clauses committed from the front of the conversion (-1 none).
  int Committed() const { return ce_->DecBunsetuCnt > 0 ? ce_->DecBunsetuCnt : -1; }
  static void ExpectWordsZero(const QUIBCEPACKET& p, const char* what) {
    for (int w = 6; w <= 13; ++w) EXPECT_EQ(0, p.wArg[w]) << what << ": word " << 256 + 2 * w;
  }
};

TEST_F(ReconvertTest, UnsoundUnitsAreRefusedBeforeAnythingIsRead) {
  const struct {
    const char* what;
    void (*spoil)(Document&, QUIBCEPACKET&);
  } cases[] = {
      {"reading offsets not from 0", [](Document& d, QUIBCEPACKET&) { d.ro[0] = 1; }},
      {"notation offsets not rising", [](Document& d, QUIBCEPACKET&) { d.no[2] = d.no[1]; }},
      {"reading offsets past the reading",
       [](Document& d, QUIBCEPACKET&) { d.ro[3] = static_cast<int32_t>(d.reading.size() + 9); }},
      {"notation offsets past the notation", [](Document&, QUIBCEPACKET& p) { p.wArg[2] = 2; }},
      {"no units", [](Document&, QUIBCEPACKET& p) { p.wArg[3] = 0; }},
      {"no offsets", [](Document&, QUIBCEPACKET& p) { p.pArg[3] = nullptr; }},
      {"no codes", [](Document&, QUIBCEPACKET& p) { p.pArg[4] = nullptr; }},
  };
  for (unsigned short code : {QUIBCE_REQ_CHECK_RE_CONVERT_STRING,
                              QUIBCE_REQ_SET_DOCUMENT_FEED_STRING}) {
    for (const auto& c : cases) {
      Document d({{u"漢字", "\xB6\xDD\xBC\xDE", kNoun},
                  {u"を", "\xA6", kParticle},
                  {u"書く", "\xB6\xB8", kNoun}});
      if (code == QUIBCE_REQ_SET_DOCUMENT_FEED_STRING) Compose(1);
      QUIBCEPACKET p = {};
      p.wArg[1] = static_cast<WORD>(d.reading.size());
      p.wArg[2] = static_cast<WORD>(d.notation.size());
      p.wArg[3] = static_cast<WORD>(d.codes.size());
      p.pArg[0] = d.reading.data();
      p.pArg[1] = d.notation.data();
      p.pArg[2] = d.ro.data();
      p.pArg[3] = d.no.data();
      p.pArg[4] = d.codes.data();
      c.spoil(d, p);
      for (int w = 6; w <= 13; ++w) p.wArg[w] = 0x5555;
      Data(session_).m_scripted.Clear();
      ASSERT_EQ(1, QUIBcmmu(code, session_, &p));
      EXPECT_EQ(kRefused, p.wArg[0]) << code << " " << c.what;
      ExpectWordsZero(p, c.what);
      EXPECT_EQ(-1, ConvertedBytes()) << c.what;
      EXPECT_EQ(-1, Committed()) << c.what;
    }
  }
}

TEST_F(ReconvertTest, ACursorAtALineEndTakesTheUnitBeforeTheBreak) {
  Converted({4});
  Document d({{u"漢字", "\xB6\xDD\xBC\xDE", kNoun},
              {u"\n", "\n", kParticle},
              {u"書く", "\xB6\xB8", kNoun}});
  QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 2);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(4, ConvertedBytes()) << "漢字 only";
  EXPECT_EQ(0, p.wArg[8]) << "first unit";
  EXPECT_EQ(1, p.wArg[9]) << "units";
  EXPECT_EQ(0, p.wArg[6]) << "notation start";
  EXPECT_EQ(2, p.wArg[7]) << "notation length";
  // Inside the next line the unit there is reconverted.
  Converted({2});
  p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 3);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(2, p.wArg[8]);
  EXPECT_EQ(3, p.wArg[6]);
  EXPECT_EQ(2, ConvertedBytes());
}

TEST_F(ReconvertTest, ACursorPastTheTextTakesTheLastUnitUnlessExact) {
  Document d({{u"漢字", "\xB6\xDD\xBC\xDE", kNoun}, {u"書く", "\xB6\xB8", kNoun}});
  Converted({2});
  QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 4);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(1, p.wArg[8]) << "the last unit";
  p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 4, 0, 1);
  EXPECT_EQ(kRefused, p.wArg[0]);
  ExpectWordsZero(p, "exact past the end");
}

TEST_F(ReconvertTest, AnExactSelectionMustEndOnAUnitBoundary) {
  Document d({{u"漢字", "\xB6\xDD\xBC\xDE", kNoun},
              {u"を", "\xA6", kParticle},
              {u"書く", "\xB6\xB8", kNoun}});
  Converted({4});
  QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 0, 1, 1);
  EXPECT_EQ(kRefused, p.wArg[0]) << "漢 alone ends inside a unit";
  EXPECT_EQ(-1, ConvertedBytes());
  Converted({4});
  p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 0, 2, 1);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(4, ConvertedBytes());
  EXPECT_EQ(0, p.wArg[8]);
  EXPECT_EQ(1, p.wArg[9]);
  EXPECT_EQ(2, p.wArg[7]);
}

TEST_F(ReconvertTest, ARangeIsCutToAHundredUnitsAndTwoHundredReadingBytes) {
  const struct {
    const char* what;
    std::string reading;  // of each one-unit word
    int expected;         // reading bytes converted
  } cases[] = {
      {"a hundred notation units", "\xBC", 100},
      // 33 units fit in 200 bytes; the range ends before the last
      // independent word inside it. (Each unit shows as three kana, so
      // the reading stays within what the composition may show.)
      {"two hundred reading bytes", "\xBC\xDE\xBC\xDE\xBC\xDE", 32 * 6},
  };
  for (const auto& c : cases) {
    Document d = Repeated(150, c.reading);
    Converted({static_cast<short>(c.expected)});
    const QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 0);
    EXPECT_EQ(0, p.wArg[0]) << c.what;
    EXPECT_EQ(c.expected, ConvertedBytes()) << c.what;
    EXPECT_EQ(c.expected / static_cast<int>(c.reading.size()), p.wArg[9]) << c.what;
  }
}

TEST_F(ReconvertTest, AReadingThatStartsWithASpaceIsRefused) {
  Document d({{u"漢字", " \xB6\xDD\xBC\xDE", kNoun}, {u"書く", "\xB6\xB8", kNoun}});
  for (WORD selection : {0, 1}) {
    const QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 0, selection);
    EXPECT_EQ(kRefused, p.wArg[0]) << selection;
    EXPECT_EQ(-1, ConvertedBytes());
  }
}

TEST_F(ReconvertTest, TheContextBeforeTheTargetIsCommittedOnlyOnAClauseBoundary) {
  // 漢字 を 書く with the cursor on 書く: 漢字を (5 reading bytes) is converted
  // with it as context.
  Document d({{u"漢字", "\xB6\xDD\xBC\xDE", kNoun},
              {u"を", "\xA6", kParticle},
              {u"書く", "\xB6\xB8", kNoun}});
  const struct {
    const char* what;
    std::vector<short> clauses;  // the conversion's clause ends
    bool committed;
    WORD convertedFrom, target;
  } cases[] = {
      {"the first clause ends after the context: it is committed", {5, 7}, true, 0, 2},
      {"the first clause reaches past the context: all is the target", {6, 7}, false, 0, 0},
      {"the context ends inside a clause: converted again without it", {3, 7}, false, 2, 2},
  };
  for (const auto& c : cases) {
    Converted(c.clauses, {2});
    const QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 3);
    EXPECT_EQ(0, p.wArg[0]) << c.what;
    EXPECT_EQ(c.committed ? 1 : -1, Committed()) << c.what;
    EXPECT_EQ(c.convertedFrom, p.wArg[10]) << c.what;
    EXPECT_EQ(c.target, p.wArg[8]) << c.what;
  }
  // The second conversion had only 書く.
  EXPECT_EQ(2, ConvertedBytes());
}

TEST_F(ReconvertTest, ALinkedClauseAfterTheTargetBecomesTheFollowingContext) {
  const struct {
    const char* what;
    int readingBytes;  // of the clause after the target
    bool linked;
    bool held;
  } cases[] = {
      {"a linked clause", 2, true, true},
      {"a linked clause of 60 reading bytes", 60, true, true},
      {"a linked clause of 61 reading bytes", 61, true, false},
      {"a clause without a link", 2, false, false},
  };
  for (const auto& c : cases) {
    Document d({{u"書く", "\xB6\xB8", kNoun}, {u"本", std::string(c.readingBytes, '\xCE'), kNoun}});
    // The conversion: 書く | 本, the second clause linked to the first
    // (co-occurrence data comes with the system dictionary's clauses).
    ce_->SysDicFileNo = ce_->ActDicFileNo = 0;
    Analysed({{2, u"書く"},
               {static_cast<short>(c.readingBytes), u"本", static_cast<BYTE>(c.linked ? 1 : 0),
                0x04}});
    const QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 0);
    ASSERT_EQ(0, p.wArg[0]) << c.what;
    EXPECT_EQ(0, p.wArg[8]) << c.what;
    EXPECT_EQ(1, p.wArg[9]) << c.what << ": only 書く stays";
    EXPECT_EQ(c.held ? 1 : 0, p.wArg[13]) << c.what << ": following-context units";
    EXPECT_EQ(c.held ? 2 : 1, p.wArg[11]) << c.what << ": the unit after it";
    if (c.held) {
      EXPECT_EQ(u"本", std::u16string(static_cast<const WCHAR*>(p.pArg[6]))) << c.what;
    }
  }
}

TEST_F(ReconvertTest, HalfWidthInputIsSwitchedForTheRequestAndBackOnRefusal) {
  ASSERT_NE(kRefused, Send(QUIBCE_REQ_SET_SPCS, 1).wArg[0]);
  ASSERT_NE(kRefused, Send(QUIBCE_REQ_SET_HAN_MODE_F, 2).wArg[0]);
  ASSERT_EQ(3, Data(session_).m_inputState);
  Data(session_).m_typingShift = 2;  // a pending diacritic kind
  Document d({{u"漢字", "\xB6\xDD\xBC\xDE", kNoun}});
  // Refused after the switch (exact, past the text): all is as it was.
  QUIBCEPACKET p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 9, 0, 1);
  EXPECT_EQ(kRefused, p.wArg[0]);
  EXPECT_EQ(2, Data(session_).m_inputMachine);
  EXPECT_EQ(3, Data(session_).m_inputState);
  EXPECT_EQ(2, Data(session_).m_typingShift);
  // Accepted: kanji input until request 291 settles it.
  Converted({4});
  p = Request(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, d, 0);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(1, Data(session_).m_inputMachine);
  EXPECT_EQ(0, Data(session_).m_typingShift);
  EXPECT_EQ(1u, Data(session_).m_reconvSwitched);
  p = Request(QUIBCE_REQ_SET_RE_CONVERT_STRING, d, 0);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(0u, Data(session_).m_reconvSwitched);
}

TEST_F(ReconvertTest, TheReconvertedTextIsCopiedWithUnusableCharactersAsSpaces) {
  Document d({{u"漢\t字", "\xB6\x01\xBC", kNoun}});
  Converted({3});
  QUIBCEPACKET p = Request(QUIBCE_REQ_SET_RE_CONVERT_STRING, d, 0);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(1, Data(session_).m_reconvFlag);
  EXPECT_EQ(1, Data(session_).m_reCnvFlg) << "the reconversion is in force";
  EXPECT_EQ(3, ConvertedBytes()) << "the text is converted";
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(u"漢 字", std::u16string(Data(session_).m_reconvHyoki));
  EXPECT_EQ(std::string("\xB6 \xBC"),
            std::string(reinterpret_cast<const char*>(Data(session_).m_reconvYomi)));
  EXPECT_EQ(6, Data(session_).m_reconvHyokiLen) << "bytes";
  // Outside kanji input, or without text, it is refused.
  Send(QUIBCE_REQ_KANJI_OFF);
  EXPECT_EQ(kRefused, Request(QUIBCE_REQ_SET_RE_CONVERT_STRING, d, 0).wArg[0]);
  Send(QUIBCE_REQ_KANJI_ON);
  Document empty({});
  EXPECT_EQ(kRefused, Request(QUIBCE_REQ_SET_RE_CONVERT_STRING, empty, 0).wArg[0]);
}

TEST_F(ReconvertTest, TheDocumentFeedActsOnlyOnTheFirstTypedCharacter) {
  Document d({{u"漢字", "\xB6\xDD\xBC\xDE", kNoun}, {u"書く", "\xB6\xB8", kNoun}});
  const struct {
    const char* what;
    short pending, typed;
    int feedModeAfter;
  } cases[] = {
      {"one pending letter", 1, 0, 0},
      {"one character in the reading", 0, 1, 0},
      {"two characters: only the answer words", 1, 1, 1},
  };
  for (const auto& c : cases) {
    Compose(1);
    Data(session_).m_pendingRoma = c.pending;
    Data(session_).m_ibuf[0] = 'k';
    ce_->CurRomaLen = c.typed;
    ce_->bDocFeedAddMode = 1;
    const QUIBCEPACKET p = Request(QUIBCE_REQ_SET_DOCUMENT_FEED_STRING, d, 2);
    EXPECT_EQ(0, p.wArg[0]) << c.what;
    ExpectWordsZero(p, c.what);
    EXPECT_EQ(c.feedModeAfter, ce_->bDocFeedAddMode) << c.what;
    EXPECT_EQ(-1, Committed()) << c.what;
  }
  // Only while a reading is typed.
  Compose(2);
  EXPECT_EQ(kRefused, Request(QUIBCE_REQ_SET_DOCUMENT_FEED_STRING, d, 2).wArg[0]);
}

// The clause before the cursor, built from the host's units, is converted
// and committed as context: a numeral and its particle, a word of its own
// kind whatever the session's dictionaries hold. The unit after the
// cursor, a word the dictionaries do not know, is not kept.
TEST_F(ReconvertTest, TheDocumentFeedCommitsTheClauseBeforeTheCursor) {
  constexpr int16_t kFeedNumeral = 23, kFeedParticle = 151;  // the host's numbering
  Document d({{u"50", "\xBA\xDE\xBC\xDE\xAD\xB3", kFeedNumeral},
              {u"に", "\xC6", kFeedParticle},
              {u"学区", "\xB6\xDE\xAF\xB8", kNoun}});
  Compose(1);
  Data(session_).m_pendingRoma = 1;
  Data(session_).m_ibuf[0] = 'k';
  ce_->CurRomaLen = 0;
  ce_->DecBunsetuCnt = 0;
  const QUIBCEPACKET p = Request(QUIBCE_REQ_SET_DOCUMENT_FEED_STRING, d, 3);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(1, Committed()) << "50に";
  EXPECT_EQ(0, ce_->bDocFeedAddMode);
}

}  // namespace
