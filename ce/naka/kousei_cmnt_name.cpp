// The name-change comment data (kind 10): a place, an institution or a
// municipality that was renamed. The old name is pointed out, with the
// new one offered in its place, unless the text already says the name is
// a former one (旧, かつて...), keeps the old name in a fixed expression
// (セイロン紅茶), or already holds the new name.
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
#include "ce/naka/yomi_literal.h"
#include "common/dic_request.h"
#include "common/text_units.h"
#include "platform/mstring.h"

namespace {

using namespace yomi::literals;
using yomi::Literal;

// The limit is in UTF-16 units. It applies to the old text and the new text in getReplaceInfo and
// to each kana conversion in getAlternativeStr.
constexpr int kTextMax = 100;

// The position in this list is the subtype digit of a type 0 record, so the order is part of the
// data format. Subtype 2 (読み変更) is also tested by number in DoCheck and getAlternativeStr; moving
// it means changing both.
constexpr const char16_t* apwzShichosonChangeType[] = {
    u"区域変更", u"表記変更", u"読み変更",     u"町制施行", u"市制施行",
    u"編入",     u"合併",     u"行政区再編成", u"名称変更", u"政令指定都市移行"};
constexpr int SHICHOSON_CHGTYPE_NUM = 10;
static_assert(sizeof apwzShichosonChangeType / sizeof apwzShichosonChangeType[0] ==
              SHICHOSON_CHGTYPE_NUM);
constexpr char16_t cwzChimeiHenko[] = u"地名変更";
constexpr char16_t cwzMeishoHenko[] = u"名称変更";
// Indexed by change type, this is the exclusive upper bound of the subtype in confirmChangeType:
// type 0 takes 0 to 9, while types 1 and 2 take 0 alone.
constexpr int anNameChangeSubTypeNum[] = {SHICHOSON_CHGTYPE_NUM, 1, 1};

// Words that say the name that follows is a former one, by reading length;
// the flags say in which use: alone (1), before の (2), before は (4).
struct FormerExpression {
  Literal yomi;
  const char16_t* hyoki;
  int flags;
};
// Rows must stay in ascending order of reading length, because isExistFormerExpression stops at
// the first longer row. Rows may share a reading: 前 read ﾏｴ counts before の or は, but read ｾﾞﾝ it
// counts when it stands alone.
constexpr FormerExpression FormerExpressionData[] = {
    {"ﾓﾄ"_yomi, u"元", 7},         {"ﾏｴ"_yomi, u"前", 6},         {"ｻｷ"_yomi, u"先", 2},
    {"ｶｺ"_yomi, u"過去", 2},       {"ｷｭｳ"_yomi, u"旧", 1},        {"ｾﾞﾝ"_yomi, u"前", 1},
    {"ﾑｶｼ"_yomi, u"昔", 7},        {"ｶﾂﾃ"_yomi, u"かつて", 7},    {"ｶﾂﾃ"_yomi, u"嘗て", 7},
    {"ｶﾂﾃ"_yomi, u"曾て", 7},      {"ｲｾﾞﾝ"_yomi, u"以前", 7},     {"ﾄｳｼﾞ"_yomi, u"当時", 7},
    {"ｷｭｳﾗｲ"_yomi, u"旧来", 7},    {"ｼﾞｭｳﾗｲ"_yomi, u"従来", 7},   {"ｷｭｳｼｮｳ"_yomi, u"旧称", 7},
    {"ｼﾞｭｳｾﾞﾝ"_yomi, u"従前", 7}};
constexpr int FORMER_EXPRESSION_NUM = 16;
static_assert(sizeof FormerExpressionData / sizeof FormerExpressionData[0] ==
              FORMER_EXPRESSION_NUM);

// What an ancillary part may be on the clause before a pair's second word.
enum : WORD {
  // This bit allows a clause with no ancillary part at all. The bits combine as alternatives, so
  // adding kRestrictNo to it would accept both the bare word and the word with の.
  kRestrictNone = 0x0001,
  kRestrictGa = 0x0002,
  kRestrictWo = 0x0004,
  kRestrictNi = 0x0008,
  kRestrictHe = 0x0010,
  kRestrictTo = 0x0020,
  kRestrictDe = 0x0040,
  kRestrictYori = 0x0080,
  kRestrictKara = 0x0100,
  kRestrictNo = 0x0200,
  kRestrictHa = 0x0400,
  kRestrictMo = 0x0800,
};

}  // namespace

