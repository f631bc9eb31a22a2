/*
 * Turns mouse events into style-sheet states, repaints and click notifications for a plain button
 * and a split one. CUIButton keeps separate flags for hover, press, latch and enabling, and each
 * event derives one state from them and hands it to ChangeState. CUIAddMenuButton has no such
 * flags besides the press: its latch and its disabled condition are read back from m_nPseudoID, so
 * a state set on it is also its logic. It handles the mouse for its two inner CUIButtons and sets
 * their looks directly, so their own mouse flags stay out of play.
 */
#include "ui/ui_button.h"

#include "platform/windows.h"

CUIButton::CUIButton() : CUILayoutPanel(0) {
  m_nUIType = UITYPE_BUTTON;
  m_dwBorderStyle = UIBORDER_LEFT | UIBORDER_TOP | UIBORDER_RIGHT | UIBORDER_BOTTOM;
}

// An id of 0 means no id. With an id set, create is ignored: a failed search returns the part
// found earlier, or null, and nothing is made. Without one, the part is made once and then reused.
CUIText* CUIButton::getText(int create) {
  if (m_nTextID) {
    if (auto* found = dynamic_cast<CUIText*>(GetSpecificPanel(UITYPE_TEXT, kUIAny, m_nTextID))) m_pText = found;
    return m_pText;
  }
  if (!m_pText && create) {
    m_pText = new CUIText;
    m_pText->SetFlex(1);
    m_pText->Fusion(1);
    AddPanel(m_pText);
    RecalcLayout();
  }
  return m_pText;
}

CUIImage* CUIButton::getImage(int create) {
  if (m_nImageID) {
    if (auto* found = dynamic_cast<CUIImage*>(GetSpecificPanel(UITYPE_IMAGE, kUIAny, m_nImageID))) m_pImage = found;
    return m_pImage;
  }
  if (!m_pImage && create) {
    m_pImage = new CUIImage;
    m_pImage->SetFlex(1);
    m_pImage->Fusion(1);
    AddPanel(m_pImage);
    RecalcLayout();
  }
  return m_pImage;
}

// The inner calls pass redraw 0 so that the caption, the fit and the new layout lead to a single
// invalidation at the end. The text part is fitted before RecalcLayout, which then works with its
// new size.
int CUIButton::SetCaption(const WCHAR* text, int redraw) {
  CUIPanel::SetCaption(text, 0);
  if (CUIText* part = getText(1)) {
    part->SetCaption(text, 0);
    part->FitToClient(0);
  }
  RecalcLayout();
  if (redraw) InvalidateRect(nullptr);
  return 1;
}

int CUIButton::SetImage(const char* path, int mask, int redraw) {
  if (!path || !*path) return 0;
  CUIImage* part = getImage(1);
  return part ? part->SetImage(path, mask, redraw) : 0;
}

int CUIButton::SetRefFont(HFONT font) {
  CUIPanel::SetRefFont(font);
  if (CUIText* part = getText(0)) part->SetRefFont(font);
  return 1;
}

int CUIButton::SetStyle(const CUIStyle* style) {
  if (!CUIPanel::SetStyle(style)) return 0;
  getImage(0);
  // An empty path or a number of -1 means the style leaves that setting alone. The three image
  // sources go to the same image part, in the order file, picture, resource image.
  if (!style->m_strImage.empty()) SetImage(style->m_strImage.c_str(), 1, 0);
  if (style->m_nPict != -1) SetResPict(style->m_nPict, 0);
  if (style->m_nResource != -1) SetResImage(style->m_nResource, 0);
  if (style->m_nSelectInvert != -1) SetSelectInvert(style->m_nSelectInvert);
  return 1;
}

int CUIButton::DetachLayoutWnd() {
  m_bMouseOver = m_bMouseDown = m_bPushed = 0;
  m_bEnable = 1;
  return CUICompoundPanel::DetachLayoutWnd();
}

int CUIButton::OnPaint(HDC dc) {
  const int painted = CUILayoutPanel::OnPaint(dc);
  // The inversion works on pixels already drawn, so it must follow the base painting and is
  // skipped when that painted nothing.
  if (painted && m_nPseudoID == UIPS_SELECT && m_bSelectInvert) InvertRect(dc, &m_rcPanel);
  return painted;
}

// The result lets the mouse handlers repaint only on a real change of look.
bool CUIButton::ChangeState(DWORD state) {
  if (state == m_nPseudoID) return false;
  SetPseudoID(state);
  return true;
}

