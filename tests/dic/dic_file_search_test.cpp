// Looking readings up in a dictionary file: records, the analyser's
// part-of-speech summary with its prefix answer, the listing walk over a
// range of readings in both directions, comments and the data blocks of a
// system dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic_file_support.h"
#include "reading_codes.h"

namespace {

using quibtest::B;
using quibtest::TestWord;

class DicSearchTest : public quibtest::DicFileFixture {
 protected:
  // The word is taken by value, so the request is built from a copy that lives until the call is
  // over.
  void Append(CDicFile& file, TestWord word) {
    tagTANGO t = word.Tango();
    tagHYOKIMODE mode = quibtest::PlainMode();
    // The last argument 0 registers a live word; the test of deleted words passes 1 there.
    ASSERT_EQ(1, file.AppendWord(&t, mode, nullptr, 0, 0, 0)) << "error " << dGetLastError();
  }
  static TestWord W(const std::string& yomi, const std::u16string& hyoki, DWORD hinsi = 1) {
    TestWord w;
    w.yomi = yomi;
    w.hyoki = hyoki;
    w.hinsi = hinsi;
    return w;
  }

  // Every entry of a listing over [from, to] from `now`, with the statuses
  // met on the way.
  struct Listed {
    std::vector<std::string> readings;
    std::vector<std::u16string> notations;
    int edges = 0;
    DWORD lastProgress = 0;
  };
  // Drives one whole listing. The mode in the request tells Search how to go on: start at first,
  // next entry after a word, next record once a record is used up, restart after a block edge. The
  // three readings are copies because the request takes writable pointers to them.
  Listed List(CDicFile& file, std::string from, std::string to, std::string now, DWORD options,
              DWORD deleted = 0) {
    Listed out;
    // All ones lets each part of speech through.
    std::vector<BYTE> filter(kHinsiCount, 1);
    // The request keeps pointers to the range, the filter and the three strings, so they are
    // declared outside the loop and outlive all of its calls.
    tagSEARCH range = {reinterpret_cast<BYTE*>(&from[0]), reinterpret_cast<BYTE*>(&to[0]),
                       reinterpret_cast<BYTE*>(&now[0])};
    tagSRCHPAC request = {&range, filter.data(), SRCHPAC_MODE_START, 0, deleted};
    tagHYOKIMODE mode = quibtest::PlainMode();
    // The cap ends a walk that never reports its end; the comparison of the readings then fails
    // instead of the test hanging.
    for (int calls = 0; calls < 100000; ++calls) {
      BYTE yomi[36] = {};
      WCHAR hyoki[101] = {};
      tagTANGO word = {yomi, hyoki, 0, 0};
      // The options are copied afresh for each call, so a change made to them by one call cannot
      // reach the next.
      DWORD opts = options, count = 0, progress = 0;
      int status = 0;
      EXPECT_EQ(
          1, file.Search(&request, &word, nullptr, opts, &count, &progress, mode, status, nullptr));
      // Stored before the end status is looked at, so the progress of the final call is kept as
      // well.
      out.lastProgress = progress;
      if (status == LIST_STATUS_END) break;
      if (status == LIST_STATUS_BLOCK_EDGE) {
        ++out.edges;
        request.dwMode = SRCHPAC_MODE_RESTART;
        continue;
      }
      if (status == LIST_STATUS_USED_UP) {
        request.dwMode = SRCHPAC_MODE_RECORD;
        continue;
      }
      out.readings.emplace_back(reinterpret_cast<char*>(yomi));
      out.notations.emplace_back(hyoki);
      request.dwMode = SRCHPAC_MODE_ENTRY;
    }
    return out;
  }
};

TEST_F(DicSearchTest, ThePartOfSpeechLookupAnswersRecordsPrefixesAndShortReadings) {
  auto file = OpenNew();
  Append(*file, W("\xB1", u"\u4E9C", 1));
  Append(*file, W("\xB2\xB3", u"\u5BB6", 2));
  Append(*file, W("\xB6\xB7\xB8", u"\u67FF", 1));
  // Readings of one and of two bytes have indexes of their own. Both are looked at directly here,
  // before the lookups that depend on them.
  EXPECT_NE(kDicIchionNone, file->GetIchion().GetIchion(0xB1)) << "a one-byte record's entry";
  WORD value = 0;
  BYTE info = 0;
  int flag = 0;
  EXPECT_EQ(1, file->GetNion().Search(B("\xB2\xB3"), file->GetCode(), value, info, flag))
      << "a two-byte record's entry";
  // Closing and opening again makes the lookups work on what was stored, not on what the writer
  // still held in memory.
  ASSERT_EQ(1, file->DicClose());
  ASSERT_EQ(1, file->DicOpen(0));

  const struct {
    const char* name;
    std::string reading;
    int found;
  } cases[] = {
      {"a one-byte record", "\xB1", DICFOUND_RECORD},
      {"a two-byte record", "\xB2\xB3", DICFOUND_RECORD},
      {"a longer record", "\xB6\xB7\xB8", DICFOUND_RECORD},
      {"a one-byte reading without record, searched in the block", "\xB4", DICFOUND_NONE},
      {"a prefix of a longer reading", "\xB6\xB7", DICFOUND_PREFIX},
      {"no record and no longer reading", "\xB6\xB8", DICFOUND_NONE},
      {"a reading below the first reading byte", "\x1F", DICFOUND_NONE},
  };
  for (const auto& c : cases) {
    BYTE row[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    DWORD flags = 99;
    int found = -1;
    // The call succeeds in each case, also when nothing is found. The result is told by found
    // alone, so a caller must look at both.
    ASSERT_EQ(1, file->GetHinsi(B(c.reading), row, flags, found)) << c.name;
    EXPECT_EQ(c.found, found) << c.name;
    if (c.found == DICFOUND_RECORD) {
      EXPECT_NE(0, row[0] | row[1] | row[2] | row[3] | row[4]) << c.name << ": a summary";
      // The start value 99 proves that the flags are written for a record.
      EXPECT_EQ(0u, flags) << c.name;
    }
  }
  int found = -1;
  EXPECT_EQ(1, file->GetCont(B("\x1F"), found, 0));
  EXPECT_EQ(0, found);
  // SearchKey has three answers: -1 for a reading below the reading bytes, 1 for a record, and 0
  // for none. \xB2 gives 0 although a longer reading begins with it.
  EXPECT_EQ(-1, file->SearchKey(B("\x1F"), 0));
  EXPECT_EQ(1, file->SearchKey(B("\xB2\xB3"), 0));
  EXPECT_EQ(0, file->SearchKey(B("\xB2"), 1));

  // A record found without its words has them once they are asked for.
  BYTE row[5];
  DWORD flags = 0;
  ASSERT_EQ(1, file->GetHinsi(B("\xB6\xB7\xB8"), row, flags, found));
  // GetHinsi has just visited this reading for its summary only. Asking again with 1 must bring in
  // the words, even though the key already matches.
  ASSERT_EQ(1, file->SearchKey(B("\xB6\xB7\xB8"), 1));
  EXPECT_EQ(1, file->GetRecord().GetCont().GetTangoCount());
}

// The last byte goes down by one and takes the highest mark its kana can carry; 0xDD then fills
// the key to 32 bytes. ﾌ (0xCC) steps to ﾋ, which can take ﾟ, so the result is 0xCB, 0xDF. ｵ steps
// to ｴ, which takes no mark and is followed by the filler at once.
TEST_F(DicSearchTest, MakeLastYomiGivesTheGreatestReadingBeforeAKey) {
  const struct {
    std::string key, expected;
  } cases[] = {
      {"\xB1\xB8", "\xB1\xB7\xDE"},
      {"\xB1\xCC", "\xB1\xCB\xDF"},
      {"\xB1\xB5", "\xB1\xB4"},
      {"\xB4", "\xB3\xDE"},
  };
  for (const auto& c : cases) {
    // The buffer is zeroed because memcpy brings no terminator, and it is large enough for the key
    // to grow in place.
    BYTE key[kBlockKeyBufferSize] = {};
    memcpy(key, c.key.data(), c.key.size());
    EXPECT_EQ(32, CDicFile::MakeLastYomi(key));
    // The filler makes up the rest: three bytes in front leave 29 of them.
    std::string expected = c.expected + std::string(32 - c.expected.size(), '\xDD');
    EXPECT_EQ(expected, std::string(reinterpret_cast<char*>(key)));
  }
}

TEST_F(DicSearchTest, ListingWalksTheRangeBothWaysWithBlockEdges) {
  auto words = quibtest::GenerateWords(3000, 17);
  auto file = OpenNew();
  for (auto& w : words) Append(*file, w);
  // At least three blocks are needed for the walk to meet an inner block with an edge on both
  // sides.
  ASSERT_GE(file->GetBlockKosu(), 3);
  std::vector<std::string> expected;
  for (auto& w : words) expected.push_back(w.yomi);
  // The bytes are compared unsigned, as the dictionary orders them. Where char is signed, 0xB1
  // would be negative and sort before the ASCII readings.
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return BYTE(x) < BYTE(y); });
  });

  Listed up = List(*file, "!", "\xFC", "!", LIST_OPT_KINDS);
  EXPECT_EQ(words.size(), up.readings.size());
  // Finds the first place that differs, since the comparison of 3000 readings below would bury it
  // in its output.
  for (size_t i = 0; i < expected.size() && i < up.readings.size(); ++i) {
    if (expected[i] != up.readings[i]) {
      ADD_FAILURE() << "first difference at " << i;
      break;
    }
  }
  EXPECT_EQ(expected, up.readings) << "every word once, in reading order";
  // Walking upward crosses each border between neighbouring blocks once, so N blocks give N - 1
  // edges.
  EXPECT_EQ(file->GetBlockKosu() - 1, up.edges) << "status 3 at each block edge";
  EXPECT_EQ(100u, up.lastProgress);

  // A backward walk keeps the same range but has to start from its upper end.
  Listed down = List(*file, "!", "\xFC", "\xFC", LIST_OPT_KINDS | LIST_OPT_BACKWARD);
  std::vector<std::string> reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(reversed.size(), down.readings.size());
  for (size_t i = 0; i < reversed.size() && i < down.readings.size(); ++i) {
    if (reversed[i] != down.readings[i]) {
      std::string a, b, c;
      // Read as unsigned char, the bytes print as 0 to 255 and not as negative numbers.
      for (unsigned char ch : reversed[i]) a += std::to_string(ch) + " ";
      for (unsigned char ch : down.readings[i]) b += std::to_string(ch) + " ";
      for (unsigned char ch : down.readings[i - 1]) c += std::to_string(ch) + " ";
      ADD_FAILURE() << "first difference at " << i << ": " << a << " / " << b << " after " << c;
      break;
    }
  }
  EXPECT_EQ(reversed, down.readings);
  // Only a lower bound is required here: going backward may report more edges than there are
  // borders.
  EXPECT_GE(down.edges, file->GetBlockKosu() - 1);

  // A range in the middle, from a reading within it.
  const std::string& low = expected[1000];
  const std::string& high = expected[1999];
  Listed middle = List(*file, low, high, expected[1500], LIST_OPT_KINDS);
  // The walk begins at entry 1500 and includes the upper bound 1999, which makes 500 entries.
  // Those from 1000 to 1499 lie in the range but before the start.
  std::vector<std::string> part(expected.begin() + 1500, expected.begin() + 2000);
  EXPECT_EQ(part, middle.readings);

  Listed none = List(*file, "!", "\xFC", "!", 0);
  EXPECT_TRUE(none.readings.empty()) << "no word kind asked for";

  // A walk that starts in the last block and finds nothing more ends at
  // once with progress 100.
  Listed tail = List(*file, "!", "\xFC", "\xFC\xFC", LIST_OPT_KINDS);
  EXPECT_TRUE(tail.readings.empty());
  EXPECT_EQ(100u, tail.lastProgress);
}

