/*
 * Exercises a list of notations held in a fixed image of 1,024 bytes, mostly by comparing that
 * whole image byte for byte with one built by hand. PutRecord writes the expected records without
 * using the class, so a wrong byte order, a wrong size or a leftover byte shows up even where
 * lookups still succeed. A record is a big-endian size that counts itself, the text units and a
 * closing zero unit; a size of 0 ends the list. The tests go from adding and refusing through
 * eviction and removal to the two ways of loading, from the plain image and from the stored form.
 */
#include "ce/abbrev_delete_word.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Image = std::vector<BYTE>;

// An image of zero bytes reads as a list without records, since a size of 0 ends it. Expected
// images start from it, so a comparison also demands that the bytes behind the last record are 0.
Image Empty() { return Image(CAbbrevDeleteWord::kImageSize, 0); }

// Appends a record for `text` at `pos`, written field by field in the
// stored byte order; returns the position behind it.
int PutRecord(Image* image, int pos, const std::u16string& text) {
  // The size covers its own two bytes and the closing zero unit: 2 units give 8, the longest
  // notation of 100 units gives 204. The caller must leave that much room behind `pos`.
  const int size = 2 * static_cast<int>(text.size()) + 4;
  (*image)[pos] = static_cast<BYTE>(size >> 8);
  (*image)[pos + 1] = static_cast<BYTE>(size);
  for (size_t i = 0; i < text.size(); ++i) {
    (*image)[pos + 2 + 2 * i] = static_cast<BYTE>(text[i] >> 8);
    (*image)[pos + 3 + 2 * i] = static_cast<BYTE>(text[i]);
  }
  (*image)[pos + size - 2] = 0;
  (*image)[pos + size - 1] = 0;
  return pos + size;
}

bool Has(const CAbbrevDeleteWord& list, const std::u16string& text) {
  return list.ChkAbbrevDeleteWord(text.data(), static_cast<int>(text.size())) == 1;
}

int Add(CAbbrevDeleteWord* list, const std::u16string& text) {
  return list->AddAbbrevDeleteWord(text.data(), static_cast<int>(text.size()));
}

TEST(AbbrevDeleteWordTest, AddWritesBigEndianRecords) {
  CAbbrevDeleteWord list(nullptr);
  ASSERT_EQ(Add(&list, u"\u8A9E\u0041"), 1);
  Image expected = Empty();
  PutRecord(&expected, 0, u"\u8A9E\u0041");
  EXPECT_EQ(Image(list.GetData(), list.GetData() + 1024), expected);
  EXPECT_EQ(list.GetData()[0], 0x00);
  EXPECT_EQ(list.GetData()[1], 0x08);
  EXPECT_EQ(list.GetData()[2], 0x8A) << "units are big-endian";

  // A repeated add answers 1 as well, so the answer tells that the notation is in the list, not
  // that a record was written. Only the image comparison shows that there is no second one.
  EXPECT_EQ(Add(&list, u"\u8A9E\u0041"), 1) << "already there: nothing changes";
  EXPECT_EQ(Image(list.GetData(), list.GetData() + 1024), expected);
  EXPECT_TRUE(Has(list, u"\u8A9E\u0041"));
  // The first unit alone is not found: a lookup compares whole notations, not beginnings.
  EXPECT_FALSE(Has(list, u"\u8A9E"));
}

TEST(AbbrevDeleteWordTest, RefusesNotationsARecordCannotHold) {
  CAbbrevDeleteWord list(nullptr);
  EXPECT_EQ(list.AddAbbrevDeleteWord(u"x", 0), 0);
  std::u16string longest(100, u'a');
  std::u16string tooLong(101, u'a');
  EXPECT_EQ(Add(&list, tooLong), 0);
  EXPECT_EQ(Add(&list, longest), 1);
  // The explicit count of 3 keeps the units behind the inner 0; built from the bare literal, the
  // string would end after the first unit and be an ordinary notation.
  EXPECT_EQ(Add(&list, std::u16string(u"a\0b", 3)), 0)
      << "a 0 unit would end the list at this record";
  EXPECT_TRUE(Has(list, longest));
}

