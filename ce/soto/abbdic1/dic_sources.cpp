// CDicAutoAbbrev: the forward-match dictionary (postal codes and their
// addresses) and the prediction-dictionary module as sources of
// completions: their match objects, made on first need over the object's
// engines, the search of the typed reading, the first candidate and the
// candidate list.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/sep_addr.h"
#include "ce/soto/abbdic1/dic_auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/fwdmatch/dic_engine.h"
#include "ce/soto/fwdmatch/dic_match.h"
#include "common/ce_decdata.h"
#include "common/hinsi_view.h"
#include "platform/core/quib_dic.h"
#include "platform/mstring.h"

namespace {

// 4096 is 0x1000 and 8192 is 0x2000, the values of kSourceFwdMatch and kSourcePredict. CreateMatch
// hands them to the match objects as their kind, so these constants and the header's source values
// have to stay equal.
constexpr int kFwdMatchKind = 4096;
constexpr int kPredictKind = 8192;
constexpr int kCommentYomiMax = 7;  // typed readings up to this length get reading comments
constexpr DWORD kZipWord = 0x84000000;
const unsigned char kZipDicName[] = "QUIBY7.DIC";

// Accepts the single-byte half-width katakana of JIS X 0201; the punctuation at 0xA1 to 0xA5 falls
// outside the range.
bool IsKanaKey(unsigned char c) { return c >= 0xA6 && c <= 0xDF; }

// Index 3 must be a hyphen and the other positions ASCII digits: "100-0001" passes, "1000001"
// fails at its fourth character. Three digits or fewer pass without a hyphen and a length of 0
// passes too, so the caller has to bound n first.
bool IsDigits(const unsigned char* r, int n) {
  for (int i = 0; i < n; ++i) {
    if (i == 3) {
      if (r[i] != '-') return false;
    } else if (r[i] < '0' || r[i] > '9') {
      return false;
    }
  }
  return true;
}

bool NoPending(const std::vector<unsigned char*>* possibleKana) {
  return possibleKana == nullptr || possibleKana->empty();
}

// The match objects of both sources are made alike on first need, with the
// forward-match test on and no first candidate, and end alike.
template <class Match>
int CreateMatch(Match*& object, dicmatch::CDicEngine* engine, CConvertEngine* convert, int kind,
                int resultKind) {
  // An object that exists already is returned with whatever settings it has by then; they are not
  // reset here. With no engine, or when the allocation fails, the pointer stays null and the
  // result is 0.
  if (object == nullptr && engine != nullptr) {
    object = new (std::nothrow) Match(engine, convert, kind);
    if (object != nullptr) {
      object->m_nResultKind = resultKind;
      object->m_bForwardMatch = 1;
      object->m_nFirstKohoIndex = -1;
    }
  }
  return object != nullptr ? 1 : 0;
}

// Exit runs before the delete and its result is what the caller gets; an object never made counts
// as success. The pointer is cleared through the reference, so the next CreateMatch builds a fresh
// object.
template <class Match>
int DestroyMatch(Match*& object) {
  if (object == nullptr) return 1;
  const int result = object->Exit();
  delete object;
  object = nullptr;
  return result;
}

// Forgets what the object found: its hits and its failed key string.
void Forget(CDicFwdMatch* object) {
  // Both sources call this when their object may not have been made yet, so null is accepted.
  if (object == nullptr) return;
  object->clearSearchFailRomaString();
  object->clearSearchResult();
}

}  // namespace

// ---- The forward-match dictionary ----

int CDicAutoAbbrev::createForwardMatchDic() {
  return CreateMatch(m_pForwardMatch, m_pFwdEngine, m_pEngine, kFwdMatchKind, 0);
}

// Makes the match object if needed and leaves it open on set setNo. An object open on another set
// is closed before the number changes, and m_bDicAbbrevEnable records whether the opening worked.
int CDicAutoAbbrev::activateForwardMatchDic(int setNo) {
  if (!createForwardMatchDic()) return 0;
  CForwardMatch& f = *m_pForwardMatch;
  if (f.IsOpen()) {
    if (f.GetDicSetNo() == setNo) {
      // The dictionary stays open, but the hits of the previous search go, so that the list and
      // first-candidate methods cannot read them as the answer to a new request.
      Forget(&f);
      m_bDicAbbrevEnable = 1;
      return 1;
    }
    f.Close();
  }
  if (f.SetDicSetNo(setNo) && f.Open()) {
    m_bDicAbbrevEnable = 1;
    return 1;
  }
  Forget(&f);
  m_bDicAbbrevEnable = 0;
  return 0;
}

int CDicAutoAbbrev::destroyForwardMatchDic() { return DestroyMatch(m_pForwardMatch); }

// Searches the typed reading without its suffix and returns the notation of the first hit fit to
// show, or null. The hits stay in the match object, where getForwardMatchFirst and
// getForwardMatchList read them afterwards.
const WCHAR* CDicAutoAbbrev::searchForwardMatchDic(const unsigned char* reading, int n,
                                                   const unsigned char* attributes,
                                                   const unsigned char* romaji, int m, int pending,
                                                   const std::vector<unsigned char*>* possibleKana) {
  CForwardMatch* f = m_pForwardMatch;
  // Cleared ahead of the early returns, so that a search that fails does not leave the index of an
  // earlier one behind.
  if (f != nullptr) f->m_nFirstKohoIndex = -1;
  if (!IsDicAbbrevEnable()) {
    Forget(f);
    return nullptr;
  }
  if (!f->IsOpen() && !f->Open()) return nullptr;
  if (!setAbbrevYomi(reading, n, attributes, romaji, m, possibleKana)) return nullptr;
  // This reads the members that setAbbrevYomi has just filled, so it has to follow that call.
  const TypedQuery q = QueryAfterSuffix();
  const unsigned char* r = q.reading;
  const int rn = q.length;
  const unsigned char* k = q.keys;
  const int km = q.keyLength;
  // The last key alone decides: a half-width katakana byte there means kana-key input. With no
  // keys left after the suffix the flag is 0.
  f->m_bKanaKeyInput = km >= 1 && IsKanaKey(k[km - 1]) ? 1 : 0;
  if (!f->Search(r, rn, k, km, pending, possibleKana) || f->GetSearchHitNum() == 0) return nullptr;
  const int i = getFirstForwardMatchKoho(r, rn, 0);
  if (i < 0) return nullptr;
  f->m_nFirstKohoIndex = i;
  return f->GetMentionString(i);
}

