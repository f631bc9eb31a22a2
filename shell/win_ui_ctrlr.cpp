/*
 * Opens one input context and its memory blocks, sets them up on request, and turns pending
 * notification bits into IME messages. The constructor runs Open, which takes the private block
 * first because it holds the signatures, the candidate sizes and the engine context the later
 * steps rely on. Updates raise bits; FlushMessage turns them into messages through StoreMessage,
 * which writes where m_pWrite points. The composing, candidate-open and delivering flags live in
 * the private block, so they outlast a controller and are shared by the controllers on the same
 * context. DeinitIMC ends that shared state, while Release just drops this controller's locks.
 */
#include "shell/win_ui_ctrlr.h"

#include <cstring>
#include <memory>
#include <new>

#include "ce/byway_candidate_mgr.h"
#include "ce/explain_view.h"
#include "platform/core/app_detect.h"
#include "platform/core/decision_stock.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/engine.h"
#include "shell/ui_services.h"

namespace {

// Per-profile switches the controller reads (32-bit words of Prof).
constexpr int kProfKeepConversion = 8;     // keep the application's conversion word
constexpr int kProfKeepSentence = 12;      // keep the application's sentence word
constexpr int kProfMouseWatch = 828;       // watch the mouse after a commit
constexpr int kProfFontCharset = 904;      // composition font character-set control
constexpr int kProfIENotify = 932;         // quieter status notices in the browser

int ProfWord(int offset) { return SharedField<int>(Prof, static_cast<size_t>(offset)); }

// The engine's function-key table comes from this direct request.
constexpr unsigned short kReqFuncKeyTable = 1159;
// Stock object of the system font.
constexpr int kSystemFont = 13;
// Both font records have 28 bytes before the face name; its 32 characters add 32 bytes in 8-bit
// text or 64 in UTF-16, giving 60 and 92.
constexpr size_t kNarrowFontRecord = sizeof(LOGFONTA);  // 60
constexpr size_t kWideFontRecord = sizeof(LOGFONTW);    // 92

// Bits of the input context's fdwInit, with the values of INIT_CONVERSION, INIT_SENTENCE and
// INIT_LOGFONT; a set bit means that field has been filled in.
constexpr DWORD kInitConversion = 2, kInitSentence = 4, kInitFont = 8;

template <typename T>
T* AsBlock(void* p) {
  return static_cast<T*>(p);
}

}  // namespace

CWinUICtrlr::CWinUICtrlr(HIMC inputContext, bool tolerate, bool initialise) : m_hIMC(inputContext) {
  // Set before Open, because an initialising Open ends in SetUpModes and OnCompFontChange, which
  // read it to choose the width of the font record.
  m_bWide = lpShared_Common != nullptr && lpShared_Common->bUnicode != 0;
  bool opened = false;
  try {
    opened = Open(initialise);
  } catch (...) {
    opened = false;
  }
  if (!opened) {
    // Open marks the controller valid before its last engine calls, so an exception from those has
    // to be undone here.
    m_bValid = false;
    if (!tolerate) {
      // C++ does not run the destructor of an object whose constructor throws, so the locks taken
      // so far must be dropped by hand. A tolerated failure keeps them until the destructor runs.
      Release();
      throw new CWinUICError();
    }
  }
}

CWinUICtrlr::~CWinUICtrlr() {
  // The flush reads and writes the locked blocks, so it comes before Release. A controller that
  // failed to open, or that ran DeinitIMC, drops its pending bits unsent.
  if (m_bValid) FlushMessage();
  Release();
}

void CWinUICtrlr::Release() {
  m_bValid = false;
  // Each block only if it was locked, in the order they were taken apart.
  if (m_hLockedCompStr) ImmUnlockIMCC(m_hLockedCompStr);
  if (m_hLockedCandInfo) ImmUnlockIMCC(m_hLockedCandInfo);
  if (m_hLockedGuideLine) ImmUnlockIMCC(m_hLockedGuideLine);
  if (m_hLockedPrivate) ImmUnlockIMCC(m_hLockedPrivate);
  if (m_hLockedMsgBuf) ImmUnlockIMCC(m_hLockedMsgBuf);
  // With the handles and the context pointer cleared, a second call unlocks nothing.
  m_hLockedCompStr = m_hLockedCandInfo = m_hLockedGuideLine = m_hLockedPrivate = m_hLockedMsgBuf = nullptr;
  // The context is unlocked last, as Open locked it first and reached the other blocks through it.
  if (m_pIC) ImmUnlockIMC(m_hIMC);
  m_pIC = nullptr;
}

