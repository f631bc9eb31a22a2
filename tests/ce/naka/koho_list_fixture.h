// A candidate list to write into: an engine with its candidate table and
// text buffer, an analyser without dictionaries, a clause reading, and a
// current word that each test sets before it writes.
#ifndef QUIB_TESTS_CE_NAKA_KOHO_LIST_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_KOHO_LIST_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_text.h"

namespace quibtest {

// Entry flags the tests write.
constexpr DWORD kDicWord = 0x80000000;
constexpr DWORD kDerivedWord = 0x08000000;
constexpr DWORD kSubWord = 0x01000000;
constexpr DWORD kVariant = 0xFFFFFFFF;

class KohoListFixture : public ::testing::Test {
 protected:
  KohoListFixture() : analysis_(&engine_, nullptr, nullptr, nullptr) {}

  void SetUp() override {
    ASSERT_EQ(1, engine_.InitKoho());
    analysis_.NakaInit();
    ASSERT_EQ(1, analysis_.NakaNewMemory());
    Reading(u"ｶｸ");
  }

  // The clause reading (attr: every code's attribute byte).
  void Reading(const std::u16string& kana, unsigned char attr = 0) {
    yomi_ = Yomi(kana);
    yomi_.append(8, '\0');
    attr_.assign(yomi_.size(), attr);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(Yomi(kana).size());
  }

  // The current word: a notation with its flags and priority, no
  // information bytes, a filter every word meets and no candidate row.
  void Word(const std::u16string& notation, DWORD flags = kDicWord, DWORD priority = 0) {
    CAnalysis& a = analysis_;
    std::memset(a.m_wzHyoki, 0, sizeof a.m_wzHyoki);
    std::memcpy(a.m_wzHyoki, notation.data(), notation.size() * sizeof(WCHAR));
    a.m_nHyokiLen = static_cast<SHORT>(notation.size());
    a.m_dwWordInfo = flags;
    a.m_dwWordPriority = priority;
    std::memset(a.m_byWordInfo, 0, sizeof a.m_byWordInfo);
    std::memset(a.m_byKkrHin, 0xFF, sizeof a.m_byKkrHin);
    a.m_nImiCount = 0;
    a.m_byHyokiKind = 0;
    a.m_WordData.clear();
    a.m_nKohoKakari = 0;
    a.m_nKohoCur = -1;
  }
  // Writes the current word as a main candidate covering len codes.
  short Write(short len) { return analysis_.ZzbufWriteSub(len, 0, 0, nullptr, nullptr, nullptr); }
  short Add(const std::u16string& notation, short len, DWORD flags = kDicWord, DWORD priority = 0) {
    Word(notation, flags, priority);
    return Write(len);
  }

  short Count() const { return engine_.KohoCount; }
  const HTBL& Entry(int i) const { return engine_.KohoTable[i]; }
  // An entry's display text (notation and tail kana).
  std::u16string Text(int i) {
    WCHAR out[kHyokiUnits + 1];
    const int n = analysis_.getHyokiAtKoho(i, out);
    return std::u16string(out, n);
  }
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (int i = 0; i < Count(); ++i) out.push_back(Text(i));
    return out;
  }
  // An entry's comment lines as stored (separators included).
  std::u16string Comment(int i) const {
    const HTBL& e = Entry(i);
    const unsigned char* p = engine_.KohoBuf + e.HyokiPos + e.WordHyoLen + e.CmntLen;
    std::u16string out;
    for (int k = 0; k < e.KohoYomiTextLen; ++k)
      out += static_cast<char16_t>(p[2 * k] | p[2 * k + 1] << 8);
    return out;
  }

  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
  std::vector<unsigned char> attr_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_KOHO_LIST_FIXTURE_H
