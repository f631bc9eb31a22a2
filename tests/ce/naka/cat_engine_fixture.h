// The co-occurrence test analyser over the scripted dictionary engine
// module: words the test writes answer the lookups, and the requests are
// counted.
#ifndef QUIB_TESTS_CE_NAKA_CAT_ENGINE_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_CAT_ENGINE_FIXTURE_H

#include <string>
#include <vector>

#include "ce/naka/cat_fixture.h"
#include "modules/fake_cat_engine/fake_cat_script.h"
#include "platform/core/quib_dic.h"

namespace cattest {

using Bytes = std::vector<BYTE>;

constexpr BYTE kNounClass = 0x40;  // word information byte 13 of the test words

class CatEngineTest : public CatTest, protected FakeCatScript {
 protected:
  CatEngineTest() {
    requests_ = Entry<FakeCatRequestsFn>("FakeCat_Requests");
    cancel_ = Entry<FakeCatCancelFn>("FakeCat_Cancel");
    a_.m_pDic = &dic_;
    a_.m_pCatKoho = &koho_;
    for (int b = 12; b <= 16; ++b) a_.m_byKkrHin[b] = 0xFF;
  }
  ~CatEngineTest() override {
    if (cancel_ != nullptr) cancel_(nullptr, nullptr);
  }

  // A word of the script; its data lives as long as the test.
  FakeCatWord& Word(const std::u16string& yomi, DWORD handle, const std::u16string& hyoki,
                    const Bytes& stored = {}, const Bytes& user = {}) {
    FakeCatWord& w = FakeCatScript::Word(yomi, handle, hyoki);
    w.info[13] = kNounClass;
    Bytes parts = stored;
    parts.insert(parts.end(), user.begin(), user.end());
    w.parts = Keep(parts);
    w.sysLen = static_cast<DWORD>(stored.size());
    w.userLen = static_cast<DWORD>(user.size());
    return w;
  }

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

  CQuibDic dic_{host_.mng(), 0};
  FakeCatRequestsFn requests_ = nullptr;
  FakeCatCancelFn cancel_ = nullptr;
  KHSUB koho_{};
  short answer_ = -1;
};

}  // namespace cattest

#endif  // QUIB_TESTS_CE_NAKA_CAT_ENGINE_FIXTURE_H
