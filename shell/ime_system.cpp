/*
 * Hosts the input method for a caller that plays the part of the system and the application. The
 * first client attaches the library and registers its entry points, and closing the last one
 * detaches it. Keys go through Feed, which asks ImeProcessKey and then either translates the key
 * or sends plain key messages; ClientProc records what arrives until QbImeTakeMessages collects
 * it. The public functions that take a client look its pointer up in g_clients before they use it.
 * That list and the attach state are plain globals without a lock.
 */
#include "shell/ime_system.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/module_instance.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/dll_main.h"
#include "shell/eng.h"
#include "shell/ime_blocks.h"
#include "shell/ime_entry.h"
#include "shell/local_context.h"

// One application window with its input context. The client owns both windows and the context,
// which QbImeCloseClient destroys; uiWindow stays null when its class is not registered or its
// creation fails. cursor counts UTF-16 units and stays between 0 and the document's length.
struct QbImeClient {
  HWND window = nullptr;
  HWND uiWindow = nullptr;
  HIMC context = nullptr;
  bool focused = false;
  bool hasDocument = false;
  std::u16string document;
  int cursor = 0;
  // Grows until QbImeTakeMessages empties it.
  std::vector<QbImeMessage> messages;
};

namespace {

constexpr char kClientClass[] = "QuibSystemClient";
// The most messages one key's translation hands back in its list; more
// wait in the context's message buffer.
constexpr UINT kMessageListCapacity = 256;

// The library's attach and what ImeInquire told of the input method.
bool g_attached = false;
// The fdwProperty word of ImeInquire; its Unicode bit decides how KeyWithCharacter packs a
// character.
DWORD g_properties = 0;
std::string g_uiClass;
std::vector<QbImeClient*> g_clients;

DWORD Properties() { return g_properties; }

// A client this process opened and has not closed: a closed one's pointer
// is refused rather than followed.
bool Known(const QbImeClient* client) {
  return client != nullptr && std::find(g_clients.begin(), g_clients.end(), client) != g_clients.end();
}

// Null while CreateWindowExA is still making the window, because the client joins g_clients only
// afterwards; ClientProc leaves those early messages to the default procedure.
QbImeClient* ClientOf(HWND window) {
  for (QbImeClient* c : g_clients) {
    if (c->window == window) return c;
  }
  return nullptr;
}

QbImeClient* Focused() {
  for (QbImeClient* c : g_clients) {
    if (c->focused) return c;
  }
  return nullptr;
}

bool IsImeMessage(UINT m) {
  // The first range is 0x10D to 0x10F, the second 0x281 to 0x291. WM_IME_REQUEST (0x288) lies
  // inside the second, so ClientProc has to test for it before it calls this.
  return (m >= WM_IME_STARTCOMPOSITION && m <= WM_IME_COMPOSITION) || (m >= WM_IME_SETCONTEXT && m <= 0x0291);
}

// toUIWindow follows the kind of message: it is recorded as 1 even when the client has no
// user-interface window to receive it.
void Record(QbImeClient* c, UINT m, WPARAM w, LPARAM l, bool toUIWindow) {
  c->messages.push_back({m, static_cast<uint64_t>(w), static_cast<int64_t>(l), toUIWindow ? 1 : 0});
}

// The document as a reconversion record: the whole text, nothing marked,
// the cursor where the composition and target would start.
LRESULT AnswerDocument(QbImeClient* c, WPARAM command, LPARAM l) {
  if (!c->hasDocument) return 0;
  // In bytes, with the terminator: a document of 3 characters needs 32 for the header and 8 for
  // the text, 40 in all.
  const DWORD size = static_cast<DWORD>(sizeof(RECONVERTSTRING) + (c->document.size() + 1) * sizeof(char16_t));
  auto* record = reinterpret_cast<RECONVERTSTRING*>(l);
  if (command == IMR_CONFIRMRECONVERTSTRING) {
    // Any part of the document may be reconverted.
    return record != nullptr && record->dwStrLen == c->document.size() ? 1 : 0;
  }
  if (command != IMR_RECONVERTSTRING && command != IMR_DOCUMENTFEED) return 0;
  // The request comes in two calls: a null record asks for the size, then the caller passes a
  // record whose dwSize it has already set to at least that many bytes.
  if (record == nullptr) return size;
  if (record->dwSize < size) return 0;
  // Lengths in the record count characters but offsets count bytes, so cursor 3 becomes offset 6.
  // It is measured from the start of the text, not of the record.
  const DWORD at = static_cast<DWORD>(c->cursor) * sizeof(char16_t);
  record->dwVersion = 0;
  record->dwStrLen = static_cast<DWORD>(c->document.size());
  record->dwStrOffset = sizeof(RECONVERTSTRING);
  record->dwCompStrLen = 0;
  record->dwCompStrOffset = at;
  record->dwTargetStrLen = 0;
  record->dwTargetStrOffset = at;
  auto* text = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(record) + sizeof(RECONVERTSTRING));
  std::memcpy(text, c->document.data(), c->document.size() * sizeof(char16_t));
  text[c->document.size()] = 0;
  return size;
}

