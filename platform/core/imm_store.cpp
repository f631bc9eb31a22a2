// The input-context store of the Win32 emulation: what the Windows
// input-method manager keeps for an input method. A context is a handle of
// the store (an index and a generation, never a pointer): a destroyed
// context's handle locks to null, and a context record is never freed
// while the process runs, so a pointer an old lock handed out never
// reaches freed memory. The five sub-blocks are movable memory blocks of
// the layer, with its handles and lock counts.
//
// The store calls the input method only through the entry table handed in
// with ImmSetImeEntries, and never while it holds its own lock.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/imm.h"
#include "platform/win_api.h"
#include "platform/winnls.h"

namespace {

struct ContextRecord {
  INPUTCONTEXT ic;
  DWORD lockCount;
  DWORD generation;
  bool used;
};

// Process-wide, as the manager's contexts are one table for the process;
// the mutex guards the table, the association map and the entry table.
struct Store {
  std::mutex mutex;
  std::vector<std::unique_ptr<ContextRecord>> records;
  std::vector<size_t> freeSlots;
  std::map<HWND, HIMC> associations;
  ImeEntryTable entries{};
  IMEESCAPEPROC escape = nullptr;
};

Store& TheStore() {
  static Store* store = new Store();
  return *store;
}

// A handle carries the slot (low 24 bits, from 1) and the generation.
constexpr uintptr_t kSlotWidth = 24;
constexpr uintptr_t kSlotMask = (uintptr_t{1} << kSlotWidth) - 1;
constexpr uintptr_t kHandleTag = uintptr_t{0x51} << 48;  // no address of this process

HIMC MakeHandle(size_t slot, DWORD generation) {
  return reinterpret_cast<HIMC>(kHandleTag | (static_cast<uintptr_t>(generation) << kSlotWidth) |
                                (slot + 1));
}

// The record of a live handle; null for a stale or foreign one. Called
// under the store's lock.
ContextRecord* Find(Store& store, HIMC imc) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(imc);
  if ((value & (uintptr_t{0xFFFF} << 48)) != kHandleTag) return nullptr;
  const uintptr_t slot = value & kSlotMask;
  if (slot == 0 || slot > store.records.size()) return nullptr;
  ContextRecord* record = store.records[slot - 1].get();
  const DWORD generation = static_cast<DWORD>((value & ~(uintptr_t{0xFFFF} << 48)) >> kSlotWidth);
  if (!record->used || record->generation != generation) return nullptr;
  return record;
}

HIMCC NewBlock(DWORD size) { return GlobalAlloc(GHND, size < sizeof(DWORD) ? sizeof(DWORD) : size); }

// A new sub-block whose first word holds its size (the standard records).
HIMCC NewSizedBlock(DWORD size) {
  HIMCC block = NewBlock(size);
  if (auto* words = static_cast<DWORD*>(GlobalLock(block))) {
    words[0] = size;
    GlobalUnlock(block);
  }
  return block;
}

ImeEntryTable Entries() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.entries;
}

bool UnicodeIme() {
  const ImeEntryTable entries = Entries();
  return entries.pfnProperties != nullptr && (entries.pfnProperties() & IME_PROP_UNICODE) != 0;
}

void NotifyIme(HIMC imc, DWORD index, DWORD value) {
  const ImeEntryTable entries = Entries();
  if (entries.pfnNotifyIME != nullptr) entries.pfnNotifyIME(imc, NI_CONTEXTUPDATED, index, value);
}

// A locked context and one of its sub-blocks, unlocked on leaving.
class LockedPart {
 public:
  LockedPart(HIMC imc, HIMCC INPUTCONTEXT::*part) : m_imc(imc) {
    m_ic = ImmLockIMC(imc);
    if (m_ic == nullptr) return;
    m_block = m_ic->*part;
    m_data = static_cast<BYTE*>(ImmLockIMCC(m_block));
    m_size = m_data != nullptr ? ImmGetIMCCSize(m_block) : 0;
  }
  ~LockedPart() {
    if (m_data != nullptr) ImmUnlockIMCC(m_block);
    if (m_ic != nullptr) ImmUnlockIMC(m_imc);
  }
  LockedPart(const LockedPart&) = delete;
  LockedPart& operator=(const LockedPart&) = delete;

