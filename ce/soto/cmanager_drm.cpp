// CManager: the dictionary reference of a session: the interface set up
// from the open parameters, the search of the candidates of the open list
// on the session's reference worker, the search of one clause or a free
// keyword on the calling thread, and the two reference requests; and the
// link to the kanji-information library, also made from the open
// parameters.
//
// The worker is built like the analysis thread (cmanager_sepa_thread.cpp):
// it holds the reference mutex for a whole run, a run is asked for by a
// pending mark and the request event (whose signal stays until a wait takes
// it, so no wake-up is lost), and the stop flag is set under the mutex
// before the event is set and the thread joined. Nothing kills the worker:
// a wait that runs out stops the run through the search status (-1), which
// the run reads before every slot and while it classifies a keyword, and
// waits on. Results of a run are written under the mutex; the host's thread
// reads a slot's result only under it, as a copy.
#include <memory>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/kse_if.h"
#include "common/drm_if_data.h"
#include "platform/mv_osdepend.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_keyword.h"

namespace {

constexpr int kDisplayKeywordRoom = 101;
constexpr int kRunTries = 3;

DWORD DrmDummyThread(void*) { return 0; }

bool HasHit(const CDrmSearchResult& result) { return result.GetCurrentInfo() != nullptr; }

}  // namespace

// ---- Set-up from the open parameters ---------------------------------------

int CManager::InitDrmIF(void* data) {
  const auto* block = static_cast<const DRMIFDATA_EX*>(data);
  if (block == nullptr) return 0;
  if (m_pDrmIF == nullptr) {
    m_pDrmIF = new (std::nothrow) CDrmIF(m_pPath, m_pMng, m_Flag);
    if (m_pDrmIF == nullptr) return 0;
  } else {
    // New settings empty the lists and the slots: no run may use them.
    StopDrmRun();
  }
  m_pDrmIF->Init(block->pRichModule, block->pRecordModule, block->wEnabledType,
                 static_cast<int>(m_dwMapShared));
  m_pDrmIF->SetSearchTargetAdd(block->dwSearchTarget);
  m_pDrmIF->SetEnglishDicStatus(block->dwEngStatus);
  CDrmIF::AddingRun run(*m_pDrmIF);
  for (int i = 0; i < DRMIF_DIC_COUNT; ++i) {
    const char* name = block->pJpnDic[i];
    if (name != nullptr && name[0] != 0) m_pDrmIF->AddJapaneseDic(name, nullptr, block->dwJpnFlag[i]);
  }
  for (int i = 0; i < DRMIF_DIC_COUNT; ++i) {
    const char* name = block->pEngDic[i];
    if (name != nullptr && name[0] != 0) m_pDrmIF->AddEnglishDic(name, nullptr, block->dwEngFlag[i]);
  }
  if (block->dwEnable == 0) m_pDrmIF->SetSearchStatus(DRM_STATUS_OFF);
  return 1;
}

void CManager::SetDrmIFEnable(int on) {
  if (m_pDrmIF == nullptr) return;
  // Switching off frees the slot buffers: no run may be using them.
  if (!on) StopDrmRun();
  m_pDrmIF->SetEnabled(on);
}

int CManager::InitKseIF(const char* libraryPath, const char* dataPath) {
  if (m_pKseIF == nullptr) {
    m_pKseIF = new (std::nothrow) CKseIF(m_pMng, 1);
    if (m_pKseIF == nullptr) return 0;
  }
  m_pKseIF->Init(libraryPath);
  m_pKseIF->SetDicFile(dataPath);
  return 1;
}

// ---- Slots of the current candidates ----------------------------------------

void CManager::ResetDrmSearchInfo() {
  if (m_pDrmIF == nullptr) return;
  if (m_pDrmIF->GetSearchStatus() != DRM_STATUS_OFF) StopDrmRun();
  m_pDrmIF->ClearBufSize();
  m_pDrmIF->SetTargetCompCount(-1, 1);
}

