// CPssRestricter: the particle-boundary restricter. When phrase analysis
// weighs a longer word against a shorter word followed by a particle over
// the same reading (a noun ending in "ka" against a shorter noun plus the
// particle "ka"), the reality tests ask it whether the split at the
// particle is reasonable. Pairs of (longer stem, shorter stem) readings are
// exempt: nineteen are built in, and learning after a commit adds one each
// time the user takes the shorter word.
//
// Process-wide: the learned pairs are shared by every session of the
// process, as a user's choice in one application should hold in the next.
// Sessions convert on their own threads, so every operation holds the
// object's lock (`m_lock`), which guards the learned pairs and the work copy
// of the reading. The object is built on its first use and lives until the
// process exits; it has no reference count.
#ifndef QUIB_CE_NAKA_CPSSRESTRICTER_H
#define QUIB_CE_NAKA_CPSSRESTRICTER_H

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ce/naka/koho_common.h"
#include "ce/naka/pssr_restricter.h"
#include "common/win_type.h"

class CPssRestricter {
 public:
  // Whether the split of the tested word into `kcs` (the shorter analysis)
  // and a particle, against `kcl` (the longer one), is reasonable. `gyfa`
  // and `gyfb` are the readings of an earlier and a later clause before the
  // tested word, which starts `offset` codes after `gyfb`; `acls` and
  // `bcls` are their analyses; `em` ends the reading. `altPick` is set
  // during an alternative pick. False when a restricter applies: its id is
  // then written to *statp, which is otherwise left alone.
  static bool pssIsReasonable(bool altPick, const BYTE* gyfa, const BYTE* gyfb, unsigned int offset,
                              const CKohoCommon* acls, const CKohoCommon* bcls,
                              const CKohoCommon* kcs, const CKohoCommon* kcl, const BYTE* em,
                              UCHAR* statp);
  // Learns the pair (first `lslen` codes of `stemp`, first `sslen` codes).
  static void notifySelectionOfOtherCandidate(const BYTE* stemp, int lslen, int sslen);
  // Forgets every learned pair; the built-in pairs stay.
  static void clearLearning();

  CPssRestricter();
  ~CPssRestricter();
  CPssRestricter(const CPssRestricter&) = delete;
  CPssRestricter& operator=(const CPssRestricter&) = delete;

 private:
  using Pair = std::pair<std::string, std::string>;
  using Factory = std::unique_ptr<pssr::Restricter> (*)(BYTE particle, BYTE id);

  // Builds the restricters and the built-in pairs on first use; false when
  // that failed, which leaves the object as it was before, to be built on
  // the next use.
  bool initialize();
  void doInitialInactivation();
  bool reasonable(bool altPick, const BYTE* gyfa, const BYTE* gyfb, unsigned int offset,
                  const CKohoCommon* acls, const CKohoCommon* bcls, const CKohoCommon* kcs,
                  const CKohoCommon* kcl, const BYTE* em, UCHAR* statp);

  static CPssRestricter singletonInstance;
  // How the restricters are made; a test may put a failing one in.
  static Factory s_factory;

  std::mutex m_lock;
  bool isValid;
  bool isNotInitialized;
  std::vector<BYTE> targetString;  // work copy of the reading, zero-padded
  pssr::Restricter* m_ka{};
  pssr::Restricter* m_da{};
  pssr::Restricter* m_te{};
  pssr::Restricter* m_to{};
  pssr::Restricter* m_ni{};
  pssr::Restricter* m_no{};
  pssr::Restricter* m_mo{};
  pssr::Restricter* m_yori{};
  // Index = restricter id; entry 0 is null. Owns the restricters.
  std::vector<std::unique_ptr<pssr::Restricter>> idVector;
  std::set<Pair> inactivations;  // (longer stem, shorter stem) readings

  friend class CPssRestricterTestPeer;
};

#endif  // QUIB_CE_NAKA_CPSSRESTRICTER_H
