// The correction-tip (12), how-to (13) and colloquial (16) comment data:
// forms of a word offered as choices without a comment, an explanation of
// how an expression is used, and a colloquial word with its standard form.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/kousei_cmnt_kinds.h"
#include "ce/naka/prf_records.h"
#include "common/dic_request.h"
#include "common/text_units.h"

namespace {

constexpr char16_t wzHowToMessage[] = u"使い方に注意";
constexpr char16_t wzBrokenMessage[] = u"くだけた表現";
// Limit in UTF-16 units for a whole tip text, the part after the word included; a longer text is
// refused, not cut.
constexpr int kTipTextMax = 1000;
constexpr int kBrokenTextMax = 100;
constexpr int kReadingMax = 100;
// Bits of ZnhnUnityType. Half width is tested first, so it wins if both bits are set.
constexpr DWORD kDigitsHalf = 0x10000;
constexpr DWORD kDigitsFull = 0x20000;

// The clause's notation after its word.
std::u16string FuzoNotation(const CBunsetu& clause) {
  const HTBL2* w = clause.GetWordInfo();
  const WCHAR* h = clause.GetMentionString();
  const int all = clause.GetMentionLen() / 2;
  if (w == nullptr || h == nullptr) return u"";
  // Lengths come in bytes, two per unit: a mention of 10 bytes with WordHyoLen 6 has its word in
  // units 0 to 2 and the rest in 3 and 4. The minimum keeps the range from running backward when
  // the word is longer than the mention.
  const int stem = std::min(all, w->WordHyoLen / 2);
  return std::u16string(h + stem, h + all);
}

// The counterpart of FuzoNotation: both cut at the same unit, so the two results joined give the
// whole mention.
std::u16string WordNotation(const CBunsetu& clause) {
  const HTBL2* w = clause.GetWordInfo();
  const WCHAR* h = clause.GetMentionString();
  if (w == nullptr || h == nullptr) return u"";
  return std::u16string(h, h + std::min(clause.GetMentionLen() / 2, w->WordHyoLen / 2));
}

// A text unified in width as the session writes digits, and the separator
// that goes with that width.
std::u16string Unified(const CConvertEngine* ce, const std::u16string& text, char16_t* separator) {
  *separator = u' ';
  // The separator is already set here, so a caller can append it even when the text comes back
  // unconverted.
  if (ce == nullptr || text.empty()) return text;
  WCHAR out[kReadingMax + 1] = {};
  short n = 0;
  // The converter is given no more units than out can hold beside its terminator.
  const short len = static_cast<short>(std::min<size_t>(text.size(), kReadingMax));
  if (ce->ZnhnUnityType & kDigitsHalf) {
    ce->UCSHanUnityString(text.data(), len, out, &n, kReadingMax, 0);
  } else if (ce->ZnhnUnityType & kDigitsFull) {
    *separator = u'\u3000';
    ce->UCSZenUnityString(text.data(), len, out, &n, kReadingMax, 0);
  } else {
    return text;
  }
  // The count reported by the converter is limited to the buffer before it is used as a range end.
  return std::u16string(out, out + std::clamp<short>(n, 0, kReadingMax));
}

}  // namespace

// ---- Correction tips ----------------------------------------------------------------

CCorrectTipCmntData::CCorrectTipCmntData(const CAnalysis* analysis, short clause,
                                         const tagCMNTGET& record)
    : CKouseiCmntData(analysis, clause, record) {
  // A record of another kind, or one with more strings than m_pStr has slots, has nothing copied
  // from it.
  if (m_wKind != CMNT_CORRECT_TIP || record.wRelatedCount > kStrMax) return;
  // The tip kind is the first character of the comment read as a digit: '2' gives 2 and an empty
  // comment gives 0. A character that is not a digit gives a number outside 0 to 2, which DoCheck
  // refuses.
  m_nTipKind = record.wzCmnt[0] != 0 ? record.wzCmnt[0] - u'0' : 0;
  for (int i = 0; i < record.wRelatedCount; ++i) {
    // A null string is stored as an empty one, so that each slot keeps the index it had in the
    // record; kind 2 reads its strings by position.
    const WCHAR* s = record.apwzRelated[i] != nullptr ? record.apwzRelated[i] : u"";
    const int n = quibtext::UnitLength(s);
    m_pStr[i] = new (std::nothrow) WCHAR[n + 1];
    // After a failed allocation the slot stays without text but is still counted, and
    // getReplaceInfo reads it as empty.
    if (m_pStr[i] == nullptr) continue;
    std::memcpy(m_pStr[i], s, n * sizeof(WCHAR));
    m_pStr[i][n] = 0;
  }
  m_nStrNum = record.wRelatedCount;
}

