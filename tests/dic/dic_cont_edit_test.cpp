// The content of a record: its stored form, the limits of its word table,
// searching, deleting and changing words, the candidate order and the
// dependency-learning block.
#include "dic/dic_cont_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "support/hosted_test.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Encode(const CDicContEdit& cont) {
  // The eight spare bytes keep a slightly too long encoding inside the buffer, so the size check
  // can report it instead of memory being overwritten.
  Bytes out(cont.GetDataSize() + 8, 0xEE);
  WORD length = 0;
  EXPECT_EQ(1, cont.GetContData(out.data(), length));
  EXPECT_EQ(cont.GetDataSize(), length) << "the encoded size is the bytes written";
  // Cut to the written length, two encodings can be compared directly without the filler.
  out.resize(length);
  return out;
}

// A stored word of a two-unit notation, a noun, kind 2.
Bytes StoredWord(WCHAR a, WCHAR b) {
  // The first byte is the size of the notation in bytes, two units of two, and each unit follows
  // with its high byte first: 亜 is 0x4E, 0x9C. The whole word takes nine bytes, a number the size
  // checks below build on.
  return {0x04,
          static_cast<BYTE>(a >> 8),
          static_cast<BYTE>(a),
          static_cast<BYTE>(b >> 8),
          static_cast<BYTE>(b),
          0x00,
          0x01,
          0x80,
          0x00};
}

class ContTest : public quibtest::HostedTest {
 protected:
  // The returned request points into hyoki_ and yomi_, so it is valid only while the fixture keeps
  // those texts in place.
  tagTANGO Word(const std::u16string& hyoki, DWORD hinsi, DWORD kind = TANGO_KIND_USER) {
    hyoki_.push_back(hyoki);
    return tagTANGO{yomi_, hyoki_.back().data(), hinsi, kind};
  }
  // The assertions here end only this helper. After a failure the calling test goes on with a word
  // missing.
  void Add(CDicContEdit& cont, const std::u16string& hyoki, DWORD hinsi,
           DWORD kind = TANGO_KIND_USER) {
    CTangoInfoEdit word(0);
    tagTANGO t = Word(hyoki, hinsi, kind);
    ASSERT_EQ(1, word.SetTangoInfo(&t));
    ASSERT_EQ(1, cont.SetTangoInfo(word));
  }
  unsigned char yomi_[3] = {0xB1, 0xB2, 0};
  std::vector<std::u16string> hyoki_ = std::vector<std::u16string>();
  tagHYOKIMODE mode_ = {};

  // Reserving keeps push_back from moving the strings while requests point into them. Short
  // strings hold their characters inside the object, so a move would leave those pointers
  // dangling. Room is for 64 texts; a test that needs more has to clear the vector in time.
  void SetUp() override { hyoki_.reserve(64); }
};

TEST(DicContEdit, EmptyContentAndFlagBits) {
  CDicContEdit cont(0);
  // Even an empty content has its flag byte and its count byte.
  EXPECT_EQ(2, cont.GetDataSize());
  EXPECT_EQ((Bytes{0x00, 0x00}), Encode(cont));

  // Bits 0-5 are carried; the dependency block comes before the order.
  Bytes stored = {0xED, 0x02};
  // The flag byte 0xED is 0x2D in bits 0-5, plus 0x80, which announces the dependency block, and
  // 0x40, which announces the candidate order. Without those two bits the bytes after the words
  // would not belong to the content.
  Bytes w1 = StoredWord(u'亜', u'一'), w2 = StoredWord(u'伊', u'二');
  stored.insert(stored.end(), w1.begin(), w1.end());
  stored.insert(stored.end(), w2.begin(), w2.end());
  stored.insert(stored.end(), {0x11, 0x22, 0x01, 0x00, 0x07});        // dependency block
  // The order starts with a two-byte count, here 2, and then names words by index. The top bit of
  // an entry marks its word deleted, so 0x80, 0x00 is word 0, deleted.
  stored.insert(stored.end(), {0x00, 0x02, 0x00, 0x01, 0x80, 0x00});  // order 1, 0 (deleted)
  WORD used = 0;
  ASSERT_EQ(1, cont.SetContData(stored.data(), static_cast<DWORD>(stored.size()), 0, &used));
  // The whole input must be consumed: 2 + 9 + 9 + 5 + 6 = 31 bytes.
  EXPECT_EQ(stored.size(), used);
  EXPECT_EQ(stored, Encode(cont));
  EXPECT_EQ(1, cont.IsDeleted(0));
  EXPECT_EQ(0, cont.IsDeleted(1));
  EXPECT_EQ(0x01, cont.GetAppInfo() & 0x01) << "dependency learning";
}

