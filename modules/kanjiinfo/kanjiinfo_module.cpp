// The kanji-information module: answers, from the character table that
// tools/mkkanjiinfo builds out of kanjidic, which characters belong to a
// radical, which radicals a character has, and a character's information
// record. A session opens the table by the path in its access record; the
// table is read whole and checked before it is used, and stays loaded
// while any session has it open.
//
// The entry points are called from the sessions' request threads: the
// table is shared under a mutex.
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>

#include "modules/api/kanji_info.h"
#include "modules/kanjiinfo/kanjiinfo_format.h"

#define KJ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Error codes written to the callers' error short.
enum : short { kOk = 0, kNotOpen = 1, kUnknown = 2, kBadArgument = 3, kBadTable = 4 };

// The output of Get_KanjiDataW: the caller's buffer of
// KSE_RADICAL_CHARS_BYTES, with room for the terminating 0.
constexpr int kRadicalCharsMax = KSE_RADICAL_CHARS_BYTES / 2 - 1;

std::mutex g_mutex;
std::shared_ptr<const kanjiinfo::Table> g_table;
std::string g_path;
int g_opens = 0;

std::shared_ptr<const kanjiinfo::Table> Current() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_table;
}

void SetError(short* err, short value) {
  if (err != nullptr) *err = value;
}

// A character: one UTF-16 unit or a surrogate pair, then 0. 0 when the
// text is not one character.
uint32_t CodeOf(const unsigned short* ch) {
  if (ch == nullptr || ch[0] == 0) return 0;
  const unsigned short a = ch[0];
  if (a >= 0xD800 && a <= 0xDBFF) {
    const unsigned short b = ch[1];
    if (b < 0xDC00 || b > 0xDFFF || ch[2] != 0) return 0;
    return 0x10000 + ((static_cast<uint32_t>(a) - 0xD800) << 10) + (b - 0xDC00);
  }
  if ((a >= 0xDC00 && a <= 0xDFFF) || ch[1] != 0) return 0;
  return a;
}

// Writes a code point as UTF-16; the number of units (0 when there is no
// room for it and the terminator).
int PutChar(unsigned short* out, int at, int room, uint32_t code) {
  if (code >= 0x10000) {
    if (at + 2 > room) return 0;
    code -= 0x10000;
    out[at] = static_cast<unsigned short>(0xD800 + (code >> 10));
    out[at + 1] = static_cast<unsigned short>(0xDC00 + (code & 0x3FF));
    return 2;
  }
  if (at + 1 > room) return 0;
  out[at] = static_cast<unsigned short>(code);
  return 1;
}

// The record of one character in the open table (kept alive by `table`),
// or null with the error set.
const uint8_t* Lookup(const unsigned short* ch, short* err,
                      std::shared_ptr<const kanjiinfo::Table>* table) {
  const uint32_t code = CodeOf(ch);
  if (code == 0) {
    SetError(err, kBadArgument);
    return nullptr;
  }
  *table = Current();
  if (*table == nullptr) {
    SetError(err, kNotOpen);
    return nullptr;
  }
  const uint8_t* r = (*table)->Find(code);
  SetError(err, r != nullptr ? kOk : kUnknown);
  return r;
}

}  // namespace

// Opens the table named by the access record; a second session with the
// same table shares it. A table that cannot be read or fails its checks
// opens nothing.
KJ_EXPORT int KanDicAccessStart(void* access, short* err) {
  const auto* a = static_cast<const KSE_ACCESS*>(access);
  if (a == nullptr || a->pDicFile == nullptr || a->pDicFile[0] == 0) {
    SetError(err, kBadArgument);
    return 0;
  }
  const std::string path(a->pDicFile, strnlen(a->pDicFile, KSE_PATH_SIZE));
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_table != nullptr && path == g_path) {
    ++g_opens;
    SetError(err, kOk);
    return 1;
  }
  if (g_opens > 0) {  // another table is in use
    SetError(err, kBadArgument);
    return 0;
  }
  auto table = std::make_shared<kanjiinfo::Table>();
  std::string error;
  if (!table->LoadFile(path, &error)) {
    SetError(err, kBadTable);
    return 0;
  }
  g_table = table;
  g_path = path;
  g_opens = 1;
  SetError(err, kOk);
  return 1;
}