// Tells whether hit i has a notation that may be offered. A hit that yields no address forms is
// tested by its own notation; for an address it is enough that the first or the second derived
// form passes. An invalid index gives 0.
int CDicAutoAbbrev::chkDeriveAddressHyoki(int i, const unsigned char* reading, int n) {
  CForwardMatch* f = m_pForwardMatch;
  if (f == nullptr || !f->isValidSearchResultIndex(i)) return 0;
  CAddrDerive derive(m_pEngine, CAddrDerive::ENFORCE_SETTING);
  const WCHAR* notation = f->GetMentionString(i);
  const int length = f->GetMentionLen(i);
  HTBL2 info;
  f->GetWordInfo(i, &info);
  if (!derive.CheckDeriveAddress(notation, static_cast<short>(length), info.TangoNo, info.HinsiInfo,
                                 nullptr, 0, false))
    return chkDicAbbrevHyoki(reading, n, notation, length, 1);
  WCHAR form[kMaxHyoki + 2] = {};
  short formLen = 0;
  ULONG word = info.TangoNo;
  if (derive.Get1stData(form, formLen, word) && chkDicAbbrevHyoki(reading, n, form, formLen, 1))
    return 1;
  // The hit's own word number is loaded again because Get1stData was given the variable and may
  // have left another number in it.
  word = info.TangoNo;
  if (derive.Get2ndData(form, formLen, word) && chkDicAbbrevHyoki(reading, n, form, formLen, 1))
    return 1;
  return 0;
}

// Returns the index of the hit to offer first, or -1. With n = 8, the first pass takes only
// readings of 9 or more and the second also those of exactly 8. With wantData set, hits already in
// the candidate list are passed over, and a hit whose data cannot be fetched ends the search with
// -1.
int CDicAutoAbbrev::getFirstForwardMatchKoho(const unsigned char* reading, int n, int wantData) {
  CForwardMatch* f = m_pForwardMatch;
  if (f == nullptr) return -1;
  WCHAR notation[2 * kMaxHyoki + 1];
  HTBL2 info;
  // A hit that goes on past the typed reading is preferred to one that
  // only equals it.
  for (int slack = 1; slack >= 0; --slack) {
    for (int i = 0; i < f->GetSearchHitNum(); ++i) {
      if (f->GetKanaLen(i) < n + slack || !chkDeriveAddressHyoki(i, reading, n)) continue;
      if (!wantData) return i;
      if (!getDicAbbrevKohoData(f, i, notation, &info)) return -1;
      if (!isSameKohoExist(notation, &info, 0, nullptr)) return i;
    }
  }
  return -1;
}

// Turns the hits of the last search into one candidate. When either output is null, the candidate
// is also published through outAbbrevKoho; a missing output is replaced by a local buffer, so the
// steps between need no null tests.
int CDicAutoAbbrev::getForwardMatchFirst(const unsigned char* reading, int n, WCHAR* notationOut,
                                         HTBL2* infoOut, int wantData) {
  CForwardMatch* f = m_pForwardMatch;
  if (!IsDicAbbrevEnable() || f->GetSearchHitNum() == 0) return 0;
  WCHAR ownNotation[2 * kMaxHyoki + 1] = {};
  HTBL2 ownInfo;
  WCHAR* notation = notationOut != nullptr ? notationOut : ownNotation;
  HTBL2* info = infoOut != nullptr ? infoOut : &ownInfo;
  // The suffix length is held between 0 and n so that the remaining length cannot fall below zero
  // for a valid n: with n = 5 and a stored suffix of 7, s is 5 and nothing remains.
  const int s = std::clamp(m_nSuffixLen, 0, std::max(n, 0));
  const int i = getFirstForwardMatchKoho(reading != nullptr ? reading + s : nullptr, n - s, wantData);
  if (i < 0) return 0;
  if (!getDicAbbrevKohoData(f, i, notation, info) ||
      !optimizeForwardMatchFirst(reading, n, notation, info))
    return 0;
  if (notationOut == nullptr || infoOut == nullptr) outAbbrevKoho(notation, info);
  m_nFirstKohoKind = f->GetTangoKind(i);
  return 1;
}

