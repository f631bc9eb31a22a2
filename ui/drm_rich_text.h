// CDrmRichText: the reference window's entry as rich text (RTF) for the
// clipboard, beside the plain text. The entry's lines are cut into runs of
// equal attribute words; each run gets a font of the font table and a class
// that decides size, colour and emphasis; the text goes out in the system
// code page with double-byte characters escaped.
//
// One writer serves one copy (the state that a copy builds up lives here,
// not in the process).
#ifndef QUIB_UI_DRM_RICH_TEXT_H
#define QUIB_UI_DRM_RICH_TEXT_H

#include <deque>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "platform/win_define.h"

class CDrmEngine;
class CDrmEntryText;
class CDualString;

// Font data of an attribute class.
struct tagFDATA {
  int nClass = 0;
  COLORREF color = 0;  // 0x00BBGGRR
  LOGFONTA lf = {};
};

class CDrmRichText {
 public:
  static constexpr const char* kFormatName = "Rich Text Format";

  // One run of the entry: text by pointer into a line's 8-bit form, or
  // held inline (an external character's code).
  struct Run {
    const char* text = nullptr;
    char inlineText[4] = {};
    short length = 0;
    int attrClass = 0;
    short font = 0;
    short indent = 0;
  };

  // `dc` enumerates fonts and gives the screen's resolution (may be null:
  // 96 dots per inch and the fonts as named). `entry` gives the external
  // characters and their faces; `indents` the three indent widths in
  // pixels. With `extColor`, extension codes take their colour and font
  // from `engine`.
  CDrmRichText(HDC dc, CDrmEntryText* entry, const int indents[3], bool extColor, CDrmEngine* engine);

  // Cuts one line into runs and ends it with a line break.
  void AddLine(const CDualString& line, const DWORD* words, size_t count);
  // The whole document; empty when nothing could be written.
  std::string Write();

  // The font's index in the table, appended when new.
  int setFontName(const char* name);
  // Appends a run: mode -1 keeps the text by pointer, else a copy of up to
  // 3 bytes is held in the run.
  void makeRTFtable(const char* font, int attrClass, const char* text, int length, int mode, int indent);
  // A line break in the last run's font and class.
  void setCRLF();
  void getFDATA(int attrClass, tagFDATA* data);

  const std::vector<Run>& Runs() const { return m_runs; }
  const std::vector<std::string>& Fonts() const { return m_fonts; }

 private:
  void writeRTFBufDataSub(const std::string& text, int status);
  void AddRun(const std::string& narrow, const std::u16string& wide, size_t from, size_t to, DWORD word);

  HDC m_hDC;
  CDrmEntryText* m_pEntry;
  int m_nIndent[3];
  bool m_bExtColor;
  CDrmEngine* m_pEngine;
  std::vector<Run> m_runs;
  std::vector<std::string> m_fonts;
  // The lines' 8-bit forms, which the runs point into.
  std::deque<std::string> m_lines;
  std::string m_rtf;
  int m_nBeforeStatus = 0;  // -1 when the last piece ended with CR LF
};

// Puts the document on the clipboard of `owner` under the registered "Rich
// Text Format", beside what is there. 0 when it cannot be placed for want
// of memory; a clipboard that cannot be opened is left as it was (1).
int CopyRichTextToClipboard(HWND owner, const std::string& rtf);

#endif  // QUIB_UI_DRM_RICH_TEXT_H
