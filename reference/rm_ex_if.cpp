/*
 * Forwards dictionary requests to the functions of a module that is looked up at run time and kept
 * in member pointers. Init has to come first, because the module path, the option word and the
 * shared-memory value are read once, by the first method that needs the module. OpenDic then sets
 * the handle that later calls pass on, a search or Dic_SetCurrentIndex sets the current entry, and
 * the record and keyword readers work from that entry. Colours and indents are picked out of the
 * module's tag texts by GetAttrValue and stay cached until OpenDic opens another dictionary.
 */
#include "reference/rm_ex_if.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "common/text_units.h"
#include "platform/cm_dlopen.h"
#include "platform/cm_functable.h"
#include "platform/cm_wcs.h"
#include "platform/windows.h"

namespace {

// Texts of at most 64 units: the tag names and patterns built here.
struct Short {
  // The 65th unit is for the terminator. Both Add methods stop at 64 units and drop the rest
  // without a sign, and a null string adds nothing.
  WCHAR text[65] = {};
  size_t length = 0;
  Short& Add(const WCHAR* s) {
    for (; s && *s && length < 64; ++s) text[length++] = *s;
    text[length] = 0;
    return *this;
  }
  Short& Add(WCHAR c) {
    if (length < 64) text[length++] = c;
    text[length] = 0;
    return *this;
  }
};

// The first place of `what` in `text`, or null. Compared unit by unit, so
// nothing past the end of a text shorter than `what` is read.
const WCHAR* Find(const WCHAR* text, const WCHAR* what) {
  // The end of `text` is tested only after the compare, so an empty `what` is found even in an
  // empty text.
  for (;; ++text) {
    size_t i = 0;
    while (what[i] && text[i] == what[i]) ++i;
    if (!what[i]) return text;
    if (!*text) return nullptr;
  }
}

// Folds ASCII capitals alone; accented or full-width letters come back unchanged.
WCHAR Lower(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 32) : c; }

bool Equal(const WCHAR* a, const WCHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// Only `a` is folded, so `b` has to be given in small letters. Both must end together: "bolder"
// does not equal "bold".
bool EqualsIgnoringCase(const WCHAR* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (Lower(*a) != static_cast<WCHAR>(*b)) return false;
  }
  return *a == 0 && *b == 0;
}