int CManager::SetupDrmSearchInfo(const WCHAR* keyword) {
  CDrmIF* drm = m_pDrmIF;
  CConvertEngine* ce = m_pConvertEngine;
  if (drm == nullptr) return 0;
  if (drm->GetSearchStatus() == DRM_STATUS_OFF) {
    waitDrmDataThread();
    drm->ClearIndexBuf();
    return 0;
  }
  if (keyword != nullptr && keyword[0] != 0) {
    // A free keyword is searched at once, on this thread, which the
    // worker's dictionaries then serve alone: its run stops (the shown
    // slots are searched again on the next set-up).
    StopDrmRun();
    drm->ClearKeywordSearch();
    drm->SetSearchStatus(DRM_STATUS_REQUESTED);
    setupDrmData(keyword, 0);
    return 1;
  }
  if (m_wndRequest == kWndDirect || m_editState == kEditClauseReading) {
    ResetDrmSearchInfo();
    drm->SetQuibStatus(m_editState);
    return 0;
  }
  if (ce == nullptr) return 0;
  const bool listOpen = m_editState == kEditCandidateList;
  const unsigned count = listOpen ? m_kohoCount : 1;
  if (drm->GetQuibStatus() != m_editState) {
    ResetDrmSearchInfo();
    drm->SetQuibStatus(m_editState);
  }
  if (listOpen && count == 0) {
    StopDrmRun();
    drm->ClearIndexBuf();
    return 0;
  }
  // Held buffers are kept (with their results) unless a reset stopped the
  // run that used them.
  if (!drm->SetIndexBuf(count)) return 0;
  if (listOpen) {
    const int rows = ce->KohoTable != nullptr ? ce->KohoCount : 0;
    for (unsigned i = 0; i < count; ++i) {
      DWORD info = 0;
      if (static_cast<int>(i) < rows) {
        const HTBL& row = ce->KohoTable[i];
        info = DrmSearchInfoWord(row.FuzoYomiLen, row.TangoNo, row.HinsiInfo);
      }
      drm->SetSearchInfo(info, i);
      drm->SetSearchResult(i, nullptr, 1);
    }
    createDrmSyncObjects();
    drm->SetSearchRange(0, count);
    switch (drm->GetSearchStatus()) {
      case DRM_STATUS_RESTART:
        wakeupDrmDataThread();
        break;
      case DRM_STATUS_STOPPED:
        waitDrmDataThread();
        drm->SetSearchStatus(DRM_STATUS_REQUESTED);
        wakeupDrmDataThread();
        break;
      case DRM_STATUS_INCOMPLETE:
        drm->SetSearchStatus(DRM_STATUS_REQUESTED);
        wakeupDrmDataThread();
        break;
      default:
        break;
    }
    return 1;
  }
  // The focused clause alone, searched at once on this thread.
  DWORD info = 0;
  if (m_editState != kEditReading && ce->pWordInfo != nullptr && ce->CurBunsetuNum > 0) {
    const HTBL2& w = ce->pWordInfo[0];
    info = m_editState >= kEditKanaForm && m_editState <= kEditHalfWidthForm
               ? static_cast<DWORD>(w.FuzoYomiLen) | DRM_INFO_CLASS_A
               : DrmSearchInfoWord(w.FuzoYomiLen, w.TangoNo, w.HinsiInfo);
  }
  drm->SetSearchInfo(info, 0);
  drm->SetSearchResult(0, nullptr, 1);
  drm->SetSearchRange(0, 1);
  drm->SetSearchStatus(DRM_STATUS_REQUESTED);
  setupDrmData(nullptr, 0);
  return 1;
}

// ---- The worker ---------------------------------------------------------------

void CManager::createDrmSyncObjects() {
  if (m_hDrmRequestEvent == nullptr) m_hDrmRequestEvent = QbCreateEvent();
  if (m_hDrmAckEvent == nullptr) m_hDrmAckEvent = QbCreateEvent();
  if (m_hDrmMutex == nullptr) m_hDrmMutex = QbCreateMutex(nullptr);
}

