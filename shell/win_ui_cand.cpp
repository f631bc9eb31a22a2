// The candidate list of the controller: one list in the candidate block,
// its per-candidate arrays and extension placed by its count, its texts in
// a string area of bounded size, grown when a list holds more candidates
// than the block has room for.
#include <algorithm>
#include <cstring>

#include "platform/core/app_detect.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/dual_string.h"
#include "shell/ui_info.h"
#include "shell/win_ui_ctrlr.h"

namespace {

constexpr int kProfConsoleLimit = 428;  // fewer candidates in a console window

// Page geometry of the two list forms.
constexpr DWORD kNormalPage = 9, kNormalColumns = 1;
constexpr DWORD kWidePage = 35, kWideColumns = 7;

// Rounds the selection down to the first index of its page: with pages of 9, selection 20 gives 9
// * 2 = 18. A page size of 0 gives 0 instead of a division by zero.
DWORD PageStart(DWORD pageSize, DWORD selection) { return pageSize == 0 ? 0 : pageSize * (selection / pageSize); }

// The string area of a list: texts appended at increasing offsets from the
// list's start, never past the area's end.
class StringArea {
 public:
  StringArea(CANDIDATELIST* list, DWORD start, DWORD size)
      : base_(reinterpret_cast<BYTE*>(list)), next_(start), end_(start + size) {}
  bool ok() const { return ok_; }
  // Appends `bytes` bytes; the offset, or 0 when they do not fit.
  DWORD Put(const void* data, DWORD bytes) {
    // Compares with the room left rather than adding to next_, so a huge size cannot wrap round
    // and pass. A failure is sticky: later, shorter texts are refused too, which lets the caller
    // test ok() once after all its calls.
    if (!ok_ || bytes > end_ - next_) {
      ok_ = false;
      return 0;
    }
    const DWORD at = next_;
    if (bytes != 0) std::memcpy(base_ + at, data, bytes);
    next_ += bytes;
    return at;
  }
  // The size counts the terminating zero, so even an empty text takes one byte and gets an offset
  // of its own.
  DWORD PutA(const std::string& text) { return Put(text.c_str(), static_cast<DWORD>(text.size() + 1)); }
  DWORD PutW(const std::u16string& text) {
    return Put(text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }
  // Pads with one zero byte so that the next UTF-16 text starts at an even offset from the list:
  // 101 becomes 102. An odd position with no byte left counts as a failed append.
  void Even() {
    if (next_ % 2 != 0) {
      if (next_ < end_) {
        base_[next_++] = 0;
      } else {
        ok_ = false;
      }
    }
  }

 private:
  BYTE* base_;
  DWORD next_, end_;
  bool ok_ = true;
};

// Candidates a console window can show, by the longest 8-bit text.
size_t ConsoleCap(const CCandidateInfo& info, size_t n) {
  // Every candidate is measured, including those the cap then cuts off. The limits are strict: a
  // longest text of 30 bytes gives 200 candidates, 31 gives 100, and 8 or fewer leaves n as it is.
  size_t longest = 0;
  for (const CCandidateWord& word : info.candidates) longest = std::max(longest, word.text.GetStringA().size());
  size_t cap = n;
  if (longest > 30) {
    cap = 100;
  } else if (longest > 18) {
    cap = 200;
  } else if (longest > 12) {
    cap = 300;
  } else if (longest > 8) {
    cap = 400;
  }
  return std::min(n, cap);
}

}  // namespace

// A count of 0 is the closed state; the block itself stays allocated, so both conditions are
// needed.
bool CWinUICtrlr::CandListOpen() const { return m_pCandList != nullptr && m_pCandList->dwCount != 0; }

void CWinUICtrlr::SetCandCount(DWORD count) {
  // The extension follows the arrays: it moves with the count.
  QuibCandListExt ext = *CandListExt(m_pCandList);
  // The copy must be taken before this line: CandListExt finds the extension through dwCount, so
  // afterwards the same call yields the new place. Callers make sure that m_pCandList is not null.
  m_pCandList->dwCount = count;
  *CandListExt(m_pCandList) = ext;
}

// Grows the block and never shrinks it. It may move, so callers must read m_pCandList again
// afterwards. A failed resize returns 0 with the old block locked again; a failed lock returns 0
// with both pointers null.
int CWinUICtrlr::ResizeCandbuf(DWORD count, DWORD stringBytes) {
  if (m_pInfo->dwCandCapacity >= count) return 1;
  constexpr DWORD kKeptListWords = 7 * sizeof(DWORD);
  // Room for everything before the list and the list's first seven DWORDs, the fixed fields and
  // the first offset. The per-candidate arrays are not saved, since SetCandList writes them anew.
  BYTE kept[kCandListOffset + kKeptListWords];
  std::memcpy(kept, m_pCandInfo, sizeof kept);
  const QuibCandListExt ext = *CandListExt(m_pCandList);
  const DWORD size = CandInfoBlockSize(count, stringBytes);
  HIMCC handle = m_hLockedCandInfo;
  // The lock is given up before the resize because the block may move; clearing the member keeps a
  // stale handle from counting as locked if the lock below fails.
  ImmUnlockIMCC(handle);
  m_hLockedCandInfo = nullptr;
  HIMCC grown = ImmReSizeIMCC(handle, size);
  // The resize may return a different handle, which the input context must then hold. On failure
  // the old handle is still good and is locked again.
  if (grown != nullptr) {
    m_pIC->hCandInfo = grown;
    handle = grown;
  }
  void* p = ImmLockIMCC(handle);
  if (p == nullptr) {
    m_pCandInfo = nullptr;
    m_pCandList = nullptr;
    return 0;
  }
  m_hLockedCandInfo = handle;
  m_pCandInfo = static_cast<CANDIDATEINFO*>(p);
  m_pCandList = reinterpret_cast<CANDIDATELIST*>(static_cast<BYTE*>(p) + kCandListOffset);
  if (grown == nullptr) return 0;
  // Clears all that follows the kept head, as old offsets and texts would lie in the wrong places
  // of the larger layout.
  std::memset(static_cast<BYTE*>(p) + sizeof kept, 0, size - sizeof kept);
  std::memcpy(p, kept, sizeof kept);
  m_pInfo->dwCandCapacity = count;
  m_pInfo->dwCandStringSize = stringBytes;
  m_pCandInfo->dwSize = size;
  m_pCandList->dwSize = CandListSize(count, stringBytes);
  // dwCount is still the old count here, so the extension returns to its old place; SetCandCount
  // in SetCandList then moves it behind the larger arrays.
  QuibCandListExt* moved = CandListExt(m_pCandList);
  *moved = ext;
  moved->dwStringOffset = CandStringAreaOffset(count);
  return 1;
}

// Fills the block for both opening and updating. With open false, the style, page size, form,
// columns, shown state and pDrmIF stay as they were. Returns 1 only for a completely filled list,
// and the callers notify only then.
int CWinUICtrlr::SetCandList(bool wide, bool open, const CCandidateInfo& info, int selection) {
  if (m_pCandList == nullptr) return 0;
  // Opening over a list that is already open keeps its carried value; opening from the closed
  // state starts it at 0.
  const DWORD carried = open && CandListOpen() ? CandListExt(m_pCandList)->dwCarried : 0;
  size_t n = info.candidates.size();
  if (n == 0) return 0;
  if (n > kCandInitialCapacity) {
    // The lowest console cap is 100, so shorter lists need no measuring.
    if (fIsNTDOSPrompt && SharedField<int>(Prof, kProfConsoleLimit) != 0 && n > 100) n = ConsoleCap(info, n);
    const DWORD count = static_cast<DWORD>(n);
    if (!ResizeCandbuf(count, CandStringAreaSize(count))) return 0;
  }
  // Read only now, because ResizeCandbuf may have moved the block.
  CANDIDATELIST* list = m_pCandList;
  SetCandCount(static_cast<DWORD>(n));
  QuibCandListExt* ext = CandListExt(list);
  if (open) {
    list->dwStyle = 1;
    list->dwPageSize = wide ? kWidePage : kNormalPage;
    ext->dwWideList = wide ? 1 : 0;
    ext->dwColumns = wide ? kWideColumns : kNormalColumns;
    ext->dwShown = 1;
    ext->dwCarried = carried;
  }

  // The texts start behind arrays sized for the capacity, not for this count, so a shorter list in
  // a grown block still uses the area that ResizeCandbuf laid out.
  const DWORD capacity = std::max<DWORD>(m_pInfo->dwCandCapacity, static_cast<DWORD>(n));
  StringArea area(list, CandStringAreaOffset(capacity), m_pInfo->dwCandStringSize);
  const DWORD reading = area.PutA(info.reading.GetStringA());
  // The reading is the first text in the area, so its offset also marks where the strings begin.
  ext->dwStringOffset = reading;
  ext->dwReadingOffset = reading;
  area.Even();
  ext->dwFlagA = info.bFlagA;
  ext->dwFlagB = info.bFlagB;
  // A kind outside 0 to 4 leaves the previous value in the extension.
  if (info.nListKind >= 0 && info.nListKind <= 4) ext->dwListKind = static_cast<DWORD>(info.nListKind);
  if (info.nSecondKind >= 0 && info.nSecondKind <= 4) ext->dwSecondKind = static_cast<DWORD>(info.nSecondKind);
  ext->dwTitleOffset = area.PutW(info.title.GetStringW());
  if (info.pOtherReadings != nullptr && info.dwOtherReadingsSize != 0) {
    ext->dwOtherReadingsOffset = area.Put(info.pOtherReadings.get(), info.dwOtherReadingsSize);
  } else {
    // Without other readings a bare header of seven DWORDs is stored, its first holding its own
    // size of 28, so that the offset still leads to a block that states its length.
    DWORD empty[7] = {sizeof empty};
    ext->dwOtherReadingsOffset = area.Put(empty, sizeof empty);
  }
  area.Even();
  // These pointers are stored as they are, without copying their targets into the block, so the
  // targets must outlive their use through the list.
  ext->pKohoGroupList = info.pKohoGroupList;
  ext->pGroupData = info.pGroupData;
  ext->dwThirdKind = static_cast<DWORD>(info.nThirdKind);
  ext->pWord = info.pWord;
  ext->dwWord = static_cast<DWORD>(info.nWord);
  ext->dwFlagC = static_cast<DWORD>(info.nFlagC);
  // Packs two values: the flag from bit 8 up, the low byte of nValueE below it. Flag 1 and value 5
  // give 0x105; a value of -1 fills only the low byte with 0xFF.
  ext->dwFlagDValueE = static_cast<DWORD>(info.bFlagD) << 8 | (static_cast<DWORD>(info.nValueE) & 0xFF);
  if (open) ext->pDrmIF = info.pDrmIF;

  size_t longCount = 0;
  for (size_t i = 0; i < n; ++i) {
    const CCandidateWord& word = info.candidates[i];
    const std::u16string& text = word.text.GetStringW();
    const DWORD wideText = area.PutW(text);
    DWORD display = wideText;
    // A wide controller shows the UTF-16 text itself, so both offsets are equal. Otherwise an
    // 8-bit copy follows, and its possibly odd length is padded for the second text.
    if (!m_bWide) {
      display = area.PutA(word.text.GetStringA());
      area.Even();
    }
    const DWORD second = area.PutW(word.secondText.GetStringW());
    CandListArray(list, kCandWideText)[i] = wideText;
    CandListArray(list, kCandDisplayText)[i] = display;
    CandListArray(list, kCandSecondText)[i] = second;
    CandListArray(list, kCandAttribute)[i] = static_cast<DWORD>(word.nAttribute);
    CandListArray(list, kCandValue)[i] = static_cast<DWORD>(word.nValue);
    CandListArray(list, kCandBit23)[i] = word.bit23;
    CandListArray(list, kCandBit24)[i] = word.bit24;
    CandListArray(list, kCandSpecial)[i] = word.bSpecial ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
      // Going through SHORT keeps the sign: 0xFFFF is stored as 0xFFFFFFFF, not as 65,535.
      CandListArray(list, kCandValue1 + k)[i] = static_cast<DWORD>(static_cast<SHORT>(word.wValues[k]));
    }
    CandListArray(list, kCandLastValue)[i] = static_cast<DWORD>(static_cast<SHORT>(word.wLastValue));
    if (text.size() >= 2) ++longCount;
  }
  // One text that did not fit discards the whole list, as an offset of 0 would point at the list's
  // own head.
  if (!area.ok()) {
    InitCandList();
    return 0;
  }

