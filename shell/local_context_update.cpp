// CLocalContext: applying an engine answer to the user interface. UpdateUI
// runs its steps in a fixed order (navigation, association, explanation,
// correction history, status, composition and result, candidate list,
// guide line, side candidates, extra engine, substitution learning, common
// settings, kana lock, delayed request); each step reads only its own
// fields of the answer packet.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/htbl.h"
#include "common/hinsi_view.h"
#include "common/text_units.h"
#include "platform/core/dual_string.h"
#include "platform/core/shared_data.h"
#include "platform/core/string_converter.h"
#include "reference/drm_if.h"
#include "shell/eng.h"
#include "shell/ime_entry.h"
#include "shell/local_context.h"
#include "shell/reconv_lib.h"
#include "shell/ui_ctrlr.h"
#include "shell/ui_info.h"

// Turns one engine answer packet into calls on the UI controller and copies into shared memory.
// UpdateUI is the entry and hands the same packet to the steps below, which test change bits or
// optional pointers to see whether they have work. Some steps depend on members set by earlier
// ones: the status step sets m_bHalfWidth, which the result step reads, and the candidate step
// sets m_bListActive, which the extra-engine step reads. Other members carry over to the next
// answer, such as m_bCompPresent and m_nInputState, so that a change can be told from a repeat.
// Texts travel as dual strings, and the converter getters here choose between Windows and Latin-1
// conversion for them.
const CStringConverter* CWinDualCompStr::GetWtoAConverter() const {
  return CWinWtoAConv::GetInstance();
}
const CStringConverter* CWinDualCompStr::GetAtoWConverter() const {
  return CWinAtoWConv::GetInstance();
}
const CStringConverter* CLatin1DualCompStr::GetWtoAConverter() const {
  return CLatin1WtoAConv::GetInstance();
}
const CStringConverter* CLatin1DualCompStr::GetAtoWConverter() const {
  return CLatin1AtoWConv::GetInstance();
}

namespace {

// Byte offset of the navigation area from lpShared. UpdateNavi fills kNaviSize bytes there and
// uses the DWORD directly behind them as a flag.
constexpr size_t kNaviArea = 65904;
constexpr size_t kNaviSize = 4112;
constexpr size_t kNaviFunction = 4096;  // word of the area: the navigation function
constexpr size_t kCommonSettingsSize = 1080;
// Reads of the guide-line record stay within the record the engine hands.
constexpr size_t kGuideRecordBytes = sizeof(QUIBCEGUIDEREC);
constexpr size_t kGuideExtraBlock = 204;
constexpr int kMaxReadingInList = 32;

// Navigation functions the controller is told of.
constexpr int kNaviForwarded[] = {0, 1, 2, 3, 50, 54, 55, 56, 57, 59, 10, 27, 51};

// The characters a one-character result of the half-width mode commits as
// Latin-1 (the rest of 0 to 767 are signs the code page keeps apart).
bool IsLatin1Result(WCHAR c) {
  // The codes left out are 167, 168, 176, 177, 180 to 182, 215 and 247. So 233 is accepted, while
  // 215 falls through and is committed as a Windows string.
  return c <= 166 || (c >= 169 && c <= 175) || c == 178 || c == 179 || (c >= 183 && c <= 214) ||
         (c >= 216 && c <= 246) || (c >= 248 && c <= 767);
}

// Attribute words narrowed to bytes.
std::unique_ptr<unsigned char[]> Narrowed(const WORD* words, int count) {
  // Returns null for a null source, a count of zero or less, or a failed allocation, and the
  // callers then build their string without attributes. The cast keeps the low byte, so 0x0102
  // becomes 0x02.
  if (words == nullptr || count <= 0) return nullptr;
  std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[count]);
  if (bytes == nullptr) return nullptr;
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(words[i]);
  return bytes;
}

// Views the packet's own table as int without copying it, so the result lives no longer than that
// table. A null pointer stays null.
const int* Offsets(const DWORD* offsets) { return reinterpret_cast<const int*>(offsets); }

// A result class without a case of its own gets FONT_NONE, so a new class has no special font
// until it is added here.
SpecialFontType FontOf(WORD resultClass) {
  switch (resultClass) {
    case 1:
      return FONT_KIND1;
    case 2:
      return FONT_KIND2;
    case 3:
      return FONT_KIND3;
    case 16:
      return FONT_KIND16;
    default:
      return FONT_NONE;
  }
}

// Reads a number at a byte offset, and gives 0 when the record is null or the field would cross
// its end. SetupGuideLineInfo relies on this and does no null check of its own. The memcpy lets
// the offset be unaligned.
template <typename T>
T GuideField(const BYTE* record, size_t offset) {
  T value = 0;
  if (record != nullptr && offset + sizeof value <= kGuideRecordBytes) {
    std::memcpy(&value, record + offset, sizeof value);
  }
  return value;
}

