// One word of a record: its stored forms, building and changing it, its
// notation with okurigana variants, comparison, merging and lookups.
#include "dic/tango_info_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "support/hosted_test.h"

namespace {

using Bytes = std::vector<BYTE>;

// The buffer is 8 bytes longer than the announced size, so a slightly longer encoding stays inside
// it and is caught by the length check. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
Bytes Encode(const CTangoInfoEdit& word) {
  Bytes out(word.GetDataSize() + 8, 0xEE);
  WORD length = 0;
  EXPECT_EQ(1, word.GetTangoData(out.data(), length));
  EXPECT_EQ(word.GetDataSize(), length) << "the encoded size is the bytes written";
  out.resize(length);
  return out;
}

// A successful read has to use up the whole input, so a test must pass one word and nothing behind
// it. A refusal is returned to the caller without failing the test here.
int Decode(CTangoInfoEdit& word, const Bytes& stored, int plain = 0) {
  WORD used = 0;
  int ok = word.SetTangoData(stored.data(), static_cast<DWORD>(stored.size()), used, plain);
  if (ok) {
    EXPECT_EQ(stored.size(), used);
  }
  return ok;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A word with every optional field.
Bytes FullWord() {
  // 130 does not fit in 7 bits, so the length in front of this data takes two bytes, low part
  // first: 0x82 0x01 is 2 + 1 * 128 = 130.
  Bytes meaning(130);
  for (size_t i = 0; i < meaning.size(); ++i) meaning[i] = static_cast<BYTE>(i);
  // The notation, the field data and the blocks after it each begin with the number of bytes that
  // follow, so that number has to change with the contents. The notation's 0x04 covers two
  // big-endian units; the system part's 0x0D covers the 13 bytes after it. A block of length 0,
  // such as the last, still takes its one byte.
  return Concat({
      {0x04, 0x8A, 0x9E, 0x53, 0xE5},  // 語句
      {0x00, 0x01},                    // a noun
      {0x9F, 0xFF},                    // user word, every field and part
      {0x48},                          // state: vendor characters, width unification
      {0xA2, 0x6C},                    // okurigana bytes
      {0x12, 0x34, 0x56, 0x78},        // time
      {0x03, 0xAA, 0xBB, 0xCC},        // field data
      {0x82, 0x01},
      meaning,  // 130 bytes of meaning data
      {0x0D, 0x80, 0x20, 0xAA, 0xBB, 0x01, 0x00, 0x07, 1, 2, 3, 4, 5, 6},  // system part
      {0x0F, 0x80, 0x01, 0x01, 0x01, 0xB1, 0x02, 0x4E, 0x9C, 0x02, 1, 1, 1, 1, 1, 1},  // user
      {0x09, 0x01, 0x07, 0x03, 0x02, 0x04, 0x00, 0x61, 0x00, 0x62},        // system comments
      {0x0A, 0x01, 0x08, 0xFF, 0x03, 0x03, 0x04, 0x00, 0x61, 0x00, 0x62},  // user comments
      {0x0A, 0x40, 0x04, 0xB1, 0xB2, 0xB3, 0xB4, 0x07, 0x03, 0x01, 0x00},  // segmentation
      {0x0A, 0x03, 0x02, 0xB1, 0xB2, 0x02, 0x4E, 0x9C, 0x01, 0x00, 0xAB},  // extended
      {0x02, 0xEE, 0xFF},                                                  // extra block 1
      {0x00},                                                              // extra block 2
  });
}

TEST(TangoInfoEdit, AWordWithEveryFieldRoundTripsByteExact) {
  Bytes stored = FullWord();
  CTangoInfoEdit word(0);
  ASSERT_EQ(1, Decode(word, stored));
  EXPECT_EQ(stored.size(), word.GetDataSize());
  EXPECT_EQ(stored, Encode(word));
  EXPECT_EQ(0x12345678u, word.GetTimeInfo());
  EXPECT_EQ(TANGO_KIND_USER, word.GetTangoKind());
  CTangoInfoEdit copy(0);
  ASSERT_EQ(1, copy.Copy(word));
  EXPECT_EQ(stored, Encode(copy));

  // A word of a plain dictionary keeps its part of speech in the plain form.
  CTangoInfoEdit plain(kDicFormatPlain);
  // Copy keeps the format of the target, so the same word is converted here and not just
  // duplicated.
  ASSERT_EQ(1, plain.Copy(word));
  Bytes plainStored = Encode(plain);
  // The notation takes bytes 0 to 4, its length and two units, so the part of speech starts at
  // offset 5.
  EXPECT_EQ((Bytes{0x02, 0x00, 0x01}), Bytes(plainStored.begin() + 5, plainStored.begin() + 8));
  // Read back into a compact word, the noun takes the part of speech of
  // its number, with the connection byte a registered noun gets; the rest
  // is as it was.
  CTangoInfoEdit back(0);
  ASSERT_EQ(1, Decode(back, plainStored, 1));
  // The compact bytes 0x00 0x01 come back as 0x04 0x01 0x20, so the word grows by one byte and
  // everything behind it moves up.
  Bytes expected = stored;
  expected[5] = 0x04;
  expected.insert(expected.begin() + 7, 0x20);
  EXPECT_EQ(expected, Encode(back)) << "read from the plain form into a compact word";
}

TEST(TangoInfoEdit, CoOccurrencePartsFollowTheAttachmentBits) {
  const struct {
    BYTE attach;
    Bytes parts;
    DWORD sys, user;
  } cases[] = {
      {0xC0, {0x02, 0x00, 0x00, 0x01, 0x00}, 2, 1},
      {0x80, {0x02, 0x00, 0x00}, 2, 0},
      {0x40, {0x02, 0x40, 0x00}, 0, 2},
  };
  for (const auto& c : cases) {
    // The head is an empty notation code, a noun, the user word flag and the attachment byte. Bit
    // 7 of that byte announces a system part and bit 6 a user part, in this order. With 0xC0, 0x02
    // 0x00 0x00 is a system part of length 2 and 0x01 0x00 a user part of length 1.
    Bytes stored = Concat({{0x00, 0x00, 0x01, 0x80, c.attach}, c.parts});
    CTangoInfoEdit word(0);
    ASSERT_EQ(1, Decode(word, stored)) << std::hex << int(c.attach);
    EXPECT_EQ(c.sys, word.GetCatInfo().GetSysLen());
    EXPECT_EQ(c.user, word.GetCatInfo().GetUserLen());
    EXPECT_EQ(stored, Encode(word));
  }
}

TEST(TangoInfoEdit, OlderFormIsWrittenBackInTheCurrentForm) {
  Bytes notation;
  // 66 units are 132 bytes, which is above 127: the old form holds that in one byte, 0x84, and the
  // current form needs two, 0x84 0x01, for 4 + 128.
  for (int i = 0; i < 66; ++i) notation.insert(notation.end(), {0x4E, static_cast<BYTE>(i)});
  Bytes text(130, 0x30);
  // One-byte size code 132, older part-of-speech groups (attribute byte 0
  // bit 3 becomes level byte 0 bit 7), a user comment with a one-byte text
  // length of 130.
  Bytes old = Concat({{0x84},
                      notation,
                      {0x08, 0x01, 0x08, 0x00, 0x00},
                      {0x80, 0x10},
                      {0x88, 0x01, 0x01, 0x85, 0x01, 0xFF, 0x02, 130},
                      text});
  CTangoInfoEdit word(0);
  WORD used = 0;
  ASSERT_EQ(1, word.SetOldTangoData(old.data(), static_cast<DWORD>(old.size()), used));
  EXPECT_EQ(old.size(), used);
  // The text length 130 grows from one byte to two, and the lengths around it grow with it: the
  // comment from 133 (0x85 0x01) to 134 (0x86 0x01), and the whole list from 136 (0x88 0x01) to
  // 137 (0x89 0x01).
  Bytes current = Concat({{0x84, 0x01},
                          notation,
                          {0x28, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00},
                          {0x80, 0x10},
                          {0x89, 0x01, 0x01, 0x86, 0x01, 0xFF, 0x02, 0x82, 0x01},
                          text});
  EXPECT_EQ(current, Encode(word));
}

TEST(TangoInfoEdit, DamagedWordsAreRefused) {
  Bytes stored = FullWord();
  // Every shorter length is tried, from 0 up to one byte less than the whole, so the end of the
  // input falls once inside or just before each field. The cut copy has no spare bytes behind it.
  for (size_t cut = 0; cut < stored.size(); ++cut) {
    CTangoInfoEdit word(0);
    WORD used = 0;
    Bytes part(stored.begin(), stored.begin() + cut);
    EXPECT_EQ(0, word.SetTangoData(part.data(), static_cast<DWORD>(part.size()), used, 0))
        << "cut to " << cut;
    EXPECT_EQ(0, word.GetHinsi()->GetLen()) << "a refused word is empty";
  }
}

class TangoBuild : public quibtest::HostedTest {
 protected:
  // The request points into yomi_ and hyoki_, so it is good only until the next call of Word,
  // which replaces both strings. Use one request before making another.
  tagTANGO Word(const char* yomi, const std::u16string& hyoki, DWORD hinsi = 1,
                DWORD kind = TANGO_KIND_USER) {
    yomi_ = yomi;
    hyoki_ = hyoki;
    return tagTANGO{reinterpret_cast<unsigned char*>(yomi_.data()), hyoki_.data(), hinsi, kind};
  }
  std::string yomi_;
  std::u16string hyoki_;
};

TEST_F(TangoBuild, NotationsWrittenAsTheirReadingStoreOnlyACode) {
  // A real notation begins with its length in bytes, which is even because a unit has two. That
  // leaves 0x00 free for the katakana form and 0x01 0x00 for the hiragana one. The reading 0xB6
  // 0xC5 is half-width katakana for カナ.
  const struct {
    const char* what;
    std::u16string hyoki;
    Bytes head;
  } cases[] = {
      {"the reading in katakana", u"カナ", {0x00}},
      {"the reading in hiragana", u"かな", {0x01, 0x00}},
      {"any other notation", u"仮名", {0x04, 0x4E, 0xEE, 0x54, 0x0D}},
      {"one unit that is not the reading", u"字", {0x02, 0x5B, 0x57}},
  };
  for (const auto& c : cases) {
    CTangoInfoEdit word(0);
    tagTANGO t = Word("\xB6\xC5", c.hyoki);
    ASSERT_EQ(1, word.SetTangoInfo(&t)) << c.what;
    Bytes stored = Encode(word);
    EXPECT_EQ(c.head, Bytes(stored.begin(), stored.begin() + c.head.size())) << c.what;
  }
  CTangoInfoEdit word(0);
  tagTANGO bad = Word("\xB6", u"カ", 99);
  EXPECT_EQ(0, word.SetTangoInfo(&bad)) << "a number the part-of-speech data does not know";
}

TEST_F(TangoBuild, StateFlagsOfNotations) {
  CTangoInfoEdit word(0);
  tagTANGO t = Word("\xB1", u"ＡＢ");
  ASSERT_EQ(1, word.SetTangoInfo(&t));
  EXPECT_EQ(TANGO_S_ZENHAN, word.GetStateFlag()) << "full-width letters unify";
  EXPECT_NE(0, word.GetWordFlag() & TANGO_F_STATE);
  WORD size = word.GetDataSize();
  word.SetDelete();
  EXPECT_EQ(1, word.IsDeleted());
  EXPECT_EQ(TANGO_S_ZENHAN, word.SetUndelete());

  tagTANGO kanji = Word("\xB1", u"亜");
  ASSERT_EQ(1, word.SetTangoInfo(&kanji));
  size = word.GetDataSize();
  // This notation sets no state flag, so the word has no state byte yet and the deletion mark has
  // to add one. The word before already had its width flag, which SetUndelete left in place and
  // returned.
  word.SetDelete();
  EXPECT_EQ(size + 1, word.GetDataSize());
  EXPECT_EQ(0, word.SetUndelete());
  EXPECT_EQ(size, word.GetDataSize()) << "the state byte goes with its last bit";
  EXPECT_EQ(0, word.GetWordFlag() & TANGO_F_STATE);

  tagTANGO vendor = Word("\xB1", u"①");
  ASSERT_EQ(1, word.SetTangoInfo(&vendor));
  EXPECT_EQ(TANGO_S_VENDOR, word.GetStateFlag() & TANGO_S_VENDOR);
}

TEST_F(TangoBuild, KindsAndTimes) {
  CTangoInfoEdit word(0);
  tagTANGO t = Word("\xB1", u"亜", 1, TANGO_KIND_AUTO);
  ASSERT_EQ(1, word.SetTangoInfo(&t));
  // The upper 16 bits of the argument carry the automatic kind, here 3, and the lower ones the
  // word kind. Changing to the system kind below resets the automatic kind to 0.
  word.ChgTangoKind(TANGO_KIND_AUTO | (3u << 16));
  EXPECT_EQ(TANGO_KIND_AUTO, word.GetTangoKind());
  EXPECT_EQ(3, word.GetHinsi()->GetAutoKind());
  word.ChgTangoKind(TANGO_KIND_SYSTEM);
  EXPECT_NE(0, word.GetWordFlag() & TANGO_F_KIND_LOW) << "bit 5 stays";
  EXPECT_EQ(TANGO_KIND_SYSTEM, word.GetTangoKind());
  EXPECT_EQ(0, word.GetHinsi()->GetAutoKind());

  WORD size = word.GetDataSize();
  word.SetTimeInfo(0x12345678);
  EXPECT_EQ(size + 4, word.GetDataSize());
  Bytes stored = Encode(word);
  // The time is stored big-endian and comes last here because this word has no fields after it.
  EXPECT_EQ((Bytes{0x12, 0x34, 0x56, 0x78}), Bytes(stored.end() - 4, stored.end()));
}

TEST_F(TangoBuild, CommentCursorsRunThroughBothLists) {
  // Two system comments (kinds 3 and 4), then a user comment.
  Bytes stored = {0x00, 0x00, 0x01, 0x80, 0x20, 0x11, 0x02, 0x07, 0x03, 0x02, 0x04, 0x00,
                  0x73, 0x00, 0x31, 0x07, 0x04, 0x02, 0x04, 0x00, 0x73, 0x00, 0x32};
  CTangoInfoEdit word(0);
  ASSERT_EQ(1, Decode(word, stored));
  tagCMNTPAC user = {};
  user.wKind = kCmntKindUser;
  user.wzCmnt[0] = u'u';
  ASSERT_EQ(1, word.SetCmntInfo(&user, 0));

  std::u16string seen;
  // The cursor is advanced by each call and has to start at 0 for a new run. Passing the last
  // comment is not an error: the call returns 1 with found set to 0. Three comments need four
  // calls, so the limit of five ends the loop even if the cursor were to stand still.
  WORD cursor = 0;
  int found = 0;
  for (int guard = 0; guard < 5; ++guard) {
    tagCMNTPAC out = {};
    ASSERT_EQ(1, word.GetCmntInfo(&out, 0, cursor, found, 1));
    if (!found) break;
    seen += std::u16string(out.wzCmnt) + u"/";
  }
  EXPECT_EQ(u"s1/s2/u/", seen) << "system comments first";

  cursor = 0;
  tagCMNTPAC out = {};
  ASSERT_EQ(1, word.GetCmntInfo(&out, 0, cursor, found, 0));
  EXPECT_EQ(u"u", std::u16string(out.wzCmnt)) << "user comments only";

  BYTE form[kHinsiAnlLen] = {};
  form[13] = 0x80;
  tagHYOKIMODE mode = {};
  seen.clear();
  cursor = 0;
  for (int guard = 0; guard < 5; ++guard) {
    tagCMNTGET get = {};
    // With the same last argument of 1, this overload gives the user comment first, while the one
    // used above gives the system comments first.
    ASSERT_EQ(1, word.GetCmntInfo(&get, form, cursor, mode, found, 1));
    if (!found) break;
    seen += std::u16string(get.wzCmnt) + u"/";
  }
  EXPECT_EQ(u"u/s1/s2/", seen) << "user comments first when asked";

  CTangoInfoEdit bare(0);
  Bytes plain = {0x00, 0x00, 0x01, 0x80, 0x00};
  ASSERT_EQ(1, Decode(bare, plain));
  // The error is cleared first so that the code read below can only come from this call. A word
  // with no comments at all fails, unlike a run that reaches its end.
  dSetLastError(0);
  cursor = 0;
  EXPECT_EQ(0, bare.GetCmntInfo(&out, 0, cursor, found, 1));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NOT_FOUND), dGetLastError());
}

