/*
 * Exercises a store that keeps words as variable-length records in a ring, with an index over them
 * sorted by reading. Keep and Delete turn plain strings into the request structures the store
 * takes, Notations reads a reading's words back, and Consistent walks both structures to prove
 * they still describe the same records. The tests run from single operations to a full ring,
 * refused records, marks and random work, and end with the shared-memory variant and the holder.
 * Many expectations depend on exact record sizes, so a change of record layout moves their numbers
 * too.
 */
#include "dic/tmp_auto_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

// One word to keep: reading (reading code), notation, part-of-speech
// number, the part-of-speech record's bytes 12 to 18, time information.
struct Word {
  std::string yomi;
  std::u16string hyoki;
  DWORD hinsiNo = 1;
  std::vector<BYTE> bits = {0x01, 0, 0, 0, 0, 0, 0};
  DWORD time = 0;
};

// A lookup record over buffers of its own.
struct Lookup {
  std::string yomi;
  // Room for 100 units and a closing zero. The array starts zeroed, so a copied notation of up to
  // 100 units needs no terminator written after it.
  WCHAR hyoki[101] = {};
  BYTE filter[kHinsiAnlSize] = {};
  BYTE out[kHinsiAnlSize] = {};
  tagDICGET get{};

  explicit Lookup(const std::string& reading, const std::u16string& notation = u"")
      : yomi(reading) {
    get.pYomi = reinterpret_cast<unsigned char*>(yomi.data());
    std::copy(notation.begin(), notation.end(), hyoki);
    get.pwzHyoki = hyoki;
    get.pHinsi = filter;
    get.pWordInfo = out;
    // Every part of speech passes.
    for (int i = 12; i <= 16; ++i) filter[i] = 0xFF;
  }
  // Builds the record for a keep rather than a query. The buffer that filters words in a query
  // here describes the word itself: bits[0] to bits[6] go to bytes 12 to 18, so bits {0, 0x02,
  // ...} sets byte 13 to 0x02.
  static Lookup Of(const Word& w) {
    Lookup l(w.yomi, w.hyoki);
    memset(l.filter, 0, sizeof l.filter);
    for (int i = 0; i < 7; ++i) l.filter[12 + i] = w.bits[i];
    l.filter[7] = 0x04;
    l.get.dwTimeInfo = w.time;
    l.get.dwHinsiNo = w.hinsiNo;
    return l;
  }
  std::u16string Hyoki() const { return hyoki; }
};

// Gives 1 when the word was kept and 0 when it was refused. A null kgr keeps the word without
// segmentation, which makes a shorter record.
int Keep(CTmpAutoIndex& store, const Word& w, const tagKGRINF* kgr = nullptr) {
  Lookup l = Lookup::Of(w);
  return store.LrnTangoAuto(&l.get, kgr);
}

int Delete(CTmpAutoIndex& store, const std::string& yomi, const std::u16string& hyoki,
           DWORD hinsi = kAnyHinsi) {
  // tagTANGO takes pointers to mutable characters, so the constant arguments are copied first; the
  // copies outlive the call.
  std::string y = yomi;
  std::u16string h = hyoki;
  tagTANGO word{reinterpret_cast<unsigned char*>(y.data()), h.data(), hinsi, 0};
  return store.DeleteTango(&word);
}

// The notations of a reading, in index order.
std::vector<std::u16string> Notations(CTmpAutoIndex& store, const std::string& yomi) {
  std::vector<std::u16string> out;
  Lookup l(yomi);
  // The same lookup record must go from GetTangoFirst to GetTangoNext. Each hit overwrites its
  // notation buffer, so the notation is copied out before the next step.
  for (int more = store.GetTangoFirst(&l.get); more; more = store.GetTangoNext(&l.get))
    out.push_back(l.Hyoki());
  return out;
}