TEST_F(DicSearchTest, LookupsGoingBackAndForthOverManyBlocksOfAFileOpenedForReading) {
  // A file opened for reading keeps the last blocks its lookups left, and
  // takes them back instead of reading them again: lookups in a shuffled
  // order, over more blocks than it keeps, each find their own record, and
  // after another writer made the file anew the reader finds its words and
  // none of the old file's in what it kept.
  std::vector<TestWord> words = quibtest::GenerateWords(12000, 23);
  // The second half is copied out before the vector is cut. The two files then share no words, and
  // an old word found later can only come from a kept block.
  std::vector<TestWord> later(words.begin() + 6000, words.end());
  words.resize(6000);
  {
    auto writer = OpenNew();
    for (auto& w : words) Append(*writer, w);
    ASSERT_GE(writer->GetBlockKosu(), 12) << "more blocks than a reader keeps";
    // The writer is closed before the reader opens, so the reader sees the finished file.
    ASSERT_EQ(1, writer->DicClose());
  }
  auto reader = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, reader->DicOpen(0));
  // The record of a reading, looked up as the analyser does (its tail left
  // on disk): whether it holds the word.
  auto holds = [&](CDicFile& file, const TestWord& word) {
    int found = -1;
    EXPECT_EQ(1, file.GetCont(B(word.yomi), found, 0)) << "error " << dGetLastError();
    BYTE row[5];
    DWORD flags = 0;
    int summary = -1;
    EXPECT_EQ(1, file.GetHinsi(B(word.yomi), row, flags, summary));
    // GetCont and GetHinsi take different ways to the same record, so they have to agree on
    // whether there is one.
    EXPECT_EQ(found == DICFOUND_RECORD, summary == DICFOUND_RECORD) << "the two lookups agree";
    if (found != DICFOUND_RECORD) return false;
    const CDicContEdit& cont = file.GetRecord().GetCont();
    // One reading can have several words, so the whole record is gone through before the word
    // counts as missing.
    for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
      WCHAR hyoki[101] = {};
      DWORD variant = 0;
      tagHYOKIMODE mode = quibtest::PlainMode();
      cont.GetTango(i)->GetHyoki(B(word.yomi), hyoki, mode, nullptr, variant);
      // A word marked deleted is still in the record and must not count as held.
      if (!cont.IsDeleted(i) && word.hyoki == hyoki) return true;
    }
    return false;
  };
  std::mt19937 random(5);
  // Later rounds return to blocks the reader has already dropped, so taking a block back and
  // reading it again both occur.
  for (int round = 0; round < 3; ++round) {
    std::shuffle(words.begin(), words.end(), random);
    for (size_t i = 0; i < words.size(); ++i) {
      ASSERT_TRUE(holds(*reader, words[i])) << "round " << round << ", lookup " << i;
    }
  }
  // The reader lets go of the file before it is replaced. The same object is opened again below,
  // so anything it wrongly kept would show.
  ASSERT_EQ(1, reader->DicClose());

  {
    // The file made anew with other words.
    auto writer = OpenNew();
    for (auto& w : later) Append(*writer, w);
    ASSERT_EQ(1, writer->DicClose());
  }
  ASSERT_EQ(1, reader->DicOpen(0));
  // The old words last looked up first: their blocks are the ones kept.
  for (auto w = words.rbegin(); w != words.rend(); ++w) {
    // words still has the order of the last shuffle, so walking it from the end starts with the
    // readings looked up last.
    ASSERT_FALSE(holds(*reader, *w)) << "a word of the old file";
  }
  // The new words must be found too; a reader that merely found nothing would pass the loop above.
  for (const TestWord& w : later) ASSERT_TRUE(holds(*reader, w)) << "a word of the new file";
}