TEST(AbbrevDeleteWordTest, FullListDropsItsOldestRecordsInOrder) {
  CAbbrevDeleteWord list(nullptr);
  // Five records of 204 bytes fill 1,020 bytes.
  for (char16_t c = u'a'; c < u'a' + 5; ++c) ASSERT_EQ(Add(&list, std::u16string(100, c)), 1);
  ASSERT_EQ(Add(&list, u"x"), 1) << "6 bytes do not fit the last 4; the oldest goes";
  EXPECT_FALSE(Has(list, std::u16string(100, u'a')));
  for (char16_t c = u'b'; c < u'a' + 5; ++c) EXPECT_TRUE(Has(list, std::u16string(100, c)));
  EXPECT_TRUE(Has(list, u"x"));

  // The survivors keep their order: b, c, d, e, x.
  Image expected = Empty();
  // Four records of 204 bytes come first, so x has to start at byte 816: the survivors moved down
  // by the 204 bytes of the dropped record.
  int pos = 0;
  for (char16_t c = u'b'; c < u'a' + 5; ++c)
    pos = PutRecord(&expected, pos, std::u16string(100, c));
  PutRecord(&expected, pos, u"x");
  EXPECT_EQ(Image(list.GetData(), list.GetData() + 1024), expected);

  // A long notation may need several of the oldest records to go.
  ASSERT_EQ(Add(&list, std::u16string(100, u'y')), 1);
  // The list held 822 bytes before this add, and 204 more make 1,026, two too many, so b has to
  // go. Without it 618 + 204 bytes fit, and c stays.
  EXPECT_FALSE(Has(list, std::u16string(100, u'b')));
  EXPECT_TRUE(Has(list, std::u16string(100, u'c')));
}

TEST(AbbrevDeleteWordTest, RemoveClosesTheGap) {
  CAbbrevDeleteWord list(nullptr);
  ASSERT_EQ(Add(&list, u"one"), 1);
  ASSERT_EQ(Add(&list, u"two"), 1);
  ASSERT_EQ(Add(&list, u"three"), 1);
  // The removed record fills bytes 10 to 19, so the third one has to move down from 20 to 10. The
  // image comparison below also demands zeros in bytes 24 to 33, which that move vacates.
  EXPECT_EQ(list.RemoveAbbrevDeleteWord(u"two", 3), 1);
  EXPECT_EQ(list.RemoveAbbrevDeleteWord(u"two", 3), 0);
  Image expected = Empty();
  // The inner call runs first; its result, 10, is where the second record goes.
  PutRecord(&expected, PutRecord(&expected, 0, u"one"), u"three");
  EXPECT_EQ(Image(list.GetData(), list.GetData() + 1024), expected);
}

TEST(AbbrevDeleteWordTest, LoadingChecksTheImage) {
  struct Case {
    const char* name;
    int result;
    bool kept;
    void (*make)(Image*);
  };
  // `kept` is false for each refused image, because the list then ends up empty instead of equal
  // to it. In the case of the unit count, a size of 206 means 101 units, one above the limit.
  const Case cases[] = {
      {"empty image", 1, true, [](Image*) {}},
      {"filled to the last byte", 1, true,
       [](Image* im) {
         // Four records of 204 bytes end at 816, the one of 98 units takes 200 more up to 1,016,
         // and the last takes 8. No room is left for a size of 0, so the end of the image has to
         // end the list too.
         int pos = 0;
         for (int i = 0; i < 4; ++i) pos = PutRecord(im, pos, std::u16string(100, u'k'));
         pos = PutRecord(im, pos, std::u16string(98, u'm'));
         PutRecord(im, pos, u"zz");  // ends at byte 1,024
       }},
      {"last record ends 4 bytes before the end", 1, true,
       [](Image* im) {
         // Five records end at 1,020. The remaining 4 bytes are too few for even the shortest
         // record of 6, but they do hold the size of 0 that ends the list.
         int pos = 0;
         for (int i = 0; i < 5; ++i) pos = PutRecord(im, pos, std::u16string(100, u'k'));
       }},
      {"odd size behind the last record", 0, false,
       [](Image* im) {
         // The good record ends at byte 8, so bytes 8 and 9 are read as the next size. 7 cannot be
         // one, as 2 * units + 4 is even; the good record in front does not save the image.
         int pos = PutRecord(im, 0, u"ok");
         (*im)[pos + 1] = 7;
       }},
      {"unit count above 100", 0, false,
       [](Image* im) {
         (*im)[0] = 0;
         (*im)[1] = 206;
       }},
      {"zero unit inside a record", 0, false,
       [](Image* im) { PutRecord(im, 0, std::u16string(u"a\0b", 3)); }},
      {"missing terminator", 0, false,
       [](Image* im) {
         // The record takes 8 bytes, so its closing zero unit is bytes 6 and 7, and a 1 in byte 7
         // spoils it.
         PutRecord(im, 0, u"ab");
         (*im)[7] = 1;
       }},
  };
  for (const Case& c : cases) {
    Image image = Empty();
    c.make(&image);
    CAbbrevDeleteWord list(nullptr);
    // An entry from before the load makes the outcome visible: it has to be gone whether the image
    // is accepted or refused.
    ASSERT_EQ(Add(&list, u"old"), 1);
    EXPECT_EQ(list.SetData(image.data(), image.size()), c.result) << c.name;
    Image now(list.GetData(), list.GetData() + 1024);
    EXPECT_EQ(now == image, c.kept) << c.name;
    if (!c.kept) {
      EXPECT_EQ(now, Empty()) << c.name << ": a damaged image empties the list";
    }
  }

  CAbbrevDeleteWord list(nullptr);
  Image image = Empty();
  PutRecord(&image, 0, u"ok");
  EXPECT_EQ(list.SetData(image.data(), 1023), 0) << "only exactly 1,024 bytes";
  EXPECT_EQ(Image(list.GetData(), list.GetData() + 1024), Empty());
}