TEST(TangoInfoEdit, ConformingWordsHaveAtMost100Units) {
  // 202 bytes are 101 units, one more than allowed. The length is written as 0xCA 0x01, which is
  // 74 + 128 = 202. Such a word can still be read from storage; it is GetHyoki that refuses it.
  Bytes stored = {0x80 | (202 & 0x7F), 202 >> 7};
  stored.resize(2 + 202, 0x30);
  stored.insert(stored.end(), {0x00, 0x01, 0x80, 0x00});
  CTangoInfoEdit word(0);
  ASSERT_EQ(1, Decode(word, stored));
  EXPECT_EQ(0, word.IsConforming());
  // Room for 100 units and the end mark. The first unit is set so that the empty string left by
  // the failed call can be seen.
  WCHAR out[101] = {u'x'};
  DWORD variant = 0;
  tagHYOKIMODE mode = {};
  EXPECT_EQ(0, word.GetHyoki(reinterpret_cast<const BYTE*>("\xB1"), out, mode, nullptr, variant));
  EXPECT_EQ(0, out[0]);
}

// A word of notation u0 u1 u2 u3 with okurigana bytes.
void OkuriWord(CTangoInfoEdit& word, BYTE removal, BYTE order) {
  // The word flag 0x88 differs from the plain user word's 0x80 by the bit that announces the two
  // okurigana bytes. Without it, Decode would find two bytes left over.
  Bytes stored = {0x08, 0x00, 'a',  0x00, 'b',  0x00,    'c',  0x00,
                  'd',  0x00, 0x01, 0x88, 0x00, removal, order};
  ASSERT_EQ(1, Decode(word, stored));
}

