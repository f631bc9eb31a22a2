// CBunmyaku: the conjugation form of a word read from the reading that
// follows its stem, and the test whether a candidate fits a clause's
// ancillary words.
//
// Form codes: 0x80 irrealis, 0x40 continuative, 0x20 conclusive, 0x10
// attributive, 0x08 conditional, 0x04 imperative, 0x02 added in the
// sound-change forms and the o-row form of godan verbs; 0 a word that does
// not inflect, 0xFF no form recognised.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"

using namespace yomi::literals;

namespace {

using yomi::Literal;

// One row of an ending table. The ending's byte length is not stored, so a table holds endings of
// one length and the caller passes that length to Match.
struct Form {
  Literal ending;
  BYTE code;
};

constexpr BYTE kNoForm = 0xFF;  // no form code fits

bool Has(BYTE b, BYTE bits) { return (b & bits) != 0; }

// The verb, adjective and adjectival-noun classes.
bool IsPredicate(const BYTE* p) {
  // Accepts any bit of p[15], the bits 0xF8 and 0x03 of p[16], and 0x02 of p[14]. For anything
  // else RepCommonGetKatuyo answers 0 without looking at the reading.
  return Has(p[15], 0xFC) || Has(p[16], 0xF8) || Has(p[15], 0x03) || Has(p[16], 0x03) ||
         Has(p[14], 0x02);
}

// The ancillary reading under test and the ending length of the group
// being tried.
class Reading {
 public:
  // s points at the first byte after the stem and d counts the bytes from there. Neither the bytes
  // nor the ending variable is copied, so both must outlive the object.
  Reading(const unsigned char* s, short d, short* ending) : s_(s), d_(d), ending_(ending) {}
  short d() const { return d_; }
  // Past the end it yields 0, so a caller may peek at the next byte without testing the length
  // first.
  BYTE at(int k) const { return k < d_ ? s_[k] : 0; }
  // Writes straight into the caller's ending length. It is set before a group is tried, so a hit
  // can return at once; a path that finds nothing has to set it back to 0.
  void Group(short length) { *ending_ = length; }
  // The first form of the list whose ending the reading begins with.
  bool Match(const Form* forms, int n, BYTE* code) const {
    // The first hit wins, and on a miss *code keeps its old value.
    for (int i = 0; i < n; ++i) {
      if (yomi::StartsY(s_, d_, forms[i].ending)) {
        *code = forms[i].code;
        return true;
      }
    }
    return false;
  }

