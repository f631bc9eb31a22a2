// CBunmyaku: the numeral-group pass. Numerals that stand together (一、二;
// 第一・第二; 三分の一) are written alike: the pass finds a group that
// ends at the current clause (the numeral, an optional separator clause and
// the numeral before it, each possibly with a counter clause), chooses the
// kind of numeral (kanji, full-width digits, circled numbers ...) and the
// numeral id that the members share, and keeps or exchanges the members'
// candidates to agree.
#include <cstring>

#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"
#include "platform/mstring.h"

namespace {

// BunSetParInfo sets this bit in wParFlags when the stem's reading holds no digit 0 to 9. A member
// that BunNumDecideSuusishu finds without it ends the pass.
constexpr WORD kNoDigit = 0x0002;

// Types of a record.
constexpr BYTE kTypeNumeral = 0x20;
constexpr BYTE kTypeCounter = 0x04;
constexpr BYTE kNumData = 0xC0;  // a word with numeral entries (一回, 二階)
// The sum 0x20 + 0x04, used only for the locals of BunNumChkApplicable: a numeral clause and its
// counter clause taken together. It is not stored as a record's type.
constexpr BYTE kNumeralCounter = 0x24;

// Roles of the clause before a numeral.

// Numeral kinds.
constexpr short kKindKanji = 1;
// BunNumGetSuusishu also returns 3, 4 and 5 for large Roman, small Roman and circled numerals.
// Only 2 and 6 count as digits when BunNumDecideSuusishu weighs open clauses.
constexpr short kKindWide = 2;
constexpr short kKindAscii = 6;

constexpr DWORD kRepSeparator = 0x40000;
// A word whose notation dictates the group's kind.
constexpr DWORD kWordKindFixed = 0x20000000;

// BunSetParInfo succeeds for a position outside the text but leaves the record empty, so a
// non-null pointer alone does not show that there is a clause.
bool Valid(const BUN_PAR_INFO* r) { return r != nullptr && (r->wChkDone & kParValid); }

// k counts UTF-16 units, not bytes. The copy avoids reading a char16_t through a byte pointer that
// may not be aligned; the caller must have checked the length.
char16_t Unit(const unsigned char* hyoki, int k) {
  char16_t u = 0;
  std::memcpy(&u, hyoki + 2 * k, sizeof u);
  return u;
}

bool BeginsWith(const BUN_PAR_INFO* r, const char16_t* text) {
  const int units = r->nParHyokiLen / 2;
  for (int k = 0; text[k] != 0; ++k) {
    if (k >= units || r->pucParHyoki == nullptr || Unit(r->pucParHyoki, k) != text[k]) return false;
  }
  return true;
}

// Whether a word's data holds numeral entries.
bool HasNumEntries(const BUN_DATA& d) {
  // The length is tested before the second byte is read, so data of one byte counts as having no
  // entries.
  return d.pData != nullptr && d.DataLen > 1 && (d.pData[1] & 0x01) && (d.pData[0] & 0x08);
}

// The numeral-class byte marks a counter from 16 up.
bool CounterClass(const HTBL2* w) { return w->Settogo >= 16; }

}  // namespace

// Judges by the first character alone, so 二 and 二十 are both kind 1. The length is in bytes, two to
// a character; 0 means no known numeral.
short CBunmyaku::BunNumGetSuusishu(unsigned char* notation, short bytes) {
  if (notation == nullptr || bytes < 2) return 0;
  char16_t u = Unit(notation, 0);
  // A leading 第 is passed over only when something follows it: 第一 is judged by 一 and gives 1,
  // while 第 alone falls through to 0.
  if (u == u'第' && bytes > 2) u = Unit(notation, 1);
  if (u >= 0xFF10 && u <= 0xFF19) return 2;
  if (u >= 0x2460 && u <= 0x2473) return 5;
  if (u >= 0x2160 && u <= 0x2169) return 3;
  if (u >= 0x2170 && u <= 0x2179) return 4;
  if (u >= u'0' && u <= u'9') return 6;
  switch (u) {
    case u'一': case u'七': case u'万': case u'三': case u'九': case u'二': case u'五':
    case u'何': case u'億': case u'兆': case u'八': case u'六': case u'十': case u'千':
    case u'四': case u'幾': case u'数': case u'百': case u'零': case u'ゼ':
      return kKindKanji;
    default:
      return 0;
  }
}