  const BYTE* data() const { return m_data; }
  DWORD size() const { return m_size; }
  // A word of the block, 0 past its end.
  DWORD Word(DWORD offset) const {
    DWORD value = 0;
    if (m_data != nullptr && offset <= m_size && m_size - offset >= sizeof value) {
      std::memcpy(&value, m_data + offset, sizeof value);
    }
    return value;
  }
  // Whether [offset, offset + bytes) lies inside the block.
  bool Holds(DWORD offset, DWORD bytes) const {
    return m_data != nullptr && offset <= m_size && bytes <= m_size - offset;
  }

 private:
  HIMC m_imc;
  LPINPUTCONTEXT m_ic = nullptr;
  HIMCC m_block = nullptr;
  BYTE* m_data = nullptr;
  DWORD m_size = 0;
};

// A Shift-JIS lead byte.
bool LeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The character index of every byte offset of an 8-bit text (and of its end).
std::vector<DWORD> CharIndexes(const BYTE* text, DWORD bytes) {
  std::vector<DWORD> index(bytes + 1, 0);
  DWORD chars = 0;
  for (DWORD i = 0; i < bytes;) {
    const DWORD width = LeadByte(text[i]) && i + 1 < bytes ? 2 : 1;
    for (DWORD k = 0; k < width; ++k) index[i + k] = chars;
    i += width;
    ++chars;
  }
  index[bytes] = chars;
  return index;
}

std::vector<WCHAR> Widen(const BYTE* text, DWORD bytes) {
  std::vector<WCHAR> wide;
  if (bytes == 0) return wide;
  const int n = MultiByteToWideChar(932, 0, reinterpret_cast<const char*>(text),
                                    static_cast<int>(bytes), nullptr, 0);
  if (n <= 0) return wide;
  wide.resize(static_cast<size_t>(n));
  MultiByteToWideChar(932, 0, reinterpret_cast<const char*>(text), static_cast<int>(bytes),
                      wide.data(), n);
  return wide;
}

// Copies an answer of `bytes` bytes: its size when the buffer length is 0,
// else as many whole units as fit.
LONG Answer(const void* source, DWORD bytes, DWORD unit, void* buffer, DWORD bufferLength) {
  if (bufferLength == 0 || buffer == nullptr) return static_cast<LONG>(bytes);
  DWORD n = bytes < bufferLength ? bytes : bufferLength;
  n -= n % unit;
  if (n != 0) std::memcpy(buffer, source, n);
  return static_cast<LONG>(n);
}

struct CompPart {
  DWORD lengthField;  // offset of the length word in the record
  DWORD offsetField;
  enum Kind { kText, kAttr, kClause } kind;
  DWORD textLengthField;  // the text this part describes (for 8-bit conversions)
  DWORD textOffsetField;
};