// A text of the record ends at its terminator or at the end of its field.
CDualString GuideText(const BYTE* record, size_t offset) {
  constexpr size_t kField = QUIBCE_GUIDE_CELLS * sizeof(WCHAR);
  // The whole field must fit in the record, not just the text, because UnitLength may scan all
  // QUIBCE_GUIDE_CELLS units when no terminator is found.
  if (record == nullptr || offset + kField > kGuideRecordBytes) return CDualString();
  const auto* text = reinterpret_cast<const WCHAR*>(record + offset);
  return CDualString(text, static_cast<unsigned>(quibtext::UnitLength(text, QUIBCE_GUIDE_CELLS)));
}

// Cleans a reading list of the module's layout: each reading cut to 32
// bytes, repeats dropped, the rest packed behind a new offset table.
void CleanReadingList(BYTE* block, DWORD size) {
  // The block starts with a 24-byte header, holding the count at byte 8, followed by a table of
  // DWORD offsets counted from the block's start. A block too small for the header is left
  // untouched.
  if (size < 24) return;
  DWORD count;
  std::memcpy(&count, block + 8, 4);
  // Keeps the offset table inside the block whatever the stored count says. With a size of 100, at
  // most (100 - 24) / 4 = 19 entries are read.
  if (count > (size - 24) / 4) count = (size - 24) / 4;
  std::vector<std::string> kept;
  for (DWORD k = 0; k < count; ++k) {
    DWORD at;
    std::memcpy(&at, block + 24 + 4 * k, 4);
    // An offset outside the block drops that reading. This must come before size - at below, which
    // would otherwise wrap around as an unsigned value.
    if (at >= size) continue;
    const char* text = reinterpret_cast<const char*>(block + at);
    // The scan stops at the terminator, at the block's end or after 32 bytes, whichever comes
    // first. The cut precedes the duplicate test, so two readings that share their first 32 bytes
    // count as one.
    std::string reading(text, strnlen(text, std::min<size_t>(size - at, kMaxReadingInList)));
    if (std::find(kept.begin(), kept.end(), reading) == kept.end()) kept.push_back(reading);
  }
  const DWORD n = static_cast<DWORD>(kept.size());
  // The texts start right behind the new, possibly shorter table. With two readings the first lies
  // at 24 + 8 = 32, and if it is "abc" with its terminator the second lies at 36.
  DWORD at = 24 + 4 * n;
  // The list is built in a separate buffer and copied back at the end. The zero fill clears what
  // is left of the old texts behind the packed ones.
  std::vector<BYTE> packed(size, 0);
  for (DWORD k = 0; k < n; ++k) {
    if (at + kept[k].size() + 1 > size) break;
    std::memcpy(packed.data() + 24 + 4 * k, &at, 4);
    std::memcpy(packed.data() + at, kept[k].c_str(), kept[k].size() + 1);
    at += static_cast<DWORD>(kept[k].size() + 1);
  }
  // After the loop, at is the number of bytes in use, and it goes into the first DWORD. The kept
  // count goes to bytes 8 and 20, while bytes 4 to 7 and 12 to 19 are carried over from the old
  // header.
  std::memcpy(packed.data(), &at, 4);
  std::memcpy(packed.data() + 8, &n, 4);
  std::memcpy(packed.data() + 20, &n, 4);
  std::memcpy(packed.data() + 4, block + 4, 4);
  std::memcpy(packed.data() + 12, block + 12, 8);
  std::memcpy(block, packed.data(), size);
}

}  // namespace