void CManager::deleteDrmSyncObjects() {
  if (m_hDrmRequestEvent != nullptr) QbDestroyEvent(m_hDrmRequestEvent);
  if (m_hDrmAckEvent != nullptr) QbDestroyEvent(m_hDrmAckEvent);
  if (m_hDrmMutex != nullptr) QbDestroyMutex(m_hDrmMutex);
  m_hDrmRequestEvent = m_hDrmAckEvent = m_hDrmMutex = nullptr;
}

DWORD CManager::DrmDataThread(void* session) {
  auto* manager = static_cast<CManager*>(session);
  if (manager == nullptr || manager->m_dwSignature != kSignature) return 0;
  try {
    manager->DrmDataThreadMain();
  } catch (...) {
    // Nothing leaves the thread.
  }
  return 0;
}

DWORD CManager::DrmDataThreadMain() {
  for (;;) {
    // The run to make is the pending mark, read under the mutex; the event
    // only rouses the thread.
    if (QbWaitForEvent(m_hDrmRequestEvent, INFINITE) != WAIT_OBJECT_0) return 0;
    if (QbWaitForMutex(m_hDrmMutex, INFINITE) != WAIT_OBJECT_0) return 0;
    if (m_bDrmStop) {
      QbReleaseMutex(m_hDrmMutex);
      return 0;
    }
    if (m_drmPending.exchange(0) != 0) {
      QbSetEvent(m_hDrmAckEvent);
      m_drmRunning = 1;
      for (int run = 0; run < kRunTries; ++run) {
        try {
          setupDrmData(nullptr, 1);
          break;
        } catch (...) {
          QbSleep(0);
        }
      }
      m_drmRunning = 0;
    }
    QbReleaseMutex(m_hDrmMutex);
  }
}

void CManager::wakeupDrmDataThread() {
  createDrmSyncObjects();
  m_drmPending = 1;
  QbSetEvent(m_hDrmRequestEvent);
  if (m_hDrmThread != nullptr) return;
  m_bDrmStop = 0;
  m_hDrmThread = QbCreateThread(&CManager::DrmDataThread, this);
  if (m_hDrmThread != nullptr) {
    QbSetThreadPriorityLOW(m_hDrmThread);
    return;
  }
  // No thread: the run is made here rather than not at all.
  m_drmPending = 0;
  QbResetEvent(m_hDrmRequestEvent);
  setupDrmData(nullptr, 0);
}

void CManager::StopDrmRun() {
  if (m_pDrmIF != nullptr) m_pDrmIF->SetSearchStatus(DRM_STATUS_STOPPED);
  waitDrmDataThread();
}

bool CManager::CopyDrmSlotResult(unsigned slot, CDrmSearchResult* out, WORD* join) {
  const bool worker = m_hDrmThread != nullptr;
  // A run in progress writes the slots: none is read until it is over.
  if (worker && QbWaitForMutex(m_hDrmMutex, 0) != WAIT_OBJECT_0) return false;
  const CDrmSearchResult* held = m_pDrmIF->GetSearchResult(slot);
  if (held != nullptr) out->Copy(held);
  *join = m_pDrmIF->GetTargetComp(slot);
  if (worker) QbReleaseMutex(m_hDrmMutex);
  return held != nullptr;
}

int CManager::waitDrmDataThread() {
  if (m_hDrmThread == nullptr) return 0;
  if (QbWaitForMutex(m_hDrmMutex, m_drmWaitMs) != WAIT_OBJECT_0) {
    // A run that takes too long is stopped, not killed: it reads the
    // status before every slot and leaves the mutex soon after.
    if (m_pDrmIF != nullptr) m_pDrmIF->SetSearchStatus(DRM_STATUS_STOPPED);
    if (QbWaitForMutex(m_hDrmMutex, INFINITE) != WAIT_OBJECT_0) return 0;
  }
  // Idle now; a run asked for and not taken up is dropped (its caller
  // sets up or asks again).
  m_drmPending = 0;
  QbResetEvent(m_hDrmRequestEvent);
  QbReleaseMutex(m_hDrmMutex);
  return 0;
}

