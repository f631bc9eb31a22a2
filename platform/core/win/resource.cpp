// The library's own resources: bitmaps, icons and cursors by name or
// number and strings by number, from the table tools/mkres builds
// (resource_table.h), found as Windows finds a module's resources.
//
// The core is the only module of the process with resources, so a
// non-null instance names it. A null instance names the system for
// bitmaps, icons and cursors (only the system cursors exist, gdi.cpp) and
// the library for strings and FindResourceA.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/win/layer.h"
#include "platform/core/win/resource_table.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/winnls.h"

namespace quibwin {

namespace {

// The table in use: the library's, or a test's (set before any lookup).
const quibres::Table* g_table = &quibres::kLibrary;

// A resource name: a number (MAKEINTRESOURCE, or "#123") or a name.
struct Name {
  bool numbered = false;
  unsigned id = 0;
  const char* text = nullptr;
};

bool ParseName(LPCSTR name, Name* out) {
  if (!name) return false;
  if (IS_INTRESOURCE(name)) {
    out->numbered = true;
    out->id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
    return out->id != 0;
  }
  if (name[0] == '#') {
    char* end = nullptr;
    const unsigned long v = std::strtoul(name + 1, &end, 10);
    if (end == name + 1 || *end != 0 || v == 0 || v > 0xFFFF) return false;
    out->numbered = true;
    out->id = static_cast<unsigned>(v);
    return true;
  }
  out->text = name;
  return *name != 0;
}

const quibres::Picture* FindPicture(quibres::PictureKind kind, LPCSTR name) {
  Name n;
  if (!ParseName(name, &n)) return nullptr;
  for (size_t i = 0; i < g_table->pictureCount; ++i) {
    const quibres::Picture& p = g_table->pictures[i];
    if (p.kind != kind) continue;
    if (n.numbered ? p.id == n.id : (p.nameAt != 0 && strcasecmp(g_table->Name(p), n.text) == 0)) return &p;
  }
  return nullptr;
}

// The text of a string, or null.
const char16_t* FindString(UINT id) {
  size_t lo = 0, hi = g_table->stringCount;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (g_table->strings[mid].id < id) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < g_table->stringCount && g_table->strings[lo].id == id ? g_table->Text(g_table->strings[lo]) : nullptr;
}

uint32_t Opaque(uint32_t v) { return v == quibres::kTransparent || v == quibres::kInverted ? 0 : v; }

std::shared_ptr<Bitmap> ColourImage(const quibres::Picture& p) {
  auto b = std::make_shared<Bitmap>(p.Width(), p.Height(), 32);
  for (int y = 0; y < p.Height(); ++y) {
    uint32_t* row = b->Row(y);
    for (int x = 0; x < p.Width(); ++x) row[x] = Opaque(g_table->At(p, x, y));
  }
  b->MarkDirty();
  return b;
}

// The AND mask of an icon or cursor: white where the screen shows through
// (transparent and inverted pixels), black where the picture covers it.
std::shared_ptr<Bitmap> MaskImage(const quibres::Picture& p) {
  auto b = std::make_shared<Bitmap>(p.Width(), p.Height(), 1);
  for (int y = 0; y < p.Height(); ++y) {
    uint32_t* row = b->Row(y);
    for (int x = 0; x < p.Width(); ++x) {
      const uint32_t v = g_table->At(p, x, y);
      row[x] = v == quibres::kTransparent || v == quibres::kInverted ? 0xFFFFFF : 0;
    }
  }
  b->MarkDirty();
  return b;
}

// The XOR image of a monochrome cursor: white where it inverts the screen
// or is white, black elsewhere.
std::shared_ptr<Bitmap> CursorImage(const quibres::Picture& p) {
  auto b = std::make_shared<Bitmap>(p.Width(), p.Height(), 32);
  for (int y = 0; y < p.Height(); ++y) {
    uint32_t* row = b->Row(y);
    for (int x = 0; x < p.Width(); ++x) {
      const uint32_t v = g_table->At(p, x, y);
      row[x] = v == quibres::kInverted ? 0xFFFFFF : Opaque(v);
    }
  }
  b->MarkDirty();
  return b;
}

HANDLE NewBitmap(const quibres::Picture& p) {
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kBitmap;
  o->bitmap = ColourImage(p);
  return L().objects.Add(Kind::kBitmap, std::move(o));
}

HANDLE NewIcon(const quibres::Picture& p, bool cursor) {
  auto o = std::make_unique<GdiObject>();
  o->kind = Kind::kIcon;
  o->isIcon = cursor ? 0 : 1;
  o->hotspot = POINT{p.hotX, p.hotY};
  o->bitmap = cursor ? CursorImage(p) : ColourImage(p);
  o->mask = MaskImage(p);
  return L().objects.Add(Kind::kIcon, std::move(o));
}

// ---------------------------------------------------------------------------
// The data FindResourceA and LockResource give, built once per resource and
// kept for the life of the process as a module's resources are; resource
// calls may come from any thread, so one lock guards the store.

struct Found {
  UINT type = 0;
  const quibres::Picture* picture = nullptr;
  UINT block = 0;  // strings: the block of sixteen (number / 16 + 1)
  std::vector<BYTE> data;
  bool built = false;
};

std::mutex g_foundLock;
std::map<std::pair<UINT, uintptr_t>, std::unique_ptr<Found>>& FoundStore() {
  static auto* store = new std::map<std::pair<UINT, uintptr_t>, std::unique_ptr<Found>>();
  return *store;
}

void Put16(std::vector<BYTE>* out, unsigned v) {
  out->push_back(static_cast<BYTE>(v));
  out->push_back(static_cast<BYTE>(v >> 8));
}
void Put32(std::vector<BYTE>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutHeader(std::vector<BYTE>* out, int width, int height, int bitCount, uint32_t colours) {
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bitCount));
  Put32(out, 0);  // BI_RGB
  Put32(out, static_cast<uint32_t>(((width * bitCount + 31) / 32) * 4 * height));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, colours);
  Put32(out, 0);
}

