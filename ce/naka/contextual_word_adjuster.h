// The contextual word adjuster: after a conversion it re-chooses the kanji
// of a counter word that shares its sound with others (ﾀﾞｲ: 代, 台, 題) from
// the semantic codes of the clauses around it and of the clauses committed
// just before, and it learns from the user: committed clauses feed later
// contexts, and a rewrite the user overrides switches its replacer off.
//
// Process-wide: one adjuster (and one clause view) serves every context
// analyser of the process, so what one session commits is context in the
// next, and a replacer switched off in one is off in all, until the learning
// is cleared. Sessions may convert on different threads, so every entry
// point holds `s_lock`, which guards the adjuster, the clause view and the
// reference count.
#ifndef QUIB_CE_NAKA_CONTEXTUAL_WORD_ADJUSTER_H
#define QUIB_CE_NAKA_CONTEXTUAL_WORD_ADJUSTER_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "common/win_type.h"

class CBunmyaku;
class CContextualWordAdjusterTestPeer;
struct BUN_PAR_INFO;

namespace cwa {

using utf16_t = uint16_t;
using xjisx0201_t = uint8_t;

// A clause no replacer took.
constexpr uint8_t CS_NOT_ADJUSTED = 0;
// Replacer ids fit the clause's status byte, 0 excepted.
constexpr int RID_MAX = 254;

// A broken invariant of the adjuster's own code (never of its input): names
// the expression and the file, and stops the process.
[[noreturn]] void CheckFailed(const char* expression, const char* file);
#define CWA_CHECK(expr)                                       \
  do {                                                        \
    if (!(expr)) ::cwa::CheckFailed(#expr, __FILE__);         \
  } while (0)

// Reading strings compared as unsigned bytes up to the first difference; a
// proper prefix sorts first.
int xjstrcmp(const xjisx0201_t* s1, const xjisx0201_t* s2);
int utf16strcmp(const utf16_t* s1, const utf16_t* s2);
// `bytesize` bytes of big-endian 16-bit values into host values.
void arrayCopy(uint16_t* dst, const void* src, size_t bytesize);
// Full stop, comma, ! and ? in either width: a phrase ends after them.
bool isPunctuation(xjisx0201_t b);

// One clause as the adjuster sees it: stem notation, stem reading, semantic
// codes and whether a phrase ends after it.
class Clause {
 public:
  static constexpr size_t STEM_SURFACE_SIZE = 102;
  static constexpr size_t STEM_READING_SIZE = 61;
  static constexpr size_t IMI_VALUES_SIZE = 7;

  Clause();
  // Refills the clause from a paragraph record (or none: codes and flag
  // only), `icnt` bytes of semantic codes (high byte first) and the flag.
  // False when the clause lies outside the limits above (more than six
  // codes, an odd byte count, an empty or too long stem); the clause is then
  // left with no codes and no stem, so it calls for nothing and is never
  // rewritten.
  bool reassign(const BUN_PAR_INFO* par, const void* imibuf, size_t icnt, bool punctuation);

  const BUN_PAR_INFO* getBunParInfo() const { return bunParInfo; }
  const uint16_t* getImiValues() const { return imiValues; }
  const xjisx0201_t* getStemReading() const { return stemReading; }
  const utf16_t* getStemSurface() const { return stemSurface; }
  bool isFollowedByPunctuation() const { return followedByPunctuation; }

 private:
  void reset();

  const BUN_PAR_INFO* bunParInfo;
  utf16_t stemSurface[STEM_SURFACE_SIZE];
  xjisx0201_t stemReading[STEM_READING_SIZE];
  uint16_t imiValues[IMI_VALUES_SIZE];
  bool followedByPunctuation;
};

struct ReplacementInformation;

// The view through which the adjuster reads and rewrites the clauses of the
// context analyser that called it. One for the process, bound anew at every
// entry of the adjuster (under the adjuster's lock).
class CBunmyakuAdaptor {
 public:
  static void initialize();
  static void finalize();
  static CBunmyakuAdaptor& getInstance(CBunmyaku* cbmk);

  // The target clause; null when it lies outside the clause limits.
  const Clause* getTargetClause() const;
  // The clause committed (or converted) at `indx`, codes and flag only.
  const Clause& getClause(int indx) const;
  // Nearest first, outward from the target clause.
  const std::vector<Clause*>& getPrecedingClauses() const;
  const std::vector<Clause*>& getFollowingClauses() const;

  bool isClausePrecededByBlank(const Clause& cls) const;
  bool isClauseFixed(const Clause& cls) const;
  bool isClauseJosushi(const Clause& cls) const;
  bool canClauseBeSushitokushu(const Clause& cls) const;
  // True when the clause before the target ends in the genitive particle
  // の (トラックの|荷台), after which a count hardly stands.
  bool isTargetAfterGenitive() const;
  void setClauseCwaStatus(const Clause* cls, uint8_t status) const;
  bool replaceClauseWith(const Clause* cls, const ReplacementInformation& ri) const;

  Clause* getClauseFromPool() const;
  void dropClauseToPool(Clause* cls) const;

  ~CBunmyakuAdaptor();

 private:
  CBunmyakuAdaptor() = default;
  void fill(std::vector<Clause*>& list, int count, int first, int step) const;
  // Whether the reading byte before the end of clause `indx` is punctuation.
  bool endsInPunctuation(int indx) const;

  static CBunmyakuAdaptor* singletonInstance;

  CBunmyaku* cbunmyaku = nullptr;
  mutable Clause indexedClause;
  mutable Clause targetClause;
  mutable std::vector<Clause*> precedingClauses;
  mutable std::vector<Clause*> followingClauses;
  mutable std::vector<Clause*> clausePool;

  friend class ::CContextualWordAdjusterTestPeer;
};

// Decides which kanji of one counter family the neighbourhood of the
// target clause calls for (0: none, or a conflict), and remembers the kanji
// that recently committed clauses called for.
class ContextAnalyzer {
 public:
  ContextAnalyzer(int maxFollowing, int maxPreceding, int blankAging);
  virtual ~ContextAnalyzer();
  ContextAnalyzer(const ContextAnalyzer&) = delete;
  ContextAnalyzer& operator=(const ContextAnalyzer&) = delete;

  // The kanji one clause calls for by its semantic codes alone.
  virtual utf16_t contextOf(const Clause& cls) const = 0;
  utf16_t getContext(const CBunmyakuAdaptor& view) const;
  void notifyConfirmation(const Clause& cls);
  void notifyBlank();
  void clear();

 private:
  int maxFollowingClauses;
  int maxPrecedingClauses;
  int blankAging;
  std::map<uint16_t, int> confirmedContexts;  // kanji → age (1: the last commit)
  int clausesSinceBoundary;

  friend class ::CContextualWordAdjusterTestPeer;
};

// One replacement: the reading it rewrites and the notation it writes, with
// the part of speech under which the notation is looked up.
struct ReplacementInformation {
  const xjisx0201_t* reading;
  int readingLength;
  const utf16_t* surface;
  int surfaceLength;  // bytes
  int hinsi;
};

// One reading the adjuster can rewrite, with a record for each kanji of its
// analyzer's family. Switched off when the user overrides its rewrite.
class Replacer {
 public:
  Replacer(int id, const ContextAnalyzer* ca, std::map<utf16_t, const ReplacementInformation*>& rim);
  ~Replacer();
  Replacer(const Replacer&) = delete;
  Replacer& operator=(const Replacer&) = delete;

  bool isReplaceableSurface(const utf16_t* s) const;
  bool doReplacement(const Clause* cls, const CBunmyakuAdaptor& view) const;

  int replacerId;
  bool isEnabled;

 private:
  const ContextAnalyzer* contextAnalyzer;
  std::map<utf16_t, const ReplacementInformation*> replacementInformationMap;

  friend class ::CContextualWordAdjusterTestPeer;
};

}  // namespace cwa

class CContextualWordAdjuster {
 public:
  // Takes one reference, building the adjuster on the first; false when no
  // reference was taken (the set-up ran out of memory), and the holder must
  // then not give one back.
  static bool initializeCwa();
  // Gives one reference back; the last destroys the adjuster.
  static void finalizeCwa();
  static void clearLearning();
  // The user chose another candidate for a clause the replacer `state` took.
  static void notifySelectionOfOtherCandidate(BYTE state);
  // Clause `clause` of the analyser's conversion is being committed.
  static void notifyConfirmation(CBunmyaku* context, short clause);
  // Offers the target clause of the analyser's replacement step: 0x200 when
  // the clause was rewritten, otherwise 0.
  static short adjustWord(CBunmyaku* context);