// Gives the record a type and refreshes the mask, kind and id that go with it. The result is 0 for
// type 0, which leaves the record as it was, and when the word has no readable numeral entry. The
// record must have word info.
int CBunmyaku::BunNumChkElseProp(BUN_PAR_INFO* r, BYTE type) {
  if (type == 0) return 0;
  const HTBL2* w = r->pWordInfo;
  r->byNumType = type;
  // 0xE4 is 0x20 + 0x04 + 0xC0, the bits of the three types, so a class of 0x2B is kept as 0x20.
  // When none of them is set, the numeral-class byte can still mark a counter.
  r->byNumMask = static_cast<BYTE>(HinsiView(w->HinsiInfo).NounClass() & 0xE4);
  if (r->byNumMask == 0 && CounterClass(w)) r->byNumMask = kTypeCounter;
  const short stemKind = BunNumGetSuusishu(r->pucParHyoki, r->nStemHyokiLen);
  switch (type) {
    case kTypeNumeral:
      // The stem's notation counts as a kind only if the present candidate is itself a numeral.
      // Otherwise 0 keeps a chance resemblance, such as a word beginning with 一, from deciding the
      // group.
      r->nNumKind = (r->byNumMask & kTypeNumeral) ? stemKind : 0;
      r->wNumId = 0;
      return 1;
    case kTypeCounter:
    case kNumData: {
      r->nNumKind = type == kNumData && (r->byNumMask & kNumData) ? stemKind : 0;
      short pos = 0;
      BYTE flags = 0;
      return BunDicGetNum(w->BunData, &r->wNumId, &flags, &pos);
    }
    default:
      return 1;
  }
}

// First byNumProp gathers the types the word could serve as, then one type is chosen and stored
// through BunNumChkElseProp, so the call changes the record. BunNumChkApplicable later falls back
// on byNumProp when the chosen type does not suit the group.
BYTE CBunmyaku::BunNumChkHinsi(BUN_PAR_INFO* r) {
  const HTBL2* w = r->pWordInfo;
  if (w == nullptr) return 0;
  const BUN_DATA& d = w->BunData;
  const BYTE b13 = HinsiView(w->HinsiInfo).NounClass();
  const BYTE kakari = w->Kakari;  // info byte 23, the dependency kind
  const bool numEntries = HasNumEntries(d);
  r->byNumProp = 0;
  // An open clause may still change, so the marks of its data suffice. A settled one (kind 2) must
  // also show the type in its present candidate. A committed clause (kind 3) gets no alternatives.
  if (r->nParKind == 1) {
    if (HAS_HOMO1_21(d)) r->byNumProp |= kTypeNumeral;
    if (HAS_HOMO1_22(d)) r->byNumProp |= kNumData;
    if (HAS_HOMO1_43(d)) r->byNumProp |= kTypeCounter;
    // ﾆ and a comma: the numeral 二 read alone.
    const unsigned char* y = r->pucParYomi;
    if (r->nParYomiLen == 2 && y != nullptr && y[0] == 0xC6 && (y[1] == yomi::kTen || y[1] == ','))
      r->byNumProp |= kTypeNumeral;
  } else if (r->nParKind == 2) {
    if (HAS_HOMO1_21(d) && (b13 & kTypeNumeral)) r->byNumProp |= kTypeNumeral;
    if (HAS_HOMO1_22(d) && numEntries) r->byNumProp |= kNumData;
    if (HAS_HOMO1_43(d) && ((b13 & kTypeCounter) || CounterClass(w))) r->byNumProp |= kTypeCounter;
  }
  BYTE type = 0;
  // What the present candidate is comes first, numeral before counter before numeral data. The
  // possible types in byNumProp are asked only when the candidate itself shows none.
  if (kakari == 0x10 || (b13 & kTypeNumeral))
    type = kTypeNumeral;
  else if (HAS_HOMO1_43(d) && (kakari == 0x16 || CounterClass(w) || (b13 & kTypeCounter)))
    type = kTypeCounter;
  else if (HAS_HOMO1_22(d) && numEntries)
    type = kNumData;
  else if (r->byNumProp & kTypeNumeral)
    type = kTypeNumeral;
  else if (r->byNumProp & kTypeCounter)
    type = kTypeCounter;
  else if (r->byNumProp & kNumData)
    type = kNumData;
  return BunNumChkElseProp(r, type) ? type : 0;
}

