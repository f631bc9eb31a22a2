// Lengths with a unit, as the style sheet stores them and the panels turn
// them into pixels: CUIValue, and the four sides of a padding or margin,
// CUIMargin.
#ifndef QUIB_UI_UI_VALUE_H
#define QUIB_UI_UI_VALUE_H

class CUIValue {
 public:
  // 0 not set, 1 pixels, 2 tenths of a point, 3 hundredths of the panel's
  // font size (em).
  enum UIMEASURETYPE { UIMT_NOSET = 0, UIMT_PIXEL = 1, UIMT_POINT = 2, UIMT_EM = 3 };

  CUIValue() = default;
  CUIValue(int value, UIMEASURETYPE unit) : m_nValue(value), m_type(unit) {}
  CUIValue(const CUIValue&) = default;
  CUIValue& operator=(const CUIValue&) = default;
  virtual ~CUIValue() = default;

  void Set(int value, UIMEASURETYPE unit) {
    m_nValue = value;
    m_type = unit;
  }
  // A value with unit 0 is not set whatever its number.
  bool NoSet() const { return m_type == UIMT_NOSET; }
  int GetValue() const { return m_nValue; }
  UIMEASURETYPE GetType() const { return m_type; }

 private:
  int m_nValue = 0;
  UIMEASURETYPE m_type = UIMT_NOSET;
};

class CUIMargin {
 public:
  CUIMargin() = default;
  CUIMargin(const CUIMargin&) = default;
  CUIMargin& operator=(const CUIMargin&) = default;

  // Not set when none of the four sides is.
  bool NoSet() const { return left.NoSet() && top.NoSet() && right.NoSet() && bottom.NoSet(); }
  void SetAll(const CUIValue& value) { left = top = right = bottom = value; }
  void SetAll(int value, CUIValue::UIMEASURETYPE unit) { SetAll(CUIValue(value, unit)); }

  CUIValue left;
  CUIValue top;
  CUIValue right;
  CUIValue bottom;
};

#endif  // QUIB_UI_UI_VALUE_H
