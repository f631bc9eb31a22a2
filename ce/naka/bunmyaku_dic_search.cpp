// CBunmyaku: the dictionary search of the context passes. The condition of
// the analyser's lookup is built by the running pass kind, each hit is
// tested, and the accepted ones become candidates of a clause record.
#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/rep_tables.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

constexpr int kHinLen = 20;             // the condition's bytes
constexpr DWORD kWordIdMask = 0x1FFFF;  // the id of a hit, without its flags
// The grammar styles (colloquial, literary) under which words marked by
// information byte 7 bit 0x80 are candidates.
constexpr short kStyleWords = 0x1000 | 0x2000;
// The clause's first table holds the hits of its search (set once filled).
constexpr WORD kTableFilled = 0x100;

bool Has(BYTE b, BYTE bits) { return (b & bits) != 0; }

}  // namespace

// ---- The lookup condition --------------------------------------------------------

int CBunmyaku::BunDicSetLook(const unsigned char* y, short n, short first) {
  // The reading is copied with a terminator, so n may be at most one less than the buffer;
  // BunDicChkDokuritu later measures the hit by that terminator. The end position is inclusive:
  // first 6 and n 4 give 6 to 9.
  CAnalysis& a = *m_pAnalysis;
  if (y == nullptr || n <= 0 || n > static_cast<short>(sizeof a.m_szLookYomi) - 1) return 0;
  std::memcpy(a.m_szLookYomi, y, n);
  a.m_szLookYomi[n] = 0;
  a.m_nLookStart = first;
  a.m_nLookEnd = static_cast<SHORT>(first + n - 1);
  return 1;
}

// Sets up one search in order: reading, word class, for some passes the notation, and last the
// lookup mode through BunDicSetElse. A 0 means that this pass can't search for the clause, and
// callers then do no lookup.
int CBunmyaku::BunDicSetCondition(const BUN_PAR_INFO* rec) {
  if (m_pAnalysis == nullptr) return 0;
  if (m_nPassKind != kPassDivide && rec != nullptr && rec->nParKind != 1) return 0;
  CAnalysis& a = *m_pAnalysis;
  // Cleared up front so that a pass that sets no notation does not inherit the one of an earlier
  // search.
  a.m_wzHyokiMatch[0] = 0;
  const short from =
      rec != nullptr && rec->nParKind == 1 ? m_pnYomiStop[rec->nParPos] : static_cast<short>(0);
  switch (m_nPassKind) {
    case kPassNormal:
    case kPassParallel:
    case kPassNumeral:
    case kPassEnum:
      if (rec == nullptr || !BunDicSetYomi(rec) || !BunDicSetHinsi(rec)) return 0;
      break;
    case kPassDriver:
    case kPassYogen:
      if (rec == nullptr || rec->pWordInfo == nullptr ||
          !BunDicSetLook(rec->pucParYomi, rec->nStemYomiLen, from))
        return 0;
      BunDicSetHinsi(rec->pWordInfo->HinsiInfo);
      // Must follow BunDicSetHinsi, which clears the condition; this call only adds bits to it.
      // With report 0 it widens the condition instead of returning a code.
      BunDicSetHinsiHosei(rec->pWordInfo->HinsiInfo, rec, 0, nullptr);
      break;
    case kPassAdjuster:
    case kPassRule:
    case kPassAux:
    case kPassFormal:
    case kPassDivide:
    case kPassRule2: {
      const REP_PACK* row = m_pCurRepPack;
      if (row == nullptr || !BunDicSetLook(row->ucCYm, row->nSYmL, from)) return 0;
      // This pass searches by reading and word class alone, which is why BunDicSetElse gives it
      // the lookup mode without notation.
      if (m_nPassKind != kPassRule2) {
        const int units = std::min<int>(row->nSHyL / 2, kHyokiMax + 1);
        if (row->wcSHy == nullptr || units <= 0) return 0;
        std::memcpy(a.m_wzHyokiMatch, row->wcSHy, units * sizeof(WCHAR));
        a.m_wzHyokiMatch[units] = 0;
      }
      BunDicSetHinsi(row->bySHn);
      break;
    }
    case kPassHinsi:
      if (rec == nullptr || !BunDicSetLook(rec->pucParYomi, rec->nStemYomiLen, from)) return 0;
      BunDicSetHinsi(m_byHinRepType);
      break;
    case kPassKeepStem: {
      KUGIRIMAE_INFO* kept = m_pKugirimaeInfo;
      if (kept == nullptr ||
          kept->nStemYomiLen > static_cast<short>(sizeof kept->aucYomi) - 1 ||
          !BunDicSetLook(kept->aucYomi, kept->nStemYomiLen, from))
        return 0;
      // nStemHyokiLen is in bytes, so 6 means three characters. An empty notation is refused,
      // since the lookup mode of this pass compares it.
      const int units = std::min<int>(kept->nStemHyokiLen / 2, kHyokiMax);
      if (units <= 0) return 0;
      std::memcpy(a.m_wzHyokiMatch, kept->awzStemHyoki, units * sizeof(WCHAR));
      a.m_wzHyokiMatch[units] = 0;
      BYTE* saved = kept->SaveWordInfo.HinsiInfo;
      BunDicSetHinsi(saved);
      // A stem kept as a sahen noun may turn up as a sahen verb and the reverse, so either one
      // opens both classes.
      if (Has(saved[13], 0x40) || Has(saved[15], 0x20)) {
        HinsiView(a.m_byKkrHin).NounClass() |= hinbit::kSahenNoun;
        HinsiView(a.m_byKkrHin).VerbClass() |= hinbit::kSahenVerb;
      }
      break;
    }
    default:
      return 0;
  }
  return BunDicSetElse(rec) != 0 ? 1 : 0;
}