// Replaces an address by the derived form to be shown, the second form being tried only if the
// first is missing or fails the check. A return of 0 withholds the candidate because neither form
// fits. A set address mode, or a word that is no address, leaves the notation as it is and returns
// 1.
int CDicAutoAbbrev::optimizeForwardMatchFirst(const unsigned char* reading, int n, WCHAR* notation,
                                              HTBL2* info) {
  if (m_nAddressMode != 0) return 1;
  if (notation == nullptr || info == nullptr) return 0;
  CAddrDerive derive(m_pEngine, CAddrDerive::ENFORCE_SETTING);
  const int sm = m_nSuffixMentionLen;
  // The first m_nSuffixMentionLen units belong to the suffix and are not the dictionary's, so the
  // address work starts after them. WordHyoLen counts bytes: 20 bytes with a suffix of 3 units
  // leave 10 - 3 = 7 units of address.
  WCHAR* text = notation + sm;
  HinsiView(info->HinsiInfo).ProperKind() = 0x10;
  const int length = info->WordHyoLen / 2 - sm;
  if (!derive.CheckDeriveAddress(text, static_cast<short>(length), info->TangoNo, info->HinsiInfo,
                                 nullptr, 0, false))
    return 1;
  short formLen = 0;
  ULONG word = info->TangoNo;
  if (!derive.Get1stData(text, formLen, word)) return 0;
  if (!chkDicAbbrevHyoki(reading, n, text, formLen, 1)) {
    word = info->TangoNo;
    if (!derive.Get2ndData(text, formLen, word) || !chkDicAbbrevHyoki(reading, n, text, formLen, 1))
      return 0;
  }
  text[formLen] = 0;
  info->TangoNo = static_cast<DWORD>(word);
  // The stored length covers the suffix again and is in bytes: a form of 7 units after 3 suffix
  // units gives 20.
  info->WordHyoLen = static_cast<BYTE>(2 * (formLen + sm));
  updateAddressDeriveMode(1, notation, info);
  return 1;
}

// Attaches the reading of hit h to the candidate at the given position as its comment. The match
// argument is ignored and the hit is taken from m_pForwardMatch, so h has to be an index into that
// object's hits. It returns 0 when there is no reading or its conversion fails, which the list
// loop takes as a reason to stop.
int CDicAutoAbbrev::addDicYomiCmnt2Koho(CDicMatch*, int h, int position) {
  CForwardMatch* f = m_pForwardMatch;
  if (f == nullptr || m_pEngine == nullptr) return 0;
  const unsigned char* reading = f->GetKanaString(h);
  const int length = f->GetKanaLen(h);
  if (reading == nullptr || length < 1) return 0;
  // Room for two units for each byte of the reading and a closing zero: a reading of 8 bytes gets
  // 17 units.
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[2 * length + 1]());
  if (!text) return 0;
  const int units = m_pEngine->HanCvts_w(reading, length, text.get());
  if (units < 1) return 0;
  text[units] = 0;
  return addCmnt2Koho(static_cast<short>(position), text.get());
}

// Puts one derived form of an address into the list. It returns 1 also when the form does not
// exist, fails the check or is listed already; 0 means that the list or the comment could not take
// it, and the caller then stops. The form is written into the caller's notation after the suffix,
// and info takes its word number and length.
int CDicAutoAbbrev::addDeriveAddressKoho(CAddrDerive& derive, WCHAR* notation, HTBL2& info,
                                         const unsigned char* reading, int n, int withComment,
                                         int h, int* position, int* existing, int first) {
  const int sm = m_nSuffixMentionLen;
  short formLen = 0;
  ULONG word = info.TangoNo;
  WCHAR* form = notation + sm;
  const bool have = first ? derive.Get1stData(form, formLen, word) : derive.Get2ndData(form, formLen, word);
  if (!have || !chkDicAbbrevHyoki(reading, n, form, formLen, 1)) return 1;
  info.TangoNo = static_cast<DWORD>(word);
  WCHAR text[kMaxHyoki + 1] = {};
  // The form is cut so that suffix and form together fit into kMaxHyoki units; text has one more
  // for the closing zero.
  const int L = std::min<int>(formLen, kMaxHyoki - sm);
  if (sm > 0) std::memcpy(text, notation, sm * sizeof(WCHAR));
  std::memcpy(text + sm, form, L * sizeof(WCHAR));
  int filtered = L;
  // Only the form goes through the kana filter, not the suffix. The filtered length counts only if
  // something changed: a suffix of 2 with a form of 6 filtered to 5 gives 7 units, or 14 bytes.
  const int changed = m_pEngine != nullptr ? m_pEngine->FilterKanaString(text + sm, L, &filtered, 0) : 0;
  const int units = sm + (changed ? filtered : L);
  text[units] = 0;
  info.WordHyoLen = static_cast<BYTE>(2 * units);
  *position = getAddressKohoPos(text, &info, existing);
  // With *existing negative the form goes to the end of the list: with 5 candidates both positions
  // become 5. If the same candidate is listed already, nothing is added and only its reading
  // comment is attached, when comments are wanted.
  if (*existing < 0) {
    int found = -1;
    if (isSameKohoExist(text, &info, 0, &found))
      return withComment ? addDicYomiCmnt2Koho(m_pForwardMatch, h, found) : 1;
    *existing = *position = m_nKohoCount;
  } else if (isSameKohoExist(text, &info, 0, nullptr)) {
    return 1;
  }
  // A position still negative here adds nothing and is not an error.
  if (*position >= 0 && !addKohoToList(*position, 2, text, &info)) return 0;
  return 1;
}

