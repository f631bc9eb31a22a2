// The contextual word adjuster's clause view and the helpers its classes
// share.
#include <syslog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/contextual_word_adjuster.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace cwa {

namespace {

constexpr BYTE kNounBit = 0x80;     // byte 13 of the part-of-speech vector
constexpr BYTE kCounterBit = 0x04;  // the same byte
constexpr BYTE kFirstCounterClass = 16;  // a numeral-class byte from here on marks a counter
constexpr size_t kImiBytes = 2 * (Clause::IMI_VALUES_SIZE - 1);

// Nouns that stand for a counted amount as a whole word: they count as
// counter words although the dictionary makes them plain nouns.
const char16_t* const kCounterNouns[] = {u"一円", u"十円", u"千人", u"千円", u"千字",
                                         u"千万円", u"百巻", u"百缶", u"百貫"};

}  // namespace

// Does not return: the message goes to syslog and to stderr, then abort() ends the whole process,
// so code after a call needs no error path.
void CheckFailed(const char* expression, const char* file) {
  syslog(LOG_ERR, "quibx3core: %s: check failed: %s", file, expression);
  std::fprintf(stderr, "quibx3core: %s: check failed: %s\n", file, expression);
  std::abort();
}

// Both strings must end in a zero code. The result is the difference of the first codes that
// differ, so callers should rely on its sign or on zero, not on a fixed -1 or 1.
int xjstrcmp(const xjisx0201_t* s1, const xjisx0201_t* s2) {
  CWA_CHECK(s1);
  CWA_CHECK(s2);
  for (;; ++s1, ++s2) {
    if (*s1 != *s2) return static_cast<int>(*s1) - static_cast<int>(*s2);
    if (*s1 == 0) return 0;
  }
}

// The same walk over 16-bit units, without regard to locale: u"ab" against u"abc" stops at 0
// against 0x63 and gives -99, so a prefix sorts first.
int utf16strcmp(const utf16_t* s1, const utf16_t* s2) {
  CWA_CHECK(s1);
  CWA_CHECK(s2);
  for (;; ++s1, ++s2) {
    if (*s1 != *s2) return static_cast<int>(*s1) - static_cast<int>(*s2);
    if (*s1 == 0) return 0;
  }
}

// Reads each byte pair high byte first, whatever the host's byte order: 0x12 0x34 becomes 0x1234.
// Going byte by byte also lets `src` be unaligned. `dst` needs room for bytesize / 2 values, and
// an odd size aborts.
void arrayCopy(uint16_t* dst, const void* src, size_t bytesize) {
  CWA_CHECK(bytesize % 2 == 0);
  const auto* b = static_cast<const uint8_t*>(src);
  for (size_t i = 0; i < bytesize / 2; ++i)
    dst[i] = static_cast<uint16_t>((b[2 * i] << 8) | b[2 * i + 1]);
}

// Takes reading codes, not UTF-16: 0xA1 and 0xA4 are the half-width Japanese full stop and comma.
bool isPunctuation(xjisx0201_t b) {
  return b == '!' || b == ',' || b == '.' || b == '?' || b == 0xA1 || b == 0xA4;
}

// ---- Clause ------------------------------------------------------------------------------------

Clause::Clause() { reset(); }

// Zeroing the whole arrays is what ends the strings: reassign() copies stems in without a
// terminator and relies on the zeros left here.
void Clause::reset() {
  bunParInfo = nullptr;
  std::memset(stemSurface, 0, sizeof stemSurface);
  std::memset(stemReading, 0, sizeof stemReading);
  std::memset(imiValues, 0, sizeof imiValues);
  followedByPunctuation = false;
}

