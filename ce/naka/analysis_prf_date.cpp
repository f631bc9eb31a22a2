// CAnalysis: the date offered in the user's formats. When the unconfirmed
// text that ends with the last clause reads as a date or a time, proof-
// reading offers it written in each date format the user chose, with the
// particle behind it kept (2006年5月3日に → 2006/05/03に ...).
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/prf_date.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/session_link.h"
#include "ce/qbtime_calendar.h"
#include "ce/qbtime_format.h"
#include "ce/qbtime_scan.h"
#include "common/varaz_commondata.h"

namespace {

constexpr int kMaxClauses = 100;
constexpr int kTextMax = 1000;
constexpr int kConvertUnits = 100;

// Expressions of these kinds get no date replacement: both the check and the builder refuse them.
bool RelativeKind(int kind) { return kind >= 18 && kind <= 22; }

bool In(int h, std::initializer_list<int> values) {
  for (int v : values) {
    if (h == v) return true;
  }
  return false;
}

// Whether a format code is passed over for an expression of kind k: h is the
// code's date pattern (byte 2), F that it has no weekday (byte 1 0xFF), m the
// validity mask (0x08 added when year, month and day are all given), v the
// scan's second field.
bool Skipped(int k, DWORD code, int m, int v) {
  const int b0 = static_cast<int>(code & 0xFF);
  const bool F = ((code >> 8) & 0xFF) == 0xFF;
  const int h = static_cast<int>((code >> 16) & 0xFF);
  const bool someDate = (m & 0x07) != 0;
  switch (k) {
    case 1:
    case 2:
      return In(h, {24, 25}) && F;
    case 3:
      if (In(h, {3, 4}) || (In(h, {22, 23}) && F)) return true;
      // The mask is compared as a whole, so one further bit makes neither the 1 nor the 6 case
      // apply. For k 3 and m 6, a code with pattern 1 is passed over without a weekday and kept
      // with one.
      if (m == 1 && In(h, {5, 7, 8, 9, 16, 17, 18, 21, 24, 26})) return true;
      return m == 6 && In(h, {1, 2, 6, 7}) && F;
    case 4:
      return h == 18 && !(someDate && !F);
    case 5:
      if (In(h, {16, 17}) && (!someDate || F)) return true;
      return m == 6 && ((In(h, {0, 15}) && F) || (h == 10 && F));
    case 6:
      return (In(h, {1, 2}) && (!someDate || F)) || (In(h, {22, 23}) && F);
    case 8:
      return In(h, {0, 15}) && !(someDate && !F);
    case 9:
      return v == 0 && h == 11 && m == 1;
    case 10:
      return v == 0 && h == 10;
    case 11:
      if (In(h, {5, 14, 26}) && F) return true;
      if (m == 6 && h == 11 && F) return true;
      return m == 1 && In(h, {3, 4, 5, 7, 8, 9, 16, 17, 18, 21, 24, 25});
    case 12:
      return v != 0 ? (h == 14 && F) : (h == 11 || (h == 14 && F));
    case 13:
      if (v == 0 && h == 10) return m == 1;
      return h == 14 && F;
    case 14:
    case 16:
      return b0 == 0 || b0 == 1;
    case 15:
    case 17:
      return b0 == 3 || b0 == 4;
    default:
      // Expressions of any other kind keep every format.
      return false;
  }
}

// The units of the unconfirmed clauses' notation, their first one and the
// current clause's ancillary notation length.
struct Unconfirmed {
  const WCHAR* text = nullptr;
  int length = 0;
  int ancillary = 0;
  int current = 0;
};

// Fails without a manager or word information, with more than 100 unconfirmed clauses, or when
// there is no text. The text starts at the first unconfirmed clause, and its length runs to the
// end of the current one.
bool ReadUnconfirmed(const CBunsetu& clause, const CManager* manager, Unconfirmed& out) {
  if (manager == nullptr || SessionGetRealMikakuteiWordNum(manager) > kMaxClauses) return false;
  const HTBL2* w = clause.GetWordInfo();
  if (w == nullptr) return false;
  out.text = clause.GetMentionString(clause.GetKakuteiCount());
  out.length = GetTotalMikakuteiHyokiLen(clause);
  out.current = clause.GetMentionLen() / 2;
  const int stem = w->WordHyoLen / 2;
  // What exceeds the word's stem is the ancillary part: 5 units with a WordHyoLen of 8 bytes leave
  // 1. A stem as long as the clause or longer leaves 0.
  out.ancillary = out.current > stem ? out.current - stem : 0;
  return out.text != nullptr && out.length >= 1;
}

}  // namespace

int GetTotalMikakuteiHyokiLen(const CBunsetu& clause) {
  int n = 0;
  for (short i = clause.GetKakuteiCount(); i <= clause.GetCurrentPos(); ++i) n += clause.GetMentionLen(i) / 2;
  return n;
}

