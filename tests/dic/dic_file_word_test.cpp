// Changing the words of a dictionary file: registration with its flags and
// errors, merging, deletion, change to another reading, comments and the
// order of homonyms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dic/dic_error.h"
#include "dic_file_support.h"
#include "reading_codes.h"

namespace {

using quibtest::B;
using quibtest::TestWord;

// Builds a word from literals. By default it has hinsi 1 and is a user word, so a test spells out
// only the values it depends on.
TestWord W(const std::string& yomi, const std::u16string& hyoki, DWORD hinsi = 1,
           DWORD kind = TANGO_KIND_USER) {
  TestWord w;
  w.yomi = yomi;
  w.hyoki = hyoki;
  w.hinsi = hinsi;
  w.kind = kind;
  return w;
}

// Each test gets a newly opened dictionary in file_, and the helpers below work on that one file.
class DicWordTest : public quibtest::DicFileFixture {
 protected:
  void SetUp() override { file_ = OpenNew(); }
  // The flag is a global that some tests set to 0. Setting it back to 1 here keeps system words
  // closed for the next test, even when an ASSERT leaves a test early.
  void TearDown() override { g_bSysTangoInaccessible = 1; }

  // Takes the flags in another order than AppendWord: here check comes last, there it comes before
  // invisible and deleted. The word is passed by value, so the tagTANGO is built from a copy that
  // lives until the call returns.
  int Append(TestWord w, int invisible = 0, int deleted = 0, int check = 0) {
    tagTANGO t = w.Tango();
    return file_->AppendWord(&t, mode_, nullptr, check, invisible, deleted);
  }
  // Lists the notations of one reading in the order Words gives them, so tests can compare order
  // as well as content. A word marked as deleted does not show up.
  std::vector<std::u16string> Notations(const std::string& yomi) {
    std::vector<std::u16string> out;
    for (const auto& w : Words(*file_, yomi)) out.push_back(w.first);
    return out;
  }
  // Closes the file before reading it from disk and opens it again, so the caller can go on using
  // file_. The checks are EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  std::vector<BYTE> Bytes() {
    EXPECT_EQ(1, file_->DicClose());
    auto bytes = quibtest::ReadBytes(Path());
    EXPECT_EQ(1, file_->DicOpen(0));
    return bytes;
  }

  std::unique_ptr<CDicFile> file_;
  tagHYOKIMODE mode_ = quibtest::PlainMode();
};

TEST_F(DicWordTest, TheErrorsOfWordChanges) {
  ASSERT_EQ(1, Append(W("\xB1\xB2", u"\u611B")));
  // Taken after one word is registered, so the comparison in the loop covers a file that has a
  // record in it.
  auto before = Bytes();
  struct Case {
    const char* name;
    std::function<int()> change;
    DWORD error;
  };
  // Two ways to miss: this word shares its reading with the registered one, so its record exists,
  // while noRecord has a reading under which nothing was registered. Both must end in the same
  // error.
  TestWord missing = W("\xB1\xB2", u"\u85CD");
  TestWord noRecord = W("\xC1\xC2", u"\u5343");
  tagCMNTPAC cmnt = {};
  cmnt.wKind = 255;
  cmnt.wzCmnt[0] = u'x';
  const Case cases[] = {
      {"registering a word that is there", [&] { return Append(W("\xB1\xB2", u"\u611B")); },
       DICERR_EXISTS},
      {"deleting a word the record does not hold",
       [&] {
         tagTANGO t = missing.Tango();
         return file_->DeleteWord(&t, mode_);
       },
       DICERR_NOT_FOUND},
      {"deleting from a reading without record",
       [&] {
         tagTANGO t = noRecord.Tango();
         return file_->DeleteWord(&t, mode_);
       },
       DICERR_NOT_FOUND},
      {"a comment for a missing word",
       [&] {
         tagTANGO t = missing.Tango();
         return file_->AppendCmnt(&t, &cmnt, mode_);
       },
       DICERR_NOT_FOUND},
      {"changing a missing word",
       [&] {
         tagTANGO from = missing.Tango(), to = missing.Tango();
         // Only the hinsi differs, 1 against 2, so the call asks for a real change and fails on
         // the missing source word.
         to.dwHinsi = 2;
         return file_->ChangeWord(&from, &to, mode_);
       },
       DICERR_NOT_FOUND},
      {"a reading of 33 bytes", [&] { return Append(W(std::string(33, '\xB1'), u"x")); },
       DICERR_YOMI_TOO_LONG},
      {"a notation of 101 units", [&] { return Append(W("\xB1", std::u16string(101, u'x'))); },
       DICERR_HYOKI_TOO_LONG},
  };
  for (const auto& c : cases) {
    // Cleared before each case so that the code read afterwards comes from this change and not
    // from the one before.
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, c.change()) << c.name;
    EXPECT_EQ(c.error, dGetLastError()) << c.name;
    EXPECT_EQ(before, Bytes()) << c.name << ": the file is unchanged";
  }
}