// Looks up the stem, stretched or shortened by nStemDifLen in search mode 512. With first 10, a
// stem of 4 and a difference of 2, last is 15 and six bytes are searched; a clause reading of only
// 5 bytes ends at 14, so that is refused.
int CBunmyaku::BunDicSetYomi(const BUN_PAR_INFO* rec) {
  if (rec == nullptr || rec->pucParYomi == nullptr) return 0;
  const short first = m_pnYomiStop[rec->nParPos];
  short last = static_cast<short>(first + rec->nStemYomiLen - 1);
  if (rec->nSearchMode == 512) last = static_cast<short>(last + rec->nStemDifLen);
  if (last < first || last >= first + rec->nParYomiLen) return 0;
  return BunDicSetLook(rec->pucParYomi, static_cast<short>(last - first + 1), first);
}

// Takes over the classes of a given word. The row bytes 17 and 18 are copied only when byte 15 has
// 0x80, and otherwise stay zero from the clearing.
int CBunmyaku::BunDicSetHinsi(unsigned char* info) {
  BYTE* cond = ClearCondition();
  for (int b = 12; b <= 16; ++b) cond[b] = info[b];
  if (Has(info[15], 0x80)) {
    cond[17] = info[17];
    cond[18] = info[18];
  }
  return 1;
}

// Builds the condition from a user word class number. The values 253 to 255 have a special meaning
// only in kPassHinsi; elsewhere they go to CatChkUsrHin like other numbers.
int CBunmyaku::BunDicSetHinsi(unsigned char userHinsi) {
  BYTE* cond = ClearCondition();
  if (m_nPassKind == kPassHinsi && userHinsi == 255) {
    CAnalysis::CatChkUsrHin(cond, 26);
    cond[17] |= 0x88;
    cond[18] |= 0x98;
  } else if (m_nPassKind == kPassHinsi && userHinsi == 253) {
    // A godan verb of 行く's row alone.
    CAnalysis::CatChkUsrHin(cond, 23);
    cond[17] = 0;
    cond[18] = 0x10;
  } else if (m_nPassKind == kPassHinsi && userHinsi == 254) {
    cond[13] = 0xFF;
    cond[14] = 0xF8;
  } else {
    CAnalysis::CatChkUsrHin(cond, userHinsi);
    // A nonzero row replaces both row bytes, narrowing the search to that row; 0 leaves what
    // CatChkUsrHin has set.
    const BYTE row = m_nPassKind == kPassAux && m_pCurRepPack != nullptr
                         ? RepAuxRowBit18(m_pCurRepPack->wType)
                         : 0;
    if (row != 0) {
      cond[17] = 0;
      cond[18] = row;
    }
  }
  // A noun may be found as a sahen noun and the reverse.
  if (m_nPassKind != kPassHinsi && Has(cond[13], 0xC0)) cond[13] |= 0xC0;
  return 1;
}

