// CManager: substitution learning. A discarded conversion starts the
// learner (CSubstLearn); the commits that follow, and the cursor keys,
// Delete and BackSpace the application gets while no composition is open,
// change the text it follows; its proposal goes to the host in the
// extra-output record, and the side-candidate command registers it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/correct_by_history.h"
#include "ce/soto/subst_learn.h"
#include "platform/char_kind.h"

namespace {

constexpr int kMaxClauses = 100;   // clauses of a conversion the learner takes
constexpr int kMaxReading = 200;   // reading bytes
constexpr int kMaxRomaji = 300;    // romaji bytes
constexpr int kMaxNotation = 100;  // notation units
// Limits without the terminator: the member buffers need room for 101 units and 33 bytes, as
// SubstLearn_SetDispPac writes a zero after the last one.
constexpr int kDspHyokiUnits = 100;
constexpr int kDspYomiBytes = 32;
// Words that the analysis did not choose: taken from the committed-string
// history, or added to the list outside it.
constexpr DWORD kHistoryWord = 0x400000, kAddedWord = 0x4000000;

// Application keys the learner follows.
constexpr short kKeyUp = 0x165, kKeyLeft = 0x166, kKeyRight = 0x167, kKeyDown = 0x168;
constexpr short kKeyBackspace = 0x108, kKeyDelete = 0x164, kKeyEscape = 0x11B;

}  // namespace

// True guarantees both a non-null engine and a learner, so callers use either pointer without
// another test. Any setting other than 1 counts as off.
bool CManager::SubstLearnOn() const {
  return m_pConvertEngine != nullptr && m_pConvertEngine->RetypeLearn == 1 &&
         m_pSubstLearn != nullptr;
}

// Rebuilds the whole conversion as the user typed it, clause by clause. A return of 0 may leave
// the outputs partly filled, so they are valid only after 1.
int CManager::substlearn_GetOriginalConvertInfo(std::string& yomi, std::vector<short>& yomiStop,
                                                std::string& roma, std::u16string& hyoki,
                                                std::vector<short>& hyokiStop,
                                                std::vector<HTBL2>& wordInfo) {
  CConvertEngine* ce = m_pConvertEngine;
  yomi.clear();
  yomiStop.clear();
  roma.clear();
  hyoki.clear();
  hyokiStop.clear();
  wordInfo.clear();
  if (!ReadingReady() || ce->KanaStopTbl == nullptr || ce->MentionStopTbl == nullptr ||
      ce->WordInfo == nullptr || ce->RomaAdjust == nullptr) {
    return 0;
  }
  const int n = ce->PreBunsetuNum + ce->CurBunsetuNum;
  const int length = ce->PreKanaLen + ce->CurKanaLen;
  // The extra place is for the closing entry of the romaji table, so the longest reading accepted
  // is 199 bytes.
  if (n < 0 || n > kMaxClauses || length < 0 || length + 1 > kMaxReading) return 0;
  std::vector<short> romaStop;
  MakeRomaStopTable(romaStop, ce->RomaAdjust, length + 1);
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  const char16_t* notation = reinterpret_cast<const char16_t*>(ce->MentionString);
  int kana = 0, romaji = 0, units = 0;
  for (int i = 0; i < n; ++i) {
    // Taken from the text collected so far and not from the engine's table, because a recovered
    // clause can differ in length from the converted one.
    yomiStop.push_back(static_cast<short>(yomi.size()));
    hyokiStop.push_back(static_cast<short>(units));
    // A clause the recovery rewrote was typed otherwise.
    REC_PAR record;
    const bool recovered =
        recover != nullptr && recover->RecSetGetParInfoOne(static_cast<short>(i), record) == 1;
    wordInfo.push_back(ce->WordInfo[i]);
    const int k = ce->KanaStopTbl[i + 1] - ce->KanaStopTbl[i];
    // Guards the next line too: a clause end beyond the romaji table gives up instead of reading
    // past it.
    if (k < 0 || kana + k > kMaxReading || static_cast<size_t>(kana + k) >= romaStop.size()) return 0;
    const int r = romaStop[static_cast<size_t>(kana + k)] - romaStop[static_cast<size_t>(kana)];
    if (r < 0 || romaji + r > kMaxRomaji) return 0;
    if (recovered) {
      // The record stores differences from the converted lengths: 6 reading bytes with YomiDiff 1
      // mean 5 were typed. The clamp keeps the copy within the record's own array.
      const int typedYomi = std::clamp(k - record.YomiDiff, 0, REC_PAR::kYomi - 1);
      const int typedRoma = std::clamp(r - record.KeyDiff, 0, REC_PAR::kKeys - 1);
      yomi.append(reinterpret_cast<const char*>(record.OrgYomi), static_cast<size_t>(typedYomi));
      roma.append(reinterpret_cast<const char*>(record.OrgKeys), static_cast<size_t>(typedRoma));
    } else {
      yomi.append(reinterpret_cast<const char*>(ce->KanaString + kana), static_cast<size_t>(k));
      roma.append(reinterpret_cast<const char*>(ce->RomaString + romaji), static_cast<size_t>(r));
    }
    // The notation table counts bytes, and a UTF-16 unit takes two: stops at 0 and 6 give 3 units.
    const int u = (ce->MentionStopTbl[i + 1] - ce->MentionStopTbl[i]) / 2;
    if (u < 0 || units + u > kMaxNotation) return 0;
    hyoki.append(notation + units, static_cast<size_t>(u));
    // Advances by the engine's lengths even for a recovered clause, since these index the engine's
    // buffers and not the collected text.
    kana += k;
    romaji += r;
    units += u;
  }
  // Closing entries: both stop tables hold one more entry than there are clauses, so clause i runs
  // from entry i to entry i + 1.
  yomiStop.push_back(static_cast<short>(yomi.size()));
  hyokiStop.push_back(static_cast<short>(units));
  return 1;
}