// With a null `par` the clause gets its values but no stem and no BUN_PAR_INFO. On false it is
// empty except for the punctuation flag, which is set before the checks; getClause() and fill()
// ignore the result and rely on that.
bool Clause::reassign(const BUN_PAR_INFO* par, const void* imibuf, size_t icnt, bool punctuation) {
  CWA_CHECK(imibuf);
  reset();
  followedByPunctuation = punctuation;
  // One entry of imiValues is kept back, so the last one stays 0. An odd count is refused here
  // because arrayCopy() would abort on it.
  if (icnt > kImiBytes || icnt % 2 != 0) return false;
  // Decoded into a local array first, so that a stem refused below leaves imiValues at zero.
  uint16_t codes[IMI_VALUES_SIZE] = {};
  arrayCopy(codes, imibuf, icnt);
  if (par != nullptr) {
    const size_t sslen = par->nStemHyokiLen > 0 ? static_cast<size_t>(par->nStemHyokiLen) : 0;
    const size_t srlen = par->nStemYomiLen > 0 ? static_cast<size_t>(par->nStemYomiLen) : 0;
    if (par->pucParHyoki == nullptr || par->pucParYomi == nullptr) return false;
    // The notation length is in bytes: three UTF-16 units are 6 bytes, and 6 / 2 = 3 must stay
    // below STEM_SURFACE_SIZE to leave room for the ending zero. Negative lengths were turned into
    // 0 above and fail here too.
    if (sslen % sizeof(utf16_t) != 0 || sslen == 0 || sslen / sizeof(utf16_t) >= STEM_SURFACE_SIZE)
      return false;
    if (srlen == 0 || srlen >= STEM_READING_SIZE) return false;
    std::memcpy(stemSurface, par->pucParHyoki, sslen);
    std::memcpy(stemReading, par->pucParYomi, srlen);
  }
  std::memcpy(imiValues, codes, sizeof imiValues);
  bunParInfo = par;
  return true;
}

// ---- The view ----------------------------------------------------------------------------------

CBunmyakuAdaptor* CBunmyakuAdaptor::singletonInstance = nullptr;

// Must run before the first getInstance(). A second call without finalize() between them aborts.
void CBunmyakuAdaptor::initialize() {
  CWA_CHECK(singletonInstance == nullptr);
  singletonInstance = new CBunmyakuAdaptor();
}

void CBunmyakuAdaptor::finalize() {
  CWA_CHECK(singletonInstance);
  delete singletonInstance;
  singletonInstance = nullptr;
}

// A clause is in exactly one of the three lists at a time, as fill() moves it between a list and
// the pool, so each is deleted once.
CBunmyakuAdaptor::~CBunmyakuAdaptor() {
  for (Clause* c : precedingClauses) delete c;
  for (Clause* c : followingClauses) delete c;
  for (Clause* c : clausePool) delete c;
}

// Points the one shared view at `cbmk`, so a reference obtained earlier reads the new object from
// now on as well.
CBunmyakuAdaptor& CBunmyakuAdaptor::getInstance(CBunmyaku* cbmk) {
  CWA_CHECK(cbmk);
  CWA_CHECK(singletonInstance);
  singletonInstance->cbunmyaku = cbmk;
  return *singletonInstance;
}

// Returns a member that the next call refills, or null when reassign() refuses the stem or the
// values.
const Clause* CBunmyakuAdaptor::getTargetClause() const {
  CWA_CHECK(cbunmyaku);
  const BUN_PAR_INFO* t = cbunmyaku->m_apParInfo[0];
  CWA_CHECK(t);
  CWA_CHECK(t->pucParHyoki);
  CWA_CHECK(t->pucParYomi);
  CWA_CHECK(t->pWordInfo);
  const bool punctuation = t->nFuzoYomiLen > 0 && t->pucFuzoYomi != nullptr &&
                           isPunctuation(t->pucFuzoYomi[t->nFuzoYomiLen - 1]);
  // TangoExt supplies the bytes of the values and TangoFlag their length in bytes, despite the
  // latter's name.
  const HTBL2& w = *t->pWordInfo;
  if (!targetClause.reassign(t, w.TangoExt, w.TangoFlag, punctuation)) return nullptr;
  return &targetClause;
}

bool CBunmyakuAdaptor::endsInPunctuation(int indx) const {
  if (cbunmyaku->m_WordInfo[indx].FuzoYomiLen == 0 || cbunmyaku->m_pucYomi == nullptr ||
      cbunmyaku->m_pnYomiStop == nullptr)
    return false;
  // The end is exclusive: with an end of 5 the clause's last code is at index 4.
  const int end = cbunmyaku->BunGetParYomiEnd(static_cast<short>(indx));
  return end > 0 && isPunctuation(cbunmyaku->m_pucYomi[end - 1]);
}

