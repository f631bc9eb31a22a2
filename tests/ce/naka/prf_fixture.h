// The fixture of the proof-reading tests: a session whose composition the
// test lays out clause by clause, with every proof-reading kind off but
// the pass itself, and readers of the comments and side candidates it
// leaves.
#ifndef QUIB_TESTS_CE_NAKA_PRF_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_PRF_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/kousei_mode.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/key_session.h"

namespace quibtest {

inline const WCHAR* W(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }
inline std::u16string S(const WCHAR* w) {
  return w == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(w));
}

class PrfTest : public quibtest::KeySession {
 protected:
  void SetUp() override {
    KeySession::SetUp();
    ce_->PreKakuFlg = 0;
    analysis_ = Data(session_).m_pAnalysis;
    ASSERT_NE(nullptr, analysis_);
    cmnt_ = Data(session_).m_pCmntManager;
    ASSERT_NE(nullptr, cmnt_);
    side_ = session_->BywayCandidateMgr();
    ASSERT_NE(nullptr, side_);
    ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_MODE, 1);
    for (int k = 1; k < CKouseiMode::kKindCount; ++k)
      ce_->KouseiMode->SetOrgMode(static_cast<CKouseiMode::kousei_kind>(k), 0);
  }
  void Mode(CKouseiMode::kousei_kind kind, int mode) { ce_->KouseiMode->SetOrgMode(kind, mode); }
  // The word of clause k: stem notation units, ancillary and ending
  // lengths, word number, and part-of-speech bytes (index, value).
  HTBL2& Word(int k, int stemUnits, int fuzo, int encho = 0, DWORD no = 0x10,
              std::vector<std::pair<int, BYTE>> hinsi = {}) {
    HTBL2& w = ce_->WordInfo[k];
    w.WordHyoLen = static_cast<BYTE>(2 * stemUnits);
    w.FuzoYomiLen = static_cast<BYTE>(fuzo);
    w.EnchoLen = static_cast<BYTE>(encho);
    w.TangoNo = no;
    for (const auto& [i, v] : hinsi) w.HinsiInfo[i] = v;
    return w;
  }
  std::u16string Notation(int k) {
    CBunsetu view(ce_, session_);
    return std::u16string(reinterpret_cast<const char16_t*>(view.GetMentionString(k)),
                          view.GetMentionLen(k) / 2);
  }
  // The proof-reading comment of clause k: its own units (the buffer runs
  // on into the next clause's comments).
  std::u16string Comment(int k) {
    const WCHAR* text = cmnt_->getKouseiCmntStr(static_cast<short>(k));
    const int n = cmnt_->getKouseiCmntStrLen(static_cast<short>(k));
    return text == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(text), n);
  }
  std::vector<std::pair<std::u16string, DWORD>> Side() {
    std::vector<std::pair<std::u16string, DWORD>> out;
    for (int i = 0; i < side_->GetDataNum(); ++i) {
      const CBywayCandidateStr* e = side_->GetBywayCandidateStr(i);
      out.emplace_back(S(e->m_pText), e->m_dwType);
    }
    return out;
  }

  CAnalysis* analysis_ = nullptr;
  CCmntManager* cmnt_ = nullptr;
  CBywayCandidateMgr* side_ = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_PRF_FIXTURE_H
