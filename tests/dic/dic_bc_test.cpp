/*
 * Checks the double-array trie CDicBc against a plain std::map that receives the same keys and
 * link numbers. A wrapper class inserts into and deletes from both, and one shared check then
 * looks up each key of the map in the trie and compares a full walk with the map's order. The
 * tests cover empty and emptied arrays, present and overlong keys, a full and a damaged node
 * array, and random rounds of changes. The file tests write node arrays to disk, read them back
 * and compare bytes as well as keys.
 */
#include "dic/dic_bc.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dic/dic_bc_list.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;
using quibtest::Key;

// A trie and the keys it should hold, with their link numbers.
class Trie {
 public:
  // The size is in bytes and a node takes four, so the default of 8192 makes 2048 nodes. The check
  // is an EXPECT because the fatal ASSERT macros return from the function and cannot be used in a
  // constructor.
  explicit Trie(DWORD size = 8192) { EXPECT_EQ(1, bc_.Init(size)); }

  // Inserts a key and gives its leaf the next link number; the Insert
  // result with `out`.
  int Add(const std::string& reading, int& out) {
    int result = bc_.Insert(B(Key(reading)), codes_, out);
    // Insert also answers 1 for a key that is already there, but `out` is then negative. Without
    // the test on its sign, that value would be taken for a node number in WriteBase and the model
    // would get a second link for the same key.
    if (result == 1 && out > 0) {
      // A leaf keeps its link as a negative base, so link 3 is written as -3, and the count must
      // stay within a short. Numbers are not used again: a key that is deleted and added later
      // gets a new link, which makes a stale leaf show up.
      bc_.WriteBase(out, static_cast<short>(-next_));
      model_[reading] = next_++;
    }
    return result;
  }
  int Add(const std::string& reading) {
    int out = 0;
    return Add(reading, out);
  }
  int Remove(const std::string& reading) {
    int link = 0;
    int result = bc_.Delete(B(Key(reading)), codes_, link);
    if (result == 1) {
      // For a reading the model does not hold, operator[] supplies 0. Links start at 1, so a
      // successful delete of an unknown key fails this comparison.
      EXPECT_EQ(model_[reading], link) << "the link of the deleted key";
      model_.erase(reading);
    }
    return result;
  }
  int Find(const std::string& reading, int& out) const {
    return bc_.Search(B(Key(reading)), codes_, out);
  }
  // Every key of the model is found with its link, in order by the walker.
  void ExpectHoldsModel() const {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on
    // after the failure is recorded.
    for (const auto& [reading, link] : model_) {
      int out = 0;
      ASSERT_EQ(1, Find(reading, out)) << "missing key of " << reading.size() << " bytes";
      EXPECT_EQ(link, out);
    }
    CDicBcList walker;
    walker.Init(bc_, codes_, 0);
    std::vector<std::string> walked;
    BYTE reading[kDicYomiBufferSize];
    int link = 0;
    // Step 0 asks for the first key and step 1 for the one after it; the walk ends when the walker
    // answers 0.
    for (int step = 0; walker.CutDicYomi(bc_, codes_, reading, link, step); step = 1) {
      walked.emplace_back(reinterpret_cast<char*>(reading));
    }
    // std::string compares its characters as unsigned bytes, so the map's own order is the byte
    // order wanted here, with a prefix ahead of the keys that extend it.
    std::vector<std::string> expected;
    for (const auto& entry : model_) expected.push_back(entry.first);
    EXPECT_EQ(expected, walked) << "the walker lists the keys in byte order";
  }

  CDicBc bc_;
  quibtest::ReadingCodes codes_;
  std::map<std::string, int> model_;
  int next_ = 1;
};

TEST(DicBcTest, AnEmptyBlockMissesAndAnInsertedKeyIsFound) {
  Trie trie;
  // Nodes 0, 1 and 2 at four bytes each: a new array counts node 2 as its highest although no key
  // is stored.
  EXPECT_EQ(12, trie.bc_.GetBcSize());
  int out = -1;
  EXPECT_EQ(0, trie.Find("\xB1", out));
  EXPECT_EQ(0, out) << "the slot of 0xB1 lies above the highest node";
  EXPECT_EQ(0, trie.Find("", out));
  EXPECT_EQ(2, out) << "the end mark's slot lies inside the array";

  ASSERT_EQ(1, trie.Add("\xB1"));
  EXPECT_EQ(1, trie.Find("\xB1", out));
  EXPECT_EQ(1, out);
}

