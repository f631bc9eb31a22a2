// The editing state and the reading buffers: unit boundaries, insertion and
// deletion of kana with their romaji, waiting input put into the reading,
// the composition's limits, the input limits and the candidate text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

using Map = std::vector<short>;

// The offset table has one entry more than there are kana: each entry is where the unit's letters
// start, -1 marks a kana inside a unit, and the last entry is the romaji length. For "kyouto" the
// units start at 0, 3 and 4, and the end is 6.
class ReadingTest : public quibtest::EditSession {
 protected:
  // ｷｮｳﾄ typed as k y o u t o: ｷｮ is one unit (its second kana -1).
  void Kyouto() { SetReading("\xB7\xAE\xB3\xC4", "kyouto", {0, -1, 3, 4, 6}); }
};

// The second word continues the same table: "kyouto" ends at 6, so ka starts at 6, n at 8 and ji
// at 9, and the end is 11.
TEST_F(ReadingTest, TypedRomajiKeepTheOffsetOfTheirUnit) {
  Type("kyouto");
  EXPECT_EQ("\xB7\xAE\xB3\xC4", Reading());
  EXPECT_EQ("kyouto", Romaji());
  EXPECT_EQ((Map{0, -1, 3, 4, 6}), RomaOffsets());
  Type("kanji");
  EXPECT_EQ("\xB7\xAE\xB3\xC4\xB6\xDD\xBC\xDE", Reading());
  EXPECT_EQ((Map{0, -1, 3, 4, 6, 8, 9, -1, 11}), RomaOffsets()) << "the voiced mark joins ｼ";
  EXPECT_EQ(8, Data(session_).m_yomiCsr);
}

// OnShort gives the start of the unit before a position and OnLong the end of the unit at it, so a
// step lands on neither a -1 entry nor a place outside the reading.
TEST_F(ReadingTest, UnitBoundaries) {
  Kyouto();
  EXPECT_EQ(0, Peer::OnShort(session_, 1)) << "position 0 starts the reading";
  EXPECT_EQ(0, Peer::OnShort(session_, 2)) << "back over the second kana of ｷｮ";
  EXPECT_EQ(2, Peer::OnShort(session_, 3));
  EXPECT_EQ(2, Peer::OnLong(session_, 0)) << "past the whole unit";
  EXPECT_EQ(4, Peer::OnLong(session_, 4)) << "the end stays the end";
  // A walk back guided by the -1 marks alone would run below index 0 here, so it must also stop at
  // the front.
  ce_->pRomaAdjust[0] = -1;
  EXPECT_EQ(0, Peer::OnShort(session_, 1)) << "even when position 0 is marked";
}

// A range that touches part of a unit is widened to all of it, because its letters cannot be split
// among its kana. Deleting 1 to 2 becomes 0 to 2: the letters "kyo" go, and the offsets 3, 4, 6
// behind them drop by 3 to 0, 1, 3. A cursor behind the range moves back by the kana removed, here
// from 4 to 2.
TEST_F(ReadingTest, DeletionTakesWholeUnits) {
  const struct {
    const char* what;
    short cursor, from, to;
    std::string reading, romaji;
    Map offsets;
    short cursorAfter;
  } cases[] = {
      {"from inside ｷｮ: the whole unit", 4, 1, 2, "\xB3\xC4", "uto", {0, 1, 3}, 2},
      {"to inside ｷｮ: the whole unit", 4, 0, 1, "\xB3\xC4", "uto", {0, 1, 3}, 2},
      {"the last unit: the romaji end at its offset", 4, 3, 4, "\xB7\xAE\xB3", "kyou",
       {0, -1, 3, 4}, 3},
      {"a cursor inside the range lands where it was", 3, 2, 4, "\xB7\xAE", "kyo", {0, -1, 3}, 2},
      {"a cursor before the range stays", 0, 2, 3, "\xB7\xAE\xC4", "kyoto", {0, -1, 3, 5}, 0},
  };
  for (const auto& c : cases) {
    Kyouto();
    Data(session_).m_yomiCsr = c.cursor;
    EXPECT_EQ(1, Peer::KanaStrDelete(session_, c.from, c.to)) << c.what;
    EXPECT_EQ(c.reading, Reading()) << c.what;
    EXPECT_EQ(c.romaji, Romaji()) << c.what;
    EXPECT_EQ(c.offsets, RomaOffsets()) << c.what;
    EXPECT_EQ(c.cursorAfter, Data(session_).m_yomiCsr) << c.what;
  }
  Kyouto();
  // Both refused ranges return 0 and leave the reading at four kana; an empty range is not
  // widened, although position 1 lies inside ｷｮ.
  EXPECT_EQ(0, Peer::KanaStrDelete(session_, 3, 2)) << "a reversed range";
  EXPECT_EQ(0, Peer::KanaStrDelete(session_, 1, 1)) << "an empty range";
  EXPECT_EQ(4, ce_->CurKanaLen);
}

