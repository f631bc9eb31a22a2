// Every decoder of a word's parts reads a dictionary file, which is outside
// input: fed random, truncated and mutated bytes it must stay inside them
// (the sanitizers see a read past the exact-size heap copy) and, when it
// accepts them, report no more bytes than it was given.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "common/dic_request.h"
#include "dic/cat_info.h"
#include "dic/cmnt_info.h"
#include "dic/dic_cont_edit.h"
#include "dic/kugiri_info.h"
#include "dic/lineup_info.h"
#include "dic/tango_info_edit.h"

namespace {

using Bytes = std::vector<BYTE>;
// Decodes `n` bytes at `data`; answers the bytes used, or -1 when refused.
using Decoder = std::function<long(const BYTE* data, DWORD n)>;

// Runs the decoder on an exact-size heap copy of the bytes.
long Run(const Decoder& decode, const Bytes& bytes) {
  // Empty input gets a one-byte, uninitialised block and a length of 0; the copy is skipped
  // because data() of an empty vector may be null.
  BYTE* copy = new BYTE[bytes.empty() ? 1 : bytes.size()];
  if (!bytes.empty()) memcpy(copy, bytes.data(), bytes.size());
  // The decoder's objects live inside the call, so nothing may hold on to the copy once it
  // returns; only the plain byte count outlives the delete.
  long used = decode(copy, static_cast<DWORD>(bytes.size()));
  delete[] copy;
  return used;
}

// Random buffers, every truncation of the seeds, and the seeds with random
// bytes changed.
void Fuzz(const char* name, const Decoder& decode, const std::vector<Bytes>& seeds) {
  // The sequence depends only on the length of the name, so a failing round repeats on the next
  // run. "compact part of speech" has 22 characters and starts from 0x5EED0016; names of equal
  // length share a sequence, and a rename that changes the length changes the bytes tried.
  std::mt19937 rng(0x5EED0000u + static_cast<unsigned>(strlen(name)));
  for (const Bytes& seed : seeds) {
    // A seed must be used up to its last byte, so a trailing extra byte in a seed fails here just
    // as a refusal (-1) does. The fatal assertion leaves only this function: the remaining seeds
    // and the random rounds are skipped, but the calling test goes on with its next decoder.
    ASSERT_EQ(static_cast<long>(seed.size()), Run(decode, seed)) << name << ": a seed decodes";
    for (size_t cut = 0; cut < seed.size(); ++cut) {
      // Cuts run from 0 to one byte short of the seed. Both refusing and accepting a cut are fine,
      // as long as the count fits. The comparison is kept signed because a refusal is -1, which as
      // a size_t would be a huge number and fail.
      long used = Run(decode, Bytes(seed.begin(), seed.begin() + cut));
      EXPECT_LE(used, static_cast<long>(cut)) << name << " cut to " << cut;
    }
  }
  for (int round = 0; round < 1500; ++round) {
    Bytes bytes;
    // Even rounds use 0 to 299 random bytes and odd rounds a changed seed, so each kind gets 750
    // rounds. Without seeds, every round is random, which also keeps the modulo below from
    // dividing by zero.
    if (round % 2 == 0 || seeds.empty()) {
      bytes.resize(rng() % 300);
      for (BYTE& b : bytes) b = static_cast<BYTE>(rng());
    } else {
      bytes = seeds[rng() % seeds.size()];
      // One to four writes are made, but they may hit the same position or store the value already
      // there, so a round can leave the seed unchanged.
      for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n && !bytes.empty(); ++k) {
        bytes[rng() % bytes.size()] = static_cast<BYTE>(rng());
      }
      // About one changed seed in three is also shortened, to between 0 and size - 1 bytes, which
      // combines a damaged field with a missing tail.
      if (rng() % 3 == 0 && !bytes.empty()) bytes.resize(rng() % bytes.size());
    }
    long used = Run(decode, bytes);
    EXPECT_LE(used, static_cast<long>(bytes.size())) << name << " round " << round;
  }
}

