/*
 * Gathers the words that the engine's replacement tables and counter table can write, then checks
 * them against the dictionary model. ReplacementSubstitutes flattens the tables into one list;
 * MissingSubstitutes looks for a word of the same reading code and notation with a mapping row
 * that RowFits accepts. The list's order carries through to the missing keys.
 */
#include "tools/mkdic/substitutes.h"

#include <algorithm>

#include "ce/naka/cwa_table.h"
#include "ce/naka/rep_tables.h"

namespace mkdic {
namespace {

void AddTable(const REP_PACK* rows, const char* const* keys, int count, bool aux,
              std::vector<Substitute>* out) {
  // The first and last entries are left out, so a count of 5 yields rows 1 to 3; keys runs
  // parallel to rows.
  for (int i = 1; i < count - 1; ++i) {
    const REP_PACK& r = rows[i];
    Substitute s;
    s.key = keys[i];
    s.reading.assign(reinterpret_cast<const char*>(r.ucCYm), r.nSYmL);
    // A notation length may name the terminator as one more unit.
    for (int u = 0; u < r.nSHyL / 2 && r.wcSHy[u] != 0; ++u) s.notation.push_back(r.wcSHy[u]);
    s.number = r.bySHn;
    s.byte18 = aux ? RepAuxRowBit18(r.wType) : 0;
    out->push_back(std::move(s));
  }
}

// Every notation the contextual word adjuster can write: a counter word
// (22) or a numeral fused with its counter (a noun, 1) for each kanji of the
// reading's family.
void AddCounterTable(std::vector<Substitute>* out) {
  for (const cwa::Row& row : cwa::kRows) {
    Substitute s;
    for (const char16_t* c = row.reading; *c != 0; ++c)
      s.reading.push_back(static_cast<char>(cwa::ReadingByte(*c)));
    for (const char16_t* k = cwa::kFamilies[row.family].kanji; *k != 0; ++k) {
      s.notation = std::u16string(row.prefix) + *k + row.suffix;
      s.number = row.kind;
      // Numbered from 1. The kanji of a family share their row's key, so one key can be reported
      // missing several times.
      s.key = "counter reading " + std::to_string(&row - cwa::kRows + 1);
      out->push_back(s);
    }
  }
}

}  // namespace

std::vector<Substitute> ReplacementSubstitutes() {
  std::vector<Substitute> out;
  AddTable(RepAuxPack, kRepAuxKeys, kRepAuxRows, true, &out);
  AddTable(RepFmlPack, kRepFmlKeys, kRepFmlRows, false, &out);
  AddTable(RepDivPack, kRepDivKeys, kRepDivRows, false, &out);
  AddCounterTable(&out);
  return out;
}

bool RowFits(const PosMapRow& row, const Substitute& s) {
  if (!row.map) return false;
  if (std::find(row.regNumbers.begin(), row.regNumbers.end(), s.number) == row.regNumbers.end())
    return false;
  // One shared bit is enough: a byte18 of 6 fits an anl[6] of 2.
  return s.byte18 == 0 || (row.hasAnl && (row.anl[6] & s.byte18) != 0);
}

std::vector<std::string> MissingSubstitutes(const DicModel& model, const PosMap& map,
                                            const std::vector<Substitute>& subs) {
  std::vector<std::string> missing;
  for (const Substitute& s : subs) {
    bool found = false;
    for (const DicRecord& r : model.records) {
      if (r.reading != s.reading) continue;
      for (const DicWord& w : r.words) {
        if (w.notation != s.notation) continue;
        for (uint16_t source : w.sources) {
          // Sources index the mapping rows; one past the end is passed over.
          if (source < map.rows().size() && RowFits(map.rows()[source], s)) found = true;
        }
      }
    }
    if (!found) missing.push_back(s.key);
  }
  return missing;
}

}  // namespace mkdic
