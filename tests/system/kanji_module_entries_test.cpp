// Every entry of the kanji-information module called the way the session
// calls it: through CKseIF's pointer types, from a program apart from the
// module. A clang build with -fsanitize=function stops at an entry defined
// with other parameter types (test.sh's clang stage runs this suite).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "ce/soto/kse_if.h"
#include "quib_test_paths.h"

namespace {

template <typename Fn>
Fn Entry(void* module, const char* name) {
  return reinterpret_cast<Fn>(dlsym(module, name));
}

TEST(KanjiModuleEntries, EachEntryAnswersThroughTheSessionsTypes) {
  void* module = dlopen(QUIB_TEST_KANJIINFO_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, module) << dlerror();
  const auto start = Entry<CKseIF::AccessStartFn>(module, "KanDicAccessStart");
  const auto end = Entry<CKseIF::AccessEndFn>(module, "KanDicAccessEnd");
  const auto kanjiData = Entry<CKseIF::KanjiDataFn>(module, "Get_KanjiDataW");
  const auto busInfo = Entry<CKseIF::BusInfoFn>(module, "Get_BusInfoByUnicodeW");
  const auto kanjiInfo = Entry<CKseIF::KanjiInfoFn>(module, "Get_KanjiInfoW");
  ASSERT_TRUE(start && end && kanjiData && busInfo && kanjiInfo);

  KSE_ACCESS access = {0, nullptr, 0, QUIB_TEST_KANJIINFO_DATA};
  short err = -1;
  ASSERT_EQ(1, start(&access, &err));
  EXPECT_EQ(0, err);
  unsigned short bridge[] = {u'橋', 0};
  unsigned char info[CKseIF::kInfoSize] = {};
  EXPECT_EQ(1, kanjiInfo(bridge, info, &err, nullptr)) << "the information record";
  short count = 0, radicals[CKseIF::kRadicalsMax] = {}, kinds[CKseIF::kRadicalsMax] = {};
  EXPECT_EQ(1, busInfo(bridge, &count, radicals, kinds, &err, nullptr)) << "the radicals";
  EXPECT_EQ(75, radicals[0]);
  unsigned char request[KSE_RADICAL_REQUEST_SIZE] = {75};
  std::u16string out(CKseIF::kRadicalCharsBytes / 2, u'\0');
  EXPECT_EQ(1, kanjiData(request, reinterpret_cast<unsigned short*>(&out[0]), &count, &err, nullptr))
      << "the characters of a radical";
  EXPECT_NE(std::u16string::npos, std::u16string(out.c_str()).find(u'橋'));
  end(&err, nullptr);
  EXPECT_EQ(0, err);
  dlclose(module);
}

}  // namespace
