// The base of every on-disk structure of the engine.
//
// CDicData is a buffer that is read from and written to a dictionary file
// at an offset; CDicTable is a CDicData that stands in the dictionary
// header's table list. The dictionary-file classes own one object per
// structure and move it between file and memory through these operations.
#ifndef QUIB_DIC_DIC_DATA_H
#define QUIB_DIC_DIC_DATA_H

#include "common/win_type.h"

class CQuibFile;

class CDicData {
 public:
  CDicData();
  virtual ~CDicData();
  CDicData(const CDicData&) = delete;
  CDicData& operator=(const CDicData&) = delete;

  // Seeks to `offset` and reads `size` bytes into the existing buffer; 0
  // when the buffer does not hold them or the seek or read fails. Sets the
  // current-format flag from the file's version.
  virtual int Read(CQuibFile& file, DWORD offset, DWORD size);
  // Seeks to `offset` and writes `size` bytes of the image (GetData); on
  // success clears the changed flag.
  virtual int Write(CQuibFile& file, DWORD offset, DWORD size);
  // Copies the first `size` bytes as Write writes them to `out`, for a
  // caller that writes several areas in one call; 0 as Write fails. After
  // that write, Written clears what a successful Write clears.
  virtual int CopyImage(BYTE* out, DWORD size);
  virtual void Written() { m_bChanged = 0; }
  virtual BYTE* GetData();
  // Frees the buffer and clears size and both flags; 1.
  virtual int Init();
  // Keeps (and zeroes) a buffer of at least `size` bytes, else replaces it
  // by a zeroed one of `size` bytes (clearing the current-format flag); 0
  // when memory runs out, leaving no buffer.
  virtual int AllocData(DWORD size);
  virtual int FreeData();
  virtual int IsDataExist();
  virtual int ClearChgFlag();

  DWORD GetSize() const { return m_dwSize; }
  int IsChanged() const { return m_bChanged; }
  int IsCurrentFormat() const { return m_bCurrentFormat; }

 protected:
  // Trades buffers and flags with another object of the same kind.
  void SwapData(CDicData& other);

  BYTE* m_pData;         // owned; null when absent
  DWORD m_dwSize;        // allocated size in bytes
  int m_bChanged;        // set by a subclass whenever its content changes
  int m_bCurrentFormat;  // the file read was of the current (plain) format
};

class CDicTable : public CDicData {
 public:
  CDicTable();
  ~CDicTable() override;

  // AllocData(size), then CDicData::Read.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;

  void SetTableID(DWORD id) { m_dwTableID = id; }
  DWORD GetTableID() const { return m_dwTableID; }

 protected:
  DWORD m_dwTableID;
};

#endif  // QUIB_DIC_DIC_DATA_H
