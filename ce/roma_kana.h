// Romaji-kana conversion by a table of rules that the user can edit.
//
// CRomaKana holds a pointer to a rule table (tag_RomaKanaInfo, which lives
// in the session data block) and converts UTF-16 text; CRomaKanaA works on
// 8-bit text (ASCII romaji, kana in the reading code); CRomaKanaAbbrevA can
// also list every kana reading that a pending romaji prefix may still
// become, for completion while typing.
//
// The table is outside data (the host reads and writes the session block,
// and the settings decoder fills it), so it is checked when it is attached
// or replaced, every edit checks it again, and every index and text offset
// read during a search is kept inside the table.
#ifndef QUIB_CE_ROMA_KANA_H
#define QUIB_CE_ROMA_KANA_H

#include <cstddef>
#include <string>
#include <vector>

#include "common/roma_kana_info.h"
#include "common/win_type.h"

// A rule record of the older table format (9 bytes, numbers little-endian):
// romaji consonants packed in 5-bit letters, one kana code per vowel
// a, i, u, e, o, and the small kana that may follow each.
struct RMKN_TBL {
  BYTE Roma[2];
  BYTE Kana[5];
  BYTE Small[2];
};
static_assert(sizeof(RMKN_TBL) == 9, "older rule record is 9 bytes");

class CRomaKana {
 public:
  // RomaToKana flags.
  static constexpr DWORD kFlush = 0x1;   // convert what is left at the end
  static constexpr DWORD kStrict = 0x2;  // stop at the first romaji without a rule

  // SetRomaConstruction flag: remove the rules in the way first.
  static constexpr DWORD kReplace = 0x1;

  // Error codes of SetRomaConstruction (GetError).
  enum Error {
    kErrNone = 0,
    kErrNoTable = 1,   // no table attached, or the table is damaged
    kErrLength = 2,    // romaji over 4 or kana over 6 units (or empty)
    kErrFull = 3,      // 550 rules
    kErrSame = 4,      // the same romaji is a rule already
    kErrPrefix = 5,    // a shorter rule is a prefix of it, or longer rules begin with it
    kErrPoolFull = 6,  // the text pool is full
  };

  CRomaKana();
  virtual ~CRomaKana();

  CRomaKana(const CRomaKana&) = delete;
  CRomaKana& operator=(const CRomaKana&) = delete;

  // Attaches a table; 1 when attached. An empty table is filled with the
  // default rules when its flag kRKFlagFillDefault is set, else cleared.
  // 0 for a null or damaged table (the view is then without a table).
  int Init(tag_RomaKanaInfo* info);
  int EraseAll();
  int GetNumber() const;
  int GetError() const { return m_nError; }

  // 1 when exactly one rule begins with the first len units of the romaji
  // and is exactly len units long. from = 0 starts a new search; from = k
  // continues the search left by the first k units.
  virtual int SearchKana(const WCHAR* romaji, DWORD len, DWORD from);

  int SetRomaConstruction(const WCHAR* romaji, DWORD romaLen, const WCHAR* kana, DWORD kanaLen,
                          DWORD flags);
  int EraseRomaConstruction(const WCHAR* romaji, DWORD len);
  // The kana of the rule (at most 6 units, no terminator) and its length.
  int GetRomaConstruction(const WCHAR* romaji, DWORD len, WCHAR* kana, DWORD* kanaLen);
  // Replaces the whole table (count 1 to 550; buckets, count records and
  // the pool they use). The new table is checked before it is taken.
  int AddStructFormat(DWORD count, DWORD flags, const DWORD* buckets,
                      const tag_RomaKanaRule* records, const WCHAR* pool);

  // Converts len romaji units into kana. *kanaLen holds the room of `kana`
  // on entry (the buffer holds one more unit for the terminating 0) and the
  // units written on return. positions (room + 1 entries, may be null) gets
  // for every boundary between output units the source position there,
  // -1 inside a multi-unit kana; entry *kanaLen is the converted count.
  // marks (may be null): non-zero for a character typed with the mark flag.
  // Returns the number of romaji units converted; the rest stays pending.
  int RomaToKana(const WCHAR* romaji, WCHAR* kana, DWORD len, DWORD* kanaLen, short* positions,
                 const BYTE* marks, DWORD flags);

  static WCHAR ToSmall(WCHAR unit);
  static void CopyBuffer(void* dst, const void* src, size_t bytes);