// The returned pointer is the analyser's own condition, so what the overloads write through it
// takes effect at once. Clearing the class bytes here too keeps a numeral search from leaking into
// the next one.
BYTE* CBunmyaku::ClearCondition() {
  std::memset(m_byKkrCls, 0, sizeof m_byKkrCls);
  std::memset(m_pAnalysis->m_byKkrHin, 0, kHinLen);
  return m_pAnalysis->m_byKkrHin;
}

// The first rule that fits decides, so the order matters: narrow classes of the word itself come
// first, then pairs with the clause before or after, and last a broad condition. Moving a general
// rule up would hide the ones below it.
int CBunmyaku::BunDicSetHinsi(const BUN_PAR_INFO* rec) {
  BYTE* cond = ClearCondition();
  if (rec == nullptr || rec->pWordInfo == nullptr) return 0;
  const BYTE* c = rec->pWordInfo->HinsiInfo;
  const BUN_PAR_INFO* before = BunGetPrevParInfo(rec);
  const BUN_PAR_INFO* after = BunGetNextParInfo(rec);
  const BYTE* b = before != nullptr && before->pWordInfo != nullptr ? before->pWordInfo->HinsiInfo
                                                                    : nullptr;
  const BYTE* a = after != nullptr && after->pWordInfo != nullptr ? after->pWordInfo->HinsiInfo
                                                                  : nullptr;
  if (Has(c[15], 0x20) && !Has(c[13], 0x40)) {
    cond[15] = 0x20;
    return 1;
  }
  if (Has(c[15], 0x10)) {
    cond[15] = 0x10;
    return 1;
  }
  // A word that carries this homonym mark is not held to its own class and goes on to the rules
  // below; the test of 0x10 further down works the same way with the 21 mark.
  if (Has(c[14], 0x80) && !HAS_HOMO1_22(rec->pWordInfo->BunData)) {
    cond[14] = 0x80;
    return 1;
  }
  if (b != nullptr) {
    // The clause before must have no ancillary reading, so that the two words stand directly
    // together.
    if (Has(b[13], 0xC0) && before->nFuzoYomiLen == 0 && Has(c[13], 0x08)) {
      // とう after a noun is left as the clause shows it.
      if (rec->nStemYomiLen == 2 && rec->pucParYomi[0] == yomi::kTo &&
          rec->pucParYomi[1] == yomi::kU)
        return 0;
      cond[13] = 0x08;
      return 1;
    }
    // The pair 0x20 then 0x04 in byte 13 is tested from both sides: here the clause is the second
    // half, and in the block for the clause after it is the first.
    if (Has(b[13], 0x20) && Has(c[13], 0x04)) {
      cond[13] = 0x04;
      return 1;
    }
  }
  if (a != nullptr) {
    if (Has(c[13], 0x20) && Has(a[13], 0x04)) {
      cond[13] = 0x20;
      return 1;
    }
    // The condition itself stays all zero on this way; BunDicGet hands the two class bytes to the
    // analyser.
    if (Has(c[13], 0x20) && after->pWordInfo->Settogo > 15) {
      // A numeral before a counter word: only the class bytes in front of
      // the condition say what is looked for.
      m_byKkrCls[0] = static_cast<BYTE>(c[14] & 0x02);
      m_byKkrCls[1] = static_cast<BYTE>(c[15] & 0x30);
      return 1;
    }
  }
  if (Has(c[14], 0x10) && !HAS_HOMO1_21(rec->pWordInfo->BunData)) {
    cond[14] = 0x10;
    return 1;
  }
  if (a != nullptr) {
    // BunDicPushJikoho masks this bit out of the ids it stores, so a clause whose word was
    // exchanged for such a candidate no longer takes this rule.
    if ((rec->pWordInfo->TangoNo & 0x10000000) && Has(a[13], 0x20)) {
      cond[13] = 0x01;
      return 1;
    }
    if (Has(c[13], 0x02) && rec->nFuzoYomiLen == 0 && Has(a[13], 0xC0)) {
      cond[13] = 0x02;
      return 1;
    }
  }
  if (m_nPassKind == kPassEnum && Has(c[15], 0x02)) {
    cond[15] = 0x02;
    return 1;
  }
  // Nothing narrower applied, so most classes of bytes 12 to 14 are open, while bytes 15 to 18
  // stay zero.
  cond[12] = 0xFE;
  cond[13] = 0xEC;
  cond[14] = 0xD8;
  cond[15] = 0;
  return 1;
}

