// CAnalysis: what a span of the reading is. ReadDic answers, in a fixed
// order, whether the span is a fixed form, a dictionary word, a numeral, an
// unknown loanword, an alphabet word, a symbol or a bracket, and leaves the answer in the lookup
// state and the current word; HinMatch decides whether the word found fits
// the dependency filter of its place. Also the prefix words, the attribute
// and syllable tests of a span.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/loanword_reading.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;

// The prefix words before a numeral, by index 1 to 9.
const unsigned char kToTable[9][6] = {
    {kKo, kDakuten, kKo, kDakuten},
    {kKo, kDakuten, kSe, kDakuten, kN},
    {kSi, kSmallYo, kU, kWa},
    {kTa, kI, kSi, kSmallYo, kU},
    {kTa, kDakuten, kI},
    {kHe, kI, kSe, kI},
    {kMa, kN},
    {kMe, kI, kSi, kDakuten},
    {kYa, kKu},
};
// Lengths of the kToTable rows in the same order; the two change together. The voiced mark is a
// code of its own, so the fifth row, kTa kDakuten kI, counts 3.
const BYTE kToYomiLn[9] = {4, 5, 4, 5, 3, 4, 2, 4, 2};

// Closing marks; codes that cannot stand in a reading; punctuation.
const unsigned char kMigiTbl[] = {0x22, 0x29, 0x3E, 0x5D, 0x7D, kCloseKagi};
const unsigned char kMitTabl1[] = {0x20, 0x21, 0x22, 0x28,      0x29,       0x3F,     0x5B,
                                   0x5D, 0x7B, 0x7D, kOpenKagi, kCloseKagi, kNakaguro};
const unsigned char kMitTabl2Kuten[] = {0x2C, 0x2E, kMaru, kTen};

template <size_t N>
bool InTable(const unsigned char (&table)[N], unsigned char c) {
  for (unsigned char t : table) {
    if (t == c) return true;
  }
  return false;
}

// Lookup modes.
enum : short {
  // Asks for the classes only: the answer goes into m_byLookHin and no notation is built.
  kModeHinsi = 1,
  // Builds notation and word info and then puts the word through HinMatch.
  kModeHyokiMax = 2,
  // Builds the same data as mode 2 but accepts it without HinMatch.
  kModeNochk = 7,
  // Not a notation mode for NotationMode, so ReadDic leaves m_nSusiKohoCnt as it is and the
  // numeral notations continue where they stood.
  kModeNochkNext = 8,
  // Fixed forms and symbols are accepted unfiltered in this mode, but closing marks, alphabet
  // words and loanwords still pass through HinMatch.
  kModeHyoki = 10
};

bool NotationMode(short mode) { return mode == 2 || mode == 7 || mode == 10; }

// Kanji numerals of ten and above.
bool IsNumeralKanji(WCHAR c) {
  return c == 0x5341 || c == 0x767E || c == 0x5343 || c == 0x4E07 || c == 0x5104 || c == 0x5146;
}

}  // namespace

// The index counts from 1, as Settou returns it; anything outside 1 to 9 has length 0.
short CAnalysis::PrefixLength(int index) {
  return index >= 1 && index <= 9 ? kToYomiLn[index - 1] : 0;
}