TEST(DicContEdit, DamagedContentsAreRefused) {
  Bytes w = StoredWord(u'亜', u'一');
  const struct {
    const char* what;
    // A count with its top bit set goes on in a second byte that counts in steps of 128: 0x81,
    // 0x04 is 1 + 4 × 128 = 513, one above the limit. The order that names a missing word lists
    // word 0 in a content whose word count is 0.
    Bytes stored;
  } cases[] = {
      {"a count above 512", {0x00, 0x81, 0x04}},
      {"more words than bytes", {0x00, 0x05, 0x00, 0x00, 0x01}},
      {"a dependency block cut short", {0x80, 0x00, 0x11, 0x22}},
      {"an order naming a word the record lacks", {0x40, 0x00, 0x00, 0x01, 0x00, 0x00}},
      {"an order cut short", {0x40, 0x00, 0x00, 0x02, 0x00}},
  };
  for (const auto& c : cases) {
    CDicContEdit cont(0);
    // Cleared for each case, so the damage code found afterwards belongs to this content.
    dSetLastError(0);
    EXPECT_EQ(0, cont.SetContData(c.stored.data(), static_cast<DWORD>(c.stored.size()), 0))
        << c.what;
    EXPECT_EQ(static_cast<DWORD>(DICERR_DAMAGED), dGetLastError()) << c.what;
  }
  // A content cut anywhere is refused.
  Bytes stored = {0x00, 0x02};
  stored.insert(stored.end(), w.begin(), w.end());
  stored.insert(stored.end(), w.begin(), w.end());
  // The loop covers each length from 0 to one byte short of the whole. A cut after 11 bytes ends
  // exactly behind the first word and must fail as well, because the count still promises two.
  for (size_t cut = 0; cut < stored.size(); ++cut) {
    CDicContEdit cont(0);
    EXPECT_EQ(0, cont.SetContData(stored.data(), static_cast<DWORD>(cut), 0)) << cut;
  }
}

TEST(DicContEdit, CountsAbove127TakeTwoBytesAndTheTableStopsAt512) {
  CDicContEdit cont(0);
  CTangoInfoEdit word(0);
  Bytes w = StoredWord(u'亜', u'一');
  WORD used = 0;
  ASSERT_EQ(1, word.SetTangoData(w.data(), static_cast<DWORD>(w.size()), used, 0));
  // 127 is the highest count that fits one byte, so the next word added is the one that widens the
  // count.
  for (int i = 0; i < 127; ++i) ASSERT_EQ(1, cont.SetTangoInfo(word));
  WORD before = cont.GetDataSize();
  ASSERT_EQ(1, cont.SetTangoInfo(word));
  // The step is ten bytes: nine for the word and one for the count.
  EXPECT_EQ(before + w.size() + 1, cont.GetDataSize())
      << "the 128th word and the second count byte";
  Bytes stored = Encode(cont);
  // 128 is stored low seven bits first: 0x80 is zero with the continuation bit, and 0x01 stands
  // for one times 128.
  EXPECT_EQ((Bytes{0x00, 0x80, 0x01}), Bytes(stored.begin(), stored.begin() + 3));
  CDicContEdit back(0);
  ASSERT_EQ(1, back.SetContData(stored.data(), static_cast<DWORD>(stored.size()), 0));
  EXPECT_EQ(128, back.GetTangoCount());

  // The table already holds 128 words, so the loop starts there and fills it exactly to the limit.
  for (int i = 128; i < kContTangoMax; ++i) ASSERT_EQ(1, cont.SetTangoInfo(word));
  dSetLastError(0);
  EXPECT_EQ(0, cont.SetTangoInfo(word));
  EXPECT_EQ(static_cast<DWORD>(DICERR_RECORD_FULL), dGetLastError());
  // Inserting in the middle needs a free place just as appending does, so it is refused too and
  // the count stays.
  EXPECT_EQ(0, cont.InsertTangoInfo(word, 3));
  EXPECT_EQ(kContTangoMax, cont.GetTangoCount());
}

