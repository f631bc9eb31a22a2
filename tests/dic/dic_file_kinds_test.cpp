// The forward-match, mode-dependent and null dictionary files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_file_fwd_match.h"
#include "dic/dic_file_mode_depend.h"
#include "dic/dic_file_null.h"
#include "dic/dic_file_user_fwd_match.h"
#include "dic/dic_resource.h"
#include "dic_file_support.h"

namespace {

using Bytes = std::vector<BYTE>;
// The pointer is good only while the string lives. Called on a temporary path it lasts until the
// end of the full expression, long enough for the call it is passed to.
const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

class DicKindsTest : public quibtest::DicFileFixture {
 protected:
  template <typename File>
  void Create(File& file, const std::string& name, const char* comment) {
    // Name and access mode have to be set before the file is created, and the closing call at the
    // end completes it so that other objects can open it.
    ASSERT_EQ(1, file.SetFileName(B(Path(name))));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.Create());
    std::u16string copyright = u"(c)";
    ASSERT_EQ(
        1, file.WriteNewFile(reinterpret_cast<const BYTE*>(comment), copyright.c_str(), nullptr));
    ASSERT_EQ(1, file.Close());
  }
  // Kind, user flag and the title, copyright and guidance of a file.
  struct Look {
    int kind = 0;
    // 9 is neither of the values expected later, so a flag that was not written shows up.
    DWORD user = 9;
    std::string title;
    std::u16string copyright, guidance;
  };
  Look LookAt(const std::string& name) {
    Look look;
    auto file = File(name, DIC_ACCESS_READ);
    // The file is examined without DicOpen, since a dictionary of this version is refused there
    // and its header could not be looked at otherwise.
    EXPECT_EQ(1, file->CheckQuibDic(&look.kind, nullptr, &look.user, nullptr, nullptr));
    char title[kDicTitleBufferSize] = {};
    EXPECT_EQ(1, file->GetDicTitle(title));
    look.title = title;
    file->Close();
    WCHAR text[kDicGuidanceUnits + 1] = {};
    EXPECT_EQ(1, file->GetDicCopyright(text));
    look.copyright = text;
    EXPECT_EQ(1, file->GetDicGuidance(text));
    look.guidance = text;
    return look;
  }
};

TEST_F(DicKindsTest, NewForwardMatchFilesAreOfVersion10AndOpenOnlyAfterConversion) {
  CDicResource resource;
  {
    CDicFileFwdMatch system(dic_.mng(), 0);
    Create(system, "fwd.dic", "prediction");
    CDicFileUserFwdMatch user(dic_.mng(), 0, kDicVersionStandard);
    Create(user, "userfwd.dic", "ignored");
  }
  Look system = LookAt("fwd.dic");
  EXPECT_EQ(15, system.kind) << "version 10";
  EXPECT_EQ(0u, system.user);
  EXPECT_EQ("prediction", system.title);
  EXPECT_EQ(u"(c)", system.copyright);
  EXPECT_EQ(u"", system.guidance) << "no built-in guidance";
  Look user = LookAt("userfwd.dic");
  EXPECT_EQ(15, user.kind);
  EXPECT_EQ(1u, user.user);
  EXPECT_EQ(reinterpret_cast<const char*>(resource.GetFwdMatchUserDicTopic()), user.title)
      << "the built-in title whatever the comment";
  EXPECT_EQ(u"", user.guidance);

  struct Case {
    const char* name;
    // The struct owns its file object and cannot be copied, so the loop below goes through the
    // cases by reference.
    std::unique_ptr<CDicFile> file;
    const char* path;
  } cases[] = {
      {"system", std::make_unique<CDicFileFwdMatch>(dic_.mng(), 0), "fwd.dic"},
      {"user", std::make_unique<CDicFileUserFwdMatch>(dic_.mng(), 0, kDicVersionStandard),
       "userfwd.dic"},
  };
  for (Case& c : cases) {
    ASSERT_EQ(1, c.file->SetFileName(B(Path(c.path))));
    ASSERT_EQ(1, c.file->SetOpenMode(DIC_ACCESS_READ));
    // Cleared for each file, so the version error must come from this open.
    dSetLastError(0);
    EXPECT_EQ(0, c.file->DicOpen(0)) << c.name;
    EXPECT_EQ(DICERR_WRONG_VERSION, dGetLastError()) << c.name;
  }
  // The header fields of each.
  Bytes bytes = quibtest::ReadBytes(Path("fwd.dic"));
  // Multi-byte header fields are stored high byte first. The field at 48 holds the same 15 that
  // CheckQuibDic reported as the kind.
  EXPECT_EQ(223, Byte2Word_BE(&bytes[768 + 46]));
  EXPECT_EQ(15, Byte2Word_BE(&bytes[768 + 48]));
  bytes = quibtest::ReadBytes(Path("userfwd.dic"));
  EXPECT_EQ(223, Byte2Word_BE(&bytes[768 + 46]));
  EXPECT_EQ(15, Byte2Word_BE(&bytes[768 + 48]));
  // The table list starts at 768 + 128 = 896 with eight bytes for each entry, so entry 3 is read
  // at 920.
  EXPECT_EQ(2304u, Byte2Dword_BE(&bytes[768 + 128 + 8 * 3])) << "the user layout";
}

