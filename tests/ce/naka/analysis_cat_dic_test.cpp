// The co-occurrence lookup over a scripted dictionary engine: the table of
// a reading with its rows and data, buffered tables read without a
// request, extension rows, the lookup by word, the fixed regions of the
// re-analysis passes, and answers of the engine that do not fit or break
// the format, down to random and truncated data.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_data.h"
#include "ce/naka/cat_engine_fixture.h"

namespace {

using cattest::U;
using cattest::Yomi;
using Bytes = std::vector<BYTE>;

using cattest::kNounClass;

using CatDicTest = cattest::CatEngineTest;

// Follows one two-row table through three lookups: built from the dictionary, answered again from
// the buffer, then replaced by an empty table for a reading that has no words.
TEST_F(CatDicTest, TheTableOfAReading) {
  // The stored part is the flag word 0x8000, high byte first, then a two-byte key, so the key
  // starts 2 bytes in. The user part is the flag 0x40 and a count of 0, so its table starts 1 byte
  // in. The CatGetLoc checks below rest on these offsets.
  FakeCatWord& yama = Word(u"ﾔﾏ", 1, u"山", {0x80, 0x00, 0xB1, 0xB2}, {0x40, 0});
  yama.imi = Keep({0x21, 0x05});
  yama.imiLen = 2;
  yama.data = Keep({7, 8, 9});
  yama.dataLen = 3;
  Word(u"ﾔﾏ", 2, u"八間");
  // Has a reading of its own, so it must not raise the row count of ﾔﾏ above two.
  Word(u"ｶﾜ", 3, u"川", {0x80, 0x00, 0xB3, 0xB4});
  Install();
  // Bytes 17 and 19 of a row come from the candidate, not from the word; both are set before the
  // lookup so that the rows can take them.
  koho_.abyHinsi[17] = 0x11;
  koho_.abyHinsi[19] = 0x33;

  const short first = Look(u"ﾔﾏ");
  ASSERT_EQ(1, answer_);
  ASSERT_EQ(2, RowCount(first));
  // References into the row buffer, not copies: after the second lookup they show the rewritten
  // rows, which the checks on 0x44 and 0x55 depend on.
  const KYO_TBL& r0 = a_.m_pKyoBuf[first];
  const KYO_TBL& r1 = a_.m_pKyoBuf[first + 1];
  EXPECT_EQ(1u, r0.dwWordInfo);
  EXPECT_EQ(u"山", Hyoki(r0));
  EXPECT_EQ(1, r0.byFirst) << "the first row of a candidate lookup";
  EXPECT_EQ(0, r1.byFirst);
  EXPECT_EQ(1, r0.byRowState);
  EXPECT_EQ(0, r1.byRowState) << "a word without data keeps its row";
  EXPECT_EQ(kKyoDicRow, r0.byExt);
  EXPECT_EQ(-1, r0.nLinkRow);
  EXPECT_EQ(kNounClass, r0.abyHin[13]);
  EXPECT_EQ(0x11, r0.abyHin[17]);
  EXPECT_EQ(0x33, r0.abyHin[19]);
  EXPECT_EQ(2, r0.byImiLen);
  ASSERT_EQ(3, r0.byDataLen);
  EXPECT_EQ(0, std::memcmp(a_.m_pCatBufL + r0.wDataStart, "\x07\x08\x09", 3));
  CAT_LOC loc{};
  a_.CatGetLoc(&loc, first);
  EXPECT_EQ(r0.wSysStart + 2, loc.wMeisiKey);
  EXPECT_EQ(0xB1, a_.m_pCatBufL[loc.wMeisiKey]);
  EXPECT_EQ(r0.wUsrStart + 1, loc.wGakTbl);
  EXPECT_EQ(r0.wImiStart, loc.wImi);

  // The same lookup for another candidate reads no dictionary: the rows
  // take that candidate's connection bytes.
  const int requests = requests_();
  koho_.abyHinsi[17] = 0x44;
  koho_.abyHinsi[19] = 0x55;
  // Same reading and kind but side 1. The same first row comes back, so both sides share one
  // table, and the new connection bytes are written into it in place.
  EXPECT_EQ(first, Look(u"ﾔﾏ", 1, 1));
  EXPECT_EQ(1, answer_);
  EXPECT_EQ(requests, requests_());
  EXPECT_EQ(0x44, r0.abyHin[17]);
  EXPECT_EQ(0x55, r1.abyHin[19]);

  // The row index is valid even when nothing was found, so a caller has to look at the answer and
  // not at the sign of the index.
  EXPECT_GE(Look(u"ﾅｲ"), 0);
  EXPECT_EQ(0, answer_) << "a reading without words";
  EXPECT_EQ(0, RowCount(a_.CatBufSideRow(0)));
}

TEST_F(CatDicTest, ExtensionRows) {
  // ｱｲ names a word of the same reading by its extension information, ｲﾄ
  // one of another reading by its segmentation information.
  FakeCatWord& ai = Word(u"ｱｲ", 1, u"愛", {0x80, 0x00, 0xB1, 0xB1}, {0x40, 0});
  // For each source word a bit in info[7] goes with an extension mode: 0x20 with mode 13 for the
  // same reading, 0x40 with mode 12 for another reading. The extInfo values 0x80 and 0x40 are the
  // ones expected in byExt of the extension rows.
  ai.info[7] = 0x20;
  ai.extMode = 13;
  ai.extInfo = 0x80;
  ai.extHandle = 11;
  FakeCatWord& ito = Word(u"ｱｲ", 2, u"藍");
  ito.info[7] = 0x40;
  ito.extMode = 12;
  ito.extInfo = 0x40;
  ito.extHandle = 12;
  Word(u"ｱｲ", 11, u"相", {0x80, 0x00, 0xC1, 0xC1}, {0x40, 0});
  Word(u"ｳｴ", 12, u"上", {0x80, 0x00, 0xD1, 0xD1});
  Install();

  // The lookup by ｱｲ finds its three words; 相 also comes as 愛's extension
  // and 上 as 藍's.
  const short first = Look(u"ｱｲ");
  ASSERT_EQ(1, answer_);
  // Three words read ｱｲ (handles 1, 2 and 11) plus two extensions. The order is 愛, 相 for 愛, 藍, 相
  // itself, 上 for 藍.
  ASSERT_EQ(5, RowCount(first));
  const KYO_TBL* r = &a_.m_pKyoBuf[first];
  EXPECT_EQ(1u, r[0].dwWordInfo);
  // The same-reading extension follows its source directly and names the
  // source's word with its own data and no user part.
  EXPECT_EQ(0, r[1].nLinkRow);
  EXPECT_EQ(0x80, r[1].byExt);
  EXPECT_EQ(1u, r[1].dwWordInfo);
  EXPECT_EQ(u"愛", Hyoki(r[1]));
  EXPECT_EQ(11u, r[1].dwExtWordInfo);
  EXPECT_EQ(u"相", Hyoki(r[1], true));
  EXPECT_EQ(0, r[1].abyExtHin[19]) << "the information record has 19 bytes";
  EXPECT_EQ(r[1].wUsrStart, r[1].wImiStart) << "no user part";
  // The key byte is 0xC1 from 相, not 0xB1 from 愛: the row carries the source's identity but the
  // extension word's relation data.
  EXPECT_EQ(0xC1, a_.m_pCatBufL[r[1].wSysStart + 2]);
  EXPECT_EQ(1, r[1].byFirst) << "inherited from its source";
  // The rows after it moved down and still name their sources.
  EXPECT_EQ(2u, r[2].dwWordInfo);
  EXPECT_EQ(11u, r[3].dwWordInfo);
  EXPECT_EQ(-1, r[3].nLinkRow);
  EXPECT_EQ(2, r[4].nLinkRow) << "藍 is row 2 now";
  EXPECT_EQ(0x40, r[4].byExt);
  EXPECT_EQ(2u, r[4].dwWordInfo);
  EXPECT_EQ(12u, r[4].dwExtWordInfo);
  EXPECT_NE(r[4].wUsrStart, r[4].wSysStart);
  EXPECT_EQ(2, r[4].wYomiLen);
  // A reading holds one byte per kana, so the two kana of ｳｴ compare as 2 bytes.
  EXPECT_EQ(0, std::memcmp(a_.m_pCatBufL + r[4].wYomiStart, Yomi(u"ｳｴ").c_str(), 2));
  EXPECT_EQ(0, r[4].byFirst);

  // The correction pass takes no extension words.
  a_.CatBufInit();
  a_.m_nCatPass = 8;
  EXPECT_EQ(3, RowCount(Look(u"ｱｲ")));
}

TEST_F(CatDicTest, LookupByWord) {
  FakeCatWord& ai = Word(u"ｱｲ", 1, u"愛");
  ai.info[7] = 0x20;
  ai.extMode = 13;
  ai.extHandle = 11;
  Word(u"ｱｲ", 2, u"藍");
  Word(u"ｱｲ", 11, u"相");
  Install();
  // Kind 3 picks its word by this handle, so it has to be set before Look; the reading alone would
  // match all three words.
  a_.m_dwCatTango = 1;
  const short first = Look(u"ｱｲ", 3);
  ASSERT_EQ(1, answer_);
  ASSERT_EQ(2, RowCount(first)) << "one dictionary row and its extension";
  EXPECT_EQ(1u, a_.m_pKyoBuf[first].dwWordInfo);
  EXPECT_EQ(0, a_.m_pKyoBuf[first].byFirst) << "only a candidate lookup marks its first row";
  EXPECT_EQ(11u, a_.m_pKyoBuf[first + 1].dwExtWordInfo);

  // Reading and kind stay the same and just the handle changes. If buffered tables were told apart
  // without the handle, the two rows of word 1 would come back here.
  a_.m_dwCatTango = 2;
  EXPECT_EQ(1, RowCount(Look(u"ｱｲ", 3))) << "another word is another table";
}

TEST_F(CatDicTest, TheReanalysisPassesUseFixedRegions) {
  Word(u"ﾔﾏ", 1, u"山", {0x80, 0x00, 0xB1, 0xB2}, {0x40, 0});
  Install();
  a_.CatBufInit();
  // The bounds from and to are byte offsets into the data buffer; parts says whether the stored
  // and user parts are kept. Pass 7 splits the upper half into two regions of 2048 bytes for sides
  // 1 and 2, and the rows there hold neither part.
  const struct {
    short pass, side;
    int from, to;
    bool parts;
  } cases[] = {
      {6, 0, 0, 4096, true},     {6, 1, 4096, 8192, true},  {8, 1, 4096, 8192, true},
      {7, 0, 0, 4096, true},     {7, 1, 4096, 6144, false}, {7, 2, 6144, 8192, false},
  };
  for (const auto& c : cases) {
    a_.m_nCatPass = c.pass;
    const short first = Look(u"ﾔﾏ", 1, c.side);
    ASSERT_EQ(1, answer_) << "pass " << c.pass << " side " << c.side;
    // Each side has its own block of rows as well, so side 2 starts at row 2 * kKyoWorkRows.
    EXPECT_EQ(c.side * kKyoWorkRows, first);
    const KYO_TBL& r = a_.m_pKyoBuf[first];
    // A word's data begins 2 bytes into its region: for pass 7, side 2, that is 6144 + 2 = 6146.
    EXPECT_EQ(c.from + 2, r.wSysStart) << "pass " << c.pass << " side " << c.side;
    EXPECT_LT(r.wHyokiStart + 2, c.to);
    EXPECT_EQ(c.parts, r.wImiStart != r.wSysStart) << "pass " << c.pass << " side " << c.side;
  }
  a_.m_nCatPass = 6;
  // The refused side still returns its row index; the refusal shows in the answer alone.
  EXPECT_EQ(2 * kKyoWorkRows, Look(u"ﾔﾏ", 1, 2));
  EXPECT_EQ(0, answer_) << "a third side only in the case pass";
}

TEST_F(CatDicTest, SpansAndTheirKinds) {
  Word(u"ﾔﾏ", 1, u"山");
  Install();
  Reading(u"ﾔﾏｶﾜ");
  // A noun candidate: its lookup filter takes its classes.
  Shape(koho_, 2, 2, 2);
  koho_.abyHinsi[13] = kNounClass;
  // One attribute byte for each of the four codes of the reading. The engine gets a bare pointer
  // to it, so the string has to outlive the lookups below.
  std::string atr(4, '\0');
  a_.m_pYomiAtr = reinterpret_cast<unsigned char*>(&atr[0]);
  a_.m_nLookStart = 0;
  // The end is inclusive: 0 to 1 covers the two codes of ﾔﾏ, as the check on m_szLookYomi shows.
  a_.m_nLookEnd = 1;
  EXPECT_EQ(1, a_.CatDicKoho());
  EXPECT_EQ(1, a_.m_pKyoTbl[a_.m_anKyoBufSide[0]].nLookKind);
  EXPECT_EQ(Yomi(u"ﾔﾏ"), reinterpret_cast<const char*>(a_.m_szLookYomi));

  // A span that starts in the committed clause put in front is looked up
  // with its notation checked.
  engine_.m_nFuzoPreLen = 1;
  a_.CatDicKoho();
  EXPECT_EQ(2, a_.m_pKyoTbl[a_.m_anKyoBufSide[0]].nLookKind);

  // The end of an alphabet-mode run is never looked up.
  const int requests = requests_();
  // Index 1 is the last code of the span, the one whose attribute is tested; both lookups then
  // return 0 without a request.
  atr[1] = 0x10;
  EXPECT_EQ(0, a_.CatDicKoho());
  EXPECT_EQ(0, a_.CatDicTango());
  EXPECT_EQ(requests, requests_());
  atr[1] = 0;
  a_.m_nLookEnd = 4;
  EXPECT_EQ(0, a_.CatDicKoho()) << "a span past the reading";
}

TEST_F(CatDicTest, TheReadingsOfTheSpecialSides) {
  Word(u"ﾔﾏ", 1, u"山");
  Install();
  Reading(u"ｶﾜｶﾜｶﾜｶﾜ");
  Shape(koho_, 2, 2, 2);
  koho_.abyHinsi[13] = kNounClass;
  // The re-analyser's clause has a reading of its own, apart from the
  // segmented one.
  const std::string own = Yomi(u"ﾔﾏ");
  // The segmented reading has ｶﾜ at 0 to 1, which the dictionary lacks, so the one row found
  // proves that the span was cut from this buffer. The vector owns the bytes and must live until
  // the lookup is done.
  std::vector<unsigned char> heap(own.begin(), own.end());
  a_.m_pCatMng1->nAnsSet = ANS_CAT1;
  a_.m_pCatYomi = heap.data();
  a_.m_pCatYomiAtr = nullptr;
  a_.m_nLookStart = 0;
  a_.m_nLookEnd = 1;
  a_.m_nCatSide = 0;
  EXPECT_EQ(1, a_.CatDicKoho());
  EXPECT_EQ(1, RowCount(a_.CatBufSideRow(0)));
}

TEST_F(CatDicTest, SegmentationInformationOfAWord) {
  FakeCatWord& w = Word(u"ﾔﾏ", 1, u"山");
  w.extMode = 12;
  w.extInfo = 0x5A;
  w.extHandle = 2;
  Word(u"ﾔﾏﾐﾁ", 2, u"山道");
  Install();
  const std::string y = Yomi(u"ﾔﾏ");
  BYTE vec[kKkrHinLen] = {};
  // The third argument is a word handle. Word 1 returns its extInfo, although this test sets no
  // bit in info[7] as the row tests do; word 2 has no extension and gives 0.
  EXPECT_EQ(0x5A, a_.CatGetKugiriDir(cattest::U(y), 2, 1, vec));
  EXPECT_EQ(0, a_.CatGetKugiriDir(cattest::U(y), 2, 2, vec)) << "the word names none";
}

TEST_F(CatDicTest, AtMostSixtyThreeRows) {
  // Seven words more than a table takes; the lookup has to stop at the limit instead of writing
  // on.
  for (DWORD h = 1; h <= 70; ++h) Word(u"ｱ", h, u"阿");
  Install();
  EXPECT_EQ(63, RowCount(Look(u"ｱ")));
}

TEST_F(CatDicTest, AnswersThatDoNotFitAreCut) {
  FakeCatWord& w = Word(u"ﾔﾏ", 1, u"山", {0x80, 0x00, 0xB1, 0xB2});
  // Only 4 bytes exist. A stored part that claims too much is dropped whole, while the semantic
  // codes and word data below are cut to their limits and kept.
  w.reportSys = 5000;  // more than the room given
  w.imi = Keep(Bytes(40, 0x21));
  w.imiLen = 40;
  w.reportImi = 500;
  w.data = Keep(Bytes(64, 0x07));
  w.dataLen = 64;
  w.reportData = 9999;
  Install();
  const short first = Look(u"ﾔﾏ");
  ASSERT_EQ(1, RowCount(first));
  const KYO_TBL& r = a_.m_pKyoBuf[first];
  EXPECT_EQ(r.wSysStart, r.wUsrStart) << "no stored part";
  EXPECT_EQ(r.wUsrStart, r.wImiStart);
  EXPECT_EQ(12, r.byImiLen);
  EXPECT_EQ(kCatImiCap + 1, r.wDataStart - r.wImiStart) << "36 codes at most";
  EXPECT_EQ(kCatWordDataCap, r.byDataLen);
  CAT_LOC loc{};
  a_.CatGetLoc(&loc, first);
  // Position 0 stands for a block that is absent; with no stored part there is no flag word to
  // name a key.
  EXPECT_EQ(0, loc.wMeisiKey);
}

// ---- Random and truncated data -------------------------------------------------

// A well-formed stored part: random flags, blocks of random sizes.
Bytes StoredPart(std::mt19937& rng) {
  // One entry per flag bit, from 0x8000 down: 0 is a two-byte key without a count, a positive
  // number the entry size of a counted list, -1 loose bytes at the end. The positive sizes must
  // agree with those in ExpectListsInside.
  static const int kSizes[16] = {0, 3, 0, 3, 0, 8, 0, 8, 0, 5, 8, 5, 0, 8, 2, -1};
  const unsigned flags = rng() & 0xFFFF;
  Bytes b = {static_cast<BYTE>(flags >> 8), static_cast<BYTE>(flags)};
  for (int k = 0; k < 16; ++k) {
    if (!(flags & (0x8000u >> k))) continue;
    const int size = kSizes[k];
    if (size == 0) {
      b.push_back(static_cast<BYTE>(rng()));
      b.push_back(static_cast<BYTE>(rng()));
    } else if (size < 0) {
      for (int i = rng() % 6; i > 0; --i) b.push_back(static_cast<BYTE>(rng()));
    } else {
      // One list in eight gets 128 to 167 entries, to reach counts that need two bytes.
      const int n = rng() % 8 == 0 ? 128 + rng() % 40 : rng() % 5;
      if (n < 128) {
        b.push_back(static_cast<BYTE>(n));
      } else {
        // Low seven bits first with 0x80 set, then the rest: 130 becomes 0x82, 0x01.
        b.push_back(static_cast<BYTE>(0x80 | (n & 0x7F)));
        b.push_back(static_cast<BYTE>(n >> 7));
      }
      for (int i = 0; i < n * size; ++i) b.push_back(static_cast<BYTE>(rng()));
    }
  }
  return b;
}

// A well-formed user part: a learned pair list and a class table.
Bytes UserPart(std::mt19937& rng) {
  const BYTE flag = static_cast<BYTE>(rng() & 0xC0);
  Bytes b = {flag};
  auto entry = [&](bool pair) {
    b.push_back(static_cast<BYTE>(rng() % 71));
    const int l = 1 + rng() % 32;
    b.push_back(static_cast<BYTE>(l));
    for (int i = 0; i < l; ++i) b.push_back(static_cast<BYTE>(0xA6 + rng() % 56));
    // A length in bytes, even because a notation unit takes two: 0 to 200.
    const int n = 2 * (rng() % 101);
    // The two tables write lengths from 128 differently: 200 is 0xC8, 0x01 in the pair list but
    // the single byte 0xC8 in the class table.
    if (pair && n >= 128) {
      b.push_back(static_cast<BYTE>(0x80 | (n & 0x7F)));
      b.push_back(static_cast<BYTE>(n >> 7));
    } else {
      b.push_back(static_cast<BYTE>(n));
    }
    // The 7 bytes after the notation are the part-of-speech number and three condition bytes for
    // each side.
    for (int i = 0; i < n + 7; ++i) b.push_back(static_cast<BYTE>(rng()));
  };
  if (flag & 0x80) {
    const int n = rng() % 3;
    b.push_back(static_cast<BYTE>(n));
    for (int i = 0; i < n; ++i) entry(true);
  }
  if (flag & 0x40) {
    const int n = rng() % 3;
    b.push_back(static_cast<BYTE>(n));
    for (int i = 0; i < n; ++i) entry(false);
  }
  return b;
}

Bytes Noise(std::mt19937& rng, int max) {
  Bytes b(rng() % (max + 1));
  for (BYTE& c : b) c = static_cast<BYTE>(rng());
  return b;
}

// Every list a row's blocks name lies within its part.
void ExpectListsInside(const BYTE* area, const CAT_LOC& loc, const KYO_TBL& r) {
  const struct {
    WORD at;
    int size;
  } lists[] = {{loc.wMeisiList, 3}, {loc.wMeisiList2, 3}, {loc.wStList, 8},
               {loc.wSpList, 8},    {loc.wYogenList, 5},  {loc.wMeisiZokList, 8},
               {loc.wYogenZokList, 5}, {loc.wSyList, 8},  {loc.wCodeList, 2}};
  for (const auto& l : lists) {
    if (l.at == 0) continue;
    int n = 0;
    // The read is limited to the bytes left in the stored part, and a result of 0 means that no
    // whole count was there. Otherwise c is the size of the count itself, so 130 entries of 3
    // bytes take 2 + 390 bytes.
    const int c = catdata::ReadCount(area + l.at, r.wUsrStart - l.at, &n);
    ASSERT_NE(0, c);
    EXPECT_LE(l.at + c + n * l.size, r.wUsrStart);
  }
  const WORD keys[] = {loc.wMeisiKey, loc.wMeisiKey2, loc.wStKey,
                       loc.wSpKey,    loc.wYogenKey,  loc.wSyKey};
  for (WORD k : keys) {
    if (k != 0) {
      EXPECT_LE(k + 2, r.wUsrStart);
    }
  }
  for (WORD u : {loc.wGakList, loc.wGakTbl}) {
    if (u != 0) {
      EXPECT_LT(u, r.wImiStart);
    }
  }
}

TEST_F(CatDicTest, RandomAndTruncatedDataStayInTheirRoom) {
  // The fixed seed repeats the same rounds on each run, so a round number in a failure message can
  // be reached again.
  std::mt19937 rng(20240611);
  CCatTng slot;
  for (int round = 0; round < 1000; ++round) {
    words_.clear();
    const int count = 1 + rng() % 8;
    for (int i = 0; i < count; ++i) {
      Bytes stored = rng() % 4 == 0 ? Noise(rng, 300) : StoredPart(rng);
      Bytes user = rng() % 4 == 0 ? Noise(rng, 200) : UserPart(rng);
      const std::u16string hyoki(rng() % 101, u'字');
      // Handles run from 1 to count, so the random extHandle below names an existing word,
      // possibly the word itself.
      FakeCatWord& w = Word(i % 3 == 0 ? u"ｳｴ" : u"ｱｲ", static_cast<DWORD>(i + 1), hyoki, stored,
                            user);
      // Truncated parts, or lengths that are not those written.
      switch (rng() % 5) {
        case 0:
          w.reportSys = rng() % (w.sysLen + 1);
          break;
        case 1:
          w.reportUser = rng() % (w.userLen + 1);
          break;
        case 2:
          // Lengths unrelated to the real ones, up to 8999 for the stored part and any value for
          // the user part.
          w.reportSys = rng() % 9000;
          w.reportUser = rng();
          break;
        default:
          break;
      }
      w.imi = Keep(Noise(rng, 48));
      // Takes the size of the buffer that Keep has just stored, so it must directly follow that
      // call.
      w.imiLen = static_cast<DWORD>(bytes_.back().size());
      if (rng() % 4 == 0) w.reportImi = rng() % 300;
      w.data = Keep(Noise(rng, 80));
      w.dataLen = static_cast<DWORD>(bytes_.back().size());
      if (rng() % 4 == 0) w.reportData = rng() % 300;
      for (BYTE& b : w.info) b = static_cast<BYTE>(rng());
      // Set after the random fill, which would otherwise overwrite it; the noun bits are then
      // present in every word.
      w.info[13] |= kNounClass;
      w.extMode = static_cast<BYTE>(rng() % 3 == 0 ? 0 : 12 + rng() % 2);
      w.extInfo = static_cast<BYTE>(rng());
      w.extHandle = 1 + rng() % count;
    }
    Install();
    for (BYTE& b : a_.m_byWordInfo) b = static_cast<BYTE>(rng());

    static const short kPasses[] = {1, 1, 1, 6, 7, 8};
    a_.m_nCatPass = kPasses[rng() % 6];
    const bool uncached = a_.m_nCatPass != 1;
    // A fixed-region pass is enclosed by two inits, this one and the one after the lookup that
    // returns to pass 1; rounds in pass 1 make neither call.
    if (uncached) a_.CatBufInit();
    // Side 2 is drawn only in pass 7, the pass that has a region for it.
    const short side = static_cast<short>(rng() % (a_.m_nCatPass == 7 ? 3 : 2));
    const short kind = static_cast<short>(1 + rng() % 3);
    a_.m_dwCatTango = 1 + rng() % count;
    const short first = Look(rng() % 2 ? u"ｱｲ" : u"ｳｴ", kind, side);
    if (uncached) {
      a_.m_nCatPass = 1;
      a_.CatBufInit();
    }
    if (first < 0) continue;
    for (int i = 0; i < RowCount(first); ++i) {
      const KYO_TBL& r = a_.m_pKyoBuf[first + i];
      SCOPED_TRACE(testing::Message() << "round " << round << " row " << i);
      ASSERT_LE(r.wSysStart, r.wUsrStart);
      ASSERT_LE(r.wUsrStart, r.wImiStart);
      // An extension row names its source's word data and notation.
      if (r.nLinkRow == -1) {
        ASSERT_LE(r.wImiStart, r.wDataStart);
        ASSERT_LE(r.wDataStart + r.byDataLen, r.wHyokiStart);
      } else {
        ASSERT_LE(r.wExtHyokiStart + 2 * r.nExtHyokiLen, kCatBufLSize);
      }
      ASSERT_LE(r.nHyokiLen, kHyokiMax);
      ASSERT_LE(r.byImiLen, kImiMax);
      ASSERT_LE(r.byDataLen, kCatWordDataCap);
      ASSERT_LE(r.wHyokiStart + 2 * r.nHyokiLen, kCatBufLSize);
      CAT_LOC loc{};
      a_.CatGetLoc(&loc, static_cast<short>(first + i));
      ExpectListsInside(a_.m_pCatBufL, loc, r);
      a_.CatGetKyoTbl2CatKh(&slot, &r, &a_.m_pKyoBuf[first]);
      // Both sides point to the same row, so its codes are checked against themselves. The result
      // is ignored; the call is there to run over the random codes.
      a_.m_nKyoRow1 = a_.m_nKyoRow2 = static_cast<short>(first + i);
      a_.CatChkImiHumanAll(1);
    }
    ASSERT_LE(a_.m_wCatBufLUsed, kCatBufLSize - 1);
    ASSERT_LE(a_.m_nKyoBufUsed, kKyoBufRows - 1);
  }
}

}  // namespace