TEST(AbbrevDeleteWordTest, TailBehindTheEndIsClearedOnLoad) {
  Image image = Empty();
  // This record ends at byte 8 and the next one is written from byte 10, so bytes 8 and 9 stay 0
  // and end the list.
  int pos = PutRecord(&image, 0, u"ok");
  // Bytes behind a clean end that would read as a record once the end
  // moves.
  PutRecord(&image, pos + 2, u"ghost");
  CAbbrevDeleteWord list(nullptr);
  ASSERT_EQ(list.SetData(image.data(), image.size()), 1);
  // The new record takes bytes 8 to 13 and overwrites the size of 0 there. The next size is then
  // read at byte 14, amid the old units unless the load has cleared them.
  ASSERT_EQ(Add(&list, u"z"), 1);
  EXPECT_FALSE(Has(list, u"ghost"));
  Image expected = Empty();
  PutRecord(&expected, PutRecord(&expected, 0, u"ok"), u"z");
  EXPECT_EQ(Image(list.GetData(), list.GetData() + 1024), expected);
}

TEST(AbbrevDeleteWordTest, StoredFormRoundTrips) {
  CAbbrevDeleteWord list(nullptr);
  ASSERT_EQ(Add(&list, u"\u524A\u9664"), 1);
  ASSERT_EQ(Add(&list, u"abc"), 1);
  Image stored(1024);
  ASSERT_EQ(list.GetSaveData(stored.data(), 1024), 1);
  EXPECT_NE(Image(list.GetData(), list.GetData() + 1024), stored)
      << "the stored form differs from the plain image";
  EXPECT_EQ(list.GetSaveData(stored.data(), 1000), 0);

  CAbbrevDeleteWord loaded(nullptr);
  ASSERT_EQ(loaded.SetLoadData(stored.data(), 1024), 1);
  EXPECT_EQ(Image(loaded.GetData(), loaded.GetData() + 1024),
            Image(list.GetData(), list.GetData() + 1024));
  EXPECT_EQ(loaded.SetLoadData(stored.data(), 1025), 0);

  // A damaged stored image loads as an empty list and still reports 1.
  Image bad = stored;
  // A single changed bit is enough to make the stored image invalid. The 1 that follows therefore
  // does not prove that entries were read, whereas a wrong length, as above, answers 0.
  bad[1] ^= 0x01;
  EXPECT_EQ(loaded.SetLoadData(bad.data(), 1024), 1);
  EXPECT_EQ(Image(loaded.GetData(), loaded.GetData() + 1024), Empty());

  CAbbrevDeleteWord copy(nullptr);
  EXPECT_EQ(copy.Copy(list), 1);
  EXPECT_TRUE(Has(copy, u"abc"));
}

}  // namespace