CUICtrlr* NewWinUICtrlr(HIMC inputContext, bool tolerate, bool initialise) {
  try {
    // The tolerate flag changes only how failure travels: the constructor then returns a
    // controller that is not valid, which is destroyed here, and the caller gets null either way.
    std::unique_ptr<CWinUICtrlr> controller(new CWinUICtrlr(inputContext, tolerate, initialise));
    return controller->IsValid() ? controller.release() : nullptr;
  } catch (CWinUICError* error) {
    // The error is thrown as a pointer to a new object, so whoever catches it must delete it.
    delete error;
  } catch (...) {
  }
  return nullptr;
}

// Writes its two outputs only on success, so a null m_hLocked handle means there is nothing to
// unlock. The handle is kept as it was when locked, so Release unlocks that one even if the
// context's field has changed since.
bool CWinUICtrlr::LockBlock(HIMCC handle, void** out, HIMCC* locked) {
  void* p = ImmLockIMCC(handle);
  if (p == nullptr) return false;
  *out = p;
  *locked = handle;
  return true;
}

// Stops at the first failure and leaves the blocks locked so far recorded in their m_hLocked
// fields, for Release to undo.
bool CWinUICtrlr::Open(bool initialise) {
  if (m_hIMC == nullptr) return false;
  m_pIC = ImmLockIMC(m_hIMC);
  if (m_pIC == nullptr) return false;

  // Private block: it must hold a whole record with both signatures.
  if (initialise) {
    if (!InitQUIBInfo()) return false;
  } else {
    // The size is checked before the block is viewed as a record, so that the signature test below
    // cannot read past its end.
    if (ImmGetIMCCSize(m_pIC->hPrivate) < sizeof(_tagQUIBINFO)) return false;
    void* p = nullptr;
    if (!LockBlock(m_pIC->hPrivate, &p, &m_hLockedPrivate)) return false;
    m_pInfo = AsBlock<_tagQUIBINFO>(p);
  }
  // After InitQUIBInfo both signatures have just been written. Otherwise this turns away a context
  // that was never set up, or one whose signature DeinitIMC has cleared.
  if (m_pInfo->dwSignature != kQuibSignature || m_pInfo->dwMinorSignature != kQuibMinorSignature) {
    return false;
  }

  // The other blocks; a block smaller than its record was never set up
  // by an initialising controller and is refused rather than overrun.
  if (initialise) {
    // The order matters: InitCandInfo allocates and locks the block and stores its capacity, and
    // InitCandList then lays out the list inside that block.
    if (!InitCompStr() || !InitCandInfo() || !InitCandList() || !InitGuideLine()) return false;
  } else {
    void* p = nullptr;
    if (ImmGetIMCCSize(m_pIC->hCompStr) < sizeof(QuibCompStrBlock) ||
        !LockBlock(m_pIC->hCompStr, &p, &m_hLockedCompStr)) {
      return false;
    }
    m_pCompStr = AsBlock<QuibCompStrBlock>(p);
    // The candidate block has no fixed size, so the size it must have is worked out from the
    // capacity and string size kept in the private block. Code that resizes the block has to keep
    // those two words in step.
    const DWORD candBytes = CandInfoBlockSize(m_pInfo->dwCandCapacity, m_pInfo->dwCandStringSize);
    if (m_pInfo->dwCandCapacity == 0 || ImmGetIMCCSize(m_pIC->hCandInfo) < candBytes ||
        !LockBlock(m_pIC->hCandInfo, &p, &m_hLockedCandInfo)) {
      return false;
    }
    m_pCandInfo = AsBlock<CANDIDATEINFO>(p);
    // The list pointer below is built from the constant, not from the stored offset, so the two
    // must agree.
    if (m_pCandInfo->dwOffset[0] != kCandListOffset) return false;
    m_pCandList = reinterpret_cast<CANDIDATELIST*>(reinterpret_cast<BYTE*>(m_pCandInfo) + kCandListOffset);
    if (ImmGetIMCCSize(m_pIC->hGuideLine) < sizeof(QuibGuideLineBlock) ||
        !LockBlock(m_pIC->hGuideLine, &p, &m_hLockedGuideLine)) {
      return false;
    }
    m_pGuideLine = AsBlock<QuibGuideLineBlock>(p);
  }

  // Message buffer: at least 85 messages.
  m_dwMsgCapacity = ImmGetIMCCSize(m_pIC->hMsgBuf) / sizeof(TRANSMSG);
  // A larger buffer is kept as it is: room for 40 messages grows to 85, while room for 120 stays
  // 120.
  if (m_dwMsgCapacity < kMinMessageCapacity) {
    // Resizing can return a different handle, so the result is stored back in the context, and
    // this is done before the buffer is locked.
    HIMCC grown = ImmReSizeIMCC(m_pIC->hMsgBuf, kMinMessageCapacity * sizeof(TRANSMSG));
    if (grown == nullptr) return false;
    m_pIC->hMsgBuf = grown;
    m_dwMsgCapacity = kMinMessageCapacity;
  }
  void* messages = nullptr;
  if (!LockBlock(m_pIC->hMsgBuf, &messages, &m_hLockedMsgBuf)) return false;
  m_pMsgBuf = AsBlock<TRANSMSG>(messages);

  if (initialise && m_pInfo->pEngineContext == nullptr && pEngine != nullptr) {
    m_pInfo->pEngineContext = pEngine->NewContext(m_hIMC);
  }
  // A controller that does not initialise relies on the engine context an earlier one left in the
  // private block; without it the open fails.
  if (m_pInfo->pEngineContext == nullptr) return false;
  // The calls below hand this controller to the engine, so it already counts as valid by then.
  m_bValid = true;
  if (!initialise) return true;

  std::unique_ptr<QUIBCEPACKET> packet(new (std::nothrow) QUIBCEPACKET());
  // Running out of memory here does not fail the open: pFuncKeyRows stays null from the clearing
  // in InitQUIBInfo, and the modes are still set up.
  if (packet != nullptr) {
    m_pInfo->pEngineContext->CallEngineDirect(kReqFuncKeyTable, packet.get(), *this, 1);
    m_pInfo->pFuncKeyRows = packet->pArg[0];
  }
  SetUpModes();
  return true;
}