// Tells how the clause links two numerals. A comma or fraction role means that the clause is
// itself the earlier numeral with something attached; a separator role means a clause of its own,
// with the numeral one further back.
short CBunmyaku::BunNumChkMiddleProp(BUN_PAR_INFO* r) {
  const int a = r->nFuzoYomiLen, b = r->nStemHyokiLen;
  if (a == 1 && r->pucFuzoYomi != nullptr && (r->pucFuzoYomi[0] == yomi::kTen || r->pucFuzoYomi[0] == ','))
    return kRoleComma;
  // Notation lengths are in bytes, so 2 is a single character standing without a particle.
  if (b == 2 && a == 0 && r->pucParHyoki != nullptr) {
    const char16_t u = Unit(r->pucParHyoki, 0);
    if (u == u'・' || u == u'～' || u == u'･') return kRoleSeparator;
  }
  const unsigned char* y = r->pucParYomi;
  if (y != nullptr && r->nParYomiLen == 1 && (y[0] == yomi::kTen || y[0] == ',')) return kRoleSeparator;
  static const unsigned char kBunno[] = {0xCC, 0xDE, 0xDD, 0xC9};  // ﾌﾞﾝﾉ
  // The voiced mark is a byte of its own, so ﾌﾞﾝﾉ takes four. For ｻﾝﾌﾞﾝﾉ, six bytes, the
  // comparison starts at offset 2; the length test keeps that offset from going negative.
  if (y != nullptr && r->nParYomiLen > 3 && std::memcmp(y + r->nParYomiLen - 4, kBunno, 4) == 0)
    return kRoleFraction;
  // または is matched whole (6 bytes) or split into the stem また (4 bytes) and a particle of one
  // reading byte. The next line does the same for 又は with 4 and 2.
  if (((b == 6 && a == 0) || (b == 4 && a == 1)) && BeginsWith(r, u"または")) return kRoleSeparator;
  if (((b == 4 && a == 0) || (b == 2 && a == 1)) && BeginsWith(r, u"又は")) return kRoleSeparator;
  return 0;
}

