// CManager: function keys and key assignment.
//
// A key becomes a function number through the assignment records of the
// session data block: the state of the session gives a state bit, the bit
// an assignment group, and the group's records are searched in order; the
// number found runs only where its state mask (FKEYSTATETABLE) has the bit
// and its enable bit is set. The reverse lookups give the keys of a number.
//
// Every number and group that comes from the host or from the block is
// checked against the table it indexes before it is used: the block may be
// rewritten by the host (request 178), so a group's record range is clipped
// to the rows the block holds.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

// State bits by input state, and in input state 2 by edit state.
constexpr DWORD MainFngStateBit[] = {0x100000, 0x1,      0, 0x4000,  0x10000, 0x20000,
                                     0x8000,   0x200000, 0, 0x40000, 0};
constexpr DWORD KanFngStateBit[] = {0x1, 0x2, 0x4, 0x8, 0x4, 0x4, 0x4, 0x8, 0x20};
constexpr DWORD kBitCandidateList = 0x10;

// Mode-state numbers by input state, and in input state 2 by edit state.
constexpr short MainQbModeStateNo[] = {0, 1, 0, 7, 9, 10, 8, 12, 0, 11, 0};
constexpr short KanQbModeStateNo[] = {1, 2, 3, 4, 3, 3, 3, 4, 6};
constexpr short kModeStateCandidateList = 5;

// The group of each state bit, searched in order.
struct BitGroup {
  DWORD bit;
  WORD group;
};
constexpr BitGroup FngStateBitToFkeyIndexTbl[] = {
    {0x100000, 0}, {0x1, 0},
    {0x2, 1},      {0x4, 2},
    {0x8, 3},      {0x10, 4},
    {0x20, 5},     {0x4000, 14},
    {0x8000, 15},  {0x10000, 0},
    {0x20000, 1},  {0x40000, 15},
    {0x200000, 2}, {0xFFFFFFFF, 0xFFFF},
};

constexpr DWORD kBitReading = 0x2;
constexpr DWORD kBitConverted = 0x4;
constexpr DWORD kBitFocus = 0x8;
constexpr DWORD kBitCodeInput = 0x10000;
constexpr WORD kGroupSymbols = 15;
constexpr WORD kNoGroup = 0xFFFF;

// The virtual function keys: high byte 3, the number in the low byte.
constexpr WORD kVirtualKeyHigh = QUIBCE_KEY_FUNCTION >> 8;

// Numbers that may run while off.
bool RunsWhileOff(WORD n, DWORD tpMenuOff) {
  return n == 73 || n == 74 || n == 89 || n == 159 || n == 226 || (n == 190 && tpMenuOff);
}

}  // namespace

unsigned long CManager::GetFngStateBit() {
  if (m_inputState < 0 || m_inputState >= static_cast<short>(std::size(MainFngStateBit))) return 0;
  if (m_inputState != 2) return MainFngStateBit[m_inputState];
  if (m_wndRequest == kWndDirect) return kBitCandidateList;
  if (m_editState < kEditEmpty || m_editState >= static_cast<short>(std::size(KanFngStateBit))) return 0;
  return KanFngStateBit[m_editState];
}

short CManager::GetQbModeStateNo() {
  if (m_inputState < 0 || m_inputState >= static_cast<short>(std::size(MainQbModeStateNo)))
    return 0;
  if (m_inputState != 2) return MainQbModeStateNo[m_inputState];
  if (m_wndRequest == kWndDirect) return kModeStateCandidateList;
  if (m_editState < kEditEmpty || m_editState >= static_cast<short>(std::size(KanQbModeStateNo))) return 0;
  return KanQbModeStateNo[m_editState];
}

unsigned short CManager::GetFkeyIndex(unsigned long bit) {
  for (const BitGroup& e : FngStateBitToFkeyIndexTbl) {
    if (e.bit == 0xFFFFFFFF) break;
    if (e.bit == bit) return e.group;
  }
  return kNoGroup;
}

const FKEYASSIGNDATA* CManager::GetPFkeyAssignData() {
  if (m_pMapData == nullptr) return nullptr;
  const bool vertical = m_pConvertEngine != nullptr && m_pConvertEngine->VerticalMode != 0 &&
                        m_verticalKeyCorrect != 0;
  return vertical ? m_pMapData->VFKeyAssign : m_pMapData->FKeyAssign;
}