void CLocalContext::UpdateUI(QUIBCEPACKET* packet, CUICtrlr& ui) {
  // The null test is made here alone; the steps dereference the packet without one. Navigation,
  // association, explanation and correction history do not test wDisplayValid themselves either,
  // so they rely on this line when called from here.
  if (packet == nullptr || packet->wDisplayValid == 0) return;
  UpdateNavi(packet, ui);
  AssociateConvEvent(packet, ui);
  ExplainViewEvent(packet, ui);
  UpdateCorrectHistory(packet, ui);
  // Must run before UpdateCompStr, which uses the m_bHalfWidth computed here to choose the string
  // type of a one-character result.
  UpdateStatus(packet, ui);
  UpdateCompStr(packet, ui);
  UpdateCandList(packet, ui);
  UpdateGuideLine(packet, ui);
  BywayCandEvent(packet, ui);
  // Must follow UpdateCandList, because IsEnableExtraTransStatus looks at m_bListActive as this
  // answer leaves it.
  NotifyExtraTansEngine(packet, ui);
  const QUIBCEEXTRA* extra = packet->pExtra;
  if (extra != nullptr && extra->dwSubstProposal != 0) {
    ui.SetSubstLearnKoho(static_cast<int>(extra->dwSubstPos1), extra->pSubstReading,
                         extra->pSubstText, static_cast<int>(extra->dwSubstPos2));
    ui.UpdateSubstLearnKoho();
  }
  if (packet->pCommonData != nullptr && lpShared_Common != nullptr) {
    // Copies a fixed 1080 bytes, so pCommonData has to point to at least that many.
    std::memcpy(VarAzCommonData(lpShared_Common), packet->pCommonData, kCommonSettingsSize);
  }
  const WORD events = packet->wUIRequest;
  if (events & 0x01) ui.ErrorBeep();
  // The kana lock is remembered before any change below. With 0x140 and the lock on, the memory
  // becomes true and the toggle then switches the lock off, so a later answer with 0x80 switches
  // it on again.
  if (events & 0x40) m_bKanaLockMemory = ui.IsKanaLockOn();
  // -1 means that no change is asked for. If several bits are set, the order of the tests decides:
  // on (0x10), off (0x20), toggle (0x100), then restore (0x80).
  int lock = -1;
  if (events & 0x10) {
    lock = 1;
  } else if (events & 0x20) {
    lock = 0;
  } else if (events & 0x100) {
    lock = ui.IsKanaLockOn() ? 0 : 1;
  } else if (events & 0x80) {
    lock = m_bKanaLockMemory ? 1 : 0;
  }
  if (lock >= 0) {
    ui.SetKanaLock(lock != 0);
    ui.NotifyLastEngKanaSetting(lock != 0);
  } else {
    // The controller is told the setting even when the answer leaves the lock alone, so here the
    // lock's current state is reported.
    ui.NotifyLastEngKanaSetting(ui.IsKanaLockOn());
  }
  ui.DelayRequestEventSet(packet->dwDelayedRequest);
}

void CLocalContext::UpdateStatus(QUIBCEPACKET* packet, CUICtrlr& ui) {
  if (packet->wDisplayValid == 0) return;
  const WORD bits = packet->wChangeBits;
  if (bits & QUIBCE_CHG_MODESTATE) {
    // Stored only when the change bit is set; IsEnableExtraTransStatus reads wModeState from the
    // packet instead of this member.
    m_nInputStatus = packet->wModeState;
    ui.UpdateInputStatus(packet->wModeState);
  }
  ui.EnableShiftKeyWatch(packet->wShiftWatch != 0);
  // The first two status answers of a context are shown as they come;
  // later ones without a mode-text change reach the controller at once.
  const bool hold = !(bits & QUIBCE_CHG_MODETEXT) && m_nStatusUpdates >= 2;
  // Pairs with RestoreNotifyUI near the end under the same condition. A return added between the
  // two would leave the save without its restore.
  if (hold) ui.SaveNotifyUI();
  // The length comes from the packet, not from a terminator, and a null text keeps the earlier
  // one.
  if ((bits & QUIBCE_CHG_MODETEXT) && packet->pModeText != nullptr) {
    m_modeText.assign(reinterpret_cast<const char16_t*>(packet->pModeText), packet->wModeTextLen);
  }
  // Leaving input state 7 closes the word deletion dialog. The test needs the previous state, so
  // it must stay ahead of the assignment to m_nInputState below.
  if (m_nInputState == 7 && packet->byInputState != 7) ui.CloseWordDelDialog();
  ui.UpdateOldInputStatus(packet->byInputState);
  m_nInputState = packet->byInputState;
  ui.UpdateInputMode(packet->byInputMachine);
  const BYTE t = packet->byInputCharType;
  // The character type is a number from 1 to 12 in three groups: 11 and 12 for bit 0x20, 6 to 10
  // for bit 0x10, and 1 to 5 for neither. Within a group 0x08 outranks 0x04, which outranks 0x02.
  // For example 0x12 gives 7, 0x1C gives 10 and 0x0C gives 5.
  const bool b3 = t & 0x08, b2 = t & 0x04, b1 = t & 0x02;
  int type;
  if (t & 0x20) {
    type = b3 ? 12 : 11;
    m_bAlphanumeric = false;
  } else if (t & 0x10) {
    type = b3 ? 9 + (b2 ? 1 : 0) : b2 ? 8 : b1 ? 7 : 6;
    m_bAlphanumeric = true;
  } else {
    type = b3 ? 4 + (b2 ? 1 : 0) : b2 ? 3 : b1 ? 2 : 1;
    m_bAlphanumeric = false;
  }
  ui.UpdateInputCharType(type);
  const QUIBCEEXTRA* extra = packet->pExtra;
  ui.UpdateKanaInputMode(packet->byKanaInputOff == 0);
  ui.UpdateGakusyuMode(packet->byLearnMode);
  ui.UpdateConversionMode(packet->byConversionMode);
  // The Han mode counts only with input machine 2. UpdateCompStr reads this flag later in the same
  // pass.
  m_bHalfWidth = packet->byInputMachine == 2 && packet->byHanMode != 0;
  ui.UpdateHankakuMode(packet->byHanMode);
  ui.UpdateHankakuStatus(packet->byTypingShift);
  ui.UpdateCodeInputMode(packet->wCodeInputMode);
  ui.UpdateOkuriganaMode(packet->wOkuriganaMode);
  ui.UpdateKutotenMode(packet->byPunctConv != 0);
  ui.UpdateKutotenDefaultSet(packet->byPunctKind);
  ui.UpdateKougotaiMode(packet->byKougotaiMode != 0);
  ui.UpdateFukugougoSubMode(packet->byFukugoSubMode);
  ui.UpdateConversitonType(packet->wConversionType);
  ui.UpdateDefaultDicSelection(packet->wDefaultDic);
  ui.UpdateActiveDicSelection(packet->wActiveDic);
  ui.UpdateCommentMark(packet->pCmntMark);
  // Without an extra block these three modes are reported as off or 0 rather than left as they
  // were.
  ui.UpdateIncrementalMode(extra != nullptr && extra->dwIncrementalMode != 0);
  ui.UpdateExcelFuncMode(extra != nullptr && extra->dwSpreadsheetMode != 0);
  ui.UpdateProofMode(extra != nullptr ? static_cast<int>(extra->dwProofMode) : 0);
  if (hold) ui.RestoreNotifyUI();
  ++m_nStatusUpdates;
}