// A bitmap resource: a packed DIB of 24 bits per pixel, rows from the bottom.
void BuildBitmap(const quibres::Picture& p, std::vector<BYTE>* out) {
  PutHeader(out, p.Width(), p.Height(), 24, 0);
  const int stride = ((p.Width() * 24 + 31) / 32) * 4;
  for (int y = p.Height() - 1; y >= 0; --y) {
    const size_t start = out->size();
    for (int x = 0; x < p.Width(); ++x) {
      const uint32_t v = Opaque(g_table->At(p, x, y));
      out->push_back(static_cast<BYTE>(v));
      out->push_back(static_cast<BYTE>(v >> 8));
      out->push_back(static_cast<BYTE>(v >> 16));
    }
    out->resize(start + static_cast<size_t>(stride), 0);
  }
}

// An icon or cursor resource: (a cursor's hot spot, two words, then) a DIB
// of twice the height: the XOR image (32 bits, rows from the bottom), then
// the 1-bit AND mask.
void BuildIcon(const quibres::Picture& p, bool cursor, std::vector<BYTE>* out) {
  if (cursor) {
    Put16(out, static_cast<unsigned>(p.hotX));
    Put16(out, static_cast<unsigned>(p.hotY));
  }
  const int w = p.Width(), h = p.Height();
  PutHeader(out, w, 2 * h, 32, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t v = g_table->At(p, x, y);
      Put32(out, v == quibres::kInverted ? 0xFFFFFF : Opaque(v));
    }
  }
  const int maskStride = ((w + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<BYTE> row(static_cast<size_t>(maskStride), 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = g_table->At(p, x, y);
      if (v == quibres::kTransparent || v == quibres::kInverted) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
    out->insert(out->end(), row.begin(), row.end());
  }
}

// A string block: sixteen counted UTF-16 strings (a count, then that many
// units), an absent one with count 0.
void BuildStrings(UINT block, std::vector<BYTE>* out) {
  for (UINT i = 0; i < 16; ++i) {
    const char16_t* text = FindString((block - 1) * 16 + i);
    size_t n = 0;
    while (text && text[n]) ++n;
    Put16(out, static_cast<unsigned>(n));
    for (size_t k = 0; k < n; ++k) Put16(out, text[k]);
  }
}

}  // namespace

namespace testing {
void SetResources(const quibres::Table* table) { g_table = table ? table : &quibres::kLibrary; }
}  // namespace testing

// A cursor of the library's resources (a non-null instance); the system
// cursors are gdi.cpp's.
HCURSOR LibraryCursor(LPCSTR name) {
  if (!OnOwnerThread()) return nullptr;
  const quibres::Picture* p = FindPicture(quibres::PictureKind::kCursor, name);
  return p ? NewIcon(*p, true) : nullptr;
}

}  // namespace quibwin

