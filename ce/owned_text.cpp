/*
 * Measures, copies and compares NUL-terminated texts; the length cap binds measuring and copying,
 * not comparing.
 */
#include "ce/owned_text.h"
#include "common/text_units.h"

size_t OwnedTextLength(const WCHAR* text) { return quibtext::UnitLength(text, kMaxOwnedText); }

WCHAR* NewOwnedText(const WCHAR* text) {
  const size_t n = OwnedTextLength(text);
  WCHAR* copy = new WCHAR[n + 1];
  for (size_t i = 0; i < n; ++i) copy[i] = text[i];
  copy[n] = 0;
  return copy;
}

bool SameOwnedText(const WCHAR* a, const WCHAR* b) {
  for (size_t i = 0;; ++i) {
    if (a[i] != b[i]) return false;
    // The units are equal here, so a zero ends both texts at once.
    if (a[i] == 0) return true;
  }
}