// Returns 0 when there is no such byte, which callers can compare without a length test of their
// own. A k past the clause is answered from the following text, except for records of kind 3.
BYTE CBunmyaku::BunFuzoAt(const BUN_PAR_INFO* rec, short k) const {
  if (rec->pucFuzoYomi == nullptr || k < 0) return 0;
  if (k < rec->nFuzoYomiLen) return rec->pucFuzoYomi[k];
  // Past the clause: the reading of the clauses after it, up to the end
  // of the conversion's reading.
  if (rec->nParKind == 3 || m_pnParNum == nullptr) return 0;
  const int last = m_nTopPar + *m_pnParNum - 1;
  if (last < 0) return 0;
  // The offset in the conversion's reading: an ancillary reading at 8 and k = 2 give 10, which
  // counts only if the last clause ends after 10.
  const long at = static_cast<long>(rec->pucFuzoYomi + k - m_pucYomi);
  return at < BunGetParYomiEnd(static_cast<short>(last)) ? rec->pucFuzoYomi[k] : 0;
}

// Widens a word class where the bytes at the end of the stem fit several conjugations. At most one
// rule applies, as the later blocks are skipped once one has. With report nonzero the rule's code
// is returned and the condition stays untouched; otherwise the bits are added to the condition and
// the result is 0.
BYTE CBunmyaku::BunDicSetHinsiHosei(unsigned char* vec, const BUN_PAR_INFO* rec, int report,
                                    unsigned char* kind) {
  using namespace yomi;
  if (vec == nullptr || rec == nullptr || rec->pWordInfo == nullptr || m_pAnalysis == nullptr)
    return 0;
  const int e = rec->pWordInfo->EnchoLen;
  const short n = rec->nFuzoYomiLen;
  const BYTE a0 = BunFuzoAt(rec, 0), a1 = BunFuzoAt(rec, 1), a2 = BunFuzoAt(rec, 2);
  // The stem reading when it is one byte.
  const BYTE s = rec->nStemYomiLen == 1 && rec->pucParYomi != nullptr ? rec->pucParYomi[0] : 0;
  // The classes tested come from vec, which a caller may choose apart from the word of rec; ending
  // length and form come from the record.
  const CHinsiConstView pos(vec);
  const BYTE p15 = pos.VerbClass(), p17 = pos.Row1(), p18 = pos.Row2();
  const bool godan = Has(p15, hinbit::kGodan);
  BYTE add15 = 0, add17 = 0, add18 = 0, code = 0, k = 0;
  bool applies = false;
  auto rule = [&](BYTE b15, BYTE b17, BYTE b18, BYTE c) {
    add15 = b15;
    add17 = b17;
    add18 = b18;
    code = c;
    applies = true;
  };
  if (e == 1) {
    if (a0 == kSmallTu) {
      // Row bit 0x10 of byte 18 counts only with the stem い, as in いって. There the rule adds 0x88
      // to byte 17 and 0x90 to byte 18; for other stems byte 18 gets just 0x80.
      const bool fits = godan && (Has(p17, 0x80) || Has(p17, 0x08) || Has(p18, 0x80) ||
                                  (Has(p18, 0x10) && s == kI));
      // Leaves at once, so no later rule is tried for a small っ that does not fit.
      if (!fits) return 0;
      rule(0, 0x88, static_cast<BYTE>(0x80 | (s == kI ? 0x10 : 0)), 0x42);
    } else if (a0 == kI && s == kKo && ((godan && Has(p18, 0x10)) || Has(p15, 0x04))) {
      rule(0x84, 0, 0x20, godan && Has(p18, 0x10) ? 0x40 : 0x04);
    } else if (a0 == kSi && ((godan && Has(p17, 0x10)) || Has(p15, 0x20))) {
      rule(0xA0, 0x10, 0, godan && Has(p17, 0x10) ? 0xC0 : (n > 1 && a1 == kTe ? 0x42 : 0x40));
    }
  }
  if (!applies && e >= 1 && a0 == kSe) {
    // せ is taken only when よ follows. With a one-byte ending the よ must lie inside the clause,
    // while with an ending of two it may be read through BunFuzoAt.
    if (!(n > 1 || e == 2) || a1 != kYo) return 0;
    if (godan && Has(p17, 0x10)) {
      rule(0xA0, 0x10, 0, 0x0C);
      // kind tells the two cases apart for a reporting caller: 1 when the word was godan, 2 when
      // it had bit 0x20. Other rules leave *kind as it was.
      k = 1;
    } else if (Has(p15, 0x20)) {
      rule(0xA0, 0x10, 0, 0x04);
      k = 2;
    }
  }
  if (!applies && e == 1) {
    // The stems す and く are tried before the general る rule because they open different bits of
    // byte 15, 0x08 and 0x04 instead of 0x40.
    const bool ra = godan && Has(p18, 0x80);
    if (a0 == kRu && s == kSu && (ra || Has(p15, 0x08))) {
      rule(0x88, 0, 0x80, 0x30);
    } else if (a0 == kRu && s == kKu && (ra || Has(p15, 0x04))) {
      rule(0x84, 0, 0x80, 0x30);
    } else if (a0 == kRu && (ra || Has(p15, 0x40))) {
      rule(0xC0, 0, 0x80, 0x30);
    } else if (a0 == kRe) {
      if (n <= 2) return 0;
      // The voiced ば is spelled as two bytes, は and the dakuten, so れば needs three bytes and a
      // shorter ancillary reading has already left.
      if (a1 == kHa && a2 == kDakuten) {
        if (s == kSu && (ra || Has(p15, 0x08)))
          rule(0x88, 0, 0x80, ra ? 0x0C : 0x08);
        else if (s == kKu && (ra || Has(p15, 0x04)))
          rule(0x84, 0, 0x80, ra ? 0x0C : 0x08);
      }
    }
    if (!applies && a0 == kN && godan && Has(p17, 0x03)) rule(0, 0x03, 0, 0x82);
  }
  if (!applies && e == 0 && s == kKi && Has(HinsiView(rec->pWordInfo->HinsiInfo).Form(), 0x40) &&
      Has(p15, 0x44)) {
    // The bare stem き is widened only when nothing, a lone punctuation mark or a byte た, ち or て
    // follows it.
    const bool tail = n == 0 || (n == 1 && IsPunctuation(a0)) || a0 == kTa || a0 == kTi ||
                      a0 == kTe;
    if (tail) rule(0x44, 0, 0, Has(p15, 0x40) ? 0xC0 : 0x40);
  }
  if (!applies) return 0;
  if (report) {
    if (kind != nullptr && k != 0) *kind = k;
    return code;
  }
  BYTE* cond = m_pAnalysis->m_byKkrHin;
  // Bits are only added, so the word's own class remains searchable.
  cond[15] |= add15;
  cond[17] |= add17;
  cond[18] |= add18;
  return 0;
}

