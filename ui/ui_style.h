// The style sheet of the panels: selectors that name panels by type, class,
// id and state (CUISelector), rules that carry property values (CUIStyle),
// and the sheet (CUIStyleManager) with its name tables, the conversion of
// each property's text into a value and the application of the rules to a
// panel in sheet order.
//
// Sheet order is the cascade: every matching rule overwrites what it sets,
// so for each property the last matching rule that sets it wins; a selector
// that names more fields ranks no higher.
#ifndef QUIB_UI_UI_STYLE_H
#define QUIB_UI_UI_STYLE_H

#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "ui/ui_color.h"
#include "ui/ui_value.h"

class CUIPanel;

// One row of a name table; a row with a null name ends the table. Names
// are looked up ignoring case.
struct tagUIATTRID {
  const char* name;
  int32_t value;
};

extern const tagUIATTRID UITypeIDTbl[];
extern const tagUIATTRID UIIDTbl[];
extern const tagUIATTRID UIClassIDTbl[];
extern const tagUIATTRID UIPseudoIDTbl[];
extern const tagUIATTRID UISYSCOLORTBL[];
extern const tagUIATTRID UITEXTALIGNTBL[];
extern const tagUIATTRID UITEXTVALIGNTBL[];
extern const tagUIATTRID UITEXTDIRECTION[];
extern const tagUIATTRID UIGRADPATTERNTBL[];

// The value of the first row named `name`, -1 when none is.
int32_t ConvNameToID(const tagUIATTRID* table, const char* name);

// Panel types and states (the type and state tables' values).
enum : DWORD {
  UITYPE_PANEL = 1,
  UITYPE_COMPOUND = 2,
  UITYPE_LAYOUT = 3,
  UITYPE_TEXT = 6,
  UITYPE_IMAGE = 7,
  UITYPE_BUTTON = 8,
  UITYPE_WINDOW = 9,
  UITYPE_CANDPANEL = 10,
  UITYPE_CANDITEM = 11,
  UITYPE_SCROLLBAR = 12,
  UITYPE_OWNERDRAW = 13,
  UITYPE_TABPANEL = 14,
  UITYPE_TABITEM = 15,
  UITYPE_TABBUTTON = 16,
  UITYPE_TABLINE = 17,
  UITYPE_ADDMENUBUTTON = 18,
};
enum : DWORD { UIPS_NORMAL = 0, UIPS_SELECT = 1, UIPS_FOCUS = 2, UIPS_DISABLE = 3, UIPS_PUSH = 4, UIPS_GROUP = 5 };
// "Any" in a selector field, and "none" in a panel's class or id.
constexpr DWORD kUIAny = 0xFFFFFFFFu;
// Class and id names outside their tables are numbered from here.
constexpr DWORD kUIFirstRegistered = 100;
// Room of a resolved file path, its terminator included.
constexpr size_t kUIMaxPath = 260;

class CUISelector {
 public:
  CUISelector(DWORD type = kUIAny, DWORD classId = kUIAny, DWORD id = kUIAny, DWORD pseudo = kUIAny)
      : m_nType(type), m_nClassID(classId), m_nID(id), m_nPseudoID(pseudo) {}
  CUISelector(const CUISelector&) = default;
  CUISelector& operator=(const CUISelector&) = default;
  virtual ~CUISelector() = default;

  // At least one field names something.
  bool IsValid() const;
  // Valid, and every field that is not "any" equals the panel's.
  bool IsMatch(const CUIPanel* panel) const;

  DWORD m_nType;
  DWORD m_nClassID;
  DWORD m_nID;
  DWORD m_nPseudoID;
};

// One rule. Every field starts not set: colours and lengths in their
// not-set state, strings empty, numbers -1.
class CUIStyle {
 public:
  CUIStyle() = default;
  CUIStyle(const CUIStyle&) = delete;
  CUIStyle& operator=(const CUIStyle&) = delete;
  virtual ~CUIStyle() = default;

  // Appends a copy; the new number of selectors.
  int AddSelector(const CUISelector& selector);
  int GetSelectorCount() const { return static_cast<int>(m_selectors.size()); }
  // Null outside 0 to count - 1.
  const CUISelector* GetSelector(int index) const;
  // Any selector matches; false for a null panel or a rule without one.
  bool IsMatchStyle(const CUIPanel* panel) const;
  void Clear() { m_selectors.clear(); }

