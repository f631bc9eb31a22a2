// ccc::CalStrategy: the connection-cost table parsed into lookup maps, the
// path scorer and its diagnostic lines; the base of the search strategies
// of the connection-cost calculator (ccc::ConnectionCostCalculator).
//
// Keys are strings of 16-bit units. A label is one item of an analysis:
// [4094, c] for a part of speech c (1-25), [id, class] for an ancillary
// word in one of its connection classes. The connection key of two
// neighbouring labels is side(L), 4095, side(R), where the side of a
// part-of-speech label is the label and the side of an ancillary label is
// its class alone.
#ifndef QUIB_CE_NAKA_CAL_STRATEGY_H
#define QUIB_CE_NAKA_CAL_STRATEGY_H

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ccc {

// A label or a connection key. The units are never negative (codes,
// ids, classes and the two marks 4094 and 4095), so an unsigned 16-bit
// string orders them as signed ones would.
using CostKey = std::u16string;
using Path = std::vector<CostKey>;

// One alternative of the search lattice.
struct SingleCost {
  Path path;                         // its labels, first to last
  int connect_cost = 0;              // cost counted inside the node
  short kind = 0;                    // ccc_HINSHI_JIRITUGO or ccc_HINSHI_FUZOKUGO
  int word_cost = 0;                 // independent-word cost (block cost, subsidiary costs)
  int total_cost = 0;                // search state: best total ending here, 999 unreached
  const SingleCost* prev = nullptr;  // search state: the node it was reached from
};

using Column = std::vector<SingleCost>;
using Lattice = std::vector<Column>;

class CalStrategy {
 public:
  static constexpr short ccc_KIGO_COLON = 4094;
  static constexpr short ccc_KIGO_SLASH = 4095;
  static constexpr short ccc_HINSHI_JIRITUGO = 0;
  static constexpr short ccc_HINSHI_FUZOKUGO = 1;
  static constexpr short ccc_ERROR_OR_NO_INIT_VALUE = 999;
  static constexpr bool ADD_CONNECT_COST_ONLY_OFF = false;
  static constexpr bool ADD_CONNECT_COST_ONLY_ON = true;

  // Parses the built-in table when `table` is null (as the system always
  // passes it); otherwise the block of the same layout it points at.
  explicit CalStrategy(const short* table);
  virtual ~CalStrategy();
  CalStrategy(const CalStrategy&) = delete;
  CalStrategy& operator=(const CalStrategy&) = delete;

  // The alternatives of an ancillary reading of `length` units, appended to
  // `column`; depth 0 starts a new ancillary part.
  virtual void huzokugo_analyzer(Column& column, const short* reading, int length, int depth) = 0;
  // Searches the lattice; `best` (callers set 999) receives the lowest
  // total, `wordCostSum` and `path` (when not null) the best analysis.
  virtual void tango_analyzer(Lattice& lattice, unsigned start, int& best, int& wordCostSum,
                              Path* path, std::vector<std::string>* lines) = 0;

  // Scores a non-empty path: the sum of its word costs (unless
  // `connectOnly`) and of its connection costs, plus `prior`; 999 when a
  // label or a key is missing. With `lines`, adds one diagnostic line: at
  // the front when the path was scored and its total is below `bound` (or
  // the bound is 999), else at the end.
  int cost_analyzer(const Path& path, int prior, bool connectOnly, int bound,
                    std::vector<std::string>* lines);
  // Appends one item to a diagnostic line: "[cost] " for an empty label,
  // "name(cost) " for a part of speech, "reading<class>(cost) " otherwise.
  void add_debug(std::string& line, const CostKey& label, int cost);

  // The parsed table. Read only after construction, except that add_debug
  // gives an id without a reading an empty one.
  CostKey kigo_slash;
  CostKey kigo_colon;
  // Looked up for every pair of every path scored: hashed, so that a
  // lookup touches a line or two rather than a dozen tree nodes.
  std::unordered_map<CostKey, short> cost_map;
  std::unordered_map<CostKey, short> huzokugo_id_map;
  std::map<short, CostKey> huzokugo_yomi_map;
  // Alternatives of an ancillary word, under [id], in insertion order:
  // (cost, [class]) or (cost, [4094, code]).
  std::multimap<CostKey, std::pair<int, CostKey>> huzokugo_candidate_map;
  int huzokugo_max_length = 0;
  std::vector<std::string> hinshi_names;

 protected:
  // The connection key of two neighbouring labels.
  CostKey ConnectionKey(const CostKey& left, const CostKey& right) const;
};

}  // namespace ccc

#endif  // QUIB_CE_NAKA_CAL_STRATEGY_H
