// The composition, the commit and the committed-string histories of the
// controller. The composition block holds each part twice: in the primary
// header in the controller's width with standard attributes, and in the
// second header always in UTF-16 with the engine's attributes, which the
// composition windows read. Every copy is bounded by the part's room.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/app_detect.h"
#include "platform/core/decision_stock.h"
#include "platform/core/key_send.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/string_converter.h"
#include "reference/drm_if.h"
#include "platform/core/dual_string.h"
#include "shell/ui_info.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"

// The two reading classes differ here only in the way from 8-bit to UTF-16; the way back is the
// same. Updates and commits use this one for the primary header and the regularized one for the
// second header. The converters are shared instances, which callers do not own.
const CStringConverter* CHalfWidthReadCompStr::GetAtoWConverter() const { return CYomitoWConvH::GetInstance(); }
const CStringConverter* CHalfWidthReadCompStr::GetWtoAConverter() const { return CStdWtoAConv::GetInstance(); }
const CStringConverter* CDualRegularizedReadCompStr::GetAtoWConverter() const {
  return CYomitoWConv::GetInstance();
}
const CStringConverter* CDualRegularizedReadCompStr::GetWtoAConverter() const {
  return CStdWtoAConv::GetInstance();
}

namespace {

constexpr int kProfUndoByBackSpace = 348;  // a committed part taken back by back-spaces
constexpr DWORD kNaviRepeatFunction = 29;  // navigation reacts to the same text committed twice
// The bound for the per-clause byte arrays, both when an update fills them and when a commit
// copies its clause kinds.
constexpr size_t kClauseBytes = 102;

// Where one composition string goes in one header; a null destination
// leaves that part empty.
struct PartTarget {
  void* text;
  // Includes one unit beyond the text: FillPart takes one off before it cuts the text.
  DWORD textCapacity;  // bytes
  DWORD* textLength;
  DWORD* clauses;
  DWORD clauseCapacity;  // bytes
  DWORD* clauseLength;
  BYTE* attributes;
  DWORD attributeCapacity;
  DWORD* attributeLength;
  // Null for readings and results, which carry no cursor or change position here.
  DWORD* cursor;
  DWORD* deltaStart;
};

// Writes one string into one header. Each length that has a destination is written even when the
// part is empty, so old bytes may stay in a buffer but its length says 0. Attributes and clauses
// are copied only along with a text.
template <typename T>
void FillPart(const CCompStr<T>& form, bool standard, const PartTarget& t) {
  constexpr DWORD unit = sizeof(T);
  // One unit stays free for the extra unit copied below. In UTF-16, 203 bytes give 101 - 1 = 100
  // units; in 8-bit they give 202. A capacity of 0 gives -1, which the next line lifts to 0.
  const int capacityUnits = static_cast<int>(t.textCapacity / unit) - 1;
  const int n = std::max(0, std::min(form.GetLength(), capacityUnits));
  const bool text = t.text != nullptr && n > 0;
  if (text) std::memcpy(t.text, form.GetText(), (static_cast<size_t>(n) + 1) * unit);
  // Five UTF-16 units are stored as 5 in the primary header but as 10 in the second one, so
  // readers must know which header they hold.
  if (t.textLength) *t.textLength = text ? (standard ? static_cast<DWORD>(n) : static_cast<DWORD>(n) * unit) : 0;

  if (t.attributeLength) {
    const DWORD m = std::min(static_cast<DWORD>(n), t.attributeCapacity);
    const bool copy = text && form.GetAttributes() != nullptr && t.attributes != nullptr;
    if (copy) {
      std::memcpy(t.attributes, form.GetAttributes(), m);
      // Converts the copy in the block; the composition keeps the engine's codes, which the second
      // header needs afterwards.
      if (standard) CWinUICtrlr::ConvAttrToStdAttr(t.attributes, m);
    }
    *t.attributeLength = copy ? m : 0;
  }
  if (t.clauseLength) {
    // There is one more offset than clauses, the last marking the end: three clauses give 4
    // entries, stored as a length of 16 bytes.
    const DWORD entries = std::min(static_cast<DWORD>(form.GetClauseCount() + 1), t.clauseCapacity / 4);
    const bool copy = text && form.GetClauseOffsets() != nullptr && t.clauses != nullptr;
    if (copy) {
      for (DWORD i = 0; i < entries; ++i) t.clauses[i] = static_cast<DWORD>(form.GetClauseOffsets()[i]);
    }
    *t.clauseLength = copy ? entries * 4 : 0;
  }
  // Cursor and change start are written even when the text is empty.
  if (t.cursor) *t.cursor = static_cast<DWORD>(form.GetCursor());
  if (t.deltaStart) *t.deltaStart = static_cast<DWORD>(form.GetChangeStart());
}

const CDualCompStr& OrEmpty(const CDualCompStr* text) {
  // Static, so the reference returned for a null string stays valid after the call.
  static const CDualCompStr empty;
  return text != nullptr ? *text : empty;
}

// Without the shared block the history counts as off.
bool HistoryOn() { return lpShared != nullptr && lpShared->dwHistorySaveMode != 0; }

// The special faces, fetched once for the process.
WCHAR g_szUnitFace[32], g_szJapaneseFace[32], g_szEuropeanFace[32], g_szLatinFace[32];

// Moves the store's replica, which is released with free, into an array made with new[], so
// callers have one way to release it. The replica is freed even when the copy cannot be allocated;
// any failure gives null.
BYTE* CopyOfReplica(CDecisionStock* store) {
  if (store == nullptr) return nullptr;
  tag_DecData* replica = store->BearReplica();
  if (replica == nullptr) return nullptr;
  BYTE* copy = new (std::nothrow) BYTE[sizeof(tag_DecData)];
  if (copy != nullptr) std::memcpy(copy, replica, sizeof(tag_DecData));
  std::free(replica);
  return copy;
}

// Copies one composition string into one header's parts: UTF-16 or 8-bit,
// standard (lengths in characters, standard attributes) or not (lengths in
// bytes, the engine's attributes).
void SetWinCompStrInfo(const CDualCompStr& composition, bool wide, bool standard, const PartTarget& target) {
  // Chooses the character type, and with it the unit in which FillPart counts capacities and
  // lengths.
  if (wide) {
    FillPart(composition.GetCompStrW(), standard, target);
  } else {
    FillPart(composition.GetCompStrA(), standard, target);
  }
}

}  // namespace