int CManager::stopDrmDataThread() {
  if (m_hDrmThread == nullptr) return 0;
  if (m_pDrmIF != nullptr) m_pDrmIF->SetSearchStatus(DRM_STATUS_STOPPED);
  if (QbWaitForMutex(m_hDrmMutex, INFINITE) == WAIT_OBJECT_0) {
    m_bDrmStop = 1;
    QbSetThreadPriorityHIGH(m_hDrmThread);
    QbReleaseMutex(m_hDrmMutex);
  } else {
    m_bDrmStop = 1;
  }
  QbSetEvent(m_hDrmRequestEvent);
  const int result = QbCloseThread(m_hDrmThread);
  m_hDrmThread = nullptr;
  m_drmPending = 0;
  return result;
}

void* CManager::checkDrmCreateThread() {
  if (m_hDrmDummyThread == nullptr && m_bDrmDummySwitch) {
    m_hDrmDummyThread = QbCreateThread(DrmDummyThread, nullptr);
    if (m_hDrmDummyThread == nullptr) m_bDrmDummySwitch = 0;
  }
  return m_hDrmDummyThread;
}

int CManager::checkDrmDeleteThread() {
  int result = 0;
  if (m_hDrmDummyThread != nullptr) {
    result = QbCloseThread(m_hDrmDummyThread);
    m_hDrmDummyThread = nullptr;
  }
  if (m_hDrmThread != nullptr) {
    // Only a worker that was never stopped is left here.
    result = stopDrmDataThread();
  }
  return result;
}

// ---- Search runs --------------------------------------------------------------

bool CManager::DrmRunAborted(short recordedState, int fromWorker) const {
  return fromWorker && recordedState == kEditCandidateList && m_editState == kEditClauseReading;
}