  ~CContextualWordAdjuster();

 private:
  struct ReadingComparator {
    bool operator()(const cwa::xjisx0201_t* a, const cwa::xjisx0201_t* b) const {
      return cwa::xjstrcmp(a, b) < 0;
    }
  };
  using ReadingMap = std::map<const cwa::xjisx0201_t*, cwa::Replacer*, ReadingComparator>;

  CContextualWordAdjuster() = default;
  // Builds the adjuster and the view; leaves neither when it fails.
  static void build();
  cwa::Replacer* lookupReplacer(const cwa::Clause& t, const cwa::CBunmyakuAdaptor& view) const;
  void dealWithPrecededBlank();

  std::vector<cwa::ContextAnalyzer*> contextAnalyzerVector;
  std::vector<cwa::Replacer*> replacerIdVector;
  ReadingMap replacerMap_JOSUSHI;
  ReadingMap replacerMap_SUSHITOKUSHU;

  static CContextualWordAdjuster* singletonInstance;
  static int referenceCounter;
  static std::mutex s_lock;
  // Tests: the number of allocations the next set-up may make before one
  // fails (negative: none fails).
  static int s_allocationsUntilFailure;

  friend class CContextualWordAdjusterTestPeer;
};

#endif  // QUIB_CE_NAKA_CONTEXTUAL_WORD_ADJUSTER_H