// The reference is to one reused member, so a second call overwrites the first clause. Copy what
// is needed before asking for another index.
const Clause& CBunmyakuAdaptor::getClause(int indx) const {
  CWA_CHECK(cbunmyaku);
  CWA_CHECK(0 <= indx &&
            (indx < cbunmyaku->m_nProcParNum || indx < cbunmyaku->m_nParNumConfirming));
  CWA_CHECK(cbunmyaku->m_WordInfo);
  const HTBL2& w = cbunmyaku->m_WordInfo[indx];
  indexedClause.reassign(nullptr, w.TangoExt, w.TangoFlag, endsInPunctuation(indx));
  return indexedClause;
}

// Resizes `list` to `count` clauses by trading with the pool, then refills every one: entry i
// describes word first + i * step. Pointers kept from an earlier call may therefore describe
// another word.
void CBunmyakuAdaptor::fill(std::vector<Clause*>& list, int count, int first, int step) const {
  CWA_CHECK(cbunmyaku->m_WordInfo);
  if (count < 0) count = 0;
  while (static_cast<int>(list.size()) > count) {
    dropClauseToPool(list.back());
    list.pop_back();
  }
  while (static_cast<int>(list.size()) < count) list.push_back(getClauseFromPool());
  CWA_CHECK(static_cast<int>(list.size()) == count);
  for (int i = 0; i < count; ++i) {
    Clause* cls = list[i];
    CWA_CHECK(cls);
    const int pos = first + i * step;
    const HTBL2& w = cbunmyaku->m_WordInfo[pos];
    // Without a BUN_PAR_INFO these clauses have no stem, and the queries below that check
    // getBunParInfo() abort on them. Those are meant for the target clause.
    cls->reassign(nullptr, w.TangoExt, w.TangoFlag, endsInPunctuation(pos));
  }
}

const std::vector<Clause*>& CBunmyakuAdaptor::getPrecedingClauses() const {
  CWA_CHECK(cbunmyaku);
  // Nearest first: with the current clause at 3 the entries are words 2, 1 and 0. ContextAnalyzer
  // counts its window in this order.
  fill(precedingClauses, cbunmyaku->m_nCurPar, cbunmyaku->m_nCurPar - 1, -1);
  return precedingClauses;
}

const std::vector<Clause*>& CBunmyakuAdaptor::getFollowingClauses() const {
  CWA_CHECK(cbunmyaku);
  const int clauses = cbunmyaku->m_pnParNum != nullptr ? *cbunmyaku->m_pnParNum : 0;
  // With 5 clauses from index 1 and the current one at 3, 5 + 1 - 3 - 1 = 2 clauses follow, at 4
  // and 5. A negative result becomes 0 in fill().
  fill(followingClauses, clauses + cbunmyaku->m_nTopPar - cbunmyaku->m_nCurPar - 1,
       cbunmyaku->m_nCurPar + 1, 1);
  return followingClauses;
}

// A pooled clause still holds its old contents, so the caller must reassign it before use.
Clause* CBunmyakuAdaptor::getClauseFromPool() const {
  if (clausePool.empty()) return new Clause();
  Clause* cls = clausePool.back();
  clausePool.pop_back();
  CWA_CHECK(cls);
  return cls;
}

// The caller must also take the pointer out of its own list, as fill() does with pop_back(), or
// the destructor would delete it twice.
void CBunmyakuAdaptor::dropClauseToPool(Clause* cls) const {
  CWA_CHECK(cls);
  clausePool.push_back(cls);
}

bool CBunmyakuAdaptor::isClausePrecededByBlank(const Clause& cls) const {
  CWA_CHECK(cls.getBunParInfo());
  const CConvertEngine* ce = cbunmyaku->m_pEngine;
  return (ce == nullptr || ce->PreKakuFlg == 0) && cls.getBunParInfo()->nParPos == 0;
}

bool CBunmyakuAdaptor::isClauseFixed(const Clause& cls) const {
  CWA_CHECK(cls.getBunParInfo());
  const short kind = cls.getBunParInfo()->nParKind;
  return kind == 2 || kind == 3;
}