  CUIColor m_color;
  std::string m_strFontFamily;
  CUIValue m_fontSize;
  std::string m_strImage;
  int32_t m_nImageMask = -1;
  int32_t m_nPict = -1;
  int32_t m_nResource = -1;
  CUIColor m_bkColor;
  std::string m_strBkImage;
  CUIColor m_bkGradColor1;
  CUIColor m_bkGradColor2;
  int32_t m_nBkGradPattern = -1;
  CUIColor m_bkHalftoneColor1;
  CUIColor m_bkHalftoneColor2;
  int32_t m_nBorderStyle = -1;
  CUIColor m_borderColor;
  CUIColor m_borderGradColor1;
  CUIColor m_borderGradColor2;
  int32_t m_nBorderGradPattern = -1;
  int32_t m_nInnerBorderStyle = -1;
  CUIColor m_innerBorderColor;
  CUIMargin m_padding;
  CUIMargin m_margin;
  int32_t m_nSelectInvert = -1;
  DWORD m_dwTextAlign = kUIAny;  // alignment bits, not set when all ones
  int32_t m_nTextDirection = -1;

 private:
  std::vector<std::unique_ptr<CUISelector>> m_selectors;
};

class CUIStyleManager {
 public:
  CUIStyleManager() = default;
  CUIStyleManager(const CUIStyleManager&) = delete;
  CUIStyleManager& operator=(const CUIStyleManager&) = delete;
  virtual ~CUIStyleManager() = default;

  // Applies every matching rule, in sheet order, through the panel's
  // SetStyle; true when one matched.
  bool ReflectStyle(CUIPanel* panel);
  // Replaces the rules with the file's (read through the interface's file
  // manager); false, with nothing changed, when it cannot be read, and for
  // a file without rules.
  bool LoadStyleFile(const char* path);
  // Appends the built-in rules (ui_default_style.cpp); 1.
  int InitDefaultStyle();
  // Deletes the rules; registered names stay.
  void Clear() { m_styles.clear(); }
  // Takes a rule of the caller's; its place in the sheet.
  int AddStyle(std::unique_ptr<CUIStyle> style);
  int GetStyleCount() const { return static_cast<int>(m_styles.size()); }
  const CUIStyle* GetStyle(int index) const;
  const std::string& GetStylePath() const { return m_strStylePath; }
  void SetStylePath(const char* path) { m_strStylePath = path ? path : ""; }

  // Numbers of id and class names: the table's, else 100 plus the place of
  // a registered name, else -1. Reg* registers a name not known yet.
  DWORD GetID(const char* name) const;
  DWORD GetClassID(const char* name) const;
  DWORD RegIDName(const char* name);
  DWORD RegClassName(const char* name);

  // One selector: type, ".class", "#id" and ":state" in any order; false
  // when it names nothing.
  bool convStrToSelector(const char* text, CUISelector& selector);
  // Rules' selector text: the pieces between "," (empty ones skipped)
  // that name something, added to the rule.
  void AddSelectors(CUIStyle& style, const char* text);

  // Converters of declaration values (see the property table in the .cpp).
  static CUIColor convStrToColor(const char* text);
  static CUIValue convStrToValue(const char* text);
  // False, with `margin` unchanged, for a text without words.
  static bool convStrToMargin(const char* text, CUIMargin& margin);
  // Side bits (left 1, top 2, right 4, bottom 8); -1 without a word.
  static int32_t convStrToBorderStyle(const char* text);
  // Stores or ORs a known alignment name into `align`; false otherwise.
  static bool convStrToTextAlign(const char* text, int vertical, DWORD& align);
  static bool convStrToTrueFalse(const char* text);
  static int32_t convStrToInt(const char* text);
  // url("path"): an absolute path as it stands, another one after the
  // style file's folder; false for any other shape and for a result that
  // would not fit kUIMaxPath bytes. `out` holds kUIMaxPath bytes.
  bool convStrToFilePath(const char* text, char* out) const;
  // Converts one declaration into the rule's field; unknown names are
  // ignored.
  void SetProperty(CUIStyle& style, const char* name, const char* value) const;

 private:
  std::string m_strStylePath;
  std::vector<std::string> m_classNames;
  std::vector<std::string> m_idNames;
  std::vector<std::unique_ptr<CUIStyle>> m_styles;
};

#endif  // QUIB_UI_UI_STYLE_H
