// CFuncToolTip: the tip that names what a button does. It shows the
// function's name, the key assigned to it in square brackets when asked,
// and the current state of a mode the function switches in lenticular
// brackets; a mode button's name line is the mode itself. It opens just
// below and right of the pointer after the popup delay and closes as soon
// as the pointer leaves the button.
//
// CFixedPosTip is the same tip placed at a given point, with its own show
// and hide times.
#ifndef QUIB_UI_FUNC_TOOL_TIP_H
#define QUIB_UI_FUNC_TOOL_TIP_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "ui/tool_tip.h"

struct _tagQUIBINFO;

class CFuncToolTip : public CToolTip {
 public:
  static constexpr int kLineBytes = 80;
  // A state text: a dictionary-set name converted from 80 units can take
  // 160 bytes.
  static constexpr int kStateBytes = 160;
  static constexpr UINT_PTR kLeaveTimer = 11;
  static constexpr UINT kKeyEscape = 0xA35;

  CFuncToolTip();
  ~CFuncToolTip() override;
  void Close() override;
  void OnPaint(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT id, LPARAM lParam) override;

  // Opens the tip of the function set with SetFuncNo for the button `tool`
  // (the parent's client coordinates); keyFlag asks for the key line, a
  // text replaces the function's name. The point is not used.
  void Open(HINSTANCE instance, HWND parent, POINT* point, RECT* tool, int keyFlag, const char* text);
  void SetStringData(int keyFlag, const char* text);
  void SetHelpWndPos();
  void DrawHelp(HDC dc);
  // The state text of a function into out (kStateBytes + 1 bytes); 1 when
  // the function has one.
  int checkFuncKeyDisp(HWND parent, int function, char* out);

  // The texts of the input context's modes, each bounded by kLineBytes; the
  // value the text was chosen by.
  static int getInputCharTypeString(const _tagQUIBINFO* info, char* out);
  static int getSpokenStyleString(const _tagQUIBINFO* info, char* out);
  static int getKeyboardStateString(const _tagQUIBINFO* info, char* out);
  static int getRomanInputString(const _tagQUIBINFO* info, char* out);
  static int getConversionModeString(const _tagQUIBINFO* info, char* out);
  static int getSuffixModeString(const _tagQUIBINFO* info, char* out);
  static int getInputModeString(const _tagQUIBINFO* info, char* out);
  static int getSBCSInputModeString(const _tagQUIBINFO* info, char* out);
  static int getActiveDicString(const _tagQUIBINFO* info, char* out);
  static int getDefaultDicString(const _tagQUIBINFO* info, char* out);
  static int getLearningModeString(const _tagQUIBINFO* info, char* out);
  static int getResizeStateString(const _tagQUIBINFO* info, char* out);
  static int getIconicStateString(const _tagQUIBINFO* info, char* out);
  // The mode lines of the mode buttons ("日本語入力オン" alone while the
  // input method is off, which answers -1).
  static int getQUIBONOFFStateString(HIMC context, const _tagQUIBINFO* info, char* out);
  static int getInputCharTypeString2(HIMC context, const _tagQUIBINFO* info, char* out);
  static int getConversionModeString2(HIMC context, const _tagQUIBINFO* info, char* out);
  static int getInputModeString2(HIMC context, const _tagQUIBINFO* info, char* out);

  // The mode values a mode button's tip was last laid out for; process-wide
  // and shared by the tips of one kind.
  struct ModeMemory {
    int value[5] = {-2, -2, -2, -2, -2};
    int charType = -2;
  };

  char m_szLine[kLineBytes + 1] = {};
  char m_szKeyLine[kLineBytes + 1] = {};
  char m_szStateLine[kLineBytes + 1] = {};
  int m_nTipWidth = 0;
  int m_nTipHeight = 0;

 protected:
  // Open with the mode buttons re-read up to lastModeButton, the memory of
  // the tip's kind, and the anchor (null: the pointer).
  void OpenTip(HWND parent, RECT* tool, int keyFlag, const char* text, int lastModeButton, ModeMemory& memory,
               const POINT* anchor);
  void PlaceAt(const POINT* anchor);
  // Timer 2 and timer 11 with the tool rectangle; leaveDelay is the
  // polling interval once shown.
  void TimerTick(UINT id, LPARAM lParam, int leaveDelay);

 private:
  bool PointerInTool() const;
  void StopLeaveTimer();
};

class CFixedPosTip : public CFuncToolTip {
 public:
  CFixedPosTip();
  ~CFixedPosTip() override;
  void OnTimer(UINT id, LPARAM lParam) override;

  // As CFuncToolTip::Open, anchored at the point when one is given.
  void Open(HINSTANCE instance, HWND parent, POINT* point, RECT* tool, int keyFlag, const char* text);
  void SetHelpWndPos(POINT* point);
  void SetAutoPopTime(int ms);
  void SetAutoHideTime(int ms);
  UINT_PTR ResetTimer();
};

#endif  // QUIB_UI_FUNC_TOOL_TIP_H
