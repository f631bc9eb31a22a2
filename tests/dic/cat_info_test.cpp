// Co-occurrence information: stored parts, user pairs, merging, learning
// and the extended information.
#include "dic/cat_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

using Bytes = std::vector<BYTE>;

// A pair entry: owner number, partner reading (one byte per character),
// partner notation, partner number and six mask bytes.
Bytes Pair(BYTE owner, const std::string& yomi, const std::u16string& hyoki, BYTE partner,
           BYTE mask = 0x11) {
  // Both lengths count bytes, and the notation goes high byte first. A single length byte is right
  // below 128 bytes, so a notation passed here must stay within 63 characters.
  Bytes e = {owner, static_cast<BYTE>(yomi.size())};
  e.insert(e.end(), yomi.begin(), yomi.end());
  e.push_back(static_cast<BYTE>(2 * hyoki.size()));
  for (char16_t c : hyoki) e.insert(e.end(), {static_cast<BYTE>(c >> 8), static_cast<BYTE>(c)});
  e.push_back(partner);
  for (int k = 0; k < 6; ++k) e.push_back(mask);
  return e;
}

// The header's bits decide which tables follow, the pair table before the learned one. A list
// whose bit is not set is dropped silently, so header and lists must agree.
Bytes Table(BYTE header, const std::vector<Bytes>& pairs, const std::vector<Bytes>& learned = {}) {
  Bytes user = {header};
  if (header & kCatPairTable) {
    user.push_back(static_cast<BYTE>(pairs.size()));
    for (const Bytes& e : pairs) user.insert(user.end(), e.begin(), e.end());
  }
  if (header & kCatLearnTable) {
    user.push_back(static_cast<BYTE>(learned.size()));
    for (const Bytes& e : learned) user.insert(user.end(), e.begin(), e.end());
  }
  return user;
}

// Sets an info from a system part and a user part, with room to grow.
void Fill(CCatInfo& info, const Bytes& sys, const Bytes& user, DWORD capacity = kCatMergeMax) {
  // The packet's lengths mark the split between the two parts. The block is a local vector, so the
  // info must hold its own copy once this returns. A failed ASSERT leaves Fill, not the calling
  // test.
  Bytes data = sys;
  data.insert(data.end(), user.begin(), user.end());
  tagCATGET packet = {data.data(), static_cast<DWORD>(data.size()), static_cast<DWORD>(sys.size()),
                      static_cast<DWORD>(user.size())};
  ASSERT_EQ(1, info.SetInfo(&packet, 0));
  ASSERT_EQ(1, info.Expand(capacity));
}

Bytes User(const CCatInfo& info) {
  return Bytes(info.GetBuffer() + info.GetSysLen(),
               info.GetBuffer() + info.GetSysLen() + info.GetUserLen());
}

Bytes Sys(const CCatInfo& info) {
  return Bytes(info.GetBuffer(), info.GetBuffer() + info.GetSysLen());
}

// A part is stored behind its length, seven bits a byte, low bits first, with 0x80 marking that
// more follow. So 200 bytes need two length bytes (202), 127 need one (128), and an empty part
// adds nothing.
TEST(CatInfo, StoredSizeCountsThePartsPresent) {
  CCatInfo info;
  Fill(info, {}, Bytes(200, 0));
  EXPECT_EQ(202u, info.GetSize());
  Fill(info, Bytes(127, 0), {});
  EXPECT_EQ(128u, info.GetSize());
}

