/*
 * Turns style sheet text into rules and hands the rules that fit a panel to that panel.
 * LoadStyleFile takes each rule from the CSS reader, splits its selector text into selectors and
 * sends its declarations through SetProperty, which picks a converter by property name and stores
 * the result in the rule. Names become numbers through the tables below, and unknown class and id
 * names through two growing lists held by the manager. The style path must be set before
 * declarations are converted, because relative image paths are resolved against it. ReflectStyle
 * applies the rules in stored order.
 */
#include "ui/ui_style.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/windows.h"
#include "ui/css_reader.h"
#include "ui/ui_panel.h"

// Types 2 and 11 of the header's enum have no row here, so a sheet cannot select those panels by
// type. The null row must stay last, because a lookup that finds no match stops only there.
const tagUIATTRID UITypeIDTbl[] = {
    {"Panel", 1},       {"Layout", 3},     {"PlacePanel", 4}, {"ExclusivePanel", 5}, {"Text", 6},
    {"Image", 7},       {"Button", 8},     {"Window", 9},     {"CandPanel", 10},     {"ScrollBar", 12},
    {"OwnerDraw", 13},  {"TabPanel", 14},  {"TabItem", 15},   {"TabButton", 16},     {"TabLine", 17},
    {"AddMenuButton", 18}, {nullptr, 0}};

// Ids and classes are separate number spaces: 1 is HorzCandWindow here and HorzCandItem in the
// class table. Values in both must stay below kUIFirstRegistered (100), or they would clash with
// the numbers given to registered names.
const tagUIATTRID UIIDTbl[] = {
    {"HorzCandWindow", 1},         {"VertCandWindow", 2},        {"FixPosButton", 3},
    {"ExpandButton", 4},           {"CloseButton", 5},           {"Cand", 6},
    {"Abbrev", 7},                 {"ReYomiArea", 8},            {"ReYomiButton", 10},
    {"GroupListArea", 9},          {"GroupListButton", 11},      {"CandCountText", 12},
    {"CandMenuButton", 13},        {"SpellCheckAaButton", 14},   {"CandTitleText", 15},
    {"SortHeadAddMenuButton", 38}, {"SortTailAddMenuButton", 39}, {"SortHeadButton", 16},
    {"SortTailButton", 17},        {"SortHeadMenuButton", 40},   {"SortTailMenuButton", 41},
    {"SortHeadText", 23},          {"SortTailText", 24},         {"SortBusyubutton", 18},
    {"AllCandWindow", 25},         {"HorzHomonymWindow", 26},    {"VertHomonymWindow", 27},
    {"GuideButton", 28},           {"HomonymTopBarArea", 29},    {"DrmChangeButton", 30},
    {"CurrentDrmText", 31},        {"HorzExplainWindow", 32},    {"VertExplainWindow", 33},
    {"ContentsArea", 34},          {"BusyuWindow", 35},          {"BusyuNameText", 36},
    {"BusyuTab", 37},              {"WindowHeaderArea", 19},     {"CandFooterArea", 22},
    {"MainArea", 45},              {"AllCandReYomiArea", 42},    {"AllCandReYomiPrefix", 43},
    {"AllCandReYomi", 44},         {nullptr, 0}};

const tagUIATTRID UIClassIDTbl[] = {
    {"HorzCandItem", 1},         {"HorzCandIndex", 3},        {"HorzCandKoho", 5},
    {"HorzCandJiritu", 7},       {"HorzCandFuzoku", 9},       {"HorzCandKakusu", 11},
    {"HorzCandComment", 13},     {"HorzCandSubst", 15},       {"HorzCandHomonymMark", 17},
    {"HorzCandDrmMark", 19},     {"VertCandItem", 2},         {"VertCandIndex", 4},
    {"VertCandKoho", 6},         {"VertCandJiritu", 8},       {"VertCandFuzoku", 10},
    {"VertCandKakusu", 12},      {"VertCandComment", 14},     {"VertCandSubst", 16},
    {"VertCandHomonymMark", 18}, {"VertCandDrmMark", 20},     {"HorzAbbrev", 33},
    {"VertAbbrev", 34},          {"ScrollUp", 21},            {"ScrollDown", 22},
    {"ScrollLeft", 23},          {"ScrollRight", 24},         {"ScrollVSlider", 25},
    {"ScrollHSlider", 26},       {"ScrollPageUp", 27},        {"ScrollPageDown", 28},
    {"ScrollPageLeft", 29},      {"ScrollPageRight", 30},     {"ScrollBox", 31},
    {"SortThreeDotText", 32},    {"TopBar", 35},              {"TopBarButton", 36},
    {"TopBarMenuMark", 41},      {"FooterButton", 37},        {"AllCandReYomiArea", 42},
    {"TabRight", 40},            {"TabLeft", 38},             {"TabMiddle", 39},
    {"FooterButtonMenuMark", 43}, {"CandHorz", 44},           {"CandVert", 45},
    {"CandHorzIndexColumn", 46}, {"CandVertIndexColumn", 47}, {"CandVScrollBar", 48},
    {"CandHScrollBar", 49},      {nullptr, 0}};

