// CAnalysis: word learning after a commit, for the clause in description 0
// of the learning run: the committed word raised in its dictionary with its
// dependency data and short stems; a notation made by after-conversion, an
// unregistered word, a word of another dictionary set, an association word
// and an automatically registered word registered in the default
// dictionary; bracket and symbol choices.
//
// A learner answers 1 when it finished or had nothing to do, 0 only when a
// dictionary request failed (which stops the learning of the commit). A
// registration that finds its word already there counts as done.
#include <algorithm>
#include <cstring>

#include "ce/associate_data_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cpssrestricter.h"
#include "ce/naka/gak_par.h"
#include "ce/naka/sep_addr.h"
#include "ce/naka/session_link.h"
#include "common/hinsi_view.h"
#include "common/minor_hinsi.h"

namespace {

constexpr DWORD kNumeralWord = 0x20000000;
constexpr DWORD kAddressWord = 0x08000000;
constexpr DWORD kFlagsMasked = 0x01800000;  // not part of f
// The low 17 bits of TangoNo hold the word's number and the bits above them are flags; 0x08000005
// is word number 5 with kAddressWord set.
constexpr DWORD kWordNumber = 0x1FFFF;
// Includes the kAddressWord bit, so an address word also goes through GKakkoMain, which answers 0
// for it unless its reading is a bracket or a symbol.
constexpr DWORD kBracketKinds = 0x8C000000;
constexpr DWORD kNoWordLearning = 0x90000000;
// The word number plus one flag bit. GTangMain raises a word through LrnTango only when f has no
// bit outside this mask: 0x00000123 passes, 0x00100123 does not.
constexpr DWORD kLrnTangoBits = 0x0201FFFF;
constexpr DWORD kNoTorikomi = 0xB5710000;
constexpr DWORD kAnyDictionary = 0xFFFFFFFF;
// The value of GetDicLastError that Registered treats as success.
constexpr DWORD kErrAlreadyRegistered = 9;
constexpr int kReadingMax = 32;
constexpr int kNotationMax = 100;
constexpr int kAddrRoom = kNotationMax + 4;  // a prefecture may be put in front
constexpr BYTE kHinsiAtoHen = 9;
constexpr BYTE kHinsiTorikomi = 8;

}  // namespace

// The independent reading and the word notation of description 0.
struct CAnalysis::GakuWord {
  // The buffers have one element more than their limit for the closing zero. Lengths here count
  // reading codes and WCHAR units, whereas the notation lengths in the clause record are bytes.
  unsigned char yomi[CE_MAX_KANA + 1] = {};
  short yomiLen = 0;
  WCHAR hyoki[kAddrRoom + 1] = {};
  short hyokiLen = 0;  // units
};

// Cuts the ancillary tail off the reading: nYomiLen 6 with FuzoYomiLen 2 leaves 4 codes. Answers
// false when the record or the reading is missing, which the learners take as nothing to do.
bool CAnalysis::GakuTakeWord(GakuWord* word) const {
  const tag_GAK_PAR& p = m_pGakuWork->pPar[0];
  if (p.pWordInfo == nullptr || p.pYomi == nullptr) return false;
  const int len = p.nYomiLen - p.pWordInfo->FuzoYomiLen;
  word->yomiLen = static_cast<short>(std::max(0, std::min<int>(len, CE_MAX_KANA)));
  std::memcpy(word->yomi, p.pYomi, word->yomiLen);
  word->yomi[word->yomiLen] = 0;
  // The shorter of the word's own notation and the clause's notation counts, halved from bytes to
  // units: 8 and 10 bytes give 4 units. The cap keeps the closing zero inside the buffer.
  const int units = std::min<int>(std::min<int>(p.pWordInfo->WordHyoLen, p.nHyokiLen) / 2, kAddrRoom);
  word->hyokiLen = static_cast<short>(std::max(0, units));
  if (p.pHyoki != nullptr) std::memcpy(word->hyoki, p.pHyoki, word->hyokiLen * sizeof(WCHAR));
  word->hyoki[word->hyokiLen] = 0;
  return true;
}

// The callers pass the registration call itself as the argument, so the error read here belongs to
// that call. Keep other dictionary requests from coming between the two.
int CAnalysis::Registered(int result) const {
  return result != 0 || GetDicLastError() == kErrAlreadyRegistered;
}

