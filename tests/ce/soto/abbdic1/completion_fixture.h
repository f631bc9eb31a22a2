// What the dictionary-completion tests share: a search engine that opens
// any set and lists its words in order, one per search, whatever mode is
// asked after the first (each word may carry comment records, read as the
// engines read them), and a fixture that makes a completion object over a
// history of clauses.
#ifndef QUIB_TESTS_CE_SOTO_ABBDIC1_COMPLETION_FIXTURE_H
#define QUIB_TESTS_CE_SOTO_ABBDIC1_COMPLETION_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../history_block.h"
#include "ce/abbrev_delete_word.h"
#include "ce/convert_engine.h"
#include "ce/decision_history.h"
#include "ce/soto/fwdmatch/dic_engine.h"
#include "ce/soto/fwdmatch/dic_match.h"

namespace quibtest {

struct ListedWord {
  std::string reading;
  std::u16string notation;
  DWORD hinsi = 0;
  DWORD kind = 0;
  std::vector<tagCMNTPAC> comments = {};
};

inline tagCMNTPAC CommentRecord(WORD kind, const std::u16string& text,
                                const std::vector<std::u16string>& extra = {}, DWORD mark = 0) {
  tagCMNTPAC c{};
  c.wKind = kind;
  std::memcpy(c.wzCmnt, text.c_str(), (text.size() + 1) * 2);
  c.dwMark = mark;
  c.wRelatedCount = static_cast<WORD>(extra.size());
  for (size_t k = 0; k < extra.size(); ++k)
    std::memcpy(c.awzRelated[k], extra[k].c_str(), (extra[k].size() + 1) * 2);
  return c;
}

// The first record of the kind asked among a word's comments, read as the
// engines read them.
inline bool FindComment(const std::vector<tagCMNTPAC>& comments, int kind, tagCMNTPAC& record) {
  for (const tagCMNTPAC& c : comments) {
    record = c;
    unofficialSystemComment(&record);
    if (record.wKind == kind) return true;
  }
  return false;
}

class ListEngine : public dicmatch::CDicEngine {
 public:
  std::vector<ListedWord> words;
  size_t next = 0;
  int searches = 0;
  bool open = false;
  std::vector<std::string> learned;

  bool IsOpen() const override { return open; }
  bool Open(int) override { return open = true; }
  bool Close() override {
    open = false;
    return true;
  }
  bool Search(unsigned long mode, unsigned long* status) override {
    ++searches;
    if (mode == dicmatch::DIC_LIST_START) next = 0;
    if (next >= words.size()) {
      *status = 9;
      return true;
    }
    current_ = &words[next++];
    std::memcpy(m_pTango->pYomi, current_->reading.c_str(), current_->reading.size() + 1);
    std::memcpy(m_pTango->pwzHyoki, current_->notation.c_str(), (current_->notation.size() + 1) * 2);
    m_pTango->dwHinsi = current_->hinsi;
    m_pTango->dwKind = current_->kind;
    m_bHasComment = current_->comments.empty() ? 0 : 1;
    *status = 0;
    return true;
  }
  bool GetComment(int kind, tagCMNTPAC& record) override {
    return m_bHasComment && current_ != nullptr && FindComment(current_->comments, kind, record);
  }
  // The comments of the word the word buffer names.
  bool GetComment(tagCMNTPAC& record, bool first) override {
    const ListedWord* w = Named();
    if (first) comment_ = 0;
    if (w == nullptr || comment_ >= w->comments.size()) return false;
    record = w->comments[comment_++];
    unofficialSystemComment(&record);
    return true;
  }
  void SetTango(unsigned char* reading, WCHAR* notation) override {
    m_pTango->pYomi = reading;
    m_pTango->pwzHyoki = notation;
  }
  bool LearnWord(tagTANGO* word) override {
    learned.push_back(reinterpret_cast<const char*>(word->pYomi));
    return true;
  }
  bool DeleteWord(tagTANGO*) override { return true; }
  int GetLastError() const override { return 0; }
  int* GetHitDicList() override { return nullptr; }
  bool initializeDicSet(int) override { return true; }
  void finalizeDicSet() override {}

 private:
  const ListedWord* Named() const {
    for (const ListedWord& w : words)
      if (std::strcmp(reinterpret_cast<const char*>(m_pTango->pYomi), w.reading.c_str()) == 0 &&
          std::u16string(m_pTango->pwzHyoki) == w.notation)
        return &w;
    return nullptr;
  }
  const ListedWord* current_ = nullptr;
  size_t comment_ = 0;
};

// A completion object of type Object (CDicAutoAbbrev or a peer of it) over
// history 0 of the clauses given, oldest first, in automatic-completion
// mode 2, without the session's dictionary handles.
template <class Object>
class CompletionFixture : public ::testing::Test {
 protected:
  CompletionFixture() : engine_(nullptr), deleteList_(nullptr) { engine_.AbbrevAddRireki = 1; }

  void MakeObject(const std::vector<Clause>& h0) {
    abbrev_.reset();
    block_ = std::make_unique<HistoryBlock>();
    for (const Clause& c : h0) block_->Add(c);
    int ok = 1;
    history_ = std::make_unique<CDecisionHistory>(block_->get(), 0, &ok);
    EXPECT_EQ(ok, 1);
    abbrev_ = std::make_unique<Object>(&engine_, nullptr, nullptr, history_.get(), nullptr,
                                       &deleteList_, 2);
  }

  CConvertEngine engine_;
  CAbbrevDeleteWord deleteList_;
  std::unique_ptr<HistoryBlock> block_;
  std::unique_ptr<CDecisionHistory> history_;
  std::unique_ptr<Object> abbrev_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_ABBDIC1_COMPLETION_FIXTURE_H
