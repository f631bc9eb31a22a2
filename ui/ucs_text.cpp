/*
 * Draws and measures text and creates fonts through a loadable text module, or through plain GDI
 * when the module cannot be used. The choice is process-wide state: the first function that calls
 * TryLoad makes it, and from then on g.inUse routes the calls. It also decides what a context and
 * a font handle are, a module object or a GDI one, so handles of one kind must not reach the other
 * route. Most drawing and font functions only read g.inUse, so UCSInit or UCSCreateDCU has to run
 * before them. The narrow "A" functions draw with GDI on either route.
 */
#include "ui/ucs_text.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "ui/ucs_text_module.h"

namespace {

constexpr char kModuleName[] = "MVTEX.DLL";

// LoadTxi fills this set as a whole or not at all, so while inUse is 1 each entry can be called
// without a null test.
struct Entries {
  PFN_TXICreateDC createDC;
  PFN_TXIDeleteDC deleteDC;
  PFN_TXIGetSystemDC getSystemDC;
  PFN_TXIGetWinDC getWinDC;
  PFN_TXINewTextFont newTextFont;
  PFN_TXIDeleteTextFont deleteTextFont;
  PFN_TXISelectTextFont selectTextFont;
  PFN_TXIGetTextFont getTextFont;
  PFN_TXIGetTextMetrics getTextMetrics;
  PFN_TXISetColor setTextColor;
  PFN_TXISetColor setTextBkColor;
  PFN_TXISetTextBkMode setTextBkMode;
  PFN_TXIDrawText drawText;
  PFN_TXIGetTextBBox getTextBBox;
  PFN_TXIDrawText drawText4;
  PFN_TXIGetTextBBox getTextBBox4;
  PFN_TXIMultiByteToWideChar multiByteToWideChar;
  PFN_TXIWideCharToMultiByte wideCharToMultiByte;
  PFN_TXIGetMorvFont getMorvFont;
  PFN_TXIFindFonts findFonts;
  PFN_TXISetTextAlign setTextAlign;
  PFN_TXISetWinDC setWinDC;
};

// The layer's process-wide state (zero at load).
struct State {
  // Set by the first attempt whether or not it succeeds, so TryLoad does not search for the module
  // again on each call.
  int loadTried = 0;
  int inUse = 0;
  int doNotLoad = 0;
  int preloadOnly = 0;
  int checkTrueType = 0;
  // Describes the font last made by UCSCreateFontIndirect, not the one selected in a context. Code
  // that measures with several fonts gets the answer of the newest one.
  int swapExtents = 0;
  // Lives here because the enumeration callback writes it through its LPARAM.
  int familyFound = 0;
  Entries entries{};
};
State g;

const Entries& E() { return g.entries; }

// The entries in binding order: a name, or an ordinal for the second
// draw-text and bounding-box entries.
struct Binding {
  const char* name;
  uintptr_t ordinal;
  void** slot;
};

template <typename T>
void** Slot(T* p) {
  return reinterpret_cast<void**>(p);
}

void TryLoad() {
  if (!g.loadTried) LoadTxi();
}

// The product folder's module, by absolute path only.
std::string ModulePath() {
  const char* folder = lpShared ? lpShared->szInstallFolder : "";
  // The length is bounded by the field's size because the folder may fill it without a terminator.
  // With no shared data the folder is "", and the sizeof does not read through the null pointer.
  const size_t n = strnlen(folder, sizeof lpShared->szInstallFolder);
  if (n == 0 || folder[0] != '/') return std::string();
  std::string path(folder, n);
  if (path.back() != '/') path += '/';
  return path + kModuleName;
}

// Both signs are needed: an "@" face without the vertical escapement is treated as horizontal, and
// so is the escapement without the "@".
bool IsVertical(const LOGFONTA& font) {
  return font.lfEscapement == kVerticalEscapement && font.lfFaceName[0] == '@';
}

bool HasPrefix(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The stock system font's description.
bool SystemFont(LOGFONTA* out) {
  std::memset(out, 0, sizeof *out);
  return GetObject(GetStockObject(SYSTEM_FONT), sizeof *out, out) > 0;
}

// Whether extents must be exchanged for a vertical face: the families of
// the face without "@" are enumerated; a family with only non-TrueType
// fonts swaps, one with a TrueType or OpenType member does not; no family
// of that name swaps for the vertical system faces only.
void VerticalFaceTest(HDC dc, const LOGFONTA& font) {
  LOGFONTA copy = font;
  // Shifts the name left by one to drop the "@"; source and target overlap, hence memmove. The
  // last byte is then set to zero because the shift leaves the old one there.
  std::memmove(copy.lfFaceName, copy.lfFaceName + 1, sizeof copy.lfFaceName - 1);
  copy.lfFaceName[sizeof copy.lfFaceName - 1] = 0;
  copy.lfEscapement = 0;
  g.familyFound = 0;
  // The enumeration returns the callback's last value. That is 0 when a TrueType or OpenType
  // member stopped it, and above 0 when only other fonts were seen. With no member at all the
  // value says nothing about the family, so familyFound is tested separately.
  const int result = EnumFontFamiliesExA(dc, &copy, EnumTTFontFamExProc, reinterpret_cast<LPARAM>(&g.familyFound), 0);
  g.swapExtents = result > 0 ? 1 : 0;
  if (!g.familyFound) {
    g.swapExtents = HasPrefix(font.lfFaceName, "@System") || HasPrefix(font.lfFaceName, "@FixedSys") ? 1 : 0;
  }
}

// The code page of a font record's character set: the system's
// translation, 1252 for a set without one, the system code page without a
// record.
UINT CodePageOf(const tag_LOGFONTU* font) {
  if (!font) return CP_ACP;
  CHARSETINFO info{};
  // With TCI_SRCCHARSET the first argument is the character set's number itself, passed in the
  // pointer's place, and not an address. For example, SHIFTJIS_CHARSET gives code page 932.
  if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(font->lfCharSet)), &info,
                           TCI_SRCCHARSET)) {
    return info.ciACP;
  }
  return 1252;
}