TEST_F(DicWordTest, ARecordHoldsAtMost512Words) {
  // Gives 512 different one-unit notations, U+4E00 to U+4FFF, so none of them is refused as a
  // duplicate.
  for (int i = 0; i < 512; ++i) {
    std::u16string hyoki = {static_cast<char16_t>(0x4E00 + i)};
    ASSERT_EQ(1, Append(W("\xB1\xB2\xB3", hyoki))) << "word " << i << " error " << dGetLastError();
  }
  dSetLastError(DICERR_NONE);
  // U+9000 lies outside the range used above, so the refusal is due to the full record and not to
  // DICERR_EXISTS.
  EXPECT_EQ(0, Append(W("\xB1\xB2\xB3", u"\u9000")));
  EXPECT_EQ(DICERR_RECORD_FULL, dGetLastError());
  EXPECT_EQ(512u, Notations("\xB1\xB2\xB3").size());

  // With the candidate check a record takes 300 words.
  for (int i = 0; i < 300; ++i) {
    // A reading of its own starts a fresh record. With check set to 1 the notations U+5000 to
    // U+512B fit, and the next one is refused, although the record above went on to 512 without
    // the check.
    std::u16string hyoki = {static_cast<char16_t>(0x5000 + i)};
    ASSERT_EQ(1, Append(W("\xB4", hyoki), 0, 0, 1)) << "word " << i;
  }
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, Append(W("\xB4", u"\u9001"), 0, 0, 1));
  EXPECT_EQ(DICERR_RECORD_FULL, dGetLastError());
}

TEST_F(DicWordTest, SystemWordsAreOutOfReachWhileInaccessible) {
  TestWord sys = W("\xB1\xB2", u"\u611B", 1, TANGO_KIND_SYSTEM);
  // The flag is opened just long enough to register the system word that the refused changes need
  // as their target.
  g_bSysTangoInaccessible = 0;
  ASSERT_EQ(1, Append(sys));
  g_bSysTangoInaccessible = 1;
  auto before = Bytes();
  tagTANGO t = sys.Tango();
  // Shares the reading pointer with t and gets only another notation, so this is a change within
  // one reading. The string other must outlive the calls that use it.
  tagTANGO to = t;
  std::u16string other = u"\u85CD";
  to.pwzHyoki = &other[0];
  tagCMNTPAC cmnt = {};
  cmnt.wKind = 255;
  cmnt.wzCmnt[0] = u'x';
  const struct {
    const char* name;
    std::function<int()> change;
  } cases[] = {
      {"register", [&] { return Append(sys, 0, 1); }},
      {"delete", [&] { return file_->DeleteWord(&t, mode_); }},
      {"change", [&] { return file_->ChangeWord(&t, &to, mode_); }},
      {"comment", [&] { return file_->AppendCmnt(&t, &cmnt, mode_); }},
  };
  for (const auto& c : cases) {
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, c.change()) << c.name;
    EXPECT_EQ(DICERR_SYSTEM_TANGO_INACCESSIBLE, dGetLastError()) << c.name;
    EXPECT_EQ(before, Bytes()) << c.name;
  }
  g_bSysTangoInaccessible = 0;
  // Succeeds only because the four refused changes left the word in place.
  EXPECT_EQ(1, file_->DeleteWord(&t, mode_)) << "allowed again";
}