TEST_F(DicKindsTest, AModeDependentDictionaryKeepsItsModeAcrossOpenAndClose) {
  CreateDic("mode.dic");
  CDicFileModeDepend file(dic_.mng(), 0);
  EXPECT_EQ(0, file.GetMode());
  // Set before the first open, the mode has to outlast two opens and a close, so none of them may
  // reset it.
  file.SetMode(3);
  ASSERT_EQ(1, file.SetFileName(B(Path("mode.dic"))));
  ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, file.DicOpen(0));
  ASSERT_EQ(1, file.DicClose());
  ASSERT_EQ(1, file.DicOpen(0));
  EXPECT_EQ(3, file.GetMode());
  EXPECT_EQ(1, file.IsSystemDic());
}

TEST_F(DicKindsTest, TheNullDictionaryAnswersAsAnEmptyOneAndRefusesWriting) {
  CDicFileNull file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READ));
  EXPECT_EQ(1, file.DicOpen(0));
  EXPECT_FALSE(file.IsOpen()) << "nothing is opened";
  EXPECT_EQ(1, file.CheckDic());
  int kind = 0;
  // The start values differ from the expected answers, so each output must have been written.
  DWORD subKind = 9, user = 9;
  ASSERT_EQ(1, file.CheckQuibDic(&kind, &subKind, &user));
  EXPECT_EQ(20, kind);
  EXPECT_EQ(0u, subKind);
  EXPECT_EQ(1u, user);
  // Each output may be left out; the check still succeeds with none of them.
  EXPECT_EQ(1, file.CheckQuibDic(nullptr, nullptr, nullptr));

  const BYTE reading[] = "\xB1\xB2";
  // The lookups succeed and report nothing found. The 9 makes sure that the zero is written and
  // not left over.
  int found = 9;
  BYTE row[5] = {};
  DWORD flags = 0;
  EXPECT_EQ(1, file.GetHinsi(reading, row, flags, found));
  EXPECT_EQ(0, found);
  found = 9;
  EXPECT_EQ(1, file.GetCont(reading, found, 1));
  EXPECT_EQ(0, found);
  EXPECT_EQ(0, file.SearchKey(reading, 1));
  tagSRCHPAC request = {};
  DWORD options = 0, progress = 0;
  int status = 0;
  EXPECT_EQ(1, file.GetListRecord(&request, options, &progress, status));
  EXPECT_EQ(-1, status);
  // A listing finishes at its first call with status -1 and full progress, so a loop over
  // dictionaries needs no special case here.
  EXPECT_EQ(100u, progress);
  // Status and progress are reset because the first listing already left the values expected from
  // the second.
  status = 0;
  progress = 0;
  EXPECT_EQ(1, file.Search(&request, nullptr, nullptr, options, nullptr, &progress,
                           quibtest::PlainMode(), status, nullptr));
  EXPECT_EQ(-1, status);
  EXPECT_EQ(100u, progress);
  // The text starts non-empty, so an empty title proves that the buffer was written.
  char title[kDicTitleBufferSize] = "x";
  EXPECT_EQ(1, file.GetDicTitle(title));
  EXPECT_STREQ("", title);
  EXPECT_EQ(nullptr, file.GetExcCancel());
  EXPECT_EQ(nullptr, file.GetExcCancel(1));
  tagRECOUT entry = {1, 1, {}};
  EXPECT_EQ(0, file.GetCatCancel(u"a", u"b", 1));
  EXPECT_EQ(0, file.ReviveCatCancel(u"a", u"b", 1));
  EXPECT_EQ(0, file.GetRecCancel(&entry));
  EXPECT_EQ(0, file.ReviveRecCancel(&entry));
  quibtest::TestWord word{"\xB1", u"a", 1};
  tagTANGO t = word.Tango();
  // Deleting and learning report success although there is nothing to change, while the cancel
  // calls above answer 0.
  EXPECT_EQ(1, file.DeleteWord(&t, quibtest::PlainMode()));
  EXPECT_EQ(1, file.LrnKakari(&t));
  // Through the const reference the block count has to be available on a constant object as well.
  const CDicFileNull& constant = file;
  EXPECT_EQ(0, constant.GetBlockKosu());
  EXPECT_EQ(0, file.ConvertDic(nullptr));
  EXPECT_EQ(0, file.SetOldBlockIndex(nullptr, 0));
  EXPECT_EQ(0, file.IsSystemDic());
  EXPECT_EQ(1, file.DicClose());
  EXPECT_EQ(1, file.DicCloseLite());

  // Choosing the mode is accepted. The refusal comes only when the file is opened for writing, and
  // it is reported as a bad argument.
  ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
  dSetLastError(0);
  EXPECT_EQ(0, file.DicOpen(0));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());
}

}  // namespace