// Adds the hits of the last search to the candidate list, addresses as their derived forms and
// other words as they are, and gives short readings as comments. The result is the size of the
// whole list, earlier candidates included, not the number added here.
int CDicAutoAbbrev::getForwardMatchList(const unsigned char* reading, int n,
                                        const unsigned char* romaji, int m, short* textUsed) {
  CForwardMatch* f = m_pForwardMatch;
  const int C = m_nKohoCount;
  if (!IsDicAbbrevEnable() || f->GetSearchHitNum() == 0 || m_pKohoTable == nullptr) return C;
  if (m_nSmartMode == 0) {
    // The list is the forward-match dictionary's alone.
    if (C < 1 || !IsDicKoho(m_pKohoTable[0].TangoNo)) return C;
    // Only candidate 0 stays, and the used length shrinks to its own text, so later additions
    // follow directly after it. If it takes 12 bytes, the next text starts at byte 12.
    m_nKohoCount = 1;
    m_nKohoBufUsed = m_pKohoTable[0].WordHyoLen;
    if (textUsed != nullptr) *textUsed = static_cast<short>(m_nKohoBufUsed);
  }
  // Taken after the list may have been cut to one candidate, so that the test at the end sees only
  // what this method added.
  const int start = m_nKohoCount;
  const int s = getAbbrevSuffixLen(reading, n, romaji, m);
  if (s < 0) return m_nKohoCount;
  const unsigned char* typed = reading + s;
  const int tn = n - s;
  std::unique_ptr<WCHAR[]> notation(new (std::nothrow) WCHAR[2 * kMaxHyoki + 1]());
  if (!notation) return m_nKohoCount;
  HTBL2 info;
  BYTE block[20] = {};
  // The list passes this block to CheckDeriveAddress as the part of speech in place of the one
  // from each hit's info.
  block[12] = 0x10;
  // Address mode 1 forces the full form and 2 the short one. Otherwise the engine's setting
  // decides: 0 gives full, 2 gives full until AddrOutputLearned is nonzero, and other values give
  // short. Without an engine the short form stands.
  CAddrDerive::ENFORCEMODE enforce = CAddrDerive::ENFORCE_SHORT;
  if (m_nAddressMode == 1) {
    enforce = CAddrDerive::ENFORCE_FULL;
  } else if (m_nAddressMode == 2) {
    enforce = CAddrDerive::ENFORCE_SHORT;
  } else if (m_pEngine != nullptr) {
    const int setting = m_pEngine->AddrOutputMode;
    enforce = setting == 0 || (setting == 2 && m_pEngine->AddrOutputLearned == 0)
                  ? CAddrDerive::ENFORCE_FULL
                  : CAddrDerive::ENFORCE_SHORT;
  }
  CAddrDerive derive(m_pEngine, enforce);
  // The length counts what follows the suffix: "100-000" has 7 characters and gets reading
  // comments, "100-0001" has 8 and gets none. A kept first candidate turns the comments off as
  // well.
  const int W = tn <= kCommentYomiMax && m_keptHyoki.empty() ? 1 : 0;
  const int sm = m_nSuffixMentionLen;
  // Step -1 handles the preferred hit, so that it comes ahead of the others. The loop meets the
  // same hit again at its own index, where the tests for listed candidates keep it from being
  // added twice.
  for (int i = -1; i < f->GetSearchHitNum(); ++i) {
    int h = i;
    bool firstStep = false;
    if (i == -1) {
      h = getFirstForwardMatchKoho(typed, tn, 0);
      // The list may open with a forward-match completion from an earlier step. The preferred
      // hit's reading is then attached to candidate 0 directly, and firstStep keeps the address
      // branch from attaching it again.
      if (W && m_nKohoCount > 0 && IsDicKoho(m_pKohoTable[0].TangoNo) &&
          (m_pKohoTable[0].TangoNo & kSourceMask) == kSourceFwdMatch) {
        if (!addDicYomiCmnt2Koho(f, h, 0)) break;
        firstStep = true;
      }
    }
    if (!getDicAbbrevKohoData(f, h, notation.get(), &info)) continue;
    int position = -1;
    if (derive.CheckDeriveAddress(notation.get() + sm, static_cast<short>(info.WordHyoLen / 2 - sm),
                                  info.TangoNo, block, nullptr, 0, false)) {
      // P1 and P2 receive the list positions reported for the first and second form, while P3 is
      // shared and keeps the position computed last.
      int P1 = -1, P2 = -1, P3 = -1;
      if (!addDeriveAddressKoho(derive, notation.get(), info, typed, tn, W, h, &P3, &P1, 1)) break;
      if (!addDeriveAddressKoho(derive, notation.get(), info, typed, tn, W, h, &P3, &P2, 0)) break;
      if (!W || firstStep) continue;
      // The reading comment goes to whichever form stands earlier: P1 = 4 and P2 = 2 choose 2, and
      // P1 = 4 with P2 = -1 chooses 4. P3 serves only if both are negative, and with no position
      // at all the hit gets no comment.
      if (P1 >= 0 && (P2 < 0 || P1 <= P2))
        position = P1;
      else if (P2 >= 0)
        position = P2;
      else if (P3 >= 0)
        position = P3;
      else
        continue;
    } else {
      int found = -1;
      // A word that is listed already is not added again, but it can still receive the reading as
      // its comment.
      if (isSameKohoExist(notation.get(), &info, 0, &found)) {
        if (!W) continue;
        position = found;
      } else {
        if (!addKohoToList(m_nKohoCount, 2, notation.get(), &info)) break;
        if (!W) continue;
        position = m_nKohoCount - 1;
      }
    }
    if (!addDicYomiCmnt2Koho(f, h, position)) break;
  }
  // The length is reported before the closing zeros are written, and they are not counted in it.
  if (textUsed != nullptr) *textUsed = static_cast<short>(m_nKohoBufUsed);
  TerminateKohoText();
  if (m_nKohoCount > start) m_nDicKohoFlag = 1;
  return m_nKohoCount;
}

// ---- Postal codes ----