// Registered on the first call and cached. Equal strings give equal message numbers, so the text
// has to match the sender's exactly.
UINT ReconvertMessage() {
  static const UINT m = RegisterWindowMessage("Quib Message for ReconvertString");
  return m;
}
UINT DocumentFeedMessage() {
  static const UINT m = RegisterWindowMessage("Quib Message for DocumentFeed");
  return m;
}

// The application's window: keeps what it is sent, hands the input
// method's messages on to the user-interface window as the default window
// procedure does, and answers the document requests.
LRESULT ClientProc(HWND window, UINT m, WPARAM w, LPARAM l) {
  QbImeClient* c = ClientOf(window);
  if (c == nullptr) return DefWindowProcA(window, m, w, l);
  if (m == WM_IME_REQUEST) {
    Record(c, m, w, l, false);
    return AnswerDocument(c, w, l);
  }
  if (m == ReconvertMessage() || m == DocumentFeedMessage()) {
    Record(c, m, w, l, false);
    // The document-feed message has its w replaced by IMR_DOCUMENTFEED; the reconversion message
    // carries its command in w.
    return AnswerDocument(c, m == DocumentFeedMessage() ? IMR_DOCUMENTFEED : w, l);
  }
  if (IsImeMessage(m)) {
    Record(c, m, w, l, true);
    return c->uiWindow != nullptr ? SendMessageA(c->uiWindow, m, w, l) : 0;
  }
  if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR) Record(c, m, w, l, false);
  return DefWindowProcA(window, m, w, l);
}

// The field must have SHARED_PATH_SIZE bytes. Clearing it first removes the tail of a longer old
// path and supplies the terminator that strncpy leaves out when the source fills its count.
void CopyPath(char* field, const char* path) {
  std::memset(field, 0, SHARED_PATH_SIZE);
  std::strncpy(field, path, SHARED_PATH_SIZE - 1);
}

// Puts what the installation names where the profile's reading left the
// folders and the first dictionary set. A path too long for its field is
// refused whole rather than cut to another file's name.
bool Install(const QbImeInstallation* installation) {
  if (installation == nullptr) return true;
  if (installation->files != nullptr) {
    EngSetFileManager(const_cast<NSIO_MNG*>(static_cast<const NSIO_MNG*>(installation->files)));
  }
  if (lpShared == nullptr) return false;
  // A null path means "not given" and passes, while a null entry among the counted system
  // dictionaries is refused below. All these checks come before the first copy, so a refusal
  // leaves the paths in the shared blocks as they were.
  auto fits = [](const char* path) { return path == nullptr || std::strlen(path) < SHARED_PATH_SIZE; };
  const uint32_t count = installation->systemDictionaries != nullptr ? installation->systemDictionaryCount : 0;
  if (count > 10 || !fits(installation->productFolder) || !fits(installation->userFolder) ||
      !fits(installation->userDictionary)) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (installation->systemDictionaries[i] == nullptr || !fits(installation->systemDictionaries[i])) return false;
  }
  const bool optionsGiven = installation->optionCount == 0 || installation->options != nullptr;
  if (!fits(installation->predictionDictionary) || !optionsGiven) return false;
  if (installation->productFolder != nullptr) {
    // Both blocks get the folder before EngInit runs, since the engine builds a path from it.
    CopyPath(lpShared->szInstallFolder, installation->productFolder);
    if (lpShared_Common != nullptr) CopyPath(lpShared_Common->szInstallFolder, installation->productFolder);
    // The engine names its reading module in the product folder.
    EngInit();
  }
  if (installation->userFolder != nullptr) CopyPath(lpShared->szUserFolder, installation->userFolder);
  tag_SharedDicSet& set = lpShared->DicSet[0];
  if (installation->userDictionary != nullptr) CopyPath(set.szUserDic, installation->userDictionary);
  if (count > 0) {
    // All ten slots are written, so none of the profile's dictionaries stays beside the given
    // ones: with 2 given, slots 0 and 1 are switched on and slots 2 to 9 get an empty path and 0.
    // A count of 0 skips the loop and keeps the profile's set.
    for (uint32_t i = 0; i < 10; ++i) {
      CopyPath(set.szSysDic[i], i < count ? installation->systemDictionaries[i] : "");
      const DWORD on = i < count ? 1 : 0;
      std::memcpy(set.Switch + 4 * i, &on, sizeof on);
    }
  }
  if (installation->predictionDictionary != nullptr) {
    // The first system file of the abbreviation data, switched on.
    CopyPath(reinterpret_cast<char*>(lpShared) + prof_setting::kAbbrevSystem, installation->predictionDictionary);
    const DWORD on = 1;
    std::memcpy(reinterpret_cast<BYTE*>(lpShared) + prof_setting::kAbbrevSwitch, &on, sizeof on);
  }
  std::vector<EngOption> options;
  for (uint32_t i = 0; i < installation->optionCount; ++i) {
    options.push_back({installation->options[i].request, installation->options[i].value});
  }
  EngSetOpenOptions(options);
  return true;
}