// These values must equal the UIPS_ constants, because IsMatch compares them directly with the
// panel's state number.
const tagUIATTRID UIPseudoIDTbl[] = {{"normal", 0}, {"select", 1}, {"focus", 2}, {"disable", 3},
                                     {"push", 4},   {"group", 5},  {nullptr, 0}};

// The values follow the Windows COLOR_ indices, where 3DFace and BtnFace are the same entry, 15.
const tagUIATTRID UISYSCOLORTBL[] = {{"Color_Scrollbar", 0},
                                     {"Color_Background", 1},
                                     {"Color_ActiveCaption", 2},
                                     {"Color_InactiveCaption", 3},
                                     {"Color_Menu", 4},
                                     {"Color_Window", 5},
                                     {"Color_WindowFrame", 6},
                                     {"Color_Menutext", 7},
                                     {"Color_CaptionText", 9},
                                     {"Color_ActiveBorder", 10},
                                     {"Color_InactiveBorder", 11},
                                     {"Color_AppWorkSpace", 12},
                                     {"Color_HighLight", 13},
                                     {"Color_HighLightText", 14},
                                     {"Color_3DFace", 15},
                                     {"Color_BtnFace", 15},
                                     {"Color_BtnShadow", 16},
                                     {"Color_GrayText", 17},
                                     {"Color_BtnText", 18},
                                     {"Color_InactiveCaptionText", 19},
                                     {"Color_BtnHighLight", 20},
                                     {"Color_3DDKShadow", 21},
                                     {"Color_3DLight", 22},
                                     {"Color_InfoText", 23},
                                     {"Color_InfoBk", 24},
                                     {"Color_HotLight", 26},
                                     {"Color_GradientActiveCaption", 27},
                                     {"Color_GradientInactiveCaption", 28},
                                     {nullptr, 0}};

const tagUIATTRID UITEXTALIGNTBL[] = {{"left", 0}, {"center", 1}, {"right", 2}, {nullptr, 0}};
// The vertical values use bits apart from the horizontal 0 to 2, so both fit into one field:
// center and bottom give 1 | 16 = 17. "center" has a different value in each table, which is why
// the two cannot be merged.
const tagUIATTRID UITEXTVALIGNTBL[] = {{"top", 4}, {"center", 8}, {"bottom", 16}, {nullptr, 0}};
const tagUIATTRID UITEXTDIRECTION[] = {{"horz", 0}, {"vert", 1}, {nullptr, 0}};
const tagUIATTRID UIGRADPATTERNTBL[] = {{"Vert", 1}, {"Horz", 0}, {nullptr, 0}};

int32_t ConvNameToID(const tagUIATTRID* table, const char* name) {
  if (!table || !name) return -1;
  for (; table->name; ++table) {
    if (lstrcmpi(table->name, name) == 0) return table->value;
  }
  // Cast to DWORD, -1 equals kUIAny, so a selector field filled from an unknown type or state name
  // stays at "any".
  return -1;
}

