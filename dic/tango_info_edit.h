// CTangoInfoEdit: one word of a dictionary record, editable in memory.
//
// Stored form (current), the word beginning where the previous one ended:
//    1  notation size code, a short number: 0 the reading in katakana, 1
//       the reading in hiragana (one filler byte 00 follows), else that many
//       bytes of UTF-16 big-endian notation
//    3  part-of-speech data, compact or plain by the file (dic_hinsi.h)
//    4  word flags: 0x80/0x20 kind (clear: system; 0x80: user; both:
//       automatic), 0x40 learning entry, then the fields that follow:
//       0x10 state flags, 0x08 okurigana bytes, 0x04 time (4 bytes
//       big-endian), 0x02 field data, 0x01 meaning data (each a short
//       length and its bytes)
//    5  attachment flags: 0x80/0x40 co-occurrence system/user part, 0x20
//       system comments, 0x10 user comments, 0x08 segmentation, 0x04
//       extended co-occurrence, 0x02/0x01 extra blocks 1 and 2 (carried)
// and the fields of both flag bytes in that order. The older form of
// older dictionaries has a one-byte size code and older forms of the
// part-of-speech data, co-occurrence and comments; it is read and written
// back in the current form.
//
// Every edit keeps the encoded size (GetDataSize) current, so that the
// record knows the bytes a word takes before it is written. Decoders take
// the bytes available and refuse what runs past them.
#ifndef QUIB_DIC_TANGO_INFO_EDIT_H
#define QUIB_DIC_TANGO_INFO_EDIT_H

#include "common/win_type.h"
#include "dic/buf_t.h"
#include "dic/cat_info.h"
#include "dic/cmnt_info.h"
#include "dic/dic_hinsi.h"
#include "dic/kugiri_info.h"

class CByteReader;
struct tagTANGO;
struct tagDICGET;
struct tagIMIGET;
struct tagCATGET;
struct tagCMNTPAC;
struct tagCMNTGET;
struct tagKGRINF;
struct tagGAKTGT;
struct tagGAKINF;
struct tagHYOKIMODE;

// The format version whose dictionaries store the plain part-of-speech
// form.
constexpr DWORD kDicFormatPlain = 40960;

// Word flags.
enum : BYTE {
  TANGO_F_KIND_HIGH = 0x80,
  TANGO_F_APPEND = 0x40,  // a learning entry, not a registered word
  TANGO_F_KIND_LOW = 0x20,
  TANGO_F_STATE = 0x10,
  TANGO_F_OKURI = 0x08,
  TANGO_F_TIME = 0x04,
  TANGO_F_BUNYA = 0x02,  // field data
  TANGO_F_IMI = 0x01,    // meaning data
};
// Attachment flags.
enum : BYTE {
  TANGO_A_CAT_SYS = 0x80,
  TANGO_A_CAT_USER = 0x40,
  TANGO_A_SYS_CMNT = 0x20,
  TANGO_A_USER_CMNT = 0x10,
  TANGO_A_KUGIRI = 0x08,
  TANGO_A_CAT_EXT = 0x04,
  TANGO_A_EXTRA1 = 0x02,
  TANGO_A_EXTRA2 = 0x01,
};
// State flags.
enum : BYTE {
  TANGO_S_NO_ROUNDTRIP = 0x80,
  TANGO_S_VENDOR = 0x40,
  TANGO_S_USER_DEFINED = 0x20,
  TANGO_S_ZENHAN = 0x08,  // width unification applies to the notation
  TANGO_S_DELETED = 0x02,
  TANGO_S_AUTO_LRN = 0x01,
};
// Largest size code of a conforming word (100 units).
constexpr WORD kTangoHyokiCodeMax = 201;

class CTangoInfoEdit {
 public:
  explicit CTangoInfoEdit(DWORD version);
  ~CTangoInfoEdit();
  CTangoInfoEdit(const CTangoInfoEdit&) = delete;
  CTangoInfoEdit& operator=(const CTangoInfoEdit&) = delete;

  // --- Coding ---------------------------------------------------------------
  int Init();
  // Encodes the current form (GetDataSize() bytes).
  int GetTangoData(BYTE* out, WORD& length) const;
  // Decodes the current form from `avail` bytes; `plain`: the stored
  // part-of-speech data is in the plain form. 0 with last error DICERR_DAMAGED for data
  // that runs past the bytes.
  int SetTangoData(const BYTE* in, DWORD avail, WORD& length, int plain);
  int SetOldTangoData(const BYTE* in, DWORD avail, WORD& length);
  WORD GetDataSize() const;
  int SetHyoki(const WCHAR* notation, WORD code);
  int SetHyokiData(const BYTE* in, DWORD avail, WORD& length);
  int SetOldHyokiData(const BYTE* in, DWORD avail, WORD& length);
  int Copy(const CTangoInfoEdit& other);

