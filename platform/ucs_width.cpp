/*
 * Converts kana, ASCII and symbols between reading-code bytes, half width and full width, and
 * unifies the width of one character at a time. Two routes meet here: one shifts characters by
 * fixed code offsets, the other looks up exceptions in a symbol table, which has to be asked
 * before the offset of the full-width ASCII run is applied. Unification first turns a character
 * into a class code with its byte and mark, then lets the class and the mode bits decide whether
 * that byte is widened, narrowed or left alone. No state is kept between calls, so the caller
 * skips consumed marks and appends missing ones as the result flags tell it.
 */
#include "platform/ucs_width.h"

#include "platform/kana_tables.h"

namespace {

// Symbol lists of width unification are read up to their terminator, at most
// this many bytes.
constexpr int kSymbolListMax = 40;

DWORD Code(DWORD cls, unsigned byte, unsigned mark = 0) { return cls << 16 | mark << 8 | byte; }

// The gap at U+FF70 is the long-vowel mark. It and the two sound marks after U+FF9D have one
// full-width form for both scripts, so they must not get the katakana shift.
bool IsHalfKanaLetter(WCHAR c) {
  return (c >= 0xFF66 && c <= 0xFF6F) || (c >= 0xFF71 && c <= 0xFF9D);
}

// A null list matches nothing, and neither does byte 0, which ends the list.
bool InSymbolList(const unsigned char* list, unsigned char byte) {
  if (!list) return false;
  for (int i = 0; i < kSymbolListMax && list[i]; ++i) {
    if (list[i] == byte) return true;
  }
  return false;
}

constexpr DWORD kFullSymbol = kClassFullWidth | kClassSymbol;
constexpr DWORD kFullPunct = kClassFullWidth | kClassPunctuation | kClassSymbol;
constexpr DWORD kFullKanaSign = kClassFullWidth | kClassHiragana | kClassKatakana;

// The full-width characters whose width counterpart is not found by the
// offset of the full-width ASCII run: each with its half-width counterpart
// (an ASCII or reading-code byte; 0: it keeps its width) and its class.
// Three ASCII symbols have two full-width forms, picked by a symbol option:
// one goes with the option bit set, the other with it clear.
struct FullSymbol {
  WCHAR full;
  unsigned char half;
  DWORD cls;
  WORD option;     // the kSym* bit that picks between two forms; 0 none
  bool optionSet;  // this form goes with that bit set
};

// Rows with half 0 block the offset rule: without its row, ＂ (U+FF02) would become 0x22, although
// 0x22 widens to ” and not back to ＂.
constexpr FullSymbol kFullSymbols[] = {
    {kIdeographicSpace, ' ', kFullSymbol, 0, false},
    {u'”', '"', kFullSymbol, 0, false},
    {u'’', '\'', kFullSymbol, 0, false},
    {u'￥', '\\', kFullSymbol, 0, false},
    {u'～', '~', kFullSymbol, kSymTildeWave, true},
    {u'￣', '~', kFullSymbol, kSymTildeWave, false},
    {u'‘', '`', kFullSymbol, kSymGraveQuote, true},
    {u'｀', '`', kFullSymbol, kSymGraveQuote, false},
    {u'※', '*', kFullSymbol, kSymAsteriskMark, true},
    {u'＊', '*', kFullSymbol, kSymAsteriskMark, false},
    {u'＂', 0, kNoClass, 0, false},
    {u'＇', 0, kNoClass, 0, false},
    {u'＼', 0, kNoClass, 0, false},
    {u'、', 0xA4, kFullPunct, 0, false},
    {u'。', 0xA1, kFullPunct, 0, false},
    {u'「', 0xA2, kFullPunct, 0, false},
    {u'」', 0xA3, kFullPunct, 0, false},
    {u'・', 0xA5, kFullPunct, 0, false},
    {u'゛', kDakuten, kFullKanaSign, 0, false},
    {u'゜', kHandakuten, kFullKanaSign, 0, false},
    {u'ー', 0xB0, kFullKanaSign, 0, false},
};

const FullSymbol* FindFullSymbol(WCHAR c) {
  for (const FullSymbol& s : kFullSymbols) {
    if (s.full == c) return &s;
  }
  return nullptr;
}

// Whether a full-width form converts under the symbol options.
bool Converts(const FullSymbol& s, WORD symbols) {
  // With kSymTildeWave set only the ～ row passes for '~', with it clear only the ￣ row. The test
  // for 0 also keeps U+0000 from matching a row without a counterpart.
  return s.half != 0 && (s.option == 0 || ((symbols & s.option) != 0) == s.optionSet);
}

}  // namespace