namespace {

// Line breaks are left out on purpose of this test: Trim removes them at the ends of a text, but
// inside one they count as ordinary characters and do not separate words.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The text without surrounding blanks, tabs and line breaks.
std::string Trim(const char* text) {
  // A null text becomes an empty one, so the converters that start with Trim need no null check of
  // their own.
  if (!text) return std::string();
  const char* b = text;
  const char* e = text + std::strlen(text);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (b < e && blank(*b)) ++b;
  while (e > b && blank(e[-1])) --e;
  return std::string(b, e);
}

// The words separated by blanks or tabs.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    // Blanks at the end of the text leave an empty run here, which must not become a word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Only the prefix is compared, so "rgba(...)" also starts with "rgb"; the caller has to check what
// follows.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// A decimal number with an optional sign and fraction, times `scale` (1,
// 10 or 100), cut toward zero; computed on the digits so that 0.29 em is
// 29, never 28. Reading stops at the first character that does not fit;
// nothing read gives 0.
int ScaledDecimal(const std::string& text, int scale) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  long long value = 0;
  for (; digit(i); ++i) {
    // Once the value has nine digits, further digits are read past but not added, which keeps the
    // long long far from overflow.
    if (value < 100000000) value = value * 10 + (text[i] - '0');
  }
  value *= scale;
  if (i < text.size() && text[i] == '.') {
    ++i;
    // Each fraction digit is worth a tenth of the one before, and digits below one unit are
    // dropped. "10.5" at scale 10 gives 100 + 5 = 105; "0.29" at scale 100 gives 20 + 9 = 29; at
    // scale 1 the place starts at 0, so "1.9" stays 1.
    for (int place = scale / 10; place >= 1 && digit(i); place /= 10, ++i) value += (text[i] - '0') * place;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

bool CUISelector::IsValid() const {
  return m_nType != kUIAny || m_nClassID != kUIAny || m_nID != kUIAny || m_nPseudoID != kUIAny;
}

bool CUISelector::IsMatch(const CUIPanel* panel) const {
  // A selector with all fields at "any" would pass every test below, so it is refused here and
  // matches no panel.
  if (!panel || !IsValid()) return false;
  if (m_nType != kUIAny && m_nType != panel->GetUIType()) return false;
  if (m_nClassID != kUIAny && m_nClassID != panel->GetClassID()) return false;
  // The cast only makes GetID callable on a const panel.
  if (m_nID != kUIAny && m_nID != const_cast<CUIPanel*>(panel)->GetID()) return false;
  return m_nPseudoID == kUIAny || m_nPseudoID == panel->GetPseudoID();
}

// The return value is a count, so the first selector gives 1; AddStyle below returns an index
// instead, starting at 0.
int CUIStyle::AddSelector(const CUISelector& selector) {
  m_selectors.push_back(std::make_unique<CUISelector>(selector));
  return GetSelectorCount();
}

const CUISelector* CUIStyle::GetSelector(int index) const {
  if (index < 0 || index >= GetSelectorCount()) return nullptr;
  return m_selectors[static_cast<size_t>(index)].get();
}

bool CUIStyle::IsMatchStyle(const CUIPanel* panel) const {
  if (!panel) return false;
  for (const auto& s : m_selectors) {
    if (s->IsMatch(panel)) return true;
  }
  return false;
}

// Goes on after a match, because a later rule may overwrite what an earlier one set. A null panel
// is never dereferenced: IsMatchStyle is false for it, so SetStyle is not reached.
bool CUIStyleManager::ReflectStyle(CUIPanel* panel) {
  bool matched = false;
  for (const auto& style : m_styles) {
    if (!style->IsMatchStyle(panel)) continue;
    panel->SetStyle(style.get());
    matched = true;
  }
  return matched;
}

// The rule must not be null, since ReflectStyle calls through each stored pointer without a check.
int CUIStyleManager::AddStyle(std::unique_ptr<CUIStyle> style) {
  m_styles.push_back(std::move(style));
  return GetStyleCount() - 1;
}

const CUIStyle* CUIStyleManager::GetStyle(int index) const {
  if (index < 0 || index >= GetStyleCount()) return nullptr;
  return m_styles[static_cast<size_t>(index)].get();
}

namespace {

// A name's number is its place in the list plus 100. The lists are only appended to, and Clear
// leaves them alone, so a number handed out once stays valid when another sheet is loaded.
DWORD FindRegistered(const std::vector<std::string>& names, const char* name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (lstrcmpi(names[i].c_str(), name) == 0) return kUIFirstRegistered + static_cast<DWORD>(i);
  }
  return kUIAny;
}

DWORD Known(const tagUIATTRID* table, const std::vector<std::string>& names, const char* name) {
  if (!name) return kUIAny;
  const int32_t v = ConvNameToID(table, name);
  // The table comes first, so a built-in name keeps its fixed number and is never registered a
  // second time.
  if (v != -1) return static_cast<DWORD>(v);
  return FindRegistered(names, name);
}

DWORD Register(const tagUIATTRID* table, std::vector<std::string>& names, const char* name) {
  const DWORD known = Known(table, names, name);
  // Null also yields kUIAny from Known, so it is tested again here to keep it out of the list.
  if (known != kUIAny || !name) return known;
  names.emplace_back(name);
  // The list has already grown, hence the minus 1: the first name gives 99 + 1 = 100, the same
  // number FindRegistered finds for place 0.
  return kUIFirstRegistered - 1 + static_cast<DWORD>(names.size());
}

}  // namespace

// The two Get functions leave the lists as they are and give kUIAny for a new name, while the Reg
// functions add it. Panels and selectors agree on a number whichever of them names it first.
DWORD CUIStyleManager::GetID(const char* name) const { return Known(UIIDTbl, m_idNames, name); }
DWORD CUIStyleManager::GetClassID(const char* name) const { return Known(UIClassIDTbl, m_classNames, name); }
DWORD CUIStyleManager::RegIDName(const char* name) { return Register(UIIDTbl, m_idNames, name); }
DWORD CUIStyleManager::RegClassName(const char* name) { return Register(UIClassIDTbl, m_classNames, name); }

// Scans once and converts a part whenever the next delimiter or the end arrives.
// "Button.ScrollUp:push" gives type 8, class 21 and state 4. Fields not named keep the value they
// had in `selector`, and of two parts of the same kind the later one wins.
bool CUIStyleManager::convStrToSelector(const char* text, CUISelector& selector) {
  if (!text) return selector.IsValid();
  char kind = '\0';  // the delimiter before the part: none for the type
  std::string part;
  size_t pendingBlanks = 0;  // blanks inside the part, kept when it goes on
  auto convert = [&]() {
    // An empty part, as after the dot in "Button.", leaves its field alone and registers no name.
    if (part.empty()) return;
    switch (kind) {
      case '\0':
        selector.m_nType = static_cast<DWORD>(ConvNameToID(UITypeIDTbl, part.c_str()));
        break;
      case '.':
        // Registers instead of only looking up, so a sheet may use class names of its own. The
        // same holds for ids below, whereas types and states are limited to their tables.
        selector.m_nClassID = RegClassName(part.c_str());
        break;
      case '#':
        selector.m_nID = RegIDName(part.c_str());
        break;
      default:
        selector.m_nPseudoID = static_cast<DWORD>(ConvNameToID(UIPseudoIDTbl, part.c_str()));
        break;
    }
  };
  for (const char* p = text;; ++p) {
    const char c = *p;
    if (c == '\0' || c == '.' || c == '#' || c == ':') {
      // The part is stored under the old delimiter, so this must run before `kind` changes. The
      // terminating null counts as a delimiter too, or the last part would be lost.
      convert();
      if (c == '\0') break;
      kind = c;
      part.clear();
      pendingBlanks = 0;
    } else if (IsSpace(c)) {
      // Leading blanks are dropped and later ones only counted, because it is not yet known
      // whether the part goes on. In "Button .ScrollUp" the dot discards the count, so the type is
      // "Button"; "a b" keeps its inner blank.
      if (!part.empty()) ++pendingBlanks;
    } else {
      part.append(pendingBlanks, ' ');
      pendingBlanks = 0;
      part += c;
    }
  }
  return selector.IsValid();
}

void CUIStyleManager::AddSelectors(CUIStyle& style, const char* text) {
  if (!text) return;
  const std::string all(text);
  size_t start = 0;
  // `start` may equal the size, which gives an empty last piece; the step to end + 1 then passes
  // the size and ends the loop.
  while (start <= all.size()) {
    size_t end = all.find(',', start);
    if (end == std::string::npos) end = all.size();
    const std::string piece = all.substr(start, end - start);
    if (!piece.empty()) {
      // A fresh selector for each piece keeps fields of the one before from leaking in.
      CUISelector selector;
      if (convStrToSelector(piece.c_str(), selector)) style.AddSelector(selector);
    }
    start = end + 1;
  }
}

// A text of no known shape returns the colour as constructed, which is the not-set state. Three of
// the four forms are told apart by their leading word, so the tests run on the trimmed text.
CUIColor CUIStyleManager::convStrToColor(const char* text) {
  const std::string t = Trim(text);
  CUIColor colour;
  if (!t.empty() && t[0] == '#') {
    unsigned long value = 0;
    for (size_t i = 1; i < t.size(); ++i) {
      const char c = t[i];
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        break;
      }
      // Shifts in four bits per digit and keeps the low 32, so of more than eight digits only the
      // last eight count. The first character that is not a hex digit ends the number.
      value = ((value << 4) | static_cast<unsigned long>(d)) & 0xFFFFFFFFul;
    }
    colour.SetFixedColor(value, 0);
    return colour;
  }
  // "(" a, b, c ")" after the word: the parts between the delimiters,
  // trimmed; false unless every delimiter is there.
  auto arguments = [&t](size_t from, std::vector<std::string>& parts, size_t count) {
    size_t i = from;
    while (i < t.size() && IsSpace(t[i])) ++i;
    // Here "rgba(" fails, since the character after the prefix must be the parenthesis.
    if (i >= t.size() || t[i] != '(') return false;
    ++i;
    for (size_t n = 0; n < count; ++n) {
      // The last part runs up to ")", so a surplus argument ends up inside it: rgb(1,2,3,4) has
      // the third part "3,4", which the digit test below rejects.
      const char end = n + 1 == count ? ')' : ',';
      const size_t at = t.find(end, i);
      if (at == std::string::npos) return false;
      parts.push_back(Trim(t.substr(i, at - i).c_str()));
      i = at + 1;
    }
    return true;
  };
  if (StartsWithNoCase(t, "rgb")) {
    std::vector<std::string> parts;
    if (!arguments(3, parts, 3)) return colour;
    unsigned long value = 0;
    for (size_t n = 0; n < 3; ++n) {
      const std::string& p = parts[n];
      if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos) return colour;
      // The first number goes into the lowest byte, so rgb(255, 128, 0) gives 0x0080FF. Each
      // number is cut to eight bits: 256 becomes 0.
      value |= (static_cast<unsigned long>(std::strtoul(p.c_str(), nullptr, 10)) & 0xFF) << (8 * n);
    }
    colour.SetFixedColor(value, 0);
    return colour;
  }
  if (StartsWithNoCase(t, "syscolor")) {
    std::vector<std::string> parts;
    if (!arguments(8, parts, 2) || parts[0].empty() || parts[1].empty()) return colour;
    char* end = nullptr;
    const long modifier = std::strtol(parts[1].c_str(), &end, 10);
    // The whole second part has to be a number; "10x" leaves the colour not set.
    if (end == parts[1].c_str() || *end != '\0') return colour;
    // syscolor(Color_Window, 10) arrives here as index 5 with modifier 10.
    colour.SetSysColor(ConvNameToID(UISYSCOLORTBL, parts[0].c_str()), static_cast<int>(modifier));
    return colour;
  }
  if (StartsWithNoCase(t, "transparent")) colour.SetTransparent();
  return colour;
}

