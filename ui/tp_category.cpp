/*
 * Keeps the categories in a fixed table with no stored count: the first record with an empty name
 * ends the list, and the first 0xFF ends a record's phrases. Both must therefore stay packed,
 * which is why deleting closes the gap and adding writes to the first free place. Callers address
 * records by index or by identifier; names and identifiers are checked before a record is added.
 */
#include "common/text_units.h"
#include "ui/tp_category.h"

#include <cstring>
#include <utility>

namespace {

bool SameName(const WCHAR* a, const WCHAR* b) {
  int i = 0;
  while (a[i] && a[i] == b[i]) ++i;
  return a[i] == b[i];
}

// The copy includes the end of the name, 7 units in all, and the zeroed record covers the rest.
tag_CATEGORY_DATA MakeDefault() {
  tag_CATEGORY_DATA record = {};
  const char16_t name[] = u"ユーザー定義";
  std::memcpy(record.name, name, sizeof name);
  std::memset(record.members, CTPCategory::kEmpty, sizeof record.members);
  record.id = CTPCategory::kDefaultId;
  return record;
}

}  // namespace

const tag_CATEGORY_DATA CTPCategory::g_tiDef = MakeDefault();

CTPCategory::CTPCategory() { InitData(); }

CTPCategory::~CTPCategory() = default;

CTPCategory& CTPCategory::operator=(const CTPCategory& other) {
  std::memcpy(m_Data, other.m_Data, sizeof m_Data);
  return *this;
}

// Zeroing alone would not do: a member byte of 0 counts as a phrase, so the places need kEmpty.
void CTPCategory::Clear(tag_CATEGORY_DATA* record) {
  std::memset(record, 0, sizeof *record);
  std::memset(record->members, kEmpty, sizeof record->members);
}

void CTPCategory::InitData() {
  for (auto& record : m_Data) Clear(&record);
}

// The table is emptied first, so the default category is sure to pass the checks and land at index
// 0.
void CTPCategory::InitDefMk() {
  InitData();
  AppendCategoryData(g_tiDef.name, g_tiDef.id, g_tiDef.members);
}

// Accepts any of the 20 places, occupied or not; IsEnableIndex is the test for an occupied one.
tag_CATEGORY_DATA* CTPCategory::GetData(int index) {
  return index >= 0 && index < kCategories ? &m_Data[index] : nullptr;
}

int CTPCategory::GetDataNum() const {
  int n = 0;
  while (n < kCategories && m_Data[n].name[0]) ++n;
  return n;
}

int CTPCategory::IsEnableIndex(int index) const { return index >= 0 && index < GetDataNum() ? 1 : 0; }

// Gives the lowest free identifier: with 1, 2 and 4 taken it is 3. When 1 to 20 are all taken the
// result is 0, which CheckKindData refuses.
DWORD CTPCategory::GetNewID() const {
  for (DWORD id = 1; id <= kLastId; ++id) {
    if (GetIndexFromKind(id) < 0) return id;
  }
  return 0;
}

int CTPCategory::CheckKindData(DWORD id) const {
  if (id == 0 || id == 0xFFFFFFFFu) return 0;
  const int n = GetDataNum();
  for (int i = 0; i < n; ++i) {
    if (m_Data[i].id == id) return 0;
  }
  return 1;
}

// Null is reported as too long. A valid name leaves reason untouched, so only the return value
// tells success.
int CTPCategory::CheckString(const WCHAR* name, int* reason) const {
  if (!name || quibtext::UnitLength(name, kNameMax + 1) > kNameMax) {
    if (reason) *reason = kNameTooLong;
    return 0;
  }
  const int n = GetDataNum();
  for (int i = 0; i < n; ++i) {
    if (SameName(m_Data[i].name, name)) {
      if (reason) *reason = kNameInUse;
      return 0;
    }
  }
  return 1;
}

// Nothing is written until every check has passed. members, when given, must hold 20 bytes.
int CTPCategory::AppendCategoryData(const WCHAR* name, DWORD id, const BYTE* members) {
  if (id == 0xFFFFFFFFu) id = GetNewID();
  const int at = GetDataNum();
  if (!CheckString(name, nullptr) || !CheckKindData(id) || at >= kCategories) return -1;
  tag_CATEGORY_DATA& record = m_Data[at];
  Clear(&record);
  std::memcpy(record.name, name, quibtext::UnitLength(name, size_t{kNameMax}) * sizeof(WCHAR));
  if (members) std::memcpy(record.members, members, kMembers);
  record.id = id;
  return at;
}

// Only the low 16 bits count, so 0x10005 finds category 5, whereas CheckKindData compares whole
// identifiers.
int CTPCategory::GetIndexFromKind(DWORD id) const {
  const int n = GetDataNum();
  for (int i = 0; i < n; ++i) {
    if ((m_Data[i].id & 0xFFFF) == (id & 0xFFFF)) return i;
  }
  return -1;
}

