// The resolver's searches: the clause a demonstrative belongs to (the
// noun an adnominal one modifies, the predicate or case pair a nominal one
// depends on), and the antecedent among the clauses decided before, window
// by window: the clauses since the previous comma section, else whole
// sentences, newest first.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/siji.h"
#include "common/hinsi_view.h"

namespace {

// Stem readings never taken as the governing word: a noun of this kind
// (子, 性, 内, 両方, 産, 後, 件, 分, 特性, 一方, 方) says nothing of what the
// demonstrative stands for; after 上げ or 声 the dependency is not the
// demonstrative's.
const char16_t* const kRentaiIgnoreYomi[] = {u"ｺ",    u"ｾｲ",  u"ｳﾁ",  u"ﾘｮｳﾎｳ", u"ｻﾝ", u"ｱﾄ",
                                             u"ｹﾝ",   u"ﾌﾞﾝ", u"ﾄｸｾｲ", u"ｲｯﾎﾟｳ", u"ﾎｳ"};
const char16_t* const kMeisiIgnoreYomi[] = {u"ｱｹﾞ", u"ｺｴ"};

// Half-width katakana as reading codes: U+FF61..U+FF9F are 0xA1..0xDF.
bool SameYomi(const unsigned char* p, int n, const char16_t* w) {
  // The match is exact in length, so a list entry that is only a prefix of the reading fails at
  // the final test. Each character is shifted from the Unicode block to its one-byte code: ｺ is
  // U+FF7A, and 0xFF7A - 0xFF61 + 0xA1 gives 0xBA.
  int i = 0;
  for (; w[i] != 0; ++i) {
    if (i >= n || p == nullptr || w[i] < 0xFF61 || w[i] > 0xFF9F) return false;
    if (p[i] != static_cast<unsigned char>(w[i] - 0xFF61 + 0xA1)) return false;
  }
  return i == n;
}

template <size_t N>
bool InList(const unsigned char* p, int n, const char16_t* const (&list)[N]) {
  for (const char16_t* w : list) {
    if (SameYomi(p, n, w)) return true;
  }
  return false;
}

bool IsFirstKind(BYTE kakari) {
  return kakari == 4 || kakari == 6 || kakari == 16 || kakari == 20 || kakari == 22;
}

}  // namespace

// Tells whether clause g is closed to the demonstrative at d; callers go on only when the result
// is 0. A clause with a state can still be open: if its position bits are just 4 and it directly
// follows d, removing that bit leaves 0. The same holds for bit 8 at distance two. Any other state
// gives 1.
int CSiji::CheckCat(short d, short g) {
  CAgnCat& a = *m_pAgnCat;
  const BYTE s = a.AgnGetCatState(g);
  // A class list's vote for its partner's notation leaves this clause's
  // word open: it only agreed with the word shown, and must not keep the
  // word the user committed before from it.
  if (s & kCatStateClassEvidence) return 0;
  const BYTE c = s != 0 ? a.AgnGetCatPos(g) : 0;
  if (g - d == 1 && (c & 4)) return c & ~4;
  if (g - d == 2 && (c & 8)) return c & ~8;
  return s != 0 ? 1 : 0;
}

// The governing clause's reading, and the length of its stem for the
// candidate k.
void CSiji::SetUke(short g) {
  m_sUkePos = g;
  const CPUChar r = GetKanaString(g);
  m_pucUkeYomi = r.pData;
  m_sUkeYomiLen = r.nLen;
}

// Candidates of one clause may differ in ancillary length, so the stem is worked out anew for each
// k. A missing word or the length 0xFF means no split is known and the whole reading counts as
// stem.
short CSiji::UkeStemLen(short k) {
  const HTBL2* w = GetWordInfo(m_sUkePos, k);
  if (w == nullptr || w->FuzoYomiLen == 0xFF) return m_sUkeYomiLen;
  return static_cast<short>(std::max<int>(0, m_sUkeYomiLen - w->FuzoYomiLen));
}

