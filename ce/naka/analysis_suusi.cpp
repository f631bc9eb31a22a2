// CAnalysis: the numeral formatter, which writes a digit string in one of
// the notation kinds (digits of either width, kanji digits, kanji with
// units, their old-style forms, comma grouping, circled and Roman
// numerals) into the engine's numeral output.
//
// Digit strings are ASCII digits in reading code; ';' stands for a 1 that
// was read aloud (ｲﾁ, ｲｯ) and counts as 1 everywhere except in the kanji
// with units, where it keeps the 一 before 千 (一千 against 千).
#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/kousei_mode.h"
#include "ce/naka/analysis.h"

namespace {

constexpr int kDigitMax = 60;     // digits the formatter reads
constexpr int kOutUnits = 100;    // room of the formatter's output
constexpr char kSpokenOne = ';';  // a 1 read aloud

const char16_t kKansuji[] = u"〇一二三四五六七八九";
const char16_t kKansujiOld[] = u"壱弐参";
const char16_t kTani[] = u"十百千";
const char16_t kTaniOld[] = u"拾百千";
const char16_t kTaniGroup[] = u"万億兆";

// The digit value of a code ('0' to '9', ';' as 1).
int Digit(unsigned char c) { return c == kSpokenOne ? 1 : c - '0'; }

// The kanji with units. Old style writes 壱 弐 参 and 拾, and the unit
// after every non-zero digit.
std::u16string KanjiWithUnits(const unsigned char* d, int len, bool old) {
  std::u16string out;
  for (int i = 0; i < len; ++i) {
    const int right = len - 1 - i;
    const int a = right % 4;
    const unsigned char c = d[i];
    const int v = Digit(c);
    if (old) {
      if (v != 0) {
        out += v <= 3 ? kKansujiOld[v - 1] : kKansuji[v];
        if (a > 0) out += kTaniOld[a - 1];
      }
    } else if (v >= 2) {
      out += kKansuji[v];
      if (a > 0) out += kTani[a - 1];
    } else if (c == '1') {
      out += a > 0 ? kTani[a - 1] : kKansuji[1];
    } else if (c == kSpokenOne) {
      if (a == 3 || a == 0) out += kKansuji[1];
      if (a > 0) out += kTani[a - 1];
    }
    // The unit of a finished group of four, unless a larger one was just
    // written (一億, not 一億万).
    if (a == 0 && right > 0 && right / 4 <= 3 && !out.empty() && out.back() != kTaniGroup[1] &&
        out.back() != kTaniGroup[2])
      out += kTaniGroup[right / 4 - 1];
  }
  return out;
}

// The digits grouped by three with commas.
std::string Grouped(const unsigned char* d, int len) {
  std::string out;
  for (int i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) out += ',';
    out += static_cast<char>(d[i]);
  }
  return out;
}

int Value(const unsigned char* d, int len) {
  int v = 0;
  for (int i = 0; i < len && v < 1000; ++i) v = v * 10 + Digit(d[i]);
  return v;
}

}  // namespace

short CAnalysis::SuusiHyokiMake(short kind, short count, const unsigned char* digits) {
  if (m_pEngine == nullptr || digits == nullptr || count <= 0) return 0;
  CConvertEngine& ce = *m_pEngine;
  const int len = count < kDigitMax ? count : kDigitMax;
  unsigned char d[kDigitMax + 1] = {};
  for (int i = 0; i < len; ++i) d[i] = digits[i] == kSpokenOne ? '1' : digits[i];
  for (BYTE& b : m_byWordInfo) b = 0;

  // The kind by the width settings of the digits group.
  const bool unify = ce.ZnhnHykMode != 0;
  const DWORD group = ce.ZnhnUnityType & 0x30000;
  const bool half = unify && group == 0x10000;
  const bool variants = (ce.KohoZnhnAddMode & 0x10000) != 0;
  if (d[0] == '0') {
    if (kind == 3 || kind == 4 || kind == 6 || kind == 8 || kind == 9 || kind == 10)
      kind = half ? 1 : 0;
    else if (kind == 7)
      kind = 1;
  } else if ((kind == 0 || kind == 6) && half) {
    kind = kind == 0 ? 1 : 7;
  }
  if ((kind == 1 || kind == 7) && !((variants && (!unify || group != 0x20000)) || half))
    kind = kind == 1 ? 0 : 6;

  WCHAR* out = ce.SusiHyoki;
  short n = 0;
  const auto fullWidth = [&](const unsigned char* text, int textLen, short unifyKind) {
    return Yomi2Hyoki(text, static_cast<unsigned short>(textLen), out, kOutUnits, unifyKind, 0,
                      nullptr);
  };
  const auto ascii = [&](const std::string& text) {
    short m = 0;
    for (char c : text) {
      if (m < kOutUnits) out[m++] = static_cast<WCHAR>(c);
    }
    out[m] = 0;
    zenHanUnityHyoki(out, &m, 0);
    return m;
  };
  const auto text = [&](const std::u16string& s) {
    short m = 0;
    for (char16_t c : s) {
      if (m < kOutUnits) out[m++] = c;
    }
    out[m] = 0;
    return m;
  };
  // Circled and Roman numerals, or the digits where none stands.
  const auto special = [&](int high, const char16_t* first) {
    const int v = Value(d, len);
    const CKouseiMode* kousei = ce.KouseiMode;
    const bool excluded =
        kousei != nullptr && kousei->GetCurrentMode(CKouseiMode::KOUSEI_ENVDEPCHAR) == 4 &&
        (kousei->GetCurrentMode(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND) & 2);
    if (d[0] != '0' && !excluded && len <= 2 && v >= 1 && v <= high) {
      out[0] = static_cast<WCHAR>(*first + v - 1);
      out[1] = 0;
      m_byWordInfo[4] |= 0x01;
      m_byWordInfo[6] |= 0x80;
      return static_cast<short>(1);
    }
    return fullWidth(d, len, static_cast<short>(unify && variants ? 1 : 0));
  };

  switch (kind) {
    case 0:
      n = fullWidth(d, len, 1);
      break;
    case 1:
      n = ascii(std::string(reinterpret_cast<const char*>(d), len));
      break;
    case 2: {
      std::u16string s;
      for (int i = 0; i < len; ++i) s += kKansuji[Digit(d[i])];
      n = text(s);
      break;
    }
    case 3:
      n = text(KanjiWithUnits(digits, len, false));
      break;
    case 4:
      n = text(KanjiWithUnits(d, len, true));
      break;
    case 5: {
      std::u16string s;
      for (int i = 0; i < len; ++i) {
        const int v = Digit(d[i]);
        s += v >= 1 && v <= 3 ? kKansujiOld[v - 1] : kKansuji[v];
      }
      n = text(s);
      break;
    }
    case 6: {
      const std::string g = Grouped(d, len);
      n = fullWidth(reinterpret_cast<const unsigned char*>(g.data()), static_cast<int>(g.size()), 1);
      break;
    }
    case 7:
      n = ascii(Grouped(d, len));
      break;
    case 8:
      n = special(20, u"①");
      break;
    case 9:
      n = special(10, u"Ⅰ");
      break;
    case 10:
      n = special(10, u"ⅰ");
      break;
    default:
      out[0] = 0;
      break;
  }
  return static_cast<short>(2 * n);
}
