/*
 * Moves settings between profile files and program variables, driven by table entries that give
 * the file, section, key, type, range, default and target. Reading turns the file's text into a
 * value and stores it at the target, falling back to the default when the text is missing or does
 * not fit. Writing goes the other way through BuildText, which serves single items, whole sections
 * and plain text queries alike. Text targets own their heap strings, so they must hold null, -1 or
 * an earlier read's allocation before an item is read.
 */
#include "platform/core/prof_item.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"

namespace {

// A file that really holds 2147483647 cannot be told from one without the key, so that number is
// read as the default.
constexpr INT kMissing = 2147483647;  // what an integer read gives for a missing key
constexpr size_t kChoiceText = 64;
constexpr size_t kFlagText = 8;

// A text pointer that holds a value: null and -1 stand for none.
bool HasText(const void* text) {
  return text != nullptr && text != reinterpret_cast<const void*>(static_cast<intptr_t>(-1));
}

// Widths other than 2 and 4 keep only the low byte, so 300 is stored as 44. The copies go through
// memcpy because the target is an untyped address that need not be aligned for the value.
void StoreAtWidth(const tag_ProfItem* item, LONG value) {
  BYTE* target = static_cast<BYTE*>(item->target);
  if (item->width == 2) {
    const WORD word = static_cast<WORD>(value);
    std::memcpy(target, &word, sizeof word);
  } else if (item->width == 4) {
    std::memcpy(target, &value, sizeof value);
  } else {
    *target = static_cast<BYTE>(value);
  }
}

// The value at the target: bytes and words as unsigned, 32-bit values as
// they are.
LONG LoadAtWidth(const tag_ProfItem* item) {
  const BYTE* target = static_cast<const BYTE*>(item->target);
  if (item->width == 2) {
    WORD word;
    std::memcpy(&word, target, sizeof word);
    return word;
  }
  if (item->width == 4) {
    LONG value;
    std::memcpy(&value, target, sizeof value);
    return value;
  }
  return *target;
}

// Takes ownership of the new text and deletes the one it replaces. The target is inspected before
// it is overwritten, so it must never be uninitialised memory.
void StoreText(void* target, void* text) {
  void* old;
  std::memcpy(&old, target, sizeof old);
  if (HasText(old)) {
    // Every text a target holds was allocated by a read of the same type.
    delete[] static_cast<char*>(old);
  }
  std::memcpy(target, &text, sizeof text);
}

// Kept apart from StoreText because delete[] must be given the same element type that new[] used.
void StoreWideText(void* target, WCHAR* text) {
  WCHAR* old;
  std::memcpy(&old, target, sizeof old);
  if (HasText(old)) delete[] old;
  std::memcpy(target, &text, sizeof text);
}

// List integers lie 4 bytes apart; the item's width plays no part here.
void StoreListInt(const tag_ProfItem* item, DWORD index, LONG value) {
  std::memcpy(static_cast<BYTE*>(item->target) + 4 * index, &value, sizeof value);
}

void StoreListText(const tag_ProfItem* item, DWORD index, char* text) {
  StoreText(static_cast<BYTE*>(item->target) + sizeof(char*) * index, text);
}

size_t TextBufferSize(const tag_ProfItem* item) {
  size_t size = item->count > PROF_TEXT_BUFFER ? item->count : PROF_TEXT_BUFFER;
  return size > PROF_TEXT_BUFFER_MAX ? PROF_TEXT_BUFFER_MAX : size;
}

// Reads the item's text into a new buffer of the item's read size; an
// empty path reads nothing.
std::unique_ptr<char[]> ReadText(const tag_ProfItem* item, const char* path, size_t* size) {
  *size = TextBufferSize(item);
  // A failed allocation gives a null pointer instead of an exception, and both callers test for
  // it.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[*size]);
  if (!buffer) return buffer;
  buffer[0] = 0;
  if (path && *path) {
    GetPrivateProfileString(item->section, item->key, "", buffer.get(), static_cast<DWORD>(*size),
                            path);
  }
  return buffer;
}

// The cast makes the result signed, so that it can be compared with a minimum below zero.
INT ReadInt(const tag_ProfItem* item, const char* path) {
  return static_cast<INT>(GetPrivateProfileInt(item->section, item->key, kMissing, path));
}

// The word must match exactly, including case. The answer is the matching entry of values, not its
// position.
LONG ReadChoice(const tag_ProfItem* item, const char* path) {
  char text[kChoiceText] = {};
  GetPrivateProfileString(item->section, item->key, "", text, sizeof text, path);
  const DWORD words = item->count < PROF_MAX_CHOICES ? item->count : PROF_MAX_CHOICES;
  for (DWORD i = 0; i < words; ++i) {
    if (item->texts[i] && std::strcmp(text, item->texts[i]) == 0) return item->values[i];
  }
  return item->def;
}

// Character i switches on values[i]: with three flags of values 1, 2 and 4, "101" gives 5, while
// "10" ends too early and gives the default. Characters after the last flag are not looked at.
LONG ReadFlags(const tag_ProfItem* item, const char* path) {
  char text[kFlagText] = {};
  GetPrivateProfileString(item->section, item->key, "", text, sizeof text, path);
  const DWORD flags = item->count < PROF_MAX_FLAGS ? item->count : PROF_MAX_FLAGS;
  LONG value = 0;
  for (DWORD i = 0; i < flags; ++i) {
    if (text[i] == '1') {
      value |= item->values[i];
    } else if (text[i] != '0') {
      return item->def;  // another character, or the end of a short text
    }
  }
  return value;
}

// Leading sign and digits only; a token without digits is 0.
LONG ParseListInt(const char* token) {
  const bool negative = *token == '-';
  if (*token == '-' || *token == '+') ++token;
  long long value = 0;
  for (; *token >= '0' && *token <= '9'; ++token) {
    value = value * 10 + (*token - '0');
    // The cap keeps the sum from overflowing long long, however many digits the token has.
    if (value > 0xFFFFFFFFll) value = 0xFFFFFFFFll;
  }
  return static_cast<LONG>(negative ? -value : value);
}

void ReadList(const tag_ProfItem* item, const char* path) {
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadText(item, path, &size);
  const DWORD elements = ProfListCount(*item);
  char* rest = nullptr;
  char* token = text ? strtok_r(text.get(), ",", &rest) : nullptr;
  // The loop runs over the slots, not the tokens, so every slot is rewritten: "7,9" read into
  // three integers gives 7, 9 and the default. A text slot without a token becomes null and its
  // old text is freed.
  for (DWORD i = 0; i < elements; ++i) {
    if (item->type == PROF_INT_LIST) {
      LONG value = item->def;
      if (token) {
        const LONG parsed = ParseListInt(token);
        if (parsed >= item->minimum && parsed <= item->maximum) value = parsed;
      }
      StoreListInt(item, i, value);
    } else {
      char* copy = nullptr;
      if (token) {
        // The token points into the read buffer, which is freed on return, so the slot needs its
        // own allocation.
        const size_t length = std::strlen(token);
        copy = new (std::nothrow) char[length + 1];
        if (copy) std::memcpy(copy, token, length + 1);
      }
      StoreListText(item, i, copy);
    }
    if (token) token = strtok_r(nullptr, ",", &rest);
  }
}

void ReadTextItem(const tag_ProfItem* item, const char* path) {
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadText(item, path, &size);
  // Without a buffer the target keeps the text it had, unlike an empty setting, which replaces it.
  if (!text) return;
  if (text[0] == 0) {
    // The tables' text items have no default but none.
    if (item->type == PROF_WTEXT_KEPT) {
      // This type gets an allocated empty string, so its readers find a terminator where
      // PROF_WTEXT leaves null.
      StoreWideText(item->target, new (std::nothrow) WCHAR[1]{0});
    } else if (item->type == PROF_WTEXT) {
      StoreWideText(item->target, nullptr);
    } else {
      StoreText(item->target, nullptr);
    }
    return;
  }
  if (item->type == PROF_TEXT) {
    // The read buffer itself passes to the target, which deletes it at the next store.
    StoreText(item->target, text.release());
    return;
  }
  const int length = static_cast<int>(std::strlen(text.get()));
  WCHAR* wide = new (std::nothrow) WCHAR[length + 1];
  if (!wide) return;
  // The length passed leaves out the terminator, so it is added by hand below. A count outside 0
  // to length is treated as an empty text.
  int units = MultiByteToWideChar(CP_ACP, 0, text.get(), length, wide, length + 1);
  if (units < 0 || units > length) units = 0;
  wide[units] = 0;
  StoreWideText(item->target, wide);
}

void Append(std::string* out, LONG value) {
  // The longest number, -2147483648, needs 12 bytes with its terminator.
  char number[16];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
  *out += number;
}

// The file text of the item's value; false when there is none (types 8 and
// 9, a text item without a value, an unknown type) or it is longer than a
// written value may be.
bool BuildText(const tag_ProfItem* item, std::string* out) {
  out->clear();
  switch (item->type) {
    case PROF_INT:
      Append(out, LoadAtWidth(item));
      break;
    case PROF_INT_PLUS1: {
      const LONG value = LoadAtWidth(item);
      // The mirror of the read: with a maximum of 9, the value 9 is written as "0", 0 as "1" and 8
      // as "9".
      if (value == item->maximum) {
        *out = "0";
      } else {
        Append(out, value + 1);
      }
      break;
    }
    case PROF_CHOICE: {
      // The stored value is itself the index into texts, so a choice returns to the word it was
      // read from when values[i] equals i. The unsigned cast turns a negative value into a large
      // index, which falls back to the first word.
      const DWORD index = static_cast<DWORD>(LoadAtWidth(item));
      const char* word =
          index >= item->count || index >= PROF_MAX_CHOICES ? item->texts[0] : item->texts[index];
      *out = word ? word : "";
      break;
    }
    case PROF_FLAGS: {
      const LONG value = LoadAtWidth(item);
      const DWORD flags = item->count < PROF_MAX_FLAGS ? item->count : PROF_MAX_FLAGS;
      // One character per flag, in the order ReadFlags expects: 5 with the values 1, 2 and 4 gives
      // "101".
      for (DWORD i = 0; i < flags; ++i) *out += (value & item->values[i]) ? '1' : '0';
      break;
    }
    case PROF_TEXT: {
      const char* text;
      std::memcpy(&text, item->target, sizeof text);
      if (!HasText(text)) return false;
      *out = text;
      break;
    }
    case PROF_WTEXT: {
      const WCHAR* text;
      std::memcpy(&text, item->target, sizeof text);
      if (!HasText(text)) return false;
      char narrow[PROF_LIST_TEXT] = {};
      // The length of -1 converts up to and including the terminator. One byte of narrow is held
      // back so that the zero set below stays inside the array.
      int bytes =
          WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
      if (bytes < 0 || bytes >= static_cast<int>(sizeof narrow)) bytes = 0;
      narrow[bytes] = 0;
      *out = narrow;
      break;
    }
    case PROF_INT_LIST:
    case PROF_TEXT_LIST: {
      const DWORD elements = ProfListCount(*item);
      for (DWORD i = 0; i < elements; ++i) {
        if (i > 0) *out += ',';
        if (item->type == PROF_INT_LIST) {
          LONG value;
          std::memcpy(&value, static_cast<const BYTE*>(item->target) + 4 * i, sizeof value);
          Append(out, value);
        } else {
          const char* text;
          std::memcpy(&text, static_cast<const BYTE*>(item->target) + sizeof(char*) * i,
                      sizeof text);
          if (HasText(text)) *out += text;
        }
      }
      break;
    }
    default:
      return false;
  }
  // An overlong text is left in out although the answer is false; WriteProfile looks at its size
  // to tell this case from an item without a value.
  return out->size() < PROF_LIST_TEXT;
}

void CopyPath(char* path, const char* text) {
  std::snprintf(path, PROFILE_PATH_SIZE, "%.*s", PROFILE_PATH_SIZE - 1, text ? text : "");
}

}  // namespace

