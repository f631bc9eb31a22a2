// pssr::Restricter and its eight particle rules. Each rule first looks for
// readings around the boundary that exempt the split (a fixed expression
// that the particle starts or ends), then decides from the codes after the
// particle whether the split reads as a word plus a particle at all.
#include "ce/naka/pssr_restricter.h"

#include <syslog.h>

#include <atomic>
#include <initializer_list>

#include "ce/naka/yomi_kana.h"

namespace pssr {

namespace {

using namespace yomi;
using Codes = std::initializer_list<unsigned char>;

constexpr char kSource[] = "ce/naka/pssr_restricter";

std::atomic<int> g_misuses{0};

#define PSSR_REQUIRE(expr)          \
  do {                              \
    if (!(expr)) {                  \
      ReportMisuse(kSource, #expr); \
      return false;                 \
    }                               \
  } while (0)

// 1 when the codes from p are the given ones. The work copy ends in zero
// codes, and no rule code is 0, so a comparison never runs past its end.
bool Reads(const BYTE* p, Codes codes) {
  int k = 0;
  for (unsigned char c : codes) {
    if (p[k++] != c) return false;
  }
  return true;
}

// A position lies inside when it is before the end of the covered reading.
bool Inside(const Target* t, const BYTE* p) { return p < t->rest; }

// The six positions every rule needs.
bool HasPositions(const Target* t) {
  PSSR_REQUIRE(t->stem);
  PSSR_REQUIRE(t->shorterInflected);
  PSSR_REQUIRE(t->shorterBound);
  PSSR_REQUIRE(t->longerInflected);
  PSSR_REQUIRE(t->longerBound);
  PSSR_REQUIRE(t->rest);
  return true;
}

// A "ka" that ended the word before exempts the split, unless it is
// "kara" reaching the tested word or the voiced "ga".
bool KaBoundExempts(const BYTE* bound, const BYTE* next) {
  if (bound == nullptr || bound[0] != kKa) return false;
  if (bound[1] == kRa) return next <= bound + 1;
  if (bound[1] == kDakuten) return false;
  return bound < next;
}

// Interrogative stems before the tested word ("doNO", "doRE": which;
// "naNI": what) that make a following "ka" a real particle.
bool InterrogativeStem(const BYTE* stem, const BYTE* next, const BYTE* bound) {
  if ((Reads(stem, {kTo, kDakuten, kNo}) || Reads(stem, {kTo, kDakuten, kRe})) && next > stem + 2)
    return true;
  return Reads(stem, {kNa, kNi}) && bound == stem + 2;
}

class Restricter_KA final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xb6);
    if (checkWithLongerStem(t) || checkWithPreBound(t) || checkWithPreStem(t) ||
        checkWithPrepreBound(t) || checkWithPrepreStem(t))
      return false;
    const BYTE* b = t->shorterBound;
    switch (b[1]) {
      case kKa:
      case kTa:
      case kTe:  // ka-ga, ka-da, ka-de
        return b[2] == kDakuten && Inside(t, b + 2);
      case kTo:
        if (b[2] == kO && b[3] == kMo) return false;
        if (b[2] == kSo && b[3] == kDakuten && b[4] == kN) return false;
        // "ka to iu to": refused only when the reading ends before the
        // final "to", the opposite sense of the other cases.
        if (b[2] == kI && b[3] == kU && b[4] == kTo) return t->rest < b + 4;
        return Inside(t, b + 1);
      case kNa:  // ka-nado
        return b[2] == kTo && b[3] == kDakuten && Inside(t, b + 3);
      case kNo:
        return Inside(t, b + 1);
      case kHa:
        if (b[2] == kDakuten || b[2] == kHandakuten) return false;
        return Inside(t, b + 1);
      case kMo:
        if (b[2] == 0 || b[2] == '!' || b[2] == ',' || b[2] == '?' || b[2] == '.' ||
            b[2] == kMaru || b[2] == kTen)
          return false;
        if (Reads(b + 2, {kSi, kRe}) || Reads(b + 2, {kWa, kKa})) return false;
        return Inside(t, b + 1);
      default:
        return false;
    }
  }

 private:
  static bool checkWithLongerStem(const Target* t) {
    return Reads(t->stem, {kNi, kSi, kKa, kMo}) && t->longerInflected == t->stem + 4;
  }
  static bool checkWithPreBound(const Target* t) { return KaBoundExempts(t->preBound, t->stem); }
  static bool checkWithPreStem(const Target* t) {
    const BYTE* p = t->preStem;
    if (p == nullptr) return false;
    if (Reads(p, {kA, kWa, kYa}) && t->stem == p + 3) return true;
    if (Reads(p, {kTo, kDakuten, kU, kI, kU}) && t->stem == p + 5) return true;
    if (Reads(p, {kTo, kDakuten, kTi, kRa, kKa, kDakuten}) && t->stem == p + 6) return true;
    return InterrogativeStem(p, t->stem, t->preBound);
  }
  static bool checkWithPrepreBound(const Target* t) {
    return t->preStem != nullptr && KaBoundExempts(t->prepreBound, t->preStem);
  }
  static bool checkWithPrepreStem(const Target* t) {
    const BYTE* p = t->prepreStem;
    if (p == nullptr || t->preStem == nullptr) return false;
    if (Reads(p, {kTo, kDakuten, kTi, kRa, kKa, kDakuten}) && t->preStem == p + 6) return true;
    return InterrogativeStem(p, t->preStem, t->prepreBound);
  }
};