  const DWORD last = static_cast<DWORD>(n - 1);
  // Clamps to the list: of 25 candidates, selection 40 becomes 24 and -1 becomes 0. With pages of
  // 9 the page then starts at 18.
  list->dwSelection = selection < 0 ? 0 : std::min(static_cast<DWORD>(selection), last);
  list->dwPageStart = PageStart(list->dwPageSize, list->dwSelection);
  ext->dwValueG = info.dwValueG;
  SetCandTitle(info.pExtraText);

  const bool wideList = ext->dwWideList == 1;
  const bool small = wideList || n < 21;
  DWORD hint;
  if (info.nListKind == 3 && info.bFlagD == 0) {
    hint = small ? (open ? 0x760042 : 0x42) : 0x1C0042;
  } else if (info.nSecondKind != 0) {
    hint = !open || small ? 0x760076 : 0x76001C;
  } else {
    // Picks 0x60 while at most a sixth of the candidates have two or more units. Twelve candidates
    // with three such texts give 12 / 6 = 2, less than 3, so 0x8E, and 0x76008E on opening. Thirty
    // with three give 5, so 0x1C0060 in the normal form.
    const DWORD x = n / 6 >= longCount ? 0x60 : 0x8E;
    hint = small ? x + (open ? 0x760000 : 0) : x + 0x1C0000;
  }
  ext->dwDisplayHint = hint;
  return 1;
}

