// CDicAutoAbbrev: today's date and the time as completions. Each format of
// the session's date-format list is applied to the current time; a typed
// reading that begins one of the readings of such a text completes to it.
// The candidates are built again when the minute changes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/qbtime_format.h"
#include "ce/qbtime_yomi.h"
#include "ce/soto/abbdic1/dic_auto_abbrev.h"
#include "common/hinsi_view.h"
#include "common/varaz_commondata.h"
#include "platform/mstring.h"
#include "platform/ucs_width.h"

namespace {

// Turns the current time into completion candidates and serves them through two lookups.
// GetCurrentDateString refreshes m_dateKoho when the minute has changed: MakeKohoList splits each
// format code into its useful parts, and AddDateKoho turns each part into text, readings and word
// data. It then returns the first candidate whose reading goes on from the typed one.
// GetCurrentDateList does not refresh; it inserts the matching entries of the same m_dateKoho into
// the candidate list. The remaining methods take a word id and use its index bits to find the
// entry in m_dateKoho, so an id belongs to the list it was built with.
constexpr DWORD kNoPart = 0xFF;
// The entry's index in m_dateKoho is added to this base, so entry 5 gets the id 0x8C483005. The
// low twelve bits must stay clear here, or the index could not be read back from the id.
constexpr DWORD kDateWordBase = 0x8C483000;  // own notation, both dictionary bits, source 3
constexpr DWORD kDateOrder = 9;

// A format code packs three parts of one byte each: date in bits 16 to 23, weekday in bits 8 to
// 15, time in bits 0 to 7. 0xFF marks a part as absent, so date 3 alone is 0x03FFFF.
DWORD DatePart(DWORD code) { return (code >> 16) & 0xFF; }
DWORD WeekdayPart(DWORD code) { return (code >> 8) & 0xFF; }
DWORD TimePart(DWORD code) { return code & 0xFF; }
// The parts are not masked, so each must fit in a byte or it spills into its neighbour.
DWORD Code(DWORD date, DWORD weekday, DWORD time) { return date << 16 | weekday << 8 | time; }

// A weekday does not change the comment of a date, but it keeps a time without a date from being
// called the plain current time.
const char16_t* CommentOf(DWORD code) {
  const bool date = DatePart(code) != kNoPart;
  const bool weekday = WeekdayPart(code) != kNoPart;
  const bool time = TimePart(code) != kNoPart;
  if (date && !time) return u"今日の日付";
  if (time && !date && !weekday) return u"現在時刻";
  return u"現在日時";
}

// The range starts at 0xA6 because 0xA1 to 0xA5 are punctuation in the half-width kana set.
bool IsKanaKey(unsigned char c) { return c >= 0xA6 && c <= 0xDF; }

// Seconds are left out, so a built list serves the whole minute.
bool SameMinute(const qbtime::Time_tag& a, const qbtime::Time_tag& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute;
}

// Whether a candidate reading completes the typed one. With a list of
// readings that the pending romaji may still become, one of them must
// follow the typed reading in the candidate's; unless the typing may still
// put a voiced mark on the last kana (exact), a candidate that goes on with
// a mark of the last kana belongs to another kana.
int MatchDateYomi(const unsigned char* candidate, int c, const unsigned char* typed, int n,
                  const std::vector<unsigned char*>* possibleKana, int exact) {
  // A candidate shorter than the typed reading is refused here, which keeps the comparison of n
  // bytes inside both strings.
  if (candidate == nullptr || typed == nullptr || c < 1 || n < 1 || c < n) return 0;
  if (yystrincmp(candidate, typed, n) != 0) return 0;
  std::string S(reinterpret_cast<const char*>(typed), n);
  // S grows from the typed reading to the typed reading plus the first listed kana that the
  // candidate continues with. The sonant test below then looks at the kana after that longer
  // prefix.
  if (possibleKana != nullptr && !possibleKana->empty()) {
    bool matched = false;
    bool allEmpty = true;
    for (const unsigned char* p : *possibleKana) {
      const std::string P = p != nullptr ? reinterpret_cast<const char*>(p) : "";
      if (!P.empty()) allEmpty = false;
      const std::string with = S + P;
      if (c >= static_cast<int>(with.size()) &&
          std::memcmp(candidate, with.data(), with.size()) == 0) {
        S = with;
        matched = true;
        break;
      }
    }
    // A list holding nothing but null or empty strings says nothing about the next kana, so it
    // does not reject the candidate.
    if (!matched && !allEmpty) return 0;
  }
  const int s = static_cast<int>(S.size());
  // S has at least one byte because n is at least 1, and candidate[s] is read only while s is
  // below c. Typed ｶ against a candidate starting ｶﾞ is the case refused here, since ガ is not カ.
  if (!exact && s < c && isSonant(static_cast<unsigned char>(S[s - 1]), candidate[s], 0)) return 0;
  return 1;
}

}  // namespace

