/*
 * Walks the records whose reading ends in the code of レ and marks a one-row verb there when the
 * model also holds the verb left once that ending is dropped. HasBaseVerb looks that verb up by
 * reading, then by notation and class. Only mark bits change, so looking up records in the model
 * during the walk is harmless.
 */
#include "tools/mkdic/ra_less.h"

#include <algorithm>
#include <string>

#include "tools/mkdic/merge.h"
#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

bool IsRaLessBase(int8_t code) {
  return code == pos_code::kIchidanVerb || code == pos_code::kKahenVerb;
}

// Whether the record of `reading` holds a one-row or ka-row irregular verb
// stem written `notation`.
bool HasBaseVerb(const DicModel& model, const std::string& reading,
                 const std::u16string& notation) {
  const DicRecord* record = model.Find(reading);
  if (record == nullptr) return false;
  return std::any_of(record->words.begin(), record->words.end(), [&](const DicWord& w) {
    return IsRaLessBase(w.pos.code) && w.notation == notation;
  });
}

}  // namespace

size_t MarkRaLessPotentials(DicModel* model) {
  std::string re;
  KanaToReadingCode(u"レ", &re);
  size_t marked = 0;
  for (DicRecord& record : model->records) {
    const std::string& reading = record.reading;
    // The strict size test also drops a reading that is レ alone, which would leave no base
    // reading.
    if (reading.size() <= re.size() || reading.compare(reading.size() - re.size(), re.size(), re) != 0) {
      continue;
    }
    const std::string baseReading = reading.substr(0, reading.size() - re.size());
    for (DicWord& w : record.words) {
      if (w.pos.code != pos_code::kIchidanVerb || w.notation.size() < 2 ||
          w.notation.back() != u'れ') {
        continue;
      }
      const std::u16string stem = w.notation.substr(0, w.notation.size() - 1);
      // For 借りれ the stem is 借り, which passes through 借.
      if (std::none_of(stem.begin(), stem.end(), IsKanji)) continue;
      if (!HasBaseVerb(*model, baseReading, stem)) continue;
      w.pos.levelMarks |= level_mark::kRaLess;
      ++marked;
    }
  }
  return marked;
}

}  // namespace mkdic
