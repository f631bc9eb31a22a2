/*
 * Splits addresses into a prefecture and the rest, and keeps a list of prefectures by clause.
 * CheckDeriveAddress has to succeed first: it finds the prefecture by binary search and stores the
 * text, its flags and both lengths. Get1stData and Get2ndData then build their forms from that
 * stored copy, and a zero m_nPrefLen makes both refuse. In CAddrMgr, storing, reading and clearing
 * a prefecture go through getPrefectureInfo, which first grows the list to the engine's clause
 * count, while the cache calls cut entries out of the list directly.
 */
#include "ce/naka/sep_addr.h"

#include <syslog.h>

#include <cstring>

#include "ce/convert_engine.h"
#include "common/hinsi_view.h"

namespace {

constexpr const char* kSource = "ce/naka/sep_addr";

// A precondition the callers keep; a broken one is logged and the caller
// answers its failure value.
bool Expect(bool ok, const char* expression) {
  if (!ok) syslog(LOG_ERR, "quibx3core: %s: assertion failed: %s", kSource, expression);
  return ok;
}

// The shortened form is marked as a derived word.
constexpr ULONG kDerivedWord = 0x08000000;
// Flags of words that are no formal address.
constexpr ULONG kNotFormal = 0x25000000;

// Requires strictly rising order. Two equal names both reach their terminator, where 0 >= 0 fails
// the check, so duplicates are refused too.
constexpr bool SortedByUnits(const PrefectureName* names, int count) {
  for (int i = 1; i < count; ++i) {
    const WCHAR* a = names[i - 1].name;
    const WCHAR* b = names[i].name;
    int k = 0;
    while (a[k] != 0 && a[k] == b[k]) ++k;
    if (a[k] >= b[k]) return false;
  }
  return true;
}

}  // namespace

// A new or changed entry must keep the sort order and a len equal to its unit count, since
// GetPrefectureLen compares and returns exactly len units.
constexpr PrefectureName PrefectureNames[PREFECTURES_NUM] = {
    {u"三重県", 3}, {u"京都府", 3},   {u"佐賀県", 3},   {u"兵庫県", 3}, {u"北海道", 3},
    {u"千葉県", 3}, {u"和歌山県", 4}, {u"埼玉県", 3},   {u"大分県", 3}, {u"大阪府", 3},
    {u"奈良県", 3}, {u"宮城県", 3},   {u"宮崎県", 3},   {u"富山県", 3}, {u"山口県", 3},
    {u"山形県", 3}, {u"山梨県", 3},   {u"岐阜県", 3},   {u"岡山県", 3}, {u"岩手県", 3},
    {u"島根県", 3}, {u"広島県", 3},   {u"徳島県", 3},   {u"愛媛県", 3}, {u"愛知県", 3},
    {u"新潟県", 3}, {u"東京都", 3},   {u"栃木県", 3},   {u"沖縄県", 3}, {u"滋賀県", 3},
    {u"熊本県", 3}, {u"石川県", 3},   {u"神奈川県", 4}, {u"福井県", 3}, {u"福岡県", 3},
    {u"福島県", 3}, {u"秋田県", 3},   {u"群馬県", 3},   {u"茨城県", 3}, {u"長崎県", 3},
    {u"長野県", 3}, {u"青森県", 3},   {u"静岡県", 3},   {u"香川県", 3}, {u"高知県", 3},
    {u"鳥取県", 3}, {u"鹿児島県", 4},
};

bool IsZipYomi(const unsigned char* yomi, int n, bool anyLen) {
  if (yomi == nullptr) return false;
  // The accepted lengths stand for readings such as "123", "123-45" and "123-4567".
  if (!anyLen && n != 3 && n != 6 && n != 8) return false;
  for (int i = 0; i < n; ++i) {
    const unsigned char c = yomi[i];
    if (i == 3 ? c != '-' : (c < '0' || c > '9')) return false;
  }
  return true;
}

