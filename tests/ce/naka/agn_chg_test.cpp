// Applying a re-analysis match to the current input: the notation moves,
// the pair pool, the exchange of candidates, the fixed sides, the
// cancelled learned pairs, the case pass's partner notation, and the
// refusals that leave every buffer as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/khsub.h"
#include "ce/naka/kyo_tbl.h"
#include "agn_fixture.h"
#include "kyo_row.h"

namespace ctxtest {
namespace {

// Sets up the analyser as if a match had just been found: three word slots, each reached through
// its own CAT_KH, the first two for the dependent and the governing clause and the third for the
// predicate of the case pass. Both sides may change unless a test says otherwise.
class AgnChgTest : public AgnTest {
 protected:
  AgnChgTest() {
    WorkMemory();
    cancel_ = Entry<FakeCatCancelFn>("FakeCat_Cancel");
    for (CCatTng& t : tngs_) t = CCatTng{};
    for (int i = 0; i < 3; ++i) {
      kh_[i] = CAT_KH{};
      kh_[i].pTng = &tngs_[i];
    }
    analysis_.m_pCatKh1 = &kh_[0];
    analysis_.m_pCatKh2 = &kh_[1];
    // Pass 6 is the dependency pass. A side's mode of 2 lets its word be replaced, while 1 keeps
    // the word as it is.
    analysis_.m_nCatPass = 6;
    analysis_.m_nCatKh1Mode = 2;
    analysis_.m_nCatKh2Mode = 2;
  }
  ~AgnChgTest() override {
    // The fake keeps the cancelled pair outside this object, so it is removed here or the next
    // test would still meet it.
    if (cancel_ != nullptr) cancel_(nullptr, nullptr);
  }

  // A word slot naming `word` with its partner.
  static void Slot(CCatTng& t, const std::u16string& word, const std::u16string& partner, DWORD id = 900) {
    // The terminating zero is copied along, as no length is stored with either word.
    std::memcpy(t.tango.wzHyoki, word.c_str(), (word.size() + 1) * sizeof(WCHAR));
    std::memcpy(t.wzHyoki2, partner.c_str(), (partner.size() + 1) * sizeof(WCHAR));
    t.tango.dwInfo = id;
    t.abyHin[13] = 0x40;
  }

  // An answer record of clause i (reading end and stem end).
  KHSUB Record(short i, int stem) {
    KHSUB k{};
    unsigned char* r = nullptr;
    // The call is made for its length; the reading pointer is not used.
    k.realln = static_cast<BYTE>(A().AgnGetKanaString(i, &r));
    k.byStemEnd = static_cast<BYTE>(stem);
    return k;
  }

  // A co-occurrence row of the analyser's table with its notation.
  void KyoRow(short row, const std::u16string& hyoki, DWORD word) {
    quibtest::PutKyoDicRow(analysis_, area_, row, hyoki, word);
  }

  // Everything a change may touch, to compare before and after a refusal.
  std::vector<unsigned char> Snapshot() {
    // A refusal is judged by these bytes alone, so a field that a change starts to write has to be
    // added here too.
    std::vector<unsigned char> s;
    const auto add = [&](const void* p, size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      s.insert(s.end(), b, b + n);
    };
    add(engine_.MentionString, 400);
    add(engine_.MentionStopTbl, 10 * sizeof(short));
    add(&engine_.CurMentionLen, sizeof(short));
    // Both candidate tables are included, which also exposes an exchange of entries made before a
    // refusal.
    for (const HTBL2* table : {engine_.WordInfo, engine_.WideTbl}) {
      for (int i = 0; i < 5; ++i) {
        const HTBL2& w = table[i];
        add(&w.WordHyoLen, 1);
        add(&w.FuzoYomiLen, 1);
        add(&w.TangoNo, sizeof w.TangoNo);
        add(w.HinsiInfo, sizeof w.HinsiInfo);
        add(&w.Route, 1);
      }
    }
    for (const unsigned char* t : {engine_.CatStatetbl, engine_.CatPostbl, engine_.CatOwnptbl,
                                   engine_.CatOthptbl, engine_.CatOwnLentbl, engine_.CatOthLentbl})
      add(t, 5);
    add(engine_.CatValbuf, 200);
    add(A().m_aBunInfo, sizeof A().m_aBunInfo);
    return s;
  }