// The buffer must hold PROFILE_PATH_SIZE bytes. An empty path is the only sign that there is no
// such file: reads then fall back to defaults and writes do nothing.
void ProfFilePath(DWORD file, char* path, int create) {
  path[0] = 0;
  switch (file) {
    case PROF_FILE_PROFILE:
      if (lpShared) CopyPath(path, lpShared->szProfile);
      break;
    case PROF_FILE_COMMON:
      if (lpShared_Common) CopyPath(path, lpShared_Common->szCommonProfile);
      break;
    case PROF_FILE_LOCAL:
      // Reading a window state of a process without a profile gives its
      // defaults; writing always uses the local profile.
      if (!create && (!lpShared || lpShared->szProfile[0] == 0)) break;
      if (!GetLocalProfile(path, create)) path[0] = 0;
      break;
    default:
      break;
  }
}

// An empty path still rewrites the target: numbers get their default, and text items drop the old
// text.
void ReadProfItem(const tag_ProfItem* item, const char* path) {
  if (!item || !item->target) return;
  const bool read = path && *path;
  switch (item->type) {
    case PROF_INT: {
      LONG value = item->def;
      if (read) {
        const INT v = ReadInt(item, path);
        if (v != kMissing && v >= item->minimum && v <= item->maximum) value = v;
      }
      StoreAtWidth(item, value);
      break;
    }
    case PROF_INT_PLUS1: {
      LONG value = item->def;
      if (read) {
        const long long v = ReadInt(item, path);
        // The sum is made in long long because a maximum of 2147483647 would overflow a LONG. With
        // a maximum of 9, the file's 1 to 10 become 0 to 9, and 0 also becomes 9.
        if (v != kMissing && v <= static_cast<long long>(item->maximum) + 1) {
          value = v == 0 ? item->maximum : static_cast<LONG>(v - 1);
        }
      }
      StoreAtWidth(item, value);
      break;
    }
    case PROF_CHOICE:
      StoreAtWidth(item, read ? ReadChoice(item, path) : item->def);
      break;
    case PROF_FLAGS:
      StoreAtWidth(item, read ? ReadFlags(item, path) : item->def);
      break;
    case PROF_TEXT:
    case PROF_WTEXT:
    case PROF_WTEXT_KEPT:
      ReadTextItem(item, path);
      break;
    case PROF_INT_LIST:
    case PROF_TEXT_LIST:
      ReadList(item, path);
      break;
    default:
      StoreAtWidth(item, 0);
      break;
  }
}

