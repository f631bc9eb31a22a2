// CDicAutoAbbrev: the match objects of the forward-match dictionary and of
// the prediction-dictionary module, made on first need over the object's
// engines.
#include "ce/soto/abbdic1/dic_auto_abbrev.h"

#include <new>

#include "ce/soto/fwdmatch/dic_engine.h"
#include "ce/soto/fwdmatch/dic_match.h"

namespace {

constexpr int kFwdMatchKind = 4096;
constexpr int kPredictKind = 8192;

}  // namespace

int CDicAutoAbbrev::createForwardMatchDic() {
  if (m_pForwardMatch == nullptr && m_pFwdEngine != nullptr) {
    m_pForwardMatch = new (std::nothrow) CForwardMatch(m_pFwdEngine, m_pEngine, kFwdMatchKind);
    if (m_pForwardMatch != nullptr) {
      m_pForwardMatch->m_nResultKind = 0;
      m_pForwardMatch->m_bForwardMatch = 1;
      m_pForwardMatch->m_nFirstKohoIndex = -1;
    }
  }
  return m_pForwardMatch != nullptr ? 1 : 0;
}

int CDicAutoAbbrev::activateForwardMatchDic(int setNo) {
  if (!createForwardMatchDic()) return 0;
  CForwardMatch& f = *m_pForwardMatch;
  if (f.IsOpen()) {
    if (f.GetDicSetNo() == setNo) {
      f.clearSearchFailRomaString();
      f.clearSearchResult();
      m_bDicAbbrevEnable = 1;
      return 1;
    }
    f.Close();
  }
  if (f.SetDicSetNo(setNo) && f.Open()) {
    m_bDicAbbrevEnable = 1;
    return 1;
  }
  f.clearSearchFailRomaString();
  f.clearSearchResult();
  m_bDicAbbrevEnable = 0;
  return 0;
}

int CDicAutoAbbrev::destroyForwardMatchDic() {
  if (m_pForwardMatch == nullptr) return 1;
  const int result = m_pForwardMatch->Exit();
  delete m_pForwardMatch;
  m_pForwardMatch = nullptr;
  return result;
}

int CDicAutoAbbrev::createPredictDic() {
  if (m_pPredictDic == nullptr && m_pPredictEngine != nullptr) {
    m_pPredictDic = new (std::nothrow) CPredictDic(m_pPredictEngine, m_pEngine, kPredictKind);
    if (m_pPredictDic != nullptr) {
      m_pPredictDic->m_nResultKind = 1;
      m_pPredictDic->m_bForwardMatch = 1;
      m_pPredictDic->m_nFirstKohoIndex = -1;
    }
  }
  return m_pPredictDic != nullptr ? 1 : 0;
}

int CDicAutoAbbrev::activatePredictDic() {
  if (!createPredictDic()) return 0;
  CPredictDic& p = *m_pPredictDic;
  if (p.IsOpen()) return 1;
  if (p.SetDicSetNo(m_nSubMode) && p.Open()) return 1;
  p.clearSearchFailRomaString();
  p.clearSearchResult();
  return 0;
}

int CDicAutoAbbrev::destroyPredictDic() {
  if (m_pPredictDic == nullptr) return 1;
  const int result = m_pPredictDic->Exit();
  delete m_pPredictDic;
  m_pPredictDic = nullptr;
  return result;
}

// STAND-INS until the forward-match, postal-code and prediction candidates
// land: the sources find nothing, so no dictionary completion is offered,
// no reading is taken for a postal code and no postal code gives decision
// data.
const WCHAR* CDicAutoAbbrev::searchForwardMatchDic(const unsigned char*, int, const unsigned char*,
                                                   const unsigned char*, int, int,
                                                   const std::vector<unsigned char*>*) {
  return nullptr;
}
int CDicAutoAbbrev::getFirstForwardMatchKoho(const unsigned char*, int, int) { return -1; }
int CDicAutoAbbrev::getForwardMatchFirst(const unsigned char*, int, WCHAR*, HTBL2*, int) {
  return 0;
}
int CDicAutoAbbrev::optimizeForwardMatchFirst(const unsigned char*, int, WCHAR*, HTBL2*) {
  return 0;
}
int CDicAutoAbbrev::getForwardMatchList(const unsigned char*, int, const unsigned char*, int,
                                        short*) {
  return m_nKohoCount;
}
int CDicAutoAbbrev::isZipDicAbbrevEnable(const unsigned char*, const unsigned char*, int,
                                         const unsigned char*, int,
                                         const std::vector<unsigned char*>*) const {
  return 0;
}
int CDicAutoAbbrev::getZipDicSetNo() const { return -1; }
const WCHAR* CDicAutoAbbrev::searchPredictDic(const unsigned char*, int, const unsigned char*,
                                              const unsigned char*, int, int,
                                              const std::vector<unsigned char*>*, int) {
  return nullptr;
}
int CDicAutoAbbrev::getPredictDicFirst(const unsigned char*, int, int, WCHAR*, HTBL2*, int) {
  return 0;
}
int CDicAutoAbbrev::getPredictDicList(const unsigned char*, int, const unsigned char*, int, short*) {
  return m_nKohoCount;
}
int CDicAutoAbbrev::GetAutoDecisionData(const unsigned char*, short, void*) { return 0; }
