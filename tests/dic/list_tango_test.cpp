// The word list of a listing: one entry per notation and part of speech,
// merged answer flags, kind-2 words in front, and the data each entry
// keeps.
#include "dic/list_tango.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Room for one answer of GetAt. `word` points into the arrays of its own object, so a copied Out
// would still point at the buffers of the source. The notation has space for 100 units and a
// terminator.
struct Out {
  BYTE yomi[36] = {};
  WCHAR hyoki[101] = {};
  tagTANGO word = {yomi, hyoki, 0, 0};
};

// Takes the string by non-const reference because the result keeps a pointer to its characters:
// the string must outlive the tagTANGO and stay unchanged. The reading is null, since the list
// supplies it from its key.
tagTANGO Word(std::u16string& hyoki, DWORD hinsi, DWORD kind) {
  return {nullptr, hyoki.data(), hinsi, kind};
}

std::vector<std::u16string> Notations(const CListTango& list) {
  std::vector<std::u16string> out;
  for (DWORD n = 0; n < list.GetCount(); ++n) {
    // A fresh Out for each entry, so no characters of a longer notation remain from the one
    // before.
    Out o;
    DWORD flags = 0;
    EXPECT_EQ(1, list.GetAt(n, &o.word, nullptr, flags, nullptr));
    out.emplace_back(o.hyoki);
  }
  return out;
}

TEST(ListTango, AWordOfTheSameNotationAndPartOfSpeechIsKeptOnceWithTheMergedFlags) {
  CListTango list;
  // The key is the reading shared by the whole list, and GetAt hands it back as the reading of
  // each word.
  list.SetKey(reinterpret_cast<const unsigned char*>("\xB1\xB2"));
  std::u16string a = u"\u611B", b = u"\u85CD";
  tagTANGO first = Word(a, 1, TANGO_KIND_SYSTEM);
  tagTANGO other = Word(a, 2, TANGO_KIND_SYSTEM);
  tagTANGO again = Word(a, 1, TANGO_KIND_USER);
  tagTANGO blue = Word(b, 1, TANGO_KIND_SYSTEM);
  ASSERT_EQ(1, list.Add(&first, nullptr, nullptr, LIST_F_SYS_CMNT, 0, 0, 0));
  ASSERT_EQ(1, list.Add(&other, nullptr, nullptr, 0, 0, 0, 0));
  ASSERT_EQ(1, list.Add(&blue, nullptr, nullptr, 0, 0, 0, 0));
  // Matches `first` in notation and part of speech although the kind differs, so the entry is
  // updated and the count stays at 3.
  ASSERT_EQ(1, list.Add(&again, nullptr, nullptr, LIST_F_USER_CMNT | 0x7, 0, 1, 1));
  ASSERT_EQ(3u, list.GetCount()) << "the same notation with another part of speech is its own";

  Out o;
  // The segmentation flag is set here on purpose: the entry has none, so GetAt must clear it. The
  // 0x7 passed to Add must not come back either, or 0x1234 would read 0x1237.
  DWORD flags = 0x1234 | LIST_F_KUGIRI;
  int value = 0;
  ASSERT_EQ(1, list.GetAt(0, &o.word, nullptr, flags, &value));
  EXPECT_EQ(std::string("\xB1\xB2"), std::string(reinterpret_cast<char*>(o.yomi)));
  EXPECT_EQ(u"\u611B", std::u16string(o.hyoki));
  EXPECT_EQ(1u, o.word.dwHinsi);
  EXPECT_EQ(static_cast<DWORD>(TANGO_KIND_USER), o.word.dwKind) << "the kind was updated";
  EXPECT_EQ(0x1234u | LIST_F_USER_CMNT | LIST_F_SYS_CMNT, flags)
      << "the caller's low bits stay, the answer bits are the entry's";
  EXPECT_EQ(1, value);
  EXPECT_EQ(0, list.GetAt(3, &o.word, nullptr, flags, nullptr));

  // The entry's kind is now user while `first` still says system, so the match goes by notation
  // and part of speech alone. The second Delete fails because the remaining word of that notation
  // has part of speech 2.
  ASSERT_EQ(1, list.Delete(&first));
  EXPECT_EQ((std::vector<std::u16string>{u"\u611B", u"\u85CD"}), Notations(list));
  EXPECT_EQ(0, list.Delete(&first));
  // Init clears the key along with the entries, so a list that is used again needs SetKey.
  list.Init();
  EXPECT_EQ(0u, list.GetCount());
  EXPECT_EQ(0, list.GetKey()[0]);
}

