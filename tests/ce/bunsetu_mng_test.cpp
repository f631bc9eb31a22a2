/*
 * Drives the clause manager over the sets of tables kept in a conversion engine. The engine owns
 * the buffers and counters and the manager works on them, so a change made through a manager shows
 * in the engine's fields, and a counter altered in the engine can make a manager's reads fail.
 * MakeClause builds clauses whose values follow from their lengths, Clauses reads a set back as
 * text, and Check runs the consistency check after changes. The tables hold clause boundaries, so
 * an insert or a delete has to shift the entries of other clauses as well.
 */
#include "ce/bunsetu_mng.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "reading_text.h"

namespace {

using quibtest::R;
using Kind = BunsetuMng::BNST_KIND;

// A clause whose reading is `reading`, typed as `romaPerKana` keys per
// reading byte, with a notation and its stem length.
BUNSETU MakeClause(const std::u16string& reading, const std::u16string& notation,
                   int romaPerKana = 2, int fuzo = 0, int gokan = -1) {
  BUNSETU c;
  const std::string r = R(reading);
  c.yomiLen = static_cast<short>(r.size());
  std::memcpy(c.yomi, r.data(), r.size());
  for (size_t i = 0; i < r.size(); ++i) {
    c.attr[i] = static_cast<unsigned char>(0x10 + i);
    c.attrExtra[i] = static_cast<unsigned char>(0xE0);
  }
  c.romaLen = static_cast<short>(romaPerKana * r.size());
  for (int i = 0; i < c.romaLen; ++i) c.roma[i] = static_cast<unsigned char>('a' + i % 26);
  // There is one entry more than there are reading bytes, the last being the end of the keys: AB
  // with 2 keys per byte gives 0, 2, 4.
  for (size_t i = 0; i <= r.size(); ++i) c.romaPos[i] = static_cast<short>(romaPerKana * i);
  c.hyokiLen = static_cast<short>(notation.size());
  std::memcpy(c.hyoki, notation.data(), notation.size() * sizeof(WCHAR));
  c.fuzoLen = static_cast<short>(fuzo);
  // A negative `gokan` makes the whole notation the stem.
  c.gokanHyokiLen = static_cast<short>(gokan < 0 ? notation.size() : gokan);
  c.wordInfo.FuzoYomiLen = static_cast<BYTE>(fuzo);
  // Counts bytes, where gokanHyokiLen counts 16-bit units. The two have to agree, as
  // ChgHyokiWordInfo refuses a pair that does not.
  c.wordInfo.WordHyoLen = static_cast<BYTE>(2 * c.gokanHyokiLen);
  // Derived from both lengths, so clauses of different shape can be told apart: CD with the
  // notation c gives 201. An entry that ended up at the wrong clause then shows.
  c.wordInfo.TangoNo = static_cast<DWORD>(r.size() * 100 + notation.size());
  for (int t = 0; t < BUNSETU::kCat; ++t) c.cat[t] = static_cast<unsigned char>(r.size() + t);
  c.bunGaku = static_cast<short>(7 * r.size());
  for (int t = 0; t < BUNSETU::kGaku; ++t)
    c.gaku[t] = static_cast<unsigned char>(r.size() + 10 * t);
  return c;
}

int Ins(BunsetuMng& m, int n, const BUNSETU& c, short* err) {
  return m.InsBunsetu(static_cast<short>(n), &c, err);
}

class ClauseManager : public ::testing::Test {
 protected:
  // The tables can be used only after AllocateMemory. The member engine_ is built before this body
  // runs, and each test gets a fixture, and so an engine, of its own.
  ClauseManager() { engine_.AllocateMemory(); }

  // The readings and notations of every clause, "reading/notation" each.
  static std::vector<std::string> Clauses(BunsetuMng& m) {
    std::vector<std::string> out;
    short n = 0;
    short err = 0;
    if (!m.GetTotalBunsetuNum(&n, &err)) return {"error " + std::to_string(err)};
    for (short i = 0; i < n; ++i) {
      BUNSETU c;
      // A failed read becomes an entry of its own, so a comparison shows which clause failed and
      // with which code instead of merely coming up one short.
      if (!m.GetBunsetu(i, &c, &err)) {
        out.push_back("error " + std::to_string(err));
        continue;
      }
      std::string notation;
      // Keeps the low 7 bits of a unit, which is enough for the ASCII notations compared here.
      for (int u = 0; u < c.hyokiLen; ++u) notation += static_cast<char>(c.hyoki[u] & 0x7F);
      out.push_back(std::string(reinterpret_cast<char*>(c.yomi), c.yomiLen) + "/" + notation);
    }
    return out;
  }
  static short Check(BunsetuMng& m) {
    // Starting from -1 tells a code that was never written from 0, which means consistent.
    short err = -1;
    m.CheckSeigou(&err);
    return err;
  }