// A positive answer means the span is a word, 0 that it is none but a longer span may still become
// one, and a negative one that extending it is useless. The sources are tried in order, and the
// later ones step in only while the answer is not positive.
short CAnalysis::ReadDic(short start, short end, short offset) {
  const short route = GetKnblst(m_nRouteSlot[0]);
  const short shift = offset == 1 ? m_nParaOfs : 0;
  m_nLookStart = static_cast<SHORT>(route + start + shift);
  // Both bounds are inclusive: with a route position of 4, start 0, end 2 and no shift the span is
  // codes 4 to 6, three in all.
  m_nLookEnd = static_cast<SHORT>(route + end + shift);
  // Drops the flag bits that an earlier span left, such as 0x08000000 and 0x80000000, and keeps
  // the low 17 bits.
  m_dwWordInfo &= 0x1FFFF;
  const short mode = m_nLookMode;
  // A notation lookup other than "next" starts the numeral notations of its
  // span from the first kind.
  if (NotationMode(mode)) m_nSusiKohoCnt = 0;
  short answer = KoteiMake();
  if (answer != 0) return FinishReadDic(answer);

  const int len = m_nLookEnd - m_nLookStart + 1;
  // Strictly below the room, because the terminating zero below needs a place too.
  if (m_pYomi == nullptr || len <= 0 || len >= kLookYomiRoom) return -1;
  std::memcpy(m_szLookYomi, m_pYomi + m_nLookStart, len);
  m_szLookYomi[len] = 0;

  // The first lookup of a conversion checks the dictionary set.
  if (mode == kModeHinsi && route == 0 && m_nParaOfs == 0 && m_nStepCnt <= 1 && m_nDicChk != 1) {
    CheckDic();
    m_nDicChk = 1;
  }
  // A span too long for the dictionary is not given up: it goes on as -1 and may still be a
  // numeral, a loanword or an alphabet word.
  answer = len <= kLookYomiMax ? static_cast<short>(DicGet()) : -1;

  // Numerals: never before the boundary position.
  const short boundary = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  // In class mode a state of -1 from an earlier SuusiHenkan switches numerals off until the state
  // is reset. In the modes 2, 7 and 8 a numeral is tried only when the dictionary gave nothing and
  // the filter asks for one.
  const bool numeral = (mode == kModeHinsi && m_nSuusiState != -1 && m_nLookStart >= boundary) ||
                       ((mode == 2 || mode == 7 || mode == 8) && answer <= 0 &&
                        (HinsiView(m_byKkrHin).NounClass() & hinbit::kNumeral));
  if (numeral) {
    const short s = SuusiHenkan();
    if (mode == kModeHinsi) m_nSuusiState = s;
    if (s == 1) answer = 1;
    // An unfinished numeral raises a negative answer to 0, so that the search goes on to longer
    // spans.
    if (s == 0 && answer < 0) answer = 0;
  }

  // Comes after the dictionary and the numerals, whose positive answers it returns unchanged.
  answer = LoanwordMake(mode, answer);

  // Alphabet words.
  if (m_pEngine != nullptr && m_pEngine->EijiMitorokuConv != 0 && answer <= 0 &&
      (mode == kModeHinsi || NotationMode(mode)) && IsAlphaYomi(m_nLookStart, m_nLookEnd))
    answer = AlphaMake(mode);

  // Symbols and brackets.
  if (answer <= 0 && (mode == kModeHinsi || NotationMode(mode))) {
    const short kind =
        m_pYomiAtr != nullptr
            ? static_cast<short>(CheckKigouExYomi(m_pYomi, m_pYomiAtr, m_nLookStart, m_nLookEnd))
            : static_cast<short>(GetKigouEx(m_szLookYomi, static_cast<short>(len), nullptr));
    bool symbol = kind == 1;
    if (kind != 1 && len > 1) {
      if (kind == 0 && answer != 1) return mode == kModeHyokiMax ? FinishReadDic(HinMatch()) : 0;
    } else if (kind != 1) {
      const unsigned char c = m_szLookYomi[0];
      // Closing marks get the bracket classes instead of the symbol class, and their notation is
      // tested by HinMatch in every notation mode but 7.
      if (InTable(kMigiTbl, c)) {
        if (mode == kModeHinsi) {
          HinsiView(m_byLookHin).NounClass() = hinbit::kCounterKinds;
          answer = 1;
        } else {
          KakkoMake(1, 1);
          answer = mode == kModeNochk ? 1 : static_cast<short>(HinMatch());
        }
      } else {
        // A single code counts as a symbol unless it is a space, a digit, a letter or a code from
        // kWo to 0xE4, even when the symbol tables did not know it.
        symbol = !(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                   (c >= 'a' && c <= 'z') || (c >= kWo && c <= 0xE4));
      }
    }
    if (symbol) {
      if (mode == kModeHinsi) {
        HinsiView(m_byLookHin).OtherClass() = hinbit::kSingleKanji;
        answer = 1;
      } else {
        KakkoMake(2, len);
        answer = mode == kModeHyokiMax ? static_cast<short>(HinMatch()) : 1;
      }
    }
    // Only an answer made in this block can be positive here, so dictionary words never get these
    // bytes.
    if (answer > 0 && mode != kModeHinsi) {
      m_byLookHin[10] = 0xFF;
      m_byLookHin[11] = 0xFF;
      // Runs after HinMatch: the plain notation from KakkoMake carried the classes through the
      // filter, and this call only exchanges the text.
      if (mode == kModeHyokiMax && len > 0) KakkoKigoMake(len);
    }
  }
  return FinishReadDic(answer);
}