  // --- Building and changing ----------------------------------------------
  int SetTangoInfo(const tagTANGO* word);
  int MakeAppendTango(const CTangoInfoEdit& word);
  int ChgHyoki(const BYTE* reading, const WCHAR* notation);
  int ChgHinsiNo(DWORD pos);
  int SetTangoKind(DWORD kind, DWORD autoKind);
  int ChgTangoKind(DWORD kindAndAutoKind);
  int SetLrnToAppend(DWORD kind);
  int GetTangoKind() const;
  void SetTimeInfo(DWORD time);
  int SetAutoLrn();
  int SetDelete();
  // Answers the new state flags (0 when there were none).
  int SetUndelete();
  int IsDeleted() const;
  int SetKugiriInfo(const tagKGRINF* kgr);
  void DeleteKugiriInfo();
  int SetImiKugiriBack();

  // Part-of-speech operations that keep the size current.
  int SetDelHinsi(DWORD pos);
  int SetUndelHinsi(DWORD pos);
  int SetDelAllHinsi();
  int SetUndelAllHinsi();
  int SetInvisible();
  int UnsetInvisible();
  int UnsetColloquial();
  int SetPrfInfo(const CDicHinsiCoreIF* other);
  int SetHinsiAnl(const BYTE* analysisForm);
  int UpdateRensetsu(const BYTE* form, DWORD pos);

  int IsConforming() const;
  int GetHyokiSize(const BYTE* reading) const;

  // --- Comments ---------------------------------------------------------------
  int SetCmntInfo(const tagCMNTPAC* cmnt, DWORD pos);
  // Appends a comment to the system list, which a lookup reads whatever the
  // parts of speech it asks for. The engine itself never writes system
  // comments: this is for the builder of a system dictionary.
  int SetSysCmntInfo(const tagCMNTPAC* cmnt);
  int DeleteCmntInfo(const tagCMNTPAC* cmnt, DWORD pos);
  int IsCmntInfoExist(DWORD pos, int mode) const;
  int IsSameCmntExist(const tagCMNTPAC* cmnt, DWORD pos) const;
  int IsSysCmntInfoExist(DWORD pos) const;
  int GetCmntInfo(CCmntInfo& list) const;
  int SetCmntInfo(const CCmntInfo& list);
  void DeleteUserCmnt();

  // --- Notation, comparison, merging and lookups (tango_info_edit_lookup) ---
  // The notation for output under the mode, with the okurigana variant
  // (in/out) and width unification; an empty notation and 0 for a word
  // that does not conform. `out` needs 101 units.
  int GetHyoki(const BYTE* reading, WCHAR* out, const tagHYOKIMODE& mode, DWORD* unused,
               DWORD& variant) const;
  int CompareHyoki(const BYTE* reading, const CTangoInfoEdit& other,
                   const tagHYOKIMODE& mode) const;
  // 0 the same word, 1 same notation with one's parts of speech including
  // the other's (loose only), -1 different.
  int Compare(const BYTE* reading, const CTangoInfoEdit& other, const tagHYOKIMODE& mode,
              int loose) const;
  int IsSameTango(const tagTANGO* word, const tagHYOKIMODE& mode, int loose, int* kindMatch) const;
  // `variant` is the stored entry value (variant number + 1).
  void SetOkuriNarabi(BYTE variant);
  int Merge(const CTangoInfoEdit& other, int catMode, int learnOnly);
  int GetInfo(tagDICGET* get, const tagHYOKIMODE& mode) const;
  int GetInfo(tagIMIGET* meaning, tagCATGET* cat) const;
  int IsNeeded(const BYTE* mask) const;
  BYTE GetAppInfo() const;
  BYTE GetBunyaKind() const;
  int MergeImi(const tagIMIGET* request);
  int GetCmntInfo(tagCMNTPAC* cmnt, DWORD pos, WORD& cursor, int& found, int withSystem) const;
  int GetCmntInfo(tagCMNTGET* cmnt, const BYTE* form, WORD& cursor, const tagHYOKIMODE& mode,
                  int& found, int userFirst) const;
  int AppendCat(tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask, BYTE* partnerMask, int mode);
  int DeleteCat(tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask, BYTE* partnerMask);
  int LrnCat(const tagGAKTGT* targets, const tagGAKINF* infos, int flag,
             const CTangoInfoEdit* partner);
  int MergeCat(const tagCATGET* request, DWORD mode, BYTE value, int sysMode, int mergeMode);
  int IsSameLrnCatExist(const tagTANGO* partner, const BYTE* data) const;

