// CDicContEdit: the content of one dictionary record, every word of one
// reading, editable in memory.
//
// Stored form:
//   0     content flags: 0x80 a dependency-learning block follows the words,
//         0x40 a candidate order follows; the other bits are carried
//   1     word count, a short number (at most 512)
//   ...   the words, back to back (tango_info_edit.h)
//   5     dependency-learning block: two learned bytes, the part-of-speech
//         key (code, sub-code) and a selector
//   2+2m  candidate order (lineup_info.h)
// A word's length is not stored: the content is known only by decoding it.
// Every operation keeps the encoded size current.
#ifndef QUIB_DIC_DIC_CONT_EDIT_H
#define QUIB_DIC_DIC_CONT_EDIT_H

#include "common/win_type.h"
#include "dic/lineup_info.h"
#include "dic/tango_info_edit.h"

struct tagHYOKIMODE;

// Content flags.
enum : BYTE {
  CONT_F_KAKARI = 0x80,
  CONT_F_LINEUP = 0x40,
};
// The word table of a record, and the words a record may reach by
// registration (CheckKohoMax).
constexpr WORD kContTangoMax = 512;
constexpr WORD kContKohoMax = 300;
// Status values of SearchWord.
enum : int {
  SEARCHWORD_FOUND = 0,
  SEARCHWORD_HYOKI_ONLY = 3,  // the notation is there, not with that part of speech
  SEARCHWORD_NONE = 4,
  SEARCHWORD_KIND = 6,  // there, but not of an asked kind
};

class CDicContEdit {
 public:
  explicit CDicContEdit(DWORD version);
  ~CDicContEdit();
  CDicContEdit(const CDicContEdit&) = delete;
  CDicContEdit& operator=(const CDicContEdit&) = delete;

  // --- Lifecycle and coding ------------------------------------------------
  int Init();
  // Empties the content for a file of another format version: the words
  // it creates from then on keep that version's part-of-speech form.
  int SetVersion(DWORD version);
  int Copy(const CDicContEdit& other);
  WORD GetDataSize() const;
  // Decodes a stored content from `avail` bytes; `plain`: the file stores
  // the plain part-of-speech form (format 40960). `used` (may be null)
  // receives the bytes read. A word count above 512 or data that runs past
  // the bytes: 0 with last error DICERR_DAMAGED; the words decoded so far stay.
  int SetContData(const BYTE* data, DWORD avail, int plain, WORD* used = nullptr);
  // Encodes (GetDataSize() bytes).
  int GetContData(BYTE* out, WORD& length) const;
  // A content of the older format: `kindFix` makes system words with user
  // comments user words, `clearDeleted` clears every deleted mark. The
  // reading is not used.
  int SetOldContData(const BYTE* data, DWORD avail, WORD& length, const BYTE* reading, int kindFix,
                     int clearDeleted);

  // --- Words by index --------------------------------------------------------
  // Appending or inserting a 513th word fails with last error 15.
  int SetTangoInfo(const CTangoInfoEdit& word);
  int SetTangoInfo(const CTangoInfoEdit& word, WORD i);
  int InsertTangoInfo(const CTangoInfoEdit& word, WORD i);
  int GetCmntInfo(WORD i, CCmntInfo& list) const;
  int IsDelHinsi(WORD i, DWORD pos) const;
  int SetDelHinsi(WORD i, DWORD pos);
  int SetUndelHinsi(WORD i, DWORD pos);
  int SetDelAllHinsi(WORD i);
  int SetUndelAllHinsi(WORD i);
  int SetTimeInfo(WORD i, DWORD time);
  int SetCmntInfo(WORD i, const CCmntInfo& list);
  int ChgTangoKind(WORD i, DWORD kind);
  int SetInvisible(WORD i);
  int UnsetInvisible(WORD i);
  int UnsetColloquial(WORD i);
  int AppendCat(WORD i, tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask, BYTE* partnerMask,
                int mode);
  int DeleteCat(WORD i, tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask, BYTE* partnerMask);
  int MergeCat(WORD i, const tagCATGET* data, DWORD mode);
  // Comments of a word with one part of speech are keyed 0.
  int SetCmntInfo(const tagCMNTPAC* cmnt, DWORD pos, WORD i);
  int DeleteCmntInfo(const tagCMNTPAC* cmnt, DWORD pos, WORD i);
  int IsSameCmntExist(const tagCMNTPAC* cmnt, DWORD pos, WORD i) const;