// For 東京都港区 the probes are entries 23 (愛媛県, lower), 35 (福島県, higher), 29 (滋賀県, higher) and 26
// (東京都), which matches and gives 3.
short GetPrefectureLen(const WCHAR* notation, short n) {
  if (notation == nullptr || n <= 0) return 0;
  int low = 0, high = PREFECTURES_NUM - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const PrefectureName& p = PrefectureNames[mid];
    // Compared over the name's length; a notation shorter than the name
    // compares as its prefix (its units past n are taken as 0).
    int order = 0;
    for (int k = 0; k < p.len && order == 0; ++k) {
      const WCHAR c = k < n ? notation[k] : 0;
      order = c < p.name[k] ? -1 : c > p.name[k] ? 1 : 0;
    }
    if (order == 0) return p.len;
    if (order < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return 0;
}

// ---- CAddrDerive -----------------------------------------------------------------

CAddrDerive::CAddrDerive(CConvertEngine* engine, ENFORCEMODE enforce)
    : m_pEngine(engine), m_nEnforce(enforce) {
  static_assert(SortedByUnits(PrefectureNames, PREFECTURES_NUM),
                "the prefecture names are searched by halves");
}

// CheckDeriveAddress calls this ahead of its tests on the word, so a refused notation leaves no
// earlier address for the getters to return.
void CAddrDerive::initializeData() {
  std::memset(m_wzFull, 0, sizeof m_wzFull);
  m_nFullLen = 0;
  m_dwInfo = 0;
  m_nPrefLen = 0;
}

short CAddrDerive::CheckFormalAddress(const WCHAR* notation, short n, ULONG info,
                                      const BYTE* vec) const {
  if (n <= 4 || (info & kNotFormal) != 0 || vec == nullptr) return 0;
  const CHinsiConstView pos(vec);
  // Refuses an origin where 0x10 is the only bit of the mask that is set; 0x10 together with
  // another bit of the mask passes.
  if (!(pos.ProperKind() & hinbit::kPlaceName) || (pos.Origin() & (hinbit::kAutoKinds | 0x10)) == 0x10)
    return 0;
  return GetPrefectureLen(notation, n);
}

bool CAddrDerive::CheckDeriveAddress(const WCHAR* notation, short n, ULONG info, BYTE* vec,
                                     const unsigned char* yomi, short yomiLen, bool mark) {
  if (!Expect(IsValid(), "IsValid()")) return false;
  initializeData();
  // At most 100 units are accepted, which leaves room for the terminator in m_wzFull.
  if (notation == nullptr || vec == nullptr || n <= 0 || n >= kAddrUnits) return false;
  short p = 0;
  if (!mark) {
    // Without mark, a missing reading is accepted; only a reading that is given must have the
    // postal-code shape.
    if (yomi != nullptr && !IsZipYomi(yomi, yomiLen, false)) return false;
    p = CheckFormalAddress(notation, n, info, vec);
  } else if (!(HinsiView(vec).Attr() & hinbit::kPrefecture)) {
    if (HinsiView(vec).AutoKind() != hinbit::kAutoUnregistered || !IsZipYomi(yomi, yomiLen, false))
      return false;
    p = CheckFormalAddress(notation, n, info, vec);
    if (p == 0) return false;
    // This writes into the caller's vector. CheckFormalAddress has already required more than 4
    // units, so the length test below cannot refuse a word that was just marked.
    HinsiView(vec).Attr() |= hinbit::kPrefecture;
  } else {
    // A marked word is tested by its prefix alone, so p may equal n here, as for 東京都 with n = 3;
    // the next test refuses that.
    p = GetPrefectureLen(notation, n);
  }
  // A notation that is a prefecture name and nothing more has no shortened
  // form: it is no address to derive.
  if (p == 0 || p >= n) return false;
  std::memcpy(m_wzFull, notation, sizeof(WCHAR) * n);
  m_wzFull[n] = 0;
  m_nFullLen = n;
  m_dwInfo = info;
  m_nPrefLen = p;
  return true;
}

short CAddrDerive::AddressMode() const {
  return m_pEngine != nullptr ? m_pEngine->AddrOutputMode : 0;
}

// An enforced order wins over the engine's setting. It decides only which form leads in mode 2,
// because modes 0 and 1 offer a single form.
bool CAddrDerive::FullFirst() const {
  if (m_nEnforce == ENFORCE_FULL) return true;
  if (m_nEnforce == ENFORCE_SHORT) return false;
  return m_pEngine == nullptr || m_pEngine->AddrOutputLearned == 0;
}

void CAddrDerive::getFullData(WCHAR* out, short& len, ULONG& info) const {
  std::memcpy(out, m_wzFull, sizeof(WCHAR) * m_nFullLen);
  out[m_nFullLen] = 0;
  len = m_nFullLen;
  info = m_dwInfo;
}

void CAddrDerive::getShortenData(WCHAR* out, short& len, ULONG& info) const {
  // For 東京都港区 this is 5 - 3 = 2, giving 港区. At least one unit remains, because CheckDeriveAddress
  // keeps only addresses longer than their prefecture.
  len = static_cast<short>(m_nFullLen - m_nPrefLen);
  std::memcpy(out, m_wzFull + m_nPrefLen, sizeof(WCHAR) * len);
  out[len] = 0;
  info = m_dwInfo | kDerivedWord;
}

bool CAddrDerive::Get1stData(WCHAR* out, short& len, ULONG& info) const {
  if (m_nPrefLen == 0 || out == nullptr) return false;
  const short mode = AddressMode();
  // Mode 0 offers the full form alone, mode 1 the shortened form alone, and mode 2 both. On any
  // other mode the outputs stay untouched.
  if (mode == 0 || (mode == 2 && FullFirst())) {
    getFullData(out, len, info);
  } else if (mode == 1 || mode == 2) {
    getShortenData(out, len, info);
  } else {
    return false;
  }
  return true;
}

bool CAddrDerive::Get2ndData(WCHAR* out, short& len, ULONG& info) const {
  if (m_nPrefLen == 0 || out == nullptr || AddressMode() != 2) return false;
  // Takes the opposite branch to Get1stData on the same FullFirst answer, so the two calls
  // together offer each form once.
  if (FullFirst())
    getShortenData(out, len, info);
  else
    getFullData(out, len, info);
  return true;
}

// ---- CAddrMgr --------------------------------------------------------------------

short CAddrMgr::ClauseCount() const {
  return m_pEngine != nullptr
             ? static_cast<short>(m_pEngine->PreBunsetuNum + m_pEngine->CurBunsetuNum)
             : 0;
}

bool CAddrMgr::getPrefectureInfo(short clause, PrefList::iterator& it) {
  const short count = ClauseCount();
  if (!Expect(0 <= clause, "0 <= nClausePos") ||
      !Expect(clause <= count, "nClausePos <= pCnvEng->CurrentWord_ + pCnvEng->bstctr_"))
    return false;
  if (count <= 0) {
    m_PrefList.clear();
    return false;
  }
  // Growing adds null entries and may move the list, so iterators obtained earlier must not be
  // used after this call.
  if (m_PrefList.size() < static_cast<size_t>(count)) m_PrefList.resize(count);
  // One past the last clause names no entry.
  if (clause >= static_cast<short>(m_PrefList.size())) return false;
  it = m_PrefList.begin() + clause;
  return true;
}

// The entry keeps ownership of the returned buffer, so the pointer is valid only until that entry
// is erased.
const WCHAR* CAddrMgr::getPrefectureStr(short clause) {
  PrefList::iterator it;
  if (!getPrefectureInfo(clause, it)) return nullptr;
  return it->get();
}

bool CAddrMgr::setPrefectureStr(short clause, const WCHAR* pref, int len) {
  if (!Expect(pref != nullptr, "pwzPref") ||
      !Expect(len == 3 || len == 4, "nLen == 3 || nLen == 4"))
    return false;
  PrefList::iterator it;
  if (!getPrefectureInfo(clause, it)) return false;
  // A cleared entry has 0 as its first unit, so it passes this test and its buffer is filled
  // again.
  if (*it && (*it)[0] != 0) return true;  // the first prefecture stays
  if (!*it) {
    it->reset(new (std::nothrow) WCHAR[kPrefUnits]);
    if (!*it) return false;
  }
  std::memcpy(it->get(), pref, sizeof(WCHAR) * len);
  (*it)[len] = 0;
  return true;
}

void CAddrMgr::clearPrefectureStr(short clause) {
  PrefList::iterator it;
  // Keeps the buffer and only empties the string.
  if (getPrefectureInfo(clause, it) && *it) (*it)[0] = 0;
}

// The iterator must name an existing entry; afterwards it names the following one, or the end of
// the list.
void CAddrMgr::deletePrefectureInfo(PrefList::iterator& it) { it = m_PrefList.erase(it); }

void CAddrMgr::initializeClauseCache(short from) {
  if (from <= 0) {
    m_PrefList.clear();
  } else if (static_cast<size_t>(from) < m_PrefList.size()) {
    // With 5 entries and from = 2, entries 0 and 1 stay. A from at or past the size changes
    // nothing.
    m_PrefList.erase(m_PrefList.begin() + from, m_PrefList.end());
  }
}

void CAddrMgr::initializeClauseCacheFocus(short clause) {
  if (clause >= 0 && static_cast<size_t>(clause) < m_PrefList.size())
    m_PrefList.erase(m_PrefList.begin() + clause);
}

void CAddrMgr::moveClauseCacheLeft(short n) {
  if (n <= 0) return;
  // Handled apart because begin() + n would pass the end of the list. Otherwise the rest is
  // renumbered: with 5 entries and n = 2, old entry 2 becomes entry 0.
  if (static_cast<size_t>(n) >= m_PrefList.size())
    m_PrefList.clear();
  else
    m_PrefList.erase(m_PrefList.begin(), m_PrefList.begin() + n);
}