// Passes the answer through and marks the word. Bit 0x04 of byte 9 is what KoteiMake and KakkoMake
// set in the word info; negative and zero answers leave the flags alone.
short CAnalysis::FinishReadDic(short answer) {
  if (answer <= 0) return answer;
  const short mode = m_nLookMode;
  if ((NotationMode(mode) || mode == kModeNochkNext) && (m_byWordInfo[9] & 0x04))
    m_dwWordInfo |= 0x80000000u;
  return answer;
}

// ---- The answers that are not dictionary words ---------------------------------

short CAnalysis::KoteiMake() {
  m_nKoteiLen = 0;
  m_nGokanLen = 0;
  const short fixed = AtrCheck(0x10);
  // A span with no fixed code gives 0, and ReadDic goes on to the dictionary. A partly fixed one
  // is refused with -1, so that no word straddles the edge of a fixed form.
  if (fixed != 1) return fixed == -1 ? 0 : -1;
  const int len = m_nLookEnd - m_nLookStart + 1;
  bool second = true;  // every code of the second kind of fixed form
  for (int k = m_nLookStart; k <= m_nLookEnd; ++k) second = second && (m_pYomiAtr[k] & 0x80);
  const short mode = m_nLookMode;
  if (mode == kModeHinsi) {
    // The class answer is built from nothing, since the bytes may still hold the classes of the
    // previous lookup.
    std::memset(m_byLookHin, 0, sizeof m_byLookHin);
    m_byLookHin[9] |= 0x04;
    if (second) {
      HinsiView(m_byLookHin).NounClass() |= hinbit::kNumeral;
    } else {
      HinsiView(m_byLookHin).NounClass() |= hinbit::kSahenNoun;
      HinsiView(m_byLookHin).VerbClass() |= hinbit::kSahenVerb;
    }
    return 1;
  }
  if (!NotationMode(mode) || m_pEngine == nullptr) return -1;
  // Keeps the full length of the span, although the notation below takes at most kHyokiMax codes.
  m_nKoteiLen = static_cast<SHORT>(len);
  const int n = len <= kHyokiMax ? len : kHyokiMax;
  m_nHyokiLen = static_cast<SHORT>(m_pEngine->InhyMake_w(1, n, m_pYomi + m_nLookStart,
                                                         m_pYomiAtr + m_nLookStart, nullptr,
                                                         nullptr, nullptr, m_wzHyoki));
  // Replaces all that an earlier word left. Together with the emptied meanings, word data and
  // priority further down, this keeps a fixed form from carrying another word's data.
  std::memset(m_byWordInfo, 0, sizeof m_byWordInfo);
  m_byWordInfo[9] |= 0x04;
  if (second) {
    m_byWordInfo[13] = 0x20;
    m_byHyokiKind = 13;
  } else {
    m_byWordInfo[13] = 0x40;
    m_byHyokiKind = 9;
  }
  m_nImiCount = 0;
  m_WordData.clear();
  m_dwWordPriority = 0;
  return mode == kModeHyokiMax ? static_cast<short>(HinMatch()) : 1;
}

// Builds the notation and word info of a closing mark (kind 1) or a symbol (any other kind) from
// m_szLookYomi. ReadDic ignores the returned length and reads the members instead.
short CAnalysis::KakkoMake(int kind, int len) {
  m_wzHyoki[0] = 0;
  m_nHyokiLen = 0;
  m_nImiCount = 0;
  m_WordData.clear();
  m_dwWordPriority = 0;
  std::memset(m_byWordInfo, 0, sizeof m_byWordInfo);
  if (kind == 1) {
    // These are the bits that step 10 of HinMatch looks at; the symbol's 0x08 in byte 14 belongs
    // to the group of step 5.
    m_byWordInfo[13] = 0x0C;
    m_byHyokiKind = 21;
  } else {
    m_byWordInfo[14] = 0x08;
    m_byHyokiKind = 41;
  }
  m_byWordInfo[9] |= 0x04;
  const short n = Yomi2Hyoki(m_szLookYomi, static_cast<unsigned short>(len), m_wzHyoki, kHyokiMax,
                             0, 1, nullptr);
  m_wzHyoki[n <= kHyokiMax ? n : kHyokiMax] = 0;
  m_nHyokiLen = n;
  return n;
}