// Each lambda builds a new object for every input, so no state passes from one input to the next
// and a failure depends on the reported bytes alone.
TEST(WordPartDecoders, StayInsideTheirInput) {
  Fuzz("compact part of speech",
       [](const BYTE* d, DWORD n) -> long {
         CDicHinsiCore pos;
         DWORD used = 0;
         if (!pos.SetHinsiDic(d, n, used)) return -1;
         // An accepted value is also expanded into a buffer of exactly kHinsiAnlLen bytes, so a
         // write past that length shows up too.
         BYTE form[kHinsiAnlLen];
         pos.GetHinsiAnl(form, 1);
         return static_cast<long>(used);
       },
       {{0xFE, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0x80, 100, 0x73}});
  Fuzz("plain part of speech",
       [](const BYTE* d, DWORD n) -> long {
         CDicHinsiCorePlain pos;
         DWORD used = 0;
         // The cast makes both branches long. Mixed with a bare DWORD, the -1 would first become a
         // large unsigned number. The decoders that count in a WORD need no cast, since a WORD is
         // promoted to int.
         return pos.SetHinsiDic(d, n, used) ? static_cast<long>(used) : -1;
       },
       {{0x0A, 0x83, 0x81, 0x05, 0x0E, 0x03, 0x11, 0x22, 0x33, 0xAA, 0xBB}});
  Fuzz("segmentation information",
       [](const BYTE* d, DWORD n) -> long {
         CKugiriInfo info;
         WORD used = 0;
         return info.SetKugiriData(d, n, used) ? used : -1;
       },
       {{12, 64, 4, 0xB1, 0xB2, 0xB3, 0xB4, 7, 3, 0x80, 0x02, 0xEE, 0xEE}});
  Fuzz("older segmentation information",
       [](const BYTE* d, DWORD n) -> long {
         CKugiriInfo info;
         WORD used = 0;
         return info.SetOldKugiriData(d, n, used, 9) ? used : -1;
       },
       {{22, 0, 2, 9, 9, 0, 0, 0, 0, 0, 0, 0, 2, 0xB1, 0xB2, 5, 0, 0, 0, 0, 0x80, 0, 0xFF}});
  Fuzz("auto-registration segmentation",
       [](const BYTE* d, DWORD n) -> long {
         tagKGRINF kgr;
         // This decoder reports no size, so it is worked out from the first byte: the seed starts
         // with 3, and 3 + 5 = 8 is its full length. The byte is read only after acceptance, and
         // accepting a buffer shorter than that sum fails the check in Fuzz.
         return CKugiriInfo::GetAutoKugiriInfo(d, n, &kgr) ? d[0] + 5 : -1;
       },
       {{3, 0xB1, 0xB2, 0xB3, 7, 3, 0x80, 0x02}});
  Fuzz("candidate order",
       [](const BYTE* d, DWORD n) -> long {
         CLineupInfo info;
         // The count here comes from the object after decoding, so the size it reports for itself
         // must not exceed the input either.
         return info.SetData(d, n) ? static_cast<long>(info.GetDataSize()) : -1;
       },
       {{0, 3, 0, 2, 0x80, 0, 0, 1}});
  // Both comment list decoders share these 20 bytes, and each must use all of them; a change here
  // has to suit both.
  const Bytes comments = {0x13, 0x02, 0x08, 0xFF, 0x03, 0x03, 0x04, 0x00, 0x61, 0x00,
                          0x62, 0x08, 0x03, 0x10, 0x01, 0x04, 0x00, 0x78, 0x00, 0x79};
  Fuzz("comment list",
       [](const BYTE* d, DWORD n) -> long {
         CCmntInfo list;
         WORD used = 0;
         return list.SetCmntData(d, n, used) ? used : -1;
       },
       {comments});
  Fuzz("older comment list",
       [](const BYTE* d, DWORD n) -> long {
         CCmntInfo list;
         WORD used = 0;
         return list.SetOldCmntData(d, n, used) ? used : -1;
       },
       {comments});
  const Bytes cat = {0x0D, 0x80, 0x20, 0xAA, 0xBB, 0x01, 0x00, 0x07, 1,    2, 3, 4, 5, 6, 0x1D,
                     0xC0, 0x01, 0x01, 0x01, 0xB1, 0x02, 0x4E, 0x9C, 0x02, 1, 1, 1, 1, 1, 1,
                     0x01, 0x80, 1,    0xB1, 2,    0x4E, 0x9C, 1,    0,    0, 0, 0, 0, 0};
  Fuzz("co-occurrence information",
       [](const BYTE* d, DWORD n) -> long {
         CCatInfo info;
         DWORD used = 0;
         if (!info.SetData(d, n, used, kCatPartSys | kCatPartUser)) return -1;
         // Walk what was accepted the ways the word record does.
         BYTE out[4096];
         tagCATGET packet = {out, sizeof out, 0, 0};
         // The calls run in sequence on one object, so each sees what the one before left. Their
         // results are not compared, and the count returned was fixed before them.
         info.GetInfo(&packet);
         info.CutDir(0x40);
         info.Expand(kCatMergeMax);
         info.CutSys();
         return static_cast<long>(used);
       },
       {cat});
  Fuzz("older co-occurrence information",
       [](const BYTE* d, DWORD n) -> long {
         CCatInfo info;
         DWORD used = 0;
         return info.SetOldKyokiData(d, n, used, kCatPartSys | kCatPartUser)
                    ? static_cast<long>(used)
                    : -1;
       },
       {{0x00, 0x0F, 0x80, 0x01, 0x01, 0x01, 0xB1, 0x02, 0x4E, 0x9C, 0x02, 1, 1, 1, 1, 1, 1}});
  Fuzz("extended co-occurrence information",
       [](const BYTE* d, DWORD n) -> long {
         CCatExtInfo ext;
         DWORD used = 0;
         return ext.SetData(d, n, used) ? static_cast<long>(used) : -1;
       },
       {{10, 3, 2, 0xB1, 0xB2, 2, 0x4E, 0x9C, 0x01, 0x00, 0xAB}});
}

