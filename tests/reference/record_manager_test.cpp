// The record manager module, loaded by path as the record/index engine
// loads it, over small files the tests make: key and physical order,
// positions, changes, errors, a change that cannot be written, and damaged
// files that must not open.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "modules/api/recordmgr_api.h"
#include "support/record_manager.h"
#include "support/test_files.h"
#include "quib_test_paths.h"

namespace {

using namespace recordmgr;

const std::string kModule = std::string(QUIB_TEST_LIB_DIR) + "/quibrecordmgr.so";

using Rm = quibtest::RecordManager;

// A record of the test files: a text key of 8 bytes (duplicates allowed),
// an integer key of 4 bytes (unique), then varying text.
constexpr int kFixed = 12;
std::string Rec(const std::string& name, uint32_t number, const std::string& tail = "") {
  std::string r(kFixed, '\0');
  std::memcpy(&r[0], name.data(), std::min<size_t>(name.size(), 8));
  for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return r + tail;
}
std::string Name(const std::string& record) { return std::string(record.c_str()); }

class RecordManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, module_) << dlerror();
    ASSERT_TRUE(rm_.Bind(module_));
  }
  void TearDown() override {
    if (module_) dlclose(module_);
  }

  // Makes the test file with the records given, in that order.
  void Make(const std::string& path, const std::vector<std::string>& records,
            const char* word = nullptr) {
    uint8_t file[kFileDescSize] = {kFixed, 0, 0, 8, 2, 0};
    file[10] = static_cast<uint8_t>(kFileVaryingLength);
    uint8_t keys[2 * kKeyDescSize] = {};
    keys[0] = 1, keys[2] = 8, keys[4] = kKeyDuplicates;
    keys[16] = 9, keys[18] = 4, keys[21] = kKeyTyped >> 8, keys[26] = kTypeInteger;
    ASSERT_EQ(0, rm_.Create2(path.c_str(), file, 2, keys, word, kCreateKeep, 2)) << rm_.Error();
    const short h = rm_.Open2(path.c_str(), word, kModeBuild, 500, 2);
    ASSERT_GT(h, 0) << rm_.Error();
    for (const std::string& r : records) {
      ASSERT_EQ(0, rm_.Insert(h, r.data(), static_cast<int>(r.size()), 0)) << rm_.Error();
    }
    ASSERT_EQ(0, rm_.Close(h));
  }
  // A read's record (empty with the error noted when it fails).
  std::string Got(int rc, const char* buffer, int length) {
    last_ = rc == 0 ? 0 : rm_.Error();
    return rc == 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
  }
  std::string Get(short h, int op, const std::string& key = "", int keyNumber = 0) {
    char buffer[64] = {};
    int length = sizeof buffer;
    std::string k = key;
    k.resize(255, '\0');
    return Got(rm_.Get(h, buffer, &length, op, k.data(), keyNumber, 0), buffer, length);
  }
  std::string Step(short h, int op) {
    char buffer[64] = {};
    int length = sizeof buffer;
    return Got(rm_.Step(h, buffer, &length, op, 0), buffer, length);
  }
  int32_t Position(short h) {
    int32_t p = 0;
    return rm_.GetPosition(h, &p) == 0 ? p : -rm_.Error();
  }
  uint32_t Count(short h) {
    uint8_t stat[kStatSize] = {};
    uint8_t extra[kStatSize];
    int length = 0;
    EXPECT_EQ(0, rm_.Stat(h, stat, &length, extra));
    return static_cast<uint32_t>(stat[6] | stat[7] << 8 | stat[8] << 16 | stat[9] << 24);
  }

  void* module_ = nullptr;
  Rm rm_ = {};
  int last_ = 0;
  quibtest::TempDir dir_;
};

