/*
 * Connects the input method's UI code to its candidate window, the tip of side candidates and an
 * external viewer module. Creating, hiding, sizing, moving and destroying first look for an
 * extension window for the block's context; only without one do they use the CUICandWnd that the
 * block owns. State queries ask the input method, read the context's first candidate list under a
 * scoped lock, or read a record in shared memory. Side candidates pass from their list through
 * GetDispString into a tip, which is then measured.
 */
#include "ui/cand_glue.h"

#include <cstring>
#include <string>

#include "platform/cm_dlopen.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "ce/byway_candidate_mgr.h"
#include "shell/ime_blocks.h"
#include "ui/ext_interfaces.h"
#include "ui/info_tip.h"
#include "ui/info_tips.h"
#include "ui/ui_color.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_extra.h"

namespace {

constexpr UINT kEscapeIsExpanded = 0x832;
constexpr UINT kEscapeSetExpanded = 0x833;

CUICandWnd* CandOf(_tagUIEXTRA* block) { return block ? block->pCandWnd : nullptr; }

// The first list of the context's candidate block, locked for a scope.
struct FirstList {
  // Each member is set only when its step succeeds, so the destructor releases exactly what was
  // taken and `list` stays null after a failure. The size is tested first because dwOffset[0] lies
  // in the CANDIDATEINFO header, which a shorter block does not hold in full.
  explicit FirstList(HIMC context) : handle(context) {
    input = context ? ImmLockIMC(context) : nullptr;
    if (!input || ImmGetIMCCSize(input->hCandInfo) < sizeof(CANDIDATEINFO)) return;
    block = static_cast<BYTE*>(ImmLockIMCC(input->hCandInfo));
    if (block) list = reinterpret_cast<CANDIDATELIST*>(block + reinterpret_cast<CANDIDATEINFO*>(block)->dwOffset[0]);
  }
  ~FirstList() {
    // The block goes first: its handle is read from `input`, which must not be touched after
    // ImmUnlockIMC.
    if (block) ImmUnlockIMCC(input->hCandInfo);
    if (input) ImmUnlockIMC(handle);
  }
  FirstList(const FirstList&) = delete;
  FirstList& operator=(const FirstList&) = delete;
  HIMC handle;
  INPUTCONTEXT* input = nullptr;
  BYTE* block = nullptr;
  CANDIDATELIST* list = nullptr;
};

// Gives a pointer into the shared memory, not a copy, so the setters below change the shared
// record directly. Null while the shared memory is not there; callers then report "not fixed" or
// store nothing.
tag_WindowPosState* FixedState() {
  if (!lpShared_Common) return nullptr;
  return reinterpret_cast<tag_WindowPosState*>(reinterpret_cast<BYTE*>(lpShared_Common) + prof_setting::kCandState);
}

}  // namespace

// ---------------------------------------------------------------------------
// The candidate window.

void CreateCandWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block) return;
  if (CExtCandWnd* ext = GetExtCandWnd(block->hIMC)) {
    ext->Create(uiWindow, block, context);
    return;
  }
  CUICandWnd* window = block->pCandWnd;
  // A live window is kept as it is. A CUICandWnd whose window is gone is initialised and created
  // again, so the block does not come to own a second object.
  if (window && window->IsWindow()) return;
  if (!window) window = new CUICandWnd;
  window->Init(SIZE{SysCharWidth, htWin1}, nLogPixelsY12, nLogPixelsY9);
  window->Create(hInst, uiWindow, block, context);
  block->pCandWnd = window;
}

void DestroyCandWindow(_tagUIEXTRA* block) {
  if (!block) return;
  if (CExtCandWnd* ext = GetExtCandWnd(block->hIMC)) {
    ext->Destroy(block);
    return;
  }
  CUICandWnd* window = block->pCandWnd;
  // The block lets go of the object before Destroy runs, so code that looks it up through the
  // block meanwhile finds null instead of an object about to be deleted.
  block->pCandWnd = nullptr;
  if (window) {
    window->Destroy(block);
    delete window;
  }
  block->hWndCand = nullptr;
}

