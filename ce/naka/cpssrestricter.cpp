// CPssRestricter: the process-wide particle-boundary restricter.
#include "ce/naka/cpssrestricter.h"

#include <cstring>
#include <exception>

#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;

constexpr char kSource[] = "ce/naka/cpssrestricter";

// Zero codes after the work copy: a rule looks at most six codes past a
// position inside the copy.
constexpr size_t kPadding = 8;

// The built-in exempt pairs: a reading as stored and the same reading
// without its last code (that code being the particle).
const char16_t* const kInitialInactivations[] = {
    u"ｷｸｶ", u"ｼﾞｭｳﾌﾞﾝｶ", u"ｿｳｶ", u"ﾊﾅｼｶ", u"ﾊﾀﾁｶ", u"ﾏｲｶ", u"ﾎﾝﾄ",  u"ｲﾏﾉ",  u"ｳﾁﾉ", u"ｷｮｳﾉ",
    u"ｻｷﾉ", u"ﾀﾀﾞﾉ",     u"ﾀﾂﾉ", u"ﾄｸﾉ",  u"ﾊｸﾉ",  u"ﾅｽﾉ", u"ﾌﾀﾂﾉ", u"ﾊﾞﾝﾉ", u"ﾏｴﾉ",
};

// Reading codes of half-width katakana (U+FF61 to U+FF9F are the codes
// 0xA1 to 0xDF).
std::string Codes(const char16_t* kana) {
  std::string out;
  // Half-width katakana keep their order in both encodings, so one offset converts them: ｶ is
  // U+FF76, and 0xFF76 - 0xFF61 + 0xA1 gives 0xB6. A voiced sound is two units in the source (ｼ
  // and ﾞ) and so becomes two codes.
  for (; *kana != 0; ++kana) out += static_cast<char>(*kana - 0xFF61 + 0xA1);
  return out;
}

// The stem, inflection and boundary positions of an analysis that starts
// at `at`.
void Place(const BYTE* at, const CKohoCommon* a, const BYTE** stem, const BYTE** inflected,
           const BYTE** bound) {
  *stem = at;
  *inflected = at + a->byStemEnd;
  *bound = at + a->byGobiEnd;
}

// Reports the failed condition and leaves the enclosing function with `answer`. In a void function
// the argument is left empty, which makes a plain `return ;`.
#define PSS_REQUIRE(expr, answer)         \
  do {                                    \
    if (!(expr)) {                        \
      pssr::ReportMisuse(kSource, #expr); \
      return answer;                      \
    }                                     \
  } while (0)

}  // namespace

CPssRestricter CPssRestricter::singletonInstance;
CPssRestricter::Factory CPssRestricter::s_factory = pssr::NewRestricter;

// Sets the two flags only. The restricters are made at the first call that needs them, under
// m_lock, so constructing the static object can neither fail nor depend on s_factory being set up
// yet.
CPssRestricter::CPssRestricter() : isValid(true), isNotInitialized(true) {}

CPssRestricter::~CPssRestricter() = default;

// Callers hold m_lock. On failure isNotInitialized stays true, so each later entry tries again.
bool CPssRestricter::initialize() {
  PSS_REQUIRE(isValid, false);
  PSS_REQUIRE(isNotInitialized, false);
  PSS_REQUIRE(idVector.empty(), false);
  // The order has to follow the consecutive kinds that start at pssr::kIdKa, because the loop uses
  // the same index for the kind and for the member it fills.
  pssr::Restricter** members[pssr::kRestricterCount] = {&m_ka, &m_da, &m_te, &m_to,
                                                        &m_ni, &m_no, &m_mo, &m_yori};
  try {
    targetString.assign(kPadding, 0);
    // Slot 0 is a null placeholder, so ids start at 1 and a restricter's id is also its index in
    // idVector.
    idVector.push_back(nullptr);
    for (int i = 0; i < pssr::kRestricterCount; ++i) {
      const BYTE id = static_cast<BYTE>(idVector.size());
      std::unique_ptr<pssr::Restricter> r = s_factory(static_cast<BYTE>(pssr::kIdKa + i), id);
      // A null from the factory takes the same clean-up path as a failed allocation.
      if (r == nullptr) throw std::bad_alloc();
      *members[i] = r.get();
      // idVector owns the restricters; m_ka and the other members only point at them and must be
      // cleared whenever the vector is.
      idVector.push_back(std::move(r));
    }
    doInitialInactivation();
  } catch (const std::exception&) {
    // Nothing of this attempt stays; the next use builds the object again.
    pssr::ReportMisuse(kSource, "false");
    for (pssr::Restricter** m : members) *m = nullptr;
    // The vector has to end up empty, or the idVector.empty() check above would reject every
    // further attempt.
    idVector.clear();
    inactivations.clear();
    targetString.clear();
    return false;
  }
  isValid = true;
  isNotInitialized = false;
  return true;
}