// Rewrites the codes in place and must run once per copy: the codes 2, 2, 1, 7 become 1, 1, 2, 0,
// and a second pass would swap the 1s and 2s back.
void CWinUICtrlr::ConvAttrToStdAttr(BYTE* attributes, DWORD length) {
  for (DWORD i = 0; i < length; ++i) {
    BYTE& a = attributes[i];
    switch (a) {
      // These values stay the same in the standard set.
      case 0: case 3: case 4:
        break;
      // The engine draws the focused clause in colour 2 and the other
      // converted clauses in colour 1, the other way round from the
      // standard codes: the focus is the target clause.
      case 1:
        a = ATTR_CONVERTED;
        break;
      case 2:
        a = ATTR_TARGET_CONVERTED;
        break;
      case 5: case 6: case 7: case 17: case 18: case 20:
        a = ATTR_INPUT;
        break;
      case 9: case 19:
        a = ATTR_TARGET_CONVERTED;
        break;
      case 10: case 21: case 22: case 31:
        a = ATTR_CONVERTED;
        break;
      case 8: case 16:
        a = ATTR_TARGET_NOTCONVERTED;
        break;
      // Codes not listed above, such as 11, are marked as input errors.
      default:
        a = ATTR_INPUT_ERROR;
        break;
    }
  }
}