// A request's co-occurrence data comes from the caller: its lengths are
// checked against its capacity before any table is walked.
TEST(WordPartDecoders, RequestDataIsBoundedByItsCapacity) {
  std::mt19937 rng(77);
  for (int round = 0; round < 2000; ++round) {
    DWORD capacity = rng() % 64;
    BYTE* data = new BYTE[capacity == 0 ? 1 : capacity];
    for (DWORD i = 0; i < capacity; ++i) data[i] = static_cast<BYTE>(rng() % 4 == 0 ? 0x80 : rng());
    // Capacity is 0 to 63 while each length is 0 to 69, so either length alone, or only their sum,
    // can exceed the buffer. Braced initialisers are evaluated left to right, which keeps the
    // draws repeatable.
    tagCATGET packet = {data, capacity, static_cast<DWORD>(rng() % 70),
                        static_cast<DWORD>(rng() % 70)};
    DWORD size = 0, start = 0;
    CCatInfo::GetAddCatPos(&packet, kCatPairTable, size, start);
    CCatInfo info;
    info.Init(kCatMergeMax);
    // No result is checked from here on; the test fails only through a crash or a sanitizer
    // report.
    info.Merge(&packet, kCatPairTable, 1);
    info.Merge(&packet, kCatLearnTable, 0);
    info.SetInfo(&packet, kCatPairTable);
    unsigned char yomi[40];
    WCHAR hyoki[110];
    tagTANGO key = {nullptr, nullptr, 1, 0};
    tagTANGO partner = {yomi, hyoki, 0, 0};
    BYTE m1[3], m2[3];
    DWORD index = 0;
    CCatInfo::CnvCatGetToUtCat(&packet, index, &key, &partner, m1, m2, static_cast<int>(rng() % 2));
    // The packet points into this block, so it is freed after the last call that takes the packet.
    // info is destroyed later still and must not read the block then.
    delete[] data;
  }
}