class Restricter_DA final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xc0);
    PSSR_REQUIRE(t->shorterBound[1] == 0xde);
    const BYTE* b = t->shorterBound;
    return b[2] == kNo && Inside(t, b + 2);  // da-no
  }
};

class Restricter_TE final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xc3);
    const BYTE* b = t->shorterBound;
    if (b[1] == kTe) return b[2] == kDakuten && Inside(t, b + 2);  // te-de
    if (b[1] == kTo) return b[2] != kDakuten && Inside(t, b + 1);  // te-to
    if (b[1] == kNo) return b[2] != kKe && Inside(t, b + 1);       // te-no, not te-no-ke
    return false;
  }
};

class Restricter_TO final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xc4);
    // A "to" that ended one of the words before makes this one a list.
    if (t->prepreBound != nullptr) {
      PSSR_REQUIRE(t->preStem);
      if (ToBound(t->prepreBound) && t->prepreBound < t->preStem) return false;
    }
    if (ToBound(t->preBound) && t->preBound < t->stem) return false;
    const BYTE* b = t->shorterBound;
    return (b[1] == kKa || b[1] == kTe) && b[2] == kDakuten && Inside(t, b + 2);  // to-ga, to-de
  }

 private:
  static bool ToBound(const BYTE* bound) {
    return bound != nullptr && bound[0] == kTo && bound[1] != kDakuten;
  }
};

class Restricter_NI final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xc6);
    const BYTE* b = t->shorterBound;
    return b[1] == kTo && b[2] != kDakuten && Inside(t, b + 1);  // ni-to
  }
};

class Restricter_NO final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xc9);
    if (t->preStem != nullptr) {
      // "ichiban no", "dou no kou".
      if (Reads(t->preStem, {kI, kTi, kHa, kDakuten, kN})) {
        PSSR_REQUIRE(t->preInflected);
        if (t->preInflected == t->preStem + 5) return false;
      }
      if (Reads(t->preStem, {kTo, kDakuten, kU, kNo, kKo, kU}) && t->shorterBound == t->preStem + 6)
        return false;
    }
    const BYTE* b = t->shorterBound;
    switch (b[1]) {
      case kWo:
      case kMo:  // no-wo, no-mo
        return Inside(t, b + 1);
      case kKa:
      case kTe:  // no-ga, no-de
        return b[2] == kDakuten && Inside(t, b + 2);
      case kTo:  // no-to, not no-toki
        return b[2] != kKi && b[2] != kDakuten && Inside(t, b + 1);
      case kNi:  // no-ni, not no-nioi
        return !(b[2] == kO && b[3] == kI) && Inside(t, b + 1);
      case kHa:  // no-ha
        return b[2] != kDakuten && b[2] != kHandakuten && Inside(t, b + 1);
      default:
        return false;
    }
  }
};

class Restricter_MO final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xd3);
    const BYTE* b = t->shorterBound;
    return b[1] == kKa && b[2] == kDakuten && Inside(t, b + 2);  // mo-ga
  }
};

class Restricter_YO_RI final : public Restricter {
 public:
  using Restricter::Restricter;
  bool isRestrictable(const Target* t) const override {
    if (!HasPositions(t)) return false;
    PSSR_REQUIRE(t->shorterBound[0] == 0xd6);
    PSSR_REQUIRE(t->shorterBound[1] == 0xd8);
    const BYTE* b = t->shorterBound;
    // yori-ga-nai, yori-no-nai.
    if (Reads(b + 2, {kKa, kDakuten, kNa, kI})) return Inside(t, b + 5);
    if (Reads(b + 2, {kNo, kNa, kI})) return Inside(t, b + 4);
    return false;
  }
};

#undef PSSR_REQUIRE

}  // namespace

bool Restricter::restrict(const Target* t, UCHAR* statp) const {
  if (!isRestrictable(t)) return false;
  *statp = m_id;
  return true;
}

std::unique_ptr<Restricter> NewRestricter(BYTE particle, BYTE id) {
  switch (particle) {
    case kIdKa:
      return std::make_unique<Restricter_KA>(id);
    case kIdDa:
      return std::make_unique<Restricter_DA>(id);
    case kIdTe:
      return std::make_unique<Restricter_TE>(id);
    case kIdTo:
      return std::make_unique<Restricter_TO>(id);
    case kIdNi:
      return std::make_unique<Restricter_NI>(id);
    case kIdNo:
      return std::make_unique<Restricter_NO>(id);
    case kIdMo:
      return std::make_unique<Restricter_MO>(id);
    case kIdYori:
      return std::make_unique<Restricter_YO_RI>(id);
    default:
      return nullptr;
  }
}

void ReportMisuse(const char* source, const char* expression) {
  g_misuses.fetch_add(1, std::memory_order_relaxed);
  syslog(LOG_ERR, "quibx3core: %s: %s", source, expression);
}

int MisuseCount() { return g_misuses.load(std::memory_order_relaxed); }

}  // namespace pssr