void CWinUICtrlr::UpdateComposition(const CCompositionInfo& info) {
  if (m_pCompStr == nullptr) return;
  QuibCompStrBlock& b = *m_pCompStr;
  COMPOSITIONSTRING& h = b.header;
  QuibWideCompStr& w = b.wide;
  const CDualCompStr& composition = OrEmpty(info.pComposition);
  // Both readings are built from the 8-bit form, whatever the width of the controller.
  const CCompStr<char>& readingCode = OrEmpty(info.pReading).GetCompStrA();
  const CHalfWidthReadCompStr halfReading(readingCode);
  const CDualRegularizedReadCompStr regularReading(readingCode);
  // An 8-bit controller uses only half of the reading buffer; the same figure also bounds the
  // reading's attributes.
  const DWORD readRoom = m_bWide ? sizeof b.compReadStr : sizeof b.compReadStr / 2;

  DWORD delta = 0, deltaWide = 0;
  SetWinCompStrInfo(composition, m_bWide, true,
                    {b.compStr, 203, &h.dwCompStrLen, b.adwCompClause, sizeof b.adwCompClause, &h.dwCompClauseLen,
                     b.compAttr, 203, &h.dwCompAttrLen, &h.dwCursorPos, &delta});
  SetWinCompStrInfo(halfReading, m_bWide, true,
                    {b.compReadStr, readRoom, &h.dwCompReadStrLen, b.adwCompReadClause, sizeof b.adwCompReadClause,
                     &h.dwCompReadClauseLen, b.compReadAttr, readRoom, &h.dwCompReadAttrLen, nullptr, nullptr});
  // 202 bytes cut the text at 100 units, the same limit a wide controller gets from 203 bytes in
  // the primary header.
  SetWinCompStrInfo(composition, true, false,
                    {w.wzCompStr, 202, &w.header.dwCompStrLen, w.adwCompClause, sizeof w.adwCompClause,
                     &w.header.dwCompClauseLen, w.abCompAttr, 101, &w.header.dwCompAttrLen, &w.header.dwCursorPos,
                     &deltaWide});
  SetWinCompStrInfo(regularReading, true, false,
                    {w.wzCompReadStr, sizeof w.wzCompReadStr, &w.header.dwCompReadStrLen, w.adwCompReadClause,
                     sizeof w.adwCompReadClause, &w.header.dwCompReadClauseLen, w.abCompReadAttr, 101,
                     &w.header.dwCompReadAttrLen, nullptr, nullptr});
  // Several updates in one operation: the windows redraw from the first
  // change of any of them.
  m_dwMinDelta = std::min(m_dwMinDelta, delta);
  // A change at 5 followed by one at 2 gives 2, and a later one at 7 leaves it at 2: this method
  // only lowers the minimum.
  h.dwDeltaStart = m_dwMinDelta;
  // Kept apart from the other minimum because an 8-bit controller counts positions in bytes, while
  // this header counts UTF-16 units.
  m_dwMinDeltaWide = std::min(m_dwMinDeltaWide, deltaWide);
  w.header.dwDeltaStart = m_dwMinDeltaWide;

  QuibCompClauseArea& area = w.clauses;
  area.dwCompositionFlag = info.bCompositionFlag ? 1 : 0;
  area.dwDisplayMode1 = info.bDisplayMode1 ? 1 : 0;
  area.dwDisplayMode2 = info.bDisplayMode2 ? 1 : 0;
  if (info.pDrmIF != nullptr) UpdateDrmWindow(info.pDrmIF->GetUIRequest());
  // Turns the byte length back into clauses: 16 / 4 - 1 = 3. The test keeps an empty list from
  // wrapping below zero.
  const DWORD clauses = w.header.dwCompClauseLen >= 4 ? w.header.dwCompClauseLen / 4 - 1 : 0;
  for (size_t i = 0; i < kClauseBytes; ++i) {
    // Every entry is cleared first, so bytes of an earlier, longer composition do not linger. A
    // clause for which the caller gave no byte keeps 0.
    area.abClauseBytesA[i] = area.abClauseBytesB[i] = area.abClauseBytesC[i] = 0;
    if (i >= clauses) continue;
    if (i < info.clauseByte0.size()) area.abClauseBytesA[i] = info.clauseByte0[i];
    if (i < info.clauseByte1.size()) area.abClauseBytesB[i] = info.clauseByte1[i];
    if (i < info.clauseByte28.size()) area.abClauseBytesC[i] = info.clauseByte28[i];
  }
  RaiseNotify(kNotifyComposition);
  // A new composition drops the previous result, so a commit can be read from the block until the
  // next update at the latest.
  ClearCommitStr();
}

void CWinUICtrlr::ClearCommitStr() {
  if (m_pCompStr == nullptr) return;
  // Zeroes the lengths in both headers and leaves the texts in place; readers must go by the
  // lengths.
  for (COMPOSITIONSTRING* h : {&m_pCompStr->header, &m_pCompStr->wide.header}) {
    h->dwResultReadClauseLen = h->dwResultReadStrLen = h->dwResultClauseLen = h->dwResultStrLen = 0;
  }
}