void HideCandWindow(_tagUIEXTRA* block) {
  if (CExtCandWnd* ext = block ? GetExtCandWnd(block->hIMC) : nullptr) {
    ext->Hide(block);
  } else if (CUICandWnd* window = CandOf(block)) {
    window->Hide(block);
  }
}

void ResizeCandWindow(HWND, _tagUIEXTRA* block, HIMC context) {
  if (CExtCandWnd* ext = block ? GetExtCandWnd(block->hIMC) : nullptr) {
    ext->Resize(block, context);
  } else if (CUICandWnd* window = CandOf(block)) {
    window->Resize(block, context);
  }
}

void MoveCandWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int moved, int update) {
  if (CExtCandWnd* ext = block ? GetExtCandWnd(block->hIMC) : nullptr) {
    ext->Move(uiWindow, block, context, moved);
  } else if (CUICandWnd* window = CandOf(block)) {
    window->Move(block, context, moved, update);
  }
  // Comes last, for both kinds of window, so that it works with the place the list has after the
  // move.
  KeepTipsOffTheList(block);
}

int GetCandPosFromCompForm(_tagUIEXTRA* block, HIMC context, POINT* point) {
  CUICandWnd* window = CandOf(block);
  return window ? window->GetCandPosFromCompForm(block, context, point) : 0;
}

int GetCandPosFromCompWnd(_tagUIEXTRA* block, POINT* point) {
  CUICandWnd* window = CandOf(block);
  return window ? window->GetCandPosFromCompWnd(block, point) : 0;
}

int MoveCandPosFromComp(_tagUIEXTRA* block, HIMC context) {
  CUICandWnd* window = CandOf(block);
  return window ? window->MoveCandPosFromComp(block, context) : 0;
}

int bCheckCandStyle(_tagUIEXTRA* block, HIMC context) {
  // A window of our own is required even though CheckCandStyle is static and takes just the locked
  // context; without one the answer is 0.
  if (!CandOf(block)) return 0;
  INPUTCONTEXT* input = ImmLockIMC(context);
  if (!input) return 0;
  const int result = CUICandWnd::CheckCandStyle(input);
  ImmUnlockIMC(context);
  return result;
}

int OpenHomonymWnd(_tagUIEXTRA* block, const CANDIDATELIST* list, int maximise) {
  CUICandWnd* window = CandOf(block);
  return window ? window->OpenHomonymWnd(block, list, maximise) : 0;
}

void CloseHomonymWnd(_tagUIEXTRA* block) {
  if (CUICandWnd* window = CandOf(block)) window->CloseHomonymWnd(block);
}

int OpenBusyuWnd(_tagUIEXTRA* block, const CANDIDATELIST* list) {
  if (CUICandWnd* window = CandOf(block)) window->OpenBusyuWnd(block, list, 1);
  return 0;
}

void CloseBusyuWnd(_tagUIEXTRA* block) {
  if (CUICandWnd* window = CandOf(block)) window->CloseBusyuWnd(block);
}

namespace {
// Goes from an owned window to its UI window, whose handle is kept in the UIWND_WORD_OWNER word,
// and from there to the UI block. A null or dead handle gives null, which CandOf turns into "no
// candidate window".
_tagUIEXTRA* BlockOfOwned(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  HWND ui = reinterpret_cast<HWND>(GetWindowLongA(window, UIWND_WORD_OWNER));
  return ui ? UIExtraOf(ui) : nullptr;
}
}  // namespace

int CreateHomonymWnd(HWND window, const POINT* point) {
  CUICandWnd* cand = CandOf(BlockOfOwned(window));
  return cand ? cand->CreateHomonymWnd(point) : 0;
}

void QuitHomonymWnd(HWND) {
  // A pending show belongs to the reference window, which makes no
  // window yet: nothing waits to be cancelled.
}

int getListNoFromPt(HWND window, const POINT& point) {
  CUICandWnd* cand = CandOf(BlockOfOwned(window));
  return cand ? cand->GetListNoFromPt(point) : 0;
}