void CWinUICtrlr::SetUpModes() {
  // Both words are read before SetOpenStatus, so that the application's values survive if that
  // call rewrites them in the context.
  DWORD conversion = m_pIC->fdwConversion;
  DWORD sentence = m_pIC->fdwSentence;
  SetOpenStatus(m_pIC->fOpen != 0);
  // The application's own words are kept when the profile says so and the
  // application set them before the context was initialised.
  if (!(ProfWord(kProfKeepConversion) != 0 && (m_pIC->fdwInit & kInitConversion))) {
    // Without the profile switch, or without the init bit, the word is read again after
    // SetOpenStatus. For example, with kProfKeepConversion at 1 but fdwInit at 4, the sentence bit
    // alone, the application's conversion word is not kept.
    conversion = m_pIC->fdwConversion;
  }
  if (!(ProfWord(kProfKeepSentence) != 0 && (m_pIC->fdwInit & kInitSentence))) {
    sentence = m_pIC->fdwSentence;
  }
  SetConversionStatus(conversion, sentence);
  m_pIC->fdwInit |= kInitConversion | kInitSentence;

  if (!(m_pIC->fdwInit & kInitFont)) {
    HGDIOBJ font = GetStockObject(kSystemFont);
    LOGFONTA record{};
    if (font != nullptr && GetObject(font, static_cast<int>(kNarrowFontRecord), &record) != 0) {
      std::memcpy(&m_pIC->lfFont, &record, kNarrowFontRecord);
      m_pIC->fdwInit |= kInitFont;
    } else {
      // The init bit stays clear on this path, so a later initialisation tries the system font
      // again.
      std::memset(&m_pIC->lfFont, 0, m_bWide ? kWideFontRecord : kNarrowFontRecord);
    }
  }
  // Runs last because it adjusts whichever font is now in the context and passes the writing
  // direction to the engine, whose context must exist by then.
  OnCompFontChange();
}