// Walks back from the current clause. During the walk m_nGroupParNum is the index of the record to
// look at next, and at the end it is the number of members. For 第一・第二 it goes 1 (the separator), 2
// (第一), 3 members. With a counter clause on both sides it reaches 5, records 0 to 4.
int CBunmyaku::BunNumChkApplicable() {
  // Records 1 to 4 lie before the current clause; 5 is the one after it.
  auto before = [this](int i) -> BUN_PAR_INFO* { return i >= 1 && i <= 4 ? m_apParInfo[i] : nullptr; };
  m_nGroupParNum = 0;
  BUN_PAR_INFO* r0 = m_apParInfo[0];
  if (!Valid(r0)) return 0;
  BYTE a = BunNumChkHinsi(r0);
  if (a == 0) return 0;
  if (a == kTypeNumeral) {
    // A numeral right before its counter clause is the counter's.
    BUN_PAR_INFO* next = m_apParInfo[5];
    // The group is left for the moment when the counter clause is current; the branch below then
    // takes this numeral in as record 1.
    if (Valid(next) && BunNumChkHinsi(next) == kTypeCounter && r0->nFuzoYomiLen == 0) return 0;
  } else if (a == kTypeCounter) {
    BUN_PAR_INFO* prev = before(1);
    if (Valid(prev) && BunNumChkHinsi(prev) == kTypeNumeral && prev->nFuzoYomiLen == 0) {
      m_nGroupParNum = 1;
      a = kNumeralCounter;
    }
  }
  ++m_nGroupParNum;
  BUN_PAR_INFO* m = before(m_nGroupParNum);
  if (!Valid(m)) return 0;
  const short c = BunNumChkMiddleProp(m);
  if (c == 0) return 0;
  if (c == kRoleSeparator) {
    m->nNumSep = 1;
    const BUN_PAR_INFO* further = before(m_nGroupParNum + 1);
    // A clause with a particle before the separator does not stand directly beside it, so the two
    // numerals form no group.
    if (Valid(further) && further->nFuzoYomiLen > 0) return 0;
    ++m_nGroupParNum;
  }
  BUN_PAR_INFO* n = before(m_nGroupParNum);
  if (!Valid(n)) return 0;
  BYTE d = BunNumChkHinsi(n);
  if (d == 0) return 0;
  if (d == kTypeCounter) {
    BUN_PAR_INFO* further = before(m_nGroupParNum + 1);
    if (Valid(further) && BunNumChkHinsi(further) == kTypeNumeral && further->nFuzoYomiLen == 0) {
      ++m_nGroupParNum;
      d = kNumeralCounter;
    }
  }
  ++m_nGroupParNum;
  // A counter without a numeral clause before it cannot stand for a number. It must serve as one
  // of its other types or the group fails; the same holds for the current clause below.
  if (d == kTypeCounter) {
    d = static_cast<BYTE>(n->byNumProp & ~kTypeCounter);
    if (!BunNumChkElseProp(n, d)) return 0;
  }
  if (a == kTypeCounter) {
    a = static_cast<BYTE>(r0->byNumProp & ~kTypeCounter);
    if (!BunNumChkElseProp(r0, a)) return 0;
  }
  // In 三分の一 the clause 三分の is a numeral with its counter, so it may not pass as a bare numeral. Id
  // 1 is settled here, and BunNumDecideBunyaNo returns it without looking at the members.
  if (c == kRoleFraction) {
    if (d == kTypeNumeral) {
      d = static_cast<BYTE>(n->byNumProp & ~kTypeNumeral);
      if (!BunNumChkElseProp(n, d)) return 0;
    }
    if (a != kTypeNumeral) {
      a = static_cast<BYTE>(r0->byNumProp & ~kTypeNumeral);
      if (!BunNumChkElseProp(r0, a)) return 0;
    }
    m_nNumDecided = 1;
    m_nNumBunya = 1;
  } else if (d == kNumData && a == kTypeNumeral) {
    const BYTE as = static_cast<BYTE>(n->byNumProp & kTypeNumeral);
    if (BunNumChkElseProp(n, as)) {
      d = as;
    } else {
      const BYTE other = static_cast<BYTE>(r0->byNumProp & kNumData);
      if (!BunNumChkElseProp(r0, other)) return 0;
      a = other;
    }
  } else if (d == kTypeNumeral && a == kNumData) {
    const BYTE as = static_cast<BYTE>(r0->byNumProp & kTypeNumeral);
    if (BunNumChkElseProp(r0, as)) a = as;
  } else if (a == kTypeNumeral && d != kTypeNumeral) {
    return 0;
  }
  // The other methods index m_apParInfo by this count, and record 5 is the clause after the
  // current one, which must not become a member.
  if (m_nGroupParNum > 5) return 0;
  if (m_nGroupParNum == 2 && a == kNumData && d == kNumData) {
    // Two numeral-data words of one stem side by side are no group.
    const BUN_PAR_INFO* r1 = m_apParInfo[1];
    if (r0->nStemYomiLen == r1->nStemYomiLen &&
        yystrincmp(r0->pucParYomi, r1->pucParYomi, r0->nStemYomiLen) == 0)
      return 0;
  }
  return 1;
}