// Exchanges the notation for the first one of the conversion list of the bracket or symbol.
// Without a list the text made by KakkoMake stays.
void CAnalysis::KakkoKigoMake(int len) {
  const short n = static_cast<short>(len);
  const WCHAR* list = nullptr;
  if (IsKakkoYomi(m_szLookYomi, n))
    list = GetKakkoHenkanHyoki(m_szLookYomi[0]);
  else if (IsKigouYomi(m_szLookYomi, n))
    list = GetKigouHenkanHyoki(m_szLookYomi, n);
  if (list == nullptr || list[0] == 0 || m_pEngine == nullptr) return;
  // The list begins with a length unit and the text follows it. A length of 3 copies list[1] to
  // list[3]; longer texts are cut at kHyokiMax.
  short units = static_cast<short>(list[0] <= kHyokiMax ? list[0] : kHyokiMax);
  std::memcpy(m_wzHyoki, list + 1, units * sizeof(WCHAR));
  m_wzHyoki[units] = 0;
  m_dwWordInfo |= 0x08000000;
  WCHAR work[kHyokiUnits];
  short workLen = 0;
  // The two width conversions run one after the other, the second on the result of the first. Each
  // writes to the work buffer and is copied back only on success, so a failure keeps the text as
  // it was.
  if (!(m_pEngine->m_byKeepWidth & 0x01) &&
      m_pEngine->UCSZenUnityString(m_wzHyoki, units, work, &workLen, kHyokiMax, 0) >= 0) {
    std::memcpy(m_wzHyoki, work, workLen * sizeof(WCHAR));
    units = workLen;
  }
  if (m_pEngine->ZnhnHykMode != 0 &&
      m_pEngine->UCSZenOrHanUnityString(m_wzHyoki, units, work, &workLen, kHyokiMax, 1) >= 0) {
    std::memcpy(m_wzHyoki, work, workLen * sizeof(WCHAR));
    units = workLen;
  }
  // Written last because either conversion may have changed the length.
  m_wzHyoki[units] = 0;
  m_nHyokiLen = units;
}

// Gives a run of letters the classes of a common noun that also forms a verb, or builds its
// notation in half or full width.
short CAnalysis::AlphaMake(int mode) {
  if (mode == kModeHinsi) {
    HinsiView(m_byLookHin).NounClass() = hinbit::kSahenNoun;
    HinsiView(m_byLookHin).VerbClass() = hinbit::kSahenVerb;
    return 1;
  }
  if (!NotationMode(static_cast<short>(mode)) || m_pEngine == nullptr) return 0;
  m_dwWordInfo |= 0x08000000;
  std::memset(m_byWordInfo, 0, sizeof m_byWordInfo);
  m_byWordInfo[13] = 0x40;
  m_byWordInfo[15] = 0x20;
  m_byHyokiKind = 9;
  const CConvertEngine* ce = m_pEngine;
  const int len = m_nLookEnd - m_nLookStart + 1;
  const int n = len <= kHyokiMax ? len : kHyokiMax;
  const unsigned char* y = m_pYomi + m_nLookStart;
  // The alphabet's half-width option: fixed, or learned as half width.
  const bool halfWidth =
      ce->ZnhnHykMode != 0 &&
      ((ce->ZnhnHykType & 0x100) || ((ce->ZnhnHykType & 0x400) && (ce->ZnhnLrnAnkType & 0x01)));
  if ((m_pYomiAtr != nullptr && (m_pYomiAtr[m_nLookStart] & 0x08)) || halfWidth)
    m_nHyokiLen = static_cast<SHORT>(ce->HanCvts_w(y, n, m_wzHyoki));
  else
    m_nHyokiLen = static_cast<SHORT>(ce->hkcvt_w(0, y, n, m_wzHyoki));
  m_nImiCount = 0;
  m_WordData.clear();
  m_dwWordPriority = 0;
  return mode == kModeNochk ? 1 : static_cast<short>(HinMatch());
}

