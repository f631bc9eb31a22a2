// What the rest of the user interface asks about dictionary reference: the
// input method's answers for a context.
#ifndef QUIB_UI_DRM_GLUE_H
#define QUIB_UI_DRM_GLUE_H

#include "platform/win_type.h"

// The input method's requests, as escapes: whether reference is on (and
// switching it), and the search mode of a candidate.
constexpr UINT kDrmSearchSwitchEscape = 0x9D6;
constexpr UINT kDrmSearchModeEscape = 0xC3F;

// 1 when dictionary reference is available for the context.
int IsDrtEnabled(HIMC context);
// The language of the selected candidate's reference search, 1 English or
// 2 Japanese, and its target count in `target` (left as it is when nothing
// answers, which gives 2).
int CheckRirAruzivMode(HIMC context, WORD& target);

#endif  // QUIB_UI_DRM_GLUE_H