// Chooses how the first lookup runs. The passes with kLookFirstHyoki are those for which
// BunDicSetCondition has filled m_wzHyokiMatch, so a pass added to one switch needs its place in
// the other. Without a record the first clause's is used.
int CBunmyaku::BunDicSetElse(const BUN_PAR_INFO* rec) {
  if (rec == nullptr) rec = m_apParInfo[0];
  CAnalysis& a = *m_pAnalysis;
  if (!a.CatChkLenDicGet()) return 0;
  switch (m_nPassKind) {
    case kPassNormal:
    case kPassParallel:
    case kPassNumeral:
    case kPassDriver:
    case kPassEnum:
    case kPassYogen:
    case kPassRule2:
    case kPassHinsi:
      a.m_nLookMode = CAnalysis::kLookFirst;
      break;
    case kPassAdjuster:
    case kPassRule:
    case kPassAux:
    case kPassFormal:
    case kPassDivide:
    case kPassKeepStem:
      a.m_nLookMode = CAnalysis::kLookFirstHyoki;
      break;
    default:
      return 0;
  }
  a.m_nKinshiFlag = 0;
  a.m_nKkrKind = 0;
  // A word of the numeral class found for a clause word that is no
  // counter itself must be a counter.
  const HTBL2* w = rec != nullptr ? rec->pWordInfo : nullptr;
  // A clause word that is no counter but has Settogo 16 gives 4; Settogo 15, a counter or a
  // missing word gives 12.
  a.m_byKinshiHin =
      w != nullptr && !Has(HinsiView(w->HinsiInfo).NounClass(), hinbit::kCounter) && w->Settogo > 15
          ? 4
          : 12;
  return 1;
}