TEST_F(RecordManagerTest, KeyOrderPhysicalOrderAndPositions) {
  const std::string path = dir_.File("t.rec");
  Make(path, {Rec("pear", 3), Rec("Apple", 1), Rec("fig", 2), Rec("apple", 4, "tail")});
  const short h = rm_.Open2(path.c_str(), nullptr, kModeRead, 500, 2);
  ASSERT_GT(h, 0);
  EXPECT_EQ(4u, Count(h));

  // Text keys compare without the case of letters; equal values in
  // position order.
  EXPECT_EQ("Apple", Name(Get(h, kGetFirst)));
  EXPECT_EQ(2, Position(h));
  const char* const ascending[] = {"apple", "fig", "pear"};
  for (const char* name : ascending) EXPECT_EQ(name, Name(Get(h, kGetNext)));
  EXPECT_EQ("", Get(h, kGetNext));
  EXPECT_EQ(kErrEnd, last_);
  EXPECT_EQ("pear", Name(Get(h, kGetLast)));
  EXPECT_EQ("fig", Name(Get(h, kGetPrevious)));

  const struct {
    int op;
    const char* key;
    const char* found;  // "" = none
    int error;
  } searches[] = {
      {kGetEqual, "APPLE", "Apple", 0},   {kGetEqual, "kiwi", "", kErrNoRecord},
      {kGetGreaterOrEqual, "b", "fig", 0}, {kGetGreaterOrEqual, "fig", "fig", 0},
      {kGetGreater, "fig", "pear", 0},     {kGetGreater, "apple", "fig", 0},
      {kGetGreater, "zzz", "", kErrEnd},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(std::to_string(s.op) + " " + s.key);
    EXPECT_EQ(s.found, Name(Get(h, s.op, s.key)));
    EXPECT_EQ(s.error, last_);
  }

  // The integer key: its own order, stepping from the record found.
  const std::string two("\x02\0\0\0", 4);
  EXPECT_EQ("fig", Name(Get(h, kGetEqual, two, 1)));
  EXPECT_EQ("pear", Name(Get(h, kGetNext, "", 1)));
  EXPECT_EQ("apple", Name(Get(h, kGetNext, "", 1)));
  EXPECT_EQ("", Get(h, kGetFirst, "", 2));
  EXPECT_EQ(kErrKeyNumber, last_);

  // Physical order is insertion order; positions count from 1.
  EXPECT_EQ("pear", Name(Step(h, kStepFirst)));
  EXPECT_EQ(1, Position(h));
  for (const char* name : {"Apple", "fig", "apple"}) EXPECT_EQ(name, Name(Step(h, kStepNext)));
  EXPECT_EQ("", Step(h, kStepNext));
  EXPECT_EQ(kErrEnd, last_);

  // A direct read by position, and a short buffer: what fits, error 22,
  // positioned all the same.
  char buffer[kFixed + 4] = {};
  int length = sizeof buffer;
  EXPECT_EQ(0, rm_.GetDirect(h, buffer, &length, 3, 0, 0));
  EXPECT_EQ("fig", Name(std::string(buffer, length)));
  EXPECT_EQ(-1, rm_.GetDirect(h, buffer, &length, 9, 0, 0));
  EXPECT_EQ(kErrNoRecord, rm_.Error());
  length = 4;
  EXPECT_EQ(-1, rm_.GetDirect(h, buffer, &length, 4, 0, 0));
  EXPECT_EQ(kErrShort, rm_.Error());
  EXPECT_EQ(4, length);
  EXPECT_EQ(4, Position(h));
  EXPECT_EQ("fig", Name(Get(h, kGetNext))) << "key order goes on from the record read";

  // Changes through a handle opened for reading are refused.
  const std::string r = Rec("kiwi", 9);
  EXPECT_EQ(-1, rm_.Insert(h, r.data(), static_cast<int>(r.size()), 0));
  EXPECT_EQ(kErrReadOnly, rm_.Error());
  EXPECT_EQ(0, rm_.Close(h));
}