// The ring and the index agree: the index is sorted by reading, every
// entry names a live record of its own, and every live record of the ring
// has an entry.
::testing::AssertionResult Consistent(const CTmpAutoIndex& store) {
  const tagTMPAUTOBLOCK* b = store.GetBlock();
  const CTmpAutoData& data = store.GetData();
  if (b->wCount > kTmpIndexMax) return ::testing::AssertionFailure() << "count " << b->wCount;
  std::set<WORD> offsets;
  BYTE previous[40] = {};
  for (WORD i = 0; i < b->wCount; ++i) {
    // The mask takes the ring offset out of the entry. Bit 0 of a record's first byte marks it as
    // removed, and the range test comes first so that a bad offset is never read.
    WORD offset = b->awIndex[i] & kTmpOffsetMask;
    if (offset >= kTmpRingSize || (b->abyRing[offset] & 1))
      return ::testing::AssertionFailure() << "entry " << i << " names a removed record";
    if (!offsets.insert(offset).second)
      return ::testing::AssertionFailure() << "two entries name offset " << offset;
    // Equal readings are in order, since several words may share one; a positive result means the
    // previous entry sorts after this one.
    if (i > 0 && data.CompareYomi(previous, offset) > 0)
      return ::testing::AssertionFailure() << "entry " << i << " out of order";
    data.GetYomi(offset, previous);
  }
  // Walk the live region from the head.
  size_t live = 0;
  WORD at = b->wHead;
  // Head equal to tail means an empty ring. The guard ends a walk over damaged lengths that would
  // never meet the tail.
  for (int guard = 0; at != b->wTail && guard < 4000; ++guard) {
    if (at >= kTmpRingSize) {
      at = 0;
      continue;
    }
    // Bit 0 is the removed mark, so lengths are even and at most 254. Removed records and fillers
    // are stepped over by their length; a length of 0 would hold the walk in place.
    BYTE length = b->abyRing[at] & 0xFE;
    if (length < 2) return ::testing::AssertionFailure() << "record of length 0 at " << at;
    if (!(b->abyRing[at] & 1)) {
      ++live;
      if (!offsets.count(at))
        return ::testing::AssertionFailure() << "record " << at << " unindexed";
    }
    at = static_cast<WORD>(at + length);
  }
  // The walk has shown that the live records are indexed. Equal counts add the other direction: no
  // entry names an offset outside the live region.
  if (live != offsets.size())
    return ::testing::AssertionFailure()
           << live << " live records, " << offsets.size() << " entries";
  return ::testing::AssertionSuccess();
}

// Readings: ｱ ｲ ｳ ... in the reading code.
const std::string kA = "\xB1", kAI = "\xB1\xB2", kAIU = "\xB1\xB2\xB3", kKA = "\xB6";

class TmpAutoIndex : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a store that was never set up.
  void SetUp() override { ASSERT_EQ(store.Init(0, nullptr), 1); }
  CTmpAutoIndex store;
};

TEST_F(TmpAutoIndex, KeptWordsAreFoundByReadingNewestFirst) {
  ASSERT_EQ(Keep(store, {kAI, u"愛", 1, {0x01, 0, 0, 0, 0, 0, 0}, 7}), 1);
  ASSERT_EQ(Keep(store, {kAI, u"藍", 2, {0, 0x02, 0, 0, 0, 0, 0x40}, 8}), 1);
  ASSERT_EQ(Keep(store, {kKA, u"蚊"}), 1);
  EXPECT_EQ(store.GetBlock()->wHead, 0) << "an empty store fills the ring from its start";
  EXPECT_EQ(store.GetCount(), 3);
  EXPECT_TRUE(Consistent(store));
  EXPECT_EQ(Notations(store, kAI), (std::vector<std::u16string>{u"藍", u"愛"}));

  Lookup first(kAI);
  ASSERT_EQ(store.GetTangoFirst(&first.get), 1);
  EXPECT_EQ(first.get.dwTimeInfo, 8u);
  EXPECT_EQ(first.get.dwHinsiNo, 2u);
  EXPECT_EQ(first.get.dwInfo, 0x10000u);
  EXPECT_EQ(first.get.nHyokiLen, 1u);
  EXPECT_EQ(first.out[13], 0x02);
  EXPECT_EQ(first.out[18], 0x40);
  EXPECT_EQ(first.out[7], 0x14) << "byte 7 comes back with 0x10";

  // A filter that meets no bit of bytes 12 to 16 passes a word over.
  Lookup filtered(kAI);
  memset(filtered.filter, 0, sizeof filtered.filter);
  // 藍 has 0 in byte 12 and its bit in byte 13, so this filter misses it although it is newer; 愛
  // has 0x01 in byte 12 and passes.
  filtered.filter[12] = 0x01;
  ASSERT_EQ(store.GetTangoFirst(&filtered.get), 1);
  EXPECT_EQ(filtered.Hyoki(), u"愛");
  EXPECT_EQ(store.GetTangoNext(&filtered.get), 0);
}

