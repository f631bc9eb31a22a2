// A stand-in text-drawing module for the text layer's tests, built as
// MVTEX.DLL in a folder of its own. It exports the 22 entries (the two
// bound by ordinal as ordinal_105 and ordinal_106) and "TXIDrawTextQB";
// built with FAKE_TXI_NO_106 it lacks ordinal_106. Each entry notes its
// name in the control block and answers something recognisable: widths of
// 10 (or 11 through ordinal 106) per unit and a height of 20.
#include "modules/fake_txi/fake_txi.h"

#include <cstdio>
#include <cstring>

#include "ui/ucs_text.h"
#include "ui/ucs_text_module.h"

// C linkage keeps each name unmangled, so a lookup by plain entry name finds it. The visibility
// attribute exports it even when the module is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Static storage starts it all zero, so `vertical` reports 0 until a test sets it, and the counts
// run on until a test clears them.
FakeTxiControl g_control;
// Only the addresses of these two are used, as non-null handles that differ from each other.
int g_context;
int g_font;

// Passing no count stores 0 in `lastCount`, so a test must read a draw's count before another
// noting entry runs. The constant 1 doubles as the answer of the entries that return this call.
int Note(const char* entry, int count = 0) {
  std::snprintf(g_control.lastEntry, sizeof g_control.lastEntry, "%s", entry);
  ++g_control.calls;
  g_control.lastCount = count;
  return 1;
}

}  // namespace

FAKE_EXPORT FakeTxiControl* FakeTxiControlBlock() { return &g_control; }

FAKE_EXPORT void* TXICreateDC(tag_TXIDCDESC* descriptor) {
  Note("TXICreateDC");
  g_control.descriptorHandle = descriptor->hdc;
  return &g_context;
}
FAKE_EXPORT int TXIDeleteDC(void*) { return Note("TXIDeleteDC"); }
// Writes into the caller's record, so a test can tell that the entry really received that record.
FAKE_EXPORT int TXIGetSystemDC(tag_TXIDCDESC* descriptor) {
  descriptor->dw20 = 7;
  return Note("TXIGetSystemDC");
}
FAKE_EXPORT HDC TXIGetWinDC(void*) {
  Note("TXIGetWinDC");
  return nullptr;
}
// Reads only the size and option records, and both must be non-null. Each call answers the same
// handle, so two fonts cannot be told apart by it.
FAKE_EXPORT void* TXINewTextFont(void*, int, tag_LOGFONTU*, tag_TXIFONTOPT* option, tag_TXIFONTSIZE* size, int,
                                 int, int) {
  Note("TXINewTextFont");
  g_control.heightAsked = size->dwHeight;
  g_control.verticalAsked = option->bVertical;
  return &g_font;
}
FAKE_EXPORT int TXIDeleteTextFont(void*, void*) { return Note("TXIDeleteTextFont"); }
FAKE_EXPORT void* TXISelectTextFont(void*, void*) {
  Note("TXISelectTextFont");
  return &g_font;
}
// Does not go through Note, so this query leaves `lastEntry`, `calls` and `lastCount` as the entry
// before it set them.
FAKE_EXPORT int TXIGetTextFont(void*, int, int, tag_TXIFONTINFO* info, int, int, int, int) {
  info->bVertical = static_cast<DWORD>(g_control.vertical);
  return 1;
}
// Sets the height alone; the other metrics keep what the caller had there.
FAKE_EXPORT int TXIGetTextMetrics(void*, int, int, TEXTMETRICA* metrics) {
  metrics->tmHeight = 20;
  return Note("TXIGetTextMetrics");
}
FAKE_EXPORT COLORREF TXISetTextColor(void*, COLORREF) {
  Note("TXISetTextColor");
  return 0;
}
FAKE_EXPORT COLORREF TXISetTextBkColor(void*, COLORREF) {
  Note("TXISetTextBkColor");
  return 0;
}
FAKE_EXPORT int TXISetTextBkMode(void*, int) { return Note("TXISetTextBkMode"); }
FAKE_EXPORT int TXIDrawText(void*, int, int, UINT, const RECT*, LPCWSTR, int count, const INT*, int, int) {
  return Note("TXIDrawText", count);
}
FAKE_EXPORT int TXIDrawTextQB(void*, int, int, UINT, const RECT*, LPCWSTR, int count, const INT*, int, int) {
  return Note("TXIDrawTextQB", count);
}
FAKE_EXPORT int ordinal_105(void*, int, int, UINT, const RECT*, LPCWSTR, int count, const INT*, int, int) {
  return Note("ordinal_105", count);
}
// Three units measure 30 by 20 here and 33 by 20 through ordinal_106, so the width alone shows
// which entry the caller was bound to.
FAKE_EXPORT int TXIGetTextBBox(void*, int, int, LPCWSTR, int count, int, int, int, SIZE* size, int) {
  size->cx = 10 * count;
  size->cy = 20;
  return Note("TXIGetTextBBox", count);
}
#ifndef FAKE_TXI_NO_106
FAKE_EXPORT int ordinal_106(void*, int, int, LPCWSTR, int count, int, int, int, SIZE* size, int) {
  size->cx = 11 * count;
  size->cy = 20;
  return Note("ordinal_106", count);
}
#endif
// Converts nothing: the output buffer stays untouched and the input length comes back as the
// result, even a negative one.
FAKE_EXPORT int TXIMultiByteToWideChar(UINT codePage, DWORD, LPCSTR, int length, LPWSTR, int, tag_LOGFONTU*, UINT) {
  g_control.codePage = codePage;
  Note("TXIMultiByteToWideChar");
  return length;
}
FAKE_EXPORT int TXIWideCharToMultiByte(UINT codePage, DWORD, LPCWSTR, int length, LPSTR, int, LPCSTR, LPBOOL,
                                       tag_LOGFONTU*) {
  g_control.codePage = codePage;
  Note("TXIWideCharToMultiByte");
  return length;
}
// Only the last digit of `kind` reaches the name: 12 gives "FakeFace2". `kind` must not be
// negative, or the character falls below '0'.
FAKE_EXPORT int TXIGetMorvFont(int kind, tag_LOGFONTU* font) {
  char16_t name[] = u"FakeFace0";
  name[8] = static_cast<char16_t>(u'0' + kind % 10);
  // Byte 28 is where the face name starts in the Win32 LOGFONT layout, after five 4-byte and eight
  // 1-byte fields. The copy includes the terminator.
  std::memcpy(reinterpret_cast<unsigned char*>(font) + 28, name, sizeof name);
  return Note("TXIGetMorvFont");
}
// Reports three fonts without touching the enumeration record, so a caller learns a number but
// gets no font data.
FAKE_EXPORT int TXIFindFonts(int, int, int, int, int, int, DWORD flag, int, int, int, int, tag_UCSFONTENUM*) {
  g_control.findFlag = flag;
  Note("TXIFindFonts");
  return 3;
}
FAKE_EXPORT UINT TXISetTextAlign(void*, UINT) { return static_cast<UINT>(Note("TXISetTextAlign")); }
FAKE_EXPORT int TXISetWinDC(void*, HDC) { return Note("TXISetWinDC"); }
