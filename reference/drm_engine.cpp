/*
 * Stores a dictionary's settings and hands its operations to an engine chosen on demand. A
 * forwarded call goes through getEngine, which lets isWickettDic judge the stored dictionary name,
 * builds the matching engine, passes it the module, options and dictionary type, and keeps it.
 * Init and SetDicType therefore belong before the first operation: the choice rests on what they
 * stored, and later changes to the front do not reach the kept engine. While no engine can be
 * made, nothing is kept and the next operation tries again.
 */
#include "reference/drm_engine.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/windows.h"
#include "reference/rm_ex_if.h"
#include "reference/wickett_engine.h"

namespace {

// A module name or path that does not fit is not taken.
void TakeModule(char (&field)[DRM_NAME_SIZE], const char* name) {
  // The strict comparison leaves room for the terminator: 259 bytes fit, 260 do not. A null or
  // overlong name leaves the field as it was, whereas an empty one clears it, and getEngine takes
  // a cleared field as no module.
  if (name && std::strlen(name) < sizeof field) std::strcpy(field, name);
}

}  // namespace

CDrmEngine::~CDrmEngine() = default;

int CDrmEngine::Init(const char* richModule, const char* recordModule, WORD option, int sharedMem) {
  TakeModule(m_szRichModule, richModule);
  TakeModule(m_szRecordModule, recordModule);
  m_wOption = option;
  m_nSharedMem = sharedMem;
  return 1;
}

bool CDrmEngine::isWickettDic(const char* path) {
  // Both the option bit and a module name are needed to ask the rich module; with either missing,
  // the extension alone decides further down.
  if ((m_wOption & DRM_ENABLE_RICH) && m_szRichModule[0]) {
    // One rich engine serves the file test of every session of the process,
    // so that its module is loaded once. Sessions test from their reference
    // workers, so they take turns with it, each with its own file manager.
    static std::mutex lock;
    // Held until the function returns, since the login state and file manager of the shared tester
    // must not change between the login, the file test and the logout.
    std::lock_guard<std::mutex> hold(lock);
    // The constructor arguments count just for the first call in the process. Later calls find the
    // tester already built, which is why the caller's file manager is set again on the next line.
    static CRmExIF tester(m_pMng, m_Flag);
    tester.SetFileManager(m_pMng, m_Flag);
    tester.Init(m_szRichModule, m_wOption, m_nSharedMem);
    // Remembers whether this call did the login. A tester found logged in is used as it is and
    // left logged in; otherwise the lock and login made here are undone in reverse order before
    // returning.
    bool loggedInHere = false;
    if (!tester.GetLoginStatus()) {
      tester.Dic_Lock();
      // A failed login still releases what Dic_Lock took. The false answer sends getEngine on to
      // the rich engine, as if the module had claimed the file.
      if (!tester.Dic_Login()) {
        tester.Dic_Logout();
        tester.Dic_Unlock();
        return false;
      }
      loggedInHere = true;
    }
    const int claimed = tester.CheckDic(path);
    if (loggedInHere) {
      tester.Dic_Logout();
      tester.Dic_Unlock();
    }
    // CheckDic answers 0 for a file it does not claim, so 0 turns into true here and selects the
    // record/index engine.
    return claimed == 0;
  }
  if (!path) return true;
  const char* slash = std::strrchr(path, '/');
  // Searching from the last slash keeps a dot in a folder name from counting as the extension:
  // "/a.DRT/book" has none and gives true, while "/dics/book.drt" gives false because case is
  // ignored.
  const char* dot = std::strrchr(slash ? slash : path, '.');
  return !(dot && strcasecmp(dot, ".DRT") == 0);
}

CDrmEngineRep* CDrmEngine::getEngine() {
  if (m_pEngine) return m_pEngine.get();
  std::unique_ptr<CDrmEngineRep> made;
  const char* module = nullptr;
  // The choice depends on the stored name, not on a path given to OpenDic. Name() returns the
  // field itself, so a name that was never set arrives as an empty text, not as null.
  if (isWickettDic(m_DicType.Name())) {
    // Returning before anything is stored leaves m_pEngine empty, so a later call can still
    // succeed once Init has supplied the module name.
    if (!m_szRecordModule[0]) return nullptr;
    // The nothrow form yields null when memory is short, which the shared check below turns into a
    // null engine; callers then fall back to their defaults.
    made.reset(new (std::nothrow) CWickettEngine(m_pMng, m_Flag));
    module = m_szRecordModule;
  } else {
    if (!m_szRichModule[0]) return nullptr;
    made.reset(new (std::nothrow) CRmExIF(m_pMng, m_Flag));
    module = m_szRichModule;
  }
  if (!made) return nullptr;
  made->Init(module, m_wOption, m_nSharedMem);
  made->SetDicType(m_DicType.Name(), m_DicType.Title());
  made->SetDicType(m_DicType.Type());
  // The front takes the engine over last, after the module, options, name, title and type have
  // been passed on, so the early return at the top hands out an engine that has had its set-up
  // calls.
  m_pEngine = std::move(made);
  return m_pEngine.get();
}

