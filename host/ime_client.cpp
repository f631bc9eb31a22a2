/*
 * Plays the application for the input method in the loaded core library. Open looks up the
 * library's exports by name and obtains the client handle, which the other methods pass back with
 * their calls; it must succeed before keys are fed or state is read, since those methods use the
 * required exports without a test. Feeding a key or changing the open state also runs the work
 * that is due, so a following read sees its effect. Reads mostly ask for a size first and then
 * fill a buffer of that size. Exports of the window layer are optional and tested where they are
 * used. The free functions turn menu items and messages into text for reports.
 */
#include "host/ime_client.h"

#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "host/keys_report.h"
#include "platform/imm.h"

namespace quibhost {

namespace {

// The keys of the keyboard the modifiers are.
constexpr uint32_t kShiftKey = 0x10;
constexpr uint32_t kControlKey = 0x11;

// Reads four bytes in the machine's own byte order; memcpy is used because the offset need not be
// aligned. A word that does not lie wholly inside the bytes reads as 0, which callers take as
// empty or missing.
uint32_t Word(const std::vector<unsigned char>& bytes, size_t at) {
  if (at + 4 > bytes.size()) return 0;
  uint32_t w;
  std::memcpy(&w, bytes.data() + at, 4);
  return w;
}

// Fn is deduced from the slot, so the symbol is cast to the very type the slot declares. The cast
// checks nothing: the declared signature has to match the library's.
template <typename Fn>
void Bind(Host& host, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(host.CoreSymbol(name));
}

}  // namespace

// Keeps a reference, so the host must outlive the client. Nothing is bound until Open.
ImeClient::ImeClient(Host& host) : host_(host) {}

ImeClient::~ImeClient() { Close(); }

bool ImeClient::Open(const std::string& userFolder, const std::string& userDictionary,
                     const std::vector<std::string>& systemDictionaries, const std::string& predictionDictionary,
                     const std::vector<QbImeOption>& options, std::string* error) {
  ImeSystemExports& e = exports_;
  Bind(host_, "QbImeOpenClient", e.OpenClient);
  Bind(host_, "QbImeCloseClient", e.CloseClient);
  Bind(host_, "QbImeFocus", e.Focus);
  Bind(host_, "QbImeSetOpen", e.SetOpen);
  Bind(host_, "QbImeFeedKey", e.FeedKey);
  Bind(host_, "QbImeFeedCharacter", e.FeedCharacter);
  Bind(host_, "QbImeSetWindow", e.SetWindow);
  Bind(host_, "QbImeSetCaret", e.SetCaret);
  Bind(host_, "QbImeSetDocument", e.SetDocument);
  Bind(host_, "QbImeReadString", e.ReadString);
  Bind(host_, "QbImeReadCandidateList", e.ReadCandidateList);
  Bind(host_, "QbImeReadGuideLine", e.ReadGuideLine);
  Bind(host_, "QbImeReadStatus", e.ReadStatus);
  Bind(host_, "QbImeReadModeText", e.ReadModeText);
  Bind(host_, "QbImeTakeMessages", e.TakeMessages);
  Bind(host_, "QbImeContext", e.Context);
  Bind(host_, "QbImePump", e.Pump);
  // This export and the four after it are left out of the check below: a library without them
  // still opens, and the methods that need them report failure instead.
  Bind(host_, "QuibWindowDescriptor", e.WindowDescriptor);
  Bind(host_, "QuibWindowSnapshot", e.WindowSnapshot);
  Bind(host_, "QuibWindowSnapshotWhileWaiting", e.WindowSnapshotWhileWaiting);
  Bind(host_, "QuibWindowKeysWhileWaiting", e.WindowKeysWhileWaiting);
  Bind(host_, "NotifyIME", e.Notify);
  // An export that other methods call without a null test has to be in this list.
  if (!e.OpenClient || !e.CloseClient || !e.Focus || !e.SetOpen || !e.FeedKey || !e.FeedCharacter || !e.SetWindow ||
      !e.SetCaret || !e.SetDocument || !e.ReadString || !e.ReadCandidateList || !e.ReadGuideLine || !e.ReadStatus ||
      !e.ReadModeText || !e.TakeMessages || !e.Context || !e.Pump) {
    *error = "the core library has no system side";
    return false;
  }
  // The pointers borrow the callers' strings, which stay alive until Open returns.
  std::vector<const char*> systems;
  for (const std::string& path : systemDictionaries) systems.push_back(path.c_str());
  // The product folder is the configured dictionary folder, without its
  // last separator.
  const char* configured = host_.config().Get("ModulePath", "SystemdicDir");
  // All trailing separators go, but a lone "/" stays: "/dic//" becomes "/dic". A missing setting
  // becomes an empty string here and a null pointer below.
  std::string product = configured != nullptr ? configured : "";
  while (product.size() > 1 && product.back() == '/') product.pop_back();
  // Empty paths are handed over as null, so the library is told "not given" in one way. The fields
  // are filled by position and must keep the order of the structure.
  QbImeInstallation installation{host_.FileManager(), product.empty() ? nullptr : product.c_str(),
                                 userFolder.empty() ? nullptr : userFolder.c_str(),
                                 userDictionary.empty() ? nullptr : userDictionary.c_str(),
                                 static_cast<uint32_t>(systems.size()), systems.data(),
                                 predictionDictionary.empty() ? nullptr : predictionDictionary.c_str(),
                                 static_cast<uint32_t>(options.size()), options.data()};
  client_ = e.OpenClient(&installation);
  if (client_ == nullptr) {
    *error = "the input method did not start (attach or input context failed)";
    return false;
  }
  return true;
}

// Clearing the handle makes a second call harmless, so an explicit Close may be followed by the
// one in the destructor.
void ImeClient::Close() {
  if (client_ != nullptr) exports_.CloseClient(client_);
  client_ = nullptr;
}

// Works in two stages. The first loop runs what is already due without waiting and does not look
// at the deadline; the second waits for later work until the time is up. With ms = 0 the deadline
// has passed by then, so only the first stage runs.
void ImeClient::Settle(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // What is due runs at once; then wait for timers the key started.
  while (exports_.Pump(0) > 0) {
  }
  while (std::chrono::steady_clock::now() < end) {
    // Waits in steps of at most 5 ms so that the deadline is looked at often. A negative answer
    // means the display is gone, and going on would only spin.
    if (exports_.Pump(5) < 0) break;
  }
}

bool ImeClient::Type(const WindowsKey& key) {
  // A press without a virtual key carries a character that is fed directly, with no key down or up
  // and no modifiers.
  if (key.vk == 0) {
    const bool taken = exports_.FeedCharacter(client_, key.character) != 0;
    Settle(0);
    return taken;
  }
  // Modifiers go down before the key and come up after it in reverse order; the last argument is 0
  // for down and 1 for up. Ctrl+Shift+A gives Control, Shift and A down, then A, Shift and Control
  // up. The answer comes from the key's own press, not from its release or the modifiers.
  if (key.control) exports_.FeedKey(client_, kControlKey, 0);
  if (key.shift) exports_.FeedKey(client_, kShiftKey, 0);
  const bool taken = exports_.FeedKey(client_, key.vk, 0) != 0;
  exports_.FeedKey(client_, key.vk, 1);
  if (key.shift) exports_.FeedKey(client_, kShiftKey, 1);
  if (key.control) exports_.FeedKey(client_, kControlKey, 1);
  Settle(0);
  return taken;
}

void ImeClient::SetOpen(bool open) {
  exports_.SetOpen(client_, open ? 1 : 0);
  Settle(0);
}

void ImeClient::SetDocument(const std::u16string& text, int cursor) {
  // The length is counted in 16-bit units, not bytes.
  exports_.SetDocument(client_, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()),
                       cursor);
}

