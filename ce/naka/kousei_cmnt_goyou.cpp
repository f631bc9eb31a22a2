// The misuse (5), misreading (9), kana-usage (1-3) and kana-misreading (8)
// comment data: a short message on the clause, and for a misuse the record
// that inserts the comment into the text between the comment marks.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/expression_style.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/kousei_cmnt_kinds.h"
#include "ce/naka/prf_records.h"
#include "common/dic_request.h"
#include "common/hinsi_view.h"
#include "common/text_units.h"

namespace {

// Turns a word's misuse, misreading or kana record into a check on the converted clause and a
// short message about it. The constructors copy the record's text and, for the misuse family,
// parse its substitution strings into match records that ChkMatchData later compares with the
// clause. DoCheck comes first: it applies the engine's mode settings and, for the misuse family,
// runs that match. SetComment then wraps the stored text in a fixed head and tail, to which the
// kana kinds add the clause's inflected ending. The objects own their texts and patterns and free
// them.
constexpr char16_t cwzCmntGoyouStart[] = u"「";
constexpr char16_t cwzCmntGoyouEnd[] = u"」の誤用";
constexpr char16_t cwzCmntGodokuStart[] = u"「";
constexpr char16_t cwzCmntGodokuEnd[] = u"」の誤読";
constexpr char16_t cwzCmntWrongKanaStart[] = u"「";
constexpr char16_t cwzCmntWrongKanaEnd[] = u"」の誤り";
constexpr char16_t cwzCmntKyoyouKanaStart[] = u"「";
constexpr char16_t cwzCmntKyoyouKanaEnd[] = u"」が本則";
constexpr char16_t cwzCmntRekisiKana[] = u"歴史的仮名遣い";

constexpr int kInsertMax = 100;

// Copies exactly n units and adds the zero itself, so s needs no terminator at n. Null when memory
// runs out; otherwise the caller frees the copy with delete[].
WCHAR* CopyW(const WCHAR* s, int n) {
  WCHAR* out = new (std::nothrow) WCHAR[n + 1];
  if (out == nullptr) return nullptr;
  std::memcpy(out, s, n * sizeof(WCHAR));
  out[n] = 0;
  return out;
}

// One substitution string as a match record: exactly four fields, the
// ancillary pattern, the skip flag and type digit, the reading and the
// notation; false for any other string.
bool ParseMatchRecord(const WCHAR* s, tagKOUSEIMATCH& m) {
  if (s == nullptr) return false;
  int comma[3], commas = 0;
  const int n = quibtext::UnitLength(s);
  for (int i = 0; i < n; ++i) {
    if (s[i] != u',') continue;
    if (commas < 3) comma[commas] = i;
    ++commas;
  }
  // Nothing has been stored in m up to here, so a rejected string leaves the slot as it was for
  // the next one.
  if (commas != 3) return false;
  // In "ab,14,cd,ef" the commas stand at 2, 5 and 8: the pattern is "ab", the skip flag 1, the
  // type 4, the reading "cd" and the notation "ef". An empty field stores no pointer.
  if (comma[0] > 0) m.pFuzo = CKouseiCmntData::HalfWidthWideCharToChar(s, comma[0]);
  const WCHAR* flags = s + comma[0] + 1;
  const int flagLen = comma[1] - comma[0] - 1;
  m.bRenyo = flagLen >= 1 && flags[0] != u'0' ? 1 : 0;
  // The type is the second character of the flag field; if that is absent or not a digit, it is 0.
  m.nType = flagLen >= 2 && flags[1] >= u'0' && flags[1] <= u'9' ? flags[1] - u'0' : 0;
  const int yomiLen = comma[2] - comma[1] - 1;
  if (yomiLen > 0) m.pYomi = CKouseiCmntData::HalfWidthWideCharToChar(s + comma[1] + 1, yomiLen);
  const int hyokiLen = n - comma[2] - 1;
  if (hyokiLen > 0) {
    m.pHyoki = CopyW(s + comma[2] + 1, hyokiLen);
    m.nHyokiLen = m.pHyoki != nullptr ? hyokiLen : 0;
  }
  return true;
}

// The reading codes of the clause's ancillary part that a kana message
// shows with the word: the ending and the inflecting ancillary words
// chained to it.
int GetKanaCmntFuzoLen(const CBunsetu& clause, int count, const tag_KEITAISO* morphemes) {
  const HTBL2* w = clause.GetWordInfo();
  if (w == nullptr) return 0;
  const BYTE* t = w->HinsiInfo;
  if (t[13] != 0 || (t[14] & (0x80 | 0x01 | 0x02))) return 0;
  if (!(t[15] >= 4 || t[16] >= 8 || (t[15] & 0x03) || (t[16] & 0x03))) return 0;
  int length = w->EnchoLen;
  // Morpheme i decides whether the one after it is shown, so the last is not tested itself. With
  // an ending of 1 and three morphemes ending at 4, 6 and 7, two passing classes give 1 + 2 + 1 =
  // 4 codes; if the first class fails, 1 remains.
  for (int i = 0; morphemes != nullptr && i < count - 1 && i + 1 < tag_KEITAISO::kListSize; ++i) {
    const BYTE c = morphemes[i].cls;
    if (c == 0 || (c & 0x01) || !(c & (0x80 | 0x08 | 0x02))) break;
    length += morphemes[i + 1].end - morphemes[i].end;
  }
  return length;
}

}  // namespace

