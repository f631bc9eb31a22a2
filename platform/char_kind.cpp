/*
 * Tests units by range; only StrnKorH walks a string, since a trail byte can look like a lead
 * byte.
 */
#include "platform/char_kind.h"

int IsSurrogatePair(WCHAR a, WCHAR b) {
  return a >= 0xD800 && a <= 0xDBFF && b >= 0xDC00 && b <= 0xDFFF ? 1 : 0;
}

int MbyteKorH(unsigned char b) { return (b & 0x80) && (b < 0xA0 || b > 0xDF) ? 1 : 0; }

int StrnKorH(const unsigned char* text, int pos) {
  if (!text || pos < 1) return 0;
  int i = 0;  // 0-based start of the character being walked over
  while (i < pos - 1) {
    if (!text[i]) return 0;
    i += MbyteKorH(text[i]) && text[i + 1] ? 2 : 1;
  }
  // For bytes 82 A0 and pos 2 the walk steps from 0 to 2, past index 1.
  if (i > pos - 1) return 2;
  return text[i] && MbyteKorH(text[i]) ? 1 : 0;
}

int WcharKorH(WCHAR c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF60 && c <= 0xFF9F) ? 0 : 1; }