bool CAnalysis::LiteraryLock(BYTE bits) const {
  // The style bytes of a word (which of its forms are literary) are not
  // carried by the word information yet: no word is locked.
  (void)bits;
  return false;
}

// Runs as a chain of early exits: numerals, brackets and symbols, words barred from learning, then
// the length limits. What remains may be registered or taken into the default dictionary first,
// and is then raised in the clause's dictionary with its dependency data and stems. The context
// memories come last, and only when the default dictionary has learning on.
int CAnalysis::GTangMain(short clause) {
  tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  HTBL2* w = work.pPar[0].pWordInfo;
  GakuWord word;
  if (w == nullptr || !GakuTakeWord(&word)) return 1;
  const DWORD flags = w->TangoNo;
  // Tests on f ignore the two masked bits, tests on flags see them. With flags 0x08800005, f is
  // 0x08000005 and number is 5.
  DWORD f = flags & ~kFlagsMasked;
  const DWORD number = flags & kWordNumber;
  // 1-3. A numeral's notation kind is remembered for the next numerals.
  if ((flags & kNumeralWord) && (flags & kAddressWord)) {
    // Numeral and address bit together set SusiHyokiType; the numeral bit alone, handled next,
    // sets KanSusiHyokiType. In both cases the answer of GMitouroku is dropped, so a failed
    // registration does not stop the learning here.
    if (GetGakuMode(work.dwDefaultDic) != 0) ce.SusiHyokiType = number;
    if (work.wType & GAKU_AS_MITOROKU) GMitouroku(clause, 1);
    return 1;
  }
  if (f & kNumeralWord) {
    if (GetGakuMode(work.dwDefaultDic) != 0) ce.KanSusiHyokiType = number;
    if (work.wType & GAKU_AS_MITOROKU) GMitouroku(clause, 1);
    return 1;
  }
  // Must come before the kNoWordLearning test: the two masks share the top bit, and a bracket
  // carrying it would otherwise leave without having its order learned.
  if ((flags & kBracketKinds) && GKakkoMain(clause)) return 1;
  if (f & kNoWordLearning) return 1;
  if (word.yomiLen < 1 || word.yomiLen > kReadingMax || word.hyokiLen < 1 ||
      word.hyokiLen > kNotationMax || !CConvertEngine::CheckDicOkYomi(word.yomi, 1))
    return 1;
  // 7. An address word with a number is looked up by it.
  bool lookup = false;
  // Clearing the bit in f lets a numbered prefecture word pass the address tests below like an
  // ordinary word. The bit stays set in flags, which the dictionary-set test still reads.
  if ((HinsiView(w->HinsiInfo).Attr() & hinbit::kPrefecture) && (f & kAddressWord) && number != 0) {
    f &= ~kAddressWord;
    lookup = true;
  }
  // An address word that kept its bit has no word to raise. It is registered here and leaves at
  // the wType test below, after the chance to be taken into the default dictionary.
  if ((f & kAddressWord) && (work.wType & (GAKU_TANGO | GAKU_AUTO_REAL)) && !GMitouroku(clause, 0))
    return 0;
  if (work.dwClauseDic != work.dwDefaultDic && !(flags & kNoTorikomi)) {
    // Read only now because GMitouroku may just have rewritten HinsiInfo, including its origin.
    const int kind = HinsiView(w->HinsiInfo).AutoKind();
    if ((kind == 0 || ((flags & kAddressWord) && kind == hinbit::kAutoUnregistered)) && !GTorikomi(clause))
      return 0;
  }
  if (!(work.wType & (GAKU_TANGO | GAKU_AUTO_REAL)) || (f & kAddressWord)) return 1;
  // GTorikomi leaves the default dictionary active, so the clause's own one has to be selected
  // again before anything is raised.
  if (!SetActiveDic(work.dwClauseDic, nullptr)) return 0;
  // When both learning bits are set, automatic registration takes the place of LrnTango; the stems
  // and context memories further down still follow, since they depend on GAKU_TANGO alone.
  if (work.wType & GAKU_AUTO_REAL) {
    if (!GAutoRealMain(clause)) return 0;
  } else if ((work.wType & GAKU_TANGO) && !(f & ~kLrnTangoBits)) {
    // 12. The committed word goes first in its dictionary.
    tagDICGET get{};
    BYTE looked[HINSI_TBL_SIZE] = {};
    get.pYomi = word.yomi;
    get.pwzHyoki = word.hyoki;
    get.dwInfo = number;
    get.pHinsi = w->HinsiInfo;
    get.nGokanLen = 0;
    // The word is first fetched by its number into looked, and that record, not the clause's
    // HinsiInfo, is then handed to LrnTango. pWordInfo is the output of the lookup and is cleared
    // again before the learning request.
    if (lookup) {
      get.pWordInfo = looked;
      if (!GetByHyokiNo(&get)) return 0;
      // Only a full address (one that begins with its prefecture) is
      // learned as the address word it was looked up as.
      if (GetPrefectureLen(word.hyoki, word.hyokiLen) == 0) return 1;
      get.pHinsi = looked;
      get.pWordInfo = nullptr;
      get.pwzHyoki = word.hyoki;
    }
    // Not wrapped in Registered: this raises an existing word, so a zero answer counts as a
    // failure whatever the last error is.
    if (!LrnTango(&get)) return 0;
  }
  if (!GKakariMain(0, word.yomi, w->HinsiInfo, w->Kakari != 0)) return 0;
  if (!(work.wType & GAKU_TANGO)) return 1;
  // The short stems are learned while the clause's dictionary is still active; the switch back to
  // the default one has to stay after this call.
  if (!GShortGokan()) return 0;
  if (!RestoreDefaultDic()) return 0;
  if (GetGakuMode(work.dwDefaultDic) == 0) return 1;
  // 16. A shorter boundary than the word's second stem is remembered.
  const tag_GAK_PAR& p = work.pPar[0];
  const int second = w->JiritsuLen;
  // With a committed stem of 3 codes, JiritsuLen 5 and a clause reading of 6, the pair 5 and 3 is
  // reported. The last condition keeps the reported length within the reading.
  if (word.yomiLen < second && p.pYomi != nullptr && second <= p.nYomiLen)
    CPssRestricter::notifySelectionOfOtherCandidate(p.pYomi, second, word.yomiLen);
  if (RepLearnInForce()) {
    m_pBunmyaku->BunLearn(w, p.byBun1, p.pYomi, p.nYomiLen, p.pHyoki);
    m_pBunmyaku->RepLearn(w, p.byBun1, p.pYomi, p.pHyoki);
  }
  const BYTE state = ContextWordState(*w);
  if (state != 0) CContextualWordAdjuster::notifySelectionOfOtherCandidate(state);
  return 1;
}