// okuri 0, 1 and 2 ask for that variant, and 3 follows the word's own order. For 3, variant is
// also an input: 0 means look it up, and any other value v picks variant v - 1, so callers reset
// it between calls.
std::u16string Hyoki(const CTangoInfoEdit& word, DWORD okuri, DWORD& variant, int* ok = nullptr) {
  tagHYOKIMODE mode = {};
  mode.dwOkuri = okuri;
  WCHAR out[101];
  int r = word.GetHyoki(reinterpret_cast<const BYTE*>("\xB1"), out, mode, nullptr, variant);
  if (ok) *ok = r;
  return out;
}

TEST(TangoOkuri, VariantsDropTheMarkedCharacters) {
  CTangoInfoEdit word(0);
  // 0xA2 takes out unit 2, the "c", in variants 0 and 1, while variant 2 keeps the full notation.
  OkuriWord(word, 0xA2, 0x6C);
  DWORD variant = 0;
  EXPECT_EQ(u"abd", Hyoki(word, 0, variant));
  EXPECT_EQ(u"abd", Hyoki(word, 1, variant));
  EXPECT_EQ(u"abcd", Hyoki(word, 2, variant));
  EXPECT_EQ(0u, variant);

  // Bit 6 drops a second character in variant 1 (q = 1).
  CTangoInfoEdit two(0);
  // The bits join to 0x6B: unit 3, the "d", and unit 1, the "b", are dropped from "abcd".
  OkuriWord(two, 0x40 | 0x20 | 0x08 | 0x03, 0x40);
  EXPECT_EQ(u"ac", Hyoki(two, 1, variant));
}

