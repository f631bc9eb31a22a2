/*
 * Copies groups of settings between records owned by the caller and two shared blocks, lpShared
 * and lpShared_Common. GetSharedData and SetSharedData choose the copying routine by id and cast
 * the untyped pointer to that id's record, so the caller has to pass the matching type. A routine
 * answers 0 when a block it needs is absent. Much of the data is reached by byte offset instead of
 * by member, so the two directions must agree on offsets, sizes and order. Several setters also
 * raise a change flag in the common block once the data is written.
 */
#include "shell/shared_item.h"

#include <cstring>

#include "platform/core/system_query.h"
#include "ui/palette_tray.h"
#include "ui/ucs_text.h"

namespace {

// Places of the items' fields in the blocks.
enum : size_t {
  // Byte offsets from the start of lpShared_Common. The gaps limit the records: Head and Next
  // together have 92 bytes before the word at 26844, and the four words at 27488 exactly fill the
  // 16 bytes up to their change flag.
  kSoftKbd = 26752,
  kSoftKbdWord = 26844,
  kSoftKbdChanged = 26848,
  kPalettePos = 26548,
  kTegaki = 27364,
  kTegakiFont = 27416,
  kTegakiWord27448 = 27448,
  kTegakiChanged = 27452,
  kTegakiWord27456 = 27456,
  kYourei = 27488,
  kYoureiChanged = 27504,
  kNavi = 37096,
  kNaviWord37228 = 37228,
  kNaviChanged = 37232,
  kNaviWord37236 = 37236,
  kNaviWord37244 = 37244,
  kDatePalette = 43856,
  kDateFormats = 43880,
  kDateChanged = 43896,
};

// The six palette and window settings of item 0, in item order.
constexpr size_t kProfileSettings[6] = {1644, 1680, 1712, 1720, 1764, 1768};

// Offsets are added to a byte pointer, so they count bytes whatever type the block has.
BYTE* Bytes(void* block) { return static_cast<BYTE*>(block); }

int GetProfile(QBSD_ProfileItem* out) {
  if (!lpShared) return 0;
  out->nKeyboardType = lpShared->nKeyboardType;
  out->dwHistorySaveMode = lpShared->dwHistorySaveMode;
  // Asked of IsPaletteShow rather than read from the field that SetProfile writes.
  out->nPaletteShow = IsPaletteShow();
  // Both directions walk kProfileSettings, so nSetting[i] means the same place in each; these
  // offsets count from lpShared.
  for (int i = 0; i < 6; ++i) out->nSetting[i] = SharedField<INT>(lpShared, kProfileSettings[i]);
  return 1;
}

int SetProfile(const QBSD_ProfileItem* in) {
  if (!lpShared) return 0;
  lpShared->nKeyboardType = in->nKeyboardType;
  lpShared->dwHistorySaveMode = in->dwHistorySaveMode;
  // Any nonzero value is stored as 1.
  lpShared->nPaletteShow = in->nPaletteShow ? 1 : 0;
  for (int i = 0; i < 6; ++i) SetSharedField<INT>(lpShared, kProfileSettings[i], in->nSetting[i]);
  return 1;
}

int GetSoftKbd(QBSD_SoftKbdItem* out) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  std::memcpy(out->Head, c + kSoftKbd, sizeof out->Head);
  // Next lies directly behind Head, so its place follows from the size of Head.
  std::memcpy(out->Next, c + kSoftKbd + sizeof out->Head, sizeof out->Next);
  out->nWord = SharedField<INT>(c, kSoftKbdWord);
  return 1;
}

int SetSoftKbd(const QBSD_SoftKbdItem* in) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  QBSD_SoftKbdItem old;
  // The old values must be read before the copies below overwrite them, or no difference could be
  // found.
  GetSoftKbd(&old);
  bool differs = std::memcmp(old.Head, in->Head, sizeof in->Head) != 0 ||
                 std::memcmp(old.Next, in->Next, sizeof in->Next) != 0 || old.nWord != in->nWord;
  std::memcpy(c + kSoftKbd, in->Head, sizeof in->Head);
  std::memcpy(c + kSoftKbd + sizeof in->Head, in->Next, sizeof in->Next);
  SetSharedField<INT>(c, kSoftKbdWord, in->nWord);
  // Storing an identical record leaves the flag as it was. Nothing here sets it back to 0.
  if (differs) SetSharedField<INT>(c, kSoftKbdChanged, 1);
  return 1;
}

