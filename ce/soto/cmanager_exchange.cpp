// CManager: the extended data-exchange requests. The host sets or reads
// the current symbol of the symbol table and its code, the extended file
// number and the sibling-component item, the current candidate with the
// candidate list, the word data of the current clause and the
// word-information entries of the composition.
//
// The buffers are the caller's and come without a size: a text of request
// 821 needs room for 200 bytes, the candidate list of requests 822 and 824
// 100 units per candidate, the entries of request 823 the byte count the
// request answers. A buffer that is not given is not written.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr WORD kZorvetItemMax = 10;
constexpr int kWordTextMax = 200;   // bytes of a text of request 821
constexpr int kCandidateMax = 100;  // units of a candidate with its ending

}  // namespace

void CManager::SetKigoNoExtMlData(QUIBCEPACKET* packet, unsigned short a) {
  if (a == QUIBCE_ARG_QUERY) {
    packet->wArg[0] = m_kigoNo;
  } else if (a < m_kigoCount) {
    m_kigoNo = a;
    kigouDsp();
  } else {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  }
}

void CManager::SetKigoCodeNoExtMlData(QUIBCEPACKET* packet, unsigned short a) {
  if (a == QUIBCE_ARG_QUERY) {
    packet->wArg[0] = m_codeInputSymbol;
  } else if (checkSft(a, nullptr) == 1) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  } else {
    m_kigoNo = 0;
    m_kigoPage = 0;
    m_codeInputSymbol = a;
  }
}

void CManager::SetFileNoExtMlData(QUIBCEPACKET* packet, unsigned short a) {
  if (a == QUIBCE_ARG_QUERY) {
    packet->wArg[0] = m_extFileNo;
  } else if (a < getDicNoMax()) {
    m_extFileNo = a;
  } else {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  }
}

void CManager::SetZorvetNoExtMlData(QUIBCEPACKET* packet, unsigned short a) {
  if (a == QUIBCE_ARG_QUERY) {
    packet->wArg[0] = m_zorvetItem;
  } else if (a < kZorvetItemMax) {
    m_zorvetItem = a;
  } else {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  }
}

void CManager::SetKohoNoExtMlData(QUIBCEPACKET* packet, unsigned short a) {
  SetKohoNo(packet, a, false);
}

void CManager::SetKohoNoExtMlDataEx(QUIBCEPACKET* packet, unsigned short a) {
  SetKohoNo(packet, a, true);
}

void CManager::SetKohoNo(QUIBCEPACKET* packet, unsigned short a, bool extended) {
  const short current = static_cast<short>(m_kohoCurrent);
  if (a == QUIBCE_ARG_QUERY) {
    if (extended) {
      GetExtMlDataKohoEx(packet, a, current);
    } else {
      GetExtMlDataKoho(packet, a, current);
    }
  } else if (a > m_kohoCount) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  } else {
    m_kohoCurrent = a;
    if (extended) ReportAssociateChangeCandidate();
    reDispProc();
  }
}

void CManager::GetExtMlDataKoho(QUIBCEPACKET* packet, unsigned short /*a*/, short current) {
  CandidateList(packet, current, false);
}

void CManager::GetExtMlDataKohoEx(QUIBCEPACKET* packet, unsigned short /*a*/, short current) {
  CandidateList(packet, current, true);
  SetupDrmSearchInfo(nullptr);
}