// Stores a result in both headers together with its clause kinds and font, then notifies. The
// composition parts are not touched.
void CWinUICtrlr::CommitString(const CCommitStringInfo& info) {
  if (m_pCompStr == nullptr || m_pInfo == nullptr) return;
  const CDualCompStr& result = OrEmpty(info.pResult);
  if (fIsMorv346 && m_pInfo->dwInputMode == 2 && m_pInfo->dwHankakuMode != 0) {
    const CCompStr<WCHAR>& text = result.GetCompStrW();
    if (text.GetLength() > 0) {
      const WCHAR last = text.GetText()[text.GetLength() - 1];
      // In this mode a text ending in such a unit is dropped before anything is written or
      // notified: a last unit of 130 returns here, 65 goes on.
      if ((last >= 128 && last <= 159) || (last >= 224 && last <= 255)) return;
    }
  }
  QuibCompStrBlock& b = *m_pCompStr;
  COMPOSITIONSTRING& h = b.header;
  QuibWideCompStr& w = b.wide;
  const CCompStr<char>& readingCode = OrEmpty(info.pReading).GetCompStrA();
  const CHalfWidthReadCompStr halfReading(readingCode);
  const CDualRegularizedReadCompStr regularReading(readingCode);
  const DWORD readRoom = m_bWide ? sizeof b.resultReadStr : sizeof b.resultReadStr / 2;

  // The null targets are deliberate: a result is stored without attributes, cursor or change
  // start.
  SetWinCompStrInfo(result, m_bWide, true,
                    {b.resultStr, sizeof b.resultStr, &h.dwResultStrLen, b.adwResultClause, sizeof b.adwResultClause,
                     &h.dwResultClauseLen, nullptr, 0, nullptr, nullptr, nullptr});
  SetWinCompStrInfo(halfReading, m_bWide, true,
                    {b.resultReadStr, readRoom, &h.dwResultReadStrLen, b.adwResultReadClause,
                     sizeof b.adwResultReadClause, &h.dwResultReadClauseLen, nullptr, 0, nullptr, nullptr, nullptr});
  SetWinCompStrInfo(result, true, false,
                    {w.wzResultStr, sizeof w.wzResultStr, &w.header.dwResultStrLen, w.adwResultClause,
                     sizeof w.adwResultClause, &w.header.dwResultClauseLen, nullptr, 0, nullptr, nullptr, nullptr});
  SetWinCompStrInfo(regularReading, true, false,
                    {w.wzResultReadStr, 202, &w.header.dwResultReadStrLen, w.adwResultReadClause,
                     sizeof w.adwResultReadClause, &w.header.dwResultReadClauseLen, nullptr, 0, nullptr, nullptr,
                     nullptr});

  QuibCompClauseArea& area = w.clauses;
  const size_t kinds = std::min(info.clauseKinds.size(), kClauseBytes);
  // Only this many bytes are overwritten below, so the count tells readers where the valid ones
  // end.
  area.dwResultClauseByteCount = static_cast<DWORD>(kinds);
  if (kinds != 0) std::memcpy(area.abResultClauseBytes, info.clauseKinds.data(), kinds);

  const int font = static_cast<int>(info.fontType);
  // Only types 1 to 4 use the special faces. All four are fetched together as soon as one is found
  // empty, and this must come before the switch reads them.
  if (font >= 1 && font <= 4 &&
      (!g_szUnitFace[0] || !g_szJapaneseFace[0] || !g_szEuropeanFace[0] || !g_szLatinFace[0])) {
    UCSGetMvSpecialFont(g_szUnitFace, g_szJapaneseFace, g_szEuropeanFace, g_szLatinFace);
  }
  std::u16string face;
  switch (font) {
    case 1: face = g_szLatinFace; break;
    case 2: face = g_szJapaneseFace; break;
    case 3: face = g_szEuropeanFace; break;
    case 4: face = g_szUnitFace; break;
    case 5: face = info.extraText.GetStringW(); break;
    default: break;
  }
  constexpr size_t kFaceRoom = sizeof area.wzFontName / sizeof(WCHAR);
  // Cuts the name to leave a zero at the end; clearing the whole field next supplies that zero and
  // removes a longer earlier name.
  face.resize(std::min(face.size(), kFaceRoom - 1));
  std::memset(area.wzFontName, 0, sizeof area.wzFontName);
  std::memcpy(area.wzFontName, face.data(), face.size() * sizeof(WCHAR));
  // Counted in bytes with the terminator: a face of 6 units gives 14. No face gives 0, not the 2
  // bytes of a lone terminator.
  area.dwFontNameSize = face.empty() ? 0 : static_cast<DWORD>((face.size() + 1) * sizeof(WCHAR));

  // Raised only once texts, clause kinds and font are all in the block.
  RaiseNotify(kNotifyResult);

  if (m_pInfo->navi.dwNaviFunc == kNaviRepeatFunction) {
    constexpr size_t kRoom = sizeof m_pInfo->navi.wzLastCommit / sizeof(WCHAR);
    // The second header's length is in bytes, hence the division. Texts longer than the room are
    // cut, so two that differ only past the cut count as equal.
    const size_t n = std::min<size_t>(w.header.dwResultStrLen / sizeof(WCHAR), kRoom - 1);
    const std::u16string now(reinterpret_cast<const char16_t*>(w.wzResultStr), n);
    const std::u16string before(reinterpret_cast<const char16_t*>(m_pInfo->navi.wzLastCommit));
    // Must compare before the new text replaces the old one. An empty earlier text means there is
    // nothing to repeat, so a first commit does not trigger the update.
    if (!before.empty() && before == now) UpdateNaviFunc(static_cast<int>(kNaviRepeatFunction));
    std::memset(m_pInfo->navi.wzLastCommit, 0, sizeof m_pInfo->navi.wzLastCommit);
    std::memcpy(m_pInfo->navi.wzLastCommit, now.data(), n * sizeof(WCHAR));
  }
  RaiseNotify(kNotifyPrivate4);
}