// Walks forward from the demonstrative and tries each clause it may modify, until one of them
// yields an antecedent. Returning 0 ends the walk for good, while continue only passes over the
// clause at j.
int CSiji::RentaiMain(short d) {
  CAgnCat& a = *m_pAgnCat;
  m_sSkip1 = m_sSkip2 = 0;
  const short end = std::min<short>(a.m_sLocalEnd, static_cast<short>(CAgnCat::kBunInfo - 1));
  for (short j = static_cast<short>(d + 1); j <= end; ++j) {
    const CPUChar r = GetKanaString(j);
    if (r.nLen > 0 && (r.pData[0] == ']' || r.pData[0] == 0xA3 || r.pData[0] == '"')) return 0;
    // The clause just left behind is tallied before j is tried, so the clause right after d is
    // reached without any test of this kind.
    if (j - d > 1) {
      const short between = static_cast<short>(j - 1);
      const HTBL2* w = GetWordInfo(between, 0);
      if (w == nullptr) return 0;
      const bool noAncillary = w->FuzoYomiLen == 0 || w->FuzoYomiLen == 0xFF;
      if (IsFirstKind(w->Kakari) || (w->Kakari == 2 && noAncillary)) {
        ++m_sSkip1;
      } else if (w->Kakari == 8) {
        ++m_sSkip2;
      } else {
        return 0;
      }
      // Either one clause of kind 8 or up to two of the other kind may stand between, never a
      // mixture. The farthest clause that can be tried is therefore d + 3.
      if (m_sSkip2 > 1 || m_sSkip1 > 2 || (m_sSkip1 > 0 && m_sSkip2 > 0)) return 0;
    }
    // Clauses before m_sCnvTop are never taken as the governing one. They are passed over, unless
    // a state with bit 0x10 ends the search.
    if (j < a.m_sCnvTop) {
      if (a.AgnGetCatState(j) != 0 && (a.AgnGetCatPos(j) & 0x10)) return 0;
      continue;
    }
    if (CheckCat(d, j) != 0) continue;
    SetUke(j);
    if (InList(m_pucUkeYomi, UkeStemLen(0), kRentaiIgnoreYomi)) continue;
    const BYTE kakari = a.m_aBunInfo[d].byKakari;
    const BYTE uke = a.m_aBunInfo[j].byUke;
    // The bits are set only while the search runs. Both bytes must be put back before the result
    // is looked at, since a failed try moves on to the next j and a successful one returns.
    a.m_aBunInfo[d].byKakari |= 0xC0;
    a.m_aBunInfo[j].byUke |= 0xCC;
    const int found = SetSenkousiAreaForRentaiKeitai();
    a.m_aBunInfo[d].byKakari = kakari;
    a.m_aBunInfo[j].byUke = uke;
    if (found) return 1;
  }
  return 0;
}

// Runs two searches, one for a governing predicate and one for a case pair, and succeeds if either
// does. The Get functions set m_sRelation, which the matching step reads to choose its
// preparation, so each must run directly before its own search.
int CSiji::MeisiMain(short d) {
  CAgnCat& a = *m_pAgnCat;
  m_sRelation = 0;
  if (a.AgnSetYogenPos(&a.m_sYogen1, &a.m_sYogen2, a.m_sLocalTop, a.m_sLocalEnd) != 1) return 0;
  int found = 0;
  const short g = GetKkrSyoForMeisiKeitai(d);
  if (g != -1 && CheckCat(d, g) == 0) {
    SetUke(g);
    if (!InList(m_pucUkeYomi, UkeStemLen(0), kMeisiIgnoreYomi) && SetSenkousiAreaForMeisiKeitai()) found = 1;
  }
  const short y = GetKakuSyoForMeisiKeitai(d);
  if (y != -1) {
    SetUke(y);
    if (!InList(m_pucUkeYomi, UkeStemLen(0), kMeisiIgnoreYomi) && SetSenkousiAreaForMeisiKeitai()) found = 1;
  }
  return found;
}

short CSiji::GetKkrSyoForMeisiKeitai(short d) {
  CAgnCat& a = *m_pAgnCat;
  const short e = a.m_sYogen2 != -1 ? a.m_sYogen2 : a.m_sYogen1;
  if (!(a.m_aBunInfo[d].byKakari & 0x44)) return -1;
  // The word just before the last predicate can rule the dependency out, either as a counter or by
  // one of two meaning codes.
  if (e > 0) {
    const HTBL2* w = GetWordInfo(static_cast<short>(e - 1), 0);
    if (w == nullptr || (HinsiView(w->HinsiInfo).NounClass() & hinbit::kCounter)) return -1;
    IMI_INF imi;
    imi.dwLen = std::min<DWORD>(w->TangoFlag, sizeof imi.abyImi);
    std::memcpy(imi.abyImi, w->TangoExt, imi.dwLen);
    // Codes are two bytes, high byte first. Testing k + 1 keeps an odd last byte from being read
    // as half a code: with a length of 5, only the codes at 0 and 2 are read.
    for (DWORD k = 0; k + 1 < imi.dwLen; k += 2) {
      const WORD c = static_cast<WORD>(imi.abyImi[k] << 8 | imi.abyImi[k + 1]);
      if (c == 0xA18F || c == 0xA0D4) return -1;
    }
  }
  // The nearest clause that passes is taken. With no predicate found, e is -1 and the loop does
  // not run.
  for (short i = static_cast<short>(d + 1); i <= e && i < CAgnCat::kBunInfo; ++i) {
    if (i >= a.m_sCnvTop && (a.m_aBunInfo[i].byUke & 0xCC) && CheckKkrSyoForMeisiKeitai(d, i)) {
      m_sRelation = kRelationKakari;
      return i;
    }
  }
  return -1;
}