short CManager::GetFkeyNo(unsigned short key, unsigned long bit) {
  if ((key >> 8) == kVirtualKeyHigh) {
    const short n = static_cast<short>(key & 0xFF);
    return IsEnableVfkey(n, bit) ? n : -2;
  }
  unsigned short n = 0;
  if (SrchFkey(key, bit, &n))
    return FKVget(static_cast<short>(n)) == 0 ? static_cast<short>(n) : -2;
  return IsQuibFuncKey(key) ? -2 : -1;
}

short CManager::SrchFkey(unsigned short key, unsigned long bit, unsigned short* fno) {
  return SrchFkeyI(key, bit, fno, GetFkeyIndex(bit), 1);
}

short CManager::SrchFkeyI(unsigned short key, unsigned long bit, unsigned short* fno,
                          unsigned short group, int extra) {
  if (SrchFkeyFromIndex(key, bit, fno, group) || SrchVFkeyFromVTbl(key, bit, fno)) return 1;
  if (bit == kBitCodeInput &&
      (SrchFkeyFromIndex(key, bit, fno, kGroupSymbols) || SrchVFkeyFromVTbl(key, bit, fno))) {
    return 1;
  }
  if (extra) {
    // Completion conversion and redo keep the keys that reading input and
    // kanji input give them in the states after conversion.
    const WORD* keys = nullptr;
    if ((bit == kBitConverted || bit == kBitFocus) &&
        GetPAAJsFromFkeynoI(158, kBitReading, &keys)) {
      for (int k = 0; k < FKEY_ASSIGN_KEYS; ++k) {
        if (keys[k] == key) return *fno = 158, 1;
      }
    }
    if ((bit == kBitReading || bit == kBitConverted || bit == kBitFocus) &&
        GetPAAJsFromFkeynoI(31, 0x1, &keys)) {
      for (int k = 0; k < FKEY_ASSIGN_KEYS; ++k) {
        if (keys[k] == key) return *fno = 31, 1;
      }
    }
  }
  return 0;
}

namespace {

// The rows [first, end) of group `group`, clipped to the rows the block
// holds; false for an empty or unknown group.
bool GroupRows(const SESSION_DATA_BLOCK* b, unsigned short group, int* first, int* end) {
  if (b == nullptr || group >= FKEY_INDEX_COUNT) return false;
  const FKEYINDEX& g = b->FKeyIndex[group];
  if (g.wFirst == FKEY_KEY_NONE || g.wEnd == FKEY_KEY_NONE) return false;
  *first = g.wFirst;
  *end = g.wEnd < FKEY_ASSIGN_MAX ? g.wEnd : int{FKEY_ASSIGN_MAX};
  return *first < *end;
}

// The two records searched in every state (the block keeps them unaligned
// in a byte area, so they are copied out).
void EverywhereRecord(const SESSION_DATA_BLOCK* b, int i, FKEYASSIGNDATA* r) {
  std::memcpy(r, b->VKeyAssignData + i * sizeof(FKEYASSIGNDATA), sizeof *r);
}
constexpr int kEverywhereRecords = 2;

// The first row of [first, end) that lists `key`, or -1.
int FirstRowWithKey(const FKEYASSIGNDATA* rows, int first, int end, WORD key) {
  for (int r = first; r < end; ++r) {
    for (WORD k : rows[r].wKey) {
      if (k == key) return r;
    }
  }
  return -1;
}

// The first row of [first, end) that lists each of `count` keys (-1 none),
// in one pass over the rows in order: a key a row lists is looked up among
// the wanted ones (sorted, behind a filter of their low ten bits that
// passes over the rest), and the pass ends once every one has its row.
std::vector<int> FirstRowsWithKeys(const FKEYASSIGNDATA* rows, int first, int end, const WORD* keys,
                                   int count) {
  std::vector<int> found(static_cast<size_t>(count), -1);
  std::vector<std::pair<WORD, int>> wanted;
  wanted.reserve(static_cast<size_t>(count));
  uint64_t filter[16] = {};
  for (int i = 0; i < count; ++i) {
    wanted.emplace_back(keys[i], i);
    filter[(keys[i] >> 6) & 15] |= uint64_t{1} << (keys[i] & 63);
  }
  std::sort(wanted.begin(), wanted.end());
  int left = count;
  for (int r = first; r < end && left > 0; ++r) {
    for (WORD k : rows[r].wKey) {
      if (((filter[(k >> 6) & 15] >> (k & 63)) & 1) == 0) continue;
      auto it = std::lower_bound(wanted.begin(), wanted.end(), std::make_pair(k, -1));
      for (; it != wanted.end() && it->first == k; ++it) {
        int& row = found[static_cast<size_t>(it->second)];
        if (row < 0) {
          row = r;
          --left;
        }
      }
    }
  }
  return found;
}

}  // namespace