// The unit decides the scale, so fractions survive in an integer: "12px" is stored as 12, "10.5pt"
// as 105 tenths and "1.5em" as 150 hundredths. A number without a unit, even "0", leaves the value
// not set. Units are matched in lower case only.
CUIValue CUIStyleManager::convStrToValue(const char* text) {
  const std::string t = Trim(text);
  CUIValue value;
  const struct {
    const char* unit;
    int scale;
    CUIValue::UIMEASURETYPE type;
  } kUnits[] = {{"px", 1, CUIValue::UIMT_PIXEL}, {"pt", 10, CUIValue::UIMT_POINT}, {"em", 100, CUIValue::UIMT_EM}};
  for (const auto& u : kUnits) {
    const size_t at = t.find(u.unit);
    // A unit at place 0 has no number before it.
    if (at == std::string::npos || at == 0) continue;
    value.Set(ScaledDecimal(t.substr(0, at), u.scale), u.type);
  }
  return value;
}

namespace {

// The four sides of a list of one to four words, in the order of CSS:
// all; top and bottom, right and left; top, right and left, bottom; top,
// right, bottom, left. Each side names the word that applies to it.
struct SideWords {
  int top, right, bottom, left;
};
// The count must be 1 to 4, because the results index the caller's words. Both callers return
// early on an empty list and cut a longer one to four.
SideWords Sides(size_t count) {
  switch (count) {
    case 1:
      return {0, 0, 0, 0};
    case 2:
      return {0, 1, 0, 1};
    case 3:
      return {0, 1, 2, 1};
    default:
      return {0, 1, 2, 3};
  }
}

}  // namespace