void CLocalContext::UpdateCompStr(QUIBCEPACKET* packet, CUICtrlr& ui) {
  if (packet->wDisplayValid == 0) return;
  const WORD bits = packet->wChangeBits;
  const QUIBCEEXTRA* extra = packet->pExtra;
  if (bits & QUIBCE_CHG_COMP) {
    // Document information is fed back only when a composition appears where there was none. The
    // test compares with m_bCompPresent from the previous composition change, so it must run
    // before that member is overwritten below.
    const bool present = packet->wCompLen != 0;
    if (m_bDocumentFeedback && packet->wPreCommit == 0 && !m_bCompPresent && present) {
      ui.PreDocumentFeedback();
      FeedbackDocumentInfo(ui, 1);
    }
    // The change bit lets an empty or null abbreviation through as well, so that an earlier one
    // can be replaced by nothing. Without the bit, only a non-empty text is passed on.
    if ((bits & QUIBCE_CHG_ABBREV) || (packet->pAbbrevText != nullptr && packet->pAbbrevText[0])) {
      if (ui.SetAutoAbbrev(packet->pAbbrevText, 1)) ui.UpdateAutoAbbrev();
    }
    if (ui.SetDecCorrectString(extra != nullptr ? extra->pDecCorrectText : nullptr)) {
      ui.UpdateDecCorrectString();
    }
    m_bCompPresent = present;
    const int clauses = packet->wCompClauseCount;
    CWinDualCompStr reading(reinterpret_cast<const char*>(packet->pCompReading),
                            packet->pCompReading != nullptr ? packet->wCompReadLen : 0, clauses,
                            Offsets(packet->pCompReadingClause), packet->pCompReadingAttr, 0, 0);
    const int length = packet->pCompText != nullptr ? packet->wCompLen : 0;
    // Kept in a local so that the narrowed bytes outlive the UpdateComposition call, whichever way
    // the string holds them.
    const auto attributes = Narrowed(packet->pCompAttr, length);
    // Without a cursor change the cursor goes to the end of the text, and without a highlight
    // change the highlight starts at 0.
    CWinDualCompStr composition(packet->pCompText, length, clauses, Offsets(packet->pCompClause),
                                attributes.get(),
                                (bits & QUIBCE_CHG_CURSOR) ? packet->wCursorPos : length,
                                (bits & QUIBCE_CHG_HIGHLIGHT) ? packet->wHighlightStart : 0);
    // The structure points at strings on this stack frame, so they are valid only until
    // UpdateComposition returns.
    CCompositionInfo info;
    info.pComposition = &composition;
    info.pReading = &reading;
    info.bCompositionFlag = (bits & QUIBCE_CHG_CLAUSEMARK) != 0;
    info.bDisplayMode1 = packet->wCompDisplayFlag == 1;
    info.bDisplayMode2 = packet->wCompDisplayFlag == 2;
    const auto* words = static_cast<const HTBL2*>(packet->pCompWordInfo);
    // The table must hold one row for each clause. The three lists grow together, so the same
    // index means the same clause in all of them; with a null table they stay empty.
    for (int k = 0; words != nullptr && k < clauses; ++k) {
      info.clauseByte0.push_back(words[k].WordHyoLen);
      info.clauseByte1.push_back(words[k].FuzoYomiLen);
      info.clauseByte28.push_back(words[k].TangoAttr);
    }
    info.pDrmIF = static_cast<CDrmIF*>(packet->pDrmIF);
    ui.UpdateComposition(info);
  }
  if (bits & QUIBCE_CHG_RESULT) {
    // A direct commit takes the place of the ordinary result: pResultText and the history bits are
    // not looked at. The text goes through the timer with an empty reading and no clauses, and its
    // length is found by a scan of at most 0x7FFF units.
    if (extra != nullptr && extra->wDirectCommit != 0 && extra->pDirectCommitText != nullptr) {
      const WCHAR* text = extra->pDirectCommitText;
      const int length = static_cast<int>(quibtext::UnitLength(text, 0x7FFF));
      CWinDualCompStr result(text, length, 0, nullptr, nullptr, length, 0);
      CWinDualCompStr reading;
      SetTimerCommitStringInfo(m_hIMC, result, reading, packet->wDelayedCommitLen, 0, {},
                               FONT_NONE, CDualString());
      ui.StoreHistoryWithoutYomi(text, length);
    } else {
      const int clauses = packet->wResultClauseCount;
      const int length = packet->pResultText != nullptr ? packet->wResultLen : 0;
      CWinDualCompStr reading(reinterpret_cast<const char*>(packet->pResultReading),
                              packet->pResultReading != nullptr ? packet->wResultReadLen : 0,
                              clauses, Offsets(packet->pResultReadingClause), nullptr, 0, 0);
      std::unique_ptr<CDualCompStr> result;
      // A length of 1 also proves that pResultText is not null, since length is 0 for a null text.
      // The length test must therefore stay ahead of the character access.
      if (m_bHalfWidth && length == 1 && IsLatin1Result(packet->pResultText[0])) {
        result.reset(new CLatin1DualCompStr(packet->pResultText, length, clauses,
                                            Offsets(packet->pResultClause), nullptr, length, 0));
      } else {
        result.reset(new CWinDualCompStr(packet->pResultText, length, clauses,
                                         Offsets(packet->pResultClause), nullptr, length, 0));
      }
      CCommitStringInfo info;
      info.pResult = result.get();
      info.pReading = &reading;
      // The list has at least one entry: a result without clauses or kinds gets a single 2.
      // Otherwise there is one entry for each clause, cut to its low byte.
      if (clauses == 0 || packet->pResultClauseKind == nullptr) {
        info.clauseKinds.push_back(2);
      } else {
        for (int k = 0; k < clauses; ++k) {
          info.clauseKinds.push_back(static_cast<BYTE>(packet->pResultClauseKind[k]));
        }
      }
      info.fontType = FontOf(packet->wResultClass);
      // A step of 0 commits the whole result at once. A larger one hands the text to the timer
      // commit, provided that the text is at least one step long.
      const int step = packet->wDelayedCommitLen;
      if (step == 0) {
        ui.CommitString(info);
      } else if (length >= step) {
        SetTimerCommitStringInfo(m_hIMC, *info.pResult, reading, step, clauses, info.clauseKinds,
                                 info.fontType, info.extraText);
      }
      // Bit 0x01 asks for the input history, and 0x08 only chooses the form without reading, so
      // 0x08 alone stores nothing there. Bit 0x02 stores the learning history and its absence
      // resets it; 0x04 is independent of both.
      const WORD history = packet->wHistoryBits;
      if (history & 0x01) {
        if (history & 0x08) {
          ui.StoreHistoryWithoutYomi(packet->pResultText, length);
        } else {
          ui.StoreHistory(packet);
        }
      }
      if (history & 0x02) {
        ui.StoreGakuHistory(packet);
      } else {
        ui.ResetGakuHistory();
      }
      if (history & 0x04) ui.StoreAutoHistory(packet);
    }
  }
  if ((bits & (QUIBCE_CHG_COMP | QUIBCE_CHG_RESULT)) && extra != nullptr &&
      extra->dwForceClose != 0) {
    ui.SetCloseStatusForce(true);
  }
}

