// The clipboard: an in-process store of movable blocks by format, shown to
// other programs as the X11 CLIPBOARD selection (UTF-8 text for the text
// formats, text/rtf for the registered "Rich Text Format") when there is a
// display; without one the store is all there is.
#include <cstring>
#include <map>
#include <string>

#include "platform/core/win/display.h"
#include "platform/core/win/layer.h"
#include "platform/winnls.h"

namespace {

// State behind all the clipboard calls here. Blocks that callers set live in data, converted or
// imported text lives in foreign, and handles from both maps stay the clipboard's to free. A
// session opens, optionally empties and sets, then closes, and the close publishes what changed. A
// read looks in data first, then converts between the two text formats, then asks the display.
struct Clipboard {
  bool open = false;
  // Set by EmptyClipboard and SetClipboardData and cleared on open. CloseClipboard publishes only
  // when it is set, so a session that just reads does not take the selection from another program.
  bool changed = false;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> data;     // blocks the clipboard owns
  std::map<UINT, HANDLE> foreign;  // blocks made from another program's text
};

// Process-wide, as the clipboard is; used on the windows' thread only.
Clipboard& Board() {
  static Clipboard* board = new Clipboard;
  return *board;
}

// Null entries are skipped because SetClipboardData stores the handle it is given, null included.
// Clearing the map keeps a freed handle from being found again.
void FreeAll(std::map<UINT, HANDLE>* blocks) {
  for (auto& entry : *blocks) {
    if (entry.second) GlobalFree(entry.second);
  }
  blocks->clear();
}

// Copies a block's text without its terminator; unit is the character size in bytes, 1 or 2. A
// block that cannot be locked gives an empty string.
std::string BlockBytes(HANDLE h, size_t unit) {
  std::string out;
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return out;
  size_t size = GlobalSize(h);
  // Up to the terminator of the text.
  size_t n = 0;
  // The bound stops the scan at the block's end when there is no terminator. With unit 2 the bytes
  // 41 00 00 00 stop at n = 2: both bytes of a character must be zero to end the text.
  while (n + unit <= size) {
    bool zero = true;
    for (size_t k = 0; k < unit; ++k) zero &= p[n + k] == 0;
    if (zero) break;
    n += unit;
  }
  out.assign(p, n);
  GlobalUnlock(h);
  return out;
}

HANDLE MakeBlock(const void* bytes, size_t n, size_t terminator) {
  // GHND zero-fills the block, so the terminator bytes after the copied text are already in place.
  HGLOBAL h = GlobalAlloc(GHND, n + terminator);
  if (!h) return nullptr;
  if (void* p = GlobalLock(h)) {
    memcpy(p, bytes, n);
    GlobalUnlock(h);
  }
  return h;
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  // The first call only measures and the second fills the resized string.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

UINT RichTextFormat() { return RegisterClipboardFormatA("Rich Text Format"); }

}  // namespace

using namespace quibwin;

BOOL OpenClipboard(HWND owner) {
  if (!OnOwnerThread()) return 0;
  Clipboard& c = Board();
  if (c.open) return 0;
  // A null owner is accepted, but any other handle must be a live window.
  if (owner && !W(owner)) return 0;
  EnsureMode();
  c.open = true;
  c.changed = false;
  c.owner = owner;
  // Handles handed out from foreign end here, so a caller may use them only until the next open or
  // EmptyClipboard. The next read then fetches the selection afresh.
  FreeAll(&c.foreign);
  return 1;
}

BOOL EmptyClipboard() {
  if (!OnOwnerThread()) return 0;
  Clipboard& c = Board();
  if (!c.open) return 0;
  FreeAll(&c.data);
  FreeAll(&c.foreign);
  c.changed = true;
  return 1;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!OnOwnerThread()) return nullptr;
  Clipboard& c = Board();
  if (!c.open || format == 0) return nullptr;
  auto it = c.data.find(format);
  // Setting the same handle again must not free it, or the map would keep a dead block. The
  // clipboard owns the new block from here on.
  if (it != c.data.end() && it->second && it->second != data) GlobalFree(it->second);
  c.data[format] = data;
  c.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!OnOwnerThread()) return nullptr;
  Clipboard& c = Board();
  if (!c.open) return nullptr;
  auto it = c.data.find(format);
  // An entry wins even when its handle is null; conversion is tried only for a format with no
  // entry.
  if (it != c.data.end()) return it->second;
  if (format == CF_UNICODETEXT) {
    // 8-bit text converts as Windows converts it.
    auto narrow = c.data.find(CF_TEXT);
    if (narrow != c.data.end() && narrow->second) {
      std::string bytes = BlockBytes(narrow->second, 1);
      // One UTF-16 unit per byte is enough room, since a byte never decodes to more than one unit.
      std::u16string wide(bytes.size(), 0);
      int n = bytes.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                      wide.data(), static_cast<int>(wide.size()));
      wide.resize(static_cast<size_t>(n > 0 ? n : 0));
      // Sizes are in bytes: three characters make 6 bytes of text and 2 of terminator.
      return c.foreign[format] = MakeBlock(wide.data(), wide.size() * 2, 2);
    }
  }
  if (format == CF_TEXT) {
    auto wideIt = c.data.find(CF_UNICODETEXT);
    if (wideIt != c.data.end() && wideIt->second) {
      std::string bytes = BlockBytes(wideIt->second, 2);
      std::u16string wide(reinterpret_cast<const WCHAR*>(bytes.data()), bytes.size() / 2);
      std::string narrow(wide.size() * 2 + 1, 0);
      int n = wide.empty() ? 0 : WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                                     narrow.data(), static_cast<int>(narrow.size()), nullptr, nullptr);
      narrow.resize(static_cast<size_t>(n > 0 ? n : 0));
      return c.foreign[format] = MakeBlock(narrow.data(), narrow.size(), 1);
    }
  }
  // Another program's text, from the display's selection.
  Layer& l = L();
  // The display is asked only when the store is empty, so own data and another program's text are
  // never mixed.
  if (!l.display || !c.data.empty() || (format != CF_UNICODETEXT && format != CF_TEXT)) return nullptr;
  auto cached = c.foreign.find(format);
  // Repeated reads in one session share a block, which keeps the earlier handle valid.
  if (cached != c.foreign.end()) return cached->second;
  std::string utf8;
  if (!l.display->ReadClipboardText(&utf8)) return nullptr;
  std::u16string wide = Utf16(utf8);
  if (format == CF_UNICODETEXT) return c.foreign[format] = MakeBlock(wide.data(), wide.size() * 2, 2);
  std::string narrow(wide.size() * 2 + 1, 0);
  int n = wide.empty() ? 0 : WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                                                 static_cast<int>(narrow.size()), nullptr, nullptr);
  narrow.resize(static_cast<size_t>(n > 0 ? n : 0));
  return c.foreign[format] = MakeBlock(narrow.data(), narrow.size(), 1);
}

