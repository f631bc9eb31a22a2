// The part-of-speech data of a word, in its two stored forms.
//
// The compact form (CDicHinsiCore) packs an internal part-of-speech code
// and optional groups behind one flag byte F; every dictionary uses it
// except those of format version 40960, which store the plain form
// (CDicHinsiCorePlain): one part-of-speech number with a few marks and
// extension bytes that are carried unchanged. Both convert to and from the
// 19-byte analysis form of the analyser, the numbers 1 to 70 of word
// registration and the two-byte key (code, sub-code) of dependency
// learning and segmentation information.
//
// Compact form, stored: F, the code, then the groups whose bit is set in
// F, in this order:
//   F bit 7  sub-code (1)         F bit 4  address group (3)
//   F bit 6  deletion mask (1)    F bit 3  attribute group (3)
//   F bit 5  level group (2)      F bit 2  connection byte (1)
//   F bit 1  automatic-registration kind (1, 1 to 8)
// F bit 0 carries no group and is kept. The length (2 to 14) follows from F.
//
// Plain form, stored: a short number T, then T bytes: the flag byte, a
// chain of leading extension bytes (flag bit 7: each byte with bit 7 set is
// followed by another), the number as a short number, the attribute byte
// (flag bit 0), three address bytes (flag bit 1), and trailing extension
// bytes up to the end of the T bytes.
//
// Decoders take the number of bytes available and answer 0 for data that
// runs past them; they leave the object empty then.
#ifndef QUIB_DIC_DIC_HINSI_H
#define QUIB_DIC_DIC_HINSI_H

#include "common/win_type.h"
#include "dic/buf_t.h"

// Size of the analysis form and of the part-of-speech key.
constexpr int kHinsiAnlLen = 19;
constexpr int kHinsiKgrLen = 2;
// Longest compact form.
constexpr DWORD kHinsiDicMaxLen = 14;

class CDicHinsiCoreIF {
 public:
  virtual ~CDicHinsiCoreIF();

  virtual int Init() = 0;
  virtual int Copy(const CDicHinsiCoreIF* other) = 0;
  // Decodes the stored form from `room` bytes; `used` receives its length.
  virtual int SetHinsiDic(const BYTE* in, DWORD room, DWORD& used) = 0;
  virtual int SetHinsiAnl(const BYTE* form) = 0;
  virtual int SetHinsiNo(DWORD number) = 0;
  virtual int GetHinsiDic(BYTE* out, DWORD room) const = 0;
  virtual int GetHinsiDicSub(BYTE* out, DWORD room) const = 0;
  // `loose` non-zero leaves deleted parts of speech out.
  virtual int GetHinsiAnl(BYTE* form, int loose) const = 0;
  virtual int GetHinsiNo(DWORD i, int loose) const = 0;
  virtual int GetHinsiCtr(int loose) const = 0;
  // Length of the stored form; 0 for an object that holds no data.
  virtual int GetLen() const = 0;
  virtual int ChgAutoKind(DWORD kind) = 0;
  virtual int GetAutoKind() const = 0;
  virtual int Compare(const CDicHinsiCoreIF* other, int loose) const = 0;
  virtual int IsIncluded(const CDicHinsiCoreIF* other, int loose) const = 0;
  virtual int DeleteHinsiNo(DWORD number) = 0;
  virtual int IsInvisible() const = 0;
  virtual void SetInvisible() = 0;
  virtual void UnsetInvisible() = 0;
  virtual int IsLevelDown() const = 0;
  virtual void SetLevelDown() = 0;
  virtual int SetHinsiKgr(const BYTE* key) = 0;
  virtual int GetHinsiKgr(BYTE* key) const = 0;
  // The compact form of older dictionaries, brought to the current meaning
  // of its groups.
  virtual int SetOldHinsiDic(const BYTE* in, DWORD room, WORD& used) = 0;
  virtual int IsColloquial() const = 0;
  virtual void UnsetColloquial() = 0;
  virtual void SetPrfInfo(const CDicHinsiCoreIF* other) = 0;
  virtual int IsDeleted(DWORD number) const = 0;
  virtual int UndeleteHinsiNo(DWORD number) = 0;
  virtual int DeleteAllHinsi() = 0;
  virtual int MergeDelHinsi(const CDicHinsiCoreIF* other) = 0;
  virtual int UndeleteAllHinsi() = 0;
  virtual int IsRensetsu() const = 0;
  virtual void UpdateRensetu(const BYTE* form, DWORD number) = 0;
  virtual int IsPostalPref() const = 0;
  virtual void SetPostalPref() = 0;
  virtual void SetAddrPrefData(const BYTE* bytes) = 0;
  virtual void GetAddrPrefData(BYTE* bytes) const = 0;
  virtual int IsPlainForm() const = 0;
  virtual int SetPlainData(const CBuf_t<BYTE>& lead, const CBuf_t<BYTE>& trail) = 0;
  virtual int GetPlainData(CBuf_t<BYTE>& lead, CBuf_t<BYTE>& trail) const = 0;