void CLocalContext::UpdateCandList(QUIBCEPACKET* packet, CUICtrlr& ui) {
  if (packet->wDisplayValid == 0) return;
  const WORD bits = packet->wChangeBits;
  if (bits & (QUIBCE_CHG_CANDLIST | QUIBCE_CHG_CANDCLOSE)) {
    // The low byte is the command, and a high byte of 0xFF keeps the previous list. So 0xFF80
    // opens a list without closing the old one, while 0x0080 closes it first.
    const int command = packet->wCandWndCmd & 0xFF;
    const bool keepPrevious = (packet->wCandWndCmd >> 8) == 0xFF;
    switch (command) {
      case 0x80:
      case 0x81: {
        if (!keepPrevious) ui.CloseCandList();
        m_bListOpen = m_bListActive = true;
        m_bGeometryKnown = false;
        m_bAllCandList = command == 0x81;
        SetupCandidateInfo(m_CandInfo, m_nCurrentIndex, packet);
        // The index of the last candidate, which is -1 for an empty list.
        m_nLastIndex = static_cast<int>(m_CandInfo.candidates.size()) - 1;
        ui.OpenCandList(m_bAllCandList, keepPrevious, m_CandInfo, m_nCurrentIndex);
        break;
      }
      case 0x90:
        m_bListActive = true;
        m_nCurrentIndex = GetCandListSelection();
        ui.ShowCandList(m_nCurrentIndex);
        ui.SetCandidateGroupInfo(static_cast<long>(packet->dwKohoGroupRange));
        break;
      case 0x91:
        // Hiding clears only the active flag. The list still counts as open, so a later selection
        // change reaches the controller; command 0xFF ends that as well.
        m_bListActive = false;
        ui.HideCandList();
        AssociateConvEvent(packet, ui);
        break;
      case 0xFF:
        ui.CloseCandList();
        m_bListOpen = m_bGeometryKnown = m_bListActive = false;
        break;
      default:
        break;
    }
  } else if (bits & QUIBCE_CHG_CANDCONTENTS) {
    // New contents for the list without an open or close: the candidate data is rebuilt, but the
    // open and active flags stay as they are.
    SetupCandidateInfo(m_CandInfo, m_nCurrentIndex, packet);
    m_nLastIndex = static_cast<int>(m_CandInfo.candidates.size()) - 1;
    ui.UpdateCandListContents(m_CandInfo, m_nCurrentIndex);
  } else if (m_bListOpen && packet->wKohoSelect != m_nCurrentIndex) {
    // Reached when no list or contents bit is set. The selection is passed on only if it differs
    // from the stored index, so a repeated answer causes no redraw request.
    m_nCurrentIndex = packet->wKohoSelect;
    ui.UpdateCandListSelection(m_nCurrentIndex);
    ui.SetCandidateGroupInfo(static_cast<long>(packet->dwKohoGroupRange));
    if (packet->wCandWndFlags & QUIBCE_CWF_ASSOCIATE) ui.UpdateYoureiCmnt(packet->pYoureiCmnt);
  }
}