BYTE CAnalysis::ContextWordState(const HTBL2& word) const { return word.CwaStatus; }

// Registers the notation in the default dictionary as a noun that also works as a sahen verb, with
// an origin chosen from its script. On success the clause record is rewritten to match, the
// dependency data is learned, and a reading with letters may be registered a second time with
// their case swapped.
int CAnalysis::GAtoMain(short clause) {
  tag_GAK_WORK& work = *m_pGakuWork;
  HTBL2* w = work.pPar[0].pWordInfo;
  GakuWord word;
  if (w == nullptr || !GakuTakeWord(&word)) return 1;
  if (GKakkoMain(clause)) return 1;
  GakuSpellCheckAddWord();
  // A reading needs two codes, and 0xDE or 0xDF, the half-width voicing marks, do not count as the
  // second: 0xB6 0xDE is the single kana ガ.
  if (word.yomiLen < 2 || word.yomiLen > kReadingMax ||
      (word.yomiLen == 2 && (word.yomi[1] == 0xDE || word.yomi[1] == 0xDF)) || word.hyokiLen < 2 ||
      word.hyokiLen > kNotationMax || !CConvertEngine::CheckDicOkYomi(word.yomi, 0))
    return 1;
  BYTE hinsi[HINSI_TBL_SIZE] = {};
  HinsiView(hinsi).NounClass() = hinbit::kSahenNoun;
  HinsiView(hinsi).VerbClass() = hinbit::kSahenVerb;
  // Digits and ASCII signs (up to and with 'A') are not a word.
  bool plain = true;
  for (int i = 0; i < word.yomiLen; ++i) {
    const unsigned char c = word.yomi[i];
    // One code outside this set is enough to make the reading a word: 0x41 0x31 is refused, 0x41
    // 0x42 goes on. 0x5F is the underscore and 0xB0 the half-width long vowel mark.
    if (!((c >= 0x21 && c <= 0x41) || c == 0x5F || c == 0xB0)) plain = false;
  }
  if (plain) return 1;
  const int kind = QBGakuHykChk(word.hyoki);
  if (kind == 0) return 1;
  if (kind == 2) GakuSetAtohenHinsi(hinsi);
  if (LiteraryLock(0x06)) return 1;
  if (!RestoreDefaultDic()) return 0;
  DWORD sub = 0;
  BYTE form = 0;
  switch (kind) {
    case 1:
      sub = APPEND_ATO_HIRA;
      form = hinbit::kAutoHiragana;
      break;
    case 2:
      sub = APPEND_ATO_KATA;
      form = hinbit::kAutoKatakana;
      break;
    case 4:
      sub = APPEND_ATO_EI;
      form = hinbit::kAutoAlphabet;
      break;
    default:
      return 1;
  }
  // Captures hinsi and form by reference and sets the origin on each call, so the second
  // registration with swapped case carries the same part of speech as the first.
  auto registerWord = [&](unsigned char* reading) {
    tagDICGET get{};
    HinsiView(hinsi).Origin() = form;
    get.pYomi = reading;
    get.pwzHyoki = word.hyoki;
    get.pHinsi = hinsi;
    get.nGokanLen = 0;
    get.dwHinsiNo = kHinsiAtoHen;
    return Registered(AppendWordAuto(&get, sub, nullptr));
  };
  if (!registerWord(word.yomi)) return 0;
  work.adwRegistered[clause] = 1;
  // The clause record now describes the registered word, so later readers of HinsiInfo and
  // TangoAttr see the same part of speech as the dictionary.
  std::memcpy(w->HinsiInfo, hinsi, kWordInfoLen);
  w->TangoAttr = kHinsiAtoHen;
  if (m_pEngine->CatCancelKind != 0 &&
      !SetCatCancel(m_pEngine->CatCancelHyoki1, m_pEngine->CatCancelHyoki2, m_pEngine->CatCancelKind))
    return 0;
  if (!GKakariMain(0, word.yomi, hinsi, 0)) return 0;
  // The reading once more with its letters in the other case, when the
  // dictionary does not keep capitals.
  if (EijiYomiChkXor2(word.yomi, static_cast<short>(GetAppendCaps(work.dwDefaultDic))) == 0) return 1;
  if (!registerWord(word.yomi)) return 0;
  return GKakariMain(0, word.yomi, hinsi, 0) ? 1 : 0;
}

