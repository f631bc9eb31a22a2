// Synthetic committed-string history blocks for the decision-history tests:
// clause records built field by field and appended oldest first, so the
// last one added is clause 0.
#ifndef QUIB_TESTS_CE_HISTORY_BLOCK_H
#define QUIB_TESTS_CE_HISTORY_BLOCK_H

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dec_data.h"
#include "reading_text.h"

namespace quibtest {

// One clause: reading (half-width katakana or ASCII), notation, stem and
// ending lengths in reading bytes, stem notation length, delimiter kind and
// part-of-speech number. A stem of -1 is the whole reading and a stem
// notation of -1 the whole notation.
struct Clause {
  std::u16string reading;
  std::u16string notation;
  int stem = -1;
  int ending = 0;
  int stemNotation = -1;
  int kind = 1;
  int hinsi = 1;  // a noun
};

inline std::vector<unsigned char> Record(const Clause& c) {
  const std::string reading = R(c.reading);
  const int k = static_cast<int>(reading.size());
  const int n = static_cast<int>(c.notation.size());
  std::vector<unsigned char> r = {
      static_cast<unsigned char>(k),
      static_cast<unsigned char>(n),
      static_cast<unsigned char>(c.ending),
      static_cast<unsigned char>(c.stem < 0 ? k : c.stem),
      static_cast<unsigned char>(c.stemNotation < 0 ? n : c.stemNotation),
      static_cast<unsigned char>(c.kind),
      0};
  r.insert(r.end(), reading.begin(), reading.end());
  for (char16_t u : c.notation) {
    r.push_back(static_cast<unsigned char>(u >> 8));
    r.push_back(static_cast<unsigned char>(u));
  }
  r.push_back(static_cast<unsigned char>(c.hinsi));
  const int total = static_cast<int>(r.size()) + 2;
  r.push_back(static_cast<unsigned char>(total >> 8));
  r.push_back(static_cast<unsigned char>(total));
  return r;
}

class HistoryBlock {
 public:
  HistoryBlock() : block_(new tag_DecData()) {
    std::memset(block_.get(), 0, sizeof(tag_DecData));
    ResetDecData(block_.get());
  }
  // Appends a record as the newest.
  HistoryBlock& AddRecord(const std::vector<unsigned char>& record) {
    std::memcpy(block_->Ring + block_->dwWritePos, record.data(), record.size());
    block_->dwWritePos += static_cast<DWORD>(record.size());
    ++block_->dwCount;
    return *this;
  }
  HistoryBlock& Add(const Clause& c) { return AddRecord(Record(c)); }
  tag_DecData* get() { return block_.get(); }

 private:
  std::unique_ptr<tag_DecData> block_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_HISTORY_BLOCK_H
