// What the rest of the user interface asks about dictionary reference: the
// input method's answers for a context.
#ifndef QUIB_UI_DRM_GLUE_H
#define QUIB_UI_DRM_GLUE_H

#include "common/win_type.h"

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

class CDrmIF;
class CDrmReference;

// What GetDicInfo answers for one dictionary of the current result's
// language, from the reference interface and the candidate whose result it
// is, and the reference window's content when there is a window (`shown`):
// with index -1 the number of dictionaries; else the flags (English 1 or
// Japanese 2, 4 the shown one, 8 with a hit), its file name and title (260
// bytes each, may be null) and its registered kind; -1 when it cannot be
// described.
int DrmDicInfo(CDrmIF* drm, unsigned candidate, const CDrmReference* shown, int index, char* fileName, char* title,
               int* kind);
// Makes the dictionary the first of its language and its hit the current
// result's: what choosing it in the dictionary-switch menu does to the
// reference objects. 1 when done.
int DrmSwitchDictionary(CDrmIF* drm, unsigned candidate, const CDrmReference* shown, const char* fileName);

#endif  // QUIB_UI_DRM_GLUE_H