short CManager::SrchFkeyFromIndex(unsigned short key, unsigned long bit, unsigned short* fno,
                                  unsigned short group) {
  int first, end;
  const FKEYASSIGNDATA* rows = GetPFkeyAssignData();
  if (rows == nullptr || !GroupRows(m_pMapData, group, &first, &end)) return 0;
  // The first record that lists the key ends the search.
  const int r = FirstRowWithKey(rows, first, end, key);
  if (r < 0) return 0;
  const WORD n = rows[r].wFno;
  *fno = n;
  if (n >= FKEY_FUNC_COUNT || !(m_pMapData->FKeyState[n] & bit)) return 0;
  if (bit == kBitOff && !RunsWhileOff(n, m_tpMenuOffMode)) return 0;
  if (m_kanaLockFuncDisable && n >= 165 && n <= 167) return 0;
  return 1;
}

short CManager::SrchVFkeyFromVTbl(unsigned short key, unsigned long bit, unsigned short* fno) {
  if (m_pMapData == nullptr) return 0;
  for (int i = 0; i < kEverywhereRecords; ++i) {
    FKEYASSIGNDATA r;
    EverywhereRecord(m_pMapData, i, &r);
    for (WORD k : r.wKey) {
      if (k != key) continue;
      *fno = r.wFno;
      return r.wFno < FKEY_FUNC_COUNT && (m_pMapData->FKeyState[r.wFno] & bit) ? 1 : 0;
    }
  }
  return 0;
}

short CManager::GetFkeynoFromAAJ(unsigned short key, unsigned long bit) {
  unsigned short n = 0;
  return SrchFkeyI(key, bit, &n, GetFkeyIndex(bit), 0) ? static_cast<short>(n) : -1;
}

void CManager::FillFkeyNumbers(const DWORD* bits, int states, const WORD* keys, int count,
                               WORD* numbers) {
  const FKEYASSIGNDATA* rows = GetPFkeyAssignData();
  if (m_pMapData == nullptr || rows == nullptr || count <= 0) return;
  // Each key's first row in a group (-1 none), found once a group.
  std::vector<int> firstRow[FKEY_INDEX_COUNT];
  const auto rowOf = [&](WORD group, int k) {
    if (group >= FKEY_INDEX_COUNT) return -1;
    std::vector<int>& found = firstRow[group];
    if (found.empty()) {
      int first, end;
      found = GroupRows(m_pMapData, group, &first, &end)
                  ? FirstRowsWithKeys(rows, first, end, keys, count)
                  : std::vector<int>(static_cast<size_t>(count), -1);
    }
    return found[static_cast<size_t>(k)];
  };
  // As SrchFkeyFromIndex judges the number of the key's row.
  const auto usable = [&](int r, unsigned long bit) {
    if (r < 0) return false;
    const WORD n = rows[r].wFno;
    if (n >= FKEY_FUNC_COUNT || !(m_pMapData->FKeyState[n] & bit)) return false;
    if (bit == kBitOff && !RunsWhileOff(n, m_tpMenuOffMode)) return false;
    return !(m_kanaLockFuncDisable && n >= 165 && n <= 167);
  };
  // The number of the first record searched everywhere that lists the key
  // (FKEY_KEY_NONE: none), as SrchVFkeyFromVTbl finds it.
  std::vector<WORD> everywhere(static_cast<size_t>(count), FKEY_KEY_NONE);
  for (int i = 0; i < count; ++i) {
    bool listed = false;
    for (int e = 0; e < kEverywhereRecords && !listed; ++e) {
      FKEYASSIGNDATA r;
      EverywhereRecord(m_pMapData, e, &r);
      for (WORD k : r.wKey) {
        if (k != keys[i]) continue;
        everywhere[i] = r.wFno;
        listed = true;
        break;
      }
    }
  }
  for (int s = 0; s < states; ++s) {
    const unsigned long bit = bits[s];
    const WORD group = GetFkeyIndex(bit);
    for (int i = 0; i < count; ++i) {
      WORD* out = &numbers[s * count + i];
      int r = rowOf(group, i);
      const WORD v = everywhere[i];
      const bool vUsable = v < FKEY_FUNC_COUNT && (m_pMapData->FKeyState[v] & bit);
      if (usable(r, bit)) {
        *out = rows[r].wFno;
      } else if (vUsable) {
        *out = v;
      } else if (bit == kBitCodeInput && usable(r = rowOf(kGroupSymbols, i), bit)) {
        *out = rows[r].wFno;
      } else {
        *out = static_cast<WORD>(-1);
      }
    }
  }
}

