/*
 * Builds the menu as one zeroed heap array of rows closed by an end row, and keeps it in a global
 * beside the dictionary count. Each dictionary row stores its dictionary's index, because skipped
 * dictionaries make row numbers and dictionary numbers differ; the lookup reads that index back.
 * Building overwrites the global without freeing it, so DestroyDicSwitchMenu has to run before
 * every rebuild.
 */
#include "ui/dic_switch_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

tagQBMENU* g_pDicSwitchMenu = nullptr;
int g_nDicCount = -1;

namespace {

// Every text is a copy the menu owns (freed with it).
char* CopyA(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

char16_t* CopyW(const std::u16string& text) {
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (copy) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return copy;
}

// "【text】" and what follows, as the menu's texts write a named entry.
std::u16string Bracketed(const std::u16string& text, const char16_t* rest) { return u"【" + text + u"】" + rest; }

tagQBMENU Separator() {
  tagQBMENU row{};
  row.nState = -1;
  row.nFunc = -1;
  row.nCommand = 255;
  row.dwKindMask = 255;
  return row;
}

// Keeps the text pointer without copying it, so callers hand over a fresh heap copy. The unicode
// flag must match the copy's type, since pszText itself is untyped.
tagQBMENU Command(const void* text, int unicode, int state, QBMENUHANDLER handler) {
  tagQBMENU row{};
  row.fMenuFlag = unicode ? QBMS_UNICODE : 0;
  row.nState = state;
  row.nFunc = -1;
  row.pfnHandler = handler;
  row.pszText = text;
  row.nDefState = kMenuRowRemoved;
  return row;
}

tagQBMENU End() {
  tagQBMENU row{};
  row.nState = kMenuRowRemoved;
  row.nFunc = kQBMenuEnd;
  row.nDefState = kMenuRowRemoved;
  return row;
}

}  // namespace

int BuildDicSwitchMenu(const DicSwitchMenuItems& items, const DicSwitchHandlers& handlers) {
  const int count = static_cast<int>(items.dics.size());
  if (count <= 0) return -1;
  // Every row the table can take, all zero: what no row sets stays 0.
  const size_t capacity = static_cast<size_t>(count) + (items.windowItems ? 10 : 9);
  // The 10 is the full long form: separator, maximize, two copy rows, back, forward, return,
  // clause search, selection search and the end row. A new row needs a larger number here.
  auto* rows = static_cast<tagQBMENU*>(std::calloc(capacity, sizeof(tagQBMENU)));
  if (rows == nullptr) return -1;
  size_t n = 0;
  bool anyDic = false;
  for (int i = 0; i < count; ++i) {
    const DicSwitchMenuItems::Dic& dic = items.dics[static_cast<size_t>(i)];
    if (dic.flags == -1 || dic.kind == 0) continue;
    tagQBMENU& row = rows[n++];
    row.fChecked = (dic.flags & kDicInfoShown) ? 1 : 0;
    row.nState = (dic.flags & kDicInfoHasHit) ? kMenuRowEnabled : kMenuRowGreyed;
    row.nFunc = -1;
    row.pfnHandler = items.onCandidateWindow ? handlers.dicSwitch : handlers.dicSwitchOnDrmWnd;
    row.pszText = CopyA(dic.title);
    row.nDefState = 1;
    // The position in items.dics, not the row: if dictionary 1 of 0 to 2 is skipped, row 1 stores
    // 2.
    row.reserved = static_cast<DWORD>(i);
    anyDic = true;
  }
  if (items.windowItems) {
    if (anyDic) rows[n++] = Separator();
    tagQBMENU maximize = Command(CopyA("\x8A\x67\x91\xE5\x95\x5C\x8E\xA6(&Z)"), 0, kMenuRowEnabled, handlers.maximize);
    maximize.fChecked = items.maximised ? 1 : 0;
    maximize.fCheckBox = 1;
    rows[n++] = maximize;
    rows[n++] = Command(CopyA("\x83\x52\x83\x73\x81\x5B(&C)"), 0, kMenuRowEnabled, handlers.copyComment);
    if (!items.kwic.empty()) {
      rows[n++] = Command(CopyW(Bracketed(items.kwic, u"のコピー(&K)")), 1, kMenuRowEnabled, handlers.copyKwic);
    }
  }
  if (items.history) {
    rows[n++] = Command(CopyW(u"戻る(&B)"), 1, items.canPrev ? kMenuRowEnabled : kMenuRowGreyed, handlers.jumpToPrev);
    rows[n++] = Command(CopyW(u"進む(&F)"), 1, items.canNext ? kMenuRowEnabled : kMenuRowGreyed, handlers.jumpToNext);
    if (!items.orgKeyword.empty()) {
      // The long form already has its separator after the dictionaries. The short form puts one
      // before the first search row, so the two tests further down take a non-empty orgKeyword to
      // mean that it is already there.
      if (!items.windowItems) rows[n++] = Separator();
      rows[n++] =
          Command(CopyW(Bracketed(items.orgKeyword, u"の検索結果に戻る(&O)")), 1, kMenuRowEnabled, handlers.returnToOrg);
    }
  }
  bool clauseRow = false;
  if (items.clauseSearch && items.target != 0xFFFF && items.target >= 2) {
    if (!items.windowItems && items.orgKeyword.empty()) rows[n++] = Separator();
    rows[n++] = Command(CopyW(Bracketed(items.clause, u"を検索(&R)")), 1, kMenuRowEnabled, handlers.searchSingleComp);
    clauseRow = true;
  }
  if (items.selection) {
    if (!clauseRow && !items.windowItems && items.orgKeyword.empty()) rows[n++] = Separator();
    rows[n++] = Command(CopyW(u"選択中の文字を検索(&S)"), 1, kMenuRowEnabled, handlers.searchSelectString);
  }
  rows[n] = End();
  g_pDicSwitchMenu = rows;
  g_nDicCount = count;
  return static_cast<int>(n);
}

int DicSwitchMenuDictionary(int menuIndex, unsigned rowOffset) {
  if (g_pDicSwitchMenu == nullptr) return -1;
  // Unsigned arithmetic lets one test cover both ends: index 3 with offset 5 wraps to a huge
  // number and is refused like one beyond the count.
  const unsigned row = static_cast<unsigned>(menuIndex) - rowOffset;
  if (row >= static_cast<unsigned>(g_nDicCount)) return -1;
  return static_cast<int>(g_pDicSwitchMenu[row].reserved);
}

unsigned MenuRowsBefore(const tagQBMENU* table) {
  unsigned rows = 0;
  for (const tagQBMENU* row = table; row && row->nFunc != kQBMenuEnd; ++row) {
    if (row->nState != kMenuRowRemoved && row->pSubMenu == nullptr) ++rows;
  }
  return rows;
}

void DestroyDicSwitchMenu() {
  if (g_pDicSwitchMenu) {
    for (tagQBMENU* row = g_pDicSwitchMenu; row->nFunc != kQBMenuEnd; ++row) {
      // Separators have a null text, which free ignores. The end row has none either, so stopping
      // before it leaks nothing.
      std::free(const_cast<void*>(row->pszText));
    }
    std::free(g_pDicSwitchMenu);
  }
  g_pDicSwitchMenu = nullptr;
  g_nDicCount = -1;
}