// The press is recorded even on a disabled button, but OnLButtonUp tests m_bEnable again, so it
// gives no click unless the button is enabled by then.
int CUIButton::OnLButtonDown(UINT, LPARAM) {
  m_bMouseDown = 1;
  if (ChangeState(m_bEnable ? UIPS_SELECT : UIPS_DISABLE)) RePaint();
  return 1;
}

int CUIButton::OnLButtonUp(UINT, LPARAM) {
  // Worked out before m_bMouseDown is cleared, as the click depends on the press that this release
  // ends.
  const bool click = m_bMouseDown && m_bEnable;
  m_bMouseDown = 0;
  // Disabled outranks latched, which outranks hover. For example, a latched button released under
  // the mouse goes to UIPS_PUSH, not UIPS_FOCUS.
  const DWORD state = !m_bEnable ? UIPS_DISABLE : m_bPushed ? UIPS_PUSH : m_bMouseOver ? UIPS_FOCUS : UIPS_NORMAL;
  if (ChangeState(state)) {
    HWND window = GetParentWnd();
    if (window) {
      // With a window at hand the button is drawn straight away, so the released look is there
      // before the click notification goes out.
      HDC dc = GetDC(window);
      OnPaint(dc);
      ReleaseDC(window, dc);
    } else {
      RePaint();
    }
  }
  // Sent last, so a receiver that asks the button for its state finds the press already over.
  if (click) sendClickMessage();
  return 1;
}

int CUIButton::OnMouseOver(int entering) {
  // Repeated enter or leave calls are ignored: only a change of m_bMouseOver does any work.
  if (entering && !m_bMouseOver) {
    m_bMouseOver = 1;
    const DWORD state =
        !m_bEnable ? UIPS_DISABLE : m_bMouseDown ? UIPS_SELECT : m_bPushed ? UIPS_PUSH : UIPS_FOCUS;
    if (ChangeState(state)) RePaint();
  } else if (!entering && m_bMouseOver) {
    m_bMouseOver = 0;
    // Leaving with the button held cancels the press.
    bool cancelled = false;
    // With m_bMouseDown cleared, pressing, sliding off, coming back and releasing sends no click,
    // because OnLButtonUp no longer finds a press.
    if (m_bEnable && m_bMouseDown) {
      m_bMouseDown = 0;
      cancelled = true;
    }
    const DWORD state = !m_bEnable ? UIPS_DISABLE : cancelled ? UIPS_NORMAL : m_bPushed ? UIPS_PUSH : UIPS_NORMAL;
    if (ChangeState(state)) RePaint();
  }
  return 1;
}

int CUIButton::SetTextID(DWORD id) {
  m_nTextID = id;
  return 1;
}
DWORD CUIButton::GetTextID() { return m_nTextID; }
int CUIButton::SetImageID(DWORD id) {
  m_nImageID = id;
  return 1;
}
DWORD CUIButton::GetImageID() { return m_nImageID; }

int CUIButton::SetResPict(int number, int redraw) {
  CUIImage* part = getImage(1);
  return part ? part->SetResPict(number, redraw) : 0;
}

int CUIButton::SetResImage(int number, int redraw) {
  CUIImage* part = getImage(1);
  return part ? part->SetResImage(number, redraw) : 0;
}

int CUIButton::SetSelectInvert(int invert) {
  m_bSelectInvert = invert;
  return 1;
}
int CUIButton::IsSelectInvert() { return m_bSelectInvert; }

int CUIButton::Push(int pushed, int redraw) {
  // The negations compare truth values, so Push(2) on a button latched with 1 counts as no change
  // and does not repaint.
  if (!pushed == !m_bPushed) return 1;
  DWORD state;
  if (pushed) {
    // A disabled button still records the latch but keeps its disabled look; Enable brings the
    // latch to view later.
    state = !m_bEnable ? UIPS_DISABLE : m_bMouseDown ? UIPS_SELECT : UIPS_PUSH;
  } else {
    state = !m_bEnable ? UIPS_DISABLE : m_bMouseDown ? UIPS_SELECT : m_bMouseOver ? UIPS_FOCUS : UIPS_NORMAL;
  }
  ChangeState(state);
  m_bPushed = pushed ? 1 : 0;
  if (redraw) RePaint();
  return 1;
}
int CUIButton::IsPushed() { return m_bPushed; }

