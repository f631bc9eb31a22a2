/*
 * Calls the engine through its exported functions with records that are mostly filled with a
 * marker, which tells a stored zero from a field nobody touched. A null engine must leave the
 * record alone, while a live one reports a refused code in the error word. The tests also check
 * that a global reading rule is back at its old value after a call, and that a new engine object
 * starts without a manager.
 */
#include "dic/qbde_export.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_dic.h"

namespace {

// A record filled with a marker, so that any write shows.
template <typename T>
T Marked() {
  T record;
  memset(&record, 0xA5, sizeof record);
  return record;
}

template <typename T>
bool Same(const T& a, const T& b) {
  // Raw bytes are compared, so a write to any field shows.
  return memcmp(&a, &b, sizeof a) == 0;
}

TEST(QbdeExport, NullEngineAnswersZeroAndLeavesTheRecordAlone) {
  tagCMNPAC cmn = Marked<tagCMNPAC>();
  tagANLPAC anl = Marked<tagANLPAC>();
  tagUTPAC utl = Marked<tagUTPAC>();
  EXPECT_EQ(QBDE_CallDicCmn(nullptr, 2, &cmn), 0);
  EXPECT_EQ(QBDE_CallDicAnl(nullptr, 257, &anl), 0);
  EXPECT_EQ(QBDE_CallDicUtl(nullptr, 516, &utl), 0);
  EXPECT_TRUE(Same(cmn, Marked<tagCMNPAC>()));
  EXPECT_TRUE(Same(anl, Marked<tagANLPAC>()));
  EXPECT_TRUE(Same(utl, Marked<tagUTPAC>()));
  QBDE_Destruct(nullptr);
}

TEST(QbdeExport, CodesOutsideAFamily) {
  void* engine = QBDE_Construct(nullptr, 0);
  ASSERT_NE(engine, nullptr);
  struct {
    const char* name;
    DWORD code;
  } const cmnCases[] = {{"zero", 0}, {"past the family", 96}, {"an analysis code", 257}};
  for (const auto& c : cmnCases) {
    tagCMNPAC cmn = Marked<tagCMNPAC>();
    EXPECT_EQ(QBDE_CallDicCmn(engine, c.code, &cmn), 0) << c.name;
    EXPECT_EQ(cmn.dwError, 0u) << c.name << ": an unknown common code stores error 0";
  }
  tagANLPAC anl = Marked<tagANLPAC>();
  EXPECT_EQ(QBDE_CallDicAnl(engine, 300, &anl), 0);
  EXPECT_EQ(anl.dwError, 0u);
  // Without a manager a utility command fails with error 0; a code outside
  // the family is no command at all.
  tagUTPAC utl = Marked<tagUTPAC>();
  EXPECT_EQ(QBDE_CallDicUtl(engine, 516, &utl), 0);
  EXPECT_EQ(utl.dwError, 0u);
  // The failure stores its error word but leaves the state field at the marker.
  EXPECT_EQ(utl.lState, Marked<tagUTPAC>().lState);
  QBDE_Destruct(engine);
}

TEST(QbdeExport, EachFamilySetsTheReadingRuleForItsCallOnly) {
  void* engine = QBDE_Construct(nullptr, 0);
  ASSERT_NE(engine, nullptr);
  const int saved = g_bEaseYomiLimitation;
  // Both values are tried, because a family that forces one of them would go unnoticed if the flag
  // already held it.
  for (int before : {0, 1}) {
    g_bEaseYomiLimitation = before;
    tagCMNPAC cmn{};
    tagANLPAC anl{};
    QBDE_CallDicCmn(engine, 2, &cmn);
    EXPECT_EQ(g_bEaseYomiLimitation, before);
    QBDE_CallDicAnl(engine, 257, &anl);
    EXPECT_EQ(g_bEaseYomiLimitation, before);
  }
  g_bEaseYomiLimitation = saved;
  QBDE_Destruct(engine);
}

TEST(QbdeExport, EngineObjectsAreIndependent) {
  // A made-up address that is only stored and compared; calling through it would crash.
  NSIO_MNG* mng = reinterpret_cast<NSIO_MNG*>(0x1000);
  auto* first = static_cast<CQuibDic*>(QBDE_Construct(mng, 7));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetManager(), nullptr);
  QBDE_Destruct(first);
  // The first engine is gone by now, so this one may get the same memory and must still start
  // clear.
  auto* second = static_cast<CQuibDic*>(QBDE_Construct(mng, 7));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetManager(), nullptr);
  EXPECT_EQ(second->GetMng(), mng);
  EXPECT_EQ(second->GetFlag(), 7u);
  QBDE_Destruct(second);
}

}  // namespace
