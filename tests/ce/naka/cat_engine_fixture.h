// The co-occurrence test analyser over the scripted dictionary engine
// module: words the test writes answer the lookups, and the requests are
// counted.
#ifndef QUIB_TESTS_CE_NAKA_CAT_ENGINE_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_CAT_ENGINE_FIXTURE_H

#include <deque>
#include <string>
#include <vector>

#include "ce/naka/cat_fixture.h"
#include "modules/fake_cat_engine/fake_cat_engine.h"
#include "platform/cm_functable.h"
#include "platform/core/quib_dic.h"
#include "support/host_fixture.h"

namespace cattest {

using Bytes = std::vector<BYTE>;

constexpr BYTE kNounClass = 0x40;  // word information byte 13 of the test words

class CatEngineTest : public CatTest {
 protected:
  CatEngineTest() {
    host_.Set("ServerModules", QUIB_TEST_FAKE_CAT_MODULE_DIR);
    // Like the real host, the test keeps its own load of the module so that
    // the script stays while the handle loads and releases it.
    module_ = cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN)(QUIB_TEST_FAKE_CAT_MODULE_DIR "/quibx3de.so", 1);
    EXPECT_NE(nullptr, module_);
    auto sym = cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM);
    set_ = reinterpret_cast<FakeCatSetFn>(sym(module_, "FakeCat_Set"));
    requests_ = reinterpret_cast<FakeCatRequestsFn>(sym(module_, "FakeCat_Requests"));
    cancel_ = reinterpret_cast<FakeCatCancelFn>(sym(module_, "FakeCat_Cancel"));
    a_.m_pDic = &dic_;
    a_.m_pCatKoho = &koho_;
    for (int b = 12; b <= 16; ++b) a_.m_byKkrHin[b] = 0xFF;
  }
  ~CatEngineTest() override {
    if (set_ != nullptr) set_(nullptr, 0);
    if (cancel_ != nullptr) cancel_(nullptr, nullptr);
    if (module_ != nullptr) cmft::Entry<CMFT_DlcloseFn>(CMFT_DLCLOSE)(module_);
  }

  // A word of the script; its data lives as long as the test.
  FakeCatWord& Word(const std::u16string& yomi, DWORD handle, const std::u16string& hyoki,
                    const Bytes& stored = {}, const Bytes& user = {}) {
    FakeCatWord w;
    w.yomi = U(texts_.emplace_back(Yomi(yomi)));
    w.handle = handle;
    w.hyoki = notations_.emplace_back(hyoki).c_str();
    w.info[13] = kNounClass;
    Bytes& parts = bytes_.emplace_back(stored);
    parts.insert(parts.end(), user.begin(), user.end());
    w.parts = parts.data();
    w.sysLen = static_cast<DWORD>(stored.size());
    w.userLen = static_cast<DWORD>(user.size());
    words_.push_back(w);
    return words_.back();
  }
  const BYTE* Keep(const Bytes& b) { return bytes_.emplace_back(b).data(); }
  void Install() { set_(words_.data(), static_cast<int>(words_.size())); }

  // Looks the reading up on a side: its first table row, -1 none.
  short Look(const std::u16string& yomi, short kind = 1, short side = 0) {
    const std::string y = Yomi(yomi);
    std::memcpy(a_.m_szLookYomi, y.c_str(), y.size() + 1);
    a_.m_nCatSide = side;
    answer_ = a_.CatDicKyoki(kind);
    const bool uncached = a_.m_nCatPass >= 6 && a_.m_nCatPass <= 8;
    return uncached ? static_cast<short>(side * kKyoWorkRows) : a_.CatBufSideRow(side);
  }
  int RowCount(short first) {
    int n = 0;
    while (first >= 0 && n < kKyoWorkRows && a_.m_pKyoBuf[first + n].byRowState != kKyoRowEnd) ++n;
    return n;
  }
  std::u16string Hyoki(const KYO_TBL& r, bool ext = false) {
    std::u16string s(ext ? r.nExtHyokiLen : r.nHyokiLen, u'\0');
    std::memcpy(&s[0], a_.m_pCatBufL + (ext ? r.wExtHyokiStart : r.wHyokiStart),
                s.size() * sizeof(WCHAR));
    return s;
  }

  quibtest::HostFixture host_;
  CQuibDic dic_{host_.mng(), 0};
  void* module_ = nullptr;
  FakeCatSetFn set_ = nullptr;
  FakeCatRequestsFn requests_ = nullptr;
  FakeCatCancelFn cancel_ = nullptr;
  KHSUB koho_{};
  short answer_ = -1;
  std::vector<FakeCatWord> words_;
  std::deque<std::string> texts_;
  std::deque<std::u16string> notations_;
  std::deque<Bytes> bytes_;
};

}  // namespace cattest

#endif  // QUIB_TESTS_CE_NAKA_CAT_ENGINE_FIXTURE_H
