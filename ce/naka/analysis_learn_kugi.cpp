// CAnalysis: segmentation and compound-word learning after a commit. When
// the user moved clause boundaries before committing, the committed clause
// (description 0 of the learning run) is joined with the one or two clauses
// before it into one word, which is registered in the default dictionary
// as a segmentation word, a compound word or a compound English word, with
// its dependency data, short stem, pending category cancellation and its
// co-occurrences with the neighbouring clauses. The next conversion of the
// same reading then finds the joined word and divides the reading as the
// user did.
//
// Like the other learners, GKugiMain answers 1 when it finished or had
// nothing to do, 0 only when a dictionary request failed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/gak_par.h"
#include "common/hinsi_view.h"

namespace {

constexpr DWORD kBareFragment = 0x80000000;
constexpr DWORD kJoinedClause = 0x84000000;  // both bits: a clause joined from several
constexpr DWORD kPlainKinds = 0x84000000;    // any bit: a plain or joined clause
constexpr DWORD kOtherKinds = 0x38000000;
constexpr DWORD kOutsideWord = 0x04000000;
constexpr DWORD kAutoRegistered = 0x00010000;
constexpr DWORD kNoKugiriWord = 0x01000000;
constexpr DWORD kAddressMask = 0x28000000;
constexpr DWORD kAddressOnly = 0x08000000;
constexpr DWORD kWordNumber = 0x1FFFF;
constexpr int kJoinedYomiMax = 32;
constexpr int kJoinedHyokiMax = 200;  // bytes
constexpr int kInfoHyokiMax = 100;    // characters
constexpr int kRomaRoom = 241;        // joined romaji of the compound English check
constexpr int kKanaRoom = 121;        // its conversion back to reading codes
constexpr int kRomaLenMax = 299;
constexpr int kHanasiYomiMax = 28;
constexpr int kTextUnits = 100;
constexpr int kTargetYomiMax = 60;

// Part-of-speech numbers of the registered word.
constexpr DWORD kHinsiNoun = 1;
constexpr DWORD kHinsiSahen = 4;
constexpr DWORD kHinsiAtoHen = 9;
constexpr DWORD kHinsiCounter = 21;
constexpr DWORD kHinsiCounterPre = 22;

bool HasFuzo(BYTE len) { return len != 0 && len != 255; }
int FuzoLen(const HTBL2& w) { return HasFuzo(w.FuzoYomiLen) ? w.FuzoYomiLen : 0; }
bool Latin(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The reading-to-romaji map entry, sign-extended from 12 bits.
short RomaPos(short v) { return (v & 0x0F00) == 0x0F00 ? static_cast<short>(v | 0xF000) : v; }

// The clause's word has a comment (the candidate list marks the clause's
// record when one of its candidates shows one); the registration switches
// decide whether such words are learned.
DWORD LinkWord(const HTBL2* w) { return w != nullptr ? (w->KohoSrc & 1) : 0; }

// The independent reading length of a description.
int StemLen(const tag_GAK_PAR& p) {
  return p.pWordInfo != nullptr ? std::max(0, p.nYomiLen - FuzoLen(*p.pWordInfo)) : 0;
}

}  // namespace

bool CAnalysis::LiteraryStyleOn() const {
  const CConvertEngine* ce = m_pEngine;
  return ce != nullptr && ce->HenMode != 1 && ce->ExpressionStyle == 0x2000 &&
         (ce->WrittenKanaFilterMode & 0x07) != 0;
}

int CAnalysis::GKugiMain(short clause) {
  if (m_pGakuWork == nullptr || m_pEngine == nullptr) return 1;
  tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  const tag_GAK_PAR& p0 = work.pPar[0];
  const tag_GAK_PAR& p1 = work.pPar[1];
  const tag_GAK_PAR& p2 = work.pPar[2];
  tagKGRINF info{};
  // 1. Nothing to join.
  HTBL2* w = p0.pWordInfo;
  if (p1.pWordInfo == nullptr || w == nullptr || (w->TangoNo & kJoinedClause) == kJoinedClause) return 1;
  int joined = work.wType & GAKU_JOIN_MASK;
  if (work.dwClauseDic != work.dwDefaultDic) return 1;
  if (!RestoreDefaultDic()) return 0;

  unsigned char yomi[kJoinedYomiMax + 2] = {};
  int yomiLen = -1;  // not yet made
  // 3. Typed as one alphabet word across the boundary.
  if (work.wType & GAKU_FUKUGO_EI) {
    short len = 0;
    if (GFukueiChk(yomi, &len)) {
      if (len == 0) return 1;
      joined = 1;
      yomiLen = len;
    } else {
      work.wType = static_cast<WORD>(work.wType & ~GAKU_FUKUGO_EI);
      if (!(work.wType & (GAKU_KUGIRI | GAKU_FUKUGO))) return 1;
    }
  }
  const bool ei = (work.wType & GAKU_FUKUGO_EI) != 0;
  const bool fukugo = !ei && (work.wType & GAKU_FUKUGO) != 0;
  const DWORD flags = w->TangoNo;

  // The word's own notation.
  const int wordBytes = std::min<int>(w->WordHyoLen, std::max<int>(0, p0.nHyokiLen)) & ~1;
  WCHAR word[kTextUnits + 1] = {};
  if (p0.pHyoki != nullptr)
    std::memcpy(word, p0.pHyoki, std::min(wordBytes, 2 * kTextUnits));

  // 4. A noun and a bare copula written in hiragana stay two clauses.
  if ((work.wType & GAKU_KUGIRI) && !ei && (flags & kPlainKinds) && IsHyokiHira(word) && ChkFuzoRen()) {
    work.wType = static_cast<WORD>(work.wType & ~(GAKU_KUGIRI | GAKU_ATOHEN));
    return 1;
  }
  // 5. Words that never join.
  const tag_GAK_PAR* parts[3] = {&p0, joined >= 1 ? &p1 : nullptr, joined == 2 ? &p2 : nullptr};
  for (const tag_GAK_PAR* p : parts) {
    if (p == nullptr || p->pWordInfo == nullptr) continue;
    if ((p->pWordInfo->HinsiInfo[9] & 0x08) || (p->pWordInfo->TangoNo & kNoKugiriWord)) return 1;
  }
  if (LiteraryLock(0x07)) return 1;
  // 6.
  DWORD link = LinkWord(w);
  if (joined >= 1) link |= LinkWord(p1.pWordInfo);
  if (joined == 2) link |= LinkWord(p2.pWordInfo);

  // 7. The joined reading: the whole clauses before, then the word.
  const int stem = StemLen(p0);
  if (yomiLen < 0) {
    int n = 0;
    const auto put = [&](const unsigned char* codes, int count) {
      if (codes == nullptr || count <= 0) return true;
      if (n + count > kJoinedYomiMax) return false;
      std::memcpy(yomi + n, codes, count);
      n += count;
      return true;
    };
    if ((joined == 2 && !put(p2.pYomi, p2.nYomiLen)) || (joined >= 1 && !put(p1.pYomi, p1.nYomiLen)) ||
        !put(p0.pYomi, stem))
      return 1;
    yomi[n] = 0;
    yomiLen = n;
  }
  if (yomiLen < 1 || !CConvertEngine::CheckDicOkYomi(yomi, 0)) return 1;

  // 8. The joined notation must fit.
  const int before2 = joined == 2 ? std::max<int>(0, p2.nHyokiLen) & ~1 : 0;
  const int before1 = joined >= 1 ? std::max<int>(0, p1.nHyokiLen) & ~1 : 0;
  if (before2 + before1 + wordBytes > kJoinedHyokiMax) return 1;

  // 9. Part of speech of the new word and of its segmentation information.
  BYTE hinsi[HINSI_TBL_SIZE] = {};
  const CHinsiView pos(hinsi);
  const CHinsiView infoPos(info.abyHinsi);
  const BYTE* h = w->HinsiInfo;
  const BYTE* h1 = p1.pWordInfo->HinsiInfo;
  const CHinsiConstView pos1(h1);
  pos.Modori() = HinsiView(h).Modori() & 0x08;
  pos.Level() = HinsiView(h).Level() & 0x37;
  hinsi[4] = h[4] & 0x0E;
  DWORD number = 0;
  const auto nounOrAtoHen = [&] {
    if (pos.VerbClass() & hinbit::kSahenVerb) {
      pos.NounClass() |= hinbit::kSahenNoun;
      number = kHinsiAtoHen;
    } else {
      pos.NounClass() |= hinbit::kNoun;
      number = kHinsiNoun;
    }
  };
  if (flags & kPlainKinds) {
    pos.NounClass() = hinbit::kSahenNoun;
    pos.VerbClass() = hinbit::kSahenVerb;
    number = kHinsiAtoHen;
    infoPos.NounClass() = hinbit::kSahenNoun;
    infoPos.VerbClass() = hinbit::kSahenVerb;
  } else if (flags & kOtherKinds) {
    pos.NounClass() = hinbit::kNoun;
    number = kHinsiNoun;
    infoPos.NounClass() = hinbit::kNoun;
  } else {
    if (flags & kAutoRegistered) return 1;
    tagDICGET get{};
    unsigned char stemYomi[kJoinedYomiMax + 2] = {};
    if (stem > kJoinedYomiMax) return 1;
    if (p0.pYomi != nullptr) std::memcpy(stemYomi, p0.pYomi, stem);
    get.pYomi = stemYomi;
    get.pwzHyoki = word;
    get.dwInfo = flags & kWordNumber;
    get.pHinsi = w->HinsiInfo;
    get.pWordInfo = hinsi;
    if (!GetByHyokiNo(&get)) return 0;
    if (get.nResult != DICGET_FOUND) return 1;
    number = get.dwHinsiNo;
    std::memcpy(info.abyHinsi, hinsi, kHinsiAnlSize);
    if (pos.OtherClass() & hinbit::kSingleKanji) {
      pos.OtherClass() &= static_cast<BYTE>(~hinbit::kSingleKanji);
      nounOrAtoHen();
    }
    if (pos.NounClass() & hinbit::kCounterKinds) {
      if (pos1.NounClass() & hinbit::kCounterKinds) {
        pos.NounClass() = static_cast<BYTE>((pos.NounClass() & ~hinbit::kCounterKinds) |
                                            (pos1.NounClass() & hinbit::kCounterKinds));
        number = (pos1.NounClass() & hinbit::kCounterKinds) == hinbit::kCounter ? kHinsiCounterPre
                                                                                : kHinsiCounter;
      } else {
        pos.NounClass() &= static_cast<BYTE>(~hinbit::kCounterKinds);
        nounOrAtoHen();
      }
    }
    if (pos.ProperKind() > 1) pos.Row1() = pos.Row2() = 0;
    if ((pos1.ProperKind() & hinbit::kSurname) && (pos.ProperKind() & hinbit::kGivenName)) {
      pos.ProperKind() = static_cast<BYTE>((pos.ProperKind() & 0x1F) | hinbit::kPersonOther);
      number = kHinsiSahen;
    }
  }
  // 10.
  pos.Modori() &= 0x0F;
  pos.Address1() = pos.Address2() = 0;
  pos.Level() &= 0x37;
  hinsi[4] = static_cast<BYTE>((hinsi[4] | (h1[4] & 0x02)) & 0x0E);
  pos.Attr2() &= 0xBF;
  SepProofRead(5, clause, hinsi);

  // 11. The joined notation.
  WCHAR hyoki[kJoinedHyokiMax / 2 + 1] = {};
  int units = 0;
  const auto putText = [&](const WCHAR* text, int bytes) {
    if (text == nullptr || bytes <= 0) return;
    std::memcpy(hyoki + units, text, bytes);
    units += bytes / 2;
  };
  if (joined == 2) putText(p2.pHyoki, before2);
  if (joined >= 1) putText(p1.pHyoki, before1);
  putText(word, wordBytes);
  hyoki[units] = 0;
  info.byKugiri1 = static_cast<BYTE>(units - wordBytes / 2);

  // 12. A word with a comment is joined only when its kind of learning
  // is switched on for such words.
  const DWORD sw = ei ? ce.CmntEijiFukugoLearn : fukugo ? ce.CmntFukugoLearn : ce.CmntKugiriLearn;
  const bool skip = sw == 0 && link != 0;
  // 13.
  if (joined == 1) GKugiSetInf(&info);

  // 14. Registration, with the word's dependency data.
  const auto registerWord = [&](unsigned char* reading) {
    DWORD kind = APPEND_KUGIRI;
    if (ei) {
      pos.Origin() = hinbit::kAutoEnglishCompound;
      kind = APPEND_FUKUGO_EI;
    } else if (fukugo) {
      if (work.dwAutoAppend == 1) work.wType = static_cast<WORD>(work.wType & ~GAKU_CAT);
      pos.Origin() = hinbit::kAutoCompound;
      kind = APPEND_FUKUGO;
    } else {
      pos.Origin() = hinbit::kAutoSegmentation;
    }
    tagDICGET get{};
    get.pYomi = reading;
    get.pwzHyoki = hyoki;
    get.pHinsi = hinsi;
    get.dwHinsiNo = number;
    get.nGokanLen = 0;
    if (!Registered(AppendWordAuto(&get, kind, info.byYomiLen != 0 ? &info : nullptr))) return false;
    return joined != 1 || GKakariMain(static_cast<unsigned short>(kind), reading, hinsi, w->Kakari != 0) != 0;
  };
  if (!skip && !registerWord(yomi)) return 0;

  // 15. The category cancellation the user made while dividing.
  if ((work.wType & GAKU_CAT_CANCEL) && (work.wType & GAKU_KUGIRI) &&
      !(work.wType & (GAKU_FUKUGO | GAKU_FUKUGO_EI)) && ce.CatCancelKind != 0) {
    ce.CatCancelHyoki1[std::clamp<int>(ce.CatCancelLen1 / 2, 0, kTextUnits)] = 0;
    ce.CatCancelHyoki2[std::clamp<int>(ce.CatCancelLen2 / 2, 0, kTextUnits)] = 0;
    const int done = (ce.CatCancelSub & 0x0C) ? SetCatCancel(ce.CatCancelHyoki1, ce.CatCancelHyoki2, 1)
                                              : SetCatCancelAll(ce.CatCancelHyoki1, ce.CatCancelHyoki2);
    if (!done) return 0;
    ce.CatCancelKind = 0;
  }

  // 16. The reading once more with its letters in the other case, when
  // the dictionary does not keep capitals.
  unsigned char kept[CE_MAX_KANA + 1] = {};
  std::memcpy(kept, yomi, yomiLen);
  if (!skip && EijiYomiChkXor2(yomi, static_cast<short>(GetAppendCaps(work.dwDefaultDic))) != 0) {
    if (info.byYomiLen != 0) EijiYomiChkXor2(info.abyYomi, 0);
    if (!registerWord(yomi)) return 0;
  }

  // 17. A stem shorter than the clause's longest word is remembered.
  const int want = p0.byBun2;
  if (yomiLen < want && p0.pYomi != nullptr) {
    const int extra = std::min(want - yomiLen, std::max(0, p0.nYomiLen - stem));
    std::memcpy(kept + yomiLen, p0.pYomi + stem, extra);
    kept[yomiLen + extra] = 0;
    tagDICGET get{};
    get.pYomi = kept;
    get.nGokanLen = static_cast<DWORD>(extra);
    if (!LrnShortGokan(&get)) return 0;
  }
  // 18.
  if (!GKugiriHanasiMain()) return 0;
  // 19.
  if (LiteraryStyleOn()) return 1;

  // 20. Co-occurrences of the new word with the clauses around it.
  if (work.pTgt == nullptr || work.pInf == nullptr) return 1;
  const int fuzo = std::min(FuzoLen(*w), std::max(0, p0.nYomiLen - stem));
  tagGAKTGT self{};
  self.dwFlags = kOutsideWord;
  self.dwYomiLen = static_cast<DWORD>(std::min(yomiLen + fuzo, kTargetYomiMax));
  self.dwFuzoLen = static_cast<DWORD>(fuzo);
  std::memcpy(self.abyYomi, kept, yomiLen);
  if (p0.pYomi != nullptr)
    std::memcpy(self.abyYomi + yomiLen, p0.pYomi + stem, self.dwYomiLen - yomiLen);
  std::memcpy(self.wzHyoki, hyoki, (units + 1) * sizeof(WCHAR));
  std::memcpy(self.abyHinsi, hinsi, kHinsiAnlSize);
  // The neighbours are those of the joined word: the clause before its
  // first part and the clause after the committed one. Only the pair asked
  // for is sent; the other pair's flag may still hold the clause learning
  // of the first pass.
  const int first = clause - joined;
  const auto plainWord = [](const tagGAKTGT& t) { return (t.dwFlags & ~kWordNumber) == 0; };
  work.pTgt[2] = self;
  work.pInf[0].dwLearn = 0;
  work.pInf[1].dwLearn = 0;
  if (GakuSetCatGakTgt(&work.pTgt[1], -1, static_cast<short>(first), 0) && plainWord(work.pTgt[1]))
    GakInfoGet(1);
  if (work.pInf[1].dwLearn == 1 && !LrnCat(work.pTgt, work.pInf)) return 1;
  if (clause + 1 < work.nCount) {
    work.pTgt[0] = self;
    work.pInf[0].dwLearn = 0;
    work.pInf[1].dwLearn = 0;
    if (GakuSetCatGakTgt(&work.pTgt[1], 1, clause, 0) && plainWord(work.pTgt[1])) GakInfoGet(0);
    if (work.pInf[0].dwLearn == 1) LrnCat(work.pTgt, work.pInf);
  }
  return 1;
}

int CAnalysis::GKugiSetInf(tagKGRINF* info) {
  if (info == nullptr || m_pGakuWork == nullptr) return 1;
  const tag_GAK_PAR& p0 = m_pGakuWork->pPar[0];
  const HTBL2* w1 = m_pGakuWork->pPar[1].pWordInfo;
  info->byYomiLen = 0;
  if (p0.pWordInfo == nullptr || (w1 != nullptr && (w1->TangoNo & kJoinedClause) == kJoinedClause))
    return 1;
  const int n = StemLen(p0);
  const int chars = p0.pWordInfo->WordHyoLen / 2;
  if (n < 1 || n > kJoinedYomiMax || p0.pYomi == nullptr) return 1;
  std::memcpy(info->abyYomi, p0.pYomi, n);
  info->abyYomi[n] = 0;
  info->byYomiLen = static_cast<BYTE>(n);
  info->byKugiri2 = static_cast<BYTE>(chars);
  const unsigned char c = info->abyYomi[0];
  if (chars < 1 || chars > kInfoHyokiMax || c == 0xB0 || c == 0xDE || c == 0xDF) info->byYomiLen = 0;
  return 1;
}

int CAnalysis::KanaAtrToRomaAtr(unsigned char* out1, unsigned char* out2, const short* pos,
                                const unsigned char* attr1, const unsigned char* attr2, short n,
                                int room) {
  if (pos == nullptr) return 0;
  int written = 0;
  short prev = RomaPos(pos[0]);
  for (int j = 1; j <= n; ++j) {
    if (pos[j] == -1) continue;
    const short at = RomaPos(pos[j]);
    for (int k = prev; k < at && written < room; ++k) {
      if (out1 != nullptr) out1[written] = attr1 != nullptr ? attr1[j - 1] : 0;
      if (out2 != nullptr) out2[written] = attr2 != nullptr ? attr2[j - 1] : 0;
      ++written;
    }
    prev = at;
  }
  return written;
}

int CAnalysis::GFukueiChk(unsigned char* reading, short* length) {
  if (m_pGakuWork == nullptr || m_pEngine == nullptr || reading == nullptr || length == nullptr) return 0;
  const tag_GAK_PAR& p0 = m_pGakuWork->pPar[0];
  const tag_GAK_PAR& p1 = m_pGakuWork->pPar[1];
  // 1. Both typed in romaji, the first ending in a letter or n, the
  // second starting with a letter.
  if (p0.pWordInfo == nullptr || p1.pWordInfo == nullptr || p1.pYomi == nullptr || p0.pYomi == nullptr ||
      p1.nYomiLen < 2 || p0.nYomiLen < 1 || p0.pRoma == nullptr || p1.pRoma == nullptr)
    return 0;
  const auto typedInAlphabet = [](const tag_GAK_PAR& p) {
    return p.pYomiAttr != nullptr && (p.pYomiAttr[0] & 0x30) != 0;
  };
  const unsigned char last = p1.pYomi[p1.nYomiLen - 1];
  if (typedInAlphabet(p0) || typedInAlphabet(p1) ||
      (p1.pWordInfo->TangoNo & kAddressMask) == kAddressOnly || !(Latin(last) || last == 0xDD) ||
      p0.nRomaLen < 1 || !Latin(p0.pRoma[0]))
    return 0;
  // 2. Lengths out of range: a compound, but not one to learn. A pair
  // longer than the joined romaji may hold is not learned either.
  const int o = p1.nRomaLen, t = p0.nRomaLen;
  if (o <= 0 || t <= 0 || o > kRomaLenMax || t > kRomaLenMax || o + t >= kRomaRoom) {
    *length = 0;
    return 1;
  }
  std::unique_ptr<unsigned char[]> roma(new (std::nothrow) unsigned char[kRomaRoom]());
  std::unique_ptr<unsigned char[]> attr(new (std::nothrow) unsigned char[kRomaRoom]());
  std::unique_ptr<unsigned char[]> attr2(new (std::nothrow) unsigned char[kRomaRoom]());
  std::unique_ptr<unsigned char[]> kana(new (std::nothrow) unsigned char[kKanaRoom]());
  std::unique_ptr<unsigned char[]> kanaAttr(new (std::nothrow) unsigned char[kKanaRoom]());
  std::unique_ptr<unsigned char[]> kanaFlags(new (std::nothrow) unsigned char[kKanaRoom]());
  std::unique_ptr<short[]> offsets(new (std::nothrow) short[kKanaRoom]());
  if (!roma || !attr || !attr2 || !kana || !kanaAttr || !kanaFlags || !offsets) return 0;
  // 3.
  std::memcpy(roma.get(), p1.pRoma, o);
  std::memcpy(roma.get() + o, p0.pRoma, t);
  const int total = o + t;
  int spread = KanaAtrToRomaAtr(attr.get(), attr2.get(), p1.pRomaPos, p1.pYomiAttr, p1.pYomiAttr2,
                                p1.nYomiLen, o);
  KanaAtrToRomaAtr(attr.get() + spread, attr2.get() + spread, p0.pRomaPos, p0.pYomiAttr, p0.pYomiAttr2,
                   static_cast<short>(StemLen(p0)), total - spread);
  // 4. Back to reading codes; what the conversion leaves is kept as typed.
  unsigned char result[kKanaRoom + 1] = {};
  int n = 0;
  short got = 0, used = 0;
  m_pEngine->RomaKanaEx(roma.get(), attr.get(), attr2.get(), static_cast<short>(total), kana.get(),
                        kanaAttr.get(), kanaFlags.get(), &got, &used, offsets.get(), 0);
  const auto append = [&](const unsigned char* codes, int count) {
    count = std::clamp(count, 0, kKanaRoom - 1 - n);
    std::memcpy(result + n, codes, count);
    n += count;
  };
  append(kana.get(), got);
  int done = std::clamp<int>(used, 0, total);
  if (done < total) {
    got = used = 0;
    const short rest = static_cast<short>(total - done);
    m_pEngine->RomaKanaEx(roma.get() + done, attr.get() + done, attr2.get() + done,
                          static_cast<short>(rest | 0x8000), kana.get(), kanaAttr.get(), kanaFlags.get(), &got,
                          &used, offsets.get(), 0);
    append(kana.get(), got);
    done += std::clamp<int>(used, 0, rest);
    append(roma.get() + done, total - done);
  }
  result[n] = 0;
  // 5. The romaji reads as the same two clauses: no compound.
  const int split = p1.nYomiLen;
  const auto code = [&](int i) -> unsigned char { return i >= 0 && i < n ? result[i] : 0; };
  if (n == p0.nYomiLen + p1.nYomiLen - FuzoLen(*p0.pWordInfo) && code(split - 1) == last &&
      code(split) == p0.pYomi[0])
    return 0;
  // 6.
  if ((code(split - 1) == 0xDD && code(split) == 0xB5) || n > kJoinedYomiMax) {
    *length = 0;
    return 1;
  }
  std::memcpy(reading, result, n + 1);
  *length = static_cast<short>(n);
  return 1;
}

int CAnalysis::ChkFuzoRen() {
  if (m_pGakuWork == nullptr) return 0;
  const tag_GAK_PAR& p0 = m_pGakuWork->pPar[0];
  const HTBL2* w1 = m_pGakuWork->pPar[1].pWordInfo;
  constexpr BYTE kNounLike =
      hinbit::kNoun | hinbit::kSahenNoun | hinbit::kCounterKinds | hinbit::kNumeral;
  if (w1 == nullptr || HasFuzo(w1->FuzoYomiLen) ||
      !(HinsiView(w1->HinsiInfo).NounClass() & kNounLike))
    return 0;
  const unsigned char* y = p0.pYomi;
  if (y == nullptr || p0.nYomiLen < 3 || y[0] != 0xC3 || y[1] != 0xDE || y[2] != 0xBD) return 0;
  return p0.nYomiLen == 3 || y[3] < 0xA6 || y[3] > 0xDE ? 1 : 0;
}

int CAnalysis::GKugiriHanasiMain() {
  if (m_pGakuWork == nullptr) return 1;
  const tag_GAK_WORK& work = *m_pGakuWork;
  const HTBL2* w = work.pPar[0].pWordInfo;
  if (!(work.wType & GAKU_KUGIRI) || (work.wType & GAKU_JOIN_MASK) != 1 || w == nullptr ||
      (w->TangoNo & kBareFragment) || HasFuzo(w->FuzoYomiLen))
    return 1;
  std::unique_ptr<tag_GAK_PAR> copy(new (std::nothrow) tag_GAK_PAR(work.pPar[1]));
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[kTextUnits + 1]());
  if (!copy || !text) return 0;
  const unsigned char* y = copy->pYomi;
  int n = y != nullptr ? copy->nYomiLen : 0;
  int chars = copy->pHyoki != nullptr ? copy->nHyokiLen / 2 : 0;
  if (n > 0 && KutouCheck(y[n - 1])) {
    --n;
    chars = std::max(0, chars - 1);
  }
  if (n < 1 || n > kHanasiYomiMax) return 1;
  for (int i = 0; i < n; ++i)
    if (y[i] < 0xA6) return 1;
  const short made = Yomi2Hyoki(y, static_cast<unsigned short>(n), text.get(), kTextUnits, 0, 1, nullptr);
  if (made != chars || std::memcmp(text.get(), copy->pHyoki, chars * sizeof(WCHAR)) != 0) return 1;
  return GakuHanasiCore(copy.get(), y, n);
}

// Spoken-style segmentation is not learned: the hook only lets learning
// go on.
int CAnalysis::GakuHanasiCore(const tag_GAK_PAR*, const unsigned char*, int) { return 1; }
