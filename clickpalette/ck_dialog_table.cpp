// The main window's widget table: the notebook of nine tabs, each with an
// inner notebook holding its layout page containers, and the row of
// controls below it.
#include "clickpalette/ck_dialog.h"
#include "clickpalette/ck_images.h"

namespace QUIB_CK {

namespace {

const char* const kTabLabels[kTabCount] = {"ひらがな", "カタカナ", "英数",   "◯△口", "＋－×",
                                           "αβγ",     "①②③",    "日時", "顏文字"};

}  // namespace

const std::vector<AetRow>& MainTable() {
  static const std::vector<AetRow> table = [] {
    std::vector<AetRow> rows = {
        AetRow(1, kKindWindow).Text("QUIB クリックパレット").P(1, 0).Flags(kAetHidden).Bind(8),
        AetRow(2, kKindVBox).P(2, 4).Border(4),
        AetRow(3, kKindNote, 1001).Bind(61, 1001),
    };
    int container = 1011;
    for (int tab = 0; tab < kTabCount; ++tab) {
      // Inner notebooks show no tabs of their own.
      rows.push_back(AetRow(4, kKindNote, 1002 + tab)
                         .Flags(0x2000000 | 0x4000000)
                         .P(2, 0)
                         .P(3, 0)
                         .M(0, 0, reinterpret_cast<intptr_t>(kTabLabels[tab])));
      int pages = tab <= 1 ? 2 : 1;
      for (int p = 0; p < pages; ++p) rows.push_back(AetRow(5, kKindEvent, container++));
      if (tab == 7) {
        // The copy of the date page's buttons, never shown, that gives the
        // notebook its size.
        std::vector<AetRow> copy = DateTable(true);
        for (size_t i = 0; i + 1 < copy.size(); ++i) {
          copy[i].level += 4;
          rows.push_back(copy[i]);
        }
      }
    }
    const AetRow controls[] = {
        AetRow(3, kKindHBox).P(2, 4),
        AetRow(4, kKindRadio, 1762).Text("全角").Flags(kAetLiteral).M(2).Bind(21, 1762),
        AetRow(4, kKindRadio, 1763).Text("半角").Flags(kAetLiteral).Link(1762).M(2).Bind(21, 1763),
        AetRow(4, kKindButton, 1749).Text("空白文字").Flags(kAetLiteral).M(2).Bind(21, 1749),
        AetRow(4, kKindCheck, 1752).Text("拡大表示").Flags(kAetLiteral).M(2).Bind(21, 1752),
        AetRow(4, kKindMenuButton, 1750).M(2).Tip(500),
        AetRow(5, kKindPixmap).P(0, kCkImageMenuFace).P(1, -1).M(5),
        AetRow(5, kKindMenu, 1751).M(18),
        AetRow(6, kKindRadioMenuItem, 2001).Text("かな縱並び").Flags(kAetLiteral).Bind(71, 2001),
        AetRow(6, kKindRadioMenuItem, 2002).Text("かな横並び").Flags(kAetLiteral).Link(2001).Bind(71, 2002),
        AetRow(6, kKindSeparatorMenuItem),
        AetRow(6, kKindRadioMenuItem, 2003).Text("数字並び昇順").Flags(kAetLiteral).Bind(71, 2003),
        AetRow(6, kKindRadioMenuItem, 2004).Text("数字並び降順").Flags(kAetLiteral).Link(2003).Bind(71, 2004),
        AetRow(4, kKindButton, 2).Text("閉じる").Flags(kAetLiteral).M(4).Bind(21, 2),
        AetFooter(),
    };
    rows.insert(rows.end(), std::begin(controls), std::end(controls));
    return rows;
  }();
  return table;
}

}  // namespace QUIB_CK