TEST_F(RecordManagerTest, ChangesAreWrittenAndKeptInOrder) {
  const std::string path = dir_.File("t.rec");
  Make(path, {Rec("pear", 3), Rec("fig", 2)});
  short h = rm_.Open2(path.c_str(), "any", kModeUpdate, 500, 2);
  ASSERT_GT(h, 0);
  // A unique key's value cannot be taken twice.
  std::string r = Rec("kiwi", 2);
  EXPECT_EQ(-1, rm_.Insert(h, r.data(), static_cast<int>(r.size()), 0));
  EXPECT_EQ(kErrDuplicate, rm_.Error());
  // A record shorter than the fixed part holds no keys.
  EXPECT_EQ(-1, rm_.Insert(h, r.data(), kFixed - 1, 0));
  EXPECT_EQ(kErrArgument, rm_.Error());
  r = Rec("kiwi", 7, "more");
  ASSERT_EQ(0, rm_.Insert(h, r.data(), static_cast<int>(r.size()), 0));
  EXPECT_EQ(3, Position(h)) << "the inserted record is current";
  // An update moves the record in key order; a delete leaves none current.
  EXPECT_EQ("pear", Name(Get(h, kGetEqual, "pear")));
  r = Rec("date", 3);
  ASSERT_EQ(0, rm_.Update(h, r.data(), static_cast<int>(r.size()), 0));
  EXPECT_EQ("date", Name(Get(h, kGetFirst)));
  EXPECT_EQ("fig", Name(Get(h, kGetNext)));
  ASSERT_EQ(0, rm_.Delete(h));
  EXPECT_EQ(-kErrNoCurrent, Position(h));
  EXPECT_EQ(-1, rm_.Delete(h));
  EXPECT_EQ(kErrNoCurrent, rm_.Error());
  ASSERT_EQ(0, rm_.Close(h));

  // Everything was written: a new open reads it, and positions go on.
  h = rm_.Open2(path.c_str(), nullptr, kModeUpdate, 500, 2);
  ASSERT_GT(h, 0);
  EXPECT_EQ(2u, Count(h));
  EXPECT_EQ("date", Name(Step(h, kStepFirst)));
  EXPECT_EQ("kiwi", Name(Step(h, kStepNext)));
  r = Rec("lime", 8);
  ASSERT_EQ(0, rm_.Insert(h, r.data(), static_cast<int>(r.size()), 0));
  EXPECT_EQ(4, Position(h));
  ASSERT_EQ(0, rm_.Close(h));
}

TEST_F(RecordManagerTest, ErrorsOfFilesWordsAndHandles) {
  const std::string path = dir_.File("t.rec");
  EXPECT_EQ(-1, rm_.Open2(path.c_str(), nullptr, kModeRead, 500, 2));
  EXPECT_EQ(kErrNoFile, rm_.Error());
  Make(path, {Rec("fig", 2)}, "Word");
  EXPECT_EQ(std::string::npos, quibtest::ReadText(path).find("Word")) << "no word in the clear";
  EXPECT_EQ(-1, rm_.Open2(path.c_str(), "Other", kModeRead, 500, 2));
  EXPECT_EQ(kErrWord, rm_.Error());
  EXPECT_EQ(-1, rm_.Open2(path.c_str(), nullptr, kModeRead, 500, 2));
  EXPECT_EQ(kErrWord, rm_.Error());
  const short h = rm_.Open2(path.c_str(), "Word", kModeRead, 500, 2);
  ASSERT_GT(h, 0);
  // An open file is neither made again nor dropped.
  uint8_t file[kFileDescSize] = {kFixed, 0, 0, 8, 1, 0};
  uint8_t key[kKeyDescSize] = {1, 0, 8, 0};
  EXPECT_EQ(-1, rm_.Create2(path.c_str(), file, 1, key, nullptr, kCreateReplace, 2));
  EXPECT_EQ(kErrInUse, rm_.Error());
  EXPECT_EQ(-1, rm_.Drop2(path.c_str(), "Word", 2));
  EXPECT_EQ(kErrInUse, rm_.Error());
  EXPECT_EQ(0, rm_.Close(h));
  EXPECT_EQ(-1, rm_.Close(h));
  EXPECT_EQ(kErrHandle, rm_.Error());
  EXPECT_EQ(-1, rm_.Create2(path.c_str(), file, 1, key, nullptr, kCreateKeep, 2));
  EXPECT_EQ(kErrExists, rm_.Error());
  // A key beyond the fixed part is no key.
  key[2] = kFixed + 1;
  EXPECT_EQ(-1, rm_.Create2(dir_.File("u.rec").c_str(), file, 1, key, nullptr, kCreateKeep, 2));
  EXPECT_EQ(kErrArgument, rm_.Error());
  EXPECT_EQ(-1, rm_.Drop2(path.c_str(), "Other", 2));
  EXPECT_EQ(kErrWord, rm_.Error());
  EXPECT_EQ(0, rm_.Drop2(path.c_str(), "Word", 2));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(-1, rm_.Drop2(path.c_str(), "Word", 2));
  EXPECT_EQ(kErrNoFile, rm_.Error());
  EXPECT_EQ(0, rm_.Login2(0, 2));
  EXPECT_EQ(0, rm_.Logout2(0, 2));
}

