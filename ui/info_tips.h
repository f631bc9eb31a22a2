// The tips that accompany a conversion near the caret, one of each for the
// process: the information tip (side candidates, a correction or
// prediction, the extra translation), the explanation tip (which key shows
// the current candidate's explanation) and the association tip (whether
// the word just converted has association candidates). Also the delayed
// delivery of a result too long to commit at once.
#ifndef QUIB_UI_INFO_TIPS_H
#define QUIB_UI_INFO_TIPS_H

#include <string>

#include "common/win_type.h"
#include "platform/core/dual_string.h"
#include "platform/win_define.h"
#include "shell/ui_services.h"

class CBywayCandidateMgr;
class CInfoTipMulti;
class CSpellToolTip;
struct _tagUIEXTRA;
struct _tagQUIBINFO;

// What one information tip shows: side candidates (bByway non-zero, from
// pList) or a text.
struct tag_INFOTIPIF {
  short bByway = 0;
  const WCHAR* pText = nullptr;
  CBywayCandidateMgr* pList = nullptr;
};

// Kinds an information tip keeps: incremental candidates, predictions.
constexpr int kInfoTipIncremental = 64;
constexpr int kInfoTipPrediction = 128;

extern CInfoTipMulti* g_pInfoTip;
extern CSpellToolTip* g_pExplainTip;
extern CSpellToolTip* g_pAssociateInfoTip;
// The last extra-translation result (kept by the shell's report).
extern CDualString g_strExtraTransResult;
// The code of the association tip pending or shown: 1 association
// candidates exist, 2 none, 0 nothing to tell.
extern DWORD g_dwAssociateCode;

// Shows or updates the information tip; placement mode 1 keeps the tip
// where it last stood.
void SetInfoTipData(HWND uiWindow, _tagUIEXTRA* block, HIMC context, _tagQUIBINFO* info, const tag_INFOTIPIF& tip,
                    int displayLength, const char* iconName, int mode);
// The information tip from the record the context has waiting.
void SetCtxInfoTipData(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int mode);
// The information tip with the extra-translation result.
void SetTransInfoTipData(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
// Re-places a shown information tip without new content.
void UpdateInfoTipPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int mode);
// Closes the information tip (deleting it once its window is gone) and
// forgets the extra-translation result. With hide, a tip that was shown
// keeps new information tips away until the next activation.
void DestroyInfoTip(int hide);
void ResetInfoTipPos(POINT point);

void SetExplainTip(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
void DestroyExplainTip();
void SetAssociateInfo(HWND uiWindow, _tagUIEXTRA* block, HIMC context);
void DestroyAssociateInfo();
// The association and explanation tips that the candidate window, shown or
// moved after them, would now cover move under it (above it where the work
// area ends below it).
void KeepTipsOffTheList(const _tagUIEXTRA* block);
// Where the explanation or association tip opens: on the candidate window
// while it shows (beside = 1), else near the information tip's place.
int GetSetExplainInfoTipPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* point, int* beside);
int GetSetAssociateInfoTipPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* point, int* beside);
// Where the extra-translation tip opens; 1 when the text is vertical.
int GetExtraTransDispPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* point);

// The texts of the two key tips. keyName is empty without a key.
std::u16string ExplainTipText(const WCHAR* heading, const std::string& keyName);
std::u16string AssociateTipText(const WCHAR* word, DWORD code, const std::string& keyName);

// (DecLongResultString, which keeps a result for the text palette's
// delivery, is declared with the UI services.)
void DecExtraTransResultString(HWND uiWindow, HIMC context);

#endif  // QUIB_UI_INFO_TIPS_H
