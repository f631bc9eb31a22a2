/*
 * Keeps a list of named text tags and turns a 16-bit tag id into the text it stands for: a stored
 * text, the date, the time, the composition text, a tab or the clipboard. GetFormatStr picks the
 * source from the id, and the Get...DataID methods build ids in the same layout. Composition and
 * clipboard text are snapshots, so SetTagDataCompStr and GetClipboardString must run before their
 * real text can be given. The list has no count of its own: it ends at the first empty slot, so
 * slots must be filled without gaps.
 */
#include "ui/tag_data.h"

#include <cstring>
#include <new>

#include "common/text_units.h"
#include "platform/core/clipboard.h"
#include "platform/windows.h"
#include "ui/tp_date_format.h"

namespace {

const char16_t kNewTagName[] = u"ユーザー設定";
const char16_t kTabLabel[] = u"（タブ）";
const char16_t kCompLabel[] = u"（入力文字列）";
const char16_t kClipboardLabel[] = u"（クリップボード）";

// Copies at most `most` units of text and a terminator.
void CopyText(WCHAR* out, const WCHAR* text, size_t most) {
  const size_t n = quibtext::UnitLength(text, most);
  if (n) std::memcpy(out, text, n * sizeof(WCHAR));
  out[n] = 0;
}

bool SameText(const WCHAR* a, const WCHAR* b) {
  return std::u16string(a) == std::u16string(b);
}

// A text fitted into a width: `width` fill characters with the text copied
// in at the alignment's place, cut to the width; width 0 gives the text.
std::u16string Fit(const std::u16string& text, int width, int alignment, bool ideographicFill) {
  if (width <= 0) return text;
  const int length = static_cast<int>(text.size());
  std::u16string out(static_cast<size_t>(width), ideographicFill ? u'\u3000' : u' ');
  int at = 0;
  if (length < width) {
    // Alignment 1 is left, 2 is right and anything else centres, with the odd fill character at
    // the end: 3 units in a width of 8 start at 2, leaving 3 behind. Widths count UTF-16 units,
    // not columns.
    at = alignment == 1 ? 0 : alignment == 2 ? width - length : (width - length) / 2;
  }
  out.replace(static_cast<size_t>(at), static_cast<size_t>(length < width ? length : width),
              text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width));
  return out;
}

int Give(const std::u16string& text, WCHAR* out) {
  // A null out only measures. Otherwise the caller must have room for the returned length plus a
  // terminator, as nothing here limits the write.
  if (out) {
    std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
    out[text.size()] = 0;
  }
  return static_cast<int>(text.size());
}

}  // namespace

CTagData::CTagData() { InitData(); }

CTagData::~CTagData() = default;

CTagData& CTagData::operator=(const CTagData& other) {
  if (this == &other) return *this;
  // Tags are copied deeply and the composition layout is taken over, but the composition text and
  // clipboard snapshot are dropped, not copied.
  DeInit();
  for (int i = 0; i < kSlots && other.m_pTags[i]; ++i) {
    m_pTags[i].reset(new tag_TAGDATA(*other.m_pTags[i]));
  }
  m_nCompWidth = other.m_nCompWidth;
  m_nCompPos = other.m_nCompPos;
  m_nCompSpace = other.m_nCompSpace;
  return *this;
}

void CTagData::InitData() {
  for (auto& tag : m_pTags) tag.reset();
  m_pComp.reset();
  m_nCompWidth = m_nCompPos = m_nCompSpace = 0;
  m_pClipboard.reset();
  m_bClipboardFetched = 0;
}

void CTagData::DeInit() {
  for (auto& tag : m_pTags) tag.reset();
  m_pComp.reset();
  // Alignment and fill stay as they are here; InitData resets them too.
  m_nCompWidth = 0;
  ClearClipboardString();
}

int CTagData::GetDataNum() const {
  int n = 0;
  while (n < kSlots && m_pTags[n]) ++n;
  return n;
}

const tag_TAGDATA* CTagData::GetData(int index) const {
  return index >= 0 && index < kSlots ? m_pTags[index].get() : nullptr;
}