bool ImeClient::SetWindow(int left, int top, int right, int bottom) {
  return exports_.SetWindow(client_, left, top, right, bottom) == 1;
}

void ImeClient::SetCaret(int left, int top, int right, int bottom) {
  exports_.SetCaret(client_, left, top, right, bottom);
}

std::vector<QbImeMessage> ImeClient::TakeMessages() {
  // Room for far more than a key causes; any beyond it are dropped.
  std::vector<QbImeMessage> messages(1024);
  const uint32_t n = exports_.TakeMessages(client_, messages.data(), static_cast<uint32_t>(messages.size()));
  // The limit keeps a count larger than the buffer from growing the list with blank messages.
  messages.resize(std::min<size_t>(n, messages.size()));
  return messages;
}

ImeComposition ImeClient::Composition() {
  ImeComposition c;
  // Reads one part of the composition: the first call, without a buffer, gives the size in bytes
  // and the second fills it. Zero or a negative answer gives no bytes, and the result shrinks to
  // what the second call delivered.
  auto bytes = [&](uint32_t index) {
    std::vector<unsigned char> out;
    const int32_t size = exports_.ReadString(client_, index, nullptr, 0);
    if (size <= 0) return out;
    out.resize(static_cast<size_t>(size));
    const int32_t got = exports_.ReadString(client_, index, out.data(), static_cast<uint32_t>(size));
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return out;
  };
  // The same bytes as 16-bit text, so 6 bytes make 3 units.
  auto text = [&](uint32_t index) {
    const std::vector<unsigned char> b = bytes(index);
    std::u16string s(b.size() / 2, u'\0');
    if (!s.empty()) std::memcpy(&s[0], b.data(), s.size() * 2);
    return s;
  };
  c.text = text(GCS_COMPSTR);
  c.reading = text(GCS_COMPREADSTR);
  c.result = text(GCS_RESULTSTR);
  c.attributes = bytes(GCS_COMPATTR);
  const std::vector<unsigned char> clauses = bytes(GCS_COMPCLAUSE);
  // Clause data is a run of 4-byte offsets: 12 bytes holding 0, 2 and 5 describe two clauses,
  // units 0 to 1 and 2 to 4.
  for (size_t at = 0; at + 4 <= clauses.size(); at += 4) c.clauses.push_back(Word(clauses, at));
  // For the cursor the return value is the position itself, not a size, so one call without a
  // buffer is enough.
  c.cursor = exports_.ReadString(client_, GCS_CURSORPOS, nullptr, 0);
  return c;
}

