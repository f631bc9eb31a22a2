// BUN_DATA: a growable byte buffer that holds a word's dictionary data.
//
// The capacity is 0 (no buffer) or a multiple of 16 and only grows: clear()
// and smaller SetData() calls keep the buffer, so a record that is filled
// again needs no allocation unless its data grew. Sizes are 16-bit signed
// numbers, so the largest buffer is kMaxSize bytes.
#ifndef QUIB_COMMON_BUN_DATA_H
#define QUIB_COMMON_BUN_DATA_H

struct BUN_DATA {
  // The largest size whose rounded capacity still fits in a short.
  static constexpr short kMaxSize = 32752;

  short BufSize;         // capacity in bytes: 0 or a multiple of 16
  short DataLen;         // valid bytes, at most BufSize
  unsigned char* pData;  // owned, null exactly when BufSize is 0

  BUN_DATA();
  // Allocates the rounded capacity for n (capacity 0 when that fails).
  explicit BUN_DATA(short n);
  // As above, then copies n bytes from src.
  BUN_DATA(short n, const unsigned char* src);
  BUN_DATA(const BUN_DATA& other);
  BUN_DATA& operator=(const BUN_DATA& other);
  ~BUN_DATA();

  // Forgets the buffer without freeing it: only right after construction
  // inside a containing record that was filled with raw bytes.
  void init();
  // Length 0; the buffer and its capacity stay.
  void clear();
  // Stores n bytes; 1, or 0 when growing failed (then capacity and length
  // are 0 and the old buffer is gone) or n is negative (nothing changes).
  int SetData(short n, const unsigned char* src);
  // Makes the capacity at least n without keeping the contents; the length
  // stays. 1, or 0 when the allocation failed (capacity and length 0).
  int AllocateBuf(short n);

  // The capacity BUN_DATA gives a request of n bytes: the smallest multiple
  // of 16 that is at least n, and at least 16; -1 above kMaxSize.
  static int RoundSize(int n);
};

#endif  // QUIB_COMMON_BUN_DATA_H