// One neighbour of an old name that keeps it in a fixed expression.
struct tagPRFMATCHDATA {
  // A reading of length 0 ends a list, so every MD_ list must close with an empty row.
  Literal yomi;
  const char16_t* hyoki;
  BYTE direction;  // 0 the word precedes the old name, 1 it follows
  WORD insertion;  // 0 nothing between, 1 a middle dot may, 2 a modifier may
  // The mask applies to whichever clause of the pair comes first: the neighbour's when direction
  // is 0, the old name's own when it is 1. A skipped clause between them is not tested.
  WORD restriction;

  int checkMatchPrev(const CBunsetu& view) const;
  int checkMatchNext(const CBunsetu& view) const;
  int shiftInsertOK(const CBunsetu& view, short* pos) const;
  int checkRestrict(const CBunsetu& view, short pos) const;
  int checkWord(const CBunsetu& view, short pos) const;
};

namespace {

constexpr tagPRFMATCHDATA MD_Seiron[] = {{"ﾁｬ"_yomi, u"茶", 1, 0, kRestrictNone},
                                         {"ﾃｨ"_yomi, u"ティ", 1, 1, kRestrictNone},
                                         {"ﾃｨｰ"_yomi, u"ティー", 1, 1, kRestrictNone},
                                         {"ｺｳﾁｬ"_yomi, u"紅茶", 1, 0, kRestrictNone},
                                         {}};
// With kRestrictNo and no kRestrictNone, ビルマの竪琴 is an exception but ビルマ竪琴 is not. Each spelling
// needs its own row because checkWord compares the notation exactly.
constexpr tagPRFMATCHDATA MD_Biruma[] = {{"ﾀﾃｺﾞﾄ"_yomi, u"竪琴", 1, 0, kRestrictNo},
                                         {"ﾀﾃｺﾞﾄ"_yomi, u"たて琴", 1, 0, kRestrictNo},
                                         {"ﾀﾃｺﾞﾄ"_yomi, u"たてごと", 1, 0, kRestrictNo},
                                         {}};
// The two rows look in opposite directions: ミス must precede the name, with or without a middle
// dot, and 陥落 must follow it directly.
constexpr tagPRFMATCHDATA MD_Saigon[] = {{"ﾐｽ"_yomi, u"ミス", 0, 1, kRestrictNone},
                                         {"ｶﾝﾗｸ"_yomi, u"陥落", 1, 0, kRestrictNone},
                                         {}};
constexpr tagPRFMATCHDATA MD_Madorasu[] = {{"ｼｬﾂ"_yomi, u"シャツ", 1, 1, kRestrictNone}, {}};
constexpr tagPRFMATCHDATA MD_Bonbei[] = {{"ｻﾌｧｲｱ"_yomi, u"サファイア", 1, 1, kRestrictNone},
                                         {"ｻﾌｧｲﾔ"_yomi, u"サファイヤ", 1, 1, kRestrictNone},
                                         {}};
constexpr tagPRFMATCHDATA MD_Monbusho[] = {{"ｼｮｳｶ"_yomi, u"唱歌", 1, 1, kRestrictNone}, {}};
// 厚生 directly before the name keeps 厚生労働省 from being pointed out as the old 労働省. The 労働省 and 労働相
// rows share this list.
constexpr tagPRFMATCHDATA MD_Rodosho[] = {{"ｺｳｾｲ"_yomi, u"厚生", 0, 0, kRestrictNone}, {}};

struct NameChangedException {
  Literal yomi;
  const char16_t* hyoki;
  const tagPRFMATCHDATA* list;
};
// As with the former expressions, rows must ascend by reading length, since isIndividualException
// leaves the loop at the first longer one.
constexpr NameChangedException NameChangedExceptionData[] = {
    {"ｾｲﾛﾝ"_yomi, u"セイロン", MD_Seiron},       {"ﾋﾞﾙﾏ"_yomi, u"ビルマ", MD_Biruma},
    {"ｻｲｺﾞﾝ"_yomi, u"サイゴン", MD_Saigon},      {"ﾏﾄﾞﾗｽ"_yomi, u"マドラス", MD_Madorasu},
    {"ﾎﾞﾝﾍﾞｲ"_yomi, u"ボンベイ", MD_Bonbei},     {"ﾓﾝﾌﾞｼｮｳ"_yomi, u"文部省", MD_Monbusho},
    {"ﾛｳﾄﾞｳｼｮｳ"_yomi, u"労働省", MD_Rodosho},   {"ﾛｳﾄﾞｳｼｮｳ"_yomi, u"労働相", MD_Rodosho}};
constexpr int NAMECHANGED_EXCEPTION_NUM = 8;
static_assert(sizeof NameChangedExceptionData / sizeof NameChangedExceptionData[0] ==
              NAMECHANGED_EXCEPTION_NUM);

// A clause's word and its ancillary part.
struct Word {
  // The pointers refer to the view's strings and own nothing. The word's end is marked by the
  // lengths and not by a terminator, so each comparison has to be bounded by them.
  const unsigned char* y = nullptr;
  int yomiLen = 0;  // the word's reading
  int fuzoLen = 0;
  const WCHAR* h = nullptr;
  int hyokiLen = 0;  // the word's notation
  int allHyoki = 0;  // the whole clause's
  const HTBL2* w = nullptr;
  const unsigned char* fuzo() const { return y + yomiLen; }
};

// On false, some fields may already be set and the lengths are not, so callers must drop the
// result.
bool Read(const CBunsetu& v, short p, Word& out) {
  out.w = v.GetWordInfo(p);
  out.y = v.GetKanaString(p);
  out.h = v.GetMentionString(p);
  if (out.w == nullptr || out.y == nullptr || out.h == nullptr) return false;
  const int len = v.GetKanaLen(p);
  // A stored length of 255 is taken as no ancillary part. Clamping to the clause length keeps
  // yomiLen from going negative.
  out.fuzoLen = out.w->FuzoYomiLen == 255 ? 0 : std::min<int>(out.w->FuzoYomiLen, len);
  out.yomiLen = len - out.fuzoLen;
  // Mention lengths are in bytes and are halved to count WCHAR units.
  out.allHyoki = v.GetMentionLen(p) / 2;
  out.hyokiLen = std::min(out.allHyoki, out.w->WordHyoLen / 2);
  return true;
}

// The row's reading begins the word's reading and its notation the
// clause's notation.
template <typename Row>
bool RowFits(const Row& row, const Word& c) {
  // The reading must have the word's exact length, but the notation need only begin the clause, so
  // an ancillary part may follow it. Testing n against allHyoki first keeps std::equal inside the
  // clause.
  const int n = quibtext::UnitLength(reinterpret_cast<const WCHAR*>(row.hyoki));
  return row.yomi.n == c.yomiLen && ystrcmp(row.yomi.b, c.y) >= 0 && n <= c.allHyoki &&
         std::equal(row.hyoki, row.hyoki + n, c.h);
}

}  // namespace

