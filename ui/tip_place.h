// Where a tip near the caret opens so that it covers neither the candidate
// window nor the reference window beside it.
#ifndef QUIB_UI_TIP_PLACE_H
#define QUIB_UI_TIP_PLACE_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// The top-left corner (the top-right one with toLeft) at which a tip of
// `wanted`'s size opens: `wanted`'s own when it covers neither window,
// else a place beside the caret moved off them. Always 1.
int RepCandPos(POINT* out, HWND uiWindow, _tagUIEXTRA* block, const RECT* wanted, int toLeft);

// The anchor of an information tip: the composition's caret point, else
// the application's caret (its bottom-left corner, top-left with other;
// for vertical text the left or, with other, the right edge's top), as
// the setting for predictions at the input position allows; 1 then. 0 when
// it fell back to the bottom-left corner of the context's window.
int GetInfoTipDispPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* out, int other);

// After the candidate window moved: the information tip follows it and the
// tips beside the caret make way again. 0 for no window.
int CandWindowPosChanged(HWND uiWindow, _tagUIEXTRA* block);

// Where a spelling-style tip (the explanation or association tip) moves
// so that it covers neither the caret tip, the information tip, the
// candidate window's own tip nor the other such tip: 1 and the new corner,
// 0 when it already stands there or there is no tip or block.
class CSpellToolTip;
int RePosToolTip(CSpellToolTip* tip, _tagUIEXTRA* block, POINT* out);
// Where a tip of `height` pixels beside the candidate window `list` has its
// top-left corner: under the list, left-aligned with it, or above it when
// the work area ends first; never over its caption and rows.
POINT TipCornerBesideList(const RECT& list, LONG height);
// Move the rectangle sideways (right first, then left from the screen's
// right edge) or up and down until it is free.
void RePosToolTipHorz(CSpellToolTip* tip, _tagUIEXTRA* block, RECT& rect);
void RePosToolTipVert(CSpellToolTip* tip, _tagUIEXTRA* block, RECT& rect);

#endif  // QUIB_UI_TIP_PLACE_H