TEST_F(TmpAutoIndex, PartOfSpeechSummaryAndLearningValue) {
  Keep(store, {kAI, u"愛", 1, {0x01, 0, 0, 0, 0, 0, 0x80}});
  Keep(store, {kAI, u"藍", 2, {0x04, 0x02, 0, 0, 0, 0, 0}});
  Keep(store, {kAIU, u"合う"});
  struct Case {
    const char* name;
    std::string yomi;
    DWORD result;
  } const cases[] = {
      {"a kept reading", kAI, DICGET_FOUND},
      {"a beginning of kept readings only", kA, DICGET_PREFIX},
      {"a reading kept nowhere", kKA, DICGET_NONE},
  };
  for (const Case& c : cases) {
    Lookup l(c.yomi);
    // The call returns 1 even for a reading kept nowhere; the answer is in nResult.
    EXPECT_EQ(store.GetHinsiSum(&l.get), 1) << c.name;
    EXPECT_EQ(l.get.nResult, c.result) << c.name;
  }
  Lookup l(kAI);
  store.GetHinsiSum(&l.get);
  // 0x01 of 愛 united with 0x04 of 藍. The longer reading kAIU does not count towards the sum for
  // kAI.
  EXPECT_EQ(l.out[12], 0x05);
  EXPECT_EQ(l.out[13], 0x02);
  EXPECT_EQ(l.out[18], 0x80) << "the private store unites bytes 12 to 18";
  EXPECT_EQ(l.get.nGokanLen, 0u);

  Lookup learn(kAI);
  // 0x25 & 0x0F is 5, the value that the next summary gives back in nGokanLen.
  learn.get.nGokanLen = 0x25;
  EXPECT_EQ(store.LrnTangokan(&learn.get), 1);
  store.GetHinsiSum(&l.get);
  EXPECT_EQ(l.get.nGokanLen, 5u) << "the low four bits are kept";
}

TEST_F(TmpAutoIndex, DeletingByNotationAndPartOfSpeech) {
  Keep(store, {kAI, u"愛", 1});
  Keep(store, {kAI, u"愛", 2});
  Keep(store, {kAI, u"藍", 1});
  Keep(store, {kAI, u"愛", 1});
  // Newest first, the index holds 愛 (1), 藍 (1), 愛 (2), 愛 (1). Taking out the third leaves the
  // order of the others unchanged.
  EXPECT_EQ(Delete(store, kAI, u"愛", 2), 1);
  EXPECT_EQ(Notations(store, kAI), (std::vector<std::u16string>{u"愛", u"藍", u"愛"}));
  // The result tells whether something was removed, not how many: two copies go here and it is
  // still 1.
  EXPECT_EQ(Delete(store, kAI, u"愛"), 1) << "any part of speech removes every copy";
  EXPECT_EQ(Notations(store, kAI), (std::vector<std::u16string>{u"藍"}));
  EXPECT_EQ(Delete(store, kAI, u"愛"), 0) << "nothing left to remove";
  EXPECT_EQ(Delete(store, kKA, u"蚊"), 0);
  EXPECT_TRUE(Consistent(store));
}

TEST_F(TmpAutoIndex, AFullRingDropsTheOldestFirst) {
  // Records of 3 + 1 + 200 + 5 + 2 + 1 bytes (212): sixteen fit.
  std::u16string hyoki(100, u'語');
  for (int i = 0; i < 16; ++i) {
    hyoki[0] = static_cast<WCHAR>(u'０' + i);
    ASSERT_EQ(Keep(store, {kKA, hyoki, 1, {1, 0, 0, 0, 0, 0, 0}, static_cast<DWORD>(i)}), 1);
  }
  EXPECT_EQ(store.GetCount(), 16);
  EXPECT_EQ(store.GetBlock()->wHead, 0);
  // The seventeenth does not fit before the end: the rest becomes a filler
  // and the record is written at the start once the oldest records leave
  // room before the head (strictly: two of them).
  hyoki[0] = u'新';
  // Dropping one record moves the head to 212, exactly where the new record would end, and head
  // equal to tail would read as empty. So a second one goes, the head moves to 424, and 16 - 2 + 1
  // = 15 records remain.
  ASSERT_EQ(Keep(store, {kKA, hyoki, 1, {1, 0, 0, 0, 0, 0, 0}, 16}), 1);
  EXPECT_EQ(store.GetCount(), 15);
  EXPECT_TRUE(Consistent(store));
  Lookup l(kKA);
  std::vector<DWORD> times;
  for (int more = store.GetTangoFirst(&l.get); more; more = store.GetTangoNext(&l.get))
    times.push_back(l.get.dwTimeInfo);
  ASSERT_EQ(times.size(), 15u);
  EXPECT_EQ(times.front(), 16u);
  EXPECT_EQ(times.back(), 2u) << "the oldest (times 0 and 1) were dropped";
  const tagTMPAUTOBLOCK* b = store.GetBlock();
  EXPECT_EQ(b->awIndex[0] & kTmpOffsetMask, 0) << "the newest record was written at offset 0";
}

