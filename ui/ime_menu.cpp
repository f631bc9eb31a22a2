/*
 * Prepares the input method's menus and hands them out, either as popup menus drawn through
 * CQBMenu or as item lists for the IMM. The menu tables are shared, writable rows: the setters
 * write states, marks, texts and handlers into them from the input context's private block and the
 * shared settings, and the listing and popup code reads them back. A row's nState is -2 for
 * hidden, 0 for greyed, 1 for usable, and -1 for usable if the engine allows its function. These
 * values outlive a call, so the preparing passes have to run before a menu is counted, listed or
 * opened, and a later pass overwrites an earlier one. The row handlers at the end send escapes to
 * the input context, commands to the palette and guide windows, or start tools and pages.
 */
#include "shell/ime_menu.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/dual_string.h"
#include "platform/core/launch.h"
#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/ime_query.h"
#include "shell/menu_keys.h"
#include "shell/qb_menu_row.h"
#include "shell/ui_info.h"
#include "shell/win_ui_tools.h"
#include "ui/cand_glue.h"
#include "ui/date_palette.h"
#include "ui/navi_link.h"
#include "ui/softkey_link.h"
#include "ui/ui_placement.h"
#include "ui/comp_menu.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/status_mode.h"
#include "ui/status_wnd.h"
#include "ui/qb_menu.h"
#include "ui/palette_tray.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/ui_window_services.h"
#include "shell/ime_entry.h"

// The run-time texts (ui/ime_menu_tables.cpp).
extern WCHAR g_wzPunctuation[2][kPunctuationUnits];
extern WCHAR g_wzDicSetTitle[10][90];
extern WCHAR g_wzZorvetTitle[10][100];
// Room for 80 units of name, the four units of "(&/)" and the terminator: 85 units.
extern WCHAR g_wzExtraTransName[81 + 4];

// Indexed by zero-based slot: 1 where a stored title was found at the last SetDicSetTitle, 0 where
// the default text is used. Slot 9 is the one shown as digit 0. The array below does the same for
// SetZORVETTitle.
int bEnableDicSetTitle[10];
int bEnableZORVETTitle[10];

namespace {

// Words of the per-profile block.
constexpr size_t kMenuStyleWord = 85888;
// Set to 1 by ChooseStyle when the stored style really changes; nothing here clears it.
constexpr size_t kMenuStyleChanged = 85892;
// The widths of the dictionary-set and helper titles in the menus
// (characters; -1 no limit), in the profile's settings record.
constexpr size_t kDicSetTitleWidth = 1280 + 68;
constexpr size_t kZorvetTitleWidth = 1280 + 72;
// The common block's disabled-function table: one word per function.

constexpr int kFuncMenus = 34;       // every menu of the input method
constexpr int kFuncCompMenu = 85;    // the composition menu
constexpr int kFuncZorvet = 144;
constexpr int kFuncExtraTrans = 164;
constexpr int kFuncVoice = 157;
constexpr int kFuncProofTool = 256;
constexpr int kFuncSync = 194;
constexpr int kFuncImportTool = 257;
constexpr int kFuncGuide = 184;
constexpr int kFuncFavourites = 190;

// Longest title kept, in UTF-16 units. A configured width counts only when it is below this.
constexpr int kTitleUnits = 80;
// The IMM item structures hold 80 characters of text, so 79 leaves room for the terminator. The
// wide list counts units against it, the ANSI list bytes.
constexpr int kItemTextBytes = 79;

constexpr int kTrayItemId = 128;

// The escapes the row handlers send to their input context.
constexpr UINT kEscapeCharPalette = 0xE74;
constexpr UINT kEscapeClickPalette = 0xE67;

// Without a common block, or for a number outside the table, the answer is "not disabled", so a
// separator's function of -1 can be passed in. Each function has one DWORD: function 34 is read
// 136 bytes into the table.
bool FunctionDisabled(int function) {
  if (lpShared_Common == nullptr || function < 0 || function >= kDisabledFunctionWords) return false;
  return SharedField<DWORD>(lpShared_Common, kDisabledFunctions + 4 * static_cast<size_t>(function)) != 0;
}

int ProfileInt(size_t offset, int otherwise) {
  return lpShared != nullptr ? SharedField<INT>(lpShared, offset) : otherwise;
}

// Tables carry no length. The walks stop at the row whose nFunc is kQBMenuEnd, so a table added
// without that row would be run past.
bool IsEnd(const tagQBMENU& row) { return row.nFunc == kQBMenuEnd; }

// The engine context behind a private block, when the block is valid.
CContext* EngineOf(const _tagQUIBINFO* info) {
  // Both signatures are compared before pEngineContext is followed. A null result makes Allows
  // refuse each function, so rows in state -1 come out grey.
  if (info == nullptr || info->dwSignature != kQuibSignature || info->dwMinorSignature != kQuibMinorSignature ||
      info->pEngineContext == nullptr) {
    return nullptr;
  }
  return info->pEngineContext->GetExtensionContext();
}

// The engine context of an input context's private block, or null.
struct LockedInfo {
  // Locks the input context first and its private block second, stopping at the first failure.
  // Users must therefore test `info`: it can be null although the context itself was locked.
  explicit LockedInfo(HIMC context) : imc(context) {
    if (imc == nullptr) return;
    ic = ImmLockIMC(imc);
    if (ic == nullptr) return;
    info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(ic->hPrivate));
  }
  // Unlocks in reverse order, because hPrivate is read through `ic` and that pointer is only valid
  // while the context is still locked.
  ~LockedInfo() {
    if (info != nullptr) ImmUnlockIMCC(ic->hPrivate);
    if (ic != nullptr) ImmUnlockIMC(imc);
  }
  // A copy would unlock the same handles a second time.
  LockedInfo(const LockedInfo&) = delete;
  LockedInfo& operator=(const LockedInfo&) = delete;
  HIMC imc;
  INPUTCONTEXT* ic = nullptr;
  _tagQUIBINFO* info = nullptr;
};

// The file a function starts (a program or a module of the product
// folder), or null for a function of the input method itself.
const char* HelperOf(int function) {
  switch (function) {
    case 180: return "QUIB20CP.EXE";  // character palette
    case 182: return kSoftkeyModule;  // click palette
    case 188: return kTegakiModule;   // handwriting
    case 105: return kNaviModule;     // navigation
    case 229: return cszDatePaletteDllFilename;
    default: return nullptr;
  }
}

// The engine allows the function, and what it starts is installed: a
// helper that is not would open nothing and say nothing.
bool Allows(CContext* engine, int function) {
  if (engine == nullptr || engine->IsEnableStateFKey(function) == 0) return false;
  const char* helper = HelperOf(function);
  // The folder is looked up only for a function the engine permits and that has a helper file.
  return helper == nullptr || IsInQuibFolder(helper) != 0;
}

// Whether a row is usable: shown and enabled, or enabled as the engine
// allows its function.
bool Usable(const tagQBMENU& row, CContext* engine) {
  return row.nState == 1 || (row.nState == -1 && Allows(engine, row.nFunc));
}

// Looks at this level only and returns the first match or null; Find is the one that descends into
// sub-menus. The result can go straight to SetState, which ignores null, so a table without the
// row is simply left alone.
tagQBMENU* RowOf(tagQBMENU* table, int command) {
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (row->nCommand == command) return row;
  }
  return nullptr;
}

tagQBMENU* RowOfFunction(tagQBMENU* table, int function) {
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (row->nFunc == function) return row;
  }
  return nullptr;
}

// Suits rows whose handler stays fixed. The palette and guide toggles swap pfnHandler at run time,
// so those rows are looked up by command instead.
tagQBMENU* RowOfHandler(tagQBMENU* table, QBMENUHANDLER handler) {
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (row->pfnHandler == handler) return row;
  }
  return nullptr;
}

void SetState(tagQBMENU* row, int state) {
  if (row != nullptr) row->nState = state;
}

// The end row is not counted, which makes the result also the index of that row.
int Count(const tagQBMENU* table) {
  int n = 0;
  while (!IsEnd(table[n])) ++n;
  return n;
}

// The checked row of a table, or null.
const tagQBMENU* Checked(const tagQBMENU* table) {
  for (const tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (row->fChecked) return row;
  }
  return nullptr;
}

