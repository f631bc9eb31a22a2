/*
 * Checks the store of file reads that shared_reads keeps in memory. Keep puts in a read under the
 * file's identity, offset and size, and Find copies it out only when all three agree. The store is
 * bounded: a new read pushes out the oldest ones. The last test covers which files may have an
 * identity at all, judged by how long ago they were touched. The store is shared by the whole
 * process, so the tests that use it begin with ForgetAll.
 */
#include "dic/shared_reads.h"

#include <gtest/gtest.h>
#include <time.h>

#include <vector>

namespace {

// Two calls with the same inode number give equal identities, since the other fields are fixed.
// IdentityOf is used rather than StableIdentityOf because the zero times here are not meant to be
// judged by age.
shared_reads::FileIdentity File(uint64_t ino) {
  struct stat st = {};
  st.st_ino = ino;
  st.st_size = 1 << 20;
  return shared_reads::IdentityOf(st);
}

TEST(SharedReads, AReadIsFoundOnlyForItsFilePlaceAndSize) {
  shared_reads::ForgetAll();
  const std::vector<unsigned char> bytes = {1, 2, 3, 4};
  shared_reads::Keep(File(7), 100, 4, bytes.data());
  unsigned char out[4] = {};
  EXPECT_TRUE(shared_reads::Find(File(7), 100, 4, out));
  EXPECT_EQ(bytes, std::vector<unsigned char>(out, out + 4));
  EXPECT_FALSE(shared_reads::Find(File(8), 100, 4, out)) << "another file";
  EXPECT_FALSE(shared_reads::Find(File(7), 101, 4, out)) << "another place";
  EXPECT_FALSE(shared_reads::Find(File(7), 100, 3, out)) << "another size";
  shared_reads::FileIdentity changed = File(7);
  changed.mtimeNsec = 1;
  EXPECT_FALSE(shared_reads::Find(changed, 100, 4, out)) << "the file changed";
  EXPECT_FALSE(shared_reads::Find(shared_reads::FileIdentity(), 100, 4, out)) << "no identity";

  shared_reads::Keep(shared_reads::FileIdentity(), 0, 4, bytes.data());
  std::vector<unsigned char> large(shared_reads::kMaxRead + 1);
  shared_reads::Keep(File(7), 0, static_cast<uint32_t>(large.size()), large.data());
  // The 4 bytes are those of the first Keep; the two calls above added nothing.
  EXPECT_EQ(4u, shared_reads::KeptBytes()) << "neither without identity nor over the largest read";
}

TEST(SharedReads, TheOldestGoFirstPastTheLimit) {
  shared_reads::ForgetAll();
  const uint32_t size = 16 * 1024;
  // The check of KeptBytes after the fill holds only if kMaxBytes is a multiple of 16 KiB, so that
  // whole reads fill it exactly.
  const uint32_t fits = static_cast<uint32_t>(shared_reads::kMaxBytes / size);
  std::vector<unsigned char> bytes(size), out(size);
  // Read i starts at i * size and is never longer than size, so reads do not overlap. Its bytes
  // all hold the low 8 bits of i, which tells later whose bytes Find returned.
  auto keep = [&](uint32_t i, uint32_t n) {
    std::fill(bytes.begin(), bytes.end(), static_cast<unsigned char>(i));
    shared_reads::Keep(File(1), i * size, n, bytes.data());
  };
  for (uint32_t i = 0; i < fits; ++i) keep(i, size);
  EXPECT_EQ(shared_reads::kMaxBytes, shared_reads::KeptBytes());
  // This lookup does not make read 0 any younger: it is still the first to go below.
  ASSERT_TRUE(shared_reads::Find(File(1), 0, size, out.data()));
  EXPECT_EQ(0, out[0]);

  // A smaller read takes the room of the oldest; a whole one then takes
  // the room of the next two, and each keeps its own bytes.
  keep(fits, 100);
  // Dropping read 0 freed 16384 bytes and the small read used 100 of them. The 16284 left are 100
  // too few for a whole read, so read 1 goes as well, while read 2 stays.
  keep(fits + 1, size);
  EXPECT_FALSE(shared_reads::Find(File(1), 0, size, out.data())) << "the oldest";
  EXPECT_FALSE(shared_reads::Find(File(1), size, size, out.data()));
  ASSERT_TRUE(shared_reads::Find(File(1), 2 * size, size, out.data()));
  EXPECT_EQ(2, out[0]);
  ASSERT_TRUE(shared_reads::Find(File(1), fits * size, 100, out.data()));
  EXPECT_EQ(fits & 0xFF, out[0]);
  ASSERT_TRUE(shared_reads::Find(File(1), (fits + 1) * size, size, out.data()));
  EXPECT_EQ((fits + 1) & 0xFF, out[0]);
  EXPECT_LE(shared_reads::KeptBytes(), shared_reads::kMaxBytes);

  // Rounds of reads of odd sizes never keep more than the limit, and
  // whatever is still found is whole, never partly written over.
  auto sizeOf = [](uint32_t i) { return 1000 + (i * 7919) % (size - 1000); };
  // Sizes run from 1000 to 16383, for example 1000, 8919 and 1454 for i = 0, 1 and 2. A read that
  // is gone is no error here; only a found one with wrong bytes at its start, middle or end is.
  for (uint32_t i = 0; i < 3 * fits; ++i) {
    keep(1000 + i, sizeOf(i));
    ASSERT_LE(shared_reads::KeptBytes(), shared_reads::kMaxBytes);
    int found = 0;
    for (uint32_t j = 0; j <= i; ++j) {
      const uint32_t n = sizeOf(j);
      if (!shared_reads::Find(File(1), (1000 + j) * size, n, out.data())) continue;
      ++found;
      const auto want = static_cast<unsigned char>(1000 + j);
      ASSERT_TRUE(out[0] == want && out[n / 2] == want && out[n - 1] == want) << j;
    }
    ASSERT_GE(found, 1) << "the newest at least";
  }
}

TEST(SharedReads, OnlyAFileLeftAloneForAWhileHasAStableIdentity) {
  struct timespec now;
  ASSERT_EQ(0, clock_gettime(CLOCK_REALTIME, &now));
  struct stat st = {};
  st.st_ino = 3;
  // Both times lie one second beyond the settling time. Each copy below then moves just one of
  // them to now, which shows that either alone is enough to refuse the identity.
  st.st_mtim.tv_sec = st.st_ctim.tv_sec = now.tv_sec - shared_reads::kSettledSeconds - 1;
  EXPECT_TRUE(shared_reads::StableIdentityOf(st).valid);
  struct stat written = st;
  written.st_mtim.tv_sec = now.tv_sec;
  EXPECT_FALSE(shared_reads::StableIdentityOf(written).valid) << "written just now";
  struct stat renamed = st;
  renamed.st_ctim.tv_sec = now.tv_sec;
  EXPECT_FALSE(shared_reads::StableIdentityOf(renamed).valid) << "its status changed just now";
}

}  // namespace
