// CWickettEngine: keyword classification and search over the index, the
// current entry, the keywords in Shift-JIS and UTF-16, and the search list.
#include <cstring>
#include <string>
#include <vector>

#include "platform/mbstring.h"
#include "platform/windows.h"
#include "platform/winnls.h"
#include "reference/wickett_engine.h"

namespace {

using recordmgr::kGetEqual;

// Room for the longest key, a keyword of 32 bytes, as well as for the four bytes of an index
// number. One buffer type can so serve the keys of both kinds.
constexpr int kKeyBuffer = 255;
// Bytes, not entries: the size of a fresh search list and the amount by which AddToList enlarges a
// full one.
constexpr int kListStep = 2048;

// A keyword in a zeroed key buffer.
struct KeyBuffer {
  explicit KeyBuffer(const char* keyword) {
    // Text past 32 bytes is cut, even in the middle of a double-byte character. The buffer is
    // longer and starts zeroed, so the key stays terminated even when all 32 bytes are used.
    std::strncpy(bytes, keyword, wickett::kKeywordBytes);
  }
  // The number goes in as its raw bytes in memory order, for lookups by index number instead of by
  // text.
  explicit KeyBuffer(int32_t number) { std::memcpy(bytes, &number, sizeof number); }
  char bytes[kKeyBuffer] = {};
};

// Shift-JIS texts equal but for the case of ASCII letters.
bool SameText(const char* a, const char* b) {
  return _mbsnicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b),
                   static_cast<size_t>(-1)) == 0;
}

// Whether `search` occurs in `text` at a character boundary (Shift-JIS).
bool Holds(const char* text, const char* search) {
  const size_t n = std::strlen(search);
  for (const char* p = text; *p;) {
    if (std::strncmp(p, search, n) == 0) return true;
    const unsigned char c = static_cast<unsigned char>(*p);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    // Steps over a whole double-byte character so that its second byte is not taken for an ASCII
    // one. In 83 5C the search text 5C is compared at 83 only and does not match. The test of p[1]
    // keeps a text cut after a lead byte from being read past its terminator.
    p += lead && p[1] ? 2 : 1;
  }
  // Reached without a match. An empty search text matches at once in a text that has characters,
  // so this answers true only when both are empty.
  return n == 0;
}

// A 32-byte keyword field as a terminated text.
void TakeKeyword(const unsigned char* field, char* out) {
  // The field may use all 32 bytes and then has no terminator of its own, so `out` must have room
  // for 33.
  std::memcpy(out, field, wickett::kKeywordBytes);
  out[wickett::kKeywordBytes] = 0;
}

// UTF-16 to Shift-JIS; false for a null keyword or a text that does not
// convert.
bool ToSjis(const WCHAR* keyword, std::string* out) {
  if (!keyword) return false;
  // The length -1 makes the count include the terminator: "abc" gives 4.
  const int n = WideCharToMultiByte(CP_SJIS, 0, keyword, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  out->assign(static_cast<size_t>(n) + 1, '\0');
  WideCharToMultiByte(CP_SJIS, 0, keyword, -1, &(*out)[0], n, nullptr, nullptr);
  // Drops the terminator and the spare zero, so that size() is the length of the text: "abc" goes
  // from 5 bytes to 3.
  out->resize(std::strlen(out->c_str()));
  return true;
}

// A Shift-JIS keyword (33-byte field) into at most 32 UTF-16 units and a
// terminator; the number of units.
int ToUtf16(const char* keyword, WCHAR* out) {
  if (!out) return 0;
  WCHAR wide[2 * wickett::kKeywordBytes + 2] = {};
  int n = MultiByteToWideChar(CP_SJIS, 0, keyword, -1, wide, 2 * wickett::kKeywordBytes + 1);
  // Takes the terminator off the count. A failed conversion gives 0 and so ends as an empty text
  // in `out`.
  n = n > 0 ? n - 1 : 0;
  // Caps the text at 32 units, so `out` needs room for 33 with the terminator.
  if (n > wickett::kKeywordBytes) n = wickett::kKeywordBytes;
  std::memcpy(out, wide, static_cast<size_t>(n) * sizeof(WCHAR));
  out[n] = 0;
  return n;
}

}  // namespace