TEST(DicContEdit, RoomForOneMoreWord) {
  const BYTE* tenBytes = reinterpret_cast<const BYTE*>("\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA");
  // 299 words whose notation sizes sum to 1158 or 1160: 298 one-unit
  // notations of 2 bytes and one that takes the rest (sizes are even).
  auto build = [&](CDicContEdit& cont, int sum) {
    Bytes two = {0x02, 0x4E, 0x9C, 0x00, 0x01, 0x80, 0x00};
    CTangoInfoEdit word(0);
    WORD used = 0;
    word.SetTangoData(two.data(), static_cast<DWORD>(two.size()), used, 0);
    for (int i = 0; i < 298; ++i) cont.SetTangoInfo(word);
    // The 298 short words account for 596 bytes, which leaves 562 or 564 for the last notation.
    int rest = sum - 298 * 2;
    // The size is above 127 and so takes two bytes: 562 is 4 × 128 + 50, stored as 0xB2, 0x04.
    Bytes last = {static_cast<BYTE>(0x80 | (rest & 0x7F)), static_cast<BYTE>(rest >> 7)};
    // The new length counts the two size bytes already there, so the filler adds exactly the
    // remaining notation bytes.
    last.resize(2 + rest, 0x30);
    last.insert(last.end(), {0x00, 0x01, 0x80, 0x00});
    word.SetTangoData(last.data(), static_cast<DWORD>(last.size()), used, 0);
    cont.SetTangoInfo(word);
  };
  // 1200 - 4 × 10 = 1160.
  CDicContEdit fits(0), full(0);
  // 1158 is the last even sum below the limit of 1160. Reaching the limit itself already means
  // that there is no room.
  build(fits, 1158);
  build(full, 1160);
  EXPECT_EQ(299, fits.GetTangoCount());
  EXPECT_EQ(1, fits.CheckKohoMax(tenBytes));
  EXPECT_EQ(0, full.CheckKohoMax(tenBytes));
  CTangoInfoEdit kana(0);
  Bytes code0 = {0x00, 0x00, 0x01, 0x80, 0x00};
  WORD used = 0;
  kana.SetTangoData(code0.data(), static_cast<DWORD>(code0.size()), used, 0);
  // This word has a notation of size 0 and leaves the sum at 1158, so only the step from 299 to
  // 300 words can turn the answer.
  fits.SetTangoInfo(kana);
  EXPECT_EQ(0, fits.CheckKohoMax(tenBytes)) << "300 words";
}