TEST(TangoOkuri, TheWordsOwnOrder) {
  CTangoInfoEdit word(0);
  // The order byte holds entries of two bits from the top, each a variant plus 1, with 0 for none.
  // 0x40 is 1, 0, 0, 0: only variant 0 is listed, so index 1 below finds nothing.
  OkuriWord(word, 0xA2, 0x40);
  DWORD variant = 0;
  int ok = 0;
  EXPECT_EQ(u"abd", Hyoki(word, 3, variant, &ok));
  EXPECT_EQ(1, ok);
  EXPECT_EQ(1u, variant) << "entry 1: variant 0";
  word.SetOkuriIndex(1);
  variant = 0;
  EXPECT_EQ(u"", Hyoki(word, 3, variant, &ok));
  EXPECT_EQ(0, ok) << "no second entry";
  variant = 3;
  EXPECT_EQ(u"abcd", Hyoki(word, 3, variant, &ok)) << "a variant given is used";

  CTangoInfoEdit order(0);
  OkuriWord(order, 0xA2, 0x6C);
  // SetOkuriNarabi moves the given entry to the front and keeps the others in their order. 0x6C is
  // 1, 2, 3, 0; moving 2 gives 2, 1, 3, 0, which is 0x9C, and moving 3 gives 3, 1, 2, 0, which is
  // 0xD8.
  order.SetOkuriNarabi(2);
  EXPECT_EQ(0x9C, order.GetOkuriNarabi());
  OkuriWord(order, 0xA2, 0x6C);
  order.SetOkuriNarabi(3);
  EXPECT_EQ(0xD8, order.GetOkuriNarabi());
  order.SetOkuriNarabi(3);
  EXPECT_EQ(0xD8, order.GetOkuriNarabi()) << "already first";
}