// Reads the conversion from the engine's live fields, so it has to run before those are cleared.
void CManager::SubstLearn_SetCancelConvertString() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->RetypeLearn != 1) return;
  // Created on first need. Until then SubstLearnOn answers false and the functions guarded by it
  // do nothing.
  if (m_pSubstLearn == nullptr) m_pSubstLearn = new CSubstLearn(ce, m_pQuibDic);
  std::string yomi, roma;
  std::u16string hyoki;
  std::vector<short> yomiStop, hyokiStop;
  std::vector<HTBL2> wordInfo;
  if (!substlearn_GetOriginalConvertInfo(yomi, yomiStop, roma, hyoki, hyokiStop, wordInfo)) return;
  for (const HTBL2& w : wordInfo) {
    // One such word in any clause rejects the whole conversion. An added word is let through in
    // state 3, a history word in no state.
    if ((w.TangoNo & kHistoryWord) || ((w.TangoNo & kAddedWord) && m_inputState != 3)) return;
  }
  m_pSubstLearn->StartCorrection(yomi, yomiStop, roma, hyoki, hyokiStop, wordInfo);
}

// Passes a commit on to the learner, either with clauses, reading and romaji, or as a single bare
// character, depending on m_csrMoveMark. Does nothing unless a correction is being followed.
void CManager::SubstLearn_AddCorrectedString() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!SubstLearnOn() || !m_pSubstLearn->Correcting) return;
  if (m_prfCorrectFlg != 0) {
    SubstLearn_StopRecordCorrection();
    return;
  }
  std::string yomi, roma;
  std::u16string hyoki;
  std::vector<short> yomiStop, romaStop, hyokiStop;
  std::vector<HTBL2> wordInfo;
  const char16_t* committed = reinterpret_cast<const char16_t*>(ce->DEC_MentionString);
  // DecHyokiLen is in bytes; the result is units, held within the size of the array.
  const int units = std::clamp<int>(ce->DecHyokiLen / 2, 0, sizeof ce->DEC_MentionString / 2);
  if (m_csrMoveMark == 0) {
    const int y = std::clamp<int>(ce->DecYomiLen, 0, sizeof ce->DEC_KanaString);
    yomi.assign(reinterpret_cast<const char*>(ce->DEC_KanaString), static_cast<size_t>(y));
    if (ce->DEC_RomaString != nullptr) {
      roma.assign(reinterpret_cast<const char*>(ce->DEC_RomaString),
                  static_cast<size_t>(std::clamp<int>(ce->DecRomaLen, 0, kMaxRomaji)));
    }
    if (ce->DEC_RomaAdjust != nullptr) MakeRomaStopTable(romaStop, ce->DEC_RomaAdjust, y + 1);
    hyoki.assign(committed, static_cast<size_t>(units));
    const int clauses = std::clamp<int>(ce->DecBunsetuCnt, 0, CE_MAX_BUNSETU);
    if (ce->DEC_WordInfo == nullptr || ce->DEC_KanaStopTbl == nullptr ||
        ce->DEC_MentionStopTbl == nullptr) {
      return;
    }
    for (int i = 0; i < clauses; ++i) wordInfo.push_back(ce->DEC_WordInfo[i]);
    for (int i = 0; i <= clauses; ++i) {
      // Made relative to the first entry, as the table need not start at 0: reading stops 4 and 10
      // become 0 and 6. Notation stops are halved as well, so 8 and 14 become 0 and 3.
      yomiStop.push_back(static_cast<short>(ce->DEC_KanaStopTbl[i] - ce->DEC_KanaStopTbl[0]));
      hyokiStop.push_back(
          static_cast<short>((ce->DEC_MentionStopTbl[i] - ce->DEC_MentionStopTbl[0]) / 2));
    }
  } else {
    // The cursor moved out of the composition by one character: that
    // character alone was committed.
    if (units <= 0) return;
    int n = 1;
    int from = 0;
    // Mark 1 takes the first character of the committed text, any other non-zero mark the last.
    if (m_csrMoveMark == 1) {
      if (units > 1 && IsSurrogatePair(committed[0], committed[1])) n = 2;
    } else {
      from = units - 1;
      // A surrogate pair is one character of two units and must not be split: with 5 units ending
      // in a pair, the copy starts at 3 and takes 2.
      if (units > 1 && IsSurrogatePair(committed[units - 2], committed[units - 1])) {
        n = 2;
        from = units - 2;
      }
    }
    hyoki.assign(committed + from, static_cast<size_t>(n));
    // The single character has no reading or romaji, so an empty word record stands for its one
    // clause.
    wordInfo.push_back(HTBL2{});
    yomiStop = {0};
    romaStop = {0};
    hyokiStop = {0, static_cast<short>(n)};
  }
  m_pSubstLearn->InsertCorrectedString(yomi, yomiStop, roma, romaStop, hyoki, hyokiStop, wordInfo);
}