TEST_F(TmpAutoIndex, RecordsLongerThan254BytesAreRefused) {
  tagKGRINF kgr{};
  // The filled-in segmentation is what takes the record past 254. With an empty one, a word of
  // these lengths comes to exactly 254 bytes, as the test of the 21-record limit uses.
  kgr.byYomiLen = 32;
  memset(kgr.abyYomi, 0xB1, 32);
  Word big{std::string(32, '\xB1'), std::u16string(100, u'語')};
  big.bits = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(Keep(store, big, &kgr), 0);
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(Keep(store, big), 1) << "the same word without segmentation fits";
  Keep(store, {kKA, u"蚊"});
  // The length is refused before room is made, so nothing is dropped. A refusal for too many drops
  // differs: there the records already dropped stay gone.
  EXPECT_EQ(Keep(store, big, &kgr), 0);
  EXPECT_EQ(store.GetCount(), 2) << "a refused record leaves the store as it was";
  EXPECT_TRUE(Consistent(store));
}

TEST_F(TmpAutoIndex, ReadingsAndNotationsAreChecked) {
  // 33 bytes of reading and 101 units of notation are each one past the longest accepted; other
  // tests keep words of 32 and 100.
  EXPECT_EQ(Keep(store, {std::string(33, '\xB1'), u"長"}), 0);
  EXPECT_EQ(dGetLastError(), DICERR_YOMI_TOO_LONG);
  EXPECT_EQ(Keep(store, {kA, std::u16string(101, u'語')}), 0);
  EXPECT_EQ(dGetLastError(), DICERR_HYOKI_TOO_LONG);
  EXPECT_EQ(store.GetCount(), 0);
}

TEST_F(TmpAutoIndex, AnInsertionThatMustDropMoreThan21RecordsIsRefused) {
  // 284 records of 12 bytes fill the ring. A record of 248 bytes needs the
  // room of 21 of them; one of 254 bytes the room of 22, more than one
  // insertion may drop.
  auto fill = [](CTmpAutoIndex& s) {
    // A failed assertion leaves only this lambda, not the test that called it.
    for (int i = 0; i < 284; ++i) ASSERT_EQ(Keep(s, {kKA, u"", 1}), 1) << i;
    ASSERT_EQ(s.GetCount(), 284);
  };
  fill(store);
  Word fits{std::string(30, '\xB2'), std::u16string(100, u'語'), 1, {1, 2, 3, 4, 5, 6, 7}};
  // 21 dropped records free 252 bytes, more than the 248 needed. The 254-byte record below would
  // need a 22nd, for 264.
  EXPECT_EQ(Keep(store, fits), 1);
  EXPECT_EQ(store.GetCount(), 284 - 21 + 1);
  EXPECT_TRUE(Consistent(store));

  CTmpAutoIndex other;
  ASSERT_EQ(other.Init(0, nullptr), 1);
  fill(other);
  tagKGRINF kgr{};
  Word tooMany{std::string(32, '\xB2'), std::u16string(100, u'語'), 1, {1, 2, 3, 4, 5, 6, 7}};
  EXPECT_EQ(Keep(other, tooMany, &kgr), 0);
  EXPECT_TRUE(Consistent(other)) << "what was dropped before the refusal left the index too";
  Lookup l(tooMany.yomi);
  other.GetHinsiSum(&l.get);
  EXPECT_EQ(l.get.nResult, DICGET_NONE);
}

TEST_F(TmpAutoIndex, ADeletionOfMoreThan21CopiesTakesThemAll) {
  // The copies alternate between parts of speech 1 and 2, so the deletion must match both and go
  // on past 21 records to find all 30.
  for (int i = 0; i < 30; ++i) Keep(store, {kAI, u"愛", static_cast<DWORD>(1 + i % 2)});
  Keep(store, {kAI, u"藍"});
  EXPECT_EQ(Delete(store, kAI, u"愛"), 1);
  EXPECT_EQ(Notations(store, kAI), (std::vector<std::u16string>{u"藍"}));
  EXPECT_TRUE(Consistent(store));
}