bool CWinUICtrlr::InitQUIBInfo() {
  HIMCC block = ImmReSizeIMCC(m_pIC->hPrivate, sizeof(_tagQUIBINFO));
  if (block == nullptr) return false;
  m_pIC->hPrivate = block;
  void* p = nullptr;
  if (!LockBlock(block, &p, &m_hLockedPrivate)) return false;
  m_pInfo = AsBlock<_tagQUIBINFO>(p);
  _tagQUIBINFO& info = *m_pInfo;
  // This wipes any pointers the block held, so the objects of an earlier initialisation must have
  // been deleted by DeinitIMC beforehand.
  std::memset(&info, 0, sizeof info);
  info.dwSignature = kQuibSignature;
  info.bPrivateMode = lpShared_Common != nullptr ? lpShared_Common->dwPrivateSetting : 0;
  info.bRomanInput = 1;
  info.bKutotenMode = 1;
  // The low bit of GetKeyState is the toggle state, that is whether the lock is on, not whether
  // the key is held down.
  info.bKanaLock = (GetKeyState(VK_KANA) & 1) != 0 ? 1 : 0;
  info.bCapsLockOn = (GetKeyState(VK_CAPITAL) & 1) != 0 ? 1 : 0;
  if (lpShared_Common != nullptr) {
    // Returns null when the store cannot be allocated or its Init fails. Initialisation goes on
    // without it, so users of pHistory and pGakuHistory must test them for null.
    auto attach = [](tag_DecData* history) -> CDecisionStock* {
      CDecisionStock* store = new (std::nothrow) CDecisionStock();
      if (store != nullptr && !store->Init(history)) {
        delete store;
        store = nullptr;
      }
      return store;
    };
    info.pHistory = attach(&lpShared_Common->History);
    info.pGakuHistory = attach(&lpShared_Common->GakuHistory);
  }
  if (lpShared != nullptr) {
    std::memcpy(info.szProfileFile, lpShared->szProfile, sizeof info.szProfileFile);
    // The copy takes a fixed number of bytes, so a name that fills the whole field would otherwise
    // have no ending NUL.
    info.szProfileFile[sizeof info.szProfileFile - 1] = 0;
  }
  info.bCaretTipMode = fIsNoCursorPos ? 0 : 1;
  info.dwStatusTaskBarEdge = 3;
  info.dwGuideTaskBarEdge = 3;
  info.adwSavedTaskBarEdge[0] = info.adwSavedTaskBarEdge[1] = static_cast<DWORD>(-1);
  info.bTaskBarEnable = 1;
  info.bFKGuideFlag = 1;
  info.dwExplainWord = 1;
  info.dwMinorSignature = kQuibMinorSignature;
  return true;
}

// Builds three nested layers in one block: the 8-bit composition string, the UTF-16 one as its
// private part, and the clause area as the private part of that. The lengths stay zero from the
// clearing, so CompositionFlags reports nothing yet.
bool CWinUICtrlr::InitCompStr() {
  HIMCC block = ImmReSizeIMCC(m_pIC->hCompStr, sizeof(QuibCompStrBlock));
  if (block == nullptr) return false;
  m_pIC->hCompStr = block;
  void* p = nullptr;
  if (!LockBlock(block, &p, &m_hLockedCompStr)) return false;
  m_pCompStr = AsBlock<QuibCompStrBlock>(p);
  QuibCompStrBlock& c = *m_pCompStr;
  std::memset(&c, 0, sizeof c);
  COMPOSITIONSTRING& h = c.header;
  h.dwSize = sizeof c;
  h.dwCompReadStrOffset = offsetof(QuibCompStrBlock, compReadStr);
  h.dwCompReadAttrOffset = offsetof(QuibCompStrBlock, compReadAttr);
  h.dwCompReadClauseOffset = offsetof(QuibCompStrBlock, adwCompReadClause);
  h.dwCompStrOffset = offsetof(QuibCompStrBlock, compStr);
  h.dwCompAttrOffset = offsetof(QuibCompStrBlock, compAttr);
  h.dwCompClauseOffset = offsetof(QuibCompStrBlock, adwCompClause);
  h.dwResultReadStrOffset = offsetof(QuibCompStrBlock, resultReadStr);
  h.dwResultReadClauseOffset = offsetof(QuibCompStrBlock, adwResultReadClause);
  h.dwResultStrOffset = offsetof(QuibCompStrBlock, resultStr);
  h.dwResultClauseOffset = offsetof(QuibCompStrBlock, adwResultClause);
  h.dwPrivateOffset = offsetof(QuibCompStrBlock, wide);
  h.dwPrivateSize = sizeof c.wide;
  // Offsets in this header count from the start of the wide record, not of the whole block; those
  // of the clause area below likewise count from its own start.
  COMPOSITIONSTRING& w = c.wide.header;
  w.dwSize = sizeof c.wide;
  w.dwCompReadStrOffset = offsetof(QuibWideCompStr, wzCompReadStr);
  w.dwCompReadAttrOffset = offsetof(QuibWideCompStr, abCompReadAttr);
  w.dwCompReadClauseOffset = offsetof(QuibWideCompStr, adwCompReadClause);
  w.dwCompStrOffset = offsetof(QuibWideCompStr, wzCompStr);
  w.dwCompAttrOffset = offsetof(QuibWideCompStr, abCompAttr);
  w.dwCompClauseOffset = offsetof(QuibWideCompStr, adwCompClause);
  w.dwResultReadStrOffset = offsetof(QuibWideCompStr, wzResultReadStr);
  w.dwResultReadClauseOffset = offsetof(QuibWideCompStr, adwResultReadClause);
  w.dwResultStrOffset = offsetof(QuibWideCompStr, wzResultStr);
  w.dwResultClauseOffset = offsetof(QuibWideCompStr, adwResultClause);
  w.dwPrivateOffset = offsetof(QuibWideCompStr, clauses);
  w.dwPrivateSize = sizeof c.wide.clauses;
  QuibCompClauseArea& a = c.wide.clauses;
  a.dwFontNameOffset = offsetof(QuibCompClauseArea, wzFontName);
  a.dwResultClauseBytesOffset = offsetof(QuibCompClauseArea, abResultClauseBytes);
  a.dwResultClauseBytesSize = sizeof a.abResultClauseBytes;
  a.dwClauseBytesAOffset = offsetof(QuibCompClauseArea, abClauseBytesA);
  a.dwClauseBytesASize = sizeof a.abClauseBytesA;
  a.dwClauseBytesBOffset = offsetof(QuibCompClauseArea, abClauseBytesB);
  a.dwClauseBytesBSize = sizeof a.abClauseBytesB;
  a.dwClauseBytesCOffset = offsetof(QuibCompClauseArea, abClauseBytesC);
  return true;
}