void CWinUICtrlr::OpenCandList(bool wide, bool reset, const CCandidateInfo& info, int selection) {
  if (m_pInfo == nullptr) return;
  // The expanded states are cleared even when filling the list then fails.
  if (reset) {
    m_pInfo->bCandListExpanded = 0;
    m_pInfo->bBusyuWndExpanded = 0;
  }
  if (SetCandList(wide, true, info, selection)) RaiseNotify(kNotifyOpenCand | kNotifyChangeCand);
}

void CWinUICtrlr::UpdateCandListContents(const CCandidateInfo& info, int selection) {
  if (!CandListOpen()) return;
  const DWORD form = CandListExt(m_pCandList)->dwWideList;
  // An update keeps the form the list was opened in; any other form value is left alone.
  if (form != 0 && form != 1) return;
  if (SetCandList(form == 1, false, info, selection)) RaiseNotify(kNotifyChangeCand);
}

void CWinUICtrlr::CloseCandList() {
  if (!CandListOpen()) return;
  // The extension's values survive the close, moved to the place for count 0. A second close finds
  // no open list and raises nothing.
  SetCandCount(0);
  RaiseNotify(kNotifyCloseCand);
}

void CWinUICtrlr::HideCandList() {
  // Only the normal form can be hidden. The count stays, so the list is still open and
  // ShowCandList can bring it back.
  if (!CandListOpen() || CandListExt(m_pCandList)->dwWideList != 0) return;
  CandListExt(m_pCandList)->dwShown = 0;
  RaiseNotify(kNotifyChangeCand);
}

