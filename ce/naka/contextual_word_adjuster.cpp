// CContextualWordAdjuster: its set-up from the counter tables, its entry
// points and its release.
#include "ce/naka/contextual_word_adjuster.h"

#include <array>
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "ce/naka/bunmyaku.h"
#include "ce/naka/cwa_table.h"

namespace {

using cwa::utf16_t;

// ---- The seven analyzers: semantic codes to the kanji of their family ---------------------------

struct CodeKanji {
  uint16_t code;
  char16_t kanji;
};

template <size_t N>
utf16_t Lookup(const CodeKanji (&table)[N], uint16_t code) {
  for (const CodeKanji& e : table) {
    if (e.code == code) return e.kanji;
  }
  return 0;
}

// The first code that names a kanji decides; a code naming another kanji
// of the family makes the clause's evidence void.
template <size_t N>
utf16_t ContextOfCodes(const CodeKanji (&table)[N], const cwa::Clause& cls) {
  utf16_t result = 0;
  for (const uint16_t* c = cls.getImiValues(); *c != 0; ++c) {
    const utf16_t k = Lookup(table, *c);
    if (k == 0) continue;
    if (result == 0) {
      result = k;
    } else if (k != result) {
      return 0;
    }
  }
  return result;
}

#define CWA_ANALYZER(NAME, ...)                                                        \
  class NAME : public cwa::ContextAnalyzer {                                           \
   public:                                                                             \
    using cwa::ContextAnalyzer::ContextAnalyzer;                                       \
    utf16_t contextOf(const cwa::Clause& cls) const override {                         \
      static constexpr CodeKanji kTable[] = {__VA_ARGS__};                             \
      return ContextOfCodes(kTable, cls);                                              \
    }                                                                                  \
  };

// 0x8001-0x8072 are the counter codes the dictionary gives the nouns counted
// with that kanji; 0x1004, 0x1044 and 0xA0xx come from a thesaurus.
CWA_ANALYZER(ContextAnalyzer_DAI, {0x1004, u'代'}, {0x1044, u'代'}, {0x8001, u'代'},
             {0xA04F, u'代'}, {0x8002, u'台'}, {0xA05A, u'台'}, {0xA096, u'台'}, {0xA0C3, u'台'},
             {0xA0C4, u'台'}, {0xA0D9, u'台'}, {0x8003, u'題'}, {0xA037, u'題'})
CWA_ANALYZER(ContextAnalyzer_KAN, {0x8011, u'巻'}, {0xA084, u'巻'}, {0x8012, u'缶'},
             {0xA04F, u'缶'}, {0xA0C2, u'缶'}, {0xA193, u'缶'}, {0x8013, u'貫'})
CWA_ANALYZER(ContextAnalyzer_JOU, {0x8021, u'丈'}, {0x8022, u'乗'}, {0x8023, u'条'},
             {0xA039, u'条'}, {0xA0E9, u'条'}, {0x8024, u'畳'}, {0xA0B5, u'畳'}, {0x8025, u'錠'},
             {0xA041, u'錠'}, {0x8026, u'帖'})
CWA_ANALYZER(ContextAnalyzer_DAN, {0x8031, u'弾'}, {0x8032, u'段'})
CWA_ANALYZER(ContextAnalyzer_KI, {0x8051, u'基'}, {0x8053, u'期'}, {0x8054, u'機'},
             {0xA0C4, u'機'}, {0x8055, u'季'}, {0x8056, u'騎'})
CWA_ANALYZER(ContextAnalyzer_KOU, {0x8061, u'校'}, {0xA0DE, u'校'}, {0x8062, u'港'},
             {0xA0D3, u'港'}, {0x8063, u'行'}, {0x8064, u'項'})
CWA_ANALYZER(ContextAnalyzer_KYOKU, {0x8071, u'局'}, {0x8072, u'曲'}, {0xA035, u'曲'},
             {0xA062, u'曲'}, {0xA096, u'曲'}, {0xA097, u'曲'}, {0xA098, u'曲'}, {0xA128, u'曲'})

#undef CWA_ANALYZER

// ---- The records: built once from the table and never freed --------------------------------------

constexpr size_t kReadingMax = 9;  // 8 reading bytes and the NUL
constexpr size_t kSurfaceMax = 4;  // 3 units and the NUL
constexpr size_t kMaxFamily = 6;

struct Records {
  std::array<std::array<cwa::xjisx0201_t, kReadingMax>, cwa::kRowCount> readings{};
  std::array<std::array<std::array<utf16_t, kSurfaceMax>, kMaxFamily>, cwa::kRowCount> surfaces{};
  std::array<std::array<cwa::ReplacementInformation, kMaxFamily>, cwa::kRowCount> info{};