  CConvertEngine engine_{nullptr};
};

TEST_F(ClauseManager, EverySetKeepsClausesInsertedAnywhere) {
  for (Kind kind : {BunsetuMng::BNST_MAIN, BunsetuMng::BNST_DEC, BunsetuMng::BNST_KAI}) {
    SCOPED_TRACE(kind);
    BunsetuMng m(&engine_, kind);
    short err = -1;
    // Covers appending and inserting in the middle and at the front: AB, then AB EFG, AB CD EFG
    // and finally Z AB CD EFG.
    ASSERT_EQ(Ins(m, 0, MakeClause(u"AB", u"ab"), &err), 1) << err;
    ASSERT_EQ(Ins(m, 1, MakeClause(u"EFG", u"efg"), &err), 1) << err;
    ASSERT_EQ(Ins(m, 1, MakeClause(u"CD", u"c"), &err), 1) << err;
    ASSERT_EQ(Ins(m, 0, MakeClause(u"Z", u"zz"), &err), 1) << err;
    EXPECT_EQ(Clauses(m), (std::vector<std::string>{"Z/zz", "AB/ab", "CD/c", "EFG/efg"}));
    EXPECT_EQ(Check(m), 0);

    BUNSETU c;
    ASSERT_EQ(m.GetBunsetu(2, &c, &err), 1);
    const BUNSETU expected = MakeClause(u"CD", u"c");
    EXPECT_EQ(c.wordInfo.TangoNo, expected.wordInfo.TangoNo);
    EXPECT_EQ(c.cat[5], expected.cat[5]);
    EXPECT_EQ(std::memcmp(c.attr, expected.attr, 2), 0);
    // BNST_KAI keeps no typed keys, so there is nothing to compare for it.
    if (kind != BunsetuMng::BNST_KAI) {
      EXPECT_EQ(c.romaLen, 4);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(c.roma), 4), "abcd");
      // Positions come back relative to their clause: the keys of CD start behind 6 others, yet
      // its end is 4, not 10.
      EXPECT_EQ(c.romaPos[2], 4);
    }
    // Learning tables exist only in the composition.
    EXPECT_EQ(c.gaku[1], kind == BunsetuMng::BNST_MAIN ? expected.gaku[1] : 0);

    short total = 0;
    // A null buffer asks only for the length. The second number is the clause behind the last one
    // wanted, so 1 and 3 mean AB and CD, 4 bytes together.
    EXPECT_EQ(m.GetYomi(1, 3, nullptr, &total, &err), 1);
    EXPECT_EQ(total, 4);
    if (kind == BunsetuMng::BNST_DEC) {
      EXPECT_EQ(m.GetHyokiDEC(0, 4, nullptr, &total, &err), 1);
      // The notation of the committed part is read through a function of its own. GetHyoki
      // refuses, and the total still has to be the 8 units of zz, ab, c and efg afterwards.
      EXPECT_EQ(m.GetHyoki(0, 4, nullptr, &total, &err), 0);
    } else {
      EXPECT_EQ(m.GetHyoki(0, 4, nullptr, &total, &err), 1);
    }
    EXPECT_EQ(total, 8);

    ASSERT_EQ(m.DelBunsetu(1, &err), 1) << err;
    // With AB gone, EFG has become clause 2, the last one.
    ASSERT_EQ(m.DelBunsetu(2, &err), 1) << err;
    EXPECT_EQ(Clauses(m), (std::vector<std::string>{"Z/zz", "CD/c"}));
    EXPECT_EQ(Check(m), 0);
    ASSERT_EQ(m.DelBunsetu(0, &err), 1);
    ASSERT_EQ(m.DelBunsetu(0, &err), 1);
    EXPECT_EQ(Clauses(m), std::vector<std::string>{});
    EXPECT_EQ(m.DelBunsetu(0, &err), 0);
    EXPECT_EQ(err, BNST_ERR_POSITION);
  }
}