  // --- Read access ---------------------------------------------------------
  CDicHinsiCoreIF* GetHinsi() { return m_pHinsi; }
  const CDicHinsiCoreIF* GetHinsi() const { return m_pHinsi; }
  WORD GetHyokiCode() const { return m_wHyokiCode; }
  // The stored notation, or null for size codes 0 and 1.
  const WCHAR* GetHyokiText() const { return m_pwzHyoki; }
  BYTE GetWordFlag() const { return m_byWordFlag; }
  BYTE GetAttachFlag() const { return m_byAttachFlag; }
  BYTE GetStateFlag() const { return m_byStateFlag; }
  int IsAppendTango() const { return (m_byWordFlag & TANGO_F_APPEND) ? 1 : 0; }
  BYTE GetOkuriDel() const { return m_byOkuriDel; }
  BYTE GetOkuriNarabi() const { return m_byOkuriNarabi; }
  void SetOkuriData(BYTE removal, BYTE order);
  // The field data, which a dictionary builder writes (the context records
  // and the cost byte of the word); empty data removes it. 0 when it does
  // not fit a short-number length or memory runs out.
  int SetBunyaData(const BYTE* data, DWORD length);
  // The meaning data, which a dictionary builder writes (the word's
  // semantic codes, two bytes each, high byte first); empty data removes
  // it. 0 when it does not fit a short-number length or memory runs out.
  int SetImiData(const BYTE* data, DWORD length);
  const CBuf_t<BYTE>& GetImiData() const { return m_Imi; }
  const CBuf_t<BYTE>& GetBunyaData() const { return m_Bunya; }
  DWORD GetOkuriIndex() const { return m_dwOkuriIndex; }
  void SetOkuriIndex(DWORD index) { m_dwOkuriIndex = index; }
  DWORD GetTimeInfo() const { return m_dwTimeInfo; }
  const CCatInfo& GetCatInfo() const { return m_Cat; }
  const CCmntInfo* GetSysCmnt() const { return m_pSysCmnt; }
  const CCmntInfo* GetUserCmnt() const { return m_pUserCmnt; }
  const CKugiriInfo* GetKugiriInfo() const { return m_pKugiri; }
  const CCatExtInfo* GetCatExtInfo() const { return m_pCatExt; }
  DWORD GetVersion() const { return m_dwVersion; }

 private:
  int Decode(const BYTE* in, DWORD avail, WORD& length, int plain, bool old);
  // The notation text of `code` bytes after its length field.
  int TakeHyokiText(CByteReader& r, WORD code, WORD& length);
  // The notation as text: stored, or the reading in kana by the size code.
  void BaseHyoki(const BYTE* reading, WCHAR* out) const;
  void ChgOkuri(WCHAR* text, DWORD variant) const;
  // Sets the notation and its state bits from a request's reading and
  // notation; `keep` ORs the attribute bits into those already there.
  int ApplyHyoki(const BYTE* reading, const WCHAR* notation, bool keep);
  void UpdateStatePresence();
  void UpdateCatFlags();
  void UpdateSize() { m_wSize = GetDataSize(); }
  DWORD CatStoredSize() const;
  int MergeCatInfo(const CTangoInfoEdit& other, int catMode, int learnOnly);
  int MergeCmntLists(const CTangoInfoEdit& other, int learnOnly);

  WORD m_wSize;
  WORD m_wHyokiCode;
  WCHAR* m_pwzHyoki;
  CDicHinsiCoreIF* m_pHinsi;
  CDicHinsiCore m_HinsiCore;
  CDicHinsiCorePlain m_HinsiPlain;
  BYTE m_byWordFlag;
  BYTE m_byAttachFlag;
  BYTE m_byStateFlag;
  BYTE m_byOkuriDel;
  BYTE m_byOkuriNarabi;
  DWORD m_dwOkuriIndex;
  DWORD m_dwTimeInfo;
  CBuf_t<BYTE> m_Imi;
  CBuf_t<BYTE> m_Bunya;
  CCmntInfo* m_pSysCmnt;
  CCmntInfo* m_pUserCmnt;
  CKugiriInfo* m_pKugiri;
  CBuf_t<BYTE> m_Extra1;
  CBuf_t<BYTE> m_Extra2;
  CCatInfo m_Cat;
  CCatExtInfo* m_pCatExt;
  DWORD m_dwVersion;
};

// An owning list of at most 512 words.
class CTangoInfoEditArray {
 public:
  static constexpr DWORD kMax = 512;

  CTangoInfoEditArray() = default;
  ~CTangoInfoEditArray() { Clear(); }
  CTangoInfoEditArray(const CTangoInfoEditArray&) = delete;
  CTangoInfoEditArray& operator=(const CTangoInfoEditArray&) = delete;

  // Takes ownership on success.
  int PushBack(CTangoInfoEdit* word);
  int Insert(DWORD i, CTangoInfoEdit* word);
  int Remove(DWORD i);
  void Clear();
  CTangoInfoEdit* operator[](DWORD i) const { return i < m_dwCount ? m_apWord[i] : nullptr; }
  int IsNull(DWORD i) const { return (i >= m_dwCount || m_apWord[i] == nullptr) ? 1 : 0; }
  DWORD GetCount() const { return m_dwCount; }

 private:
  CTangoInfoEdit* m_apWord[kMax] = {};
  DWORD m_dwCount = 0;
};

#endif  // QUIB_DIC_TANGO_INFO_EDIT_H