// The insertion is skipped first, so that the restriction and the word are tested on the real
// neighbour. With ミス, ・ and サイゴン as clauses 0, 1 and 2, p starts at 1, moves to 0 over the dot,
// and both tests then read ミス.
int tagPRFMATCHDATA::checkMatchPrev(const CBunsetu& view) const {
  const short here = view.GetCurrentPos();
  if (here <= 0) return 0;
  short p = static_cast<short>(here - 1);
  return shiftInsertOK(view, &p) && checkRestrict(view, p) && checkWord(view, p);
}

// After shiftInsertOK, p is the last clause before the expected word: the old name itself, or the
// skipped insertion. The restriction is still tested on the old name's clause, while the word is
// read at p + 1.
int tagPRFMATCHDATA::checkMatchNext(const CBunsetu& view) const {
  const short here = view.GetCurrentPos();
  if (here < 0 || here + 1 >= view.GetTotal()) return 0;
  short p = here;
  if (!shiftInsertOK(view, &p) || !checkRestrict(view, here)) return 0;
  return checkWord(view, static_cast<short>(p + 1));
}

// Steps pos over at most one inserted clause. Finding no insertion is also a success and leaves
// pos unchanged; 0 means the clause could not be read or nothing lies beyond the insertion.
int tagPRFMATCHDATA::shiftInsertOK(const CBunsetu& view, short* pos) const {
  if (insertion == 0) return 1;
  const short remembered = *pos;
  // Looking forward, pos is the old name and the candidate is the clause after it; looking back,
  // pos is already the candidate.
  short p = direction == 1 ? static_cast<short>(remembered + 1) : remembered;
  Word c;
  if (!Read(view, p, c)) return 0;
  bool inserted = false;
  if (insertion == 1) {
    // The dot, full width or half width, must be the entire clause.
    inserted = c.allHyoki == 1 && (c.h[0] == 0x30FB || c.h[0] == 0xFF65);
  } else if (insertion == 2) {
    inserted = c.fuzoLen <= 1 && PrfIsModifierClause(view, p);
  } else {
    return 0;
  }
  if (!inserted) {
    *pos = remembered;
    return 1;
  }
  if (direction == 1) {
    *pos = p;
    return p + 1 < view.GetTotal() ? 1 : 0;
  }
  if (p <= 0) return 0;
  *pos = static_cast<short>(p - 1);
  return 1;
}