void Swap(SIZE* size) {
  const LONG w = size->cx;
  size->cx = size->cy;
  size->cy = w;
}

// Gives the narrow functions a device context GDI understands, since a module context is not one.
HDC NarrowDC(HUCSDC context) { return g.inUse ? E().getWinDC(context) : static_cast<HDC>(context); }

// The character height the module is asked for: a negative height as it
// stands, 0 the system font's, a positive (cell) height scaled by the
// cell-to-character ratio of the face on the screen.
int CharacterHeight(const LOGFONTA& font, const LOGFONTA& system) {
  if (font.lfHeight < 0) return -font.lfHeight;
  if (font.lfHeight == 0) return system.lfHeight < 0 ? -system.lfHeight : system.lfHeight;
  LOGFONTA probe = font;
  // The ratio is measured at a height of 1000 so that whole-number rounding matters little. If the
  // metrics report 1250, a height of 20 becomes 20 * 1000 / 1250 = 16.
  probe.lfHeight = 1000;
  HDC screen = GetDC(nullptr);
  HFONT made = CreateFontIndirectA(&probe);
  HGDIOBJ old = SelectObject(screen, made);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  // The old font goes back first, because GDI cannot properly delete a font that is still
  // selected.
  SelectObject(screen, old);
  DeleteObject(made);
  ReleaseDC(nullptr, screen);
  // Metrics of height 0 would mean a division by zero, so the height is then passed on unscaled.
  return metrics.tmHeight ? font.lfHeight * 1000 / metrics.tmHeight : font.lfHeight;
}