// The stamp is reset with the list. If only the list were cleared, a lookup in the same minute
// would take the empty list as current and not build it again.
void CDicAutoAbbrev::InitDateAbbrev() {
  m_dateKoho.clear();
  m_dateStamp = qbtime::Time_tag{};
}

// Returns the next free index, or the index unchanged when the format yields no text or no
// reading. The index must equal out.size() on entry, because it goes into TangoNo and later
// selects the entry.
int CDicAutoAbbrev::AddDateKoho(qbtime::TimeEx_tag& time, DWORD code, int index,
                                std::vector<AbbDateKoho>& out) {
  std::vector<std::u16string> notations;
  if (!qbtime::FormatTime(time, code, notations) || notations.empty()) return index;
  const std::u16string& text = notations[0];
  std::vector<std::string> readings;
  if (!qbtime::ConvertTimeToYomi(text.c_str(), static_cast<int>(text.size()), readings) ||
      readings.empty())
    return index;
  // Leaves room for the prefix in front of the reading, so that both together stay within
  // kMaxYomi; a prefix that fills it leaves room 0.
  const size_t room = static_cast<size_t>(std::max(0, kMaxYomi - m_nSuffixLen));
  const char16_t* comment = CommentOf(code);
  auto add = [&](const std::string& reading, const std::u16string& notation) {
    AbbDateKoho k;
    k.yomi = reading.substr(0, room);
    k.hyoki = notation;
    k.comment = comment;
    k.info.clear();
    // The length counts bytes, two per UTF-16 unit, and includes the prefix: a prefix of 2 units
    // and a notation of 10 give 24.
    k.info.WordHyoLen = static_cast<BYTE>(2 * (m_nSuffixMentionLen + notation.size()));
    k.info.FuzoYomiLen = 0;
    k.info.TangoNo = kDateWordBase + static_cast<DWORD>(index);
    HinsiView(k.info.HinsiInfo).NounClass() = 0x80;
    k.info.Route = 0x80;
    k.info.EnchoLen = 0;
    k.info.Kakari = 0;
    k.info.TangoFlag = 0;
    k.info.KohoSrc = kDateOrder;
    out.push_back(std::move(k));
    ++index;
  };
  // The notation as the session's width settings want it, at most 100
  // units.
  auto unify = [&](bool full) {
    WCHAR buffer[kMaxHyoki + 1] = {};
    short length = 0;
    const short n = static_cast<short>(std::min<size_t>(text.size(), kMaxHyoki));
    const int r = full ? m_pEngine->UCSZenUnityString(text.data(), n, buffer, &length, kMaxHyoki, 0)
                       : m_pEngine->UCSZenOrHanUnityString(text.data(), n, buffer, &length,
                                                           kMaxHyoki, 0);
    // When the conversion fails the unconverted text is used, so the reading still gets its
    // candidate.
    if (r < 0 || length < 0) return text;
    return std::u16string(buffer, buffer + std::min<int>(length, kMaxHyoki));
  };
  for (const std::string& reading : readings) {
    add(reading, m_pEngine != nullptr && m_pEngine->ZnhnHykMode ? unify(false) : text);
    // The full-width form follows directly with the same reading. GetCurrentDateString stops at
    // the first match, so this second form can only be reached through the list.
    if (m_pEngine != nullptr && m_pEngine->ZenDateKoho == 1) add(reading, unify(true));
  }
  return index;
}

// A format with several parts also yields its parts alone. 0x010203 gives 0x010203, 0x0102FF,
// 0x01FFFF and 0xFFFF03, in that order, and the order decides which match comes first. A weekday
// without a date gives nothing, with or without a time.
int CDicAutoAbbrev::MakeKohoList(const qbtime::Time_tag& now, const std::vector<DWORD>& formats,
                                 std::vector<AbbDateKoho>& out) {
  qbtime::TimeEx_tag time{};
  static_cast<qbtime::Time_tag&>(time) = now;
  time.mask = qbtime::kMaskAll;
  int index = 0;
  for (const DWORD code : formats) {
    const DWORD D = DatePart(code), W = WeekdayPart(code), T = TimePart(code);
    const bool date = D != kNoPart, weekday = W != kNoPart, clock = T != kNoPart;
    if (date && clock) index = AddDateKoho(time, code, index, out);
    if (date) {
      index = AddDateKoho(time, Code(D, W, kNoPart), index, out);
      if (weekday) index = AddDateKoho(time, Code(D, kNoPart, kNoPart), index, out);
    }
    if (clock && (date || !weekday)) index = AddDateKoho(time, Code(kNoPart, kNoPart, T), index, out);
  }
  return static_cast<int>(out.size());
}