// Answers 0 once the item is read, even if only its default was stored. An item without a file
// gives -1 and an unknown file gives its own number, both with the target untouched.
int ReadProfItem(const tag_ProfItem* item) {
  if (!item) return 0;
  if (item->file == PROF_FILE_NONE) return -1;
  if (item->file > PROF_FILE_COMMON) return static_cast<int>(item->file);
  char path[PROFILE_PATH_SIZE];
  ProfFilePath(item->file, path, 0);
  ReadProfItem(item, path);
  return 0;
}

bool GetProfileString(const tag_ProfItem* item, char* out, unsigned long size) {
  if (!item || !out || size == 0) return false;
  out[0] = 0;
  std::string text;
  // The terminator must fit as well: a text of 7 characters needs a size of 8. One that does not
  // fit is not cut; out stays empty.
  if (!BuildText(item, &text) || text.size() >= size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

void WriteProfItem(const tag_ProfItem* item, const char* path) {
  if (!item || !path || !*path) return;
  if (item->type == PROF_NONE) {
    // A null value deletes the key. This comes before BuildText, which answers false for the type
    // and would leave the key in place.
    WritePrivateProfileString(item->section, item->key, nullptr, path);
    return;
  }
  std::string text;
  if (BuildText(item, &text)) {
    WritePrivateProfileString(item->section, item->key, text.c_str(), path);
  }
}

void WriteProfItem(const tag_ProfItem* item) {
  if (!item || item->file == PROF_FILE_NONE || item->file > PROF_FILE_COMMON) return;
  char path[PROFILE_PATH_SIZE];
  ProfFilePath(item->file, path, 1);
  WriteProfItem(item, path);
}

// Writing a section replaces all its old keys, so the items of one file and section are gathered
// into a single text first. The items may stand in any order, but keys of that section that are
// not among them are lost from the file.
int WriteProfile(const tag_ProfItem* items, int count) {
  if (!items || count <= 0) return 1;
  const char* sections[PROF_MAX_SECTIONS] = {};
  int sectionCount = 0;
  for (int i = 0; i < count; ++i) {
    bool known = false;
    for (int s = 0; s < sectionCount && !known; ++s) {
      // Section names are compared without case here and in the gathering loop below, so two
      // spellings share one section instead of overwriting each other.
      known = strcasecmp(sections[s], items[i].section) == 0;
    }
    if (known) continue;
    if (sectionCount == PROF_MAX_SECTIONS) break;
    sections[sectionCount++] = items[i].section;
  }

  char local[PROFILE_PATH_SIZE];
  // Asked for with the create flag, so the local file is used even when the process has no
  // profile.
  ProfFilePath(PROF_FILE_LOCAL, local, 1);
  std::unique_ptr<char[]> sectionText(new (std::nothrow) char[PROF_SECTION_TEXT]());
  std::unique_ptr<char[]> valueText(new (std::nothrow) char[PROF_LIST_TEXT]());
  if (!sectionText || !valueText) return 0;

  const DWORD files[3] = {PROF_FILE_PROFILE, PROF_FILE_LOCAL, PROF_FILE_COMMON};
  for (DWORD file : files) {
    char path[PROFILE_PATH_SIZE];
    if (file == PROF_FILE_LOCAL) {
      CopyPath(path, local);
    } else {
      ProfFilePath(file, path, 0);
    }
    if (!path[0]) continue;
    for (int s = 0; s < sectionCount; ++s) {
      size_t used = 0;
      int entries = 0;
      for (int i = 0; i < count; ++i) {
        const tag_ProfItem& item = items[i];
        if (item.file != file || strcasecmp(item.section, sections[s]) != 0) continue;
        std::string value;
        if (!BuildText(&item, &value)) {
          // A text item without a value is written empty; a value too
          // long to write is left out.
          if (value.size() >= PROF_LIST_TEXT) continue;
          value.clear();
        }
        // The section text is a run of zero-terminated entries closed by one more zero. "Pos=12"
        // moves used on by 7, and the next entry starts right after its zero.
        const std::string entry = std::string(item.key) + "=" + value;
        // The entry and its zero must leave room for the closing zero.
        if (used + entry.size() + 1 > PROF_SECTION_TEXT - 1) break;
        std::memcpy(sectionText.get() + used, entry.c_str(), entry.size() + 1);
        used += entry.size() + 1;
        ++entries;
      }
      // A file that has no items for this section is not touched; writing an empty text would
      // clear the section there.
      if (entries > 0) {
        sectionText[used] = 0;
        WritePrivateProfileSection(sections[s], sectionText.get(), path);
        std::memset(sectionText.get(), 0, PROF_SECTION_TEXT);
      }
    }
  }
  return 1;
}

// Resets the target without reading a file. Text targets are freed and set to null, so they must
// already hold valid pointers, as for a read.
void GetDefaultPalettePos(const tag_ProfItem* item) {
  if (!item || !item->target) return;
  switch (item->type) {
    case PROF_INT:
    case PROF_CHOICE:
      StoreAtWidth(item, item->def);
      break;
    case PROF_INT_LIST:
      for (DWORD i = 0; i < ProfListCount(*item); ++i) StoreListInt(item, i, item->def);
      break;
    case PROF_TEXT_LIST:
      for (DWORD i = 0; i < ProfListCount(*item); ++i) StoreListText(item, i, nullptr);
      break;
    case PROF_TEXT:
      StoreText(item->target, nullptr);
      break;
    case PROF_WTEXT:
    case PROF_WTEXT_KEPT:
      StoreWideText(item->target, nullptr);
      break;
    default:
      StoreAtWidth(item, 0);
      break;
  }
}

// The two global texts serve as scratch space: they are freed before the read and again after the
// comparison, so both are null on return and earlier contents are gone. Calls must not overlap on
// different threads.
int CheckProfileVersion(const char* path) {
  if (!path || !*path) return 0;
  FreeProfText(&lpszIniFileIDCode);
  FreeProfText(&lpszIniFileVersion);
  for (const tag_ProfItem& item : g_ProfIdentity) ReadProfItem(&item, path);
  // The code only has to begin with "QUIB", while the version must be exactly "12.00". A missing
  // text is null and fails before it is compared.
  const int valid = lpszIniFileIDCode && std::strncmp(lpszIniFileIDCode, "QUIB", 4) == 0 &&
                    lpszIniFileVersion && std::strcmp(lpszIniFileVersion, "12.00") == 0;
  FreeProfText(&lpszIniFileIDCode);
  FreeProfText(&lpszIniFileVersion);
  return valid;
}

// The pointer is reset after the delete, so a second call does nothing; a -1 mark is also turned
// into null.
void FreeProfText(char** text) {
  if (!text) return;
  if (HasText(*text)) delete[] * text;
  *text = nullptr;
}

void FreeProfText(WCHAR** text) {
  if (!text) return;
  if (HasText(*text)) delete[] * text;
  *text = nullptr;
}

// A count of 0 or less frees nothing; otherwise texts must point to at least count pointers. The
// array itself stays with the caller.
void FreeProfTexts(char** texts, int count) {
  for (int i = 0; i < count; ++i) FreeProfText(&texts[i]);
}