using namespace quibwin;

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  if (!instance || !OnOwnerThread()) return nullptr;
  const quibres::Picture* p = FindPicture(quibres::PictureKind::kBitmap, name);
  return p ? static_cast<HBITMAP>(NewBitmap(*p)) : nullptr;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (!instance || !OnOwnerThread()) return nullptr;
  const quibres::Picture* p = FindPicture(quibres::PictureKind::kIcon, name);
  return p ? static_cast<HICON>(NewIcon(*p, false)) : nullptr;
}

// Pictures of the library only; a file is never read here (the library
// reads files through the host's file manager, which this call lacks).
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if ((flags & LR_LOADFROMFILE) || !OnOwnerThread()) return nullptr;
  HANDLE image = nullptr;
  UINT copyType = type;
  switch (type) {
    case IMAGE_BITMAP:
      image = LoadBitmapA(instance, name);
      break;
    case IMAGE_ICON:
      image = LoadIconA(instance, name);
      break;
    case IMAGE_CURSOR:
      image = LoadCursorA(instance, name);
      break;
    default:
      return nullptr;
  }
  if (!image || (cx <= 0 && cy <= 0)) return image;
  // An asked size other than the picture's: a scaled copy.
  HANDLE scaled = CopyImage(image, copyType, cx, cy, 0);
  if (type == IMAGE_BITMAP) {
    DeleteObject(image);
  } else if (instance) {
    DestroyIcon(static_cast<HICON>(image));
  }
  return scaled;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const char16_t* s = FindString(id);
  if (!s || !s[0]) return 0;
  int units = 0;
  while (s[units]) ++units;
  const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(s), units, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return 0;
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(s), units, text.data(), n, nullptr, nullptr);
  // At most size - 1 bytes, never half of a two-byte character.
  size_t keep = 0;
  while (keep < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[keep]);
    const size_t len = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && keep + 1 < text.size() ? 2 : 1;
    if (keep + len > static_cast<size_t>(size - 1)) break;
    keep += len;
  }
  std::memcpy(buffer, text.data(), keep);
  buffer[keep] = 0;
  return static_cast<int>(keep);
}

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
  if (!IS_INTRESOURCE(type)) return nullptr;
  const UINT t = static_cast<UINT>(reinterpret_cast<uintptr_t>(type));
  const quibres::Picture* picture = nullptr;
  UINT block = 0;
  switch (t) {
    case 2:  // RT_BITMAP
      picture = FindPicture(quibres::PictureKind::kBitmap, name);
      break;
    case 1:  // RT_CURSOR
      picture = FindPicture(quibres::PictureKind::kCursor, name);
      break;
    case 3:  // RT_ICON
      picture = FindPicture(quibres::PictureKind::kIcon, name);
      break;
    case 6: {  // RT_STRING: block n holds the strings (n - 1) * 16 to n * 16 - 1
      Name n;
      if (!ParseName(name, &n) || !n.numbered) return nullptr;
      block = n.id;
      bool any = false;
      for (UINT i = 0; i < 16 && !any; ++i) any = FindString((block - 1) * 16 + i) != nullptr;
      if (!any) return nullptr;
      break;
    }
    default:
      return nullptr;
  }
  if (!picture && !block) return nullptr;
  std::lock_guard<std::mutex> guard(g_foundLock);
  const uintptr_t key = picture ? reinterpret_cast<uintptr_t>(picture) : block;
  std::unique_ptr<Found>& slot = FoundStore()[{t, key}];
  if (!slot) {
    slot = std::make_unique<Found>();
    slot->type = t;
    slot->picture = picture;
    slot->block = block;
  }
  return reinterpret_cast<HRSRC>(slot.get());
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  std::lock_guard<std::mutex> guard(g_foundLock);
  Found* f = reinterpret_cast<Found*>(resource);
  if (!f->built) {
    if (f->type == 2) BuildBitmap(*f->picture, &f->data);
    if (f->type == 1 || f->type == 3) BuildIcon(*f->picture, f->type == 1, &f->data);
    if (f->type == 6) BuildStrings(f->block, &f->data);
    f->built = true;
  }
  return f->data.data();
}

LPVOID LockResource(HGLOBAL resource) { return resource; }