class TangoCompare : public TangoBuild {
 protected:
  // A failed ASSERT leaves only this function, not the test that called it, so the test goes on
  // with the word as it is.
  void Make(CTangoInfoEdit& word, const std::u16string& hyoki, DWORD hinsi) {
    tagTANGO t = Word("\xB1\xB2", hyoki, hinsi);
    ASSERT_EQ(1, word.SetTangoInfo(&t));
  }
  // Compare and IsSameTango are given the reading from outside, since a word whose notation is its
  // reading stores only a code for it.
  const BYTE* reading_ = reinterpret_cast<const BYTE*>("\xB1\xB2");
  tagHYOKIMODE mode_ = {};
};

TEST_F(TangoCompare, StrictAndLooseComparison) {
  CTangoInfoEdit noun(0), noun2(0), other(0), properBoth(0), proper2(0), nounAdverb(0), adverb(0);
  Make(noun, u"愛", 1);
  Make(noun2, u"愛", 1);
  Make(other, u"藍", 1);
  Make(proper2, u"愛", 2);
  Make(properBoth, u"愛", 2);
  BYTE both[kHinsiAnlLen] = {};
  // The form set here replaces the one that number 2 gave, which has only 0x80 in this byte. The
  // two words thus share one kind but are not equal.
  both[12] = 0xC0;  // kinds 2 and 3
  both[13] = 0x80;
  properBoth.SetHinsiAnl(both);
  Make(adverb, u"愛", 14);
  Make(nounAdverb, u"愛", 14);
  BYTE na[kHinsiAnlLen] = {};
  na[13] = 0x80;
  na[14] = 0x80;
  nounAdverb.SetHinsiAnl(na);

  // 0 means the same word and -1 a different one. The loose comparison adds 1 for words whose
  // parts of speech overlap without being equal; the strict one calls those different.
  const struct {
    const char* what;
    const CTangoInfoEdit& a;
    const CTangoInfoEdit& b;
    int strict, loose;
  } cases[] = {
      {"the same word", noun, noun2, 0, 0},
      {"another notation", noun, other, -1, -1},
      {"a proper noun of kinds 2 and 3 and one of kind 2", properBoth, proper2, -1, 1},
      {"the other way round", proper2, properBoth, -1, 1},
      {"a noun-adverb and an adverb", nounAdverb, adverb, -1, 1},
      {"a noun and an adverb", noun, adverb, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.strict, c.a.Compare(reading_, c.b, mode_, 0)) << c.what << " (strict)";
    EXPECT_EQ(c.loose, c.a.Compare(reading_, c.b, mode_, 1)) << c.what << " (loose)";
  }

  CTangoInfoEdit okuri(0);
  Make(okuri, u"愛", 1);
  okuri.SetOkuriData(0x80, 0x40);
  EXPECT_EQ(-1, okuri.Compare(reading_, noun, mode_, 0)) << "okurigana bytes on one side only";
}

