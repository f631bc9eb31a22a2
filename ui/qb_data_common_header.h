// CQBDataCommonHeader: the 768-byte header of the user interface's data
// files: the common 128-byte header, a copyright text of 64 UTF-16 units
// (bytes 128-255) and an outline text of 256 units (bytes 256-767). Both
// texts are stored big-endian, without a terminator when they fill their
// area, and rotated word by word (MemoryLeft; MemoryRight undoes it).
#ifndef QUIB_UI_QB_DATA_COMMON_HEADER_H
#define QUIB_UI_QB_DATA_COMMON_HEADER_H

#include "common/nsio.h"
#include "common/win_type.h"
#include "ui/mv_common_header.h"

// What readers get: the common header's image, then both texts in the
// machine's byte order.
struct tag_QUIBDATAFILE_COMMONHEADER {
  BYTE common[128];
  WCHAR copyright[64];
  WCHAR outline[256];
};
static_assert(sizeof(tag_QUIBDATAFILE_COMMONHEADER) == 768, "the header's size");

class CQBDataCommonHeader {
 public:
  enum : int { kSize = 768, kCopyrightUnits = 64, kOutlineUnits = 256 };

  CQBDataCommonHeader();
  virtual ~CQBDataCommonHeader();
  CQBDataCommonHeader(const CQBDataCommonHeader&) = default;
  CQBDataCommonHeader& operator=(const CQBDataCommonHeader&) = default;

  // Loads a 768-byte image; 1 when it carries the format mark.
  int SetData(const BYTE* image);
  BYTE* GetData(BYTE* out) const;
  // Reads the first 768 bytes of a file (missing bytes stay zero) through
  // the file manager and loads them; 0 when the file does not open or read.
  int FileToQUIBHeader(const char* path, NSIO_MNG* mng);
  int CheckData() const { return m_Header.CheckData(); }

  void SetVersion(DWORD version) { m_Header.SetVersion(static_cast<BYTE>(version)); }
  void SetLotNo(DWORD lot) { m_Header.SetLotNo(static_cast<BYTE>(lot)); }
  DWORD GetMVDicID() const { return m_Header.GetDicID(); }
  void SetMVDicID(DWORD id) { m_Header.SetDicID(static_cast<BYTE>(id)); }
  void SetDate(WORD year, WORD month, WORD day) { m_Header.SetDate(year, month, day); }
  void SetComment(const BYTE* comment) { m_Header.SetComment(comment); }
  void SetMVFileID(const BYTE* id) { m_Header.SetMVFileID(id); }
  void SetMVFileDetail(const BYTE* detail) { m_Header.SetMVFileDetail(detail); }
  int CompareFileID(const char* text) const { return m_Header.CompareFileID(text); }
  int CompareFileDetail(const char* text) const { return m_Header.CompareFileDetail(text); }
  int CompareComment(const char* text) const { return m_Header.CompareComment(text); }
  const BYTE* GetComment() const { return m_Header.GetComment(); }
  const CMvCommonHeader& Common() const { return m_Header; }

  // At most 64 / 256 units are stored.
  void SetCopyright(const WCHAR* text);
  void SetOutline(const WCHAR* text);
  // Into a buffer of 64 / 256 units (terminated only when shorter).
  void GetCopyright(WCHAR* out) const;
  void GetOutline(WCHAR* out) const;
  int GetQuibHeaderData(tag_QUIBDATAFILE_COMMONHEADER* out) const;

  // Rotate each 16-bit big-endian word of whole 64-byte blocks left / right
  // by the amount fixed for its place in its group of eight.
  static void MemoryLeft(BYTE* bytes, DWORD count);
  static void MemoryRight(BYTE* bytes, DWORD count);

 private:
  CMvCommonHeader m_Header;
  BYTE m_Copyright[2 * kCopyrightUnits];
  BYTE m_Outline[2 * kOutlineUnits];
};

#endif  // QUIB_UI_QB_DATA_COMMON_HEADER_H