HANDLE ModuleFont(HUCSDC context, const LOGFONTA* given) {
  LOGFONTA system{};
  // The system font is needed in two cases: a null font uses all of it, a font of height 0 only
  // its height. For other heights `system` stays zeroed, and CharacterHeight does not read it.
  if (!given || given->lfHeight == 0) {
    if (!SystemFont(&system)) return nullptr;
  }
  const LOGFONTA& font = given ? *given : system;
  const bool vertical = IsVertical(font);
  tag_LOGFONTU record{};
  record.lfOrientation = 1;
  record.lfWeight = font.lfWeight;
  // Copies the eight one-byte fields from lfItalic to lfPitchAndFamily in one go; they lie next to
  // each other in both records.
  std::memcpy(&record.lfItalic, &font.lfItalic, 8);
  // At most 31 bytes and the terminator, without the "@" of a vertical face.
  const char* face = font.lfFaceName + (vertical ? 1 : 0);
  // The record starts out zeroed, so the byte after the copied name is already the terminator.
  std::memcpy(record.lfFaceName, face, strnlen(face, sizeof record.lfFaceName - 1 - (vertical ? 1 : 0)));
  tag_TXIFONTOPT option{};
  option.cbSize = sizeof option;
  option.bVertical = vertical ? 1 : 0;
  if (vertical && g.checkTrueType) {
    // The context value 1 stands for the screen. No device context belongs to it, so one is
    // borrowed and released again; the one taken from a real context is left alone.
    const bool screen = context == reinterpret_cast<HUCSDC>(1);
    HDC dc = screen ? GetDC(nullptr) : UCSGetWinDC(context);
    // On this route swapExtents matters only to UCSGetTextExtentPoint32A, because the wide
    // measuring functions ask the module whether the font is vertical.
    VerticalFaceTest(dc, font);
    if (screen) ReleaseDC(nullptr, dc);
  }
  tag_TXIFONTSIZE size{};
  size.cbSize = sizeof size;
  size.dwHeight = static_cast<DWORD>(CharacterHeight(font, system));
  size.dwScaleX = 1024;
  size.dwScaleY = 1024;
  return E().newTextFont(context, 0, &record, &option, &size, 0, 0, 0);
}

// Unlike ModuleFont this passes the height on unchanged, since GDI itself tells cell heights from
// character heights by the sign. Only a null font is replaced by the system font.
HANDLE GdiFont(HUCSDC context, const LOGFONTA* given) {
  LOGFONTA system{};
  if (!given) {
    if (!SystemFont(&system)) return nullptr;
    given = &system;
  }
  if (IsVertical(*given) && g.checkTrueType) VerticalFaceTest(static_cast<HDC>(context), *given);
  return CreateFontIndirectA(given);
}

// Both draw entries have the same signature, so the caller picks one and this fills in the
// arguments that are the same for all callers.
int DrawWith(PFN_TXIDrawText draw, HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
             int count, const INT* advances) {
  return draw(context, x, y, options, rect, text, count, advances, 0, 0);
}

int ModuleExtent(PFN_TXIGetTextBBox box, HUCSDC context, LPCWSTR text, int count, SIZE* size) {
  const int result = box(context, 0, 0, text, count, 0, 0, 0, size, 0);
  tag_TXIFONTINFO info{};
  // The zeroed record means "not vertical" if the module fills in nothing. For a vertical font
  // width and height are exchanged, so a box of 20 by 100 is reported as 100 by 20.
  E().getTextFont(context, 0, 0, &info, 0, 0, 0, 0);
  if (info.bVertical == 1 && size) Swap(size);
  return result;
}

int GdiExtentW(HUCSDC context, LPCWSTR text, int count, SIZE* size) {
  const int result = GetTextExtentPoint32W(static_cast<HDC>(context), text, count, size);
  // The sizes are exchanged only after a successful call, as a failed one need not have written
  // them.
  if (result && g.swapExtents && size) Swap(size);
  return result;
}

// The narrow path of the WA functions: the text in the system code page,
// or the wide call when a character has no narrow form.
template <typename Narrow, typename Wide>
int ThroughNarrow(LPCWSTR text, int count, Narrow narrow, Wide wide) {
  BOOL defaulted = 0;
  // The first call only measures and reports whether a character had to be replaced.
  // WC_NO_BEST_FIT_CHARS makes a character with merely a similar narrow form count as replaced, so
  // such text takes the wide call instead of being drawn altered.
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, count, nullptr, 0, nullptr, &defaulted);
  if (defaulted) return wide();
  if (length < 1) return 0;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
  if (!buffer) return 0;
  const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, count, buffer.get(), length, nullptr, nullptr);
  if (written <= 0) return 0;
  // The terminator is a precaution for the narrow call, which gets the length in bytes: two kanji
  // in code page 932 give 4 bytes in a buffer of 5.
  buffer[static_cast<size_t>(written)] = 0;
  return narrow(buffer.get(), written);
}