int CTagData::SetDataMem(int index, const WCHAR* name, const WCHAR* text, DWORD id, DWORD format) {
  // Index -1 appends in the first empty slot and fails when the list is full.
  if (index == -1) {
    index = GetDataNum();
    if (index >= kSlots) return 0;
  } else if (index < 0 || index >= kSlots) {
    return 0;
  }
  WCHAR made[kNameMax + 1] = {};
  if (!name && !text) {
    if (!GetNewTagName(made)) return 0;
    name = made;
  }
  if (!m_pTags[index]) {
    m_pTags[index].reset(new (std::nothrow) tag_TAGDATA);
    if (!m_pTags[index]) return 0;
  }
  tag_TAGDATA& tag = *m_pTags[index];
  // The old tag is wiped before the copies, so name and text must not point into the tag being
  // replaced.
  std::memset(&tag, 0, sizeof tag);
  CopyText(tag.name, name, kNameMax);
  CopyText(tag.text, text, kTextMax);
  tag.id = id;
  tag.format = format;
  return 1;
}

int CTagData::AppendData(const WCHAR* name, const WCHAR* text, DWORD format) {
  return SetDataMem(-1, name, text, GetOrgNumber(), format);
}

int CTagData::ChangeData(int index, const WCHAR* name, const WCHAR* text, DWORD format) {
  // Measuring up to one unit past the limit tells a text of exactly the maximum from one too long.
  // Overlong texts are refused here, whereas SetDataMem cuts them; the tag keeps its id.
  if (!name || !text || quibtext::UnitLength(name, kNameMax + 1) > kNameMax || quibtext::UnitLength(text, kTextMax + 1) > kTextMax ||
      !GetData(index)) {
    return 0;
  }
  tag_TAGDATA& tag = *m_pTags[index];
  CopyText(tag.name, name, kNameMax);
  CopyText(tag.text, text, kTextMax);
  tag.format = format;
  return 1;
}

void CTagData::Delete(int index) {
  if (!GetData(index)) return;
  // Moving the later tags down closes the gap, so the list still ends at its first empty slot.
  // Only the owners move: pointers to the other tags stay good, but their indexes drop by one.
  for (int i = index; i < kSlots - 1; ++i) m_pTags[i] = std::move(m_pTags[i + 1]);
  m_pTags[kSlots - 1].reset();
}

int CTagData::IsKindEnabled(DWORD id) const {
  for (int i = 0; i < kSlots && m_pTags[i]; ++i) {
    if (m_pTags[i]->id == id) return 1;
  }
  return 0;
}

DWORD CTagData::GetOrgNumber() const {
  // Takes the lowest free id, so the id of a deleted tag is given out again; 0 means that none is
  // left.
  for (DWORD id = kFirstUserId; id <= kLastUserId; ++id) {
    if (!IsKindEnabled(id)) return id;
  }
  return 0;
}

DWORD CTagData::GetOrgNumberEx(const CTagData& other) const {
  for (DWORD id = kFirstUserId; id <= kLastUserId; ++id) {
    // The id must be free in both lists, so a tag carrying it clashes with neither.
    if (!IsKindEnabled(id) && !other.IsKindEnabled(id)) return id;
  }
  return 0;
}

int CTagData::IsTagNameExist(const WCHAR* name) const { return GetTagData(name) ? 1 : 0; }

int CTagData::GetNewTagName(WCHAR* out) const {
  if (!out) return 0;
  // While a slot is free, at most kSlots - 1 names are in use, so one of these kSlots candidates
  // must be free.
  for (int n = 1; n <= kSlots; ++n) {
    std::u16string name = kNewTagName;
    for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
    if (!IsTagNameExist(name.c_str())) {
      Give(name, out);
      return 1;
    }
  }
  return 0;
}

const tag_TAGDATA* CTagData::GetTagData(const WCHAR* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < kSlots && m_pTags[i]; ++i) {
    if (SameText(m_pTags[i]->name, name)) return m_pTags[i].get();
  }
  return nullptr;
}

