// CAnalysis: the bridge from the analyser's clauses to the connection-cost
// calculator. Each clause becomes a word element (its part-of-speech codes
// and an extra cost) and, when it has one, an ancillary element (its
// ancillary reading); the calculator answers the lowest cost of the path.
#include <exception>
#include <memory>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/cal_sub_viterbi_strategy.h"
#include "ce/naka/connection_cost_calculator.h"
#include "ce/naka/fuzo_table.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"

namespace {

using namespace yomi;

// Part-of-speech codes: the position (from 1) of a name in the
// calculator's list.
enum : short {
  kHukusi = 1,        // adverb
  kDousiKatei = 8,    // verb, hypothetical form
  kDousiMeirei = 9,   // verb, imperative form
  kDousiMizen = 10,   // verb, irrealis form
  kDousiSyusi = 11,   // verb, conclusive form
  kDousiRentai = 12,  // verb, attributive form
  kDousiRenyou = 13,  // verb, continuative form
  kMeisi = 14,        // noun or proper noun
  kKeiKatei = 15,     // adjective, hypothetical form
  kKeiMizen = 16,     // adjective, irrealis form
  kKeiSyusi = 17,     // adjective, conclusive form
  kKeiGokan = 18,     // adjective stem
  kKeiRentai = 19,    // adjective, attributive form
  kKeiRenyou = 20,    // adjective, continuative form
  kSetuzokusi = 21,   // conjunction
  kKeiyouDousi = 22,  // adjectival noun
  kDokuritugo = 23,   // independent word
  kRentaisi = 24,     // adnominal
};

constexpr short kEndMark = 255;

// The one calculator of the process. It parses its large built-in table
// when it is made, so it is made once, on the first cost request, and
// lives until the process ends; its own lock guards each computation, so
// sessions on their own threads share it without a lock here. The local
// static's construction is guarded by the language.
ccc::ConnectionCostCalculator& Calculator() {
  static ccc::ConnectionCostCalculator calculator(
      std::make_unique<ccc::CalSub_viterbiStrategy>(nullptr),
      ccc::ConnectionCostCalculator::DEBUG_INFO_CREATE_OFF);
  return calculator;
}

bool IsKanaCode(unsigned char c) { return c >= 0xA6 && c <= 0xE4; }

}  // namespace

int CAnalysis::getConnectionCost(short set1, short set2, short i, short count, int,
                                 bool* available) {
  if (available != nullptr) *available = false;
  const short sets[3] = {set1, set2, static_cast<short>(set2 + 1)};
  const int clauses = count == 3 ? 3 : 2;
  const CKohoCommon* answers[3] = {};
  for (int k = 0; k < clauses; ++k) {
    answers[k] = GetAns(sets[k], i);
    if (answers[k] == nullptr || answers[k]->realln == 0 || GetYomiFrom(sets[k], i) == nullptr ||
        GetTngVec(sets[k], i) == nullptr)
      return -1;
  }
  try {
    std::vector<short> codes;
    for (int k = 0; k < clauses; ++k) {
      addHinshiInfoInVector(codes, answers[k], GetYomiFrom(sets[k], i), GetTngVec(sets[k], i),
                            k == clauses - 1);
    }
    const ccc::CostResult result = Calculator().getCalResult_connectionCost(codes);
    if (!result.ok()) return result.error;
    if (available != nullptr) *available = true;
    return result.cost;
  } catch (...) {
    return -1;
  }
}

void CAnalysis::addHinshiInfoInVector(std::vector<short>& codes, const CKohoCommon* clause,
                                      const unsigned char* yomi, const BYTE* vec, int last) {
  codes.push_back(ccc::CalStrategy::ccc_HINSHI_JIRITUGO);
  int fuzoStart = clause->byGobiEnd;
  int fromWordEnd = 0;
  int extraCost = 0;
  std::vector<short> hinshi;
  checkHinshi(vec, hinshi, clause, yomi, clause->abyHinsi, fuzoStart, fromWordEnd, extraCost);
  codes.push_back(static_cast<short>(extraCost));
  codes.push_back(static_cast<short>(hinshi.size()));
  codes.insert(codes.end(), hinshi.begin(), hinshi.end());

  int start = fromWordEnd ? clause->byStemEnd : fuzoStart;
  int end = clause->realln;
  // A path's closing punctuation or ASCII character is no ancillary word.
  if (last && end > 0 && !IsKanaCode(yomi[end - 1])) --end;
  if (start < end) {
    codes.push_back(ccc::CalStrategy::ccc_HINSHI_FUZOKUGO);
    codes.push_back(static_cast<short>(end - start));
    for (int k = start; k < end; ++k) codes.push_back(static_cast<short>(yomi[k]));
  }
  if (last) {
    codes.push_back(kEndMark);
    codes.push_back(kEndMark);
  }
}