void CLocalContext::SetupCandidateInfo(CCandidateInfo& info, int& current, QUIBCEPACKET* packet) {
  // Both calls come first because the rest builds on them: the rows below add to the entries of
  // info.candidates, and current is the caller's selected index, changed through the reference.
  GetCurClauseInfo(info);
  current = GetCandListEx(info.candidates, nullptr, &info.pExtraText);
  const auto* rows = static_cast<const HTBL*>(packet->pKohoTable);
  const auto* pool = reinterpret_cast<const WCHAR*>(packet->pKohoBuf);
  // Limits the loop to the shorter of the two lists, as the candidate list and the packet's table
  // are counted separately.
  const size_t rowCount = std::min<size_t>(info.candidates.size(), packet->wKohoCount);
  for (size_t i = 0; rows != nullptr && i < rowCount; ++i) {
    const HTBL& row = rows[i];
    CCandidateWord& word = info.candidates[i];
    word.nAttribute = row.FuzoYomiLen;
    word.nValue = row.RowFlag;
    word.bit23 = (row.TangoNo >> 23) & 1;
    word.bit24 = (row.TangoNo >> 24) & 1;
    if (pool != nullptr && row.KohoYomiTextLen != 0) {
      // The three row values are in bytes and the pool is indexed in two-byte units, so each is
      // halved. Values of 8, 40 and 6 give 4 + 20 + 3 = 27. The text length is already in units.
      const size_t at = row.WordHyoLen / 2 + row.HyokiPos / 2 + row.CmntLen / 2;
      word.secondText = CDualString(pool + at, row.KohoYomiTextLen);
    }
    const int kind = HinsiView(row.HinsiInfo).AutoKind();
    // The two accepted numbers differ only in the top bit. The comparison is exact, so any other
    // bit in TangoNo rules the candidate out, and its kind must also lie in the automatic range
    // from alphabet to hiragana.
    word.bSpecial = (row.TangoNo == 0x08000000 || row.TangoNo == 0x88000000) &&
                    kind >= hinbit::kAutoAlphabet && kind <= hinbit::kAutoHiragana;
    word.wValues[0] = static_cast<WORD>(row.GroupTop);
    word.wValues[1] = static_cast<WORD>(row.GroupSub);
    word.wValues[2] = static_cast<WORD>(row.SortKey);
    word.wLastValue = row.ExtByte2;
  }
  const WORD flags = packet->wCandWndFlags;
  info.bFlagA = (flags & 0x0002) ? 1 : 0;
  info.bFlagB = (flags & 0x0001) ? 1 : 0;
  // The first matching bit wins, so 0x3000 gives 1.
  info.nListKind = (flags & 0x1000) ? 1 : (flags & 0x2000) ? 2 : (flags & 0x4000) ? 3
                                                              : (flags & 0x8000) ? 4 : 0;
  // The bits are not tested in numeric order: 0x0300 gives 1 and 0x0500 gives 2, because 0x0100
  // comes after the other two.
  info.nSecondKind = (flags & 0x0200) ? 1 : (flags & 0x0400) ? 2 : (flags & 0x0100) ? 3
                                                                : (flags & 0x0800) ? 4 : 0;
  info.nThirdKind = (flags & 0x0010) ? 1 : (flags & 0x0020) ? 2 : (flags & 0x0040) ? 3 : 0;
  info.title = packet->pKohoTitle != nullptr ? CDualString(packet->pKohoTitle) : CDualString();
  info.nFlagC = packet->wNormalKoho == 1 ? 1 : 0;
  info.bFlagD = (flags & 0x0008) ? 1 : 0;
  info.nValueE = packet->wSpellDecoration;
  // The other readings of the clause, asked of the reading-list module.
  info.pOtherReadings.reset();
  info.dwOtherReadingsSize = 0;
  if ((packet->wChangeBits & QUIBCE_CHG_CANDLIST) && (flags & QUIBCE_CWF_DRM_SEARCH)) {
    const std::u16string& title = info.title.GetStringW();
    const std::string& reading = info.reading.GetStringA();
    // The module is asked twice: without a buffer it returns the size in two-byte units, then it
    // fills a buffer of that size. A return of 60 means a block of 120 bytes.
    const int half = GetReadListWA(title.c_str(), nullptr, 0, false, reading.c_str(),
                                   info.nValue1, info.nValue2);
    if (half > 0) {
      const DWORD size = 2u * static_cast<DWORD>(half);
      std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]());
      if (block != nullptr && GetReadListWA(title.c_str(), block.get(), static_cast<int>(size),
                                            false, reading.c_str(), info.nValue1,
                                            info.nValue2) != 0) {
        CleanReadingList(block.get(), size);
        // The size stays that of the whole block; how much of it the packed list uses is in its
        // first DWORD.
        info.pOtherReadings = std::move(block);
        info.dwOtherReadingsSize = size;
      }
    }
  }
  info.pGroupData = packet->pYoureiCmnt;
  info.pWord = packet->pDrmSearchState;
  info.nWord = 0;
  // The search state is taken over once: its value moves to nWord and the word in the packet's
  // data is zeroed, so a second setup from the same packet would find 0.
  if (info.pWord != nullptr) {
    info.nWord = *info.pWord;
    *info.pWord = 0;
  }
  info.pDrmIF = static_cast<CDrmIF*>(packet->pDrmIF);
  info.dwValueG = packet->dwKohoGroupRange;
  info.pKohoGroupList = packet->pExtra != nullptr ? packet->pExtra->pKohoGroupList : nullptr;
}

