// The built-in look of the toolkit's windows: the rules of the default
// sheet, in the order in which they must be appended (for each property
// the last matching rule wins).
#include <memory>
#include <utility>

#include "ui/ui_style.h"

namespace {

// The faces of the sheet, in the library's code page.
const char kGothic[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
const char kUIGothic[] = "MS UI Gothic";

constexpr int kVert = 1, kHorz = 0;

CUIValue Px(int n) { return CUIValue(n, CUIValue::UIMT_PIXEL); }
// Sizes are whole numbers in fixed fractions: Pt(90) is 9 points and, in the next helper, Em(25)
// is a quarter em.
CUIValue Pt(int tenths) { return CUIValue(tenths, CUIValue::UIMT_POINT); }
CUIValue Em(int hundredths) { return CUIValue(hundredths, CUIValue::UIMT_EM); }
// The cast is what selects the named-colour constructor. The number stays symbolic in the sheet
// and becomes a real colour when GetColor is called, so the rules need no rebuilding when high
// contrast changes.
CUIColor Named(int n) { return CUIColor(static_cast<QBCOL>(n)); }
// Unlike a default-constructed colour, this one answers false to NoSet(), so a rule can state
// transparency explicitly, although GetColor returns kNoColor for both.
CUIColor Transparent() {
  CUIColor c;
  c.SetTransparent();
  return c;
}
CUIMargin All(const CUIValue& v) {
  CUIMargin m;
  m.SetAll(v);
  return m;
}

// One rule being written: its selectors from their style-sheet text, its
// properties by the setters, each named after its property.
class Rule {
 public:
  // Meant to be used as an unnamed temporary. The constructor parses the selectors into a new
  // style, the setters fill it, and the destructor at the end of the statement appends it to the
  // sheet. Rules thus enter in source order. A named Rule would be appended only at the end of its
  // scope, and several of them in reverse order, which would change which rule wins.
  Rule(CUIStyleManager& sheet, const char* selectors) : sheet_(sheet), style_(std::make_unique<CUIStyle>()) {
    sheet_.AddSelectors(*style_, selectors);
  }
  // Ownership of the style passes to the sheet here, so no setter may be used afterwards.
  ~Rule() { sheet_.AddStyle(std::move(style_)); }
  // Copying is ruled out so that one rule hands over exactly one style.
  Rule(const Rule&) = delete;
  Rule& operator=(const Rule&) = delete;

  Rule& Color(const CUIColor& c) { return Set(style_->m_color, c); }
  Rule& FontFamily(const char* face) { return Set(style_->m_strFontFamily, std::string(face)); }
  Rule& FontSize(const CUIValue& v) { return Set(style_->m_fontSize, v); }
  Rule& Resource(int n) { return Set(style_->m_nResource, n); }
  Rule& BkColor(const CUIColor& c) { return Set(style_->m_bkColor, c); }
  // The three fields belong together, so they are set in one call; the colours are assigned
  // directly and the pattern goes through Set to return the chain.
  Rule& BkGradation(const CUIColor& c1, const CUIColor& c2, int pattern) {
    style_->m_bkGradColor1 = c1;
    style_->m_bkGradColor2 = c2;
    return Set(style_->m_nBkGradPattern, pattern);
  }
  Rule& BkHalftone(const CUIColor& c1, const CUIColor& c2) {
    style_->m_bkHalftoneColor1 = c1;
    return Set(style_->m_bkHalftoneColor2, c2);
  }
  Rule& BorderStyle(int sides) { return Set(style_->m_nBorderStyle, sides); }
  Rule& BorderColor(const CUIColor& c) { return Set(style_->m_borderColor, c); }
  Rule& BorderGradation(const CUIColor& c1, const CUIColor& c2, int pattern) {
    style_->m_borderGradColor1 = c1;
    style_->m_borderGradColor2 = c2;
    return Set(style_->m_nBorderGradPattern, pattern);
  }
  Rule& InnerBorderStyle(int sides) { return Set(style_->m_nInnerBorderStyle, sides); }
  Rule& InnerBorderColor(const CUIColor& c) { return Set(style_->m_innerBorderColor, c); }
  // Replaces all four sides at once. In one chain it must come before PaddingLeft and its
  // siblings, or it would overwrite them; Margin works the same way.
  Rule& Padding(const CUIMargin& m) { return Set(style_->m_padding, m); }
  Rule& PaddingLeft(const CUIValue& v) { return Set(style_->m_padding.left, v); }
  Rule& PaddingTop(const CUIValue& v) { return Set(style_->m_padding.top, v); }
  Rule& PaddingRight(const CUIValue& v) { return Set(style_->m_padding.right, v); }
  Rule& PaddingBottom(const CUIValue& v) { return Set(style_->m_padding.bottom, v); }
  Rule& Margin(const CUIMargin& m) { return Set(style_->m_margin, m); }
  Rule& MarginLeft(const CUIValue& v) { return Set(style_->m_margin.left, v); }
  Rule& MarginTop(const CUIValue& v) { return Set(style_->m_margin.top, v); }
  Rule& MarginRight(const CUIValue& v) { return Set(style_->m_margin.right, v); }
  Rule& MarginBottom(const CUIValue& v) { return Set(style_->m_margin.bottom, v); }
  Rule& SelectInvert(int flag) { return Set(style_->m_nSelectInvert, flag); }
  Rule& TextAlign(DWORD bits) { return Set(style_->m_dwTextAlign, bits); }

 private:
  // Field and value types are deduced separately, so a value may convert to the field's type on
  // assignment.
  template <typename T, typename V>
  Rule& Set(T& field, const V& value) {
    field = value;
    return *this;
  }

  // Only a reference, so the sheet must outlive the rule, whose destructor still uses it.
  CUIStyleManager& sheet_;
  std::unique_ptr<CUIStyle> style_;
};

}  // namespace

// Appends to whatever the sheet already holds and clears nothing. General rules stand before the
// narrower ones that adjust them, so moving a rule can change the look even if its text stays the
// same.
int CUIStyleManager::InitDefaultStyle() {
  CUIStyleManager& s = *this;
  const CUIColor none = Transparent();
  Rule(s, "Window").BkColor(Named(2));
  // The resting look that the later Button rules build on. Its gradation runs from button face
  // lightened by 50 to button face darkened by 5: a face channel of 240 goes from 248 to 228.
  Rule(s, "Button")
      .Padding(All(Px(2)))
      .BorderStyle(0)
      .InnerBorderStyle(0)
      .Color(Named(20))
      .BkGradation(Named(9), Named(10), kVert);
  // In high contrast 11 and 12 both become the plain highlight colour, and 21 becomes highlight
  // text, so the label stays legible. Text and background numbers should therefore be changed as a
  // pair.
  Rule(s, "Button:focus")
      .BorderStyle(15)
      .BorderColor(Named(17))
      .InnerBorderStyle(0)
      .Color(Named(21))
      .BkGradation(Named(11), Named(12), kVert);
  // Starts from a deeper tint than the focus look (highlight lightened by 70 instead of 85) and
  // adds the inner border. It follows the focus rule, so it wins for a button in both states.
  Rule(s, "Button:select, Button:push")
      .SelectInvert(0)
      .BorderStyle(15)
      .BorderColor(Named(17))
      .InnerBorderStyle(15)
      .InnerBorderColor(Named(18))
      .Color(Named(22))
      .BkGradation(Named(14), Named(15), kVert);
  // These rules add just a resource number and a one-pixel gap; colours and borders come from the
  // Button rules above. The close button has its gap on the left, the other four on the right.
  Rule(s, "Button#FixPosButton").Resource(2).MarginRight(Px(1));
  Rule(s, "Button#ExpandButton").Resource(3).MarginRight(Px(1));
  Rule(s, "Button#CloseButton").Resource(1).MarginLeft(Px(1));
  Rule(s, "Button#CandMenuButton").Resource(5).MarginRight(Px(1));
  Rule(s, "Button#SpellCheckAaButton").Resource(4).MarginRight(Px(1));
  Rule(s, "AddMenuButton#SortHeadAddMenuButton, AddMenuButton#SortTailAddMenuButton")
      .BkColor(Named(19))
      .BorderStyle(0)
      .InnerBorderStyle(0)
      .MarginLeft(Px(1))
      .MarginRight(Px(1));
  // Repeats the borders and gradation of a pushed Button, so a change to that look has to be made
  // in both places.
  Rule(s, "AddMenuButton#SortHeadAddMenuButton:push, AddMenuButton#SortTailAddMenuButton:push")
      .BkGradation(Named(14), Named(15), kVert)
      .BorderStyle(15)
      .BorderColor(Named(17))
      .InnerBorderStyle(15)
      .InnerBorderColor(Named(18))
      .MarginLeft(Px(1))
      .MarginRight(Px(1));
  Rule(s, "Button#SortHeadButton, Button#SortTailButton");
  // Takes away the borders that Button:push set to 15, which works only because this rule comes
  // later.
  Rule(s, "Button#SortHeadButton:push, Button#SortTailButton:push").BkColor(none).BorderStyle(0).InnerBorderStyle(0);
  // Narrows the 2-pixel padding given to every Button to 1 pixel.
  Rule(s, "Button#SortHeadMenuButton, Button#SortTailMenuButton").MarginLeft(Px(1)).Padding(All(Px(1)));
  // Text as well as background turns transparent, so a disabled menu button keeps its place
  // without showing its mark.
  Rule(s, "Button#SortHeadMenuButton:disable, Button#SortTailMenuButton:disable")
      .Color(none)
      .BkColor(none)
      .BorderStyle(0)
      .InnerBorderStyle(0);
  Rule(s, "#SortHeadText, #SortTailText").FontSize(Pt(80));
  Rule(s, ".SortThreeDotText").FontSize(Pt(50));
  Rule(s, "Button#SortBusyubutton").FontSize(Pt(80)).MarginLeft(Px(1)).MarginRight(Px(1));
  // 4 and 5 share table rows with 9 and 10, so the title has the same gradation as a resting
  // Button. The side padding is in em and grows with the font: 0.2 em at 9 points is 1.8 points.
  Rule(s, "#CandTitleText")
      .FontFamily(kGothic)
      .FontSize(Pt(90))
      .MarginRight(Px(1))
      .PaddingRight(Em(20))
      .PaddingLeft(Em(20))
      .Color(Named(6))
      .BkGradation(Named(4), Named(5), kVert);
  // The one-pixel padding leaves a strip of the area's own background uncovered, which reads as a
  // separator line below the header. The footer area does the same with its top padding.
  Rule(s, "#WindowHeaderArea").PaddingBottom(Px(1)).BkColor(Named(3));
  Rule(s, ".TopBar").PaddingBottom(Px(1)).BkColor(Named(3));
  Rule(s, ".TopBarButton")
      .FontFamily(kGothic)
      .FontSize(Pt(90))
      .Color(Named(26))
      .BorderStyle(0)
      .InnerBorderStyle(0)
      .Padding(All(Em(25)))
      .BkColor(Named(23));
  // Colours 26, 27 and 28 are all button text normally, so only the background shows the state. In
  // high contrast the backgrounds 24 and 25 turn into plain highlight, and 27 and 28 turn into
  // highlight text to match.
  Rule(s, ".TopBarButton:focus").Color(Named(27)).BkColor(Named(24)).BorderStyle(0).InnerBorderStyle(0);
  Rule(s, ".TopBarButton:select").Color(Named(28)).BkColor(Named(25)).BorderStyle(0).InnerBorderStyle(0);
  // The mark's colours 29, 30 and 31 resolve exactly like the button's 26, 27 and 28, so mark and
  // label change together; only the disabled state has a grey of its own.
  Rule(s, ".TopBarMenuMark").Color(Named(29));
  Rule(s, ".TopBarMenuMark:focus").Color(Named(30));
  Rule(s, ".TopBarMenuMark:select").Color(Named(31));
  Rule(s, ".TopBarMenuMark:disable").Color(Named(32));
  Rule(s, ".FooterButton")
      .FontFamily(kGothic)
      .FontSize(Pt(90))
      .Color(Named(20))
      .MarginRight(Px(1))
      .PaddingRight(Em(20))
      .PaddingLeft(Em(20));
  Rule(s, ".FooterButton:focus").Color(Named(21));
  Rule(s, ".FooterButton:select").Color(Named(22));
  Rule(s, "#CandFooterArea").PaddingTop(Px(1)).BkColor(Named(3));
  Rule(s, "#CandCountText")
      .Padding(All(Px(1)))
      .FontSize(Pt(90))
      .FontFamily(kGothic)
      .Color(Named(62))
      .BkGradation(Named(9), Named(10), kVert)
      .TextAlign(10);
  Rule(s, "CandPanel#Cand").BkColor(Named(47));
  // The horizontal and vertical forms are transposed: what one pads at top and bottom, the other
  // pads left and right. The item, index and text rules below follow the same pattern, so edits
  // usually come in pairs.
  Rule(s, "CandPanel.CandHorz#Cand").PaddingTop(Px(2)).PaddingBottom(Px(2));
  Rule(s, "CandPanel.CandVert#Cand").PaddingLeft(Px(2)).PaddingRight(Px(2));
  Rule(s, ".CandHorzIndexColumn#Cand, .CandVertIndexColumn#Cand").BkColor(Named(61));
  // The quarter em lies along the reading direction and the single pixel across it. At 12 points
  // that is 3 points on either side.
  Rule(s, ".HorzCandIndex#Cand:normal")
      .FontFamily(kGothic)
      .FontSize(Pt(120))
      .PaddingTop(Px(1))
      .PaddingRight(Em(25))
      .PaddingBottom(Px(1))
      .PaddingLeft(Em(25))
      .Color(Named(59))
      .BkColor(none);
  Rule(s, ".VertCandIndex#Cand:normal")
      .FontFamily(kGothic)
      .FontSize(Pt(120))
      .PaddingTop(Em(25))
      .PaddingRight(Px(1))
      .PaddingBottom(Em(25))
      .PaddingLeft(Px(1))
      .Color(Named(59))
      .BkColor(none);
  Rule(s, ".HorzCandKoho#Cand:normal").PaddingTop(Px(1)).PaddingBottom(Px(1)).PaddingLeft(Em(25)).PaddingRight(Em(25));
  Rule(s, ".VertCandKoho#Cand:normal").PaddingTop(Em(25)).PaddingRight(Px(1)).PaddingLeft(Px(1)).PaddingBottom(Em(25));
  Rule(s, ".HorzCandJiritu#Cand:normal, .VertCandJiritu#Cand:normal").FontSize(Pt(120)).Color(Named(48));
  // 50 is window text lightened by 55, so black becomes 140 per channel and this part looks
  // fainter than the one above. In high contrast it becomes the system's grey text.
  Rule(s, ".HorzCandFuzoku#Cand:normal, .VertCandFuzoku#Cand:normal").FontSize(Pt(120)).Color(Named(50));
  Rule(s, ".HorzCandSubst#Cand:normal, .HorzCandKakusu#Cand:normal, .HorzCandComment#Cand:normal")
      .FontSize(Pt(120))
      .PaddingTop(Px(1))
      .PaddingRight(Em(25))
      .PaddingBottom(Px(1))
      .PaddingLeft(Em(25))
      .Color(Named(48));
  Rule(s, ".VertCandSubst#Cand:normal, .VertCandKakusu#Cand:normal, .VertCandComment#Cand:normal")
      .FontSize(Pt(120))
      .PaddingTop(Em(25))
      .PaddingRight(Px(1))
      .PaddingBottom(Em(25))
      .PaddingLeft(Px(1))
      .Color(Named(48));
  // 49 equals the normal text colour until high contrast is on, when it becomes highlight text to
  // suit the selected item's background.
  Rule(s,
       ".HorzCandJiritu#Cand:select, .HorzCandSubst#Cand:select, .HorzCandKakusu#Cand:select, "
       ".HorzCandComment#Cand:select, .VertCandJiritu#Cand:select, .VertCandSubst#Cand:select, "
       ".VertCandKakusu#Cand:select, .VertCandComment#Cand:select")
      .Color(Named(49));
  Rule(s,
       ".HorzCandHomonymMark#Cand:normal, .VertCandHomonymMark#Cand:normal, .HorzCandDrmMark#Cand:normal, "
       ".VertCandDrmMark#Cand:normal")
      .Color(Named(51));
  Rule(s,
       ".HorzCandHomonymMark#Cand:select, .VertCandHomonymMark#Cand:select, .HorzCandDrmMark#Cand:select, "
       ".VertCandDrmMark#Cand:select")
      .Color(Named(52));
  // A transparent background lets the panel's window colour show through; the trailing 2 pixels
  // keep neighbouring items apart.
  Rule(s, ".HorzCandItem#Cand:normal").PaddingRight(Px(2)).BorderStyle(0).BkColor(none);
  Rule(s, ".VertCandItem#Cand:normal").PaddingBottom(Px(2)).BorderStyle(0).BkColor(none);
  // Border and background are both graded in highlight tints, from 10 to 65 percent lighter for
  // the border and from 70 to 85 for the background. In high contrast each gradation collapses to
  // one flat colour.
  Rule(s, ".HorzCandItem#Cand:select")
      .BorderStyle(10)
      .BorderGradation(Named(53), Named(54), kHorz)
      .BkGradation(Named(55), Named(56), kHorz);
  Rule(s, ".VertCandItem#Cand:select")
      .BorderStyle(5)
      .BorderGradation(Named(53), Named(54), kVert)
      .BkGradation(Named(55), Named(56), kVert);
  // Sets the halftone pair only, so whatever other matching rules say about borders and text still
  // applies.
  Rule(s, ".HorzCandItem#Cand:group, .VertCandItem#Cand:group").BkHalftone(Named(57), Named(58));
  Rule(s, ".HorzCandIndex#Cand:select, .VertCandIndex#Cand:select").Color(Named(60)).BkColor(none);
  Rule(s, ".HorzAbbrev#Abbrev").PaddingTop(Px(1)).BorderStyle(2).BorderColor(Named(3)).BkColor(Named(63));
  Rule(s, ".VertAbbrev#Abbrev").PaddingRight(Px(1)).BorderStyle(4).BorderColor(Named(3)).BkColor(Named(63));
  // Here the text has no padding at its trailing end, unlike the candidate list's rules, and the
  // vertical form below mirrors that.
  Rule(s, ".HorzCandJiritu#Abbrev:normal")
      .FontSize(Pt(120))
      .Color(Named(66))
      .PaddingTop(Px(1))
      .PaddingLeft(Em(25))
      .PaddingBottom(Px(1));
  Rule(s, ".VertCandJiritu#Abbrev:normal")
      .FontSize(Pt(120))
      .Color(Named(66))
      .PaddingLeft(Px(1))
      .PaddingTop(Em(25))
      .PaddingRight(Px(1));
  Rule(s, ".HorzCandIndex#Abbrev:normal")
      .FontFamily(kGothic)
      .FontSize(Pt(120))
      .PaddingTop(Px(1))
      .PaddingRight(Em(25))
      .PaddingBottom(Px(1))
      .PaddingLeft(Em(25))
      .Color(Named(59));
  Rule(s, ".VertCandIndex#Abbrev:normal")
      .FontFamily(kGothic)
      .FontSize(Pt(120))
      .PaddingTop(Em(25))
      .PaddingRight(Px(1))
      .PaddingBottom(Em(25))
      .PaddingLeft(Px(1))
      .Color(Named(59));
  Rule(s,
       ".HorzCandIndex#Abbrev:select, .VertCandIndex#Abbrev:select, .HorzCandJiritu#Abbrev:select, "
       ".VertCandJiritu#Abbrev:select")
      .Color(Named(68));
  Rule(s,
       ".HorzCandIndex#Abbrev:focus, .VertCandIndex#Abbrev:focus, .HorzCandJiritu#Abbrev:focus, "
       ".VertCandJiritu#Abbrev:focus")
      .Color(Named(67));
  Rule(s, ".HorzCandItem#Abbrev:normal, .VertCandItem#Abbrev:normal").Color(Named(66)).BkColor(Named(63));
  Rule(s, ".HorzCandItem#Abbrev:select, .VertCandItem#Abbrev:select").Color(Named(68)).BkColor(Named(65));
  // Placed after the select rule, so an item in both states takes the focus background, the
  // lighter tint (78 percent against 60). The text colours 67 and 68 come from the same table row.
  Rule(s, ".HorzCandItem#Abbrev:focus, .VertCandItem#Abbrev:focus").Color(Named(67)).BkColor(Named(64));
  // Widens the left padding that .FooterButton set to 0.2 em, so it must stay after that rule; the
  // right side keeps 0.2 em.
  Rule(s, ".FooterButton#ReYomiButton").FontSize(Pt(90)).PaddingLeft(Em(50));
  // Prefix and reading share font, colours and alignment and pad only their outer ends, left here
  // and right in the next rule, so that side by side they look like one strip.
  Rule(s, "#AllCandReYomiPrefix")
      .PaddingLeft(Em(50))
      .FontSize(Pt(90))
      .FontFamily(kGothic)
      .Color(Named(62))
      .BkGradation(Named(9), Named(10), kVert)
      .TextAlign(8);
  Rule(s, "#AllCandReYomi")
      .PaddingRight(Em(50))
      .FontSize(Pt(90))
      .FontFamily(kGothic)
      .Color(Named(62))
      .BkGradation(Named(9), Named(10), kVert)
      .TextAlign(8);
  Rule(s, "#BusyuNameText")
      .FontSize(Pt(90))
      .FontFamily(kGothic)
      .Padding(All(Em(50)))
      .Color(Named(26))
      .BkColor(Named(23));
  Rule(s, "TabPanel").BkColor(Named(89));
  Rule(s, "TabItem.TabRight, TabItem.TabLeft").Margin(All(Px(0)));
  Rule(s, "TabItem.TabMiddle").MarginLeft(Px(1)).MarginRight(Px(1));
  Rule(s, "TabButton")
      .FontFamily(kUIGothic)
      .FontSize(Pt(90))
      .Padding(All(Em(25)))
      .BorderStyle(0)
      .Color(Named(90))
      .BkColor(Named(93));
  Rule(s, "TabButton:focus").Color(Named(91)).BkColor(Named(94));
  // The pushed tab takes the plain window colour, and TabLine:push uses the same 95, so the line
  // blends into the open tab. Change the two together.
  Rule(s, "TabButton:push").Color(Named(92)).BkColor(Named(95));
  Rule(s, "TabLine").BkColor(Named(3));
  Rule(s, "TabLine:push").BkColor(Named(95));
  // The ul suffix makes this a fixed white; a plain int would be taken as a system colour index.
  // Being fixed, it doesn't follow the scheme or high contrast.
  Rule(s, "ScrollBar").BkColor(CUIColor(0xFFFFFFul, 0)).Padding(All(Px(1)));
  // The gap lies at the two ends of the bar, hence top and bottom here and left and right for the
  // horizontal one.
  Rule(s, "ScrollBar.CandVScrollBar").MarginTop(Px(1)).MarginBottom(Px(1));
  Rule(s, "ScrollBar.CandHScrollBar").MarginLeft(Px(1)).MarginRight(Px(1));
  return 1;
}