CCorrectTipCmntData::~CCorrectTipCmntData() {
  for (WCHAR* s : m_pStr) delete[] s;
}

// Decides whether the tip applies to the clause. Tip mode 0 switches it off, and a tip that passes
// always has a replacement to offer.
int CCorrectTipCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                                 const CBunsetu& clause) {
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  if (analysis == nullptr || ce == nullptr || ce->GetCorrectTipMode() == 0) return 0;
  // The forms of a whole input (a name, a code) only for a conversion of
  // the one word.
  if (m_nTipKind != 0 && !((m_nTipKind == 1 || m_nTipKind == 2) && clause.GetCount() == 1))
    return 0;
  m_bReplaceAvail = 1;
  return 1;
}

// Writes no explanation and no message: a tip shows itself through the choices built by
// getReplaceInfo.
int CCorrectTipCmntData::SetComment(const CAnalysis*, const CConvertEngine*, const CBunsetu&,
                                    tag_PRF_EXPLAININFO&, int, const tag_KEITAISO*) {
  return 1;
}

// Builds the text that replaces the mention, in one of three layouts chosen by m_nTipKind, then
// appends the clause's part after the word. It returns 0 when there is nothing to offer.
int CCorrectTipCmntData::getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine,
                                        const CBunsetu& clause, tag_PRFREPLACE& record,
                                        int replaced) {
  if (replaced != 0 || analysis == nullptr) return 0;
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  // An index past the stored strings reads as empty, so kind 2 can ask for its second string
  // without checking the count.
  auto str = [&](int i) -> std::u16string {
    return i < m_nStrNum && m_pStr[i] != nullptr ? std::u16string(m_pStr[i]) : u"";
  };
  std::u16string work;
  if (m_nTipKind == 0) {
    // Kind 0 lists the stored forms. Forms A and B become open mark, A, separator, B, close mark,
    // while a single form stands bare.
    for (int i = 0; i < m_nStrNum; ++i) {
      if (i > 0) work += static_cast<char16_t>(PRF_GROUP_SEPARATOR);
      work += str(i);
    }
    if (m_nStrNum > 1) work = std::u16string(1, PRF_GROUP_OPEN) + work + static_cast<char16_t>(PRF_GROUP_CLOSE);
  } else if (m_nTipKind == 1) {
    const HTBL2* w = clause.GetWordInfo();
    const unsigned char* reading = clause.GetKanaString();
    if (w == nullptr || reading == nullptr || ce == nullptr) return 0;
    // The reading of the word alone is the clause's reading less its last FuzoYomiLen bytes. The
    // clamp keeps a bad difference from going negative or past the buffer sized from kReadingMax.
    const int n = std::clamp(clause.GetKanaLen() - w->FuzoYomiLen, 0, kReadingMax);
    WCHAR chars[2 * kReadingMax + 2] = {};
    const int units = std::clamp(ce->HanCvts_w(reading, n, chars), 0, 2 * kReadingMax);
    char16_t separator;
    // Kind 1 gives one text without group marks: the reading in the session's width, the matching
    // space, then the word as written.
    work = Unified(ce, std::u16string(chars, chars + units), &separator);
    work += separator;
    work += WordNotation(clause);
  } else if (m_nTipKind == 2) {
    // For kind 2 the first string is a decimal number N, the count of leading units of the word
    // that the shortened options leave out. The second string is the text R that can stand in
    // front of the word or replace it.
    const std::u16string first = str(0);
    int N = 0;
    // Reading stops at the first character that is not a digit, and the bound on N keeps it at
    // 99999 or less, so it cannot overflow.
    for (size_t i = 0; i < first.size() && first[i] >= u'0' && first[i] <= u'9' && N < 10000; ++i)
      N = N * 10 + (first[i] - u'0');
    char16_t separator;
    const std::u16string R = Unified(ce, str(1), &separator);
    const std::u16string W = WordNotation(clause);
    const int d = static_cast<int>(W.size());
    // This points into the analysis object, so a repair of the order below stays in force for
    // later calls.
    LONG* order = analysis->m_nPostalOrder;
    bool permutation = true;
    // The order is valid when each of 0 to 3 occurs exactly once. With 0, 1, 1, 3 the test fails
    // at 1, which occurs twice, and the order is reset to 0, 1, 2, 3.
    for (int v = 0; v < 4 && permutation; ++v)
      permutation = std::count(order, order + 4, v) == 1;
    if (!permutation)
      for (int i = 0; i < 4; ++i) order[i] = i;
    // With N = 3 and a word of 7 units the tail is the last 4 units. When N is 0 or reaches the
    // word's length there is no tail, and options 0 and 2 are left out.
    const std::u16string tail = 0 < N && N < d ? W.substr(N) : u"";
    int offered = 0;
    for (int i = 0; i < 4; ++i) {
      std::u16string option;
      bool written = true;
      switch (order[i]) {
        case 0:
          written = 0 < N && N < d;
          option = tail;
          break;
        case 1:
          written = !R.empty() && d > 0;
          option = R + separator + W;
          break;
        case 2:
          written = !R.empty() && 0 < N && N < d;
          option = R + separator + tail;
          break;
        default:
          written = !R.empty();
          option = R;
          break;
      }
      if (!written) continue;
      // Without R only option 0 can be written, so neither separators nor group marks are needed.
      if (offered > 0 && !R.empty()) work += static_cast<char16_t>(PRF_GROUP_SEPARATOR);
      work += option;
      // Notes which option stands at each offered place, since skipped options take none. With the
      // order 1, 0, 2, 3, a filled R and N = 0, only options 1 and 3 are offered and the array
      // starts with 1, 3.
      analysis->m_nKouseiRepKind[offered++] = order[i];
    }
    if (!R.empty()) work = std::u16string(1, PRF_GROUP_OPEN) + work + static_cast<char16_t>(PRF_GROUP_CLOSE);
    analysis->m_bKouseiRep = 1;
  } else {
    return 0;
  }
  // The part after the word goes behind the closing mark, so it is written once and serves
  // whichever choice is taken.
  work += FuzoNotation(clause);
  // Tested before the record is touched, so a refused text leaves the record as it was.
  if (static_cast<int>(work.size()) > kTipTextMax) return 0;
  std::copy(work.begin(), work.end(), record.wzText);
  record.wzText[work.size()] = 0;
  record.wTextLen = static_cast<WORD>(work.size());
  // The whole mention is replaced, not just the word, because the new text already ends with the
  // part after the word.
  record.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  record.dwFlags |= PRF_REP_TIP;
  return 1;
}