void CLocalContext::UpdateGuideLine(QUIBCEPACKET* packet, CUICtrlr& ui) {
  if (packet->wDisplayValid == 0) return;
  const WORD bits = packet->wChangeBits;
  // An error takes precedence: when both bits are set, the guide text of this answer is not shown.
  if (bits & QUIBCE_CHG_ERROR) {
    const CDualString message(packet->pErrorText != nullptr ? packet->pErrorText : u"",
                              packet->pErrorText != nullptr ? packet->wErrorTextLen : 0);
    CGuideLineInfo info;
    SetupGuideLineInfo(info, packet);
    ui.ShowErrorMessage(packet->nErrorKind, packet->nErrorParam, message, info);
  } else if (bits & QUIBCE_CHG_GUIDE) {
    ui.UpdateCodeInputMode(packet->wCodeInputMode);
    const int length = packet->pGuideText != nullptr ? packet->wGuideLen : 0;
    const auto attributes = Narrowed(packet->pGuideAttr, length);
    CWinDualCompStr line(packet->pGuideText, length, 0, nullptr, attributes.get(), 0, 0);
    CGuideLineInfo info;
    SetupGuideLineInfo(info, packet);
    ui.UpdateSystemLine(line, info);
  }
}

void CLocalContext::SetupGuideLineInfo(CGuideLineInfo& info, QUIBCEPACKET* packet) {
  const auto* record = reinterpret_cast<const BYTE*>(packet->pGuideRecord);
  info.dwValue8 = GuideField<DWORD>(record, 8);
  info.dwValue36 = GuideField<DWORD>(record, 36);
  info.dwMode = GuideField<DWORD>(record, 32);
  info.dwValue40 = GuideField<DWORD>(record, 40);
  // The first text is read only in a nonzero mode, whereas the second is read regardless. A null
  // record gives mode 0 and two empty texts.
  info.text = info.dwMode != 0 ? GuideText(record, 108) : CDualString();
  info.dwValue44 = GuideField<DWORD>(record, 44);
  info.secondText = GuideText(record, 270);
  info.extraText.clear();
  if ((packet->wChangeBits & QUIBCE_CHG_COMMENT) && packet->pCmntText != nullptr) {
    info.extraText = packet->pCmntText;
  }
  info.pExtra.reset();
  info.dwExtraSize = 0;
  // The comment record must hold at least 204 bytes, which are copied so that the info object owns
  // them. If the allocation fails, the block stays null and its size 0.
  if (packet->pCmntRecord != nullptr) {
    info.pExtra.reset(new (std::nothrow) BYTE[kGuideExtraBlock]);
    if (info.pExtra != nullptr) {
      std::memcpy(info.pExtra.get(), packet->pCmntRecord, kGuideExtraBlock);
      info.dwExtraSize = 101;
    }
  }
}