std::vector<ImeCandidateList> ImeClient::CandidateLists() {
  std::vector<ImeCandidateList> lists;
  for (uint32_t index = 0; index < 4; ++index) {
    const uint32_t size = exports_.ReadCandidateList(client_, index, nullptr, 0);
    // The fixed head of a list takes 24 bytes, with the table of text offsets behind it. Anything
    // shorter cannot hold the fields read below.
    if (size < 24) continue;
    std::vector<unsigned char> b(size);
    if (exports_.ReadCandidateList(client_, index, b.data(), size) == 0) continue;
    ImeCandidateList l;
    l.index = index;
    l.count = Word(b, 8);
    l.selection = Word(b, 12);
    l.pageStart = Word(b, 16);
    l.pageSize = Word(b, 20);
    // A list without candidates is not open.
    if (l.count == 0) continue;
    // Takes the visible page, cut at the end of the list: with 12 candidates, a page start of 9
    // and a page size of 9, entries 9 to 11 are read.
    for (uint32_t i = l.pageStart; i < l.count && i < l.pageStart + l.pageSize; ++i) {
      // Offsets count from the start of the block; that of entry 9 stands at byte 24 + 4 * 9 = 60.
      const uint32_t offset = Word(b, 24 + 4 * static_cast<size_t>(i));
      std::u16string s;
      // The text runs to its terminator or the end of the block, whichever comes first. A zero or
      // outlying offset gives an empty text, which is still added so that later candidates keep
      // their place on the page.
      for (size_t at = offset; offset != 0 && at + 2 <= b.size(); at += 2) {
        char16_t u;
        std::memcpy(&u, b.data() + at, 2);
        if (u == 0) break;
        s += u;
      }
      l.page.push_back(s);
    }
    lists.push_back(l);
  }
  return lists;
}

std::u16string ImeClient::GuideLine() {
  const uint32_t size = exports_.ReadGuideLine(client_, nullptr, 0);
  if (size < 2) return {};
  // The size is in bytes, hence the halving. Terminators at the end are stripped afterwards, so it
  // does not matter whether the size counts one.
  std::u16string s(size / 2, u'\0');
  exports_.ReadGuideLine(client_, reinterpret_cast<uint16_t*>(&s[0]), size);
  while (!s.empty() && s.back() == 0) s.pop_back();
  return s;
}

QbImeStatus ImeClient::Status() {
  // Zeroed first, so fields the library does not write read as 0.
  QbImeStatus s{};
  exports_.ReadStatus(client_, &s);
  return s;
}