bool CWinUICtrlr::InitCandInfo() {
  const DWORD size = CandInfoBlockSize(kCandInitialCapacity, CandStringAreaSize(kCandInitialCapacity));
  HIMCC block = ImmReSizeIMCC(m_pIC->hCandInfo, size);
  if (block == nullptr) return false;
  m_pIC->hCandInfo = block;
  void* p = nullptr;
  if (!LockBlock(block, &p, &m_hLockedCandInfo)) return false;
  m_pCandInfo = AsBlock<CANDIDATEINFO>(p);
  // Clears the header alone; InitCandList clears the list behind it.
  std::memset(m_pCandInfo, 0, sizeof *m_pCandInfo);
  m_pCandInfo->dwSize = size;
  m_pCandInfo->dwCount = 1;
  m_pCandInfo->dwOffset[0] = kCandListOffset;
  // Only list 0 exists. The other offsets get 0xFFFFFFFF so that they cannot be taken for a list
  // at offset 0.
  for (size_t i = 1; i < sizeof m_pCandInfo->dwOffset / sizeof(DWORD); ++i) {
    m_pCandInfo->dwOffset[i] = 0xFFFFFFFF;
  }
  // Later controllers compute the expected block size from these two words in Open, so they must
  // describe the block just allocated.
  m_pInfo->dwCandCapacity = kCandInitialCapacity;
  m_pInfo->dwCandStringSize = CandStringAreaSize(kCandInitialCapacity);
  return true;
}

bool CWinUICtrlr::InitCandList() {
  // The list lies inside the candidate information block, so InitCandInfo must have locked that
  // first.
  if (m_pCandInfo == nullptr) return false;
  const DWORD capacity = m_pInfo->dwCandCapacity;
  const DWORD listSize = CandListSize(capacity, m_pInfo->dwCandStringSize);
  m_pCandList = reinterpret_cast<CANDIDATELIST*>(reinterpret_cast<BYTE*>(m_pCandInfo) + kCandListOffset);
  std::memset(m_pCandList, 0, listSize);
  m_pCandList->dwSize = listSize;
  QuibCandListExt* ext = CandListExt(m_pCandList);
  ext->dwStringOffset = CandStringAreaOffset(capacity);
  ext->dwWideList = static_cast<DWORD>(-1);
  ext->dwShown = 1;
  return true;
}

bool CWinUICtrlr::InitGuideLine() {
  HIMCC block = ImmReSizeIMCC(m_pIC->hGuideLine, sizeof(QuibGuideLineBlock));
  if (block == nullptr) return false;
  m_pIC->hGuideLine = block;
  void* p = nullptr;
  if (!LockBlock(block, &p, &m_hLockedGuideLine)) return false;
  m_pGuideLine = AsBlock<QuibGuideLineBlock>(p);
  // Zero is also GL_LEVEL_NOGUIDELINE, so the context starts with no guide line to show.
  std::memset(m_pGuideLine, 0, sizeof *m_pGuideLine);
  m_pGuideLine->header.dwSize = sizeof *m_pGuideLine;
  m_pGuideLine->header.dwStrOffset = offsetof(QuibGuideLineBlock, text);
  m_pGuideLine->header.dwPrivateSize = kGuideLinePrivateSize;
  m_pGuideLine->header.dwPrivateOffset = kGuideLinePrivateOffset;
  return true;
}

