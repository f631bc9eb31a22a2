// The substitution-learning tip: after the user replaced a conversion's
// notation by another, it asks beside the caret whether the reading should
// convert to that notation from now on. Closing it tells the context that
// the question is over.
#ifndef QUIB_UI_SUBST_LEARN_TIP_H
#define QUIB_UI_SUBST_LEARN_TIP_H

#include <string>

#include "platform/imm.h"
#include "platform/win_type.h"

class CConjectureTip;
struct _tagUIEXTRA;

// The escape that ends the context's question, and its packet's words.
constexpr UINT kEscapeSubstLearn = 0xC51;

extern CConjectureTip* g_pSubstLearnTip;

// Shows the question for the context's pending substitution, or removes
// the tip when there is none or no caret to put it at.
void SetSubstLearnInfo(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// Removes the tip; with a context, tells it the question is over.
void DestroySubstLearnTip(HIMC context);
// 「reading」から【notation】に変換できるようにしますか？, the reading in full
// width (left out when it gives nothing), a notation of more than 20
// characters shortened to its first 15, "…" and its last 2.
std::u16string SubstLearnTipText(const char* reading, const WCHAR* notation);

#endif  // QUIB_UI_SUBST_LEARN_TIP_H