// Returns 1 with the candidate written out, 0 when nothing matches. decided is left untouched when
// the feature is off or the reading is empty, so callers set it to 0 beforehand.
int CDicAutoAbbrev::GetCurrentDateString(int, const unsigned char* reading, int length,
                                         const unsigned char* attributes,
                                         const unsigned char* romaji, int romajiLength, int,
                                         const std::vector<unsigned char*>* possibleKana,
                                         WCHAR* notation, std::u16string* comment, HTBL2* info,
                                         int& decided) {
  if (m_pEngine == nullptr || m_pEngine->NowDateGuess == 0 || reading == nullptr || length < 1)
    return 0;
  decided = 0;
  // This must come before QueryAfterSuffix, which takes no arguments and works from the stored
  // reading.
  if (!setAbbrevYomi(reading, length, attributes, romaji, romajiLength, possibleKana)) return 0;
  const TypedQuery q = QueryAfterSuffix();
  const unsigned char* typed = q.reading;
  const int n = q.length;
  const int m = q.keyLength;
  const unsigned char* keys = q.keys;
  const int k = getWcharKanaLen(typed, n);
  qbtime::Time_tag now{};
  if (!qbtime::GetTime(now)) return 0;
  if (!SameMinute(now, m_dateStamp)) {
    // The stamp is taken before the build, so a build that yields nothing is not repeated until
    // the minute changes. A changed format list is likewise picked up only then.
    m_dateStamp = now;
    m_dateKoho.clear();
    S_VARAZ_DATEFORMATLIST list{};
    m_pEngine->GetDateFormatList(&list);
    const int count = static_cast<int>(std::min<DWORD>(list.Count, VARAZ_DATEFORMAT_MAX));
    std::vector<DWORD> formats;
    qbtime::MakeDateFormatList(list.Format, count, m_pEngine->m_nDateFormatAlt, formats);
    if (MakeKohoList(now, formats, m_dateKoho) == 0) return 0;
  }
  // With kana keys the voiced mark is a key of its own and may still follow, while romaji has
  // already settled the kana. Without keys, the reading is treated like kana input.
  const int exact = m < 1 || IsKanaKey(keys[m - 1]) ? 1 : 0;
  const AbbDateKoho* found = nullptr;
  for (const AbbDateKoho& c : m_dateKoho) {
    if (MatchDateYomi(reinterpret_cast<const unsigned char*>(c.yomi.data()),
                      static_cast<int>(c.yomi.size()), typed, n, possibleKana, exact)) {
      found = &c;
      break;
    }
  }
  if (found == nullptr) return 0;
  WCHAR text[2 * kMaxHyoki + 1] = {};
  const int sm = m_nSuffixMentionLen;
  if (sm > 0) std::memcpy(text, m_pSuffixMention, sm * sizeof(WCHAR));
  // Caps the notation at the room left after the prefix. A caller's notation buffer must therefore
  // hold 2 * kMaxHyoki + 1 units.
  const int hn = std::min(static_cast<int>(found->hyoki.size()), 2 * kMaxHyoki - sm);
  std::memcpy(text + sm, found->hyoki.data(), hn * sizeof(WCHAR));
  text[sm + hn] = 0;
  // A caller without a buffer gets the candidate through outAbbrevKoho instead.
  if (notation != nullptr)
    std::memcpy(notation, text, (sm + hn + 1) * sizeof(WCHAR));
  else
    outAbbrevKoho(text, &found->info);
  if (m_pEngine->WordCommentMode && comment != nullptr) comment->append(found->comment);
  if (info != nullptr) *info = found->info;
  // Only a reading of more than three kana, counted without the prefix, is decided: three kana
  // give 0, four give 1.
  decided = k > 3 ? 1 : 0;
  return 1;
}