bool CUIStyleManager::convStrToMargin(const char* text, CUIMargin& margin) {
  std::vector<std::string> words = Words(Trim(text));
  if (words.empty()) return false;
  if (words.size() > 4) words.resize(4);
  const SideWords s = Sides(words.size());
  // Each side is overwritten, so a word without a known unit makes its sides not set. "4px 8px"
  // gives 4 for top and bottom and 8 for right and left.
  margin.top = convStrToValue(words[s.top].c_str());
  margin.right = convStrToValue(words[s.right].c_str());
  margin.bottom = convStrToValue(words[s.bottom].c_str());
  margin.left = convStrToValue(words[s.left].c_str());
  return true;
}

int32_t CUIStyleManager::convStrToBorderStyle(const char* text) {
  std::vector<std::string> words = Words(Trim(text));
  if (words.empty()) return -1;
  if (words.size() > 4) words.resize(4);
  const SideWords s = Sides(words.size());
  auto solid = [&](int word) { return lstrcmpi(words[static_cast<size_t>(word)].c_str(), "solid") == 0; };
  // "solid none" makes top and bottom solid, 2 + 8 = 10, and a single "solid" gives 15. Words
  // other than "solid" clear their side, so "none" gives 0, which is a set value unlike -1.
  return (solid(s.left) ? 1 : 0) | (solid(s.top) ? 2 : 0) | (solid(s.right) ? 4 : 0) | (solid(s.bottom) ? 8 : 0);
}