// Takes over only when the earlier sources found nothing, and hands back their answer when the
// span does not read as a loanword.
short CAnalysis::LoanwordMake(short mode, short answer) {
  if (answer > 0 || m_pEngine == nullptr || m_pYomi == nullptr ||
      !(mode == kModeHinsi || NotationMode(mode)))
    return answer;
  const int len = m_nLookEnd - m_nLookStart + 1;
  const int total = m_nYomiLen - m_nLookStart;
  // Any code with bit 0x10 or 0x20 rules the span out, which leaves fixed forms and alphabet input
  // to their own branches. Only -1 means that no code has either bit.
  if (len > kHyokiMax || (m_pYomiAtr != nullptr && AtrCheck(0x30) != -1)) return answer;
  // Whether a dictionary word begins with codes around the span; the
  // lookup state is put back.
  const loanword::DictionaryReads inside = [this](int start, int n, bool whole) {
    // The start is relative to the span and may be negative, so the absolute position is checked
    // before anything is copied.
    if (n <= 0 || n > kLookYomiMax || m_nLookStart + start < 0) return false;
    unsigned char yomi[kLookYomiRoom];
    BYTE hin[sizeof m_byLookHin];
    std::memcpy(yomi, m_szLookYomi, sizeof yomi);
    std::memcpy(hin, m_byLookHin, sizeof hin);
    // DicGetHinsi works on the same members as the running lookup. The reading, the classes and
    // this length are saved and restored around it; otherwise the outer lookup would go on with
    // the probe's data.
    const SHORT gokan = m_nGokanLen;
    std::memcpy(m_szLookYomi, m_pYomi + m_nLookStart + start, n);
    m_szLookYomi[n] = 0;
    const int found = DicGetHinsi();
    std::memcpy(m_szLookYomi, yomi, sizeof yomi);
    std::memcpy(m_byLookHin, hin, sizeof hin);
    m_nGokanLen = gokan;
    // With whole set the codes must be a word themselves; without it, it is enough that some word
    // begins with them.
    return whole ? found > 0 : found >= 0;
  };
  if (!loanword::ReadsAsLoanword(m_pYomi + m_nLookStart, len, total, inside, m_nLookStart)) {
    // No word begins so, but a loanword still may: the lookups go on.
    if (mode == kModeHinsi && answer < 0 && loanword::MayBeginLoanword(m_pYomi + m_nLookStart, len))
      return 0;
    return answer;
  }
  // A common noun; its word takes particles (connection byte 0x20).
  if (mode == kModeHinsi) {
    HinsiView(m_byLookHin).NounClass() = hinbit::kSahenNoun;
    HinsiView(m_byLookHin).VerbClass() = hinbit::kSahenVerb;
    return 1;
  }
  m_dwWordInfo |= 0x08000000;
  std::memset(m_byWordInfo, 0, sizeof m_byWordInfo);
  m_byWordInfo[13] = 0x40;
  m_byWordInfo[15] = 0x20;
  // Without this byte step 7 of HinMatch would refuse the word in front of particles.
  m_byWordInfo[17] = 0x20;
  m_byHyokiKind = 9;
  m_nHyokiLen = static_cast<SHORT>(m_pEngine->hkcvt_w(0, m_pYomi + m_nLookStart, len, m_wzHyoki));
  m_nImiCount = 0;
  m_WordData.clear();
  m_dwWordPriority = 0;
  return mode == kModeNochk ? 1 : static_cast<short>(HinMatch());
}

// ---- The dependency filter ------------------------------------------------------

