// CCatTngMng: the pool of co-occurrence word slots, and the copy and move
// of the result records that own them.
#include "ce/naka/cat_tng_mng.h"

#include "ce/naka/cat_kh.h"

void CCatTngMng::Init() {
  for (BYTE& used : abyInUse) used = 0;
}

int CCatTngMng::IndexOf(const CCatTng* p) const {
  for (int i = 0; i < kCatTngCount; ++i) {
    if (p == &aSlot[i]) return i;
  }
  return -1;
}

int CCatTngMng::Secure(CCatTng** p) {
  if (p == nullptr) return 0;
  if (*p != nullptr) return IndexOf(*p) >= 0 ? 1 : 0;
  for (int i = 0; i < kCatTngCount; ++i) {
    if (abyInUse[i] == 0) {
      abyInUse[i] = 1;
      *p = &aSlot[i];
      return 1;
    }
  }
  return 0;
}

int CCatTngMng::Release(CCatTng** p) {
  if (p == nullptr || *p == nullptr) return 1;
  const int i = IndexOf(*p);
  *p = nullptr;
  if (i < 0) return 0;
  abyInUse[i] = 0;
  return 1;
}

int CCatTngMng::CopyCat(CAT_KH* dst, CAT_KH* src) {
  if (dst == nullptr || src == nullptr) return 0;
  if (dst == src) return 1;
  Release(&dst->pTng);
  *dst = *src;
  if (src->pTng == nullptr) return 1;
  dst->pTng = nullptr;
  if (!Secure(&dst->pTng)) {
    *dst = CAT_KH{};
    return 0;
  }
  // The word's data goes by value: the copy has a buffer of its own.
  *dst->pTng = *src->pTng;
  return 1;
}

int CCatTngMng::MoveCat(CAT_KH* dst, CAT_KH* src) {
  if (dst == nullptr || src == nullptr || dst == src) return 1;
  *dst = *src;
  src->pTng = nullptr;
  return 1;
}