TEST_F(TmpAutoIndex, LookupByNotationKeepsTheSegmentation) {
  tagKGRINF kgr{};
  kgr.byYomiLen = 2;
  kgr.abyYomi[0] = 0xB1;
  kgr.abyYomi[1] = 0xB2;
  kgr.byKugiri1 = 3;
  kgr.byKugiri2 = 1;
  ASSERT_EQ(Keep(store, {kAIU, u"愛う", 5, {0x02, 0x01, 0, 0, 0, 0, 0}}, &kgr), 1);
  Keep(store, {kAIU, u"合う", 6, {0x02, 0x01, 0, 0, 0, 0, 0}});

  Lookup l(kAIU, u"愛う");
  memset(l.filter, 0, sizeof l.filter);
  // pHinsi works both ways in this call: it brings the required bits in and takes the found word's
  // record out.
  l.filter[12] = 0x02;
  tagKGRINF out{};
  ASSERT_EQ(store.GetTangoByHyokiNo(&l.get, &out), 1);
  EXPECT_EQ(l.get.dwHinsiNo, 5u);
  EXPECT_EQ(l.filter[13], 0x01) << "the word's record replaces the query's";
  EXPECT_EQ(out.byYomiLen, 2);
  EXPECT_EQ(out.byKugiri1, 3);
  EXPECT_EQ(out.byKugiri2, 1);

  // A fresh record is needed because the first lookup overwrote its filter.
  Lookup strict(kAIU, u"愛う");
  memset(strict.filter, 0, sizeof strict.filter);
  // The word has 0x02 in byte 12. GetTangoFirst would accept it for sharing one bit with 0x03, but
  // here 0x02 & 0x03 is not 0x03, so it is refused.
  strict.filter[12] = 0x03;
  EXPECT_EQ(store.GetTangoByHyokiNo(&strict.get, nullptr), 0)
      << "the word must hold every bit of the filter";
}

TEST_F(TmpAutoIndex, DependencyMarks) {
  Keep(store, {kAI, u"愛", 1, {0x01, 0, 0, 0, 0, 0, 0}});
  Keep(store, {kAI, u"藍", 2, {0x02, 0, 0, 0, 0, 0, 0}});
  Lookup get(kAI);
  EXPECT_EQ(store.GetKakari(&get.get), 0) << "nothing is marked yet";

  Lookup learn(kAI);
  // For marks the pattern is seven bytes long and starts at what is byte 12 of a full record: 0x01
  // here matches 愛, whose bits begin with 0x01, and not 藍 with 0x02. GetKakari likewise answers
  // from out[0].
  BYTE pattern[7] = {0x01, 0, 0, 0, 0, 0, 0};
  learn.get.pHinsi = pattern;
  EXPECT_EQ(store.LrnKakari(&learn.get), 1);
  ASSERT_EQ(store.GetKakari(&get.get), 1);
  EXPECT_EQ(get.get.nResult, DICGET_FOUND);
  EXPECT_EQ(get.out[0], 0x01);

  BYTE other[7] = {0x40, 0, 0, 0, 0, 0, 0};
  // The records that the learning marks are the targets of the pattern.
  WORD pos = 0;
  // Returns 0 when the reading is found and sets pos to its first entry, the newest word; the
  // older one follows at pos + 1.
  ASSERT_EQ(store.SearchYomiTop(reinterpret_cast<const BYTE*>(kAI.c_str()), pos), 0);
  const WORD newest = store.GetEntry(pos) & kTmpOffsetMask;      // 藍
  const WORD oldest = store.GetEntry(pos + 1) & kTmpOffsetMask;  // 愛
  EXPECT_EQ(store.GetData().IsKakariTgt(oldest, pattern), 1);
  EXPECT_EQ(store.GetData().IsKakariTgt(newest, pattern), 0);
  EXPECT_EQ(store.GetData().IsKakariTgt(oldest, other), 0);
  EXPECT_EQ(store.GetData().IsKakariTgt(oldest, nullptr), 0);

  learn.get.pHinsi = other;
  // Learning clears the reading's earlier marks even when no record takes the new pattern, so the
  // lookup after it finds nothing.
  EXPECT_EQ(store.LrnKakari(&learn.get), 0) << "no record has that pattern; all marks go";
  EXPECT_EQ(store.GetKakari(&get.get), 0);
}