TEST_F(DicWordTest, TheFlagsOfARegistration) {
  // Deleted: the word is kept, marked.
  ASSERT_EQ(1, Append(W("\xB1", u"\u4E9C"), 0, 1));
  EXPECT_TRUE(Notations("\xB1").empty());
  // The word is still in the record with its mark, so a plain registration clears the mark and
  // returns 1 instead of failing with DICERR_EXISTS.
  ASSERT_EQ(1, Append(W("\xB1", u"\u4E9C")));
  EXPECT_EQ((std::vector<std::u16string>{u"\u4E9C"}), Notations("\xB1")) << "undeleted";
  ASSERT_EQ(1, Append(W("\xB1", u"\u4E9C"), 0, 1));
  EXPECT_TRUE(Notations("\xB1").empty()) << "a registered word deleted by the flag";
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, Append(W("\xB1", u"\u4E9C"), 0, 1));
  EXPECT_EQ(DICERR_EXISTS, dGetLastError()) << "deleted twice";

  // Invisible: registering it again as invisible is already done.
  ASSERT_EQ(1, Append(W("\xB2", u"\u5BB6"), 1, 0));
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, Append(W("\xB2", u"\u5BB6"), 1, 0));
  EXPECT_EQ(DICERR_EXISTS, dGetLastError());
  // The same call without the invisible flag does change something, so it is accepted where the
  // repeated one was refused.
  ASSERT_EQ(1, Append(W("\xB2", u"\u5BB6"))) << "made visible";

  // Merging: a kind-2 word goes first; a learned word becomes registered.
  ASSERT_EQ(1, Append(W("\xB3", u"\u5B87", 1, TANGO_KIND_AUTO)));
  TestWord user = W("\xB3", u"\u96E8", 1, TANGO_KIND_USER);
  tagTANGO u = user.Tango();
  ASSERT_EQ(1, file_->MergeWord(&u, mode_, nullptr, 0, 0, 0));
  // U+96E8 was added second but stands first, ahead of the learned U+5B87.
  EXPECT_EQ((std::vector<std::u16string>{u"\u96E8", u"\u5B87"}), Notations("\xB3"));
  TestWord learned = W("\xB3", u"\u7FBD", 1, TANGO_KIND_AUTO);
  tagTANGO l = learned.Tango();
  ASSERT_EQ(1, file_->MergeWord(&l, mode_, nullptr, 1, 0, 0));
  int found = 0;
  // GetCont has to come first: it makes the record of this reading the current one, which
  // GetRecord then hands out.
  ASSERT_EQ(1, file_->GetCont(B("\xB3"), found, 1));
  const CDicContEdit& cont = file_->GetRecord().GetCont();
  ASSERT_EQ(3, cont.GetTangoCount());
  EXPECT_EQ(TANGO_KIND_USER, static_cast<DWORD>(cont.GetTango(0)->GetTangoKind()))
      << "stored as a registered word, first";
}

