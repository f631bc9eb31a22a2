// An analyser with its work memory for the co-occurrence tests, and the
// pieces they set up: a reading, a pair of clauses (the first side's B
// answer and candidate at slot 0, the second side's row answer and
// candidate after it), and table rows with their notations in the shared
// data area.
#ifndef QUIB_TESTS_CE_NAKA_CAT_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_CAT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_text.h"
#include "ce/naka/cat_mng.h"
#include "kyo_row.h"

namespace cattest {

using quibtest::Yomi;

inline const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.c_str());
}

// One clause of a pair: its reading, stem end and ending end (the reading
// length is the reading's).
struct Clause {
  std::u16string yomi;
  int stem = 0;
  int gobi = 0;
};

class CatTest : public ::testing::Test {
 protected:
  explicit CatTest(CQuibDic* dic = nullptr) : a_(&engine_, nullptr, dic, nullptr) {
    EXPECT_EQ(1, a_.NakaNewMemory());
    a_.NakaInit();
    a_.CatBufInit();
    a_.CatDicProNounImi();
    a_.m_nCatPass = 1;
  }

  void Reading(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    a_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    a_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }

  static void Shape(CKohoCommon& k, int len, int stem, int gobi) {
    k.byState = KHSTATE_CLOSED;
    k.realln = static_cast<BYTE>(len);
    k.byStemEnd = static_cast<BYTE>(stem);
    k.byGobiEnd = static_cast<BYTE>(gobi);
  }

  // The first clause is B answer 0 with candidate 0, the second the row
  // answer of slot 0 (row 0) with candidate row 1; the reading is the two
  // clauses and `rest`. Answers and candidates start alike.
  void Pair(const Clause& x, const Clause& y, const std::u16string& rest = u"") {
    Reading(x.yomi + y.yomi + rest);
    a_.m_nKnblst[0] = 0;
    a_.m_nCatBun = 0;
    a_.m_nSelSlot[0] = 0;
    Shape(a_.m_aAnsB[0], static_cast<int>(x.yomi.size()), x.stem, x.gobi);
    a_.m_aKohoB[0][0] = a_.m_aAnsB[0];
    a_.m_nAnsRow[0] = 0;
    Shape(a_.m_pKhTbl[0], static_cast<int>(y.yomi.size()), y.stem, y.gobi);
    a_.m_pKhTbl[1] = a_.m_pKhTbl[0];
    a_.m_byKohoRow[0][0] = 1;
    CCatMng& m1 = *a_.m_pCatMng1;
    m1.nAnsSet = ANS_B;
    m1.pAns = &a_.m_aAnsB[0];
    m1.pKoho = &a_.m_aKohoB[0][0];
    CCatMng& m2 = *a_.m_pCatMng2;
    m2.nAnsSet = ANS_ROW;
    // A row answer's records are candidate rows, named by KHSUB pointers.
    m2.pAns = reinterpret_cast<KHSUB*>(&a_.m_pKhTbl[0]);
    m2.pKoho = reinterpret_cast<KHSUB*>(&a_.m_pKhTbl[1]);
  }
  static CKohoCommon& Rec(KHSUB* k) { return *reinterpret_cast<CKohoCommon*>(k); }
  CKohoCommon& X() { return Rec(a_.m_pCatMng1->pKoho); }
  CKohoCommon& Y() { return Rec(a_.m_pCatMng2->pKoho); }
  CKohoCommon& A1() { return Rec(a_.m_pCatMng1->pAns); }
  CKohoCommon& A2() { return Rec(a_.m_pCatMng2->pAns); }

  // A dictionary row `row` of m_pKyoBuf naming a word with the notation,
  // which goes into the data area after what earlier rows used.
  KYO_TBL& Row(short row, const std::u16string& hyoki, DWORD word = 0) {
    return quibtest::PutKyoDicRow(a_, area_, row, hyoki, word);
  }
  // The two rows of the pair under examination.
  void Rows(const std::u16string& first, const std::u16string& second) {
    Row(0, first, 100);
    Row(1, second, 200);
    a_.m_nKyoRow1 = 0;
    a_.m_nKyoRow2 = 1;
  }

  CConvertEngine engine_{nullptr};
  CAnalysis a_;
  std::string yomi_;
  WORD area_ = 2;
};

}  // namespace cattest

#endif  // QUIB_TESTS_CE_NAKA_CAT_FIXTURE_H