// Deletes what the private block owns and nulls each pointer, so a repeated call deletes nothing
// twice. The blocks themselves stay locked until Release.
void CWinUICtrlr::DeinitIMC() {
  if (m_pInfo != nullptr) {
    _tagQUIBINFO& info = *m_pInfo;
    delete info.pEngineContext;
    info.pEngineContext = nullptr;
    delete info.pHistory;
    info.pHistory = nullptr;
    delete info.pGakuHistory;
    info.pGakuHistory = nullptr;
    delete info.pBywayList;
    info.pBywayList = nullptr;
    delete info.pExplainView;
    info.pExplainView = nullptr;
    info.dwAutoAbbrevMode = 0;
    // From here on an Open that does not initialise refuses this context.
    info.dwSignature = 0;
    delete[] info.pClipText;
    info.pClipText = nullptr;
  }
  // Keeps the destructor from flushing messages for a context whose life has ended.
  m_bValid = false;
}

// Answers the Init result of the last store attached: with both present that is the one of
// pGakuHistory, and with neither it is 0.
int CWinUICtrlr::MoveSaredMemory() {
  if (m_pInfo == nullptr || lpShared_Common == nullptr) return 0;
  int result = 0;
  if (m_pInfo->pHistory != nullptr) result = m_pInfo->pHistory->Init(&lpShared_Common->History);
  if (m_pInfo->pGakuHistory != nullptr) result = m_pInfo->pGakuHistory->Init(&lpShared_Common->GakuHistory);
  return result;
}

CContext* CWinUICtrlr::GetEngCtx() const {
  if (m_pInfo == nullptr || m_pInfo->pEngineContext == nullptr) return nullptr;
  return m_pInfo->pEngineContext->GetExtensionContext();
}

DWORD CWinUICtrlr::GetSettingsWord() const { return m_pInfo != nullptr ? m_pInfo->bPrivateMode : 0; }

// The pointer leads into the locked private block and is not a copy, so it may be used only while
// this controller lives.
void* CWinUICtrlr::GetPrivateArea(int* present) const {
  const bool has = m_pInfo != nullptr && m_pInfo->szProfileFile[0] != 0;
  if (present != nullptr) *present = has ? 1 : 0;
  return has ? m_pInfo->szProfileFile : nullptr;
}

DWORD CWinUICtrlr::GetConversionState() const { return m_pInfo != nullptr ? m_pInfo->dwInputStatus : 0; }

void CWinUICtrlr::StoreMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages are dropped silently outside a flush and while the context's messages are being
  // delivered. A controller made by a window handling one of those messages therefore cannot
  // overwrite the buffer still being read.
  if (m_pInfo == nullptr || m_pInfo->bDelivering || m_pWrite == nullptr) return;
  // A full buffer drops the message: with a capacity of 85, the message stored at count 84 is the
  // last to fit.
  if (m_dwFlushCount + 1 > m_dwFlushCapacity) return;
  m_pWrite[m_dwFlushCount].message = message;
  m_pWrite[m_dwFlushCount].wParam = wParam;
  m_pWrite[m_dwFlushCount].lParam = lParam;
  ++m_dwFlushCount;
}

// Reads the lengths of the 8-bit header alone, even for a wide context, so that header must be
// kept in step with the UTF-16 one. A composition string and its reading string alone give 0x189:
// 0x1, 0x8, 0x80 and 0x100.
DWORD CWinUICtrlr::CompositionFlags() const {
  if (m_pCompStr == nullptr) return 0;
  const COMPOSITIONSTRING& h = m_pCompStr->header;
  DWORD flags = 0;
  if (h.dwCompReadAttrLen) flags |= GCS_COMPREADATTR;
  if (h.dwCompReadClauseLen) flags |= GCS_COMPREADCLAUSE;
  if (h.dwCompReadStrLen) flags |= GCS_COMPREADSTR;
  if (h.dwCompAttrLen) flags |= GCS_COMPATTR;
  if (h.dwCompClauseLen) flags |= GCS_COMPCLAUSE;
  if (h.dwCompStrLen) flags |= GCS_COMPSTR | GCS_CURSORPOS | GCS_DELTASTART;
  if (h.dwResultReadClauseLen) flags |= GCS_RESULTREADCLAUSE;
  if (h.dwResultReadStrLen) flags |= GCS_RESULTREADSTR;
  if (h.dwResultClauseLen) flags |= GCS_RESULTCLAUSE;
  if (h.dwResultStrLen) flags |= GCS_RESULTSTR;
  return flags;
}