TEST_F(ClauseManager, TheSplitMovesWithInsertsAndDeletesBeforeIt) {
  BunsetuMng m(&engine_, BunsetuMng::BNST_MAIN);
  short err = 0;
  for (const char16_t* r : {u"AA", u"BBB", u"C", u"DD"}) {
    short n = 0;
    m.GetTotalBunsetuNum(&n, &err);
    ASSERT_EQ(Ins(m, n, MakeClause(r, r), &err), 1);
  }
  // Makes C the current clause. Boundaries then count from its start, so AA begins at -5 and C at
  // 0, and the 8 reading bytes split into 5 before it and 3 from there on.
  ASSERT_EQ(m.SetCurrentWord(2, &err), 1);
  short w = 0;
  short stop = 0;
  m.GetCurrentWord(&w, &err);
  EXPECT_EQ(w, 2);
  m.getKanaStopTbl(0, &stop, &err);
  EXPECT_EQ(stop, -5) << "base clauses lie before the current one";
  m.getKanaStopTbl(2, &stop, &err);
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(engine_.PreKanaLen, 5);
  EXPECT_EQ(engine_.CurKanaLen, 3);
  EXPECT_EQ(engine_.PreRomaLen, 10);
  EXPECT_EQ(Check(m), 0);

  // A base clause grows: the base part grows, the current clause stays at 0.
  const BUNSETU longer = MakeClause(u"BBBBB", u"BBBBB");
  ASSERT_EQ(m.SetBunsetu(1, &longer, &err), 1) << err;
  // The base part is now AA with 2 bytes and the longer clause with 5.
  EXPECT_EQ(engine_.PreKanaLen, 7);
  EXPECT_EQ(Check(m), 0);
  ASSERT_EQ(Ins(m, 0, MakeClause(u"X", u"X"), &err), 1);
  m.GetCurrentWord(&w, &err);
  EXPECT_EQ(w, 3) << "the current clause is still C";
  ASSERT_EQ(Ins(m, 3, MakeClause(u"Y", u"Y"), &err), 1);
  m.GetCurrentWord(&w, &err);
  EXPECT_EQ(w, 3) << "a clause inserted at the current one becomes current";
  EXPECT_EQ(Clauses(m),
            (std::vector<std::string>{"X/X", "AA/AA", "BBBBB/BBBBB", "Y/Y", "C/C", "DD/DD"}));
  EXPECT_EQ(Check(m), 0);
  // AA lies before the current clause, so the number of the current one drops from 3 to 2 while Y
  // remains current.
  ASSERT_EQ(m.DelBunsetu(1, &err), 1);
  m.GetCurrentWord(&w, &err);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(Clauses(m), (std::vector<std::string>{"X/X", "BBBBB/BBBBB", "Y/Y", "C/C", "DD/DD"}));
  EXPECT_EQ(Check(m), 0);
  // Five clauses are left, numbered 0 to 4, so 5 is one behind the last.
  EXPECT_EQ(m.SetCurrentWord(5, &err), 0);
  EXPECT_EQ(err, BNST_ERR_POSITION);
}

TEST_F(ClauseManager, RomajiPositionsFarBeforeTheCurrentClauseSurvive) {
  // 280 typed keys before the current clause: their positions go down to
  // -280 and are kept in 12 bits.
  BunsetuMng m(&engine_, BunsetuMng::BNST_MAIN);
  short err = 0;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Ins(m, i, MakeClause(u"A", u"A", 70), &err), 1);
  ASSERT_EQ(Ins(m, 4, MakeClause(u"B", u"B", 20), &err), 1);
  ASSERT_EQ(m.SetCurrentWord(4, &err), 1);
  EXPECT_EQ(engine_.PreRomaLen, 280);
  EXPECT_EQ(Check(m), 0);
  unsigned char roma[301];
  short length = 0;
  short positions[2];
  ASSERT_EQ(m.getRoma(0, roma, sizeof roma, &length, positions, &err), 1) << err;
  EXPECT_EQ(length, 70);
  // In the table this clause starts at -280; getRoma hands the positions back counted from the
  // clause's own start. One reading byte has two of them, its begin and its end.
  EXPECT_EQ(positions[0], 0);
  EXPECT_EQ(positions[1], 70);
  short total = 0;
  ASSERT_EQ(m.GetRoma(0, 5, nullptr, &total, &err), 1);
  EXPECT_EQ(total, 300);
  // With the first clause current nothing lies before it, so the stored positions run from 0 to
  // 300 again. The clauses must read the same after this shift.
  ASSERT_EQ(m.SetCurrentWord(0, &err), 1);
  EXPECT_EQ(Clauses(m), (std::vector<std::string>{"A/A", "A/A", "A/A", "A/A", "B/B"}));
  EXPECT_EQ(Check(m), 0);
}