// Insertion happens at the cursor and moves it behind the new kana. At cursor 2 the romaji offset
// is 3, so "sha" goes in there and the later offsets 3, 4, 6 become 6, 7, 9.
TEST_F(ReadingTest, InsertionMovesTheKanaAndTheirRomaji) {
  Kyouto();
  Data(session_).m_yomiCsr = 2;
  const unsigned char kana[] = {0xBC, 0xAC}, attr[] = {1, 1}, src[] = {0, 0};
  const unsigned char roma[] = {'s', 'h', 'a'};
  // The map is relative to the inserted letters; 0xFF marks a kana inside a unit and arrives in
  // the offset table as -1.
  const short map[] = {0, 0xFF};
  ASSERT_EQ(1, Peer::KanaStrInsert(session_, 2, 3, kana, attr, src, roma, map));
  EXPECT_EQ("\xB7\xAE\xBC\xAC\xB3\xC4", Reading());
  EXPECT_EQ("kyoshauto", Romaji());
  EXPECT_EQ((Map{0, -1, 3, -1, 6, 7, 9}), RomaOffsets());
  EXPECT_EQ(4, Data(session_).m_yomiCsr);
  ASSERT_EQ(1, Peer::KanaStrInsert(session_, 2, 3, kana, attr, src, roma, map));
  EXPECT_EQ((Map{0, -1, 3, -1, 6, -1, 9, 10, 12}), RomaOffsets()) << "again behind the first";
}

// The limits apply to the whole composition, so the fixed part in front of the focus counts along
// with the reading being edited.
TEST_F(ReadingTest, TheCompositionHoldsTwoHundredKanaAndThreeHundredRomaji) {
  const unsigned char kana[] = {0xB1}, attr[] = {1}, src[] = {0}, roma[] = {'a'};
  const short map[] = {0};
  SetPlainReading(200);
  EXPECT_EQ(0, Peer::KanaStrInsert(session_, 1, 1, kana, attr, src, roma, map));
  EXPECT_EQ(200, ce_->CurKanaLen) << "nothing changed";

  SetPlainReading(150);
  ce_->PreKanaLen = 50;
  EXPECT_EQ(0, Peer::KanaStrInsert(session_, 1, 1, kana, attr, src, roma, map))
      << "with 50 fixed kana in front only 150 fit";
  // 49 fixed kana, 150 in the reading and the new one make exactly 200, which is still accepted.
  ce_->PreKanaLen = 49;
  EXPECT_EQ(1, Peer::KanaStrInsert(session_, 1, 1, kana, attr, src, roma, map));
  ce_->PreKanaLen = 0;

  SetPlainReading(10);
  // The kana are far below their limit here. The letters alone cause the refusal: 290 fixed, 10 in
  // the reading and 11 new make 311.
  ce_->PreRomaLen = 290;
  const unsigned char many[] = "abcdefghijk";
  EXPECT_EQ(0, Peer::KanaStrInsert(session_, 1, 11, kana, attr, src, many, map))
      << "romaji past 300";
  ce_->PreRomaLen = 0;

  // Waiting characters that do not fit are dropped.
  SetPlainReading(195);
  // Six waiting characters on top of 195 kana would make 201. They are dropped together, not cut
  // to the five that would fit.
  std::memcpy(Data(session_).m_ibuf, "xxxxxx", 6);
  Data(session_).m_pendingRoma = 6;
  Data(session_).m_ibufPos = 6;
  Peer::YomiAmri(session_);
  EXPECT_EQ(195, ce_->CurKanaLen);
  EXPECT_EQ(0, Data(session_).m_pendingRoma);
  EXPECT_EQ(0, Data(session_).m_ibufPos);
}