// All the conditions must hold together. A demonstrative with particle bit 0x00400000 is further
// limited to the two predicate positions found by AgnSetYogenPos.
int CSiji::CheckKkrSyoForMeisiKeitai(short d, short g) {
  CAgnCat& a = *m_pAgnCat;
  const DWORD josi = a.m_aBunInfo[d].ulJosi;
  return a.AgnChkKkrJosi(static_cast<short>(d + 1), static_cast<short>(g - 1), josi & 0xFF600000) == 1 &&
                 a.AgnChkDosiNotRentai(d, g) == 1 && a.AgnChkNextWord(d, g) == 1 &&
                 (!(josi & 0x00400000) || g == a.m_sYogen1 || g == a.m_sYogen2)
             ? 1
             : 0;
}

// Looks back from the first predicate for the two nearest clauses with case bits, B the nearer and
// A the farther; d has to be one of them. With the predicate at 3 and marked clauses at 1 and 2, B
// is 2 and A is 1: d = 1 gives kRelationCaseX with partner 2, d = 2 gives kRelationCaseY with
// partner 1.
short CSiji::GetKakuSyoForMeisiKeitai(short d) {
  CAgnCat& a = *m_pAgnCat;
  const short y = a.m_sYogen1;
  if (y < 0 || y >= CAgnCat::kBunInfo || !(a.m_aBunInfo[y].byUke & 0x88) || y - a.m_sLocalTop < 2) return -1;
  short B = -1, A = -1;
  for (short i = static_cast<short>(y - 1); i >= a.m_sLocalTop && i >= 0; --i) {
    if (!(a.m_aBunInfo[i].byKakari & 0x88)) continue;
    if (B == -1) {
      B = i;
      if (B == a.m_sLocalTop) return -1;
    } else {
      A = i;
      break;
    }
  }
  if (A != -1 && A == d) {
    m_sRelation = kRelationCaseX;
    m_sPairPos = B;
    return y;
  }
  if (B != -1 && A != -1 && B == d) {
    m_sRelation = kRelationCaseY;
    m_sPairPos = A;
    return y;
  }
  return -1;
}

int CSiji::SetSenkousiArea(bool rentai) {
  const short T = m_Ring.m_sTail;
  const short k = GetNumOfToten(m_sSijiPos);
  if (k > 0) {
    // Counts the clauses from the section's start up to the demonstrative. With k = 2, a first
    // comma position of 3 and the demonstrative at 8, c is 4, for clauses 4 to 7.
    const int c = k == 1 ? m_sSijiPos - m_pAgnCat->m_sScopeTop : m_sSijiPos - m_asTotenPos[k - 2] - 1;
    if (c >= CRingShort::m_sMod) return 0;
    if (c > 2) {
      // The window is the last c slots before the tail. Adding m_sMod first keeps the value from
      // going negative: T = 1 and c = 4 start at m_sMod - 3 and wrap round.
      const CRingShort from{static_cast<short>((CRingShort::m_sMod + T - c) % CRingShort::m_sMod)};
      const CRingShort to{T};
      return rentai ? MatchSenkousiForRentaiKeitai(from, to, 0) : MatchSenkousiForMeisiKeitai(from, to, 0);
    }
  }
  // Without a usable comma section the search goes back sentence by sentence, each window ending
  // where the newer one began. It stops at the oldest stored clause or once a sentence lies more
  // than this many back.
  const short farthest = rentai ? 4 : 2;
  CRingShort to{T};
  for (int guard = 0; guard < CRingShort::m_sMod; ++guard) {
    const CRingShort from = m_Ring.GetBunTou(to);
    if (from.m_s == to.m_s) return 0;
    const short n = m_Ring.GetBunCount(from);
    if (n > farthest) return 0;
    if (rentai ? MatchSenkousiForRentaiKeitai(from, to, n) : MatchSenkousiForMeisiKeitai(from, to, n)) return 1;
    to = from;
  }
  return 0;
}

int CSiji::SetSenkousiAreaForRentaiKeitai() { return SetSenkousiArea(true); }
int CSiji::SetSenkousiAreaForMeisiKeitai() { return SetSenkousiArea(false); }