int CManager::setupDrmData(const WCHAR* keyword, int fromWorker) {
  CDrmIF* drm = m_pDrmIF;
  unsigned count = 1;
  if (keyword == nullptr && m_editState == kEditCandidateList) {
    if (m_kohoCount < 1) return 0;
    count = m_kohoCount;
  }
  if (drm == nullptr || drm->GetSearchStatus() == DRM_STATUS_OFF) return 0;
  const short recorded = drm->GetQuibStatus();
  CDrmSearchResult previous;
  int groupStart = -1, kept = -1;
  bool found = false;
  int restart = 0;
  const bool caseExpansion = m_aaExpandMode != 0;
  const int cursor = m_kohoCurrent;
  const auto aborted = [&] {
    drm->SetSearchStatus(DRM_STATUS_STOPPED);
    return 0;
  };
  for (unsigned i = 0; i < count; ++i) {
    const int status = drm->GetSearchStatus();
    if (status == DRM_STATUS_STOPPED || status == DRM_STATUS_NOT_FOUND || status == DRM_STATUS_OFF) {
      found = false;
      break;
    }
    if (status == DRM_STATUS_RESTART || status == DRM_STATUS_INCOMPLETE) {
      // From the first slot again, as a new run.
      drm->SetSearchStatus(DRM_STATUS_REQUESTED);
      i = 0;
      if (status == DRM_STATUS_RESTART) restart = 1;
      previous = CDrmSearchResult();
      groupStart = kept = -1;
    }
    CDrmSearchResult result;
    if (keyword != nullptr) {
      searchKeywordInAllDic(i, &result, restart, keyword, 1);
    } else {
      if (DrmRunAborted(recorded, fromWorker)) return aborted();
      for (int join = m_assocShown ? 1 : drm->GetTargetCompCount(); join > 0; --join) {
        if (searchKeywordInAllDic(i, &result, restart, nullptr, join)) {
          drm->SetTargetComp(static_cast<WORD>(join), i);
          break;
        }
      }
      if (DrmRunAborted(recorded, fromWorker)) return aborted();
    }
    const CDrmFindInfo* current = result.GetCurrentInfo();
    const bool exact = current != nullptr && current->GetExact() != 0;
    if (keyword == nullptr && m_editState == kEditCandidateList) {
      // Consecutive candidates with the same English result keep it in one
      // of them only.
      const bool last = i + 1 == count;
      const bool english = (drm->GetSearchInfo(i) & DRM_INFO_ENGLISH) != 0;
      if (!(previous.IsEmpty() && !english)) {
        if (HasHit(previous) && result.IsSame(&previous) && !last) {
          if (HasHit(result) && groupStart == -1) groupStart = kept = static_cast<int>(i);
        } else if (HasHit(previous)) {
          const bool same = result.IsSame(&previous);
          if (last && exact && same && !(caseExpansion && kept == cursor)) kept = static_cast<int>(i);
          if (kept != -1 && groupStart != -1) {
            // An empty result, not none: a slot without a result would be
            // searched again.
            const CDrmSearchResult empty;
            for (int j = groupStart; j < static_cast<int>(i); ++j) {
              if (j != kept) drm->SetSearchResult(static_cast<unsigned>(j), &empty, 1);
            }
            if (last && !exact && same) result.ClearFindInfo();
          }
          groupStart = kept = result.IsEmpty() ? -1 : static_cast<int>(i);
        } else if (HasHit(result) && groupStart == -1) {
          groupStart = kept = static_cast<int>(i);
        }
        if (HasHit(result)) {
          if (english) {
            previous = result;
          } else {
            previous = CDrmSearchResult();
            groupStart = kept = -1;
          }
          if (caseExpansion && static_cast<int>(i) == cursor) kept = static_cast<int>(i);
          if (exact && !(caseExpansion && kept == cursor)) kept = static_cast<int>(i);
        }
      }
    }
    if (keyword == nullptr && DrmRunAborted(recorded, fromWorker)) return aborted();
    if (keyword != nullptr) {
      drm->SetKeywordSearchResult(&result, 1);
    } else {
      drm->SetSearchResult(i, &result, 1);
    }
    if (HasHit(result)) found = true;
  }
  drm->SetSearchStatus(found ? DRM_STATUS_FOUND : DRM_STATUS_NOT_FOUND);
  return 1;
}

int CManager::searchKeywordInAllDic(unsigned slot, CDrmSearchResult* result, int research,
                                    const WCHAR* keyword, int join) {
  CDrmIF* drm = m_pDrmIF;
  if (drm == nullptr || result == nullptr) return 0;
  if (m_editState == kEditCandidateList && m_kohoCount == 0) return 0;
  if (drm->GetSearchStatus() == DRM_STATUS_OFF) return 0;
  const int clauses = m_pConvertEngine != nullptr ? m_pConvertEngine->CurBunsetuNum : 0;
  if (keyword == nullptr && m_editState != kEditReading && join > clauses) return 0;
  DWORD info = 0;
  const CDrmSearchResult* held = nullptr;
  if (keyword == nullptr) {
    info = drm->GetSearchInfo(slot);
    if (info == DRM_INFO_NONE) return 0;
    held = drm->GetSearchResult(slot);
  } else {
    held = drm->GetKeywordSearchResult();
  }
  if (held != nullptr && (research == 0 || held->IsEmpty())) {
    result->Copy(held);
    return HasHit(*result) ? 1 : 0;
  }
  const int kind = checkKeyword(slot, -1, keyword, nullptr, nullptr, join);
  const int language = (kind & 1) == 0 ? DRM_LANG_ENGLISH : DRM_LANG_JAPANESE;
  const DWORD englishBit = language == DRM_LANG_ENGLISH ? DWORD{DRM_INFO_ENGLISH} : 0;
  if (keyword != nullptr) {
    drm->SetKeywordSearchInfo(englishBit);
    result->SetSearchKeyword(keyword);
  } else {
    // The class bits are the set-up's; the slot now says its language.
    drm->SetSearchInfo((info & 0x01FFFFFFu) | englishBit, slot);
    WCHAR display[kDisplayKeywordRoom];
    if (getSelectKoho(slot, display, info, join) == 0) return 0;
    result->SetSearchKeyword(display);
  }
  result->SetLanguage(language);
  const int dictionaries = drm->GetDicCount(language);
  for (int d = 0; d < dictionaries; ++d) {
    CDrmEngine* engine = drm->GetDrmEngine(language, d);
    if (engine == nullptr || engine->GetUseFlag() == 0) continue;
    engine->Dic_Lock();
    if (engine->Dic_Login()) {
      int exact = 0;
      const int position = searchKeyword(engine, slot, keyword, info, join,
                                         language == DRM_LANG_ENGLISH ? &exact : nullptr);
      if (position != 0 && position != -1) {
        CDrmFindInfo hit;
        char name[DRM_NAME_SIZE] = {};
        engine->GetDicType(name, sizeof name, nullptr, 0);
        hit.SetDicName(name);
        hit.SetPosition(position);
        hit.SetExact(exact);
        result->AddFindInfo(&hit);
      }
      engine->Dic_Logout();
    }
    engine->Dic_Unlock();
  }
  return HasHit(*result) ? 1 : 0;
}