// The AW functions without the module: the text in UTF-16 (system code
// page); the narrow call when no buffer can be had.
template <typename Narrow, typename Wide>
int ThroughWide(LPCSTR text, int count, Narrow narrow, Wide wide) {
  // One unit is reserved for each byte, and the same number limits the conversion. The buffer is
  // zeroed and has one unit more, so the text is always terminated. A count of zero or less gives
  // an empty text, and the wide call is still made with 0 units.
  std::unique_ptr<WCHAR[]> buffer(new (std::nothrow) WCHAR[static_cast<size_t>(count > 0 ? count : 0) + 1]());
  if (!buffer) return narrow();
  const int units = count > 0 ? MultiByteToWideChar(CP_ACP, 0, text, count, buffer.get(), count) : 0;
  return wide(buffer.get(), units);
}

}  // namespace

namespace ucs_testing {
// Clears the entries and the settings as well as loadTried, so the next TryLoad makes a fresh
// attempt.
void Reset() { g = State(); }
}  // namespace ucs_testing

// Returns the stored flag, which is the opposite of the argument: 1 gives 0. It is read only by
// LoadTxi, so forbidding the module after it was loaded does not switch back to GDI.
int UcsSetUseTxiLib(int use) {
  g.doNotLoad = !use;
  return g.doNotLoad;
}

// Like the flag above, this has an effect only if it is set before the module is loaded.
int UcsSetUserTxiPreload(int preloadOnly) {
  g.preloadOnly = preloadOnly;
  return preloadOnly;
}

// Read each time UCSCreateFontIndirect makes a vertical font, so it can change at any time and
// holds for the fonts made afterwards.
int UcsSetCheckTTFont(int check) {
  g.checkTrueType = check;
  return check;
}

int LoadTxi() {
  // Set before the first early return, so that a failure also counts as an attempt. A direct call
  // to this function tries again regardless.
  g.loadTried = 1;
  if (g.doNotLoad) return 0;
  const std::string path = ModulePath();
  if (path.empty()) return 0;
  // No module of the process is known by name here, so one that must be
  // loaded already never is.
  if (g.preloadOnly && !GetModuleHandle(path.c_str())) return 0;
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) return 0;
  // The entries are gathered in a local set, so a module that lacks one of them leaves the shared
  // state untouched.
  Entries e{};
  const Binding bindings[] = {
      {"TXICreateDC", 0, Slot(&e.createDC)},
      {"TXIDeleteDC", 0, Slot(&e.deleteDC)},
      {"TXIGetSystemDC", 0, Slot(&e.getSystemDC)},
      {"TXIGetWinDC", 0, Slot(&e.getWinDC)},
      {"TXINewTextFont", 0, Slot(&e.newTextFont)},
      {"TXIDeleteTextFont", 0, Slot(&e.deleteTextFont)},
      {"TXISelectTextFont", 0, Slot(&e.selectTextFont)},
      {"TXIGetTextFont", 0, Slot(&e.getTextFont)},
      {"TXIGetTextMetrics", 0, Slot(&e.getTextMetrics)},
      {"TXISetTextColor", 0, Slot(&e.setTextColor)},
      {"TXISetTextBkColor", 0, Slot(&e.setTextBkColor)},
      {"TXISetTextBkMode", 0, Slot(&e.setTextBkMode)},
      {"TXIDrawText", 0, Slot(&e.drawText)},
      {"TXIGetTextBBox", 0, Slot(&e.getTextBBox)},
      {nullptr, 105, Slot(&e.drawText4)},
      {nullptr, 106, Slot(&e.getTextBBox4)},
      {"TXIMultiByteToWideChar", 0, Slot(&e.multiByteToWideChar)},
      {"TXIWideCharToMultiByte", 0, Slot(&e.wideCharToMultiByte)},
      {"TXIGetMorvFont", 0, Slot(&e.getMorvFont)},
      {"TXIFindFonts", 0, Slot(&e.findFonts)},
      {"TXISetTextAlign", 0, Slot(&e.setTextAlign)},
      {"TXISetWinDC", 0, Slot(&e.setWinDC)},
  };
  for (const Binding& b : bindings) {
    // An entry without a name is looked up by ordinal: GetProcAddress takes a small number in
    // place of the name pointer.
    FARPROC entry = GetProcAddress(module, b.name ? b.name : reinterpret_cast<const char*>(b.ordinal));
    if (!entry) {
      FreeLibrary(module);
      return 0;
    }
    *b.slot = reinterpret_cast<void*>(entry);
  }
  // The two QB entries are optional. When present they replace the plain draw and measure entries
  // bound above, and a missing one is no failure. They must come after the loop, which would
  // otherwise overwrite them.
  if (FARPROC qb = GetProcAddress(module, "TXIDrawTextQB")) {
    e.drawText = reinterpret_cast<PFN_TXIDrawText>(reinterpret_cast<void*>(qb));
  }
  if (FARPROC qb = GetProcAddress(module, "TXIGetTextBBoxQB")) {
    e.getTextBBox = reinterpret_cast<PFN_TXIGetTextBBox>(reinterpret_cast<void*>(qb));
  }
  g.entries = e;
  // Set only after the entries are stored, because callers take it as proof that they can be
  // called.
  g.inUse = 1;
  return 1;
}

