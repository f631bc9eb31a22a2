// CConvertEngine: ancillary-word conjugation.
//
// When the engine offers another word in place of the one the user wrote,
// the new word keeps the old word's inflection and the ancillary words that
// follow it: an ending read back to its conjugation forms is produced again
// for the new word's conjugation type, and the ancillary words are adjusted
// where the two types differ (euphonic voicing, irrealis and volitional
// forms).
//
// A form set is a byte of form bits: irrealis 0x80, continuative 0x40,
// conclusive 0x20, attributive 0x10, hypothetical 0x08, imperative 0x04.
// Bit 0x02 marks the three variant forms, which stand alone as pairs:
// voiced euphonic 0x82, unvoiced euphonic 0x42, volitional 0x22. Bit 0x01
// means the word takes no ending. Byte 19 of a part-of-speech table holds
// the forms in which the word stands.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/katu_tables.h"
#include "common/hinsi_view.h"
#include "common/minor_hinsi.h"
#include "dic/dic_set.h"

namespace {

enum : unsigned char {
  kFormIrrealis = 0x80,
  kFormContinuative = 0x40,
  kFormConclusive = 0x20,
  kFormAttributive = 0x10,
  kFormHypothetical = 0x08,
  kFormImperative = 0x04,
  kFormVariant = 0x02,
  kFormNoEnding = 0x01,
  kPairVoiced = 0x82,
  kPairUnvoiced = 0x42,
  kPairVolitional = 0x22,
};

// The bit value of each form 0 to 8.
constexpr unsigned char kFormBit[KATU_FORMS] = {
    kFormIrrealis,   kPairVoiced,      kFormContinuative, kPairUnvoiced,  kFormConclusive,
    kPairVolitional, kFormAttributive, kFormHypothetical, kFormImperative};

// The form bit that a word's form set must hold for a form to follow it.
constexpr unsigned char kFormNeeds[KATU_FORMS] = {
    kFormIrrealis,   kFormIrrealis,    kFormContinuative, kFormContinuative, kFormConclusive,
    kFormConclusive, kFormAttributive, kFormHypothetical, kFormImperative};

bool HoldsPair(unsigned char set, unsigned char pair) { return (set & pair) == pair; }

// Reading-code text of a half-width katakana literal.
struct Kana {
  unsigned char b[8];
  int n;
  explicit Kana(const char16_t* s) : b{}, n(0) {
    for (; s[n] != 0 && n < 8; ++n) b[n] = static_cast<unsigned char>(s[n] - 0xFEC0);
  }
};

bool BeginsWith(const unsigned char* text, int length, const Kana& k) {
  return length >= k.n && std::memcmp(text, k.b, k.n) == 0;
}

bool BeginsWith(const unsigned char* text, int length, const char16_t* s) {
  return BeginsWith(text, length, Kana(s));
}

// Beginnings of the ancillary words that differ only in voicing, as they
// follow the euphonic form of a voiced or an unvoiced five-row verb.
struct VoicingPair {
  const char16_t* voiced;
  const char16_t* unvoiced;
};
constexpr VoicingPair kVoicingPairs[] = {{u"ﾀﾞ", u"ﾀ"}, {u"ﾃﾞ", u"ﾃ"}, {u"ｼﾞｬ", u"ﾁｬ"}};

// Part-of-speech number groups.
bool NonConjugating(int n) { return (n >= 1 && n <= 13) || (n >= 19 && n <= 22); }
bool WithoutEnding(int n) { return (n >= 15 && n <= 18) || n == 41 || n == 42; }
bool SuruGroup(int n) { return n == 9 || n == 12 || n == 35; }
bool ZuruGroup(int n) { return n == 10 || n == 36; }
bool GodanNumber(int n) { return (n >= 23 && n <= 32) || (n >= 243 && n <= 245); }
bool VoicedGodan(int n) { return n == 24 || n == 27 || n == 28 || n == 29; }
bool VerbNumber(int n) {
  return GodanNumber(n) || (n >= 46 && n <= 67) || n == 33 || n == 34 || n == 43 || n == 44 ||
         n == 45 || n == 242 || SuruGroup(n) || ZuruGroup(n);
}

// Classes of a part-of-speech bit table.
bool VerbTable(const unsigned char* t) { return t[15] > 3 || t[16] > 7; }
bool GodanTable(const unsigned char* t) { return (t[15] & 0x80) != 0; }
bool IchidanTable(const unsigned char* t) { return (t[15] & 0x40) != 0; }
bool Table34(const unsigned char* t) { return (t[15] & 0x04) != 0; }
bool SuruTable(const unsigned char* t) { return (t[15] & 0x20) != 0; }
bool ZuruTable(const unsigned char* t) { return (t[15] & 0x10) != 0; }
bool AdjectiveTable(const unsigned char* t) { return (t[15] & 0x02) != 0; }
bool AdjectivalTable(const unsigned char* t) { return (t[14] & 0x02) != 0; }
bool ConjugatingTable(const unsigned char* t) {
  return t[15] > 3 || t[16] >= 8 || (t[15] & 0x03) || (t[16] & 0x03) || (t[14] & 0x03);
}

// The longest dictionary form GetSyuusikeiHyoki writes (units).

bool IsKanaByte(unsigned char c) { return c >= 0xA6 && c <= 0xE4; }
bool IsSmallKanaOrMark(unsigned char c) {
  return (c >= 0xA7 && c <= 0xAE) || c == 0xDE || c == 0xDF;
}

// Matches an ending against a text the way the form lookup does: an empty
// ending always matches; a one-byte ending does not match a text that
// begins with the volitional "ﾖｳ".
bool EndingMatches(const KatuText& e, const unsigned char* text, int length) {
  if (e.len == 0) return true;
  if (length < e.len || std::memcmp(text, e.bytes, e.len) != 0) return false;
  return !(e.len == 1 && BeginsWith(text, length, u"ﾖｳ"));
}

// The conclusive ending of `number` into out, and the result 0 of a
// conversion that keeps only it.
int Conclusive(int number, CConvertKatuFuzoData* out) {
  CConvertEngine::GetSyuusiKatu(number, out);
  return 0;
}

}  // namespace