// ---- Hits --------------------------------------------------------------------------

short CBunmyaku::BunDicGet() {
  // Fetches one hit: 1 is a usable word, 2 the end of the search, 3 a hit to pass over. Callers
  // stop at 2 and must go on after 3, or the remaining words would be lost.
  CAnalysis& a = *m_pAnalysis;
  std::memset(a.m_byWordInfo, 0, sizeof a.m_byWordInfo);
  // The class bytes go with this lookup only: the analyser's own lookups
  // know nothing of them.
  std::memcpy(a.m_byKkrCls, m_byKkrCls, sizeof a.m_byKkrCls);
  const bool found = a.DicGet() == 1;
  // HinMatch runs while the class bytes are still in place; they are cleared only after both
  // calls, whatever the outcome.
  const bool fits = found && a.HinMatch() != -1;
  std::memset(a.m_byKkrCls, 0, sizeof a.m_byKkrCls);
  if (!found) return 2;
  if (!fits) return 3;
  if (!(m_pEngine->ExpressionStyle & kStyleWords) && Has(a.m_byWordInfo[7], 0x80)) return 3;
  return 1;
}

// Words with a bit of 0x7C in byte 14, unless byte 17 has 0x04, must fill the clause alone or be
// followed directly by punctuation. A 4-byte hit in a 5-byte clause passes when byte 4 is a
// punctuation mark, and fails when it is kana.
int CBunmyaku::BunDicChkDokuritu(BUN_PAR_INFO* rec) {
  if (rec == nullptr) return 0;
  const CAnalysis& a = *m_pAnalysis;
  if (!Has(a.m_byWordInfo[14], 0x7C) || Has(a.m_byWordInfo[17], 0x04)) return 1;
  const int hit = static_cast<int>(strnlen(reinterpret_cast<const char*>(a.m_szLookYomi),
                                           sizeof a.m_szLookYomi));
  if (hit == rec->nParYomiLen) return 1;
  return hit < rec->nParYomiLen && rec->pucParYomi != nullptr &&
                 yomi::IsPunctuation(rec->pucParYomi[hit])
             ? 1
             : 0;
}

// Fills the record's first table once and then keeps it. The condition is built on every call, so
// a clause that can't be searched returns 0 even when its table is filled.
int CBunmyaku::BunFillFirstTable(BUN_PAR_INFO* rec, int corrected) {
  if (!BunDicSetCondition(rec)) return 0;
  if (rec->pJikoho == nullptr) {
    rec->pJikoho = new (std::nothrow) JIKOHO_TBL[kJikohoMax]();
    if (rec->pJikoho == nullptr) return 0;
    rec->nJikohoNum = 0;
  }
  if (!(rec->wStockFlags & kTableFilled)) {
    rec->nJikohoNum = 0;
    // Stops at the end of the search or when the table is full; further hits are then dropped.
    while (rec->nJikohoNum < kJikohoMax) {
      const short r = BunDicGet();
      if (r == 2) break;
      if (r == 1) {
        if (corrected) {
          BYTE ending = 0;
          BunPushCorrectedHit(rec, &ending);
        } else if (BunDicChkDokuritu(rec)) {
          BunDicPushJikoho(&rec->pJikoho[rec->nJikohoNum++]);
        }
      }
      // Also set after a rejected hit, as otherwise the same first word would be fetched again
      // without end. The next BunDicSetCondition puts the first mode back.
      m_pAnalysis->m_nLookMode = CAnalysis::kLookNext;
    }
    // Set even when nothing was found, so an empty result is not searched for again.
    rec->wStockFlags = static_cast<WORD>(rec->wStockFlags | kTableFilled);
  }
  return 1;
}