TEST_F(ContTest, DeletingWords) {
  CDicContEdit cont(0);
  Add(cont, u"愛", 1);
  Add(cont, u"藍", 14);
  // A noun-adverb: two parts of speech.
  CTangoInfoEdit both(0);
  tagTANGO t = Word(u"哀", 1);
  both.SetTangoInfo(&t);
  BYTE na[kHinsiAnlLen] = {};
  na[13] = 0x80;
  na[14] = 0x80;
  // The summary replaces the single part of speech from the request, so the word now carries both
  // 1 and 14.
  both.SetHinsiAnl(na);
  cont.SetTangoInfo(both);
  // A learning entry is never deleted.
  CTangoInfoEdit entry(0);
  entry.MakeAppendTango(both);
  // The entry lands at index 3 with the same notation and parts of speech as the word at index 2,
  // so a deletion that did not tell them apart would touch both.
  cont.SetTangoInfo(entry);

  tagTANGO one = Word(u"哀", 14);
  // Only part of speech 14 is named. The word still has 1, so it is marked and stays in the table.
  ASSERT_EQ(1, cont.DeleteTango(&one, mode_));
  EXPECT_EQ(4, cont.GetTangoCount()) << "one part of speech is marked";
  EXPECT_EQ(1, cont.IsDelHinsi(2, 14));
  EXPECT_EQ(0, cont.GetTango(3)->GetHinsi()->IsDeleted(14)) << "the learning entry is left";

  tagTANGO any = Word(u"愛", kAnyHinsi);
  // 愛 has a single part of speech, so nothing of it is left and the word itself goes, taking the
  // count from 4 to 3.
  ASSERT_EQ(1, cont.DeleteTango(&any, mode_));
  EXPECT_EQ(3, cont.GetTangoCount());
  EXPECT_EQ(Encode(cont).size(), cont.GetDataSize());
  dSetLastError(0);
  // The same request again must fail as not found, which shows that the word has really gone.
  EXPECT_EQ(0, cont.DeleteTango(&any, mode_));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NOT_FOUND), dGetLastError());
}

TEST_F(ContTest, ChangingWords) {
  CDicContEdit cont(0);
  Add(cont, u"愛", 1);
  Add(cont, u"藍", 1);
  Bytes before = Encode(cont);
  tagTANGO from = Word(u"愛", 1), to = Word(u"藍", 1);
  dSetLastError(0);
  // Both words are present and live, so the change would produce a duplicate. It has to be refused
  // before anything is touched, which the saved encoding proves.
  EXPECT_EQ(0, cont.ChangeTango(&from, &to, mode_, 0));
  EXPECT_EQ(static_cast<DWORD>(DICERR_EXISTS), dGetLastError());
  EXPECT_EQ(before, Encode(cont)) << "nothing changed";

  tagTANGO fresh = Word(u"相", 14);
  ASSERT_EQ(1, cont.ChangeTango(&from, &fresh, mode_, 0));
  EXPECT_EQ(2, cont.GetTangoCount());
  // The new word takes the place of the old one at index 0 instead of going to the end.
  EXPECT_EQ(std::u16string(u"相"), std::u16string(cont.GetTango(0)->GetHyokiText()));
  EXPECT_EQ(14, cont.GetTango(0)->GetHinsi()->GetHinsiNo(0, 0));

  tagTANGO missing = Word(u"無", 1);
  EXPECT_EQ(0, cont.ChangeTango(&missing, &fresh, mode_, 0));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NOT_FOUND), dGetLastError());

  // A deleted target comes back in place of the old word.
  ASSERT_EQ(1, cont.SetDelete(1));
  // At this point the table holds 相 at index 0 and 藍, marked deleted, at index 1.
  tagTANGO from2 = Word(u"相", 14), to2 = Word(u"藍", 1);
  ASSERT_EQ(1, cont.ChangeTango(&from2, &to2, mode_, 0));
  // The two entries become one: the deleted word is revived at the old word's place and its former
  // entry disappears.
  EXPECT_EQ(1, cont.GetTangoCount());
  EXPECT_EQ(0, cont.IsDeleted(0));
  EXPECT_EQ(Encode(cont).size(), cont.GetDataSize());
}

