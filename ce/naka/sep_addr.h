// Address forms of a postal-code conversion.
//
// A postal code typed as a reading (three digits, "-", four digits)
// converts through the postal-code dictionary into an address that begins
// with a prefecture name. CAddrDerive decides whether a candidate is such
// an address and gives its full form and its shortened form (without the
// prefecture), in the order the user's address option asks. CAddrMgr, the
// analyser's instance, also keeps per clause of the composition the
// prefecture that was cut off, so that learning can store the full address
// of a clause committed in its shortened form.
//
// The preconditions that the callers keep (a bound engine, clause numbers
// within the composition, prefectures of 3 or 4 units) are checked: a
// broken one writes a line naming this file and the expression to the
// system log and the call answers its failure value, so a caller's slip
// never takes the input method down.
#ifndef QUIB_CE_NAKA_SEP_ADDR_H
#define QUIB_CE_NAKA_SEP_ADDR_H

#include <memory>
#include <vector>

#include "common/win_type.h"

class CConvertEngine;

// Units of a stored full address (and its terminator).
constexpr int kAddrUnits = 101;
// Units of a stored prefecture name (at most 4 and the terminator).
constexpr int kPrefUnits = 5;
constexpr int PREFECTURES_NUM = 47;

// One prefecture name and its length in units.
struct PrefectureName {
  const WCHAR* name;
  short len;
};
// The 47 prefecture names, sorted by their UTF-16 code units.
extern const PrefectureName PrefectureNames[PREFECTURES_NUM];

// 1 when n is 3, 6 or 8 (any n when anyLen) and every code is an ASCII
// digit but the fourth, which is "-".
bool IsZipYomi(const unsigned char* yomi, int n, bool anyLen);
// The length of the prefecture name that begins the notation, or 0.
short GetPrefectureLen(const WCHAR* notation, short n);

class CAddrDerive {
 public:
  // Which form comes first: 0 as the engine's order setting says, 1 the
  // full form, 2 the shortened form.
  enum ENFORCEMODE : int32_t { ENFORCE_SETTING = 0, ENFORCE_FULL = 1, ENFORCE_SHORT = 2 };

  CAddrDerive(CConvertEngine* engine, ENFORCEMODE enforce);
  virtual ~CAddrDerive() = default;
  CAddrDerive(const CAddrDerive&) = delete;
  CAddrDerive& operator=(const CAddrDerive&) = delete;

  // The engine pointer is set.
  virtual bool IsValid() const { return m_pEngine != nullptr; }
  void initializeData();

  // The prefecture length of a formal address (a place name of more than
  // 4 units that begins with a prefecture and is no derived word), or 0.
  // `vec` holds at least 13 information bytes.
  short CheckFormalAddress(const WCHAR* notation, short n, ULONG info, const BYTE* vec) const;
  // Recognises an address and keeps it for the getters. With mark set, the
  // first recognition of a postal-code word sets its prefecture mark
  // (hinbit::kPrefecture of the attribute byte) so that later calls on the
  // same word skip the tests.
  bool CheckDeriveAddress(const WCHAR* notation, short n, ULONG info, BYTE* vec,
                          const unsigned char* yomi, short yomiLen, bool mark);
  // The form offered first / second (out: room for 101 units).
  bool Get1stData(WCHAR* out, short& len, ULONG& info) const;
  bool Get2ndData(WCHAR* out, short& len, ULONG& info) const;

 protected:
  void getFullData(WCHAR* out, short& len, ULONG& info) const;
  void getShortenData(WCHAR* out, short& len, ULONG& info) const;
  // Whether the full form comes first under the mode and the order.
  bool FullFirst() const;
  short AddressMode() const;

  CConvertEngine* m_pEngine;  // not owned
  ENFORCEMODE m_nEnforce;
  WCHAR m_wzFull[kAddrUnits]{};
  short m_nFullLen{};
  ULONG m_dwInfo{};
  short m_nPrefLen{};  // 0: no address kept
};

class CAddrMgr : public CAddrDerive {
 public:
  // One entry per clause of the composition: its prefecture, or none.
  using PrefEntry = std::unique_ptr<WCHAR[]>;
  using PrefList = std::vector<PrefEntry>;

  CAddrMgr(CConvertEngine* engine, ENFORCEMODE enforce) : CAddrDerive(engine, enforce) {}

  // The entry of a clause (0 to the clause count): false when the
  // composition has no clause (the list is emptied) or the clause has no
  // entry.
  bool getPrefectureInfo(short clause, PrefList::iterator& it);
  // The stored string (empty after clearPrefectureStr), or null.
  const WCHAR* getPrefectureStr(short clause);
  // Keeps the first prefecture stored for the clause; false when the
  // clause has no entry.
  bool setPrefectureStr(short clause, const WCHAR* pref, int len);
  void clearPrefectureStr(short clause);
  void deletePrefectureInfo(PrefList::iterator& it);
  void deleteAllPrefectureInfo() { m_PrefList.clear(); }
  // Deletes the entries from clause k on (all for 0).
  void initializeClauseCache(short from);
  // Deletes the entry of clause k; the later entries move up.
  void initializeClauseCacheFocus(short clause);
  // Deletes the first k entries (all when k reaches the count).
  void moveClauseCacheLeft(short n);
  size_t CacheSize() const { return m_PrefList.size(); }

 private:
  short ClauseCount() const;

  PrefList m_PrefList;
};

#endif  // QUIB_CE_NAKA_SEP_ADDR_H