void CWinUICtrlr::CancelLastCommittedString(int count, bool check) {
  if (m_pIC == nullptr) return;
  // With check false, neither the profile setting nor the application matters, and the back-spaces
  // are sent in any case.
  if (check && (SharedField<int>(Prof, kProfUndoByBackSpace) == 0 || fIsWordPad || fIsPowerPoint)) return;
  SendBackSpace(m_pIC->hWnd, count);
}

// Shared by all the store methods after a success. It uses m_pInfo without a test, so callers must
// have checked it.
void CWinUICtrlr::HistoryStored() {
  if (lpShared_Common != nullptr) lpShared_Common->bHistoryChanged = 1;
  if (m_pInfo->navi.bNaviOn) {
    // The bit is added to those already set, so other pending changes are kept.
    m_pInfo->navi.dwChangeBits |= 1;
    RaiseNotify(kNotifyPrivate10);
  }
}

void CWinUICtrlr::StoreHistory(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr || m_pInfo->pHistory == nullptr || packet == nullptr || !HistoryOn()) return;
  // The changed mark and the notification depend on the store accepting the packet.
  if (m_pInfo->pHistory->StoreHistory(m_hIMC, packet)) HistoryStored();
}

void CWinUICtrlr::StoreHistoryWithoutYomi(const WCHAR* text, int length) {
  // The length must be positive: it is passed on as unsigned, where -1 would become a huge count.
  if (m_pInfo == nullptr || m_pInfo->pHistory == nullptr || text == nullptr || length <= 0 || !HistoryOn()) return;
  if (m_pInfo->pHistory->StoreHistoryNoYomi(m_hIMC, text, static_cast<unsigned long>(length))) HistoryStored();
}

void CWinUICtrlr::StoreHistoryStr(const char* reading, int readingLength, const WCHAR* text, int length) {
  if (m_pInfo == nullptr || m_pInfo->pHistory == nullptr || text == nullptr || length <= 0 || !HistoryOn()) return;
  // The store takes the text before the reading, the reverse of this method's order. A negative
  // reading length is passed as 0.
  if (m_pInfo->pHistory->StoreHistoryStr(m_hIMC, text, static_cast<unsigned long>(length), reading,
                                         static_cast<unsigned long>(std::max(readingLength, 0)))) {
    HistoryStored();
  }
}

void CWinUICtrlr::StoreGakuHistory(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr || m_pInfo->pGakuHistory == nullptr || packet == nullptr || !HistoryOn()) return;
  // The same path as StoreHistory, but into the second store; both share one changed mark and one
  // notification.
  if (m_pInfo->pGakuHistory->StoreHistory(m_hIMC, packet)) HistoryStored();
}

void CWinUICtrlr::StoreAutoHistory(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr || m_pInfo->pGakuHistory == nullptr || !HistoryOn()) return;
  // A null packet is handed on here, unlike in StoreGakuHistory. When the store reports 0, its
  // context is left as it was.
  if (m_pInfo->pGakuHistory->StoreAutoHistory(m_hIMC, packet) == 0) return;
  HistoryStored();
  ResetGakuHistory();
}

void CWinUICtrlr::ResetGakuHistory() {
  // Does not depend on the history setting, so the context can be reset while saving is off.
  if (m_pInfo != nullptr && m_pInfo->pGakuHistory != nullptr) m_pInfo->pGakuHistory->ContextChanged();
}

// The caller owns the array and releases it with delete[]. It is a snapshot: later stores do not
// show in it.
BYTE* CWinUICtrlr::GetHistory() { return m_pInfo != nullptr ? CopyOfReplica(m_pInfo->pHistory) : nullptr; }
BYTE* CWinUICtrlr::GetGakuHistory() { return m_pInfo != nullptr ? CopyOfReplica(m_pInfo->pGakuHistory) : nullptr; }