TEST_F(ContTest, AddingAWordToAFullRecordIsRecordFull) {
  CDicContEdit cont(0);
  CTangoInfoEdit word(0);
  tagTANGO t = Word(u"亜", 1);
  word.SetTangoInfo(&t);
  // One place is left free on purpose. The learning entry below takes it as number 512, at index
  // 511.
  for (int i = 0; i < kContTangoMax - 1; ++i) ASSERT_EQ(1, cont.SetTangoInfo(word));
  // A learning entry of a noun-adverb.
  CTangoInfoEdit both(0), entry(0);
  tagTANGO a = Word(u"愛", 1);
  both.SetTangoInfo(&a);
  BYTE na[kHinsiAnlLen] = {};
  na[13] = 0x80;
  na[14] = 0x80;
  both.SetHinsiAnl(na);
  entry.MakeAppendTango(both);
  ASSERT_EQ(1, cont.SetTangoInfo(entry));
  // The target notation with part of speech 14 exists only inside the learning entry. The change
  // would therefore need a word of its own, and the table has no place for it.
  tagTANGO from = Word(u"亜", 1), to = Word(u"愛", 14);
  dSetLastError(0);
  EXPECT_EQ(0, cont.ChangeTango(&from, &to, mode_, 0));
  EXPECT_EQ(static_cast<DWORD>(DICERR_RECORD_FULL), dGetLastError());
  EXPECT_EQ(1, cont.IsDelHinsi(kContTangoMax - 1, 14))
      << "the part of speech is already marked deleted in the learning entry";
}

TEST_F(ContTest, SearchingWords) {
  CDicContEdit cont(0);
  Add(cont, u"愛", 1, TANGO_KIND_SYSTEM);
  Add(cont, u"愛", 14, TANGO_KIND_SYSTEM);
  BYTE flags[kHinsiCount] = {};
  // The start value 9 shows that a search without a hit still writes the count.
  DWORD hits = 9;
  int status = -1;
  tagTANGO userOnly = Word(u"愛", kAnyHinsi, TANGO_KIND_USER);
  cont.SearchWord(&userOnly, flags, &hits, 0, mode_, status, 0);
  // The notation is there, but only as a system word. The status tells this apart from a notation
  // that is missing altogether.
  EXPECT_EQ(SEARCHWORD_KIND, status);
  EXPECT_EQ(0u, hits);

  tagTANGO all = Word(u"愛", kAnyHinsi, 7);
  cont.SearchWord(&all, flags, &hits, 0, mode_, status, 0);
  EXPECT_EQ(SEARCHWORD_FOUND, status);
  EXPECT_EQ(2u, hits);
  // The flags are indexed by part of speech number less one: 1 sets index 0 and 14 sets index 13.
  EXPECT_EQ(1, flags[0]);
  EXPECT_EQ(1, flags[13]);

  memset(flags, 0, sizeof flags);
  tagTANGO verb = Word(u"愛", 23, 7);
  cont.SearchWord(&verb, flags, &hits, 0, mode_, status, 0);
  // The notation exists and the wanted part of speech does not, which is a status of its own
  // between found and none.
  EXPECT_EQ(SEARCHWORD_HYOKI_ONLY, status);
  tagTANGO none = Word(u"無", 1, 7);
  cont.SearchWord(&none, flags, &hits, 0, mode_, status, 0);
  EXPECT_EQ(SEARCHWORD_NONE, status);

  BYTE summary[5];
  ASSERT_EQ(1, cont.GetHinSowa(summary));
  // The summary joins the parts of speech of both words; between them, 1 and 14 set 0x80 in bytes
  // 1 and 2.
  EXPECT_EQ((Bytes{0, 0x80, 0x80, 0, 0}), Bytes(summary, summary + 5));
}