// Takes an optional sign and the digits after it and stops at the first other character: "-12px"
// gives -12, and a text without leading digits gives 0.
int Decimal(const WCHAR* s) {
  bool negative = false;
  if (*s == u'-' || *s == u'+') negative = *s++ == u'-';
  long value = 0;
  for (; *s >= u'0' && *s <= u'9'; ++s) {
    value = value * 10 + (*s - u'0');
    // Held at the largest int after each digit, so a long run of digits stays there instead of
    // growing on.
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  return static_cast<int>(negative ? -value : value);
}

int HexDigit(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Red lands in the low byte: Rgb(0x80, 0, 0xFF) is 0x00FF0080.
constexpr DWORD Rgb(DWORD r, DWORD g, DWORD b) { return r | g << 8 | b << 16; }

// The sixteen basic colours of HTML 4.
const struct {
  // In small letters, as EqualsIgnoringCase needs of its second argument.
  const char* name;
  DWORD colour;
} kColours[] = {
    {"black", Rgb(0, 0, 0)},         {"silver", Rgb(0xC0, 0xC0, 0xC0)},
    {"gray", Rgb(0x80, 0x80, 0x80)}, {"white", Rgb(0xFF, 0xFF, 0xFF)},
    {"maroon", Rgb(0x80, 0, 0)},     {"red", Rgb(0xFF, 0, 0)},
    {"purple", Rgb(0x80, 0, 0x80)},  {"fuchsia", Rgb(0xFF, 0, 0xFF)},
    {"green", Rgb(0, 0x80, 0)},      {"lime", Rgb(0, 0xFF, 0)},
    {"olive", Rgb(0x80, 0x80, 0)},   {"yellow", Rgb(0xFF, 0xFF, 0)},
    {"navy", Rgb(0, 0, 0x80)},       {"blue", Rgb(0, 0, 0xFF)},
    {"teal", Rgb(0, 0x80, 0x80)},    {"aqua", Rgb(0, 0xFF, 0xFF)},
};

// A colour keyword, or #RRGGBB as 0x00BBGGRR; 0 for anything else.
DWORD Colour(const WCHAR* value) {
  for (const auto& c : kColours) {
    if (EqualsIgnoringCase(value, c.name)) return c.colour;
  }
  // The length is tested first, so the six digits read below exist. Text after the sixth digit is
  // ignored.
  if (quibtext::UnitLength(value) < 7 || value[0] != u'#') return 0;
  DWORD rgb = 0;
  for (int i = 1; i <= 6; ++i) {
    const int d = HexDigit(value[i]);
    if (d < 0) return 0;
    rgb = rgb << 4 | static_cast<DWORD>(d);
  }
  // `rgb` has red on top here and Rgb turns the order round: "#102030" is read as 0x102030 and
  // returned as 0x00302010.
  return Rgb(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Counts the terminator, so a longer attribute value is cut to 255 units.
enum { kValueMax = 256 };

}  // namespace

// Finds "<" and the tag name, then the attribute from there on, then the end of its value. In
// <EXT01 color="navy"> the value starts at the opening quote; a call without `out` returns 5 and a
// call with enough room copies navy and returns 4. An empty quoted value copies nothing and
// returns 0, so callers that test for more than 0 treat it like an absent one.
extern "C" __attribute__((visibility("default"))) int GetAttrValue(const WCHAR* tagText,
                                                                     const WCHAR* tagName,
                                                                     const WCHAR* attributeName,
                                                                     WCHAR* out, int outLength) {
  if (!tagText || !tagName || !attributeName) return 0;
  const WCHAR* tag = Find(tagText, Short().Add(u'<').Add(tagName).text);
  if (!tag) return 0;
  // The leading space keeps "color" from matching inside "background-color". It also means that an
  // attribute is found only directly after a space and with no space before its "=".
  const Short pattern = Short().Add(u' ').Add(attributeName).Add(u'=');
  const WCHAR* at = Find(tag, pattern.text);
  if (!at) return 0;
  const WCHAR* value = at + pattern.length;
  const WCHAR* close = wcschr(tagText, u'>');
  // A match at or past the first ">" lies outside the tag and does not count.
  if (!close || value >= close) return 0;
  const WCHAR* end = nullptr;
  if (*value == u'"') {
    end = wcschr(value + 1, u'"');
  } else if (*value) {
    // An unquoted value ends at a space, a slash or ">". The scan starts one unit in, so the value
    // has at least one character.
    for (const WCHAR* p = value + 1; *p; ++p) {
      if (*p == u' ' || *p == u'/' || *p == u'>') {
        end = p;
        break;
      }
    }
  }
  if (!end) return 0;
  // Answered before outLength is looked at, so a caller may pass any length when it only asks for
  // the size.
  if (!out) return static_cast<int>(end - value);
  if (outLength <= 0) return 0;
  if (*value == u'"') ++value;
  int copied = 0;
  while (value + copied < end && copied < outLength - 1) {
    out[copied] = value[copied];
    ++copied;
  }
  out[copied] = 0;
  return copied;
}

CRmExIF::~CRmExIF() {
  // Modules stay mapped (the loader releases nothing); forget it.
  m_hModule = nullptr;
  clearExtTagInfo();
}

// The first answer is final: later calls only report whether that load succeeded, so a changed
// option or path has no effect after it.
int CRmExIF::LoadRTLib() {
  if (m_bLoadTried) return m_hModule != nullptr;
  m_bLoadTried = 1;
  if (!(m_wOption & DRM_ENABLE_RICH)) return 0;
  if (m_hModule) return 1;
  // A bare name would be looked for along the loader's search path: only a
  // module named by its absolute path is loaded.
  if (m_szModule[0] != '/') return 0;
  HMODULE module = LoadLibrary(m_szModule);
  if (!module) return 0;
  // The entries are gathered here first and moved to the members only when the required ones are
  // there. A failed load thus leaves the member pointers null.
  void* found[kRtEntryCount] = {};
  for (int i = 0; i < kRtEntryCount; ++i) {
    found[i] = reinterpret_cast<void*>(GetProcAddress(module, kRtEntries[i].name));
    // An optional entry may stay null, which is why methods such as Resize and Paint test their
    // pointer before the call.
    if (!found[i] && kRtEntries[i].required) {
      FreeLibrary(module);
      return 0;
    }
  }
  int i = 0;
  // Each call takes the next element of `found`, so the take lines have to follow the order of
  // kRtEntries exactly. The cast hides a mismatch: a swapped pair would compile and then call the
  // wrong function.
  auto take = [&found, &i](auto& slot) { slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(found[i++]); };
  take(m_pOpen);
  take(m_pClose);
  take(m_pCheckDic);
  take(m_pGetDicTitle);
  take(m_pGetCopyright);
  take(m_pGetResource);
  take(m_pGetContentsLenMax);
  take(m_pIsKeywordExist);
  take(m_pGetContents);
  take(m_pGetKeyword);
  take(m_pLoadResource);
  take(m_pGetResourceSize);
  take(m_pGetExtTag);
  take(m_pFreeData);
  take(m_pGetSearchTarget);
  take(m_pNotifyUseSharedMem);
  take(m_pCheckDrtUpdate);
  take(m_pResize);
  take(m_pPaint);
  take(m_pMouseEvent);
  take(m_pCopyDataToClipboard);
  take(m_pOpen2);
  take(m_pGetKwicSize);
  take(m_pGetKwic);
  take(m_pCopyKwicToClipboard);
  take(m_pCheckDicChanged);
  take(m_pGetSelectStringSize);
  take(m_pGetSelectString);
  take(m_pSelectAll);
  m_hModule = module;
  // Called without a null test, so this entry has to be marked required in kRtEntries.
  m_pNotifyUseSharedMem(m_nSharedMem);
  return 1;
}

// Makes the reference, runs `call` with it and releases it afterwards, so it is good only during
// the call. The answer 0 can mean that the host has no function table, that no reference could be
// made, or that `call` itself returned 0.
template <typename Call>
int CRmExIF::WithFileRef(const char* path, Call call) {
  auto make = cmft_FuncTablep ? cmft::Entry<CMFT_MakeFileRefFn>(CMFT_MAKE_FILEREF) : nullptr;
  MV_FILEREF ref{};
  if (!make || !make(&ref, m_pMng, m_Flag, path)) return 0;
  const int result = call(&ref);
  if (ref.release) ref.release(&ref);
  return result;
}

int CRmExIF::Init(const char* module, WORD option, int sharedMem) {
  // A null module keeps the path set before; a path over 255 characters is cut.
  if (module) std::snprintf(m_szModule, sizeof m_szModule, "%s", module);
  m_wOption = option;
  m_nSharedMem = sharedMem;
  return 1;
}

int CRmExIF::OpenDic(const char* path, int*) {
  if (!LoadRTLib()) return 0;
  // The engine's own dictionary stays open between searches (a search
  // closes with the dictionary kept): it is read and checked once, not for
  // every search.
  if (!path && m_nDicHandle != -1) return 1;
  // Another file replaces the open one, which is released first.
  if (m_nDicHandle != -1) m_pClose(m_nDicHandle);
  m_nDicHandle = -1;
  // The cached styles and indents were read from the former dictionary.
  clearExtTagInfo();
  const int opened = WithFileRef(path ? path : m_DicType.Name(),
                                 [this](MV_FILEREF* ref) { return m_pOpen(ref, &m_nDicHandle); });
  // A dictionary that opens but is refused by the module's check is closed again, and the handle
  // goes back to -1.
  if (opened && !m_pCheckDic(m_nDicHandle)) {
    m_pClose(m_nDicHandle);
    m_nDicHandle = -1;
  }
  // The module was given the address of the member, so a failed open could have left some other
  // value in it.
  if (!opened) m_nDicHandle = -1;
  return opened;
}

// With flag 0 the dictionary stays open, which OpenDic relies on when it is called again with a
// null path.
int CRmExIF::CloseDic(int flag) {
  if (!LoadRTLib()) return 0;
  if (flag && m_nDicHandle != -1) {
    m_pClose(m_nDicHandle);
    m_nDicHandle = -1;
  }
  return 1;
}

int CRmExIF::CheckDic(const char* path) {
  if (!LoadRTLib()) return 0;
  if (!path || !*path) return 1;
  // A local handle keeps the engine's open dictionary out of this test.
  int handle = -1;
  const int opened = WithFileRef(path, [this, &handle](MV_FILEREF* ref) { return m_pOpen2(ref, &handle); });
  // When the module hands back the handle the engine already uses, it must not be closed here, or
  // the open dictionary would go with it.
  if (opened && handle != m_nDicHandle) {
    const int served = m_pCheckDic(handle);
    m_pClose(handle);
    return served;
  }
  return opened;
}

int CRmExIF::Dic_GetRecord(char*, int) { return 0; }

// With no current entry (-1) this gives 0, while -1 means that the module is not loaded.
int CRmExIF::Dic_GetCurrentIndex() { return LoadRTLib() ? m_nCurrent + 1 : -1; }

int CRmExIF::Dic_SetCurrentIndex(int position) {
  if (!LoadRTLib()) return 0;
  // The position is not checked against the dictionary's size; 0 becomes -1, which stands for no
  // entry.
  m_nCurrent = position - 1;
  return 1;
}

int CRmExIF::Dic_GetPathName(char* out) {
  if (!out) return 0;
  // The caller's buffer has to hold the whole name and its terminator, as no size is passed.
  std::strcpy(out, m_DicType.Name());
  return 1;
}

int CRmExIF::Dic_SearchCount() { return LoadRTLib() ? m_bFound : 0; }

int CRmExIF::LoadResourceFile(HWND window, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e,
                              LPARAM f) {
  return LoadRTLib() ? m_pLoadResource(m_nDicHandle, window, a, b, c, d, e, f) : 0;
}

int CRmExIF::GetResourceSize(HWND window, int id, int* width, int* height, LPARAM a, LPARAM b,
                             LPARAM c) {
  return LoadRTLib() ? m_pGetResourceSize(m_nDicHandle, window, id, width, height, a, b, c) : 0;
}

// getExtTagInfo gives an index or -1, and ExtTagInfo turns -1 into null, so the system colour
// answers whenever no style can be had.
DWORD CRmExIF::GetBkColor(DWORD attribute) {
  const tag_ExtTagInfo* style = ExtTagInfo(getExtTagInfo(attribute));
  return style ? style->crBack : GetSysColor(24);
}

DWORD CRmExIF::GetTextColor(DWORD attribute) {
  const tag_ExtTagInfo* style = ExtTagInfo(getExtTagInfo(attribute));
  return style ? style->crText : GetSysColor(23);
}

int CRmExIF::GetIndentWidth(DWORD attribute) {
  // An empty list means not read yet. One pass asks for the tags I1, I2 and I3, and the list then
  // serves until clearExtTagInfo.
  if (m_Indents.empty() && LoadRTLib()) {
    for (int level = 1; level <= 3; ++level) {
      const Short name = Short().Add(u'I').Add(static_cast<WCHAR>(u'0' + level));
      if (WCHAR* tag = m_pGetExtTag(m_nDicHandle, name.text)) {
        WCHAR value[kValueMax];
        if (GetAttrValue(tag, name.text, u"text-indent", value, kValueMax) > 0) {
          m_Indents.push_back(static_cast<short>(Decimal(value)));
        }
        // The text came from the module and goes back to it; the value has been copied by then.
        m_pFreeData(tag);
      }
      // A level without a readable indent still takes its place as -1, so that element n always
      // belongs to level n + 1.
      if (static_cast<int>(m_Indents.size()) < level) m_Indents.push_back(-1);
    }
  }
  int level;
  // The level is one bit out of three: 0x2000 gives 2 and so the second element, the indent of I2.
  // No bit or several bits give -1.
  switch ((attribute >> 12) & 7) {
    case 1: level = 0; break;
    case 2: level = 1; break;
    case 4: level = 2; break;
    default: return -1;
  }
  return level < static_cast<int>(m_Indents.size()) ? m_Indents[level] : -1;
}

int CRmExIF::Dic_GetRecordLengthW() { return LoadRTLib() ? m_pGetContentsLenMax(m_nDicHandle) : 0; }

int CRmExIF::Dic_GetRecordW(WCHAR* buffer, int size) {
  // Cleared before the first return, so the caller finds an empty text when the read fails.
  if (buffer && size > 0) std::memset(buffer, 0, sizeof(WCHAR) * static_cast<size_t>(size));
  if (!LoadRTLib() || m_nCurrent == -1 || m_nCurrent == -2) return 0;
  // The module fills a buffer as long as its longest contents; the caller
  // gets what fits in its own.
  const int longest = m_pGetContentsLenMax(m_nDicHandle);
  if (longest < 0) return 0;
  std::unique_ptr<WCHAR[]> own(new (std::nothrow) WCHAR[static_cast<size_t>(longest) + 1]());
  if (!own) return 0;
  // A copy, so that whatever the module writes there leaves m_nCurrent alone.
  int entry = m_nCurrent;
  const int result = m_pGetContents(m_nDicHandle, 0, &entry, own.get());
  // Ends the text even if the module filled the buffer to its last unit.
  own[static_cast<size_t>(longest)] = 0;
  if (buffer && size > 0) {
    int n = 0;
    while (n < size - 1 && own[static_cast<size_t>(n)]) {
      buffer[n] = own[static_cast<size_t>(n)];
      ++n;
    }
    buffer[n] = 0;
  }
  // This is the module's own answer, not the number of units copied, so it does not tell whether
  // the text was cut.
  return result;
}

int CRmExIF::Dic_GetDicTitle(WCHAR* out) {
  if (out) out[0] = 0;
  return LoadRTLib() ? m_pGetDicTitle(m_nDicHandle, out) : 0;
}

int CRmExIF::Dic_GetCopyright(WCHAR* out) {
  if (out) out[0] = 0;
  return LoadRTLib() ? m_pGetCopyright(m_nDicHandle, out) : 0;
}

int CRmExIF::Dic_GetResource(int id, DWORD* a, DWORD* b) {
  return LoadRTLib() ? m_pGetResource(m_nDicHandle, id, a, b) : 0;
}

// The caller hands the text back through Dic_FreeData when done, as the module's memory has to be
// freed by the module.
WCHAR* CRmExIF::Dic_GetExtTag(const WCHAR* tag) {
  return LoadRTLib() ? m_pGetExtTag(m_nDicHandle, tag) : nullptr;
}

void CRmExIF::Dic_FreeData(void* data) {
  if (LoadRTLib()) m_pFreeData(data);
}

int CRmExIF::Dic_GetCurrentKeyWordW(WCHAR* out) { return Dic_GetKeyWordW(m_nCurrent + 1, out); }

// Returns the 1-based position or -1. The exact spelling is tried first, and for a dictionary type
// other than 0 two more spellings follow: "Tokyo", then "tokyo", then "TOKYO".
int CRmExIF::Dic_SearchConditionW(const WCHAR* keyword) {
  if (!LoadRTLib() || !keyword || !keyword[0]) return -1;
  const size_t length = quibtext::UnitLength(keyword);
  // This limit also guarantees that the copy made below fits `other`.
  if (length > kKeywordMaxLen) return -1;
  m_nCurrent = -1;
  m_bFound = 0;
  if (m_pIsKeywordExist(m_nDicHandle, keyword, &m_nCurrent, kKeywordMaxLen)) {
    m_bFound = 1;
    return m_nCurrent + 1;
  }
  if (m_DicType.Type() == 0) return -1;
  // The English list: the keyword in small letters, then in capitals.
  for (CMFT_OFFSET change : {CMFT_WCSLWR, CMFT_WCSUPR}) {
    auto convert = cmft_FuncTablep ? cmft::Entry<CMFT_WcscaseFn>(change) : nullptr;
    if (!convert) break;
    WCHAR other[kKeywordMaxLen + 1];
    // Copied afresh for each round, terminator included, since the conversion works in place and
    // the caller's text is const.
    std::memcpy(other, keyword, (length + 1) * sizeof(WCHAR));
    convert(other);
    if (m_pIsKeywordExist(m_nDicHandle, other, &m_nCurrent, kKeywordMaxLen)) {
      m_bFound = 1;
      break;
    }
  }
  // Tests m_nCurrent and not m_bFound: if the module sets a position without reporting a match,
  // that position is returned while Dic_SearchCount stays 0.
  return m_nCurrent != -1 ? m_nCurrent + 1 : -1;
}

// Compares with the keyword of the current entry, so a search has to come first. Letter case
// counts here, although the search may have matched in another case.
int CRmExIF::Dic_IsKeywordExactW(const WCHAR* keyword) {
  if (!keyword) return 0;
  WCHAR current[kKeywordMaxLen + 1] = {};
  return Dic_GetCurrentKeyWordW(current) > 0 && current[0] && Equal(current, keyword);
}

int CRmExIF::GetExtSearchTargetAdd() {
  if (!LoadRTLib() || m_nDicHandle == -1) return -1;
  // Only the low five bits are passed on: 0x23 gives 3, and 0x20 leaves none and gives -1.
  const int bits = m_pGetSearchTarget(m_nDicHandle) & 0x1F;
  return bits ? bits : -1;
}

int CRmExIF::Resize(HWND window, int number, int x, int y, int* width, int* height, LPARAM c,
                    LPARAM d) {
  if (!LoadRTLib() || !m_pResize || !width || !height) return 0;
  // The caller's values are right and bottom edges, the module's are extents: with x 10 and *width
  // 110 it gets 100, and if it changes that to 80 the caller reads 90.
  int dx = *width - x, dy = *height - y;
  const int result = m_pResize(m_nDicHandle, number - 1, window, x, y, &dx, &dy, c, d);
  *width = x + dx;
  *height = y + dy;
  return result;
}

int CRmExIF::Paint(HDC device, int x, int y) {
  return LoadRTLib() && m_pPaint ? m_pPaint(device, x, y) : 0;
}

int CRmExIF::MouseEvent(HWND window, UINT message, WPARAM w, LPARAM l, int* count) {
  if (!LoadRTLib() || !m_pMouseEvent) return 0;
  const int result = m_pMouseEvent(window, message, w, l, count);
  // Only with the answer 2 is the module's number raised by one for the caller; a 4 becomes 5.
  if (result == 2 && count) ++*count;
  return result;
}

int CRmExIF::CopyDataToClipboard(HWND window) {
  return LoadRTLib() && m_pCopyDataToClipboard ? m_pCopyDataToClipboard(window) : 0;
}

int CRmExIF::GetKwicSize(int number) {
  return LoadRTLib() && m_pGetKwicSize ? m_pGetKwicSize(number) : 0;
}

int CRmExIF::GetKwic(int number, WCHAR* out) {
  return LoadRTLib() && m_pGetKwic ? m_pGetKwic(number, out) : 0;
}

int CRmExIF::CopyKwicToClipboard(HWND window, int number) {
  return LoadRTLib() && m_pCopyKwicToClipboard ? m_pCopyKwicToClipboard(window, number) : 0;
}

int CRmExIF::CheckDicChanged(HWND window, const char* path) {
  // -1 says the check could not be asked for; 0 can also mean that no file reference was made.
  if (!LoadRTLib() || !m_pCheckDicChanged) return -1;
  return WithFileRef(path, [this, window](MV_FILEREF* ref) { return m_pCheckDicChanged(window, ref); });
}

int CRmExIF::GetSelectStringSize() {
  return LoadRTLib() && m_pGetSelectStringSize ? m_pGetSelectStringSize() : 0;
}

int CRmExIF::GetSelectString(WCHAR* out) {
  return LoadRTLib() && m_pGetSelectString ? m_pGetSelectString(out) : 0;
}

int CRmExIF::SelectAll(HWND window, int flag) {
  return LoadRTLib() && m_pSelectAll ? m_pSelectAll(window, flag) : 0;
}

int CRmExIF::Dic_GetKeyWordW(int position, WCHAR* out) {
  if (!LoadRTLib() || !out) return 0;
  if (!m_pGetKeyword(m_nDicHandle, position - 1, out, 1)) return 0;
  // The length is measured from the text itself, so an entry with an empty keyword answers 0 just
  // like a failure.
  return static_cast<int>(quibtext::UnitLength(out));
}

// Indexes from getExtTagInfo and pointers from ExtTagInfo are no longer valid after this.
void CRmExIF::clearExtTagInfo() {
  m_Tags.clear();
  m_Indents.clear();
}

// Looks in the cache, then builds the style from the base style and the tag's own attributes. The
// attribute 0x1A000000 has the number 0x1A and so the tag EXT1A; number 0 is the tag BASE.
int CRmExIF::getExtTagInfo(DWORD attribute) {
  if (m_nDicHandle == -1) return -1;
  const DWORD number = attribute >> 24;
  for (size_t i = 0; i < m_Tags.size(); ++i) {
    if (m_Tags[i]->dwTag == number) return static_cast<int>(i);
  }
  if (!LoadRTLib()) return -1;
  Short name;
  const tag_ExtTagInfo* base = nullptr;
  if (number) {
    static const WCHAR kHex[] = u"0123456789ABCDEF";
    name.Add(u"EXT").Add(kHex[number >> 4]).Add(kHex[number & 15]);
    // The recursion ends after one step, because number 0 takes the other branch. `base` stays
    // valid when m_Tags grows, since the vector holds pointers and the styles themselves do not
    // move.
    base = ExtTagInfo(getExtTagInfo(0));
  } else {
    name.Add(u"BASE");
  }
  auto style = std::make_unique<tag_ExtTagInfo>();
  if (base) {
    *style = *base;
  } else {
    // Filling with 0xFF makes the integers -1 and the flags 0xFF, the marks for not set. The
    // colours and the face need real values and get them next.
    std::memset(style.get(), 0xFF, sizeof *style);
    style->crText = GetSysColor(23);
    style->crBack = GetSysColor(24);
    style->szFace[0] = 0;
  }
  style->dwTag = number;
  // A tag the dictionary lacks is still cached with its inherited values, so the module is not
  // asked for it again.
  if (WCHAR* tag = m_pGetExtTag(m_nDicHandle, name.text)) {
    WCHAR value[kValueMax];
    auto get = [&](const WCHAR* attribute) {
      return GetAttrValue(tag, name.text, attribute, value, kValueMax) > 0;
    };
    // A colour that cannot be read becomes 0, which is black, and not the inherited colour.
    if (get(u"color")) style->crText = Colour(value);
    if (get(u"background-color")) style->crBack = Colour(value);
    if (get(u"font-family")) {
      // Each face of the list in turn, until one is installed.
      const WCHAR* face = value;
      while (*face) {
        const WCHAR* end = face;
        while (*end && *end != u',') ++end;
        size_t n = 0;
        // A face name is cut to 31 characters, and units outside ASCII become question marks.
        for (const WCHAR* p = face; p < end && n < sizeof style->szFace - 1; ++p) {
          style->szFace[n++] = *p < 0x80 ? static_cast<char>(*p) : '?';
        }
        style->szFace[n] = 0;
        if (IsValidFont(style->szFace)) break;
        style->szFace[0] = 0;
        // Steps over the comma, or stays on the terminator and so ends the loop.
        face = *end ? end + 1 : end;
      }
    }
    if (get(u"font-size")) style->nSize = Decimal(value);
    if (get(u"font-style")) style->bItalic = Find(value, u"italic") ? 1 : 0;
    if (get(u"text-decoration")) style->bUnderline = Find(value, u"underline") ? 1 : 0;
    if (get(u"font-weight")) {
      // A weight that is neither word is read as a number: "600" gives 600, and a word such as
      // "bolder" gives 0.
      style->nWeight = EqualsIgnoringCase(value, "normal") ? 400
                       : EqualsIgnoringCase(value, "bold") ? 700
                                                           : Decimal(value);
    }
    if (get(u"vertical-align")) {
      const BYTE align = Equal(value, u"super") ? 1 : Equal(value, u"sub") ? 2 : 0xFF;
      if (align != 0xFF) {
        style->bVAlign = align;
        // Comes after font-size on purpose of order: a raised or lowered text takes half the base
        // size (12 gives 6) whatever its own size says, or -7 when the base has none.
        style->nSize = base && base->nSize != -1
                           ? static_cast<int>(static_cast<unsigned>(base->nSize) / 2)
                           : -7;
      }
    }
    // Freed only now, because each attribute above is searched for in this text again.
    m_pFreeData(tag);
  }
  m_Tags.push_back(std::move(style));
  return static_cast<int>(m_Tags.size() - 1);
}