bool CUIStyleManager::convStrToTextAlign(const char* text, int vertical, DWORD& align) {
  const std::string t = Trim(text);
  const int32_t v = ConvNameToID(vertical ? UITEXTVALIGNTBL : UITEXTALIGNTBL, t.c_str());
  if (v == -1) return false;
  // The first name replaces the not-set value, because ORing into all ones would change nothing.
  // After that text-align and text-valign add to the same field in either order.
  align = align == kUIAny ? static_cast<DWORD>(v) : (align | static_cast<DWORD>(v));
  return true;
}

bool CUIStyleManager::convStrToTrueFalse(const char* text) { return lstrcmpi(Trim(text).c_str(), "true") == 0; }

int32_t CUIStyleManager::convStrToInt(const char* text) {
  const std::string t = Trim(text);
  // Reads leading decimal digits only, so "12abc" gives 12 and a text without a number gives 0,
  // not the -1 that marks a field as not set.
  const long v = std::strtol(t.c_str(), nullptr, 10);
  return static_cast<int32_t>(v);
}

bool CUIStyleManager::convStrToFilePath(const char* text, char* out) const {
  const std::string t = Trim(text);
  if (!out || !StartsWithNoCase(t, "url")) return false;
  // Continues after the three letters of "url". From here the shape is checked strictly:
  // parenthesis, double quotes, and nothing but blanks after the closing parenthesis.
  size_t i = 3;
  auto skip = [&]() {
    while (i < t.size() && IsSpace(t[i])) ++i;
  };
  skip();
  if (i >= t.size() || t[i] != '(') return false;
  ++i;
  skip();
  if (i >= t.size() || t[i] != '"') return false;
  const size_t close = t.find('"', i + 1);
  if (close == std::string::npos) return false;
  const std::string path = Trim(t.substr(i + 1, close - i - 1).c_str());
  i = close + 1;
  skip();
  if (i >= t.size() || t[i] != ')') return false;
  ++i;
  skip();
  if (i != t.size() || path.empty() || path.size() > kUIMaxPath) return false;
  std::string resolved;
  if (path[0] == '/') {
    resolved = path;
  } else {
    const size_t slash = m_strStylePath.rfind('/');
    // Keeps the slash: with the style file /a/b/main.css, "img/x.png" becomes /a/b/img/x.png. A
    // style path without a slash adds no folder.
    if (slash != std::string::npos) resolved = m_strStylePath.substr(0, slash + 1);
    resolved += path;
  }
  // A path cut to fit would name another file: refuse it.
  if (resolved.size() + 1 > kUIMaxPath) return false;
  // The size check leaves room for the terminator, so 259 characters is the longest result. `out`
  // is written only here, on success.
  std::memcpy(out, resolved.c_str(), resolved.size() + 1);
  return true;
}