// Works on the clause's dictionary, not the default one, and leaves it active. mode goes only to
// CheckDicOkYomi: bracket, symbol and numeral callers pass 1, the address path in GTangMain passes
// 0.
int CAnalysis::GMitouroku(short clause, short mode) {
  tag_GAK_WORK& work = *m_pGakuWork;
  HTBL2* w = work.pPar[0].pWordInfo;
  GakuWord word;
  if (w == nullptr || !GakuTakeWord(&word)) return 1;
  if (LiteraryLock(0x07) || !CConvertEngine::CheckDicOkYomi(word.yomi, mode)) return 1;
  const DWORD f = w->TangoNo & ~kFlagsMasked;
  if (HinsiView(w->HinsiInfo).Attr() & hinbit::kPrefecture) {
    // SepGetFullAddress rewrites the notation in place, which is why the buffer has room beyond
    // kNotationMax and why the length is counted anew.
    if (!SepGetFullAddress(clause, word.hyoki)) return 0;
    word.hyokiLen = 0;
    while (word.hyokiLen < kAddrRoom && word.hyoki[word.hyokiLen] != 0) ++word.hyokiLen;
  } else if (m_pAddrMgr != nullptr &&
             m_pAddrMgr->CheckFormalAddress(word.hyoki, word.hyokiLen, f, w->HinsiInfo)) {
    HinsiView(w->HinsiInfo).ProperKind() = hinbit::kProperOther;
  }
  // TangoAttr 0 means that no minor part-of-speech number is known, so the first one that
  // CMinorHinsi derives from the HinsiInfo bytes is used.
  int number = w->TangoAttr;
  if (number == 0) {
    CMinorHinsi table;
    table.SetHinsitbl(w->HinsiInfo, HINSI_TBL_SIZE);
    number = table.GetHinsiNoTbl()[0];
  }
  GakuSpellCheckAddWord();
  if (!SetActiveDic(work.dwClauseDic, nullptr)) return 0;
  // pos is a view on the bytes of the clause record, not a copy: assignments through it change
  // w->HinsiInfo, and the memset below is visible through it.
  const CHinsiView pos(w->HinsiInfo);
  // A word without any word class gets the noun and sahen verb classes that GAtoMain also uses.
  // The memset wipes the other marks first, including a ProperKind set above.
  if (pos.NounClass() == 0 && pos.OtherClass() == 0 && pos.VerbClass() == 0 &&
      pos.VerbClass2() == 0) {
    std::memset(w->HinsiInfo, 0, kWordInfoLen);
    pos.Origin() = hinbit::kAutoUnregistered;
    pos.NounClass() = hinbit::kSahenNoun;
    pos.VerbClass() = hinbit::kSahenVerb;
    w->TangoAttr = kHinsiAtoHen;
  }
  // A caller with mode 0 has already passed this same check at the top, so the mark concerns
  // readings let in with mode 1.
  if (!CConvertEngine::CheckDicOkYomi(word.yomi, 0)) pos.Attr2() |= 0x10;
  tagDICGET get{};
  get.pYomi = word.yomi;
  get.pwzHyoki = word.hyoki;
  get.dwInfo = w->TangoNo & kWordNumber;
  get.pHinsi = w->HinsiInfo;
  get.dwHinsiNo = static_cast<DWORD>(number);
  get.nGokanLen = 0;
  if (!Registered(AppendWordAuto(&get, APPEND_MITOUROKU, nullptr))) return 0;
  if (!GKakariMain(0, word.yomi, w->HinsiInfo, 0)) return 0;
  if (m_pEngine->CatCancelKind != 0 &&
      !SetCatCancel(m_pEngine->CatCancelHyoki1, m_pEngine->CatCancelHyoki2, m_pEngine->CatCancelKind))
    return 0;
  return GShortGokan() ? 1 : 0;
}