const tag_TAGDATA* CTagData::FindFixedTagData(const WCHAR* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < kSlots && m_pTags[i]; ++i) {
    // A user tag of the same name is passed over and the search goes on.
    if (IsFixedId(m_pTags[i]->id) && SameText(m_pTags[i]->name, name)) return m_pTags[i].get();
  }
  return nullptr;
}

int CTagData::IsFixedTag(int index) const {
  const tag_TAGDATA* tag = GetData(index);
  return tag && IsFixedId(tag->id) ? 1 : 0;
}

int CTagData::GetUserTagNum() const {
  int n = 0;
  for (int i = 0; i < kSlots && m_pTags[i]; ++i) {
    if (!IsFixedId(m_pTags[i]->id)) ++n;
  }
  return n;
}

int CTagData::IsUserTagAppend() const { return GetUserTagNum() < kUserTagsMax ? 1 : 0; }

int CTagData::IsValidTagData(WORD id) {
  WCHAR scratch[kClipboardMax + 1];
  // Mode 1 lets the tab and the composition text answer with their labels, so they count as valid
  // without any text set.
  return GetFormatStr(id, scratch, 1) > 0 && scratch[0] ? 1 : 0;
}

int CTagData::SetTagDataCompStr(const WCHAR* text, int length) {
  if (!m_pComp) {
    m_pComp.reset(new (std::nothrow) CompText());
    if (!m_pComp) return 0;
  }
  CopyText(m_pComp->text, text, kCompMax);
  // The length never reaches past the stored text.
  const int stored = static_cast<int>(quibtext::UnitLength(m_pComp->text, kCompMax));
  // For a stored text of 5 units, a length of 9 gives 5, 3 gives 3 and a negative one gives 0.
  m_pComp->length = length < 0 ? 0 : length < stored ? length : stored;
  return m_pComp->length;
}

void CTagData::SetMaxCompLen(int width) {
  m_nCompWidth = width > kWidthMax ? kWidthMax : width < 0 ? 0 : width;
}

void CTagData::SetCompPos(int alignment) { m_nCompPos = alignment >= 0 && alignment <= 2 ? alignment : 0; }

void CTagData::SetCompSpace(int fill) { m_nCompSpace = fill == 1 ? 1 : 0; }

DWORD CTagData::GetTagExData(int fill, int alignment, int width) {
  // The width sits in the low 8 bits, the alignment in bits 8 to 11 and the fill in bits 12 to 15:
  // fill 1, alignment 2 and width 10 give 0x120A. Readers take a width above kWidthMax as 0,
  // meaning no fitting.
  DWORD format = width > kWidthMax ? 255 : static_cast<DWORD>(width) & 0xFF;
  if (alignment == 1) format += 0x100;
  if (alignment == 2) format += 0x200;
  if (fill == 1) format += 0x1000;
  return format;
}

DWORD CTagData::GetCompDetailData() const { return GetTagExData(m_nCompSpace, m_nCompPos, m_nCompWidth); }

void CTagData::SetCompDetailData(DWORD format) {
  m_nCompSpace = ((format >> 12) & 0xF) == 1 ? 1 : 0;
  const DWORD alignment = (format >> 8) & 0xF;
  m_nCompPos = alignment == 1 ? 1 : alignment == 2 ? 2 : 0;
  const DWORD width = format & 0xFF;
  m_nCompWidth = width <= kWidthMax ? static_cast<int>(width) : 0;
}

DWORD CTagData::GetDateDataID(int kind, int fullWidth, int weekday) {
  if (kind < 0 || kind >= kTpDateKinds) return 0;
  // The kind must fit in the low 6 bits, which GetFormatStrFromDate masks out again. Kind 3 in
  // full width with the weekday gives 0x2C3. The 0 for a bad kind yields no text in GetFormatStr.
  return 0x200 + static_cast<DWORD>(kind) + (fullWidth ? 0x40 : 0) + (weekday ? 0x80 : 0);
}