// Tests the ancillary part against the mask by its exact codes. For example, kRestrictNone alone
// refuses a clause ending in の, and kRestrictNo alone refuses a bare one. An ancillary part longer
// than two codes is refused whatever the mask.
int tagPRFMATCHDATA::checkRestrict(const CBunsetu& view, short pos) const {
  Word c;
  if (!Read(view, pos, c)) return 0;
  WORD bits = restriction;
  if (bits & kRestrictNone) {
    if (c.fuzoLen == 0) return 1;
    if ((bits & ~kRestrictNone) == 0) return 0;
    bits = static_cast<WORD>(bits & ~kRestrictNone);
  }
  const unsigned char* f = c.fuzo();
  // Length is counted in half-width codes, where a voiced mark takes its own place: が is B6 DE and
  // so belongs with the two-code entries, next to より and から.
  if (c.fuzoLen == 1) {
    static constexpr struct {
      WORD bit;
      unsigned char code;
    } kOne[] = {{kRestrictNo, 0xC9}, {kRestrictWo, 0xA6}, {kRestrictHa, 0xCA}, {kRestrictMo, 0xD3},
                {kRestrictNi, 0xC6}, {kRestrictHe, 0xCD}, {kRestrictTo, 0xC4}};
    for (const auto& o : kOne)
      if ((bits & o.bit) && f[0] == o.code) return 1;
  } else if (c.fuzoLen == 2) {
    static constexpr struct {
      WORD bit;
      unsigned char a, b;
    } kTwo[] = {{kRestrictGa, 0xB6, 0xDE},
                {kRestrictDe, 0xC3, 0xDE},
                {kRestrictYori, 0xD6, 0xD8},
                {kRestrictKara, 0xB6, 0xD7}};
    for (const auto& t : kTwo)
      if ((bits & t.bit) && f[0] == t.a && f[1] == t.b) return 1;
  }
  return 0;
}

// Unlike RowFits, both lengths must equal the word's own. The ancillary part is left out of them,
// so 紅茶 still matches in a clause 紅茶を.
int tagPRFMATCHDATA::checkWord(const CBunsetu& view, short pos) const {
  Word c;
  if (!Read(view, pos, c)) return 0;
  const int n = quibtext::UnitLength(reinterpret_cast<const WCHAR*>(hyoki));
  return c.yomiLen == yomi.n && c.hyokiLen == n && ystrcmp(yomi.b, c.y) >= 0 &&
         std::equal(hyoki, hyoki + n, c.h);
}

// ---- CNameChangeCmntData ------------------------------------------------------------

