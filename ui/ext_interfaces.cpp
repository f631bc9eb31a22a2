/*
 * Serves extension modules in both directions. UI_QueryStaticInterface hands out two static
 * objects by number, the menu helper and the word-list factory, while GetExtCandWnd and GetExtMenu
 * ask a context for the interfaces it provides. Pointers cross as void*, so both sides must agree
 * on the exact interface type behind each number.
 */
#include "ui/ext_interfaces.h"

#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/ui_services.h"
#include "ui/cand_glue.h"

namespace {

CExtMH g_menuHelper;
CExtCandidateWordListFactory g_wordListFactory;

}  // namespace

int CExtMH::PopupMenu(HWND window, POINT point, tagQBMENU* rows) {
  // A rectangle without size stands for the point: (10, 20) becomes {10, 20, 10, 20}.
  const RECT at{point.x, point.y, point.x, point.y};
  ::PopupMenu(window, &at, rows, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr);
  return 1;
}

int CExtMH::PopupMenuByID(HWND window, POINT point, int id) {
  if (id != 1) return 0;
  // The place record of the candidate menu: the point, alignment 0 and no
  // area to keep clear.
  const LONG record[8] = {point.x, point.y, 0, 0, 0, 0, 0, 0};
  OpenCandMenu(window, 1, record);
  return 1;
}

void CExtCandidateWordListFactory::Release() {
  // The static instance was not made with new, so deleting it would be undefined.
  if (this != &g_wordListFactory) delete this;
}

void* CExtCandidateWordListFactory::Create() { return new CExtCandidateWordList(); }

// The cast restores the type, so that the destructor runs and frees the words.
void CExtCandidateWordListFactory::Delete(void* list) { delete static_cast<CExtCandidateWordList*>(list); }

QUIB_EXPORT int UI_QueryStaticInterface(int number, void** out) {
  switch (number) {
    case kExtMenuHelper:
      // Converted to the interface type before it becomes void*, since the caller can only cast
      // back to that type. A null out merely asks whether the number is known.
      if (out) *out = static_cast<CExtMenuHelper*>(&g_menuHelper);
      return 1;
    case kExtCandidateWordListFactory:
      if (out) *out = static_cast<CExtFactory*>(&g_wordListFactory);
      return 1;
    default:
      return 0;
  }
}

CExtCandWnd* GetExtCandWnd(HIMC context) {
  auto* engine = static_cast<CContext*>(GetAbsEngContext(context));
  void* out = nullptr;
  // A null engine and a refused query both give null.
  if (!engine || !engine->QueryInterface(kExtQueryCandWnd, &out)) return nullptr;
  return static_cast<CExtCandWnd*>(out);
}

CExtMenu* GetExtMenu(_tagQUIBINFO* info) {
  // Only a live block of this input method names an engine context.
  if (!info || info->dwSignature != kQuibSignature || info->dwMinorSignature != kQuibMinorSignature ||
      !info->pEngineContext) {
    return nullptr;
  }
  CContext* extension = info->pEngineContext->GetExtensionContext();
  void* out = nullptr;
  if (!extension || !extension->QueryInterface(kExtQueryMenu, &out)) return nullptr;
  return static_cast<CExtMenu*>(out);
}