// The cast is needed because Dic_GetIndexType is not const. The layout is looked up on each call
// and so follows the type of the index in use.
const wickett::IndexLayout& CWickettEngine::Layout() const {
  return wickett::LayoutOf(const_cast<CWickettEngine*>(this)->Dic_GetIndexType());
}

bool CWickettEngine::EntryRemoved() const {
  const int at = Layout().status;
  // The status is two bytes, low byte first: 01 80 reads as 0x8001. It is taken from m_Record, not
  // from the stored entry, so the answer concerns the last record read.
  return ((m_Record[at] | m_Record[at + 1] << 8) & wickett::kStatusRemoved) != 0;
}

// The position of the entry just read becomes the current one, with the
// entry; position 1 (the header entry) is no hit.
int CWickettEngine::TakePosition() {
  int32_t position = 0;
  // If the position can't be had, the former position and entry both stay as they were.
  if (m_pModule->GetPosition(m_pState->indexHandle, &position) == -1) return 0;
  // The entry is replaced even when the header entry then makes the position 0. Searches that must
  // leave the current entry alone on a miss therefore restore it with Dic_SetCurrentIndex.
  std::memcpy(m_pState->entry, m_Record, static_cast<size_t>(Layout().fixed));
  m_pState->position = position == 1 ? 0 : position;
  return m_pState->position;
}

// Chooses the key to search by. With index type 0 the answer is plain kExact. With other types one
// double-byte character outside the hiragana and symbol ranges adds kSecondKeyword: 82 A0 alone
// gives kExact, 88 9F gives both flags. Single-byte characters have no say. 0 means the search was
// stopped.
int CWickettEngine::setSearchCondition(const char* keyword) {
  const bool typed = Dic_GetIndexType() != 0;
  bool other = false;
  const auto* p = reinterpret_cast<const unsigned char*>(keyword);
  // The limit counts characters, not bytes, so up to 64 bytes of double-byte text are looked at.
  for (int chars = 0; *p && chars < wickett::kKeywordBytes; ++chars) {
    if (Stopped()) return 0;
    const unsigned char c = *p;
    if (!((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))) {
      ++p;
      continue;
    }
    const unsigned char d = p[1];
    const bool hiragana = c == 0x82 && d >= 0x9F && d <= 0xF1;
    const bool symbol = c == 0x81 && !(d <= 0x3F || d == 0x59 || d == 0x5A || d == 0x7D ||
                                       d == 0x7E || d == 0x80 || d == 0x93 || d == 0x9B || d == 0xF1);
    if (typed && !hiragana && !symbol) other = true;
    // A lead byte right before the terminator counts as one byte, or the loop would run past the
    // end.
    p += d ? 2 : 1;
  }
  return other ? (kExact | kSecondKeyword) : kExact;
}

// Stores what Dic_SearchStart and Dic_SearchNext work with. A null keyword clears it, and
// condition 0 makes them browse all entries in key order.
int CWickettEngine::Dic_SearchCondition(const char* keyword) {
  if (!Ready()) return 0;
  if (!keyword) {
    std::memset(m_pState->keyword, 0, sizeof m_pState->keyword);
    std::memset(m_pState->keyword2, 0, sizeof m_pState->keyword2);
    m_pState->condition = 0;
    return 0;
  }
  const int word = setSearchCondition(keyword);
  // A stopped classification gives 0 and leaves the former condition in place.
  if (word) {
    std::memset(m_pState->keyword, 0, sizeof m_pState->keyword);
    std::strncpy(m_pState->keyword, keyword, wickett::kKeywordBytes);
    std::memset(m_pState->keyword2, 0, sizeof m_pState->keyword2);
    m_pState->condition = static_cast<DWORD>(word);
  }
  return word;
}