bool PartOf(DWORD index, CompPart* part) {
  using C = COMPOSITIONSTRING;
  switch (index) {
    case GCS_COMPREADSTR:
      *part = {offsetof(C, dwCompReadStrLen), offsetof(C, dwCompReadStrOffset), CompPart::kText,
               offsetof(C, dwCompReadStrLen), offsetof(C, dwCompReadStrOffset)};
      return true;
    case GCS_COMPREADATTR:
      *part = {offsetof(C, dwCompReadAttrLen), offsetof(C, dwCompReadAttrOffset), CompPart::kAttr,
               offsetof(C, dwCompReadStrLen), offsetof(C, dwCompReadStrOffset)};
      return true;
    case GCS_COMPREADCLAUSE:
      *part = {offsetof(C, dwCompReadClauseLen), offsetof(C, dwCompReadClauseOffset),
               CompPart::kClause, offsetof(C, dwCompReadStrLen), offsetof(C, dwCompReadStrOffset)};
      return true;
    case GCS_COMPSTR:
      *part = {offsetof(C, dwCompStrLen), offsetof(C, dwCompStrOffset), CompPart::kText,
               offsetof(C, dwCompStrLen), offsetof(C, dwCompStrOffset)};
      return true;
    case GCS_COMPATTR:
      *part = {offsetof(C, dwCompAttrLen), offsetof(C, dwCompAttrOffset), CompPart::kAttr,
               offsetof(C, dwCompStrLen), offsetof(C, dwCompStrOffset)};
      return true;
    case GCS_COMPCLAUSE:
      *part = {offsetof(C, dwCompClauseLen), offsetof(C, dwCompClauseOffset), CompPart::kClause,
               offsetof(C, dwCompStrLen), offsetof(C, dwCompStrOffset)};
      return true;
    case GCS_RESULTREADSTR:
      *part = {offsetof(C, dwResultReadStrLen), offsetof(C, dwResultReadStrOffset),
               CompPart::kText, offsetof(C, dwResultReadStrLen),
               offsetof(C, dwResultReadStrOffset)};
      return true;
    case GCS_RESULTREADCLAUSE:
      *part = {offsetof(C, dwResultReadClauseLen), offsetof(C, dwResultReadClauseOffset),
               CompPart::kClause, offsetof(C, dwResultReadStrLen),
               offsetof(C, dwResultReadStrOffset)};
      return true;
    case GCS_RESULTSTR:
      *part = {offsetof(C, dwResultStrLen), offsetof(C, dwResultStrOffset), CompPart::kText,
               offsetof(C, dwResultStrLen), offsetof(C, dwResultStrOffset)};
      return true;
    case GCS_RESULTCLAUSE:
      *part = {offsetof(C, dwResultClauseLen), offsetof(C, dwResultClauseOffset),
               CompPart::kClause, offsetof(C, dwResultStrLen), offsetof(C, dwResultStrOffset)};
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" void ImmSetImeEntries(const ImeEntryTable* table) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.entries = table != nullptr ? *table : ImeEntryTable{};
}

extern "C" void ImmSetImeEscape(IMEESCAPEPROC escape) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.escape = escape;
}

extern "C" HIMC ImmCreateContext() {
  const ImeEntryTable entries = Entries();
  HIMCC blocks[5] = {NewSizedBlock(sizeof(COMPOSITIONSTRING)), NewSizedBlock(sizeof(CANDIDATEINFO)),
                     NewSizedBlock(sizeof(GUIDELINE)), NewBlock(entries.dwPrivateDataSize),
                     NewBlock(sizeof(TRANSMSG))};
  for (HIMCC block : blocks) {
    if (block == nullptr) {
      for (HIMCC other : blocks) GlobalFree(other);
      return nullptr;
    }
  }
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  size_t slot;
  if (!store.freeSlots.empty()) {
    slot = store.freeSlots.back();
    store.freeSlots.pop_back();
  } else {
    if (store.records.size() >= kSlotMask) {
      for (HIMCC block : blocks) GlobalFree(block);
      return nullptr;
    }
    store.records.push_back(std::make_unique<ContextRecord>());
    slot = store.records.size() - 1;
  }
  ContextRecord& record = *store.records[slot];
  std::memset(&record.ic, 0, sizeof record.ic);
  // A new context starts in the mode of a Japanese layout's context
  // (hiragana, full width, romaji input, predictive phrases); the input
  // method takes it when it first initialises the context.
  record.ic.fdwConversion = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN;
  record.ic.fdwSentence = IME_SMODE_PHRASEPREDICT;
  record.ic.hCompStr = blocks[0];
  record.ic.hCandInfo = blocks[1];
  record.ic.hGuideLine = blocks[2];
  record.ic.hPrivate = blocks[3];
  record.ic.hMsgBuf = blocks[4];
  record.lockCount = 0;
  record.used = true;
  return MakeHandle(slot, record.generation);
}