// ---------------------------------------------------------------------------
// Menu of an extension's candidate window.

int CandMenuPlace(int mode, const void* data, POINT* point, int* alignment, RECT* keepClear) {
  // `data` is read as LONGs: 0 and 1 are the point, 2 the alignment, 4 to 7 the rectangle to keep
  // clear; 3 is skipped. Mode 1 therefore needs eight LONGs behind the pointer.
  if (mode == 1 && data) {
    const auto* words = static_cast<const LONG*>(data);
    *point = POINT{words[0], words[1]};
    *alignment = static_cast<int>(words[2]);
    std::memcpy(keepClear, words + 4, sizeof(RECT));
    return 1;
  }
  // Without a given place the menu goes just right of the cursor: (100, 50) becomes (104, 50).
  // `keepClear` is not written on this path, so a caller may rely on it only after a result of 1.
  GetCursorPos(point);
  point->x += 4;
  *alignment = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// States.

int IsCandExpandState(HIMC context) {
  int state = 0;  // an input method that does not answer: not enlarged
  ImmEscapeA(GetKeyboardLayout(0), context, kEscapeIsExpanded, &state);
  return state;
}

int SetCandExpandState(HIMC context, int state) {
  // The new state travels as the pointer value itself, whereas IsCandExpandState passes the
  // address of an int to be filled.
  return static_cast<int>(ImmEscapeA(GetKeyboardLayout(0), context, kEscapeSetExpanded,
                                     reinterpret_cast<LPVOID>(static_cast<LONG_PTR>(state))));
}

int ChgCandFontSize(_tagUIEXTRA* block) {
  if (!block) return 0;
  // Flips the lowest bit of the state: 0 becomes 1 and 1 becomes 0.
  return SetCandExpandState(block->hIMC, IsCandExpandState(block->hIMC) ^ 1);
}

void SelMenu_CandFontSize(_tagUIEXTRA* block) {
  // The candidate window's own switch, which also lays the window out
  // again, comes with its menus; until then the state is switched as for
  // an extension's window, and the next move lays the window out.
  ChgCandFontSize(block);
}

int IsAllCandMode(HIMC context) {
  FirstList first(context);
  // An empty list gives 0 before its extension record is read, and no value of dwWideList but 1
  // counts.
  return first.list && first.list->dwCount > 0 && CandListExt(first.list)->dwWideList == 1 ? 1 : 0;
}

int GetCandSortState(HIMC context) {
  FirstList first(context);
  if (!first.list || first.list->dwCount == 0) return 0;
  return static_cast<int>(CandListExt(first.list)->dwSecondKind);
}

int CandFixedFlag(int listKind) {
  tag_WindowPosState* state = FixedState();
  if (!state) return 0;
  // The stored flag may be any nonzero value, since SetCandFixedMode writes `on` unchanged; here
  // it is brought down to 0 or 1.
  if (listKind == CANDKIND_HORZ) return state->bHorzFixed ? 1 : 0;
  if (listKind == CANDKIND_VERT) return state->bVertFixed ? 1 : 0;
  return 0;
}

void SetCandFixedMode(int listKind, int on) {
  tag_WindowPosState* state = FixedState();
  if (!state) return;
  if (listKind == CANDKIND_HORZ) state->bHorzFixed = on;
  if (listKind == CANDKIND_VERT) state->bVertFixed = on;
}

int IsCandFixedMode(HWND candWindow) {
  if (!candWindow) return 0;
  return CandFixedFlag(GetWindowWord(candWindow, kCandWndWordKind));
}

void SaveCandFixedPos(HWND candWindow, int listKind) {
  tag_WindowPosState* state = FixedState();
  if (state && candWindow && (listKind == CANDKIND_HORZ || listKind == CANDKIND_VERT)) {
    RECT r{};
    GetWindowRect(candWindow, &r);
    // Horizontal and vertical lists have separate slots, so saving one place leaves the other
    // alone. Only the left and top edges are kept, not the size.
    INT* pos = listKind == CANDKIND_VERT ? state->VertPos : state->HorzPos;
    pos[0] = r.left;
    pos[1] = r.top;
  }
  CheckCandStateChanged(1);
}

// No 16-bit application runs here: two windows are the same when their
// handles are.
int IsSameWindow(HWND a, HWND b) { return a == b ? 1 : 0; }

// ---------------------------------------------------------------------------
// Side candidates.

int GetBywayNum(_tagQUIBINFO* info) {
  return info && info->pBywayList ? info->pBywayList->GetDataNum() : 0;
}

// Builds the line the tip shows: the text, then a blank and the comment between its marks. Line
// breaks in the comment become "・" and carriage returns vanish, so text "A", comment "x\r\ny" and
// marks "[" and "]" give "A [x・y]". The result is 0, with `line` empty, only when the candidate
// has no text; a missing comment still gives 1.
int GetDispString(_tagQUIBINFO* info, const CBywayCandidateStr& candidate, std::u16string& line) {
  line.clear();
  if (!candidate.m_pText || !candidate.m_pText[0]) return 0;
  line = reinterpret_cast<const char16_t*>(candidate.m_pText);
  if (!info || info->bIncrement || !candidate.m_pComment || !candidate.m_pComment[0]) return 1;
  std::u16string open, close;
  if (info->pCommentMark) {
    const auto* record = static_cast<const BYTE*>(info->pCommentMark);
    // The marks are null-terminated UTF-16 strings at bytes 16 and 32 of the record. Without a
    // record both stay empty and the comment follows the blank directly.
    open = reinterpret_cast<const char16_t*>(record + 16);
    close = reinterpret_cast<const char16_t*>(record + 32);
  }
  std::u16string comment;
  for (const WCHAR* p = candidate.m_pComment; *p; ++p) {
    if (*p == u'\n') {
      comment += u"・";
    } else if (*p != u'\r') {
      comment += static_cast<char16_t>(*p);
    }
  }
  line += u" " + open + comment + close;
  return 1;
}

// Fills the tip from the list. The result is 1 when the tip was cleared because the number of
// lines, the cursor or a line's text differed, and 0 when it already matched or there was nothing
// to add.
int AddBywayData(_tagQUIBINFO* info, CBywayCandidateMgr* list, CInfoTipMulti* tip) {
  if (!list || !tip || list->GetDataNum() == 0) return 0;
  int result = 0;
  const int count = list->GetDataNum();
  const int cursor = list->GetCursor();
  // The texts are compared only when count and cursor agree; otherwise the tip is known to be out
  // of date and the lines need not be built for comparing.
  if (static_cast<int>(tip->m_nLineCount) == count && static_cast<int>(tip->m_nCursor) == cursor) {
    for (int i = 0; i < count; ++i) {
      const CBywayCandidateStr* candidate = list->GetBywayCandidateStr(i);
      if (!candidate) break;
      // The tip holds the lines as shown, comments and all.
      std::u16string line;
      GetDispString(info, *candidate, line);
      if (!tip->IsStrCmp(reinterpret_cast<const WCHAR*>(line.c_str()), i)) {
        result = 1;
        tip->Clear();
        break;
      }
    }
  } else {
    result = 1;
    tip->Clear();
  }
  if (count >= 2) {
    // These flags are set only for two or more candidates; with a single one the tip keeps the
    // values it had.
    tip->m_bSelectable = 1;
    tip->m_bExpand = 1;
    tip->m_bLeftAlign = list->IsInType(BYWAY_INCREMENTAL | BYWAY_POSTAL) ? 1 : 0;
  }
  for (int i = 0; i < count; ++i) {
    const CBywayCandidateStr* candidate = list->GetBywayCandidateStr(i);
    if (!candidate) break;
    std::u16string line;
    // A candidate without text gets no line, but `i` still counts it: if candidate 1 of three is
    // empty, the lines carry 0 and 2, so a line's number stays its position in the list.
    if (!GetDispString(info, *candidate, line)) continue;
    const WCHAR* text = reinterpret_cast<const WCHAR*>(line.c_str());
    if (candidate->m_dwType & BYWAY_DOUONGO) {
      tip->AddStrFunc(text, 60, "\x95\x5C\x8E\xA6", i);  // 表示
    } else {
      tip->AddStr(text, i);
    }
  }
  tip->SetCursor(static_cast<ULONG>(cursor));
  static const char kSelect[] = "\x91\x49\x91\xF0";                       // 選択
  static const char kCompletion[] = "\x8F\xC8\x93\xFC\x97\xCD\x8C\xF3\x95\xE2";  // 省入力候補
  // The order matters for a list of several types: incremental wins over predicted, and the count
  // decides only when neither applies. A single candidate of another type gets no label here.
  if (list->IsInType(BYWAY_INCREMENTAL)) {
    tip->SetFuncNo2(kSelect, 198, 199);
  } else if (list->IsInType(BYWAY_PREDICT)) {
    tip->SetFuncNo2(kCompletion, 158, -1);
  } else if (count >= 2) {
    tip->SetFuncNo2(kSelect, 198, 199);
  }
  return result;
}

int GetBywayTipSizePre(HWND window, _tagQUIBINFO* info, CBywayCandidateMgr* list, short a, int b,
                       CInfoTipMulti* tip, int c, SIZE* size) {
  if (!tip) return 0;
  // The tip must hold its lines before it is measured. Whether they changed is of no interest
  // here, so that result is dropped.
  AddBywayData(info, list, tip);
  tip->GetSizePre(window, nullptr, a, b, c, size);
  return 1;
}

void BywayCandUIEvent(unsigned long, HWND window, HIMC, _tagUIEXTRA*, _tagQUIBINFO*) {
  // Posted, not sent: the caller goes on at once and the window acts when it next takes messages
  // from its queue.
  PostMessage(window, WM_USER + 138, 0, 0);
}

// ---------------------------------------------------------------------------
// The spreadsheet extension.

namespace {

// The module and its one entry: the text of the current side candidate.
constexpr char kExifModule[] = "quibexif.so";
constexpr char kExifEntry[] = "QuibExifShowTextW";
typedef int (*ExifShowText)(const WCHAR* text);
ExifShowText g_exifEntry = nullptr;

// The module folder's extension, by absolute path only: a bare name would
// let the loader's search path pick whichever file carries that name.
std::string ExifPath() {
  const char* folder = lpShared ? lpShared->szInstallFolder : "";
  // The length is bounded by the array, so a folder name that fills it without a terminator is not
  // read past its end. "/opt/x" gives "/opt/x/quibexif.so"; an empty or relative folder gives an
  // empty path, which init_ExifModule takes as failure.
  const size_t n = lpShared ? strnlen(folder, sizeof lpShared->szInstallFolder) : 0;
  if (n == 0 || folder[0] != '/') return std::string();
  std::string path(folder, n);
  if (path.back() != '/') path += '/';
  return path + kExifModule;
}

}  // namespace

int init_ExifModule() {
  // Only success is remembered, so after a failure the next call tries again. The module is not
  // unloaded, since g_exifEntry points into its code.
  if (g_exifEntry) return 1;
  const std::string path = ExifPath();
  if (path.empty()) return 0;
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) return 0;
  g_exifEntry = reinterpret_cast<ExifShowText>(reinterpret_cast<void*>(GetProcAddress(module, kExifEntry)));
  return g_exifEntry ? 1 : 0;
}

int DispExternalView(CBywayCandidateMgr* list) {
  if (!list) return 0;
  const CBywayCandidateStr* current = list->GetBywayCandidateStr(-1);
  if (!current || !current->m_pText) return 0;
  // The module is loaded on first use, and only once there is a text to show. If it cannot be
  // loaded the text is silently not shown; the result is 0 either way.
  init_ExifModule();
  if (g_exifEntry) g_exifEntry(current->m_pText);
  return 0;
}