// Hides the rows whose function the common block disables and descends into the sub-menus of rows
// still shown. It only hides; bringing a row back is up to the passes that set states. The result
// is 1 if at least one row of this level is shown, separators included, and the results of the
// sub-menus are not used, so a parent stays even when its sub-menu is emptied.
int Reflect(tagQBMENU* table) {
  int shown = 0;
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (FunctionDisabled(row->nFunc)) row->nState = -2;
    if (row->nState == -2) continue;
    shown = 1;
    // pSubMenu points to const rows, yet the tables behind it are written to here and in other
    // passes. A table that is really const must not be hooked in.
    if (row->pSubMenu != nullptr) Reflect(const_cast<tagQBMENU*>(row->pSubMenu));
  }
  return shown;
}

// A row's sub-menu is searched before the row's own command is compared, so if both carry the same
// command the inner row is returned.
tagQBMENU* Find(tagQBMENU* table, int command) {
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (row->pSubMenu != nullptr) {
      if (tagQBMENU* found = Find(const_cast<tagQBMENU*>(row->pSubMenu), command)) return found;
    }
    if (row->nCommand == command) return row;
  }
  return nullptr;
}

// Restores negative states that arrive as unsigned 16-bit values: 0xFFFE becomes -2 and 0xFFFF
// becomes -1. A plain -2 or -1 passes through unchanged.
int StateValue(int value) {
  if (value == 0xFFFE) return -2;
  if (value == 0xFFFF) return -1;
  return value;
}

std::u16string Units(const WCHAR* text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// `room` counts units, not bytes, and must be at least 1, since room - 1 would wrap round at 0. At
// most room - 1 units are copied, and the text is terminated whether or not it was cut.
void Store(WCHAR* out, size_t room, const std::u16string& text) {
  const size_t n = text.size() < room - 1 ? text.size() : room - 1;
  std::memcpy(out, text.data(), n * sizeof(WCHAR));
  out[n] = 0;
}

std::u16string Number(int n) {
  std::u16string digits;
  const std::string ascii = std::to_string(n);
  for (char c : ascii) digits += static_cast<char16_t>(c);
  return digits;
}

// A title cut to 80 units, or to a smaller configured width and then
// marked with "...".
std::u16string CutTitle(const std::u16string& title, int width) {
  // The dots come on top of the width: with width 5, an eight-unit title becomes its first five
  // units and "...". A title of exactly the width stays whole. Negative widths, and widths of 80
  // or more, fall through to the plain cut below.
  if (width != -1 && width >= 0 && width < kTitleUnits && title.size() > static_cast<size_t>(width)) {
    return title.substr(0, static_cast<size_t>(width)) + u"...";
  }
  return title.substr(0, kTitleUnits);
}

// --- mode sub-menus ---

// A mode sub-menu's rows as the engine allows its function; `flag` (where
// the sub-menu takes it) clears the marks and enables every row.
void EnableBy(tagQBMENU* table, CContext* engine, int function, int flag, bool takesFlag) {
  // The engine test comes first, so without an engine the whole table is greyed even when `flag`
  // is set. The table gets one answer for all its rows; exceptions for single rows have to be
  // applied after this call.
  if (engine == nullptr) {
    SetEnableMenuAllItem(table, 0);
  } else if (flag && takesFlag) {
    ClearMenuCheck(table);
    SetEnableMenuAllItem(table, 1);
  } else {
    SetEnableMenuAllItem(table, Allows(engine, function) ? 1 : 0);
  }
}

// Expression-style codes of SubMenu7's rows, in row order.
constexpr int kStyleCodes[9] = {0, 1, 3, 8, 7, 6, 5, 4, 256};

// Tables are recognised by address, and one not named here is left unchanged. `info` is followed
// only where `engine` is not null, and EngineOf gives an engine only for a valid block, so a null
// `info` is allowed. `alone` is true when just this table was asked for.
void ModeSubMenu(const _tagQUIBINFO* info, CContext* engine, tagQBMENU* table, int flag, bool alone) {
  if (table == SubMenu1) {
    EnableBy(table, engine, 88, flag, true);
  } else if (table == SubMenu1L) {
    EnableBy(table, engine, 88, flag, true);
    if (alone && engine != nullptr && !flag) {
      // Rows 5 and 6 answer to function 81, the one that governs SubMenu5, while the rest of the
      // table answers to 88. The indexes are fixed, so reordering SubMenu1L has to be followed
      // here.
      for (int i = 5; i <= 6; ++i) table[i].nState = Allows(engine, 81) ? 1 : 0;
    }
  } else if (table == SubMenu2) {
    EnableBy(table, engine, 35, flag, true);
    // Row 0 being 1 shows that EnableBy has just enabled the table. Only then is there something
    // to grey again for input modes 3 and 4.
    if (engine != nullptr && table[0].nState == 1 && (info->dwInputMode == 3 || info->dwInputMode == 4)) {
      SetState(RowOfHandler(table, SetDB_AR), 0);
      SetState(RowOfHandler(table, SetSB_AR), 0);
    }
  } else if (table == SubMenu3) {
    EnableBy(table, engine, 82, flag, true);
  } else if (table == SubMenu4) {
    EnableBy(table, engine, 84, flag, false);
  } else if (table == SubMenu5) {
    EnableBy(table, engine, 81, flag, true);
  } else if (table == SubMenu6) {
    EnableBy(table, engine, 102, flag, true);
  } else if (table == SubMenu10) {
    EnableBy(table, engine, 36, flag, false);
  } else if (table == SubMenu7) {
    EnableBy(table, engine, 80, flag, true);
    // In conversion mode 1 only the first style stays usable, which agrees with SetSubMenuMark
    // putting the mark on row 0 in that mode.
    if (engine != nullptr && table[0].nState == 1 && info->dwConvMode == 1) {
      for (int i = 1; i < Count(table); ++i) table[i].nState = 0;
    }
    // No list of excluded expression styles is kept for the profile: every
    // style stays shown.
  } else if (table == SubMenu21) {
    EnableBy(table, engine, 230, flag, false);
  }
}

// --- item lists ---

void BitmapFor(const tagQBMENU& row, HBITMAP* item);

// Declared without a general body: only the wide and the ANSI item structures have a version, and
// ListRows picks one through its item type.
template <typename Item>
void FillText(Item* item, const std::u16string& text);

template <>
void FillText(IMEMENUITEMINFOW* item, const std::u16string& text) {
  Store(item->szString, sizeof item->szString / sizeof(WCHAR), text.substr(0, kItemTextBytes));
}

template <>
void FillText(IMEMENUITEMINFOA* item, const std::u16string& text) {
  // At most 79 bytes, never half a character.
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    // Converts one character at a time so that its byte length is known before it is added. A
    // leading surrogate takes its partner along, and the loop then steps over both. With 78 bytes
    // filled and a two-byte character next, the text ends at 78, and nothing after it is tried.
    const size_t units = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00) ? 2 : 1;
    const std::string bytesOf = CDualString(text.substr(i, units)).GetStringA();
    if (bytes.size() + bytesOf.size() > static_cast<size_t>(kItemTextBytes)) break;
    bytes += bytesOf;
    i += units - 1;
  }
  std::memcpy(item->szString, bytes.c_str(), bytes.size() + 1);
}

// Rows are skipped by the same test GetMenuItemNum uses, so for unchanged states and the same mask
// that count is the number of items written. No limit is checked here: the caller must bring room
// for that many. Works on one level; sub-menus are fetched by a separate call naming the parent.
template <typename Item>
int ListRows(tagQBMENU* table, CContext* engine, DWORD mask, Item* items) {
  int written = 0;
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (row->nState == -2 || (row->dwKindMask & mask) == 0) continue;
    Item& item = items[written++];
    // Clears the fields not filled below, such as the bitmaps for the checked and unchecked marks.
    std::memset(&item, 0, sizeof item);
    item.cbSize = sizeof(Item);
    // Both conditions are needed: a row with function -1 but with a text is an ordinary item.
    const bool separator = row->nFunc == -1 && row->pszText == nullptr;
    if (separator) {
      item.fType = IMFT_SEPARATOR;
    } else {
      item.fType = row->pSubMenu != nullptr ? IMFT_SUBMENU : 0;
      // Rows that exclude one another get the round mark; a row flagged fCheckBox keeps the
      // ordinary tick.
      if (row->fChecked && !row->fCheckBox) item.fType |= IMFT_RADIOCHECK;
    }
    // A row in state -1 is settled here. With no engine Allows is false, so it is greyed.
    if (row->nState == 0 || (row->nState == -1 && !Allows(engine, row->nFunc))) item.fState = IMFS_GRAYED;
    if (row->fChecked) item.fState |= IMFS_CHECKED;
    item.wID = static_cast<UINT>(row->nCommand);
    BitmapFor(*row, &item.hbmpItem);
    if (separator || row->pszText == nullptr) continue;
    std::u16string text = Units(static_cast<const WCHAR*>(row->pszText));
    if (engine != nullptr && row->nFunc >= 0) {
      // Adds the name of the key assigned to the function, set off by a tab as menus do for
      // shortcuts. 0xFFFF is taken as no key, and a key without a name adds nothing. FillText cuts
      // afterwards, so a long title can cost the key name.
      const WORD key = engine->GetMaybeAAJFromFKey(row->nFunc);
      if (key != 0xFFFF) {
        const std::u16string name = KeyCodeNameW(key);
        if (!name.empty()) text += u"\t" + name;
      }
    }
    FillText(&item, text);
  }
  return written;
}

