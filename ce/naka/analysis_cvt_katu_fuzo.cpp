// CAnalysis::CvtKatuFuzo: a word put in place of another takes over the
// other's inflection and ancillary words (書いた replaced by 記す is 記した).
// The carried tail is checked by parsing the new clause; where it does not
// parse, the new word stands in its conclusive form.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "common/minor_hinsi.h"

namespace {

constexpr int kOutMax = 100;
constexpr int kNoTable = 240;    // a part of speech that never carries a tail
constexpr int kKeepTail = 241;   // one that carries the tail unchanged

bool Inflects(const BYTE* t) {
  return t[15] >= 4 || t[16] >= 8 || (t[15] & 0x03) || (t[16] & 0x03);
}

// The route class of a word of table t standing in form `form`.
BYTE RouteOf(const BYTE* t, BYTE form) {
  if (Inflects(t) || (t[14] & 0x02)) return (t[14] & 0x02) && form == 0 ? 0x80 : 0x20;
  if ((t[13] & (0xCC | 0x20)) || (t[14] & 0x80) || ((t[14] & 0x01) && form == 0x40)) return 0x80;
  return 0x40;
}

bool IsStop(unsigned char c) { return c == 0xA1 || c == '.' || c == 0xA4 || c == ','; }

}  // namespace

int CAnalysis::CvtKatuFuzo(const unsigned char* yomi, const WCHAR* hyoki, int hinsiNo,
                           const CConvertKatuFuzoData* tail, const BYTE* hinsi, int firstFuzoLen,
                           int carryOff, const CBunsetu* clause, WCHAR* out, int mode) {
  if (out == nullptr) return 0;
  out[0] = 0;
  unsigned char reading[CConvertKatuFuzoData::kMaxLen * 2 + 4] = {' ', ' '};
  int stemLen = 2;
  if (yomi != nullptr) {
    stemLen = std::min<int>(static_cast<int>(std::strlen(reinterpret_cast<const char*>(yomi))),
                            CConvertKatuFuzoData::kMaxLen);
    std::memcpy(reading, yomi, stemLen);
  }
  WCHAR notation[kOutMax + 1] = {};
  int stemUnits = 0;
  while (hyoki != nullptr && stemUnits < kOutMax && hyoki[stemUnits] != 0) ++stemUnits;
  if (stemUnits > 0) std::memcpy(notation, hyoki, stemUnits * sizeof(WCHAR));

  CConvertKatuFuzoData made;
  int carry = 0;
  unsigned char form = 0;
  if (hinsi != nullptr && tail != nullptr) {
    form = HinsiView(hinsi).Form();
    carry = CConvertEngine::ConvertKatuFuzo(hinsi, tail, firstFuzoLen, hinsiNo, &made, &form, mode);
  }
  bool valid;
  if (carryOff != 0 || carry == 0) {
    valid = false;
  } else if (hinsiNo == kKeepTail) {
    valid = hinsi != nullptr;
  } else if (hinsiNo == kNoTable || hinsi == nullptr) {
    valid = false;
  } else if (clause == nullptr) {
    valid = true;
  } else {
    // The new clause must parse with the carried tail as its ending and
    // ancillary words.
    HTBL2 word;
    word.WordHyoLen = static_cast<BYTE>(std::min(2 * stemUnits, 255));
    word.FuzoYomiLen = static_cast<BYTE>(made.KatuLen() + made.FuzoLen());
    word.EnchoLen = static_cast<BYTE>(made.KatuLen());
    CMinorHinsi minor;
    minor.SetHinsiNo(hinsiNo);
    BYTE* t = word.HinsiInfo;
    std::memcpy(t, minor.GetHinsitbl(), HINSI_TBL_SIZE);
    t[19] = form;
    if (form != 0) {
      if (t[13] & 0x40) t[15] |= 0x20;
      if (Inflects(t) || (t[14] & 0x03)) {
        t[13] = 0;
        t[14] &= 0x03;
      }
    } else if (t[13] != 0 || t[14] != 0) {
      t[15] = t[16] = 0;
    }
    word.Route = RouteOf(t, form);
    unsigned char full[CConvertKatuFuzoData::kMaxLen * 2 + 4] = {};
    std::memcpy(full, reading, stemLen);
    std::memcpy(full + stemLen, made.Katu(), made.KatuLen() + made.FuzoLen());
    WCHAR text[kOutMax + 1] = {};
    std::memcpy(text, notation, stemUnits * sizeof(WCHAR));
    Yomi2Hyoki(made.Katu(), static_cast<unsigned short>(made.KatuLen() + made.FuzoLen()),
               text + stemUnits, static_cast<unsigned short>(kOutMax - stemUnits), 0, 1, nullptr);
    CBunsetu parsed(*clause, full, text, &word);
    tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
    valid = PrfParseFuzokugo(parsed, list) > 0 && list[0].end == stemLen + made.KatuLen();
  }
  if (valid && stemLen == 1 && reading[0] == yomi::kA && made.KatuLen() == 1 && made.Katu()[0] == yomi::kRa &&
      made.FuzoLen() > 0 && made.Fuzo()[0] == yomi::kNa) {
    // あらない is ない.
    reading[0] = yomi::kNa;
    notation[0] = u'な';
    stemUnits = 1;
    const CConvertKatuFuzoData all = made;
    made.SetKatuFuzo(0, all.FuzoLen() - 1, all.Fuzo() + 1);
  }
  if (valid && stemLen > 2 && reading[stemLen - 2] == yomi::kRa && reading[stemLen - 1] == yomi::kRe &&
      made.KatuLen() + made.FuzoLen() > 1 && made.Katu()[0] == yomi::kRa && made.Katu()[1] == yomi::kRe)
    valid = false;
  if (!valid) {
    // The conclusive form, keeping only a final punctuation mark.
    unsigned char stop = 0;
    if (tail != nullptr && tail->FuzoLen() > 0 && IsStop(tail->Fuzo()[tail->FuzoLen() - 1]))
      stop = tail->Fuzo()[tail->FuzoLen() - 1];
    made = CConvertKatuFuzoData();
    made.SetKatuFuzo(0, stop != 0 ? 1 : 0, &stop);
    CConvertEngine::GetSyuusiKatu(hinsiNo, &made);
    carry = 0;
  }
  std::memcpy(out, notation, stemUnits * sizeof(WCHAR));
  const int n = Yomi2Hyoki(made.Katu(), static_cast<unsigned short>(made.KatuLen() + made.FuzoLen()),
                           out + stemUnits, static_cast<unsigned short>(kOutMax - stemUnits), 0, 1,
                           nullptr);
  out[stemUnits + std::clamp(n, 0, kOutMax - stemUnits)] = 0;
  return carry;
}