// Opens the index and places the record manager on the first hit. The index stays open, since
// findNext goes on from that place; findEnd closes it, also after an answer of 0.
int CWickettEngine::findStart(const char* keyword, const char* keyword2, DWORD condition, int start) {
  if (!Ready() || !keyword || !keyword2 || !openIdxDic(recordmgr::kModeRead)) return 0;
  const short h = m_pState->indexHandle;
  const int key = (condition & kSecondKeyword) ? wickett::kKeyKeyword2 : wickett::kKeyKeyword;
  int length = sizeof m_Record;
  // Start 0 only places the search on the current entry within the chosen key. The answer is 0
  // although nothing failed, so the caller goes on to findNext, which yields a neighbour.
  if (!start) {
    m_pModule->GetDirect(h, m_Record, &length, m_pState->position, key, 0);
    return 0;
  }
  const DWORD low = condition & 0xFFFF;
  // No search flag in the low 16 bits means browsing, by the first or the second keyword.
  if (low == 0 || low == kSecondKeyword) {
    KeyBuffer none("");
    if (Failed(m_pModule->Get(h, m_Record, &length, recordmgr::kGetFirst, none.bytes, key, 0)) ||
        EntryRemoved()) {
      return 0;
    }
    return TakePosition();
  }
  // kExact wins over kGreater if both are set; with neither, the first entry equal to or after the
  // keyword is taken.
  const int op = (condition & kExact) ? kGetEqual
                 : (condition & kGreater) ? recordmgr::kGetGreater
                                          : recordmgr::kGetGreaterOrEqual;
  KeyBuffer k(keyword);
  if (Stopped() || Failed(m_pModule->Get(h, m_Record, &length, op, k.bytes, key, 0))) return 0;
  while (EntryRemoved()) {
    // The length is passed by pointer and can be changed by a read, so it is set anew before the
    // next one.
    length = sizeof m_Record;
    if (Stopped() || Failed(m_pModule->Get(h, m_Record, &length, recordmgr::kGetNext, k.bytes, key, 0))) {
      return 0;
    }
    // Past a removed entry an exact search takes only another equal one.
    if ((condition & kExact) && !Equal(key, keyword)) return 0;
  }
  return TakePosition();
}

// Compares the keyword field that belongs to `key` in the record just read, not in the stored
// current entry.
bool CWickettEngine::Equal(int key, const char* keyword) const {
  char found[wickett::kKeywordBytes + 1];
  TakeKeyword(m_Record + (key == wickett::kKeyKeyword2 ? Layout().keyword2 : Layout().keyword), found);
  return SameText(found, keyword);
}

// Needs the place left by findStart or by an earlier findNext. Removed entries are passed over
// until a hit, a failed read or a stop.
int CWickettEngine::findNext(const char* keyword, const char* keyword2, DWORD condition, int direction) {
  if (!Ready() || !keyword || !keyword2) return 0;
  const short h = m_pState->indexHandle;
  const int key = (condition & kSecondKeyword) ? wickett::kKeyKeyword2 : wickett::kKeyKeyword;
  const DWORD low = condition & 0xFFFF;
  KeyBuffer k(keyword);
  const bool browsing = low == 0 || low == kSecondKeyword;
  // Backward steps exist only when browsing; a keyword search goes forward whatever the direction.
  const int op = browsing && !direction ? recordmgr::kGetPrevious : recordmgr::kGetNext;
  for (;;) {
    int length = sizeof m_Record;
    if (Stopped() || Failed(m_pModule->Get(h, m_Record, &length, op, k.bytes, key, 0))) return 0;
    // Equal keywords lie side by side in key order, so the first different one ends an exact
    // search. Without kExact nothing but the end of the index does.
    if (!browsing && (condition & kExact) && !Equal(key, keyword)) return 0;
    if (!EntryRemoved()) break;
  }
  return TakePosition();
}

void CWickettEngine::findEnd() { closeIdxDic(); }

// With nearMatch 0 only an equal keyword is a hit. Otherwise the search lands on the first entry
// after the keyword and steps back one if that entry doesn't contain it. With "cat" and "dog" in
// the index, "cow" lands on "dog" and ends on "cat".
int CWickettEngine::Dic_SearchKeyword(const char* keyword, int nearMatch) {
  if (!m_pState || !keyword || !*keyword || std::strlen(keyword) > kKeywordMaxLen || !Ready()) return 0;
  const int remembered = m_pState->position;
  DWORD word = static_cast<DWORD>(setSearchCondition(keyword));
  char work[wickett::kKeywordBytes + 1] = {};
  if (word == kExact || word == (kExact | kSecondKeyword)) {
    // Replaces kExact but keeps the choice of key. An equal entry is passed over here and reached
    // again by the step back, unless the entry after it already contains the keyword.
    if (nearMatch) word = (word & kSecondKeyword) | kGreater;
    int found = findStart(keyword, work, word, 1);
    if (!found) found = findNext(keyword, work, word, 1);
    findEnd();
    if (!found) {
      // A miss can have replaced the stored entry, so the remembered one is read again.
      Dic_SetCurrentIndex(remembered);
      return 0;
    }
  }
  if (!nearMatch || word == 0) return m_pState->position;
  char current[wickett::kKeywordBytes + 1];
  const int at = (Dic_GetIndexType() && (word & kSecondKeyword)) ? Layout().keyword2 : Layout().keyword;
  TakeKeyword(m_pState->entry + at, current);
  if (Holds(current, keyword)) {
    return m_pState->position;
  }
  // Turns the stored condition into browsing on the same key. Whatever Dic_SearchCondition had
  // stored is lost.
  Dic_SearchCondition(nullptr);
  if (word & kSecondKeyword) m_pState->condition = kSecondKeyword;
  // Start 0 places the search on the entry found, and next 0 then takes the one before it.
  return Dic_SearchSingle(0, 0);
}