TEST(ListTango, UserWordsGoInFrontWhenAskedAndOversizedWordsAreRefused) {
  CListTango list;
  std::u16string a = u"A", b = u"B", c = u"C";
  tagTANGO sys = Word(a, 1, TANGO_KIND_SYSTEM);
  tagTANGO user = Word(b, 1, TANGO_KIND_USER);
  tagTANGO autoWord = Word(c, 1, TANGO_KIND_AUTO);
  // The fifth argument asks for user words in front. The order grows as B, then B A, then B A C,
  // since system and automatic words go to the end, and finally D B A C.
  ASSERT_EQ(1, list.Add(&user, nullptr, nullptr, 0, 1, 0, 0)) << "an empty list: at the end";
  ASSERT_EQ(1, list.Add(&sys, nullptr, nullptr, 0, 1, 0, 0));
  ASSERT_EQ(1, list.Add(&autoWord, nullptr, nullptr, 0, 1, 0, 0));
  std::u16string d = u"D";
  tagTANGO user2 = Word(d, 1, TANGO_KIND_USER);
  ASSERT_EQ(1, list.Add(&user2, nullptr, nullptr, 0, 1, 0, 0));
  EXPECT_EQ((std::vector<std::u16string>{u"D", u"B", u"A", u"C"}), Notations(list));

  std::u16string longest(100, u'x'), tooLong(101, u'x');
  // Both values are at their limit, 100 units and part of speech 70; one more of either is refused
  // below.
  tagTANGO fits = Word(longest, 70, TANGO_KIND_SYSTEM);
  tagTANGO over = Word(tooLong, 1, TANGO_KIND_SYSTEM);
  tagTANGO badHinsi = Word(a, 71, TANGO_KIND_SYSTEM);
  tagTANGO anyHinsi = Word(a, kAnyHinsi, TANGO_KIND_SYSTEM);
  EXPECT_EQ(1, list.Add(&fits, nullptr, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(0, list.Add(&over, nullptr, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(0, list.Add(&badHinsi, nullptr, nullptr, 0, 0, 0, 0));
  // The value that stands for any part of speech is not accepted for a word to be stored.
  EXPECT_EQ(0, list.Add(&anyHinsi, nullptr, nullptr, 0, 0, 0, 0));
  // The four words from before and the one at the limits; the refused ones left nothing behind.
  EXPECT_EQ(5u, list.GetCount());
}

TEST(ListTango, EntriesKeepTheirSegmentationAndCoOccurrenceData) {
  CListTango list;
  std::u16string a = u"A", b = u"B";
  tagTANGO withKugiri = Word(a, 1, TANGO_KIND_SYSTEM);
  tagTANGO withCat = Word(b, 2, TANGO_KIND_USER);
  tagKGRINF kgr = {};
  kgr.byYomiLen = 2;
  kgr.byKugiri2 = 9;
  // Marks a byte behind the first 55, to show below that it is not kept.
  kgr.abyReserved[0] = 0x77;
  ASSERT_EQ(1, list.Add(&withKugiri, &kgr, nullptr, LIST_F_KUGIRI, 0, 0, 0));
  std::vector<BYTE> data = {1, 2, 3, 4, 5};
  // Five bytes in all: the first 2 are the system part and the next 3 the user part.
  tagCATGET cat = {data.data(), 5, 2, 3};
  ASSERT_EQ(1, list.Add(&withCat, nullptr, &cat, 0, 0, 0, 0));

  Out o;
  tagKGRINF got = {};
  DWORD flags = 0;
  ASSERT_EQ(1, list.GetAt(0, &o.word, &got, flags, nullptr));
  EXPECT_EQ(2, got.byYomiLen);
  EXPECT_EQ(9, got.byKugiri2);
  EXPECT_EQ(0, got.abyReserved[0]) << "only the record's first 55 bytes are kept";

  std::vector<BYTE> room(8, 0);
  // Here the size is the room available, and GetAt fills in both lengths. The two parts are
  // written one after the other and the rest of the buffer stays as it was.
  tagCATGET into = {room.data(), 8, 0, 0};
  ASSERT_EQ(1, list.GetAt(1, &o.word, &into, nullptr));
  EXPECT_EQ(2u, into.dwSysLen);
  EXPECT_EQ(3u, into.dwUserLen);
  EXPECT_EQ((std::vector<BYTE>{1, 2, 3, 4, 5, 0, 0, 0}), room);
  // Of 4 bytes the system part takes 2, and the 3 user bytes do not fit in the other 2. The call
  // still succeeds, so a caller has to look at the lengths.
  tagCATGET small = {room.data(), 4, 0, 0};
  ASSERT_EQ(1, list.GetAt(1, &o.word, &small, nullptr));
  EXPECT_EQ(2u, small.dwSysLen);
  EXPECT_EQ(0u, small.dwUserLen) << "a part that does not fit the buffer is answered empty";
}

}  // namespace