int CWinUICtrlr::FlushMessage(TRANSMSGLIST* list) {
  // With nothing pending the list is not touched and its count still holds the capacity, so a
  // caller must go by the returned number.
  if (m_dwNotify == 0 && m_dwNotify2 == 0) return 0;
  if (m_pInfo == nullptr) return 0;
  _tagQUIBINFO& info = *m_pInfo;
  if (list != nullptr) {
    m_pWrite = list->TransMsg;
    m_dwFlushCapacity = list->uMsgCount;
  } else {
    m_pWrite = m_pMsgBuf;
    m_dwFlushCapacity = m_pMsgBuf != nullptr ? m_dwMsgCapacity : 0;
  }
  m_dwFlushCount = 0;
  const DWORD bits = m_dwNotify;
  const auto notify = [this](WPARAM command, LPARAM value) { StoreMessage(WM_IME_NOTIFY, command, value); };

  if (bits & kNotifyConversionMode) notify(IMN_SETCONVERSIONMODE, 0);
  if (bits & kNotifySentenceMode) notify(IMN_SETSENTENCEMODE, 0);

  if ((bits & (kNotifyComposition | kNotifyResult)) && m_pCompStr != nullptr) {
    const DWORD flags = CompositionFlags();
    // The start message must precede any composition message. A result committed with nothing
    // composing gives flags 0x800, for example, and so sends start, composition and end in a
    // single flush.
    if (flags != 0 && !info.bComposing) {
      StoreMessage(WM_IME_STARTCOMPOSITION, 0, 0);
      info.bComposing = 1;
    }
    if (info.bComposing) StoreMessage(WM_IME_COMPOSITION, 0, static_cast<LPARAM>(flags));
    // 0x3F covers the reading and composition strings with their attributes and clauses. When none
    // of them is left the composition is over, whether it was committed (result bits set) or
    // cancelled (flags 0).
    if ((flags & 0x3F) == 0 && info.bComposing) {
      StoreMessage(WM_IME_ENDCOMPOSITION, 0, 0);
      if (info.dwAutoAbbrevMode != 0) {
        // Raised before the text is wiped below, so that the UI is told an abbreviation was there
        // to take away.
        if (info.wzAutoAbbrev[0] != 0) m_dwNotify |= kNotifyPrivate7;
        info.dwAutoAbbrevMode = 0;
        std::memset(info.wzAutoAbbrev, 0, sizeof info.wzAutoAbbrev);
      }
      if (ProfWord(kProfMouseWatch) != 0) StartMouseHook(m_hIMC);
      info.bComposing = 0;
      // A finished composition is news for the navigation window.
      if (info.navi.bNaviOn) StorePrivate(11);
    }
  }

  // Read again instead of using bits, since the end of a composition may just have added
  // kNotifyPrivate7.
  const DWORD now = m_dwNotify;
  // Closing is handled before opening, so a flush with both bits closes a shown list and then
  // opens it afresh. The 1 passed along is a bit mask that stands for candidate list 0.
  if ((now & kNotifyCloseCand) && info.bCandOpen) {
    notify(IMN_CLOSECANDIDATE, 1);
    info.bCandOpen = 0;
  }
  if ((now & kNotifyOpenCand) && !info.bCandOpen) {
    notify(IMN_OPENCANDIDATE, 1);
    info.bCandOpen = 1;
    info.bCandPosSet = 0;
  }
  if ((now & kNotifyChangeCand) && info.bCandOpen) notify(IMN_CHANGECANDIDATE, 1);

  if (now & kNotifyGuideLine) notify(IMN_GUIDELINE, 0);
  if (now & kNotifyStatus) StorePrivate(fIsIE && ProfWord(kProfIENotify) == 1 ? 20 : 0);
  // Notices go out in table order, which puts the status-window position between notices 5 and 6
  // although its bit is lower. Notice 11 has no entry, because it is sent when a composition ends.
  static const struct {
    DWORD bit;
    LPARAM notice;  // -1: the status-window position notice
  } kOrder[] = {{kNotifyPrivate4, 4},   {kNotifyPrivate1, 1},   {kNotifyPrivate2, 2},
                {kNotifyPrivate3, 3},   {kNotifyPrivate5, 5},   {kNotifyStatusWndPos, -1},
                {kNotifyPrivate6, 6},   {kNotifyPrivate7, 7},   {kNotifyPrivate8, 8},
                {kNotifyPrivate9, 9},   {kNotifyPrivate10, 10}, {kNotifyPrivate12, 12},
                {kNotifyPrivate13, 13}, {kNotifyPrivate14, 14}, {kNotifyPrivate15, 15}};
  for (const auto& entry : kOrder) {
    if (!(now & entry.bit)) continue;
    if (entry.notice < 0) {
      notify(IMN_SETSTATUSWINDOWPOS, 0);
    } else {
      StorePrivate(entry.notice);
    }
  }

  // The mask 0x1BF keeps the composition, cursor and delta bits and drops the result bits, so a
  // result is not reported twice: 0x989 becomes 0x189. If the composition ended earlier in this
  // flush, bComposing is 0 and nothing is sent.
  if ((now & kNotifyCandPos) && info.bComposing) {
    StoreMessage(WM_IME_COMPOSITION, 0, static_cast<LPARAM>(CompositionFlags() & 0x1BF));
  }
  // The second word counts only when kNotifySecondWord is set, which RaiseNotify does; bits put
  // there without it are cleared below unsent.
  if (now & kNotifySecondWord) {
    if (m_dwNotify2 & kNotify2SubstLearn) StorePrivate(16);
    if (m_dwNotify2 & kNotify2CopiedString) StorePrivate(17);
    if (m_dwNotify2 & kNotify2LangBar) StorePrivate(18);
  }

  // Cleared before the engine is called, so that a bit raised during that call is not wiped
  // together with those just handled.
  m_dwNotify = 0;
  m_dwNotify2 = 0;
  // The engine receives a copy of the count. Messages it stores through this controller are still
  // taken, as m_pWrite is cleared only afterwards, and m_dwFlushCount then includes them.
  DWORD count = m_dwFlushCount;
  if (info.pEngineContext != nullptr) info.pEngineContext->ContextNotify(1, &count);
  m_pWrite = nullptr;

  if (list != nullptr) {
    // The count that came in as the list's capacity goes back as the number of messages stored.
    list->uMsgCount = m_dwFlushCount;
    return static_cast<int>(m_dwFlushCount);
  }
  if (m_dwFlushCount != 0 && !info.bDelivering && m_pIC != nullptr) {
    // The flag spans the delivery because the receiving window may open other controllers on this
    // context; their StoreMessage sees it and leaves the buffer alone.
    info.bDelivering = 1;
    m_pIC->dwNumMsgBuf = m_dwFlushCount;
    ImmGenerateMessage(m_hIMC);
    info.bDelivering = 0;
  }
  return 0;
}