// Asking loads the module on the first call, so this is more than a query.
int UcsIsTxiLoaded() {
  TryLoad();
  return g.inUse;
}

int UCSInit() { return UcsIsTxiLoaded(); }

HUCSDC UCSCreateDCU(HANDLE windowOrDc) {
  TryLoad();
  // Without the module the handle itself serves as the context. The GDI branches cast it back to a
  // device context, so it remains the caller's to release.
  if (!g.inUse) return windowOrDc;
  tag_TXIDCDESC descriptor{};
  // The module first fills the descriptor for the system's device context, then the caller's
  // handle is put in; the reverse order would let the handle be overwritten.
  if (!E().getSystemDC(&descriptor)) return nullptr;
  descriptor.hdc = windowOrDc;
  descriptor.dw20 = 0;
  return E().createDC(&descriptor);
}

// Without the module nothing was created, so there is nothing to free and the answer is success.
int UCSDeleteDCU(HUCSDC context) { return g.inUse ? E().deleteDC(context) : 1; }

HDC UCSGetWinDC(HUCSDC context) { return g.inUse ? E().getWinDC(context) : static_cast<HDC>(context); }

// With the module the context stays the same and gets a new device context. Without it the context
// is the device context, so the caller's variable itself is replaced.
int UCSSetWinDC(HUCSDC* context, HDC dc) {
  if (g.inUse) return E().setWinDC(context ? *context : nullptr, dc);
  if (context) *context = dc;
  return 1;
}

HANDLE UCSCreateFontIndirect(HUCSDC context, const LOGFONTA* font) {
  // Cleared for each font, because the test that sets it runs only for vertical faces with
  // checkTrueType on; otherwise a horizontal font would inherit the swap of the vertical one
  // before it.
  g.swapExtents = 0;
  return g.inUse ? ModuleFont(context, font) : GdiFont(context, font);
}

// The height is a character height whatever its sign: 12 and -12 both reach the module as 12 and
// GDI as -12. The font is not marked vertical for the module, and swapExtents keeps the value of
// an earlier font.
HANDLE UCSCreateFontWithSize(HUCSDC context, const tag_LOGFONTU* font, int height) {
  if (!font) return nullptr;
  if (g.inUse) {
    tag_LOGFONTU copy = *font;
    tag_TXIFONTOPT option{};
    option.cbSize = sizeof option;
    tag_TXIFONTSIZE size{};
    size.cbSize = sizeof size;
    size.dwHeight = static_cast<DWORD>(height < 0 ? -height : height);
    size.dwScaleX = 1024;
    size.dwScaleY = 1024;
    return E().newTextFont(context, 0, &copy, &option, &size, 0, 0, 0);
  }
  LOGFONTA narrow = *font;
  narrow.lfHeight = height > 0 ? -height : height;
  // A width of 0 lets GDI choose the natural width for the new height; the record's own width
  // belonged to its old height.
  narrow.lfWidth = 0;
  return CreateFontIndirectA(&narrow);
}

// The font must have been made on the same route, since a module font means nothing to GDI and the
// reverse.
int UCSDeleteFont(HUCSDC context, HANDLE font) {
  return g.inUse ? E().deleteTextFont(context, font) : DeleteObject(font);
}

HANDLE UCSSelectFont(HUCSDC context, HANDLE font) {
  return g.inUse ? E().selectTextFont(context, font) : SelectObject(static_cast<HDC>(context), font);
}

int UCSGetTextMetrics(HUCSDC context, TEXTMETRICA* metrics) {
  return g.inUse ? E().getTextMetrics(context, 0, 0, metrics) : GetTextMetricsA(static_cast<HDC>(context), metrics);
}