TEST_F(DicWordTest, ChangingAWordToAnotherReadingTakesItsCommentAlong) {
  ASSERT_EQ(1, Append(W("\xB1\xB2", u"\u611B", 3)));
  TestWord from = W("\xB1\xB2", u"\u611B", 3);
  tagTANGO f = from.Tango();
  tagCMNTPAC cmnt = {};
  cmnt.wKind = 255;
  std::u16string text = u"note";
  // Copies the four units without a terminator. The zeroed structure supplies it, and the
  // comparison at the end relies on that.
  std::copy(text.begin(), text.end(), cmnt.wzCmnt);
  ASSERT_EQ(1, file_->AppendCmnt(&f, &cmnt, mode_));
  // Notation and hinsi stay the same and only the reading changes, from B1 B2 to B1 B3, so the
  // word has to move to another record.
  TestWord to = W("\xB1\xB3", u"\u611B", 3);
  tagTANGO t = to.Tango();
  ASSERT_EQ(1, file_->ChangeWord(&f, &t, mode_)) << dGetLastError();
  EXPECT_TRUE(Notations("\xB1\xB2").empty()) << "the old word went";
  EXPECT_EQ((std::vector<std::u16string>{u"\u611B"}), Notations("\xB1\xB3"));
  tagCMNTPAC out = {};
  int status = -1;
  // The comment is asked for under the new reading. Starting status at -1 shows that the 0 was set
  // by the call.
  ASSERT_EQ(1, file_->GetCmnt(&t, 0, &out, mode_, status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(text, std::u16string(out.wzCmnt)) << "the comment moved";

  // On the same reading: the notation changes in place.
  TestWord renamed = W("\xB1\xB3", u"\u85CD", 3);
  tagTANGO r = renamed.Tango();
  // The source is now t, the word as it stands after the move, since f no longer names a word in
  // the file.
  ASSERT_EQ(1, file_->ChangeWord(&t, &r, mode_));
  EXPECT_EQ((std::vector<std::u16string>{u"\u85CD"}), Notations("\xB1\xB3"));
}

TEST_F(DicWordTest, DeletingACommentTakesItFromEveryMatchingWordAtOnce) {
  ASSERT_EQ(1, Append(W("\xB1", u"\u4E9C", 1)));
  ASSERT_EQ(1, Append(W("\xB1", u"\u4E9C", 2)));
  tagCMNTPAC cmnt = {};
  cmnt.wKind = 255;
  cmnt.wzCmnt[0] = u'x';
  // Two words with the same reading and notation, told apart by hinsi alone, each get the same
  // comment.
  for (DWORD hinsi : {1u, 2u}) {
    TestWord w = W("\xB1", u"\u4E9C", hinsi);
    tagTANGO t = w.Tango();
    ASSERT_EQ(1, file_->AppendCmnt(&t, &cmnt, mode_));
  }
  // kAnyHinsi lets one request match both words.
  TestWord any = W("\xB1", u"\u4E9C", kAnyHinsi);
  tagTANGO t = any.Tango();
  quibhost::Host& host = dic_.fixture().host();
  // The count is read right before the call, so the difference covers the writes of this deletion
  // alone.
  long writes = host.WriteCount();
  ASSERT_EQ(1, file_->DeleteCmnt(&t, &cmnt, mode_));
  long store = host.WriteCount() - writes;
  for (DWORD hinsi : {1u, 2u}) {
    TestWord w = W("\xB1", u"\u4E9C", hinsi);
    tagTANGO one = w.Tango();
    tagCMNTPAC out = {};
    int status = -1;
    dSetLastError(DICERR_NONE);
    // Each word is asked for by its own hinsi, so a comment left on just one of them would be
    // noticed.
    EXPECT_EQ(0, file_->GetCmnt(&one, 0, &out, mode_, status)) << "no comment left";
  }
  // One store: removing again finds nothing.
  writes = host.WriteCount();
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, file_->DeleteCmnt(&t, &cmnt, mode_));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
  // A deletion that finds nothing must not write to the file either.
  EXPECT_EQ(writes, host.WriteCount());
  EXPECT_LE(store, 8) << "both comments went in one store";
}

TEST_F(DicWordTest, HomonymsTakeTheListedOrderAndKeepTheUnlistedAfterThem) {
  for (const char16_t* h : {u"\u611B", u"\u85CD", u"\u4E9C", u"\u963F"}) {
    ASSERT_EQ(1, Append(W("\xB1\xB2", h)));
  }
  std::string yomi = "\xB1\xB2";
  std::u16string first = u"\u4E9C", second = u"\u611B";
  // The entries carry no reading of their own; the list gives it once for all of them. Registered
  // as 611B, 85CD, 4E9C, 963F and listed as 4E9C, 611B, the words end up as 4E9C, 611B, 85CD,
  // 963F.
  tagTANGO entries[2] = {{nullptr, &first[0], 1, TANGO_KIND_USER},
                         {nullptr, &second[0], 1, TANGO_KIND_USER}};
  tagHOMONYMLIST list = {reinterpret_cast<BYTE*>(&yomi[0]), entries, 2};
  ASSERT_EQ(1, file_->SortHomonym(&list)) << dGetLastError();
  EXPECT_EQ((std::vector<std::u16string>{u"\u4E9C", u"\u611B", u"\u85CD", u"\u963F"}),
            Notations(yomi))
      << "words the list does not name stay, after the named ones";
  // Opening the file again shows that all four words survived the sorting on disk.
  ASSERT_EQ(1, file_->DicClose());
  ASSERT_EQ(1, file_->DicOpen(0));
  EXPECT_EQ(4u, Notations(yomi).size());

  dSetLastError(DICERR_NONE);
  // The entries are valid and only the count is 0, so it is the empty list that is refused.
  tagHOMONYMLIST empty = {reinterpret_cast<BYTE*>(&yomi[0]), entries, 0};
  EXPECT_EQ(0, file_->SortHomonym(&empty));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());
  std::u16string unknown = u"\u9999";
  tagTANGO bad[1] = {{nullptr, &unknown[0], 1, TANGO_KIND_USER}};
  tagHOMONYMLIST missing = {reinterpret_cast<BYTE*>(&yomi[0]), bad, 1};
  EXPECT_EQ(0, file_->SortHomonym(&missing));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
}

