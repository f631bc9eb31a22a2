// CDrmEntryText: the record of a reference hit as the reference window shows
// it. A record is lines of a small tag language: tags switch styles and
// indent levels, mark image and sound resources, end a contents section and
// name external characters. Each line becomes display lines of UTF-16 text
// with one 32-bit attribute word per character, plus resource records; the
// external-character table and the three indent widths of the dictionary
// come from the dictionary's ".DIS" profile file.
//
// The window owns one of these and answers its data accessors from it. The
// running attribute word is the caller's, so that a style can span the
// lines of one record.
#ifndef QUIB_UI_DRM_ENTRY_TEXT_H
#define QUIB_UI_DRM_ENTRY_TEXT_H

#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "platform/core/dual_string.h"

class CDrmEngine;

// Attribute word of a display character.
constexpr DWORD DRMATTR_ENGINE_SOUND = 0x00000001;  // the engine draws the sound itself
constexpr DWORD DRMATTR_NO_FOLD = 0x00000002;
constexpr DWORD DRMATTR_COLOR = 0x00000004;
constexpr DWORD DRMATTR_IMAGE = 0x00000010;
constexpr DWORD DRMATTR_SOUND = 0x00000020;
constexpr DWORD DRMATTR_RESOURCE_MASK = 0x000000F0;
constexpr DWORD DRMATTR_GAIJI = 0x00000100;  // low byte: index in the external-character table
constexpr DWORD DRMATTR_SEPARATOR = 0x00000200;
constexpr DWORD DRMATTR_INDENT1 = 0x00001000;
constexpr DWORD DRMATTR_INDENT2 = 0x00002000;
constexpr DWORD DRMATTR_INDENT3 = 0x00004000;
constexpr DWORD DRMATTR_INDENT_MASK = 0x00007000;
constexpr DWORD DRMATTR_ASCII = 0x00008000;
constexpr DWORD DRMATTR_BL = 0x00100000;
constexpr DWORD DRMATTR_IL = 0x00120000;
constexpr DWORD DRMATTR_HO = 0x00140000;
constexpr DWORD DRMATTR_STYLE_MASK = 0x00160000;
constexpr DWORD DRMATTR_EXT_MASK = 0xFF000000;

// Tag codes of the scanners (upper 16 bits of their answer).
constexpr DWORD DRMTAG_TEXT = 0;
constexpr DWORD DRMTAG_BL = 0x0010;
constexpr DWORD DRMTAG_IL = 0x0011;
constexpr DWORD DRMTAG_HO = 0x0012;
constexpr DWORD DRMTAG_INDENT1 = 0x0100;
constexpr DWORD DRMTAG_INDENT2 = 0x0200;
constexpr DWORD DRMTAG_INDENT3 = 0x0300;
constexpr DWORD DRMTAG_ENTITY = 0x0400;
constexpr DWORD DRMTAG_U = 0x0500;
constexpr DWORD DRMTAG_IMG = 0x0600;
constexpr DWORD DRMTAG_SOUND = 0x0700;
constexpr DWORD DRMTAG_CONTENTS = 0x0F00;
constexpr DWORD DRMTAG_EXT = 0x1000;  // + the low byte of the tag's number
constexpr DWORD DRMTAG_END = 0x8000;

// The position of a resource not drawn on any page.
constexpr int kDrmUnplaced = static_cast<int>(0x80000000u);

struct tag_ResourceInfo {
  int id = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int page = -1;
  short kind = 0;  // 1 image, 2 sound, 0 other
};

struct tag_GaijiInfo {
  char szName[100] = {};
  short code = -1;
  short byteCount = -1;
  short fontKind = -1;  // 1-4 a face of the file, 0 the window's fonts
  short charsetKind = -1;
};

class CDrmEntryText {
 public:
  // A record line is cut here: the scanners give lengths in 16 bits.
  static constexpr size_t kMaxLine = 0xFFFF;
  static constexpr int kDefaultIndent[3] = {4, 8, 12};

  CDrmEntryText() = default;
  CDrmEntryText(const CDrmEntryText&) = delete;
  CDrmEntryText& operator=(const CDrmEntryText&) = delete;