COLORREF UCSSetTextColor(HUCSDC context, COLORREF color) {
  return g.inUse ? E().setTextColor(context, color) : SetTextColor(static_cast<HDC>(context), color);
}

COLORREF UCSSetBkColor(HUCSDC context, COLORREF color) {
  return g.inUse ? E().setTextBkColor(context, color) : SetBkColor(static_cast<HDC>(context), color);
}

int UCSSetBkMode(HUCSDC context, int mode) {
  return g.inUse ? E().setTextBkMode(context, mode) : SetBkMode(static_cast<HDC>(context), mode);
}

UINT UCSSetTextAlign(HUCSDC context, UINT align) {
  return g.inUse ? E().setTextAlign(context, align) : SetTextAlign(static_cast<HDC>(context), align);
}

int UCSTextOutW(HUCSDC context, int x, int y, LPCWSTR text, int count) {
  if (g.inUse) return DrawWith(E().drawText, context, x, y, 0, nullptr, text, count, nullptr);
  return TextOutW(static_cast<HDC>(context), x, y, text, count);
}

int UCSExtTextOutW(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCWSTR text, int count,
                   const INT* advances) {
  if (g.inUse) return DrawWith(E().drawText, context, x, y, options, rect, text, count, advances);
  return ExtTextOutW(static_cast<HDC>(context), x, y, options, rect, text, static_cast<UINT>(count), advances);
}

// The "4" functions differ from the plain ones only with the module, where they use the entries
// bound by ordinal; under GDI both make the same call.
int UCSTextOutW4(HUCSDC context, int x, int y, LPCWSTR text, int count) {
  if (g.inUse) return DrawWith(E().drawText4, context, x, y, 0, nullptr, text, count, nullptr);
  return TextOutW(static_cast<HDC>(context), x, y, text, count);
}

int UCSExtTextOutW4(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCWSTR text, int count,
                    const INT* advances) {
  if (g.inUse) return DrawWith(E().drawText4, context, x, y, options, rect, text, count, advances);
  return ExtTextOutW(static_cast<HDC>(context), x, y, options, rect, text, static_cast<UINT>(count), advances);
}

int UCSGetTextExtentPoint32W(HUCSDC context, LPCWSTR text, int count, SIZE* size) {
  if (g.inUse) return ModuleExtent(E().getTextBBox, context, text, count, size);
  return GdiExtentW(context, text, count, size);
}

int UCSGetTextExtentPoint32W4(HUCSDC context, LPCWSTR text, int count, SIZE* size) {
  if (g.inUse) return ModuleExtent(E().getTextBBox4, context, text, count, size);
  return GdiExtentW(context, text, count, size);
}

int UCSTextOutA(HUCSDC context, int x, int y, LPCSTR text, int count) {
  return TextOutA(NarrowDC(context), x, y, text, count);
}

int UCSExtTextOutA(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCSTR text, int count,
                   const INT* advances) {
  return ExtTextOutA(NarrowDC(context), x, y, options, rect, text, static_cast<UINT>(count), advances);
}

int UCSGetTextExtentPoint32A(HUCSDC context, LPCSTR text, int count, SIZE* size) {
  const int result = GetTextExtentPoint32A(NarrowDC(context), text, count, size);
  // Needed on both routes: GDI does the measuring here even when the module is in use, so the
  // exchange for vertical faces depends on swapExtents.
  if (result && g.swapExtents && size) Swap(size);
  return result;
}

// With the module the text goes to the narrow function unconverted. Under GDI it is converted to
// UTF-16, and the narrow call is left for when memory runs out.
int UCSTextOutAW(HUCSDC context, int x, int y, LPCSTR text, int count) {
  if (g.inUse) return UCSTextOutA(context, x, y, text, count);
  return ThroughWide(
      text, count, [&] { return UCSTextOutA(context, x, y, text, count); },
      [&](LPCWSTR wide, int units) { return UCSTextOutW(context, x, y, wide, units); });
}

int UCSGetTextExtentPoint32AW(HUCSDC context, LPCSTR text, int count, SIZE* size) {
  if (g.inUse) return UCSGetTextExtentPoint32A(context, text, count, size);
  return ThroughWide(
      text, count, [&] { return UCSGetTextExtentPoint32A(context, text, count, size); },
      [&](LPCWSTR wide, int units) { return UCSGetTextExtentPoint32W(context, wide, units, size); });
}

