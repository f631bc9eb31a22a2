/*
 * Keeps phrases in a fixed array, each entry owning a heap copy of its text. Entries lie packed
 * from the front and the first null text ends the list, so counting, searching and appending rely
 * on there being no gap, and deletion closes the one it makes. DeInit frees the copies, also for
 * the destructor.
 */
#include "common/text_units.h"
#include "ui/tp_text.h"

#include <cstring>
#include <new>

namespace {

WCHAR* CopyOf(const WCHAR* text) {
  const int n = quibtext::UnitLength(text);
  WCHAR* copy = new (std::nothrow) WCHAR[n + 1];
  if (copy) {
    std::memcpy(copy, text, static_cast<size_t>(n) * sizeof(WCHAR));
    copy[n] = 0;
  }
  return copy;
}

}  // namespace

CTPText::CTPText() {
  std::memset(m_Data, 0, sizeof m_Data);
}

CTPText::~CTPText() { DeInit(); }

CTPText& CTPText::operator=(const CTPText& other) {
  // Without this test DeInit would free the very texts about to be copied.
  if (this == &other) return *this;
  DeInit();
  int to = 0;
  for (int i = 0; i < kEntries && other.m_Data[i].text; ++i) {
    WCHAR* copy = CopyOf(other.m_Data[i].text);
    // A phrase whose copy fails is left out, and `to` stays put so that no gap ends the list
    // early.
    if (!copy) continue;
    m_Data[to++] = {copy, other.m_Data[i].id, other.m_Data[i].value};
  }
  return *this;
}

void CTPText::InitData() {
  DeInit();
  std::memset(m_Data, 0, sizeof m_Data);
}

void CTPText::DeInit() {
  for (auto& entry : m_Data) {
    delete[] entry.text;
    entry.text = nullptr;
  }
}

int CTPText::GetDataNum() const {
  int n = 0;
  while (n < kEntries && m_Data[n].text) ++n;
  return n;
}

tag_TPTEXT_DATA* CTPText::GetDataFromIndex(int index) {
  return index >= 0 && index < kEntries ? &m_Data[index] : nullptr;
}

int CTPText::CheckString(const WCHAR* text) {
  return text && quibtext::UnitLength(text, kTextMax + 1) <= kTextMax ? 1 : 0;
}

int CTPText::AppendTextData(const WCHAR* text, DWORD id, DWORD value) {
  const int at = GetDataNum();
  if (!CheckString(text) || at >= kEntries) return -1;
  WCHAR* copy = CopyOf(text);
  if (!copy) return -1;
  m_Data[at] = {copy, id, value};
  return at;
}

int CTPText::GetIndexFromID(DWORD id) const {
  for (int i = 0; i < kEntries && m_Data[i].text; ++i) {
    if (m_Data[i].id == id) return i;
  }
  return -1;
}

WCHAR** CTPText::GetData(DWORD id) {
  const int at = GetIndexFromID(id);
  return at < 0 ? nullptr : &m_Data[at].text;
}

int CTPText::UpdateTextData(DWORD id, const WCHAR* text, DWORD newId, DWORD value, DWORD flags) {
  const int at = GetIndexFromID(id);
  // The text is checked whatever the flags are, so changing just the id or value still needs a
  // valid text.
  if (!CheckString(text) || at < 0) return 0;
  tag_TPTEXT_DATA& entry = m_Data[at];
  if (flags & 1) {
    // Copied before the old text is freed, so a failed allocation leaves the entry as it was.
    WCHAR* copy = CopyOf(text);
    if (!copy) return 0;
    delete[] entry.text;
    entry.text = copy;
  }
  if (flags & 2) entry.id = newId;
  if (flags & 4) entry.value = value;
  return 1;
}

DWORD CTPText::GetNewDataID() const {
  for (DWORD id = 1; id <= kLastId; ++id) {
    if (GetIndexFromID(id) < 0) return id;
  }
  return 0;
}

int CTPText::DeleteTextData(DWORD id) {
  const int at = GetIndexFromID(id);
  if (at < 0) return 0;
  delete[] m_Data[at].text;
  for (int i = at; i < kEntries - 1; ++i) m_Data[i] = m_Data[i + 1];
  // The last text now belongs to the entry before it, or was freed above, so it is cleared without
  // being freed.
  m_Data[kEntries - 1] = {nullptr, 0, 0};
  return 1;
}