int CWickettEngine::Dic_SearchStart(int direction) {
  if (!Ready()) return 0;
  return findStart(m_pState->keyword, m_pState->keyword2, m_pState->condition, direction);
}

int CWickettEngine::Dic_SearchNext(int direction) {
  if (!Ready()) return 0;
  return findNext(m_pState->keyword, m_pState->keyword2, m_pState->condition, direction);
}

// One complete search: start, one further try if that missed, and close. With a start direction of
// 0 the hit always comes from the second try. A miss restores the former entry.
int CWickettEngine::Dic_SearchSingle(int startDirection, int nextDirection) {
  if (!Ready()) return 0;
  const int remembered = m_pState->position;
  int found = Dic_SearchStart(startDirection);
  if (!found) found = Dic_SearchNext(nextDirection);
  Dic_SearchEnd();
  if (found) return m_pState->position;
  Dic_SetCurrentIndex(remembered);
  return 0;
}

int CWickettEngine::Dic_SearchCount() {
  if (!Ready()) return 0;
  // The search goes on past a first miss: browsing starts on the header
  // entry, which is no hit, and every entry after it counts.
  int count = Dic_SearchStart(1) ? 1 : 0;
  while (count < m_pState->indexCount && Dic_SearchNext(1)) ++count;
  Dic_SearchEnd();
  // A stopped count is given as 0, not as a partial number. Hits became current while counting and
  // the former entry is not restored, so a caller who needs it must save its position.
  return Stopped() ? 0 : count;
}

int CWickettEngine::Dic_IsKeywordExact(const char* keyword) {
  if (!keyword || !Ready()) return 0;
  char current[wickett::kKeywordBytes + 1];
  TakeKeyword(m_pState->entry + Layout().keyword, current);
  return SameText(current, keyword);
}

// Reads the entry at the stored position into the state. 0 is the answer for success and also when
// the engine is not ready; other values are error codes.
int CWickettEngine::getIndexHead() {
  if (!Ready()) return 0;
  if (!openIdxDic(recordmgr::kModeRead)) return recordmgr::kErrNoFile;
  int length = sizeof m_Record;
  const int rc = m_pModule->GetDirect(m_pState->indexHandle, m_Record, &length, m_pState->position, 0, 0);
  // Asked for before the index is closed, so that it belongs to this read.
  const int error = rc == -1 ? m_pModule->Error() : 0;
  closeIdxDic();
  // kErrShort is let through, and what was read is taken as the entry.
  if (rc == -1 && error != recordmgr::kErrShort) return error;
  std::memcpy(m_pState->entry, m_Record, sizeof m_pState->entry);
  return 0;
}

// The position of the entry with index number 1, or 0. The current entry stays as it is, but
// m_Record is overwritten.
int CWickettEngine::getStartPosition() {
  if (!Ready() || !openIdxDic(recordmgr::kModeRead)) return 0;
  KeyBuffer one(1);
  int length = sizeof m_Record;
  int32_t position = 0;
  if (!Failed(m_pModule->Get(m_pState->indexHandle, m_Record, &length, kGetEqual, one.bytes,
                             wickett::IndexNumberKey(Dic_GetIndexType()), 0))) {
    m_pModule->GetPosition(m_pState->indexHandle, &position);
  }
  closeIdxDic();
  return position;
}