void CWinUICtrlr::ShowCandList(int selection) {
  if (!CandListOpen() || CandListExt(m_pCandList)->dwWideList != 0) return;
  // Cannot wrap below zero, as an open list has at least one candidate.
  const DWORD last = m_pCandList->dwCount - 1;
  m_pCandList->dwSelection = selection < 0 ? 0 : std::min(static_cast<DWORD>(selection), last);
  m_pCandList->dwPageStart = PageStart(m_pCandList->dwPageSize, m_pCandList->dwSelection);
  CandListExt(m_pCandList)->dwShown = 1;
  RaiseNotify(kNotifyChangeCand);
}

void CWinUICtrlr::UpdateCandListSelection(int selection) {
  if (!CandListOpen() || selection < 0) return;
  CANDIDATELIST* list = m_pCandList;
  const DWORD s = static_cast<DWORD>(selection);
  // An unchanged or out-of-range selection returns without a notification.
  if (s == list->dwSelection || s > list->dwCount - 1) return;
  QuibCandListExt* ext = CandListExt(list);
  // Compared with the old selection, so the hint must be settled before dwSelection is
  // overwritten. With 20 candidates in pages of 9, moving from 17 to 18 reaches the partial page's
  // start and gives 0x41003E. With 18 candidates the last page is full and no selection matches.
  const bool down = s == list->dwSelection + 1;
  const bool up = s + 1 == list->dwSelection;
  const DWORD page = list->dwPageSize;
  // The first candidate of the last, partial page: the window redraws it.
  const bool lastPage = ext->dwListKind == 0 && s != 0 && s == PageStart(page, list->dwCount);
  if (lastPage) {
    ext->dwDisplayHint = down ? 0x41003E : up ? 0x41003F : 0xFFFF0041;
  } else {
    ext->dwDisplayHint = down ? 0x3E : up ? 0x3F : 0xFFFF0000;
  }
  list->dwSelection = s;
  list->dwPageStart = PageStart(page, s);
  RaiseNotify(kNotifyChangeCand);
}