// Copies a word of the clause's dictionary into the default one. A word with a number is looked up
// first and registered with the data found; an unnumbered address word has nothing to look up and
// is registered from the clause record, as a full address when it has the prefecture mark.
int CAnalysis::GTorikomi(short clause) {
  tag_GAK_WORK& work = *m_pGakuWork;
  HTBL2* w = work.pPar[0].pWordInfo;
  GakuWord word;
  if (w == nullptr || !GakuTakeWord(&word)) return 1;
  if (!CConvertEngine::CheckDicOkYomi(word.yomi, 0)) return 1;
  const DWORD f = w->TangoNo & ~kFlagsMasked;
  tagDICGET get{};
  BYTE looked[HINSI_TBL_SIZE] = {};
  get.pYomi = word.yomi;
  get.pwzHyoki = word.hyoki;
  get.dwInfo = w->TangoNo & kWordNumber;
  get.pHinsi = w->HinsiInfo;
  get.dwHinsiNo = w->TangoAttr;
  get.nGokanLen = 0;
  if (LiteraryLock(0x07)) return 1;
  const bool address = (f & kAddressWord) != 0;
  bool lookedUp = false;
  if (!address || get.dwInfo != 0) {
    // The lookup needs the clause's dictionary and the registration the default one, hence the
    // switch here and the RestoreDefaultDic before AppendWordTorikomi.
    if (!SetActiveDic(work.dwClauseDic, nullptr)) return 0;
    get.pWordInfo = looked;
    if (!GetByHyokiNo(&get)) return 0;
    get.pHinsi = looked;
    get.pWordInfo = nullptr;
    lookedUp = true;
    // An address word is taken only as a full address.
    if (address && (!(HinsiView(w->HinsiInfo).Attr() & hinbit::kPrefecture) ||
                    GetPrefectureLen(word.hyoki, word.hyokiLen) == 0))
      return 1;
  } else if (HinsiView(w->HinsiInfo).Attr() & hinbit::kPrefecture) {
    if (!SepGetFullAddress(clause, word.hyoki)) return 0;
  } else if (m_pAddrMgr != nullptr &&
             m_pAddrMgr->CheckFormalAddress(word.hyoki, word.hyokiLen, f, w->HinsiInfo)) {
    HinsiView(w->HinsiInfo).ProperKind() = hinbit::kProperOther;
    w->TangoAttr = kHinsiTorikomi;
    get.dwHinsiNo = kHinsiTorikomi;
  }
  if (!RestoreDefaultDic()) return 0;
  if (lookedUp) looked[7] = kHinsiTorikomi;
  // Uses get.pHinsi, so a looked-up word gets its number from the dictionary's data and not from
  // the clause record.
  if (get.dwHinsiNo == 0) {
    CMinorHinsi table;
    table.SetHinsitbl(get.pHinsi, HINSI_TBL_SIZE);
    get.dwHinsiNo = static_cast<DWORD>(table.GetHinsiNoTbl()[0]);
  }
  if (!Registered(AppendWordTorikomi(&get, work.dwClauseDic, nullptr))) return 0;
  work.adwRegistered[clause] = 1;
  return GKakariMain(0, word.yomi, w->HinsiInfo, w->Kakari != 0) ? 1 : 0;
}

