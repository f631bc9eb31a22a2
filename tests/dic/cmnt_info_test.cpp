// Word comments: one comment and a word's comment list, their stored
// forms and the limits of what a user may add.
#include "dic/cmnt_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

using Bytes = std::vector<BYTE>;

// Zeroing the record first gives the copied texts their terminators. The comment is clipped to 100
// characters, but related words are copied whole, so callers must pass ones that fit their slots.
tagCMNTPAC Record(const std::u16string& text, BYTE kind = kCmntKindUser,
                  std::vector<std::u16string> related = {}) {
  tagCMNTPAC r;
  memset(&r, 0, sizeof r);
  r.wKind = kind;
  memcpy(r.wzCmnt, text.c_str(), std::min<size_t>(text.size(), 100) * sizeof(WCHAR));
  r.wRelatedCount = static_cast<WORD>(related.size());
  for (size_t i = 0; i < related.size(); ++i) {
    memcpy(r.awzRelated[i], related[i].c_str(), related[i].size() * sizeof(WCHAR));
  }
  return r;
}

// Also checks that GetSize foretells the length written. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
Bytes Encode(const CCmntInfo& list) {
  Bytes out(list.GetSize() + 4, 0xEE);
  WORD length = 0;
  EXPECT_EQ(1, list.GetCmntData(out.data(), length));
  EXPECT_EQ(list.GetSize(), length);
  out.resize(length);
  return out;
}

TEST(CmntData, StoredFormOfAUserComment) {
  tagCMNTPAC r = Record(u"ab");
  CCmntData c;
  ASSERT_EQ(1, c.SetCmntData(&r, 3));
  Bytes out(16);
  WORD length = 0;
  ASSERT_EQ(1, c.GetCmntData(out.data(), length));
  // 08 counts the bytes after itself. The 03 after FF tells which fields follow, 01 for the part
  // of speech and 02 for the text; then come part of speech 3, a text length of 4 bytes and the
  // text, high byte first.
  EXPECT_EQ((Bytes{0x08, 0xFF, 0x03, 0x03, 0x04, 0x00, 0x61, 0x00, 0x62}),
            Bytes(out.data(), out.data() + length));
  EXPECT_EQ(8, c.GetDataSize());

  CCmntData back;
  WORD used = 0;
  ASSERT_EQ(1, back.SetCmntData(out.data(), length, used));
  EXPECT_EQ(9, used);
  EXPECT_EQ(3, back.GetCmntHinsiNo());
  EXPECT_EQ(1, back.IsSameCmntData(&r, 3));
  EXPECT_EQ(0, back.IsSameCmntData(&r, 4));
}

TEST(CmntData, OlderFormReadsTheSameAndWritesTheCurrentForm) {
  // One-byte text length 4; a text length of 130 bytes shows the difference.
  Bytes old = {0x08, 0xFF, 0x03, 0x03, 0x04, 0x00, 0x61, 0x00, 0x62};
  CCmntData c;
  WORD used = 0;
  ASSERT_EQ(1, c.SetOldCmntData(old.data(), static_cast<DWORD>(old.size()), used));
  EXPECT_EQ(9, used);
  Bytes out(16);
  WORD length = 0;
  c.GetCmntData(out.data(), length);
  EXPECT_EQ(old, Bytes(out.data(), out.data() + length));

  // 85 01 is 5 + 128 = 133: FF, 02, the one-byte length 130 and 130 bytes of text. Rewritten, 130
  // becomes 82 01, which makes 134.
  Bytes longer = {0x85, 0x01, 0xFF, 0x02, 130};
  longer.resize(5 + 130, 0x30);
  ASSERT_EQ(1, c.SetOldCmntData(longer.data(), static_cast<DWORD>(longer.size()), used));
  EXPECT_EQ(longer.size(), used);
  EXPECT_EQ(134, c.GetDataSize()) << "the current form's length takes two bytes";
}