bool Attach(const QbImeInstallation* installation) {
  // While the library is attached, a further client's installation is not read; one counts again
  // only after the last client has closed.
  if (g_attached) return true;
  // The start reads the registered reference dictionaries, whose files only
  // the file manager finds.
  if (installation != nullptr && installation->files != nullptr) {
    EngSetFileManager(const_cast<NSIO_MNG*>(static_cast<const NSIO_MNG*>(installation->files)));
  }
  // The library's entry point is called by hand, with 1 for attach. Once it has succeeded, the
  // failure paths below and Detach call it with 0 to match.
  if (!DllMain(static_cast<HINSTANCE>(hInst), 1, nullptr)) {
    EngSetFileManager(nullptr);
    return false;
  }
  if (!Install(installation)) {
    DllMain(static_cast<HINSTANCE>(hInst), 0, nullptr);
    EngSetFileManager(nullptr);
    return false;
  }
  IMEINFO info{};
  WCHAR name[64] = {};
  if (!ImeInquire(&info, name, 0)) {
    DllMain(static_cast<HINSTANCE>(hInst), 0, nullptr);
    return false;
  }
  g_properties = info.fdwProperty;
  g_uiClass.clear();
  // Narrowed unit by unit, which suits a class name in ASCII. The limit of 63 keeps the loop
  // inside the array even without a terminator.
  for (size_t i = 0; i < 63 && name[i] != 0; ++i) g_uiClass += static_cast<char>(name[i]);
  // Set before QbImeOpenClient creates the first context, so that the manager knows the size of
  // the private block by then.
  const ImeEntryTable entries{info.dwPrivateDataSize, Properties, NotifyIME};
  ImmSetImeEntries(&entries);
  ImmSetImeEscape(ImeEscape);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = static_cast<HINSTANCE>(hInst);
  wc.lpszClassName = kClientClass;
  RegisterClassExA(&wc);
  g_attached = true;
  return true;
}

// Takes things down in reverse: the manager lets go of the entry points before the library is
// detached. It must run with no client left, because a window class cannot be unregistered while a
// window of it exists.
void Detach() {
  if (!g_attached) return;
  ImmSetImeEscape(nullptr);
  ImmSetImeEntries(nullptr);
  UnregisterClassA(kClientClass, static_cast<HINSTANCE>(hInst));
  DllMain(static_cast<HINSTANCE>(hInst), 0, nullptr);
  EngSetFileManager(nullptr);
  g_attached = false;
}

bool Unicode() { return (g_properties & IME_PROP_UNICODE) != 0; }