int isSonant(unsigned char kana, unsigned char next, int flag) {
  if (kana >= 0xB6 && kana <= 0xC4) return next == kDakuten;
  if (kana >= 0xCA && kana <= 0xCE) return next == kDakuten || next == kHandakuten;
  if (kana == 0xB3) return next == kDakuten && flag == 0;
  return 0;
}

WCHAR AsciiToUCS(unsigned char b) {
  if (b >= 0x21 && b <= 0x7E) return b;
  // For example 0xB6 + 0xFEC0 = 0xFF76, the half-width ｶ.
  if (b >= 0xA1 && b <= 0xDF) return static_cast<WCHAR>(b + 0xFEC0);
  return u' ';
}

WCHAR HANCVT_w(unsigned char b) {
  if (b >= 0xE0 && b <= 0xE4) b = HhcvtTbl[b - 0xE0];
  return AsciiToUCS(b);
}

// The mark bit is added, not ORed, so kind must arrive without one: 0x100 + 0x100 would read as
// semi-voiced. Code 0xDEB6 with kind 0 becomes ｶ with kKindVoiced, and so ガ.
WCHAR KCONVE_w(WORD code, WORD kind, WORD symbols) {
  unsigned mark = code >> 8;
  if (mark == kDakuten) kind = static_cast<WORD>(kind + kKindVoiced);
  if (mark == kHandakuten) kind = static_cast<WORD>(kind + kKindSemiVoiced);
  return UCSHanToUCSZen(AsciiToUCS(static_cast<unsigned char>(code)), kind, symbols);
}

WCHAR UCSHanToUCSZen(WCHAR c, WORD kind, WORD symbols) {
  // Limited to ASCII because the table also holds reading-code bytes: U+00A4 would otherwise match
  // the row of 、.
  if (c < 0x80) {
    for (const FullSymbol& s : kFullSymbols) {
      if (s.half == c && Converts(s, symbols)) return s.full;
    }
  }
  if (c >= 0x21 && c <= 0x7F) return static_cast<WCHAR>(c + 0xFEE0);
  if (c < 0xFF61 || c > 0xFF9F) return c;
  WCHAR full = kHalfWidthToFull[c - 0xFF61];
  if (!IsHalfKanaLetter(c)) return full;
  // The table gives hiragana; katakana lie 0x60 higher, as か U+304B and カ U+30AB.
  if (!(kind & kKindHiragana)) full = static_cast<WCHAR>(full + 0x60);
  if (kind & kKindVoiced) {
    // ゔ and ヴ do not follow their plain kana, so adding 1 would give the small ぇ or ェ. For the
    // other kana the order is plain, voiced, semi-voiced (は, ば, ぱ), which holds only for pairs
    // that isSonant accepts.
    if (full == u'う') return u'ゔ';
    if (full == u'ウ') return u'ヴ';
    return static_cast<WCHAR>(full + 1);
  }
  if (kind & kKindSemiVoiced) return static_cast<WCHAR>(full + 2);
  return full;
}