int CAnalysis::HinMatch() {
  BYTE x[kWordInfoLen];
  // The class bytes in front of the filter add the classes of bytes 14 and
  // 15 that a word may have besides the filter's own.
  BYTE k[kKkrHinLen];
  // A copy is widened, so the stored filter is the same for the next word.
  std::memcpy(k, m_byKkrHin, sizeof k);
  k[14] = static_cast<BYTE>(k[14] | m_byKkrCls[0]);
  k[15] = static_cast<BYTE>(k[15] | m_byKkrCls[1]);
  const BYTE* w = m_byWordInfo;
  // x holds the bits that word and filter share. The steps below use x for what both have, and w
  // or k where one side matters alone.
  for (int b = 0; b < kWordInfoLen; ++b) x[b] = w[b] & k[b];

  // 1. The classes must meet.
  if (!(x[13] | x[14] | x[15] | x[16])) return -1;
  // Bytes 13 and 14 pass alone. Bit 0x80 of byte 15 and the bits 0xC0 of byte 16 also need a
  // shared connection bit in byte 17 or 18: x[15] of 0x80 with both of those 0 is refused, while
  // x[15] of 0x20 passes by the last part.
  const bool pass = x[13] || x[14] || (((x[15] & 0x80) || (x[16] & 0xC0)) && (x[17] || x[18])) ||
                    ((x[15] || (x[16] & 0xFB)) && !(x[15] & 0x80) && !(x[16] & 0xC0));
  if (!pass) return -1;
  // 2.
  if ((k[6] & 0x08) && (x[6] & 0x08)) return -1;
  // This bit works as a prohibition: word and filter both having it refuses the word instead of
  // accepting it.
  if ((k[7] & 0x80) && (x[7] & 0x80)) return -1;
  if ((k[6] & 0x80) && (x[6] & 0x80)) return -1;
  // 3. A proper name only.
  if ((k[6] & 0x40) && (x[6] & 0x40) && !(k[6] & 0x80)) {
    const bool name = m_bNameSwitch && (IsHinJinmeiAll(x) || IsHinTimei(x));
    const SHORT len = static_cast<SHORT>(mstrlen(m_szLookYomi));
    // The longest reading is recorded before the refusal below, so words that are then turned down
    // count towards m_nNameLen as well.
    if (len > m_nNameLen) {
      m_nNameLen = len;
      if ((x[13] & 0x80) && (x[12] & 0x80)) m_nNameFlag = 1;
    }
    if (!name) return -1;
  }
  // 4.
  if ((x[15] & 0x02) && (k[17] & 0xE0) && !(x[17] & 0xE0)) return -1;
  if ((x[14] & 0x02) && (k[17] & 0x40) && !(x[17] & 0x40)) return -1;
  // Unlike the two tests above, this one refuses a connection bit that is present, not one that is
  // absent.
  if ((x[15] & 0x30) && (k[17] & 0x80) && (x[17] & 0x80)) return -1;
  // 5.
  if ((x[13] & 0x03) || (x[14] & 0x7C)) {
    const bool k80 = k[17] & 0x80, k40 = k[17] & 0x40;
    // When the filter has both bits, either one in the word is enough, and the answer is final:
    // the steps below are skipped.
    if (k80 && k40) return (w[17] & 0xC0) ? 1 : -1;
    if (k80 && !(w[17] & 0x80)) return -1;
    if (k40 && !k80 && !(w[17] & 0x40)) return -1;
  }
  // 6.
  if ((x[14] & 0x80) && (k[17] & 0xC0) && !(x[17] & 0xC0)) return -1;
  if ((x[15] & 0x40) && (k[3] & 0x02) && (x[3] & 0x02)) return -1;
  if ((x[15] & 0x40) && (k[9] & 0x10) && !(w[3] & 0x02)) return -1;
  // 7. A noun before an ancillary word needs its connection byte: 0x20 for
  // a common noun; for a proper noun the byte is the set of its kinds that
  // connect (0xFF all of them), so one kind the filter asks for must be in
  // it. Refusing every proper noun would leave names without particles.
  if ((x[13] & 0xEC) && (k[17] & 0x20)) {
    // Bit 0x01 is no kind and is masked off. With kinds of 0x48 a connection byte of 0x08 shares a
    // bit and passes, while 0x20 shares none and is refused.
    const BYTE kinds = static_cast<BYTE>(x[12] & 0xFE);
    if (kinds ? !(kinds & w[17]) : !(w[17] & 0x20)) return -1;
  }
  // 8.
  if (m_nKinshiFlag == 0 && (w[3] & 0x08) && x[13] == 0 && !(x[14] & 0x80) && !(x[14] & 0x01) &&
      !(x[14] & 0x7C))
    return -1;
  // 9. Numerals of a counter.
  if (m_byKinshiHin == 4 && m_byKinshiMask != 0xFC) {
    if (!(w[13] & 0x04)) return -1;
    // Such a kanji may stand alone but not begin a longer notation: 十 passes and 十一 is refused.
    if (m_nKkrKind == 1 && IsNumeralKanji(m_wzHyoki[0]) && m_wzHyoki[1] != 0) return -1;
  }
  // 10.
  if (x[13] & 0x0C) {
    if ((w[13] & m_byKinshiHin) == 0 && x[14] == 0 && x[15] == 0) return -1;
    // The exclusive or leaves bit 0x80 set only when word and filter differ in it, and a
    // difference refuses the word.
    if ((w[6] & 0x08) && m_nKkrKind != 0) return ((w[3] ^ k[3]) & 0x80) ? -1 : 1;
    return 1;
  }
  // 11.
  if (m_nKkrKind == 0) return 1;
  if (x[14] & 0x01) {
    // The order counts: a word bit 0x80 that the filter lacks refuses first, then bit 0x40 of the
    // filter accepts everything left, and only then does the word's own 0x40 refuse.
    if (!(k[3] & 0x80) && (w[3] & 0x80)) return -1;
    if (k[3] & 0x40) return 1;
    return (w[3] & 0x40) ? -1 : 1;
  }
  return ((k[3] ^ w[3]) & 0x80) ? -1 : 1;
}