TEST_F(DicSearchTest, DeletedWordsAreListedOnlyWhenAskedFor) {
  auto file = OpenNew();
  Append(*file, W("\xB1\xB2", u"\u611B", 1));
  Append(*file, W("\xB1\xB2", u"\u85CD", 1));
  Append(*file, W("\xB1\xB3", u"\u4E9C", 1));
  // Registered with the deleted flag, a word is kept, marked deleted.
  TestWord gone = W("\xB1\xB2", u"\u85CD", 1);
  tagTANGO again = gone.Tango();
  tagHYOKIMODE mode = quibtest::PlainMode();
  // This names the same word as the second registration. It marks that word instead of adding
  // another, which is why the full listing shows it once and in its old place.
  ASSERT_EQ(1, file->AppendWord(&again, mode, nullptr, 0, 0, 1));
  Listed visible = List(*file, "!", "\xFC", "!", LIST_OPT_KINDS);
  EXPECT_EQ((std::vector<std::u16string>{u"\u611B", u"\u4E9C"}), visible.notations);
  // The last argument goes into the request as its flag for deleted words; the default 0 leaves
  // them out.
  Listed all = List(*file, "!", "\xFC", "!", LIST_OPT_KINDS, 1);
  EXPECT_EQ((std::vector<std::u16string>{u"\u611B", u"\u85CD", u"\u4E9C"}), all.notations);
}