void CManager::SubstLearn_UndoKakuteiString() {
  if (!SubstLearnOn() || !m_pSubstLearn->Correcting || m_prfCorrectLen != 0) return;
  // The committed length is in bytes, while the learner counts units.
  m_pSubstLearn->Undo(m_resultHyokiLen / 2);
}

// For fno -2 the key moves or edits the learner's position; for -1 only the proposal is hidden.
// Every path ends in SubstLearn_SetDispPac, so the packet's extra record is refreshed even with
// learning off.
void CManager::SubstLearn_NotifyKeyEvent(QUIBCEPACKET* packet, short fno, short key) {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_pSubstLearn != nullptr && ce != nullptr && ce->RetypeLearn == 1) {
    CSubstLearn& learn = *m_pSubstLearn;
    if (fno == -2) {
      // In vertical writing the text runs downwards, so Up and Down take the place of Left and
      // Right.
      const bool vertical = ce->VerticalMode != 0;
      if (key == (vertical ? kKeyUp : kKeyLeft)) {
        learn.Left();
      } else if (key == (vertical ? kKeyDown : kKeyRight)) {
        learn.Right();
      } else if (key == kKeyBackspace) {
        learn.Backspace();
      } else if (key == kKeyDelete) {
        learn.Delete();
      } else {
        // Esc takes a shown proposal away instead of going to the
        // application.
        if (key == kKeyEscape && learn.IsExistTango() && packet != nullptr) {
          packet->nResultKind = 0;
        }
        SubstLearn_Hide();
        SubstLearn_StopRecordCorrection();
      }
    } else if (fno == -1) {
      SubstLearn_Hide();
    }
  }
  SubstLearn_SetDispPac(packet);
}

