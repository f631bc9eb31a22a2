// The builder's front end: lexicon entries in, the dictionary model out.
// Each entry is classified by the mapping table; lemmas of mapped
// combinations are cut into stems, their readings converted and checked,
// and the stems merged and ordered into records.
#ifndef QUIB_TOOLS_MKDIC_FRONT_END_H
#define QUIB_TOOLS_MKDIC_FRONT_END_H

#include <string>
#include <vector>

#include "tools/mkdic/build_report.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/ipadic_reader.h"
#include "tools/mkdic/merge.h"
#include "tools/mkdic/pos_map.h"

namespace mkdic {

class FrontEnd {
 public:
  // `contextCosts`: the mean connection cost into each left id;
  // `endingCosts`: the mean cost out of each right id into a clause ending;
  // either empty adds nothing to the word costs. `map` must outlive the
  // front end.
  FrontEnd(const PosMap* map, std::vector<int> contextCosts, std::vector<int> endingCosts = {});

  void Add(const IpadicEntry& entry);

  // Merges and orders everything added. The report is complete after it.
  void Finish(DicModel* model);

  const BuildReport& report() const { return report_; }

 private:
  void Lose(const IpadicEntry& entry, LossReason reason);
  // Sets each candidate's `seen` from its lexicon cost.
  void MarkUnattested();
  // Sets each candidate's `familiarity` from the attested candidates.
  void RateFamiliarity();

  const PosMap* map_;
  std::vector<int> contextCosts_;
  std::vector<int> endingCosts_;
  std::vector<Candidate> candidates_;
  std::vector<int32_t> lexiconCosts_;  // each candidate's own lexicon cost
  BuildReport report_;
};

struct FrontEndOptions {
  std::string ipadicDir = kDefaultIpadicDir;
  std::string mapPath;  // the mapping table's text source
};

// Reads the lexicon folder and the mapping table and builds the model.
bool RunFrontEnd(const FrontEndOptions& options, DicModel* model, BuildReport* report,
                 std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_FRONT_END_H