 private:
  const unsigned char* s_;
  short d_;
  short* ending_;
};

// After a miss the ending length still holds this group's size. Callers therefore go on to a
// shorter group or reset it to 0.
template <int N>
bool Match(Reading& r, short group, const Form (&forms)[N], BYTE* code) {
  r.Group(group);
  return r.Match(forms, N, code);
}

// One-byte godan endings of a row, in the order of their forms.
constexpr Form kWaRow[] = {{"ｯ"_yomi, 0x42}, {"ｲ"_yomi, 0x40}, {"ｳ"_yomi, 0x30},
                           {"ｴ"_yomi, 0x0C}, {"ｵ"_yomi, 0x22}, {"ﾜ"_yomi, 0x80}};
// The codes are sums of form bits: 0x30 is conclusive and attributive (0x20 + 0x10), 0x0C
// conditional and imperative (0x08 + 0x04), and 0x22 the conclusive bit with the o-row mark.
constexpr Form kKaRow[] = {{"ｶ"_yomi, 0x80}, {"ｷ"_yomi, 0x40}, {"ｸ"_yomi, 0x30},
                           {"ｹ"_yomi, 0x0C}, {"ｺ"_yomi, 0x22}};
constexpr Form kSaRow[] = {{"ｻ"_yomi, 0x80}, {"ｼ"_yomi, 0x40}, {"ｽ"_yomi, 0x30},
                           {"ｾ"_yomi, 0x0C}, {"ｿ"_yomi, 0x22}};
constexpr Form kTaRow[] = {{"ﾀ"_yomi, 0x80}, {"ﾁ"_yomi, 0x40}, {"ﾂ"_yomi, 0x30},
                           {"ﾃ"_yomi, 0x0C}, {"ﾄ"_yomi, 0x22}};
// ﾝ is the sound change before a voiced ancillary, coded 0x80 + 0x02, whereas ｯ in the wa and ra
// rows is 0x40 + 0x02.
constexpr Form kNaRow[] = {{"ﾅ"_yomi, 0x80}, {"ﾆ"_yomi, 0x40}, {"ﾇ"_yomi, 0x30},
                           {"ﾈ"_yomi, 0x0C}, {"ﾉ"_yomi, 0x22}, {"ﾝ"_yomi, 0x82}};
constexpr Form kMaRow[] = {{"ﾏ"_yomi, 0x80}, {"ﾐ"_yomi, 0x40}, {"ﾑ"_yomi, 0x30},
                           {"ﾒ"_yomi, 0x0C}, {"ﾓ"_yomi, 0x22}, {"ﾝ"_yomi, 0x82}};
constexpr Form kRaRow[] = {{"ｯ"_yomi, 0x42}, {"ﾗ"_yomi, 0x80}, {"ﾘ"_yomi, 0x40},
                           {"ﾙ"_yomi, 0x30}, {"ﾚ"_yomi, 0x0C}, {"ﾛ"_yomi, 0x22}};
constexpr Form kHaRow[] = {{"ﾊ"_yomi, 0x80}, {"ﾋ"_yomi, 0x40}, {"ﾌ"_yomi, 0x30},
                           {"ﾍ"_yomi, 0x0C}};
// In half-width kana the voicing mark is a byte of its own, so each ending here is two bytes long
// and is tried with group length 2.
constexpr Form kGaRow[] = {{"ｶﾞ"_yomi, 0x80}, {"ｷﾞ"_yomi, 0x40}, {"ｸﾞ"_yomi, 0x30},
                           {"ｹﾞ"_yomi, 0x0C}, {"ｺﾞ"_yomi, 0x22}};
constexpr Form kBaRow[] = {{"ﾊﾞ"_yomi, 0x80}, {"ﾋﾞ"_yomi, 0x40}, {"ﾌﾞ"_yomi, 0x30},
                           {"ﾍﾞ"_yomi, 0x0C}, {"ﾎﾞ"_yomi, 0x22}};

// The bits of p[17] and p[18] name the rows the verb may inflect in, and several can be set. Rows
// are tried in a fixed order and the first match decides. The voiced rows come first: for ｶﾞ with
// both the ga and ka bits set, the ka row would otherwise match the bare ｶ and report an ending of
// 1 instead of 2.
BYTE Godan(const BYTE* p, Reading& r) {
  using namespace yomi;
  BYTE code = 0;
  if (Has(p[17], 0x20)) {
    if (Match(r, 2, kGaRow, &code)) return code;
    r.Group(1);
    // The sound change of the ga row is ｲ with code 0x82. It is tested before the ka row, where
    // the same ｲ means 0x42.
    if (r.d() >= 1 && r.at(0) == kI) return 0x82;
  }
  if (Has(p[17], 0x02)) {
    if (Match(r, 2, kBaRow, &code)) return code;
    if (r.d() == 0) {
      r.Group(0);
      return kNoForm;
    }
    r.Group(1);
    if (r.at(0) == kN) return 0x82;
  }
  // A godan stem cannot stand alone: with no byte after it there is no ending to read, so no form
  // fits.
  if (r.d() == 0) {
    r.Group(0);
    return kNoForm;
  }
  // From here on each ending is a single byte, so the length is set once for all the remaining
  // rows.
  r.Group(1);
  const BYTE c = r.at(0);
  if (Has(p[17], 0x80) && r.Match(kWaRow, 6, &code)) return code;
  if (Has(p[18], 0x20)) {
    if (c == kI) return 0x40;
    // ｳ before ﾀ or ﾃ is a sound change: the reading ｳﾀ gives 0x42, while ｳ alone or before
    // another byte gives the plain 0x30.
    if (c == kU) return r.d() >= 2 && (r.at(1) == kTa || r.at(1) == kTe) ? 0x42 : 0x30;
    if (c == kE) return 0x0C;
    if (c == kO) return 0x22;
    if (c == kWa) return 0x80;
  }
  // Both classes share the ka-row table and differ in the sound change only: ｲ for bit 0x40 of
  // p[17], ｯ for bit 0x10 of p[18].
  if (Has(p[17], 0x40) && c == kI) return 0x42;
  if (Has(p[17], 0x40) || Has(p[18], 0x10)) {
    if (Has(p[18], 0x10) && c == kSmallTu) return 0x42;
    if (r.Match(kKaRow, 5, &code)) return code;
  }
  if (Has(p[17], 0x10) && r.Match(kSaRow, 5, &code)) return code;
  if (Has(p[17], 0x08) && r.Match(kTaRow, 5, &code)) return code;
  if (Has(p[17], 0x04) && r.Match(kNaRow, 6, &code)) return code;
  if (Has(p[17], 0x01) && r.Match(kMaRow, 6, &code)) return code;
  if (Has(p[18], 0x80) || Has(p[18], 0x08)) {
    // ｲ is not in the ra-row table, so this class has to catch it here. The code joins
    // continuative and conclusive, 0x40 + 0x20.
    if (Has(p[18], 0x08) && c == kI) return 0x60;
    if (r.Match(kRaRow, 6, &code)) return code;
  }
  if (Has(p[18], 0x40) && r.Match(kHaRow, 4, &code)) return code;
  r.Group(0);
  return kNoForm;
}

BYTE Ichidan(Reading& r) {
  using namespace yomi;
  // Tries the one-byte endings first; if none fits, the stem itself may be the form, and then the
  // ending length is 0.
  r.Group(1);
  const BYTE c = r.at(0);
  if (r.d() >= 1) {
    if (c == kYo && !(r.d() >= 2 && r.at(1) == kU)) return 0x04;
    if (c == kRu) return 0x30;
    if (c == kRe) return 0x08;
    if (c == kRo) return 0x04;
  }
  r.Group(0);
  // The bare stem serves as irrealis and continuative alike, hence 0x80 + 0x40.
  if (r.d() == 0) return 0xC0;
  // The bytes that may follow a bare stem. They belong to the punctuation or the next ancillary
  // word, not to the ending, so the length stays 0.
  for (BYTE e : {BYTE{','}, BYTE{'.'}, BYTE{kMaru}, BYTE{kTen}, BYTE{kTa}, BYTE{kTe}, BYTE{kNa},
                 BYTE{kNu}, BYTE{kRa}}) {
    if (c == e) return 0xC0;
  }
  return kNoForm;
}

// The first byte of a sa-row syllable (ｻ to ｿ).
bool SaRow(BYTE c) { return c >= yomi::kSa && c <= yomi::kSo; }

// May change p: a word that can also be a noun loses its verb bit when no verb ending follows.
// Pass a copy if the original vector is still needed.
BYTE Sahen(BYTE* p, Reading& r) {
  static constexpr Form kTwo[] = {
      {"ｽﾙ"_yomi, 0x30}, {"ｽﾚ"_yomi, 0x08}, {"ｼﾛ"_yomi, 0x04}, {"ｾﾖ"_yomi, 0x04}};
  static constexpr Form kOne[] = {{"ｻ"_yomi, 0x80}, {"ｼ"_yomi, 0xC0}, {"ｾ"_yomi, 0x80}};
  BYTE code = 0;
  // The longer endings must go first. ｼﾛ begins with ｼ, so the one-byte table would read it as
  // 0xC0 with length 1 instead of the imperative with length 2.
  if (Match(r, 2, kTwo, &code) || Match(r, 1, kOne, &code)) return code;
  r.Group(0);
  // With one of these p[13] bits set, an empty reading or one not starting in the sa row makes the
  // word a noun: the class bit goes and the answer is 0. A sa-row byte that matched no ending
  // still means no form.
  if (Has(p[13], 0xC0) && (r.d() == 0 || !SaRow(r.at(0)))) {
    p[15] = static_cast<BYTE>(p[15] & ~0x20);
    return 0;
  }
  return kNoForm;
}

// Works like Sahen, with endings one byte longer for the voicing mark, and clears bit 0x10 of
// p[15] in the noun case.
BYTE Zahen(BYTE* p, Reading& r) {
  static constexpr Form kThree[] = {
      {"ｼﾞﾛ"_yomi, 0x04}, {"ｽﾞﾙ"_yomi, 0x30}, {"ｽﾞﾚ"_yomi, 0x08}, {"ｾﾞﾖ"_yomi, 0x04}};
  static constexpr Form kTwo[] = {{"ｼﾞ"_yomi, 0xC0}, {"ｽﾞ"_yomi, 0x30}, {"ｾﾞ"_yomi, 0x80}};
  BYTE code = 0;
  if (Match(r, 3, kThree, &code) || Match(r, 2, kTwo, &code)) return code;
  r.Group(0);
  // SaRow serves the voiced row too, because ｼﾞ, ｽﾞ and ｾﾞ begin with the plain ｼ, ｽ and ｾ bytes.
  if (Has(p[13], 0x80) && (r.d() == 0 || !SaRow(r.at(0)))) {
    p[15] = static_cast<BYTE>(p[15] & ~0x10);
    return 0;
  }
  return kNoForm;
}

// A one-byte stem of the sa-row irregular class (する written as its stem).
BYTE SaIrregular(const unsigned char* stem, short stemLen, Reading& r) {
  using namespace yomi;
  // The form shows in the stem here, so it must be exactly one of these four bytes. The ending
  // length is still the 0 set by RepCommonGetKatuyo.
  if (stemLen != 1 || !(stem[0] == kSa || stem[0] == kSi || stem[0] == kSu || stem[0] == kSe))
    return kNoForm;
  const BYTE s = stem[0], c = r.at(0);
  r.Group(1);
  if (r.d() >= 1) {
    if (s == kSi && c == kRo) return 0x04;
    if (s == kSu && c == kRu) return 0x30;
    if (s == kSu && c == kRe) return 0x08;
    if (s == kSe && c == kYo) return 0x04;
  }
  // No ending followed, so the stem byte alone gives the form. ｽ is conclusive only, without the
  // attributive bit that ｽﾙ carries.
  r.Group(0);
  if (s == kSa) return 0x80;
  if (s == kSi) return 0xC0;
  if (s == kSu) return 0x20;
  // Only ｾ is left after the check at the top.
  return 0x80;
}

// Looks at the last stem byte only, so the stem may have other kana before it. An empty stem gives
// 0, which matches none of the cases.
BYTE Kahen(const unsigned char* stem, short stemLen, Reading& r) {
  using namespace yomi;
  const BYTE last = stemLen > 0 ? stem[stemLen - 1] : 0;
  const BYTE c = r.at(0);
  r.Group(1);
  if (r.d() >= 1) {
    if (last == kKu && c == kRu) return 0x30;
    if (last == kKu && c == kRe) return 0x08;
    // ｺ with ｲ is the imperative and must be tested before the bare ｺ below, which is irrealis
    // with length 0.
    if (last == kKo && c == kI) return 0x04;
  }
  r.Group(0);
  if (last == kKi) return 0x40;
  if (last == kKo) return 0x80;
  return kNoForm;
}

BYTE Adjective(Reading& r) {
  static constexpr Form kTwo[] = {{"ｶｯ"_yomi, 0x42}, {"ｶﾛ"_yomi, 0x80}, {"ｹﾚ"_yomi, 0x08}};
  static constexpr Form kOne[] = {{"ｲ"_yomi, 0x30}, {"ｷ"_yomi, 0x10}, {"ｸ"_yomi, 0x40}};
  BYTE code = 0;
  if (Match(r, 2, kTwo, &code) || Match(r, 1, kOne, &code)) return code;
  r.Group(0);
  return kNoForm;
}

BYTE AdjectivalNoun(BYTE* p, Reading& r) {
  using namespace yomi;
  static constexpr Form kThree[] = {{"ﾀﾞｯ"_yomi, 0x42}, {"ﾀﾞﾛ"_yomi, 0x80}};
  static constexpr Form kTwo[] = {{"ﾀﾞ"_yomi, 0x20}, {"ﾃﾞ"_yomi, 0x40}, {"ﾅﾗ"_yomi, 0x08}};
  BYTE code = 0;
  // ﾀﾞｯ and ﾀﾞﾛ begin with ﾀﾞ, so the three-byte table goes first; otherwise ﾀﾞｯ would end as 0x20
  // with length 2.
  if (Match(r, 3, kThree, &code) || Match(r, 2, kTwo, &code)) return code;
  r.Group(1);
  if (r.d() >= 1 && r.at(0) == kNa) {
    const BYTE next = r.at(1);
    // ﾅﾗ was already matched above as conditional, so in practice this catches ﾅﾘ and ﾅﾙ. Their ﾅ
    // is not an ending, and the word counts as one that does not inflect.
    if (r.d() >= 2 && (next == kRa || next == kRi || next == kRu)) {
      r.Group(0);
      return 0;
    }
    return 0x10;
  }
  if (r.d() >= 1 && r.at(0) == kNi) return 0x40;
  r.Group(0);
  // As in Sahen, a word that can also be a noun becomes one here, and the caller's vector loses
  // its bit 0x02 of p[14].
  if (Has(p[13], 0x80)) {
    p[14] = static_cast<BYTE>(p[14] & ~0x02);
    return 0;
  }
  return kNoForm;
}

BYTE TaruAdjectivalNoun(Reading& r) {
  static constexpr Form kTwo[] = {{"ﾀﾘ"_yomi, 0x30}};
  static constexpr Form kOne[] = {{"ﾄ"_yomi, 0x40}};
  BYTE code = 0;
  if (Match(r, 2, kTwo, &code) || Match(r, 1, kOne, &code)) return code;
  r.Group(0);
  return kNoForm;
}

}  // namespace