const KatuTableRow* CConvertEngine::getKatuTable(int number) {
  for (const KatuTableRow& row : KatuTbl) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

int CConvertEngine::cnvKatuType(unsigned char* set, int form) {
  for (unsigned char pair : {kPairVoiced, kPairUnvoiced, kPairVolitional}) {
    if (HoldsPair(*set, pair)) return 0;
  }
  if (form < 0 || form >= KATU_FORMS) return 1;
  if (form == 1 || form == 3 || form == 5) {
    *set = kFormBit[form];
  } else {
    *set |= kFormBit[form];
  }
  return 1;
}

int CConvertEngine::getKatu(int number, const unsigned char* text, int length, unsigned char* forms,
                            int* matched) {
  unsigned char found = 0;
  int best = -1;
  if (text == nullptr) length = 0;
  const KatuTableRow* row = getKatuTable(number);
  if (row != nullptr) {
    auto consider = [&](const KatuText& e, int form) {
      if (!e.present() || !EndingMatches(e, text, length)) return;
      if (e.len > best) {
        best = e.len;
        found = 0;
        cnvKatuType(&found, form);
      } else if (e.len == best) {
        cnvKatuType(&found, form);
      }
    };
    for (int form = 0; form < KATU_FORMS; ++form) consider(row->form[form], form);
    for (const KatuException& ex : KatuExcTbl) {
      if (ex.number == number) consider(ex.ending, ex.form);
    }
    if (forms != nullptr) *forms = found;
    if (matched != nullptr) *matched = best < 0 ? 0 : best;
    return best >= 0 ? 1 : 0;
  }
  if (forms != nullptr) *forms = 0;
  if (matched != nullptr) *matched = 0;
  if (!NonConjugating(number) || number == 9 || number == 12) return 1;
  // A word that does not conjugate cannot be followed by the endings of
  // the sa-row verb forms.
  if (length > 1 && BeginsWith(text, length, u"ｻ")) return 0;
  if (BeginsWith(text, length, u"ｼ") || BeginsWith(text, length, u"ｽ") ||
      BeginsWith(text, length, u"ｾ")) {
    return 0;
  }
  return 1;
}

int CConvertEngine::getOutKatu(unsigned char forms, int number, CConvertKatuFuzoData* out) {
  if (out == nullptr) return 0;
  out->SetKatu(0, nullptr);
  if (forms & kFormNoEnding) return 1;
  int form = -1;
  if (forms & kFormVariant) {
    if (HoldsPair(forms, kPairVolitional)) {
      form = 5;
    } else if (HoldsPair(forms, kPairUnvoiced)) {
      form = 3;
    } else if (HoldsPair(forms, kPairVoiced)) {
      form = 1;
    }
  } else {
    static constexpr struct {
      unsigned char bit;
      int form;
    } kOrder[] = {{kFormImperative, 8}, {kFormHypothetical, 7}, {kFormAttributive, 6},
                  {kFormConclusive, 4}, {kFormContinuative, 2}, {kFormIrrealis, 0}};
    for (const auto& o : kOrder) {
      if (forms & o.bit) {
        form = o.form;
        break;
      }
    }
  }
  const KatuTableRow* row = getKatuTable(number);
  if (row == nullptr || form < 0 || !row->form[form].present()) return 0;
  return out->SetKatu(row->form[form].len, row->form[form].bytes);
}

int CConvertEngine::GetSyuusiKatu(int number, CConvertKatuFuzoData* out) {
  if (out == nullptr) return 0;
  if (NonConjugating(number) || number == 14 || number == 39 || number == 40 ||
      WithoutEnding(number)) {
    out->SetKatu(0, nullptr);
    return 1;
  }
  return getOutKatu(kFormConclusive, number, out);
}

unsigned char CConvertEngine::getInKatu(const unsigned char* hinsi, const CConvertKatuFuzoData* in,
                                        int limit) {
  if (hinsi == nullptr || in == nullptr) return 0;
  const unsigned char s = HinsiView(hinsi).Form();
  const unsigned char* a = in->Fuzo();
  const int aLen = in->FuzoLen();
  if (aLen < limit) limit = 0;
  bool anyKana = false;
  for (int i = 0; i < aLen; ++i) anyKana = anyKana || IsKanaByte(a[i]);
  if (!anyKana) return s;

  unsigned char result = 0;
  const bool verb = VerbTable(hinsi);
  for (const FuzoKatuEntry& entry : FuzoKatuTbl) {
    const int len = entry.text.len;
    if (limit > 0 && len < limit) continue;
    // An entry that ends inside a syllable of the ancillary words (before a
    // small kana or a voicing mark) is not their beginning.
    if (len < aLen && len != limit && IsSmallKanaOrMark(a[len])) continue;
    if (!verb || entry.kind != 1 || len > aLen || std::memcmp(a, entry.text.bytes, len) != 0) {
      continue;
    }
    if ((s & kFormNeeds[entry.form]) == 0) continue;
    if (entry.form == 2 && len == 2 && BeginsWith(entry.text.bytes, len, u"ﾖｳ") && GodanTable(hinsi) &&
        (HinsiView(hinsi).Row1() & 0x10)) {
      continue;
    }
    cnvKatuType(&result, entry.form);
  }
  if (!verb && (HinsiView(hinsi).NounClass() & hinbit::kSahenNoun) == 0) result |= s;
  return result;
}

int CConvertEngine::GetSyuusikeiHyoki(WCHAR* out, const WCHAR* notation, int length,
                                      unsigned char number) const {
  if (out == nullptr) return 0;
  CConvertKatuFuzoData ending;
  GetSyuusiKatu(number, &ending);
  if (notation == nullptr || length < 0) length = 0;
  if (length > kMaxHyokiUnits) length = kMaxHyokiUnits;
  std::memmove(out, notation, sizeof(WCHAR) * length);
  WCHAR kana[CConvertKatuFuzoData::kMaxLen + 1];
  int units = hkcvt_w(1, ending.Katu(), ending.KatuLen(), kana);
  if (units > kMaxHyokiUnits - length) units = kMaxHyokiUnits - length;
  std::memcpy(out + length, kana, sizeof(WCHAR) * units);
  out[length + units] = 0;
  return 1;
}

int CConvertEngine::ConvertKatuFuzo(const unsigned char* hinsi, const CConvertKatuFuzoData* in,
                                    int limit, int number, CConvertKatuFuzoData* out,
                                    unsigned char* forms, int keep) {
  if (in == nullptr || out == nullptr) return 0;
  unsigned char formsLocal = 0;
  if (forms == nullptr) forms = &formsLocal;
  const unsigned char* t = hinsi;
  const CConvertKatuFuzoData src = *in;  // out may be the same record
  in = &src;
  *out = CConvertKatuFuzoData();
  *forms = t != nullptr && ConjugatingTable(t) ? t[19] : 0;

  if (WithoutEnding(number)) return Conclusive(number, out);

  const unsigned char* e = in->Katu();
  const int eLen = in->KatuLen();
  const unsigned char* a = in->Fuzo();
  const int aLen = in->FuzoLen();
  auto aBegins = [&](const char16_t* s) { return BeginsWith(a, aLen, s); };

  if (t != nullptr && number != 241) {
    if (((t[14] & 0x03) && aBegins(u"ﾉ")) || (SuruTable(t) && aBegins(u"ﾃﾞｷ")) ||
        (t[13] != 0 && (aBegins(u"ｶﾉ") || aBegins(u"ﾓﾉ"))) ||
        ((t[14] & 0x80) && (aBegins(u"ﾆ") || aBegins(u"ﾄ"))) ||
        (((t[15] & 0x03) || (t[16] & 0x03)) &&
         (aBegins(u"ｹﾞ") || aBegins(u"ｭｳ") || aBegins(u"ｳ")))) {
      return Conclusive(number, out);
    }
  }

  bool same = false;
  bool formMatch = false;
  if (t != nullptr) {
    CMinorHinsi minor;
    minor.SetHinsitbl(t, HINSI_TBL_SIZE);
    for (const int* no = minor.GetHinsiNoTbl(); *no != 0; ++no) {
      if (*no == number) same = true;
      int matched = 0;
      if (getKatu(*no, e, eLen, nullptr, &matched) && matched == eLen) formMatch = true;
    }
    if ((SuruTable(t) && SuruGroup(number)) || (ZuruTable(t) && (number == 10 || number == 36)) ||
        (AdjectivalTable(t) && (number == 11 || number == 12 || number == 39))) {
      same = true;
    }
    const bool irrealis = (t[19] & kFormIrrealis) != 0;
    if ((GodanTable(t) && irrealis && aBegins(u"ｻｾ")) ||
        (keep == 0 && VerbTable(t) && irrealis &&
         (aBegins(u"ｾ") || aBegins(u"ｻｾ") || aBegins(u"ﾚ") || aBegins(u"ﾗﾚ"))) ||
        (VerbTable(t) && (aBegins(u"ｾﾗﾚ") || aBegins(u"ｻｾﾗﾚ")))) {
      formMatch = false;
    }
  }

  if (number == 241) {
    *out = *in;
    return 1;
  }
  if (same) {
    if (t == nullptr || !VerbTable(t) || (getInKatu(t, in, limit) != 0 && formMatch)) {
      *out = *in;
      return 1;
    }
    return Conclusive(number, out);
  }
  if (t == nullptr) return Conclusive(number, out);

  unsigned char f = 0;
  bool voicedSrc = false;
  bool unvoicedSrc = false;
  if (VerbTable(t)) {
    if (!formMatch) return Conclusive(number, out);
    f = getInKatu(t, in, limit);
    voicedSrc = GodanTable(t) && (t[17] & (0x20 | 0x04 | 0x02 | 0x01)) && HoldsPair(f, kPairVoiced);
    unvoicedSrc =
        ((t[15] & 0x7C) && (f & kFormContinuative)) ||
        (GodanTable(t) &&
         ((t[17] & (0x80 | 0x40 | 0x10 | 0x08)) || (t[18] & (0x80 | 0x20 | 0x10 | 0x08))) &&
         HoldsPair(f, kPairUnvoiced));
  }

  if (!VerbTable(t) || !VerbNumber(number)) {
    if (t[13] != 0 && (number == 11 || number == 12 || number == 39)) {
      // Read the ending anew from the whole tail.
      unsigned char whole[CConvertKatuFuzoData::kMaxLen];
      std::memcpy(whole, e, eLen);
      std::memcpy(whole + eLen, a, aLen);
      unsigned char found = 0;
      int matched = 0;
      if (getKatu(number, whole, eLen + aLen, &found, &matched)) {
        out->SetKatuFuzo(matched, eLen + aLen - matched, whole);
        *forms = found;
      } else {
        *out = *in;
        *forms = 0;
      }
      return 1;
    }
    if (AdjectivalTable(t) && NonConjugating(number) && (t[19] & kFormAttributive) == 0) {
      unsigned char whole[CConvertKatuFuzoData::kMaxLen];
      std::memcpy(whole, e, eLen);
      std::memcpy(whole + eLen, a, aLen);
      out->SetKatuFuzo(0, eLen + aLen, whole);
      *forms = 0;
      return 1;
    }
    if ((t[13] != 0 && NonConjugating(number)) || ((t[14] & 0x7C) && WithoutEnding(number)) ||
        (AdjectiveTable(t) && number == 37) ||
        (AdjectivalTable(t) && (number == 11 || number == 12 || number == 39)) ||
        ((t[14] & 0x01) && number == 40) || ((t[14] & 0x80) && number == 14)) {
      *out = *in;
      return 1;
    }
    return Conclusive(number, out);
  }

  // Both are verbs.
  const int n = ZuruGroup(number) ? 36 : SuruGroup(number) ? 35 : number;
  const bool voicedDst = VoicedGodan(n);
  const bool unvoicedDst = GodanNumber(n) && !VoicedGodan(n) && n != 32;
  unsigned char g = f;
  unsigned char prefix[4];
  int prefixLen = 0;
  auto addPrefix = [&](const char16_t* s) {
    Kana k(s);
    std::memcpy(prefix + prefixLen, k.b, k.n);
    prefixLen += k.n;
  };
  const unsigned char* rest = a;
  int restLen = aLen;
  auto restBegins = [&](const char16_t* s) { return BeginsWith(rest, restLen, s); };
  auto drop = [&](int bytes) {
    rest += bytes;
    restLen -= bytes;
  };

  if ((f == kFormContinuative || f == kPairUnvoiced) && VerbNumber(n)) {
    if ((n >= 33 && n <= 36) || (GodanNumber(n) && !unvoicedDst)) g = kFormContinuative;
  }

  // Replaces a beginning of the rest by its counterpart of the other
  // voicing; whether there was one.
  auto revoice = [&](bool toVoiced) {
    for (const VoicingPair& p : kVoicingPairs) {
      const Kana from(toVoiced ? p.unvoiced : p.voiced);
      if (BeginsWith(rest, restLen, from)) {
        drop(from.n);
        addPrefix(toVoiced ? p.voiced : p.unvoiced);
        return true;
      }
    }
    return false;
  };
  if (voicedSrc && !VoicedGodan(n)) {
    if (revoice(false)) g = unvoicedDst ? kPairUnvoiced : kFormContinuative;
  } else if (unvoicedSrc && voicedDst) {
    if (revoice(true)) g = kPairVoiced;
  }

  if (f & kFormIrrealis) {
    if ((GodanTable(t) || SuruTable(t)) && (n == 33 || n == 34 || n == 36)) {
      // Causative and passive endings: せる/れる after a five-row verb
      // become させる/られる after a one-row verb.
      if (restBegins(u"ｾ")) {
        addPrefix(u"ｻ");
        g = kFormIrrealis;
      } else if (restBegins(u"ﾚ")) {
        addPrefix(u"ﾗ");
        g = kFormIrrealis;
      }
    } else if ((IchidanTable(t) || Table34(t) || ZuruTable(t)) &&
               (GodanNumber(n) || n == 9 || n == 12 || n == 35)) {
      if (restBegins(u"ｻｾ") || restBegins(u"ﾗﾚ")) {
        drop(1);
        g = kFormIrrealis;
      }
    }
  }

  if ((IchidanTable(t) || Table34(t) || SuruTable(t) || ZuruTable(t)) && (f & kFormContinuative) &&
      GodanNumber(n)) {
    if (restBegins(u"ﾖｳ")) {
      drop(1);
      g = kPairVolitional;
    }
  } else if (GodanTable(t) && HoldsPair(f, kPairVolitional) &&
             (n == 33 || n == 34 || SuruGroup(n) || ZuruGroup(n))) {
    if (restBegins(u"ｳ")) {
      addPrefix(u"ﾖ");
      g = kFormIrrealis;
    }
  }

  unsigned char fuzo[CConvertKatuFuzoData::kMaxLen + 4];
  std::memcpy(fuzo, prefix, prefixLen);
  std::memcpy(fuzo + prefixLen, rest, restLen);
  const int fuzoLen = prefixLen + restLen;
  if (!out->SetKatuFuzo(0, fuzoLen, fuzo)) return Conclusive(number, out);

  if (SuruGroup(n) && g == kFormIrrealis) {
    // The irrealis of する depends on what follows: さ before せ/れ, せ
    // before ざ/ず/ぬ/ねば/ん.
    unsigned char ending[2];
    int endingLen = 0;
    if (BeginsWith(fuzo, fuzoLen, u"ｾ") || BeginsWith(fuzo, fuzoLen, u"ﾚ")) {
      ending[endingLen++] = Kana(u"ｻ").b[0];
    }
    if (BeginsWith(fuzo, fuzoLen, u"ｻﾞ") || BeginsWith(fuzo, fuzoLen, u"ｽﾞ") ||
        BeginsWith(fuzo, fuzoLen, u"ﾇ") || BeginsWith(fuzo, fuzoLen, u"ﾈﾊﾞ") ||
        BeginsWith(fuzo, fuzoLen, u"ﾝ")) {
      ending[endingLen++] = Kana(u"ｾ").b[0];
    }
    if (endingLen > 0) {
      if (!out->SetKatu(endingLen, ending)) return Conclusive(number, out);
      *forms = g;
      return 1;
    }
  }
  if (f != 0) {
    getOutKatu(g, n, out);
    *forms = g;
    return 1;
  }
  return Conclusive(number, out);
}