// Inserts the matching dates from position on and returns the new candidate count; on an early
// exit the count is unchanged.
int CDicAutoAbbrev::GetCurrentDateList(int position, const unsigned char* reading, int n,
                                       const unsigned char* romaji, int m, short* textUsed) {
  const int C = m_nKohoCount;
  if (m_pEngine == nullptr || m_pEngine->NowDateGuess == 0 || reading == nullptr || n < 1)
    return C;
  const int d = std::min(C, position);
  const int s = getAbbrevSuffixLen(reading, n, romaji, m);
  if (s < 0) return C;
  const unsigned char* typed = reading + s;
  const int typedLen = n - s;
  // The prefix may be longer than the keys. With s = 4 and m = 3 the key length becomes 0 and the
  // pointer stays at the end of the keys.
  const int keyLen = romaji != nullptr ? m - std::min(s, m) : 0;
  const unsigned char* keys = romaji != nullptr ? romaji + std::min(s, m) : nullptr;
  const int exact = keyLen < 1 || IsKanaKey(keys[keyLen - 1]) ? 1 : 0;
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[kMaxHyoki + 1]());
  if (!text) return C;
  const int sm = m_nSuffixMentionLen;
  int added = 0;
  for (const AbbDateKoho& c : m_dateKoho) {
    const int yomiLen = static_cast<int>(c.yomi.size());
    const int hyokiLen = static_cast<int>(c.hyoki.size());
    // A candidate too long together with the prefix is skipped, not cut, and this check also
    // bounds the copies into text below.
    if (s + yomiLen > kMaxYomi || sm + hyokiLen > kMaxHyoki) continue;
    if (!MatchDateYomi(reinterpret_cast<const unsigned char*>(c.yomi.data()), yomiLen, typed,
                       typedLen, m_pPossibleKana, exact))
      continue;
    if (sm > 0) std::memcpy(text.get(), m_pSuffixMention, sm * sizeof(WCHAR));
    std::memcpy(text.get() + sm, c.hyoki.data(), hyokiLen * sizeof(WCHAR));
    int L = sm + hyokiLen;
    text[L] = 0;
    HTBL2 info = c.info;
    // Worked out again for the current prefix; each later step that changes L must update it as
    // well.
    info.WordHyoLen = static_cast<BYTE>(2 * L);
    // The stored notation was unified without the prefix, so the joined text is converted again.
    if (m_pEngine->ZnhnHykMode) {
      WCHAR unified[kMaxHyoki + 1] = {};
      short length = 0;
      if (m_pEngine->UCSZenOrHanUnityString(text.get(), static_cast<short>(L), unified, &length,
                                            kMaxHyoki, 0) < 0)
        continue;
      L = std::clamp<int>(length, 0, kMaxHyoki);
      std::memcpy(text.get(), unified, L * sizeof(WCHAR));
      text[L] = 0;
      info.WordHyoLen = static_cast<BYTE>(2 * L);
    }
    int filtered = L;
    if (m_pEngine->FilterKanaString(text.get(), L, &filtered, 0)) {
      L = filtered;
      text[L] = 0;
      info.WordHyoLen = static_cast<BYTE>(2 * L);
    }
    int at = -1;
    // Only an equal candidate that is itself a date counts as a duplicate here; equal text from
    // another source does not skip the date.
    if (isSameKohoExist(text.get(), &info, 0, &at) && at >= 0 && at < m_nKohoCount &&
        IsDicKoho(m_pKohoTable[at].TangoNo) &&
        (m_pKohoTable[at].TangoNo & kSourceMask) == kSourceDate)
      continue;
    // A refused insertion ends the loop, and the dates added so far remain in the list.
    if (!addKohoToList(d + added, 0, text.get(), &info)) break;
    addCmnt2Koho(static_cast<short>(d + added), c.comment.c_str());
    if (textUsed != nullptr) *textUsed = static_cast<short>(m_nKohoBufUsed);
    TerminateKohoText();
    ++added;
  }
  return m_nKohoCount;
}

int CDicAutoAbbrev::GetCurrentDateKanaLen(DWORD id) const {
  const size_t i = id & kIndexMask;
  return i < m_dateKoho.size() ? static_cast<int>(m_dateKoho[i].yomi.size()) : 0;
}

// The pointer goes into m_dateKoho and is valid only until that list is cleared or rebuilt.
const unsigned char* CDicAutoAbbrev::GetCurrentDateKanaString(DWORD id) const {
  const size_t i = id & kIndexMask;
  return i < m_dateKoho.size() ? reinterpret_cast<const unsigned char*>(m_dateKoho[i].yomi.c_str())
                               : nullptr;
}

int CDicAutoAbbrev::GetCurrentDateComment(DWORD id, std::u16string& comment) const {
  const size_t i = id & kIndexMask;
  if (i >= m_dateKoho.size()) return 0;
  comment = m_dateKoho[i].comment;
  return 1;
}

// An index outside the list leaves *info as it was.
void CDicAutoAbbrev::GetCurrentDateWordInfo(DWORD id, HTBL2* info) const {
  const size_t i = id & kIndexMask;
  if (info != nullptr && i < m_dateKoho.size()) *info = m_dateKoho[i].info;
}
