// The library's own resources as the generator tools/mkres writes them from
// their text sources (tools/data/ui_resources.txt): pictures (bitmaps,
// icons and cursors) and strings, found by name or number as Windows finds
// a module's resources.
#ifndef QUIB_PLATFORM_CORE_WIN_RESOURCE_TABLE_H
#define QUIB_PLATFORM_CORE_WIN_RESOURCE_TABLE_H

#include <cstddef>
#include <cstdint>

namespace quibres {

enum class PictureKind : uint8_t { kBitmap = 1, kIcon = 2, kCursor = 3 };

// Palette values besides 0x00RRGGBB: a pixel that shows what lies under
// the icon or cursor, and one that inverts it (cursors only).
constexpr uint32_t kTransparent = 0xFF000000u;
constexpr uint32_t kInverted = 0xFE000000u;

// The rows hold offsets into the table's arrays rather than pointers, so
// that the tables need no relocation when the library loads.
struct Picture {
  PictureKind kind;
  uint32_t nameAt;   // in the table's names; 0 (an empty name) for a numbered picture
  uint16_t id;       // 0 for a named picture
  uint16_t cellWidth;
  uint16_t cellHeight;
  uint16_t cells;    // side by side: the picture is cellWidth * cells wide
  int16_t hotX;      // cursors
  int16_t hotY;
  uint32_t paletteAt;  // in the table's palettes
  uint16_t colours;
  // In the table's pixels: one palette index per pixel, rows from the top.
  uint32_t pixelsAt;

  int Width() const { return cellWidth * cells; }
  int Height() const { return cellHeight; }
};

struct String {
  uint16_t id;
  uint32_t textAt;  // in the table's texts, zero-ended
};

struct Table {
  const Picture* pictures;
  size_t pictureCount;
  const String* strings;  // by rising number
  size_t stringCount;
  const char* names;
  const uint32_t* palettes;
  const unsigned char* pixels;
  const char16_t* texts;

  const char* Name(const Picture& p) const { return names + p.nameAt; }
  uint32_t At(const Picture& p, int x, int y) const {
    return palettes[p.paletteAt + pixels[p.pixelsAt + y * p.Width() + x]];
  }
  const char16_t* Text(const String& s) const { return texts + s.textAt; }
};

// The core library's resources.
extern const Table kLibrary;

}  // namespace quibres

#endif  // QUIB_PLATFORM_CORE_WIN_RESOURCE_TABLE_H
