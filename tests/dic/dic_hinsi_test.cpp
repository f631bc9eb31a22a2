// Part-of-speech data of a word: the compact and plain stored forms, the
// analysis form, the registration numbers and the deletion marks.
#include "dic/dic_hinsi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dic/dic_hinsi_table.h"
#include "quib_test_paths.h"

namespace {

using Bytes = std::vector<BYTE>;

// Sizes the buffer from GetLen, so the two calls must agree on the length. An empty object and a
// failed call both come back as an empty vector.
Bytes Stored(const CDicHinsiCoreIF& pos) {
  Bytes out(static_cast<size_t>(pos.GetLen()));
  if (!pos.GetHinsiDic(out.data(), static_cast<DWORD>(out.size()))) return {};
  return out;
}

// Prefills the form with 0xEE so that a byte the call forgets to write shows up in comparisons.
// Failure gives an empty vector, so callers test for that before they index into the form.
Bytes Analysis(const CDicHinsiCoreIF& pos, int loose) {
  Bytes form(kHinsiAnlLen, 0xEE);
  if (!pos.GetHinsiAnl(form.data(), loose)) return {};
  return form;
}

// The count and the index must use the same `loose` value, because a loose list closes up over
// deleted numbers. A noun-adverb lists 1 and 14, and with 14 deleted the loose list is just 1.
std::vector<int> Numbers(const CDicHinsiCoreIF& pos, int loose) {
  std::vector<int> out;
  for (int i = 0; i < pos.GetHinsiCtr(loose); ++i) out.push_back(pos.GetHinsiNo(i, loose));
  return out;
}

// For well-formed data: the decoder must accept the bytes and also use up all of them. The checks
// do not stop the test, so a caller goes on with an empty object after a failure.
void Load(CDicHinsiCore& pos, const Bytes& stored) {
  DWORD used = 0;
  EXPECT_EQ(1, pos.SetHinsiDic(stored.data(), static_cast<DWORD>(stored.size()), used));
  EXPECT_EQ(stored.size(), used);
}

// The stored form and the analysis form of compact data as decoded.
Bytes StoredOf(const Bytes& stored) {
  CDicHinsiCore pos;
  Load(pos, stored);
  return Stored(pos);
}

// Load reports decoding trouble by itself, so an empty result with no such report means that the
// analysis step refused the data.
Bytes AnalysisOf(const Bytes& stored, int loose) {
  CDicHinsiCore pos;
  Load(pos, stored);
  return Analysis(pos, loose);
}

TEST(HinsiTables, HaveTheirRowCounts) {
  // The row count leaves out the terminator, so reading the row at that index is still inside the
  // table.
  EXPECT_EQ(0, DicHinTbl[kDicHinTblRows].chCode) << "a row of zeros ends the table";
  EXPECT_NE(0, DicHinTbl[kDicHinTblRows - 1].chCode);
  EXPECT_EQ(kHinsiSuffix, DicHinTbl[76].chCode) << "the suffix rows come last";
  EXPECT_EQ(kHinsiSuffix, DicHinTbl[kDicHinTblRows - 1].chCode);
  for (int n = 1; n <= 70; ++n) {
    bool found = false;
    // Searches by the number stored in the rows and stops at the first hit; further rows with the
    // same number do no harm.
    for (int r = 0; r < kDicHinTblRows && !found; ++r) found = DicHinTbl[r].byNumber == n;
    EXPECT_TRUE(found) << "number " << n << " has a row";
  }
}

TEST(HinsiNumbers, EveryNumberRoundTripsThroughEachForm) {
  for (DWORD n = 1; n <= 70; ++n) {
    // Each step decodes into a fresh object, so a number can only come from the bytes just handed
    // over and not from what an earlier step left behind.
    CDicHinsiCore compact;
    ASSERT_EQ(1, compact.SetHinsiNo(n)) << n;
    EXPECT_EQ(static_cast<int>(n), compact.GetHinsiNo(0, 0)) << n;
    CDicHinsiCore decoded;
    Load(decoded, Stored(compact));
    EXPECT_EQ(static_cast<int>(n), decoded.GetHinsiNo(0, 0)) << n << " through the compact form";

    CDicHinsiCorePlain plain;
    ASSERT_EQ(1, plain.SetHinsiNo(n));
    // Load takes the compact class, so the plain form repeats its two checks by hand: accepted,
    // and every byte used.
    Bytes stored = Stored(plain);
    CDicHinsiCorePlain plainBack;
    DWORD used = 0;
    ASSERT_EQ(1, plainBack.SetHinsiDic(stored.data(), static_cast<DWORD>(stored.size()), used));
    EXPECT_EQ(stored.size(), used);
    EXPECT_EQ(static_cast<int>(n), plainBack.GetHinsiNo(0, 0)) << n << " through the plain form";

    // 独立語 (18) shares its pattern with 感動詞 (17), and 顔文字 (70) with
    // 単漢字 (41): the analysis form gives the earlier row back.
    int expected = n == 18 ? 17 : n == 70 ? 41 : static_cast<int>(n);
    Bytes form = Analysis(compact, 0);
    ASSERT_FALSE(form.empty()) << n;
    CDicHinsiCore fromForm;
    ASSERT_EQ(1, fromForm.SetHinsiAnl(form.data())) << n;
    EXPECT_EQ(expected, fromForm.GetHinsiNo(0, 0)) << n << " through the analysis form";
    Bytes plainForm = Analysis(plain, 0);
    EXPECT_EQ(form, plainForm) << n << ": both forms give the same analysis form";
    CDicHinsiCorePlain plainFromForm;
    ASSERT_EQ(1, plainFromForm.SetHinsiAnl(form.data()));
    EXPECT_EQ(expected, plainFromForm.GetHinsiNo(0, 0)) << n;

    // The two-byte key must give back n itself, not `expected`. It keeps 18 apart from 17 and 70
    // apart from 41, which the analysis form cannot do.
    BYTE key[2];
    ASSERT_EQ(1, compact.GetHinsiKgr(key));
    CDicHinsiCore fromKey;
    fromKey.SetHinsiKgr(key);
    EXPECT_EQ(static_cast<int>(n), fromKey.GetHinsiNo(0, 0)) << n << " through the key";
  }
}

TEST(HinsiNumbers, EveryCodeAndSubCodeFindsTheTablesFirstMatchingRow) {
  // The number of an ordinary code is that of the first row of the table
  // with the code whose sub-code is 0 or the word's own, for every code
  // and sub-code a damaged or future file may hold.
  auto expected = [](signed char code, bool withSub, BYTE sub) {
    // A plain front-to-back search serves as the reference. A row with sub-code 0 matches whatever
    // sub-code the word has, so it hides a more specific row with the same code further down; row
    // order is part of the result.
    for (int r = 0; r < kDicHinTblRows; ++r) {
      const tagDICHINTBL& row = DicHinTbl[r];
      if (row.chCode == code && (row.bySubCode == 0 || (withSub && row.bySubCode == sub))) {
        return static_cast<int>(row.byNumber);
      }
    }
    // Codes without a matching row get the fallback number, which the empty-object check further
    // down gives as 9.
    return kHinsiNoFallback;
  };
  for (int code = -128; code <= 127; ++code) {
    // These three codes do not follow the first-row rule: a noun-adverb stands for two numbers at
    // once, and the numbers of suffixes and proper nouns come from the bits of their sub-code.
    if (code == kHinsiNounAdverb || code == kHinsiSuffix || code == kHinsiProperNoun) continue;
    CDicHinsiCore bare;
    Load(bare, Bytes{0x00, static_cast<BYTE>(code)});
    EXPECT_EQ(expected(static_cast<signed char>(code), false, 0), bare.GetHinsiNo(0, 0))
        << "code " << code << " without a sub-code";
    for (int sub = 0; sub <= 255; ++sub) {
      CDicHinsiCore pos;
      // Flag 0x80 announces a sub-code as the third byte; the 0x00 used above means flag and code
      // alone. The code is stored as one byte and read as signed, so -128 is written as 0x80.
      Load(pos, Bytes{0x80, static_cast<BYTE>(code), static_cast<BYTE>(sub)});
      EXPECT_EQ(expected(static_cast<signed char>(code), true, static_cast<BYTE>(sub)),
                pos.GetHinsiNo(0, 0))
          << "code " << code << ", sub-code " << sub;
    }
  }
}

TEST(HinsiCompact, StoredLengthFollowsTheFlagByte) {
  EXPECT_EQ((Bytes{0x00, 0x01}), StoredOf(Bytes{0x00, 0x01}));
  // Flag 0xFE turns on seven groups: sub-code, deletion mask, level, address, attribute,
  // connection and automatic kind. They take 1 + 1 + 2 + 3 + 3 + 1 + 1 = 12 bytes, which makes 14
  // with flag and code.
  Bytes full = {0xFE, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  CDicHinsiCore pos;
  Load(pos, full);
  EXPECT_EQ(14, pos.GetLen());
  EXPECT_EQ(full, Stored(pos));

  // The preset 7 shows that a refused call resets the used count to 0. The object still held 14
  // decoded bytes at this point, so its length of 0 shows that the old content is dropped too.
  DWORD used = 7;
  EXPECT_EQ(0, pos.SetHinsiDic(full.data(), 13, used)) << "a room of 13 is one byte short";
  EXPECT_EQ(0, pos.GetLen()) << "the object is left empty";
  EXPECT_EQ(0u, used);
  EXPECT_EQ(0, pos.SetHinsiDic(full.data(), 0, used));
  EXPECT_EQ(kHinsiNoFallback, pos.GetHinsiNo(0, 0)) << "an empty object answers 9";

  // Bit 0 of F carries no group and is written back.
  EXPECT_EQ((Bytes{0x81, 0x80, 0x05}), StoredOf(Bytes{0x81, 0x80, 0x05}));
  BYTE sub[14];
  Load(pos, full);
  // Keeps the sub-code, the deletion mask and the automatic kind, here 1, 2 and 12, and drops the
  // four groups between them. The flag shrinks to match, from 0xFE to 0xC2, and the length from 14
  // to 5.
  EXPECT_EQ(1, pos.GetHinsiDicSub(sub, 14));
  EXPECT_EQ((Bytes{0xC2, 0x01, 1, 2, 12}), Bytes(sub, sub + 5)) << "the short form";
}

TEST(HinsiCompact, NumbersOfTheSpecialCodes) {
  CDicHinsiCore suffix;
  suffix.SetHinsiNo(21);
  // Setting the number also fills in a connection byte, hence flag 0x84: 0x80 for the sub-code
  // 0x01 and 0x04 for the connection 0x20.
  EXPECT_EQ((Bytes{0x84, 100, 0x01, 0x20}), Stored(suffix));
  EXPECT_EQ(1, suffix.GetHinsiCtr(0));

  const struct {
    const char* what;
    Bytes stored;
    std::vector<int> numbers;
  } cases[] = {
      {"a suffix of both kinds and three noun kinds", {0x80, 100, 0x73}, {21, 22, 35, 36, 39}},
      {"a suffix that is also a noun", {0x80, 100, 0x81}, {21, 1}},
      {"a suffix without a sub-code has none", {0x00, 100}, {}},
      {"a proper noun of two kinds", {0x80, 2, 0xC0}, {2, 3}},
      {"a noun-adverb", {0x00, 17}, {1, 14}},
      {"a godan verb of row 14", {0x80, static_cast<BYTE>(-128), 129}, {kHinsiNoFallback}},
      {"a godan verb of its own row 12", {0x80, static_cast<BYTE>(-128), 12}, {23}},
      {"a noun that takes する", {0x00, 8}, {9}},
  };
  // Set bits of a suffix sub-code give one number each: 0x73 has five bits and five numbers. As
  // 0x01 alone is 21, the bit 0x80 in 0x81 is the one that adds 1. The proper-noun sub-code 0xC0
  // likewise gives two. The godan sub-code 129 matches no row and ends at the fallback.
  for (const auto& c : cases) {
    CDicHinsiCore pos;
    Load(pos, c.stored);
    EXPECT_EQ(c.numbers, Numbers(pos, 0)) << c.what;
  }
}

TEST(HinsiCompact, DeletedPartsOfSpeechAreLeftOutWhenLoose) {
  CDicHinsiCore nounAdverb;
  Load(nounAdverb, {0x00, 17});
  // Deleting marks the number but leaves the code 17 alone. Strict queries therefore still see two
  // numbers, while loose ones see the noun that remains.
  nounAdverb.DeleteHinsiNo(14);
  EXPECT_EQ(1, nounAdverb.GetHinsiCtr(1));
  EXPECT_EQ(1, nounAdverb.GetHinsiNo(0, 1));
  EXPECT_EQ(1, nounAdverb.IsDeleted(14));
  EXPECT_EQ(0, nounAdverb.IsDeleted(1));
  EXPECT_EQ(2, nounAdverb.GetHinsiCtr(0));
  Bytes form = Analysis(nounAdverb, 1);
  EXPECT_EQ(0x80, form[13]);
  EXPECT_EQ(0x00, form[14]) << "the adverb bit is cleared";
  // Taking back the last mark removes the mask byte and its flag bit 0x40 as well, so the data is
  // two bytes long again, exactly as loaded.
  nounAdverb.UndeleteHinsiNo(14);
  EXPECT_EQ((Bytes{0x00, 17}), Stored(nounAdverb)) << "an empty mask is removed";

  CDicHinsiCore proper;
  Load(proper, {0x80, 2, 0xC0});
  // The mask takes the same bits as the sub-code, 0xC0 for both kinds, and the flag gains 0x40.
  // Byte 12 of the analysis form holds these kinds, so it is 0 when loose and still 0xC0 when
  // strict.
  proper.DeleteAllHinsi();
  EXPECT_EQ((Bytes{0xC0, 2, 0xC0, 0xC0}), Stored(proper));
  EXPECT_EQ(0, proper.GetHinsiCtr(1));
  EXPECT_EQ(0, Analysis(proper, 1)[12]);
  EXPECT_EQ(0xC0, Analysis(proper, 0)[12]);
  proper.UndeleteAllHinsi();
  EXPECT_EQ(2, proper.GetHinsiCtr(1));

  CDicHinsiCore suffix;
  Load(suffix, {0x80, 100, 0x73});
  // Marks add up: 36 goes first and 22 next, and the loose list closes the gap each time without
  // changing the order of the rest.
  suffix.DeleteHinsiNo(36);
  EXPECT_EQ((std::vector<int>{21, 22, 35, 39}), Numbers(suffix, 1));
  EXPECT_EQ(1, suffix.IsDeleted(36));
  suffix.DeleteHinsiNo(22);
  EXPECT_EQ((std::vector<int>{21, 35, 39}), Numbers(suffix, 1));

  CDicHinsiCore other;
  Load(other, {0x40, 17, 0x01});
  CDicHinsiCore target;
  Load(target, {0x00, 17});
  // Both words have code 17. The target takes over the mask 0x01 and gains the flag bit 0x40 that
  // announces it, since it had no mask before.
  target.MergeDelHinsi(&other);
  EXPECT_EQ((Bytes{0x40, 17, 0x01}), Stored(target));
}

TEST(HinsiCompact, AnalysisFormOfVerbsAndGroups) {
  // Godan row 14 is stored as 129 and has no conjugation bits.
  Bytes form = AnalysisOf(Bytes{0x80, static_cast<BYTE>(-128), 129}, 0);
  ASSERT_FALSE(form.empty());
  EXPECT_EQ(0x80, form[15]);
  EXPECT_EQ(0, form[17]);
  EXPECT_EQ(0, form[18]);
  // The godan code needs a sub-code that names a conjugation row. For 50 there is none, so the
  // call fails rather than giving a form with empty verb bits.
  EXPECT_TRUE(AnalysisOf(Bytes{0x80, static_cast<BYTE>(-128), 50}, 0).empty())
      << "a sub-code outside the rows answers 0";
  EXPECT_TRUE(AnalysisOf(Bytes{0x80, static_cast<BYTE>(-16), 17}, 0).empty());

  // Level, address, attribute, connection and automatic kind.
  CDicHinsiCore pos;
  // Flag 0x3E announces the groups in stored order: level 52 41, address A7 01 02, attribute 40 30
  // 00, connection 20 and automatic kind 05.
  Load(pos, {0x3E, 1, 0x52, 0x41, 0xA7, 0x01, 0x02, 0x40, 0x30, 0x00, 0x20, 0x05});
  form = Analysis(pos, 0);
  // Not a plain copy of the groups: the connection 0x20 arrives unchanged in byte 17 and the noun
  // is the bit 0x80 of byte 13, but the marks are spread over the front bytes in another
  // arrangement.
  Bytes expected = {0xA2, 0x01, 0x02, 0x41, 0x50, 0x40, 0x10, 0x85, 0, 0,
                    0,    0,    0,    0x80, 0,    0,    0,    0x20, 0};
  EXPECT_EQ(expected, form);
  EXPECT_EQ(1, pos.IsInvisible());
  EXPECT_EQ(1, pos.IsColloquial());
  EXPECT_EQ(1, pos.IsPostalPref());
  EXPECT_EQ(1, pos.IsLevelDown());
  EXPECT_EQ(5, pos.GetAutoKind());
  CDicHinsiCore back;
  ASSERT_EQ(1, back.SetHinsiAnl(form.data()));
  // Compares form with form instead of the stored bytes, because two different stored words can
  // share one analysis form.
  EXPECT_EQ(Analysis(pos, 0), Analysis(back, 0)) << "the analysis form reads back to itself";

  int before = pos.GetLen();
  pos.UnsetInvisible();
  // The three groups take 2 + 3 + 3 = 8 bytes. Flag, code, connection and automatic kind remain,
  // so 12 bytes become 4.
  EXPECT_EQ(before - 8, pos.GetLen()) << "level, address and attribute groups go";
}

TEST(HinsiCompact, OlderFormMovesItsMarks) {
  CDicHinsiCore pos;
  WORD used = 0;
  // Code 68 with level 00 08 and attribute 18 00 00 (bit 3 and a value
  // above 15).
  Bytes old = {0x28, 68, 0x30, 0x28, 0x18, 0x00, 0x00};
  ASSERT_EQ(1, pos.SetOldHinsiDic(old.data(), static_cast<DWORD>(old.size()), used));
  // The count is that of the old bytes read, 7, not the length of the result. The converted word
  // has 8 bytes, because it gains a connection group and the flag goes from 0x28 to 0x2C.
  EXPECT_EQ(old.size(), used);
  EXPECT_EQ((Bytes{0x2C, 68, 0x80, 0x08, 0x80, 0x00, 0x00, 0x80}), Stored(pos));
  // The old flag 0x28 asks for level and attribute groups, 7 bytes in all. Three bytes end inside
  // the level, so the call fails.
  EXPECT_EQ(0, pos.SetOldHinsiDic(old.data(), 3, used)) << "bounded by the bytes available";
}

TEST(HinsiCompact, CompareAndInclusion) {
  CDicHinsiCore noun, nounAdverb, adverb;
  noun.SetHinsiNo(1);
  adverb.SetHinsiNo(14);
  Load(nounAdverb, {0x00, 17});
  // The second argument is the loose switch, but nothing is deleted yet, so the noun-adverb still
  // differs from a plain noun by its adverb half.
  EXPECT_EQ(0, nounAdverb.Compare(&noun, 1));
  nounAdverb.DeleteHinsiNo(14);
  EXPECT_EQ(1, nounAdverb.Compare(&noun, 1)) << "what is left of it is a noun";
  EXPECT_EQ(0, nounAdverb.Compare(&noun, 0));
  nounAdverb.UndeleteHinsiNo(14);
  // Inclusion has a direction: the object must cover what the argument is. A noun-adverb covers
  // the adverb 14, while the adverb lacks the noun half.
  EXPECT_EQ(1, nounAdverb.IsIncluded(&adverb, 0));
  EXPECT_EQ(0, adverb.IsIncluded(&nounAdverb, 0));

  CDicHinsiCore proper2, proper23;
  Load(proper23, {0x80, 2, 0xC0});
  proper2.SetHinsiNo(2);
  EXPECT_EQ(1, proper23.IsIncluded(&proper2, 0));
  EXPECT_EQ(0, proper23.Compare(&proper2, 0)) << "the kinds differ";

  CDicHinsiCorePlain plain;
  plain.SetHinsiNo(14);
  // Comparison works across the two storage classes in both directions, since both sides are
  // reached through their common interface.
  EXPECT_EQ(1, adverb.Compare(&plain, 0));
  EXPECT_EQ(1, plain.Compare(&adverb, 0));
  // The plain class answers inclusion more loosely than the compact one: with the same number 14,
  // the compact adverb above gave 0 for this noun-adverb.
  EXPECT_EQ(1, plain.IsIncluded(&nounAdverb, 0));
}

TEST(HinsiCompact, ProperNounConnectionNarrowsByKind) {
  CDicHinsiCore pos;
  Load(pos, {0x84, 2, 0xC0, 0xFF});
  // First 0xFF is read as the kinds 0xC0 plus bit 0, giving 0xC1. Kind 2 then loses its bit 0x80,
  // leaving 0x41. The next call takes 0x40 for kind 3 and leaves 0x01, which is stored as 0.
  pos.UpdateRensetu(nullptr, 2);
  EXPECT_EQ((Bytes{0x84, 2, 0xC0, 0x41}), Stored(pos)) << "0xFF stands for the kinds and bit 0";
  pos.UpdateRensetu(nullptr, 3);
  EXPECT_EQ((Bytes{0x84, 2, 0xC0, 0x00}), Stored(pos)) << "only bit 0 left: 0";
}

TEST(HinsiPlain, StoredFormCarriesExtensionBytes) {
  CDicHinsiCorePlain pos;
  ASSERT_EQ(1, pos.SetHinsiNo(300));
  // The first byte counts the bytes after it, here 3. The number is stored in groups of seven
  // bits, low group first: 300 is 2 * 128 + 44, so 44 with the continuation bit gives 0xAC,
  // followed by 0x02.
  EXPECT_EQ((Bytes{0x03, 0x00, 0xAC, 0x02}), Stored(pos));

  // Flag with attribute and address bytes, a two-byte lead chain, trailing
  // bytes.
  Bytes stored = {0x0A, 0x83, 0x81, 0x05, 0x0E, 0x03, 0x11, 0x22, 0x33, 0xAA, 0xBB};
  DWORD used = 0;
  // The leading 0x0A counts the 10 bytes behind it, so 11 are used. After the chain come the
  // number 0x0E, or 14, the attribute 0x03 and the three address bytes. The last two bytes have no
  // meaning to the decoder but must be written back.
  ASSERT_EQ(1, pos.SetHinsiDic(stored.data(), static_cast<DWORD>(stored.size()), used));
  EXPECT_EQ(stored.size(), used);
  EXPECT_EQ(14, pos.GetHinsiNo(0, 0));
  EXPECT_EQ(1, pos.IsLevelDown());
  EXPECT_EQ(1, pos.IsInvisible());
  BYTE addr[3];
  pos.GetAddrPrefData(addr);
  EXPECT_EQ((Bytes{0x11, 0x22, 0x33}), Bytes(addr, addr + 3));
  EXPECT_EQ(stored, Stored(pos));
  CDicHinsiCorePlain copy;
  // Copying between plain objects keeps the chain and the trailing bytes too, which the number and
  // the marks alone could not restore.
  copy.CopyFrom(pos);
  EXPECT_EQ(stored, Stored(copy)) << "a plain copy is exact";

  const struct {
    const char* what;
    Bytes stored;
    DWORD room;
  } bad[] = {
      {"a chain that runs to the end of T", {0x02, 0x80, 0x81}, 3},
      {"T beyond the room", {0x05, 0x00, 0x01}, 3},
      {"address bytes past T", {0x03, 0x02, 0x01, 0x00}, 4},
      {"a two-byte T cut short", {0x85}, 1},
      {"T of zero", {0x00}, 1},
  };
  // The object still holds the 11-byte word from above, so the first refused input also shows that
  // old content is cleared. In that case both bytes inside T have the high bit set, so the chain
  // has no end.
  for (const auto& c : bad) {
    EXPECT_EQ(0, pos.SetHinsiDic(c.stored.data(), c.room, used)) << c.what;
    EXPECT_EQ(0, pos.GetLen()) << c.what;
  }
}

TEST(HinsiPlain, ConvertsToTheCompactFormWithItsMarks) {
  CDicHinsiCore compact;
  // Flag 0x10 brings an address group of three bytes. The address and the postal mark have to
  // survive two conversions, compact to plain and back again.
  Load(compact, {0x10, 1, 0x10, 0x20, 0x30});
  compact.SetPostalPref();
  CDicHinsiCorePlain plain;
  plain.CopyFrom(compact);
  EXPECT_EQ(1, plain.GetHinsiNo(0, 0));
  EXPECT_EQ(1, plain.IsPostalPref());
  CDicHinsiCore back;
  ASSERT_EQ(1, back.Copy(&plain));
  EXPECT_EQ(1, back.IsPostalPref());
  BYTE addr[3];
  back.GetAddrPrefData(addr);
  EXPECT_EQ((Bytes{0x10, 0x20, 0x30}), Bytes(addr, addr + 3));
}

// The dictionary builder stores, for each mapping row of the lexicon, the
// compact data of its column and expects analysis bytes 12-18 of its
// "anl" column; both must hold for the engine's reading of the row.
TEST(HinsiCompact, AnalysisFormOfEveryMappingRowOfTheBuilder) {
  std::ifstream in(std::string(QUIB_TEST_SOURCE_DIR) + "/tools/data/ipadic_pos_map.tsv");
  // Stops here when the table cannot be opened; otherwise the loop would see no rows and compare
  // nothing.
  ASSERT_TRUE(in.good());
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> col;
    std::stringstream fields(line);
    std::string f;
    while (std::getline(fields, f, '\t')) col.push_back(f);
    // The highest column used below is 11, so a row needs at least twelve before any of them is
    // read.
    ASSERT_GE(col.size(), 12u) << line;
    if (col[5] != "map") continue;
    // Rebuilds the compact bytes by hand. The code column is decimal and may be negative, so -64
    // becomes 0xC0. A dash means that the group is absent; otherwise its flag bit is set and its
    // byte appended. The sub-code has to come before the connection, as in the stored layout.
    Bytes stored = {0, static_cast<BYTE>(std::stoi(col[7]))};
    if (col[8] != "-") {
      stored[0] |= HINSI_F_SUB;
      stored.push_back(static_cast<BYTE>(std::stoi(col[8], nullptr, 16)));
    }
    if (col[9] != "-") {
      stored[0] |= HINSI_F_RENSETU;
      // Read as hexadecimal: code 1 with no sub-code and the column text 20 gives the bytes 04 01
      // 20.
      stored.push_back(static_cast<BYTE>(std::stoi(col[9], nullptr, 16)));
    }
    Bytes anl;
    std::stringstream hex(col[11]);
    unsigned v;
    while (hex >> std::hex >> v) anl.push_back(static_cast<BYTE>(v));
    // The analysis form has 19 bytes, so bytes 12 to 18 are seven. A shorter column would make the
    // comparison below fail for the wrong reason.
    ASSERT_EQ(7u, anl.size()) << line;

    CDicHinsiCore pos;
    Load(pos, stored);
    Bytes form = Analysis(pos, 0);
    ASSERT_FALSE(form.empty()) << line;
    EXPECT_EQ(anl, Bytes(form.begin() + 12, form.end())) << line;

    std::vector<int> regno;
    std::stringstream numbers(col[6]);
    while (std::getline(numbers, f, ',')) regno.push_back(std::stoi(f));
    // The order counts as well, because the first number in the column is the one used for
    // registering below. A row of this kind therefore needs at least one number.
    EXPECT_EQ(regno, Numbers(pos, 0)) << line;

    // A word registered by the row's first number connects as the row's
    // words do: a registered noun takes particles as the system's nouns.
    CDicHinsiCore registered;
    ASSERT_EQ(1, registered.SetHinsiNo(static_cast<DWORD>(regno[0]))) << line;
    // A dash demands that registering adds no connection byte. Otherwise the byte must be present
    // and show up in byte 17 of the analysis form with the value from the column.
    if (col[9] == "-") {
      EXPECT_EQ(0, registered.IsRensetsu()) << line;
    } else {
      ASSERT_EQ(1, registered.IsRensetsu()) << line;
      EXPECT_EQ(std::stoi(col[9], nullptr, 16), Analysis(registered, 0)[17]) << line;
    }
    ++checked;
  }
  // Guards against a table whose rows are all skipped, for example after a change of its columns,
  // which would otherwise pass without a single comparison.
  EXPECT_GT(checked, 50);
}

TEST(HinsiNumbers, RegistrationGivesTheNounFamilyItsConnectionByte) {
  // Numbers no mapping row of the builder starts with: the proper-noun
  // kind and the noun kinds the lexicon lacks connect as their family does.
  const struct {
    DWORD number;
    Bytes stored;
  } cases[] = {
      {1, {0x04, 1, 0x20}},
      {7, {0x84, 2, 0x04, 0xFF}},  // 固有商品
      {10, {0x04, 10, 0x20}},      // 名詞ザ変
      {12, {0x04, 14, 0x20}},      // 名サ形動
      {39, {0x00, static_cast<BYTE>(-64)}},  // 形容動詞
  };
  // Number and stored code are different scales: 12 is stored as code 14 and 39 as -64. Number 39
  // gets no connection byte, so its data stays at two bytes with flag 0.
  for (const auto& c : cases) {
    CDicHinsiCore pos;
    ASSERT_EQ(1, pos.SetHinsiNo(c.number)) << c.number;
    EXPECT_EQ(c.stored, Stored(pos)) << c.number;
  }

  // A stored word keeps what it stores: a noun written without the byte
  // still reads without it.
  EXPECT_EQ(0, AnalysisOf(Bytes{0x00, 1}, 0)[17]);
}

TEST(HinsiDecoders, RandomAndTruncatedBytesStayInsideTheInput) {
  // A fixed seed makes a failing round repeatable, since this generator gives the same sequence on
  // every platform.
  std::mt19937 rng(20260117);
  for (int round = 0; round < 4000; ++round) {
    // Lengths run from 0 to 23, which covers empty input, cut-off groups and blocks longer than
    // the 14 bytes of a full compact word.
    size_t n = rng() % 24;
    // A heap block of exactly n bytes, so that the sanitizer sees any read
    // past it.
    BYTE* data = new BYTE[n == 0 ? 1 : n];
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<BYTE>(rng());
    DWORD used = 0;
    WORD oldUsed = 0;
    CDicHinsiCore compact;
    // Refusing random bytes is a valid outcome, so the checks apply to accepted input: no more
    // bytes used than there are, and a length equal to the bytes used.
    if (compact.SetHinsiDic(data, static_cast<DWORD>(n), used)) {
      EXPECT_LE(used, n);
      EXPECT_EQ(static_cast<int>(used), compact.GetLen());
      BYTE form[kHinsiAnlLen];
      // The result is ignored because a word may decode well and still have no analysis form, such
      // as a godan verb with an unlisted sub-code. The call is made for the sanitizer to watch, as
      // is the listing of numbers.
      compact.GetHinsiAnl(form, 1);
      Numbers(compact, 1);
    }
    // Reuses the object that may still hold the word decoded above. The used count is not compared
    // with GetLen here, because conversion from the older form can change the length, as from 7 to
    // 8 bytes in the test of that form.
    if (compact.SetOldHinsiDic(data, static_cast<DWORD>(n), oldUsed)) {
      EXPECT_LE(oldUsed, n);
    }
    CDicHinsiCorePlain plain;
    if (plain.SetHinsiDic(data, static_cast<DWORD>(n), used)) {
      EXPECT_LE(used, n);
      EXPECT_EQ(static_cast<int>(used), plain.GetLen());
      // The buffer has exactly the size of the bytes used, so the write-back must fit the same
      // length and also restore chains and trailing bytes unchanged.
      Bytes again(used);
      ASSERT_EQ(1, plain.GetHinsiDic(again.data(), used));
      EXPECT_EQ(Bytes(data, data + used), again) << "a decoded plain form writes back as read";
    }
    delete[] data;
  }
}

}  // namespace