void CManager::CandidateList(QUIBCEPACKET* packet, short current, bool extended) {
  CConvertEngine* ce = m_pConvertEngine;
  auto* text = static_cast<WCHAR*>(packet->pArg[1]);
  auto* lengths = static_cast<BYTE*>(packet->pArg[2]);
  auto* infos = static_cast<BYTE*>(packet->pArg[3]);
  // The extended list copies all three or nothing; the plain one what is
  // given.
  const bool all = text != nullptr && lengths != nullptr && infos != nullptr;
  packet->wArg[0] = static_cast<WORD>(current);
  packet->wArg[1] = ce != nullptr ? static_cast<WORD>(ce->PreBunsetuNum) : 0;
  // Only rows the candidate table holds are read.
  int count = m_kohoCount;
  if (ce == nullptr || ce->KohoTable == nullptr || ce->KohoBuf == nullptr) count = 0;
  if (count > 0 && count > ce->KohoCount) count = ce->KohoCount;
  packet->wArg[3] = static_cast<WORD>(count);
  // The reading of the current clause, whose tail is a candidate's ending.
  int readStart = 0, readLen = 0;
  if (extended && m_alwaysShowFuzoku && ce != nullptr && ce->KanaString != nullptr) {
    const short pre = ce->PreBunsetuNum;
    if (ce->CurBunsetuNum > 0 && pre >= 0 && pre < CE_MAX_BUNSETU) {
      readStart = ce->KanaStopTbl[pre];
      readLen = ce->KanaStopTbl[pre + 1] - readStart;
    } else {
      readStart = ce->PreKanaLen;
      readLen = ce->CurKanaLen;
    }
    if (readStart < 0 || readLen < 0 || readStart + readLen > CE_MAX_KANA) readLen = 0;
  }
  int total = 0;
  for (int i = 0; i < count; ++i) {
    HTBL& row = ce->KohoTable[i];
    WCHAR item[2 * kCandidateMax + 2];
    int units = row.WordHyoLen / 2;
    if (units > kCandidateMax || row.HyokiPos + 2 * units > ce->KohoBufMax) units = 0;
    std::memcpy(item, ce->KohoBuf + row.HyokiPos, units * sizeof(WCHAR));
    const int e = row.FuzoYomiLen;
    BYTE info = row.FuzoYomiLen;
    if (readLen > 0 && e != 0 && e <= readLen && units < kCandidateMax) {
      WCHAR ending[2 * CE_MAX_KANA + 2];
      int n = ce->hkcvt_w(1, ce->KanaString + readStart + readLen - e, e, ending);
      if (units + n > kCandidateMax) n = kCandidateMax - units;
      // The filter works in place on room for 100 units.
      WCHAR filtered[2 * kCandidateMax + 2];
      std::memcpy(filtered, ending, n * sizeof(WCHAR));
      filtered[n] = 0;
      int kept = n;
      ce->FilterKanaString(filtered, n, &kept, 1);
      if (units + kept > kCandidateMax) kept = kCandidateMax - units;
      std::memcpy(item + units, filtered, kept * sizeof(WCHAR));
      units += kept;
      info = 0;
      row.RowFlag = 0;
    }
    if (extended ? all : text != nullptr) std::memcpy(text + total, item, units * sizeof(WCHAR));
    if (extended ? all : lengths != nullptr) lengths[i] = static_cast<BYTE>(units);
    if (extended ? all : infos != nullptr) infos[i] = info;
    total += units;
  }
  packet->wArg[2] = static_cast<WORD>(total);
}

void CManager::GetWordInfMlData(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD* w = packet->wArg;
  w[1] = w[2] = w[3] = w[4] = 0;
  const short pre = ce != nullptr ? ce->PreBunsetuNum : 0;
  if (ce == nullptr || ce->KanaString == nullptr || ce->CurBunsetuNum + pre <= 0 ||
      ce->CurBunsetuNum <= 0 || pre < 0 || pre >= CE_MAX_BUNSETU) {
    w[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  const int hyoki = ce->MentionStopTbl[pre + 1] - ce->MentionStopTbl[pre];
  const int yomi = ce->KanaStopTbl[pre + 1] - ce->KanaStopTbl[pre];
  if (hyoki < 0 || hyoki > kWordTextMax || yomi < 0 || yomi > kWordTextMax) {
    w[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  if (packet->pArg[0] != nullptr) {
    std::memcpy(packet->pArg[0], ce->MentionString + ce->MentionStopTbl[pre], hyoki);
  }
  if (packet->pArg[1] != nullptr) {
    std::memcpy(packet->pArg[1], ce->KanaString + ce->KanaStopTbl[pre], yomi);
  }
  w[1] = static_cast<WORD>(hyoki / 2);
  w[2] = static_cast<WORD>(yomi);
  if (m_kohoCurrent != 0 && ce->KohoTable != nullptr && m_kohoCurrent < ce->KohoCount) {
    const HTBL& row = ce->KohoTable[m_kohoCurrent];
    w[3] = static_cast<WORD>(row.WordHyoLen / 2);
    w[4] = row.FuzoYomiLen;
  } else if (ce->WordInfo != nullptr) {
    const HTBL2& entry = ce->WordInfo[pre];
    w[3] = static_cast<WORD>(entry.WordHyoLen / 2);
    w[4] = entry.FuzoYomiLen;
  }
}

void CManager::GetSepClauseInfo(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  int n = 0;
  if (ce != nullptr && ce->WordInfo != nullptr && m_editState != kEditReading && m_editState != kEditKugiri) {
    n = ce->CurBunsetuNum + ce->PreBunsetuNum;
    if (n < 0) n = 0;
    if (n > CE_MAX_BUNSETU) n = CE_MAX_BUNSETU;
  }
  // The answer is the room the caller gives for the entries, so exactly
  // that many are copied: none while the reading is typed.
  packet->wArg[0] = static_cast<WORD>(n * QUIBCE_HTBL2_SIZE);
  auto* out = static_cast<HTBL2*>(packet->pArg[0]);
  if (out == nullptr) return;
  for (int i = 0; i < n; ++i) out[i] = ce->WordInfo[i];
}