int CAnalysis::GAssociateTorikomi() {
  const tag_GAK_WORK& work = *m_pGakuWork;
  // The clause's own record: the candidate store is refilled by every lookup.
  CAssociateDataMgr* store = m_pManager != nullptr ? SessionAssocBunStore(m_pManager) : nullptr;
  HTBL2* w = work.pPar[0].pWordInfo;
  // AssocIdx counts from 1 and 0 means no association: AssocIdx 3 reads record 2 of the store.
  if (store == nullptr || w == nullptr || w->AssocIdx == 0) return 1;
  CAssociateData entry{};
  if (!store->GetData(static_cast<unsigned long>(w->AssocIdx - 1), entry)) return 1;
  if (!(entry.dwFlags & 0x20) || entry.pYomi == nullptr || entry.pHyoki == nullptr) return 1;
  unsigned char reading[kReadingMax + 2] = {};
  int n = 0;
  // Copies up to one code more than the limit, so an overlong reading shows as n = 33 and is
  // refused below. The array has 34 elements and stays zero-terminated even then.
  while (n <= kReadingMax && entry.pYomi[n] != 0) {
    reading[n] = entry.pYomi[n];
    ++n;
  }
  int units = 0;
  while (units <= kNotationMax && entry.pHyoki[units] != 0) ++units;
  if (n < 1 || n > kReadingMax || !CConvertEngine::CheckDicOkYomi(reading, 0) || units < 1 ||
      units > kNotationMax || entry.lHinsiNo < 1 || entry.lHinsiNo > 70)
    return 1;
  CMinorHinsi table;
  // The reverse of the other learners: the entry supplies the minor number and the part-of-speech
  // bytes are built from it. The range 1 to 70 was checked just above.
  table.SetHinsiNo(static_cast<int>(entry.lHinsiNo));
  BYTE hinsi[HINSI_TBL_SIZE] = {};
  std::memcpy(hinsi, table.GetHinsitbl(), kWordInfoLen);
  HinsiView(hinsi).Origin() |= 0x08;
  WCHAR notation[kNotationMax + 1] = {};
  std::memcpy(notation, entry.pHyoki, units * sizeof(WCHAR));
  tagDICGET get{};
  get.pYomi = reading;
  get.pwzHyoki = notation;
  get.dwInfo = w->TangoNo & kWordNumber;
  get.pHinsi = hinsi;
  get.dwHinsiNo = static_cast<DWORD>(entry.lHinsiNo);
  get.nGokanLen = 0;
  if (!RestoreDefaultDic()) return 0;
  // GTorikomi names the clause's dictionary as the source here; an association entry is registered
  // with kAnyDictionary instead.
  if (!Registered(AppendWordTorikomi(&get, kAnyDictionary, nullptr))) return 0;
  return GKakariMain(0, reading, hinsi, 0) ? 1 : 0;
}