void CLocalContext::UpdateNavi(QUIBCEPACKET* packet, CUICtrlr& ui) {
  const QUIBCEEXTRA* extra = packet->pExtra;
  if (extra == nullptr || extra->pNaviData == nullptr || lpShared == nullptr) return;
  BYTE* area = reinterpret_cast<BYTE*>(lpShared) + kNaviArea;
  // The source must hold all 4112 bytes. The function word at 4096 lies inside the copy, so it is
  // read back from the area afterwards.
  std::memcpy(area, extra->pNaviData, kNaviSize);
  const WORD function = SharedField<WORD>(area, kNaviFunction);
  // The flag sits just past the copied bytes, so copying a new answer does not clear it. Functions
  // 89 and 31 raise it but are not in kNaviForwarded, so the controller is not told of them here.
  if (function == 89 || function == 31) SetSharedField<DWORD>(area, kNaviSize, 1);
  if (std::find(std::begin(kNaviForwarded), std::end(kNaviForwarded), function) !=
      std::end(kNaviForwarded)) {
    ui.UpdateNaviFunc(function);
  }
}

void CLocalContext::UpdateCorrectHistory(QUIBCEPACKET* packet, CUICtrlr&) {
  const QUIBCEEXTRA* extra = packet->pExtra;
  if (extra == nullptr || extra->pCorrectHistory == nullptr || lpShared_Common == nullptr) return;
  // The size is that of the shared field, so the engine's history must be at least as large. The
  // two flags are set after the copy.
  std::memcpy(lpShared_Common->CorrectHistory, extra->pCorrectHistory,
              sizeof lpShared_Common->CorrectHistory);
  lpShared_Common->bCorrectPresent = 1;
  lpShared_Common->bCorrectChanged = 1;
}

bool CLocalContext::IsEnableExtraTransStatus(QUIBCEPACKET* packet) {
  const int status = packet->wModeState;
  // Mode state 3 qualifies by itself, and state 4 only while the candidate list is active. A
  // non-empty abbreviation or correction text then still rules the extra engine out.
  if (!(status == 3 || (status == 4 && m_bListActive))) return false;
  if (packet->pAbbrevText != nullptr && packet->pAbbrevText[0] != 0) return false;
  const QUIBCEEXTRA* extra = packet->pExtra;
  return extra == nullptr || extra->pDecCorrectText == nullptr || extra->pDecCorrectText[0] == 0;
}

void CLocalContext::NotifyExtraTansEngine(QUIBCEPACKET* packet, CUICtrlr& ui) {
  if (packet->wDisplayValid != 0 && (packet->wChangeBits & QUIBCE_CHG_COMP) &&
      IsEnableExtraTransStatus(packet)) {
    ui.ReportExtraTransEngine();
  }
}

void CLocalContext::BywayCandEvent(QUIBCEPACKET* packet, CUICtrlr& ui) {
  const QUIBCEEXTRA* extra = packet->pExtra;
  if (extra == nullptr) return;
  // Runs for an answer with an extra block whether or not a side-candidate event is set; the
  // manager pointer and event number are passed on unchecked.
  ui.BywayCandidateEvent(extra->pBywayCandidateMgr, extra->nBywayEvent, packet->pYoureiCmnt);
}

void CLocalContext::AssociateConvEvent(QUIBCEPACKET* packet, CUICtrlr& ui) {
  const QUIBCEEXTRA* extra = packet->pExtra;
  // Without a composition or an extra block the association is cleared. UpdateCandList also calls
  // this method when it hides the list, so it can run twice for one answer.
  if (packet->wCompLen == 0 || extra == nullptr) {
    ui.SetAssociateExist(0, nullptr);
    return;
  }
  short kind;
  // Availability outranks the check value. A check of 2 gives kind 2, while 1 and 3 give kind 0;
  // any other value returns and leaves the controller's association as it was.
  if (extra->dwAssocAvailable != 0) {
    kind = 1;
  } else if (extra->dwAssocCheck == 2) {
    kind = 2;
  } else if (extra->dwAssocCheck == 1 || extra->dwAssocCheck == 3) {
    kind = 0;
  } else {
    return;
  }
  if (ui.SetAssociateExist(kind, extra->pAssocKey)) ui.UpdateAssociateExist();
}

void CLocalContext::ExplainViewEvent(QUIBCEPACKET* packet, CUICtrlr& ui) {
  const QUIBCEEXTRA* extra = packet->pExtra;
  // The validity field decides whether there is an event at all. A zero dwExplainShow is still
  // passed on, as false.
  if (extra == nullptr || extra->dwExplainEventValid == 0) return;
  ui.ExplainViewEvent(extra->dwExplainShow != 0, static_cast<short>(extra->dwExplainEvent),
                      extra->pExplainData);
}