std::u16string ImeClient::ModeText() {
  const uint32_t size = exports_.ReadModeText(client_, nullptr, 0);
  std::u16string s(size / 2, u'\0');
  // The second call has to report the size of the first; otherwise the text is dropped rather than
  // returned in part. The empty test comes first so that no call is made without room for a unit.
  if (s.empty() || exports_.ReadModeText(client_, reinterpret_cast<uint16_t*>(&s[0]), size) != size) return {};
  return s;
}

int ImeClient::Pump(int ms) { return exports_.Pump(ms); }

int ImeClient::WindowDescriptor() { return exports_.WindowDescriptor != nullptr ? exports_.WindowDescriptor() : -1; }

bool ImeClient::Snapshot(const std::string& path, std::string* why) {
  std::string ignored;
  // With a local string standing in, the failure paths below can write the reason without testing
  // for null.
  if (why == nullptr) why = &ignored;
  if (exports_.WindowSnapshot == nullptr) {
    *why = "the library takes no pictures";
    return false;
  }
  // Only a picture file is replaced: a device, a folder or a pipe of that
  // name is no place for one (and renaming over it would remove it).
  struct stat st;
  // lstat looks at the name itself, so a symbolic link is refused even when it leads to a picture.
  // A name that does not exist yet passes.
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return false;
  }
  const size_t slash = path.rfind('/');
  // "a.png" gives ".", "/a.png" gives "/" and "/tmp/a.png" gives "/tmp".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *why = "there is no folder " + folder;
    return false;
  }
  // Written beside the file and renamed over it, so that a reader never
  // sees a picture half written.
  const std::string part = path + ".part";
  if (exports_.WindowSnapshot(part.c_str()) != 1) {
    std::remove(part.c_str());
    *why = "the picture could not be written";
    return false;
  }
  // The reason is taken from errno before the partial file is removed, because remove may change
  // errno.
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    *why = strerror(errno);
    std::remove(part.c_str());
    return false;
  }
  return true;
}

bool ImeClient::SnapshotWhileWaiting(const std::string& path) {
  return exports_.WindowSnapshotWhileWaiting != nullptr && exports_.WindowSnapshotWhileWaiting(path.c_str()) == 1;
}

namespace {

// The character a menu reads from a key (its mnemonics are letters and
// digits); 0 for the others.
unsigned CharacterOfKey(const WindowsKey& key) {
  if (key.vk == 0) return key.character;
  if (key.control) return 0;
  // The codes of the letter keys equal the capital letters, so without Shift the code is turned
  // into the small letter: 'K' becomes 'k'.
  if (key.vk >= 'A' && key.vk <= 'Z') return key.shift ? key.vk : key.vk - 'A' + 'a';
  // A digit key with Shift types a symbol, so it gives no digit.
  if (key.vk >= '0' && key.vk <= '9' && !key.shift) return key.vk;
  return 0;
}

}  // namespace

bool ImeClient::KeysWhileWaiting(MenuKeySource next) {
  if (exports_.WindowKeysWhileWaiting == nullptr) return false;
  // Stored in the object because the library asks for keys later, long after this call has
  // returned. An empty source withdraws the callback.
  menuKeys_ = std::move(next);
  if (!menuKeys_) return exports_.WindowKeysWhileWaiting(nullptr, nullptr) == 1;
  // Without captures the lambda converts to a plain function pointer; the object comes back
  // through data. That is why it must stay at its address while the source is set. The outputs are
  // written just for a positive answer.
  auto ask = [](void* data, unsigned* virtualKey, unsigned* character) {
    WindowsKey key;
    const int got = static_cast<ImeClient*>(data)->menuKeys_(&key);
    if (got > 0) {
      *virtualKey = key.vk;
      *character = CharacterOfKey(key);
    }
    return got;
  };
  return exports_.WindowKeysWhileWaiting(ask, this) == 1;
}