TEST_F(DicWordTest, UserCoOccurrencePairsAreStoredListedAndRemoved) {
  TestWord a = W("\xB1\xB2", u"\u611B", 1), b = W("\xB3\xB4", u"\u6D77", 1);
  ASSERT_EQ(1, Append(a));
  ASSERT_EQ(1, Append(b));
  tagTANGO ta = a.Tango(), tb = b.Tango();
  BYTE maskA[3] = {1, 0, 0}, maskB[3] = {2, 0, 0};
  ASSERT_EQ(1, file_->AppendUserKyoki(&ta, &tb, maskA, maskB, 0, mode_)) << dGetLastError();

  // Three separate writable buffers: the two ends of the range and the current position, which
  // starts at the lower end.
  std::string from = "!", to = "\xFC", now = "!";
  tagSEARCH range = {reinterpret_cast<BYTE*>(&from[0]), reinterpret_cast<BYTE*>(&to[0]),
                     reinterpret_cast<BYTE*>(&now[0])};
  std::vector<BYTE> filter(kHinsiCount, 1);
  tagSRCHPAC request = {&range, filter.data(), SRCHPAC_MODE_START, 0, 0};
  int pairs = 0;
  // The limit of 100 calls ends the test if the search never reports its end.
  for (int calls = 0; calls < 100; ++calls) {
    // Sized for the longest word a file accepts: 100 units of notation and a terminator, and a
    // reading of less than 33 bytes.
    BYTE y1[36] = {}, y2[36] = {};
    WCHAR h1[101] = {}, h2[101] = {};
    tagTANGO w1 = {y1, h1, 0, 0}, w2 = {y2, h2, 0, 0};
    BYTE m1[3] = {}, m2[3] = {};
    DWORD progress = 0;
    int status = 0;
    ASSERT_EQ(1, file_->SearchUserKyoki(&request, &w1, &w2, &progress, m1, m2, mode_, status));
    if (status == LIST_STATUS_END) break;
    // The status of one call decides the mode of the next: a block edge asks for a restart, a
    // used-up record for the next record, and a delivered pair for the next entry. Only a
    // delivered pair reaches the counter.
    if (status == LIST_STATUS_BLOCK_EDGE) {
      request.dwMode = SRCHPAC_MODE_RESTART;
      continue;
    }
    if (status == LIST_STATUS_USED_UP) {
      request.dwMode = SRCHPAC_MODE_RECORD;
      continue;
    }
    ++pairs;
    EXPECT_NE(std::u16string(h1), std::u16string(h2)) << "the pair's two words";
    request.dwMode = SRCHPAC_MODE_ENTRY;
  }
  EXPECT_EQ(1, pairs);

  // The co-occurrence listing hands the word out with its data, which
  // another dictionary's word takes over.
  request.dwMode = SRCHPAC_MODE_START;
  std::vector<BYTE> data(4096);
  tagCATGET cat = {data.data(), 4096, 0, 0};
  // Declared outside the loop because y and h are new in each pass; the word found has to be
  // copied out of them.
  TestWord holder;
  for (int calls = 0; calls < 100; ++calls) {
    BYTE y[36] = {};
    WCHAR h[101] = {};
    tagTANGO w = {y, h, 0, 0};
    DWORD progress = 0;
    int status = 0;
    ASSERT_EQ(1, file_->SearchCatGet(&request, &w, &cat, &progress, mode_, status));
    if (status == LIST_STATUS_END) break;
    if (status != LIST_STATUS_READY) {
      request.dwMode =
          status == LIST_STATUS_BLOCK_EDGE ? SRCHPAC_MODE_RESTART : SRCHPAC_MODE_RECORD;
      continue;
    }
    holder = W(reinterpret_cast<char*>(y), std::u16string(h), w.dwHinsi);
    request.dwMode = SRCHPAC_MODE_ENTRY;
  }
  ASSERT_FALSE(holder.yomi.empty()) << "the word holding the pair is listed";
  EXPECT_NE(0u, cat.dwUserLen);
  auto other = OpenNew("other.dic");
  TestWord copy = holder;
  tagTANGO c = copy.Tango();
  // The word itself is registered first, so that the data handed over next has a word to attach
  // to.
  ASSERT_EQ(1, other->AppendWord(&c, mode_, nullptr, 0, 0, 0));
  ASSERT_EQ(1, other->AppendCatGet(&c, &cat, 1, mode_)) << dGetLastError();
  int found = 0;
  ASSERT_EQ(1, other->GetCont(c.pYomi, found, 1));
  ASSERT_EQ(1, found);
  // The flag on the stored word shows that the data arrived with it in the second dictionary.
  EXPECT_NE(0, other->GetRecord().GetCont().GetTango(0)->GetAttachFlag() & TANGO_A_CAT_USER);

  tagTANGO da = a.Tango(), db = b.Tango();
  // Names the pair by the same two words and the same masks it was stored with.
  ASSERT_EQ(1, file_->DeleteUserKyoki(&da, &db, maskA, maskB, mode_)) << dGetLastError();
}

TEST_F(DicWordTest, MergingACommentIntoADeletedWordBringsTheWordBack) {
  ASSERT_EQ(1, Append(W("\xB1", u"\u4E9C")));
  // Marks the word as deleted but keeps it in the record, which is what the merge below finds and
  // revives.
  ASSERT_EQ(1, Append(W("\xB1", u"\u4E9C"), 0, 1));
  EXPECT_TRUE(Notations("\xB1").empty());
  TestWord w = W("\xB1", u"\u4E9C");
  tagTANGO t = w.Tango();
  tagCMNTPAC cmnt = {};
  cmnt.wKind = 255;
  cmnt.wzCmnt[0] = u'm';
  ASSERT_EQ(1, file_->MergeCmnt(&t, &cmnt, mode_)) << dGetLastError();
  EXPECT_EQ((std::vector<std::u16string>{u"\u4E9C"}), Notations("\xB1"));
  tagCMNTPAC out = {};
  int status = -1;
  ASSERT_EQ(1, file_->GetCmnt(&t, 0, &out, mode_, status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(u'm', out.wzCmnt[0]);
}

}  // namespace