int CUIButton::Enable(int enable, int redraw) {
  if (!enable == !m_bEnable) return 1;
  m_bEnable = enable ? 1 : 0;
  DWORD state;
  if (!m_bEnable) {
    state = UIPS_DISABLE;
  } else {
    // Rebuilds the look from the flags kept meanwhile. After Push(1) on a disabled button,
    // Enable(1) arrives here with m_bPushed set and gives UIPS_PUSH.
    state = m_bPushed ? UIPS_PUSH : m_bMouseDown ? UIPS_SELECT : m_bMouseOver ? UIPS_FOCUS : UIPS_NORMAL;
  }
  ChangeState(state);
  if (redraw) RePaint();
  return 1;
}
int CUIButton::IsEnable() { return m_bEnable; }

LRESULT CUIButton::sendClickMessage() { return SendPanelNotify(this, GetID(), UIPN_CLICK); }

// ---------------------------------------------------------------------------

CUIAddMenuButton::CUIAddMenuButton() {
  m_nUIType = UITYPE_ADDMENUBUTTON;
  m_pMainButton = new CUIButton;
  m_pArrowButton = new CUIButton;
  // The base class call is named in full because this class's own AddPanel puts children inside
  // the main button, and the two parts must be children of the split button itself.
  CUICompoundPanel::AddPanel(m_pMainButton);
  CUICompoundPanel::AddPanel(m_pArrowButton);
  const RECT arrow{0, 0, 10, 17};
  m_pArrowButton->SetDefRect(&arrow);
  m_pArrowButton->SetScaleType(2);
  m_pArrowButton->SetResPict(2, 0);
}

int CUIAddMenuButton::GetMinimumClientSize(SIZE* size) {
  if (!size) return 0;
  // Passes the same list and flag as RecalcLayout; keep the two alike so that the measured size
  // matches the layout.
  UIBoxMinimumSize(m_vecPanels, true, size);
  return 1;
}

int CUIAddMenuButton::SetCaption(const WCHAR* text, int redraw) {
  return m_pMainButton ? m_pMainButton->SetCaption(text, redraw) : 0;
}

int CUIAddMenuButton::SetImage(const char* path, int mask, int redraw) {
  return m_pMainButton ? m_pMainButton->SetImage(path, mask, redraw) : 0;
}

CUIPanel* CUIAddMenuButton::GetSpecificPanel(DWORD type, DWORD classId, DWORD id) {
  // A search with wildcards in all three places names no panel and gets null. Otherwise the split
  // button itself is tried first, then the main part, then the arrow, so an id used in both parts
  // resolves to the main one.
  if (type == kUIAny && classId == kUIAny && id == kUIAny) return nullptr;
  if (CUIPanel* self = CUIPanel::GetSpecificPanel(type, classId, id)) return self;
  if (m_pMainButton) {
    if (CUIPanel* found = m_pMainButton->GetSpecificPanel(type, classId, id)) return found;
  }
  return m_pArrowButton ? m_pArrowButton->GetSpecificPanel(type, classId, id) : nullptr;
}

int CUIAddMenuButton::SetRefFont(HFONT font) {
  CUIPanel::SetRefFont(font);
  if (m_pMainButton) m_pMainButton->SetRefFont(font);
  return 1;
}

int CUIAddMenuButton::UpdateStyle(int recursive) {
  const int own = CUIPanel::UpdateStyle(recursive);
  if (recursive) {
    if (m_pMainButton) m_pMainButton->UpdateStyle(recursive);
    if (m_pArrowButton) m_pArrowButton->UpdateStyle(recursive);
  }
  return own;
}

// The parts are fitted first, so their sizes are settled when the base class fits the split
// button.
int CUIAddMenuButton::FitToClient(int recursive) {
  if (recursive) {
    for (CUIPanel* part : m_vecPanels) {
      if (part) part->FitToClient(recursive);
    }
  }
  return CUIPanel::FitToClient(recursive);
}

int CUIAddMenuButton::RecalcLayout() {
  UIBoxLayout(this, m_vecPanels, true);
  return 1;
}

int CUIAddMenuButton::OnPaint(HDC dc) {
  if (!CUIPanel::OnPaint(dc)) return 0;
  for (CUIPanel* part : m_vecPanels) {
    if (part && part->IsVisible(0)) part->OnPaint(dc);
  }
  return 1;
}

// Returning this rather than a part keeps mouse events from reaching the inner buttons, whose own
// handlers would set states and send clicks of their own.
CUIPanel* CUIAddMenuButton::FindPanel(POINT point) { return PtInRect(point) ? this : nullptr; }

// Reads the cursor's position at the time of the call, not the point carried by a message;
// OnMouseOver is given no point at all.
POINT CUIAddMenuButton::CursorPoint() {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(&p);
  return p;
}

void CUIAddMenuButton::Refresh() {
  UpdateStyle(1);
  RePaint();
}