TEST_F(TmpAutoIndex, RecoveryEmptiesTheStore) {
  Keep(store, {kAI, u"愛"});
  store.Recovery();
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_TRUE(Notations(store, kAI).empty());
  EXPECT_EQ(Keep(store, {kKA, u"蚊"}), 1);
  EXPECT_EQ(store.GetBlock()->wHead, 0);
  EXPECT_TRUE(Consistent(store));
}

// Random keeps and deletions over few readings keep ring and index in
// agreement, whatever is dropped.
TEST_F(TmpAutoIndex, RandomWorkKeepsRingAndIndexInAgreement) {
  // The fixed seed repeats the same sequence on each run, so a reported step can be reached again.
  std::mt19937 random(12);
  const std::string readings[] = {kA, kAI, kAIU, kKA, "\xB6\xB7", std::string(20, '\xB3')};
  for (int step = 0; step < 3000; ++step) {
    const std::string& yomi = readings[random() % std::size(readings)];
    std::u16string hyoki(1 + random() % 60, static_cast<WCHAR>(u'あ' + random() % 4));
    if (random() % 4 == 0) {
      // Notations repeat one character, so a cut of 1 to 3 units names a word only if one of that
      // length was kept. Deletions that find nothing are expected, and the result is ignored.
      Delete(store, yomi, hyoki.substr(0, 1 + random() % 3), random() % 2 ? kAnyHinsi : 1);
    } else {
      tagKGRINF kgr{};
      kgr.byYomiLen = static_cast<BYTE>(random() % 10);
      // With at most 20 bytes of reading and 60 units of notation, the records stay within the
      // length and drop limits, so a refusal is a failure.
      ASSERT_EQ(Keep(store, {yomi, hyoki, static_cast<DWORD>(1 + random() % 2)},
                     random() % 3 ? nullptr : &kgr),
                1);
    }
    ASSERT_TRUE(Consistent(store)) << "step " << step;
  }
}

TEST(TmpAutoIndexShared, TheNamedBlockIsCountedAndCanBeLeft) {
  CTmpAutoIndexShared store;
  ASSERT_EQ(store.Init(3, reinterpret_cast<const unsigned char*>("SHARE_DATA_QUIB20_SHARE_REG3")),
            1);
  EXPECT_EQ(store.GetBlock()->dwAttach, 1u);
  EXPECT_NE(dynamic_cast<const CTmpAutoDataShared*>(&store.GetData()), nullptr)
      << "the shared store's ring is the shared variant";
  Keep(store, {kAI, u"愛", 1, {0x01, 0, 0, 0, 0, 0, 0x80}});
  Lookup l(kAI);
  store.GetHinsiSum(&l.get);
  EXPECT_EQ(l.out[12], 0x01);
  EXPECT_EQ(l.out[18], 0) << "the shared store unites bytes 12 to 17";

  // Serves only for comparing addresses and must not be read through once the shared block has
  // been left.
  const tagTMPAUTOBLOCK* before = store.GetBlock();
  // The contents move to a private block, which has no attach count, while the ring object remains
  // the shared variant.
  ASSERT_EQ(store.DisableSharedMemory(), 1);
  EXPECT_NE(store.GetBlock(), before);
  EXPECT_EQ(store.GetBlock()->dwAttach, 0u);
  EXPECT_EQ(Notations(store, kAI), (std::vector<std::u16string>{u"愛"}));
  EXPECT_EQ(Keep(store, {kKA, u"蚊"}), 1);
  EXPECT_TRUE(Consistent(store));
  EXPECT_NE(dynamic_cast<const CTmpAutoDataShared*>(&store.GetData()), nullptr);

  CTmpAutoIndex own;
  ASSERT_EQ(own.Init(3, nullptr), 1);
  EXPECT_EQ(dynamic_cast<const CTmpAutoDataShared*>(&own.GetData()), nullptr);
}

TEST(TmpAuto, HolderOwnsItsIndex) {
  CTmpAuto holder;
  auto* index = new CTmpAutoIndex;
  ASSERT_EQ(index->Init(0, nullptr), 1);
  holder.SetIndex(index);
  EXPECT_EQ(holder.GetIndex(), index);
  // The test deletes neither index: SetIndex hands ownership to the holder, so the first pointer
  // must not be used after this call.
  holder.SetIndex(new CTmpAutoIndexShared);
  EXPECT_NE(holder.GetIndex(), nullptr);
}

}  // namespace