// forceNarrow matters only with the module, since GDI tries the narrow path anyway. Text with a
// character outside the system code page still ends in UCSTextOutW, which uses the module when it
// is loaded.
int UCSTextOutWA(HUCSDC context, int x, int y, LPCWSTR text, int count, int forceNarrow) {
  if (g.inUse && !forceNarrow) return UCSTextOutW(context, x, y, text, count);
  return ThroughNarrow(
      text, count, [&](LPCSTR narrow, int length) { return UCSTextOutA(context, x, y, narrow, length); },
      [&] { return UCSTextOutW(context, x, y, text, count); });
}

int UCSExtTextOutWA(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCWSTR text, int count,
                    const INT* advances, int forceNarrow) {
  if (g.inUse && !forceNarrow) return UCSExtTextOutW(context, x, y, options, rect, text, count, advances);
  return ThroughNarrow(
      text, count,
      [&](LPCSTR narrow, int length) {
        return UCSExtTextOutA(context, x, y, options, rect, narrow, length, advances);
      },
      [&] { return UCSExtTextOutW(context, x, y, options, rect, text, count, advances); });
}

int UCSGetTextExtentPoint32WA(HUCSDC context, LPCWSTR text, int count, SIZE* size, int forceNarrow) {
  if (g.inUse && !forceNarrow) return UCSGetTextExtentPoint32W(context, text, count, size);
  return ThroughNarrow(
      text, count, [&](LPCSTR narrow, int length) { return UCSGetTextExtentPoint32A(context, narrow, length, size); },
      [&] { return UCSGetTextExtentPoint32W(context, text, count, size); });
}

int UCSMultiByteToWideChar(const tag_LOGFONTU* font, const char* source, int length, WCHAR* target, int targetMax) {
  TryLoad();
  const UINT codePage = CodePageOf(font);
  if (g.inUse) {
    // The module takes a writable record, so it gets a copy and the caller's font stays as it was;
    // no font is passed on as null.
    tag_LOGFONTU copy{};
    if (font) copy = *font;
    return E().multiByteToWideChar(codePage, 0, source, length, target, targetMax, font ? &copy : nullptr,
                                   codePage);
  }
  return MultiByteToWideChar(codePage, 0, source, length, target, targetMax);
}

int UCSWideCharToMultiByte(const tag_LOGFONTU* font, const WCHAR* source, int length, char* target, int targetMax) {
  TryLoad();
  const UINT codePage = CodePageOf(font);
  if (g.inUse) {
    tag_LOGFONTU copy{};
    if (font) copy = *font;
    return E().wideCharToMultiByte(codePage, 0, source, length, target, targetMax, nullptr, nullptr,
                                   font ? &copy : nullptr);
  }
  return WideCharToMultiByte(codePage, 0, source, length, target, targetMax, nullptr, nullptr);
}

namespace {

struct Listing {
  BYTE charset;
  int capacity;
  int count;
  tag_UCSFONTENUM* next;
};

int ListFont(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM data) {
  Listing* l = reinterpret_cast<Listing*>(data);
  if (!font || font->lfCharSet != l->charset || font->lfFaceName[0] == '@') return 1;
  // Counts each match, even when the list is full or absent, so the total tells the caller how
  // large a list to provide.
  ++l->count;
  if (l->count <= l->capacity && l->next) {
    std::memset(l->next, 0, sizeof *l->next);
    l->next->lf = *font;
    l->next->dwFontType = fontType;
    ++l->next;
  }
  // A nonzero value keeps the enumeration going; the count would be too low if it stopped at a
  // full list.
  return 1;
}

}  // namespace