// Letters that have not formed a kana go in as they are, each a unit of its own with one letter.
// "ky" takes offsets 3 and 4, and the entries behind it move up by 2.
TEST_F(ReadingTest, WaitingInputGoesInOneKanaPerCharacter) {
  Kyouto();
  Data(session_).m_yomiCsr = 2;
  std::memcpy(Data(session_).m_ibuf, "ky", 2);
  Data(session_).m_ibufAttr[0] = Data(session_).m_ibufAttr[1] = 1;
  Data(session_).m_pendingRoma = 2;
  Data(session_).m_ibufPos = 2;
  Peer::AmriPut(session_);
  EXPECT_EQ("\xB7\xAE" "ky\xB3\xC4", Reading());
  EXPECT_EQ("kyokyuto", Romaji());
  EXPECT_EQ((Map{0, -1, 3, 4, 5, 6, 8}), RomaOffsets()) << "romaji offsets r and r+1";
  EXPECT_EQ(4, Data(session_).m_yomiCsr) << "behind what went in";
  EXPECT_EQ(0, Data(session_).m_pendingRoma);
}

TEST_F(ReadingTest, FinishingTheTailConvertsAFinalN) {
  std::memcpy(Data(session_).m_ibuf, "n", 1);
  Data(session_).m_ibufAttr[0] = 1;
  Data(session_).m_pendingRoma = 1;
  Data(session_).m_ibufPos = 1;
  Data(session_).m_editState = kEditReading;
  Peer::RkbufIns(session_, 1);
  EXPECT_EQ("", Reading()) << "n may still become な";
  // The high bit tells the call that no more input follows, so the n left waiting by the first
  // call is now converted. The cast is needed because the value does not fit a positive short.
  Peer::RkbufIns(session_, static_cast<short>(1 | 0x8000));
  EXPECT_EQ("\xDD", Reading());
  EXPECT_EQ((Map{0, 1}), RomaOffsets());
}

// Simply inserting ｶ would give offsets 0, 1, 2 with the mark as a unit of its own. The mark's
// entry must become -1, and the cursor must go on from 1 to 2 so that it does not rest inside the
// new unit.
TEST_F(ReadingTest, AKanaTypedBeforeAVoicedMarkTakesItIntoItsUnit) {
  ce_->KanaInputMode = 1;
  SetReading("\xDE", "\xDE", {0, 1});
  Data(session_).m_yomiCsr = 0;
  Data(session_).m_ibuf[0] = 0xB6;
  Data(session_).m_ibufAttr[0] = 0x01;
  Data(session_).m_pendingRoma = 1;
  Data(session_).m_ibufPos = 1;
  Peer::RkbufIns(session_, 1);
  EXPECT_EQ("\xB6\xDE", Reading());
  EXPECT_EQ((Map{0, -1, 2}), RomaOffsets());
  EXPECT_EQ(2, Data(session_).m_yomiCsr) << "the cursor steps past the mark";
}

// Two limits follow from the first: the length is twice the maximum and the display limit is 2
// less, so 70 gives 140 and 138. The cursor-data option adds 1 to the length only, and the
// waiting-input limit is 32 unless romaji are shown.
TEST_F(ReadingTest, InputLimits) {
  const struct {
    const char* what;
    short setting, henMode;
    BYTE inputAttr;
    WORD optWord;
    short max, dsp, ibuf, len;
  } cases[] = {
      {"no setting", 0, 0, 1, 0, 100, 198, 32, 200},
      {"conversion mode 2", 0, 2, 1, 0, 70, 138, 32, 140},
      {"mode 2 with romaji shown keeps the setting", 0, 2, 0x04, 0, 100, 198, 100, 200},
      {"a setting of 30", 30, 0, 1, 0, 30, 58, 32, 60},
      {"the cursor-data option", 0, 0, 1, 0x02, 100, 198, 32, 201},
  };
  for (const auto& c : cases) {
    Data(session_).m_inputMax = c.setting;
    ce_->HenMode = c.henMode;
    ce_->InputAttr = c.inputAttr;
    Data(session_).m_optWord = c.optWord;
    // The limits are worked out from the four values set above, so the call must come after them.
    Peer::SetInpMax(session_);
    EXPECT_EQ(c.max, Data(session_).m_inpMax) << c.what;
    EXPECT_EQ(c.dsp, Data(session_).m_inpMaxDsp) << c.what;
    EXPECT_EQ(c.ibuf, Data(session_).m_inpMaxIbuf) << c.what;
    EXPECT_EQ(c.len, Data(session_).m_inpMaxLen) << c.what;
  }
}