TEST(CatInfo, StoredFormRoundTripsAndRefusesDamage) {
  // The first two bytes are a bit map read from the top bit: 0x80 gives field 0, and 0x20 in the
  // second byte gives 8 + 2 = 10. Field 0 is AA BB; field 10 is a count of 1, then the key 00 07
  // with six mask bytes.
  Bytes sys = {0x80, 0x20, 0xAA, 0xBB, 0x01, 0x00, 0x07, 1, 2, 3, 4, 5, 6};  // fields 0 and 10
  Bytes user = Table(kCatPairTable, {Pair(1, "\xB1", u"亜", 2)});
  CCatInfo info;
  Fill(info, sys, user);
  Bytes stored(info.GetSize());
  DWORD size = 0;
  ASSERT_EQ(1, info.GetData(stored.data(), size, kCatPartSys | kCatPartUser));
  EXPECT_EQ(stored.size(), size);
  CCatInfo back;
  ASSERT_EQ(1, back.SetData(stored.data(), size, size, kCatPartSys | kCatPartUser));
  EXPECT_EQ(sys, Sys(back));
  EXPECT_EQ(user, User(back));

  // Traced in order: a length of 5 with two bytes left; a pair whose reading claims 5 bytes at the
  // very end of its part; a one-byte part whose header promises a table; bit 0x40, field 1, with a
  // count of 2 but no elements.
  const struct {
    const char* what;
    Bytes stored;
    int parts;
  } cases[] = {
      {"a part past the bytes", {0x05, 0x80, 0x01}, kCatPartUser},
      {"a pair entry past its part", {0x04, 0x80, 0x01, 0x01, 0x05}, kCatPartUser},
      {"a learned table without its count", {0x01, 0x40}, kCatPartUser},
      {"a system field past its part", {0x03, 0x40, 0x00, 0x02}, kCatPartSys},
  };
  for (const auto& c : cases) {
    // Cleared so that an error code left by the previous case cannot pass for this one.
    dSetLastError(0);
    EXPECT_EQ(0, back.SetData(c.stored.data(), static_cast<DWORD>(c.stored.size()), size, c.parts))
        << c.what;
    EXPECT_EQ(static_cast<DWORD>(DICERR_DAMAGED), dGetLastError()) << c.what;
  }
}

TEST(CatInfo, OlderPairEntriesGetAShortNumberForTheirNotation) {
  // The older form keeps the notation length in one plain byte, here 130. The current form writes
  // 130 as 82 01, so the converted part is one byte longer.
  Bytes entry = {1, 1, 0xB1, 130};
  entry.resize(entry.size() + 130, 0x30);
  entry.insert(entry.end(), {2, 0, 0, 0, 0, 0, 0});
  Bytes user = {kCatPairTable, 1};
  user.insert(user.end(), entry.begin(), entry.end());
  Bytes stored = {static_cast<BYTE>(0x80 | (user.size() & 0x7F)),
                  static_cast<BYTE>(user.size() >> 7)};
  stored.insert(stored.end(), user.begin(), user.end());
  CCatInfo info;
  DWORD size = 0;
  ASSERT_EQ(1, info.SetOldKyokiData(stored.data(), static_cast<DWORD>(stored.size()), size,
                                    kCatPartUser));
  EXPECT_EQ(stored.size(), size);
  EXPECT_EQ(user.size() + 1, info.GetUserLen());
  Bytes converted = User(info);
  EXPECT_EQ((Bytes{0x82, 0x01}), Bytes(converted.begin() + 5, converted.begin() + 7));
}

