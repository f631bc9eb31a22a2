/*
 * Splits one dictionary model into three in a single pass over its records. Words are routed by
 * their proper-noun bits and usage, and main is rebuilt from what stays, so all three outputs
 * follow its record order.
 */
#include "tools/mkdic/names.h"

#include <utility>

namespace mkdic {
namespace {

// Compares only with the last record, so words of one reading must arrive consecutively or the
// reading gets a second record.
void AddTo(DicModel* model, const std::string& reading, DicWord word) {
  if (model->records.empty() || model->records.back().reading != reading) {
    model->records.push_back({reading, {}});
  }
  model->records.back().words.push_back(std::move(word));
}

}  // namespace

void SplitNames(double minUsage, DicModel* main, DicModel* names, DicModel* places,
                NameSplitReport* report) {
  *report = NameSplitReport();
  // Cleared before main is read, so neither may be the same model as main.
  names->records.clear();
  places->records.clear();
  names->tags = places->tags = main->tags;
  std::vector<DicRecord> kept;
  kept.reserve(main->records.size());
  for (DicRecord& record : main->records) {
    DicRecord stays{record.reading, {}};
    for (DicWord& w : record.words) {
      const uint8_t person = w.pos.subCode & proper_kind::kPersonKinds;
      const uint8_t place = w.pos.subCode & proper_kind::kPlace;
      if (w.pos.code != pos_code::kProperNoun || (person == 0 && place == 0)) {
        stays.words.push_back(std::move(w));
        continue;
      }
      // The test against zero makes unattested names leave even when minUsage is 0.
      if (w.usage > 0 && w.usage >= minUsage) {
        ++report->keptMain;
        stays.words.push_back(std::move(w));
        continue;
      }
      DicWord moved = w;
      moved.pos.levelDown = false;
      if (person != 0) {
        moved.pos.subCode = person;
        AddTo(names, record.reading, moved);
        ++report->toNames;
      }
      if (place != 0) {
        moved.pos.subCode = place;
        AddTo(places, record.reading, moved);
        ++report->toPlaces;
      }
      // Sub-code 0x92 sends 0x80 to names and 0x10 to places, and stays here as 0x02.
      const uint8_t rest = w.pos.subCode & ~(proper_kind::kPersonKinds | proper_kind::kPlace);
      if (rest != 0) {
        w.pos.subCode = rest;
        stays.words.push_back(std::move(w));
      } else {
        ++report->leftMain;
      }
    }
    if (!stays.words.empty()) kept.push_back(std::move(stays));
  }
  main->records = std::move(kept);
}

}  // namespace mkdic