 protected:
  CDicHinsiCoreIF() = default;
  CDicHinsiCoreIF(const CDicHinsiCoreIF&) = delete;
  CDicHinsiCoreIF& operator=(const CDicHinsiCoreIF&) = delete;
};

// Flag bits of the compact form.
enum : BYTE {
  HINSI_F_SUB = 0x80,
  HINSI_F_DEL = 0x40,
  HINSI_F_LEVEL = 0x20,
  HINSI_F_ADDR = 0x10,
  HINSI_F_ATTR = 0x08,
  HINSI_F_RENSETU = 0x04,
  HINSI_F_AUTO = 0x02,
};

class CDicHinsiCore : public CDicHinsiCoreIF {
 public:
  CDicHinsiCore();
  ~CDicHinsiCore() override;

  int Init() override;
  int Copy(const CDicHinsiCoreIF* other) override;
  int SetHinsiDic(const BYTE* in, DWORD room, DWORD& used) override;
  int SetHinsiAnl(const BYTE* form) override;
  // A noun-family number also gets the connection byte that the system
  // dictionary stores for its kind (dic_hinsi_table.h).
  int SetHinsiNo(DWORD number) override;
  int GetHinsiDic(BYTE* out, DWORD room) const override;
  // F AND 0xC2, the code, and of the groups only the sub-code, the
  // deletion mask and the automatic-registration kind.
  int GetHinsiDicSub(BYTE* out, DWORD room) const override;
  int GetHinsiAnl(BYTE* form, int loose) const override;
  int GetHinsiNo(DWORD i, int loose) const override;
  int GetHinsiCtr(int loose) const override;
  int GetLen() const override { return static_cast<int>(m_dwLen); }
  int ChgAutoKind(DWORD kind) override;
  int GetAutoKind() const override;
  int Compare(const CDicHinsiCoreIF* other, int loose) const override;
  int IsIncluded(const CDicHinsiCoreIF* other, int loose) const override;
  int DeleteHinsiNo(DWORD number) override;
  int IsInvisible() const override;
  void SetInvisible() override;
  // Removes the level, address and attribute groups.
  void UnsetInvisible() override;
  int IsLevelDown() const override;
  void SetLevelDown() override;
  int SetHinsiKgr(const BYTE* key) override;
  int GetHinsiKgr(BYTE* key) const override;
  int SetOldHinsiDic(const BYTE* in, DWORD room, WORD& used) override;
  int IsColloquial() const override;
  void UnsetColloquial() override;
  void SetPrfInfo(const CDicHinsiCoreIF* other) override;
  int IsDeleted(DWORD number) const override;
  int UndeleteHinsiNo(DWORD number) override;
  int DeleteAllHinsi() override;
  int MergeDelHinsi(const CDicHinsiCoreIF* other) override;
  int UndeleteAllHinsi() override;
  int IsRensetsu() const override { return (m_dwLen != 0 && (m_byFlag & HINSI_F_RENSETU)) ? 1 : 0; }
  // Narrows the connection byte of a proper noun by the kinds of another
  // part of speech.
  void UpdateRensetu(const BYTE* form, DWORD number) override;
  int IsPostalPref() const override;
  void SetPostalPref() override;
  void SetAddrPrefData(const BYTE* bytes) override;
  void GetAddrPrefData(BYTE* bytes) const override;
  int IsPlainForm() const override { return 0; }
  int SetPlainData(const CBuf_t<BYTE>&, const CBuf_t<BYTE>&) override { return 0; }
  int GetPlainData(CBuf_t<BYTE>&, CBuf_t<BYTE>&) const override { return 0; }

  // Read access for callers that reason about the code (segmentation,
  // dependency learning, comparisons).
  signed char GetCode() const { return m_chCode; }
  BYTE GetFlag() const { return m_byFlag; }
  // The sub-code, 0 when there is none.
  BYTE GetSubCode() const { return (m_byFlag & HINSI_F_SUB) ? m_bySub : 0; }
  // The deletion mask, 0 when there is none.
  BYTE GetDelMask() const { return (m_byFlag & HINSI_F_DEL) ? m_byDel : 0; }

