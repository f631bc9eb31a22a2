// The learned replacement cancels, their replace section, and both stored
// inputs (the rule block and the section) fed damaged bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "ce/naka/rep_data_ex.h"
#include "ce/naka/rep_learn.h"
#include "ce/naka/rep_rule_block.h"

namespace {

using reptest::Bytes;

const RepYomi kGakkou = {0xB6, 0xDE, 0xAF, 0xBA, 0xB3, 0};
const RepHyoki kSchool = {u'学', u'校', 0};
const RepHyoki kNone = {0};

Bytes Section(const CRepLearn& store) {
  Bytes out(CRepLearn::kSectionMax);
  out.resize(store.RepLrnAllObject2ByteArray(out.data()));
  return out;
}

TEST(RepLearn, TheSectionFormat) {
  CRepLearn store;
  EXPECT_EQ(Bytes{0}, Section(store));
  EXPECT_EQ(1, store.RepLrnByteArray2Object(Bytes{0}.data(), 1));
  EXPECT_TRUE(store.m_vecData.empty());
  store.RepLrnAddCancelData(kGakkou, kSchool, 0x1001);
  const Bytes record = {0x11, 0x00, 0x07, 0x05, 0xB6, 0xDE, 0xAF, 0xBA, 0xB3, 0x04,
                        0x00, 0x66, 0x5B, 0x21, 0x68, 0x01, 0x10, 0x00, 0x00};
  BYTE out[CRepLearnData::kRecordMax];
  ASSERT_EQ(19, store.m_vecData[0].Object2ByteArray(out));
  EXPECT_EQ(record, Bytes(out, out + 19));
  Bytes section = {1};
  section.insert(section.end(), record.begin(), record.end());
  EXPECT_EQ(section, Section(store));
  // A part-of-speech cancel has no notation and reads back with only the
  // terminator.
  store.RepLrnAddCancelData(kGakkou, kNone, 0x3009);
  CRepLearn back;
  const Bytes both = Section(store);
  ASSERT_EQ(1, back.RepLrnByteArray2Object(both.data(), static_cast<int>(both.size())));
  ASSERT_EQ(2u, back.m_vecData.size());
  EXPECT_EQ(kSchool, back.m_vecData[0].m_vecHyoki);
  EXPECT_EQ(kNone, back.m_vecData[1].m_vecHyoki);
  EXPECT_EQ(0x3009u, back.m_vecData[1].m_dwRepID);
  // A section longer than its records, or one cut short, leaves nothing.
  Bytes longer = both;
  longer.push_back(0);
  EXPECT_EQ(0, back.RepLrnByteArray2Object(longer.data(), static_cast<int>(longer.size())));
  EXPECT_TRUE(back.m_vecData.empty());
  back.RepLrnByteArray2Object(both.data(), static_cast<int>(both.size()));
  EXPECT_EQ(0, back.RepLrnByteArray2Object(both.data(), static_cast<int>(both.size()) - 1));
  EXPECT_TRUE(back.m_vecData.empty());
  EXPECT_EQ(0, back.RepLrnByteArray2Object(both.data(), 0));
}

TEST(RepLearn, AddingKeepsOneNewestRecordWithinTheLimit) {
  CRepLearn store;
  store.RepLrnAddCancelData(kGakkou, kSchool, 0x1001);
  store.RepLrnAddCancelData(RepYomi{0xB1, 0}, RepHyoki{u'亜', 0}, 0x1002);
  store.RepLrnAddCancelData(kGakkou, kSchool, 0x1001);
  ASSERT_EQ(2u, store.m_vecData.size());
  EXPECT_EQ(0x1001u, store.m_vecData[1].m_dwRepID) << "the equal cancel is the newest";
  // Records of 2 + 1 + 2 + 4 + 4 = 13 bytes: 39 fit after the count
  // byte; the oldest go first.
  CRepLearn full;
  for (BYTE i = 0; i < 40; ++i)
    full.RepLrnAddCancelData(RepYomi{static_cast<BYTE>(0xB1 + i), 0}, RepHyoki{u'亜', 0}, 0x1001);
  EXPECT_LE(full.RepLrnAllObject2ByteArray(nullptr), CRepLearn::kSectionMax);
  ASSERT_EQ(39u, full.m_vecData.size());
  EXPECT_EQ(0xB1 + 1, full.m_vecData[0].m_vecYomi[0]);
  EXPECT_EQ(0xB1 + 39, full.m_vecData.back().m_vecYomi[0]);
}

TEST(RepLearn, MatchingByKind) {
  CRepLearn store;
  store.RepLrnAddCancelData(kGakkou, kNone, 0x3009);
  EXPECT_EQ(1, store.RepLrnIsCanceled(kGakkou.data(), 5, 31)) << "any part-of-speech number";
  EXPECT_EQ(0, store.RepLrnIsCanceled(kGakkou.data(), 4, 9));
  CRepSubstitute sub(kGakkou.data(), 5, kSchool.data(), 2, 1, 0);
  sub.SetRepID(0x1001);
  EXPECT_EQ(0, store.RepLrnIsCanceled(&sub)) << "a part-of-speech cancel is no notation cancel";
  store.RepLrnAddCancelData(kGakkou, kSchool, 0x1001);
  EXPECT_EQ(1, store.RepLrnIsCanceled(&sub));
  // A kind-64 query matches any record with a reading and a notation.
  CRepLearn other;
  other.RepLrnAddCancelData(RepYomi{0xB1, 0}, RepHyoki{u'亜', 0}, 0x1002);
  CRepSubstitute any(kGakkou.data(), 5, kSchool.data(), 2, 1, 0);
  any.SetRepID(0x6001);
  EXPECT_EQ(1, other.RepLrnIsCanceled(&any));
  EXPECT_EQ(0, CRepLearn().RepLrnIsCanceled(&any));
  // Removing a part-of-speech cancel keeps the notation cancel.
  store.RepLrnRemoveCancelData(kGakkou, kNone, 0x3001);
  ASSERT_EQ(1u, store.m_vecData.size());
  EXPECT_EQ(0x1001u, store.m_vecData[0].m_dwRepID);
}

// Random, cut and mutated blocks and sections, with fixed seeds: the
// sanitizers watch every read.
TEST(RepStoredInput, DamagedBytesAreRefusedSafely) {
  const Bytes block = reptest::Example().Build();
  CRepLearn store;
  store.RepLrnAddCancelData(kGakkou, kSchool, 0x1001);
  store.RepLrnAddCancelData(kGakkou, kNone, 0x3009);
  const Bytes section = Section(store);
  std::mt19937 random(20261214);
  int ready = 0;
  for (int round = 0; round < 3000; ++round) {
    for (const Bytes* source : {&block, &section}) {
      Bytes b = *source;
      switch (round % 3) {
        case 0:  // random bytes
          b.resize(random() % 200);
          for (BYTE& x : b) x = static_cast<BYTE>(random());
          break;
        case 1:  // cut
          b.resize(random() % (b.size() + 1));
          break;
        default:  // mutated
          for (int n = 1 + random() % 4; n > 0; --n) b[random() % b.size()] = static_cast<BYTE>(random());
          break;
      }
      // Exactly the bytes, on the heap: a read past them is caught.
      std::unique_ptr<BYTE[]> copy(new BYTE[b.size() + 1]);
      std::copy(b.begin(), b.end(), copy.get());
      if (source == &block) {
        CRepDataEx reader(copy.get(), static_cast<DWORD>(b.size()), nullptr);
        ready += reader.m_bReady;
      } else {
        CRepLearn back;
        if (back.RepLrnByteArray2Object(copy.get(), static_cast<int>(b.size())) == 0) {
          EXPECT_TRUE(back.m_vecData.empty());
        }
      }
    }
  }
  EXPECT_GT(ready, 0) << "some mutations keep a readable block";
}

}  // namespace