DWORD UCSZenToUCSHan(WCHAR c, WORD hiragana, WORD symbols) {
  if (c < 0x80 || (c >= 0xFF60 && c <= 0xFF9F)) return c | kHanAlready;
  if (c >= 0x3041 && c <= 0x3094) return hiragana ? HiraganaHalfEntry(c) : c;
  if (c >= 0x30A1 && c <= 0x30F4) {
    if (c == u'ヮ' || c == u'ヰ' || c == u'ヱ') return c;
    // Katakana share the hiragana entries, so the bit that reports a hiragana source is cleared.
    return HiraganaHalfEntry(static_cast<WCHAR>(c - 0x60)) & ~kHanFromHiragana;
  }
  if (const FullSymbol* s = FindFullSymbol(c)) {
    // A form the options do not pick returns here unchanged; falling through would let ＊ become
    // '*' even with kSymAsteriskMark set.
    return Converts(*s, symbols) ? AsciiToUCS(s->half) : c;
  }
  if (c >= 0xFF01 && c <= 0xFF5D) return static_cast<WCHAR>(c - 0xFEE0);
  return c;
}

DWORD UCSToAscii(WCHAR c, WORD symbols) {
  if (c < 0x80) {
    if (c >= u'0' && c <= u'9') return Code(kClassDigit, c);
    if (c >= u'A' && c <= u'Z') return Code(kClassLetter | kClassUpper, c);
    if (c >= u'a' && c <= u'z') return Code(kClassLetter, c);
    // Space and the control characters count as symbols too; only 0x7F has no class.
    if (c <= 0x7E) return Code(kClassSymbol, c);
    return kNoClass;
  }
  if (c >= 0x3041 && c <= 0x3094) {
    return Code(kClassFullWidth | kClassHiragana, 0) | KanaReadingCode(c);
  }
  if (c >= 0x30A1 && c <= 0x30FA) {
    return Code(kClassFullWidth | kClassKatakana, 0) | KanaReadingCode(c);
  }
  if (c >= 0xFF10 && c <= 0xFF19) return Code(kClassFullWidth | kClassDigit, c - 0xFEE0);
  if (c >= 0xFF21 && c <= 0xFF3A) {
    return Code(kClassFullWidth | kClassLetter | kClassUpper, c - 0xFEE0);
  }
  if (c >= 0xFF41 && c <= 0xFF5A) return Code(kClassFullWidth | kClassLetter, c - 0xFEE0);
  // Half-width kana and punctuation subtract 0xFEC0 to reach reading code (U+FF61 gives 0xA1),
  // while the full-width ASCII run subtracts 0xFEE0.
  if (c >= 0xFF61 && c <= 0xFF65) return Code(kClassPunctuation | kClassSymbol, c - 0xFEC0);
  if (c >= 0xFF66 && c <= 0xFF9F) return Code(kClassKatakana, c - 0xFEC0);
  if (const FullSymbol* s = FindFullSymbol(c)) {
    return Converts(*s, symbols) ? Code(s->cls, s->half) : kNoClass;
  }
  // The rest of the full-width ASCII symbols.
  if ((c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
      (c >= 0xFF3B && c <= 0xFF3F) || (c >= 0xFF5B && c <= 0xFF5D)) {
    return Code(kFullSymbol, c - 0xFEE0);
  }
  return kNoClass;
}

WCHAR UCSHiraToKana(WCHAR c, WCHAR next, short* used) {
  // Tested before the general range, which would turn う into ウ and leave the mark behind.
  if (c == u'う' && next == u'゛') {
    *used = 2;
    return u'ヴ';
  }
  if (c >= 0x3041 && c <= 0x3094) {
    *used = 1;
    return static_cast<WCHAR>(c + 0x60);
  }
  *used = 0;
  return c;
}

WCHAR UCSSmallKanaProhibition(WCHAR c, int* mapped) {
  for (const SmallKanaPair& pair : kSmallKana) {
    if (pair.small == c) {
      *mapped = 1;
      return pair.large;
    }
  }
  *mapped = 0;
  return c;
}

int SingleByteToWideCharWithCpatchRule(const char* s, int n, WCHAR* out, int kind, WORD symbols) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(s);
  bool hira = kind == 1;
  WORD k = static_cast<WORD>(kind);
  int o = 0;
  int i = 0;
  while (i < n && in[i]) {
    unsigned char b = in[i];
    WCHAR w;
    // The extension bytes are handled here because AsciiToUCS would turn them into spaces. ヵ and ヶ
    // stay katakana in hiragana mode as well.
    switch (b) {
      case 0xE0:
        w = hira ? u'ゐ' : u'ヰ';
        break;
      case 0xE1:
        w = hira ? u'ゑ' : u'ヱ';
        break;
      case 0xE2:
        w = u'ヵ';
        break;
      case 0xE3:
        w = u'ヶ';
        break;
      case 0xE4:
        w = hira ? u'ゎ' : u'ヮ';
        break;
      default: {
        // A mark beyond n is not read, so a pair cut by the limit stays a plain kana.
        unsigned char next = i + 1 < n ? in[i + 1] : 0;
        // ｳﾞ is one character in hiragana too (ゔ): a mark left standing
        // after う is no text anyone typed.
        if (isSonant(b, next, kind) || (hira && b == kHalfU && next == kDakuten)) {
          out[o++] = KCONVE_w(static_cast<WORD>(next << 8 | b), k, symbols);
          i += 2;
          continue;
        }
        w = KCONVE_w(b, k, symbols);
      }
    }
    out[o++] = w;
    ++i;
  }
  out[o] = 0;
  return o;
}