// Without the module the return value is the number of matches, not of records written: with a
// capacity of 2 and 5 matching fonts the list gets 2 and the answer is 5. Callers must limit their
// loops to the capacity. With the module only three character sets are supported, and any other
// gives 0.
int UCSFindFonts(BYTE charset, int capacity, tag_UCSFONTENUM* list) {
  TryLoad();
  if (g.inUse) {
    DWORD flag;
    switch (charset) {
      case SYMBOL_CHARSET:
        flag = 0x1000;
        break;
      case ANSI_CHARSET:
        flag = 0x400;
        break;
      case SHIFTJIS_CHARSET:
        flag = 0x800;
        break;
      default:
        return 0;
    }
    return E().findFonts(5, 0, 0, 1, 0, 0, flag, 0, 0, 0, capacity, list);
  }
  // A null list forces the capacity to 0, so a call that only counts writes nothing.
  Listing listing{charset, list ? capacity : 0, 0, list};
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  LOGFONTA all{};
  all.lfCharSet = charset;
  EnumFontFamiliesExA(screen, &all, ListFont, reinterpret_cast<LPARAM>(&listing), 0);
  ReleaseDC(nullptr, screen);
  return listing.count;
}

// An output that is null is skipped. Each of the others needs room for 32 units, whatever the
// length of the name.
void UCSGetMvSpecialFont(WCHAR* unitMark, WCHAR* japanesePunctuation, WCHAR* westernPunctuation, WCHAR* latin) {
  constexpr int kFaceUnits = 32;
  TryLoad();
  WCHAR* const outputs[] = {unitMark, japanesePunctuation, westernPunctuation, latin};
  if (g.inUse) {
    const int kinds[] = {2, 4, 10, 0};
    for (int i = 0; i < 4; ++i) {
      if (!outputs[i]) continue;
      tag_LOGFONTU record{};
      E().getMorvFont(kinds[i], &record);
      // The face name at byte 28 in UTF-16: at most 38 units fit the
      // record, and the copy takes at most 32 of them.
      constexpr size_t kFaceTailBytes = sizeof record - offsetof(LOGFONTA, lfFaceName);
      // The extra zero unit at the end keeps the name terminated even if the module fills the
      // record completely.
      WCHAR face[kFaceTailBytes / sizeof(WCHAR) + 1] = {};
      std::memcpy(face, reinterpret_cast<const BYTE*>(&record) + offsetof(LOGFONTA, lfFaceName), kFaceTailBytes);
      // The copy pads a short name with zeros up to 32 units, which is why the full size is
      // needed. A longer name is cut to 31 units and the terminator set below.
      wcsncpy(outputs[i], face, kFaceUnits);
      outputs[i][kFaceUnits - 1] = 0;
    }
    return;
  }
  const char16_t* const defaults[] = {u"MorvUnitMark", u"MorvWabunMark", u"MorvOubunMark", u"Times New Roman"};
  for (int i = 0; i < 4; ++i) {
    if (outputs[i]) wcscpy(outputs[i], reinterpret_cast<const WCHAR*>(defaults[i]));
  }
}

// The first member found sets the flag, whatever its type. Returning 0 stops the enumeration as
// soon as one TrueType or OpenType font is seen, and VerticalFaceTest reads that 0 as "do not
// swap"; 1 goes on to the next font.
int EnumTTFontFamExProc(const LOGFONTA*, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data) {
  if (int* found = reinterpret_cast<int*>(data)) *found = 1;
  if (fontType & TRUETYPE_FONTTYPE) return 0;
  if (metrics) {
    const DWORD flags = reinterpret_cast<const NEWTEXTMETRICA*>(metrics)->ntmFlags;
    if (flags & (0x20000 | 0x40000)) return 0;
  }
  return 1;
}

// Fonts are counted first and listed second. The number may change between the two calls, so the
// loop is limited both by what was listed and by the size of the array.
int bCheckFontName(const char* name) {
  if (!name) return 0;
  const int count = UCSFindFonts(SHIFTJIS_CHARSET, 0, nullptr);
  if (count <= 0) return 0;
  std::unique_ptr<tag_UCSFONTENUM[]> fonts(new (std::nothrow) tag_UCSFONTENUM[count]());
  if (!fonts) return 0;
  const int listed = UCSFindFonts(SHIFTJIS_CHARSET, count, fonts.get());
  for (int i = 0; i < listed && i < count; ++i) {
    const char* face = fonts[i].lf.lfFaceName;
    const size_t n = strnlen(face, sizeof fonts[i].lf.lfFaceName);
    // Compares only as many characters as the installed face has, so "ABC Gothic Bold" matches an
    // installed "ABC Gothic" but "ABC" does not. An empty face is skipped, because comparing zero
    // characters would match any name.
    if (n > 0 && std::strncmp(face, name, n) == 0) return 1;
  }
  return 0;
}
