// The system side of the input method: what the Windows input-method
// manager and the keyboard do for an application, played inside the core
// for a host that stands for the system and one application.
//
// A client is an application window with its input context: opening one
// attaches the library once per process, makes the window (which keeps
// every message the input method sends it), the context, the input
// method's user-interface window (when its class exists) and gives it the
// focus. Keys are fed as the system feeds them: the keyboard state first,
// then the input method's key filter and translation, and the messages
// they make are dispatched as the default window procedure does; a key the
// input method leaves goes to the window as key and character messages.
// The host reads the context through copies; it never sees the core's
// memory. Texts are UTF-16.
//
// One thread drives the clients (the window layer's thread).
#ifndef QUIB_SHELL_IME_SYSTEM_H
#define QUIB_SHELL_IME_SYSTEM_H

#include <cstdint>

#include "platform/quib_export.h"

struct QbImeClient;

// A message the input method caused: sent to the client or handed on to
// the user-interface window (`toUIWindow` 1).
struct QbImeMessage {
  uint32_t message;
  uint64_t wParam;
  int64_t lParam;
  int32_t toUIWindow;
};

// What a client's context holds now (texts read with QbImeReadString).
struct QbImeStatus {
  int32_t open;
  uint32_t conversion;
  uint32_t sentence;
  int32_t focused;
  int32_t hasUIWindow;
};

// An option request of the engine's session protocol (a QUIBCE_REQ_SET_
// code) with its value.
struct QbImeOption {
  uint16_t request;
  uint16_t value;
};

// What an installation gives the input method and its profile names: the
// host's file layer (an NSIO_MNG, which the engine's contexts open their
// files through), the product folder (the dictionaries and the reading
// module), the user's folder, the first dictionary set's files and the
// prediction module's dictionary (absolute paths; null or no entries: as
// the profile has them), and the options the user set, which every engine
// session the input method opens is given first, in order, as it is given
// the settings of the profile.
struct QbImeInstallation {
  const void* files;
  const char* productFolder;
  const char* userFolder;
  const char* userDictionary;
  uint32_t systemDictionaryCount;  // at most 10
  const char* const* systemDictionaries;
  const char* predictionDictionary;
  uint32_t optionCount;
  const QbImeOption* options;
};

// Null when the library cannot attach or the window or context cannot be
// made. The installation counts from the first client of the process.
QUIB_EXPORT QbImeClient* QbImeOpenClient(const QbImeInstallation* installation);
// Deselects and destroys the context and the windows; the last client
// detaches the library.
QUIB_EXPORT void QbImeCloseClient(QbImeClient* client);
// Gives the client the focus (1) or takes it away (0): the context's
// activation and WM_IME_SETCONTEXT to the user-interface window; a context
// gaining the focus also has its status window opened (IMN_OPENSTATUSWINDOW).
QUIB_EXPORT int QbImeFocus(QbImeClient* client, int focus);
// Opens (1) or closes (0) the input method for the client, as the
// application asks the manager to: the context's open status with the
// input method's notice and WM_IME_NOTIFY.
QUIB_EXPORT int QbImeSetOpen(QbImeClient* client, int open);
// One key pressed (release 0) or released: 1 when the input method took it.
QUIB_EXPORT int QbImeFeedKey(QbImeClient* client, uint32_t virtualKey, int release);
// Types one character as a character packet (the system's VK_PACKET), for
// text no key of the layout types: 1 when the input method took it.
QUIB_EXPORT int QbImeFeedCharacter(QbImeClient* client, uint16_t character);
// Where the client's application window stands, a screen rectangle cut
// to the screen (the window is never shown): its client area is the
// application's text area, in which the composition's lines start at the
// caret and wrap. A client opens as a point at the screen's origin.
QUIB_EXPORT int QbImeSetWindow(QbImeClient* client, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The caret of the client, a screen rectangle: the composition and
// candidate windows follow it.
QUIB_EXPORT int QbImeSetCaret(QbImeClient* client, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The document the client answers reconversion and document-feed requests
// from (copied; length in units, cursor in units from its start); null or
// a negative length: none, and the client answers such requests with 0.
QUIB_EXPORT int QbImeSetDocument(QbImeClient* client, const uint16_t* text, int32_t length, int32_t cursor);
// ImmGetCompositionStringW of the client's context: `index` is a GCS_
// value; bytes written (bytes needed with size 0), or a negative error.
QUIB_EXPORT int32_t QbImeReadString(QbImeClient* client, uint32_t index, void* buffer, uint32_t size);
// ImmGetCandidateListW of list `index` (0-3): bytes written or needed.
QUIB_EXPORT uint32_t QbImeReadCandidateList(QbImeClient* client, uint32_t index, void* buffer, uint32_t size);
// The guide line's text: bytes written or needed.
QUIB_EXPORT uint32_t QbImeReadGuideLine(QbImeClient* client, uint16_t* buffer, uint32_t size);
QUIB_EXPORT int QbImeReadStatus(QbImeClient* client, QbImeStatus* status);
// The engine's line of the modes (input kind, character type, conversion
// mode, romaji or kana input) as its last answer left it, for a host that
// has no status window to show them: bytes written or needed.
QUIB_EXPORT uint32_t QbImeReadModeText(QbImeClient* client, uint16_t* buffer, uint32_t size);
// Takes the messages dispatched since the last call, oldest first: copies
// at most `capacity` and answers how many there were.
QUIB_EXPORT uint32_t QbImeTakeMessages(QbImeClient* client, QbImeMessage* messages, uint32_t capacity);
// The client's input context, for the calls an application makes of the
// input method directly (escapes, notices, menus, word registration).
QUIB_EXPORT void* QbImeContext(QbImeClient* client);
// Feeds the queued synthetic keys to the focused client, then runs the
// window layer for at most timeoutMs (timers, posted messages, painting):
// the messages the layer dispatched, -1 when its display went away.
QUIB_EXPORT int QbImePump(int timeoutMs);

#endif  // QUIB_SHELL_IME_SYSTEM_H
