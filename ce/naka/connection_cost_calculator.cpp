/*
 * Turns a flat code sequence into a lattice, one column per word or ancillary part, and has the
 * strategy search it for the cheapest path. Compute checks each block's length before reading it,
 * builds the column and advances by the block's size until the double end mark. The public call
 * holds the lock throughout and turns exceptions into error codes. The diagnostic lines are shared
 * state, replaced by each computation.
 */
#include "ce/naka/connection_cost_calculator.h"

#include <algorithm>

#include "ce/naka/cal_sub_viterbi_strategy.h"

namespace ccc {

namespace {

constexpr short kEnd = 255;
constexpr int kUnreached = CalStrategy::ccc_ERROR_OR_NO_INIT_VALUE;

}  // namespace

ConnectionCostCalculator::ConnectionCostCalculator(std::unique_ptr<CalStrategy> strategy,
                                                   bool debugInfo)
    : m_strategy(std::move(strategy)), m_debugInfo(debugInfo) {}

ConnectionCostCalculator::~ConnectionCostCalculator() = default;

// Takes no lock itself: the mutex is not recursive, and the overload called here locks it.
CostResult ConnectionCostCalculator::getCalResult_connectionCost(const std::vector<short>& codes) {
  return getCalResult_connectionCost(codes.data(), codes.size());
}

CostResult ConnectionCostCalculator::getCalResult_connectionCost(const short* codes, size_t count) {
  std::lock_guard<std::mutex> hold(m_lock);
  try {
    return Compute(codes, count);
  } catch (const HuzokugoMoreThanTheGreatestPatternException&) {
    m_lines.clear();
    return {RETURN_VALUE_ERROR_FUZOKUGO_MORE_THAN_THE_GREATEST_PATTERN, 0};
  } catch (...) {
    // Nothing leaves the calculator (memory exhausted, for instance).
    m_lines.clear();
    return {RETURN_VALUE_ERROR_OR_NO_INIT_VALUE, 0};
  }
}

// Returns a copy made under the lock, because another thread's computation may replace the lines
// at any moment. They describe the latest computation, whichever thread asked for it.
std::vector<std::string> ConnectionCostCalculator::DebugLines() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_lines;
}

CostResult ConnectionCostCalculator::Compute(const short* codes, size_t count) {
  m_lines.clear();
  if (m_strategy == nullptr) return {RETURN_VALUE_ERROR_OR_NO_INIT_VALUE, 0};
  auto fail = [&](int error, std::string line) {
    m_lines.clear();
    if (m_debugInfo && !line.empty()) m_lines.push_back(std::move(line));
    return CostResult{error, 0};
  };
  auto invalid = [&] {
    return fail(RETURN_VALUE_ERROR_HINSHI_NOT_DEFINE,
                "付属語、自立語以外の不正な指定が見つかりました");
  };
  Lattice lattice;
  size_t i = 0;
  // In the header's example i goes 0, 4, 8, 12: three blocks of four values, then 255, 255 at 12
  // and 13 ends the loop. A single 255 is malformed.
  while (true) {
    if (i >= count) return invalid();
    const short marker = codes[i];
    if (marker == kEnd) {
      if (i + 1 < count && codes[i + 1] == kEnd) break;
      return invalid();
    }
    if (marker == CalStrategy::ccc_HINSHI_JIRITUGO) {
      if (i + 2 >= count) return invalid();
      const short cost = codes[i + 1];
      const int m = codes[i + 2];
      // A count of 0 or less passes here but leaves the column empty, which is reported below as
      // no independent word found. The advance by m + 3 is therefore reached only with m at least
      // 1.
      if (m > 0 && i + 3 + m > count) return invalid();
      Column column;
      std::vector<short> seen;
      for (int j = 0; j < m; ++j) {
        short code = codes[i + 3 + j];
        // Repeats are dropped before the limit of five is tested, so seven codes with five
        // different values are accepted.
        if (std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
        seen.push_back(code);
        SingleCost node;
        node.path.push_back(CostKey{static_cast<char16_t>(CalStrategy::ccc_KIGO_COLON),
                                    static_cast<char16_t>(code)});
        node.kind = CalStrategy::ccc_HINSHI_JIRITUGO;
        node.word_cost = cost;
        column.push_back(node);
      }
      const std::string at = std::to_string(i);
      if (column.empty()) {
        return fail(RETURN_VALUE_ERROR_JIRITUGO_NOT_FOUND,
                    ":自立語が見つかりませんでした(区切り" + at + "番目)");
      }
      if (column.size() > static_cast<size_t>(JIRITUGO_CREATE_MAX_NUM)) {
        return fail(RETURN_VALUE_ERROR_JIRITUGO_MORE_THAN_THE_GREATEST_PATTERN,
                    ":自立語の指定品詞が" + std::to_string(JIRITUGO_CREATE_MAX_NUM) +
                        "個を超えたので処理を行いませんでした(区切り" + at + "番目)");
      }
      lattice.push_back(std::move(column));
      i += m + 3;
    } else if (marker == CalStrategy::ccc_HINSHI_FUZOKUGO) {
      if (i + 1 >= count) return invalid();
      // A negative length is treated as 0, so the range check and the advance cannot run
      // backwards.
      const int n = std::max<int>(codes[i + 1], 0);
      if (i + 2 + n > count) return invalid();
      Column column;
      // The strategy fills the column from the reading. Its exception for too many patterns passes
      // through Compute and becomes an error code in the public call.
      m_strategy->huzokugo_analyzer(column, codes + i + 2, n, 0);
      if (column.empty()) {
        std::string line;
        for (int j = 0; j < n; ++j) line += static_cast<char>(codes[i + 2 + j] & 0xFF);
        return fail(RETURN_VALUE_ERROR_FUZOKUGO_NOT_DEFINE, line + ":定義されていない付属語です");
      }
      lattice.push_back(std::move(column));
      i += n + 2;
    } else {
      return invalid();
    }
  }
  int best = kUnreached, wordCostSum = 0;
  Path path;
  // best goes in as the unreached value, and finding it unchanged afterwards means no path was
  // found. Without diagnostics the null pointers stand in for the path and the lines.
  m_strategy->tango_analyzer(lattice, 0, best, wordCostSum, m_debugInfo ? &path : nullptr,
                             m_debugInfo ? &m_lines : nullptr);
  if (best == kUnreached) return {RETURN_VALUE_ERROR_OR_NO_INIT_VALUE, 0};
  // A negative total is still a success, returned with error 0; only the first diagnostic line, if
  // there is one, mentions it.
  if (best < 0 && !m_lines.empty()) m_lines.front() += " (コスト計算結果が負の値になりました)";
  return {0, best};
}

}  // namespace ccc
