/*
 * Builds the fixed table of composition menu rows and opens it beside the pointer. The table lives
 * as long as the program; before each opening OpenCmnCompMenu refreshes the dictionary-set titles
 * and then has setEnableCompMenuTbl rewrite the nState of the rows that depend on the context. The
 * row index constants tie that code to the table, so adding, removing or moving a row means
 * changing them too.
 */
#include "ui/comp_menu.h"

#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/ui_services.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "common/dic_request.h"

extern WCHAR g_wzDicSetTitle[10][90];

namespace {

constexpr DWORD kItemKinds = 8;
constexpr DWORD kSeparatorKinds = 255;
constexpr int kRowAssociation = 9;
// Indexes count from 0 and include the separators: rows 0 to 9 are items and 10 is a separator, so
// the ten dictionary sets take 11 to 20.
constexpr int kRowFirstDicSet = 11;
constexpr int kRowCompletion = 25;
constexpr int kFuncAssociation = 107;

tagQBMENU Item(int function, const void* text, DWORD id) {
  tagQBMENU row{};
  row.fMenuFlag = QBMS_UNICODE;
  row.nState = -1;
  row.nFunc = function;
  row.pfnHandler = QBMenuRunsFunction();
  // Only the pointer is kept, so the text must live as long as the table. The dictionary-set rows
  // point into g_wzDicSetTitle, and a new title needs no change to the row.
  row.pszText = text;
  row.nCommand = static_cast<int>(id);
  row.dwKindMask = kItemKinds;
  return row;
}

tagQBMENU Separator() {
  tagQBMENU row{};
  row.nFunc = -1;
  row.pfnHandler = QBMenuRunsFunction();
  row.dwKindMask = kSeparatorKinds;
  return row;
}

tagQBMENU End() {
  tagQBMENU row{};
  row.nFunc = kQBMenuEnd;
  row.pfnHandler = QBMenuRunsFunction();
  return row;
}

}  // namespace

tagQBMENU CompMenuTbl[] = {
    Item(8, u"変換/次候補(&C)", 0x1200),
    Item(158, u"省入力変換(&Y)", 0x1201),
    Item(12, u"ひらがな(後)変換(&H)", 0x1202),
    Item(13, u"カタカナ(後)変換(&K)", 0x1203),
    Item(14, u"半角(後)変換(&A)", 0x1204),
    Item(15, u"全角無変換(後)変換(&Z)", 0x1205),
    Item(11, u"半角無変換(後)変換(&E)", 0x1206),
    Item(6, u"部首変換(&B)", 0x1207),
    Item(159, u"再変換(&V)", 0x1208),
    Item(107, u"連想変換(&Q)", 0x1219),
    Separator(),
    Item(17, g_wzDicSetTitle[0], 0x900),
    Item(18, g_wzDicSetTitle[1], 0x901),
    Item(19, g_wzDicSetTitle[2], 0x902),
    Item(20, g_wzDicSetTitle[3], 0x903),
    Item(21, g_wzDicSetTitle[4], 0x904),
    Item(22, g_wzDicSetTitle[5], 0x905),
    Item(23, g_wzDicSetTitle[6], 0x906),
    Item(24, g_wzDicSetTitle[7], 0x907),
    Item(25, g_wzDicSetTitle[8], 0x908),
    Item(26, g_wzDicSetTitle[9], 0x909),
    Separator(),
    Item(29, u"全文確定(&M)", 0x120D),
    Item(27, u"部分確定(&P)", 0x120E),
    Item(10, u"1音確定(&O)", 0x120F),
    Item(60, u"推測変換確定(&S)", 0x1218),
    Item(48, u"先頭1文字確定(&T)", 0x1210),
    Item(49, u"末尾1文字確定(&G)", 0x1211),
    Item(30, u"全文字削除(&X)", 0x1212),
    Item(59, u"注目文節削除(&D)", 0x1217),
    Item(50, u"変換取消(&L)", 0x1213),
    Item(47, u"読みの入力誤り位置へジャンプ(&J)", 0x1214),
    Separator(),
    Item(53, u"文節区切り収縮(&S)", 0x1209),
    Item(52, u"文節区切り伸張(&F)", 0x120A),
    Item(55, u"文節前移動(&Y)", 0x120B),
    Item(54, u"文節後移動(&N)", 0x120C),
    Separator(),
    Item(32, u"確定アンドゥ(&U)", 0x1215),
    Item(31, u"確定リピート(&R)", 0x1216),
    End(),
};

void setEnableCompMenuTbl(HIMC inputContext, void* privateBlock) {
  // -1 keeps a row on the menu and -2 takes it off. The table is shared, so every state is written
  // on each call and nothing lingers from the previous context.
  for (int n = 0; n < kDicSetCount; ++n) {
    CompMenuTbl[kRowFirstDicSet + n].nState = bEnableDicSetTitle[n] == 1 ? -1 : -2;
  }
  CompMenuTbl[kRowCompletion].nState = dwPrevConjDispMode != -1 ? -1 : -2;
  // Without a private block the engine is not asked for, and a null engine turns the association
  // row off.
  auto* engine = privateBlock ? static_cast<CContext*>(GetAbsEngContext(inputContext)) : nullptr;
  CompMenuTbl[kRowAssociation].nState = engine && engine->IsEnableStateFKey(kFuncAssociation) ? -1 : -2;
}

void OpenCmnCompMenu(HWND uiWindow, HIMC inputContext) {
  if (!inputContext) return;
  LockedContext locked(inputContext);
  if (!locked.input) return;
  POINT pt{};
  GetCursorPos(&pt);
  pt.x += 4;
  // (An extension context's own composition menu comes with the extension
  // context's services; without one the input method's table opens.)
  SetDicSetTitle(locked.info);
  setEnableCompMenuTbl(inputContext, locked.info);
  const RECT at{pt.x, pt.y, pt.x, pt.y};
  PopupMenu(uiWindow, &at, CompMenuTbl, 0, nullptr, 0, nullptr, 0, 0, 0, nullptr);
}
