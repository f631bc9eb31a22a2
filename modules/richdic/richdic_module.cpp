// The rich-dictionary module: serves dictionaries of the format of
// richdic_format.h through the RT_ entry points the reference engine looks
// up (modules/api/rich_module.h). A dictionary is read whole when it is
// opened and checked before anything in it is used; a damaged file is not
// opened.
//
// Handles are indexes into one process-wide table under a mutex, so that
// sessions on several threads may open and close dictionaries; the texts
// of an open dictionary do not change until it is closed. Each session
// opens the dictionaries again, so the last few read are kept and served
// without reading while the file on disk is the same one: same device,
// inode, size and times, and the same header, whose checksum covers the
// whole file (times alone can miss a change made within one clock tick).
//
// Drawing, KWIC lines and selections belong to a window this platform does
// not show: those entries answer 0.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "modules/api/rich_module.h"
#include "common/text_units.h"
#include "modules/richdic/richdic_format.h"

#define RT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct OpenDic {
  richdic::View view;
};

// A dictionary read before, with what identified its file then.
struct Kept {
  std::string path;
  struct stat st;
  std::vector<uint8_t> header;
  std::shared_ptr<const OpenDic> dic;
};
constexpr size_t kKeptDicFiles = 8;

std::mutex g_lock;
std::vector<Kept>& KeptFiles() {
  static std::vector<Kept> kept;
  return kept;
}
std::vector<std::shared_ptr<const OpenDic>>& Table() {
  static std::vector<std::shared_ptr<const OpenDic>> table;
  return table;
}

std::shared_ptr<const OpenDic> Find(int handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto& table = Table();
  if (handle < 0 || static_cast<size_t>(handle) >= table.size()) return nullptr;
  return table[static_cast<size_t>(handle)];
}

// Reads up to `bytes->size()` bytes from the start of the file named by the
// reference, through its file manager; the status of the file in `st`.
// False when it is no regular file of a size a dictionary may have, or a
// read fails.
bool ReadFile(const MV_FILEREF* file, struct stat* st, std::vector<uint8_t>* bytes) {
  if (!file || !file->mng || !file->path || !file->path[0]) return false;
  if (nsio::Stat(file->mng, file->flag, file->path, st) != 0 || !S_ISREG(st->st_mode)) return false;
  if (st->st_size < 0 || static_cast<uint64_t>(st->st_size) > richdic::kFileMax) return false;
  if (bytes->size() > static_cast<size_t>(st->st_size)) bytes->resize(static_cast<size_t>(st->st_size));
  const int fd = nsio::Open(file->mng, file->flag, file->path, NSIO_OPEN_READ, 0);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes->size()) {
    const long got = nsio::Read(file->mng, fd, bytes->data() + done, static_cast<long>(bytes->size() - done));
    if (got <= 0) ok = false;
    else done += static_cast<size_t>(got);
  }
  nsio::Close(file->mng, fd);
  return ok;
}

// The dictionary of the file: the kept one while the file is unchanged,
// else read whole and checked (and kept in place of any older reading).
std::shared_ptr<const OpenDic> ReadDic(const MV_FILEREF* file) {
  struct stat st {};
  std::vector<uint8_t> header(richdic::kHeaderSize);
  if (!ReadFile(file, &st, &header)) return nullptr;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    for (const Kept& k : KeptFiles()) {
      if (k.path == file->path && nsio::SameFileStatus(k.st, st) && k.header == header) return k.dic;
    }
  }
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!ReadFile(file, &st, &bytes)) return nullptr;
  auto dic = std::make_shared<OpenDic>();
  if (!dic->view.Parse(bytes.data(), bytes.size(), nullptr)) return nullptr;
  std::lock_guard<std::mutex> hold(g_lock);
  auto& kept = KeptFiles();
  kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == file->path; }),
             kept.end());
  if (kept.size() >= kKeptDicFiles) kept.erase(kept.begin());
  kept.push_back(Kept{file->path, st, std::vector<uint8_t>(bytes.begin(), bytes.begin() + richdic::kHeaderSize), dic});
  return dic;
}

int Open(MV_FILEREF* file, int* handle) {
  if (!handle) return 0;
  *handle = -1;
  std::shared_ptr<const OpenDic> dic = ReadDic(file);
  if (!dic) return 0;
  std::lock_guard<std::mutex> hold(g_lock);
  auto& table = Table();
  for (size_t i = 0; i < table.size(); ++i) {
    if (!table[i]) {
      table[i] = dic;
      *handle = static_cast<int>(i);
      return 1;
    }
  }
  table.push_back(dic);
  *handle = static_cast<int>(table.size() - 1);
  return 1;
}