CNameChangeCmntData::CNameChangeCmntData(const CAnalysis* analysis, short clause,
                                         const tagCMNTGET& record)
    : CGoyouCmntData(analysis, clause, record, 0) {
  // A record with more related strings than kMatchMax is dropped whole, not cut short.
  if (m_wKind != CMNT_NAME_CHANGE || record.wzCmnt[0] == 0 || record.wRelatedCount < 1 ||
      record.wRelatedCount > kMatchMax || !CopyComment(record))
    return;
  for (int i = 0; i < record.wRelatedCount; ++i) {
    // Each string has the form "digits,reading,notation". In "02,R,N" the commas are at 2 and 4,
    // giving type 0, subtype 2, a reading of 4 - 2 - 1 = 1 unit and a notation of 6 - 4 - 1 = 1
    // unit.
    const WCHAR* s = record.apwzRelated[i];
    const int n = quibtext::UnitLength(s);
    int comma[2], commas = 0;
    for (int k = 0; k < n; ++k) {
      if (s[k] != u',') continue;
      if (commas < 2) comma[commas] = k;
      ++commas;
    }
    // A skipped string does not advance m_nMatchNum, so m_match, m_nChangeType and m_nSubType stay
    // dense and share one index, the one m_nMatchRec later holds.
    if (commas != 2) continue;
    tagKOUSEIMATCH& m = m_match[m_nMatchNum];
    // Gives -1 for a position at or past the first comma or for a non-digit. The entry is still
    // stored; confirmChangeType refuses it if it is the one that matches.
    auto digit = [&](int k) { return k < comma[0] && s[k] >= u'0' && s[k] <= u'9' ? s[k] - u'0' : -1; };
    m_nChangeType[m_nMatchNum] = digit(0);
    m_nSubType[m_nMatchNum] = digit(1);
    const int yomiLen = comma[1] - comma[0] - 1;
    if (yomiLen > 0) m.pYomi = HalfWidthWideCharToChar(s + comma[0] + 1, yomiLen);
    m.nType = m.pYomi != nullptr ? 3 : 0;
    const int hyokiLen = n - comma[1] - 1;
    if (hyokiLen > 0) {
      m.pHyoki = new (std::nothrow) WCHAR[hyokiLen + 1];
      if (m.pHyoki != nullptr) {
        std::memcpy(m.pHyoki, s + comma[1] + 1, hyokiLen * sizeof(WCHAR));
        m.pHyoki[hyokiLen] = 0;
        m.nHyokiLen = hyokiLen;
      }
    }
    // An entry with neither reading nor notation is counted too. In ChkMatchData a name-change
    // entry with no pattern of any kind matches the clause by itself.
    ++m_nMatchNum;
  }
}

int CNameChangeCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                                 const CBunsetu& clause) {
  const CConvertEngine* ce = EngineOf(analysis, engine);
  if (analysis == nullptr || ce == nullptr || ce->GetKouseiNameChangeMode() == 0) return 0;
  // Clearing this first means that a failed check leaves no type from an earlier one, and
  // SetComment then returns 0.
  m_bConfirmed = 0;
  // ChkMatchData has to run first: it sets m_nMatchStart, which isExistFormerExpression reads, and
  // m_nMatchRec, which confirmChangeType reads.
  if (!ChkMatchData(analysis, clause) || isExistFormerExpression(clause) ||
      isIndividualException(clause) || !confirmChangeType())
    return 0;
  // Done once every test has passed, so a rejected match does not move the analysis's limit.
  LowerCmntLimit(analysis);
  // A municipality read anew keeps its notation: nothing to replace.
  if (!(m_nConfirmedType == 0 && m_nConfirmedSubType == 2)) m_bReplaceAvail = 1;
  return 1;
}

// Range-checks the matched entry's digits before they are used as array indexes. Type 0 with
// subtype 9 passes; type 1 with subtype 1 fails, as does a digit stored as -1.
int CNameChangeCmntData::confirmChangeType() {
  if (m_bConfirmed) return 1;
  if (m_nMatchRec < 0 || m_nMatchRec >= m_nMatchNum) return 0;
  const LONG type = m_nChangeType[m_nMatchRec], sub = m_nSubType[m_nMatchRec];
  if (type < 0 || type > 2 || sub < 0 || sub >= anNameChangeSubTypeNum[type]) return 0;
  m_nConfirmedType = type;
  m_nConfirmedSubType = sub;
  m_bConfirmed = 1;
  return 1;
}

const WCHAR* CNameChangeCmntData::getChangeTypeStr() const {
  if (!m_bConfirmed) return nullptr;
  if (m_nConfirmedType == 0) return apwzShichosonChangeType[m_nConfirmedSubType];
  return m_nConfirmedType == 1 ? cwzChimeiHenko : cwzMeishoHenko;
}