// Registers in whichever dictionary is active, which GTangMain has set to the clause's. It changes
// a local copy of the part of speech, so the clause record keeps its own.
int CAnalysis::GAutoRealMain(short clause) {
  HTBL2* w = m_pGakuWork->pPar[0].pWordInfo;
  GakuWord word;
  if (w == nullptr || !GakuTakeWord(&word)) return 1;
  if (!CConvertEngine::CheckDicOkYomi(word.yomi, 1)) return 1;
  const DWORD f = w->TangoNo & ~kFlagsMasked;
  // GTangMain stops address words that kept their bit, so from there only a numbered prefecture
  // word arrives with it. This f is computed afresh from TangoNo and still shows the bit.
  if ((f & kAddressWord) && (HinsiView(w->HinsiInfo).Attr() & hinbit::kPrefecture) &&
      !SepGetFullAddress(clause, word.hyoki))
    return 0;
  BYTE hinsi[HINSI_TBL_SIZE] = {};
  std::memcpy(hinsi, w->HinsiInfo, kWordInfoLen);
  int number = w->TangoAttr;
  if (number == 0) {
    CMinorHinsi table;
    table.SetHinsitbl(hinsi, HINSI_TBL_SIZE);
    number = table.GetHinsiNoTbl()[0];
  }
  if (HinsiView(hinsi).NounClass() & hinbit::kSahenNoun)
    HinsiView(hinsi).VerbClass() |= hinbit::kSahenVerb;
  tagDICGET get{};
  get.pYomi = word.yomi;
  get.pwzHyoki = word.hyoki;
  get.dwInfo = f;
  get.pHinsi = hinsi;
  get.dwHinsiNo = static_cast<DWORD>(number);
  get.nGokanLen = 0;
  return Registered(LrnAutoTangoReal(&get)) ? 1 : 0;
}

// Sends one or two requests for readings longer than the committed stem, each with the number of
// codes it goes beyond that stem. With 6 codes, a tail of 3, MaxJiritsuLen 5 and JiritsuLen 4, the
// stem is 3 and the requests are (5, 2) and (4, 1).
int CAnalysis::GShortGokan() {
  const tag_GAK_PAR& p = m_pGakuWork->pPar[0];
  if (p.pWordInfo == nullptr || p.pYomi == nullptr) return 1;
  const int n = std::max(0, p.nYomiLen - p.pWordInfo->FuzoYomiLen);
  const int s1 = p.pWordInfo->MaxJiritsuLen, s2 = p.pWordInfo->JiritsuLen;
  auto learn = [&](int m, int stem) {
    unsigned char reading[CE_MAX_KANA + 1] = {};
    m = std::min<int>(m, p.nYomiLen);
    std::memcpy(reading, p.pYomi, std::max(0, m));
    tagDICGET get{};
    get.pYomi = reading;
    get.nGokanLen = static_cast<DWORD>(std::max(0, stem));
    return LrnShortGokan(&get);
  };
  if (s1 != 0) {
    const int m = std::max(s1, n);
    if (!learn(m, m - n)) return 0;
  }
  const int m2 = std::max(n, s2);
  // No second request when there was no first stem, when it would repeat the length MaxJiritsuLen,
  // or when JiritsuLen is the committed stem itself.
  if (s1 == 0 || m2 == 0 || m2 == s1 || s2 == n) return 1;
  return learn(m2, s2 > n ? s2 - n : 0) ? 1 : 0;
}

// Packs seven bytes for LrnKakari: byte 0 holds selected bits of part-of-speech byte 3, bytes 1 to
// 6 are part-of-speech bytes 13 to 18. A missing or unacceptable reading answers 1, as nothing to
// do.
int CAnalysis::GKakariMain(unsigned short /*kind*/, const unsigned char* reading,
                           const unsigned char* partOfSpeech, int flag) {
  if (reading == nullptr || partOfSpeech == nullptr || !CConvertEngine::CheckDicOkYomi(reading, 1))
    return 1;
  BYTE bytes[kWordInfoLen + 1] = {};
  for (int i = 1; i <= 6; ++i) bytes[i] = partOfSpeech[12 + i];
  const BYTE b3 = partOfSpeech[3];
  // With flag set, bit 0x01 in byte 14, and 0x80 without 0x40 in b3, the 0x80 bit is dropped: b3
  // 0x88 gives 0x08. In the other cases 0x88 stays 0x88.
  bytes[0] = (partOfSpeech[14] & 0x01) && (b3 & 0x80) && !(b3 & 0x40) && flag ? (b3 & 0x48) : (b3 & 0xC8);
  unsigned char copy[kReadingMax + 2] = {};
  std::memcpy(copy, reading, std::min<size_t>(std::strlen(reinterpret_cast<const char*>(reading)),
                                              kReadingMax));
  tagDICGET get{};
  get.pYomi = copy;
  get.pHinsi = bytes;
  return LrnKakari(&get, 0);
}