// reading holds the stem and then the ancillary part; both lengths are in bytes. *ending receives
// the length of the inflected ending within that part. pos can come back with a class bit cleared
// when the answer is 0.
BYTE CBunmyaku::RepCommonGetKatuyo(BYTE* pos, const unsigned char* reading, short stemLen,
                                   short fuzoLen, short* ending) {
  short unused = 0;
  if (ending == nullptr) ending = &unused;
  *ending = 0;
  if (pos == nullptr || reading == nullptr || stemLen < 0 || fuzoLen < 0) return kNoForm;
  if (!IsPredicate(pos)) return 0;
  Reading r(reading + stemLen, fuzoLen, ending);
  BYTE code = kNoForm;
  // The first class bit found decides, from the top of p[15] down and then p[14]. Lower bits of a
  // word with several classes are not tried.
  if (Has(pos[15], 0x80)) {
    code = Godan(pos, r);
  } else if (Has(pos[15], 0x40)) {
    code = Ichidan(r);
  } else if (Has(pos[15], 0x20)) {
    code = Sahen(pos, r);
  } else if (Has(pos[15], 0x10)) {
    code = Zahen(pos, r);
  } else if (Has(pos[15], 0x08)) {
    code = SaIrregular(reading, stemLen, r);
  } else if (Has(pos[15], 0x04)) {
    code = Kahen(reading, stemLen, r);
  } else if (Has(pos[15], 0x02)) {
    code = Adjective(r);
  } else if (Has(pos[15], 0x01)) {
    code = kNoForm;  // the u-adjective class has no form of its own
  } else if (Has(pos[14], 0x02)) {
    code = AdjectivalNoun(pos, r);
  } else if (Has(pos[14], 0x01)) {
    code = TaruAdjectivalNoun(r);
  }
  // Keeps the rule that no form goes with an ending length of 0, whichever helper answered.
  if (code == kNoForm) *ending = 0;
  return code;
}