// Builds the text as type「old→new」. With preceding notation A, clause word B and comment C, a type
// 1 change gives 地名変更「AB→C」. The caller owns the result and must release it with delete[]; null
// means no confirmed type, no comment or no memory.
WCHAR* CNameChangeCmntData::getAlternativeStr(const CAnalysis* analysis,
                                              const CBunsetu& clause) const {
  const WCHAR* type = getChangeTypeStr();
  if (type == nullptr || m_pComment == nullptr) return nullptr;
  const tagKOUSEIMATCH& m = m_match[m_nMatchRec];
  std::u16string old;
  bool hasOld = false;
  Word c;
  // The record's notation covers just the text before the clause's word, so the word is appended
  // to it below. Without that notation the left side of the arrow stays empty.
  if (m.pHyoki != nullptr && Read(clause, clause.GetCurrentPos(), c)) {
    hasOld = true;
    if (m_nConfirmedType == 0 && m_nConfirmedSubType == 2) {
      // A new reading: the old one in kana.
      WCHAR kana[2 * kTextMax + 2] = {};
      int n = 0;
      if (m.pYomi != nullptr) {
        const int len = static_cast<int>(std::strlen(reinterpret_cast<const char*>(m.pYomi)));
        n = Yomi2Hyoki(analysis, m.pYomi, static_cast<unsigned short>(len), kana, kTextMax, 0, 1,
                       nullptr);
      }
      // A zero or negative conversion result adds nothing, and the text is still built from the
      // rest.
      old.assign(kana, kana + std::max(n, 0));
      n = Yomi2Hyoki(analysis, c.y, static_cast<unsigned short>(c.yomiLen), kana, kTextMax, 0, 1,
                     nullptr);
      old.append(kana, kana + std::max(n, 0));
    } else {
      old.assign(m.pHyoki, m.pHyoki + m.nHyokiLen);
      // hyokiLen stops at the end of the word, keeping particles out of the quoted name.
      old.append(c.h, c.h + c.hyokiLen);
    }
  }
  std::u16string text = type;
  text += u"「";
  if (hasOld) text += old;
  text += u"→";
  text += m_pComment;
  text += u"」";
  WCHAR* out = new (std::nothrow) WCHAR[text.size() + 1];
  if (out == nullptr) return nullptr;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return out;
}

// Looks at the clause before the whole match, not before the current clause, since the match may
// reach back over several. The result is a flag bit, so callers may test it only for non-zero.
int CNameChangeCmntData::isExistFormerExpression(const CBunsetu& clause) const {
  if (m_nMatchStart <= 0) return 0;
  Word c;
  if (!Read(clause, static_cast<short>(m_nMatchStart - 1), c)) return 0;
  const BYTE* t = c.w->HinsiInfo;
  if (!((t[13] & (0x80 | 0x02 | 0x08)) || (t[14] & 0x80))) return 0;
  // Apart from a bare word, the one-code endings の (C9) and は (CA) are the forms the flags can
  // describe.
  if (c.fuzoLen > 1 || (c.fuzoLen == 1 && c.fuzo()[0] != 0xC9 && c.fuzo()[0] != 0xCA)) return 0;
  for (const FormerExpression& row : FormerExpressionData) {
    if (row.yomi.n < c.yomiLen) continue;
    if (row.yomi.n > c.yomiLen) break;
    // Moving on to the next row matters here: かつて, 嘗て and 曾て have the same reading and differ in
    // notation alone.
    if (!RowFits(row, c)) continue;
    const int n = quibtext::UnitLength(reinterpret_cast<const WCHAR*>(row.hyoki));
    // A clause no longer than the row's notation is the word alone. 旧 has flags 1, so 旧 alone
    // gives 1 while 旧の gives 1 & 2 = 0; 元の gives 7 & 2 = 2.
    if (c.allHyoki == n) return row.flags & 1;
    if (c.fuzoLen == 1 && c.fuzo()[0] == 0xC9) return row.flags & 2;
    if (c.fuzoLen == 1 && c.fuzo()[0] == 0xCA) return row.flags & 4;
    break;
  }
  return 0;
}