int CSiji::MatchSenkousiForRentaiKeitai(const CRingShort& from, const CRingShort& to, short n) {
  CAgnCat& a = *m_pAgnCat;
  // The order is copied: the tests below may walk the ring again.
  short order[CRingShort::m_sMod];
  std::memcpy(order, m_Ring.SetSenkousiOrder(from, to, 0), sizeof order);
  const auto at = [&](short e) { return CRingShort{static_cast<short>((from.m_s + e) % CRingShort::m_sMod)}; };
  for (short k = 0; k < 2; ++k) {
    m_sKohoNo = k;
    const HTBL2* w = GetWordInfo(m_sUkePos, k);
    if (w == nullptr || w->FuzoYomiLen == 0xFF || HinsiView(w->HinsiInfo).NounClass() == 0) continue;
    BYTE pos[HINSI_TBL_SIZE];
    std::memcpy(pos, w->HinsiInfo, sizeof pos);
    CPUChar ukeStem;
    ukeStem.Set(m_pucUkeYomi, UkeStemLen(k));
    const SHORT t = m_sSijiType;
    // Each kind of match runs over the whole window before the next kind starts, so a complete
    // match on a clause late in the order beats a broader one on an earlier clause. This kind
    // needs no preparation by the analyser object and therefore comes before AgnKkrMatInit.
    if ((t & kTypeComplete) && n <= 4) {
      for (int i = 0; order[i] != -1; ++i) {
        if (CatKanzenIcchi(at(order[i]), ukeStem, pos)) return 1;
      }
    }
    if (!a.AgnKkrMatInit(m_sSijiPos, m_sUkePos)) continue;
    a.m_sUkeMode = k == 1 ? 2 : 1;
    a.m_sUke = m_sUkePos;
    if (a.AgnKkrGetUke() != 1) continue;
    if ((t & kTypeBroader) && n <= 3 && !(pos[10] & 0x10)) {
      for (int i = 0; order[i] != -1; ++i) {
        if (CatJouigoKaigo(at(order[i]), ukeStem, pos)) return 1;
      }
    }
    if ((t & kTypeSubstitute) && n <= 3) {
      m_sRelation = kRelationKakari;
      for (int i = 0; order[i] != -1; ++i) {
        // The farther back the sentence, the stronger the clause ending must be: n = 0 admits
        // classes 0 to 3, while n = 3 admits class 3 alone.
        if (m_Ring.GetSenkousiPoint(at(order[i])) >= n && CatDaikouSiji(at(order[i]))) return 1;
      }
    }
  }
  return 0;
}

int CSiji::MatchSenkousiForMeisiKeitai(const CRingShort& from, const CRingShort& to, short n) {
  CAgnCat& a = *m_pAgnCat;
  short order[CRingShort::m_sMod];
  // A minimum of 1 leaves out class 0 clauses, which the adnominal search does accept.
  std::memcpy(order, m_Ring.SetSenkousiOrder(from, to, 1), sizeof order);
  const auto at = [&](short e) { return CRingShort{static_cast<short>((from.m_s + e) % CRingShort::m_sMod)}; };
  for (short k = 0; k < 2; ++k) {
    m_sKohoNo = k;
    const HTBL2* w = GetWordInfo(m_sUkePos, k);
    if (w == nullptr || w->FuzoYomiLen == 0xFF) continue;
    a.m_sUkeMode = k == 1 ? 2 : 1;
    bool ready = false;
    if (m_sRelation == kRelationKakari) {
      ready = a.AgnKkrMatInit(m_sSijiPos, m_sUkePos) && a.AgnChkRejectReigaiYomi(m_sUkePos, a.m_sUkeMode) == 1 &&
              a.AgnKkrGetUke() == 1;
    } else if (m_sRelation == kRelationCaseX) {
      // The earlier clause of the pair goes first in both case relations, so the demonstrative and
      // its partner change places between the two calls.
      ready = a.AgnKakuMatInit(m_sSijiPos, m_sPairPos, m_sUkePos) && a.AgnKakuGetUke() == 1;
    } else if (m_sRelation == kRelationCaseY) {
      ready = a.AgnKakuMatInit(m_sPairPos, m_sSijiPos, m_sUkePos) && a.AgnKakuGetUke() == 1;
    }
    if (!ready) continue;
    for (int i = 0; order[i] != -1; ++i) {
      if (m_Ring.GetSenkousiPoint(at(order[i])) >= n - 1 && CatDaikouSiji(at(order[i]))) return 1;
    }
  }
  return 0;
}
