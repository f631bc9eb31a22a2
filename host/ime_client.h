// An application window of the core's system side, as the development
// host drives it: opened on the loaded core library, fed keys of the
// 106-key keyboard, and read back as reports (`quib ime`, `quib type
// --windows`).
#ifndef QUIB_HOST_IME_CLIENT_H
#define QUIB_HOST_IME_CLIENT_H

#include <functional>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "host/quibhost.h"
#include "shell/ime_system.h"

namespace quibhost {

// The system side's exports, bound by name.
struct ImeSystemExports {
  decltype(&QbImeOpenClient) OpenClient = nullptr;
  decltype(&QbImeCloseClient) CloseClient = nullptr;
  decltype(&QbImeFocus) Focus = nullptr;
  decltype(&QbImeSetOpen) SetOpen = nullptr;
  decltype(&QbImeFeedKey) FeedKey = nullptr;
  decltype(&QbImeFeedCharacter) FeedCharacter = nullptr;
  decltype(&QbImeSetWindow) SetWindow = nullptr;
  decltype(&QbImeSetCaret) SetCaret = nullptr;
  decltype(&QbImeSetDocument) SetDocument = nullptr;
  decltype(&QbImeReadString) ReadString = nullptr;
  decltype(&QbImeReadCandidateList) ReadCandidateList = nullptr;
  decltype(&QbImeReadGuideLine) ReadGuideLine = nullptr;
  decltype(&QbImeReadStatus) ReadStatus = nullptr;
  decltype(&QbImeReadModeText) ReadModeText = nullptr;
  decltype(&QbImeTakeMessages) TakeMessages = nullptr;
  decltype(&QbImeContext) Context = nullptr;
  decltype(&QbImePump) Pump = nullptr;
  // The window layer's descriptor and picture of the screen.
  int (*WindowDescriptor)() = nullptr;
  int (*WindowSnapshot)(const char*) = nullptr;
  int (*WindowSnapshotWhileWaiting)(const char*) = nullptr;
  int (*WindowKeysWhileWaiting)(int (*)(void*, unsigned*, unsigned*), void*) = nullptr;
  // The input method's notice entry, which takes an application's menu choice.
  BOOL (*Notify)(void*, DWORD, DWORD, DWORD) = nullptr;
};

// What the client's context holds after a key.
struct ImeComposition {
  std::u16string text;
  std::vector<unsigned char> attributes;
  std::vector<unsigned> clauses;  // offsets, first 0, last the length
  int cursor = 0;
  std::u16string reading;
  std::u16string result;
};
struct ImeCandidateList {
  unsigned index = 0;
  unsigned count = 0, selection = 0, pageStart = 0, pageSize = 0;
  std::vector<std::u16string> page;
};

// One item of the input method's menu as its menu query lists it.
struct ImeMenuItem {
  unsigned type = 0, state = 0, id = 0;
  std::u16string text;
};

// A separator line of the menu, which no number chooses.
bool IsMenuSeparator(const ImeMenuItem& item);
// An item as a line of a menu a user reads: its number, its text, and
// "(greyed)", "(checked)" or "(submenu)" as its type and state say.
std::string MenuItemLine(const ImeMenuItem& item);

class ImeClient {
 public:
  explicit ImeClient(Host& host);
  ~ImeClient();
  ImeClient(const ImeClient&) = delete;
  ImeClient& operator=(const ImeClient&) = delete;

  // Binds the exports and opens the client on the host's file layer, the
  // user folder, the dictionaries given (an empty prediction dictionary:
  // as the profile has it) and the option requests every session of the
  // input method starts with; false with the reason.
  bool Open(const std::string& userFolder, const std::string& userDictionary,
            const std::vector<std::string>& systemDictionaries, const std::string& predictionDictionary,
            const std::vector<QbImeOption>& options, std::string* error);
  void Close();
  // Presses and releases the key with its modifiers around it, then lets
  // the timers and synthetic keys it started run. True when the input
  // method took the key itself.
  bool Type(const WindowsKey& key);
  // Runs the window layer for up to `ms` (timers, synthetic keys).
  void Settle(int ms);
  void SetOpen(bool open);
  void SetDocument(const std::u16string& text, int cursor);
  // The application window's screen rectangle (cut to the screen): false
  // when nothing of it is on the screen.
  bool SetWindow(int left, int top, int right, int bottom);
  void SetCaret(int left, int top, int right, int bottom);

  std::vector<QbImeMessage> TakeMessages();
  ImeComposition Composition();
  std::vector<ImeCandidateList> CandidateLists();
  std::u16string GuideLine();
  QbImeStatus Status();
  // The input method's line of its modes ("あ連Ｒ漢" after blanks).
  std::u16string ModeText();
  // Runs what the window layer has due (and the synthetic keys), waiting
  // at most `ms`: the messages dispatched, -1 once its display went away.
  int Pump(int ms);
  // The descriptor that becomes readable when the window layer has work;
  // -1 when it has none.
  int WindowDescriptor();
  // Writes the window layer's picture of the screen to `path` (PNG),
  // replacing the file whole; false, with the reason in *why (may be
  // null), when it could not be written or `path` is no regular file.
  bool Snapshot(const std::string& path, std::string* why = nullptr);
  // Has the window layer write that picture to `path` also while one of
  // its modal loops (a menu) keeps the client from running; false when the
  // library cannot.
  bool SnapshotWhileWaiting(const std::string& path);
  // Where a modal loop of the window layer (a menu a key opened) takes its
  // keys while it runs: `next` answers 1 with the next key, 0 when there
  // are no more (the menu closes), -1 when the window layer has work first.
  // For the front ends that type from a script or a terminal, whose keys
  // would never reach the loop. False when the library cannot.
  using MenuKeySource = std::function<int(WindowsKey* key)>;
  bool KeysWhileWaiting(MenuKeySource next);
  // The items of the full top menu, as an application asks the input
  // method for its menu; false when the library lists none.
  bool MenuItems(std::vector<ImeMenuItem>* items);
  // Chooses the item `id` of the input method's menu, as an application
  // does once the user picked it from the menu it shows (the input method
  // runs the item shortly after, from the window layer); false when the
  // library takes no menu choice.
  bool ChooseMenuItem(unsigned id);
  void* Context();
  const ImeSystemExports& exports() const { return exports_; }

 private:
  Host& host_;
  ImeSystemExports exports_;
  QbImeClient* client_ = nullptr;
  MenuKeySource menuKeys_;
};

// A message as `quib ime` names it: "WM_IME_COMPOSITION(0x0, 0x1BF)".
std::string MessageName(const QbImeMessage& message);

}  // namespace quibhost

#endif  // QUIB_HOST_IME_CLIENT_H