 private:
  // Stored length for a flag byte.
  static DWORD LenOf(BYTE flag);
  void SetGroup(BYTE bit);
  void ClearGroup(BYTE bit);
  bool Has(BYTE bit) const { return (m_byFlag & bit) != 0; }

  DWORD m_dwLen;
  BYTE m_byFlag;
  signed char m_chCode;
  BYTE m_bySub;
  BYTE m_byDel;
  BYTE m_abyLevel[2];
  BYTE m_abyAddr[3];
  BYTE m_abyAttr[3];
  BYTE m_byRensetu;
  BYTE m_byAutoKind;
};

// Flag and attribute bits of the plain form.
enum : BYTE {
  HINSI_PLAIN_F_ATTR = 0x01,
  HINSI_PLAIN_F_ADDR = 0x02,
  HINSI_PLAIN_F_LEAD = 0x80,
  HINSI_PLAIN_LEVELDOWN = 0x01,
  HINSI_PLAIN_INVISIBLE = 0x02,
  HINSI_PLAIN_POSTAL = 0x04,
};

class CDicHinsiCorePlain : public CDicHinsiCoreIF {
 public:
  CDicHinsiCorePlain();
  ~CDicHinsiCorePlain() override;

  int Init() override;
  int Copy(const CDicHinsiCoreIF* other) override;
  // The room bounds the short number and the T bytes it announces.
  int SetHinsiDic(const BYTE* in, DWORD room, DWORD& used) override;
  int SetHinsiAnl(const BYTE* form) override;
  int SetHinsiNo(DWORD number) override;
  int GetHinsiDic(BYTE* out, DWORD room) const override;
  int GetHinsiDicSub(BYTE*, DWORD) const override { return 0; }
  int GetHinsiAnl(BYTE* form, int loose) const override;
  int GetHinsiNo(DWORD i, int loose) const override;
  int GetHinsiCtr(int) const override { return 1; }
  int GetLen() const override;
  int ChgAutoKind(DWORD) override { return 1; }
  int GetAutoKind() const override { return 0; }
  int Compare(const CDicHinsiCoreIF* other, int loose) const override;
  int IsIncluded(const CDicHinsiCoreIF* other, int loose) const override;
  int DeleteHinsiNo(DWORD) override { return 1; }
  int IsInvisible() const override;
  void SetInvisible() override;
  void UnsetInvisible() override;
  int IsLevelDown() const override;
  void SetLevelDown() override;
  int SetHinsiKgr(const BYTE* key) override;
  int GetHinsiKgr(BYTE* key) const override;
  int SetOldHinsiDic(const BYTE*, DWORD, WORD& used) override {
    used = 0;
    return 0;
  }
  int IsColloquial() const override { return 0; }
  void UnsetColloquial() override {}
  void SetPrfInfo(const CDicHinsiCoreIF* other) override;
  int IsDeleted(DWORD) const override { return 0; }
  int UndeleteHinsiNo(DWORD) override { return 1; }
  int DeleteAllHinsi() override { return 1; }
  int MergeDelHinsi(const CDicHinsiCoreIF*) override { return 1; }
  int UndeleteAllHinsi() override { return 1; }
  int IsRensetsu() const override { return 0; }
  void UpdateRensetu(const BYTE*, DWORD) override {}
  int IsPostalPref() const override;
  void SetPostalPref() override;
  void SetAddrPrefData(const BYTE* bytes) override;
  void GetAddrPrefData(BYTE* bytes) const override;
  int IsPlainForm() const override { return 1; }
  int SetPlainData(const CBuf_t<BYTE>& lead, const CBuf_t<BYTE>& trail) override;
  int GetPlainData(CBuf_t<BYTE>& lead, CBuf_t<BYTE>& trail) const override;

  // Takes the part of speech of either form: the first number not deleted,
  // the marks, the address data and (from a plain object) the extension
  // bytes. From a plain object every field is copied as it is.
  int CopyFrom(const CDicHinsiCoreIF& other);
  // Gives `target` this number, marks, address data and extension bytes;
  // 0 when it cannot take the number.
  int CopyTo(CDicHinsiCoreIF& target) const;
  // T: the stored length after its short number.
  DWORD CalcSize() const;

 private:
  bool m_bSet;  // holds a part of speech
  BYTE m_byFlag;
  CBuf_t<BYTE> m_Lead;
  WORD m_wNo;
  BYTE m_byAttr;
  BYTE m_abyAddr[3];
  CBuf_t<BYTE> m_Trail;
};

#endif  // QUIB_DIC_DIC_HINSI_H