int CManager::IsEnableVfkey(short n, unsigned long bit) {
  if (n < 0 || n >= 255 || m_pMapData == nullptr) return 0;
  if (FKVget(n) != 0) return 0;
  if (m_pMapData->FKeyState[n] & bit) return 1;
  if (n == 158) return bit == kBitConverted || bit == kBitFocus;
  if (n == 31) return bit == kBitReading || bit == kBitConverted || bit == kBitFocus;
  return 0;
}

int CManager::IsEnableStateFkeyno(unsigned short n) {
  // Numbers from the host past the 256 masks are no numbers.
  if (n >= FKEY_FUNC_COUNT || m_pMapData == nullptr) return 0;
  if (!(m_pMapData->FKeyState[n] & GetFngStateBit()) || FKVget(static_cast<short>(n)) != 0)
    return 0;
  CConvertEngine* ce = m_pConvertEngine;
  switch (n) {
    case 32:
      return m_undoCmd == 1 || (ce != nullptr && ce->HenMode == 2 && m_undoBubun == 1);
    case 65:
      return !(m_editState == kEditClauseReading || m_editState == kEditCandidateList) || isEnableKohoTangProc();
    case 73:
    case 74:
      return m_inputState != 0;
    case 118:
    case 119:
      return getDecHisApplyMode() != 2 || m_decHisCand != 0;
    case 107:
      return ce != nullptr && ce->AssociateConvMode != 0;
    default:
      if (n >= 145 && n <= 154) {
        return ZORVETExecCheck(static_cast<short>(n)) && ce != nullptr &&
               ce->AssociateConvMode != 0;
      }
      return 1;
  }
}

short CManager::GetPAAJsFromFkeyno(unsigned short n, const WORD** keys) {
  return GetPAAJsFromFkeynoI(n, GetFngStateBit(), keys);
}

short CManager::GetPAAJsFromFkeynoI(unsigned short n, unsigned long bit, const WORD** keys) {
  return GetPAAJsFromFkeynoI(n, bit, GetFkeyIndex(bit), keys);
}

short CManager::GetPAAJsFromFkeynoI(unsigned short n, unsigned long bit, unsigned short group,
                                    const WORD** keys) {
  if (n >= FKEY_FUNC_COUNT || m_pMapData == nullptr) return 0;
  if (!(m_pMapData->FKeyState[n] & bit)) return 0;
  if (bit == kBitOff && !RunsWhileOff(n, m_tpMenuOffMode)) return 0;
  const WORD* found = nullptr;
  short ok = GetPAAJsFromFkeynoFkeyIndex(n, group, &found);
  const WORD* incremental = nullptr;
  if (bit == kBitReading && GetPAAJsFromIncrementalExtKeyIndex(n, kBitReading, &incremental)) {
    // The incremental list's key comes first; the record's first three
    // keys follow it.
    if (ok) {
      for (int k = 1; k < FKEY_ASSIGN_KEYS; ++k) m_incrExtKeys[k] = found[k - 1];
    }
    *keys = m_incrExtKeys;
    return 1;
  }
  if (!ok && bit == kBitCodeInput) ok = GetPAAJsFromFkeynoFkeyIndex(n, kGroupSymbols, &found);
  if (!ok && n > 239) ok = GetPAAJsFromVFkeyno(n, &found);
  if (ok) *keys = found;
  return ok;
}

short CManager::GetPAAJsFromFkeynoFkeyIndex(unsigned short n, unsigned short group,
                                            const WORD** keys) {
  int first, end;
  const FKEYASSIGNDATA* rows = GetPFkeyAssignData();
  if (rows == nullptr || !GroupRows(m_pMapData, group, &first, &end)) return 0;
  for (int r = first; r < end; ++r) {
    if (rows[r].wFno == n) {
      *keys = rows[r].wKey;
      return 1;
    }
  }
  return 0;
}

short CManager::GetPAAJsFromVFkeyno(unsigned short n, const WORD** keys) {
  if (m_pMapData == nullptr) return 0;
  for (int i = 0; i < kEverywhereRecords; ++i) {
    FKEYASSIGNDATA r;
    EverywhereRecord(m_pMapData, i, &r);
    if (r.wFno != n) continue;
    std::memcpy(m_vfKeys, r.wKey, sizeof m_vfKeys);
    *keys = m_vfKeys;
    return 1;
  }
  return 0;
}

