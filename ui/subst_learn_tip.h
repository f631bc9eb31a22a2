// The substitution-learning tip: after the user replaced a conversion's
// notation by another, it asks beside the caret whether the reading should
// convert to that notation from now on. Closing it tells the context that
// the question is over. Also the report of the extra translation engine's
// result, which the information tip shows.
#ifndef QUIB_UI_SUBST_LEARN_TIP_H
#define QUIB_UI_SUBST_LEARN_TIP_H

#include <string>

#include "common/win_type.h"
#include "platform/imm.h"
#include "shell/ui_services.h"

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

// The extra translation engine's shared block as the report reads it, and
// the message its result arrives with (0: none). The engine is an outside
// program that this system does not bring: nothing here maps the block or
// registers the message, so the report runs only when a caller sets both.
// The block opens with its size and version; the engine writes its fields
// after its window (which the core's layout puts at 3024) and before the
// core's value at 5036: the tip flag, the result flag and the result text
// in the 1,000 units left.
constexpr DWORD kEngSharedBytes = 5052;
constexpr DWORD kEngSharedVersion = 1;
constexpr size_t kEngTipFlag = 3028;
constexpr size_t kEngResultFlag = 3032;
constexpr size_t kEngResultText = 3036;
constexpr size_t kEngResultUnits = 1000;
// (g_lpEngShared and g_uTransEngResultMessage are declared with the UI
// services.)
// Takes the result into g_strExtraTransResult (empty when the engine has
// none); a block of another size or version is ignored and the previous
// result stays. When the engine asks for the tip and there is a context,
// the information tip shows the result.
void uiTransReport(HIMC context, HWND uiWindow);

#endif  // QUIB_UI_SUBST_LEARN_TIP_H