// Returns the kind the members are to share, or 0 to give up. Settled members outrank open ones.
// Among open ones a digit kind outranks kanji, so ２ beside 一 asks for full-width digits, though
// unforced, which lets BunNumMatchJikohoAgain fall back to kanji.
short CBunmyaku::BunNumDecideSuusishu() {
  m_nNumKindForced = 0;
  if (m_nGroupParNum == 0) return kKindKanji;
  short fixedKind = 0, digitKind = 0;
  for (int i = 0; i < m_nGroupParNum; ++i) {
    BUN_PAR_INFO* r = m_apParInfo[i];
    if (!(r->wParFlags & kNoDigit)) return 0;
    if (r->nNumSep) continue;
    // A settled numeral not in kanji decides at once, the one nearest the current clause first. If
    // its kind is 0, that 0 is returned and the pass ends.
    if (r->nParKind != 1 && (r->byNumMask & kTypeNumeral) && r->nNumKind != kKindKanji) {
      m_nNumKindForced = 1;
      return r->nNumKind;
    }
    if (r->pWordInfo != nullptr && (r->pWordInfo->TangoNo & kWordKindFixed)) {
      m_nNumKindForced = 1;
      // Settling the clause here keeps its candidate from being searched or exchanged later.
      r->nParKind = 2;
      return r->nNumKind;
    }
    if (r->nParKind != 1 && r->nNumKind != 0) fixedKind = r->nNumKind;
    if (r->nNumKind == kKindWide || r->nNumKind == kKindAscii) digitKind = r->nNumKind;
  }
  if (fixedKind != 0) {
    m_nNumKindForced = 1;
    return fixedKind;
  }
  return digitKind != 0 ? digitKind : kKindKanji;
}

// Chooses the shared id: one already decided, then that of a settled member, then the history,
// then the open member nearest the current clause. With 0, bare numerals can still agree, but
// counters and numeral data cannot.
WORD CBunmyaku::BunNumDecideBunyaNo() {
  if (m_nNumDecided == 1) return m_nNumBunya;
  m_nNumDecided = 0;
  WORD ids[5] = {};
  int count = 0;
  for (int i = 0; i < m_nGroupParNum; ++i) {
    const BUN_PAR_INFO* r = m_apParInfo[i];
    if (r->nNumSep) continue;
    WORD id = 0;
    BYTE flags = 0;
    short pos = 0;
    if (r->pWordInfo == nullptr || !BunDicGetNum(r->pWordInfo->BunData, &id, &flags, &pos)) return 0;
    if (id == 0) continue;
    if (r->nParKind != 1) {
      m_nNumDecided = 1;
      return id;
    }
    if (count < 5) ids[count++] = id;
  }
  // The id the committed text used last.
  const BUN_BUNYA_DATA* m = m_pBunyaData;
  // The history is the outer loop, so its order outweighs that of the clauses: with ids 5, 7 and a
  // history of 9, 7, 5 the answer is 7.
  for (int h = 0; m != nullptr && h < m->sNumRirekiNum && h < 20; ++h) {
    for (int i = 0; i < count; ++i) {
      if (m->ausNumRireki[h] == ids[i]) return ids[i];
    }
  }
  return count > 0 ? ids[0] : 0;
}

// The id rule of a fraction (id 1): the current clause takes an id other
// than 1, the clause of X 分の id 1; otherwise the group's id.
static bool NumIdFits(WORD group, bool current, WORD id) {
  if (group == 1) return current ? id != 1 : id == 1;
  return id == group;
}

// Asks whether the present candidate already agrees with the group.
int CBunmyaku::BunNumMatchDefaultEach(BUN_PAR_INFO* r) {
  // The type may have come from byNumProp, which speaks for other candidates of the word. The mask
  // shows what the present one really is.
  if (!(r->byNumType & r->byNumMask)) return 0;
  const BYTE type = r->byNumType;
  if ((type == kTypeNumeral || type == kNumData) && r->nNumKind != m_nNumKind) return 0;
  if (type != kTypeCounter && type != kNumData) return 1;
  if (m_nNumBunya == 0 || r->pWordInfo == nullptr || !HasNumEntries(r->pWordInfo->BunData)) return 0;
  return NumIdFits(m_nNumBunya, r == m_apParInfo[0], r->wNumId) ? 1 : 0;
}