// Lists the top menu, or the sub-menu of `parent`, whose wID is looked up among the top menu's own
// commands; an unknown item or one without a sub-menu gives 0. For a sub-menu only the mode states
// are refreshed. Its marks are the ones left by the last pass that set them, normally the listing
// of the top menu.
template <typename Item>
int GetImeMenuRows(HIMC inputContext, const _tagQUIBINFO* info, DWORD mask, Item* items, const Item* parent) {
  tagQBMENU* table = TopMenu();
  if (parent != nullptr) {
    tagQBMENU* row = RowOf(table, static_cast<int>(parent->wID));
    if (row == nullptr || row->pSubMenu == nullptr) return 0;
    table = const_cast<tagQBMENU*>(row->pSubMenu);
    SetSubMenuStatusMode(info, table, 0);
  } else {
    if (info != nullptr) SetSubMenuMark(info);
    // Without a private block all four bits are taken as set, which gives "、。「」・" as the first
    // choice.
    getKutoutenModeSub(info != nullptr ? info->dwKutotenSet : 15, g_wzPunctuation[0], g_wzPunctuation[1]);
    if (info != nullptr) SetDicSetTitle(info);
    const int named = SetZORVETTitle();
    // Greyed without an input context or without a named helper; otherwise the engine decides.
    SetState(RowOfFunction(MainMenu, kFuncZorvet), inputContext != nullptr ? (named ? -1 : 0) : 0);
    SetPaletteMenu(info);
    SetPaletteMenuEnable(1, inputContext);
    SetQuibSyncMenuEnable();
    SetResetMenuEnable(inputContext != nullptr ? 1 : 0);
    SetDicToolsMenuEnable(inputContext);
    SetExtensionMenuEnable();
    if (fIsTpProcess) SetState(RowOfFunction(MainMenu, kFuncFavourites), 0);
    SetExtraTransMenuName(nullptr, info != nullptr ? static_cast<int>(info->bExtraTrans) : 0);
    SetHelpMenuEnable();
  }
  CContext* engine = EngineOf(info);
  SetMainMenuDispStatus(inputContext, GetMenuStyle());
  return ListRows(table, engine, mask, items);
}

// Draws a function button's 32 x 16 bitmap (mask, then image) as one
// 16 x 16 item bitmap on the menu colour.
HBITMAP DrawMenuBitmap(int function) {
  HBITMAP button = GetFuncButtonBMP(function, 0);
  if (button == nullptr) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP item = CreateCompatibleBitmap(screen, 16, 16);
  if (source != nullptr && target != nullptr && item != nullptr) {
    HGDIOBJ oldSource = SelectObject(source, button);
    HGDIOBJ oldTarget = SelectObject(target, item);
    RECT all{0, 0, 16, 16};
    FillRect(target, &all, GetSysColorBrush(COLOR_MENU));
    // Raster operation SRCAND with the left half, the mask: white leaves the menu colour as it is
    // and black clears the pixel. The next call, SRCPAINT, adds the image from the right half (x =
    // 16), which must be black wherever the mask is white or the menu colour would be altered.
    BitBlt(target, 0, 0, 16, 16, source, 0, 0, 0x8800C6);
    BitBlt(target, 0, 0, 16, 16, source, 16, 0, 0xEE0086);
    // The old objects go back before the device contexts are deleted, because a bitmap still
    // selected in one context cannot be selected into another.
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
  }
  if (target != nullptr) DeleteDC(target);
  if (source != nullptr) DeleteDC(source);
  ReleaseDC(nullptr, screen);
  return item;
}

// A saved bitmap is preferred, so a new GDI bitmap is drawn only when there is none for the
// function.
HBITMAP GetMenuBitmap(int function) {
  if (HBITMAP saved = GetSavedMenuBitmap(function)) return saved;
  return DrawMenuBitmap(function);
}

void BitmapFor(const tagQBMENU& row, HBITMAP* item) {
  *item = nullptr;
  // Functions 145 to 154 have a store of their own and are not drawn as a fallback: without a
  // saved bitmap the item has none. fBitmap is not looked at for them. For other rows it must be
  // set.
  if (row.nFunc >= 145 && row.nFunc <= 154) {
    *item = GetSavedZorvetMenuBitmap(row.nFunc);
  } else if (row.fBitmap && row.nFunc >= 0) {
    *item = GetMenuBitmap(row.nFunc);
  }
  if (*item != nullptr) SetMenuBitmap(*item, row.nFunc);
}

// --- handlers ---

void Escape(_tagUIEXTRA* block, UINT escape, void* data) {
  // A request without a window block or input context is dropped, so the handlers need no test of
  // their own before escaping.
  if (block == nullptr || block->hIMC == nullptr) return;
  ImmEscapeA(GetKeyboardLayout(0), block->hIMC, escape, data);
}

void EscapeWord(_tagUIEXTRA* block, UINT escape, DWORD word) {
  DWORD data = word;
  Escape(block, escape, &data);
}

// A style is stored only if the profile already holds a positive one; a profile at 0 keeps its
// single menu. Going from 1 to 2 sets the changed word, stores 2 and runs function 34. Choosing
// the current style again leaves the changed word alone but still runs the function.
void ChooseStyle(_tagUIEXTRA* block, int style) {
  if (lpShared == nullptr) return;
  const int current = ProfileInt(kMenuStyleWord, 0);
  if (current <= 0) return;
  if (current != style) SetSharedField<INT>(lpShared, kMenuStyleChanged, 1);
  SetSharedField<INT>(lpShared, kMenuStyleWord, style);
  EscapeWord(block, kEscapeRunFunction, kFuncMenus);
}

void CharacterType(_tagUIEXTRA* block, DWORD function) {
  EscapeWord(block, kEscapeRunFunction, function);
  SetDBCS(block);
}

// Opens the page a setting names, if it is a checked https address; no
// address is built in and nothing is appended.
void OpenPage(const char* setting) {
  if (fIsWINLOGON) return;
  char address[260] = {};
  // Zero or a negative result counts as no address, and nothing is opened.
  if (GetQuibHomePageAddress(address, sizeof address, setting) <= 0) return;
  ExecuteRelatedApl(nullptr, address);
}

CUIWnd* PaletteOf(_tagUIEXTRA* block) { return block != nullptr ? block->pStatusWnd : nullptr; }
CUIWnd* GuideOf(_tagUIEXTRA* block) { return block != nullptr ? block->pFKG : nullptr; }