// There is one saved set, so a second save replaces the first.
void CWinUICtrlr::SaveNotifyUI() {
  m_dwSavedNotify = m_dwNotify;
  m_dwSavedNotify2 = m_dwNotify2;
}

// Replaces the pending bits instead of merging them, so anything raised since the save is
// forgotten.
void CWinUICtrlr::RestoreNotifyUI() {
  m_dwNotify = m_dwSavedNotify;
  m_dwNotify2 = m_dwSavedNotify2;
}

void CWinUICtrlr::OnCompFontChange() {
  if (m_pIC == nullptr || m_pInfo == nullptr) return;
  LOGFONTA& font = m_pIC->lfFont.A;  // the fields before the face name are shared
  const BYTE set = font.lfCharSet;
  const int control = ProfWord(kProfFontCharset);
  // These are the Shift-JIS, Hangul, GB2312 and Big5 character sets. ANSI (0) and default (1) are
  // kept too when the profile word is 1 on Windows XP or later. Anything else becomes 128, unless
  // the profile word is 0: set 0 with word 2 turns into 128, but with word 0 it stays 0.
  const bool kept = set == 128 || set == 129 || set == 134 || set == 136 ||
                    ((set == 0 || set == 1) && control == 1 && IsRunOnXPorLater());
  if (!kept && control != 0) font.lfCharSet = 128;
  const bool atFace = m_bWide ? m_pIC->lfFont.W.lfFaceName[0] == u'@' : font.lfFaceName[0] == '@';
  // Windows marks a font for vertical writing with a leading @ in the face name, and 2700 is 270
  // degrees in tenths. Both are required; a font turned by 900, or by 2700 without the @, is set
  // back to horizontal.
  const bool vertical = font.lfEscapement == 2700 && atFace;
  if (vertical) {
    font.lfOrientation = 2700;
  } else {
    font.lfEscapement = 0;
    font.lfOrientation = 0;
  }
  m_pInfo->bVertical = vertical ? 1 : 0;
  // There may be no extension context, in which case only the private block records the direction.
  if (CContext* context = GetEngCtx()) context->SetVerticalWritingMode(vertical, *this, 1);
}