// A word with every optional field, and a content of two words with the
// dependency block and the candidate order.
Bytes WordSeed() {
  Bytes w = {0x04, 0x8A, 0x9E, 0x53, 0xE5, 0x00, 0x01, 0x9F, 0xFF, 0x48, 0xA2, 0x6C, 0x12,
             0x34, 0x56, 0x78, 0x03, 0xAA, 0xBB, 0xCC, 0x04, 1,    2,    3,    4,    0x0D,
             0x80, 0x20, 0xAA, 0xBB, 0x01, 0x00, 0x07, 1,    2,    3,    4,    5,    6,
             0x0F, 0x80, 0x01, 0x01, 0x01, 0xB1, 0x02, 0x4E, 0x9C, 0x02, 1,    1,    1,
             1,    1,    1,    0x09, 0x01, 0x07, 0x03, 0x02, 0x04, 0x00, 0x61, 0x00, 0x62,
             0x0A, 0x01, 0x08, 0xFF, 0x03, 0x03, 0x04, 0x00, 0x61, 0x00, 0x62, 0x0A, 0x40,
             0x04, 0xB1, 0xB2, 0xB3, 0xB4, 0x07, 0x03, 0x01, 0x00, 0x0A, 0x03, 0x02, 0xB1,
             0xB2, 0x02, 0x4E, 0x9C, 0x01, 0x00, 0xAB, 0x02, 0xEE, 0xFF, 0x00};
  return w;
}

// The content is 2 leading bytes, the 102 of WordSeed, 5 for the plain word and 11 at the end, 120
// in all. A change to WordSeed therefore affects both the word test and the record test.
Bytes ContentSeed() {
  Bytes c = {0xC0, 0x02};
  Bytes w = WordSeed();
  c.insert(c.end(), w.begin(), w.end());
  c.insert(c.end(), {0x00, 0x00, 0x01, 0x80, 0x00});  // a second, plain word
  c.insert(c.end(), {0x11, 0x22, 0x01, 0x00, 0x07, 0x00, 0x02, 0x00, 0x01, 0x80, 0x00});
  return c;
}

TEST(WordAndRecordDecoders, StayInsideTheirInput) {
  Fuzz("word",
       [](const BYTE* d, DWORD n) -> long {
         CTangoInfoEdit word(0);
         WORD used = 0;
         if (!word.SetTangoData(d, n, used, 0)) return -1;
         // The limit is measured against the whole input, not the bytes used: the 102-byte seed
         // may report at most 104. EXPECT is needed because the fatal ASSERT forms cannot be used
         // in a lambda that returns a value.
         EXPECT_LE(word.GetDataSize(), n + 2u) << "a word never grows much when written back";
         return used;
       },
       {WordSeed()});
  Fuzz("word of a plain dictionary",
       [](const BYTE* d, DWORD n) -> long {
         CTangoInfoEdit word(kDicFormatPlain);
         WORD used = 0;
         return word.SetTangoData(d, n, used, 1) ? used : -1;
       },
       {{0x00, 0x04, 0x81, 0x05, 0x01, 0x07, 0x80, 0x00}});
  Fuzz("older word",
       [](const BYTE* d, DWORD n) -> long {
         CTangoInfoEdit word(0);
         WORD used = 0;
         return word.SetOldTangoData(d, n, used) ? used : -1;
       },
       {{0x02, 0x4E, 0x9C, 0x08, 0x01, 0x08, 0x00, 0x00, 0x80, 0x10,
         0x09, 0x01, 0x07, 0xFF, 0x02, 0x04, 0x00, 0x61, 0x00, 0x62}});
  Fuzz("record content",
       [](const BYTE* d, DWORD n) -> long {
         CDicContEdit cont(0);
         WORD used = 0;
         if (!cont.SetContData(d, n, 0, &used)) return -1;
         // What was accepted can be written and searched.
         std::vector<BYTE> out(cont.GetDataSize());
         WORD length = 0;
         // GetContData is not told how large the buffer is, so it relies on GetDataSize having
         // been asked first. Too small a size would let it write past the heap block, and the next
         // check demands that the two agree exactly.
         EXPECT_EQ(1, cont.GetContData(out.data(), length));
         EXPECT_EQ(out.size(), length);
         BYTE summary[5];
         cont.GetHinSowa(summary);
         for (WORD i = 0; i < cont.GetTangoCount(); ++i) cont.IsDeleted(i);
         return used;
       },
       {ContentSeed()});
  Fuzz("older record content",
       [](const BYTE* d, DWORD n) -> long {
         CDicContEdit cont(0);
         WORD used = 0;
         return cont.SetOldContData(d, n, used, nullptr, 1, 1) ? used : -1;
       },
       {{0x00, 0x01, 0x02, 0x4E, 0x9C, 0x00, 0x01, 0x80, 0x00}});
}

}  // namespace
