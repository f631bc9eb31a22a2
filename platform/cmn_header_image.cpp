/*
 * Moves the common header between a raw byte image and a struct, field by field at fixed offsets,
 * so struct padding never reaches the image. Both directions need a buffer of the full 128 bytes,
 * as no length is checked. Reading accepts whatever bytes it finds; HasCmnFormatMark then tells
 * whether the mark that was read is the expected one.
 */
#include "platform/cmn_header_image.h"

#include <cstring>

namespace {

constexpr size_t kDetailAt = 8;
constexpr size_t kDicIdAt = 18;
constexpr size_t kVersionAt = 19;
constexpr size_t kBatchAt = 20;
constexpr size_t kDateAt = 21;
constexpr size_t kHeaderMarkAt = 31;
constexpr size_t kCarriedAt = 32;
constexpr size_t kFormatMarkAt = 60;
const BYTE kFormatMark[4] = {0x19, 0x89, 0x02, 0x22};

}  // namespace

void ReadCmnHeaderImage(const BYTE* image, CmnHeaderFields* f) {
  std::memcpy(f->fileId, image, sizeof f->fileId);
  std::memcpy(f->detail, image + kDetailAt, sizeof f->detail);
  f->dicId = image[kDicIdAt];
  f->version = image[kVersionAt];
  f->batch = image[kBatchAt];
  std::memcpy(f->date, image + kDateAt, sizeof f->date);
  std::memcpy(f->carried, image + kCarriedAt, sizeof f->carried);
  std::memcpy(f->mark, image + kFormatMarkAt, sizeof f->mark);
  std::memcpy(f->comment, image + kCmnImageCommentAt, sizeof f->comment);
}

void WriteCmnHeaderImage(const CmnHeaderFields& f, BYTE* image) {
  // Clearing first leaves zero in the reserved gaps, whatever the buffer held before.
  std::memset(image, 0, kCmnImageSize);
  std::memcpy(image, f.fileId, sizeof f.fileId);
  std::memcpy(image + kDetailAt, f.detail, sizeof f.detail);
  image[kDicIdAt] = f.dicId;
  image[kVersionAt] = f.version;
  image[kBatchAt] = f.batch;
  std::memcpy(image + kDateAt, f.date, sizeof f.date);
  image[kHeaderMarkAt] = 1;
  std::memcpy(image + kCarriedAt, f.carried, sizeof f.carried);
  std::memcpy(image + kFormatMarkAt, kFormatMark, sizeof kFormatMark);
  std::memcpy(image + kCmnImageCommentAt, f.comment, sizeof f.comment);
}

int HasCmnFormatMark(const CmnHeaderFields& f) {
  return std::memcmp(f.mark, kFormatMark, sizeof kFormatMark) == 0 ? 1 : 0;
}

// Tens go to the high four bits and units to the low: 37 gives 0x37. Hundreds are dropped, so 2024
// gives 0x24.
BYTE CmnHeaderBcd(DWORD value) { return static_cast<BYTE>(((value / 10) % 10) << 4 | (value % 10)); }