DWORD CTagData::GetTimeDataID(int kind, int fullWidth) {
  if (kind < 0 || kind >= kTpTimeKinds) return 0;
  return 0x300 + static_cast<DWORD>(kind) + (fullWidth ? 0x40 : 0);
}

DWORD CTagData::GetCompDataID(int which) {
  return which == 1 ? kClipboardId : which == 2 ? kTabId : kCompId;
}

int CTagData::GetClipboardString() {
  ClearClipboardString();
  const int opened = OpenClipboard(nullptr) ? 1 : 0;
  if (opened) {
    // The open is only a probe, closed again before the text is fetched. The return value tells
    // whether it succeeded, not whether there was text.
    CloseClipboard();
    if (WCHAR* text = GetClipboardText(false)) {
      m_pClipboard.reset(new (std::nothrow) std::u16string(text));
      delete[] text;
    }
  }
  // Set even when nothing was read, so from now on an empty clipboard gives no text instead of the
  // label.
  m_bClipboardFetched = 1;
  return opened;
}

void CTagData::ClearClipboardString() {
  m_pClipboard.reset();
  m_bClipboardFetched = 0;
}

int CTagData::GetFormatStr(WORD id, WCHAR* out, int mode) {
  // Emptied first, so a return of 0 leaves an empty string in out.
  if (out) out[0] = 0;
  switch ((id >> 8) & 0xF) {
    case 1: return GetFormatStrFromStrData(id, out);
    case 2: return GetFormatStrFromDate(id, out);
    case 3: return GetFormatStrFromTime(id, out);
    case 4: return GetFormatStrFromComp(id, out, mode);
    default: return 0;
  }
}

int CTagData::GetFormatStrFromStrData(WORD id, WCHAR* out) const {
  for (int i = 0; i < kSlots && m_pTags[i]; ++i) {
    const tag_TAGDATA& tag = *m_pTags[i];
    if ((tag.id & 0xFFFF) != id) continue;
    const int width = static_cast<int>(tag.format & 0xFF);
    const DWORD alignment = (tag.format >> 8) & 0xF;
    // A stored width above kWidthMax becomes 0, which makes Fit return the text unpadded and
    // uncut.
    return Give(Fit(tag.text, width > kWidthMax ? 0 : width, alignment == 1 ? 1 : alignment == 2 ? 2 : 0,
                    ((tag.format >> 12) & 0xF) == 1),
                out);
  }
  return 0;
}

int CTagData::GetFormatStrFromDate(WORD id, WCHAR* out) const {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  WCHAR text[kTpDateUnits];
  if (!GetDateStringW(id & 0x3F, &now, id & 0x80, id & 0x40, text)) return 0;
  return Give(text, out);
}

int CTagData::GetFormatStrFromTime(WORD id, WCHAR* out) const {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  WCHAR text[kTpTimeUnits];
  GetTimeStringW(id & 0x3F, &now, id & 0x40, text);
  return Give(text, out);
}

int CTagData::GetFormatStrFromComp(WORD id, WCHAR* out, int mode) const {
  if (id == kClipboardId) return GetFormatStrFromClipboard(out);
  if (id == kTabId) return Give(mode == 1 ? kTabLabel : u"\t", out);
  std::u16string text;
  // Mode 1 gives the label and mode 0 the stored text, both fitted to the composition layout; the
  // tab and clipboard above are not fitted.
  if (mode == 1) {
    text = kCompLabel;
  } else if (mode == 0 && m_pComp && m_pComp->length > 0) {
    text.assign(m_pComp->text, static_cast<size_t>(m_pComp->length));
  } else {
    return 0;
  }
  return Give(Fit(text, m_nCompWidth, m_nCompPos, m_nCompSpace == 1), out);
}

int CTagData::GetFormatStrFromClipboard(WCHAR* out) const {
  if (m_pClipboard && !m_pClipboard->empty()) return Give(m_pClipboard->substr(0, kClipboardMax), out);
  // The label stands in only until the first fetch; ClearClipboardString brings it back.
  if (!m_bClipboardFetched) return Give(kClipboardLabel, out);
  return 0;
}
