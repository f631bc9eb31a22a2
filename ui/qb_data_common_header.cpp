/*
 * Converts the 768-byte header between its file image, the members and readable text. The two text
 * areas are held in the members exactly as stored, big-endian and rotated, so SetData and GetData
 * copy them byte for byte. Encoding and decoding take place in the text setters and getters,
 * through StoreText and LoadText, which must stay exact opposites.
 */
#include "ui/qb_data_common_header.h"

#include <cstring>

#include "platform/windows.h"
#include "platform/word_rotation.h"

namespace {

// Rotation of a 16-bit word by its place in its group of eight; fixed in
// every file written (docs/types-and-abi.md).
constexpr int kRotation[8] = {5, 11, 2, 14, 7, 1, 9, 4};

// Clears the area first, so a short text is padded with zeros and a null text leaves it empty. A
// text of units or more characters is cut without a terminator. The unit 0x0041 becomes the bytes
// 00 41 before the rotation.
void StoreText(const WCHAR* text, BYTE* area, int units) {
  std::memset(area, 0, static_cast<size_t>(2 * units));
  for (int i = 0; text && i < units && text[i]; ++i) {
    area[2 * i] = static_cast<BYTE>(text[i] >> 8);
    area[2 * i + 1] = static_cast<BYTE>(text[i] & 0xFF);
  }
  CQBDataCommonHeader::MemoryLeft(area, static_cast<DWORD>(2 * units));
}

void LoadText(const BYTE* area, int units, WCHAR* out) {
  if (!out) return;
  // The rotation works in place, so it is undone in a copy and the stored area stays encoded. The
  // buffer has the size of the larger text, so units must not exceed kOutlineUnits.
  BYTE copy[2 * CQBDataCommonHeader::kOutlineUnits];
  std::memcpy(copy, area, static_cast<size_t>(2 * units));
  CQBDataCommonHeader::MemoryRight(copy, static_cast<DWORD>(2 * units));
  for (int i = 0; i < units; ++i) out[i] = static_cast<WCHAR>(copy[2 * i] << 8 | copy[2 * i + 1]);
}

}  // namespace

CQBDataCommonHeader::CQBDataCommonHeader() : m_Copyright(), m_Outline() {}

CQBDataCommonHeader::~CQBDataCommonHeader() = default;

int CQBDataCommonHeader::SetData(const BYTE* image) {
  if (!image) return 0;
  m_Header.SetData(image);
  std::memcpy(m_Copyright, image + 128, sizeof m_Copyright);
  std::memcpy(m_Outline, image + 256, sizeof m_Outline);
  // The members are already replaced here, even when the result is 0 for a missing format mark.
  return m_Header.IsMVHeaderFormat();
}

BYTE* CQBDataCommonHeader::GetData(BYTE* out) const {
  m_Header.GetData(out);
  std::memcpy(out + 128, m_Copyright, sizeof m_Copyright);
  std::memcpy(out + 256, m_Outline, sizeof m_Outline);
  return out;
}

int CQBDataCommonHeader::FileToQUIBHeader(const char* path, NSIO_MNG* mng) {
  if (!path) return 0;
  HANDLE file = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr, mng, 2);
  if (file == INVALID_HANDLE_VALUE || !file) return 0;
  BYTE image[kSize] = {};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, image, kSize, &read, nullptr, mng);
  CloseFileHandle(file, mng);
  // An open or read failure skips SetData and so keeps the header loaded before.
  return ok ? SetData(image) : 0;
}

void CQBDataCommonHeader::SetCopyright(const WCHAR* text) { StoreText(text, m_Copyright, kCopyrightUnits); }

void CQBDataCommonHeader::SetOutline(const WCHAR* text) { StoreText(text, m_Outline, kOutlineUnits); }

void CQBDataCommonHeader::GetCopyright(WCHAR* out) const { LoadText(m_Copyright, kCopyrightUnits, out); }

void CQBDataCommonHeader::GetOutline(WCHAR* out) const { LoadText(m_Outline, kOutlineUnits, out); }

int CQBDataCommonHeader::GetQuibHeaderData(tag_QUIBDATAFILE_COMMONHEADER* out) const {
  if (!out) return 0;
  // The common part is copied as an image while both texts are decoded, unlike GetData, which
  // hands out the texts still rotated.
  m_Header.GetData(out->common);
  GetCopyright(out->copyright);
  GetOutline(out->outline);
  return 1;
}

// Shares kRotation with MemoryRight; just the direction flag differs, which is what makes the two
// undo each other.
void CQBDataCommonHeader::MemoryLeft(BYTE* bytes, DWORD count) {
  RotateWordGroups(bytes, count, kRotation, true);
}

void CQBDataCommonHeader::MemoryRight(BYTE* bytes, DWORD count) {
  RotateWordGroups(bytes, count, kRotation, false);
}
