// CMvCommonHeader: the common 128-byte header of the user interface's data
// files (the text-palette files among them), read, checked and built over
// the layout the dictionary files share (platform/cmn_header_image.h).
#ifndef QUIB_UI_MV_COMMON_HEADER_H
#define QUIB_UI_MV_COMMON_HEADER_H

#include "common/win_type.h"
#include "platform/cmn_header_image.h"

class CMvCommonHeader {
 public:
  CMvCommonHeader();
  virtual ~CMvCommonHeader();
  CMvCommonHeader(const CMvCommonHeader&) = default;
  CMvCommonHeader& operator=(const CMvCommonHeader&) = default;

  // Loads every field from a 128-byte image; a file id "DSY" (any case)
  // carries its comment as 32 UTF-16 units, big-endian, which are kept as
  // Shift-JIS text (at most 64 bytes).
  void SetData(const BYTE* image);
  // The 128-byte image: reserved bytes zero, byte 31 = 1, the format mark.
  BYTE* GetData(BYTE* out) const;
  // 1 when usable: version or lot number non-zero, and file id, detail,
  // comment and day each non-empty.
  int CheckData() const;
  int IsMVHeaderFormat() const { return HasCmnFormatMark(m_Fields); }

  void SetDate(WORD year, WORD month, WORD day);
  void SetComment(const BYTE* comment);  // 64 bytes
  void SetMVFileID(const BYTE* id);      // 8 bytes
  void SetMVFileDetail(const BYTE* detail);
  int CompareFileID(const char* text) const;
  int CompareFileDetail(const char* text) const;
  int CompareComment(const char* text) const;

  void SetVersion(BYTE version) { m_Fields.version = version; }
  void SetLotNo(BYTE lot) { m_Fields.batch = lot; }
  BYTE GetDicID() const { return m_Fields.dicId; }
  void SetDicID(BYTE id) { m_Fields.dicId = id; }
  const BYTE* GetComment() const { return m_Fields.comment; }
  const BYTE* GetDate() const { return m_Fields.date; }

 private:
  CmnHeaderFields m_Fields;
};

#endif  // QUIB_UI_MV_COMMON_HEADER_H