// Unlike the learners, 0 here is no failure: it says the reading is neither bracket nor symbol and
// the caller should go on. 1 means that the clause is dealt with, even if learning is off and no
// order was stored.
int CAnalysis::GKakkoMain(short clause) {
  const tag_GAK_WORK& work = *m_pGakuWork;
  const tag_GAK_PAR& p = work.pPar[0];
  GakuWord word;
  if (p.pWordInfo == nullptr || !GakuTakeWord(&word)) return 0;
  if (p.nHyokiLen / 2 > 99) return 1;
  const short n = word.yomiLen;
  if (IsKakkoYomi(p.pYomi, n)) {
    if (GetGakuMode(work.dwDefaultDic) != 0 && word.hyokiLen > 0) GakuKakkoOrder(p.pYomi[0], word.hyoki[0]);
  } else if (IsKigouYomi(p.pYomi, n)) {
    if (GetGakuMode(work.dwDefaultDic) != 0) GakuKigouOrder(p.pYomi, n, word.hyoki, word.hyokiLen);
  } else {
    return 0;
  }
  if (work.wType & GAKU_AS_MITOROKU) GMitouroku(clause, 1);
  return 1;
}

// The first character that belongs to a script decides: 1 hiragana, 2 katakana, 4 alphabet.
// Others, such as kanji and the long vowel mark, are passed over, so 漢字A gives 4 and カA gives 2. 0
// means that none was found.
int CAnalysis::QBGakuHykChk(const WCHAR* notation) {
  for (int i = 0; notation != nullptr && notation[i] != 0; ++i) {
    const WCHAR c = notation[i];
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xFF21 && c <= 0xFF3A) ||
        (c >= 0xFF41 && c <= 0xFF5A))
      return 4;
    if ((c >= 0xFF66 && c <= 0xFF9F && c != 0xFF70) || (c >= 0x30A1 && c <= 0x30F6)) return 2;
    if (c >= 0x3041 && c <= 0x3093) return 1;
  }
  return 0;
}

void CAnalysis::GakuSetAtohenHinsi(unsigned char* partOfSpeech) {
  const tag_GAK_PAR& p = m_pGakuWork->pPar[0];
  if (p.pWordInfo == nullptr || p.pYomi == nullptr || partOfSpeech == nullptr) return;
  // Limiting the tail to the reading keeps the pointer inside it: 6 codes with a tail of 2 start
  // at index 4.
  const int tail = std::min<int>(p.pWordInfo->FuzoYomiLen, p.nYomiLen);
  if (tail <= 0) return;
  const unsigned char* a = p.pYomi + p.nYomiLen - tail;
  // One kana code that is ﾅ, and nothing above 0xA5 after it.
  if (a[0] > 0xA5 && (tail < 2 || a[1] <= 0xA5) && a[0] == 0xC5) partOfSpeech[6] |= 0x02;
}

// Swaps case in place and returns how many letters changed, so a second call would restore the
// reading. A nonzero caps leaves the reading untouched and answers 0.
short CAnalysis::EijiYomiChkXor2(unsigned char* reading, short caps) {
  if (caps != 0 || reading == nullptr) return 0;
  short changed = 0;
  for (int i = 0; reading[i] != 0; ++i) {
    if (reading[i] >= 0x41 && reading[i] <= 0x5A) {
      reading[i] = static_cast<unsigned char>(reading[i] + 0x20);
      ++changed;
    } else if (reading[i] >= 0x61 && reading[i] <= 0x7A) {
      reading[i] = static_cast<unsigned char>(reading[i] - 0x20);
      ++changed;
    }
  }
  return changed;
}