// The key state after a key: its pressed bit, the generic modifier beside
// its left or right form, and the toggle of the lock keys.
void UpdateKeyboard(BYTE* state, UINT vk, bool release) {
  auto set = [&](UINT key) {
    if (release) {
      state[key] &= static_cast<BYTE>(~0x80);
    } else {
      state[key] |= 0x80;
    }
  };
  set(vk);
  const UINT pairs[][3] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
                           {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                           {VK_MENU, VK_LMENU, VK_RMENU}};
  for (const auto& p : pairs) {
    // A generic key stands for its left form: VK_SHIFT also presses or releases VK_LSHIFT.
    if (vk == p[0]) set(p[1]);
    if (vk == p[1] || vk == p[2]) {
      if (release) {
        // With both shift keys down, releasing the left one leaves VK_SHIFT pressed, as the right
        // one still has 0x80; it clears when the second goes up.
        if (((state[p[1]] | state[p[2]]) & 0x80) == 0) state[p[0]] &= static_cast<BYTE>(~0x80);
      } else {
        state[p[0]] |= 0x80;
      }
    }
  }
  if (!release && (vk == VK_CAPITAL || vk == VK_KANA || vk == VK_NUMLOCK || vk == VK_SCROLL)) {
    // Only a press flips the toggle: from 0x00 a lock key goes to 0x81, and its release leaves
    // 0x01. The next press and release bring it back to 0x00.
    state[vk] ^= 0x01;
  }
}

// The character word of a key for the translation: UTF-16 in the high
// word for an input method of UTF-16 blocks (half-width kana as their
// characters), else the code page's byte above the key.
UINT KeyWithCharacter(UINT vk, BYTE character) {
  if (Unicode()) {
    // Byte 0xB1 becomes 0xFF61 + 0x10 = 0xFF71, a half-width katakana letter. Other bytes are
    // widened as they are, and 0 stands for no character.
    const WCHAR wide = character >= 0xA1 && character <= 0xDF ? static_cast<WCHAR>(0xFF61 + (character - 0xA1))
                                                              : static_cast<WCHAR>(character);
    return vk | (static_cast<UINT>(wide) << 16);
  }
  return vk | (static_cast<UINT>(character) << 8);
}

// Hands the translation's messages to the client, whose window procedure
// passes the input method's own on; a list too small for them left them
// in the context's buffer.
void Dispatch(QbImeClient* c, const TRANSMSGLIST* list, UINT count) {
  // uMsgCount is the capacity set in Feed: a count of 256 still goes through the loop, 257 goes by
  // way of the context's buffer.
  if (count > list->uMsgCount) {
    ImmGenerateMessage(c->context);
    return;
  }
  for (UINT i = 0; i < count; ++i) {
    const TRANSMSG& m = list->TransMsg[i];
    SendMessageA(c->window, m.message, m.wParam, m.lParam);
  }
}

// Plays one key event and returns 1 when the input method took it, 0 when the window got the plain
// key messages instead. packet is used only with VK_PACKET.
int Feed(QbImeClient* c, UINT vk, bool release, WCHAR packet) {
  BYTE state[256];
  GetKeyboardState(state);
  UpdateKeyboard(state, vk, release);
  // Stored before the input method is asked, so that code reading the thread's key state agrees
  // with the array passed along.
  SetKeyboardState(state);
  const UINT scan = MapVirtualKey(vk, MAPVK_VK_TO_VSC);
  // The layout of a key message's lParam: repeat count 1, the scan code from bit 16, and the two
  // top bits for a release. Scan code 0x1E gives 0x001E0001 for the press and 0xC01E0001 for the
  // release.
  const LPARAM keyData = static_cast<LPARAM>(1u | (scan << 16) | (release ? 0xC0000000u : 0u));
  const BOOL taken = ImeProcessKey(c->context, vk, keyData, state);
  WORD typed = 0;
  // ToAscii answers 0 for no character and a negative number for a dead key; both count as none
  // here.
  const bool hasCharacter = ToAscii(vk, scan, state, &typed, 0) > 0;
  if (taken) {
    std::vector<BYTE> bytes(sizeof(TRANSMSGLIST) + kMessageListCapacity * sizeof(TRANSMSG));
    auto* list = reinterpret_cast<TRANSMSGLIST*>(bytes.data());
    list->uMsgCount = kMessageListCapacity;
    // A packet key carries its UTF-16 unit in the high word whatever the input method's block
    // format, so it bypasses KeyWithCharacter: 0x3042 gives 0x304200E7.
    const UINT key = vk == VK_PACKET ? vk | (static_cast<UINT>(packet) << 16)
                                     : KeyWithCharacter(vk, hasCharacter ? static_cast<BYTE>(typed) : 0);
    const UINT count = ImeToAsciiEx(key, static_cast<UINT>(keyData), state, list, 0, c->context);
    Dispatch(c, list, count);
    return 1;
  }
  SendMessageA(c->window, release ? WM_KEYUP : WM_KEYDOWN, vk, keyData);
  // Does the work of TranslateMessage: the character follows the key-down and never a key-up.
  if (!release && (hasCharacter || vk == VK_PACKET)) {
    SendMessageA(c->window, WM_CHAR, vk == VK_PACKET ? packet : typed, keyData);
  }
  return 0;
}