// ---- Requests -----------------------------------------------------------------

void CManager::consultDrmDic(QUIBCEPACKET* packet, short slot) {
  if (packet == nullptr || m_editState == kEditClauseReading) return;
  CDrmIF* drm = m_pDrmIF;
  WORD* w = packet->wArg;
  const auto* keyword = static_cast<const WCHAR*>(packet->pArg[3]);
  if (drm == nullptr) {
    w[6] = 0;
    packet->pDrmIF = nullptr;
    return;
  }
  if (keyword != nullptr && w[1] == 0 && w[2] == 0) {
    drm->ClearKeywordSearch();
    drm->SetSearchStatus(DRM_STATUS_REQUESTED);
  }
  int ok = 1;
  if (drm->GetSearchStatus() != DRM_STATUS_FOUND) {
    drm->SetTargetCompCount(w[6] == 0xFFFF ? -1 : w[6], 1);
    ok = SetupDrmSearchInfo(keyword);
  }
  if (ok) {
    CDrmSearchResult result;
    WORD join = 1;
    if (keyword != nullptr) {
      if (drm->GetKeywordSearchResult() != nullptr) result.Copy(drm->GetKeywordSearchResult());
    } else {
      CopyDrmSlotResult(static_cast<unsigned>(slot), &result, &join);
      // What a slot's lookup found is what the exports then read: the
      // reference window reads every result as the keyword result.
      if (HasHit(result)) drm->SetKeywordSearchResult(&result, 1);
    }
    if (HasHit(result)) {
      w[6] = join;
      packet->pDrmIF = drm;
      w[0] = 1;
      return;
    }
  }
  w[6] = 0;
  packet->pDrmIF = drm;
  if (w[0] == 0 && drm->GetSearchStatus() != DRM_STATUS_OFF) w[0] = 1;
}

void CManager::checkDrmMode(QUIBCEPACKET* packet, short slot) {
  if (packet == nullptr) return;
  WORD* w = packet->wArg;
  if (m_pDrmIF == nullptr) {
    w[0] = 0;
    return;
  }
  const unsigned i = static_cast<unsigned>(slot);
  w[1] = (m_pDrmIF->GetSearchInfo(i) & DRM_INFO_ENGLISH) ? 1 : 2;
  w[2] = m_pDrmIF->GetTargetComp(i);
  // The search status as well: the only way a host learns that the
  // background run over the open list has finished (3 or 4).
  w[3] = static_cast<WORD>(m_pDrmIF->GetSearchStatus());
  w[0] = 1;
}
