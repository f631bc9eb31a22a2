#include "ui/comp_layout.h"

#include <algorithm>

namespace {

bool LeadSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// A character boundary strictly between low and high near n, or low when
// there is none.
int Between(const WCHAR* text, int low, int high, int n) {
  if (n > 0 && LeadSurrogate(text[n - 1])) n = n + 1 < high ? n + 1 : n - 1;
  return n > low && n < high ? n : low;
}

}  // namespace

int FitCompLine(const WCHAR* text, int count, int room, const CompMeasure& width, bool takeOne) {
  if (count <= 0) return 0;
  if (width(text, count) <= room) return count;
  // low fits (0 always does), high does not.
  int low = 0, high = count;
  while (true) {
    const int mid = Between(text, low, high, low + (high - low) / 2);
    // No boundary between the bounds: they are one character apart.
    if (mid == low) break;
    if (width(text, mid) <= room) {
      low = mid;
    } else {
      high = mid;
    }
  }
  if (low == 0 && takeOne) return LeadSurrogate(text[0]) && count > 1 ? 2 : 1;
  return low;
}

DefaultCompPlace PlaceDefaultComp(int textWidth, SIZE nonClient, int sysCharWidth, int lineHeight, const RECT& work,
                                  const RECT& application) {
  DefaultCompPlace place{};
  const int unit = std::max(1, 2 * sysCharWidth);
  // A work area narrower than two system characters still takes one, so
  // that nothing divides by zero.
  place.charsPerLine = std::min(25, std::max(1, static_cast<int>((work.right - work.left - nonClient.cx) / unit)));
  place.clientWidth = place.charsPerLine * unit;
  const int width = place.clientWidth + nonClient.cx;
  place.lines = textWidth / place.clientWidth + 1;
  const int height = place.lines * lineHeight + nonClient.cy;
  int left = std::max(application.left, work.left);
  if (left + width > work.right && work.right - width >= work.left) left = work.right - width;
  int top = application.bottom + 1;
  if (top + height > work.bottom) top = work.bottom - height;
  place.window = RECT{left, top, left + width, top + height};
  return place;
}
