// CManager: the explanation of the current candidate. Proof-reading hands
// the session an explanation view, which it keeps a copy of; function
// numbers 224 and 225 open and close it; the edit cycle clears it after
// every edit; the display fill reports what changed (data, or the view
// opened or closed) and closes it when the candidate list opens in place.
#include <new>

#include "ce/explain_view.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr WORD kDataChanged = 1;
constexpr WORD kOpenedOrClosed = 2;
constexpr WORD kOpenRequest = 1;
constexpr WORD kCloseRequest = 2;

}  // namespace

void CManager::setExplainData(CExplainView& view) {
  if (m_useExplainView == 0) return;
  if (m_pExplainData == nullptr) m_pExplainData = new (std::nothrow) CExplainView();
  if (m_pExplainData == nullptr) return;
  *m_pExplainData = view;
  m_explainExist = 1;
  m_explainChanged = kDataChanged;
}

void CManager::clearExplainData() {
  if (m_pExplainData != nullptr) ClearExplainView(*m_pExplainData);
  if (m_explainExist == 1) m_explainChanged = kDataChanged;
  m_explainExist = 0;
  m_explainShow = 0;
}

void CManager::openExplainData() {
  if (m_explainExist) {
    m_explainShow = 1;
    m_explainChanged = kOpenedOrClosed;
    m_explainRequest = kOpenRequest;
  }
  SaveDicPtrCnt();
}

void CManager::closeExplainData() {
  if (m_explainShow) {
    m_explainShow = 0;
    m_explainChanged = kOpenedOrClosed;
    m_explainRequest = kCloseRequest;
  }
  SaveDicPtrCnt();
}

void CManager::deinitExplainData() {
  delete m_pExplainData;
  m_pExplainData = nullptr;
  m_explainExist = 0;
  m_explainShow = 0;
  m_explainPrev = 0;
}