// ---- Prefix words ------------------------------------------------------------------

short CAnalysis::Settou() {
  if (m_pYomi == nullptr) return -1;
  // The span grows one code at a time from here. ystrcmp gives 1 for a full match and 0 when the
  // row merely begins with the span: kMa gives 0 on the seventh row, kMa kN gives 1, and the
  // result is 7.
  const int at = ParaPos();
  unsigned char span[kLookYomiMax + 1];
  // The strict bound leaves at least one code behind the prefix, since it must stand before
  // something.
  for (int len = 1; len <= kLookYomiMax && at + len < m_nYomiLen; ++len) {
    std::memcpy(span, m_pYomi + at, len);
    span[len] = 0;
    bool begins = false;
    for (int i = 0; i < 9; ++i) {
      const int r = ystrcmp(span, kToTable[i]);
      if (r == 1) return static_cast<short>(i + 1);
      if (r == 0) begins = true;
    }
    // As soon as no row begins with the span, longer spans cannot match either.
    if (!begins) return -1;
  }
  return -1;
}

// Returns 1 when a prefix word was found and the state is set for a new round of lookups with its
// length, otherwise 0.
short CAnalysis::SettouTest() {
  const short slot = static_cast<short>(m_nParaStep - 1);
  // One prefix per count: the counter raised below blocks a second try until it is reset.
  if (m_nSettouCnt > 0) return 0;
  if (SlotOkIndex(slot) && m_aAnsB[slot].byKakari == 16) return 0;
  const short prefix = Settou();
  if (prefix < 0) {
    // Only the prefix code is cleared: the numeral mode a numeral row set
    // stays, or the numeral test would take the same row again and the
    // lookup loop would never end.
    m_nAffix = static_cast<SHORT>(m_nAffix & ~0x0F);
    return 0;
  }
  m_nAffix = prefix;
  const short len = PrefixLength(prefix);
  // A prefix that would use up the whole permitted length is not taken.
  if (len >= m_nMaxLen) return 0;
  if (SlotOkIndex(slot) && slot % kRouteSlots != 0) {
    // The remainder leads back to the first slot of the group. The prefix is dropped when the
    // slot's length plus the prefix stays shorter than the length of that first slot.
    const short first = static_cast<short>(slot - slot % kRouteSlots);
    if (static_cast<BYTE>(m_aAnsB[slot].realln + len) < m_aAnsB[first].realln) return 0;
  }
  ++m_nSettouCnt;
  m_nCurLen = len;
  m_nParaStop = 0;
  m_nStepCnt = 0;
  m_nExtraMode = 1;
  return 1;
}

// ---- Tests of a span ---------------------------------------------------------------

short CAnalysis::AtrCheck(unsigned char mask) {
  // Returns 1 when all codes have a bit of the mask and -1 when none has, 2 when those with it
  // form a leading run, -2 for other mixtures, and 0 without attributes or for an empty span. With
  // the bit on codes 1 and 2 of three the result is 2; on 1 and 3 it is -2.
  if (m_pYomiAtr == nullptr || m_nLookEnd < m_nLookStart) return 0;
  int with = 0, without = 0;
  bool leading = true;  // the codes with the bit form a leading run
  for (int k = m_nLookStart; k <= m_nLookEnd; ++k) {
    if (m_pYomiAtr[k] & mask) {
      ++with;
      if (without > 0) leading = false;
    } else {
      ++without;
    }
  }
  if (without == 0) return 1;
  if (with == 0) return -1;
  return leading ? 2 : -2;
}