void FeedSyntheticKeys() {
  // The focused client is looked up anew for each key, because handling one may move the focus.
  for (const quibwin::SyntheticKey& k : quibwin::TakeSyntheticKeys()) {
    // A key with nobody to type into is lost, as on a desktop.
    if (QbImeClient* c = Focused()) Feed(c, k.vk, (k.flags & KEYEVENTF_KEYUP) != 0, 0);
  }
}

}  // namespace

// Null when the attach, the window or the context fails; a missing user-interface window is no
// failure.
QbImeClient* QbImeOpenClient(const QbImeInstallation* installation) {
  if (!Attach(installation)) return nullptr;
  auto c = std::make_unique<QbImeClient>();
  c->window = CreateWindowExA(0, kClientClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              static_cast<HINSTANCE>(hInst), nullptr);
  c->context = c->window != nullptr ? ImmCreateContext() : nullptr;
  if (c->context == nullptr) {
    if (c->window != nullptr) DestroyWindow(c->window);
    // Undoes an attach made for this client alone; while others are open the library stays.
    if (g_clients.empty()) Detach();
    return nullptr;
  }
  // Listed before the association and selection below, so that ClientProc finds the client for the
  // messages they send.
  g_clients.push_back(c.get());
  ImmAssociateContext(c->window, c->context);
  // The user-interface window as the default input-method window makes
  // it; until its class is registered, its messages are only kept.
  WNDCLASSA known{};
  if (GetClassInfoA(static_cast<HINSTANCE>(hInst), g_uiClass.c_str(), &known)) {
    c->uiWindow = CreateWindowExA(0, g_uiClass.c_str(), "", WS_POPUP | WS_DISABLED, 0, 0, 0, 0, nullptr, nullptr,
                                  static_cast<HINSTANCE>(hInst), nullptr);
    // Index 0 is where a user-interface window looks for its input context, so it is filled before
    // the first input-method message is passed on.
    if (c->uiWindow != nullptr) SetWindowLongA(c->uiWindow, 0, reinterpret_cast<LONG_PTR>(c->context));
  }
  // ImeSelect sets up the context first; the window hears of the selection after that.
  ImeSelect(c->context, 1);
  SendMessageA(c->window, WM_IME_SELECT, 1, reinterpret_cast<LPARAM>(GetKeyboardLayout(0)));
  QbImeClient* client = c.release();
  QbImeFocus(client, 1);
  return client;
}

// Does nothing for a pointer that is null or already closed. The focus and the selection are given
// up while the windows and the context still exist, and the context is detached from the window
// before it is destroyed.
void QbImeCloseClient(QbImeClient* client) {
  auto it = std::find(g_clients.begin(), g_clients.end(), client);
  if (it == g_clients.end()) return;
  if (client->focused) QbImeFocus(client, 0);
  SendMessageA(client->window, WM_IME_SELECT, 0, reinterpret_cast<LPARAM>(GetKeyboardLayout(0)));
  ImeSelect(client->context, 0);
  if (client->uiWindow != nullptr) DestroyWindow(client->uiWindow);
  ImmAssociateContext(client->window, nullptr);
  ImmDestroyContext(client->context);
  DestroyWindow(client->window);
  // Searched again because the messages sent above may have run code that changed the list, which
  // would make the first iterator invalid.
  g_clients.erase(std::find(g_clients.begin(), g_clients.end(), client));
  delete client;
  if (g_clients.empty()) Detach();
}

