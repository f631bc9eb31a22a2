// CRing: a view of a ring of variable-length records kept in a byte area
// that belongs to the caller.
//
// The area is a stored and shared format: it is copied between the session
// data block, the desktop's common block and the correction-history file
// byte for byte, so everything needed to walk it again lives in the area:
//
//   offset  width  content (every number big-endian)
//        0      4  class signature (GetClassSignature of the view class)
//        4      4  size of the data area (area length - 24)
//        8      4  write position: data-area offset just behind the newest
//                  record; 0 when the ring is empty
//       12      4  tail: after a wrap, the zero bytes at the end of the data
//                  area that hold no record; 0 before the first wrap
//       16      4  flags: bit 0 wrapped, bit 1 modified
//       20      4  reserved, 0
//       24   size  data area
//
// A record is its framed length F (content + 4, big-endian, 2 bytes), the
// content, and F again. A record is addressed by its end: the data-area
// offset just behind its trailing length.
//
// A view never allocates or frees the area; it is built on the stack,
// attached with SetData (or Initialize), used and dropped. Every length read
// from the area is checked against the area before it is used, so a damaged
// image ends a walk instead of sending it outside the area.
#ifndef QUIB_CE_RING_H
#define QUIB_CE_RING_H

#include "common/win_type.h"

class CRing {
 public:
  // Moves of SetCurrentPosition.
  enum Position {
    Newest = 0,    // to the newest record
    Previous = 1,  // to the next older record
    Next = 2,      // to the next newer record
  };

  static constexpr DWORD kHeaderSize = 24;
  static constexpr DWORD kSignature = 0x12345678;
  // The framed length is 16 bits and its largest value is kept below 0xFFFF.
  static constexpr DWORD kMaxContent = 65530;

  static constexpr DWORD kFlagWrapped = 0x1;
  static constexpr DWORD kFlagModified = 0x2;

  CRing();
  virtual ~CRing();

  CRing(const CRing&) = delete;
  CRing& operator=(const CRing&) = delete;

  // Attaches `area` and formats it as an empty ring of this view's class.
  // The data area is left as it is. 0 for a null area or a length below 24.
  int Initialize(void* area, DWORD length);
  // Attaches an existing image of this view's class. Refused (view left
  // detached) unless the header is valid, its size is length - 24 and the
  // ring is empty or its newest record is valid. On success the view stands
  // on the newest record.
  int SetData(void* area, DWORD length);

  int IsValidBuffer() const;
  int IsValidRecord(DWORD end) const;
  virtual int IsValidCurrent() const;

  int PreviousPos(DWORD* end) const;
  int NextPos(DWORD* end) const;
  int SetCurrentPosition(int position);

  WORD GetRecordContentSize() const;
  // Copies the current record's content; `dst` must hold
  // GetRecordContentSize() bytes.
  int GetRecordContent(void* dst) const;
  // Appends a record as the newest; the current position stays.
  int AddRecord(const void* content, WORD length);
  void Clear();

  void SetModifiedFlag();
  void ClearModifiedFlag();
  int IsModified() const;

  virtual DWORD GetClassSignature() const;

 protected:
  DWORD GetCurrent() const { return m_dwCurrent; }
  void SetCurrent(DWORD end) { m_dwCurrent = end; }

 private:
  DWORD Size() const;
  DWORD WritePos() const;
  DWORD Tail() const;
  DWORD Flags() const;
  void SetHeader(DWORD offset, DWORD value);
  DWORD LengthAt(DWORD offset) const;
  void PutLength(DWORD offset, DWORD value);
  void Detach();

  DWORD m_dwCurrent;  // end offset of the current record, 0 when none
  BYTE* m_pHeader;
  BYTE* m_pData;
};

#endif  // QUIB_CE_RING_H