// Reports differences only: the m_substLearnDsp fields remember what the host was last told. The
// text pointers lead into those member buffers, whose contents a later call may overwrite.
void CManager::SubstLearn_SetDispPac(QUIBCEPACKET* packet) {
  QUIBCEEXTRA& x = m_Extra;
  if (packet != nullptr) packet->pExtra = &x;
  x.dwSubstProposal = 0;
  x.dwSubstPos1 = 0;
  x.dwSubstPos2 = 0;
  x.pSubstText = nullptr;
  x.pSubstReading = nullptr;
  if (!SubstLearnOn()) return;
  CSubstLearn::Info info;
  if (!m_pSubstLearn->GetCorrectInfo(info)) {
    // Reported once, as a change with empty strings; the next call finds the buffer already empty
    // and stays silent.
    if (m_substLearnDspHyoki[0] != 0) {
      // The proposal reported before is gone.
      m_substLearnDspHyoki[0] = 0;
      m_substLearnDspYomi[0] = 0;
      m_substLearnDspState = 0;
      m_substLearnDspHinsi = 0;
      x.dwSubstProposal = 1;
      x.pSubstText = m_substLearnDspHyoki;
      x.pSubstReading = m_substLearnDspYomi;
    }
    return;
  }
  // The host holds the proposal in fixed buffers: it gets at most 100
  // units and 32 bytes, terminated, whatever the learner holds.
  const size_t units = std::min<size_t>(info.Hyoki.size(), kDspHyokiUnits);
  const size_t bytes = std::min<size_t>(info.Yomi.size(), kDspYomiBytes);
  // Lengths are compared before contents, and both after the cut, so a difference beyond the first
  // 100 units or 32 bytes is not a change.
  const bool same =
      std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(m_substLearnDspHyoki)) ==
          units &&
      std::memcmp(m_substLearnDspHyoki, info.Hyoki.data(), units * sizeof(WCHAR)) == 0 &&
      std::strlen(reinterpret_cast<const char*>(m_substLearnDspYomi)) == bytes &&
      std::memcmp(m_substLearnDspYomi, info.Yomi.data(), bytes) == 0;
  // While the state stays 0, a different word or Hinsi is not reported; any change of state is.
  const bool changed = info.State != m_substLearnDspState ||
                       (m_substLearnDspState != 0 && (info.Hinsi != m_substLearnDspHinsi || !same));
  if (!changed) return;
  std::memcpy(m_substLearnDspHyoki, info.Hyoki.data(), units * sizeof(WCHAR));
  m_substLearnDspHyoki[units] = 0;
  std::memcpy(m_substLearnDspYomi, info.Yomi.data(), bytes);
  m_substLearnDspYomi[bytes] = 0;
  m_substLearnDspState = info.State;
  m_substLearnDspHinsi = info.Hinsi;
  x.dwSubstProposal = 1;
  x.dwSubstPos1 = static_cast<DWORD>(info.State);
  x.dwSubstPos2 = static_cast<DWORD>(info.Hinsi);
  x.pSubstText = m_substLearnDspHyoki;
  x.pSubstReading = m_substLearnDspYomi;
}

void CManager::SubstLearn_RegisterWord() {
  if (!SubstLearnOn()) return;
  CSubstLearn::Info info;
  m_pSubstLearn->GetCorrectInfo(info);
  // Local copies, because the packet carries bare pointers: they must stay alive until TanToroku
  // returns. The correction is stopped only after that.
  std::string yomi = info.Yomi;
  std::u16string hyoki = info.Hyoki;
  QUIBCEPACKET request = {};
  request.pArg[0] = yomi.data();
  request.pArg[1] = hyoki.data();
  request.wArg[3] = static_cast<WORD>(info.Hinsi);
  TanToroku(&request);
  m_pSubstLearn->StopCorrection();
}

void CManager::SubstLearn_Hide() {
  if (SubstLearnOn()) m_pSubstLearn->CancelSuggest();
}

// Answers 0 with learning off, so callers need no separate check of the setting.
int CManager::SubstLearn_IsCorrecting() {
  return SubstLearnOn() ? m_pSubstLearn->Correcting : 0;
}

int CManager::SubstLearn_IsExistTango() {
  return SubstLearnOn() ? m_pSubstLearn->IsExistTango() : 0;
}

// Also after the setting was switched off: that ends the following.
void CManager::SubstLearn_StopRecordCorrection() {
  // There may be no learner yet, as one is created only when a discarded conversion needs it.
  if (m_pSubstLearn != nullptr) m_pSubstLearn->StopCorrection();
}