// Last in keyword order, which need not be the entry with the highest index number.
int CWickettEngine::getLastPosition() {
  if (!Ready() || !openIdxDic(recordmgr::kModeRead)) return 0;
  KeyBuffer none("");
  int length = sizeof m_Record;
  int32_t position = 0;
  if (!Failed(m_pModule->Get(m_pState->indexHandle, m_Record, &length, recordmgr::kGetLast, none.bytes,
                             wickett::kKeyKeyword, 0))) {
    m_pModule->GetPosition(m_pState->indexHandle, &position);
  }
  closeIdxDic();
  return position;
}

int CWickettEngine::Dic_SetCurrentIndex(int position) {
  if (!Ready()) return 0;
  // 0 stands for the entry with index number 1.
  if (position == 0) position = getStartPosition();
  // Must come before getIndexHead, which reads at the stored position.
  m_pState->position = position;
  if (getIndexHead() == 0) m_pState->position = position;
  return m_pState->position;
}

// Takes numbers from 1 to indexCount and answers 1 or 0, not a position. The state changes only
// after both the entry and its position were obtained.
int CWickettEngine::getIndexByNo(int number) {
  if (!Ready() || number <= 0 || number > m_pState->indexCount) return 0;
  if (!openIdxDic(recordmgr::kModeRead)) return 0;
  KeyBuffer k(number);
  int length = sizeof m_Record;
  int ok = 0;
  if (!Failed(m_pModule->Get(m_pState->indexHandle, m_Record, &length, kGetEqual, k.bytes,
                             wickett::IndexNumberKey(Dic_GetIndexType()), 0))) {
    int32_t position = 0;
    if (m_pModule->GetPosition(m_pState->indexHandle, &position) != -1) {
      m_pState->position = position;
      std::memcpy(m_pState->entry, m_Record, sizeof m_pState->entry);
      ok = 1;
    }
  }
  closeIdxDic();
  return ok;
}

int CWickettEngine::Dic_SetIndexNo(int number) { return getIndexByNo(number); }

int CWickettEngine::Dic_GetIndexNo() {
  if (!m_pState) return 0;
  int32_t number = 0;
  // Copied bytewise, since the field may lie at an unaligned offset.
  std::memcpy(&number, m_pState->entry + Layout().indexNumber, sizeof number);
  return number;
}

// Moves along the search list if there is one, else by index number. At the end nothing moves and
// the current position is answered: with 100 entries, number 100 stays.
int CWickettEngine::Dic_GetNextIndex() {
  if (!Ready()) return 0;
  if (m_pList) {
    if (m_pState->listIndex < m_pState->listCount - 1) {
      ++m_pState->listIndex;
      Dic_SetCurrentIndex(m_pList[m_pState->listIndex].position);
    }
  } else if (Dic_GetIndexNo() < m_pState->indexCount) {
    Dic_SetIndexNo(Dic_GetIndexNo() + 1);
  }
  return m_pState->position;
}

int CWickettEngine::Dic_GetBeforeIndex() {
  if (!Ready()) return 0;
  if (m_pList) {
    if (m_pState->listIndex > 0) {
      --m_pState->listIndex;
      Dic_SetCurrentIndex(m_pList[m_pState->listIndex].position);
    }
  } else if (Dic_GetIndexNo() > 1) {
    Dic_SetIndexNo(Dic_GetIndexNo() - 1);
  }
  return m_pState->position;
}

int CWickettEngine::Dic_GetTopIndex() {
  if (!m_pState) return 0;
  // An empty list is treated here like no list.
  if (m_pList && m_pState->listCount > 0) return m_pList[0].position;
  return getStartPosition();
}

int CWickettEngine::Dic_GetBottomIndex() {
  if (!m_pState) return 0;
  if (m_pList && m_pState->listCount > 0) return m_pList[m_pState->listCount - 1].position;
  return m_pState->indexCount;
}

// `out` needs 33 bytes. The answer is the current position, so it is 0 when no entry is current.
int CWickettEngine::Dic_GetCurrentKeyWord(char* out) {
  if (!out || !Ready()) return 0;
  TakeKeyword(m_pState->entry + Layout().keyword, out);
  return m_pState->position;
}

int CWickettEngine::Dic_GetCurrentKKeyWord(char* out) {
  // Index type 0 has no second keyword to give.
  if (!out || !Ready() || !Dic_GetIndexType()) return 0;
  TakeKeyword(m_pState->entry + Layout().keyword2, out);
  return m_pState->position;
}

