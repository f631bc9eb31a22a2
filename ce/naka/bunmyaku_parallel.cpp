// CBunmyaku: the parallel-phrase pass. Words set side by side (A と B,
// A や B, A、B, A も B も, A・B, A 又は B) tend to come from one field:
// for a phrase of two or three clauses that ends at the current clause,
// the current clause and its partner get candidates that share a parallel
// field.
#include <cstring>

#include "ce/naka/bunmyaku.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"
#include "platform/mstring.h"

namespace {


// Roles of a clause in a phrase.

bool Valid(const BUN_PAR_INFO* r) { return r != nullptr && (r->wChkDone & kParValid); }
// A clause stays a target only while nParKind is 1. BunPrlDecide sets it to 2, so a clause settled
// by one phrase is not exchanged again for a later one.
bool Target(const BUN_PAR_INFO* r) { return r->nParKind == 1; }

// UTF-16 unit k of a notation held as bytes.
char16_t Unit(const unsigned char* hyoki, int k) {
  char16_t u = 0;
  // The bytes need not be aligned for a 16-bit read, so the unit is copied out. The caller keeps k
  // inside the notation.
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

}  // namespace

// Splits the clause reading into s stem bytes and a ancillary bytes and derives the clause's role
// from the two. With kSearchLong the stem takes over nStemDifLen bytes: stem 3, ancillary 2 and
// difference 1 give s = 4 and a = 1. The first test that fits decides, so their order matters.
short CBunmyaku::BunPrlChkMiddleProp(BUN_PAR_INFO* par, short kind) {
  const short dif = kind == kSearchLong ? par->nStemDifLen : 0;
  const int s = par->nStemYomiLen + dif;
  const int a = par->nFuzoYomiLen - dif;
  const unsigned char* y = par->pucParYomi;
  if (y == nullptr || s < 0 || a < 0) return kRoleNone;
  if (a == 1) {
    const BYTE b = y[s];
    if (b == ',' || b == yomi::kTen || b == yomi::kKa || b == yomi::kTo || b == yomi::kYa)
      return kRoleParticle;
  }
  if (a == 2 && y[s] == yomi::kTo && y[s + 1] == yomi::kKa) return kRoleParticle;
  // Only the last ancillary byte counts here, so a longer ancillary that ends in も qualifies as
  // well as も alone.
  if (a >= 1 && y[s + a - 1] == yomi::kMo) return kRoleMo;
  if (s == 1 && (y[0] == yomi::kTen || y[0] == ',')) return kRoleSeparator;
  // A notation of one unit read with one byte is judged by its character and must carry no
  // ancillary.
  if (par->nStemHyokiLen == 2 && s == 1) {
    if (a != 0 || par->pucParHyoki == nullptr) return kRoleNone;
    switch (Unit(par->pucParHyoki, 0)) {
      case u'か': case u'と': case u'も': case u'や': case u'・': case u'･':
        return kRoleSeparator;
      default:
        return kRoleNone;
    }
  }
  // The three reading bytes may lie wholly in the stem (3 + 0) or leave the last one to the
  // ancillary (2 + 1).
  if (!((s == 3 && a == 0) || (s == 2 && a == 1))) return kRoleNone;
  // The length is in bytes: または gives 6, or 4 when は is outside the word, and 又は gives 4 or 2. A
  // length of 4 that fails the first test therefore still goes on to the second.
  const BYTE stemBytes = par->pWordInfo != nullptr ? par->pWordInfo->WordHyoLen : 0;
  if ((stemBytes == 6 || stemBytes == 4) && BeginsWith(par, u"または")) return kRoleSeparator;
  if (stemBytes != 4 && stemBytes != 2) return kRoleNone;
  return BeginsWith(par, u"又は") ? kRoleSeparator : kRoleNone;
}

// Returns 1 for a usable clause and 2 for a refused one. Only the current clause and the partner
// have their part of speech tested, so m_nPrlPartner must be set before the call; the separator of
// a three-clause phrase passes untested.
short CBunmyaku::BunPrlChkParInfo(BUN_PAR_INFO* par) {
  const bool tested = par == m_apParInfo[0] || par == m_apParInfo[m_nPrlPartner];
  if (tested && (par->pWordInfo == nullptr || !BunNmlChkDefaultHinsi(par->pWordInfo->HinsiInfo)))
    return 2;
  // This overwrites the mask of an earlier attempt. The callers narrow the partner's mask
  // afterwards, once its role is known.
  par->nNmlSearch = par->nStemDifLen != 0 ? kSearchStem | kSearchLong : kSearchStem;
  return 1;
}

int CBunmyaku::BunPrlChkIsSeiMei() {
  const BUN_PAR_INFO* cur = m_apParInfo[0];
  const BUN_PAR_INFO* next = m_apParInfo[5];
  return Valid(next) && cur->pWordInfo != nullptr && next->pWordInfo != nullptr &&
                 (HinsiView(cur->pWordInfo->HinsiInfo).ProperKind() & hinbit::kSurname) &&
                 (HinsiView(next->pWordInfo->HinsiInfo).ProperKind() & hinbit::kGivenName)
             ? 1
             : 0;
}

// Tries the previous clause as partner. A particle there is enough, but も must close both clauses,
// and a separator does not count.
int CBunmyaku::BunPrlChk2ParApplicable() {
  m_nPrlPartner = 1;
  m_nGroupParNum = 2;
  BUN_PAR_INFO* cur = m_apParInfo[0];
  BUN_PAR_INFO* prev = m_apParInfo[1];
  if (!Valid(cur) || !Valid(prev) || BunPrlChkParInfo(cur) != 1 || BunPrlChkParInfo(prev) != 1)
    return 0;
  short search = kSearchStem;
  short role = BunPrlChkMiddleProp(prev, kSearchStem);
  // The lengthened stem is tried only when the plain split shows no role.
  if (role == kRoleNone && prev->nStemDifLen != 0) {
    search = kSearchLong;
    role = BunPrlChkMiddleProp(prev, kSearchLong);
  }
  if (role == kRoleParticle) {
    // Later searches must use the same split that revealed the particle, so the mask shrinks to
    // that one.
    prev->nNmlSearch = search;
    return 1;
  }
  return role == kRoleMo && BunPrlChkMiddleProp(cur, kSearchStem) == kRoleMo ? 1 : 0;
}

// Tries the clause two back as partner, with a separator between. It runs after the two-clause
// attempt has failed and replaces the partner index and group size which that attempt left.
int CBunmyaku::BunPrlChk3ParApplicable() {
  m_nPrlPartner = 2;
  m_nGroupParNum = 3;
  BUN_PAR_INFO* cur = m_apParInfo[0];
  BUN_PAR_INFO* sep = m_apParInfo[1];
  BUN_PAR_INFO* partner = m_apParInfo[2];
  if (!Valid(cur) || !Valid(sep) || !Valid(partner) || BunPrlChkParInfo(cur) != 1 ||
      BunPrlChkParInfo(sep) != 1 || BunPrlChkParInfo(partner) != 1)
    return 0;
  if (BunPrlChkMiddleProp(sep, kSearchStem) != kRoleSeparator) return 0;
  if (partner->nFuzoYomiLen == 0) {
    partner->nNmlSearch = kSearchStem;
    return 1;
  }
  // Only a lengthened stem that swallows the ancillary reading.
  if (partner->nStemDifLen == 0 || partner->nStemDifLen != partner->nFuzoYomiLen) return 0;
  partner->nNmlSearch = kSearchLong;
  return 1;
}

int CBunmyaku::BunPrlChkApplicable() {
  BUN_PAR_INFO* cur = m_apParInfo[0];
  if (!Valid(cur) || BunPrlChkIsSeiMei() || !(cur->wParFlags & kFieldAllowed)) return 0;
  // Whichever attempt succeeds leaves m_nPrlPartner behind, and the matching steps rely on it.
  if (!BunPrlChk2ParApplicable() && !BunPrlChk3ParApplicable()) return 0;
  const BUN_PAR_INFO* partner = m_apParInfo[m_nPrlPartner];
  if (!(partner->wParFlags & kFieldAllowed)) return 0;
  // The same stem twice is no parallel phrase.
  if (cur->nStemYomiLen != partner->nStemYomiLen) return 1;
  return yystrincmp(cur->pucParYomi, partner->pucParYomi, cur->nStemYomiLen) != 0 ? 1 : 0;
}

// Looks for a field that the present words already share, without any exchange. The current
// clause's order decides: with fields 3, 7 against 7, 3 the result is 3.
int CBunmyaku::BunPrlMatchDefault() {
  const BUN_PAR_INFO* cur = m_apParInfo[0];
  const BUN_PAR_INFO* partner = m_apParInfo[m_nPrlPartner];
  if (partner->nNmlSearch == kSearchLong) return 0;
  // A target's entries count only with the parallel flag.
  const BYTE curNeeds = Target(cur) ? 0x02 : 0;
  const BYTE partnerNeeds = Target(partner) ? 0x02 : 0;
  short pos = 0;
  for (;;) {
    BYTE field = 0, flags = 0;
    // BunPrlChkParInfo has already refused a null pWordInfo for both clauses. The call moves pos
    // on to the next entry, and field 0 ends the list.
    if (!BunDicGetPrl(cur->pWordInfo->BunData, &field, &flags, &pos) || field == 0) return 0;
    // For a clause that is not a target the mask is 0, so every entry passes.
    if ((flags & curNeeds) == curNeeds) {
      short other = 0;
      for (;;) {
        BYTE f = 0, fl = 0;
        if (!BunDicGetPrl(partner->pWordInfo->BunData, &f, &fl, &other)) return 0;
        if (f == 0) break;
        if ((fl & partnerNeeds) == partnerNeeds && f == field) {
          m_byMatchBunya = field;
          return 1;
        }
        if (!(fl & 0x80)) break;
      }
    }
    // Bit 0x80 says that another entry follows; without it the list is finished.
    if (!(flags & 0x80)) return 0;
  }
}

short CBunmyaku::BunPrlRirAruziv(BUN_PAR_INFO* fixed, BUN_PAR_INFO* target) {
  if (fixed->pWordInfo == nullptr || !BunDicGetAllPrlBunya(fixed->pWordInfo->BunData, 0))
    return kResNotApplicable;
  // The plain stem goes first, and the lengthened one is searched only if that finds nothing.
  if ((target->nNmlSearch & kSearchStem) && BunNmlRirAruzivStock(target, kSearchStem, 0) == kResFound)
    return kResFound;
  if ((target->nNmlSearch & kSearchLong) && BunNmlRirAruzivStock(target, kSearchLong, 0) == kResFound)
    return kResFound;
  return kResNotFound;
}

int CBunmyaku::BunPrlDicStock(BUN_PAR_INFO* par) {
  bool found = false;
  if ((par->nNmlSearch & kSearchStem) && (par->wParFlags & kFieldAllowed))
    found = BunNmlRirAruzivStock(par, kSearchStem, 1) == kResFound;
  // The search stands before found in the expression, so it runs even when the plain stem has
  // already succeeded.
  if ((par->nNmlSearch & kSearchLong) && par->pWordInfo != nullptr &&
      HAS_HOMO1_SHGP(par->pWordInfo->BunData) && (par->wParFlags & kLongFieldAllowed))
    found = BunNmlRirAruzivStock(par, kSearchLong, 1) == kResFound || found;
  return found ? 1 : 0;
}

// Walks the partner's candidates in order and stops at the first one whose fields also fit one of
// the current clause's tables. Both clauses must have been stocked by BunPrlDicStock first.
int CBunmyaku::BunPrlMatchJikoho() {
  BUN_PAR_INFO* cur = m_apParInfo[0];
  BUN_PAR_INFO* partner = m_apParInfo[m_nPrlPartner];
  const bool second = partner->nNmlSearch == kSearchLong;
  const JIKOHO_TBL* table = second ? partner->pJikoho2 : partner->pJikoho;
  const short count = second ? partner->nJikohoNum2 : partner->nJikohoNum;
  for (short i = 0; table != nullptr && i < count && i < kJikohoMax; ++i) {
    if (!BunDicGetAllPrlBunya(table[i].data, 1)) continue;
    const bool fits = (cur->pJikoho != nullptr && BunRirAruzivBuf(cur, cur->pJikoho, cur->nJikohoNum)) ||
                      (cur->pJikoho2 != nullptr && BunRirAruzivBuf(cur, cur->pJikoho2, cur->nJikohoNum2));
    if (fits) {
      // The offset tells the two tables apart: index 2 is stored as 2 in the first and as
      // kSecondTable + 2 in the second.
      partner->nMatchKoho = static_cast<short>(i + (second ? kSecondTable : 0));
      return 1;
    }
  }
  return 0;
}

// Records the field on a clause of the phrase and takes it out of the
// later passes.
void CBunmyaku::BunPrlDecide(BUN_PAR_INFO* par) {
  if (par->pWordInfo != nullptr) par->pWordInfo->BunRep.Ids.push_back(kRepParallel + m_byMatchBunya);
  par->nParKind = 2;
}

// Tries the cheapest way first: a field the words already share, then an exchange in both clauses
// or in the one that is a target. With no target nothing may be changed.
short CBunmyaku::BunPrlMatch() {
  BUN_PAR_INFO* cur = m_apParInfo[0];
  BUN_PAR_INFO* partner = m_apParInfo[m_nPrlPartner];
  if (BunPrlMatchDefault()) {
    BunPrlDecide(cur);
    BunPrlDecide(partner);
    return kResFits;
  }
  const bool curTarget = Target(cur), partnerTarget = Target(partner);
  if (!curTarget && !partnerTarget) return kResNotApplicable;
  if (curTarget && partnerTarget) {
    if (!BunPrlDicStock(cur) || !BunPrlDicStock(partner) || !BunPrlMatchJikoho()) return kResNotFound;
    // Neither clause is marked as decided until both exchanges have succeeded.
    if (!BunDicChgJikoho(cur) || !BunDicChgJikoho(partner)) return kResExchangeFailed;
    BunPrlDecide(cur);
    BunPrlDecide(partner);
    return kResExchanged;
  }
  BUN_PAR_INFO* fixed = curTarget ? partner : cur;
  BUN_PAR_INFO* target = curTarget ? cur : partner;
  if (BunPrlRirAruziv(fixed, target) != kResFound) return kResNotFound;
  if (!BunDicChgJikoho(target)) return kResExchangeFailed;
  BunPrlDecide(target);
  BunPrlDecide(fixed);
  return kResExchanged;
}

short CBunmyaku::BunParallelMain() {
  m_nPassKind = kPassParallel;
  if (!BunPrlChkApplicable()) return kResNotApplicable;
  return BunPrlMatch();
}