void CUIStyleManager::SetProperty(CUIStyle& s, const char* name, const char* value) const {
  if (!name) return;
  // `text` points into this string, so it has to live until the function returns.
  const std::string v = Trim(value);
  const char* text = v.c_str();
  auto is = [name](const char* property) { return lstrcmpi(name, property) == 0; };
  auto path = [&](std::string& field) {
    char resolved[kUIMaxPath];
    // A value that is not a usable url keeps the earlier image. The colour, length and pattern
    // branches differ: they assign whatever the converter returns, so a value it cannot read sets
    // the field back to not set.
    if (convStrToFilePath(text, resolved)) field = resolved;
  };
  auto pattern = [&](int32_t& field) { field = ConvNameToID(UIGRADPATTERNTBL, text); };
  if (is("image")) {
    path(s.m_strImage);
  } else if (is("image-mask")) {
    // Stores 0 for anything but "true", so a false value also counts as set; only a rule without
    // the property keeps -1.
    s.m_nImageMask = convStrToTrueFalse(text) ? 1 : 0;
  } else if (is("color")) {
    s.m_color = convStrToColor(text);
  } else if (is("font-family")) {
    s.m_strFontFamily = v;
  } else if (is("font-size")) {
    s.m_fontSize = convStrToValue(text);
  } else if (is("text-direction")) {
    s.m_nTextDirection = ConvNameToID(UITEXTDIRECTION, text);
  } else if (is("text-align")) {
    convStrToTextAlign(text, 0, s.m_dwTextAlign);
  } else if (is("text-valign")) {
    convStrToTextAlign(text, 1, s.m_dwTextAlign);
  } else if (is("background-color")) {
    s.m_bkColor = convStrToColor(text);
  } else if (is("background-image")) {
    path(s.m_strBkImage);
  } else if (is("border-style")) {
    s.m_nBorderStyle = convStrToBorderStyle(text);
  } else if (is("border-color")) {
    s.m_borderColor = convStrToColor(text);
  } else if (is("padding")) {
    convStrToMargin(text, s.m_padding);
  } else if (is("margin")) {
    convStrToMargin(text, s.m_margin);
  } else if (is("selectinvert")) {
    s.m_nSelectInvert = convStrToTrueFalse(text) ? 1 : 0;
  } else if (is("background-gradation-color1")) {
    s.m_bkGradColor1 = convStrToColor(text);
  } else if (is("background-gradation-color2")) {
    s.m_bkGradColor2 = convStrToColor(text);
  } else if (is("background-gradation-pattern")) {
    pattern(s.m_nBkGradPattern);
  } else if (is("background-halftone-color1")) {
    s.m_bkHalftoneColor1 = convStrToColor(text);
  } else if (is("background-halftone-color2")) {
    s.m_bkHalftoneColor2 = convStrToColor(text);
  } else if (is("pict")) {
    s.m_nPict = convStrToInt(text);
  } else if (is("resource")) {
    s.m_nResource = convStrToInt(text);
  } else if (is("border-gradation-color1")) {
    s.m_borderGradColor1 = convStrToColor(text);
  } else if (is("border-gradation-color2")) {
    s.m_borderGradColor2 = convStrToColor(text);
  } else if (is("border-gradation-pattern")) {
    pattern(s.m_nBorderGradPattern);
  } else if (is("inner-border-style")) {
    s.m_nInnerBorderStyle = convStrToBorderStyle(text);
  } else if (is("inner-border-color")) {
    s.m_innerBorderColor = convStrToColor(text);
  }
}

bool CUIStyleManager::LoadStyleFile(const char* path) {
  CCSSReader reader;
  // Reading comes before Clear, so a file that cannot be read leaves the old rules and path in
  // place.
  if (!path || !reader.Read(path)) return false;
  Clear();
  // Must precede the loop, since SetProperty resolves image paths against this file's folder.
  m_strStylePath = path;
  for (int i = 0; i < reader.GetStyleCount(); ++i) {
    const CCSSStyle* rule = reader.GetStyle(i);
    auto style = std::make_unique<CUIStyle>();
    AddSelectors(*style, rule->GetSelector());
    for (int k = 0; k < rule->GetPropertyCount(); ++k) {
      const CCSSProperty* p = rule->GetProperty(k);
      SetProperty(*style, p->GetName(), p->GetValue());
    }
    // A rule whose selectors all name nothing is added too. It matches no panel but counts in the
    // result below.
    AddStyle(std::move(style));
  }
  // For a readable file without rules this is false, and by then the old rules are gone and the
  // path has changed.
  return GetStyleCount() > 0;
}