  Records() {
    for (size_t r = 0; r < cwa::kRowCount; ++r) {
      const cwa::Row& row = cwa::kRows[r];
      const std::u16string reading = row.reading;
      CWA_CHECK(reading.size() < kReadingMax);
      for (size_t i = 0; i < reading.size(); ++i) readings[r][i] = cwa::ReadingByte(reading[i]);
      const std::u16string kanji = cwa::kFamilies[row.family].kanji;
      CWA_CHECK(kanji.size() <= kMaxFamily);
      for (size_t k = 0; k < kanji.size(); ++k) {
        const std::u16string s = std::u16string(row.prefix) + kanji[k] + row.suffix;
        CWA_CHECK(s.size() < kSurfaceMax);
        for (size_t i = 0; i < s.size(); ++i) surfaces[r][k][i] = s[i];
        info[r][k] = {readings[r].data(), static_cast<int>(reading.size()), surfaces[r][k].data(),
                      static_cast<int>(2 * s.size()), static_cast<int>(row.kind)};
      }
    }
  }
};

const Records& TheRecords() {
  static const Records records;
  return records;
}

}  // namespace

// ---- Set-up and release ------------------------------------------------------------------------

CContextualWordAdjuster* CContextualWordAdjuster::singletonInstance = nullptr;
int CContextualWordAdjuster::referenceCounter = 0;
std::mutex CContextualWordAdjuster::s_lock;
int CContextualWordAdjuster::s_allocationsUntilFailure = -1;

namespace {

// Every object of the set-up is made here, so that a test can make the
// n-th allocation fail.
void Tick(int* countdown) {
  if (*countdown == 0) throw std::bad_alloc();
  if (*countdown > 0) --*countdown;
}

template <typename T, typename... A>
T* Make(int* countdown, A&&... args) {
  Tick(countdown);
  return new T(std::forward<A>(args)...);
}

}  // namespace

void CContextualWordAdjuster::build() {
  const Records& records = TheRecords();
  bool viewMade = false;
  int& countdown = s_allocationsUntilFailure;
  try {
    Tick(&countdown);
    cwa::CBunmyakuAdaptor::initialize();
    viewMade = true;
    Tick(&countdown);
    singletonInstance = new CContextualWordAdjuster();
    CContextualWordAdjuster& self = *singletonInstance;
    self.replacerIdVector.push_back(nullptr);
    // All analyzers read ten clauses each way and age nothing on a blank.
    self.contextAnalyzerVector.reserve(cwa::kFamilyCount);
    self.contextAnalyzerVector.push_back(Make<ContextAnalyzer_DAI>(&countdown, 10, 10, 0));
    self.contextAnalyzerVector.push_back(Make<ContextAnalyzer_KAN>(&countdown, 10, 10, 0));
    self.contextAnalyzerVector.push_back(Make<ContextAnalyzer_JOU>(&countdown, 10, 10, 0));
    self.contextAnalyzerVector.push_back(Make<ContextAnalyzer_DAN>(&countdown, 10, 10, 0));
    self.contextAnalyzerVector.push_back(Make<ContextAnalyzer_KI>(&countdown, 10, 10, 0));
    self.contextAnalyzerVector.push_back(Make<ContextAnalyzer_KOU>(&countdown, 10, 10, 0));
    self.contextAnalyzerVector.push_back(Make<ContextAnalyzer_KYOKU>(&countdown, 10, 10, 0));
    self.replacerIdVector.reserve(cwa::kRowCount + 1);
    for (size_t r = 0; r < cwa::kRowCount; ++r) {
      const cwa::Row& row = cwa::kRows[r];
      const std::u16string kanji = cwa::kFamilies[row.family].kanji;
      std::map<utf16_t, const cwa::ReplacementInformation*> rim;
      for (size_t k = 0; k < kanji.size(); ++k) {
        CWA_CHECK(rim.count(kanji[k]) == 0);
        rim[kanji[k]] = &records.info[r][k];
      }
      const int rid = static_cast<int>(self.replacerIdVector.size());
      CWA_CHECK(0 < rid && rid <= cwa::RID_MAX);
      cwa::Replacer* rplcr =
          Make<cwa::Replacer>(&countdown, rid, self.contextAnalyzerVector[row.family], rim);
      self.replacerIdVector.push_back(rplcr);
      const cwa::xjisx0201_t* rdng = records.readings[r].data();
      ReadingMap& map = row.kind == cwa::kJosushi ? self.replacerMap_JOSUSHI
                                                  : self.replacerMap_SUSHITOKUSHU;
      CWA_CHECK(map.count(rdng) == 0);
      map.emplace(rdng, rplcr);
    }
  } catch (const std::exception&) {
    delete singletonInstance;
    singletonInstance = nullptr;
    if (viewMade) cwa::CBunmyakuAdaptor::finalize();
  }
  countdown = -1;
}

CContextualWordAdjuster::~CContextualWordAdjuster() {
  for (cwa::Replacer* r : replacerIdVector) delete r;
  for (cwa::ContextAnalyzer* a : contextAnalyzerVector) delete a;
}

bool CContextualWordAdjuster::initializeCwa() {
  std::lock_guard<std::mutex> hold(s_lock);
  if (referenceCounter > 0) {
    ++referenceCounter;
    return true;
  }
  CWA_CHECK(singletonInstance == nullptr);
  build();
  if (singletonInstance == nullptr) return false;
  referenceCounter = 1;
  return true;
}

