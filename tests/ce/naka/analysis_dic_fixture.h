// A dictionary-engine fixture for the analyser's tests: the built engine
// library loaded through the development host, and a dictionary set 0 of
// an empty system dictionary and a user dictionary with a few words,
// reached through the dictionary handle the analyser uses.
#ifndef QUIB_TESTS_CE_NAKA_ANALYSIS_DIC_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_ANALYSIS_DIC_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_text.h"
#include "host/quibhost.h"
#include "platform/core/quib_dic.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace quibtest {

struct Path {
  char text[kDicPathBufferSize] = {};
  explicit Path(const std::string& path) { path.copy(text, sizeof text - 1); }
};

// Registration numbers of parts of speech.
constexpr DWORD kNoun = 1;
constexpr DWORD kNumeral = 13;
constexpr DWORD kGodanKa = 23;
constexpr DWORD kAdjective = 37;

// A dictionary set 0 of an empty system dictionary and a user dictionary
// with the test's words, opened through the handle the analyser uses.
class AnalysisDicFixture : public ::testing::Test {
 protected:
  AnalysisDicFixture() : dic_(folders_.mng(), 0), analysis_(&engine_, nullptr, &dic_, nullptr) {}

  void SetUp() override {
    // The host gives the engine library its tables before anything else;
    // the handle then reaches the library the host loaded.
    folders_.fixture().Set("ServerModules", QUIB_TEST_LIB_DIR);
    // The analyser asked its handle for its learning data when it was
    // made, before the module folder was set: the folder is read afresh.
    HostFixture::ResetPathCaches();
    std::string error;
    ASSERT_TRUE(folders_.fixture().host().LoadLibraries(&error)) << error;
    tagCMNPAC r{};
    ASSERT_EQ(1, dic_.CallDicCmn(DICCMN_INIT, &r)) << r.dwError;
    Path system(folders_.System("")), users(folders_.User(""));
    r = tagCMNPAC{};
    r.pData1 = system.text;
    r.pData2 = users.text;
    ASSERT_EQ(1, dic_.CallDicCmn(DICCMN_SET_FOLDERS, &r));
    MakeDic(folders_.System("system.dic"), false);
    MakeDic(folders_.User("user.dic"), true);
    Path user(folders_.User("user.dic")), systemDic(folders_.System("system.dic")), empty("");
    tagDICFILESET names{};
    names.pszUserDic = user.text;
    names.apszDic[0] = systemDic.text;
    names.adwDicFlag[0] = 1;
    for (int i = 1; i < kDicSetFileCount; ++i) names.apszDic[i] = empty.text;
    r = tagCMNPAC{};
    r.pDicFileSet = &names;
    ASSERT_EQ(1, dic_.CallDicCmn(DICCMN_SET_DIC_NAME, &r)) << r.dwError;
    Register(u"ｸｲﾌﾞ", u"久伊部");
    Register(u"ｸｲﾌﾞ", u"杭部");
    Register(u"ﾃｽﾄ", u"試験");
    Register(u"ﾔﾏ", u"山");
    Register(u"ｶ", u"書", kGodanKa);  // 書く, stored as its stem
    Register(u"ﾀｶ", u"高", kAdjective);
    Register(u"ｲﾁ", u"一", kNumeral);
    Register(u"ｲﾁ", u"位置");
    r = tagCMNPAC{};
    r.dwParam = 0x80000000u;  // open for reading
    ASSERT_EQ(1, dic_.CallDicCmn(DICCMN_OPEN, &r)) << r.dwError;
  }

  void MakeDic(const std::string& path, bool user) {
    Path file(path);
    tagCMNPAC r{};
    r.pszDicPath = file.text;
    r.lParam = user ? 1 : 0;
    WCHAR title[] = u"試験";
    r.pData2 = title;
    ASSERT_EQ(1, dic_.CallDicCmn(DICCMN_MAKE_DIC_FILE, &r)) << path << ": error " << r.dwError;
  }

  void Register(const std::u16string& kana, std::u16string notation, DWORD hinsi = kNoun) {
    std::string reading = Yomi(kana);
    tagTANGO word{reinterpret_cast<unsigned char*>(reading.data()), notation.data(), hinsi,
                  TANGO_KIND_USER};
    tagCMNPAC r{};
    r.pData1 = &word;
    ASSERT_EQ(1, dic_.CallDicCmn(DICCMN_APPEND_WORD, &r)) << r.dwError;
  }

  // Sets the span looked up.
  void Look(const std::u16string& kana, short mode) {
    const std::string y = Yomi(kana);
    std::memcpy(analysis_.m_szLookYomi, y.c_str(), y.size() + 1);
    analysis_.m_nLookMode = mode;
  }
  std::u16string Current() const {
    return std::u16string(analysis_.m_wzHyoki, analysis_.m_nHyokiLen);
  }
  // A filter every part of speech meets.
  void OpenFilter() {
    for (int b = 12; b <= 16; ++b) analysis_.m_byKkrHin[b] = 0xFF;
  }

  quibtest::DicFolders folders_;
  CConvertEngine engine_{nullptr};
  CQuibDic dic_;
  CAnalysis analysis_;
};

// The same with the engine's work buffers and composition, for runs of
// the segmentation over a reading.
class SegmentationFixture : public AnalysisDicFixture {
 protected:
  void SetUp() override {
    AnalysisDicFixture::SetUp();
    ASSERT_EQ(1, engine_.AllocateMemory());
    engine_.pKanaString = engine_.KanaString;
    engine_.pKanaAttribute = engine_.KanaAttribute;
    engine_.pRomaAdjust = engine_.RomaAdjust;
    analysis_.NakaInit();
  }
  // The composition, one typed unit per code, and a segmentation reset for
  // a run of the call kind.
  void Compose(const std::u16string& kana, short kind) {
    const std::string y = Yomi(kana);
    std::memcpy(engine_.KanaString, y.data(), y.size());
    std::memset(engine_.KanaAttribute, 0, y.size() + 1);
    for (size_t i = 0; i <= y.size(); ++i) engine_.RomaAdjust[i] = static_cast<short>(i);
    engine_.CurKanaLen = static_cast<short>(y.size());
    engine_.SepaYomiEnd = static_cast<short>(y.size());
    engine_.Knblst = engine_.Knyest = 0;
    engine_.m_nSepKind = kind;
    analysis_.sepainit(0, 0, 0);
  }
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_ANALYSIS_DIC_FIXTURE_H