DWORD UCSZorHUnity(WCHAR c, WCHAR next, WORD symbols, DWORD mode,
                   const unsigned char* toHalfSymbols, const unsigned char* toFullSymbols) {
  DWORD d = UCSToAscii(c, symbols);
  // kNoClass has nothing in bits 16-23, so it gives 0 here and the character returns unchanged.
  // Punctuation also carries the symbol bit and goes on as a symbol.
  DWORD cls = (d >> 16) & 0xFF & ~(kClassPunctuation | kClassUpper);
  if (!cls) return c;
  unsigned char byte = static_cast<unsigned char>(d);
  unsigned char mark = static_cast<unsigned char>(d >> 8);
  bool full = (cls & kClassFullWidth) != 0;
  auto toHalf = [&] { return HANCVT_w(byte) | kUnityMadeHalf; };
  auto toFull = [&] { return KCONVE_w(byte, 0, symbols) | kUnityMadeFull; };

  if (cls & kClassKatakana) {
    // The half-width kana cannot hold its mark, so the mark is reported as a flag: ガ gives
    // 0x12FF76, which is ｶ, made half, append ﾞ.
    if (full && (mode & kUnityKatakanaHalf)) {
      DWORD r = toHalf();
      if (mark == kDakuten) r |= kUnityAddVoiced;
      if (mark == kHandakuten) r |= kUnityAddSemiVoiced;
      return r;
    }
    if (!full && (mode & kUnityKatakanaFull)) {
      unsigned char m = next == kHalfVoiced ? kDakuten : next == kHalfSemiVoiced ? kHandakuten : 0;
      if (isSonant(byte, m, 0)) {
        // ｶ followed by ﾞ gives 0x4130AC: ガ, made full, mark consumed. The caller must then skip
        // the next unit, or the mark appears twice.
        return KCONVE_w(static_cast<WORD>(byte | m << 8), 0, symbols) | kUnityMadeFull |
               kUnityMarkConsumed;
      }
      return toFull();
    }
    return c;
  }
  if (cls & kClassLetter) {
    // Each mode bit acts on the opposite width only, so setting both bits of a class swaps its
    // widths.
    if (full && (mode & kUnityLetterHalf)) return toHalf();
    if (!full && (mode & kUnityLetterFull)) return toFull();
    return c;
  }
  if (cls & kClassDigit) {
    if (full && (mode & kUnityDigitHalf)) return toHalf();
    if (!full && (mode & kUnityDigitFull)) return toFull();
    return c;
  }
  // Hiragana letters end here unchanged, whatever the mode; ー, ゛ and ゜ also carry the katakana bit
  // and were handled above.
  if (!(cls & kClassSymbol)) return c;
  if (!full && InSymbolList(toFullSymbols, byte)) return toFull();
  if (full && InSymbolList(toHalfSymbols, byte)) return toHalf();
  return c;
}