// Focusing the client that already has the focus sends the same notices again.
int QbImeFocus(QbImeClient* client, int focus) {
  if (!Known(client)) return 0;
  if (focus) {
    // One window has the focus at a time.
    if (QbImeClient* other = Focused(); other != nullptr && other != client) QbImeFocus(other, 0);
    // The flag changes before the calls below, so code they run gets the new answer from
    // Focused().
    client->focused = true;
    ImeSetActiveContext(client->context, 1);
    SendMessageA(client->window, WM_IME_SETCONTEXT, 1, ISC_SHOWUIALL);
    // The system shows the status window of the context in focus.
    SendMessageA(client->window, WM_IME_NOTIFY, IMN_OPENSTATUSWINDOW, 0);
  } else {
    client->focused = false;
    ImeSetActiveContext(client->context, 0);
    SendMessageA(client->window, WM_IME_SETCONTEXT, 0, ISC_SHOWUIALL);
  }
  return 1;
}

int QbImeSetOpen(QbImeClient* client, int open) {
  if (!Known(client)) return 0;
  return ImmSetOpenStatus(client->context, open ? TRUE : FALSE) ? 1 : 0;
}

int QbImeFeedKey(QbImeClient* client, uint32_t virtualKey, int release) {
  // Virtual keys run from 1 to 0xFE; the check also keeps Feed's index inside its 256-byte key
  // state.
  if (!Known(client) || virtualKey == 0 || virtualKey > 0xFE) return 0;
  return Feed(client, virtualKey, release != 0, 0);
}

// Takes one UTF-16 unit, so a surrogate pair needs two calls. The answer is that of the press; the
// release is fed so that VK_PACKET does not stay down in the key state.
int QbImeFeedCharacter(QbImeClient* client, uint16_t character) {
  if (!Known(client) || character == 0) return 0;
  const int taken = Feed(client, VK_PACKET, false, character);
  Feed(client, VK_PACKET, true, character);
  return taken;
}

int QbImeSetWindow(QbImeClient* client, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!Known(client) || right <= left || bottom <= top) return 0;
  // A window larger than the screen would lay the composition out where
  // nobody sees it.
  const int screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT screen{screenLeft, screenTop, screenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    screenTop + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT place{left, top, right, bottom};
  // Clips to the virtual screen: with a right edge at 1920, a window from 1800 to 2100 becomes
  // 1800 to 1920. One wholly outside gives 0 and the window stays where it was.
  if (!IntersectRect(&place, &place, &screen)) return 0;
  return MoveWindow(client->window, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE)
             ? 1
             : 0;
}