void CPssRestricter::doInitialInactivation() {
  for (const char16_t* longer : kInitialInactivations) {
    const std::string l = Codes(longer);
    // ｷｸｶ is stored as the pair (B7 B8 B6, B7 B8).
    inactivations.emplace(l, l.substr(0, l.size() - 1));
  }
}

// Both readings start at `stemp`, the shorter being a prefix of the longer. The pair is looked up
// by stem lengths, so it exempts a later split only if lslen and sslen equal the byStemEnd of the
// longer and the shorter analysis.
void CPssRestricter::notifySelectionOfOtherCandidate(const BYTE* stemp, int lslen, int sslen) {
  PSS_REQUIRE(stemp, );
  PSS_REQUIRE(lslen > sslen, );
  PSS_REQUIRE(sslen > 0, );
  CPssRestricter& self = singletonInstance;
  std::lock_guard<std::mutex> hold(self.m_lock);
  if (self.isNotInitialized && !self.initialize()) return;
  PSS_REQUIRE(singletonInstance.isValid, );
  const char* s = reinterpret_cast<const char*>(stemp);
  try {
    self.inactivations.emplace(std::string(s, lslen), std::string(s, sslen));
  } catch (const std::exception&) {
    pssr::ReportMisuse(kSource, "false");
  }
}

void CPssRestricter::clearLearning() {
  CPssRestricter& self = singletonInstance;
  std::lock_guard<std::mutex> hold(self.m_lock);
  if (self.isNotInitialized) {
    // A first build already enters the built-in pairs, and nothing has been learned yet that would
    // need dropping.
    self.initialize();
    return;
  }
  self.inactivations.clear();
  try {
    self.doInitialInactivation();
  } catch (const std::exception&) {
    pssr::ReportMisuse(kSource, "false");
  }
}

// True lets the split stand, false refuses it. Bad arguments, a failed set-up and exceptions all
// answer true, so trouble here never suppresses a split.
bool CPssRestricter::pssIsReasonable(bool altPick, const BYTE* gyfa, const BYTE* gyfb,
                                     unsigned int offset, const CKohoCommon* acls,
                                     const CKohoCommon* bcls, const CKohoCommon* kcs,
                                     const CKohoCommon* kcl, const BYTE* em, UCHAR* statp) {
  PSS_REQUIRE(gyfa, true);
  PSS_REQUIRE(gyfb, true);
  PSS_REQUIRE(acls, true);
  PSS_REQUIRE(bcls, true);
  PSS_REQUIRE(kcs, true);
  PSS_REQUIRE(kcl, true);
  PSS_REQUIRE(em, true);
  PSS_REQUIRE(statp, true);
  CPssRestricter& self = singletonInstance;
  std::lock_guard<std::mutex> hold(self.m_lock);
  if (self.isNotInitialized && !self.initialize()) return true;
  PSS_REQUIRE(singletonInstance.isValid, true);
  try {
    return self.reasonable(altPick, gyfa, gyfb, offset, acls, bcls, kcs, kcl, em, statp);
  } catch (const std::exception&) {
    pssr::ReportMisuse(kSource, "false");
    return true;
  }
}

