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

struct Picture {
  PictureKind kind;
  const char* name;  // null for a numbered picture
  uint16_t id;       // 0 for a named picture
  uint16_t cellWidth;
  uint16_t cellHeight;
  uint16_t cells;    // side by side: the picture is cellWidth * cells wide
  int16_t hotX;      // cursors
  int16_t hotY;
  const uint32_t* palette;
  uint16_t colours;
  // One palette index per pixel, rows from the top.
  const unsigned char* pixels;

  int Width() const { return cellWidth * cells; }
  int Height() const { return cellHeight; }
  uint32_t At(int x, int y) const { return palette[pixels[y * Width() + x]]; }
};

struct String {
  uint16_t id;
  const char16_t* text;
};

struct Table {
  const Picture* pictures;
  size_t pictureCount;
  const String* strings;  // by rising number
  size_t stringCount;
};

// The core library's resources.
extern const Table kLibrary;

}  // namespace quibres

#endif  // QUIB_PLATFORM_CORE_WIN_RESOURCE_TABLE_H