TEST(CmntData, LongTextsAndConformance) {
  CCmntData c;
  tagCMNTPAC r = Record(std::u16string(64, u'語'));
  ASSERT_EQ(1, c.SetCmntData(&r, 0));
  Bytes out(256);
  WORD length = 0;
  c.GetCmntData(out.data(), length);
  // Part of speech 0 stores no byte, so the text length stands at offset 4, after two length
  // bytes, FF and the field byte.
  EXPECT_EQ((Bytes{0x80, 0x01}), Bytes(out.begin() + 4, out.begin() + 6)) << "128 bytes of text";

  // 101 units: stored but not conforming.
  Bytes stored = {0xCE, 0x01, 0xFF, 0x02, 0xCA, 0x01};
  for (int i = 0; i < 101; ++i) stored.insert(stored.end(), {0x30, 0x00});
  WORD used = 0;
  ASSERT_EQ(1, c.SetCmntData(stored.data(), static_cast<DWORD>(stored.size()), used));
  EXPECT_EQ(0, c.IsConforming());
  CCmntInfo list;
  // The list's total includes the count byte: 208 + 1 = 209, written D1 01.
  Bytes listStored = {static_cast<BYTE>(0x80 | ((stored.size() + 1) & 0x7F)),
                      static_cast<BYTE>((stored.size() + 1) >> 7), 1};
  listStored.insert(listStored.end(), stored.begin(), stored.end());
  ASSERT_EQ(1, list.SetCmntData(listStored.data(), static_cast<DWORD>(listStored.size()), used));
  EXPECT_EQ(listStored, Encode(list)) << "kept and stored";
  EXPECT_EQ(0, list.GetCmntCtrExceptNonConformingData(0));
  tagCMNTPAC out2;
  WORD position = 0;
  int finished = 0;
  list.GetCmntInfo(&out2, 0, position, finished, 1);
  EXPECT_EQ(1, finished) << "not reported";
}

TEST(CmntInfo, FiveCommentsPerPartOfSpeech) {
  CCmntInfo list;
  for (int i = 0; i < 5; ++i) {
    tagCMNTPAC r = Record(std::u16string(1, static_cast<char16_t>(u'a' + i)));
    ASSERT_EQ(1, list.SetCmntInfo(&r, 2)) << i;
  }
  tagCMNTPAC sixth = Record(u"f");
  dSetLastError(0);
  EXPECT_EQ(0, list.SetCmntInfo(&sixth, 2));
  EXPECT_EQ(static_cast<DWORD>(DICERR_CMNT), dGetLastError());
  EXPECT_EQ(1, list.SetCmntInfo(&sixth, 3)) << "another part of speech";
  EXPECT_EQ(5, list.GetCmntCtr(2));
  // Part of speech 0 stands for the whole list here, so 5 + 1 = 6. The index found for part of
  // speech 3 is its place in the list, and 0xFFFF means there is no second one.
  EXPECT_EQ(6, list.GetCmntCtr(0));
  EXPECT_EQ(5, list.GetCmntHinsiIndex(3, 0));
  EXPECT_EQ(0xFFFF, list.GetCmntHinsiIndex(3, 1));

  // Stepping through the comments of part of speech 2.
  WORD position = 0;
  int finished = 0;
  std::u16string seen;
  for (;;) {
    tagCMNTPAC out;
    list.GetCmntInfo(&out, 2, position, finished, 0);
    if (finished) break;
    seen += out.wzCmnt;
  }
  EXPECT_EQ(u"abcde", seen);

  Bytes stored = Encode(list);
  CCmntInfo back;
  WORD used = 0;
  ASSERT_EQ(1, back.SetCmntData(stored.data(), static_cast<DWORD>(stored.size()), used));
  EXPECT_EQ(stored.size(), used);
  EXPECT_EQ(stored, Encode(back));
}

TEST(CmntInfo, DeletingTheOnlyCommentLeavesTotalOne) {
  CCmntInfo list;
  EXPECT_EQ(0, list.GetSize()) << "a list that never had a comment stores nothing";
  tagCMNTPAC r = Record(u"x");
  ASSERT_EQ(1, list.SetCmntInfo(&r, 0));
  ASSERT_EQ(1, list.DeleteCmntInfo(&r, 0));
  // The total of 1 is the count byte itself, which is 0. An emptied list can thus be told from one
  // that never held a comment.
  EXPECT_EQ((Bytes{0x01, 0x00}), Encode(list));
  dSetLastError(0);
  EXPECT_EQ(0, list.DeleteCmntInfo(&r, 0));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NOT_FOUND), dGetLastError());
}