// With fill 0 it stops at the first hit whose field matches, and its index goes to nMatchKoho.
// With fill 1 it gathers hits without testing fields and succeeds if there is at least one. Hits
// gathered before a failed match stay in the table with their count, so they can be tested again
// without a search.
int CBunmyaku::BunRirAruzivDic(BUN_PAR_INFO* rec, JIKOHO_TBL* table, short* count, int fill) {
  if (table == nullptr || count == nullptr || !BunDicSetCondition(rec)) return 0;
  *count = 0;
  CAnalysis& a = *m_pAnalysis;
  for (;;) {
    const short r = BunDicGet();
    if (r == 2) break;
    const BUN_DATA& d = a.m_WordData;
    const int len = std::min<int>(d.DataLen, d.BufSize);
    // By the numbering of HasGroup these bits are the groups of kinds 3 to 5, and bit 0x01 of byte
    // 1 must be set as well. A hit without them is kept only if its byte 13 has 0x20.
    const bool groups = d.pData != nullptr && len > 1 && Has(d.pData[1], 0x01) &&
                        Has(d.pData[0], 0x04 | 0x08 | 0x10);
    if (r == 1 && BunDicChkDokuritu(rec) && (groups || Has(a.m_byWordInfo[13], 0x20))) {
      BunDicPushJikoho(&table[*count]);
      if (fill == 0 && BunDicMatchBunya(table[*count].data)) {
        rec->nMatchKoho = *count;
        ++*count;
        return 1;
      }
      ++*count;
      if (*count >= kJikohoMax) return fill == 1 ? 1 : 0;
    }
    a.m_nLookMode = CAnalysis::kLookNext;
  }
  return fill == 1 && *count > 0 ? 1 : 0;
}

// Tests hits gathered earlier, without the dictionary. The index is stored in the form
// BunDicGetMatchedKoho decodes: entry 2 of the second table becomes 0x4002, of another table just
// 2.
int CBunmyaku::BunRirAruzivBuf(BUN_PAR_INFO* rec, JIKOHO_TBL* table, short count) {
  if (table == nullptr || rec == nullptr) return 0;
  for (short i = 0; i < count && i < kJikohoMax; ++i) {
    if (BunDicMatchBunya(table[i].data)) {
      rec->nMatchKoho = static_cast<short>(i | (table == rec->pJikoho2 ? 0x4000 : 0));
      return 1;
    }
  }
  return 0;
}

// Copies the current hit out of the analyser, whose fields the next lookup reuses. Lengths are
// clamped to the candidate's arrays; the notation is counted in characters there and in bytes
// here, so 3 becomes 6.
void CBunmyaku::BunDicPushJikoho(JIKOHO_TBL* out) {
  const CAnalysis& a = *m_pAnalysis;
  const int units = std::clamp<int>(a.m_nHyokiLen, 0, static_cast<int>(sizeof out->aucHyoki) / 2);
  out->nHyokiLen = static_cast<short>(2 * units);
  std::memcpy(out->aucHyoki, a.m_wzHyoki, 2 * units);
  out->dwWordId = a.m_dwWordInfo & kWordIdMask;
  // Cleared first so that a reused entry keeps no class bytes of an earlier word.
  std::memset(out->aucHinsi, 0, sizeof out->aucHinsi);
  std::memcpy(out->aucHinsi, a.m_byWordInfo, sizeof a.m_byWordInfo);
  out->byHinsiExt = a.m_byHyokiKind;
  const int imi = std::clamp<int>(a.m_nImiCount, 0, static_cast<int>(sizeof out->aucImi));
  std::memset(out->aucImi, 0, sizeof out->aucImi);
  std::memcpy(out->aucImi, a.m_abyImi, imi);
  out->byImiNum = static_cast<BYTE>(imi);
  // The smaller length is taken, as the readers of these records do; without data the entry is
  // emptied, so a reused one does not keep old records.
  const short len = std::min(a.m_WordData.DataLen, a.m_WordData.BufSize);
  if (len > 0 && a.m_WordData.pData != nullptr)
    out->data.SetData(len, a.m_WordData.pData);
  else
    out->data.clear();
}