extern "C" BOOL ImmDestroyContext(HIMC imc) {
  HIMCC blocks[5];
  {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    ContextRecord* record = Find(store, imc);
    if (record == nullptr) return 0;
    blocks[0] = record->ic.hCompStr;
    blocks[1] = record->ic.hCandInfo;
    blocks[2] = record->ic.hGuideLine;
    blocks[3] = record->ic.hPrivate;
    blocks[4] = record->ic.hMsgBuf;
    std::memset(&record->ic, 0, sizeof record->ic);
    record->used = false;
    record->lockCount = 0;
    ++record->generation;
    for (auto it = store.associations.begin(); it != store.associations.end();) {
      it = it->second == imc ? store.associations.erase(it) : std::next(it);
    }
    store.freeSlots.push_back(static_cast<size_t>(
        (reinterpret_cast<uintptr_t>(imc) & kSlotMask) - 1));
  }
  for (HIMCC block : blocks) GlobalFree(block);
  return 1;
}

extern "C" LPINPUTCONTEXT ImmLockIMC(HIMC imc) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  ContextRecord* record = Find(store, imc);
  if (record == nullptr) return nullptr;
  ++record->lockCount;
  return &record->ic;
}

extern "C" BOOL ImmUnlockIMC(HIMC imc) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  ContextRecord* record = Find(store, imc);
  if (record == nullptr || record->lockCount == 0) return 0;
  --record->lockCount;
  return 1;
}

extern "C" LPVOID ImmLockIMCC(HIMCC imcc) { return imcc != nullptr ? GlobalLock(imcc) : nullptr; }
extern "C" BOOL ImmUnlockIMCC(HIMCC imcc) { return imcc != nullptr ? GlobalUnlock(imcc) : 0; }
extern "C" DWORD ImmGetIMCCSize(HIMCC imcc) {
  return imcc != nullptr ? static_cast<DWORD>(GlobalSize(imcc)) : 0;
}
extern "C" DWORD ImmGetIMCCLockCount(HIMCC imcc) {
  return imcc != nullptr ? GlobalFlags(imcc) & 0xFF : 0;
}
extern "C" HIMCC ImmCreateIMCC(DWORD size) { return NewBlock(size); }
extern "C" HIMCC ImmDestroyIMCC(HIMCC imcc) { return imcc != nullptr ? GlobalFree(imcc) : nullptr; }

// The block keeps its handle and its first bytes; it may move, so a caller
// locks it again for the new address.
extern "C" HIMCC ImmReSizeIMCC(HIMCC imcc, DWORD size) {
  if (imcc == nullptr) return nullptr;
  return GlobalReAlloc(imcc, size < sizeof(DWORD) ? sizeof(DWORD) : size, GHND);
}

extern "C" HIMC ImmGetContext(HWND hWnd) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  auto it = store.associations.find(hWnd);
  if (it == store.associations.end() || Find(store, it->second) == nullptr) return nullptr;
  return it->second;
}

extern "C" BOOL ImmReleaseContext(HWND, HIMC) { return 1; }

// Binds a context to a window (null unbinds); the context's window becomes
// that window. Answers the context bound before.
extern "C" HIMC ImmAssociateContext(HWND hWnd, HIMC imc) {
  if (hWnd == nullptr) return nullptr;
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  HIMC previous = nullptr;
  auto it = store.associations.find(hWnd);
  if (it != store.associations.end()) {
    if (Find(store, it->second) != nullptr) previous = it->second;
    store.associations.erase(it);
  }
  if (ContextRecord* record = Find(store, imc)) {
    store.associations[hWnd] = imc;
    record->ic.hWnd = hWnd;
  }
  return previous;
}

extern "C" BOOL ImmGetOpenStatus(HIMC imc) {
  LPINPUTCONTEXT ic = ImmLockIMC(imc);
  if (ic == nullptr) return 0;
  const BOOL open = ic->fOpen ? 1 : 0;
  ImmUnlockIMC(imc);
  return open;
}