// Needs m_lock held: the target's pointers lead into the shared targetString, which the next call
// overwrites.
bool CPssRestricter::reasonable(bool altPick, const BYTE* gyfa, const BYTE* gyfb,
                                unsigned int offset, const CKohoCommon* acls,
                                const CKohoCommon* bcls, const CKohoCommon* kcs,
                                const CKohoCommon* kcl, const BYTE* em, UCHAR* statp) {
  PSS_REQUIRE(gyfa < em, true);
  PSS_REQUIRE(gyfa <= gyfb, true);
  PSS_REQUIRE(kcs->realln == kcl->realln, true);

  // The work copy holds the span from gyfa to em however long, then zero
  // codes; every position below lies in it.
  const size_t span = static_cast<size_t>(em - gyfa);
  targetString.assign(span + kPadding, 0);
  std::memcpy(targetString.data(), gyfa, span);
  const BYTE* copy = targetString.data();
  const BYTE* end = copy + span;
  const size_t p = static_cast<size_t>(gyfb - gyfa);
  // With gyfb 2 codes past gyfa, offset 3 and realln 4, the span must hold at least 9 codes.
  PSS_REQUIRE(p + offset + kcs->realln <= span, true);
  const BYTE* P = copy + p;
  const BYTE* S = P + offset;

  pssr::Target t{};
  t.stem = S;
  t.shorterInflected = S + kcs->byStemEnd;
  t.shorterBound = S + kcs->byGobiEnd;
  t.longerInflected = S + kcl->byStemEnd;
  t.longerBound = S + kcl->byGobiEnd;
  t.rest = S + kcs->realln;
  // Every end of an analysis lies within its reading, and so in the copy.
  PSS_REQUIRE(t.shorterBound <= end && t.longerBound <= end, true);
  PSS_REQUIRE(t.shorterInflected <= end && t.longerInflected <= end, true);

  // The words before the tested one.
  const bool twoClauses = gyfa != gyfb;
  // Without altPick, bcls at gyfb is the word before the tested one and acls the word before that;
  // at offset 0 neither is placed. With altPick, acls is the direct predecessor and bcls goes
  // unused.
  if (!altPick) {
    if (offset != 0) {
      PSS_REQUIRE(P + bcls->byGobiEnd <= end && P + bcls->byStemEnd <= end, true);
      Place(P, bcls, &t.preStem, &t.preInflected, &t.preBound);
      if (twoClauses) {
        PSS_REQUIRE(copy + acls->byGobiEnd <= end && copy + acls->byStemEnd <= end, true);
        Place(copy, acls, &t.prepreStem, &t.prepreInflected, &t.prepreBound);
      }
    }
  } else if (twoClauses) {
    PSS_REQUIRE(copy + acls->byGobiEnd <= end && copy + acls->byStemEnd <= end, true);
    Place(copy, acls, &t.preStem, &t.preInflected, &t.preBound);
  }

  // The particle is expected where the shorter analysis ends. If that is the end of the copy, b[0]
  // is a padding zero and the switch answers true; b[1] is readable for the same reason.
  const BYTE* b = t.shorterBound;
  // A split after a word of class 0x20 is refused only at "te".
  if (kcs->byKind == 0x20 && (b[0] != kTe || b[1] == kDakuten || t.rest <= b)) return true;

  const std::string longer(reinterpret_cast<const char*>(S), t.longerInflected - S);
  const std::string shorter(reinterpret_cast<const char*>(S), t.shorterInflected - S);
  // For a reading starting ｷｸｶ with stem ends 3 and 2, the built-in pair matches and no restricter
  // is asked.
  if (inactivations.count(Pair(longer, shorter)) != 0) return true;

  const pssr::Restricter* r = nullptr;
  const BYTE* after = b;  // the particle's last code
  switch (b[0]) {
    case kKa:
      if (b[1] == kDakuten) return true;
      r = m_ka;
      break;
    case kTa:
      // Voiced kana are two codes, so "da" is ﾀ plus the voicing mark and `after` moves on to the
      // mark. For ka, te and to the mark means another sound, and the split stands.
      if (b[1] != kDakuten) return true;
      r = m_da;
      after = b + 1;
      break;
    case kTe:
      if (b[1] == kDakuten) return true;
      r = m_te;
      break;
    case kTo:
      if (b[1] == kDakuten) return true;
      r = m_to;
      break;
    case kNi:
      r = m_ni;
      break;
    case kNo:
      r = m_no;
      break;
    case kMo:
      r = m_mo;
      break;
    case kYo:
      if (b[1] != kRi) return true;
      r = m_yori;
      after = b + 1;
      break;
    default:
      return true;
  }
  // The whole particle must lie inside the tested reading. With "da" at codes 3 and 4, realln 5
  // passes, while realln 4 cuts off the mark and the split stands.
  if (!(t.rest > after)) return true;
  // The restricter answers whether to refuse, hence the negation.
  return !r->restrict(&t, statp);
}