TEST(CmntInfo, MergeKeepsTenCommentsButMergesRelatedWords) {
  CCmntInfo list;
  for (int i = 0; i < 10; ++i) {
    tagCMNTPAC r = Record(std::u16string(1, static_cast<char16_t>(u'a' + i)));
    // One comment for each of ten parts of speech stays clear of the limit of five, so it is the
    // total of ten that keeps z out. MergeCmnt returns 1 even so.
    ASSERT_EQ(1, list.SetCmntInfo(&r, static_cast<WORD>(i + 1)));
  }
  CCmntInfo other;
  tagCMNTPAC same = Record(u"a", kCmntKindUser, {u"rel"});
  tagCMNTPAC fresh = Record(u"z");
  ASSERT_EQ(1, other.SetCmntInfo(&same, 1));
  ASSERT_EQ(1, other.SetCmntInfo(&fresh, 1));
  ASSERT_EQ(1, list.MergeCmnt(other, 0));
  EXPECT_EQ(10, list.GetCount()) << "no new comment";
  ASSERT_EQ(1, list.GetAt(0)->GetExWordCount());
  EXPECT_EQ(u"rel", std::u16string(list.GetAt(0)->GetExWord(0).pwz));
  Bytes stored = Encode(list);
  CCmntInfo back;
  WORD used = 0;
  ASSERT_EQ(1, back.SetCmntData(stored.data(), static_cast<DWORD>(stored.size()), used));
  EXPECT_EQ(stored, Encode(back)) << "the total follows the merge";

  CCmntInfo empty;
  ASSERT_EQ(1, empty.MergeCmnt(other, 0));
  EXPECT_EQ(Encode(other), Encode(empty)) << "into an empty list: a copy";
}

TEST(CmntInfo, CheckAndDeleteKeepsTheCommentsOfOnePartOfSpeech) {
  CCmntInfo list;
  tagCMNTPAC a = Record(u"a"), b = Record(u"b"), c = Record(u"c"), d = Record(u"d");
  list.SetCmntInfo(&a, 2);
  list.SetCmntInfo(&b, 3);
  list.SetCmntInfo(&c, 2);
  list.SetCmntInfo(&d, 0);
  // a and c match and give the 2 returned; b names another part of speech and goes; d names none
  // and stays. Three are left, so the result is not the list's count.
  EXPECT_EQ(2, list.CheckAndDeleteCmntInfo(2));
  EXPECT_EQ(3, list.GetCount());
  EXPECT_EQ(1, list.IsCmntDataExist(0, 1)) << "a comment that names none";
  EXPECT_EQ(0, list.IsCmntDataExist(3, 0));
}

TEST(CmntInfo, OutputRecordPointsAtTheRelatedWords) {
  CCmntInfo list;
  tagCMNTPAC r = Record(u"note", 3, {u"one", u"two"});
  ASSERT_EQ(1, list.SetCmntInfo(&r, 0));
  EXPECT_EQ(1, list.IsSysCmntDataExist(0));
  tagCMNTGET out = {};
  WORD position = 0;
  // This flag runs opposite to the one in the tagCMNTPAC overload: it is 1 when a comment was
  // found, where the other is 1 at the end.
  int found = 0;
  list.GetCmntInfo(&out, 0, position, found);
  ASSERT_EQ(1, found);
  EXPECT_EQ(2, out.wRelatedCount);
  EXPECT_EQ(u"two", std::u16string(out.apwzRelated[1]));
  list.GetCmntInfo(&out, 0, position, found);
  EXPECT_EQ(0, found);
}

TEST(CmntInfo, DamagedListsAreRefused) {
  // Traced in order: a total of 5 with two bytes left; a comment of 8 bytes with one left; a text
  // of 3 bytes, which two-byte units cannot make; field byte 10 for related words, the first
  // claiming 4 bytes that are not there; a count of 2 with one empty comment.
  const struct {
    const char* what;
    Bytes stored;
  } cases[] = {
      {"total past the bytes", {0x05, 0x01, 0x03}},
      {"a comment past the total", {0x03, 0x01, 0x08, 0xFF}},
      {"an odd text length", {0x07, 0x01, 0x05, 0xFF, 0x02, 0x03, 0x00, 0x61}},
      {"a related word past its comment", {0x06, 0x01, 0x04, 0xFF, 0x10, 0x01, 0x04}},
      {"count larger than the comments", {0x02, 0x02, 0x00}},
  };
  for (const auto& c : cases) {
    CCmntInfo list;
    WORD used = 0;
    dSetLastError(0);
    EXPECT_EQ(0, list.SetCmntData(c.stored.data(), static_cast<DWORD>(c.stored.size()), used))
        << c.what;
    EXPECT_EQ(static_cast<DWORD>(DICERR_DAMAGED), dGetLastError()) << c.what;
    EXPECT_EQ(0, list.GetCount()) << c.what;
  }
}

}  // namespace