int CBunmyaku::BunNumMatchDefault() {
  for (int i = 0; i < m_nGroupParNum; ++i) {
    BUN_PAR_INFO* r = m_apParInfo[i];
    if (r->nNumSep) {
      r->nParKind = 2;
    } else if (!BunNumMatchDefaultEach(r)) {
      return 0;
    }
    // The mark stays even if a later member fails, and BunNumMatchJikoho then leaves this member
    // out of its search.
    r->nMatchKoho = -1;
  }
  return 1;
}

// Looks for the first stocked candidate that agrees and keeps its index in nMatchKoho. A member
// that is not open has to agree as it stands and gets -1, meaning no exchange.
int CBunmyaku::BunNumMatchJikohoEach(BUN_PAR_INFO* r) {
  if (r->nNumSep) return 1;
  if (r->nParKind != 1) {
    if (!BunNumMatchDefaultEach(r)) return 0;
    r->nMatchKoho = -1;
    return 1;
  }
  if (r->pJikoho == nullptr) return 0;
  const bool current = r == m_apParInfo[0];
  for (short i = 0; i < r->nJikohoNum && i < kJikohoMax; ++i) {
    JIKOHO_TBL& cand = r->pJikoho[i];
    bool match = false;
    switch (r->byNumType) {
      case kTypeNumeral:
        match = (HinsiView(cand.aucHinsi).NounClass() & kTypeNumeral) &&
                BunNumGetSuusishu(cand.aucHyoki, cand.nHyokiLen) == m_nNumKind;
        break;
      case kTypeCounter:
      case kNumData: {
        if (m_nNumBunya == 0) return 0;
        WORD id = 0;
        BYTE flags = 0;
        short pos = 0;
        if (!BunDicGetNum(cand.data, &id, &flags, &pos)) return 0;
        if (r->byNumType == kTypeCounter && !(HinsiView(cand.aucHinsi).NounClass() & kTypeCounter)) return 0;
        // This break leaves only the switch, so the loop goes on to the next candidate with no
        // match recorded.
        if (r->byNumType == kNumData && BunNumGetSuusishu(cand.aucHyoki, cand.nHyokiLen) != m_nNumKind)
          break;
        match = NumIdFits(m_nNumBunya, current, id);
        break;
      }
      default:
        return 0;
    }
    if (match) {
      r->nMatchKoho = i;
      return 1;
    }
  }
  return 0;
}

// A member without a match does not stop the loop: the others are still searched, which fills the
// tables that BunNumCollectBunno reads afterwards.
int CBunmyaku::BunNumMatchJikoho() {
  bool all = true;
  for (int i = 0; i < m_nGroupParNum; ++i) {
    BUN_PAR_INFO* r = m_apParInfo[i];
    if (r->nMatchKoho == -1 || r->nNumSep) continue;
    // Mode 1 accepts a table that is already stocked, so repeated attempts do not search the
    // dictionary again. The result is 0 when the table cannot be allocated, and the attempt then
    // fails as a whole.
    if (r->nParKind == 1 && BunNmlRirAruzivStock(r, kSearchStem, 1) == 0) return 0;
    if (!BunNumMatchJikohoEach(r)) all = false;
  }
  return all ? 1 : 0;
}

// Gathers the distinct nonzero ids, the members' own before those of their candidates: own ids 5,
// 0, 5 and candidates 7, 5 give 5, 7. The caller's array must hold kMax entries.
int CBunmyaku::BunNumCollectBunno(WORD* ids) {
  constexpr int kMax = 30;
  int count = 0;
  auto add = [&](WORD id) {
    if (id == 0 || count >= kMax) return;
    for (int i = 0; i < count; ++i) {
      if (ids[i] == id) return;
    }
    ids[count++] = id;
  };
  for (int i = 0; i < m_nGroupParNum; ++i) add(m_apParInfo[i]->wNumId);
  for (int i = 0; i < m_nGroupParNum; ++i) {
    const BUN_PAR_INFO* r = m_apParInfo[i];
    for (short k = 0; r->pJikoho != nullptr && k < r->nJikohoNum && k < kJikohoMax; ++k) {
      WORD id = 0;
      BYTE flags = 0;
      short pos = 0;
      if (!BunDicGetNum(r->pJikoho[k].data, &id, &flags, &pos)) return 0;
      add(id);
    }
  }
  return count;
}