void CContextualWordAdjuster::finalizeCwa() {
  std::lock_guard<std::mutex> hold(s_lock);
  if (singletonInstance == nullptr || referenceCounter <= 0) return;
  if (--referenceCounter > 0) return;
  delete singletonInstance;
  singletonInstance = nullptr;
  cwa::CBunmyakuAdaptor::finalize();
}

// ---- Entry points ------------------------------------------------------------------------------

namespace {

// True when the notation holds a digit or a numeral kanji.
bool WritesANumber(const cwa::utf16_t* s) {
  static const char16_t kNumerals[] = u"〇一二三四五六七八九十百千万億兆零壱弐参拾";
  for (; s != nullptr && *s != 0; ++s) {
    if ((*s >= u'0' && *s <= u'9') || (*s >= 0xFF10 && *s <= 0xFF19)) return true;
    for (const char16_t* n = kNumerals; *n != 0; ++n) {
      if (*s == *n) return true;
    }
  }
  return false;
}

}  // namespace

cwa::Replacer* CContextualWordAdjuster::lookupReplacer(const cwa::Clause& t,
                                                       const cwa::CBunmyakuAdaptor& view) const {
  if (view.isClauseJosushi(t)) {
    const auto it = replacerMap_JOSUSHI.find(t.getStemReading());
    return it != replacerMap_JOSUSHI.end() ? it->second : nullptr;
  }
  // A clause that may be a numeral with a counter is taken in one of the
  // replacer's own notations, and also when the word that came first for
  // its reading writes no number at all (にだい's first word is 荷台), except
  // right after a genitive の, where a count hardly stands (トラックの荷台).
  // A number written otherwise (壱台) is left as it is. The replacer
  // rewrites only when the context asks for one of its counters and the
  // dictionaries hold that word.
  if (view.canClauseBeSushitokushu(t)) {
    const auto it = replacerMap_SUSHITOKUSHU.find(t.getStemReading());
    if (it != replacerMap_SUSHITOKUSHU.end() &&
        (it->second->isReplaceableSurface(t.getStemSurface()) ||
         (it->second->isEnabled && !WritesANumber(t.getStemSurface()) &&
          !view.isTargetAfterGenitive())))
      return it->second;
  }
  return nullptr;
}

void CContextualWordAdjuster::dealWithPrecededBlank() {
  for (cwa::ContextAnalyzer* a : contextAnalyzerVector) a->notifyBlank();
}

short CContextualWordAdjuster::adjustWord(CBunmyaku* cbmk) {
  std::lock_guard<std::mutex> hold(s_lock);
  if (singletonInstance == nullptr || cbmk == nullptr) return 0;
  try {
    cwa::CBunmyakuAdaptor& view = cwa::CBunmyakuAdaptor::getInstance(cbmk);
    const cwa::Clause* t = view.getTargetClause();
    // A clause beyond the view's limits is not adjustable.
    if (t == nullptr) return 0;
    if (view.isClausePrecededByBlank(*t)) singletonInstance->dealWithPrecededBlank();
    const cwa::Replacer* r = singletonInstance->lookupReplacer(*t, view);
    if (r == nullptr) return 0;
    return r->doReplacement(t, view) ? CBunmyaku::kResExchanged : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

void CContextualWordAdjuster::notifyConfirmation(CBunmyaku* cbmk, short indx) {
  std::lock_guard<std::mutex> hold(s_lock);
  if (singletonInstance == nullptr || cbmk == nullptr) return;
  try {
    const cwa::Clause& c = cwa::CBunmyakuAdaptor::getInstance(cbmk).getClause(indx);
    for (cwa::ContextAnalyzer* a : singletonInstance->contextAnalyzerVector) a->notifyConfirmation(c);
  } catch (const std::exception&) {
  }
}

void CContextualWordAdjuster::notifySelectionOfOtherCandidate(BYTE cwastat) {
  std::lock_guard<std::mutex> hold(s_lock);
  if (singletonInstance == nullptr) return;
  // A status that names no replacer (the learning may read an entry that
  // did not come from this adjuster) is ignored.
  if (cwastat == cwa::CS_NOT_ADJUSTED || cwastat >= singletonInstance->replacerIdVector.size())
    return;
  cwa::Replacer* rplr = singletonInstance->replacerIdVector[cwastat];
  if (rplr != nullptr) rplr->isEnabled = false;
}

void CContextualWordAdjuster::clearLearning() {
  std::lock_guard<std::mutex> hold(s_lock);
  if (singletonInstance == nullptr) return;
  for (cwa::ContextAnalyzer* a : singletonInstance->contextAnalyzerVector) {
    CWA_CHECK(a);
    a->clear();
  }
  for (size_t i = 1; i < singletonInstance->replacerIdVector.size(); ++i) {
    CWA_CHECK(singletonInstance->replacerIdVector[i]);
    singletonInstance->replacerIdVector[i]->isEnabled = true;
  }
}