int CWinUICtrlr::SetCandidatePageSize(int size) {
  if (m_pCandList == nullptr || size <= 0) return 0;
  CANDIDATELIST* list = m_pCandList;
  const DWORD n = static_cast<DWORD>(size);
  // A page cannot be larger than the list, which also refuses a closed one. The page start is then
  // worked out again: at selection 10, going from 9 to 5 per page moves it from 9 to 10.
  if (n > list->dwCount || list->dwSelection >= list->dwCount) return 0;
  list->dwPageSize = n;
  list->dwPageStart = PageStart(n, list->dwSelection);
  RaiseNotify(kNotifyChangeCand);
  return 1;
}

int CWinUICtrlr::SetCandidatePageStart(int start) {
  if (m_pCandList == nullptr || start < 0 || m_pCandList->dwCount == 0 ||
      static_cast<DWORD>(start) > m_pCandList->dwCount - 1) {
    return 0;
  }
  // The start is taken as given, neither rounded to a page boundary nor checked against the
  // selection, which stays unchanged.
  m_pCandList->dwPageStart = static_cast<DWORD>(start);
  RaiseNotify(kNotifyChangeCand);
  return 1;
}

void CWinUICtrlr::GetCandListSize(int& pageSize, int& columns) {
  // A closed list still reports its last values; only a missing block gives 0.
  pageSize = m_pCandList != nullptr ? static_cast<int>(m_pCandList->dwPageSize) : 0;
  columns = m_pCandList != nullptr ? static_cast<int>(CandListExt(m_pCandList)->dwColumns) : 0;
}

void CWinUICtrlr::ExpandCandList(bool expand) {
  if (m_pInfo == nullptr) return;
  m_pInfo->bCandListExpanded = expand ? 1 : 0;
  RaiseNotify(kNotifyChangeCand);
}

bool CWinUICtrlr::IsCandListExpanded() { return m_pInfo != nullptr && m_pInfo->bCandListExpanded != 0; }

void CWinUICtrlr::ExpandBusyuWnd(bool expand) {
  // Unlike ExpandCandList, this stores the state without a notification.
  if (m_pInfo != nullptr) m_pInfo->bBusyuWndExpanded = expand ? 1 : 0;
}

bool CWinUICtrlr::IsBusyuWndExpand() { return m_pInfo != nullptr && m_pInfo->bBusyuWndExpanded != 0; }

void CWinUICtrlr::SetCandidateGroupInfo(long group) {
  // Changes the open list in place and raises no notification.
  if (CandListOpen()) CandListExt(m_pCandList)->dwValueG = static_cast<DWORD>(group);
}

void CWinUICtrlr::UpdateYoureiCmnt(void* comments) {
  // Replaces the pointer SetCandList stored; the caller's data is not copied and must stay alive
  // while the list refers to it.
  if (CandListOpen()) CandListExt(m_pCandList)->pGroupData = comments;
}