TEST(CatInfo, UserPairsRoundTripThroughARequest) {
  BYTE buffer[247];
  tagCATGET packet = {buffer, sizeof buffer, 0, 0};
  unsigned char yomi[] = "\xB1\xB2";
  WCHAR hyoki[] = u"相手";
  tagTANGO owner = {nullptr, nullptr, 5, 0};
  tagTANGO partner = {yomi, hyoki, 9, 0};
  BYTE ownerMask[3] = {1, 2, 3}, partnerMask[3] = {4, 5, 6};
  // The packet becomes a complete user part with a single pair. The owner is stored by its number
  // 5 alone, so its reading and notation pointers can be null.
  ASSERT_EQ(1, CCatInfo::CnvUtCatToCatGet(&packet, &owner, &partner, ownerMask, partnerMask));
  Bytes expected = {0x80, 1, 5, 2, 0xB1, 0xB2, 4, 0x76, 0xF8, 0x62, 0x4B, 9, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(expected, Bytes(buffer, buffer + packet.dwUserLen));

  unsigned char yomiOut[33];
  WCHAR hyokiOut[101];
  tagTANGO found = {yomiOut, hyokiOut, 0, 0};
  BYTE keyMask[3], foundMask[3];
  DWORD index = 0;
  // The index is a cursor: a hit moves it past the entry found, and a miss at the end leaves it
  // where it is.
  ASSERT_EQ(1, CCatInfo::CnvCatGetToUtCat(&packet, index, &owner, &found, keyMask, foundMask, 0));
  EXPECT_EQ(1u, index);
  EXPECT_EQ(std::u16string(u"相手"), std::u16string(hyokiOut));
  EXPECT_EQ(9u, found.dwHinsi);
  EXPECT_EQ(6, foundMask[2]);
  EXPECT_EQ(0, CCatInfo::CnvCatGetToUtCat(&packet, index, &owner, &found, keyMask, foundMask, 0));
  EXPECT_EQ(1u, index) << "the index at the count stays";

  // hyoki + 2 points at the terminator, which makes an empty notation. The refused call must leave
  // the packet as it was, because SetInfo loads it next and Delete expects the pair in it.
  tagTANGO empty = {yomi, hyoki + 2, 9, 0};
  EXPECT_EQ(0, CCatInfo::CnvUtCatToCatGet(&packet, &owner, &empty, ownerMask, partnerMask));

  CCatInfo info;
  ASSERT_EQ(1, info.SetInfo(&packet, 0));
  ASSERT_EQ(1, info.Delete(&owner, &partner, ownerMask, partnerMask));
  EXPECT_EQ(0u, info.GetUserLen()) << "no table left: the user part is empty";
  EXPECT_EQ(0, info.Delete(&owner, &partner, ownerMask, partnerMask));
}

// B3 - B1 = 2 is even and the first word is the larger, so the words change places; B2 - B1 = 1 is
// odd, so they stay. The masks have to move with their words, as ma[0] turning to 2 shows.
TEST(CatInfo, KeyWordIsChosenByTheParityOfTheFirstDifference) {
  unsigned char a[] = "\xB3", b[] = "\xB1", c[] = "\xB2";
  WCHAR h[] = u"x";
  BYTE ma[3] = {1, 1, 1}, mb[3] = {2, 2, 2};
  tagTANGO first = {a, h, 1, 0}, second = {b, h, 1, 0};
  EXPECT_EQ(1, CCatInfo::GetKeyTango(&first, &second, ma, mb)) << "larger by 2: swapped";
  EXPECT_EQ(b, first.pYomi);
  EXPECT_EQ(2, ma[0]);
  tagTANGO third = {c, h, 1, 0}, fourth = {b, h, 1, 0};
  EXPECT_EQ(0, CCatInfo::GetKeyTango(&third, &fourth, ma, mb)) << "larger by 1: kept";
  EXPECT_EQ(c, third.pYomi);
}

TEST(CatInfo, MergingAPacketAddsOnlyNewEntries) {
  CCatInfo info;
  Fill(info, {}, Table(kCatPairTable, {Pair(1, "\xB1", u"亜", 2), Pair(1, "\xB2", u"以", 2)}));
  Bytes before = User(info);
  // Owner, reading, notation and partner match the second stored entry while the masks differ, so
  // masks are no part of a pair's identity. That entry is the last in the table, which is why
  // back() reads its final mask byte.
  Bytes dupData = Table(kCatPairTable, {Pair(1, "\xB2", u"以", 2, 0x77)});
  tagCATGET dup = {dupData.data(), static_cast<DWORD>(dupData.size()), 0,
                   static_cast<DWORD>(dupData.size())};
  ASSERT_EQ(1, info.Merge(&dup, kCatPairTable, 0));
  EXPECT_EQ(before, User(info)) << "a duplicate changes nothing";
  ASSERT_EQ(1, info.Merge(&dup, kCatPairTable, 1));
  EXPECT_EQ(0x77, User(info).back()) << "but may give its masks";

  Bytes newData = Table(kCatPairTable, {Pair(1, "\xB2", u"以", 2), Pair(3, "\xB3", u"宇", 4)});
  tagCATGET fresh = {newData.data(), static_cast<DWORD>(newData.size()), 0,
                     static_cast<DWORD>(newData.size())};
  ASSERT_EQ(1, info.Merge(&fresh, kCatPairTable, 0));
  Bytes user = User(info);
  EXPECT_EQ(3, user[1]);
  Bytes first = Pair(3, "\xB3", u"宇", 4);
  EXPECT_EQ(first, Bytes(user.begin() + 2, user.begin() + 2 + first.size()))
      << "new entries go to the front";
}

TEST(CatInfo, APairTableHoldsAtMost253Entries) {
  std::vector<Bytes> pairs;
  // Readings repeat after 40 entries and the masks alone tell the repeats apart. Loading must keep
  // such duplicates, or the table would fall short of 250 and four more would fit.
  for (int i = 0; i < 250; ++i)
    pairs.push_back(Pair(1, std::string(1, '\xB1' + i % 40), u"亜", 2, static_cast<BYTE>(i)));
  CCatInfo info;
  Fill(info, {}, Table(kCatPairTable, pairs));
  std::vector<Bytes> more;
  for (int i = 0; i < 4; ++i) more.push_back(Pair(9, "\xC1", u"語", static_cast<BYTE>(i + 1)));
  Bytes data = Table(kCatPairTable, more);
  tagCATGET packet = {data.data(), static_cast<DWORD>(data.size()), 0,
                      static_cast<DWORD>(data.size())};
  // 250 + 4 = 254 is over the limit, and the merge is refused as a whole instead of taking the
  // three that fit.
  Bytes before = User(info);
  EXPECT_EQ(0, info.Merge(&packet, kCatPairTable, 0));
  EXPECT_EQ(before, User(info));
  more.pop_back();
  data = Table(kCatPairTable, more);
  packet = {data.data(), static_cast<DWORD>(data.size()), 0, static_cast<DWORD>(data.size())};
  EXPECT_EQ(1, info.Merge(&packet, kCatPairTable, 0)) << "three fit";
}

TEST(CatInfo, GetInfoLeavesOutPairsTheAnalyserCannotUse) {
  CCatInfo info;
  Bytes learned = {0x80, 1, 0xB1, 2, 0x4E, 0x9C, 1, 0, 0, 0, 0, 0, 0};
  // A system part of two zero bytes is an empty bit map but still two bytes long, so the user part
  // starts at out + 2. The pair of owner 71 is dropped and the pair count rewritten from 2 to 1.
  Fill(info, {0x00, 0x00},
       Table(kCatPairTable | kCatLearnTable,
             {Pair(71, "\xB1", u"亜", 2), Pair(1, "\xB1", u"亜", 2)}, {learned}));
  BYTE out[512];
  tagCATGET packet = {out, sizeof out, 0, 0};
  ASSERT_EQ(1, info.GetInfo(&packet));
  EXPECT_EQ(2u, packet.dwSysLen);
  Bytes expected = Table(kCatPairTable | kCatLearnTable, {Pair(1, "\xB1", u"亜", 2)}, {learned});
  EXPECT_EQ(expected, Bytes(out + 2, out + 2 + packet.dwUserLen));

  // A user part that does not fit is no error: the call still returns 1, so a caller has to look
  // at the lengths.
  tagCATGET small = {out, 3, 0, 0};
  ASSERT_EQ(1, info.GetInfo(&small));
  EXPECT_EQ(2u, small.dwSysLen);
  EXPECT_EQ(0u, small.dwUserLen) << "the system part alone fits";
}

tagGAKTGT Target(const std::string& yomi, const std::u16string& hyoki) {
  // Zeroing first supplies the notation's terminator, which the copy below leaves out; the reading
  // goes by its length.
  tagGAKTGT t = {};
  t.dwYomiLen = static_cast<DWORD>(yomi.size());
  memcpy(t.abyYomi, yomi.data(), yomi.size());
  memcpy(t.wzHyoki, hyoki.c_str(), hyoki.size() * sizeof(WCHAR));
  t.abyHinsi[13] = 0x80;  // a noun
  return t;
}

TEST(CatInfo, LearningTheSameWordTwiceOrsItsMasks) {
  CCatInfo info;
  ASSERT_EQ(1, info.Init(kCatLearnStep));
  tagGAKTGT targets[2] = {Target("\xB1\xB2", u"愛"), Target("", u"")};
  // The top three bytes of each mask word are stored: 0x01020300 becomes 1 2 3 and 0x04050600
  // becomes 4 5 6.
  tagGAKINF infos[2] = {{1, 0x01020300, 0x04050600}, {0, 0, 0}};
  ASSERT_EQ(1, info.Merge(targets, infos, 0xA0, nullptr));
  Bytes entry = {0xA0, 2, 0xB1, 0xB2, 2, 0x61, 0x1B, 1, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(Table(kCatLearnTable, {}, {entry}), User(info));
  infos[0] = {1, 0x10000000, 0};
  ASSERT_EQ(1, info.Merge(targets, infos, 0xA0, nullptr));
  // Index 8 is the first mask byte: 0x01 | 0x10 = 0x11.
  entry[8] = 0x11;
  EXPECT_EQ(Table(kCatLearnTable, {}, {entry}), User(info));

  // The entry holds 0x11 where 0x10 is asked for, so masks need not be equal to match. The 0x80
  // tried next shares no bit with the stored 6, and the match fails.
  BYTE masks[6] = {0x10, 2, 3, 4, 5, 6};
  BYTE form[kHinsiAnlLen] = {};
  form[13] = 0x80;
  unsigned char yomi[] = "\xB1\xB2";
  EXPECT_EQ(1, info.IsSameLrnCatExist(yomi, u"愛", form, masks));
  masks[5] = 0x80;
  EXPECT_EQ(0, info.IsSameLrnCatExist(yomi, u"愛", form, masks));

  CCatInfo system;
  system.Init(kCatLearnStep);
  infos[0] = {1, 0x01020300, 0x04050600};
  // Learned here with 0x80 and below with 0xA0, yet it counts as the same word. Merge returns 1
  // there too, so success does not mean that something was added.
  system.Merge(targets, infos, 0x80, nullptr);
  CCatInfo fresh;
  fresh.Init(kCatLearnStep);
  ASSERT_EQ(1, fresh.Merge(targets, infos, 0xA0, &system));
  EXPECT_EQ(0u, fresh.GetUserLen()) << "the system dictionary has it already";
}

TEST(CatInfo, LearningIntoAFullPartDropsTheOldest) {
  CCatInfo info;
  ASSERT_EQ(1, info.Init(kCatAddMax));
  tagGAKINF infos[2] = {{1, 0x01000000, 0}, {0, 0, 0}};
  // Entries of 41 bytes: an 11-byte reading and a 20-byte notation.
  int learned = 0;
  // After n entries the part is 2 + 41n bytes, so the loop ends at n = 49 with 2011, and one more
  // would make 2052. The bound of 200 stops it should the part cease to grow.
  for (int i = 0; info.GetUserLen() < 2000 && i < 200; ++i) {
    std::u16string hyoki(10, static_cast<char16_t>(0x4E00 + i));
    tagGAKTGT targets[2] = {Target("\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB", hyoki),
                            Target("", u"")};
    ASSERT_EQ(1, info.Merge(targets, infos, 0x80, nullptr));
    ++learned;
  }
  DWORD before = info.GetUserLen();
  BYTE countBefore = User(info)[1];
  ASSERT_GE(before + 41, kCatAddMax) << "the next entry reaches the limit";
  for (int i = 0; i < 3; ++i) {
    std::u16string hyoki(10, static_cast<char16_t>(0x5E00 + i));
    tagGAKTGT targets[2] = {Target("\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB", hyoki),
                            Target("", u"")};
    ASSERT_EQ(1, info.Merge(targets, infos, 0x80, nullptr));
  }
  EXPECT_LT(info.GetUserLen(), kCatAddMax);
  Bytes user = User(info);
  EXPECT_LE(user[1], countBefore + 3);
  // Header and count (2), leading byte and reading length (2), the reading (11) and the notation
  // length (1) come before the notation's high byte, which is 5E for this batch and 4E for the
  // earlier one.
  EXPECT_EQ(0x5E, user[2 + 2 + 11 + 1]) << "the newest entry is first";
}

TEST(CatInfo, SystemPartsKeepAndUniteTheWordsOwnFields) {
  // Field 0 (fixed), field 1 (elements of 3) and field 10 (elements of 8).
  Bytes sysA = {0xC0, 0x20, 0xAA, 0xBB, 0x01, 0x01, 0x02, 0x0F, 0x01, 0x00, 0x07, 1, 2, 3, 4, 5, 6};
  // Key 00 07 is in both parts with different masks, key 00 08 in this one alone. After the merge
  // 00 07 keeps masks 1 to 6, not the 9s.
  Bytes sysB = {0x00, 0x20, 0x02, 0x00, 0x07, 9, 9, 9, 9, 9, 9, 0x00, 0x08, 7, 7, 7, 7, 7, 7};
  CCatInfo a, b;
  Fill(a, sysA, {});
  Fill(b, sysB, {});
  ASSERT_EQ(1, a.MergeSys(b, 0, 255));
  Bytes merged = {0xC0, 0x20, 0xAA, 0xBB, 0x01, 0x01, 0x02, 0x0F, 0x02, 0x00, 0x07, 1, 2,
                  3,    4,    5,    6,    0x00, 0x08, 7,    7,    7,    7,    7,    7};
  EXPECT_EQ(merged, Sys(a)) << "only the new key of field 10 is added";

  ASSERT_EQ(1, a.CutSys());
  Bytes cut = {0x00, 0x20, 0x02, 0x00, 0x07, 1, 2, 3, 4, 5, 6, 0x00, 0x08, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(cut, Sys(a));
  ASSERT_EQ(1, a.CutDir(0x40));
  Bytes narrowed = Sys(a);
  EXPECT_EQ((Bytes{1, 2, 3, 0, 0, 0}), Bytes(narrowed.begin() + 5, narrowed.begin() + 11))
      << "the word side's first template keeps the first three mask bytes";
  ASSERT_EQ(1, a.DeleteSysKyoki());
  // With field 10 gone no field is left, and the part becomes empty instead of keeping a two-byte
  // map of zeros.
  EXPECT_EQ(0u, a.GetSysLen());
}

TEST(CatExtInfo, RoundTripsAndRefusesLongFields) {
  Bytes stored = {10, 3, 2, 0xB1, 0xB2, 2, 0x4E, 0x9C, 0x01, 0x00, 0xAB};
  CCatExtInfo ext;
  DWORD size = 0;
  ASSERT_EQ(1, ext.SetData(stored.data(), static_cast<DWORD>(stored.size()), size));
  EXPECT_EQ(stored.size(), size);
  // No stored byte is 0x80, so this bit is worked out while reading, not copied.
  EXPECT_EQ(0x80, ext.m_abyHinsi[13]);
  EXPECT_EQ(stored.size(), ext.GetSize());
  Bytes out(ext.GetSize());
  ASSERT_EQ(1, ext.GetData(out.data(), size));
  EXPECT_EQ(stored, out) << "the carried byte is written back";

  Bytes longYomi = {40, 3, 33};
  longYomi.resize(41, 0xB1);
  EXPECT_EQ(0, ext.SetData(longYomi.data(), static_cast<DWORD>(longYomi.size()), size));
  EXPECT_EQ(0, ext.SetData(stored.data(), 10, size)) << "cut short";
}

}  // namespace