// The length is end minus start, and 0 when that is not positive or when either offset is the -1
// of a kana inside a unit. 0x0FFE is -2 without its top four bits; it is read as -2 again, so 3 -
// (-2) gives 5.
TEST_F(ReadingTest, FirstClauseRomajiLength) {
  const struct {
    short start, end, length;
  } cases[] = {
      {2, 7, 5},
      {5, 3, 0},                     // not positive
      {-1, 4, 0},                    // inside a unit
      {4, -1, 0},
      {static_cast<short>(0x0FFE), 3, 5},  // flag bits cleared from -2
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.length, Peer::SetSvfkactr_rm(session_, c.start, c.end)) << c.start << " " << c.end;
  }
}

TEST_F(ReadingTest, CandidateTextIsCutAtOneHundredUnits) {
  // The table needs room for a candidate before the lines below write into it.
  ASSERT_EQ(1, ce_->ResizeKohoTable(1));
  // 125 units are 250 bytes, the measure that WordHyoLen uses. The output holds 100 units and the
  // terminating zero, which also ends the empty text written for an index outside the list.
  std::u16string text(125, u'亜');
  std::memcpy(ce_->KohoBuf, text.data(), 250);
  ce_->KohoTable[0].WordHyoLen = 250;
  ce_->KohoTable[0].HyokiPos = 0;
  ce_->KohoTable[0].FuzoYomiLen = 0;
  ce_->KohoCount = 1;
  Data(session_).m_kohoCount = 1;
  WCHAR out[101];
  EXPECT_EQ(100, Peer::GetKohoStringW(session_, 0, 0, out));
  EXPECT_EQ(0, out[100]);
  EXPECT_EQ(0, Peer::GetKohoStringW(session_, 0, 1, out)) << "outside the list";
  EXPECT_EQ(0, out[0]);

  // A candidate that leaves the clause's last kana uncovered shows them in
  // hiragana behind it.
  SetReading("\xB6\xB8", "kaku", {0, 2, 4});
  // The clause covers kana 0 to 2 and FuzoYomiLen leaves one of them uncovered, so ｸ is added
  // behind 書 as く.
  ce_->CurBunsetuNum = 1;
  ce_->pKanaStopTbl[0] = 0;
  ce_->pKanaStopTbl[1] = 2;
  std::memcpy(ce_->KohoBuf, u"書", 2);
  ce_->KohoTable[0].WordHyoLen = 2;
  ce_->KohoTable[0].FuzoYomiLen = 1;
  EXPECT_EQ(2, Peer::GetKohoStringW(session_, 1, 0, out));
  EXPECT_EQ(u"書く", std::u16string(out));
}

// A setting of 30 gives a length limit of 60. At two for each kana, 40 kana need 80, so the
// reading is cut to 30, and its letters and the cursor are cut with it.
TEST_F(ReadingTest, TheReadingIsCutWhereItsDisplayStopsFitting) {
  Data(session_).m_inputMax = 30;
  ce_->HenMode = 0;
  ce_->InputAttr = 1;
  Peer::SetInpMax(session_);
  SetPlainReading(40);
  EXPECT_EQ(2, Peer::RevertOverCheck(session_, 1));
  EXPECT_EQ(30, ce_->CurKanaLen);
  EXPECT_EQ(30, ce_->CurRomaLen);
  EXPECT_EQ(30, Data(session_).m_yomiCsr);
  // The return value tells whether anything was cut: 2 before, 0 now that a second call finds
  // nothing to do.
  EXPECT_EQ(0, Peer::RevertOverCheck(session_, 1)) << "it fits now";
}

TEST_F(ReadingTest, ResetsEmptyTheComposition) {
  Type("kanji");
  // These are set by hand so that the zeros expected below show a reset of the fixed part and the
  // clauses as well.
  ce_->PreKanaLen = 3;
  ce_->CurBunsetuNum = 1;
  Peer::ClearEditVals(session_);
  EXPECT_EQ(0, ce_->CurKanaLen);
  EXPECT_EQ(0, ce_->CurRomaLen);
  EXPECT_EQ(0, ce_->PreKanaLen);
  EXPECT_EQ(0, ce_->CurBunsetuNum);
  EXPECT_EQ(0, Data(session_).m_yomiCsr);
  EXPECT_EQ(ce_->KanaString, ce_->pKanaString) << "the working pointers back at their bases";
  EXPECT_EQ(0, ce_->RomaAdjust[0]);
}

}  // namespace