short CAnalysis::IsAlphaYomi(int start, int end) {
  if (m_pYomi == nullptr || m_pYomiAtr == nullptr) return 0;
  for (int k = start; k <= end; ++k) {
    const unsigned char a = m_pYomiAtr[k], c = m_pYomi[k];
    // Every code must be marked as alphabet input, and none may belong to a fixed form.
    if (!(a & 0x20) || (a & 0x10)) return 0;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Codes up to kNakaguro other than letters are allowed after the first position, so A4 is
    // accepted and 4A is not.
    if (!letter && (k <= m_nLookStart || c > kNakaguro)) return 0;
  }
  return 1;
}

// Tests whether the notation of the reading still fits behind the units already used. The sum may
// equal kHyokiMax; an empty reading adds nothing.
short CAnalysis::MaxTest(short used, const unsigned char* yomi, short len) {
  WCHAR notation[kHyokiUnits + 1];
  const short n = len > 0 ? Yomi2Hyoki(yomi, static_cast<unsigned short>(len), notation, kHyokiMax,
                                       0, 1, nullptr)
                          : 0;
  return used + n <= kHyokiMax ? 1 : -1;
}

short CAnalysis::MaxTest(short used, short row, const unsigned char* yomi) {
  if (m_pKhTbl != nullptr && row >= 0 && row < kKhTblRows && m_pKhTbl[row].realln != 0) {
    const KHTBL& r = m_pKhTbl[row];
    // Only the codes behind the stem are measured: a row of length 5 with its stem ending at 3
    // adds the notation of two codes. The used length must already include the stem.
    return MaxTest(used, yomi + r.byStemEnd, static_cast<short>(r.realln - r.byStemEnd));
  }
  return MaxTest(used, yomi, 0);
}

short CAnalysis::IsYomiNG(unsigned char code) {
  return InTable(kMitTabl1, code) || InTable(kMitTabl2Kuten, code) ? 1 : 0;
}

// 1 when a syllable starts at the position, -1 when not, 0 beyond the
// reading.
short CAnalysis::knspchk(short pos) {
  if (m_pYomi == nullptr || pos < 0 || pos >= m_nYomiLen) return 0;
  const unsigned char c = m_pYomi[pos];
  const unsigned char p1 = pos >= 1 ? m_pYomi[pos - 1] : 0;
  const unsigned char p2 = pos >= 2 ? m_pYomi[pos - 2] : 0;
  if (c >= kSmallA && c <= kSmallYo) {
    const bool afterSymbol = (p1 >= 0x21 && p1 <= 0x2F) || (p1 >= 0x3A && p1 <= 0x40) ||
                             (p1 >= 0x5B && p1 <= 0x5F) || (p1 >= 0x7B && p1 <= 0x7E) ||
                             (p1 >= kMaru && p1 <= kNakaguro);
    // With nothing in front to join, a small kana stands as a syllable of its own.
    if (pos == 0 || afterSymbol) return 1;
    // For the small kana below, the input style decides whether they can be separated from the
    // code before them.
    const short style = Style();
    switch (c) {
      case kSmallI:
      case kSmallE:
        return (style == 0x1080 || style == 0x1040) &&
                       ((p2 == kHe && p1 == kDakuten) || p1 == kHandakuten)
                   ? 1
                   : -1;
      case kSmallYu:
        return (p2 == kSi && p1 == kDakuten) || p1 == kKi || p1 == kSi || p1 == kTi ? 1 : -1;
      case kSmallYo:
        if (style != 0x1008) return -1;
        if (p1 == kDakuten && (p2 == kKi || p2 == kSi || p2 == kHi)) return 1;
        return p1 == kKi || p1 == kSi || p1 == kTi || p1 == kNi || p1 == kHi || p1 == kMi ||
                       p1 == kRi
                   ? 1
                   : -1;
      default:
        // The remaining small kana belong to the syllable in front.
        return -1;
    }
  }
  // The voiced marks are separate codes that belong to the kana before them; only at the very
  // start of the reading do they count alone.
  if (c == kDakuten || c == kHandakuten) return pos == 0 ? 1 : -1;
  return 1;
}

// Counts the positions where a syllable starts: ｶﾞｸ has three codes, the mark starts none, and the
// result is 2.
short CAnalysis::Onsetu(short start, short count) {
  const bool beyond = m_pEngine != nullptr && m_pEngine->m_nSepKind != 0;
  short n = 0;
  for (short p = start; p < start + count; ++p) {
    // Positions behind the end of the reading count as one syllable each when m_nSepKind is set,
    // and not at all otherwise.
    if (p >= m_nYomiLen ? beyond : knspchk(p) == 1) ++n;
  }
  return n;
}