// A window that does not exist is skipped, so the palette and guide handlers can be run while
// theirs is not there.
void Command(CUIWnd* window, UINT command, UINT parameter, LPARAM third = 0) {
  if (window != nullptr) window->CallUIWndProc(command, parameter, third, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Table functions.

int GetMenuStyle() { return ProfileInt(kMenuStyleWord, 0); }

// Only style 2 has a table of its own. The other styles share MainMenu, and SetMainMenuDispStatus
// decides which of its rows they show.
tagQBMENU* TopMenu() { return GetMenuStyle() == 2 ? PurposeMenu : MainMenu; }

// Zero means there is nothing to open. The main and purpose menus depend on function 34 as a whole
// and the composition menu on function 85; those are tested before a row is touched.
int ReflectDisabledFuncToMenu(tagQBMENU* table) {
  if (table == nullptr) return 0;
  if ((table == MainMenu || table == PurposeMenu) && FunctionDisabled(kFuncMenus)) return 0;
  if (table == CompMenuTbl && FunctionDisabled(kFuncCompMenu)) return 0;
  return Reflect(table);
}

tagQBMENU* GetMenuItemforIndex(tagQBMENU* table, int command) {
  return Find(table != nullptr ? table : TopMenu(), command);
}

// The old marks go first, so at most one row ends up marked. An index out of range leaves the
// table with no mark.
void MarkMenuItem(tagQBMENU* table, int index) {
  ClearMenuCheck(table);
  if (index >= 0 && index < Count(table)) table[index].fChecked = 1;
}

void ClearMenuCheck(tagQBMENU* table) {
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) row->fChecked = 0;
}

// Overwrites hidden rows as well, so rows that should stay hidden must be hidden again after this
// call.
void SetEnableMenuAllItem(tagQBMENU* table, int state) {
  for (tagQBMENU* row = table; !IsEnd(*row); ++row) row->nState = state;
}

// Separators are counted too, because they take an item in the list.
int GetMenuItemNum(const tagQBMENU* table, DWORD mask) {
  int n = 0;
  for (const tagQBMENU* row = table; !IsEnd(*row); ++row) {
    if (row->nState != -2 && (row->dwKindMask & mask) != 0) ++n;
  }
  return n;
}

int GetSubMenuItemNum(int command, DWORD mask) {
  const tagQBMENU* row = RowOf(TopMenu(), command);
  return row != nullptr && row->pSubMenu != nullptr ? GetMenuItemNum(row->pSubMenu, mask) : 0;
}

int GetMainMenuItemNum(DWORD mask) {
  if (GetMenuStyle() < 2) {
    SetQuibSyncMenuEnable();
    SetExtensionMenuEnable();
  }
  return GetMenuItemNum(TopMenu(), mask);
}

int GetTakeoutTrayMenuNum() { return lpShared_Common != nullptr && lpShared_Common->dwTrayMode != 0 ? 1 : 0; }

// Here the row itself is compared before its sub-menu, the other way round from Find. The walk
// ends at the first match, and 1 tells the outer levels to stop. A null table gives 0.
int SetMainMenuItem(tagQBMENU* table, int command, int state) {
  for (tagQBMENU* row = table; row != nullptr && !IsEnd(*row); ++row) {
    if (row->nCommand == command) {
      row->nState = StateValue(state);
      return 1;
    }
    if (row->pSubMenu != nullptr && SetMainMenuItem(const_cast<tagQBMENU*>(row->pSubMenu), command, state)) {
      return 1;
    }
  }
  return 0;
}

// The first argument is not used. For row 8192 a negative value greys the row, while for 8195 it
// is stored as it stands, so -2 hides that one. Otherwise the value tells the present situation,
// and the row is turned into the opposite action.
void SetQuibPaletteMenuItem(int, int command, int value) {
  value = StateValue(value);
  switch (command) {
    case 8192:
      if (value < 0) {
        SetState(RowOf(SubMenuQuibPalette, 8192), 0);
      } else {
        SetQuibPltTBMenu(value >= 1);
      }
      break;
    case 8193: SetQuibPltVertMenu(value >= 1); break;
    case 8195:
      if (value < 0) {
        SetState(RowOf(SubMenuQuibPalette, 8195), value);
      } else {
        SetTrayMenu(value > 0);
      }
      break;
    default: break;
  }
}

void SetFKGuideMenuItem(int, int command, int value) {
  value = StateValue(value);
  switch (command) {
    case 12289:
      // This row is a check box, so it gets a mark where the other two change text and handler.
      if (tagQBMENU* row = RowOf(qbFKGMenu, 12289)) row->fChecked = value > 0 ? 1 : 0;
      break;
    case 12290:
      if (value < 0) {
        SetState(RowOf(qbFKGMenu, 12290), 0);
      } else {
        SetFKGTBMenu(value >= 1);
      }
      break;
    case 12291: SetFKGVertMenu(value >= 1); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Marks and states.

void SetSubMenuMark(const _tagQUIBINFO* info) {
  if (info == nullptr) return;
  const DWORD mode = info->dwInputMode;
  MarkMenuItem(SubMenu1, mode == 1 ? 0 : mode == 2 ? 1 : mode == 3 ? 2 : 3);

  // Rows 2 and 3 stand in the opposite order to codes 3 and 4; an unknown code goes to row 4. The
  // fixed types repeat the layout six rows further down: fixed mode 4 gives 2 + 6, row 8.
  auto typeRow = [](DWORD code) { return code == 1 ? 0 : code == 2 ? 1 : code == 3 ? 3 : code == 4 ? 2 : 4; };
  const DWORD type = info->dwInputCharType;
  int row;
  // Bit 0x20 is tested first and wins when both bits are set.
  if (type & 0x20) {
    row = info->dwLettersMode != 3 ? 13 : 12;
  } else if (type & 0x10) {
    row = typeRow(info->dwFixedCharMode) + 6;
  } else {
    row = typeRow(info->dwCharMode);
  }
  MarkMenuItem(SubMenu2, row);

  const DWORD conv = info->dwConvMode;
  const DWORD sub = info->dwFukugougoSubMode;
  // Mode 1 is split by its sub-mode, so one value covers three rows: mode 1 with sub-mode 1 gives
  // row 2. Other modes above 1 all give row 4.
  MarkMenuItem(SubMenu3, conv == 0 ? 0 : conv == 1 ? (sub == 0 ? 1 : sub == 1 ? 2 : 3) : 4);
  MarkMenuItem(SubMenu10, info->bKutotenMode ? 1 : 0);
  const DWORD half = info->dwHankakuMode;
  MarkMenuItem(SubMenu6, half == 0 ? 0 : half == 1 ? 1 : half == 3 ? 2 : 3);
  const DWORD okuri = info->dwOkuriganaMode;
  MarkMenuItem(SubMenu4, okuri <= 2 ? static_cast<int>(okuri) : 3);
  MarkMenuItem(SubMenu5, info->bRomanInput ? 0 : 1);

  // The states are put back to -1 as well as greyed, because the table is shared and would
  // otherwise keep the grey of an earlier input context in mode 1.
  for (tagQBMENU* r = SubMenu7; !IsEnd(*r); ++r) {
    if (r->pfnHandler != SetCT_NO) r->nState = conv == 1 ? 0 : -1;
  }
  int style = 0;
  if (conv != 1) {
    // The table runs backwards for codes 4 to 8, where the row is 11 minus the code: 4 is row 7
    // and 8 is row 3. Codes not listed, 2 among them, fall to row 0.
    switch (info->dwConvType) {
      case 1: style = 1; break;
      case 3: style = 2; break;
      case 4: style = 7; break;
      case 5: style = 6; break;
      case 6: style = 5; break;
      case 7: style = 4; break;
      case 8: style = 3; break;
      case 256: style = 8; break;
      default: style = 0; break;
    }
  }
  MarkMenuItem(SubMenu7, style);
  // Kana lock is tested first, so it is the one marked when caps lock is on as well.
  MarkMenuItem(SubMenu20, info->bKanaLock ? 2 : info->bCapsLockOn ? 1 : 0);
  const DWORD proof = info->dwProofMode;
  MarkMenuItem(SubMenu21, proof == 1 ? 1 : proof == 2 ? 2 : 0);
  // Has to follow the marking of SubMenu1 and SubMenu5, whose marks it copies.
  CheckSubMenu1L();
}

// SubMenu1L combines rows of two other tables, so the marks are matched by command and not by
// index. Two rows can be marked at once, one for the input mode and one for the way of typing.
void CheckSubMenu1L() {
  ClearMenuCheck(SubMenu1L);
  const tagQBMENU* mode = Checked(SubMenu1);
  const tagQBMENU* input = Checked(SubMenu5);
  for (tagQBMENU* row = SubMenu1L; !IsEnd(*row); ++row) {
    if ((mode != nullptr && row->nCommand == mode->nCommand) || (input != nullptr && row->nCommand == input->nCommand)) {
      row->fChecked = 1;
    }
  }
}

void SetSubMenuStatusMode(const _tagQUIBINFO* info, tagQBMENU* table, int flag) {
  CContext* engine = EngineOf(info);
  // Null or the main menu means all ten mode tables. In that round `alone` is false, so rows 5 and
  // 6 of SubMenu1L keep the answer for function 88.
  if (table == nullptr || table == MainMenu) {
    for (tagQBMENU* sub : {SubMenu1, SubMenu1L, SubMenu2, SubMenu3, SubMenu4, SubMenu5, SubMenu6, SubMenu10,
                           SubMenu7, SubMenu21}) {
      ModeSubMenu(info, engine, sub, flag, false);
    }
  } else {
    ModeSubMenu(info, engine, table, flag, true);
  }
}

namespace {

// Commands 5120 to 5122 stand for menu styles 1 to 3.
bool IsStyleRow(const tagQBMENU& row) { return row.nCommand >= 5120 && row.nCommand <= 5122; }

// The purpose menu as the input context and its candidate list allow.
int PurposePass(HIMC inputContext) {
  LockedInfo locked(inputContext);
  CContext* engine = EngineOf(locked.info);
  // Without an engine the purpose menu is left as it was and 0 is returned. Past this test
  // locked.info cannot be null.
  if (engine == nullptr) return 0;
  const bool open = locked.ic != nullptr && locked.ic->fOpen;
  if (tagQBMENU* row = RowOfFunction(PurposeMenu, 89)) {
    row->pszText = open ? u"日本語入力をオフにする(&J)" : u"日本語入力をオンにする(&J)";
  }
  const bool candOpen = locked.info->bCandOpen != 0;
  const bool allCands = IsAllCandMode(inputContext) != 0;
  const int sort = GetCandSortState(inputContext);
  for (tagQBMENU* parent = PurposeMenu; !IsEnd(*parent); ++parent) {
    if (parent->pSubMenu == nullptr) continue;
    tagQBMENU* sub = const_cast<tagQBMENU*>(parent->pSubMenu);
    // The parent starts grey and turns usable at the first row of its sub-menu that has a text and
    // is usable.
    parent->nState = 0;
    const bool listMenu = sub == SelectCandMenu || sub == SearchCandMenu;
    for (tagQBMENU* row = sub; !IsEnd(*row); ++row) {
      // Functions 8, 9, 62 and 63 and the group from 168 to 174 replace each other: one group is
      // hidden while the other is left to the engine, depending on whether all candidates are
      // shown.
      switch (row->nFunc) {
        case 8:
        case 9:
        case 62:
        case 63: row->nState = allCands ? -2 : -1; break;
        case 168:
        case 170:
        case 171:
        case 172:
        case 173:
        case 174: row->nState = allCands ? -1 : -2; break;
        case 127: row->nState = locked.info->bRomanInput ? -2 : -1; break;
        case 142: row->pszText = sort == 1 ? u"並べ替えを解除する(&H)" : u"先頭の文字で候補を並べ替える(&H)"; break;
        case 143: row->pszText = sort == 2 ? u"並べ替えを解除する(&T)" : u"末尾の文字で候補を並べ替える(&T)"; break;
        case 96: row->pszText = sort == 4 ? u"並べ替えを解除する(&B)" : u"部首で候補を並べ替える(&B)"; break;
        case 65:
          if (sub == SearchCandMenu) row->nState = candOpen ? -1 : 0;
          break;
        default: break;
      }
      // These rows get a settled 1 or 0. A -1 would later ask the engine about the row's own
      // nFunc, whereas the function to ask about is named here.
      const QBMENUHANDLER h = row->pfnHandler;
      if (h == MenuFunc_SetHiragana) row->nState = Allows(engine, 73) ? 1 : 0;
      if (h == MenuFunc_SetZKatakana) row->nState = Allows(engine, 74) ? 1 : 0;
      if (h == MenuFunc_SetHKatakana) row->nState = Allows(engine, 75) ? 1 : 0;
      if (h == MenuFunc_SetZAlphabet) row->nState = Allows(engine, 76) ? 1 : 0;
      if (h == MenuFunc_SetHAlphabet) row->nState = Allows(engine, 77) ? 1 : 0;
      if (h == MenuFunc_CharPal_List || h == MenuFunc_CharPal_Search) row->nState = Allows(engine, 180) ? 1 : 0;
      if (h == MenuFunc_ClickPal_Face) row->nState = Allows(engine, 182) ? 1 : 0;
      if (h == SelMenu_CandFontSize) {
        row->nState = candOpen ? 1 : 0;
        row->pszText = IsCandExpandState(inputContext) ? u"候補を元の大きさに戻す(&L)"
                                                                      : u"候補を大きな文字で表示する(&L)";
      }
      // The row's own state is already updated at this point; skipping only keeps the two
      // candidate menus grey while no candidate list is open.
      if (listMenu && !candOpen) continue;
      if (row->pszText != nullptr && Usable(*row, engine)) parent->nState = 1;
    }
  }
  return 1;
}

}  // namespace

// Type -1 puts each main menu row back to its default state. Type 0 does so for rows without a
// sub-menu, leaving the parents as earlier passes set them, and hides the style choice. Types 1
// and 3 filter the rows by style, and type 2 works on the purpose menu alone. Callers that prepare
// a menu run -1 first and the current style last.
int SetMainMenuDispStatus(HIMC inputContext, int type) {
  if (type <= 0) {
    for (tagQBMENU* row = MainMenu; !IsEnd(*row); ++row) {
      if (type == -1 || row->pSubMenu == nullptr) row->nState = row->nDefState;
    }
    SetState(RowOfFunction(MainMenu, kFuncZorvet), inputContext != nullptr ? (SetZORVETTitle() ? -1 : 0) : 0);
    if (type == 0) {
      for (int i = 0; !IsEnd(MainMenu[i]); ++i) {
        if (IsStyleRow(MainMenu[i])) {
          MainMenu[i].nState = -2;
          // Hides the row directly above the first style row too, so that no divider is left where
          // the choice has gone.
          if (i > 0 && !IsStyleRow(MainMenu[i - 1])) MainMenu[i - 1].nState = -2;
        }
      }
    }
    SetResetMenuEnable(inputContext != nullptr ? 1 : 0);
    SetExtensionMenuEnable();
    SetExtraTransMenuEnable();
    SetMVProofExecMenuEnable(inputContext);
    return 1;
  }
  if (type == 2) return PurposePass(inputContext);
  if (type != 1 && type != 3) return 0;
  // Style 3 also refreshes the purpose menu. The result is ignored, so the main menu is filtered
  // even without an engine.
  if (type == 3) PurposePass(inputContext);
  const DWORD bit = type == 1 ? 1 : 2;
  const int style = GetMenuStyle();
  bool previousShown = false;
  for (tagQBMENU* row = MainMenu; !IsEnd(*row); ++row) {
    if (IsStyleRow(*row)) {
      // Command 5121 gives 5121 - 5120 + 1 = 2 and is checked when the stored style is 2.
      row->fChecked = row->nCommand - 5120 + 1 == style ? 1 : 0;
    } else if (row->nFunc == -1 && row->pszText == nullptr) {
      // A separator is shown only if the row directly above it is shown and is not a separator
      // itself, so none opens the menu and no two stand together. This works only while the walk
      // goes from top to bottom with the state of each row already settled.
      row->nState = previousShown ? 1 : -2;
    } else if ((row->dwStyleMask & bit) == 0) {
      row->nState = -2;
    } else if (row->nFunc == kFuncZorvet) {
      row->nState = inputContext != nullptr ? (SetZORVETTitle() ? -1 : 0) : 0;
    }
    previousShown = row->nState != -2 && !(row->nFunc == -1 && row->pszText == nullptr);
  }
  SetResetMenuEnable(inputContext != nullptr ? 1 : 0);
  const tagQBMENU* proof = RowOfFunction(MainMenu, kFuncProofTool);
  if (proof != nullptr && proof->nState != -2) SetMVProofExecMenuEnable(inputContext);
  return 1;
}

void SetResetMenuEnable(int enable) { SetState(RowOfHandler(MainMenu, ResetStatus), enable == 1 ? 1 : 0); }

// The common block names no extension word or extra-translation flag: the
// voice-input and extra-translation rows stay hidden.
void SetExtensionMenuEnable() { SetState(RowOfFunction(MainMenu, kFuncVoice), -2); }

void SetExtraTransMenuEnable() { SetState(RowOfFunction(MainMenu, kFuncExtraTrans), -2); }

namespace {

constexpr int kFuncIncremental = 156;
constexpr int kFuncProofMode = 230;

// Which pictures a function button shows: the rows of the function-button
// bitmap table (small, then large).
void ButtonPictures(int function, const char* small, const char* large) {
  // `function` indexes the bitmap table directly and is not checked, so it must be a valid
  // function number; the calls here pass 156, 164 and 230.
  FuncBtmp[function][0] = small;
  FuncBtmp[function][1] = large;
}

}  // namespace

void SetExtraTransMenuName(const WCHAR* name, int on) {
  tagQBMENU* row = RowOfFunction(MainMenu, kFuncExtraTrans);
  if (row == nullptr) return;
  // An empty name only takes the picture away: the stored text and the button pictures stay, and
  // `on` has no effect.
  if (name == nullptr || name[0] == 0) {
    row->fBitmap = 0;
    return;
  }
  // The cut comes before the access key is appended, so "(&/)" survives a long name.
  std::u16string text = Units(name).substr(0, 80) + u"(&/)";
  Store(g_wzExtraTransName, sizeof g_wzExtraTransName / sizeof(WCHAR), text);
  row->fBitmap = 1;
  if (on) {
    ButtonPictures(kFuncExtraTrans, "EXTRATRANS_ON", "EXTRATRANS_ON_L");
  } else {
    ButtonPictures(kFuncExtraTrans, "EXTRATRANS_OFF", "EXTRATRANS_OFF_L");
  }
}

void SetProofModeMenu(HWND, HIMC inputContext) {
  LockedInfo locked(inputContext);
  // Without a private block mode 1 is assumed, which gives the "on" pictures.
  const DWORD mode = locked.info != nullptr ? locked.info->dwProofMode : 1;
  if (mode == 0) {
    ButtonPictures(kFuncProofMode, "PROOF_OFF", "LPROOF_OFF");
  } else if (mode == 2) {
    ButtonPictures(kFuncProofMode, "PROOF_STRONG", "LPROOF_STRONG");
  } else {
    ButtonPictures(kFuncProofMode, "PROOF_ON", "LPROOF_ON");
  }
}

void SetIncrementalMenu(HWND window, HIMC inputContext) {
  LockedInfo locked(inputContext);
  const bool on = locked.info != nullptr && locked.info->bIncrement != 0;
  HDC dc = GetDC(window);
  // Colour depth is bits per pixel times planes. A 32-bit screen with one plane gives 32 and the
  // plain pictures; a depth of 8 or less, or no device context, gives those ending in _16.
  const int bits = dc != nullptr ? GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) : 0;
  if (dc != nullptr) ReleaseDC(window, dc);
  const bool deep = bits > 8;
  if (on) {
    ButtonPictures(kFuncIncremental, deep ? "INCRE_ON" : "INCRE_ON_16", deep ? "LINCRE_ON" : "LINCRE_ON_16");
  } else {
    ButtonPictures(kFuncIncremental, deep ? "INCRE_OFF" : "INCRE_OFF_16", deep ? "LINCRE_OFF" : "LINCRE_OFF_16");
  }
}

void SetMVProofExecMenuEnable(HIMC inputContext) {
  // The proof-reading add-in is never set up here: its row keeps its state.
  (void)inputContext;
}

void SetQuibSyncMenuEnable() {
  const int enabled = CheckQuibSyncEnabled();
  SetState(RowOfFunction(DicToolsMenu, kFuncSync), enabled ? -1 : -2);
}

void SetDicToolsMenuEnable(HIMC inputContext) {
  tagQBMENU* row = RowOf(MainMenu, 25);
  if (row == nullptr) return;
  if (inputContext == nullptr) {
    row->nState = 0;
    return;
  }
  LockedInfo locked(inputContext);
  CContext* engine = EngineOf(locked.info);
  row->nState = 0;
  for (const tagQBMENU* tool = DicToolsMenu; !IsEnd(*tool); ++tool) {
    // The import tool does not count, so the menu stays grey when that is the only tool left.
    // Without an engine Allows refuses all of them, and the row keeps the 0 set above.
    if (tool->nFunc != kFuncImportTool && tool->nState != 0 && Allows(engine, tool->nFunc)) {
      row->nState = 1;
      break;
    }
  }
}

void SetHelpMenuEnable() {
  // Read once, at the first call; a later change in the registry is not seen while the module
  // stays loaded.
  static const int webPages = GetAddWebPageMenuFromReg();
  // The set-up type is not kept anywhere: the web shop stays as the page
  // word says.
  const int state = webPages == 1 ? 1 : -2;
  for (QBMENUHANDLER h : {ShowQuibCom, ShowDialectPage, ShowMorvaneWebPage, ShowMorvMyShopPage}) {
    SetState(RowOfHandler(HelpMenuTbl, h), state);
  }
  for (QBMENUHANDLER h : {ShowSupportFAQ, ShowMorvMyShopPage}) {
    tagQBMENU* row = RowOfHandler(HelpMenuTbl, h);
    // The separator below these two rows follows the same state, or a lone line would remain. The
    // end row is tested first so that its fields are not written to.
    if (row != nullptr && !IsEnd(row[1]) && row[1].pszText == nullptr) row[1].nState = state;
  }
}

void SetPaletteMenu(const _tagQUIBINFO* info) {
  // The common block names no task-bar word: docking is not offered.
  (void)info;
  SetState(RowOf(SubMenuQuibPalette, 8192), -2);
  SetState(RowOf(qbFKGMenu, 12290), -2);
}

void SetPaletteMenuEnable(int, HIMC inputContext) {
  tagQBMENU* palette = SubMenuQuibPalette;
  const bool iconic = IsIconicQuibPlt() != 0;
  SetState(RowOf(palette, 8192), -2);
  SetState(RowOf(palette, 8193), iconic ? 0 : 1);
  SetTrayMenu(iconic ? 1 : 0);
  tagQBMENU* guide = RowOf(palette, 8194);
  bool open = false;
  if (inputContext != nullptr) open = ImmGetOpenStatus(inputContext) != 0;
  // The guide row is greyed only when the input method is closed and the palette is not shown; in
  // other cases the engine decides when the menu is listed.
  SetState(guide, !open && !IsPaletteShow() ? 0 : -1);
  LockedInfo locked(inputContext);
  CContext* engine = EngineOf(locked.info);
  const tagQBMENU* taskBar = RowOf(palette, 8192);
  const tagQBMENU* vertical = RowOf(palette, 8193);
  // The parent row is usable if at least one entry is. The guide row may be at -1, which is no
  // answer yet, so the engine is asked about function 184 as well.
  const bool any = (taskBar != nullptr && taskBar->nState != 0 && taskBar->nState != -2) ||
                   (vertical != nullptr && vertical->nState != 0) ||
                   (Allows(engine, kFuncGuide) && guide != nullptr && guide->nState != 0);
  SetState(RowOf(MainMenu, 20), any ? 1 : 0);
  // Separators at the top are hidden up to the first shown item.
  for (tagQBMENU* row = palette; !IsEnd(*row); ++row) {
    // Hidden items are passed over without ending the walk, so a separator below them is still
    // treated as leading.
    if (row->pszText != nullptr && row->nState != -2) break;
    if (row->pszText == nullptr) row->nState = -2;
  }
}

// Text and handler change together, so the row names the action it runs. The row shows what can be
// done, not the present situation: while in the tray it offers to leave it. The four toggles that
// follow work alike, and none of them touches nState.
void SetTrayMenu(int inTray) {
  tagQBMENU* row = RowOf(SubMenuQuibPalette, 8195);
  if (row == nullptr) return;
  row->pszText = inTray ? u"トレイから出す(&T)" : u"トレイに格納(&T)";
  row->pfnHandler = inTray ? SetOutTray : SetInTray;
}

void SetQuibPltTBMenu(int docked) {
  tagQBMENU* row = RowOf(SubMenuQuibPalette, 8192);
  if (row == nullptr) return;
  row->pszText = docked ? u"タスクバーから分離(&S)" : u"タスクバーと結合(&L)";
  row->pfnHandler = docked ? RemoveTaskBar : SetTaskBar;
}

void SetQuibPltVertMenu(int vertical) {
  tagQBMENU* row = RowOf(SubMenuQuibPalette, 8193);
  if (row == nullptr) return;
  row->pszText = vertical ? u"横型表示(&H)" : u"縦型表示(&V)";
  row->pfnHandler = vertical ? ResetV : SetV;
}

void SetFKGTBMenu(int docked) {
  tagQBMENU* row = RowOf(qbFKGMenu, 12290);
  if (row == nullptr) return;
  row->pszText = docked ? u"タスクバーから分離(&S)" : u"タスクバーと結合(&L)";
  row->pfnHandler = docked ? FKGRemoveTaskBar : FKGSetTaskBar;
}

void SetFKGVertMenu(int vertical) {
  tagQBMENU* row = RowOf(qbFKGMenu, 12291);
  if (row == nullptr) return;
  row->pszText = vertical ? u"横型表示(&H)" : u"縦型表示(&V)";
  row->pfnHandler = vertical ? FKGResetV : FKGSetV;
}

void SetFKGAutoMaxMinMenu(int on) {
  if (tagQBMENU* row = RowOf(qbFKGMenu, 12289)) row->fChecked = on != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Titles.

void SetDicSetTitle(const _tagQUIBINFO* info) {
  const int width = ProfileInt(kDicSetTitleWidth, -1);
  for (int n = 0; n < 10; ++n) {
    // Slots 0 to 8 are shown as 1 to 9 and slot 9 as 0, in the order of the digit keys.
    const int shown = n < 9 ? n + 1 : 0;
    std::u16string title;
    if (lpShared != nullptr) {
      const WCHAR* stored = lpShared->DicSet[n].wzTitle;
      title.assign(stored, std::char_traits<char16_t>::length(stored) < 81 ? std::char_traits<char16_t>::length(stored)
                                                                            : 80);
    }
    std::u16string text;
    if (!title.empty()) {
      bEnableDicSetTitle[n] = 1;
      // Title "ABC" in slot 0 gives "[ABC]変換(&1)", and with a width of 2 "[AB...]変換(&1)". An empty
      // slot gives "辞書セット1変換(&1)".
      text = u"[" + CutTitle(title, width) + u"]変換(&" + Number(shown) + u")";
    } else {
      bEnableDicSetTitle[n] = 0;
      text = u"辞書セット" + Number(shown) + u"変換(&" + Number(shown) + u")";
    }
    Store(g_wzDicSetTitle[n], sizeof g_wzDicSetTitle[n] / sizeof(WCHAR), text);
    // The mark is written on all ten rows, so the old one goes away; without a private block none
    // is marked.
    SubMenu11[n].fChecked = info != nullptr && info->dwActiveDicSel == static_cast<DWORD>(n) ? 1 : 0;
  }
}

// Rebuilds the texts and row states and answers 1 if at least one name is stored. Callers use that
// result for the state of the parent row.
int SetZORVETTitle() {
  const int width = ProfileInt(kZorvetTitleWidth, -1);
  int last = -1;
  for (int n = 0; n < 10; ++n) {
    const int shown = n < 9 ? n + 1 : 0;
    std::u16string name;
    if (lpShared != nullptr) {
      const char* stored = lpShared->szZorvetName[n];
      // The length is bounded because a name may fill its field with no terminator.
      name = CDualString(std::string(stored, strnlen(stored, SHARED_ZORVET_NAME_SIZE))).GetStringW();
    }
    std::u16string text;
    if (name.empty()) {
      bEnableZORVETTitle[n] = 0;
      text = Number(shown) + u":(&" + Number(shown) + u")";
    } else {
      bEnableZORVETTitle[n] = 1;
      text = Number(shown) + u":[" + CutTitle(name, width) + u"](&" + Number(shown) + u")";
      last = n;
    }
    Store(g_wzZorvetTitle[n], sizeof g_wzZorvetTitle[n] / sizeof(WCHAR), text);
  }
  // Rows are shown up to the last named slot, so that gaps keep their digit: with only slots 0 and
  // 3 named, rows 0 to 3 appear and row 1 reads "2:(&2)". Row 10 stands in, greyed, when no slot
  // is named.
  for (int n = 0; n < 10; ++n) SubMenu12[n].nState = n <= last ? -1 : -2;
  SubMenu12[10].nState = last < 0 ? 0 : -2;
  return last >= 0 ? 1 : 0;
}

void getKutoutenModeSub(DWORD bits, WCHAR* chosen, WCHAR* other) {
  // Each bit chooses between two forms, and the second text takes the opposite of the first
  // throughout. Bits 12 give "、。［］／" and "，．「」・". Either buffer may be null; one that is given
  // needs kPunctuationUnits units.
  std::u16string a, b;
  a += (bits & 8) ? u"、" : u"，";
  b += (bits & 8) ? u"，" : u"、";
  a += (bits & 4) ? u"。" : u"．";
  b += (bits & 4) ? u"．" : u"。";
  a += (bits & 2) ? u"「」" : u"［］";
  b += (bits & 2) ? u"［］" : u"「」";
  a += (bits & 1) ? u"・" : u"／";
  b += (bits & 1) ? u"／" : u"・";
  if (chosen != nullptr) Store(chosen, kPunctuationUnits, a + u" (&A)");
  if (other != nullptr) Store(other, kPunctuationUnits, b + u" (&B)");
}

// ---------------------------------------------------------------------------
// Menus made ready for a window's input context, and the drawn menus.

void MarkMenu(HIMC inputContext) {
  LockedInfo locked(inputContext);
  if (locked.info != nullptr) SetSubMenuMark(locked.info);
}

void SetSubMenuStatus(HIMC inputContext, tagQBMENU* table, int flag) {
  LockedInfo locked(inputContext);
  if (locked.info != nullptr) SetSubMenuStatusMode(locked.info, table, flag);
}

namespace {

HIMC ContextOfWindow(HWND uiWindow) {
  // No window gives a null context, which the functions below accept and treat as no input
  // context.
  return uiWindow != nullptr ? reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext)) : nullptr;
}

}  // namespace

void getSubMenuMode(HWND uiWindow, tagQBMENU* table, int flag) {
  const HIMC inputContext = ContextOfWindow(uiWindow);
  // Put back to -1 before the block is looked at, so that without one the row does not keep the
  // grey of an earlier call.
  SetState(RowOfFunction(MainMenu, kFuncZorvet), -1);
  LockedInfo locked(inputContext);
  if (locked.info == nullptr) {
    SetExtraTransMenuName(nullptr, 0);
    return;
  }
  SetSubMenuMark(locked.info);
  SetSubMenuStatusMode(locked.info, table, flag);
  getKutoutenModeSub(locked.info->dwKutotenSet, g_wzPunctuation[0], g_wzPunctuation[1]);
  SetDicSetTitle(locked.info);
  SetState(RowOfFunction(MainMenu, kFuncZorvet), SetZORVETTitle() ? -1 : 0);
  setEnableCompMenuTbl(inputContext, locked.info);
  SetPaletteMenu(locked.info);
  SetQuibSyncMenuEnable();
  SetExtraTransMenuName(nullptr, static_cast<int>(locked.info->bExtraTrans));
  SetHelpMenuEnable();
}

void SetMenuStatus(HWND uiWindow) {
  const HIMC inputContext = ContextOfWindow(uiWindow);
  // Starts from the default states, so nothing set for another input context is carried over in
  // the main menu's rows.
  SetMainMenuDispStatus(nullptr, -1);
  SetPaletteMenuEnable(1, inputContext);
  SetResetMenuEnable(inputContext != nullptr ? 1 : 0);
  SetDicToolsMenuEnable(inputContext);
  SetIncrementalMenu(uiWindow, inputContext);
  SetProofModeMenu(uiWindow, inputContext);
  if (fIsTpProcess) SetState(RowOfFunction(MainMenu, kFuncFavourites), 0);
  SetExtensionMenuEnable();
  // Runs last because it derives the separators from the states of the rows above them.
  SetMainMenuDispStatus(inputContext, GetMenuStyle());
}

UINT_PTR PopupMenu(HWND window, const RECT* position, tagQBMENU* table, int flags, const RECT* exclusion,
                   int paletteSelector, const tagQBMENU** chosen, int fontSizeKind, int side, int sized,
                   const char* title) {
  // Only one menu is open at a time; a second request returns 1 without touching the table.
  if (IsOpenMenu()) return 1;
  // Must come after the states are set, since those passes can bring back a row hidden here.
  if (!ReflectDisabledFuncToMenu(table)) return 0;
  CQBMenu menu;
  const int checkSize = table == MainMenu && GetMenuStyle() == 1 ? 24 : 0;
  menu.SetMenu(window, table, paletteSelector, fontSizeKind, checkSize, title);
  const UINT_PTR result = menu.OpenMenu(position, flags, exclusion, side, sized);
  // Copied out before `menu` is destroyed. On the early returns above `chosen` is not written, so
  // the caller should set it beforehand.
  if (chosen != nullptr) *chosen = menu.m_pChosenRow;
  return result;
}

UINT_PTR OpenMenuPallete(HWND window, const RECT* position, tagQBMENU* table, int flags, const RECT* exclusion,
                         int fontSizeKind) {
  if (table == nullptr) table = TopMenu();
  // Marks and mode states come first and the main menu's rows second, as SetMenuStatus ends with
  // the pass that settles which rows show. A null table has been replaced by now, so this call
  // sees the real top menu.
  getSubMenuMode(window, table, 0);
  SetMenuStatus(window);
  return PopupMenu(window, position, table, flags, exclusion, 0, nullptr, fontSizeKind, 0, 0, nullptr);
}

UINT_PTR OpenSubMenuPallete(HWND window, const RECT* position, tagQBMENU* table, int, int, int flags,
                            int fontSizeKind) {
  return OpenMenuPallete(window, position, table, flags, nullptr, fontSizeKind);
}

// ---------------------------------------------------------------------------
// Item lists.

DWORD GetImeMenuItems(HIMC inputContext, const _tagQUIBINFO* info, DWORD flags, DWORD mask, void* items,
                      const void* parent, DWORD, bool wide) {
  // Without the right-click flag only the single tray item is offered.
  const bool full = (flags & IGIMIF_RIGHTMENU) != 0;
  if (full && FunctionDisabled(kFuncMenus)) return 0;
  // Goes back to the default states for counting and listing alike, so that both start from the
  // same rows.
  SetMainMenuDispStatus(inputContext, -1);
  if (items != nullptr) {
    if (!full) {
      return wide ? GetTrayMenuW(static_cast<IMEMENUITEMINFOW*>(items))
                  : GetTrayMenu(static_cast<IMEMENUITEMINFOA*>(items));
    }
    setEnableCompMenuTbl(inputContext, const_cast<_tagQUIBINFO*>(info));
    if (wide) {
      return static_cast<DWORD>(GetImeMenuRows(inputContext, info, mask, static_cast<IMEMENUITEMINFOW*>(items),
                                               static_cast<const IMEMENUITEMINFOW*>(parent)));
    }
    return static_cast<DWORD>(GetImeMenuRows(inputContext, info, mask, static_cast<IMEMENUITEMINFOA*>(items),
                                             static_cast<const IMEMENUITEMINFOA*>(parent)));
  }
  // No buffer means that only the number of items is wanted. The style is applied first, so rows
  // it hides are not counted.
  SetMainMenuDispStatus(inputContext, GetMenuStyle());
  if (parent != nullptr) {
    // The tray item has no sub-menu.
    if (!full) return 0;
    const UINT id = wide ? static_cast<const IMEMENUITEMINFOW*>(parent)->wID
                         : static_cast<const IMEMENUITEMINFOA*>(parent)->wID;
    return static_cast<DWORD>(GetSubMenuItemNum(static_cast<int>(id), mask));
  }
  return static_cast<DWORD>(full ? GetMainMenuItemNum(mask) : GetTakeoutTrayMenuNum());
}

int GetTrayMenu(IMEMENUITEMINFOA* item) {
  std::memset(item, 0, sizeof *item);
  item->cbSize = sizeof *item;
  item->wID = kTrayItemId;
  FillText(item, u"トレイから出す");
  return 1;
}

int GetTrayMenuW(IMEMENUITEMINFOW* item) {
  std::memset(item, 0, sizeof *item);
  item->cbSize = sizeof *item;
  item->wID = kTrayItemId;
  FillText(item, u"トレイから出す");
  return 1;
}

// ---------------------------------------------------------------------------
// Row handlers.

void SetMainMenu(_tagUIEXTRA* block) { ChooseStyle(block, 1); }
void SetPurposeMenu(_tagUIEXTRA* block) { ChooseStyle(block, 2); }
void SetInputModeMenu(_tagUIEXTRA* block) { ChooseStyle(block, 3); }

// These five functions, 73 to 77, are the ones PurposePass asks the engine about before enabling
// the rows, so the two places must change together.
void MenuFunc_SetHiragana(_tagUIEXTRA* block) { CharacterType(block, 73); }
void MenuFunc_SetZKatakana(_tagUIEXTRA* block) { CharacterType(block, 74); }
void MenuFunc_SetHKatakana(_tagUIEXTRA* block) { CharacterType(block, 75); }
void MenuFunc_SetZAlphabet(_tagUIEXTRA* block) { CharacterType(block, 76); }
void MenuFunc_SetHAlphabet(_tagUIEXTRA* block) { CharacterType(block, 77); }
// Both entries use the same escape; the word, 0 or 4, tells them apart.
void MenuFunc_CharPal_List(_tagUIEXTRA* block) { EscapeWord(block, kEscapeCharPalette, 0); }
void MenuFunc_CharPal_Search(_tagUIEXTRA* block) { EscapeWord(block, kEscapeCharPalette, 4); }

void MenuFunc_ClickPal_Face(_tagUIEXTRA* block) {
  QUIBCEPACKET packet{};
  // The rest of the packet stays zero from its initialisation.
  packet.wArg[0] = 9;
  Escape(block, kEscapeClickPalette, &packet);
}

void ShowDicImportTool(_tagUIEXTRA*) {
  if (fIsWINLOGON) return;
  LaunchQuibProgramEx("QUIB20PC.EXE", "/D", 0, 0);
  BringHelperToTop(u"QUIB 辞書インポートツール");
}

void ShowAbbrevEditTool(_tagUIEXTRA*) {
  if (fIsWINLOGON) return;
  LaunchQuibProgramEx("QUIB20AR.EXE", "", 0, 0);
  BringHelperToTop(u"QUIB 省入力データ編集ツール");
}

void ShowSupportFAQ(_tagUIEXTRA*) { OpenPage("QuibSupportFAQ"); }
void ShowDialectPage(_tagUIEXTRA*) { OpenPage("CobriskWeb"); }
void ShowMorvMyShopPage(_tagUIEXTRA*) { OpenPage("QuibMorvMyShop"); }
void ShowQuibCom(_tagUIEXTRA*) { OpenPage("QuibCom"); }
void ShowMorvaneWebPage(_tagUIEXTRA*) { OpenPage("QuibMorvaneTop"); }

void SetTaskBar(_tagUIEXTRA* block) { Command(PaletteOf(block), 5, 1); }
void RemoveTaskBar(_tagUIEXTRA* block) {
  Command(PaletteOf(block), 5, 0);
  if (block != nullptr) ControlZOrder(block);
}
void SetV(_tagUIEXTRA* block) { Command(PaletteOf(block), 1, 1, 1); }
void ResetV(_tagUIEXTRA* block) { Command(PaletteOf(block), 1, 0, 1); }
// Both tray handlers send the same command, so the direction depends on the window and not on
// which handler ran.
void SetInTray(_tagUIEXTRA* block) { Command(PaletteOf(block), 3, 0); }
void SetOutTray(_tagUIEXTRA* block) { Command(PaletteOf(block), 3, 0); }

void FKGClose(_tagUIEXTRA* block) {
  if (block == nullptr) return;
  CloseFKG(block, 1);
}

void FKGSetTaskBar(_tagUIEXTRA* block) { Command(GuideOf(block), 5, 1); }
void FKGRemoveTaskBar(_tagUIEXTRA* block) {
  Command(GuideOf(block), 5, 0);
  if (block != nullptr) ControlZOrder(block);
}
void FKGSetV(_tagUIEXTRA* block) { Command(GuideOf(block), 1, 1, 1); }
void FKGResetV(_tagUIEXTRA* block) { Command(GuideOf(block), 1, 0, 1); }

void FKGAutoMaximize(_tagUIEXTRA* block) {
  tagQBMENU* row = RowOf(qbFKGMenu, 12289);
  // The mark is flipped here even when there is no guide window; only the three commands are
  // dropped in that case.
  if (row != nullptr) row->fChecked = row->fChecked ? 0 : 1;
  CUIWnd* guide = GuideOf(block);
  Command(guide, 15, 1);
  Command(guide, 4, 0);
  Command(guide, 16, 1);
}