TEST_F(ContTest, CandidateOrderKeepsItsWordsAcrossChanges) {
  CDicContEdit cont(0);
  Add(cont, u"愛", 1);
  Add(cont, u"藍", 1);
  WORD size = cont.GetDataSize();
  ASSERT_EQ(1, cont.SetLineupInfo(1, 0, 0));
  // The first entry brings the order into being: two bytes for its count and two for the entry.
  // The next one costs only two.
  EXPECT_EQ(size + 4, cont.GetDataSize());
  ASSERT_EQ(1, cont.SetLineupInfo(0, 0, 5)) << "behind the others";
  EXPECT_EQ(size + 6, cont.GetDataSize());
  // Place 5 lies beyond the end of the order, so word 0 was put last and word 1 kept the front.
  EXPECT_EQ(1, cont.GetLineupInfo()->Get(0));
  ASSERT_EQ(1, cont.SetDelete(0));
  EXPECT_EQ(1, cont.IsDeleted(0));

  CTangoInfoEdit word(0);
  tagTANGO t = Word(u"相", 1);
  word.SetTangoInfo(&t);
  // Inserting at index 0 moves each word up by one. The order stores indexes, so its entries must
  // be raised with them, or the deletion mark would slide onto another word.
  ASSERT_EQ(1, cont.InsertTangoInfo(word, 0));
  EXPECT_EQ(2, cont.GetLineupInfo()->Get(0)) << "the entries follow their words";
  EXPECT_EQ(1, cont.IsDeleted(1));

  tagTANGO gone = Word(u"相", 1);
  ASSERT_EQ(1, cont.DeleteTango(&gone, mode_));
  // Removing the word at index 0 lowers the indexes again, and the mark returns to word 0.
  EXPECT_EQ(1, cont.GetLineupInfo()->Get(0));
  EXPECT_EQ(1, cont.IsDeleted(0));
  Bytes stored = Encode(cont);
  CDicContEdit back(0);
  ASSERT_EQ(1, back.SetContData(stored.data(), static_cast<DWORD>(stored.size()), 0));
  // The deletion mark lives in the order, so it has to survive storing and reading back too.
  EXPECT_EQ(stored, Encode(back));
}

TEST_F(ContTest, DependencyLearningAnswersItsOwnSelector) {
  CDicContEdit cont(0);
  Add(cont, u"愛", 1);
  BYTE learn[7] = {0x05, 0x80, 0x00, 0x00, 0x00, 0x20, 0x00};  // a noun, byte 17 0x20
  tagDICGET get = {};
  get.pHinsi = learn;
  WORD size = cont.GetDataSize();
  ASSERT_EQ(1, cont.LrnKakari(&get, 0x0107));
  // The dependency block takes five bytes, as many as the block in the stored content of the first
  // test.
  EXPECT_EQ(size + 5, cont.GetDataSize());
  BYTE out[kHinsiAnlLen] = {};
  tagDICGET query = {};
  query.pWordInfo = out;
  // Preset to found, so that the answer for the wrong selector must be written by the call.
  query.nResult = DICGET_FOUND;
  cont.GetKakari(&query, 0x08);
  EXPECT_EQ(static_cast<DWORD>(DICGET_NONE), query.nResult) << "another selector";
  // 0x0207 and the learned 0x0107 share the low byte 0x07, while 0x08 above does not.
  cont.GetKakari(&query, 0x0207);
  ASSERT_EQ(static_cast<DWORD>(DICGET_FOUND), query.nResult) << "the low byte is compared";
  EXPECT_EQ((Bytes{0x05, 0x80, 0x00, 0x00, 0x00, 0x20, 0x00}), Bytes(out, out + 7));
}