int CAnalysis::checkHinshi(const BYTE* v, std::vector<short>& codes, const CKohoCommon* clause,
                           const unsigned char* yomi, const BYTE* info, int& fuzoStart,
                           int& fromWordEnd, int& extraCost) {
  const size_t before = codes.size();
  const int E = clause->byGobiEnd, J = clause->byStemEnd, L = clause->realln;
  const BYTE i19 = info[19];
  const int after = L - E;  // bytes that follow the word's extension
  const auto at = [&](int k, Codes c) { return k >= 0 && k <= L && Begins(yomi + k, L - k, c); };
  const auto add = [&](std::initializer_list<short> c) { codes.insert(codes.end(), c); };

  if (L > 4 && at(0, {kTo, kDakuten, kKo, kRo, kKa})) fuzoStart = E + 1;

  bool nominal = false;
  if (v[15] & 0x20) {
    add({kMeisi});
    nominal = true;
    if (J != E) fromWordEnd = 1;
  } else if (v[13] >= 64) {
    add({kMeisi});
    if (v[3] & 0x10) add({kHukusi});
  }
  if (v[13] & 0x20) add({kMeisi});
  if (v[14] & 0x80) add({kHukusi, kMeisi});
  if (v[14] & 0x40) add({kRentaisi});
  if (v[14] & 0x20) add({kSetuzokusi});
  if (v[14] & 0x10) add({kDokuritugo});
  for (BYTE bit : {0x02, 0x01, 0x08, 0x04}) {
    if (v[13] & bit) add({kMeisi});
  }

  if (!nominal && (v[15] >= 4 || v[16] >= 8)) {
    if ((v[15] & 0x40) && after >= 2 && E == J && at(E, {kRa, kRe})) fuzoStart = E + 1;
    if ((v[15] & (0x40 | 0x04 | 0x08)) && after >= 2 && E == J && at(E, {kYo, kU})) {
      add({kDousiMizen});
      fuzoStart = E + 1;
    }
    if (i19 & 0x80) {
      unsigned char m = after > 0 ? yomi[E] : 0;
      if (after > 1 && yomi[E + 1] == kDakuten) m = 0;
      if ((v[15] & 0x80) && (m == kSi || m == kSu || m == kSa || m == kSo)) {
        // The endings of the サ-irregular verb.
        if (m == kSi) add({kDousiRenyou});
        if (m == kSu) add({kDousiSyusi, kDousiRentai});
        if (m == kSa || m == kSo) add({kDousiMizen});
        fuzoStart = E + 1;
        extraCost += J == 1 && E == 2 && at(0, {kI, kWa}) ? 5 : 3;
      } else if ((v[15] & (0x40 | 0x04)) && after > 1 && at(E, {kSa, kSe})) {
        unsigned char t = after >= 3 ? yomi[E + 2] : 0;
        if (after >= 4 && yomi[E + 3] == kDakuten) t = 0;
        if (t == kRu) {
          add({kDousiSyusi, kDousiRentai});
          fuzoStart = E + 3;
        } else if (t == kYo || t == kRo) {
          add({kDousiMeirei});
          fuzoStart = E + 3;
        } else if (t == kRe) {
          add({kDousiKatei});
          fuzoStart = E + 3;
        } else {
          add({kDousiRenyou});
          fuzoStart = E + 2;
        }
        extraCost += 3;
      } else {
        add({kDousiMizen});
      }
      if (i19 & 0x02) add({kDousiRenyou});
    }
    const bool renyou = (i19 & 0x02) != 0;
    if (i19 & 0x40) renyou ? add({kDousiRenyou}) : add({kDousiRenyou, kMeisi});
    if (i19 & 0x20) add({renyou ? kDousiMizen : kDousiSyusi});
    if (i19 & 0x10) add({kDousiRentai});
    if (i19 & 0x08) add({kDousiKatei});
    if (i19 & 0x04) add({kDousiMeirei});
  }

  if ((v[15] | v[16]) & 0x03) {
    if (i19 & 0x80) add({kKeiMizen});
    if (i19 & 0x40) add({kKeiRenyou});
    if (i19 & 0x20) add({(i19 & 0x02) ? kKeiMizen : kKeiSyusi});
    if (i19 & 0x10) {
      add({kKeiRentai});
      if (!(i19 & 0x02) && J < E && yomi[J] == kKi) extraCost += 2;
    }
    if (i19 & 0x08) add({kKeiKatei});
    if (i19 & 0x01) {
      if (after > 0 && yomi[E] == kU) {
        add({kKeiRenyou});
        fuzoStart = E + 1;
      } else {
        add({kKeiGokan});
      }
    }
  }

  if (v[14] & 0x02) {
    if (J < E) {
      add({(i19 & 0x10) && !(i19 & 0x02) ? kKeiyouDousi : kMeisi});
      fromWordEnd = 1;
    } else if (J == E) {
      add({kKeiyouDousi, kMeisi});
    }
  }
  if (v[14] & 0x01) add({kKeiyouDousi});
  if (v[14] & 0x08) add({kMeisi});
  return static_cast<int>(codes.size() - before);
}

int CAnalysis::readFuzokugoInfoOfQUIB(std::vector<short>& out) {
  int written = 0;
  if (m_pFuzoTbl != nullptr) {
    for (int r = 0; r < m_pFuzoTbl->nFuzoRows; ++r) {
      const unsigned char* row = m_pFuzoTbl->FuzoRow(r);
      int n = 0;
      while (row[n] != 0 && !(row[n] >= 0x80 && row[n] <= 0x8F)) ++n;
      if (n == 0) continue;
      out.push_back(static_cast<short>(n));
      for (int k = 0; k < n; ++k) out.push_back(static_cast<short>(row[k]));
      ++written;
    }
  }
  out.push_back(kEndMark);
  out.push_back(kEndMark);
  return written;
}