int GetTegaki(QBSD_TegakiItem* out) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  std::memcpy(out->nWord, c + kTegaki, sizeof out->nWord);
  std::memcpy(out->szFont, c + kTegakiFont, sizeof out->szFont);
  out->nWord27448 = SharedField<INT>(c, kTegakiWord27448);
  out->nWord27456 = SharedField<INT>(c, kTegakiWord27456);
  return 1;
}

// Raises its change flag on every store, without comparing as SetSoftKbd does.
int SetTegaki(const QBSD_TegakiItem* in) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  std::memcpy(c + kTegaki, in->nWord, sizeof in->nWord);
  std::memcpy(c + kTegakiFont, in->szFont, sizeof in->szFont);
  SetSharedField<INT>(c, kTegakiWord27448, in->nWord27448);
  SetSharedField<INT>(c, kTegakiWord27456, in->nWord27456);
  SetSharedField<INT>(c, kTegakiChanged, 1);
  return 1;
}

int GetNavi(QBSD_NaviItem* out) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  // The word array and three areas lie back to back, so `at` advances by the size of each.
  // Together they must fit the 132 bytes from 37096 to the word at 37228.
  size_t at = kNavi;
  std::memcpy(out->nWord, c + at, sizeof out->nWord);
  at += sizeof out->nWord;
  std::memcpy(out->Area1, c + at, sizeof out->Area1);
  at += sizeof out->Area1;
  std::memcpy(out->Area2, c + at, sizeof out->Area2);
  at += sizeof out->Area2;
  std::memcpy(out->Area3, c + at, sizeof out->Area3);
  out->nWord37228 = SharedField<INT>(c, kNaviWord37228);
  out->nWord37236 = SharedField<INT>(c, kNaviWord37236);
  out->nWord37244 = SharedField<INT>(c, kNaviWord37244);
  return 1;
}

int SetNavi(const QBSD_NaviItem* in) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  // Must take the parts in the same order as GetNavi, or the areas would land in each other's
  // places.
  size_t at = kNavi;
  std::memcpy(c + at, in->nWord, sizeof in->nWord);
  at += sizeof in->nWord;
  std::memcpy(c + at, in->Area1, sizeof in->Area1);
  at += sizeof in->Area1;
  std::memcpy(c + at, in->Area2, sizeof in->Area2);
  at += sizeof in->Area2;
  std::memcpy(c + at, in->Area3, sizeof in->Area3);
  SetSharedField<INT>(c, kNaviWord37228, in->nWord37228);
  SetSharedField<INT>(c, kNaviWord37236, in->nWord37236);
  SetSharedField<INT>(c, kNaviWord37244, in->nWord37244);
  // The flag lies between two of the stored words, at 37232, and is written after them.
  SetSharedField<INT>(c, kNaviChanged, 1);
  return 1;
}

int GetOptions(QBSD_OptionItem* out) {
  if (!lpShared) return 0;
  std::memcpy(out->bOption, Bytes(lpShared) + SHARED_OPT_BYTES, sizeof out->bOption);
  // The five words are scattered over the block, so each is fetched through its own offset in
  // kSharedOptionWords.
  for (int i = 0; i < 5; ++i) out->wOption[i] = SharedField<WORD>(lpShared, kSharedOptionWords[i]);
  return 1;
}

int GetPalette(QBSD_PaletteItem* out) {
  if (!lpShared_Common) return 0;
  // The iconic state is asked for at call time; the two position values are neighbouring INTs in
  // the common block.
  out->bIconic = IsIconicQuibPlt();
  out->nPos[0] = SharedField<INT>(lpShared_Common, kPalettePos);
  out->nPos[1] = SharedField<INT>(lpShared_Common, kPalettePos + 4);
  return 1;
}

int GetYourei(QBSD_YoureiItem* out) {
  // Draws on both blocks, so either one missing gives 0 before the record is touched.
  if (!lpShared || !lpShared_Common) return 0;
  out->bMultiDic = lpShared->wMultiDic ? 1 : 0;
  std::memcpy(out->nWord, Bytes(lpShared_Common) + kYourei, sizeof out->nWord);
  out->bTxiLoaded = UcsIsTxiLoaded();
  out->wPlayback = lpShared->wRefPlayback;
  return 1;
}