int QbImeSetCaret(QbImeClient* client, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Equal edges pass here, unlike in QbImeSetWindow: an insertion point may have no width, and the
  // caret is then made 1 wide.
  if (!Known(client) || right < left || bottom < top) return 0;
  // The forms and the caret are the application window's client
  // coordinates, as an application gives them.
  POINT topLeft{left, top}, bottomRight{right, bottom};
  // The input is in screen coordinates and is converted with the window's present place, so
  // QbImeSetWindow goes first. For a window at (100, 100), a caret at (150, 120) becomes (50, 20).
  ScreenToClient(client->window, &topLeft);
  ScreenToClient(client->window, &bottomRight);
  CreateCaret(client->window, nullptr, std::max(1, right - left), std::max(1, bottom - top));
  SetCaretPos(topLeft.x, topLeft.y);
  LPINPUTCONTEXT ic = ImmLockIMC(client->context);
  if (ic == nullptr) return 0;
  const RECT caret{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  ic->cfCompForm.dwStyle = CFS_POINT;
  ic->cfCompForm.ptCurrentPos = topLeft;
  ic->cfCompForm.rcArea = caret;
  ic->cfCandForm[0].dwIndex = 0;
  ic->cfCandForm[0].dwStyle = CFS_EXCLUDE;
  // The candidates start at the caret's lower left corner, and the excluded rectangle keeps the
  // list off the text being typed.
  ic->cfCandForm[0].ptCurrentPos = {topLeft.x, bottomRight.y};
  ic->cfCandForm[0].rcArea = caret;
  // The forms are set: what the manager marks when an application sets them.
  ic->fdwInit |= 0x10 | 0x20;
  ImmUnlockIMC(client->context);
  // The forms were written straight into the context, so the notices that the manager's own
  // setters would give are sent by hand: for each form the input method first, then the window.
  NotifyIME(client->context, NI_CONTEXTUPDATED, 0, IMC_SETCOMPOSITIONWINDOW_NOTICE);
  SendMessageA(client->window, WM_IME_NOTIFY, IMN_SETCOMPOSITIONWINDOW, 0);
  NotifyIME(client->context, NI_CONTEXTUPDATED, 0, IMC_SETCANDIDATEPOS_NOTICE);
  // The last argument is a bit mask of candidate lists; 1 means list 0, the one set above.
  SendMessageA(client->window, WM_IME_NOTIFY, IMN_SETCANDIDATEPOS, 1);
  return 1;
}

int QbImeSetDocument(QbImeClient* client, const uint16_t* text, int32_t length, int32_t cursor) {
  if (!Known(client)) return 0;
  // Null text withdraws the document, and requests for it are then answered with 0. A length of 0
  // with a valid pointer is different: an empty document that is still answered.
  if (text == nullptr || length < 0) {
    client->hasDocument = false;
    client->document.clear();
    client->cursor = 0;
    return 1;
  }
  client->document.assign(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
  client->cursor = std::clamp(cursor, 0, length);
  client->hasDocument = true;
  return 1;
}

int32_t QbImeReadString(QbImeClient* client, uint32_t index, void* buffer, uint32_t size) {
  // An error code rather than 0, because 0 is the answer for an empty string.
  if (!Known(client)) return IMM_ERROR_GENERAL;
  return ImmGetCompositionStringW(client->context, index, buffer, size);
}

uint32_t QbImeReadCandidateList(QbImeClient* client, uint32_t index, void* buffer, uint32_t size) {
  if (!Known(client)) return 0;
  return ImmGetCandidateListW(client->context, index, static_cast<LPCANDIDATELIST>(buffer), size);
}

uint32_t QbImeReadGuideLine(QbImeClient* client, uint16_t* buffer, uint32_t size) {
  if (!Known(client)) return 0;
  return ImmGetGuideLineW(client->context, GGL_STRING, reinterpret_cast<LPWSTR>(buffer), size);
}

int QbImeReadStatus(QbImeClient* client, QbImeStatus* status) {
  if (!Known(client) || status == nullptr) return 0;
  DWORD conversion = 0, sentence = 0;
  ImmGetConversionStatus(client->context, &conversion, &sentence);
  status->open = ImmGetOpenStatus(client->context) ? 1 : 0;
  status->conversion = conversion;
  status->sentence = sentence;
  status->focused = client->focused ? 1 : 0;
  status->hasUIWindow = client->uiWindow != nullptr ? 1 : 0;
  return 1;
}

uint32_t QbImeReadModeText(QbImeClient* client, uint16_t* buffer, uint32_t size) {
  if (!Known(client)) return 0;
  std::u16string text;
  if (LPINPUTCONTEXT ic = ImmLockIMC(client->context)) {
    if (const auto* info = static_cast<const _tagQUIBINFO*>(ImmLockIMCC(ic->hPrivate))) {
      // The cast gives null when the engine context is of another kind, and the text stays empty.
      // It is copied out before the locks are released.
      if (const auto* local = dynamic_cast<const CLocalContext*>(info->pEngineContext)) text = local->GetModeText();
      ImmUnlockIMCC(ic->hPrivate);
    }
    ImmUnlockIMC(client->context);
  }
  const uint32_t bytes = static_cast<uint32_t>(text.size() * sizeof(char16_t));
  if (buffer == nullptr || size == 0) return bytes;
  // A buffer that is too small gets nothing rather than a part. Sizes are in bytes and no
  // terminator is counted or written: 2 characters need 4.
  if (size < bytes) return 0;
  std::memcpy(buffer, text.data(), bytes);
  return bytes;
}

// Returns how many messages were kept, not how many were copied, and clears them all: with 5 kept
// and room for 3 it writes 3 and returns 5. A null list just empties the store.
uint32_t QbImeTakeMessages(QbImeClient* client, QbImeMessage* messages, uint32_t capacity) {
  if (!Known(client)) return 0;
  const uint32_t count = static_cast<uint32_t>(client->messages.size());
  if (messages != nullptr) {
    std::copy_n(client->messages.begin(), std::min(count, capacity), messages);
  }
  client->messages.clear();
  return count;
}

// The context still belongs to the client and is valid until QbImeCloseClient.
void* QbImeContext(QbImeClient* client) { return Known(client) ? client->context : nullptr; }

// The result is the pump's own count; the keys fed before and after it are not added.
int QbImePump(int timeoutMs) {
  FeedSyntheticKeys();
  const int dispatched = quibwin::Pump(timeoutMs);
  // Keys a timer made during the pump go down now.
  FeedSyntheticKeys();
  return dispatched;
}
