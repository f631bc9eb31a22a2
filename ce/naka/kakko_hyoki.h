// The bracket notations that bracket alignment pairs, in parallel: the
// opening notation at a place and its closing one at the same place.
#ifndef QUIB_CE_NAKA_KAKKO_HYOKI_H
#define QUIB_CE_NAKA_KAKKO_HYOKI_H

extern const char16_t kOpenKakkoHyoki[];
extern const char16_t kCloseKakkoHyoki[];

#endif  // QUIB_CE_NAKA_KAKKO_HYOKI_H