int CDicAutoAbbrev::isZipDicAbbrevEnable(const unsigned char* reading, const unsigned char*, int n,
                                         const unsigned char*, int,
                                         const std::vector<unsigned char*>* possibleKana) const {
  if (!(m_wDicAbbrevMode & 0x02) || m_nZipOff == 1 || reading == nullptr) return 0;
  // Four characters are the shortest that contain the hyphen, eight a complete code. So "100-" is
  // enough while m_nIncreMode is 1, and otherwise "100-000" is the shortest accepted.
  if (!NoPending(possibleKana) || n < 4 || n > 8) return 0;
  // Three digits, a hyphen and three or four digits; while the incremental
  // candidates are shown, fewer digits after the hyphen too.
  if (n < 7 && m_nIncreMode != 1) return 0;
  return IsDigits(reading, n) ? 1 : 0;
}

// Asks the engine for the file names of each dictionary set in turn and returns the number of the
// first set with an active file named kZipDicName. The result is -1 when no set has one or memory
// runs out.
int CDicAutoAbbrev::getZipDicSetNo() const {
  auto record = std::unique_ptr<tagCMNPAC>(new (std::nothrow) tagCMNPAC());
  auto names = std::unique_ptr<tagDICFILESET>(new (std::nothrow) tagDICFILESET());
  std::vector<std::unique_ptr<char[]>> paths;
  if (!record || !names) return -1;
  // One buffer more than there are files: paths[0] takes the user dictionary's name and paths[j +
  // 1] that of file j.
  for (int j = 0; j <= kDicSetFileCount; ++j) {
    paths.emplace_back(new (std::nothrow) char[dicmatch::kPathSize]());
    if (!paths.back()) return -1;
  }
  const int N = static_cast<int>(sizeof kZipDicName - 1);
  for (int i = 0; i < kDicSetCount; ++i) {
    // Flags and names from the previous set would otherwise remain. Clearing also wipes the buffer
    // pointers, which is why they are put in again on each round before the call.
    std::memset(record.get(), 0, sizeof(tagCMNPAC));
    std::memset(names.get(), 0, sizeof(tagDICFILESET));
    names->dwDicSetNo = static_cast<DWORD>(i);
    names->pszUserDic = paths[0].get();
    for (int j = 0; j < kDicSetFileCount; ++j) {
      names->apszDic[j] = paths[j + 1].get();
      names->apszDic[j][0] = 0;
    }
    record->pDicFileSet = names.get();
    if (!CallDic(DICCMN_GET_DIC_NAME, record.get())) continue;
    for (int j = 0; j < kDicSetFileCount; ++j) {
      if (!names->adwDicFlag[j]) continue;
      const auto* path = reinterpret_cast<const unsigned char*>(names->apszDic[j]);
      const int P = static_cast<int>(strnlen(names->apszDic[j], dicmatch::kPathSize - 1));
      if (P < N) continue;
      // The match has to be a whole file name, not the tail of a longer one. N is 10, so in
      // "C:\DIC\QUIBY7.DIC", 17 characters long, index 6 must be a separator; a name with no
      // folder has P equal to N and skips this test.
      if (P > N && path[P - N - 1] != '\\' && path[P - N - 1] != '/') continue;
      if (yystrincmp(path + P - N, kZipDicName, N) == 0) return i;
    }
  }
  return -1;
}

// Borrows the forward-match object for an exact search and turns each usable hit into a decision
// record with its clauses. The records in data are dropped first, so a return of 0 does not leave
// those of an earlier call.
int CDicAutoAbbrev::GetAutoDecisionData(const unsigned char* reading, int n,
                                        std::vector<tag_CE_DECDATA*>& data) {
  initializeCeDecisionData(data);
  if (reading == nullptr || !IsZipYomi(reading, n, true) || getZipDicSetNo() < 0 ||
      !activateForwardMatchDic(0))
    return 0;
  CForwardMatch& f = *m_pForwardMatch;
  if (!f.IsOpen() && !f.Open()) return 0;
  // Only the entry whose reading is the typed one, with its clauses.
  f.m_nResultKind = 2;
  f.m_bForwardMatch = 0;
  if (f.Search(reading, n, reading, n, 0, nullptr)) {
    for (int i = 0; i < f.GetSearchHitNum(); ++i) {
      const std::vector<DWORD>* kanaStops = f.GetKanaStopVec(i);
      const std::vector<DWORD>* mentionStops = f.GetMentionStopVec(i);
      const int c = f.GetClauseNum(i);
      // A word of c clauses needs c + 1 boundaries in both the reading and the notation. A hit
      // whose tables have another size is skipped, since the copying below reads entries 0 to c.
      if (kanaStops == nullptr || mentionStops == nullptr ||
          static_cast<int>(kanaStops->size()) != c + 1 ||
          static_cast<int>(mentionStops->size()) != c + 1)
        continue;
      auto* d = new (std::nothrow) tag_CE_DECDATA();
      if (d == nullptr) break;
      const int yomiLen = f.GetKanaLen(i);
      const int hyokiLen = f.GetMentionLen(i);
      d->CEBunsetuCnt = static_cast<WORD>(c);
      d->CEKanaString = new (std::nothrow) unsigned char[yomiLen + 1];
      d->CEMentionString = new (std::nothrow) WCHAR[hyokiLen + 1];
      d->CEKanaStopTbl = new (std::nothrow) DWORD[c + 1];
      d->CEMentionStopTbl = new (std::nothrow) DWORD[c + 1];
      d->CEWordInfoTbl = new (std::nothrow) HTBL2[c + 1];
      // The record joins data before its buffers are tested, so the cleanup for failed allocations
      // covers it together with the records finished earlier.
      data.push_back(d);
      if (d->CEKanaString == nullptr || d->CEMentionString == nullptr ||
          d->CEKanaStopTbl == nullptr || d->CEMentionStopTbl == nullptr ||
          d->CEWordInfoTbl == nullptr) {
        // Out of memory: nothing half made is handed on.
        initializeCeDecisionData(data);
        break;
      }
      std::memcpy(d->CEKanaString, f.GetKanaString(i), yomiLen);
      d->CEKanaString[yomiLen] = 0;
      std::memcpy(d->CEMentionString, f.GetMentionString(i), hyokiLen * sizeof(WCHAR));
      d->CEMentionString[hyokiLen] = 0;
      for (int k = 0; k <= c; ++k) {
        d->CEKanaStopTbl[k] = (*kanaStops)[k];
        d->CEMentionStopTbl[k] = (*mentionStops)[k];
      }
      for (int k = 0; k < c; ++k) {
        HTBL2& w = d->CEWordInfoTbl[k];
        w.clear();
        // Neighbouring boundaries give each clause's length, doubled to bytes: stops 0, 3 and 7
        // make clauses of 6 and 8 bytes.
        w.WordHyoLen = static_cast<BYTE>(2 * ((*mentionStops)[k + 1] - (*mentionStops)[k]));
        HinsiView(w.HinsiInfo).NounClass() = 0x80;
        w.TangoNo = kZipWord;
      }
    }
  }
  // The match object is shared with the completions, and CreateMatch does not reset an existing
  // one, so the settings changed for the exact search are put back here. Each path that changed
  // them comes through this point, so a new early return above must not bypass it. The last
  // assignment takes back the enabling done by activateForwardMatchDic.
  f.m_nResultKind = 0;
  f.m_bForwardMatch = 1;
  m_bDicAbbrevEnable = 0;
  return data.empty() ? 0 : 1;
}