// Finds the rows for the clause's own word, then accepts the first listed neighbour that fits on
// its side. One fitting neighbour is enough to suppress the comment.
int CNameChangeCmntData::isIndividualException(const CBunsetu& clause) const {
  Word c;
  if (!Read(clause, clause.GetCurrentPos(), c)) return 0;
  for (const NameChangedException& row : NameChangedExceptionData) {
    if (row.yomi.n < c.yomiLen) continue;
    if (row.yomi.n > c.yomiLen) break;
    if (!RowFits(row, c)) continue;
    for (const tagPRFMATCHDATA* d = row.list; d->yomi.n != 0; ++d) {
      if (d->direction == 1 ? d->checkMatchNext(clause) : d->checkMatchPrev(clause)) return 1;
    }
  }
  return 0;
}

int CNameChangeCmntData::SetComment(const CAnalysis* analysis, const CConvertEngine*,
                                    const CBunsetu& clause, tag_PRF_EXPLAININFO&, int,
                                    const tag_KEITAISO*) {
  // Needs a DoCheck that succeeded on this object, as that sets the confirmed type and the matched
  // entry used for the text.
  if (!m_bConfirmed) return 0;
  WCHAR* text = getAlternativeStr(analysis, clause);
  if (text == nullptr) return 0;
  const int result = PrfSetResult(analysis, clause, text);
  delete[] text;
  return result;
}

// Prepares the replacement of the whole matched text. The record is written after the last test,
// so a return of 0 leaves it untouched.
int CNameChangeCmntData::getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine,
                                        const CBunsetu& clause, tag_PRFREPLACE& record,
                                        int replaced) {
  if (analysis == nullptr || engine == nullptr || engine->HenMode == 2 || replaced != 0 ||
      m_pComment == nullptr)
    return 0;
  // The index passed on counts from the first clause after the GetKakuteiCount() ones, not from
  // the start of the view.
  const short index = static_cast<short>(clause.GetCurrentPos() - clause.GetKakuteiCount());
  if (analysis->PrfCheckCancelRepeatedNameChange(index) == 0) return 0;
  // The new names without their annotations, as choices when there are
  // several.
  std::u16string names;
  int depth = 0;
  for (const WCHAR* p = m_pComment; *p != 0; ++p) {
    // The depth rises before the copy test and falls after it, so both brackets go with their
    // contents: "A(B(C)D)E" becomes "AE". A slash inside brackets is dropped as well and does not
    // create a choice.
    if (*p == u'(') ++depth;
    if (depth == 0) names += *p;
    if (*p == u')' && depth > 0) --depth;
  }
  std::u16string text;
  // "A/B" becomes the open mark, A, the separator, B and the close mark; a single name is used
  // without marks.
  if (names.find(u'/') != std::u16string::npos) {
    text += static_cast<char16_t>(PRF_GROUP_OPEN);
    for (char16_t ch : names) text += ch == u'/' ? static_cast<char16_t>(PRF_GROUP_SEPARATOR) : ch;
    text += static_cast<char16_t>(PRF_GROUP_CLOSE);
  } else {
    text = names;
  }
  Word c;
  if (!Read(clause, clause.GetCurrentPos(), c)) return 0;
  // The replacement covers whole clauses, so the notation after the word is carried over; without
  // this a particle following the old name would be lost.
  text.append(c.h + c.hyokiLen, c.h + c.allHyoki);
  // The group marks and the carried-over ending count toward the limit too.
  if (static_cast<int>(text.size()) > kTextMax) return 0;
  // The old text: the earlier clauses of the match and the clause.
  std::u16string old;
  // Starts at m_nMatchStart because the old name may begin in an earlier clause. The length is
  // checked on each pass, so a long match ends the loop early.
  for (short p = m_nMatchStart; p <= clause.GetCurrentPos(); ++p) {
    const WCHAR* h = clause.GetMentionString(p);
    const int n = clause.GetMentionLen(p) / 2;
    if (h == nullptr) return 0;
    old.append(h, h + n);
    if (static_cast<int>(old.size()) > kTextMax) return 0;
  }
  if (old == text) return 0;
  std::copy(text.begin(), text.end(), record.wzText);
  // The terminator is not counted in wTextLen, so wzText needs room for kTextMax + 1 units.
  record.wzText[text.size()] = 0;
  record.wTextLen = static_cast<WORD>(text.size());
  // The length of the old text in units, including the earlier clauses of the match and the
  // current clause's ancillary part.
  record.wReplaceLen = static_cast<WORD>(old.size());
  record.dwFlags |= PRF_REP_TEXT;
  return 1;
}
