// CDicRecord: one dictionary record in memory: the key under which its
// block stores it, the summary its link carries and its content (every
// word of one reading).
//
// The key is the reading in reading code (at most 32 bytes), the end mark
// 0xFD and a NUL. The dictionary file fills a record from a block's tail,
// changes its words and writes it back; every word operation keeps the
// record's append info (the union of its words' append info; bit 0 set by
// dependency learning) current.
#ifndef QUIB_DIC_DIC_RECORD_H
#define QUIB_DIC_DIC_RECORD_H

#include "common/win_type.h"
#include "dic/dic_cont_edit.h"

struct tagTANGO;
struct tagDICGET;
struct tagHYOKIMODE;

// The end mark of a key, and the room of a key with its mark and NUL.
constexpr BYTE kKeyEndMark = 0xFD;
constexpr int kKeySize = 34;

class CDicRecord {
 public:
  // `kind`: the dictionary kind (format version) of the file; 40960 makes
  // the words keep the plain part-of-speech form.
  explicit CDicRecord(DWORD kind);
  ~CDicRecord() = default;
  CDicRecord(const CDicRecord&) = delete;
  CDicRecord& operator=(const CDicRecord&) = delete;

  // Empty key, link number 0, order number and offset -1, empty content.
  int Init();
  // Empties the record for a file of another kind (format version).
  int SetKind(DWORD kind);
  // The reading and the end mark: a null reading fails with last error 0,
  // one of 33 bytes or more with last error 19.
  int SetKey(const BYTE* reading);
  const BYTE* GetKey() const { return m_abyKey; }
  // The key without its end mark, NUL-terminated (33 bytes of room).
  int GetYomi(BYTE* out) const;
  int IsSameKey(const BYTE* reading) const;
  int IsBtLinkExist() const { return m_sLinkNo != 0 ? 1 : 0; }

  // Decode the content from a block's tail of `tailSize` bytes at the
  // record's offset, or from `data`; `current`: the file stores the current
  // (plain) form. Refused with last error DICERR_DAMAGED when the offset or the content
  // runs past the bytes.
  int SetRecordData(const BYTE* tail, DWORD tailSize, int current);
  int SetContData(const BYTE* data, DWORD avail, int current);
  // Encodes the content into the tail at the record's offset; 0 when it
  // does not fit in `tailSize` bytes.
  int GetRecordData(BYTE* tail, DWORD tailSize) const;
  // A content of the older formats (CDicContEdit::SetOldContData with this
  // record's reading), then the append info from it.
  int SetOldContData(const BYTE* data, DWORD avail, WORD& length, int kindFix, int clearDeleted);
  int SetCont(const CDicContEdit& content);

  // --- Word operations ----------------------------------------------------
  int SetTangoInfo(const CTangoInfoEdit& word);
  int SetTangoInfo(const CTangoInfoEdit& word, WORD n);
  int InsertTangoInfo(const CTangoInfoEdit& word, WORD n);
  int DeleteTango(const tagTANGO* word, const tagHYOKIMODE& mode);
  int ChangeTango(const tagTANGO* from, const tagTANGO* to, const tagHYOKIMODE& mode, DWORD time);
  // Replaces the user comments of a word; last error 10 when the word is
  // not in the record.
  int SetCmntInfo(const tagTANGO* word, const tagHYOKIMODE& mode, const CCmntInfo& comments);
  // Makes learning entry n a registered word of that kind, undeleted.
  int SetLrnToAppend(WORD n, DWORD kind);
  int LrnKakari(const tagDICGET* request, WORD selector);
  int LrnKakari(const tagTANGO* word);
  int ChgTangoKind(WORD n, DWORD kind);
  int SetLineupInfo(WORD n, int deleted, DWORD position);
  int GetKakari(tagDICGET* request, WORD selector) const;
  int GetCmntInfo(WORD n, CCmntInfo& comments) const;
  // Finds the word (n) and whether it has a user comment for the part of
  // speech the request names (0 for a word with one part of speech).
  int IsUserCmntExist(const tagTANGO* word, WORD& n, const tagHYOKIMODE& mode) const;

  // --- Fields -----------------------------------------------------------------
  short GetLinkNo() const { return m_sLinkNo; }
  void SetLinkNo(short link) { m_sLinkNo = link; }
  BYTE GetAppInfo() const { return m_byAppInfo; }
  void SetAppInfo(BYTE info) { m_byAppInfo = info; }
  BYTE GetFlag() const { return m_byFlag; }
  void SetFlag(BYTE flag) { m_byFlag = flag; }
  short GetHinOrNo() const { return m_sHinOrNo; }
  void SetHinOrNo(short number) { m_sHinOrNo = number; }
  short GetOffset() const { return m_sOffset; }
  void SetOffset(short offset) { m_sOffset = offset; }
  CDicContEdit& GetCont() { return m_Cont; }
  const CDicContEdit& GetCont() const { return m_Cont; }
  // Bytes the content takes when written.
  WORD GetContSize() const { return m_Cont.GetDataSize(); }
  DWORD GetKind() const { return m_dwKind; }

 private:
  BYTE m_abyKey[kKeySize];
  short m_sLinkNo;
  BYTE m_byAppInfo;
  BYTE m_byFlag;
  short m_sHinOrNo;
  short m_sOffset;
  CDicContEdit m_Cont;
  DWORD m_dwKind;
};

#endif  // QUIB_DIC_DIC_RECORD_H