// ---- The prediction-dictionary module ----

int CDicAutoAbbrev::createPredictDic() {
  return CreateMatch(m_pPredictDic, m_pPredictEngine, m_pEngine, kPredictKind, 1);
}

// Unlike activateForwardMatchDic, an open object is left with its hits. getPredictDicList depends
// on this, because it calls here between the search and the reading of the hits.
int CDicAutoAbbrev::activatePredictDic() {
  if (!createPredictDic()) return 0;
  CPredictDic& p = *m_pPredictDic;
  if (p.IsOpen()) return 1;
  if (p.SetDicSetNo(m_nSubMode) && p.Open()) return 1;
  Forget(&p);
  return 0;
}

int CDicAutoAbbrev::destroyPredictDic() { return DestroyMatch(m_pPredictDic); }

// Searches the prediction dictionaries for the reading after the suffix. With show set it takes
// the first hit of SearchEx; without it, Search runs and getFirstPredictDicKoho chooses a hit by
// length and notation.
const WCHAR* CDicAutoAbbrev::searchPredictDic(const unsigned char* reading, int n,
                                              const unsigned char* attributes,
                                              const unsigned char* romaji, int m, int pending,
                                              const std::vector<unsigned char*>* possibleKana,
                                              int show) {
  // Leaving through this also drops the hits of an earlier search, so getPredictDicFirst and
  // getPredictDicList find none.
  auto forget = [this] {
    Forget(m_pPredictDic);
    return nullptr;
  };
  if (!(m_wDicAbbrevMode & 0x06)) return forget();
  if (!activatePredictDic()) return nullptr;
  if (m_nPredictOff == 1) return forget();
  CPredictDic& p = *m_pPredictDic;
  p.m_nFirstKohoIndex = -1;
  if (!setAbbrevYomi(reading, n, attributes, romaji, m, possibleKana)) return nullptr;
  const TypedQuery q = QueryAfterSuffix();
  const unsigned char* r = q.reading;
  const int rn = q.length;
  const unsigned char* k = q.keys;
  const int km = q.keyLength;
  const int kana = getWcharKanaLen(r, rn);
  // Pending keys count towards the length needed for display but not towards the least number of
  // kana. One kana with one pending key makes typed 2, yet kana is 1 and the search is refused
  // when least is 2.
  const int typed = pending + kana;
  // One kana predicts only while the history is applied as completions.
  const int least = m_nApplyMode == 1 || m_nApplyMode == 3 ? 1 : 2;
  if (kana < least) return forget();
  p.m_bKanaKeyInput = km >= 1 && IsKanaKey(k[km - 1]) ? 1 : 0;
  int f = 0;
  if (show) {
    if (!p.SearchEx(r, rn, k, km, pending, possibleKana, this) || p.GetSearchHitNum() == 0)
      return nullptr;
    p.m_nFirstKohoIndex = 0;
  } else {
    if (!p.Search(r, rn, k, km, pending, possibleKana) || p.GetSearchHitNum() == 0) return nullptr;
    f = getFirstPredictDicKoho(r, rn, pending, m_pEngine != nullptr ? m_pEngine->AutoAbbrevMode : 0,
                               0);
    if (f < 0) return nullptr;
  }
  // This test comes after the search, so a reading too short to show a prediction still leaves its
  // hits for the candidate list.
  if (typed < DicParam()[0]) return nullptr;
  return p.GetMentionString(f);
}

// Returns the first hit whose notation passes the check, or -1. With restrict set, the display
// limits of the automatic-completion mode apply too; wantData also demands that the word is not in
// the candidate list yet.
int CDicAutoAbbrev::getFirstPredictDicKoho(const unsigned char* reading, int n, int pending,
                                           int restrict, int wantData) {
  CPredictDic* p = m_pPredictDic;
  if (p == nullptr) return -1;
  const int typed = pending + getWcharKanaLen(reading, n);
  const int* col = DicParam();
  WCHAR notation[2 * kMaxHyoki + 1];
  HTBL2 info;
  for (int i = 0; i < p->GetSearchHitNum(); ++i) {
    // A hit may carry its own length from which it is shown: with start 4 and 3 typed it is passed
    // over. A start of 0 means it has none, and the mode's first parameter is the limit instead.
    if (restrict) {
      const int start = p->GetDispStartKanaLen(i);
      if (p->GetMentionLen(i) < col[4] || start > typed || (start == 0 && typed < col[0])) continue;
    }
    if (!chkDicAbbrevHyoki(reading, n, p->GetMentionString(i), p->GetMentionLen(i),
                           p->GetTangoKind(i)))
      continue;
    if (!wantData) return i;
    if (!getDicAbbrevKohoData(p, i, notation, &info)) return -1;
    if (!isSameKohoExist(notation, &info, 0, nullptr)) return i;
  }
  return -1;
}