// Answers the number of UTF-16 units, unlike the Shift-JIS form, which answers the position.
int CWickettEngine::Dic_GetCurrentKeyWordW(WCHAR* out) {
  char keyword[wickett::kKeywordBytes + 1] = {};
  if (!out || !Dic_GetCurrentKeyWord(keyword)) return 0;
  return ToUtf16(keyword, out);
}

int CWickettEngine::Dic_GetCurrentKKeyWordW(WCHAR* out) {
  char keyword[wickett::kKeywordBytes + 1] = {};
  if (!out || !Dic_GetCurrentKKeyWord(keyword)) return 0;
  return ToUtf16(keyword, out);
}

// Makes the entry at `position` current for `take`, then the former one
// again; what `take` answered.
template <typename Take>
int CWickettEngine::AtPosition(int position, Take take) {
  if (!Ready()) return 0;
  const int former = m_pState->position;
  Dic_SetCurrentIndex(position);
  const int got = take();
  // Reads the former entry again, since `take` ran with the other one in the state. A former
  // position of 0 becomes the start entry.
  Dic_SetCurrentIndex(former);
  return got;
}

int CWickettEngine::Dic_GetKeyWord(int position, char* out) {
  return AtPosition(position, [&] { return Dic_GetCurrentKeyWord(out); });
}

int CWickettEngine::Dic_GetKeyWordW(int position, WCHAR* out) {
  return AtPosition(position, [&] { return Dic_GetCurrentKeyWordW(out); });
}

int CWickettEngine::Dic_GetKKeyWord(int position, char* out) {
  return AtPosition(position, [&] { return Dic_GetCurrentKKeyWord(out); });
}

int CWickettEngine::Dic_GetKKeyWordW(int position, WCHAR* out) {
  return AtPosition(position, [&] { return Dic_GetCurrentKKeyWordW(out); });
}

int CWickettEngine::Dic_SearchConditionW(const WCHAR* keyword) {
  std::string sjis;
  // -1 tells a keyword that is null or doesn't convert from the 0 of a search without a hit.
  if (!ToSjis(keyword, &sjis)) return -1;
  return Dic_SearchCondition(sjis.c_str());
}

int CWickettEngine::Dic_SearchKeywordW(const WCHAR* keyword, int nearMatch) {
  std::string sjis;
  if (!ToSjis(keyword, &sjis)) return -1;
  return Dic_SearchKeyword(sjis.c_str(), nearMatch);
}

int CWickettEngine::Dic_IsKeywordExactW(const WCHAR* keyword) {
  std::string sjis;
  if (!ToSjis(keyword, &sjis)) return 0;
  return Dic_IsKeywordExact(sjis.c_str());
}

// Walks the entries in the record manager's step order, not by keyword, and doesn't pass over
// removed ones. Position 0 begins at the first. If there is no next entry, the given position
// comes back, which is how a caller notices the end.
int CWickettEngine::step(int position) {
  if (!Ready() || !openIdxDic(recordmgr::kModeRead)) return position;
  const short h = m_pState->indexHandle;
  int length = sizeof m_Record;
  bool ok = true;
  // Step moves on from the last record read, so the given entry has to be read first.
  if (position) ok = !Failed(m_pModule->GetDirect(h, m_Record, &length, position, 0, 0));
  length = sizeof m_Record;
  ok = ok && !Failed(m_pModule->Step(h, m_Record, &length,
                                     position ? recordmgr::kStepNext : recordmgr::kStepFirst, 0));
  int32_t next = 0;
  if (ok && m_pModule->GetPosition(h, &next) != -1) {
    m_pState->position = next;
    std::memcpy(m_pState->entry, m_Record, sizeof m_pState->entry);
  }
  closeIdxDic();
  return ok && next ? next : position;
}

// Answers 3 if the index can't be opened, otherwise 0 even without a hit; the result is the
// position in the state. The third argument is not used.
int CWickettEngine::searchIndex(const char* keyword, int operation, int) {
  if (!Ready() || !keyword) return 0;
  if (!openIdxDic(recordmgr::kModeRead)) return 3;
  KeyBuffer k(keyword);
  int length = sizeof m_Record;
  const short h = m_pState->indexHandle;
  bool ok = !Stopped() && !Failed(m_pModule->Get(h, m_Record, &length, operation, k.bytes, 0, 0));
  // Leaves removed entries by going forward whatever the operation, so the entry reached can have
  // a keyword other than the one asked for.
  while (ok && EntryRemoved()) {
    length = sizeof m_Record;
    ok = !Stopped() && !Failed(m_pModule->Get(h, m_Record, &length, recordmgr::kGetNext, k.bytes, 0, 0));
  }
  if (ok) TakePosition();
  closeIdxDic();
  return 0;
}

