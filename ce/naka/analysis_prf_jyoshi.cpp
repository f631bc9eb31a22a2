// CAnalysis: the repeated-particle check of proof-reading: one case
// particle (の, で, が, を) ending clause after clause, as in
// 東京の会社の部長の息子, is commented on the latest of them once the run
// passes the particle's limit. The pass walks the clauses from the last to
// the first and keeps the run in its state between the calls.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;

// A checked particle: how many clauses in a row may end in it, the
// readings that make it part of another expression when they stand just
// before it (だの, もの; ので, まで, ようで, そうで), and the comment.
struct Jyoshi {
  Literal yomi;
  WORD limit;
  Literal excluded[4];
  int excludedCount;
  const char16_t* message;
};
constexpr Jyoshi JyoshiData[] = {
    {"ﾉ"_yomi, 2, {"ﾀﾞ"_yomi, "ﾓ"_yomi}, 2, u"「の」の連続"},
    {"ﾃﾞ"_yomi, 1, {"ﾉ"_yomi, "ﾏ"_yomi, "ﾖｳ"_yomi, "ｿｳ"_yomi}, 4, u"「で」の連続"},
    {"ｶﾞ"_yomi, 2, {}, 0, u"「が」の連続"},
    {"ｦ"_yomi, 1, {}, 0, u"「を」の連続"},
};
constexpr WORD CHK_JYOSHI_NUM = 4;
static_assert(sizeof JyoshiData / sizeof JyoshiData[0] == CHK_JYOSHI_NUM);
constexpr short kGaIndex = 2;  // the row of が in JyoshiData

bool At(const unsigned char* y, int n, int k, const Literal& r) {
  return y != nullptr && k >= 0 && k + r.n <= n && StartsY(y + k, r.n, r);
}

}  // namespace

short CAnalysis::Chk1Jyoshi(const CBunsetu& clause, short index) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  const int n = clause.GetKanaLen();
  if (w == nullptr || y == nullptr || index < 0 || index >= CHK_JYOSHI_NUM) return 0;
  const Jyoshi& r = JyoshiData[index];
  const bool plainNoun = IsMeishi(clause) && !IsKeishikiMeishi(clause, 1);
  if (index != kGaIndex && !plainNoun) return 0;
  const int fuzo = w->FuzoYomiLen;
  if (fuzo < r.yomi.n) return 0;
  const int from = n - fuzo;  // where the ancillary part starts
  bool gaFirst = false;
  if (index == kGaIndex) {
    // が may also stand first in the ancillary part (がの, がが): a run of
    // が counts both.
    if (plainNoun || (HinsiView(w->HinsiInfo).Form() & 0x10) != 0) gaFirst = At(y, n, from, r.yomi);
    if (fuzo == 2) return gaFirst ? 1 : 0;
  }
  if (!At(y, n, n - r.yomi.n, r.yomi)) return 0;
  for (int k = 0; k < r.excludedCount; ++k) {
    const Literal& ex = r.excluded[k];
    if (fuzo >= r.yomi.n + ex.n && At(y, n, n - r.yomi.n - ex.n, ex)) return 0;
  }
  return index == kGaIndex && gaFirst ? 2 : 1;
}

short CAnalysis::PrfIsJyoshi(const CBunsetu& clause, short, const tag_KEITAISO*) const {
  for (short index = 0; index < CHK_JYOSHI_NUM; ++index) {
    if (Chk1Jyoshi(clause, index) > 0) return index;
  }
  return -1;
}

int CAnalysis::Chk1JyoshiKouseiInfo(const CBunsetu& clause, short value) const {
  const HTBL2* w = clause.GetWordInfo();
  return w != nullptr && PrfNormalWord(w->TangoNo) && value == -4 ? 1 : 0;
}

int CAnalysis::PrfChkJyoshiRenzoku(const CBunsetu& clause, short, const tag_KEITAISO*,
                                   tag_PRF_STATE& state) {
  const HTBL2* w = clause.GetWordInfo();
  if (w == nullptr || m_pEngine == nullptr) return 0;
  const short position = clause.GetCurrentPos();
  if (state.jyoshiCount != 0) {
    if (w->FuzoYomiLen == 0) {
      // A bare noun inside the run (東京の大学病院の) leaves it running.
      if (!(IsMeishi(clause) && !IsKeishikiMeishi(clause, 1))) state.jyoshiCount = 0;
      return 0;
    }
    const short index = static_cast<short>(state.jyoshiIndex);
    if (const short n = Chk1Jyoshi(clause, index); n > 0) {
      state.jyoshiCount += n;
      if ((m_pEngine->GetKouseiJosiType() & (1 << index)) == 0) return 0;
      if (state.jyoshiCount <= JyoshiData[index].limit) return 0;
      const int result =
          PrfSetResult(clause, static_cast<short>(state.jyoshiPos), 0, JyoshiData[index].message);
      state.jyoshiCount = 0;
      return result;
    }
  }
  state.jyoshiCount = 0;
  if (w->FuzoYomiLen == 0) return 0;
  for (short index = 0; index < CHK_JYOSHI_NUM; ++index) {
    if (const short n = Chk1Jyoshi(clause, index); n > 0) {
      state.jyoshiCount = n;
      state.jyoshiIndex = index;
      state.jyoshiPos = position;
      break;
    }
  }
  return 0;
}