bool CBunmyakuAdaptor::isClauseJosushi(const Clause& cls) const {
  CWA_CHECK(cls.getBunParInfo());
  const HTBL2* e = cls.getBunParInfo()->pWordInfo;
  CWA_CHECK(e);
  const BYTE pos13 = HinsiView(e->HinsiInfo).NounClass();
  // The bit alone is not enough: with Settogo at 15 the word goes on to the noun test below.
  if (e->Settogo >= kFirstCounterClass && (pos13 & kCounterBit) != 0) return true;
  if ((pos13 & kNounBit) == 0) return false;
  const auto* stem = reinterpret_cast<const char16_t*>(cls.getStemSurface());
  // The whole stem must match: 一円 counts, a longer word that begins with it does not.
  return std::any_of(std::begin(kCounterNouns), std::end(kCounterNouns),
                     [&](const char16_t* n) { return std::u16string_view(stem) == n; });
}

bool CBunmyakuAdaptor::canClauseBeSushitokushu(const Clause& cls) const {
  CWA_CHECK(cls.getBunParInfo());
  const HTBL2* e = cls.getBunParInfo()->pWordInfo;
  CWA_CHECK(e);
  return CBunmyaku::HAS_HOMO1_22(e->BunData) != 0 && (HinsiView(e->HinsiInfo).NounClass() & kNounBit) != 0;
}

// The attached reading must be exactly one code, so a longer particle string that merely ends in
// the same code does not count.
bool CBunmyakuAdaptor::isTargetAfterGenitive() const {
  CWA_CHECK(cbunmyaku);
  const int before = cbunmyaku->m_nCurPar - 1;
  if (before < 0 || cbunmyaku->m_WordInfo == nullptr || cbunmyaku->m_pucYomi == nullptr ||
      cbunmyaku->m_pnYomiStop == nullptr)
    return false;
  const int end = cbunmyaku->BunGetParYomiEnd(static_cast<short>(before));
  return cbunmyaku->m_WordInfo[before].FuzoYomiLen == 1 && end > 0 &&
         cbunmyaku->m_pucYomi[end - 1] == yomi::kNo;
}

// Writes through to the word record, not to the view, so the status outlives the reused Clause.
// Replacer::doReplacement() sets it before trying a rewrite and puts CS_NOT_ADJUSTED back if the
// rewrite fails.
void CBunmyakuAdaptor::setClauseCwaStatus(const Clause* cls, uint8_t status) const {
  CWA_CHECK(cls);
  CWA_CHECK(cls->getBunParInfo());
  CWA_CHECK(cls->getBunParInfo()->pWordInfo);
  cls->getBunParInfo()->pWordInfo->CwaStatus = status;
}

bool CBunmyakuAdaptor::replaceClauseWith(const Clause* cls, const ReplacementInformation& ri) const {
  CWA_CHECK(cls);
  CWA_CHECK(cls->getBunParInfo());
  CWA_CHECK(singletonInstance);
  CWA_CHECK(singletonInstance->cbunmyaku);
  // RepCommonReplace() is given no clause, so a `cls` other than the current target would get the
  // wrong word rewritten.
  CWA_CHECK(cls->getBunParInfo() == singletonInstance->cbunmyaku->m_apParInfo[0]);
  // The search looks for the word whose reading is the whole replacer
  // reading, with the record's notation and part of speech.
  REP_PACK row{};
  row.ucCYm = ri.reading;
  row.byCYT = 0x02;
  row.nCYmL = static_cast<short>(ri.readingLength);
  row.wcSHy = reinterpret_cast<const WCHAR*>(ri.surface);
  row.nSHyL = static_cast<short>(ri.surfaceLength);
  row.nSYmL = static_cast<short>(ri.readingLength);
  // Keeps the low eight bits only, so the part of speech must be below 256.
  row.bySHn = static_cast<BYTE>(ri.hinsi & 0xFF);
  CBunmyaku& b = *cbunmyaku;
  // Both fields are put back on every way out, exceptions included: `row` lives on this stack
  // frame, and m_pCurRepPack must not point at it after the return.
  const WORD pass = b.m_nPassKind;
  const REP_PACK* pack = b.m_pCurRepPack;
  b.m_nPassKind = CBunmyaku::kPassAdjuster;
  b.m_pCurRepPack = &row;
  int done = 0;
  try {
    done = b.RepCommonReplace(nullptr, 0);
  } catch (...) {
    b.m_nPassKind = pass;
    b.m_pCurRepPack = pack;
    throw;
  }
  b.m_nPassKind = pass;
  b.m_pCurRepPack = pack;
  return done != 0;
}

}  // namespace cwa