extern "C" BOOL ImmSetOpenStatus(HIMC imc, BOOL open) {
  LPINPUTCONTEXT ic = ImmLockIMC(imc);
  if (ic == nullptr) return 0;
  const bool changed = (ic->fOpen != 0) != (open != 0);
  ic->fOpen = open ? 1 : 0;
  HWND window = ic->hWnd;
  ImmUnlockIMC(imc);
  if (changed) {
    NotifyIme(imc, 0, IMC_SETOPENSTATUS);
    if (window != nullptr) SendMessageA(window, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
  }
  return 1;
}

extern "C" BOOL ImmGetConversionStatus(HIMC imc, LPDWORD conversion, LPDWORD sentence) {
  LPINPUTCONTEXT ic = ImmLockIMC(imc);
  if (ic == nullptr) return 0;
  if (conversion != nullptr) *conversion = ic->fdwConversion;
  if (sentence != nullptr) *sentence = ic->fdwSentence;
  ImmUnlockIMC(imc);
  return 1;
}

extern "C" BOOL ImmSetConversionStatus(HIMC imc, DWORD conversion, DWORD sentence) {
  LPINPUTCONTEXT ic = ImmLockIMC(imc);
  if (ic == nullptr) return 0;
  const DWORD oldConversion = ic->fdwConversion;
  const DWORD oldSentence = ic->fdwSentence;
  ic->fdwConversion = conversion;
  ic->fdwSentence = sentence;
  HWND window = ic->hWnd;
  ImmUnlockIMC(imc);
  if (conversion != oldConversion) {
    NotifyIme(imc, oldConversion, IMC_SETCONVERSIONMODE);
    if (window != nullptr) SendMessageA(window, WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0);
  }
  if (sentence != oldSentence) {
    NotifyIme(imc, oldSentence, IMC_SETSENTENCEMODE);
    if (window != nullptr) SendMessageA(window, WM_IME_NOTIFY, IMN_SETSENTENCEMODE, 0);
  }
  return 1;
}

// Sends the message buffer's messages to the context's window in order,
// then empties the buffer. The messages are copied first: a window
// procedure may use the context meanwhile.
extern "C" BOOL ImmGenerateMessage(HIMC imc) {
  std::vector<TRANSMSG> messages;
  HWND window = nullptr;
  {
    LockedPart buffer(imc, &INPUTCONTEXT::hMsgBuf);
    LPINPUTCONTEXT ic = ImmLockIMC(imc);
    if (ic == nullptr) return 0;
    window = ic->hWnd;
    const DWORD capacity = buffer.size() / sizeof(TRANSMSG);
    const DWORD count = ic->dwNumMsgBuf < capacity ? ic->dwNumMsgBuf : capacity;
    if (count != 0 && buffer.data() != nullptr) {
      messages.resize(count);
      std::memcpy(messages.data(), buffer.data(), count * sizeof(TRANSMSG));
    }
    ImmUnlockIMC(imc);
  }
  for (const TRANSMSG& m : messages) SendMessageA(window, m.message, m.wParam, m.lParam);
  LPINPUTCONTEXT ic = ImmLockIMC(imc);
  if (ic == nullptr) return 1;
  ic->dwNumMsgBuf = 0;
  ImmUnlockIMC(imc);
  return 1;
}

extern "C" LONG ImmGetCompositionStringW(HIMC imc, DWORD index, LPVOID buffer,
                                         DWORD bufferLength) {
  LockedPart comp(imc, &INPUTCONTEXT::hCompStr);
  if (comp.data() == nullptr) return 0;
  const bool unicode = UnicodeIme();
  if (index == GCS_CURSORPOS || index == GCS_DELTASTART) {
    const DWORD value =
        comp.Word(index == GCS_CURSORPOS ? offsetof(COMPOSITIONSTRING, dwCursorPos)
                                         : offsetof(COMPOSITIONSTRING, dwDeltaStart));
    if (unicode) return static_cast<LONG>(value);
    const DWORD length = comp.Word(offsetof(COMPOSITIONSTRING, dwCompStrLen));
    const DWORD at = comp.Word(offsetof(COMPOSITIONSTRING, dwCompStrOffset));
    if (!comp.Holds(at, length)) return static_cast<LONG>(value);
    const std::vector<DWORD> chars = CharIndexes(comp.data() + at, length);
    return static_cast<LONG>(chars[value < length ? value : length]);
  }
  CompPart part;
  if (!PartOf(index, &part)) return IMM_ERROR_GENERAL;
  const DWORD length = comp.Word(part.lengthField);
  const DWORD at = comp.Word(part.offsetField);
  const DWORD textUnits = comp.Word(part.textLengthField);
  const DWORD textAt = comp.Word(part.textOffsetField);
  if (length == 0) return 0;
  switch (part.kind) {
    case CompPart::kText: {
      if (unicode) {
        if (!comp.Holds(at, 2 * length)) return IMM_ERROR_GENERAL;
        return Answer(comp.data() + at, 2 * length, 2, buffer, bufferLength);
      }
      if (!comp.Holds(at, length)) return IMM_ERROR_GENERAL;
      const std::vector<WCHAR> wide = Widen(comp.data() + at, length);
      return Answer(wide.data(), static_cast<DWORD>(2 * wide.size()), 2, buffer, bufferLength);
    }
    case CompPart::kAttr: {
      if (!comp.Holds(at, length)) return IMM_ERROR_GENERAL;
      if (unicode) return Answer(comp.data() + at, length, 1, buffer, bufferLength);
      if (!comp.Holds(textAt, textUnits)) return IMM_ERROR_GENERAL;
      // One attribute per character: the one of its first byte.
      const std::vector<DWORD> chars = CharIndexes(comp.data() + textAt, textUnits);
      std::vector<BYTE> attributes;
      for (DWORD i = 0; i < length && i < textUnits; ++i) {
        if (i == 0 || chars[i] != chars[i - 1]) attributes.push_back(comp.data()[at + i]);
      }
      return Answer(attributes.data(), static_cast<DWORD>(attributes.size()), 1, buffer,
                    bufferLength);
    }
    case CompPart::kClause: {
      if (!comp.Holds(at, length)) return IMM_ERROR_GENERAL;
      if (unicode) return Answer(comp.data() + at, length - length % 4, 4, buffer, bufferLength);
      if (!comp.Holds(textAt, textUnits)) return IMM_ERROR_GENERAL;
      const std::vector<DWORD> chars = CharIndexes(comp.data() + textAt, textUnits);
      std::vector<DWORD> offsets(length / 4);
      for (size_t k = 0; k < offsets.size(); ++k) {
        DWORD byte;
        std::memcpy(&byte, comp.data() + at + 4 * k, 4);
        offsets[k] = chars[byte < textUnits ? byte : textUnits];
      }
      return Answer(offsets.data(), static_cast<DWORD>(4 * offsets.size()), 4, buffer,
                    bufferLength);
    }
  }
  return IMM_ERROR_GENERAL;
}

// The candidate list `index` as a standard list of UTF-16 strings: the
// list itself for a UTF-16 input method, else a converted copy (header,
// string offsets, strings). The size when the buffer length is 0; 0 when
// the buffer is too small or there is no such list.
extern "C" DWORD ImmGetCandidateListW(HIMC imc, DWORD index, LPCANDIDATELIST list,
                                      DWORD bufferLength) {
  LockedPart cand(imc, &INPUTCONTEXT::hCandInfo);
  if (cand.data() == nullptr || index >= 32 || index >= cand.Word(offsetof(CANDIDATEINFO, dwCount))) {
    return 0;
  }
  const DWORD at = cand.Word(offsetof(CANDIDATEINFO, dwOffset) + 4 * index);
  const DWORD size = cand.Word(at);
  const DWORD count = cand.Word(at + offsetof(CANDIDATELIST, dwCount));
  if (size < offsetof(CANDIDATELIST, dwOffset) || !cand.Holds(at, size) ||
      count > (size - offsetof(CANDIDATELIST, dwOffset)) / 4) {
    return 0;
  }
  const BYTE* source = cand.data() + at;
  std::vector<BYTE> copy;
  if (UnicodeIme()) {
    copy.assign(source, source + size);
  } else {
    const DWORD header = offsetof(CANDIDATELIST, dwOffset);
    copy.assign(source, source + header);
    copy.resize(header + 4 * count);
    for (DWORD i = 0; i < count; ++i) {
      DWORD offset;
      std::memcpy(&offset, source + header + 4 * i, 4);
      const DWORD start = static_cast<DWORD>(copy.size());
      std::memcpy(copy.data() + header + 4 * i, &start, 4);
      DWORD bytes = 0;
      while (offset < size && offset + bytes < size && source[offset + bytes] != 0) ++bytes;
      std::vector<WCHAR> wide = offset < size ? Widen(source + offset, bytes) : std::vector<WCHAR>();
      wide.push_back(0);
      const auto* raw = reinterpret_cast<const BYTE*>(wide.data());
      copy.insert(copy.end(), raw, raw + 2 * wide.size());
    }
    const DWORD total = static_cast<DWORD>(copy.size());
    std::memcpy(copy.data(), &total, 4);
  }
  const DWORD total = static_cast<DWORD>(copy.size());
  if (bufferLength == 0 || list == nullptr) return total;
  if (bufferLength < total) return 0;
  std::memcpy(list, copy.data(), total);
  return total;
}

extern "C" DWORD ImmGetGuideLineW(HIMC imc, DWORD index, LPWSTR buffer, DWORD bufferLength) {
  LockedPart guide(imc, &INPUTCONTEXT::hGuideLine);
  if (guide.data() == nullptr) return 0;
  switch (index) {
    case GGL_LEVEL:
      return guide.Word(offsetof(GUIDELINE, dwLevel));
    case GGL_INDEX:
      return guide.Word(offsetof(GUIDELINE, dwIndex));
    case GGL_STRING: {
      const DWORD length = guide.Word(offsetof(GUIDELINE, dwStrLen));
      const DWORD at = guide.Word(offsetof(GUIDELINE, dwStrOffset));
      if (length == 0) return 0;
      std::vector<WCHAR> wide;
      if (UnicodeIme()) {
        if (!guide.Holds(at, 2 * length)) return 0;
        wide.resize(length);
        std::memcpy(wide.data(), guide.data() + at, 2 * length);
      } else {
        if (!guide.Holds(at, length)) return 0;
        wide = Widen(guide.data() + at, length);
      }
      return static_cast<DWORD>(Answer(wide.data(), static_cast<DWORD>(2 * wide.size()), 2,
                                       buffer, bufferLength));
    }
    case GGL_PRIVATE: {
      const DWORD size = guide.Word(offsetof(GUIDELINE, dwPrivateSize));
      const DWORD at = guide.Word(offsetof(GUIDELINE, dwPrivateOffset));
      if (size == 0 || !guide.Holds(at, size)) return 0;
      return static_cast<DWORD>(Answer(guide.data() + at, size, 1, buffer, bufferLength));
    }
    default:
      return 0;
  }
}

// The candidate form is kept in the context, where the input method's
// windows read it. (Telling the input method of the change belongs to its
// notification entry, as do the calls below.)
extern "C" BOOL ImmSetCandidateWindow(HIMC imc, LPCANDIDATEFORM candidate) {
  if (candidate == nullptr || candidate->dwIndex >= 4) return 0;
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  ContextRecord* record = Find(store, imc);
  if (record == nullptr) return 0;
  record->ic.cfCandForm[candidate->dwIndex] = *candidate;
  return 1;
}

// The input method's own notification entry takes the request (a
// candidate chosen with the mouse, a page turned); 0 without one.
extern "C" BOOL ImmNotifyIME(HIMC imc, DWORD action, DWORD index, DWORD value) {
  const ImeEntryTable entries = Entries();
  return entries.pfnNotifyIME != nullptr ? entries.pfnNotifyIME(imc, action, index, value) : 0;
}

// The manager's request to the application, for an input method that asks
// through the manager: sent to the context's window.
extern "C" LRESULT ImmRequestMessageW(HIMC imc, WPARAM command, LPARAM data) {
  HWND window = nullptr;
  if (LPINPUTCONTEXT ic = ImmLockIMC(imc)) {
    window = ic->hWnd;
    ImmUnlockIMC(imc);
  }
  return window != nullptr ? SendMessageA(window, WM_IME_REQUEST, command, data) : 0;
}

// The only input method the store knows is the one that handed in its
// entries, so the layout names no other.
extern "C" LRESULT ImmEscapeA(HKL, HIMC imc, UINT escape, LPVOID data) {
  IMEESCAPEPROC proc;
  {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    proc = store.escape;
  }
  return proc != nullptr ? proc(imc, escape, data) : 0;
}
