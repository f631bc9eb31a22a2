/*
 * Drives two dictionary modules through one request record, m_CmnPac, which is filled for each
 * operation and sent with a request code through CallCmn. The shared template opens and closes a
 * set, searches, walks a word's comments, and learns or deletes words; the derived engines supply
 * the entry point and the extra fields. Open builds the file set that the record points to, and
 * Close releases it. Record fields change meaning from one request to the next, so operations set
 * them anew and save results that must last. The prediction engine also owns a set-info block and
 * a copy of the last hit list.
 */
#include "ce/soto/fwdmatch/dic_engine.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "ce/soto/fwdmatch/dic_match.h"
#include "platform/core/quib_dic.h"

namespace dicmatch {

template <class Pac, int N>
CCmnPacEngine<Pac, N>::~CCmnPacEngine() {
  // The derived engine closed it while its entry point still existed; what
  // is left is memory.
  finalizeDicSet();
}

// Builds the block completely before touching the record, so a failed allocation leaves no
// half-made set behind. `FileSet{}` starts with null pointers, which lets the failure path delete
// the paths that were never allocated.
template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::initializeDicSet(int set) {
  finalizeDicSet();
  auto* block = new (std::nothrow) FileSet{};
  if (block == nullptr) return false;
  bool ok = true;
  block->pszUserDic = new (std::nothrow) char[kPathSize]();
  ok = block->pszUserDic != nullptr;
  for (int i = 0; ok && i < N; ++i) {
    block->apszDic[i] = new (std::nothrow) char[kPathSize]();
    ok = block->apszDic[i] != nullptr;
  }
  if (!ok) {
    for (char* p : block->apszDic) delete[] p;
    delete[] block->pszUserDic;
    delete block;
    return false;
  }
  // The record is wiped before the pointer to the new block goes in; the other order would lose
  // it.
  std::memset(&m_CmnPac, 0, sizeof m_CmnPac);
  block->dwDicSetNo = static_cast<DWORD>(set);
  m_pFileSet = block;
  m_CmnPac.pDicFileSet = reinterpret_cast<tagDICFILESET*>(block);
  return true;
}

// Frees memory only and sends no close request. Both pointers become null, so it may run again, as
// it does from the destructor after Close.
template <class Pac, int N>
void CCmnPacEngine<Pac, N>::finalizeDicSet() {
  if (m_pFileSet != nullptr) {
    for (char* p : m_pFileSet->apszDic) delete[] p;
    delete[] m_pFileSet->pszUserDic;
    delete m_pFileSet;
    m_pFileSet = nullptr;
  }
  m_CmnPac.pDicFileSet = nullptr;
}

// An engine that is already open answers true without looking at `set`; changing sets needs a
// Close first.
template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::Open(int set) {
  if (IsOpen()) return true;
  if (!initializeDicSet(set)) return false;
  m_CmnPac.dwParam = m_pFileSet->dwDicSetNo;
  // The order matters and the first failure stops it: check the set, get it, then let the derived
  // engine open what it needs besides.
  if (!CallCmn(DICCMN_CHECK_FWD_MATCH_DIC, &m_CmnPac) ||
      !CallCmn(DICCMN_GET_FWD_MATCH_DIC, &m_CmnPac) || !OpenMore()) {
    finalizeDicSet();
    return false;
  }
  return true;
}

template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::Close() {
  m_CmnPac.dwError = 0;
  bool ok = true;
  if (IsOpen()) {
    ok = CallCmn(DICCMN_CLOSE_FWD_MATCH_DIC, &m_CmnPac) != 0;
    finalizeDicSet();
  }
  AfterClose();
  return ok;
}

template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::Search(unsigned long mode, unsigned long* status) {
  // Reset before the request, so that a failed search does not leave the comment flag of an
  // earlier word.
  m_bHasComment = 0;
  m_CmnPac.dwError = 0;
  if (m_pFileSet != nullptr) m_CmnPac.dwParam = m_pFileSet->dwDicSetNo;
  m_CmnPac.dwOldParam = static_cast<DWORD>(mode);
  m_CmnPac.pData1 = m_pTango;
  m_CmnPac.pData2 = m_pSearchYomi;
  FillSearch();
  if (!CallCmn(DICCMN_SEARCH_FWD_MATCH_DIC, &m_CmnPac)) return false;
  if (status != nullptr) *status = m_CmnPac.dwParam2;
  // Saved now because lParam is reused: the prediction engine's FillComment overwrites it with the
  // narrowing flag.
  m_bHasComment = m_CmnPac.lParam != 0 ? 1 : 0;
  AfterSearch();
  return true;
}

// One comment request: the first comment of the word or the next one; false
// when the request fails or there is no (further) comment.
template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::Comment(bool first) {
  // The same field carries the search mode in Search; here 0 asks for the first comment and 1 for
  // the next.
  m_CmnPac.dwOldParam = first ? 0 : 1;
  if (!CallCmn(DICCMN_GET_CMNT_FWD_MATCH_DIC, &m_CmnPac)) return false;
  return m_CmnPac.dwParam2 != 1;
}

// Steps through the word's comments until one has the wanted kind, which is then left in `record`.
// Each passes through unofficialSystemComment before its kind is compared.
template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::GetComment(int kind, tagCMNTPAC& record) {
  if (!m_bHasComment) return false;
  if (m_pFileSet != nullptr) m_CmnPac.dwParam = m_pFileSet->dwDicSetNo;
  m_CmnPac.pData1 = m_pTango;
  m_CmnPac.pData2 = &record;
  FillComment();
  for (bool first = true; Comment(first); first = false) {
    unofficialSystemComment(&record);
    if (record.wKind == kind) break;
  }
  return record.wKind == kind;
}

// The caller does the walking: `first` true to begin, then false until the answer is false. Unlike
// the search by kind, it does not consult m_bHasComment.
template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::GetComment(tagCMNTPAC& record, bool first) {
  if (m_pFileSet != nullptr) m_CmnPac.dwParam = m_pFileSet->dwDicSetNo;
  m_CmnPac.pData1 = m_pTango;
  m_CmnPac.pData2 = &record;
  FillComment();
  if (!Comment(first)) return false;
  unofficialSystemComment(&record);
  return true;
}

// Stores the pointers, not the text, so both buffers must outlive the requests that use them.
template <class Pac, int N>
void CCmnPacEngine<Pac, N>::SetTango(unsigned char* reading, WCHAR* notation) {
  if (m_pTango == nullptr) return;
  m_pTango->pYomi = reading;
  m_pTango->pwzHyoki = notation;
}

template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::LearnWord(tagTANGO* word) {
  if (m_pFileSet != nullptr) m_CmnPac.dwParam = m_pFileSet->dwDicSetNo;
  // Replaces the engine's own word in the record; Search and GetComment put m_pTango back before
  // their requests.
  m_CmnPac.pData1 = word;
  return CallCmn(DICCMN_LRN_TANGO_FWD_MATCH_DIC, &m_CmnPac) != 0;
}

template <class Pac, int N>
bool CCmnPacEngine<Pac, N>::DeleteWord(tagTANGO* word) {
  if (m_pFileSet != nullptr) m_CmnPac.dwParam = m_pFileSet->dwDicSetNo;
  m_CmnPac.pData1 = word;
  return CallCmn(DICCMN_DEL_WORD_FWD_MATCH_DIC, &m_CmnPac) != 0;
}

// The member templates are defined in this source file, so another record type or file count needs
// its own line here to link.
template class CCmnPacEngine<tagCMNPAC, kDicSetFileCount>;
template class CCmnPacEngine<tagCMNPAC_AE, kHitDicCount>;

// ---- The dictionary engine's forward-match sets ----

CQuibDicEngine::~CQuibDicEngine() { Close(); }

// Without a module the answer is 0, the same as a refused request, so Open fails in the ordinary
// way.
int CQuibDicEngine::CallCmn(unsigned long code, tagCMNPAC* record) {
  return m_pDic != nullptr ? m_pDic->CallDicCmn(code, record) : 0;
}

// ---- The prediction-dictionary module ----

CQuibDarEngine::~CQuibDarEngine() { Close(); }

int CQuibDarEngine::CallCmn(unsigned long code, tagCMNPAC_AE* record) {
  return m_pDar != nullptr ? m_pDar->CallDarCmn(code, record) : 0;
}

bool CQuibDarEngine::OpenMore() {
  deleteDicSetInfoAe();
  auto* info = new (std::nothrow) tagDARSETINFO{};
  if (info == nullptr) return false;
  info->lSetNo = -1;
  // Stored before the request, so that deleteDicSetInfoAe can release the block even if the
  // request fails.
  m_pDicSetInfoAe = info;
  m_CmnPac.pData1 = info;
  if (CallCmn(kDarOpenSetInfo, &m_CmnPac) == 0) return false;
  m_bNewDicSetInfo = 1;
  return true;
}

// Hands out the information once per opening; later calls give null. The engine keeps ownership,
// and the pointer ends with deleteDicSetInfoAe.
const tagDARSETINFO* CQuibDarEngine::TakeNewDicSetInfo() {
  if (!m_bNewDicSetInfo) return nullptr;
  m_bNewDicSetInfo = 0;
  return m_pDicSetInfoAe;
}

void CQuibDarEngine::FillSearch() {
  m_CmnPac.dwNarrowDic = static_cast<DWORD>(m_bNarrowDic);
  m_CmnPac.lNarrowDicNo = m_nNarrowDicNo;
}

void CQuibDarEngine::FillComment() { m_CmnPac.lParam = m_bNarrowDic; }

// Copies the list out of the record, since later requests reuse it; pData3 must point to at least
// as many ints as the member holds. No list counts as all zeros.
void CQuibDarEngine::AfterSearch() {
  const auto* list = static_cast<const int*>(m_CmnPac.pData3);
  if (list != nullptr)
    std::memcpy(m_anHitDicList, list, sizeof m_anHitDicList);
  else
    std::memset(m_anHitDicList, 0, sizeof m_anHitDicList);
}

// A number below kHitDicCount is used as it is, 254 is passed on as -1, and any other leaves the
// present setting unchanged. Switching off keeps the number but clears the flag.
void CQuibDarEngine::SetNarrowDicOption(int on, unsigned long dictionary) {
  if (on == 0) {
    m_bNarrowDic = 0;
  } else if (dictionary < static_cast<unsigned long>(kHitDicCount)) {
    m_bNarrowDic = 1;
    m_nNarrowDicNo = static_cast<int>(dictionary);
  } else if (dictionary == 254) {
    m_bNarrowDic = 1;
    m_nNarrowDicNo = -1;
  }
}

namespace {

// Uses free, so the entry and its two buffers must come from malloc, unlike the set-info block,
// which is made with new.
void FreeEntry(tagDARSETENTRY* entry) {
  if (entry == nullptr) return;
  std::free(entry->pData1);
  std::free(entry->pData2);
  std::free(entry);
}

}  // namespace

void CQuibDarEngine::deleteDicSetInfoAe() {
  m_bNewDicSetInfo = 0;
  tagDARSETINFO* info = m_pDicSetInfoAe;
  if (info == nullptr) return;
  // Searches point pData1 at the word, so the block is put back for the close request, which must
  // go out before its entries are freed.
  m_CmnPac.pData1 = info;
  CallCmn(kDarCloseSetInfo, &m_CmnPac);
  FreeEntry(info->pCommon);
  for (tagDARSETENTRY*& entry : info->apEntry) {
    FreeEntry(entry);
    entry = nullptr;
  }
  info->lSetNo = -1;
  delete info;
  m_pDicSetInfoAe = nullptr;
  // Keeps the record from pointing at the deleted block.
  m_CmnPac.pData1 = nullptr;
}

}  // namespace dicmatch