 protected:
  DWORD Count() const;
  DWORD Flags() const { return m_pInfo ? m_pInfo->dwFlags : 0; }
  // The text of rule `index` (romaji then kana); false for an index or a
  // record outside the table.
  bool RuleText(DWORD index, const WCHAR** text, DWORD* romaLen, DWORD* kanaLen) const;

  tag_RomaKanaInfo* m_pInfo;
  DWORD m_dwSearchPos;   // rule index the last search stopped at
  DWORD m_dwCandidates;  // rules left by the last search
  int m_nError;

 private:
  int RuleUnit(DWORD index, DWORD k) const;
  bool IsTableSound() const;
  void InsertRule(DWORD pos, const WCHAR* text, DWORD romaLen, DWORD kanaLen);
  void EraseRule(DWORD pos);
  DWORD PoolEnd() const;
};

class CRomaKanaA : public CRomaKana {
 public:
  using CRomaKana::EraseRomaConstruction;
  using CRomaKana::GetRomaConstruction;
  using CRomaKana::RomaToKana;
  using CRomaKana::SetRomaConstruction;

  // 8-bit forms: romaji in ASCII, kana in the reading code (0xA1-0xDF, and
  // the extension codes 0xE0-0xE4, kept as units 16-20 in the table).
  int SetRomaConstruction(const unsigned char* romaji, DWORD romaLen, const unsigned char* kana,
                          DWORD kanaLen, DWORD flags);
  int EraseRomaConstruction(const unsigned char* romaji, DWORD len);
  int GetRomaConstruction(const unsigned char* romaji, DWORD len, unsigned char* kana,
                          DWORD* kanaLen);
  // As the UTF-16 form; `kana` receives reading code and a terminating 0.
  int RomaToKana(const unsigned char* romaji, unsigned char* kana, DWORD len, DWORD* kanaLen,
                 short* positions, const BYTE* marks, DWORD flags);

  static void ASCIItoUCS2(const unsigned char* src, WCHAR* dst, DWORD n);
  static void UCS2toASCII(const WCHAR* src, unsigned char* dst, DWORD n);
  static int CheckFormerKana(const unsigned char* text, DWORD n);
  static int CheckFormerKana2(const WCHAR* text, DWORD n);
  static void ConvertFormerKana(WCHAR* text, DWORD n);
  static void RestoreFormerKana(WCHAR* text, DWORD n);

  // Import of the older rule format. The list ends at a record whose first
  // word is 0 or 0xFFFF; record 0 is not read.
  int AddOldStruct(const RMKN_TBL* table);
  // Punctuation rules: , ､ (0x8), . ｡ (0x4), [ ｢ and ] ｣ (0x2), / ･ (0x1).
  int AddOldKutouten(BYTE flags);
  // Optional rules of the older format, each added when its bit is set and
  // removed otherwise.
  int AddOldRule(WORD a, WORD b, WORD c);

 private:
  int SetRule8(const char* romaji, const char* kana);
};

class CRomaKanaAbbrevA : public CRomaKanaA {
 public:
  // A list of 8-bit readings (reading code), ascending by byte value.
  typedef std::vector<std::string> KanaList;

  static constexpr DWORD kPossibleKanaRoom = 200;
  static constexpr BYTE kSmallTsu = 0xAF;

  CRomaKanaAbbrevA();
  ~CRomaKanaAbbrevA() override;

  void EnablePossibleKanaList();
  void DisablePossibleKanaList();
  void clearPossibleKanaList();
  // 1 when inserted, 0 when the list holds the string already.
  int insertPossibleKanaList(const unsigned char* s);
  int insertPossibleKanaList(const unsigned char* s, int withSmallTsu);

  int SearchKana(const WCHAR* romaji, DWORD len, DWORD from) override;

  // The readings that the pending romaji may still become (nothing of it
  // converts), the one reading it converts to, or null when it converts to
  // nothing. The list belongs to this object and lives until the next call.
  const KanaList* RomaToPossibleKanaList(const unsigned char* romaji,
                                         const unsigned char* attributes, DWORD len);

 private:
  int InsertString(const std::string& s, bool withSmallTsu);

  bool m_bPossibleList;
  DWORD m_dwDeepest;
  KanaList m_PossibleList;
  KanaList m_Result;
};

#endif  // QUIB_CE_ROMA_KANA_H