KJ_EXPORT void KanDicAccessEnd(short* err, NSIO_MNG*) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_opens > 0 && --g_opens == 0) {
    g_table.reset();
    g_path.clear();
  }
  SetError(err, kOk);
}

// The characters of a radical: the request holds the radical number at
// byte 0 and the kind at byte 10 (0 either kind, 1 classical, 2 the other
// numbering); the characters are written in code order, 0-ended.
KJ_EXPORT int Get_KanjiDataW(void* request, unsigned short* out, short* count, short* err,
                             NSIO_MNG*) {
  if (count != nullptr) *count = 0;
  if (request == nullptr || out == nullptr) {
    SetError(err, kBadArgument);
    return 0;
  }
  out[0] = 0;
  const auto table = Current();
  if (table == nullptr) {
    SetError(err, kNotOpen);
    return 0;
  }
  short radical = 0, kind = 0;
  std::memcpy(&radical, static_cast<const unsigned char*>(request) + KSE_RADICAL_NO, sizeof radical);
  std::memcpy(&kind, static_cast<const unsigned char*>(request) + KSE_RADICAL_SUB, sizeof kind);
  int units = 0, chars = 0;
  for (size_t i = 0; i < table->size(); ++i) {
    const uint8_t* r = table->At(i);
    bool hit = false;
    for (int k = 0; k < kanjiinfo::Table::PairCount(r) && !hit; ++k) {
      const kanjiinfo::Radical p = kanjiinfo::Table::Pair(r, k);
      hit = p.number == radical && (kind == 0 || p.kind == kind);
    }
    if (!hit) continue;
    const int n = PutChar(out, units, kRadicalCharsMax, kanjiinfo::Table::Code(r));
    if (n == 0) break;
    units += n;
    ++chars;
  }
  out[units] = 0;
  if (count != nullptr) *count = static_cast<short>(chars);
  SetError(err, chars > 0 ? kOk : kUnknown);
  return chars > 0;
}

KJ_EXPORT int Get_BusInfoByUnicodeW(unsigned short* ch, short* count, short* radicals, short* kinds,
                                    short* err, NSIO_MNG*) {
  if (count != nullptr) *count = 0;
  std::shared_ptr<const kanjiinfo::Table> table;
  const uint8_t* r =
      count != nullptr && radicals != nullptr && kinds != nullptr ? Lookup(ch, err, &table) : nullptr;
  if (r == nullptr) {
    if (count == nullptr || radicals == nullptr || kinds == nullptr) SetError(err, kBadArgument);
    return 0;
  }
  const int n = kanjiinfo::Table::PairCount(r);
  for (int k = 0; k < n; ++k) {
    const kanjiinfo::Radical p = kanjiinfo::Table::Pair(r, k);
    radicals[k] = static_cast<short>(p.number);
    kinds[k] = static_cast<short>(p.kind);
  }
  *count = static_cast<short>(n);
  SetError(err, kOk);
  return 1;
}

KJ_EXPORT int Get_KanjiInfoW(unsigned short* ch, unsigned char* info, short* err, NSIO_MNG*) {
  std::shared_ptr<const kanjiinfo::Table> table;
  const uint8_t* r = info != nullptr ? Lookup(ch, err, &table) : nullptr;
  if (r == nullptr) {
    if (info == nullptr) SetError(err, kBadArgument);
    return 0;
  }
  std::memcpy(info, kanjiinfo::Table::Info(r), kanjiinfo::kInfoSize);
  SetError(err, kOk);
  return 1;
}

// Each entry has the type the session calls it through.
static_assert(std::is_same_v<decltype(&KanDicAccessStart), KseAccessStartFn>);
static_assert(std::is_same_v<decltype(&KanDicAccessEnd), KseAccessEndFn>);
static_assert(std::is_same_v<decltype(&Get_KanjiDataW), KseKanjiDataFn>);
static_assert(std::is_same_v<decltype(&Get_BusInfoByUnicodeW), KseBusInfoFn>);
static_assert(std::is_same_v<decltype(&Get_KanjiInfoW), KseKanjiInfoFn>);
