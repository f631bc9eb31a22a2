/*
 * Filters a list of ids by the kinds coded in their upper 16 bits. Getters leave `out` untouched
 * when nothing matches.
 */
#include "common/bun_rep.h"

// Each 4-bit field is compared in place, not shifted down: 0x00230000 has the kinds 0x00030000 and
// 0x00200000, but not 0x00230000.
bool BUN_REP::HasKind(DWORD id, DWORD kind) {
  for (int shift = 16; shift < 32; shift += 4) {
    DWORD field = id & (0xFu << shift);
    if (field != 0 && field == kind) return true;
  }
  return false;
}

int BUN_REP::BunRepGet(std::vector<DWORD>* out, DWORD kind) const {
  std::vector<DWORD> found;
  for (DWORD id : Ids) {
    if (HasKind(id, kind)) found.push_back(id & kGetMask);
  }
  if (found.empty()) return 0;
  if (out != nullptr) *out = found;
  return 1;
}

int BUN_REP::BunRepGetAll(std::vector<DWORD>* out, DWORD mask) const {
  std::vector<DWORD> found;
  for (DWORD id : Ids) {
    if ((id & mask) != 0) found.push_back(id);
  }
  if (found.empty()) return 0;
  if (out != nullptr) *out = found;
  return 1;
}

int BUN_REP::BunRepRemove(DWORD kind) {
  std::vector<DWORD> kept;
  for (DWORD id : Ids) {
    if (!HasKind(id, kind)) kept.push_back(id);
  }
  if (kept.size() == Ids.size()) return 0;
  Ids = kept;
  return 1;
}