TEST_F(TangoCompare, RequestWords) {
  CTangoInfoEdit word(0);
  Make(word, u"愛", 1);
  tagTANGO same = Word("\xB1\xB2", u"愛", kAnyHinsi, TANGO_KIND_USER);
  // The start value is neither 0 nor 1, so the check shows that the call filled it in. A differing
  // word kind does not prevent a match: the system noun below still returns 1 and only kindMatch
  // turns 0.
  int kindMatch = -1;
  EXPECT_EQ(1, word.IsSameTango(&same, mode_, 0, &kindMatch));
  EXPECT_EQ(1, kindMatch);
  tagTANGO otherPos = Word("\xB1\xB2", u"愛", 14, TANGO_KIND_SYSTEM);
  EXPECT_EQ(0, word.IsSameTango(&otherPos, mode_, 0, nullptr));
  tagTANGO noun = Word("\xB1\xB2", u"愛", 1, TANGO_KIND_SYSTEM);
  EXPECT_EQ(1, word.IsSameTango(&noun, mode_, 0, &kindMatch));
  EXPECT_EQ(0, kindMatch);

  // Width unification of notations: ＡＢ and AB are one word.
  CTangoInfoEdit wide(0);
  Make(wide, u"ＡＢ", 1);
  tagHYOKIMODE unify = {};
  unify.dwItaiji = 1;
  unify.dwUnify = 0x100;  // letters to half width
  unify.dwUnifyKind = 7;
  tagTANGO half = Word("\xB1\xB2", u"AB", 1, 7);
  EXPECT_EQ(1, wide.IsSameTango(&half, unify, 0, nullptr));
  EXPECT_EQ(0, wide.IsSameTango(&half, mode_, 0, nullptr));
}