DWORD CDrmEngine::CheckTargetAdd(DWORD mask) {
  CDrmEngineRep* engine = getEngine();
  const int added = engine ? engine->GetExtSearchTargetAdd() : 0;
  // The -1 must be caught before the cast, which would make it 0xFFFFFFFF and let the whole mask
  // through. With mask 0x0A and own bits 0x02, an added 0x08 gives 0x0A, while -1 gives 0x02.
  return mask & (added == -1 ? m_dwSearchTarget : static_cast<DWORD>(added) | m_dwSearchTarget);
}

// Forwarding: the engine's answer, or the front's default without one.
#define QUIB_DRM_FORWARD(fallback, call)     \
  {                                          \
    CDrmEngineRep* engine = getEngine();     \
    return engine ? engine->call : fallback; \
  }

// clang-format off
int CDrmEngine::OpenDic(const char* path, int* error) QUIB_DRM_FORWARD(0, OpenDic(path, error))
int CDrmEngine::CloseDic(int flag) QUIB_DRM_FORWARD(0, CloseDic(flag))
int CDrmEngine::GetSearchMode() QUIB_DRM_FORWARD(0, GetSearchMode())
int CDrmEngine::GetLoginStatus() QUIB_DRM_FORWARD(0, GetLoginStatus())
int CDrmEngine::Dic_Lock() QUIB_DRM_FORWARD(0, Dic_Lock())
int CDrmEngine::Dic_Unlock() QUIB_DRM_FORWARD(0, Dic_Unlock())
int CDrmEngine::Dic_Login() QUIB_DRM_FORWARD(0, Dic_Login())
int CDrmEngine::Dic_Logout() QUIB_DRM_FORWARD(0, Dic_Logout())
int CDrmEngine::Dic_GetRecordLength() QUIB_DRM_FORWARD(0, Dic_GetRecordLength())
int CDrmEngine::Dic_GetRecord(char* buffer, int size) QUIB_DRM_FORWARD(0, Dic_GetRecord(buffer, size))
int CDrmEngine::Dic_GetIndexType() QUIB_DRM_FORWARD(0, Dic_GetIndexType())
int CDrmEngine::Dic_GetCurrentIndex() QUIB_DRM_FORWARD(-1, Dic_GetCurrentIndex())
int CDrmEngine::Dic_SetCurrentIndex(int position) QUIB_DRM_FORWARD(0, Dic_SetCurrentIndex(position))
int CDrmEngine::Dic_GetNextIndex() QUIB_DRM_FORWARD(-1, Dic_GetNextIndex())
int CDrmEngine::Dic_GetCurrentKeyWord(char* out) QUIB_DRM_FORWARD(0, Dic_GetCurrentKeyWord(out))
int CDrmEngine::Dic_GetCurrentKKeyWord(char* out) QUIB_DRM_FORWARD(0, Dic_GetCurrentKKeyWord(out))
int CDrmEngine::Dic_GetPathName(char* out) QUIB_DRM_FORWARD(0, Dic_GetPathName(out))
int CDrmEngine::Dic_SearchCondition(const char* keyword) QUIB_DRM_FORWARD(-1, Dic_SearchCondition(keyword))
int CDrmEngine::Dic_SearchCount() QUIB_DRM_FORWARD(0, Dic_SearchCount())
int CDrmEngine::Dic_SearchKeyword(const char* keyword, int mode) QUIB_DRM_FORWARD(-1, Dic_SearchKeyword(keyword, mode))
int CDrmEngine::Dic_IsKeywordExact(const char* keyword) QUIB_DRM_FORWARD(0, Dic_IsKeywordExact(keyword))
int CDrmEngine::LoadResourceFile(HWND window, LPARAM a, LPARAM b, LPARAM c, LPARAM d, LPARAM e, LPARAM f) QUIB_DRM_FORWARD(0, LoadResourceFile(window, a, b, c, d, e, f))
int CDrmEngine::GetResourceSize(HWND window, int id, int* width, int* height, LPARAM a, LPARAM b, LPARAM c) QUIB_DRM_FORWARD(0, GetResourceSize(window, id, width, height, a, b, c))
DWORD CDrmEngine::GetBkColor(DWORD attribute) QUIB_DRM_FORWARD(GetSysColor(24), GetBkColor(attribute))
DWORD CDrmEngine::GetTextColor(DWORD attribute) QUIB_DRM_FORWARD(GetSysColor(23), GetTextColor(attribute))
int CDrmEngine::GetFontInfo(DWORD attribute, char* face, int* size) QUIB_DRM_FORWARD(0, GetFontInfo(attribute, face, size))
int CDrmEngine::GetIndentWidth(DWORD attribute) QUIB_DRM_FORWARD(0, GetIndentWidth(attribute))
int CDrmEngine::GetKeywordMaxLen() QUIB_DRM_FORWARD(0, GetKeywordMaxLen())
int CDrmEngine::IsValid() QUIB_DRM_FORWARD(0, IsValid())
int CDrmEngine::IsUnicode() QUIB_DRM_FORWARD(0, IsUnicode())
int CDrmEngine::Dic_GetRecordLengthW() QUIB_DRM_FORWARD(0, Dic_GetRecordLengthW())
int CDrmEngine::Dic_GetRecordW(WCHAR* buffer, int size) QUIB_DRM_FORWARD(0, Dic_GetRecordW(buffer, size))
int CDrmEngine::Dic_GetDicTitle(WCHAR* out) QUIB_DRM_FORWARD(0, Dic_GetDicTitle(out))
int CDrmEngine::Dic_GetCopyright(WCHAR* out) QUIB_DRM_FORWARD(0, Dic_GetCopyright(out))
int CDrmEngine::Dic_GetResource(int id, DWORD* a, DWORD* b) QUIB_DRM_FORWARD(0, Dic_GetResource(id, a, b))
WCHAR* CDrmEngine::Dic_GetExtTag(const WCHAR* tag) QUIB_DRM_FORWARD(nullptr, Dic_GetExtTag(tag))
void CDrmEngine::Dic_FreeData(void* data) {
  // Written out because there is no value to fall back on. Data from Dic_GetExtTag has to go back
  // to the engine whose module allocated it; without an engine the pointer is left alone.
  if (CDrmEngineRep* engine = getEngine()) engine->Dic_FreeData(data);
}
// Without an engine the 0 comes back with the buffer untouched, not even terminated, so callers
// must look at the answer before reading the text.
int CDrmEngine::Dic_GetCurrentKeyWordW(WCHAR* out) QUIB_DRM_FORWARD(0, Dic_GetCurrentKeyWordW(out))
int CDrmEngine::Dic_GetCurrentKKeyWordW(WCHAR* out) QUIB_DRM_FORWARD(0, Dic_GetCurrentKKeyWordW(out))
int CDrmEngine::Dic_SearchConditionW(const WCHAR* keyword) QUIB_DRM_FORWARD(-1, Dic_SearchConditionW(keyword))
int CDrmEngine::Dic_SearchKeywordW(const WCHAR* keyword, int mode) QUIB_DRM_FORWARD(-1, Dic_SearchKeywordW(keyword, mode))
int CDrmEngine::Dic_IsKeywordExactW(const WCHAR* keyword) QUIB_DRM_FORWARD(0, Dic_IsKeywordExactW(keyword))
int CDrmEngine::GetExtSearchTargetAdd() QUIB_DRM_FORWARD(0, GetExtSearchTargetAdd())
int CDrmEngine::Resize(HWND window, int number, int x, int y, int* width, int* height, LPARAM c, LPARAM d) QUIB_DRM_FORWARD(0, Resize(window, number, x, y, width, height, c, d))
int CDrmEngine::Paint(HDC device, int x, int y) QUIB_DRM_FORWARD(0, Paint(device, x, y))
int CDrmEngine::MouseEvent(HWND window, UINT message, WPARAM w, LPARAM l, int* count) QUIB_DRM_FORWARD(0, MouseEvent(window, message, w, l, count))
int CDrmEngine::CopyDataToClipboard(HWND window) QUIB_DRM_FORWARD(0, CopyDataToClipboard(window))
int CDrmEngine::GetKwicSize(int line) QUIB_DRM_FORWARD(0, GetKwicSize(line))
int CDrmEngine::GetKwic(int line, WCHAR* out) QUIB_DRM_FORWARD(0, GetKwic(line, out))
int CDrmEngine::CopyKwicToClipboard(HWND window, int line) QUIB_DRM_FORWARD(0, CopyKwicToClipboard(window, line))
int CDrmEngine::CheckDicChanged(HWND window, const char* path) QUIB_DRM_FORWARD(-1, CheckDicChanged(window, path))
int CDrmEngine::GetSelectStringSize() QUIB_DRM_FORWARD(0, GetSelectStringSize())
int CDrmEngine::GetSelectString(WCHAR* out) QUIB_DRM_FORWARD(0, GetSelectString(out))
int CDrmEngine::SelectAll(HWND window, int flag) QUIB_DRM_FORWARD(0, SelectAll(window, flag))
int CDrmEngine::Dic_GetKeyWord(int position, char* out) QUIB_DRM_FORWARD(0, Dic_GetKeyWord(position, out))
int CDrmEngine::Dic_GetKeyWordW(int position, WCHAR* out) QUIB_DRM_FORWARD(0, Dic_GetKeyWordW(position, out))
int CDrmEngine::Dic_GetKKeyWord(int position, char* out) QUIB_DRM_FORWARD(0, Dic_GetKKeyWord(position, out))
int CDrmEngine::Dic_GetKKeyWordW(int position, WCHAR* out) QUIB_DRM_FORWARD(0, Dic_GetKKeyWordW(position, out))
// clang-format on

#undef QUIB_DRM_FORWARD