int CDicAutoAbbrev::getPredictDicFirst(const unsigned char* reading, int n, int pending,
                                       WCHAR* notationOut, HTBL2* infoOut, int wantData) {
  CPredictDic* p = m_pPredictDic;
  if (p == nullptr || p->GetSearchHitNum() == 0) return 0;
  WCHAR ownNotation[2 * kMaxHyoki + 1] = {};
  HTBL2 ownInfo;
  WCHAR* notation = notationOut != nullptr ? notationOut : ownNotation;
  HTBL2* info = infoOut != nullptr ? infoOut : &ownInfo;
  const int s = std::clamp(m_nSuffixLen, 0, std::max(n, 0));
  // The display limits are applied again only when the last result came from the prediction
  // source, so that the candidate is chosen by the same rules as the completion shown.
  const int i = getFirstPredictDicKoho(reading != nullptr ? reading + s : nullptr, n - s, pending,
                                       m_nResultSource == kResultPredict ? 1 : 0, wantData);
  if (i < 0 || !getDicAbbrevKohoData(p, i, notation, info)) return 0;
  if (notationOut == nullptr || infoOut == nullptr) outAbbrevKoho(notation, info);
  m_nFirstKohoKind = p->GetTangoKind(i);
  return 1;
}

// The comments of a prediction word that the list keeps: a user comment as
// the candidate's comment, usage examples and print-standard notes as its
// comment record, order keys for user words and from the dictionary.
void CDicAutoAbbrev::ApplyPredictComment(int p, DWORD word, DWORD kind, const tagCMNTPAC& record) {
  if (kind & 0x02) setKohoOrder2Koho(static_cast<short>(p), 0x20000, word);
  switch (record.wKind) {
    case 254:
    case 255:
      addCmnt2Koho(static_cast<short>(p), record.wzCmnt);
      break;
    case 15:
      // Kind 15 is kept only in print-standard mode 1, and is then stored in the same way as kinds
      // 6 and 7.
      if (m_pEngine == nullptr || m_pEngine->GetKouseiPrintStandardMode() != 1) break;
      [[fallthrough]];
    case 6:
    case 7:
      m_cmntRecords.push_back(record);
      // The size after the push is a one-based index: the first record stored gives 1 and is found
      // at m_cmntRecords[0].
      m_pKohoTable[p].GroupTop = static_cast<SHORT>(m_cmntRecords.size());
      break;
    case 131: {
      // The half that lies first in memory becomes the high word of the order key. On a
      // little-endian machine a dwMark of 0x00020001 gives the key 0x00010002.
      WORD halves[2];
      std::memcpy(halves, &record.dwMark, sizeof halves);
      setKohoOrder2Koho(static_cast<short>(p), static_cast<DWORD>(halves[0]) << 16 | halves[1], word);
      break;
    }
    default:
      break;
  }
}