TEST_F(TangoCompare, LookupResultFillsTheRequest) {
  CTangoInfoEdit word(0);
  Make(word, u"愛", 2);
  word.SetTimeInfo(99);
  tagKGRINF kgr = {};
  kgr.byYomiLen = 2;
  word.SetKugiriInfo(&kgr);
  unsigned char yomi[] = "\xB1\xB2";
  WCHAR hyoki[101];
  BYTE form[kHinsiAnlLen];
  tagDICGET get = {};
  // The request carries pointers to the caller's own buffers, which GetInfo fills, so they have to
  // outlive the call. The notation buffer has room for 100 units and the end mark.
  get.pYomi = yomi;
  get.pwzHyoki = hyoki;
  get.pWordInfo = form;
  ASSERT_EQ(1, word.GetInfo(&get, mode_));
  EXPECT_EQ(u"愛", std::u16string(hyoki));
  EXPECT_EQ(1u, get.nHyokiLen);
  EXPECT_EQ(2u, get.dwHinsiNo);
  EXPECT_EQ(99u, get.dwTimeInfo);
  EXPECT_EQ(0x80, form[12]) << "proper-noun kind";
  EXPECT_EQ(0x40, form[7] & 0x40) << "segmentation information";
}

TEST_F(TangoCompare, MergingTakesOverCommentsAndMarks) {
  CTangoInfoEdit word(0), other(0);
  Make(word, u"愛", 1);
  Make(other, u"愛", 1);
  // Only one of the two words is hidden, so the merged word has to become visible again.
  word.SetInvisible();
  tagCMNTPAC cmnt = {};
  cmnt.wKind = kCmntKindUser;
  cmnt.wzCmnt[0] = u'x';
  ASSERT_EQ(1, other.SetCmntInfo(&cmnt, 0));
  dSetLastError(0);
  // Adding an equal comment a second time is refused and leaves a single one, which is why one
  // deletion further down empties the list.
  EXPECT_EQ(0, other.SetCmntInfo(&cmnt, 0));
  EXPECT_EQ(static_cast<DWORD>(DICERR_EXISTS), dGetLastError());
  ASSERT_EQ(1, word.Merge(other, 1, 0));
  EXPECT_EQ(0, word.GetHinsi()->IsInvisible()) << "visible unless both are invisible";
  EXPECT_EQ(1, word.IsSameCmntExist(&cmnt, 0));
  Bytes stored = Encode(word);
  CTangoInfoEdit back(0);
  // Reading the merged word back checks that the lengths and flags written for the comment it took
  // over agree with its contents.
  ASSERT_EQ(1, Decode(back, stored));
  EXPECT_EQ(stored, Encode(back));
  ASSERT_EQ(1, word.DeleteCmntInfo(&cmnt, 0));
  EXPECT_EQ(0, word.GetAttachFlag() & TANGO_A_USER_CMNT) << "an empty list is freed";
  EXPECT_EQ(0, word.DeleteCmntInfo(&cmnt, 0));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NOT_FOUND), dGetLastError());
}