TEST_F(ClauseManager, LimitsAndRefusals) {
  BunsetuMng m(&engine_, BunsetuMng::BNST_MAIN);
  short err = 0;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Ins(m, static_cast<short>(i), MakeClause(u"A", u"A", 1), &err), 1) << i;
  }
  EXPECT_EQ(Ins(m, 100, MakeClause(u"A", u"A", 1), &err), 0);
  EXPECT_EQ(err, BNST_ERR_LENGTH) << "a 101st clause";
  EXPECT_EQ(Check(m), 0);
  // The last clause goes without moving others.
  ASSERT_EQ(m.DelBunsetu(99, &err), 1);
  short n = 0;
  m.GetTotalBunsetuNum(&n, &err);
  EXPECT_EQ(n, 99);
  EXPECT_EQ(Check(m), 0);

  BunsetuMng kai(&engine_, BunsetuMng::BNST_KAI);
  const BUNSETU long60 = MakeClause(std::u16string(60, u'A'), u"A");
  // Three readings of 60 bytes make 180, and a fourth would need 240. The 99 clauses in the
  // composition take nothing from this, as each set has room of its own.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Ins(kai, 0, long60, &err), 1);
  EXPECT_EQ(Ins(kai, 0, long60, &err), 0);
  EXPECT_EQ(err, BNST_ERR_LENGTH) << "more than 200 reading bytes";

  // The committed part keeps its notation in units, in a 204-byte array:
  // 100 units at most.
  BunsetuMng dec(&engine_, BunsetuMng::BNST_DEC);
  const BUNSETU wide = MakeClause(u"A", std::u16string(60, u'x'), 1);
  ASSERT_EQ(Ins(dec, 0, wide, &err), 1);
  // 60 + 60 units exceed the 100 allowed for the whole set.
  EXPECT_EQ(Ins(dec, 0, wide, &err), 0);
  EXPECT_EQ(err, BNST_ERR_LENGTH);
  EXPECT_EQ(dec.setHyoki(0, std::u16string(101, u'x').c_str(), 101, &err), 0);
  // Replacing a notation is measured by the result: the 60 units already there make way, so 100
  // fit.
  EXPECT_EQ(dec.setHyoki(0, std::u16string(100, u'x').c_str(), 100, &err), 1);

  BUNSETU bad = MakeClause(u"AB", u"ab", 2, 2);
  // The check looks at the clause passed in. The attached part may not take up the whole reading:
  // 2 of 2 bytes fails here, 1 of 2 passes below.
  EXPECT_EQ(m.CheckBunsetuSeigou(&bad, &err), 0);
  EXPECT_EQ(err, BNST_ERR_LENGTH) << "attached as long as the reading";
  bad = MakeClause(u"AB", u"ab", 2, 1, 3);
  // Here the stem would be 3 units long in a notation of 2.
  EXPECT_EQ(m.CheckBunsetuSeigou(&bad, &err), 0);
  const BUNSETU good = MakeClause(u"AB", u"ab", 2, 1);
  EXPECT_EQ(m.CheckBunsetuSeigou(&good, &err), 1);
  EXPECT_EQ(err, 0);

  HTBL2 info;
  // These 2 bytes are one unit, so a stem length of 2 contradicts them and a stem length of 1
  // agrees.
  info.WordHyoLen = 2;
  EXPECT_EQ(m.ChgHyokiWordInfo(0, u"ab", 2, &info, 2, &err), 0);
  EXPECT_EQ(err, BNST_ERR_LENGTH) << "the stem notation length disagrees";
  EXPECT_EQ(m.ChgHyokiWordInfo(0, u"ab", 2, &info, 1, &err), 1);
}