// ---- Misuse -----------------------------------------------------------------------

CGoyouCmntData::CGoyouCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record,
                               int parse)
    : CKouseiCmntData(analysis, clause, record) {
  initMatchData();
  const WORD k = m_wKind;
  // Kind 0, kept by the base class for a record with too many substitution strings, also stops
  // here and leaves the object without text or match records.
  if (!parse || (k != CMNT_GOYOU && k != CMNT_GODOKU_AI && k != CMNT_GOYOU_EX &&
                 k != CMNT_HOWTO && k != CMNT_BROKEN))
    return;
  if (record.wzCmnt[0] == 0 || record.wRelatedCount < 1 || record.wRelatedCount > kMatchMax)
    return;
  if (!CopyComment(record)) return;
  const int strings = k == CMNT_HOWTO ? 1 : record.wRelatedCount;
  for (int i = 0; i < strings; ++i) {
    // The count moves on only after a good parse: a malformed string is skipped and the next one
    // takes its slot, so the records stay contiguous from 0, as Valid() expects.
    if (ParseMatchRecord(record.apwzRelated[i], m_match[m_nMatchNum])) ++m_nMatchNum;
  }
}

CGoyouCmntData::~CGoyouCmntData() {
  delete[] m_pComment;
  for (tagKOUSEIMATCH& m : m_match) {
    delete[] m.pFuzo;
    delete[] m.pYomi;
    delete[] m.pHyoki;
  }
}

bool CGoyouCmntData::CopyComment(const tagCMNTGET& record) {
  int n = 0;
  while (n < static_cast<int>(kCmntTextUnits) && record.wzCmnt[n] != 0) ++n;
  m_pComment = CopyW(record.wzCmnt, n);
  return m_pComment != nullptr;
}

void CGoyouCmntData::initMatchData() {
  m_nMatchNum = 0;
  for (tagKOUSEIMATCH& m : m_match) m = tagKOUSEIMATCH{};
}

int CGoyouCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                            const CBunsetu& clause) {
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  if (analysis == nullptr || ce == nullptr || ce->GetKouseiGoyouMode() == 0) return 0;
  if (!ChkMatchData(analysis, clause)) return 0;
  // This has to follow the match, since the limit is lowered to the start position that the match
  // found.
  LowerCmntLimit(analysis);
  if (m_wKind == CMNT_GOYOU_EX) m_bReplaceAvail = 1;
  return 1;
}

int CGoyouCmntData::SetComment(const CAnalysis* analysis, const CConvertEngine*,
                               const CBunsetu& clause, tag_PRF_EXPLAININFO&, int,
                               const tag_KEITAISO*) {
  return PrfSetTypicalComment(analysis, clause, cwzCmntGoyouStart, m_pComment,
                              cwzCmntGoyouEnd);
}

int CGoyouCmntData::getReplaceInfo(WCHAR open, WCHAR close, const CBunsetu& clause,
                                   tag_PRFREPLACE& record) {
  const WCHAR* notation = clause.GetMentionString();
  const int n = clause.GetMentionLen() / 2;
  const int c = quibtext::UnitLength(m_pComment);
  record.wReplaceLen = static_cast<WORD>(n);
  const int a = quibtext::UnitLength(cwzCmntGoyouStart), b = quibtext::UnitLength(cwzCmntGoyouEnd);
  // The 2 stands for the two comment marks. A notation of 3 units with a comment of 4 gives 1 + 3
  // + 4 + 4 + 2 = 14.
  const int total = a + n + c + b + 2;
  record.wTextLen = static_cast<WORD>(total);
  // Both lengths are already in the record at this point, so a caller must go by the return value,
  // not by wTextLen.
  if (total > kInsertMax || notation == nullptr) return 0;
  WCHAR* p = record.wzText;
  std::memcpy(p, notation, n * sizeof(WCHAR));
  p += n;
  *p++ = open;
  std::memcpy(p, cwzCmntGoyouStart, a * sizeof(WCHAR));
  p += a;
  if (c > 0) std::memcpy(p, m_pComment, c * sizeof(WCHAR));
  p += c;
  std::memcpy(p, cwzCmntGoyouEnd, b * sizeof(WCHAR));
  p += b;
  *p++ = close;
  *p = 0;
  record.dwFlags |= PRF_REP_TEXT;
  return 1;
}

// ---- Misreading by match records ----------------------------------------------------

int CGodokuAICmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                               const CBunsetu& clause) {
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  if (analysis == nullptr || ce == nullptr || ce->GetKouseiKanaMode() == 0) return 0;
  // This kind follows the kana setting instead of the misuse setting and, unlike the misuse check,
  // leaves the analyser's comment-match limit alone.
  return ChkMatchData(analysis, clause);
}

int CGodokuAICmntData::SetComment(const CAnalysis* analysis, const CConvertEngine*,
                                  const CBunsetu& clause, tag_PRF_EXPLAININFO&, int,
                                  const tag_KEITAISO*) {
  return PrfSetTypicalComment(analysis, clause, cwzCmntGodokuStart, m_pComment,
                              cwzCmntGodokuEnd);
}

// ---- Kana usage and kana misreading -------------------------------------------------

CKanaCmntData::CKanaCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record)
    : CKouseiCmntData(analysis, clause, record) {
  int n = 0;
  while (n < static_cast<int>(kCmntTextUnits) && record.wzCmnt[n] != 0) ++n;
  m_pText = CopyW(record.wzCmnt, n);
}

CKanaCmntData::~CKanaCmntData() { delete[] m_pText; }

int CKanaCmntData::Check(const CAnalysis* analysis, const CConvertEngine* engine,
                         const CBunsetu& clause, bool styleMatters, bool markAnyKind) {
  const CConvertEngine* ce = CKouseiCmntData::EngineOf(analysis, engine);
  HTBL2* w = clause.GetWordInfo();
  if (analysis == nullptr || ce == nullptr || w == nullptr || ce->GetKouseiKanaMode() == 0)
    return 0;
  // Kinds 1 to 3 stay silent in literary style; kind 8 passes styleMatters as false and is still
  // reported.
  if (styleMatters && ce->ExpressionStyle == kStyleLiterary) return 0;
  if (HinsiView(w->HinsiInfo).ProperKind() >= 2) return 0;
  // The word is marked as one whose spelling was commented on.
  if ((markAnyKind || m_wKind == CMNT_KANA) && (HinsiView(w->HinsiInfo).Attr2() & 0x08)) {
    // The clause is const but its word entry is not, so both marks outlive the check, even if no
    // comment is written afterwards.
    w->TangoNo |= 0x80000000u;
    w->HinsiInfo[9] |= 0x08;
  }
  return 1;
}

int CKanaCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                           const CBunsetu& clause) {
  return Check(analysis, engine, clause, true, false);
}

int CGodokuCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                             const CBunsetu& clause) {
  return Check(analysis, engine, clause, false, true);
}

int CKanaCmntData::SetComment(const CAnalysis* analysis, const CConvertEngine*,
                              const CBunsetu& clause, tag_PRF_EXPLAININFO&, int count,
                              const tag_KEITAISO* morphemes) {
  if (analysis == nullptr || m_pText == nullptr) return 0;
  if (m_wKind == CMNT_KANA_HIST) return PrfSetResult(analysis, clause, cwzCmntRekisiKana);
  const char16_t* head = cwzCmntKyoyouKanaStart;
  const char16_t* tail = cwzCmntKyoyouKanaEnd;
  if (m_wKind == CMNT_KANA) {
    head = cwzCmntWrongKanaStart;
    tail = cwzCmntWrongKanaEnd;
  } else if (m_wKind == CMNT_GODOKU) {
    head = cwzCmntGodokuStart;
    tail = cwzCmntGodokuEnd;
  }
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* reading = clause.GetKanaString();
  const int fuzoLen = w != nullptr ? std::min<int>(w->FuzoYomiLen, clause.GetKanaLen()) : 0;
  const int a = quibtext::UnitLength(head), t = quibtext::UnitLength(m_pText), z = quibtext::UnitLength(tail);
  // The ending gets room for fuzoLen units, the same figure that Yomi2Hyoki receives as its
  // capacity; the extra unit holds the closing zero.
  std::vector<WCHAR> text(a + t + fuzoLen + z + 1);
  WCHAR* p = text.data();
  std::memcpy(p, head, a * sizeof(WCHAR));
  p += a;
  std::memcpy(p, m_pText, t * sizeof(WCHAR));
  p += t;
  const int shown = std::min(GetKanaCmntFuzoLen(clause, count, morphemes), fuzoLen);
  if (shown > 0 && reading != nullptr) {
    // The ancillary part is the tail of the clause's reading: with 7 codes and a fuzoLen of 3 it
    // starts at offset 4. p moves by the returned count, not by the number of codes read.
    p += Yomi2Hyoki(analysis, reading + clause.GetKanaLen() - fuzoLen,
                    static_cast<unsigned short>(shown), p, static_cast<unsigned short>(fuzoLen),
                    0, 1, nullptr);
  }
  std::memcpy(p, tail, z * sizeof(WCHAR));
  p[z] = 0;
  return PrfSetResult(analysis, clause, text.data());
}