// Any sequence of edits keeps the encoded size equal to the bytes the
// content writes, and the written content reads back to the same bytes.
TEST_F(ContTest, SizeInvariantHoldsUnderRandomEdits) {
  // The fixed seed repeats the same 400 edits on each run, so a reported step can be reached
  // again.
  std::mt19937 rng(4242);
  const std::u16string notations[] = {u"愛", u"藍", u"相", u"哀", u"合", u"ＡＩ"};
  CDicContEdit cont(0);
  for (int step = 0; step < 400; ++step) {
    int op = static_cast<int>(rng() % 8);
    const std::u16string& h = notations[rng() % 6];
    DWORD pos = (rng() % 2) ? 1 : 14;
    WORD n = cont.GetTangoCount();
    // The guard avoids a division by zero on an empty table. The edits that need an existing word
    // are skipped in that case.
    WORD i = n ? static_cast<WORD>(rng() % n) : 0;
    CTangoInfoEdit word(0);
    tagTANGO t = Word(h, pos);
    word.SetTangoInfo(&t);
    // The results of the edits are not looked at: adding, changing or deleting may be refused, and
    // a refusal must leave the size right as well.
    switch (op) {
      case 0:
        cont.SetTangoInfo(word);
        break;
      case 1:
        cont.InsertTangoInfo(word, i);
        break;
      case 2:
        cont.DeleteTango(&t, mode_);
        break;
      case 3: {
        // The target takes the other part of speech, so it differs from the source even when the
        // same notation is drawn twice.
        tagTANGO to = Word(notations[rng() % 6], pos == 1 ? 14 : 1);
        cont.ChangeTango(&t, &to, mode_, step);
        break;
      }
      case 4:
        if (n) cont.SetTimeInfo(i, static_cast<DWORD>(step));
        break;
      case 5:
        if (n) cont.SetLineupInfo(i, 0, rng() % 3);
        break;
      case 6:
        if (n) (rng() % 2) ? cont.SetDelete(i) : cont.SetUndelete(i, 1);
        break;
      case 7: {
        tagCMNTPAC c = {};
        c.wKind = kCmntKindUser;
        // The text runs through a, b and c, so comments get replaced by different ones.
        c.wzCmnt[0] = static_cast<WCHAR>(u'a' + step % 3);
        if (n) cont.SetCmntInfo(&c, pos, i);
        break;
      }
    }
    // Checked after each step rather than at the end, so the number in the message names the edit
    // that broke the rule.
    Bytes stored = Encode(cont);
    ASSERT_EQ(stored.size(), cont.GetDataSize()) << "step " << step;
    CDicContEdit back(0);
    ASSERT_EQ(1, back.SetContData(stored.data(), static_cast<DWORD>(stored.size()), 0)) << step;
    ASSERT_EQ(stored, Encode(back)) << "step " << step;
    // A step adds at most two texts, so the vector never passes 50 and stays below the 64
    // reserved. Clearing keeps that capacity, and no request from this step is used again.
    if (hyoki_.size() > 48) {
      // Keep the request texts alive only as long as a step needs them.
      hyoki_.clear();
    }
  }
}

TEST(DicContEdit, OlderContentsAreBroughtToTheCurrentRules) {
  // A deleted system word (word flags 0x10, state 0x02) with a user
  // comment that names no part of speech (attachment flags 0x10).
  Bytes w1 = {0x04, 0x4E, 0x9C, 0x4E, 0x00, 0x00, 0x01, 0x10, 0x10, 0x02,
              0x09, 0x01, 0x07, 0xFF, 0x02, 0x04, 0x00, 0x61, 0x00, 0x62};
  Bytes stored = {0x00, 0x01};
  stored.insert(stored.end(), w1.begin(), w1.end());
  CDicContEdit cont(0);
  WORD length = 0;
  ASSERT_EQ(1, cont.SetOldContData(stored.data(), static_cast<DWORD>(stored.size()), length,
                                   nullptr, 1, 1));
  // The consumed length is the flag byte, the count and the 20 bytes of the word, 22 in all.
  EXPECT_EQ(stored.size(), length);
  // The conversion turns the deleted system word with a user comment into a live word of the user
  // kind.
  EXPECT_EQ(0, cont.IsDeleted(0));
  EXPECT_EQ(TANGO_KIND_USER, cont.GetTango(0)->GetTangoKind());
}

}  // namespace