// A change whose new file cannot be written whole (the file-size limit
// stops the write) is refused, and the file is the old one.
TEST_F(RecordManagerTest, AChangeThatCannotBeWrittenLeavesTheOldFile) {
  const std::string path = dir_.File("t.rec");
  Make(path, {Rec("pear", 3), Rec("fig", 2)});
  const std::string before = quibtest::ReadText(path);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {before.size() + 100, before.size() + 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const short h = rm_.Open2(path.c_str(), nullptr, kModeUpdate, 500, 2);
    const std::string big = Rec("kiwi", 9, std::string(4096, 'x'));
    const int rc = rm_.Insert(h, big.data(), static_cast<int>(big.size()), 0);
    const bool refused = rc == -1 && rm_.Error() == kErrIo;
    // The refused record is gone from the open file as well.
    const bool unchanged = Count(h) == 2 && Position(h) == -kErrNoCurrent;
    _exit(refused && unchanged ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(before, quibtest::ReadText(path));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(1, files) << "the temporary file was removed";
}

// Cut and bit-flipped files (fixed seeds) do not open, apart from flips in
// the free text, which is not checked and changes no record.
TEST_F(RecordManagerTest, DamagedFilesDoNotOpen) {
  const std::string path = dir_.File("t.rec");
  std::vector<std::string> records;
  for (uint32_t i = 1; i <= 20; ++i) records.push_back(Rec("w" + std::to_string(i), i, "text"));
  Make(path, records);
  const std::string whole = quibtest::ReadText(path);
  const std::string damaged = dir_.File("d.rec");
  std::mt19937 random(20261213);
  for (int round = 0; round < 200; ++round) {
    std::string image = whole;
    bool inText = false;
    if (round % 2 == 0) {
      image.resize(random() % whole.size());
    } else {
      const size_t at = random() % whole.size();
      image[at] = static_cast<char>(image[at] ^ (1 << (random() % 8)));
      inText = at >= static_cast<size_t>(kTextOffset) && at < static_cast<size_t>(kTextOffset + kTextSize);
    }
    quibtest::WriteText(damaged, image);
    const short h = rm_.Open2(damaged.c_str(), nullptr, kModeRead, 500, 2);
    SCOPED_TRACE(round);
    if (inText) {
      ASSERT_GT(h, 0);
      EXPECT_EQ(20u, Count(h));
      rm_.Close(h);
    } else {
      EXPECT_EQ(-1, h);
      EXPECT_EQ(kErrDamaged, rm_.Error());
    }
  }
}

}  // namespace