// Copies a text and its terminator; the caller's buffer holds max + 1 units.
int Copy(std::u16string_view text, WCHAR* out, size_t max) {
  if (!out) return 0;
  const size_t n = text.size() < max ? text.size() : max;
  std::memcpy(out, text.data(), n * sizeof(WCHAR));
  out[n] = 0;
  return 1;
}

}  // namespace

RT_EXPORT int RT_Open(MV_FILEREF* file, int* handle) { return Open(file, handle); }
RT_EXPORT int RT_Open2(MV_FILEREF* file, int* handle) { return Open(file, handle); }

RT_EXPORT void RT_Close(int handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto& table = Table();
  if (handle >= 0 && static_cast<size_t>(handle) < table.size()) table[static_cast<size_t>(handle)].reset();
}

// Only files of our own format are ever opened.
RT_EXPORT int RT_CheckDic(int handle) { return Find(handle) ? 1 : 0; }

RT_EXPORT int RT_GetDicTitle(int handle, WCHAR* title) {
  auto dic = Find(handle);
  return dic ? Copy(dic->view.Title(), title, RT_kTitleMax) : 0;
}

RT_EXPORT int RT_GetCopyright(int handle, WCHAR* text) {
  auto dic = Find(handle);
  return dic ? Copy(dic->view.Copyright(), text, RT_kTitleMax) : 0;
}

// The dictionaries carry no pictures or sounds.
RT_EXPORT int RT_GetResource(int, int, DWORD*, DWORD*) { return 0; }

RT_EXPORT int RT_GetContentsLenMax(int handle) {
  auto dic = Find(handle);
  return dic ? static_cast<int>(dic->view.ContentsMax()) : 0;
}

RT_EXPORT int RT_IsKeywordExist(int handle, const WCHAR* keyword, int* index, int maxLength) {
  if (index) *index = -1;
  auto dic = Find(handle);
  if (!dic || !keyword || !index || maxLength <= 0) return 0;
  const std::u16string_view key(keyword, quibtext::UnitLength(keyword, static_cast<size_t>(maxLength)));
  const int count = dic->view.Count();
  if (key.empty() || count == 0) return 0;
  const int at = dic->view.LowerBound(key);
  if (at < count && dic->view.Keyword(at) == key) {
    *index = at;
    return 1;
  }
  *index = at < count ? at : count - 1;  // the nearest entry
  return 0;
}

RT_EXPORT int RT_GetContents(int handle, int, int* index, WCHAR* buffer) {
  auto dic = Find(handle);
  if (!dic || !index || !buffer || *index < 0 || *index >= dic->view.Count()) return 0;
  return Copy(dic->view.Contents(*index), buffer, dic->view.ContentsMax());
}

RT_EXPORT int RT_GetKeyword(int handle, int index, WCHAR* buffer, int) {
  auto dic = Find(handle);
  if (!dic || !buffer || index < 0 || index >= dic->view.Count()) return 0;
  return Copy(dic->view.Keyword(index), buffer, RT_kKeywordMax);
}

RT_EXPORT int RT_LoadResource(int, HWND, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) { return 0; }
RT_EXPORT int RT_GetResourceSize(int, HWND, int, int*, int*, LPARAM, LPARAM, LPARAM) { return 0; }

RT_EXPORT WCHAR* RT_GetExtTag(int handle, const WCHAR* tag) {
  auto dic = Find(handle);
  if (!dic || !tag) return nullptr;
  std::u16string_view text;
  if (!dic->view.Tag(std::u16string_view(tag, quibtext::UnitLength(tag, richdic::kTagNameMax + 1)), &text)) {
    return nullptr;
  }
  auto* out = static_cast<WCHAR*>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
  if (out) Copy(text, out, text.size());
  return out;
}

RT_EXPORT void RT_FreeData(void* data) { std::free(data); }

RT_EXPORT WORD RT_GetSearchTarget(int handle) {
  auto dic = Find(handle);
  return dic ? dic->view.SearchTarget() : 0;
}

