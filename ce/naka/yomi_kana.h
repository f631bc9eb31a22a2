// Names of the reading codes that the analyser's rules compare with: the
// half-width katakana bytes 0xA1 to 0xDF (the voiced and semi-voiced marks
// are codes of their own).
#ifndef QUIB_CE_NAKA_YOMI_KANA_H
#define QUIB_CE_NAKA_YOMI_KANA_H

namespace yomi {

enum : unsigned char {
  kMaru = 0xA1,       // ｡
  kOpenKagi = 0xA2,   // ｢
  kCloseKagi = 0xA3,  // ｣
  kTen = 0xA4,        // ､
  kNakaguro = 0xA5,   // ･
  kWo = 0xA6,
  kSmallA = 0xA7,
  kSmallI = 0xA8,
  kSmallU = 0xA9,
  kSmallE = 0xAA,
  kSmallO = 0xAB,
  kSmallYa = 0xAC,
  kSmallYu = 0xAD,
  kSmallYo = 0xAE,
  kSmallTu = 0xAF,
  kChoon = 0xB0,  // ｰ
  kA = 0xB1,
  kI = 0xB2,
  kU = 0xB3,
  kE = 0xB4,
  kO = 0xB5,
  kKa = 0xB6,
  kKi = 0xB7,
  kKu = 0xB8,
  kKe = 0xB9,
  kKo = 0xBA,
  kSa = 0xBB,
  kSi = 0xBC,
  kSu = 0xBD,
  kSe = 0xBE,
  kSo = 0xBF,
  kTa = 0xC0,
  kTi = 0xC1,
  kTu = 0xC2,
  kTe = 0xC3,
  kTo = 0xC4,
  kNa = 0xC5,
  kNi = 0xC6,
  kNu = 0xC7,
  kNe = 0xC8,
  kNo = 0xC9,
  kHa = 0xCA,
  kHi = 0xCB,
  kHu = 0xCC,
  kHe = 0xCD,
  kHo = 0xCE,
  kMa = 0xCF,
  kMi = 0xD0,
  kMu = 0xD1,
  kMe = 0xD2,
  kMo = 0xD3,
  kYa = 0xD4,
  kYu = 0xD5,
  kYo = 0xD6,
  kRa = 0xD7,
  kRi = 0xD8,
  kRu = 0xD9,
  kRe = 0xDA,
  kRo = 0xDB,
  kWa = 0xDC,
  kN = 0xDD,
  kDakuten = 0xDE,     // ﾞ
  kHandakuten = 0xDF,  // ﾟ
};

// The punctuation codes ",", ".", "｡" and "､".
inline bool IsPunctuation(unsigned char c) {
  return c == ',' || c == '.' || c == kMaru || c == kTen;
}

// The voiced and semi-voiced marks, which belong to the kana before them.
inline bool IsVoicingMark(unsigned char c) { return c == kDakuten || c == kHandakuten; }

// A kana that a voicing mark may still follow (ｳ, ｶ to ﾄ, ﾊ to ﾎ).
inline bool TakesVoicingMark(unsigned char c) {
  return c == kU || (c >= kKa && c <= kTo) || (c >= kHa && c <= kHo);
}

}  // namespace yomi

#endif  // QUIB_CE_NAKA_YOMI_KANA_H