int CUIAddMenuButton::OnMouseOver(int entering) {
  // A latched or disabled button must not change here: the state is the only record of the latch,
  // so writing UIPS_FOCUS or UIPS_NORMAL over UIPS_PUSH would lose it.
  if (IsPushed() || !IsEnable() || !m_pMainButton || !m_pArrowButton) return 1;
  if (entering) {
    const POINT p = CursorPoint();
    if (m_pMainButton->PtInRect(p)) {
      m_pMainButton->SetPseudoID(UIPS_FOCUS);
      m_pArrowButton->SetPseudoID(UIPS_NORMAL);
    } else if (m_pArrowButton->PtInRect(p)) {
      m_pMainButton->SetPseudoID(UIPS_NORMAL);
      m_pArrowButton->SetPseudoID(UIPS_FOCUS);
    }
    m_pActivePart = m_pMainButton;
    SetPseudoID(UIPS_FOCUS);
  } else {
    m_pMainButton->SetPseudoID(UIPS_NORMAL);
    m_pArrowButton->SetPseudoID(UIPS_NORMAL);
    m_pActivePart = nullptr;
    SetPseudoID(UIPS_NORMAL);
  }
  Refresh();
  return 1;
}

int CUIAddMenuButton::OnMouseMove(UINT flags, LPARAM point) {
  CUIPanel::OnMouseMove(flags, point);
  // While the button is held the looks stay as OnLButtonDown set them. Below, the handler also
  // returns early when the part under the cursor already has focus, so moving within one part does
  // not restyle and repaint each time.
  if (m_bMouseDown || IsPushed() || !IsEnable() || !m_pMainButton || !m_pArrowButton) return 1;
  const POINT p = CursorPoint();
  if (m_pMainButton->PtInRect(p)) {
    if (m_pMainButton->GetPseudoID() == UIPS_FOCUS) return 1;
    m_pMainButton->SetPseudoID(UIPS_FOCUS);
    m_pArrowButton->SetPseudoID(UIPS_NORMAL);
  } else if (m_pArrowButton->PtInRect(p) && m_pArrowButton->GetPseudoID() != UIPS_DISABLE &&
             m_pArrowButton->GetPseudoID() != UIPS_FOCUS) {
    m_pMainButton->SetPseudoID(UIPS_NORMAL);
    m_pArrowButton->SetPseudoID(UIPS_FOCUS);
  } else {
    return 1;
  }
  Refresh();
  return 1;
}

int CUIAddMenuButton::OnLButtonDown(UINT, LPARAM) {
  if (m_bMouseDown || !IsEnable() || !m_pMainButton || !m_pArrowButton) return 1;
  const POINT p = CursorPoint();
  if (IsPushed()) {
    // A latched button keeps its state during the press, since OnLButtonUp calls IsPushed again to
    // choose its branch.
    m_pActivePart = m_pMainButton;
  } else if (m_pMainButton->PtInRect(p)) {
    m_pActivePart = m_pMainButton;
    // A press on the main part shows on both parts and the whole button, while a press on the
    // arrow shows on the arrow alone.
    m_pMainButton->SetPseudoID(UIPS_SELECT);
    m_pArrowButton->SetPseudoID(UIPS_SELECT);
    SetPseudoID(UIPS_SELECT);
    Refresh();
  } else if (m_pArrowButton->PtInRect(p)) {
    m_pActivePart = m_pArrowButton;
    m_pArrowButton->SetPseudoID(UIPS_SELECT);
    Refresh();
  }
  m_bMouseDown = 1;
  // Paired with the ReleaseCapture in OnLButtonUp, which runs on each release, whether or not a
  // click is sent.
  SetCapture();
  return 1;
}

int CUIAddMenuButton::OnLButtonUp(UINT, LPARAM) {
  const POINT p = CursorPoint();
  if (PtInRect(p) && m_bMouseDown && IsEnable() && m_pMainButton && m_pArrowButton) {
    DWORD id = kUIAny;
    bool send = false;
    // When latched, a release anywhere over the button counts as a click on the main part, the
    // arrow included, and ends the latch. Otherwise press and release must fall on the same part:
    // pressing the main part and releasing over the arrow sends nothing.
    if (IsPushed()) {
      id = m_pMainButton->GetID();
      send = true;
      m_pMainButton->SetPseudoID(UIPS_NORMAL);
      m_pArrowButton->SetPseudoID(UIPS_NORMAL);
    } else if (m_pMainButton->PtInRect(p) && m_pActivePart == m_pMainButton) {
      id = m_pMainButton->GetID();
      send = true;
      m_pMainButton->SetPseudoID(UIPS_NORMAL);
      m_pArrowButton->SetPseudoID(UIPS_NORMAL);
    } else if (m_pArrowButton->PtInRect(p) && m_pActivePart == m_pArrowButton) {
      id = m_pArrowButton->GetID();
      send = true;
      m_pArrowButton->SetPseudoID(UIPS_NORMAL);
    }
    SetPseudoID(UIPS_NORMAL);
    Refresh();
    // The sender is the split button but the id is that of the part, which is how a receiver tells
    // the main click from the arrow click.
    if (send) SendPanelNotify(this, id, UIPN_CLICK);
  }
  ReleaseCapture();
  m_bMouseDown = 0;
  return 1;
}

