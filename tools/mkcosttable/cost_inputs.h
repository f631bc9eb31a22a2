// The text inputs of the connection-cost table generator: the fixed rows
// (names, readings, subsidiary words) and the hand choices. Both texts are
// described at their top (tools/data/cost_table_words.txt and
// tools/data/cost_table_choices.txt).
#ifndef QUIB_TOOLS_MKCOSTTABLE_COST_INPUTS_H
#define QUIB_TOOLS_MKCOSTTABLE_COST_INPUTS_H

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace mkcost {

// A reading in the one-byte reading code (half-width katakana bytes).
using Reading = std::string;

// Half-width katakana (UTF-8, U+FF61-U+FF9F) to reading code. Answers false
// for any other character or an empty text.
bool HalfwidthToReading(std::string_view utf8, Reading* out);
// The reading as half-width katakana for messages and reports.
std::string ReadingToText(const Reading& reading);

struct SubsidiaryWord {
  Reading reading;
  int code = 0;
  int cost = 0;
};

struct FixedRows {
  std::vector<std::string> names;  // codes 1-24, UTF-8
  std::vector<Reading> readings;   // by ancillary-word id
  std::vector<SubsidiaryWord> subsidiary;
};

// The four cost sections, by the tag the choices use.
enum Section { kPosClass = 0, kClassPos = 1, kPosPos = 2, kClassClass = 3, kSectionCount = 4 };

struct ClassPin {
  Reading reading;
  int ipadicId = 0;
  int number = 0;
  int cost = 0;
};

struct PosPattern {
  int code = 0;
  bool dependent = false;  // a subsidiary-word use (subpos)
  std::vector<std::string> fields;
};

struct CostPin {
  Section section = kPosClass;
  int a = 0;
  int b = 0;
  int value = 0;
};

struct Choices {
  std::map<Reading, Reading> aliases;
  std::map<Reading, int> synthetic;
  std::vector<ClassPin> classPins;
  std::vector<PosPattern> pos;
  std::map<int, std::vector<int>> forms;          // code -> ending lists
  std::map<int, std::vector<Reading>> formLists;  // list -> beginnings
  std::vector<std::pair<int, int>> splits;        // conclusive, attributive
  std::vector<CostPin> costPins;
  std::set<std::tuple<int, int, int>> forbidden;  // section, a, b
  std::vector<std::pair<Section, int>> reach;     // section, code every class joins
  std::vector<std::string> lines;                 // every choice, for the report
};

// Parse the texts; on a bad line answer false with "line N: what".
bool ParseFixedRows(std::string_view text, FixedRows* rows, std::string* error);
bool ParseChoices(std::string_view text, Choices* choices, std::string* error);

// Does a feature of left-id.def (comma-separated) match a pattern?
bool FeatureMatches(const std::vector<std::string>& pattern, std::string_view feature);

}  // namespace mkcost

#endif  // QUIB_TOOLS_MKCOSTTABLE_COST_INPUTS_H