// ---- How-to -------------------------------------------------------------------------

CHowToCmntData::CHowToCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record)
    : CGoyouCmntData(analysis, clause, record, 1) {
  if (m_wKind != CMNT_HOWTO) return;
  std::u16string body;
  // The body is joined from the second string on; string 0 is not part of it.
  for (int i = 1; i < record.wRelatedCount && i < kMatchMax; ++i) {
    if (record.apwzRelated[i] != nullptr) body += record.apwzRelated[i];
  }
  if (body.empty()) return;
  m_pBody = new (std::nothrow) WCHAR[body.size() + 1];
  if (m_pBody == nullptr) return;
  std::copy(body.begin(), body.end(), m_pBody);
  m_pBody[body.size()] = 0;
}

CHowToCmntData::~CHowToCmntData() { delete[] m_pBody; }

// Needs a nonzero how-to mode and a match of the clause with the comment's data. The comment limit
// is lowered only after both hold, so a failed check leaves it alone.
int CHowToCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                            const CBunsetu& clause) {
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  if (analysis == nullptr || ce == nullptr || ce->GetKouseiHowToMode() == 0) return 0;
  if (!ChkMatchData(analysis, clause)) return 0;
  LowerCmntLimit(analysis);
  return 1;
}

int CHowToCmntData::SetComment(const CAnalysis* analysis, const CConvertEngine* engine,
                               const CBunsetu& clause, tag_PRF_EXPLAININFO& explain, int,
                               const tag_KEITAISO*) {
  explain.kind = PRF_EXPL_HOWTO;
  explain.first = m_pBody != nullptr ? m_pBody : u"";
  explain.second = m_pComment != nullptr ? m_pComment : u"";
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  // Mode 2 also puts the general message on the clause; in another mode only the explanation is
  // filled.
  if (ce != nullptr && ce->GetKouseiHowToMode() == 2) PrfSetResult(analysis, clause, wzHowToMessage);
  return 1;
}

// ---- Colloquial expressions ---------------------------------------------------------

int CBrokenCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                             const CBunsetu& clause) {
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* R = clause.GetKanaString();
  if (analysis == nullptr || ce == nullptr || w == nullptr || R == nullptr ||
      ce->GetKouseiBrokenMode() != 1 || !ChkMatchData(analysis, clause))
    return 0;
  const int K = clause.GetKanaLen();
  // Length of the word's own reading, without the part after it.
  const int I = K - w->FuzoYomiLen;
  auto begins = [&](std::initializer_list<unsigned char> codes) {
    // A pattern longer than the reading must fail here, as the comparison would otherwise read
    // past the reading's end.
    if (static_cast<int>(codes.size()) > K) return false;
    return std::equal(codes.begin(), codes.end(), R);
  };
  // The last code of the clause before, 0 for none.
  unsigned char before = 0;
  const short p = clause.GetCurrentPos();
  if (p > 0) {
    const unsigned char* r = clause.GetKanaString(static_cast<short>(p - 1));
    const int n = clause.GetKanaLen(static_cast<short>(p - 1));
    if (r != nullptr && n > 0) before = r[n - 1];
  }
  const bool sumimasen = K > 4 && begins({0xBD, 0xB2, 0xCF, 0xBE, 0xDD});  // ｽｲﾏｾﾝ
  // 〜をすいません asks pardon for something: no apology to correct.
  if (sumimasen && before == 0xA6) return 0;
  // でも after a word in kana is the particle, とっても after を or に the
  // verb's te-form.
  if (I == 3 && begins({0xC3, 0xDE, 0xD3})) {  // ﾃﾞﾓ
    if (before >= 0xA6 && before <= 0xE4) return 0;
  } else if (I == 4 && begins({0xC4, 0xAF, 0xC3, 0xD3})) {  // ﾄｯﾃﾓ
    if (before == 0xA6 || before == 0xC6) return 0;
    if (w->FuzoYomiLen > 0) return 0;
  }
  LowerCmntLimit(analysis);
  // A word already written in its standard form keeps the comment but gets no replacement. The
  // apology is excepted because its correction lies after the word, where this comparison does not
  // look.
  if (WordNotation(clause) == std::u16string(m_pComment != nullptr ? m_pComment : u"") &&
      !sumimasen)
    return 1;
  m_bReplaceAvail = 1;
  return 1;
}

int CBrokenCmntData::SetComment(const CAnalysis* analysis, const CConvertEngine*,
                                const CBunsetu& clause, tag_PRF_EXPLAININFO&, int,
                                const tag_KEITAISO*) {
  return PrfSetResult(analysis, clause, wzBrokenMessage);
}

// Replaces the mention by the standard form followed by the clause's own part after the word, with
// one kana corrected in the case of the apology.
int CBrokenCmntData::getReplaceInfo(CAnalysis* analysis, CConvertEngine*, const CBunsetu& clause,
                                    tag_PRFREPLACE& record, int) {
  const std::u16string comment = m_pComment != nullptr ? m_pComment : u"";
  std::u16string text = comment + FuzoNotation(clause);
  if (static_cast<int>(comment.size()) > kBrokenTextMax ||
      static_cast<int>(text.size()) > kBrokenTextMax)
    return 0;
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* R = clause.GetKanaString();
  static constexpr unsigned char kImasen[] = {0xB2, 0xCF, 0xBE, 0xDD, 0};  // ｲﾏｾﾝ
  const unsigned char* pattern = m_nMatchNum == 1 ? m_match[0].pFuzo : nullptr;
  // Holds when the word's reading is the single kana ｽ and the one matched pattern is exactly
  // ｲﾏｾﾝ. The size test makes sure that there is a unit after the word to overwrite.
  if (w != nullptr && R != nullptr && clause.GetKanaLen() - w->FuzoYomiLen == 1 && R[0] == 0xBD &&
      pattern != nullptr && std::strcmp(reinterpret_cast<const char*>(pattern),
                                        reinterpret_cast<const char*>(kImasen)) == 0 &&
      text.size() > comment.size()) {
    // すいません is すみません: the い after す becomes み.
    unsigned char mimasen[sizeof kImasen];
    std::memcpy(mimasen, kImasen, sizeof kImasen);
    mimasen[0] = 0xD0;  // ﾐ
    WCHAR kana[8] = {};
    // Only the first kana of the converted ﾐﾏｾﾝ is used, written over the first unit after the
    // comment. The length does not change, so the limit checked above still holds; if the
    // conversion fails, the text stays as it was.
    if (Yomi2Hyoki(analysis, mimasen, 4, kana, 7, 0, 1, nullptr) > 0) text[comment.size()] = kana[0];
  }
  std::copy(text.begin(), text.end(), record.wzText);
  record.wzText[text.size()] = 0;
  record.wTextLen = static_cast<WORD>(text.size());
  record.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  record.wLeadLen = 0;
  record.dwFlags |= PRF_REP_TEXT;
  return 1;
}
