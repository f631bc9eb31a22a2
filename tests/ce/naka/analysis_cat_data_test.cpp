// The co-occurrence data model: where the blocks of a word's data lie, the
// checks that keep damaged data out of the tables, the table row a word
// becomes, its semantic-code block and vector, and the word-slot pool.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_data.h"
#include "ce/naka/cat_tng_mng.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/cat_fixture.h"

namespace {

using cattest::CatTest;
using cattest::U;
using cattest::Yomi;
using Bytes = std::vector<BYTE>;

// Not zero, because the tests read an offset of 0 as a block that is absent.
constexpr WORD kAt = 100;  // where the fixtures put a word's data

// An empty vector may give a null data pointer, which memcpy must not be handed even for a length
// of 0.
void Put(BYTE* to, const Bytes& bytes) {
  if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
}

class CatDataTest : public CatTest {
 protected:
  // Row 5 of the shared store over a stored and a user part at kAt.
  CAT_LOC Locate(const Bytes& stored, const Bytes& user, bool imi = false) {
    // The user part is laid directly behind the stored part. The row gives no lengths: each part
    // ends where the next start lies, so an empty part shows as two equal starts.
    Put(a_.m_pCatBufL + kAt, stored);
    Put(a_.m_pCatBufL + kAt + stored.size(), user);
    KYO_TBL& r = a_.m_pKyoBuf[5];
    r = KYO_TBL{};
    r.byRowState = 1;
    r.wSysStart = kAt;
    r.wUsrStart = static_cast<WORD>(kAt + stored.size());
    r.wImiStart = static_cast<WORD>(r.wUsrStart + user.size());
    r.wDataStart = r.wImiStart;
    r.byHasImi = imi ? 1 : 0;
    // Zeroed first because CatGetLoc writes only the blocks it finds; leftover values would pass
    // for offsets.
    CAT_LOC loc{};
    a_.CatGetLoc(&loc, 5);
    return loc;
  }
};

// Compares the whole record with a zeroed one, so a single recorded offset is enough to make it
// false.
bool Empty(const CAT_LOC& loc) {
  const CAT_LOC none{};
  return std::memcmp(&loc, &none, sizeof loc) == 0;
}

// A learned pair entry: the skipped byte, the reading, the notation's byte
// count and notation, the part-of-speech number and 6 condition bytes.
Bytes PairEntry(int yomiLen, int hyokiBytes) {
  Bytes e = {7, static_cast<BYTE>(yomiLen)};
  for (int i = 0; i < yomiLen; ++i) e.push_back(0xB1);
  // The notation's byte count is a variable-length count.
  if (hyokiBytes < 128) {
    e.push_back(static_cast<BYTE>(hyokiBytes));
  } else {
    // The low seven bits go first with 0x80 set to announce a second byte, then the rest: 200
    // becomes 0xC8 0x01.
    e.push_back(static_cast<BYTE>(0x80 | (hyokiBytes & 0x7F)));
    e.push_back(static_cast<BYTE>(hyokiBytes >> 7));
  }
  for (int i = 0; i < hyokiBytes; ++i) e.push_back(0x30);
  e.insert(e.end(), {1, 0x80, 0, 0, 0x40, 0, 0});
  return e;
}

// The first byte gives the low seven bits and the second the multiples of 128, so 0x85 0x02 is 5 +
// 2 * 128 = 261. The answer is the number of bytes used, and 0 means there was no complete count.
TEST(CatCountTest, VariableLengthCounts) {
  const struct {
    Bytes bytes;
    int size, value;
  } cases[] = {
      {{0x7F}, 1, 127},
      {{0x85, 0x02}, 2, 261},
      {{0x80, 0x01}, 2, 128},
      {{0x85}, 0, 0},  // the second byte is missing
      {{}, 0, 0},
  };
  for (const auto& c : cases) {
    int value = 0;
    EXPECT_EQ(c.size, catdata::ReadCount(c.bytes.data(), static_cast<int>(c.bytes.size()), &value));
    if (c.size != 0) {
      EXPECT_EQ(c.value, value);
    }
  }
}

TEST_F(CatDataTest, LocatesTheBlocksOfTheStoredPart) {
  // Flag byte 1 = 0x41: a noun list of two 3-byte entries, then an Sp list
  // of one 8-byte entry right after it.
  CAT_LOC loc = Locate({0x41, 0x00, 2, 1, 2, 3, 4, 5, 6, 1, 1, 2, 3, 4, 5, 6, 7, 8}, {});
  // A list's offset is that of its count byte. The two flag bytes put the noun list at 102; its
  // count and two 3-byte entries take 7 bytes, so the Sp list starts at 109.
  EXPECT_EQ(kAt + 2, loc.wMeisiList);
  EXPECT_EQ(kAt + 9, loc.wSpList);
  EXPECT_EQ(0, loc.wMeisiKey);
  EXPECT_EQ(0, loc.wGakList);

  // A count of 261 takes two bytes (0x85 0x02); the rest of the part
  // follows its 261 entries.
  Bytes stored = {0x40, 0x01, 0x85, 0x02};
  // The entries take 261 * 3 = 783 bytes, so with two flag bytes and a two-byte count the tail
  // starts 787 bytes into the part. Reading the count as a single byte would misplace it.
  stored.resize(stored.size() + 261 * 3, 0x11);
  stored.push_back(0xEE);
  loc = Locate(stored, {});
  EXPECT_EQ(kAt + 2, loc.wMeisiList);
  EXPECT_EQ(kAt + 4 + 261 * 3, loc.wTail);

  // Every key and every list kind, in the order of the flag bits.
  loc = Locate({0xFF, 0xFE, 0xA1, 0xA2, 0, 0xA3, 0xA4, 0, 0xA5, 0xA6, 0, 0xA7, 0xA8, 0, 0xA9,
                0xAA, 0, 0, 0, 0xAB, 0xAC, 0, 0},
               {});
  // A key takes two bytes and an empty list only its zero count, so the offsets mostly step by 2
  // and 1 in turn. The two Zok lists and the code list have no key and follow directly.
  EXPECT_EQ(kAt + 2, loc.wMeisiKey);
  EXPECT_EQ(kAt + 4, loc.wMeisiList);
  EXPECT_EQ(kAt + 5, loc.wMeisiKey2);
  EXPECT_EQ(kAt + 7, loc.wMeisiList2);
  EXPECT_EQ(kAt + 8, loc.wStKey);
  EXPECT_EQ(kAt + 10, loc.wStList);
  EXPECT_EQ(kAt + 11, loc.wSpKey);
  EXPECT_EQ(kAt + 13, loc.wSpList);
  EXPECT_EQ(kAt + 14, loc.wYogenKey);
  EXPECT_EQ(kAt + 16, loc.wYogenList);
  EXPECT_EQ(kAt + 17, loc.wMeisiZokList);
  EXPECT_EQ(kAt + 18, loc.wYogenZokList);
  EXPECT_EQ(kAt + 19, loc.wSyKey);
  EXPECT_EQ(kAt + 21, loc.wSyList);
  EXPECT_EQ(kAt + 22, loc.wCodeList);
  // The second flag byte is 0xFE here: its lowest bit, which announced a tail in the case before,
  // is clear.
  EXPECT_EQ(0, loc.wTail);
}

TEST_F(CatDataTest, LocatesTheUserPart) {
  // Only a user part: the stored part is empty, only its blocks are found.
  CAT_LOC loc = Locate({}, {0x40, 0});
  // The user part has one flag byte where the stored part has two, so its first block lies at kAt
  // + 1.
  EXPECT_EQ(kAt + 1, loc.wGakTbl) << "right after the flag byte";
  EXPECT_EQ(0, loc.wGakList);
  EXPECT_EQ(0, loc.wMeisiList);

  // A learned pair list of two entries, then the class table.
  Bytes user = {0xC0, 2};
  // The second entry is as large as the checks let through: 32 codes and 200 notation bytes, which
  // also needs a two-byte count. The damaged cases below go just past both limits with 33 codes
  // and 202 bytes.
  for (const Bytes& e : {PairEntry(2, 4), PairEntry(32, 200)}) user.insert(user.end(), e.begin(), e.end());
  const size_t table = user.size();
  user.push_back(0);
  loc = Locate({0x80, 0x00, 0xB1, 0xB2}, user, true);
  EXPECT_EQ(kAt + 2, loc.wMeisiKey);
  EXPECT_EQ(kAt + 4 + 1, loc.wGakList) << "the count byte after the flag byte";
  // The entries take 16 and 243 bytes, so with the flag and count bytes the class table starts 261
  // bytes into the user part.
  EXPECT_EQ(kAt + 4 + table, loc.wGakTbl);
  EXPECT_EQ(kAt + 4 + user.size(), loc.wImi) << "the semantic codes follow the data";

  // Absent blocks stay as the caller left them.
  CAT_LOC kept{};
  // The stored part has no block of this kind, so the 77 must survive. A caller that reuses a
  // record has to clear it first.
  kept.wSyKey = 77;
  a_.CatGetLoc(&kept, 5);
  EXPECT_EQ(77, kept.wSyKey);
}

TEST_F(CatDataTest, DamagedDataRecordsNothing) {
  const struct {
    const char* what;
    Bytes stored, user;
  } cases[] = {
      {"a list runs past the part", {0x40, 0x00, 3, 1, 2, 3, 4, 5, 6}, {}},
      {"a key is cut", {0x80, 0x00, 0xB1}, {}},
      {"a two-byte count is cut", {0x40, 0x00, 0x85}, {}},
      {"one flag byte", {0x40}, {}},
      {"a pair list without its count", {}, {0x80}},
      {"a pair entry is cut", {}, {0x80, 1, 7, 2, 0xB1}},
      {"a learned reading of 33 codes", {}, [] {
         // The entry is complete and its lengths agree with its bytes, so it can be refused only
         // for the length of its reading. The notation cases below are built the same way.
         Bytes u = {0x80, 1};
         Bytes e = PairEntry(33, 2);
         u.insert(u.end(), e.begin(), e.end());
         return u;
       }()},
      {"a learned reading of no code", {}, [] {
         Bytes u = {0x80, 1};
         Bytes e = PairEntry(0, 2);
         u.insert(u.end(), e.begin(), e.end());
         return u;
       }()},
      {"a learned notation of 202 bytes", {}, [] {
         Bytes u = {0x80, 1};
         Bytes e = PairEntry(2, 202);
         u.insert(u.end(), e.begin(), e.end());
         return u;
       }()},
      {"half a notation unit", {}, [] {
         // Three bytes do not divide into two-byte units.
         Bytes u = {0x80, 1};
         Bytes e = PairEntry(2, 3);
         u.insert(u.end(), e.begin(), e.end());
         return u;
       }()},
      {"a class table entry is cut", {}, {0x40, 1, 0x80, 2, 0xB1, 0xB2, 2, 0x30}},
  };
  for (const auto& c : cases) {
    // One fault voids the whole record, even for blocks that lie before it. The list case claims 3
    // entries of 3 bytes but has only 6 bytes left.
    EXPECT_TRUE(Empty(Locate(c.stored, c.user))) << c.what;
    // The walkers are also called directly, with no record to fill, so here they serve purely as a
    // check. The data counts as sound only if both parts pass.
    const bool sound =
        catdata::WalkStored(c.stored.data(), static_cast<int>(c.stored.size()), 0, nullptr) &&
        catdata::WalkUser(c.user.data(), static_cast<int>(c.user.size()), 0, nullptr);
    EXPECT_FALSE(sound) << c.what;
  }
}

// ---- The row a word becomes ------------------------------------------------------

class CatRowTest : public CatTest {
 protected:
  CatRowTest() {
    imi_.pImi = imiBuf_;
    // The data starts at 2, the value Store gives offset_, because CatDicSetKyoTbl expects the
    // parts to lie already at that offset of the area.
    cat_.pData = area_ + 2;
    cat_.dwSize = sizeof area_ - 2;
    a_.m_dwWordInfo = 42;
    const std::u16string hyoki = u"山";
    std::memcpy(a_.m_wzHyoki, hyoki.data(), sizeof(WCHAR));
    a_.m_nHyokiLen = 1;
  }
  // The parts the request wrote at the offset.
  void Parts(const Bytes& stored, const Bytes& user) {
    Put(area_ + 2, stored);
    Put(area_ + 2 + stored.size(), user);
    // The record reports the true sizes here; the tests of bad lengths overwrite them after this
    // call.
    cat_.dwSysLen = static_cast<DWORD>(stored.size());
    cat_.dwUserLen = static_cast<DWORD>(user.size());
  }
  short Store(short how = 0, DWORD limit = sizeof(BYTE[512])) {
    // CatDicSetKyoTbl advances the offset past what it stores, so both it and the row are reset to
    // make every call start from the same place.
    offset_ = 2;
    row_ = KYO_TBL{};
    return a_.CatDicSetKyoTbl(&imi_, &cat_, area_, &offset_, limit, &row_, how, 1);
  }

