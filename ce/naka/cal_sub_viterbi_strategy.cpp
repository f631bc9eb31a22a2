/*
 * Splits an ancillary reading into known words by recursion, turns every complete split into
 * lattice nodes and finds the cheapest chain through a lattice. huzokugo_analyzer stacks word ids
 * in m_segments and hands a full split to AddSegmentation, which expands it with
 * supplement_analyzer and joins several words with tango_analyzer. The stack and the alternative
 * count are shared by the whole recursion, so a new part has to start at depth 0.
 */
#include "ce/naka/cal_sub_viterbi_strategy.h"

#include <algorithm>

namespace ccc {

namespace {

constexpr int kUnreached = CalStrategy::ccc_ERROR_OR_NO_INIT_VALUE;

}  // namespace

CalSub_viterbiStrategy::CalSub_viterbiStrategy(const short* table) : CalStrategy(table) {}

CalSub_viterbiStrategy::~CalSub_viterbiStrategy() = default;

void CalSub_viterbiStrategy::huzokugo_analyzer(Column& column, const short* reading, int length,
                                               int depth) {
  // Only the outermost call resets, so the limit applies to all splits of one part together. It
  // also drops segments left behind when the limit exception skipped the pop_back calls.
  if (depth == 0) {
    m_segments.clear();
    huzokugo_create_count = 0;
  }
  const int longest = std::min(huzokugo_max_length, length);
  CostKey prefix;
  // Shorter first words first: the order of the nodes breaks ties.
  for (int k = 1; k <= longest; ++k) {
    prefix.push_back(static_cast<char16_t>(reading[k - 1]));
    auto found = huzokugo_id_map.find(prefix);
    if (found == huzokugo_id_map.end()) continue;
    m_segments.push_back(CostKey(1, static_cast<char16_t>(found->second)));
    if (k < length) {
      // Three units are tried as 1+1+1, 1+2, 2+1 and 3; a split whose rest matches no word adds
      // nothing.
      huzokugo_analyzer(column, reading + k, length - k, 1);
    } else {
      AddSegmentation(column);
    }
    m_segments.pop_back();
  }
}

void CalSub_viterbiStrategy::AddSegmentation(Column& column) {
  Lattice columns;
  supplement_analyzer(columns, m_segments);
  if (columns.size() == 1) {
    for (const SingleCost& node : columns[0]) {
      SingleCost copy;
      copy.path = node.path;
      copy.connect_cost = node.connect_cost;
      copy.word_cost = node.word_cost;
      copy.kind = ccc_HINSHI_FUZOKUGO;
      column.push_back(copy);
    }
    return;
  }
  // One node per pair of end alternatives that connect inside: the outer
  // search still sees each alternative at the two ends of the part.
  for (const SingleCost& first : columns.front()) {
    for (const SingleCost& last : columns.back()) {
      // The search writes totals and prev pointers into its lattice, so each pair gets a fresh
      // copy with both end columns narrowed to one node.
      Lattice inner = columns;
      inner.front() = Column{first};
      inner.back() = Column{last};
      int best = kUnreached, sum = 0;
      Path path;
      tango_analyzer(inner, 0, best, sum, &path, nullptr);
      if (best == kUnreached) continue;
      SingleCost node;
      node.path = path;
      // best includes the word costs: with best 30 and sum 12 the node gets connect_cost 18, and
      // an outer search adding both parts gets back 30.
      node.connect_cost = best - sum;
      node.kind = ccc_HINSHI_FUZOKUGO;
      node.word_cost = sum;
      column.push_back(node);
    }
  }
}

void CalSub_viterbiStrategy::supplement_analyzer(Lattice& columns,
                                                 const std::vector<CostKey>& segments) {
  for (const CostKey& segment : segments) {
    Column column;
    auto range = huzokugo_candidate_map.equal_range(segment);
    for (auto it = range.first; it != range.second; ++it) {
      const auto& [cost, tail] = it->second;
      SingleCost node;
      node.kind = ccc_HINSHI_FUZOKUGO;
      // A part-of-speech tail is already a whole label and its cost is a word cost; otherwise
      // segment [7] with tail [2] becomes label [7, 2].
      if (!tail.empty() && tail[0] == static_cast<char16_t>(ccc_KIGO_COLON)) {
        node.path.push_back(tail);
        node.word_cost = cost;
      } else {
        node.path.push_back(segment + tail);
        node.connect_cost = cost;
      }
      column.push_back(node);
      if (++huzokugo_create_count > HUZOKUGO_CREATE_MAX_NUM)
        throw HuzokugoMoreThanTheGreatestPatternException();
    }
    columns.push_back(std::move(column));
  }
}

void CalSub_viterbiStrategy::tango_analyzer(Lattice& lattice, unsigned /*start*/, int& best,
                                            int& wordCostSum, Path* path,
                                            std::vector<std::string>* lines) {
  if (lattice.empty()) return;
  for (SingleCost& node : lattice.front()) {
    node.total_cost = node.word_cost + node.connect_cost;
    node.prev = nullptr;
  }
  for (size_t c = 1; c < lattice.size(); ++c) {
    for (SingleCost& d : lattice[c]) {
      d.total_cost = kUnreached;
      d.prev = nullptr;
      for (const SingleCost& p : lattice[c - 1]) {
        if (p.total_cost == kUnreached || p.path.empty() || d.path.empty()) continue;
        // Only the connection between the two touching labels is added to p's total here; d's own
        // costs follow. With p at 12, a connection of 5 and a word cost of 3, t is 20.
        int joined = cost_analyzer(Path{p.path.back(), d.path.front()}, p.total_cost,
                                   ADD_CONNECT_COST_ONLY_ON, 0, nullptr);
        if (joined == kUnreached) continue;
        int t = joined + d.word_cost + d.connect_cost;
        // Equal totals keep the earlier predecessor.
        if (d.total_cost == kUnreached || t < d.total_cost) {
          d.total_cost = t;
          d.prev = &p;
        }
      }
    }
  }
  const SingleCost* m = nullptr;
  for (const SingleCost& node : lattice.back()) {
    if (m == nullptr || node.total_cost < m->total_cost) m = &node;
  }
  best = m != nullptr ? m->total_cost : kUnreached;
  if (best == kUnreached || path == nullptr) return;
  wordCostSum = 0;
  path->clear();
  for (const SingleCost* node = m; node != nullptr; node = node->prev) {
    // The walk runs last to first, so each node's labels go in front as one block and keep their
    // order.
    path->insert(path->begin(), node->path.begin(), node->path.end());
    wordCostSum += node->word_cost;
  }
  if (lines != nullptr) cost_analyzer(*path, wordCostSum, ADD_CONNECT_COST_ONLY_OFF, best, lines);
}

}  // namespace ccc