bool ImeClient::MenuItems(std::vector<ImeMenuItem>* items) {
  items->clear();
  using MenuQuery = DWORD (*)(void*, DWORD, DWORD, tagIMEMENUITEMINFOW*, tagIMEMENUITEMINFOW*, DWORD);
  const auto query =
      reinterpret_cast<MenuQuery>(host_.CoreSymbol("ImeGetImeMenuItems"));
  if (query == nullptr) return false;
  void* context = Context();
  // Without a buffer the query answers how many items there are. An empty menu counts as success
  // with an empty list.
  const DWORD count = query(context, IGIMIF_RIGHTMENU, 0xFFFFFFFF, nullptr, nullptr, 0);
  if (count == 0) return true;
  std::vector<tagIMEMENUITEMINFOW> listed(count);
  // The buffer's size is passed in bytes, while the answer counts items.
  const DWORD got = query(context, IGIMIF_RIGHTMENU, 0xFFFFFFFF, nullptr, listed.data(),
                          static_cast<DWORD>(listed.size() * sizeof listed[0]));
  // Bounded by both counts, as the menu may differ between the two queries.
  for (DWORD i = 0; i < got && i < count; ++i) {
    const tagIMEMENUITEMINFOW& m = listed[i];
    ImeMenuItem item{m.fType, m.fState, m.wID, {}};
    // The text field holds 80 units, and a text that fills it may have no terminator.
    for (size_t k = 0; k < 80 && m.szString[k] != 0; ++k) item.text += m.szString[k];
    items->push_back(item);
  }
  return true;
}

bool IsMenuSeparator(const ImeMenuItem& item) { return (item.type & IMFT_SEPARATOR) != 0; }

std::string MenuItemLine(const ImeMenuItem& item) {
  // A tab parts an item's text from its key, as a menu draws them.
  std::u16string text = item.text;
  const size_t tab = text.find(u'\t');
  if (tab != std::u16string::npos) text.replace(tab, 1, u"  ");
  std::string line = std::to_string(item.id) + " " + Shown(reinterpret_cast<const WCHAR*>(text.c_str()), text.size());
  // The marks are independent, so an item can carry several, in this order.
  if ((item.state & IMFS_GRAYED) != 0) line += " (greyed)";
  if ((item.state & IMFS_CHECKED) != 0) line += " (checked)";
  if ((item.type & IMFT_SUBMENU) != 0) line += " (submenu)";
  return line;
}

bool ImeClient::ChooseMenuItem(unsigned id) {
  // Needs both the optional notice export and an open client, because Context passes the client
  // on.
  if (exports_.Notify == nullptr || client_ == nullptr) return false;
  const bool taken = exports_.Notify(Context(), NI_IMEMENUSELECTED, id, 0) != 0;
  // Runs only work that is already due; what falls due later needs further Pump or Settle calls.
  Settle(0);
  return taken;
}

void* ImeClient::Context() { return exports_.Context(client_); }

std::string MessageName(const QbImeMessage& m) {
  struct Named {
    uint32_t message;
    const char* name;
  };
  static const Named kNames[] = {
      {0x0100, "WM_KEYDOWN"},          {0x0101, "WM_KEYUP"},
      {0x0102, "WM_CHAR"},             {0x010D, "WM_IME_STARTCOMPOSITION"},
      {0x010E, "WM_IME_ENDCOMPOSITION"}, {0x010F, "WM_IME_COMPOSITION"},
      {0x0281, "WM_IME_SETCONTEXT"},   {0x0282, "WM_IME_NOTIFY"},
      {0x0283, "WM_IME_CONTROL"},      {0x0284, "WM_IME_COMPOSITIONFULL"},
      {0x0285, "WM_IME_SELECT"},       {0x0286, "WM_IME_CHAR"},
      {0x0288, "WM_IME_REQUEST"},      {0x0290, "WM_IME_KEYDOWN"},
      {0x0291, "WM_IME_KEYUP"},
  };
  std::string name;
  for (const Named& n : kNames) {
    if (n.message == m.message) name = n.name;
  }
  char buffer[96];
  if (name.empty()) {
    // Numbers from 0xC000 up are the range Windows gives to messages registered by name, so their
    // value has no fixed name. 0xC012 becomes "registered 0xC012" and 0x0400 just "0x0400".
    std::snprintf(buffer, sizeof buffer, "%s0x%04X", m.message >= 0xC000 ? "registered " : "", m.message);
    name = buffer;
  }
  // The buffer can be used again because name already holds its own copy.
  std::snprintf(buffer, sizeof buffer, "(0x%llX, 0x%llX)", static_cast<unsigned long long>(m.wParam),
                static_cast<unsigned long long>(m.lParam));
  return name + buffer;
}

}  // namespace quibhost