RT_EXPORT void RT_NotifyUseSharedMem(int) {}
// A dictionary file does not change while it is open.
RT_EXPORT int RT_CheckDrtUpdate(int) { return 0; }
RT_EXPORT int RT_CheckDicChanged(HWND, MV_FILEREF*) { return 0; }

RT_EXPORT int RT_Resize(int, int, HWND, int, int, int*, int*, LPARAM, LPARAM) { return 0; }
RT_EXPORT int RT_Paint(HDC, int, int) { return 0; }
RT_EXPORT int RT_MouseEvent(HWND, UINT, WPARAM, LPARAM, int*) { return 0; }
RT_EXPORT int RT_CopyDataToClipboard(HWND) { return 0; }
RT_EXPORT int RT_GetKwicSize(int) { return 0; }
RT_EXPORT int RT_GetKwic(int, WCHAR* out) {
  if (out) out[0] = 0;
  return 0;
}
RT_EXPORT int RT_CopyKwicToClipboard(HWND, int) { return 0; }
RT_EXPORT int RT_GetSelectStringSize() { return 0; }
RT_EXPORT int RT_GetSelectString(WCHAR* out) {
  if (out) out[0] = 0;
  return 0;
}
RT_EXPORT int RT_SelectAll(HWND, int) { return 0; }

// The entry points keep the shapes the engine calls them with.
static_assert(std::is_same_v<decltype(&RT_Open), RT_OpenFn>);
static_assert(std::is_same_v<decltype(&RT_IsKeywordExist), RT_IsKeywordExistFn>);
static_assert(std::is_same_v<decltype(&RT_GetContents), RT_GetContentsFn>);
static_assert(std::is_same_v<decltype(&RT_GetExtTag), RT_GetExtTagFn>);
static_assert(std::is_same_v<decltype(&RT_Resize), RT_ResizeFn>);
static_assert(std::is_same_v<decltype(&RT_LoadResource), RT_LoadResourceFn>);
static_assert(std::is_same_v<decltype(&RT_GetResourceSize), RT_GetResourceSizeFn>);
static_assert(std::is_same_v<decltype(&RT_MouseEvent), RT_MouseEventFn>);
static_assert(std::is_same_v<decltype(&RT_CheckDicChanged), RT_CheckDicChangedFn>);
static_assert(std::is_same_v<decltype(&RT_Open2), RT_Open2Fn>);
static_assert(std::is_same_v<decltype(&RT_Close), RT_CloseFn>);
static_assert(std::is_same_v<decltype(&RT_CheckDic), RT_CheckDicFn>);
static_assert(std::is_same_v<decltype(&RT_GetDicTitle), RT_GetDicTitleFn>);
static_assert(std::is_same_v<decltype(&RT_GetCopyright), RT_GetCopyrightFn>);
static_assert(std::is_same_v<decltype(&RT_GetResource), RT_GetResourceFn>);
static_assert(std::is_same_v<decltype(&RT_GetContentsLenMax), RT_GetContentsLenMaxFn>);
static_assert(std::is_same_v<decltype(&RT_GetKeyword), RT_GetKeywordFn>);
static_assert(std::is_same_v<decltype(&RT_FreeData), RT_FreeDataFn>);
static_assert(std::is_same_v<decltype(&RT_GetSearchTarget), RT_GetSearchTargetFn>);
static_assert(std::is_same_v<decltype(&RT_NotifyUseSharedMem), RT_NotifyUseSharedMemFn>);
static_assert(std::is_same_v<decltype(&RT_CheckDrtUpdate), RT_CheckDrtUpdateFn>);
static_assert(std::is_same_v<decltype(&RT_Paint), RT_PaintFn>);
static_assert(std::is_same_v<decltype(&RT_CopyDataToClipboard), RT_CopyDataToClipboardFn>);
static_assert(std::is_same_v<decltype(&RT_GetKwicSize), RT_GetKwicSizeFn>);
static_assert(std::is_same_v<decltype(&RT_GetKwic), RT_GetKwicFn>);
static_assert(std::is_same_v<decltype(&RT_CopyKwicToClipboard), RT_CopyKwicToClipboardFn>);
static_assert(std::is_same_v<decltype(&RT_GetSelectStringSize), RT_GetSelectStringSizeFn>);
static_assert(std::is_same_v<decltype(&RT_GetSelectString), RT_GetSelectStringFn>);
static_assert(std::is_same_v<decltype(&RT_SelectAll), RT_SelectAllFn>);