// Retries with looser choices: first the kind, then each id found among the candidates. On success
// m_nNumKind and m_nNumBunya keep the values that matched, and BunNumDecide records that id.
int CBunmyaku::BunNumMatchJikohoAgain() {
  auto unmatched = [this] {
    // -2 means not yet matched. A leftover -1 would make BunNumMatchJikoho skip a member that
    // agreed only with the earlier kind or id.
    for (int i = 0; i < m_nGroupParNum; ++i) m_apParInfo[i]->nMatchKoho = -2;
  };
  unmatched();
  // Full-width digits that find nothing are tried as kanji first.
  if (!m_nNumKindForced && m_nNumKind == kKindWide) {
    m_nNumKind = kKindKanji;
    if (BunNumMatchJikoho()) return 1;
  }
  // An id set by a fraction or a settled member is binding, so no other is tried.
  if (m_nNumDecided == 1) return 0;
  WORD ids[30] = {};
  const int count = BunNumCollectBunno(ids);
  for (int i = 0; i < count; ++i) {
    m_nNumBunya = ids[i];
    unmatched();
    if (BunNumMatchJikoho()) return 1;
  }
  return 0;
}

int CBunmyaku::BunNumExchangeKoho() {
  for (int i = 0; i < m_nGroupParNum; ++i) {
    BUN_PAR_INFO* r = m_apParInfo[i];
    // Separators are tested by nNumSep because BunNumMatchDefault may have stopped before it
    // reached and settled them.
    if (r->nNumSep || r->nParKind == 2 || r->nParKind == 3 || r->nMatchKoho == -1) continue;
    if (!BunDicChgJikoho(r)) return 0;
  }
  return 1;
}

// Records the group's decision on each member.
void CBunmyaku::BunNumDecide() {
  for (int i = 0; i < m_nGroupParNum; ++i) {
    BUN_PAR_INFO* r = m_apParInfo[i];
    // A bare numeral has no share in the id, so it is recorded without one; only counters and
    // numeral data carry the group's id.
    DWORD id = kRepNumeral + m_nNumBunya;
    if (r->nNumSep)
      id = kRepSeparator;
    else if (r->byNumMask & kTypeNumeral)
      id = kRepNumeral;
    if (r->pWordInfo != nullptr) r->pWordInfo->BunRep.Ids.push_back(id);
    r->nParKind = 2;
  }
}

// Tries the cheapest way first: the candidates as they stand, then the search, then the looser
// retry. The decision is recorded only after every needed exchange has succeeded.
short CBunmyaku::BunNumMatch() {
  if (BunNumMatchDefault()) {
    BunNumDecide();
    return kResFits;
  }
  if (!BunNumMatchJikoho() && !BunNumMatchJikohoAgain()) return kResNotFound;
  if (!BunNumExchangeKoho()) return kResExchangeFailed;
  BunNumDecide();
  return kResExchanged;
}

short CBunmyaku::BunNumeralMain() {
  m_nPassKind = kPassNumeral;
  // The group's choices belong to one clause.
  m_nGroupParNum = 0;
  m_nNumKind = 0;
  m_nNumKindForced = 0;
  m_nNumBunya = 0;
  m_nNumDecided = 0;
  // Records move along with the clauses, and BunSetParInfo may keep one as it is, so a separator
  // mark from an earlier pass could still be there and hide a member.
  for (int i = 0; i < 5; ++i) {
    if (m_apParInfo[i] != nullptr) m_apParInfo[i]->nNumSep = 0;
  }
  if (!BunNumChkApplicable()) return kResNotApplicable;
  m_nNumKind = BunNumDecideSuusishu();
  if (m_nNumKind == 0) return kResNotApplicable;
  // Must follow the choice of kind, which may settle a member; that member's id then binds the
  // group here.
  m_nNumBunya = BunNumDecideBunyaNo();
  // The group changes together or not at all, so one locked member stops the pass.
  for (int i = 0; i < m_nGroupParNum; ++i) {
    if (!(m_apParInfo[i]->wParFlags & kFieldAllowed)) return kResNotApplicable;
  }
  return BunNumMatch();
}