  // Code in bits 16-31, length consumed in bits 0-15; 0 for a null or
  // empty text.
  static DWORD extractSingleTagW(const WCHAR* text);
  static DWORD extractSingleTag(const char* text);

  // Parse one line with the running word; append display lines, attribute
  // words and resource records. Both answer 0.
  int analyzeTagStringW(const WCHAR* text, DWORD& word);
  int analyzeTagString(const char* text, DWORD& word);
  int analyzeTagStringW(const WCHAR* text, size_t length, DWORD& word);
  // A whole record: split at every run of CR and LF, one running word from 0.
  void AddRecordW(const WCHAR* text, size_t length);
  void AddRecord(const char* text, size_t length);

  // Which resources a record shows: bit 0 images, bit 1 sounds (the
  // shared settings' playback setting).
  void SetPlayback(unsigned playback) { m_nPlayback = playback; }

  // The engine of the shown hit, which gives the indent widths and the
  // dictionary's path; `searchRunning` keeps it logged in for the
  // reference thread.
  void SetEngine(CDrmEngine* engine, bool searchRunning) {
    m_pEngine = engine;
    m_bSearchRunning = searchRunning;
  }
  // The external-character table, once per content (without an engine:
  // the default indents and no table). 1 when ready, 0 without a file.
  int setupGaijiInfo();
  int convGaijiCode(const char* name, int length);
  int checkGaijiInfo(tag_GaijiInfo* info, int index);
  // Where the table is read from; empty until set up (or without a file).
  const std::string& GetDisPath() const { return m_strDisPath; }
  void SetDisPath(const std::string& path) { m_strDisPath = path; }
  const char* GetGaijiFace(int kind) const { return kind >= 1 && kind <= 4 ? m_szGaijiFace[kind - 1] : nullptr; }
  tag_GaijiInfo* GetGaiji(size_t index) const {
    return index < m_vecGaijiInfo.size() ? m_vecGaijiInfo[index].get() : nullptr;
  }
  size_t GetGaijiCount() const { return m_vecGaijiInfo.size(); }
  // Width of indent level 1-3 in average character widths (0 before setup).
  int GetIndent(int level) const { return level >= 1 && level <= 3 ? m_nIndent[level - 1] : 0; }
  // The indent width of the level in an attribute word (0 for none).
  int IndentOf(DWORD attribute) const;

  size_t GetLineCount() const { return m_vecLines.size(); }
  const CDualString* GetLine(size_t i) const { return i < m_vecLines.size() ? m_vecLines[i].get() : nullptr; }
  // The line's words; null beyond the lines or for a line without words.
  const DWORD* GetLineAttrs(size_t i) const {
    return i < m_vecLineAttrs.size() && !m_vecLineAttrs[i].empty() ? m_vecLineAttrs[i].data() : nullptr;
  }
  size_t GetLineAttrCount(size_t i) const { return i < m_vecLineAttrs.size() ? m_vecLineAttrs[i].size() : 0; }
  size_t GetResourceCount() const { return m_vecResources.size(); }
  tag_ResourceInfo* GetResource(size_t i) const {
    return i < m_vecResources.size() ? m_vecResources[i].get() : nullptr;
  }

  // Drops the lines (every refresh).
  void FreeLines();
  // Also, unless the dictionary is kept, the resources, the table, its
  // faces and path, the indents and the setup mark.
  void FreeAll(bool keepDictionary);

 private:
  void AppendLine(std::u16string text, std::vector<DWORD> words);
  void AppendLineA(const std::string& text, std::vector<DWORD> words);
  void ReadGaijiFile();

  CDrmEngine* m_pEngine = nullptr;
  bool m_bSearchRunning = false;
  unsigned m_nPlayback = 0;
  std::vector<std::unique_ptr<CDualString>> m_vecLines;
  std::vector<std::vector<DWORD>> m_vecLineAttrs;
  std::vector<std::unique_ptr<tag_ResourceInfo>> m_vecResources;
  std::vector<std::unique_ptr<tag_GaijiInfo>> m_vecGaijiInfo;
  char m_szGaijiFace[4][32] = {};
  int m_nIndent[3] = {};
  std::string m_strDisPath;
  bool m_bGaijiSetup = false;
};

#endif  // QUIB_UI_DRM_ENTRY_TEXT_H
