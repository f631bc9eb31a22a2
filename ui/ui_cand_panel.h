// CUICandPanel: the panel that lays out a page of candidates. A stand-in
// until the candidate panels are built: a plain panel of its type, so that
// the candidate windows' trees hold their candidate areas.
#ifndef QUIB_UI_UI_CAND_PANEL_H
#define QUIB_UI_UI_CAND_PANEL_H

#include "ui/ui_panel.h"

class CUICandPanel : public CUIPanel {
 public:
  CUICandPanel() { m_nUIType = UITYPE_CANDPANEL; }
};

#endif  // QUIB_UI_UI_CAND_PANEL_H