TEST(DicBcTest, DeletingFreesTheLeafOrTheWholeRunOfSingleChildNodes) {
  Trie trie;
  ASSERT_EQ(1, trie.Add("\xB1\xB2"));
  ASSERT_EQ(1, trie.Add("\xB1\xB2\xB3"));
  int out = 0;
  EXPECT_EQ(0, trie.Find("\xB1", out)) << "a prefix of keys is no key";
  int before = trie.bc_.GetMaxNode();

  ASSERT_EQ(1, trie.Remove("\xB1\xB2"));
  EXPECT_EQ(0, trie.Find("\xB1\xB2", out));
  trie.ExpectHoldsModel();
  // Only the leaf went: the path to the longer key stays whole.
  int nodes = 0;
  // A base other than 0 marks a node in use. Leaves count too, since their base is a negative
  // link.
  for (int n = 1; n <= trie.bc_.GetMaxNode(); ++n) nodes += trie.bc_.GetBase(n) != 0;
  EXPECT_EQ(5, nodes) << "root, B1, B2, B3 and the leaf of the longer key";

  ASSERT_EQ(1, trie.Remove("\xB1\xB2\xB3"));
  EXPECT_EQ(0, trie.bc_.GetBase(1)) << "the root is freed with the only key";
  EXPECT_EQ(1, trie.bc_.GetMaxNode()) << "the highest node drops back from " << before;
  // Two nodes of four bytes, 0 and 1. This is one node less than a newly made array reports.
  EXPECT_EQ(8, trie.bc_.GetBcSize());

  // A freed root still takes keys.
  ASSERT_EQ(1, trie.Add("\xDE"));
  ASSERT_EQ(1, trie.Add("\xB1"));
  trie.ExpectHoldsModel();
}

TEST(DicBcTest, InsertingAPresentKeyAnswersItsLinkNegatedAndChangesNothing) {
  Trie trie;
  ASSERT_EQ(1, trie.Add("\xB6\xB7"));
  ASSERT_EQ(1, trie.Add("\xB6\xB8"));
  // The copy spans the whole buffer and not just the part up to the highest node, so a stray write
  // behind the used nodes is noticed as well.
  std::vector<BYTE> before(trie.bc_.GetData(), trie.bc_.GetData() + trie.bc_.GetSize());
  int out = 0;
  // Insert is called directly to see the raw answer: the second key added has link 2, so -2 comes
  // back.
  ASSERT_EQ(1, trie.bc_.Insert(B(Key("\xB6\xB8")), trie.codes_, out));
  EXPECT_EQ(-2, out);
  EXPECT_EQ(before, std::vector<BYTE>(trie.bc_.GetData(), trie.bc_.GetData() + trie.bc_.GetSize()));
  EXPECT_EQ(0, trie.bc_.Delete(B(Key("\xB6")), trie.codes_, out));
  EXPECT_EQ(0, out) << "deleting a key that is not there";
}

TEST(DicBcTest, KeysOfThirtyTwoReadingBytesAreTheLongest) {
  Trie trie;
  std::string longest(32, '\xB1');
  ASSERT_EQ(1, trie.Add(longest));
  trie.ExpectHoldsModel();
  int out = 0;
  EXPECT_EQ(0, trie.bc_.Insert(B(Key(longest + "\xB1")), trie.codes_, out));
  EXPECT_EQ(DICERR_YOMI_TOO_LONG, out);
  // Key() is left out on purpose here, as it is what puts the end mark behind the reading.
  EXPECT_EQ(0, trie.bc_.Insert(B(std::string("\xB1\xB2")), trie.codes_, out))
      << "a key without its end mark";
}

// Distinct readings of two to seven katakana bytes, from a fixed seed.
std::vector<std::string> RandomReadings(size_t count, unsigned seed) {
  // The seed fixes the generator's numbers, but how a distribution maps them is up to the standard
  // library, so the readings can differ between libraries.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(2, 7);
  std::uniform_int_distribution<int> kana(0xB1, 0xDD);
  std::map<std::string, bool> seen;
  std::vector<std::string> readings;
  // The loop ends only if enough distinct readings exist. The 45 byte values from 0xB1 to 0xDD
  // give 2025 readings of two bytes alone, so the counts asked for here are far from the limit.
  while (readings.size() < count) {
    std::string reading;
    int n = length(random);
    for (int i = 0; i < n; ++i) reading.push_back(static_cast<char>(kana(random)));
    if (seen.emplace(reading, true).second) readings.push_back(reading);
  }
  return readings;
}