TEST_F(DicSearchTest, WordSearchCommentsAndPronounCategories) {
  auto file = OpenNew();
  TestWord love = W("\xB1\xB2", u"\u611B", 3);
  Append(*file, love);
  tagTANGO t = love.Tango();
  tagHYOKIMODE mode = quibtest::PlainMode();
  BYTE flags[kHinsiCount] = {};
  DWORD hits = 0;
  int found = -1;
  ASSERT_EQ(1, file->SearchWord(&t, flags, &hits, 0, mode, found, 0));
  EXPECT_EQ(SEARCHWORD_FOUND, found);
  // Part of speech 3 is flagged at index 2, one less than its number.
  EXPECT_EQ(1, flags[2]);
  TestWord none = W("\xB9\xBA", u"\u611B", 3);
  tagTANGO n = none.Tango();
  // A reading without a record is no failure: the call answers 1 and the status says that there is
  // none.
  ASSERT_EQ(1, file->SearchWord(&n, flags, &hits, 0, mode, found, 0));
  EXPECT_EQ(DICFOUND_NO_RECORD, found);

  tagCMNTPAC cmnt = {};
  cmnt.wKind = 255;  // a user comment
  std::u16string text = u"\u3042\u3044";
  // The text is copied without a terminator; the zeroed struct supplies it.
  std::copy(text.begin(), text.end(), cmnt.wzCmnt);
  ASSERT_EQ(1, file->AppendCmnt(&t, &cmnt, mode)) << dGetLastError();
  tagCMNTPAC out = {};
  int status = -1;
  ASSERT_EQ(1, file->GetCmnt(&t, 0, &out, mode, status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(text, std::u16string(out.wzCmnt));
  // Comments are asked for by index. The word has one, so index 1 lies past the end and is
  // answered by status 1 while the call itself succeeds.
  ASSERT_EQ(1, file->GetCmnt(&t, 1, &out, mode, status));
  EXPECT_EQ(1, status) << "no further comment";
  dSetLastError(DICERR_NONE);
  // A missing word is a real failure here, with a return of 0 and an error code, unlike the end of
  // the comments above.
  EXPECT_EQ(0, file->GetCmnt(&n, 0, &out, mode, status));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());

  // The listing marks the word's user comment.
  Listed listed = List(*file, "!", "\xFC", "!", LIST_OPT_KINDS | LIST_OPT_USER_CMNT);
  EXPECT_EQ(1u, listed.notations.size()) << "only words with a user comment";

  tagPRONOUN pronoun = {};
  ASSERT_EQ(1, file->GetCatProNoun(&pronoun));
  EXPECT_EQ(0x1001, pronoun.awCategory[0]);
  EXPECT_EQ(0x10FF, pronoun.awCategory[6]);
}

TEST_F(DicSearchTest, TheReplacementRulesAreHandedOutWholeAndUnrotated) {
  CreateDic();
  // Table 8 of 128 bytes, stored rotated at the end of the file.
  std::vector<BYTE> rules(128);
  // The pattern gives 128 different byte values, so a wrong rotation or a shifted start cannot go
  // unnoticed.
  for (size_t i = 0; i < rules.size(); ++i) rules[i] = static_cast<BYTE>(i * 3 + 1);
  std::vector<BYTE> stored = rules;
  // The rotation is applied to a copy, and the plain bytes stay for the comparison.
  CDicFile::MemoryLeft(stored.data(), 128);
  std::vector<BYTE> bytes = quibtest::ReadBytes(Path());
  // The old file size is the position of the appended table, so it is taken before the bytes are
  // added.
  DWORD offset = static_cast<DWORD>(bytes.size());
  bytes.insert(bytes.end(), stored.begin(), stored.end());
  // Entry 8 lies at 768 + 128 + 64 = 960: the offset comes first and the length four bytes later,
  // both high byte first.
  Dword2Byte_BE(offset, &bytes[768 + 128 + 8 * 8]);
  Dword2Byte_BE(128, &bytes[768 + 128 + 8 * 8 + 4]);
  quibtest::WriteBytes(Path(), bytes);

  auto file = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, file->DicOpen(0));
  DWORD length = 0;
  ASSERT_EQ(1, file->GetHyokiRepData(nullptr, length));
  EXPECT_EQ(128u, length) << "a null buffer asks for the size";
  std::vector<BYTE> out(200, 0);
  length = 100;
  // With room for 100 bytes the call must fail, yet it still hands back the 128 needed, so the
  // caller can try again with a larger buffer.
  EXPECT_EQ(0, file->GetHyokiRepData(out.data(), length));
  EXPECT_EQ(128u, length) << "too small: the size and a failure";
  length = 200;
  ASSERT_EQ(1, file->GetHyokiRepData(out.data(), length));
  EXPECT_EQ(200u, length) << "the caller's length stays";
  // The table comes out unrotated and complete; only its 128 bytes of the larger buffer are
  // compared.
  EXPECT_EQ(rules, std::vector<BYTE>(out.begin(), out.begin() + 128));

  CreateDic("plain.dic");
  auto plain = File("plain.dic", DIC_ACCESS_READ);
  // The open succeeds without these tables, so each one is optional and its absence shows only
  // when it is asked for.
  ASSERT_EQ(1, plain->DicOpen(0));
  length = 0;
  EXPECT_EQ(0, plain->GetHyokiRepData(nullptr, length)) << "no table 8";
  tagYOUREICMNTGET pair = {};
  EXPECT_EQ(0, plain->GetYoureiCmntData(&pair, 1, 1)) << "no table 7";
  EXPECT_EQ(0, plain->SetOldBlockIndex(nullptr, 18)) << "no old-format dictionary";
}

}  // namespace
