/*
 * Holds the integers and strings of one aux message in arrays that grow on demand. The setters
 * copy their input and pass it to StoreStr or StoreWcs, which replace one form of a string and
 * discard the other; PeekStr and PeekWcs recreate the absent form when asked. The string slots
 * share one count across both forms, while each form's array has its own capacity.
 */
#include "clickpalette/jm_auxdata.h"

#include <cstdlib>
#include <cstring>

#include "clickpalette/cm_wcs.h"
#include "clickpalette/cv_conv.h"
#include "clickpalette/jm_message.h"

namespace {

const int kGrowStep = 16;

// Gives a capacity above the index, in steps of 16: index 0 or 15 gives 16, index 16 gives 32.
int RoundUp(int index) { return (index / kGrowStep + 1) * kGrowStep; }

// A length of 0 gives an allocated empty string, so null is left to mean a failed allocation.
char* CopyBytes(const char* text, size_t length) {
  char* copy = static_cast<char*>(malloc(length + 1));
  if (!copy) return nullptr;
  if (length) memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

WCHAR* CopyUnits(const WCHAR* text, size_t length) {
  WCHAR* copy = static_cast<WCHAR*>(malloc((length + 1) * sizeof(WCHAR)));
  if (!copy) return nullptr;
  if (length) memcpy(copy, text, length * sizeof(WCHAR));
  copy[length] = 0;
  return copy;
}

}  // namespace

CAuxData::CAuxData()
    : m_nIntCount(0),
      m_pInts(nullptr),
      m_nIntCapacity(0),
      m_nStrCount(0),
      m_ppStr(nullptr),
      m_ppWcs(nullptr),
      m_nStrCapacity(0),
      m_nWcsCapacity(0),
      m_nId{-1, -1},
      m_nChannel(0),
      m_pMessage(nullptr) {}

CAuxData::~CAuxData() { Clear(); }

void CAuxData::Clear() {
  // Runs over the capacity, not the count: growing zeroes new slots, so unused ones are null and
  // free ignores them.
  for (int i = 0; i < m_nStrCapacity; ++i) free(m_ppStr[i]);
  for (int i = 0; i < m_nWcsCapacity; ++i) free(m_ppWcs[i]);
  free(m_ppStr);
  free(m_ppWcs);
  free(m_pInts);
  m_nIntCount = m_nIntCapacity = m_nStrCount = m_nStrCapacity = m_nWcsCapacity = 0;
  m_pInts = nullptr;
  m_ppStr = nullptr;
  m_ppWcs = nullptr;
  m_nId[0] = m_nId[1] = -1;
  m_nChannel = 0;
  // The message is not owned here, so it is forgotten rather than freed.
  m_pMessage = nullptr;
}

bool CAuxData::GrowInts(int index) {
  if (index < m_nIntCapacity) return true;
  int capacity = RoundUp(index);
  int32_t* grown = static_cast<int32_t*>(realloc(m_pInts, capacity * sizeof(int32_t)));
  if (!grown) return false;
  // Zeroed so that indexes skipped by SetInt read as 0. If realloc fails, the old array and its
  // capacity stay valid.
  memset(grown + m_nIntCapacity, 0, (capacity - m_nIntCapacity) * sizeof(int32_t));
  m_pInts = grown;
  m_nIntCapacity = capacity;
  return true;
}

// Each array records its capacity as soon as it has grown. If the second realloc fails, the first
// array is still consistent and a later call grows just the other.
bool CAuxData::GrowStrs(int index) {
  if (index >= m_nStrCapacity) {
    int capacity = RoundUp(index);
    char** grown = static_cast<char**>(realloc(m_ppStr, capacity * sizeof(char*)));
    if (!grown) return false;
    memset(grown + m_nStrCapacity, 0, (capacity - m_nStrCapacity) * sizeof(char*));
    m_ppStr = grown;
    m_nStrCapacity = capacity;
  }
  if (index >= m_nWcsCapacity) {
    int capacity = RoundUp(index);
    WCHAR** grown = static_cast<WCHAR**>(realloc(m_ppWcs, capacity * sizeof(WCHAR*)));
    if (!grown) return false;
    memset(grown + m_nWcsCapacity, 0, (capacity - m_nWcsCapacity) * sizeof(WCHAR*));
    m_ppWcs = grown;
    m_nWcsCapacity = capacity;
  }
  return true;
}

int CAuxData::SetInt(int index, int32_t value) {
  if (index < 0 || !GrowInts(index)) return 0;
  m_pInts[index] = value;
  // Setting index 5 of an empty object makes the count 6, with 0 in the five integers before it.
  if (index >= m_nIntCount) m_nIntCount = index + 1;
  return 1;
}

int CAuxData::AppendInt(int32_t value) { return SetInt(m_nIntCount, value); }

// Takes ownership of copy, which is freed when the call fails. fromNull tells a null text, stored
// as an empty slot, from a copy that could not be allocated.
int CAuxData::StoreStr(int index, char* copy, bool fromNull) {
  if (index < 0 || (!copy && !fromNull) || !GrowStrs(index)) {
    free(copy);
    return 0;
  }
  free(m_ppStr[index]);
  m_ppStr[index] = copy;
  // The UTF-16 form belongs to the replaced text; PeekWcs converts it anew.
  free(m_ppWcs[index]);
  m_ppWcs[index] = nullptr;
  if (index >= m_nStrCount) m_nStrCount = index + 1;
  return 1;
}

int CAuxData::StoreWcs(int index, WCHAR* copy, bool fromNull) {
  if (index < 0 || (!copy && !fromNull) || !GrowStrs(index)) {
    free(copy);
    return 0;
  }
  free(m_ppWcs[index]);
  m_ppWcs[index] = copy;
  free(m_ppStr[index]);
  m_ppStr[index] = nullptr;
  if (index >= m_nStrCount) m_nStrCount = index + 1;
  return 1;
}

int CAuxData::SetStr(int index, const char* text) {
  // The copy is made before StoreStr frees the old text, so text may point into the very slot
  // being set.
  return StoreStr(index, text ? CopyBytes(text, strlen(text)) : nullptr, !text);
}

int CAuxData::AppendStr(const char* text) { return SetStr(m_nStrCount, text); }

// The length counts bytes, and the text needs no NUL of its own.
int CAuxData::SetLenStr(int index, const char* text, int length) {
  if (length < 0) return 0;
  return StoreStr(index, text ? CopyBytes(text, static_cast<size_t>(length)) : nullptr, !text);
}

int CAuxData::AppendLenStr(const char* text, int length) {
  return SetLenStr(m_nStrCount, text, length);
}

int CAuxData::SetWcs(int index, const WCHAR* text) {
  return StoreWcs(index, text ? CopyUnits(text, WcsLen(text)) : nullptr, !text);
}

int CAuxData::AppendWcs(const WCHAR* text) { return SetWcs(m_nStrCount, text); }

// The length counts UTF-16 units, not bytes.
int CAuxData::SetLenWcs(int index, const WCHAR* text, int length) {
  if (length < 0) return 0;
  return StoreWcs(index, text ? CopyUnits(text, static_cast<size_t>(length)) : nullptr, !text);
}

int CAuxData::AppendLenWcs(const WCHAR* text, int length) {
  return SetLenWcs(m_nStrCount, text, length);
}

// Converts on first use and keeps the result in the slot, so the pointer lasts until that slot is
// set again or Clear runs. A failed conversion returns null and is tried again on the next call.
const char* CAuxData::PeekStr(int index) {
  if (index < 0 || index >= m_nStrCount) return nullptr;
  if (!m_ppStr[index] && m_ppWcs[index]) {
    char* converted = nullptr;
    if (Cvcnv_Utf16ToUtf8(m_ppWcs[index], &converted, nullptr, nullptr)) m_ppStr[index] = converted;
  }
  return m_ppStr[index];
}

const WCHAR* CAuxData::PeekWcs(int index) {
  if (index < 0 || index >= m_nStrCount) return nullptr;
  if (!m_ppWcs[index] && m_ppStr[index]) {
    WCHAR* converted = nullptr;
    if (Cvcnv_Utf8ToUtf16(m_ppStr[index], &converted, nullptr, nullptr)) m_ppWcs[index] = converted;
  }
  return m_ppWcs[index];
}

uint32_t CAuxData::NextSeqNo() { return Jmmsg_NewSeqNo(); }