short CManager::GetPAAJsFromIncrementalExtKeyIndex(unsigned short n, unsigned long bit,
                                                   const WORD** keys) {
  CConvertEngine* ce = m_pConvertEngine;
  if (bit != kBitReading || !m_incrementalMode || ce == nullptr || ce->HenMode == 2 ||
      m_pBywayCandidateMgr == nullptr || m_pBywayCandidateMgr->GetDataNum() == 0 ||
      m_editState != kEditReading) {
    return 0;
  }
  const bool vertical = ce->VerticalMode != 0 && m_verticalKeyCorrect != 0;
  for (WORD& k : m_incrExtKeys) k = FKEY_KEY_NONE;
  // Up and down, turned in vertical writing, move in the incremental-candidate
  // list; Enter takes a side candidate.
  switch (n) {
    case 198:
      m_incrExtKeys[0] = vertical ? QUIBCE_KEY_RIGHT : QUIBCE_KEY_UP;
      break;
    case 199:
      m_incrExtKeys[0] = vertical ? QUIBCE_KEY_LEFT : QUIBCE_KEY_DOWN;
      break;
    case 60:
      m_incrExtKeys[0] = QUIBCE_KEY_ENTER;
      break;
    default:
      return 0;
  }
  *keys = m_incrExtKeys;
  return 1;
}

void CManager::FKval(short n) {
  if (n < 0 || n >= FKEY_FUNC_COUNT) return;
  m_fkValid[n / 8] = static_cast<BYTE>(m_fkValid[n / 8] | (1u << (n % 8)));
}

void CManager::FKinval(short n) {
  if (n < 0 || n >= FKEY_FUNC_COUNT) return;
  m_fkValid[n / 8] = static_cast<BYTE>(m_fkValid[n / 8] & ~(1u << (n % 8)));
}

int CManager::FKVget(short n) const {
  if (n < 0 || n >= FKEY_FUNC_COUNT) return 1;
  return (m_fkValid[n / 8] >> (n % 8)) & 1 ? 0 : 1;
}

short CManager::IsMojiKey(unsigned short key) {
  if ((key >> 8) & 0x31) return 0;
  return (key & 0xFF) == 0x20 ? 2 : 1;
}

short CManager::IsQuibFuncKey(unsigned short key) {
  return ((key >> 8) & 0x31) || (key & 0xFF) <= 0x20 ? 1 : 0;
}

// Special input is the half-width input switch of request 13.
short CManager::ChkTokuMode() { return m_hanInputAllowed == 1 ? 1 : 0; }

void CManager::GaijCnvs(unsigned char* /*text*/, unsigned char /*c*/) {}

unsigned char CManager::ToUpper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

unsigned char CManager::korhUpper(unsigned char c) {
  if (c < 0x81 || (c >= 0xA0 && c <= 0xE0)) {
    m_leadByte = 0;
    return ToUpper(c);
  }
  m_leadByte = 1;
  return c;
}

void CManager::ToUppers(unsigned char* text) {
  if (text == nullptr) return;
  for (; *text != 0; ++text) {
    const unsigned char c = *text;
    if (c < 0x81 || (c >= 0xA0 && c <= 0xE0)) {
      *text = ToUpper(c);
    } else if (text[1] != 0) {
      ++text;  // the trail byte of a double-byte character
    }
  }
}

unsigned char* CManager::StdStrChr(unsigned char* s, unsigned char c, unsigned char end) {
  if (s == nullptr) return nullptr;
  for (; *s != end; ++s) {
    if (*s == c) return s;
  }
  return nullptr;
}

short CManager::ChkYesNo(unsigned short key) {
  const unsigned char c = ToUpper(static_cast<unsigned char>(key));
  if (c == 'N' || c == 0xD0) return 0;
  if (c == 'Y' || c == 0xDD) return 1;
  return -1;
}

short CManager::ChkExtYesNo() {
  if (m_fno == 241) return 1;
  if (m_fno == 240) return 0;
  return ChkYesNo(m_keyCode);
}

short CManager::dakchk(unsigned char b) { return b == 0xDE || b == 0xDF ? 1 : 0; }

short CManager::dakschk(unsigned char c, unsigned char mark) {
  if (mark == 0xDE && c >= 0xB6 && c <= 0xC4) return 1;
  if ((mark == 0xDE || mark == 0xDF) && c >= 0xCA && c <= 0xCE) return 1;
  return 0;
}

short CManager::chkdaku(short kind, unsigned char c, unsigned char mark) {
  // Only kana targets take the voiced U (callers pass 0 for katakana and
  // alphanumeric targets).
  if (kind == 0 && c == 0xB3 && mark == 0xDE) return 1;
  return dakschk(c, mark);
}