// Parses the ancillary words of the clause as the engine holds it, so callers write the trial word
// into the clause's word information first and restore it afterwards.
int CBunmyaku::BunChkFuzoParse(short pos) {
  if (m_pAnalysis == nullptr || m_pEngine == nullptr) return 0;
  CBunsetu view(m_pEngine, m_pEngine->Manager);
  view.SetCurrentPos(static_cast<short>(pos + m_nConfParNum));
  tag_KEITAISO list[tag_KEITAISO::kListSize];
  std::memset(list, 0, sizeof list);
  const int count = m_pAnalysis->PrfParseFuzokugo(view, list);
  if (count == 0) return 0;
  // A single result of class 0x80 or 0x82 counts as a failed parse; any other nonempty result
  // passes.
  return count == 1 && (list[0].cls == 0x80 || list[0].cls == 0x82) ? 0 : 1;
}

int CBunmyaku::RepCommonChkRensetu(BUN_PAR_INFO* clause, const JIKOHO_TBL* cand) {
  if (clause == nullptr || clause->pWordInfo == nullptr || cand == nullptr ||
      m_pAnalysis == nullptr)
    return 0;
  HTBL2* w = clause->pWordInfo;
  // The cheap test comes first: an agreeing part of speech needs no parse.
  if (RepCommonChkHinsi(cand->aucHinsi, w->HinsiInfo) == 1) return 1;
  // The length of the looked-up reading is taken as the candidate's stem; the count stops at the
  // buffer's size. With a clause of 5 bytes and a look-up of 3, rest is 2.
  const short n = static_cast<short>(strnlen(reinterpret_cast<const char*>(m_pAnalysis->m_szLookYomi),
                                             sizeof m_pAnalysis->m_szLookYomi));
  const short rest = static_cast<short>(clause->nParYomiLen - n);
  if (rest < 0) return 0;
  // A copy, because RepCommonGetKatuyo may clear class bits and the candidate is const.
  BYTE vec[20];
  std::memcpy(vec, cand->aucHinsi, sizeof vec);
  short ending = 0;
  const BYTE form = RepCommonGetKatuyo(vec, clause->pucParYomi, n, rest, &ending);
  if (form == 0) return 1;
  if (form == kNoForm) return 0;
  // The candidate in the clause's word information for one parse.
  const HTBL2 saved = *w;
  w->FuzoYomiLen = static_cast<BYTE>(rest);
  w->Kakari = 0;
  w->WordHyoLen = static_cast<BYTE>(cand->nHyokiLen);
  std::memcpy(w->HinsiInfo, vec, sizeof w->HinsiInfo);
  // Must follow the copy, which would overwrite the form.
  HinsiView(w->HinsiInfo).Form() = form;
  w->EnchoLen = static_cast<BYTE>(ending);
  // The second part adds to the first: neither class gives 0x20, the verb class alone 0x20 | 0x30
  // = 0x30, and both 0x40 | 0x30 = 0x70.
  w->Route = static_cast<BYTE>((Has(HinsiView(cand->aucHinsi).OtherClass(), 0x7C) ? 0x40 : 0x20) |
                               (Has(HinsiView(cand->aucHinsi).VerbClass(), 0x0C) ? 0x30 : 0));
  // The result is kept in a variable so that the clause's own word is restored whether or not the
  // parse passed.
  const int passed = BunChkFuzoParse(clause->nParPos);
  *w = saved;
  return passed;
}