// Stores the four usage-example words; the change flag is set when the
// first two differ or either of the last two grows. The store reports 0 even
// then: its callers take the answer as "nothing else to update".
int SetYourei(const QBSD_YoureiItem* in) {
  if (!lpShared || !lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  INT old[4];
  std::memcpy(old, c + kYourei, sizeof old);
  // With old words 1, 2, 5, 5, storing 1, 2, 4, 5 leaves the flag alone, while 1, 2, 6, 5 raises
  // it. The words are stored in both cases.
  bool changed = old[0] != in->nWord[0] || old[1] != in->nWord[1] || in->nWord[2] > old[2] ||
                 in->nWord[3] > old[3];
  std::memcpy(c + kYourei, in->nWord, sizeof old);
  if (changed) SetSharedField<INT>(c, kYoureiChanged, 1);
  return 0;
}

int GetDatePalette(QBSD_DatePaletteItem* out) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  std::memcpy(out->nWord, c + kDatePalette, sizeof out->nWord);
  std::memcpy(out->nFormat, c + kDateFormats, sizeof out->nFormat);
  return 1;
}

int SetDatePalette(const QBSD_DatePaletteItem* in) {
  if (!lpShared_Common) return 0;
  BYTE* c = Bytes(lpShared_Common);
  std::memcpy(c + kDatePalette, in->nWord, sizeof in->nWord);
  std::memcpy(c + kDateFormats, in->nFormat, sizeof in->nFormat);
  // Raised on every store, even when the values are the same.
  SetSharedField<INT>(c, kDateChanged, 1);
  return 1;
}

}  // namespace

// `index` is checked for every id, though only the dictionary-set and QBSD_ZORVET cases use it;
// callers of the others must still pass one within range.
int GetSharedData(QBSHAREDDATAID id, void* item, unsigned long index) {
  if (!item || index > QBSD_MAX_INDEX) return 0;
  switch (id) {
    case QBSD_PROFILE:
      return GetProfile(static_cast<QBSD_ProfileItem*>(item));
    case QBSD_SOFTKBD:
      return GetSoftKbd(static_cast<QBSD_SoftKbdItem*>(item));
    case QBSD_TEGAKI:
      return GetTegaki(static_cast<QBSD_TegakiItem*>(item));
    case QBSD_NAVI:
      return GetNavi(static_cast<QBSD_NaviItem*>(item));
    case QBSD_OPTIONS:
      return GetOptions(static_cast<QBSD_OptionItem*>(item));
    case QBSD_PALETTE:
      return GetPalette(static_cast<QBSD_PaletteItem*>(item));
    case QBSD_DICSET:
      if (!lpShared) return 0;
      // Copies one whole entry, so `item` needs room for a complete tag_SharedDicSet.
      std::memcpy(item, &lpShared->DicSet[index], sizeof(tag_SharedDicSet));
      return 1;
    case QBSD_ZORVET: {
      if (!lpShared) return 0;
      QBSD_ZorvetItem* out = static_cast<QBSD_ZorvetItem*>(item);
      std::memcpy(out->szName, lpShared->szZorvetName[index], sizeof out->szName);
      std::memcpy(out->szId, lpShared->szZorvetId[index], sizeof out->szId);
      return 1;
    }
    case QBSD_YOUREI:
      return GetYourei(static_cast<QBSD_YoureiItem*>(item));
    case QBSD_DATEPALETTE:
      return GetDatePalette(static_cast<QBSD_DatePaletteItem*>(item));
  }
  return 0;
}

// An answer of 0 does not prove that nothing was stored, since SetYourei returns it after writing
// too.
int SetSharedData(QBSHAREDDATAID id, const void* item, unsigned long index) {
  if (!item || index > QBSD_MAX_INDEX) return 0;
  switch (id) {
    case QBSD_PROFILE:
      return SetProfile(static_cast<const QBSD_ProfileItem*>(item));
    case QBSD_SOFTKBD:
      return SetSoftKbd(static_cast<const QBSD_SoftKbdItem*>(item));
    case QBSD_TEGAKI:
      return SetTegaki(static_cast<const QBSD_TegakiItem*>(item));
    case QBSD_NAVI:
      return SetNavi(static_cast<const QBSD_NaviItem*>(item));
    case QBSD_YOUREI:
      return SetYourei(static_cast<const QBSD_YoureiItem*>(item));
    case QBSD_DATEPALETTE:
      return SetDatePalette(static_cast<const QBSD_DatePaletteItem*>(item));
    // These four can only be read through this interface; a store is refused with 0 and changes
    // nothing.
    case QBSD_OPTIONS:
    case QBSD_PALETTE:
    case QBSD_DICSET:
    case QBSD_ZORVET:
      return 0;
  }
  return 0;
}