  BYTE area_[512] = {};
  BYTE imiBuf_[kCatImiRoom] = {};
  tagIMIGET imi_{};
  tagCATGET cat_{};
  DWORD offset_ = 2;
  KYO_TBL row_{};
};

TEST_F(CatRowTest, AWordBecomesARowOverItsData) {
  Parts({0x80, 0x00, 0xB1, 0xB2}, {0x40, 0});
  imiBuf_[0] = 0x21;
  imiBuf_[1] = 0x05;
  imi_.dwImiSize = 2;
  ASSERT_EQ(1, Store());
  // The stored part takes 2 to 5, the user part 6 and 7, the semantic block 8 to 10 and the
  // one-unit notation 11 and 12, which leaves the offset at 13.
  EXPECT_EQ(2, row_.wSysStart);
  EXPECT_EQ(6, row_.wUsrStart);
  EXPECT_EQ(8, row_.wImiStart);
  EXPECT_EQ(1, row_.byHasImi);
  EXPECT_EQ(11, row_.wDataStart) << "a count byte and one pair";
  EXPECT_EQ(11, row_.wHyokiStart) << "no word data";
  EXPECT_EQ(1, row_.byRowState);
  EXPECT_EQ(2, row_.byImiLen);
  EXPECT_EQ(42u, row_.dwWordInfo);
  EXPECT_EQ(13u, offset_);
  EXPECT_EQ(1, area_[8]);
  EXPECT_EQ(0x21, area_[9]);
  WCHAR unit;
  std::memcpy(&unit, area_ + 11, sizeof unit);
  EXPECT_EQ(u'山', unit);

  // A same-reading extension leaves its user part out, but the offset
  // passes it all the same.
  ASSERT_EQ(1, Store(2));
  // Two equal starts are how the row shows an empty user part. The word's number goes to
  // dwExtWordInfo, and dwWordInfo stays 0.
  EXPECT_EQ(row_.wUsrStart, row_.wImiStart);
  EXPECT_EQ(42u, row_.dwExtWordInfo);
  EXPECT_EQ(0u, row_.dwWordInfo);
  EXPECT_EQ(13u, offset_);
}

TEST_F(CatRowTest, AWordWithoutDataKeepsItsRow) {
  Parts({}, {});
  imi_.dwImiSize = 0;
  ASSERT_EQ(1, Store());
  // The call still answers 1, so the row state, not the return value, tells whether the word has
  // data.
  EXPECT_EQ(0, row_.byRowState);
  EXPECT_EQ(0, row_.byHasImi);
  EXPECT_EQ(row_.wSysStart, row_.wImiStart);
}

TEST_F(CatRowTest, PartsThatDoNotFitOrAreDamagedAreDropped) {
  const struct {
    const char* what;
    Bytes stored, user;
    DWORD reportSys, reportUser;
  } cases[] = {
      {"lengths beyond the room given", {0x80, 0, 1, 2}, {}, 600, 0},
      {"lengths that wrap around", {0x80, 0, 1, 2}, {}, 4, 0xFFFFFFFF},
      {"a list past the stored part", {0x40, 0, 9, 1}, {}, 4, 0},
      {"a damaged user part", {}, {0x80, 1, 7, 40}, 0, 4},
  };
  for (const auto& c : cases) {
    Parts(c.stored, c.user);
    // The lengths reported are not those of the bytes. 600 is more than the 510 bytes of room, and
    // 4 + 0xFFFFFFFF wraps to 3 in a DWORD, which would seem to fit if only the sum were compared.
    cat_.dwSysLen = c.reportSys;
    cat_.dwUserLen = c.reportUser;
    imi_.dwImiSize = 0;
    ASSERT_EQ(1, Store()) << c.what;
    EXPECT_EQ(0, row_.byRowState) << c.what;
    EXPECT_EQ(row_.wSysStart, row_.wImiStart) << c.what;
    EXPECT_EQ(2u + 2u, offset_) << c.what << ": only the notation took room";
  }
  // No room left: nothing is stored.
  Parts({0x80, 0, 1, 2}, {});
  EXPECT_EQ(0, Store(0, 7)) << "2 + 4 + 2 bytes do not fit below 7";
  EXPECT_EQ(1, Store(0, 9));
}

TEST_F(CatRowTest, SemanticBlockWithPronounPairs) {
  const struct {
    const char* what;
    Bytes codes;
    BYTE b12, b13, b17;
    Bytes block;
  } cases[] = {
      {"no codes, no proper noun", {}, 0xFF, 0x00, 0, {}},
      {"the dictionary's codes", {0x21, 0x05, 0x30, 0x01}, 0, 0, 0, {2, 0x21, 0x05, 0x30, 0x01}},
      {"one pronoun bit alone", {}, 0x40, 0x80, 0, {1, 16, 2}},
      {"bits of byte 17 are taken away", {}, 0xC0, 0x80, 0x81, {1, 16, 2}},
      {"codes then pronoun pairs", {0x21, 0x05}, 0x84, 0x80, 0, {3, 0x21, 0x05, 16, 1, 19, 1}},
  };
  for (const auto& c : cases) {
    std::memset(imiBuf_, 0, sizeof imiBuf_);
    Put(imiBuf_, c.codes);
    imi_.dwImiSize = static_cast<DWORD>(c.codes.size());
    // The pronoun bits of byte 12 count only when byte 13 has 0x80, and bits also set in byte 17
    // are removed: 0xC0 without 0x81 leaves 0x40, the pair 16, 2. In the last case 0x84 adds 16, 1
    // for 0x80 and 19, 1 for 0x04, so the count is 1 + 2 = 3 pairs.
    a_.m_byWordInfo[12] = c.b12;
    a_.m_byWordInfo[13] = c.b13;
    a_.m_byWordInfo[17] = c.b17;
    const short d = a_.CatDicGetImi(&imi_);
    // The length returned includes the count byte, and is 0 when there is no pair at all.
    ASSERT_EQ(static_cast<short>(c.block.size()), d) << c.what;
    EXPECT_EQ(c.block, Bytes(imiBuf_, imiBuf_ + d)) << c.what;
  }
  // Thirty-six codes of the dictionary and all six pronoun pairs fit the
  // buffer; a count beyond what the record offers is cut to it.
  std::memset(imiBuf_, 0x22, sizeof imiBuf_);
  // The 500 is cut to 36 bytes, that is 18 pairs. The six bits of 0xFC add six more, so the count
  // is 24 and the block 1 + 24 * 2 = 49 bytes, the full kCatImiRoom.
  imi_.dwImiSize = 500;
  a_.m_byWordInfo[12] = 0xFC;
  a_.m_byWordInfo[13] = 0x80;
  a_.m_byWordInfo[17] = 0;
  EXPECT_EQ(kCatImiRoom, a_.CatDicGetImi(&imi_));
  EXPECT_EQ(24, imiBuf_[0]);
}

TEST_F(CatRowTest, VectorOfTheWordTakesTheCandidatesConnection) {
  KHSUB koho{};
  koho.abyHinsi[17] = 0x11;
  koho.abyHinsi[18] = 0x22;
  koho.abyHinsi[19] = 0x33;
  a_.m_pCatKoho = &koho;
  // Neighbouring bytes get different values with the high half set, so each expected byte shows
  // where it came from and what the filter removed.
  for (int b = 0; b < kWordInfoLen; ++b) a_.m_byWordInfo[b] = static_cast<BYTE>(0xF0 + b % 16);
  std::memset(a_.m_byKkrHin, 0, sizeof a_.m_byKkrHin);
  a_.m_byKkrHin[13] = 0x0F;
  a_.m_byKkrHin[14] = 0xFF;
  BYTE vec[kAnsHinVecLen];
  a_.CatDicGetHin(vec);
  EXPECT_EQ(0xF0, vec[0]);
  EXPECT_EQ(0xFD & 0x0F, vec[13]) << "the filter narrows bytes 13 to 16";
  EXPECT_EQ(0xFE, vec[14]);
  EXPECT_EQ(0x11, vec[17]);
  EXPECT_EQ(0x22, vec[18]);
  EXPECT_EQ(0x33, vec[19]);
  // A proper name of a class above 1 keeps the word's own byte 17.
  a_.m_byKkrHin[13] = 0x80;
  // Filter byte 13 now leaves just 0x80 of the word's 0xFD, and class 2 is above 1. So vec[18]
  // takes the word's 0xF1, where the candidate's 0x22 stood before.
  a_.m_byWordInfo[12] = 2;
  a_.CatDicGetHin(vec);
  EXPECT_EQ(a_.m_byWordInfo[17], vec[18]);
}

TEST(CatWordTest, PotentialForms) {
  BYTE hin[20] = {}, verb[20] = {};
  hin[15] = 0x40;
  const struct {
    const char* what;
    BYTE v15, v17, v18;
    std::u16string yomi;
    short expected;
  } cases[] = {
      {"voiced ending of a ka-row verb", 0x80, 0x20, 0, u"ｶｹﾞ", 1},
      {"one code after the voiced mark", 0x80, 0x20, 0, u"ｶｹﾞﾙ", 0},
      {"plain ending", 0x80, 0x40, 0, u"ｶｹ", 1},
      {"an ending of another row", 0x80, 0x40, 0, u"ｶﾒ", 0},
      {"byte 18 row", 0x80, 0, 0x80, u"ｶﾚ", 1},
      {"a verb of bit 0x40 only takes ﾚ", 0x40, 0, 0, u"ｶﾚ", 1},
      {"and nothing else", 0x40, 0x40, 0, u"ｶｹ", 0},
      {"the stem alone", 0x80, 0x40, 0, u"ｶ", 0},
      {"no verb", 0x00, 0x40, 0, u"ｶｹ", 0},
  };
  const std::string stem = Yomi(u"ｶ");
  // The reading must be the stem plus exactly the ending that the verb's row bits allow. With 0x40
  // in byte 17 ｶｹ passes and ｶﾒ does not, and neither a missing ending nor a further code is
  // accepted.
  for (const auto& c : cases) {
    verb[15] = c.v15;
    verb[17] = c.v17;
    verb[18] = c.v18;
    const std::string y = Yomi(c.yomi);
    EXPECT_EQ(c.expected, CAnalysis::CatDicIsKano(U(y), hin, U(stem), verb)) << c.what;
  }
  hin[15] = 0;
  EXPECT_EQ(0, CAnalysis::CatDicIsKano(U(Yomi(u"ｶｹ")), hin, U(stem), verb)) << "not a potential";
}

TEST(CatWordTest, BigEndianUnits) {
  const BYTE src[] = {0x5C, 0x71, 0x5D, 0xDD, 0x41};
  WCHAR dst[3] = {0, 0, 0x7777};
  // The size is given in bytes: five make two units, 0x5C71 and 0x5DDD, and the fifth is dropped.
  // The untouched third unit also shows that no terminator is written.
  CAnalysis::dCopyBtoWMemory(dst, src, sizeof src);
  EXPECT_EQ(u'山', dst[0]);
  EXPECT_EQ(u'川', dst[1]);
  EXPECT_EQ(0x7777, dst[2]) << "half a unit is not read";
}

// ---- Sides and the slot pool ---------------------------------------------------

TEST_F(CatDataTest, CandidatesOfASide) {
  CCatMng& side = *a_.m_pCatMng2;
  side.nAnsSet = ANS_ROW;
  for (int k = 0; k < 4; ++k) {
    a_.m_byKohoRow[2][k] = static_cast<BYTE>(10 + k);
    KHTBL& row = a_.m_pKhTbl[10 + k];
    row.byState = KHSTATE_CLOSED;
    row.bySuusiLen = 0;
    // Rows 10 and 11 get a stem end of 2 and rows 12 and 13 one of 3, so the second count below
    // can tell them apart.
    row.byStemEnd = static_cast<BYTE>(k < 2 ? 2 : 3);
  }
  a_.m_byKohoRow[2][4] = kNoRow;
  a_.m_pKhTbl[11].abyHinsi[14] = 0x08;  // byte 34: not counted in set 3
  side.pAns = reinterpret_cast<KHSUB*>(static_cast<CKohoCommon*>(&a_.m_pKhTbl[10]));
  // Of the four rows, 11 is left out for its bit in byte 14, which leaves 3. Asked for those that
  // match the answer, row 10, the count drops 12 and 13 for their stem end and leaves 1.
  EXPECT_EQ(3, side.GetPeakCntKoho(2, 0));
  EXPECT_EQ(1, side.GetPeakCntKoho(2, 1)) << "only those with the answer's bytes 4 to 6";
  // The count follows nAnsSet: pAns still points at row 10, but the rows set up above are not
  // candidates of set B.
  side.nAnsSet = ANS_B;
  EXPECT_EQ(0, side.GetPeakCntKoho(2, 0));

  const struct {
    short set;
    int normal;
  } sets[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {10, 0}, {21, 0}, {22, 0}};
  for (const auto& s : sets) {
    side.nAnsSet = s.set;
    EXPECT_EQ(s.normal, side.IsNormalCat()) << "set " << s.set;
  }
}

TEST(CatPoolTest, SlotsAreTakenLowestFirstAndGivenBack) {
  CCatTngMng pool;
  pool.Init();
  CCatTng* p[kCatTngCount] = {};
  for (int i = 0; i < kCatTngCount; ++i) {
    ASSERT_EQ(1, pool.Secure(&p[i]));
    EXPECT_EQ(&pool.aSlot[i], p[i]);
  }
  CCatTng* none = nullptr;
  EXPECT_EQ(0, pool.Secure(&none)) << "all fifteen are taken";
  // A failed Secure leaves the pointer null, so a caller can test either the answer or the
  // pointer.
  EXPECT_EQ(nullptr, none);
  // This succeeds with the pool full because a pointer that already names a slot needs no new one.
  EXPECT_EQ(1, pool.Secure(&p[3])) << "a slot already held stays";
  // Release takes the address of the pointer and clears it, so the caller does not keep a slot
  // that may be handed to someone else.
  EXPECT_EQ(1, pool.Release(&p[6]));
  EXPECT_EQ(nullptr, p[6]);
  ASSERT_EQ(1, pool.Secure(&none));
  EXPECT_EQ(&pool.aSlot[6], none) << "the freed slot is the lowest free";

  CCatTng outside;
  CCatTng* stray = &outside;
  // Secure refuses a foreign pointer and leaves it as it is, while Release refuses it but still
  // clears it. A caller that owns such an object must keep another pointer to it.
  EXPECT_EQ(0, pool.Secure(&stray)) << "not a slot of the pool";
  EXPECT_EQ(&outside, stray);
  EXPECT_EQ(0, pool.Release(&stray));
  EXPECT_EQ(nullptr, stray) << "cleared all the same";
  CCatTng* null = nullptr;
  EXPECT_EQ(1, pool.Release(&null));
}

TEST(CatPoolTest, CopyAndMoveOfResultRecords) {
  CCatTngMng pool;
  pool.Init();
  CAT_KH src{};
  src.nKind = 1;
  src.nCode1 = 5;
  ASSERT_EQ(1, pool.Secure(&src.pTng));
  const BYTE data[] = {1, 2, 3};
  src.pTng->tango.data.SetData(3, data);
  src.pTng->tango.dwInfo = 9;

  // A copy gives back the destination's slot first, so a record copied onto itself would lose its
  // own slot and data if this case were not caught.
  EXPECT_EQ(1, pool.CopyCat(&src, &src)) << "a record onto itself";
  EXPECT_EQ(&pool.aSlot[0], src.pTng);

  CAT_KH dst{};
  ASSERT_EQ(1, pool.CopyCat(&dst, &src));
  EXPECT_EQ(5, dst.nCode1);
  ASSERT_NE(nullptr, dst.pTng);
  EXPECT_NE(src.pTng, dst.pTng) << "a slot of its own";
  EXPECT_EQ(9u, dst.pTng->tango.dwInfo);
  ASSERT_EQ(3, dst.pTng->tango.data.DataLen);
  EXPECT_NE(src.pTng->tango.data.pData, dst.pTng->tango.data.pData) << "the data by value";
  EXPECT_EQ(0, std::memcmp(data, dst.pTng->tango.data.pData, 3));

  // Copying over a record gives its old slot back first.
  const CCatTng* old = dst.pTng;
  // src holds slot 0 and dst slot 1. Once slot 1 is given back it is the lowest free one, so the
  // copy lands in it again.
  ASSERT_EQ(1, pool.CopyCat(&dst, &src));
  EXPECT_EQ(old, dst.pTng) << "the slot given back is taken again";

  // With every slot taken the destination ends up empty.
  CCatTng* hold[kCatTngCount] = {};
  // Two slots are already in use, so the last two calls fail and their answers are ignored; what
  // matters is that none is left free.
  for (CCatTng*& h : hold) pool.Secure(&h);
  CAT_KH full{};
  full.nKind = 2;
  EXPECT_EQ(0, pool.CopyCat(&full, &src));
  // The destination is cleared, not left with its old kind or with fields that lack their slot.
  EXPECT_EQ(0, full.nKind);
  EXPECT_EQ(nullptr, full.pTng);

  // A move hands the slot over; the source keeps its other fields.
  CAT_KH moved{};
  CCatTng* slot = src.pTng;
  // The pool is still full here: a move needs no free slot, unlike a copy.
  EXPECT_EQ(1, pool.MoveCat(&moved, &src));
  EXPECT_EQ(slot, moved.pTng);
  EXPECT_EQ(nullptr, src.pTng);
  EXPECT_EQ(1, src.nKind);
  EXPECT_EQ(5, moved.nCode1);
}

}  // namespace
