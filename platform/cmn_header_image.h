// The 128-byte common header that starts the dictionary files and the user
// interface's data files: one layout for both libraries.
//
// Image (the only multi-byte field is the carried one, kept as bytes):
//   0   8  file id, ASCII, NUL-padded ("DIC" in every dictionary file)
//   8   8  file detail, ASCII, NUL-padded
//  16   2  reserved
//  18   1  dictionary id
//  19   1  version
//  20   1  batch (lot) number
//  21   3  creation date, packed BCD: year % 100, month, day
//  24   7  reserved
//  31   1  header mark, 1 when written
//  32   8  carried field: kept by a reader, written back unchanged
//  40  20  reserved
//  60   4  format mark 19 89 02 22
//  64  64  comment, 8-bit text, NUL-padded (may fill the field)
#ifndef QUIB_PLATFORM_CMN_HEADER_IMAGE_H
#define QUIB_PLATFORM_CMN_HEADER_IMAGE_H

#include <cstddef>

#include "common/win_type.h"

constexpr size_t kCmnImageSize = 128;
constexpr size_t kCmnImageIdSize = 8;
constexpr size_t kCmnImageCommentSize = 64;
constexpr size_t kCmnImageCommentAt = 64;

struct CmnHeaderFields {
  BYTE fileId[kCmnImageIdSize];
  BYTE detail[kCmnImageIdSize];
  BYTE dicId;
  BYTE version;
  BYTE batch;
  BYTE date[3];
  BYTE carried[8];
  BYTE mark[4];  // bytes 60-63 as read
  BYTE comment[kCmnImageCommentSize];
};

// The fields of an image (bytes 16-17, 24-31 and 40-59 are not kept).
void ReadCmnHeaderImage(const BYTE* image, CmnHeaderFields* fields);
// The image of the fields: reserved bytes zero, the header mark 1, the
// format mark whatever the fields hold.
void WriteCmnHeaderImage(const CmnHeaderFields& fields, BYTE* image);
// 1 when the fields hold the format mark 19 89 02 22.
int HasCmnFormatMark(const CmnHeaderFields& fields);
// Packed BCD of a value of 0 to 99.
BYTE CmnHeaderBcd(DWORD value);

#endif  // QUIB_PLATFORM_CMN_HEADER_IMAGE_H
