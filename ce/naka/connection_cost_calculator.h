// ccc::ConnectionCostCalculator: the lowest connection cost of two or three
// neighbouring clauses, each given by the part-of-speech alternatives of
// its independent word and the reading of its ancillary part.
//
// Input code sequence (16-bit values), one block per item:
//   independent word  0, its own cost a, a count m, m part-of-speech codes
//   ancillary part    1, a length n, n reading units (one-byte codes)
//   end               255, 255
// Example, noun ｶﾞ noun: 0,0,1,14, 1,2,0xB6,0xDE, 0,0,1,14, 255,255.
//
// One calculator serves the whole process, and sessions run selection on
// their own threads: every computation holds the calculator's lock, since
// the strategy keeps search state between its calls. A result keeps its
// error apart from its cost, because a genuine total may be negative and
// so may equal an error code.
#ifndef QUIB_CE_NAKA_CONNECTION_COST_CALCULATOR_H
#define QUIB_CE_NAKA_CONNECTION_COST_CALCULATOR_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ce/naka/cal_strategy.h"

namespace ccc {

// What one computation answers: `error` 0 and the lowest total in `cost`
// (which may be 0 or negative), or one of the RETURN_VALUE_ERROR_ codes in
// `error` (and cost 0).
struct CostResult {
  int error = 0;
  int cost = 0;
  bool ok() const { return error == 0; }
};

class ConnectionCostCalculator {
 public:
  static constexpr int JIRITUGO_CREATE_MAX_NUM = 5;
  static constexpr int RETURN_VALUE_ERROR_OR_NO_INIT_VALUE = -1;
  static constexpr int RETURN_VALUE_ERROR_JIRITUGO_NOT_FOUND = -2;
  static constexpr int RETURN_VALUE_ERROR_FUZOKUGO_NOT_DEFINE = -3;
  static constexpr int RETURN_VALUE_ERROR_HINSHI_NOT_DEFINE = -4;
  static constexpr int RETURN_VALUE_ERROR_FUZOKUGO_MORE_THAN_THE_GREATEST_PATTERN = -5;
  static constexpr int RETURN_VALUE_ERROR_JIRITUGO_MORE_THAN_THE_GREATEST_PATTERN = -6;
  static constexpr bool DEBUG_INFO_CREATE_OFF = false;
  static constexpr bool DEBUG_INFO_CREATE_ON = true;

  // Takes the strategy over.
  ConnectionCostCalculator(std::unique_ptr<CalStrategy> strategy, bool debugInfo);
  ~ConnectionCostCalculator();
  ConnectionCostCalculator(const ConnectionCostCalculator&) = delete;
  ConnectionCostCalculator& operator=(const ConnectionCostCalculator&) = delete;

  // The lowest total cost of the code sequence, read up to its end mark
  // and never past its last value (running out is a malformed block).
  // Replaces the diagnostic lines. Throws nothing.
  CostResult getCalResult_connectionCost(const std::vector<short>& codes);
  CostResult getCalResult_connectionCost(const short* codes, size_t count);

  // The diagnostic lines of the last computation (with diagnostics on): the
  // best path with its costs, or the line of the failure.
  std::vector<std::string> DebugLines() const;

 private:
  CostResult Compute(const short* codes, size_t count);

  std::unique_ptr<CalStrategy> m_strategy;
  bool m_debugInfo;
  std::vector<std::string> m_lines;
  mutable std::mutex m_lock;  // guards every member and the strategy's search state
};

}  // namespace ccc

#endif  // QUIB_CE_NAKA_CONNECTION_COST_CALCULATOR_H
