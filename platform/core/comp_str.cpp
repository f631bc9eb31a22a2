/*
 * Keeps a composition text in one or both character widths and converts between them on demand. A
 * dual object starts with one form; when the other is asked for, the getter sizes the buffers, has
 * the text converted in runs and caches the result in a mutable pointer. Splitting into runs is
 * what lets the cursor, clause and attribute positions follow the text even though its length
 * changes. The converted pieces pass through the same single-form constructor as outside input, so
 * its test of the clause offsets applies to them too.
 */
#include "platform/core/comp_str.h"

#include <cstring>
#include <vector>

#include "platform/core/string_converter.h"

template <typename T>
CCompStr<T>::CCompStr(const T* text, int length, int clauseCount, const int* clauseOffsets,
                      const unsigned char* attributes, int cursor, int changeStart)
    : m_nClause(0), m_nCursor(cursor), m_nChangeStart(changeStart) {
  // A null text or negative length counts as empty, so the copies below get no negative size and
  // the offsets must then end in 0 to be accepted.
  if (!text || length < 0) length = 0;
  if (length > 0) m_str.assign(text, static_cast<size_t>(length));
  // With length 5 and two clauses, {0, 2, 5} is taken, while {0, 2, 4} falls through to the single
  // clause {0, 5}.
  if (clauseCount > 0 && clauseOffsets && clauseOffsets[0] == 0 &&
      clauseOffsets[clauseCount] == length) {
    m_nClause = clauseCount;
    m_pClause.reset(new int[clauseCount + 1]);
    std::memcpy(m_pClause.get(), clauseOffsets, sizeof(int) * (clauseCount + 1));
  } else if (length > 0) {
    m_nClause = 1;
    m_pClause.reset(new int[2]{0, length});
  }
  if (attributes && length > 0) {
    m_pAttr.reset(new unsigned char[length]);
    std::memcpy(m_pAttr.get(), attributes, static_cast<size_t>(length));
  }
}

template <typename T>
CCompStr<T>::CCompStr() : m_nClause(0), m_nCursor(0), m_nChangeStart(0) {}

template <typename T>
CCompStr<T>::CCompStr(const CCompStr& other)
    : m_str(other.m_str),
      m_nClause(other.m_nClause),
      m_nCursor(other.m_nCursor),
      m_nChangeStart(other.m_nChangeStart) {
  // The array has one entry more than there are clauses, the last being the end of the text. A
  // form without clauses has no array, hence the test.
  if (other.m_pClause) {
    m_pClause.reset(new int[m_nClause + 1]);
    std::memcpy(m_pClause.get(), other.m_pClause.get(), sizeof(int) * (m_nClause + 1));
  }
  if (other.m_pAttr && !m_str.empty()) {
    m_pAttr.reset(new unsigned char[m_str.size()]);
    std::memcpy(m_pAttr.get(), other.m_pAttr.get(), m_str.size());
  }
}

template <typename T>
CCompStr<T>::~CCompStr() = default;

// The header declares these two instantiations extern and the member bodies are here, so another
// character type would not link without a line of its own.
template class CCompStr<char>;
template class CCompStr<WCHAR>;

CDualCompStr::CDualCompStr(const char* text, int length, int clauseCount, const int* offsets,
                           const unsigned char* attributes, int cursor, int changeStart)
    : m_pA(new CCompStr<char>(text, length, clauseCount, offsets, attributes, cursor,
                              changeStart)) {}

CDualCompStr::CDualCompStr(const CCompStr<char>& form) : m_pA(new CCompStr<char>(form)) {}

CDualCompStr::CDualCompStr(const WCHAR* text, int length, int clauseCount, const int* offsets,
                           const unsigned char* attributes, int cursor, int changeStart)
    : m_pW(new CCompStr<WCHAR>(text, length, clauseCount, offsets, attributes, cursor,
                               changeStart)) {}

CDualCompStr::CDualCompStr(const CCompStr<WCHAR>& form) : m_pW(new CCompStr<WCHAR>(form)) {}

// Creates the wide form even though it is empty, because the getters dereference one pointer when
// the other is null.
CDualCompStr::CDualCompStr() : m_pW(new CCompStr<WCHAR>()) {}

CDualCompStr::CDualCompStr(const CDualCompStr& other) {
  // A width that the source has not made yet stays null here and is converted by the copy on its
  // own first request.
  if (other.m_pW) m_pW.reset(new CCompStr<WCHAR>(*other.m_pW));
  if (other.m_pA) m_pA.reset(new CCompStr<char>(*other.m_pA));
}

CDualCompStr& CDualCompStr::operator=(const CDualCompStr& other) {
  if (&other == this) return *this;
  // Resetting to null matters as much as copying: a cached form left from the old text would no
  // longer match the newly assigned one.
  m_pW.reset(other.m_pW ? new CCompStr<WCHAR>(*other.m_pW) : nullptr);
  m_pA.reset(other.m_pA ? new CCompStr<char>(*other.m_pA) : nullptr);
  return *this;
}

CDualCompStr::~CDualCompStr() = default;

const CStringConverter* CDualCompStr::GetWtoAConverter() const {
  return CStdWtoAConv::GetInstance();
}

const CStringConverter* CDualCompStr::GetAtoWConverter() const {
  return CStdAtoWConv::GetInstance();
}

const CCompStr<char>& CDualCompStr::GetCompStrA() const {
  // Relies on the constructors having filled at least one pointer. The reference returned points
  // into this object and ends with its assignment or destruction.
  if (!m_pA) m_pA.reset(NewCompStrA(*m_pW));
  return *m_pA;
}