TEST_F(TangoCompare, UserPairsAndLearning) {
  CTangoInfoEdit word(0);
  Make(word, u"愛", 1);
  unsigned char yomi[] = "\xB2";
  WCHAR hyoki[] = u"胃";
  tagTANGO owner = {nullptr, nullptr, 1, 0}, partner = {yomi, hyoki, 1, 0};
  BYTE m1[3] = {1, 1, 1}, m2[3] = {2, 2, 2};
  ASSERT_EQ(1, word.AppendCat(&owner, &partner, m1, m2, 0));
  // The mask 0xC0 keeps the two bits for co-occurrence parts: only the user bit may be set, and
  // deleting the one pair clears it again.
  EXPECT_EQ(TANGO_A_CAT_USER, word.GetAttachFlag() & 0xC0);
  EXPECT_EQ(Encode(word).size(), word.GetDataSize());
  ASSERT_EQ(1, word.DeleteCat(&owner, &partner, m1, m2));
  EXPECT_EQ(0, word.GetAttachFlag() & 0xC0);
  EXPECT_EQ(0, word.DeleteCat(&owner, &partner, m1, m2));

  tagGAKTGT targets[2] = {};
  // The learning target names the same word as partner, reading 0xB2 and notation 胃, so that the
  // learned pair can be looked up with partner below.
  targets[0].dwYomiLen = 1;
  targets[0].abyYomi[0] = 0xB2;
  targets[0].wzHyoki[0] = u'胃';
  targets[0].abyHinsi[13] = 0x80;
  tagGAKINF infos[2] = {{1, 0x01000000, 0}, {0, 0, 0}};
  ASSERT_EQ(1, word.LrnCat(targets, infos, 1, nullptr));
  EXPECT_EQ(TANGO_A_CAT_USER, word.GetAttachFlag() & 0xC0);
  BYTE data[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_EQ(1, word.IsSameLrnCatExist(&partner, data));
  EXPECT_EQ(Encode(word).size(), word.GetDataSize());
}

TEST(TangoInfoEditArray, HoldsAtMost512Words) {
  CTangoInfoEditArray list;
  for (DWORD i = 0; i < CTangoInfoEditArray::kMax; ++i) {
    ASSERT_EQ(1, list.PushBack(new CTangoInfoEdit(0)));
  }
  CTangoInfoEdit* extra = new CTangoInfoEdit(0);
  EXPECT_EQ(0, list.PushBack(extra));
  // A refused word stays with the caller, who has to delete it. Accepted words are not deleted by
  // the test.
  delete extra;
  EXPECT_EQ(0, list.PushBack(nullptr));
  // Removing one word makes room, so the Insert below fails for its index 600 and not because the
  // list is full.
  EXPECT_EQ(1, list.Remove(0));
  CTangoInfoEdit* late = new CTangoInfoEdit(0);
  EXPECT_EQ(0, list.Insert(600, late)) << "past the count";
  delete late;
  // An index beyond the last possible word counts as empty.
  EXPECT_EQ(1, list.IsNull(CTangoInfoEditArray::kMax));
  list.Clear();
  EXPECT_EQ(0u, list.GetCount());
}

}  // namespace