tag_CATEGORY_DATA* CTPCategory::GetDataFromKind(DWORD id) {
  const int at = GetIndexFromKind(id);
  return at < 0 ? nullptr : &m_Data[at];
}

// The category's own name is in the comparison too, so setting the same name again returns 0.
// Clearing first leaves no tail of a longer old name.
int CTPCategory::UpdateCategoryText(int index, const WCHAR* name) {
  if (!CheckString(name, nullptr) || !IsEnableIndex(index)) return 0;
  std::memset(m_Data[index].name, 0, sizeof m_Data[index].name);
  std::memcpy(m_Data[index].name, name, quibtext::UnitLength(name, size_t{kNameMax}) * sizeof(WCHAR));
  return 1;
}

// Swaps the two records; those between them keep their places.
int CTPCategory::MoveCategoryData(int a, int b) {
  if (!IsEnableIndex(a) || !IsEnableIndex(b)) return 0;
  std::swap(m_Data[a], m_Data[b]);
  return 1;
}

int CTPCategory::DeleteCategory(int index) {
  if (!IsEnableIndex(index)) return -3;
  if (GetTextMemNum(index) > 0) return -1;
  if (m_Data[index].id == kDefaultId) return -2;
  // With five records, deleting index 1 moves 2 to 4 down to 1 to 3. Pointers from GetData then
  // refer to other records.
  for (int i = index; i < kCategories - 1; ++i) m_Data[i] = m_Data[i + 1];
  Clear(&m_Data[kCategories - 1]);
  return 0;
}

int CTPCategory::GetTextMemNum(int index) const {
  return index >= 0 && index < kCategories ? GetTextMemNum(&m_Data[index]) : -1;
}

int CTPCategory::GetTextMemNum(const tag_CATEGORY_DATA* record) {
  if (!record) return -1;
  int n = 0;
  while (n < kMembers && record->members[n] != kEmpty) ++n;
  return n;
}

// Adds the phrase after the last one and keeps only the low byte: 0x105 is stored as 5.
int CTPCategory::SetTextMember(DWORD categoryId, DWORD textId) {
  tag_CATEGORY_DATA* record = GetDataFromKind(categoryId);
  if (!record) return 0;
  const int n = GetTextMemNum(record);
  if (n >= kMembers) return 0;
  record->members[n] = static_cast<BYTE>(textId & 0xFF);
  return 1;
}

int CTPCategory::GetTextIndexInCategory(const tag_CATEGORY_DATA* record, DWORD textId) {
  const int n = GetTextMemNum(record);
  for (int i = 0; i < n; ++i) {
    if (record->members[i] == (textId & 0xFF)) return i;
  }
  return -1;
}

int CTPCategory::MoveTextDataInCategory(tag_CATEGORY_DATA* record, int a, int b) {
  if (!record || a < 0 || a >= kMembers || b < 0 || b >= kMembers || record->members[a] == kEmpty ||
      record->members[b] == kEmpty) {
    return 0;
  }
  std::swap(record->members[a], record->members[b]);
  return 1;
}

// Places are marked first and packed afterwards, so positions all refer to the order before the
// call: 7, 8, 9 with positions 0 and 2 leaves 8. Positions out of range are skipped, and a
// repeated one does no harm.
int CTPCategory::DeleteTextInCategory(tag_CATEGORY_DATA* record, const int* positions, int count) {
  if (!record || !positions || count < 0 || count > kMembers) return 0;
  bool removed = false;
  for (int i = 0; i < count; ++i) {
    const int at = positions[i];
    if (at < 0 || at >= kMembers) continue;
    if (record->members[at] != kEmpty) removed = true;
    record->members[at] = kEmpty;
  }
  BYTE packed[kMembers];
  std::memset(packed, kEmpty, sizeof packed);
  int n = 0;
  for (BYTE member : record->members) {
    if (member != kEmpty) packed[n++] = member;
  }
  std::memcpy(record->members, packed, sizeof packed);
  return removed ? 1 : 0;
}

// Both records are looked up again by identifier, so the arguments may be copies. Room in the
// target is checked before the phrase leaves the source, or a full target would lose it. Within
// one category the phrase moves to the end.
int CTPCategory::MoveTextToCategory(tag_CATEGORY_DATA* target, tag_CATEGORY_DATA* source, DWORD textId) {
  if (!target || !source) return 0;
  tag_CATEGORY_DATA* to = GetDataFromKind(target->id);
  tag_CATEGORY_DATA* from = GetDataFromKind(source->id);
  if (!to || !from || GetTextMemNum(to) >= kMembers) return 0;
  const int at = GetTextIndexInCategory(from, textId);
  if (at < 0) return 0;
  DeleteTextInCategory(from, &at, 1);
  return SetTextMember(to->id, textId);
}