// Callers see only the main part's children through these three methods; the two parts themselves
// are never counted or returned.
int CUIAddMenuButton::AddPanel(CUIPanel* child) { return m_pMainButton ? m_pMainButton->AddPanel(child) : 0; }
int CUIAddMenuButton::GetPanelCount() const { return m_pMainButton ? m_pMainButton->GetPanelCount() : 0; }
CUIPanel* CUIAddMenuButton::GetPanel(int index) const {
  return m_pMainButton ? m_pMainButton->GetPanel(index) : nullptr;
}

// These are the ids that OnLButtonUp reports with a click.
int CUIAddMenuButton::SetButtonID(DWORD mainId, DWORD arrowId) {
  if (m_pMainButton) m_pMainButton->SetID(mainId);
  if (m_pArrowButton) m_pArrowButton->SetID(arrowId);
  return 1;
}
int CUIAddMenuButton::SetTextID(DWORD id) { return m_pMainButton ? m_pMainButton->SetTextID(id) : 0; }
DWORD CUIAddMenuButton::GetTextID() { return m_pMainButton ? m_pMainButton->GetTextID() : kUIAny; }
int CUIAddMenuButton::SetImageID(DWORD id) { return m_pMainButton ? m_pMainButton->SetImageID(id) : 0; }
DWORD CUIAddMenuButton::GetImageID() { return m_pMainButton ? m_pMainButton->GetImageID() : kUIAny; }
int CUIAddMenuButton::SetResPict(int number, int redraw) {
  return m_pMainButton ? m_pMainButton->SetResPict(number, redraw) : 0;
}
int CUIAddMenuButton::SetResImage(int number, int redraw) {
  return m_pMainButton ? m_pMainButton->SetResImage(number, redraw) : 0;
}
int CUIAddMenuButton::SetSelectInvert(int invert) {
  // The inversion is done by each part's own OnPaint, so both need the setting; IsSelectInvert
  // answers from the main part alone.
  if (m_pMainButton) m_pMainButton->SetSelectInvert(invert);
  if (m_pArrowButton) m_pArrowButton->SetSelectInvert(invert);
  return 1;
}
int CUIAddMenuButton::IsSelectInvert() { return m_pMainButton ? m_pMainButton->IsSelectInvert() : 0; }

int CUIAddMenuButton::Push(int push, int redraw) {
  // Unlike CUIButton, a disabled split button refuses the latch and returns 0, as one state cannot
  // hold both conditions.
  if (!IsEnable() || !m_pMainButton || !m_pArrowButton) return 0;
  if (push) {
    m_pMainButton->SetPseudoID(UIPS_PUSH);
    // The arrow looks disabled while the main part is latched.
    m_pArrowButton->SetPseudoID(UIPS_DISABLE);
    SetPseudoID(UIPS_PUSH);
  } else {
    m_pMainButton->SetPseudoID(UIPS_NORMAL);
    m_pArrowButton->SetPseudoID(UIPS_NORMAL);
    SetPseudoID(UIPS_NORMAL);
  }
  UpdateStyle(1);
  if (redraw) RePaint();
  return 1;
}
int CUIAddMenuButton::IsPushed() { return m_nPseudoID == UIPS_PUSH; }

int CUIAddMenuButton::Enable(int enable, int redraw) {
  // The state is replaced outright, so enabling also ends a latch: after Push(1), Enable(1) leaves
  // UIPS_NORMAL and IsPushed returns 0. The parts get only the look; their own m_bEnable is not
  // changed.
  const DWORD state = enable ? UIPS_NORMAL : UIPS_DISABLE;
  if (m_pMainButton) m_pMainButton->SetPseudoID(state);
  if (m_pArrowButton) m_pArrowButton->SetPseudoID(state);
  SetPseudoID(state);
  UpdateStyle(1);
  if (redraw) RePaint();
  return 1;
}
int CUIAddMenuButton::IsEnable() { return m_nPseudoID != UIPS_DISABLE; }