TEST(DicBcTest, ABlockWhoseNodeArrayReachedItsInsertLimitRefusesKeysWithError14) {
  Trie trie;
  EXPECT_EQ(1792, trie.bc_.GetInsertLimit()) << "8192 bytes: 2048 nodes less 256";
  int out = 0;
  int added = 0;
  // The loop stops at the first refusal and leaves the error code in `out`. If all 2000 keys went
  // in, `out` would hold a leaf's node number instead and the next check would fail.
  for (const std::string& reading : RandomReadings(2000, 7)) {
    if (trie.Add(reading, out) != 1) break;
    ++added;
  }
  ASSERT_EQ(DICERR_BLOCK_FULL_INNER, out) << "after " << added << " keys";
  EXPECT_GE(trie.bc_.GetMaxNode(), 1792);
  // The random readings have at least two bytes, so this one is a new key and cannot be answered
  // as already present.
  EXPECT_EQ(0, trie.Add("\xB1", out));
  EXPECT_EQ(DICERR_BLOCK_FULL_INNER, out) << "any further key";
  trie.ExpectHoldsModel();
}

TEST(DicBcTest, AnInsertMeetingANodeWhoseOwnerLiesPastTheArrayIsRefusedAsDamaged) {
  Trie trie;
  ASSERT_EQ(1, trie.Add("\xB1"));
  // The node of ｱ under the root names an owner far past the array, as in a
  // damaged block: moving that owner's children would read past the buffer.
  const int node = trie.bc_.GetBase(1) + trie.codes_.get().GetDicCode(0xB1);
  // 0xC001 is 49153, while the buffer of 8192 bytes has nodes 0 to 2047.
  ASSERT_EQ(1, trie.bc_.WriteCheck(node, 0xC001));
  const int maxNode = trie.bc_.GetMaxNode();
  int out = 0;
  EXPECT_EQ(0, trie.Add("\xB1\xB2", out));
  EXPECT_EQ(DICERR_NOT_DICTIONARY, out);
  EXPECT_EQ(maxNode, trie.bc_.GetMaxNode()) << "nothing was added";
  EXPECT_EQ(0xC001, trie.bc_.GetCheck(node));
  EXPECT_EQ(1, trie.Add("\xB3")) << "a key that does not meet the node still goes in";
}

TEST(DicBcTest, RandomInsertsAndDeletesKeepEveryKeyAndItsLink) {
  Trie trie(32768);
  std::vector<std::string> readings = RandomReadings(1200, 11);
  std::mt19937 random(3);
  for (int round = 0; round < 3; ++round) {
    for (const std::string& reading : readings) {
      // About two thirds of the readings are offered in each round. From the second round on some
      // are still present; Add then answers 1 and leaves the model and the old link alone.
      if (random() % 3 != 0) {
        ASSERT_EQ(1, trie.Add(reading));
      }
    }
    trie.ExpectHoldsModel();
    for (const std::string& reading : readings) {
      if (trie.model_.count(reading) != 0 && random() % 2 == 0) {
        ASSERT_EQ(1, trie.Remove(reading));
      }
    }
    trie.ExpectHoldsModel();
  }
  // The loop runs over a copy because Remove erases from model_, which would invalidate the
  // iterator in use.
  for (const auto& [reading, link] : std::map<std::string, int>(trie.model_)) {
    ASSERT_EQ(1, trie.Remove(reading));
  }
  EXPECT_EQ(1, trie.bc_.GetMaxNode()) << "an array emptied key by key shrinks to the root";
}

class DicBcFileTest : public ::testing::Test {
 protected:
  std::string Path() { return dic_.User("bc.dic"); }
  quibtest::DicFolders dic_;
};

TEST_F(DicBcFileTest, NodesAreStoredBigEndianAndReadBack) {
  // The filler 0xEE differs from the small numbers expected below, so bytes that Write skipped
  // would stand out.
  quibtest::WriteBytes(Path(), std::vector<BYTE>(64, 0xEE));
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READWRITE));
  Trie trie;
  ASSERT_EQ(1, trie.bc_.Write(file, 4, trie.bc_.GetBcSize()));
  ASSERT_EQ(1, trie.Add("\xB1\xB2"));
  ASSERT_EQ(1, trie.Add("\xB3"));
  // Offset 16 lies right behind the first array, which takes 12 bytes from offset 4.
  ASSERT_EQ(1, trie.bc_.Write(file, 16, trie.bc_.GetBcSize()));
  file.Close();
  std::vector<BYTE> bytes = quibtest::ReadBytes(Path());
  // Each node is its base followed by its check, two bytes each: node 0 holds 2 and 1, the root 1
  // and 0, node 2 is zero. The base of node 0 names the highest node.
  EXPECT_EQ((std::vector<BYTE>{0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}),
            std::vector<BYTE>(bytes.begin() + 4, bytes.begin() + 16))
      << "an empty block's node array";

  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READ));
  Trie loaded;
  ASSERT_EQ(1, loaded.bc_.Read(file, 16, trie.bc_.GetBcSize()));
  loaded.model_ = trie.model_;
  loaded.ExpectHoldsModel();
  EXPECT_EQ(trie.bc_.GetMaxNode(), loaded.bc_.GetMaxNode());
}