  FakeCatCancelFn cancel_ = nullptr;
  CCatTng tngs_[3];
  CAT_KH kh_[3];
  WORD area_ = 2;
};

TEST_F(AgnChgTest, ANewNotationMovesTheClausesAfterIt) {
  // The clauses take 2, 4 and 2 bytes and so start at 0, 2 and 6.
  Clauses({{u"ｱ", u"亜"}, {u"ｲ", u"伊伊"}, {u"ｳ", u"宇"}});
  Row();
  const WCHAR four[] = u"井井井井";
  // The length is passed in units and in bytes. With 8 bytes from offset 2, the next clause starts
  // at 10 and the end moves to 12.
  A().AgnChgMention(1, four, 4, 8);
  EXPECT_EQ(u"亜井井井井宇", Notation());
  EXPECT_EQ(12, engine_.CurMentionLen);
  EXPECT_EQ(10, engine_.MentionStopTbl[2]);
  EXPECT_EQ(12, engine_.MentionStopTbl[3]);
  // The last clause: only the end moves.
  const WCHAR two[] = u"鵜鵜";
  A().AgnChgMention(2, two, 2, 4);
  EXPECT_EQ(u"亜井井井井鵜鵜", Notation());
  EXPECT_EQ(10, engine_.MentionStopTbl[2]);
  EXPECT_EQ(14, engine_.MentionStopTbl[3]);
}

TEST_F(AgnChgTest, ALeadingClauseShiftsWhereTheNotationIsWritten) {
  Clauses({{u"ｱ", u"亜"}, {u"ｲ", u"伊"}, {u"ｳ", u"宇"}}, 1);
  Row();
  ASSERT_EQ(1, A().m_sCnvTop);
  CCatTng& t = tngs_[0];
  Slot(t, u"井戸", u"宇");
  // The stem end equals the reading's one byte, so no ancillary part follows the new word.
  KHSUB k = Record(1, 1);
  EXPECT_EQ(1, A().AgnChgKakari(1, 2, nullptr, nullptr, &k, &t, 1));
  EXPECT_EQ(u"亜井戸宇", Notation());
  // Word lengths are in bytes, two units of 2. The distance checked below is the governing
  // position less the dependent one, 2 - 1 = 1.
  EXPECT_EQ(4, engine_.WordInfo[1].WordHyoLen);
  EXPECT_EQ(900u, engine_.WordInfo[1].TangoNo);
  EXPECT_EQ(0x40, engine_.WordInfo[1].HinsiInfo[13]);
  EXPECT_EQ(1, A().m_aBunInfo[1].byKkrDist);
  EXPECT_EQ(1, engine_.CatStatetbl[1]);
}

TEST_F(AgnChgTest, TheAncillaryReadingFollowsTheWordInKana) {
  Clauses({{u"ﾊｼﾃﾞ", u"橋で", 2, 1}, {u"ﾀﾍﾞﾙ", u"食べる"}});
  Row();
  Slot(tngs_[0], u"箸", u"食べる");
  // The reading is 4 bytes and the stem ends at 2, so the bytes from there on, ﾃﾞ, are written
  // after the word as the single kana で. This needs the reading pointer, which is why it is passed
  // here.
  KHSUB k = Record(0, 2);
  unsigned char* r = nullptr;
  A().AgnGetKanaString(0, &r);
  EXPECT_EQ(1, A().AgnChgKakari(0, 1, r, nullptr, &k, &tngs_[0], 1));
  EXPECT_EQ(u"箸で食べる", Notation());
  // The stored length covers the word alone, without the particle.
  EXPECT_EQ(2, engine_.WordInfo[0].WordHyoLen);
}

TEST_F(AgnChgTest, ThePairPoolKeepsEachClausesPairInOrder) {
  Clauses({{u"ｱ", u"亜"}, {u"ｲ", u"伊"}, {u"ｳ", u"宇"}});
  Row();
  Slot(tngs_[0], u"阿", u"井");
  Slot(tngs_[1], u"鵜", u"右");
  Slot(tngs_[2], u"意意", u"烏");
  // Offsets are in bytes. Clause 0's pair takes 2 + 2, so the next pair starts at 4 even though
  // clause 1 has none yet.
  A().AgnChgCat(0, &tngs_[0], 1);
  A().AgnChgCat(2, &tngs_[1], 1);
  EXPECT_EQ(4, engine_.CatOwnptbl[2]) << "after clause 0's pair";
  // A pair for the clause between moves the later one.
  A().AgnChgCat(1, &tngs_[2], 1);
  // The new pair takes 4 + 2 bytes from offset 4, so clause 2's pair moves up by 6, from 4 to 10.
  EXPECT_EQ(4, engine_.CatOwnptbl[1]);
  EXPECT_EQ(8, engine_.CatOthptbl[1]);
  EXPECT_EQ(10, engine_.CatOwnptbl[2]);
  EXPECT_EQ(12, engine_.CatOthptbl[2]);
  const std::u16string pool(reinterpret_cast<const char16_t*>(engine_.CatValbuf), 7);
  EXPECT_EQ(u"阿井意意烏鵜右", pool);
  // A shorter pair for the first clause pulls the others back.
  Slot(tngs_[0], u"阿", u"");
  A().AgnChgCat(0, &tngs_[0], 3);
  EXPECT_EQ(3, engine_.CatStatetbl[0]);
  // Without a partner, clause 0's pair shrinks from 4 bytes to 2 and the later ones move down by
  // 2.
  EXPECT_EQ(2, engine_.CatOwnptbl[1]);
  EXPECT_EQ(8, engine_.CatOwnptbl[2]);
  EXPECT_EQ(u"阿意意烏鵜右", std::u16string(reinterpret_cast<const char16_t*>(engine_.CatValbuf), 6));
}

TEST_F(AgnChgTest, ASecondCandidateIsExchangedBeforeItsNotationIsWritten) {
  Clauses({{u"ﾊｼ", u"橋"}, {u"ﾃﾞ", u"で"}});
  // Distinct word numbers and a route on the second entry show which entry ends up where.
  engine_.WordInfo[0].TangoNo = 11;
  engine_.WideTbl[0].TangoNo = 22;
  engine_.WideTbl[0].Route = 0x40;
  Row();
  Slot(tngs_[0], u"箸", u"で");
  KHSUB k = Record(0, 2);
  // The last argument, 2, picks the second candidate. The entries change places first; were the
  // word written before that, it would land in the entry that is about to become the second one.
  EXPECT_EQ(1, A().AgnChgKakari(0, 1, nullptr, nullptr, &k, &tngs_[0], 2));
  EXPECT_EQ(11u, engine_.WideTbl[0].TangoNo) << "the first candidate is second now";
  EXPECT_EQ(900u, engine_.WordInfo[0].TangoNo);
  EXPECT_EQ(0x40, engine_.WordInfo[0].Route) << "the second candidate's entry took the word";
  EXPECT_EQ(u"箸で", Notation());
}

TEST_F(AgnChgTest, AFixedSideOnlyRecordsItsDistance) {
  Clauses({{u"ﾊｼﾃﾞ", u"橋で", 2, 1}, {u"ｼﾛｲ", u"白い"}, {u"ﾀﾍﾞﾙ", u"食べる"}});
  Row();
  Slot(tngs_[0], u"箸", u"食べる");
  KHSUB k = Record(0, 2);
  // Mode 1 fixes the dependent's word, so the call reports no change but still notes how far away
  // the governing clause is, 2 - 0 = 2.
  analysis_.m_nCatKh1Mode = 1;
  const auto before = Snapshot();
  EXPECT_EQ(0, A().AgnChgKakari(0, 2, nullptr, nullptr, &k, &tngs_[0], 1));
  EXPECT_EQ(2, A().m_aBunInfo[0].byKkrDist);
  // The distance is part of the snapshot, so it is put back to 0 before the comparison.
  A().m_aBunInfo[0].byKkrDist = 0;
  EXPECT_EQ(before, Snapshot()) << "nothing else changed";
  analysis_.m_nCatPass = 7;
  EXPECT_EQ(0, A().AgnChgKakari(0, 2, nullptr, nullptr, &k, &tngs_[0], 1));
  EXPECT_EQ(0, A().m_aBunInfo[0].byKkrDist) << "the distance belongs to the dependency pass";
}

TEST_F(AgnChgTest, ChangesThatDoNotFitAreRefusedWhole) {
  const std::u16string hundred(100, u'山');
  const struct {
    const char* what;
    std::u16string word;
    int stem;          // the record's stem end (the reading is ﾊｼﾃﾞ)
    int poolUsed;      // bytes of the pool a later clause's pair already holds
  } cases[] = {
      {"a clause notation of 101 units", hundred, 2, 0},
      {"a notation total over 199 bytes", std::u16string(99, u'山'), 4, 0},
      {"a pair pool over 199 bytes", u"箸", 4, 192},
  };
  for (const auto& c : cases) {
    Clauses({{u"ﾊｼﾃﾞ", u"橋で", 2, 1}, {u"ﾀﾍﾞﾙ", u"食べる"}});
    // The engine is shared by the rounds, so pair states from an earlier one are cleared first.
    for (int i = 0; i < 5; ++i) engine_.CatStatetbl[i] = 0;
    if (c.poolUsed > 0) {
      engine_.CatStatetbl[1] = 1;
      engine_.CatOwnptbl[1] = 0;
      engine_.CatOwnLentbl[1] = 2;
      engine_.CatOthptbl[1] = 2;
      // The clause's own word takes the first 2 bytes and its partner the other 190.
      engine_.CatOthLentbl[1] = static_cast<unsigned char>(c.poolUsed - 2);
    }
    Row();
    Slot(tngs_[0], c.word, u"食べる");
    KHSUB k = Record(0, c.stem);
    unsigned char* r = nullptr;
    A().AgnGetKanaString(0, &r);
    const auto before = Snapshot();
    // The second candidate is asked for, so the limits must be tested before the entries are
    // exchanged, or the two tables would differ from the snapshot.
    EXPECT_EQ(0, A().AgnChgKakari(0, 1, r, nullptr, &k, &tngs_[0], 2)) << c.what;
    EXPECT_EQ(before, Snapshot()) << c.what;
  }
}

TEST_F(AgnChgTest, ACancelledLearnedPairCountsAsStoredAndOnlyFirst) {
  Clauses({{u"ﾊｼﾃﾞ", u"橋で", 2, 1}, {u"ﾀﾍﾞﾙ", u"食べる"}});
  Row();
  KyoRow(0, u"箸", 100);
  KyoRow(1, u"食べる", 200);
  // The match is a pair of table rows, 箸 and 食べる, and the main routine takes the clauses, their
  // modes and the records from the members set below.
  analysis_.m_nKyoRow1 = 0;
  analysis_.m_nKyoRow2 = 1;
  CAgnCat& a = A();
  a.m_sKakari = 0;
  a.m_sUke = 1;
  a.m_sKakariMode = 1;
  a.m_sUkeMode = 1;
  unsigned char* r = nullptr;
  a.AgnGetKanaString(0, &r);
  a.m_pKakariYomi = r;
  KHSUB k = Record(0, 2), u = Record(1, 3);
  analysis_.m_pCatMng1->pKoho = &k;
  analysis_.m_pCatMng2->pKoho = &u;
  analysis_.m_nCatKh2Mode = 1;  // the governing clause keeps its word
  // The pair is named with the governing word first.
  cancel_(u"食べる", u"箸");
  analysis_.m_nCatMatLevel = 3;
  // A result already present beats a cancelled pair: it is returned as it is and the notation
  // stays.
  analysis_.m_nCatResult = 2;
  EXPECT_EQ(2, a.AgnChgKkrMain()) << "another match came first";
  EXPECT_EQ(u"橋で食べる", Notation());
  analysis_.m_nCatResult = 0;
  // With no earlier result the word is applied, but it counts as 2 instead of the match level 3
  // set above.
  EXPECT_EQ(1, a.AgnChgKkrMain());
  EXPECT_EQ(2, analysis_.m_nCatResult) << "counted as a stored pair";
  EXPECT_EQ(u"箸で食べる", Notation());
  cancel_(nullptr, nullptr);
  analysis_.m_nCatResult = 0;
  // Once the pair is no longer cancelled, the same match gives the full level, 3.
  EXPECT_EQ(1, a.AgnChgKkrMain());
  EXPECT_EQ(3, analysis_.m_nCatResult);
}

TEST_F(AgnChgTest, ThePredicatesPartnerNamesBothCaseWordsLowerFirst) {
  // The rows of the two case words trade places between the rounds while their clauses stay put,
  // so the expected partner, 壁 before 絵, can't depend on the row order.
  for (const bool kabeFirst : {true, false}) {
    Clauses({{u"ｶﾍﾞﾆ", u"壁に", 2, 1}, {u"ｴｦ", u"絵を", 1, 1}, {u"ｶｹﾙ", u"掛ける"}});
    Row();
    area_ = 2;
    KyoRow(0, kabeFirst ? u"壁" : u"絵", 100);
    KyoRow(1, kabeFirst ? u"絵" : u"壁", 101);
    KyoRow(64, u"掛ける", 200);
    analysis_.m_nKyoRow1 = 0;
    analysis_.m_nKyoRow2 = 1;
    CAgnCat& a = A();
    a.m_sKakuTblNo = 64;
    // The partner is written through this CAT_KH into the third word slot, which the check at the
    // end reads.
    a.m_pKakuTng = &kh_[2];
    a.m_sKakuX = 0;
    a.m_sKakuY = 1;
    a.m_sUke = 2;
    KHSUB x = Record(0, 2), y = Record(1, 1), p = Record(2, 3);
    // The main routine reads the records through these pointers, so the local records must outlive
    // the call.
    analysis_.m_pCatMng1->pKoho = &x;
    analysis_.m_pCatMng2->pKoho = &y;
    a.m_pKakuKhsub = &p;
    a.AgnChgKakuMain();
    EXPECT_EQ(u"壁\uFF0B絵", std::u16string(reinterpret_cast<const char16_t*>(tngs_[2].wzHyoki2)))
        << kabeFirst;
  }
}

}  // namespace
}  // namespace ctxtest