BOOL CloseClipboard() {
  if (!OnOwnerThread()) return 0;
  Clipboard& c = Board();
  if (!c.open) return 0;
  c.open = false;
  Layer& l = L();
  if (c.changed && l.display) {
    std::string utf8;
    auto wide = c.data.find(CF_UNICODETEXT);
    auto narrow = c.data.find(CF_TEXT);
    // Unicode text is preferred; CF_TEXT, which goes through the code page to UTF-16 and then to
    // UTF-8, serves only when there is no such block.
    if (wide != c.data.end() && wide->second) {
      std::string bytes = BlockBytes(wide->second, 2);
      std::u16string text(reinterpret_cast<const WCHAR*>(bytes.data()), bytes.size() / 2);
      int n = text.empty() ? 0
                           : WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                                 nullptr, nullptr);
      utf8.resize(static_cast<size_t>(n > 0 ? n : 0));
      if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
      }
    } else if (narrow != c.data.end() && narrow->second) {
      std::string bytes = BlockBytes(narrow->second, 1);
      std::u16string text(bytes.size(), 0);
      int n = bytes.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                      text.data(), static_cast<int>(text.size()));
      text.resize(static_cast<size_t>(n > 0 ? n : 0));
      int m = text.empty() ? 0
                           : WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                                 nullptr, nullptr);
      utf8.resize(static_cast<size_t>(m > 0 ? m : 0));
      if (m > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), m, nullptr, nullptr);
      }
    }
    std::string rtf;
    auto rich = c.data.find(RichTextFormat());
    if (rich != c.data.end() && rich->second) rtf = BlockBytes(rich->second, 1);
    // Also reached with both strings empty, as after EmptyClipboard with nothing set. The blocks
    // stay in data, so later sessions can still read them.
    l.display->OwnClipboard(utf8, rtf);
    l.display->Flush();
  }
  return 1;
}

// Formats and window messages draw on the same registered names, so one name gives one number for
// both.
UINT RegisterClipboardFormatA(LPCSTR name) { return RegisterWindowMessage(name); }