// Appends one choice group to out, which ExpandGroups later splits into separate texts, and
// returns the number of alternatives in it. At 0 out may still have gained the bare group marks,
// so callers must test the count. How far the scan got is not compared here; PrfChkDateFormatConv
// does that.
int MakeDateReplaceString(const CConvertEngine* engine, const std::u16string& text,
                          const std::u16string& suffix, const std::vector<DWORD>& formats,
                          std::u16string& out) {
  if (engine == nullptr || text.empty()) return 0;
  qbtime::TimeEx_tag time{};
  qbtime::ScanTimeInfo_tag info{};
  int scanned = 0;
  if (!qbtime::ScanTime(reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), time,
                        info, scanned) ||
      scanned < 0 || RelativeKind(info.pattern))
    return 0;
  int m = time.mask;
  if ((m & 0x07) == 0x07) m |= 0x08;
  out += static_cast<char16_t>(PRF_GROUP_OPEN);
  int count = 0;
  auto add = [&](const std::u16string& s) {
    if (count > 0) out += static_cast<char16_t>(PRF_GROUP_SEPARATOR);
    out += s;
    // The particle goes behind every alternative, because the text being replaced includes it.
    out += suffix;
    ++count;
  };
  for (DWORD code : formats) {
    if (Skipped(info.pattern, code, m, info.outOfEra)) continue;
    std::vector<std::u16string> strings;
    qbtime::FormatTime(time, code, strings);
    for (const std::u16string& s : strings) {
      if (s.empty()) continue;
      WCHAR buf[kConvertUnits + 1] = {};
      short n = 0;
      const WCHAR* src = reinterpret_cast<const WCHAR*>(s.c_str());
      const short len = static_cast<short>(s.size() < kConvertUnits ? s.size() : kConvertUnits);
      // A successful conversion takes the place of the formatted string; if it is off or fails,
      // the string is offered as it is.
      if (engine->ZnhnHykMode != 0 && engine->UCSZenOrHanUnityString(src, len, buf, &n, kConvertUnits, 0) >= 0) {
        add(std::u16string(reinterpret_cast<const char16_t*>(buf), n));
      } else {
        add(s);
      }
      // This form is offered in addition to the one above, so one format can yield two
      // alternatives.
      if (engine->ZenDateKoho == 1 && engine->UCSZenUnityString(src, len, buf, &n, kConvertUnits, 0) >= 0)
        add(std::u16string(reinterpret_cast<const char16_t*>(buf), n));
    }
  }
  out += static_cast<char16_t>(PRF_GROUP_CLOSE);
  return count;
}

// Answers 1 only when the scan consumes the unconfirmed text exactly up to the ancillary part of
// its last clause.
int CAnalysis::PrfChkDateFormatConv(const CBunsetu& clause) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->DateFormatConv == 0) return 0;
  const DWORD set = GetDefaultDic();
  if (set == static_cast<DWORD>(-1) || set != GetActiveDic()) return 0;
  const short F = clause.GetKakuteiCount();
  for (short i = F; i <= clause.GetCurrentPos(); ++i) {
    const HTBL2* w = clause.GetWordInfo(i);
    if (w == nullptr) return 0;
    // One such clause rules out the whole text. The last two bits count only when both are set.
    if ((w->TangoNo & 0x04400000) || ((w->TangoNo & 0x01000000) && (w->TangoNo & 0x00800000))) return 0;
  }
  Unconfirmed u;
  if (!ReadUnconfirmed(clause, m_pManager, u)) return 0;
  qbtime::TimeEx_tag time{};
  qbtime::ScanTimeInfo_tag info{};
  int scanned = 0;
  if (!qbtime::ScanTime(u.text, u.length, time, info, scanned)) return 0;
  int answer = 0;
  if (clause.GetCurrentPos() >= F) {
    // 2006年5月3日に has 10 units, of which 1 is ancillary, so the scan must stop at 9.
    answer = scanned == u.length - u.ancillary ? 1 : 0;
    const HTBL2* w = clause.GetWordInfo();
    const unsigned char* y = clause.GetKanaString();
    const int n = clause.GetKanaLen();
    // An ancillary part read as "%" follows a number, not a date.
    if (y != nullptr && w->FuzoYomiLen > 0 && w->FuzoYomiLen < n && y[n - w->FuzoYomiLen] == '%') answer = 0;
  }
  // Of the low four mask bits, the values 2, 3 and 4 are refused; higher bits play no part.
  const int low = time.mask & 0x0F;
  if (low == 2 || low == 3 || low == 4 || RelativeKind(info.pattern)) answer = 0;
  return answer;
}

// Fills the text and the lengths of the record but not its flags, which PrfGetKouseiReplaceInfo
// adds on success.
int CAnalysis::PrfGetReplaceInfoDateFormatConv(CBunsetu& clause, tag_PRFREPLACE& record) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->DateFormatConv == 0) return 0;
  Unconfirmed u;
  if (!ReadUnconfirmed(clause, m_pManager, u)) return 0;
  const std::u16string text(reinterpret_cast<const char16_t*>(u.text), u.length);
  const std::u16string suffix = text.substr(text.size() - std::min<size_t>(u.ancillary, text.size()));
  S_VARAZ_DATEFORMATLIST list{};
  ce->GetDateFormatList(&list);
  // The stored count is held to the size of the array before it is used to read it.
  const int count = list.Count <= VARAZ_DATEFORMAT_MAX ? static_cast<int>(list.Count) : VARAZ_DATEFORMAT_MAX;
  std::vector<DWORD> formats;
  qbtime::MakeDateFormatList(list.Format, count, ce->m_nDateFormatAlt, formats);
  std::u16string out;
  // The count is tested as well as the text, since a group without alternatives is not an empty
  // string.
  if (MakeDateReplaceString(ce, text, suffix, formats, out) == 0 || out.empty() ||
      out.size() > static_cast<size_t>(kTextMax))
    return 0;
  std::fill(std::begin(record.wzText), std::end(record.wzText), 0);
  std::copy(out.begin(), out.end(), record.wzText);
  record.wTextLen = static_cast<WORD>(out.size());
  // The replacement covers the current clause and everything unconfirmed before it. For 10 units
  // with 3 in the current clause, the lengths are 3 and 7. With 7 units written so far,
  // UpdateProofCorrectString gets 7 + 3 - 3 - 7 = 0 and rewrites from the start.
  record.wReplaceLen = static_cast<WORD>(u.current);
  record.wLeadLen = static_cast<WORD>(u.length - u.current);
  return 1;
}