void CWickettEngine::Dic_SearchListInit() {
  if (!m_pState) return;
  // The block is unlocked before it is freed, and m_pList is cleared because it points into it.
  if (m_pList) GlobalUnlock(m_pState->list);
  m_pList = nullptr;
  if (m_pState->list) GlobalFree(m_pState->list);
  m_pState->list = nullptr;
  m_pState->listCount = 0;
  m_pState->listIndex = 0;
  m_pState->listValid = 0;
}

// Keeps the list sorted by index number and answers 1 if the entry was added. A number equal to
// the first or last in the list is refused at once; elsewhere an entry is refused only if its
// position is the same too.
int CWickettEngine::AddToList(int32_t indexNumber, int32_t position) {
  tagDRMSTATE* s = m_pState;
  const int n = s->listCount;
  if (n > 0 && (m_pList[0].indexNumber == indexNumber || m_pList[n - 1].indexNumber == indexNumber)) {
    return 0;
  }
  int lo = 0, hi = n;
  // Finds the first place whose number is not below the new one. With 3, 7, 9 and a new 8, lo goes
  // to 2, and the new entry goes before 9.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (m_pList[mid].indexNumber < indexNumber) lo = mid + 1;
    else hi = mid;
  }
  for (int i = lo; i < n && m_pList[i].indexNumber == indexNumber; ++i) {
    if (m_pList[i].position == position) return 0;
  }
  const SIZE_T need = static_cast<SIZE_T>(n + 1) * sizeof(tagLIST);
  if (need > GlobalSize(s->list)) {
    // The block may move when it grows, so it is unlocked first and the pointer fetched anew
    // afterwards.
    GlobalUnlock(s->list);
    m_pList = nullptr;
    HGLOBAL grown = GlobalReAlloc(s->list, GlobalSize(s->list) + kListStep, GMEM_MOVEABLE | GMEM_ZEROINIT);
    // A failed enlargement leaves the old block valid. It is locked again, the entries in it stay,
    // and only the new one is dropped.
    if (grown) s->list = grown;
    m_pList = static_cast<tagLIST*>(GlobalLock(s->list));
    if (!grown || !m_pList) return 0;
  }
  // The ranges overlap, hence memmove. Inserting at place 2 of 3 moves one entry up.
  std::memmove(m_pList + lo + 1, m_pList + lo, static_cast<size_t>(n - lo) * sizeof(tagLIST));
  m_pList[lo] = {indexNumber, position};
  ++s->listCount;
  return 1;
}

// Collects the hits of the stored condition and answers how many were added. With reset 0 they
// join the list already there, so several searches can fill one list.
int CWickettEngine::Dic_SearchList(int reset) {
  if (!Ready()) return 0;
  if (reset || !m_pState->list) {
    Dic_SearchListInit();
    m_pState->list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kListStep);
    if (!m_pState->list) return 0;
    m_pList = static_cast<tagLIST*>(GlobalLock(m_pState->list));
    if (!m_pList) return 0;
  }
  int added = 0;
  // A miss at the start ends the collection, unlike in Dic_SearchCount. Each hit is already the
  // current entry, so Dic_GetIndexNo gives its number.
  if (Dic_SearchStart(1)) {
    added += AddToList(Dic_GetIndexNo(), m_pState->position);
    while (Dic_SearchNext(1)) added += AddToList(Dic_GetIndexNo(), m_pState->position);
  }
  Dic_SearchEnd();
  if (added) m_pState->listValid = 1;
  return added;
}

int CWickettEngine::Dic_SearchListIndex(int index) {
  if (!m_pState) return 0;
  // -1 only asks for the index without changing it.
  if (index != -1) m_pState->listIndex = index;
  return m_pState->listIndex;
}

int CWickettEngine::Dic_SearchListGet(int index, char* out) {
  if (!m_pList || !m_pState || index < 0 || index >= m_pState->listCount) return 0;
  const int position = m_pList[index].position;
  // Dic_GetKeyWord makes the entry current for a moment and then restores the former one. With a
  // null `out` only the position is answered.
  if (out) Dic_GetKeyWord(position, out);
  return position;
}
