// CBunmyaku: the context learning. When the user picks another word for a
// clause that a context pass chose, the clause's reading goes on the
// cancel list of that pass, and the pass leaves the reading alone from
// then on. The lists live in the session's memory only.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "common/htbl.h"

namespace {

constexpr int kEntries = BUN_CANCEL_PACK::kMaxEntries;
constexpr int kBytes = BUN_CANCEL_PACK::kMaxBytes;

// The value (low 16 bits) of the word's first replacement id of `kind`.
bool FirstId(const HTBL2& w, DWORD kind, WORD* value) {
  std::vector<DWORD> ids;
  if (!w.BunRep.BunRepGet(&ids, kind) || ids.empty()) return false;
  *value = static_cast<WORD>(ids.front() & 0xFFFF);
  return true;
}

}  // namespace

void CBunmyaku::BunLrnBunya(const unsigned char* reading, BUN_CANCEL_PACK& pack) {
  if (reading == nullptr) return;
  const int n = static_cast<int>(strnlen(reinterpret_cast<const char*>(reading), kBytes + 1));
  // A reading that can never fit, or none, leaves the list as it was.
  if (n == 0 || n > kBytes) return;
  short* pos = pack.anCancelPos;
  unsigned char* yomi = pack.aucCancelYomi;
  const int num = pack.nCancelNum;
  int c = pack.nCancelCursor;
  if (num < 0 || num > kEntries) return;
  if (c < 0 || c > num) c = 0;
  const int end = pos[num];
  for (int i = 0; i < num; ++i) {
    if (pos[i + 1] - pos[i] == n && std::memcmp(yomi + pos[i], reading, n) == 0) return;
  }
  if (num == kEntries) return;
  if (end + n <= kBytes) {
    if (c == 0) {
      std::memcpy(yomi + end, reading, n);
      pos[num + 1] = static_cast<short>(end + n);
      pack.nCancelNum = static_cast<short>(num + 1);
      return;
    }
    // Before the oldest entry, so that the list keeps its age order.
    std::memmove(yomi + pos[c] + n, yomi + pos[c], end - pos[c]);
    std::memcpy(yomi + pos[c], reading, n);
    for (int k = num + 1; k > c; --k) pos[k] = static_cast<short>(pos[k - 1] + n);
    pack.nCancelNum = static_cast<short>(num + 1);
    ++c;
  } else {
    // Make room by replacing the oldest entries from the cursor on.
    auto room = [&](int from) {
      for (int j = from; j <= num; ++j) {
        if (end + n - (pos[j] - pos[from]) <= kBytes) return j;
      }
      return -1;
    };
    int j = room(c);
    if (j < 0) {
      c = 0;
      j = room(0);
    }
    if (j < 0) return;
    const int k = j - c;
    const int delta = n - (pos[j] - pos[c]);
    std::memmove(yomi + pos[j] + delta, yomi + pos[j], end - pos[j]);
    std::memcpy(yomi + pos[c], reading, n);
    for (int i = j; i <= num; ++i) pos[i - k + 1] = static_cast<short>(pos[i] + delta);
    pos[c + 1] = static_cast<short>(pos[c] + n);
    pack.nCancelNum = static_cast<short>(num - k + 1);
    ++c;
  }
  pack.nCancelCursor = static_cast<short>(c >= pack.nCancelNum ? 0 : c);
}

void CBunmyaku::BunLearn(HTBL2* word, BYTE len, const unsigned char* reading, short readingLen,
                         const WCHAR* /*notation*/) {
  if (word == nullptr || reading == nullptr || m_pBunLearn == nullptr) return;
  // The length comes from the clause's first candidate; it never reaches
  // past the clause's own reading.
  const int n = std::min<int>(len, std::max<int>(readingLen, 0));
  if (n <= 0 || n > BUN_CANCEL_PACK::kMaxBytes) return;
  unsigned char copy[BUN_CANCEL_PACK::kMaxBytes + 1] = {};
  std::memcpy(copy, reading, n);
  const BUN_REP& rep = word->BunRep;
  if (rep.BunRepGet(nullptr, kRepNormal) || rep.BunRepGet(nullptr, kRepParallel) ||
      rep.BunRepGet(nullptr, kRepNumeral))
    BunLrnBunya(copy, m_pBunLearn->pack[0]);
  WORD id = 0;
  if (FirstId(*word, kRepEnum, &id) && EnumMatchBunnoCore(word->BunData, id, 0) != 1)
    BunLrnBunya(copy, m_pBunLearn->pack[1]);
  if (FirstId(*word, kRepYogen, &id) && YogenChkRirekiNo(id, word->BunData, nullptr) != 1)
    BunLrnBunya(copy, m_pBunLearn->pack[2]);
}
