// Where a tip near the caret opens so that it covers neither the candidate
// window nor the reference window beside it.
#ifndef QUIB_UI_TIP_PLACE_H
#define QUIB_UI_TIP_PLACE_H

#include "platform/win_define.h"

struct _tagUIEXTRA;

// The top-left corner (the top-right one with toLeft) at which a tip of
// `wanted`'s size opens: `wanted`'s own when it covers neither window,
// else a place beside the caret moved off them. Always 1.
int RepCandPos(POINT* out, HWND uiWindow, _tagUIEXTRA* block, const RECT* wanted, int toLeft);

#endif  // QUIB_UI_TIP_PLACE_H
