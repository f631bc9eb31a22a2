/*
 * Checks the state the conversion engine keeps between calls: its growing candidate buffers, the
 * guarded work buffer, the shared data block and the settings derived from it. Learned widths
 * travel both ways, from the block into the engine's fields with VarAzCommonData2CeData and back
 * with CeData2VarAzCommonData, and the Updated flags tell whether something changed. InitKoho has
 * to run before the candidate buffers are used, and AllocateMemory before the work arrays are. The
 * remaining tests read proofreading modes, clause states and the date format list through their
 * accessors.
 */
#include "ce/convert_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "ce/abbrev_delete_word.h"

namespace {

TEST(ConvertEngineTest, ConstructorDefaults) {
  CConvertEngine ce(nullptr);
  EXPECT_EQ(ce.BigBufAllocated, 0);
  EXPECT_EQ(ce.KohoTable, nullptr);
  EXPECT_EQ(ce.KohoBuf, nullptr);
  EXPECT_EQ(ce.AddrOutputMode, 2);
  EXPECT_EQ(ce.BunmyakuTransMode, 1);
  EXPECT_EQ(ce.ExpressionDisabled[0], -1);
  EXPECT_EQ(ce.FormerKanaKeys[0], 0xCB);
  EXPECT_EQ(ce.FormerKanaKeys[4], 0xCA);
  // Fatal on failure, because the next line dereferences the pointer.
  ASSERT_NE(ce.CommonData, nullptr);
  EXPECT_EQ(ce.CommonData->Updated, 0u);
  S_VARAZ_DATEFORMATLIST list;
  ce.GetDateFormatList(&list);
  EXPECT_EQ(list.Count, 1u);
  EXPECT_EQ(list.Format[0], 0x4FF00u);
  EXPECT_EQ(list.Format[1], 0u);
  EXPECT_EQ(ce.GetKouseiMode(), 1);
}

TEST(ConvertEngineTest, CandidateTableGrowsInStepsOf32UpTo400) {
  CConvertEngine ce(nullptr);
  ASSERT_EQ(ce.InitKoho(), 1);
  ASSERT_EQ(ce.GetKohoTableMax(), 32);

  const unsigned char data[] = {1, 2, 3};
  // Row 5 lies within the first 32 rows, so it exists before the first growth and has to survive
  // each later one. Its BunData points to data of its own, which must come along too.
  ce.KohoTable[5].clear();
  ce.KohoTable[5].TangoNo = 1234;
  ce.KohoTable[5].BunData.SetData(3, data);

  struct Case {
    int request;
    int result;
    int capacity;
  };
  // The request works like an index that must fit, so 31 stays within 32 rows while 32 needs 64.
  // For 399 the next step would be 416, which is cut to 400. A request of exactly 400 is still
  // accepted, and 401 is refused without changing the capacity.
  const Case cases[] = {{31, 1, 32},   {32, 1, 64},   {63, 1, 64},  {64, 1, 96},
                        {399, 1, 400}, {400, 1, 400}, {401, 0, 400}};
  for (const Case& c : cases) {
    // The rows build on each other: the capacity left by one request is the starting point of the
    // next, so their order matters.
    EXPECT_EQ(ce.ResizeKohoTable(c.request), c.result) << "request " << c.request;
    EXPECT_EQ(ce.GetKohoTableMax(), c.capacity) << "request " << c.request;
  }
  // The table has grown three times by now, to 64, 96 and 400 rows.
  EXPECT_EQ(ce.KohoTable[5].TangoNo, 1234u) << "rows keep their contents";
  ASSERT_EQ(ce.KohoTable[5].BunData.DataLen, 3);
  EXPECT_EQ(ce.KohoTable[5].BunData.pData[2], 3);

  ASSERT_EQ(ce.InitKoho(), 1);
  EXPECT_EQ(ce.GetKohoTableMax(), 32) << "InitKoho shrinks back";
}

TEST(ConvertEngineTest, CandidateBufferGrowsInStepsOf1024UpTo30720) {
  CConvertEngine ce(nullptr);
  ASSERT_EQ(ce.InitKoho(), 1);
  ASSERT_EQ(ce.GetKohoBufMax(), 1024);
  // Four bytes, so that the terminator is stored as well and the string comparison further down
  // has an end.
  std::memcpy(ce.KohoBuf, "abc", 4);

  struct Case {
    int request;
    int result;
    int capacity;
  };
  // A request equal to the capacity already grows the buffer, so 1024 leads to 2048, and 3000 is
  // rounded up to 3072. The limit of 30720 is thirty steps and is itself accepted, while one byte
  // more is refused and leaves the capacity alone.
  const Case cases[] = {
      {1023, 1, 1024}, {1024, 1, 2048}, {3000, 1, 3072}, {30720, 1, 30720}, {30721, 0, 30720}};
  for (const Case& c : cases) {
    EXPECT_EQ(ce.ResizeKohoBuf(c.request), c.result) << "request " << c.request;
    EXPECT_EQ(ce.GetKohoBufMax(), c.capacity) << "request " << c.request;
  }
  EXPECT_STREQ(reinterpret_cast<const char*>(ce.KohoBuf), "abc");
  ce.KohoBuf[30720 + 63] = 1;  // the slack behind the nominal size exists

  // Switched on so that InitKoho can be seen to reset it together with the size.
  ce.SetKohoExtendMode(1);
  ASSERT_EQ(ce.InitKoho(), 1);
  EXPECT_EQ(ce.GetKohoBufMax(), 1024);
  EXPECT_EQ(ce.GetKohoExtendMode(), 0);
}

TEST(ConvertEngineTest, WorkBufferAndOverrunCheck) {
  CConvertEngine ce(nullptr);
  // The number has a high byte, so the fill value 0x05 shows that just the low byte is used.
  ce.SysDicFileNo = 0x105;
  ASSERT_EQ(ce.AllocateMemory(), 1);
  EXPECT_EQ(ce.BigBufAllocated, 1);
  // Both names lead into one array, with KanaString starting 60 elements in. Writing before
  // KanaString therefore reaches valid elements, and an index into it is 60 less than the index
  // reported for the whole array.
  EXPECT_EQ(ce.KanaString, ce.PreKanaString + 60);
  EXPECT_EQ(ce.RomaAdjust, ce.PreRomaAdjust + 60);
  EXPECT_EQ(ce.bunGakuTblDic[0], 0x05) << "filled with the system dictionary's low byte";
  EXPECT_EQ(ce.bunGakuTblDic[99], 0x05);
  EXPECT_EQ(ce.bunGakuTblDic[100], 0) << "guard";

  testing::internal::CaptureStderr();
  EXPECT_EQ(ce.CheckOverrun(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  // Three different arrays get one value each in the element behind their last valid one.
  // CheckOverrun returns the number of arrays hit, here 3, and prints the index in hexadecimal:
  // 101 is 0x65 and 261 is 0x105.
  ce.KanaStopTbl[101] = 7;  // one past the 101 boundaries
  ce.WordInfo[101].TangoNo = 1;
  ce.KanaString[201] = 'x';  // 60 + 201 = 261: the first guard byte
  testing::internal::CaptureStderr();
  EXPECT_EQ(ce.CheckOverrun(), 3);
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("+++ OVERRUN at KanaStopTbl[0x65] +++"), std::string::npos) << report;
  EXPECT_NE(report.find("+++ OVERRUN at WordInfo[0x65] +++"), std::string::npos) << report;
  EXPECT_NE(report.find("+++ OVERRUN at PreKanaString or KanaString[0x105] +++"), std::string::npos)
      << report;

  ASSERT_EQ(ce.AllocateMemory(), 1) << "a new work buffer is clean again";
  testing::internal::CaptureStderr();
  EXPECT_EQ(ce.CheckOverrun(), 0);
  // The captured text is dropped, but the call is still needed, since GoogleTest allows just one
  // open capture of stderr at a time.
  testing::internal::GetCapturedStderr();
}

TEST(ConvertEngineTest, CommonBlockCopiesAndLearningPart) {
  CConvertEngine ce(nullptr);
  S_VARAZ_COMMONDATA block = {};
  block.ZnhnLrnData = 0x10201;
  block.AbbrevDelete[0] = 0x12;
  block.AddrOutputLearned = 1;
  ce.SetVarAzCommonData(&block);
  EXPECT_EQ(ce.CommonData->ZnhnLrnData, 0x10201u);

  // The cast picks the overload, because the function also accepts a CAbbrevDeleteWord pointer and
  // a bare nullptr would fit both.
  ce.SetVarAzCommonData(static_cast<const S_VARAZ_COMMONDATA*>(nullptr));
  // The value -1 is no readable address, so it must be recognised by comparison before the block
  // is touched.
  ce.SetVarAzCommonData(reinterpret_cast<const S_VARAZ_COMMONDATA*>(intptr_t{-1}));
  EXPECT_EQ(ce.CommonData->ZnhnLrnData, 0x10201u) << "null and -1 change nothing";

  S_VARAZ_COMMONDATA session = {};
  ce.CommonData->Updated = 1;
  ce.SyncVarAzCommonGakuData(&session);
  EXPECT_EQ(session.ZnhnLrnData, 0x10201u);
  EXPECT_EQ(session.AddrOutputLearned, 1);
  EXPECT_EQ(session.Updated, 1u);
  EXPECT_EQ(session.AbbrevDelete[0], 0) << "the delete list is not part of learning";
  EXPECT_EQ(ce.CommonDataUpdated, 1);

  CAbbrevDeleteWord list(&ce);
  ASSERT_EQ(list.AddAbbrevDeleteWord(u"語", 1), 1);
  // Cleared so that the flag checked below can come from the delete-list overload alone.
  ce.CommonData->Updated = 0;
  ce.SetVarAzCommonData(&list);
  EXPECT_EQ(ce.CommonData->Updated, 1u);
  EXPECT_EQ(std::memcmp(ce.CommonData->AbbrevDelete, list.GetData(), 1024), 0);
  S_VARAZ_COMMONDATA session2 = {};
  // The learning sync above has set this flag, so it is cleared to show that the delete-list sync
  // sets it by itself.
  ce.CommonDataUpdated = 0;
  ce.SyncVarAzCommonAbbrevDelData(&session2);
  EXPECT_EQ(std::memcmp(session2.AbbrevDelete, list.GetData(), 1024), 0);
  EXPECT_EQ(session2.ZnhnLrnData, 0u);
  EXPECT_EQ(ce.CommonDataUpdated, 1);
}

// An engine with width unification on and learning in all three groups, as
// a session starts.
void SessionWidthSettings(CConvertEngine* ce) {
  ce->ZnhnHykMode = 1;
  ce->ZnhnHykType = 0x40404;
  ce->ZnhnLrnData = 0x20102;
  std::strcpy(reinterpret_cast<char*>(ce->ZnhnLrnKigo), "!-/");
  ce->ZnhnLrnAnkType = 3;
}

TEST(ConvertEngineTest, LearnedDataFromTheBlock) {
  CConvertEngine ce(nullptr);
  SessionWidthSettings(&ce);
  // The helper sets type 3. It is lowered to 0 here because the raise to 1 would not show
  // otherwise.
  ce.ZnhnLrnAnkType = 0;
  ce.ZnhnLrnAnkType2 = 6;
  S_VARAZ_COMMONDATA block = {};
  block.ZnhnLrnData = 0x10301;  // digits half width, alphabet 3 (both bits), katakana half
  // The question mark is not among the engine's learning symbols "!-/", so it must be dropped,
  // while the slash, which the block does not name, goes to the other list.
  std::strcpy(reinterpret_cast<char*>(block.ZnhnLrnKigo), "-?!");
  block.AddrOutputLearned = 1;
  ce.SetVarAzCommonData(&block);

  // The groups are taken over one by one: starting from 0x20102, digits become 1, the alphabet
  // keeps its 1 because 3 is no valid choice, and katakana becomes 1, which gives 0x10101.
  ce.VarAzCommonData2CeData();
  EXPECT_EQ(ce.ZnhnLrnData, 0x10101u) << "a learned value of 3 is ignored";
  EXPECT_STREQ(reinterpret_cast<char*>(ce.ZnhnLrnKigoLearned), "!-")
      << "only learning symbols, sorted";
  EXPECT_STREQ(reinterpret_cast<char*>(ce.ZnhnLrnKigoOther), "/");
  EXPECT_EQ(ce.ZnhnUnityType, 0x10101u);
  EXPECT_EQ(ce.ZnhnLrnAnkType, 1) << "half-width digits raise type 0";
  EXPECT_EQ(ce.ZnhnLrnAnkType2, 7);
  EXPECT_EQ(ce.AddrOutputLearned, 1);

  // A learned-symbol string of 41 characters is ignored.
  std::memset(block.ZnhnLrnKigo, '/', 41);
  block.ZnhnLrnKigo[41] = 0;
  // The list from the first block must survive, so the length has to be checked before the old
  // symbols are cleared.
  ce.SetVarAzCommonData(&block);
  ce.VarAzCommonData2CeData();
  EXPECT_STREQ(reinterpret_cast<char*>(ce.ZnhnLrnKigoLearned), "!-");
}

TEST(ConvertEngineTest, LearnedDataIntoTheBlock) {
  CConvertEngine ce(nullptr);
  SessionWidthSettings(&ce);
  ce.ZnhnLrnData = 0x10201;
  std::strcpy(reinterpret_cast<char*>(ce.ZnhnLrnKigoLearned), "-");
  ce.AddrOutputLearned = 1;
  ce.CeData2VarAzCommonData();
  EXPECT_EQ(ce.CommonData->ZnhnLrnData, 0x10201u);
  EXPECT_STREQ(reinterpret_cast<char*>(ce.CommonData->ZnhnLrnKigo), "-");
  EXPECT_EQ(ce.CommonData->AddrOutputLearned, 1);
  EXPECT_EQ(ce.CommonData->Updated, 1u);

  // With unification off only the address choice travels.
  CConvertEngine off(nullptr);
  off.AddrOutputLearned = 0;
  off.CeData2VarAzCommonData();
  EXPECT_EQ(off.CommonData->Updated, 0u) << "nothing differs, nothing changed";
}

TEST(ConvertEngineTest, SymbolListsAndForgetting) {
  CConvertEngine ce(nullptr);
  SessionWidthSettings(&ce);
  std::strcpy(reinterpret_cast<char*>(ce.ZnhnLrnKigoLearned), "-!");
  ce.SetZnhnLrnKigoTypeData();
  EXPECT_STREQ(reinterpret_cast<char*>(ce.ZnhnLrnKigoLearned), "!-");
  EXPECT_STREQ(reinterpret_cast<char*>(ce.ZnhnLrnKigoOther), "/");

  // Learned values that differ from the start values, so that clearLearnData has something to
  // undo. Afterwards the widths are back at 0x20102, the learned list is empty and the three
  // symbols are in the other list.
  ce.ZnhnLrnData = 0x10201;
  ce.ZnhnLrnAnkType2 = 5;
  ce.clearLearnData();
  EXPECT_EQ(ce.ZnhnLrnData, 0x20102u);
  EXPECT_EQ(ce.ZnhnLrnAnkType, 3);
  EXPECT_EQ(ce.ZnhnLrnAnkType2, 0);
  EXPECT_STREQ(reinterpret_cast<char*>(ce.ZnhnLrnKigoLearned), "");
  EXPECT_STREQ(reinterpret_cast<char*>(ce.ZnhnLrnKigoOther), "!-/");
}

TEST(ConvertEngineTest, UnityTypeFollowsTheAddModes) {
  struct Case {
    DWORD hykMode;
    DWORD addMode;
    DWORD unity;
  };
  // A stopped group loses its byte in the result: add mode 0x300 turns 0x20102 into 0x20002, and
  // 0x30000 turns it into 0x00102.
  const Case cases[] = {
      {1, 0, 0x20102},     {1, 0x1, 0x20100},                 // katakana: either bit stops it
      {1, 0x100, 0x20102},                                    // alphabet: only both bits stop it
      {1, 0x300, 0x20002}, {1, 0x30000, 0x00102}, {2, 0, 0},  // only mode 1 derives a type
  };
  for (const Case& c : cases) {
    // A new engine for each row keeps a type derived earlier from passing for the result of this
    // one.
    CConvertEngine ce(nullptr);
    SessionWidthSettings(&ce);
    ce.ZnhnHykMode = c.hykMode;
    ce.KohoZnhnAddMode = c.addMode;
    ce.SetZnhnLrnUnityType();
    EXPECT_EQ(ce.ZnhnUnityType, c.unity) << std::hex << "add mode " << c.addMode;
  }
}

TEST(ConvertEngineTest, ProofReadingGetters) {
  CConvertEngine ce(nullptr);
  ce.ExpressionStyle = 4096;
  EXPECT_EQ(ce.GetKouseiRanukiMode(), 1) << "colloquial keeps dropped-ra checks";
  EXPECT_EQ(ce.GetKouseiJosiType(), 0) << "particles only in the standard grammar";
  // This is 4096 plus 4, and the added bit is enough to switch the dropped-ra check off.
  ce.ExpressionStyle = 4100;
  EXPECT_EQ(ce.GetKouseiRanukiMode(), 0);
  ce.ExpressionStyle = 8192;
  EXPECT_EQ(ce.GetKouseiKanaMode(), 0);
  ce.ExpressionStyle = 0;
  EXPECT_EQ(ce.GetKouseiKanaMode(), 1);
  ce.HenMode = 1;
  EXPECT_EQ(ce.GetDecCorrectMode(), 0);
  EXPECT_EQ(ce.GetKouseiDouongoSitekiMode(), 0);
  EXPECT_EQ(ce.GetKouseiEnvDepCharMode(), 2) << "mode 8 means: the platform default";
  ce.KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR, 4);
  EXPECT_EQ(ce.GetKouseiEnvDepCharMode(), 4);

  delete ce.KouseiMode;
  // Set to null right after the delete, since the getters below test the pointer and would
  // otherwise read a freed object. Without the object they fall back to fixed values.
  ce.KouseiMode = nullptr;
  EXPECT_EQ(ce.GetKouseiPrintStandardMode(), 1);
  EXPECT_EQ(ce.GetKouseiEnvDepCharKind(), 1);
  EXPECT_EQ(ce.GetKouseiEnvDepCharMode(), 2);
  EXPECT_EQ(ce.GetKouseiMode(), 0);
}

TEST(ConvertEngineTest, CatConcludedClauses) {
  CConvertEngine ce(nullptr);
  ASSERT_EQ(ce.AllocateMemory(), 1);
  // The two counts add up to three clauses, so indexes 0 to 2 are valid. The tables are filled for
  // index 3 as well, to show that the range check is made on the count and not on the table
  // contents.
  ce.PreBunsetuNum = 1;
  ce.CurBunsetuNum = 2;
  ce.CatStatetbl[0] = 0x01;
  ce.CatPostbl[0] = 0x04;
  ce.CatStatetbl[1] = 0x22;  // settled, but bit 0x20 refuses it
  ce.CatPostbl[1] = 0x01;
  ce.CatStatetbl[2] = 0x03;
  ce.CatPostbl[2] = 0x01;
  ce.CatStatetbl[3] = 0x01;
  ce.CatPostbl[3] = 0x01;
  EXPECT_EQ(ce.IsCatConcludedBunsetu(0), 1);
  EXPECT_EQ(ce.IsCatConcludedBunsetu(1), 0);
  EXPECT_EQ(ce.IsCatConcludedBunsetu(2), 0);
  EXPECT_EQ(ce.IsCatConcludedBunsetu(3), 0) << "the total clause count is past the end";
  EXPECT_EQ(ce.IsCatConcludedBunsetu(-1), 0);
}

TEST(ConvertEngineTest, DateFormatList) {
  CConvertEngine ce(nullptr);
  S_VARAZ_DATEFORMATLIST in = {};
  in.Count = 2;
  in.Format[1] = 0x10203;
  ce.SetDateFormatList(&in);
  // Null must leave the list set just before in place.
  ce.SetDateFormatList(nullptr);
  S_VARAZ_DATEFORMATLIST out = {};
  ce.GetDateFormatList(&out);
  EXPECT_EQ(out.Count, 2u);
  EXPECT_EQ(out.Format[1], 0x10203u);
  // There is nothing to compare here: the call passes if it returns without writing through the
  // null pointer.
  ce.GetDateFormatList(nullptr);
}

}  // namespace