TEST_F(DicBcFileTest, OneArrayReadsBlocksOfEverySizeInTurnAndKeepsNothingOfTheLastOne) {
  // Tries of so many keys that their highest nodes fall on every place in
  // a run of four nodes, stored one after the other and read, larger and
  // smaller by turns, into one array: each reads back whole, nothing of the
  // larger one before stays past its highest node, and it takes new keys.
  const std::vector<std::string> readings = RandomReadings(240, 5);
  std::vector<Trie> tries(10);
  // Each trie takes the first keys[t] readings of the same list. The list must be at least 20
  // longer than the largest count, because new keys are drawn from behind it later: 200 + 20 stays
  // within 240.
  const size_t keys[] = {200, 1, 37, 2, 150, 3, 90, 4, 60, 5};
  std::set<int> places;
  for (size_t t = 0; t < tries.size(); ++t) {
    for (size_t k = 0; k < keys[t]; ++k) ASSERT_EQ(1, tries[t].Add(readings[k]));
    places.insert((tries[t].bc_.GetMaxNode() + 1) % 4);
  }
  EXPECT_EQ(4u, places.size()) << "the highest nodes cover every place in a run of four";
  quibtest::WriteBytes(Path(), std::vector<BYTE>(4, 0));
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READWRITE));
  std::vector<DWORD> offsets;
  DWORD offset = 4;
  for (Trie& trie : tries) {
    offsets.push_back(offset);
    ASSERT_EQ(1, trie.bc_.Write(file, offset, trie.bc_.GetBcSize()));
    offset += trie.bc_.GetBcSize();
  }
  file.Close();

  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READ));
  Trie loaded;
  for (size_t t = 0; t < tries.size(); ++t) {
    SCOPED_TRACE(::testing::Message() << "the trie of " << keys[t] << " keys");
    ASSERT_EQ(1, loaded.bc_.Read(file, offsets[t], tries[t].bc_.GetBcSize()));
    EXPECT_EQ(tries[t].bc_.GetMaxNode(), loaded.bc_.GetMaxNode());
    const BYTE* data = loaded.bc_.GetData();
    const DWORD used = loaded.bc_.GetBcSize();
    EXPECT_EQ(std::vector<BYTE>(tries[t].bc_.GetData(), tries[t].bc_.GetData() + used),
              std::vector<BYTE>(data, data + used));
    // The rest of the buffer must be zero: after the trie of 200 keys, the one with a single key
    // would otherwise leave old nodes that later inserts take for occupied ones.
    EXPECT_EQ(std::vector<BYTE>(loaded.bc_.GetSize() - used, 0),
              std::vector<BYTE>(data + used, data + loaded.bc_.GetSize()));
    loaded.model_ = tries[t].model_;
    // The counter moves over with the model, so keys added below get links that the stored ones do
    // not use.
    loaded.next_ = tries[t].next_;
    loaded.ExpectHoldsModel();
    for (size_t k = keys[t]; k < keys[t] + 20; ++k) ASSERT_EQ(1, loaded.Add(readings[k]));
    loaded.ExpectHoldsModel();
  }
}

TEST_F(DicBcFileTest, ANodeArrayWhoseHeaderNamesANodeItDoesNotHoldIsRefused) {
  // The header says 5 nodes follow; only 3 were stored.
  quibtest::WriteBytes(Path(), {0, 5, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0});
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(Path()), DIC_ACCESS_READ));
  CDicBc bc;
  dSetLastError(DICERR_NONE);
  // Twelve bytes hold nodes 0 to 2, so a highest node of 5 cannot be among them.
  EXPECT_EQ(0, bc.Read(file, 0, 12));
  EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError());
  EXPECT_EQ(0, bc.Read(file, 0, 2)) << "less than one node";
}

}  // namespace
