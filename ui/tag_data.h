// The tags of the text palette: placeholders in a stored phrase that become,
// when the phrase is chosen, a stored text (the user's name, company and the
// like), the current date or time, the text being composed, the clipboard's
// text or a tab.
//
// Identifiers (16 bits, kept in a 32-bit word):
//   0x100-0x17F  fixed tag (the system's own kind; its own set is 0x101-0x109)
//   0x180-0x1FF  user tag
//   0x200 + kind (0-18), + 0x40 full width, + 0x80 with the weekday: date
//   0x300 + kind (0-5), + 0x40 full width: time
//   0x400 composition, 0x401 clipboard, 0x402 tab
// Format word of a stored tag or of the composition: bits 0-7 the width (1
// to 64; anything else the text's own length), bits 8-11 the alignment (1
// left, 2 right, else centred), bits 12-15 the fill (1 U+3000, else U+0020).
#ifndef QUIB_UI_TAG_DATA_H
#define QUIB_UI_TAG_DATA_H

#include <memory>
#include <string>

#include "common/win_type.h"

struct tag_TAGDATA {
  WCHAR name[21];  // at most 20 units
  WCHAR text[65];  // at most 64 units
  DWORD id;
  DWORD format;
};

class CTagData {
 public:
  enum : int {
    kSlots = 40,
    kNameMax = 20,
    kTextMax = 64,
    kWidthMax = 64,
    kCompMax = 100,
    kClipboardMax = 500,
    kUserTagsMax = 20,
  };
  enum : DWORD {
    kFirstUserId = 0x181,
    kLastUserId = 0x1FF,
    kCompId = 0x400,
    kClipboardId = 0x401,
    kTabId = 0x402,
  };

  CTagData();
  virtual ~CTagData();
  CTagData(const CTagData&) = delete;
  // Every tag in order and the composition format; not the composed text,
  // not the clipboard.
  CTagData& operator=(const CTagData& other);

  void InitData();
  void DeInit();
  int GetDataNum() const;
  const tag_TAGDATA* GetData(int index) const;

  // Index -1 takes the first empty slot; 0 to 39 name the slot. A null
  // name and text give the tag GetNewTagName's name. 1, or 0.
  int SetDataMem(int index, const WCHAR* name, const WCHAR* text, DWORD id, DWORD format);
  int AppendData(const WCHAR* name, const WCHAR* text, DWORD format);
  int ChangeData(int index, const WCHAR* name, const WCHAR* text, DWORD format);
  void Delete(int index);

  int IsKindEnabled(DWORD id) const;
  DWORD GetOrgNumber() const;
  DWORD GetOrgNumberEx(const CTagData& other) const;
  int IsTagNameExist(const WCHAR* name) const;
  int GetNewTagName(WCHAR* out) const;
  const tag_TAGDATA* GetTagData(const WCHAR* name) const;
  const tag_TAGDATA* FindFixedTagData(const WCHAR* name) const;
  int IsFixedTag(int index) const;
  int GetUserTagNum() const;
  int IsUserTagAppend() const;
  int IsValidTagData(WORD id);

  int SetTagDataCompStr(const WCHAR* text, int length);
  void SetMaxCompLen(int width);
  int GetMaxCompLen() const { return m_nCompWidth; }
  void SetCompPos(int alignment);
  int GetCompPos() const { return m_nCompPos; }
  void SetCompSpace(int fill);
  int GetCompSpace() const { return m_nCompSpace; }
  static DWORD GetTagExData(int fill, int alignment, int width);
  DWORD GetCompDetailData() const;
  void SetCompDetailData(DWORD format);

  static DWORD GetDateDataID(int kind, int fullWidth, int weekday);
  static DWORD GetTimeDataID(int kind, int fullWidth);
  static DWORD GetCompDataID(int which);
  static DWORD GetClipboardDataID(int) { return kClipboardId; }

  // Takes the clipboard's text (held until cleared); the result of opening
  // the clipboard.
  int GetClipboardString();
  void ClearClipboardString();

  // The text of a tag into out (room for kClipboardMax units and a
  // terminator; null asks for the count alone): mode 0 the real text, 1 for
  // display (labels for the composed text and the tab). The count.
  int GetFormatStr(WORD id, WCHAR* out, int mode);

  static bool IsFixedId(DWORD id) { return (id & 0xF00) == 0x100 && !(id & 0x80); }

 private:
  struct CompText {
    WCHAR text[kCompMax + 1];
    int length;
  };
  int GetFormatStrFromStrData(WORD id, WCHAR* out) const;
  int GetFormatStrFromDate(WORD id, WCHAR* out) const;
  int GetFormatStrFromTime(WORD id, WCHAR* out) const;
  int GetFormatStrFromComp(WORD id, WCHAR* out, int mode) const;
  int GetFormatStrFromClipboard(WCHAR* out) const;

  int m_nCompWidth = 0;
  int m_nCompPos = 0;
  int m_nCompSpace = 0;
  std::unique_ptr<CompText> m_pComp;
  std::unique_ptr<tag_TAGDATA> m_pTags[kSlots];
  std::unique_ptr<std::u16string> m_pClipboard;
  int m_bClipboardFetched = 0;
};

#endif  // QUIB_UI_TAG_DATA_H