  // --- Searching and summaries -----------------------------------------------
  int IsSameTangoExist(const BYTE* reading, const CTangoInfoEdit& word, const tagHYOKIMODE& mode,
                       WORD& pos, int loose) const;
  int IsSameTangoExist(const tagTANGO* word, const tagHYOKIMODE& mode, WORD& pos, int loose,
                       int* kindMatch) const;
  int IsSameUserTangoExist(const BYTE* reading, const CTangoInfoEdit& word,
                           const tagHYOKIMODE& mode, WORD& pos, WORD n) const;
  // `flags` holds 70 bytes, one per part-of-speech number.
  int SearchWord(const tagTANGO* word, BYTE* flags, DWORD* hits, DWORD unused,
                 const tagHYOKIMODE& mode, int& status, int registeredOnly) const;
  int GetHinSowa(BYTE* summary) const;
  BYTE GetAppInfo() const;
  int CheckKohoMax(const BYTE* reading) const;

  // --- Changing words -------------------------------------------------------------
  int DeleteTango(const tagTANGO* word, const tagHYOKIMODE& mode);
  int ChangeTango(const tagTANGO* from, const tagTANGO* to, const tagHYOKIMODE& mode, DWORD time);
  int SetDelete(WORD i);
  int SetUndelete(WORD i, int dropUserComments);
  int IsDeleted(WORD i) const;
  // Places word n at `position` of the candidate order (creating it), with
  // the deleted mark of a new entry.
  int SetLineupInfo(WORD n, int deleted, DWORD position);

  // --- Dependency learning -----------------------------------------------------------
  int LrnKakari(const tagTANGO* word);
  int LrnKakari(const tagDICGET* get, WORD selector);
  int GetKakari(tagDICGET* get, WORD selector) const;

  // --- Read access ---------------------------------------------------------------
  WORD GetTangoCount() const { return m_wCount; }
  CTangoInfoEdit* GetTango(WORD i) { return i < m_wCount ? m_apTango[i] : nullptr; }
  const CTangoInfoEdit* GetTango(WORD i) const { return i < m_wCount ? m_apTango[i] : nullptr; }
  BYTE GetFlag() const { return m_byFlag; }
  const CLineupInfo* GetLineupInfo() const { return m_pLineup; }
  DWORD GetVersion() const { return m_dwVersion; }

 private:
  int Decode(const BYTE* data, DWORD avail, int plain, bool old, WORD& used);
  void DestroyWords();
  CTangoInfoEdit* NewCopy(const CTangoInfoEdit& word) const;
  int Append(CTangoInfoEdit* word);
  int RemoveAt(WORD i);
  void UpdateSize() { m_wSize = GetDataSize(); }
  // Word i with its size taken out of the content's and put back after a
  // change.
  template <typename F>
  int ChangeWord(WORD i, F change);
  // The key of comments for word i.
  DWORD CmntKey(WORD i, DWORD pos) const;
  int AddForTarget(const tagTANGO* to, DWORD time, CTangoInfoEdit** added);
  int AddForSplit(const tagTANGO* to, DWORD time, const CCmntInfo& kept);

  WORD m_wSize;
  BYTE m_byFlag;
  WORD m_wCount;
  CTangoInfoEdit* m_apTango[kContTangoMax];
  CLineupInfo* m_pLineup;
  BYTE m_abyKakari[2];
  BYTE m_abyKakariKey[2];
  BYTE m_byKakariSelector;
  DWORD m_dwVersion;
};

#endif  // QUIB_DIC_DIC_CONT_EDIT_H