const CCompStr<WCHAR>& CDualCompStr::GetCompStrW() const {
  if (!m_pW) m_pW.reset(NewCompStrW(*m_pA));
  return *m_pW;
}

namespace {

// Converts one form into the other width: a target of `room` units, the
// offsets and attributes carried over.
template <typename From, typename To>
CCompStr<To>* NewConverted(const CCompStr<From>& from, int room,
                           const CStringConverter& converter) {
  const int clauses = from.GetClauseCount();
  std::vector<int> offsets(static_cast<size_t>(clauses) + 1, 0);
  std::vector<To> text(static_cast<size_t>(room), 0);
  std::vector<unsigned char> attributes;
  if (from.GetAttributes()) attributes.assign(static_cast<size_t>(room), 0);
  int cursor = 0, changeStart = 0;
  // A form without clauses makes this return 0 at once, with the cursor and change start at 0, so
  // an empty form converts to an empty one.
  int length = CDualCompStr::ConvCompStr(
      clauses, from.GetClauseOffsets(), from.GetText(), from.GetAttributes(), from.GetCursor(),
      from.GetChangeStart(), room, offsets.data(), text.data(),
      attributes.empty() ? nullptr : attributes.data(), cursor, changeStart, converter);
  return new CCompStr<To>(text.data(), length, clauses, offsets.data(),
                          attributes.empty() ? nullptr : attributes.data(), cursor, changeStart);
}

}  // namespace

CCompStr<char>* CDualCompStr::NewCompStrA(const CCompStr<WCHAR>& form) const {
  // Two chars for each UTF-16 unit and one for the terminator: 3 units get room for 7. Longer
  // output is cut at the room.
  return NewConverted<WCHAR, char>(form, 2 * form.GetLength() + 1, *GetWtoAConverter());
}

CCompStr<WCHAR>* CDualCompStr::NewCompStrW(const CCompStr<char>& form) const {
  return NewConverted<char, WCHAR>(form, form.GetLength() + 1, *GetAtoWConverter());
}

// The texts are untyped because the converter alone knows the two widths; this function counts in
// units and leaves the pointers to it.
int CDualCompStr::ConvCompStr(int clauseCount, const int* offsets, const void* text,
                              const unsigned char* attributes, int cursor, int changeStart,
                              int targetSize, int* targetOffsets, void* targetText,
                              unsigned char* targetAttributes, int& targetCursor,
                              int& targetChangeStart, const CStringConverter& converter) {
  targetCursor = 0;
  targetChangeStart = 0;
  if (clauseCount <= 0) return 0;
  if (!targetOffsets || !targetText || !offsets || !text || targetSize < 1) return 0;
  if (targetAttributes && !attributes) return 0;
  const bool carry = attributes && targetAttributes;
  // The last offset is the text length, so the offsets must ascend and end exactly at the end of
  // the text.
  const int length = offsets[clauseCount];
  std::vector<bool> set(static_cast<size_t>(clauseCount) + 1, false);

  const void* source = text;
  void* target = targetText;
  int room = targetSize;
  int out = 0;
  int k = 0;
  // The checks made at every run start and once more at the end.
  auto mark = [&](int c) {
    // A cursor or change start that no run boundary meets, such as a negative one, keeps the 0 set
    // at the top.
    if (c == cursor) targetCursor = out;
    if (c == changeStart) targetChangeStart = out;
    // A loop rather than a single test, because empty clauses repeat an offset: with {0, 2, 2, 5}
    // both middle entries are filled at position 2.
    while (k <= clauseCount && c == offsets[k]) {
      targetOffsets[k] = out;
      set[static_cast<size_t>(k)] = true;
      ++k;
    }
  };
  int c = 0;
  while (c < length) {
    mark(c);
    // The run ends at the nearest boundary after c. With length 6, cursor 4 and offsets {0, 2, 6},
    // the first run shrinks from 6 to 4 to 2, and the next ones are 2..4 and 4..6.
    int end = length;
    if (cursor > c && cursor < end) end = cursor;
    if (changeStart > c && changeStart < end) end = changeStart;
    if (k <= clauseCount && offsets[k] > c && offsets[k] < end) end = offsets[k];
    if (carry) {
      for (int i = c + 1; i < end; ++i) {
        if (attributes[i] != attributes[c]) {
          end = i;
          break;
        }
      }
    }
    // One unit of room is held back for the terminator. Neither pointer is advanced in this loop,
    // which relies on the converter to move both.
    int written = converter.Convert(source, end - c, target, room - 1);
    if (written < 0) break;
    if (written > room - 1) written = room - 1;
    // A run has a single attribute, so it is repeated for each unit written: one wide unit that
    // becomes two chars yields two equal bytes.
    if (carry) std::memset(targetAttributes + out, attributes[c], static_cast<size_t>(written));
    room -= written;
    out += written;
    c = end;
    if (room < 2) break;
  }
  // A cursor at the end of the text and the final clause offset are met here, since the loop marks
  // only run starts.
  mark(c);
  // After an early stop the offsets not reached point to the end of the output, so the last one
  // still equals the returned length, as the CCompStr constructor demands.
  for (int i = 0; i <= clauseCount; ++i) {
    if (!set[static_cast<size_t>(i)]) targetOffsets[i] = out;
  }
  converter.SetNullToDst(target);
  return out;
}
