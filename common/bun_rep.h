// BUN_REP: the replacement-rule ids attached to a word.
//
// An id holds the rule number in bits 0-15 and up to four kind tags, one in
// each 4-bit field of bits 16-31 (a field of 0 carries no tag). A kind is
// named by its value in place: 0x20000 is tag 2 in bits 16-19, 0x400000 tag
// 4 in bits 20-23. The kinds belong to the replacement rules of context
// analysis; this list only stores and selects.
#ifndef QUIB_COMMON_BUN_REP_H
#define QUIB_COMMON_BUN_REP_H

#include <vector>

#include "common/win_type.h"

struct BUN_REP {
  // What BunRepGet hands back of a matching id: the rule number and bits
  // 29-30.
  static constexpr DWORD kGetMask = 0x6000FFFF;

  std::vector<DWORD> Ids;

  void Clear() { Ids.clear(); }
  int IsCleared() const { return Ids.empty() ? 1 : 0; }

  // Every id that carries `kind`, in list order and masked with kGetMask.
  // 1 when there is one (and then, when out is not null, out holds exactly
  // them), else 0 with out untouched.
  int BunRepGet(std::vector<DWORD>* out, DWORD kind) const;
  // Every id that shares a bit with `mask`, unchanged; 1 and out filled
  // when there is one, else 0 with out untouched.
  int BunRepGetAll(std::vector<DWORD>* out, DWORD mask) const;
  // Removes every id that carries `kind`; 1 when one was removed.
  int BunRepRemove(DWORD kind);

  // True when one of the id's four tag fields is non-zero and equals kind.
  static bool HasKind(DWORD id, DWORD kind);
};

#endif  // QUIB_COMMON_BUN_REP_H
