// Bitmaps and window regions of the user interface: gradation bitmaps,
// pictures read from BMP files and turned by right angles, background
// bitmaps tiled with a picture, and regions made from mask bitmaps. The
// bitmaps and regions they return are the caller's.
#ifndef QUIB_UI_UI_BITMAP_H
#define QUIB_UI_UI_BITMAP_H

#include <vector>

#include "common/nsio.h"
#include "common/win_type.h"
#include "platform/win_define.h"

// The host's file manager through which the pictures of the user interface
// are read, as every file of the library is; without one no file is read.
// Set by whoever drives the interface, read on its thread.
void SetUIFileManager(NSIO_MNG* mng, NSIO_FLAG flag);
// The file manager set, null when none; its flag in *flag.
NSIO_MNG* GetUIFileManager(NSIO_FLAG* flag);

// 1 when the device has 9 or more bits per pixel.
int IsHicolorEnv(HDC dc);

// A width x height bitmap of a gradation from colour2 toward colour1 along
// the rows (vertical) or columns, in one of five shapes (type 0 to 4);
// null on a display of 8 bits or fewer.
HBITMAP CreateGradationBitmap(HDC dc, int width, int height, COLORREF colour1, COLORREF colour2, int vertical,
                              int type);

// A bitmap of the BMP file at `path` turned by `angle` degrees (0, 90, 180,
// 270; another angle leaves it unturned). Null for a missing, short or
// malformed file: the header must agree with the data (a known bit count
// without compression, positive sizes, at most 2^bits colours, the pixels
// after the colour table, every row present).
HBITMAP load_bitmap(HDC dc, const char* path, int angle);

// Turns a picture: `info` (its header and colour table) gets the new
// width, height and image size, and `*pixels` (new[]-made, `length` bytes)
// is replaced by a new[]-made buffer of the turned rows. 1 on success or
// for angle 0; 0, with both unchanged, for another angle than 90, 180 and
// 270, a bad header or too few pixels.
int rotate_bitmapinfo(BITMAPINFO* info, BYTE** pixels, int angle, DWORD length);

// A width x height bitmap tiled with the file's picture from the corner
// that matches the angle; null for a tile that cannot be read or has no
// size.
HBITMAP CreateBackGroundBitmap(HDC dc, int width, int height, const char* path, int angle);

// The region of a mask bitmap's clear pixels (value 0), one pixel right of
// and below the bitmap, with a one-pixel border round the whole with
// `withFrame`; 0 on failure.
HRGN createRgnFromBMP(HDC dc, HBITMAP bitmap, int withFrame);

// The rectangles createRgnFromBMP makes of a picture's bits (rows of
// `rowBytes`, from the top unless `bottomUp`): by columns for a picture
// higher than wide, else by rows with runs merged downward (8 bits and
// more); one empty rectangle when nothing is clear.
std::vector<RECT> RegionRecordsFromBits(BYTE* bits, int width, int height, int rowBytes, int bitsPerPixel,
                                        bool bottomUp, bool withFrame);

// 1 when every pixel of the span of the row is clear (its first byte 0),
// and then marks the span used; 0 at once for 1 and 4 bits per pixel.
int scan_v(BYTE* row, int start, int end, int bitsPerPixel);

#endif  // QUIB_UI_UI_BITMAP_H
