// Reference dictionaries for tests: engines that hold their records as tag
// text by position, and a session's reference interface over two Japanese
// ones ("first.dic", longest keyword 4, and "second.dic", 6).
#ifndef QUIB_TESTS_SUPPORT_DRM_TEST_DICS_H
#define QUIB_TESTS_SUPPORT_DRM_TEST_DICS_H

#include <strings.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"

namespace quibtest {

// A dictionary whose records are tag text by position.
class RecordEngine : public CDrmEngine {
 public:
  RecordEngine(const char* name, int maxKeyword) : CDrmEngine(nullptr, NSIO_FLAG{}), m_maxKeyword(maxKeyword) {
    SetDicType(name, name);
  }
  int IsValid() override { return 1; }
  int IsUnicode() override { return 1; }
  int Dic_Lock() override { return 1; }
  int Dic_Unlock() override { return 1; }
  int Dic_Login() override { return ++m_logins; }
  int Dic_Logout() override { return 1; }
  int OpenDic(const char*, int*) override { return 1; }
  int CloseDic(int) override { return 1; }
  int Dic_SetCurrentIndex(int position) override {
    m_current = position;
    return 1;
  }
  int Dic_GetRecordLengthW() override { return static_cast<int>(Record().size()); }
  int Dic_GetRecordW(WCHAR* out, int size) override {
    const std::u16string record = Record();
    if (size <= static_cast<int>(record.size())) return 0;
    std::copy(record.begin(), record.end(), out);
    out[record.size()] = 0;
    return static_cast<int>(record.size());
  }
  int Dic_GetIndexType() override { return 0; }
  int Dic_GetCurrentKeyWordW(WCHAR* out) override {
    const std::u16string keyword = m_keywords[m_current];
    std::copy(keyword.begin(), keyword.end(), out);
    out[keyword.size()] = 0;
    return static_cast<int>(keyword.size());
  }
  int GetKeywordMaxLen() override { return m_maxKeyword; }
  int SelectAll(HWND, int) override { return 1; }
  int Dic_GetKeyWordW(int position, WCHAR* out) override {
    const std::u16string keyword = m_keywords[position];
    std::copy(keyword.begin(), keyword.end(), out);
    out[keyword.size()] = 0;
    return 1;
  }

  // A dictionary that lays its records out itself: the extent `Resize`
  // answers (below 1: the window lays the record out), and what `Paint`
  // was asked to draw.
  int Resize(HWND, int number, int x, int y, int* width, int* height, LPARAM flags, LPARAM) override {
    m_resizes.push_back({number, x, y, width ? *width : 0, height ? *height : 0, static_cast<int>(flags)});
    return m_resizeExtent;
  }
  int Paint(HDC, int x, int y) override {
    m_paints.push_back({x, y});
    return m_resizeExtent > 0 ? 1 : 0;
  }
  // Pictures of `m_resourceSize`, drawn where asked.
  int GetResourceSize(HWND, int, int* width, int* height, LPARAM, LPARAM, LPARAM) override {
    *width = m_resourceSize.first;
    *height = m_resourceSize.second;
    return m_resourceSize.first > 0 ? 1 : 0;
  }
  int LoadResourceFile(HWND, LPARAM id, LPARAM x, LPARAM y, LPARAM, LPARAM, LPARAM) override {
    m_resourcesDrawn.push_back({static_cast<int>(id), static_cast<int>(x), static_cast<int>(y)});
    return 1;
  }
  // The height of the engine's text, none at 0.
  int GetFontInfo(DWORD, char*, int* size) override {
    if (m_fontHeight == 0) return 0;
    *size = m_fontHeight;
    return 1;
  }
  // The mouse as a dictionary that lays its records out takes it: each
  // event noted (message, w, l), answered with `m_mouseCode` and, through
  // the out value, `m_mouseOut`.
  int MouseEvent(HWND, UINT message, WPARAM w, LPARAM l, int* out) override {
    m_mouse.push_back({static_cast<long>(message), static_cast<long>(w), static_cast<long>(l)});
    if (out) *out = m_mouseOut;
    return m_mouseCode;
  }
  int m_mouseCode = 0;
  // A selection in the shown entry, and how often it was copied.
  int GetSelectStringSize() override { return static_cast<int>(m_selection.size()); }
  int CopyDataToClipboard(HWND) override {
    ++m_selectionCopies;
    return m_selection.empty() ? 0 : 1;
  }
  std::u16string m_selection;
  int m_selectionCopies = 0;
  int m_mouseOut = -1;
  std::vector<std::vector<long>> m_mouse;
  std::pair<int, int> m_resourceSize{0, 0};
  int m_fontHeight = 0;
  std::vector<std::vector<int>> m_resourcesDrawn;
  struct ResizeCall {
    int number, x, y, width, height, flags;
  };

  std::map<int, std::u16string> m_records;
  std::map<int, std::u16string> m_keywords;
  int m_current = 0;
  int m_logins = 0;
  int m_resizeExtent = 0;
  std::vector<ResizeCall> m_resizes;
  std::vector<std::pair<int, int>> m_paints;

 private:
  std::u16string Record() { return m_records[m_current]; }
  int m_maxKeyword;
};

// The session's reference interface over two Japanese dictionaries.
class TwoDicIF : public CDrmIF {
 public:
  TwoDicIF() : CDrmIF(nullptr, nullptr, NSIO_FLAG{}) { SetSearchStatus(DRM_STATUS_FOUND); }
  int GetDicCount(int list) override { return list == 0 ? 2 : 0; }
  CDrmEngine* GetDrmEngine(int list, int index) override {
    return list == 0 && index >= 0 && index < 2 ? (index == 0 ? &first : &second) : nullptr;
  }
  CDrmEngine* GetDrmEngine(int list, const char* name) override {
    if (list != 0 || name == nullptr) return nullptr;
    if (strcasecmp(name, "first.dic") == 0) return &first;
    if (strcasecmp(name, "second.dic") == 0) return &second;
    return nullptr;
  }
  // Both are registered with kind 1; a move to the front is noted.
  int GetDic(int list, int index, char*, DWORD* use) override {
    CDrmEngine* engine = GetDrmEngine(list, index);
    if (engine && use) *use = 1;
    return engine ? 1 : 0;
  }
  int MoveDic(int list, const char* name, int position) override {
    moves.push_back(std::to_string(list) + ":" + name + ":" + std::to_string(position));
    return 1;
  }
  std::vector<std::string> moves;
  RecordEngine first{"first.dic", 4};
  RecordEngine second{"second.dic", 6};
};

inline CDrmSearchResult Result(const char16_t* keyword, std::initializer_list<std::pair<const char*, int>> hits) {
  CDrmSearchResult result;
  result.SetSearchKeyword(reinterpret_cast<const WCHAR*>(keyword));
  for (const auto& h : hits) {
    CDrmFindInfo hit;
    hit.SetDicName(h.first);
    hit.SetPosition(h.second);
    result.AddFindInfo(&hit);
  }
  return result;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_DRM_TEST_DICS_H