// Adds each acceptable prediction hit to the list, adjusts its letters and kana, and then reads
// its comments through the engine's word buffer. A hit that is listed already adds no candidate
// but still passes its comments on to the one there.
int CDicAutoAbbrev::getPredictDicList(const unsigned char* reading, int n,
                                      const unsigned char* romaji, int m, short* textUsed) {
  CPredictDic* p = m_pPredictDic;
  const int C = m_nKohoCount;
  if (p == nullptr || p->GetSearchHitNum() == 0 || !activatePredictDic() || m_pKohoTable == nullptr)
    return C;
  const int s = getAbbrevSuffixLen(reading, n, romaji, m);
  if (s < 0) return C;
  const unsigned char* r = reading + s;
  const int rn = n - s;
  // The key string can be shorter than the suffix, so no more keys are skipped than there are.
  // Without keys the capital-letter step further down is left out.
  const int skip = romaji != nullptr ? std::min(s, m) : 0;
  const unsigned char* k = romaji != nullptr ? romaji + skip : nullptr;
  const int km = romaji != nullptr ? m - skip : 0;
  std::unique_ptr<WCHAR[]> notation(new (std::nothrow) WCHAR[2 * kMaxHyoki + 1]());
  if (!notation) return C;
  HTBL2 info;
  tagTANGO& buffer = p->WordBuffer();
  // These pointers are saved because the loop points the word buffer at local arrays. They must be
  // put back on every way out after the first SetTango; a return inside the loop would leave the
  // buffer pointing at dead stack memory.
  unsigned char* savedYomi = buffer.pYomi;
  WCHAR* savedHyoki = buffer.pwzHyoki;
  unsigned char yomiCopy[CSearchResult::kMaxYomi + 1];
  WCHAR hyokiCopy[CSearchResult::kMaxHyoki + 1];
  const int spreadsheet = m_pSession->spreadsheetMode;
  const bool caseSetting = m_pEngine != nullptr && m_pEngine->AbbrevZnhnAddConv != 0 && !spreadsheet;
  const int sm = m_nSuffixMentionLen;
  for (int i = 0; i < p->GetSearchHitNum(); ++i) {
    const DWORD K = static_cast<DWORD>(p->GetTangoKind(i));
    if (!chkDicAbbrevHyoki(r, rn, p->GetMentionString(i), p->GetMentionLen(i), static_cast<int>(K)) ||
        !getDicAbbrevKohoData(p, i, notation.get(), &info))
      continue;
    // caseSetting is true only with an engine present, so the steps that depend on letters use
    // m_pEngine without another null test.
    const bool letters = caseSetting && ((K & 0x01) || m_pEngine->AbbrevZnhnAaConvUser != 0);
    if (letters && m_pEngine->ZnhnHykMode) {
      WCHAR unified[kMaxHyoki + 1] = {};
      short length = 0;
      if (m_pEngine->UCSZenOrHanUnityString(notation.get(), static_cast<short>(info.WordHyoLen / 2),
                                            unified, &length, kMaxHyoki, 0) < 0)
        continue;
      const int L = std::clamp<int>(length, 0, kMaxHyoki);
      std::memcpy(notation.get(), unified, L * sizeof(WCHAR));
      notation[L] = 0;
      info.WordHyoLen = static_cast<BYTE>(2 * L);
    }
    // The filter works on the text after the width conversion, and the capitals are put in last.
    // Each step needs the length left by the one before, so WordHyoLen is updated in between.
    int filtered = info.WordHyoLen / 2;
    if (m_pEngine != nullptr && m_pEngine->FilterKanaString(notation.get(), info.WordHyoLen / 2, &filtered, 0)) {
      notation[filtered] = 0;
      info.WordHyoLen = static_cast<BYTE>(2 * filtered);
    }
    if (letters && k != nullptr) {
      unsigned char capitals[kMaxRoma + 1] = {};
      if (CManager::chkCapitalInYomi(r, static_cast<short>(rn), k, static_cast<short>(km), capitals))
        CManager::replaceHyoki2Capital(notation.get() + sm, static_cast<short>(info.WordHyoLen / 2 - sm),
                                       capitals);
    }
    // The word buffer points at the hit while its comments are read.
    const int yl = std::min(p->GetKanaLen(i), CSearchResult::kMaxYomi);
    // The copies are cut to the limits of the arrays and closed with a zero, since SetTango gets
    // the strings without their lengths.
    std::memcpy(yomiCopy, p->GetKanaString(i), yl);
    yomiCopy[yl] = 0;
    const int hl = std::min(p->GetMentionLen(i), CSearchResult::kMaxHyoki);
    std::memcpy(hyokiCopy, p->GetMentionString(i), hl * sizeof(WCHAR));
    hyokiCopy[hl] = 0;
    int position = -1;
    DWORD word = info.TangoNo;
    if (isSameKohoExist(notation.get(), &info, 0, &position) && position >= 0) {
      m_pPredictEngine->SetTango(yomiCopy, hyokiCopy);
    } else {
      if (!addKohoToList(m_nKohoCount, 2, notation.get(), &info)) break;
      position = m_nKohoCount - 1;
      m_pPredictEngine->SetTango(yomiCopy, hyokiCopy);
      HTBL2 fresh;
      p->GetWordInfo(i, &fresh);
      word = fresh.TangoNo;
      // The flags are combined by OR below, so a new candidate starts from 0 while one that was
      // listed already keeps the flags it has.
      m_pKohoTable[position].KohoInfo = 0;
    }
    tagCMNTPAC record{};
    tagCMNTGET comment{};
    // The first record is applied whatever this call returns, later ones only when the call
    // reports one. The record starts zeroed, so if nothing is written its kind 0 matches no case
    // and only the user word's order key can be set.
    bool more = p->getSameKohoComment(&record, &comment, true) != 0;
    m_pKohoTable[position].KohoInfo |= CConvertEngine::GetKohoInfo(0x480000, nullptr, buffer.dwKind);
    ApplyPredictComment(position, word, buffer.dwKind, record);
    while (more) {
      more = p->getSameKohoComment(&record, &comment, false) != 0;
      if (more) ApplyPredictComment(position, word, buffer.dwKind, record);
    }
  }
  // Reached both when the loop ends and when it breaks off, before the local copies go out of
  // scope.
  m_pPredictEngine->SetTango(savedYomi, savedHyoki);
  if (textUsed != nullptr) *textUsed = static_cast<short>(m_nKohoBufUsed);
  TerminateKohoText();
  return m_nKohoCount;
}

void CDicAutoAbbrev::TerminateKohoText() {
  // The zeros are written only if both fit, and the used length does not grow, so the next
  // candidate's text takes their place.
  if (m_pKohoBuf != nullptr && m_nKohoBufUsed + 2 <= m_nKohoBufSize) {
    m_pKohoBuf[m_nKohoBufUsed] = 0;
    m_pKohoBuf[m_nKohoBufUsed + 1] = 0;
  }
}

// The result points into the object's own reading and key buffers, so it holds only until they are
// filled anew. With a suffix of 3 and only 2 keys, the reading loses 3 bytes and the keys come out
// empty instead of negative in length.
CDicAutoAbbrev::TypedQuery CDicAutoAbbrev::QueryAfterSuffix() const {
  const int s = m_nSuffixLen;
  const int skip = std::min(s, m_nRomaLen);
  return {m_pYomi + s, m_nYomiLen - s, m_pRoma + skip, m_nRomaLen - skip};
}

// Without a dictionary handle this returns 0, the same as a refused request; getZipDicSetNo then
// skips each set and ends with -1.
int CDicAutoAbbrev::CallDic(unsigned long code, tagCMNPAC* record) const {
  return m_pQuibDic != nullptr ? m_pQuibDic->CallDicCmn(code, record) : 0;
}
