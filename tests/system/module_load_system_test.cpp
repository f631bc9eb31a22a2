// The session's handle on the dictionary engine, through the development
// host over the small dictionary: conversions reach the engine without
// loading its library again, and a session that ends gives its load back,
// so the next session loads it anew and converts the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/convert_session.h"
#include "host/quibhost.h"
#include "support/module_load_counter.h"
#include "system/host_on_own_folders.h"

namespace {

using quibhost_test::TempDir;

class ModuleLoadSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { quibhost_test::HostWithEmptyUserDic(dir_, &host_); }
  std::unique_ptr<quibhost::ConvertSession> Open() {
    auto session = std::make_unique<quibhost::ConvertSession>(host_);
    std::string error;
    quibhost::SessionDictionaries dictionaries{{dir_.File("systemdic/quib20_small.dic")},
                                               dir_.File("users/user.dic")};
    EXPECT_TRUE(session->Open(dictionaries, &error)) << error;
    return session;
  }
  std::u16string Converted(quibhost::ConvertSession& session, const std::string& kana) {
    quibhost::Conversion out;
    std::string error;
    std::vector<std::string> notes;
    EXPECT_TRUE(session.ConvertLine(kana, 3, &out, &error, &notes)) << error;
    return out.text;
  }

  TempDir dir_;
  quibhost::Host host_;
};

TEST_F(ModuleLoadSystemTest, ConversionsKeepTheEngineLoadedAndANewSessionLoadsItAgain) {
  quibtest::ModuleLoadCounter counter(host_.FuncTable());
  auto session = Open();
  ASSERT_FALSE(HasFailure());
  const int opened = counter.Loads("quibx3de.so");
  EXPECT_EQ(1, opened) << "the session's handle loads the engine once";

  const std::u16string first = Converted(*session, "がっこうにいく");
  EXPECT_EQ(u"学校に行く", first);
  EXPECT_EQ(u"汽車と電車", Converted(*session, "きしゃとでんしゃ"));
  EXPECT_EQ(opened, counter.Loads("quibx3de.so")) << "no conversion loads the engine again";
  EXPECT_EQ(0, counter.Releases("quibx3de.so"));

  session.reset();
  EXPECT_EQ(1, counter.Releases("quibx3de.so")) << "the ended session gave its load back";

  session = Open();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(first, Converted(*session, "がっこうにいく"));
  EXPECT_EQ(2, counter.Loads("quibx3de.so"));
  session.reset();
  EXPECT_EQ(2, counter.Releases("quibx3de.so"));
}

}  // namespace