TEST_F(ClauseManager, InconsistentTablesAreFound) {
  BunsetuMng m(&engine_, BunsetuMng::BNST_KAI);
  short err = 0;
  // Three readings of 2 bytes give the boundaries 0, 2, 4 and 6 and a total of 6; the changes
  // below break one of these at a time.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Ins(m, 0, MakeClause(u"AB", u"ab"), &err), 1);
  EXPECT_EQ(Check(m), 0);
  m.setKanaStopTbl(3, 7, &err);
  EXPECT_EQ(Check(m), BNST_ERR_BOUNDARY) << "the total disagrees with the table";
  m.setKanaStopTbl(3, 6, &err);
  // Clause 1 now both begins and ends at 2. The last boundary is back at 6 and matches the total,
  // so the empty clause is the only thing left to report.
  m.setKanaStopTbl(2, 2, &err);
  EXPECT_EQ(Check(m), BNST_ERR_LENGTH) << "a clause without reading";
  BUNSETU c;
  EXPECT_EQ(m.GetBunsetu(1, &c, &err), 0);
  EXPECT_EQ(c.yomiLen, 0) << "cleared on error";
  m.setKanaStopTbl(2, 4, &err);
  EXPECT_EQ(Check(m), 0);
  // The boundaries are sound again. Only the total, now above the 200 bytes a set can hold, makes
  // the read of clause 0 fail.
  engine_.KaiYomiLen = 250;
  EXPECT_EQ(m.GetBunsetu(0, &c, &err), 0) << "counters beyond the buffers are not used";
  EXPECT_EQ(err, BNST_ERR_LENGTH);
}

TEST_F(ClauseManager, MissingTables) {
  // A kind of no set has no tables at all.
  BunsetuMng none(&engine_, static_cast<Kind>(5));
  short err = 0;
  short n = 0;
  BUNSETU c = MakeClause(u"A", u"A");
  unsigned char value = 0;
  EXPECT_EQ(none.GetTotalBunsetuNum(&n, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
  EXPECT_EQ(Ins(none, 0, c, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
  BUNSETU out;
  EXPECT_EQ(none.GetBunsetu(0, &out, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
  EXPECT_EQ(none.CheckSeigou(&err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
  EXPECT_EQ(none.SetCurrentWord(0, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
  EXPECT_EQ(none.getCatTbl(0, 0, &value, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);

  // The committed part has no learning tables: they read as 0.
  BunsetuMng dec(&engine_, BunsetuMng::BNST_DEC);
  ASSERT_EQ(Ins(dec, 0, c, &err), 1);
  // Presetting 9 shows that the call writes a 0 instead of leaving the variable alone.
  value = 9;
  EXPECT_EQ(dec.getGakuTbl(1, 0, &value, &err), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(err, 0);
  short gaku = 9;
  EXPECT_EQ(dec.getBunGakuTbl(0, &gaku, &err), 1);
  EXPECT_EQ(gaku, 0);
  HTBL2 wide;
  // The answer 0 with error 0 means there is no such entry without calling it an error, unlike the
  // learning tables above, which answer 1 and read as 0.
  EXPECT_EQ(dec.getWideTbl(0, &wide, &err), 0);
  EXPECT_EQ(err, 0);
  // Reading a learning table the set lacks works, writing to it does not.
  EXPECT_EQ(dec.setGakuTbl(1, 0, 3, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
  EXPECT_EQ(dec.SetCurrentWord(0, &err), 0) << "no base counters";
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
  BunsetuMng kai(&engine_, BunsetuMng::BNST_KAI);
  unsigned char roma[8];
  // The insert succeeds although `c` carries typed keys; this set has no table for them, so asking
  // for them afterwards fails.
  EXPECT_EQ(Ins(kai, 0, c, &err), 1);
  EXPECT_EQ(kai.getRoma(0, roma, sizeof roma, nullptr, nullptr, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);

  // Before the work buffer exists only the counters do.
  CConvertEngine fresh(nullptr);
  BunsetuMng early(&fresh, BunsetuMng::BNST_MAIN);
  // The number of clauses is one of those counters, so it can be asked for at once, while an
  // insert needs the buffer for its text.
  EXPECT_EQ(early.GetTotalBunsetuNum(&n, &err), 1);
  EXPECT_EQ(Ins(early, 0, c, &err), 0);
  EXPECT_EQ(err, BNST_ERR_NO_TABLE);
}

}  // namespace
