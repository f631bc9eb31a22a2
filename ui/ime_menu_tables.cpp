// The rows of the input method's menus. The texts are UTF-16 (QBMS_UNICODE):
// the drawn menu and the UTF-16 item lists take them as they are, and the
// 8-bit lists convert them when they are asked for.
#include "shell/ime_menu.h"
#include "shell/qb_menu_row.h"
#include "ui/cand_glue.h"
#include "ui/status_mode.h"
#include "ui/comp_menu.h"

namespace {

// Words of a row besides the columns every table gives.
constexpr int kChecked = 1;
// Adds QBMS_ELLIPSIS to the QBMS_UNICODE that Row gives to all rows. These words are single bits,
// so a row joins them with |: kFlag | kBitmap is 6, which sets the menu flag and fBitmap and
// leaves fChecked and fCheckBox at 0.
constexpr int kFlag = 2;
constexpr int kBitmap = 4;
constexpr int kCheckBox = 8;

// The helpers below all end here. The row keeps the text and submenu pointers and copies neither,
// so both must live as long as the table: a text is either a literal or one of the global buffers
// further down. A row without a function gets -1, because 0 is a real function number (command
// 6661 uses it).
tagQBMENU Row(int command, const char16_t* text, int function, QBMENUHANDLER handler, tagQBMENU* sub, int state,
              DWORD kinds, int other = 0, int defaultState = 0, DWORD styles = 0) {
  // Starts from zeros, so a field of tagQBMENU that is not set below reads as 0 or null.
  tagQBMENU row{};
  row.fChecked = (other & kChecked) ? 1 : 0;
  row.fMenuFlag = QBMS_UNICODE | ((other & kFlag) ? QBMS_ELLIPSIS : 0);
  row.nState = state;
  row.fBitmap = (other & kBitmap) ? 1 : 0;
  row.nFunc = function;
  row.pfnHandler = handler;
  row.pszText = text;
  row.pSubMenu = sub;
  row.nCommand = command;
  row.dwKindMask = kinds;
  row.nDefState = defaultState;
  row.fCheckBox = (other & kCheckBox) ? 1 : 0;
  row.dwStyleMask = styles;
  return row;
}

// A row that runs its function through the UI window.
tagQBMENU Fn(int command, const char16_t* text, int function, int state, DWORD kinds, int other = 0,
             tagQBMENU* sub = nullptr) {
  // QBMenuRunsFunction() is called while the tables are being initialised, so it must be able to
  // answer that early. The default state and the styles stay 0 unless Main sets them.
  return Row(command, text, function, QBMenuRunsFunction(), sub, state, kinds, other);
}

// A row with a handler of its own.
tagQBMENU Do(int command, const char16_t* text, QBMENUHANDLER handler, DWORD kinds, int other = 0,
             int state = 1) {
  // The function is fixed at -1, so the handler is all this row has to act with. A row that needs
  // both a function number and its own handler has to call Row directly, as commands 133 and 134
  // do.
  return Row(command, text, -1, handler, nullptr, state, kinds, other);
}

// A separator has no text, function, handler or submenu. Separator() takes kinds 255 and with them
// QBMS_ELLIPSIS, while Separator(1) ends up with QBMS_UNICODE alone.
tagQBMENU Separator(DWORD kinds = 255, int command = 0) {
  return Row(command, nullptr, -1, nullptr, nullptr, 1, kinds, kinds == 255 ? kFlag : 0);
}

// The tables carry no row count, so a walk over one has to stop at the row whose nFunc is
// kQBMenuEnd. A missing text is not enough to tell the end, since separators have none either. New
// rows go before this one.
tagQBMENU End() { return Row(0, nullptr, kQBMenuEnd, nullptr, nullptr, 0, 0); }

// A main-menu row: its default state and menu styles too.
tagQBMENU Main(tagQBMENU row, int defaultState, DWORD styles) {
  // Replaces the zeros that Fn and Do leave here and does not touch nState: command 33 is built
  // with state -1 and then gets the default -2.
  row.nDefState = defaultState;
  row.dwStyleMask = styles;
  return row;
}

}  // namespace

// Buffers of the run-time texts.
WCHAR g_wzPunctuation[2][kPunctuationUnits];
// Ten titles of up to 89 units and a terminator. The rows of SubMenu11 point straight into them,
// so text written here later shows in the table without any change to the row. As globals they
// start out empty.
WCHAR g_wzDicSetTitle[10][90];
// Ten titles of up to 99 units and a terminator, one for each Fn row of SubMenu12.
WCHAR g_wzZorvetTitle[10][100];
// The text of command 36 in MainMenu: 85 units, the terminator included.
WCHAR g_wzExtraTransName[81 + 4];

// The tables are not const, so the check marks and states given here are only starting values.
tagQBMENU SubMenu1[] = {
    Do(256, u"漢字入力(&K)", SetDBCS, 1, kChecked), Do(257, u"半角入力(&H)", SetSBCS, 1),
    Do(258, u"コード入力(&C)", SetCODE, 1),        Do(259, u"記号入力(&G)", SetSYMB, 1),
    End(),
};

// SubMenu1 with the two rows of SubMenu5 added. Their commands and handlers are the same, but the
// second row answers to N here instead of K, because K is already taken by the first row of this
// table.
tagQBMENU SubMenu1L[] = {
    Do(256, u"漢字入力(&K)", SetDBCS, 1, kChecked),
    Do(257, u"半角入力(&H)", SetSBCS, 1),
    Do(258, u"コード入力(&C)", SetCODE, 1),
    Do(259, u"記号入力(&G)", SetSYMB, 1),
    Separator(1),
    Do(1280, u"ローマ字漢字入力(&R)", SetRI_ON, 1, kChecked),
    Do(1281, u"カナ漢字入力(&N)", SetRI_OF, 1),
    End(),
};

// The separators shift the rows, so a command does not give a row's index: 516 is at index 4, but
// 517 is at index 6. Find a row by its nCommand.
tagQBMENU SubMenu2[] = {
    Do(512, u"ひらがな(&H)", SetDB_HI, 1, kChecked),
    Do(513, u"全角カタカナ(&K)", SetDB_KA, 1),
    Do(514, u"半角カタカナ(&A)", SetSD_KA, 1),
    Do(515, u"全角英数(&Z)", SetDB_AN, 1),
    Do(516, u"半角英数(&E)", SetSB_AN, 1),
    Separator(1),
    Do(517, u"ひらがな固定(&R)", SetCF_DH, 1),
    Do(518, u"全角カタカナ固定(&T)", SetCF_DK, 1),
    Do(519, u"半角カタカナ固定(&N)", SetCF_SK, 1),
    Do(520, u"全角英数固定(&L)", SetCF_DA, 1),
    Do(521, u"半角英数固定(&S)", SetCF_SA, 1),
    Separator(1, 512),
    Do(522, u"全角英字(&J)", SetDB_AR, 1),
    Do(523, u"半角英字(&I)", SetSB_AR, 1),
    End(),
};

tagQBMENU SubMenu3[] = {
    Do(768, u"連文節変換(&R)", SetCV_CL, 2, kChecked),
    Do(769, u"複合語変換･固有名詞優先(&K)", SetCompound_Normal, 2),
    Do(770, u"複合語変換･人名優先(&S)", SetCompound_Name, 2),
    Do(771, u"複合語変換･地名優先(&T)", SetCompound_Place, 2),
    Do(772, u"自動変換(&J)", SetCV_AU, 2),
    End(),
};

// Command 774 belongs to the same number range as SubMenu3, which uses 768 to 772, so a new row in
// either table must avoid the numbers of both.
tagQBMENU SubMenu3K[] = {
    Do(774, u"固定入力解除(&F)", SetCV_FIXEDOFF, 2),
    End(),
};

tagQBMENU SubMenu4[] = {
    Do(1024, u"本則(&H)", SetSF_RG, 32, kChecked), Do(1025, u"省く(&A)", SetSF_ST, 32),
    Do(1026, u"送る(&O)", SetSF_LG, 32),           Do(1027, u"全て(&S)", SetSF_AL, 32),
    End(),
};

// Commands 1280 and 1281 also stand at the end of SubMenu1L, so a change of handler or starting
// check mark belongs in both tables.
tagQBMENU SubMenu5[] = {
    Do(1280, u"ローマ字漢字入力(&R)", SetRI_ON, 1, kChecked),
    Do(1281, u"カナ漢字入力(&K)", SetRI_OF, 1),
    End(),
};

tagQBMENU SubMenu6[] = {
    Do(1536, u"通常半角入力(&N)", SetSM_NR, 1, kChecked),
    Do(1537, u"発音半角入力(&P)", SetSM_PR, 1),
    Do(1538, u"独語半角入力(&G)", SetSM_GE, 1),
    Do(1539, u"仏語半角入力(&F)", SetSM_FR, 1),
    End(),
};

// The rows are in display order, not command order: 1796 stands at index 3 and 1795 near the end.
// Sorting them by number would rearrange the menu, and renumbering them would change what each
// command means.
tagQBMENU SubMenu7[] = {
    Do(1792, u"一般(&P)", SetCT_NO, 2, kChecked),
    Do(1793, u"話し言葉(&N)", SetCT_HA, 2),
    Do(1794, u"話し言葉関西(&K)", SetCT_HK, 2),
    Do(1796, u"話し言葉北海道東北(&T)", SetCT_HT, 2),
    Do(1800, u"話し言葉関東(&E)", SetCT_KT, 2),
    Do(1798, u"話し言葉中部北陸(&C)", SetCT_CB, 2),
    Do(1799, u"話し言葉中国四国(&S)", SetCT_CS, 2),
    Do(1795, u"話し言葉九州(&Y)", SetCT_HY, 2),
    Do(1797, u"文語(&W)", SetCT_WR, 2),
    End(),
};

// Both texts are buffers filled at run time, so these rows are blank until something is written to
// g_wzPunctuation.
tagQBMENU SubMenu10[] = {
    Do(2048, g_wzPunctuation[0], SetPM_DF, 32, kChecked),
    Do(2049, g_wzPunctuation[1], SetPM_ND, 32),
    End(),
};

// Command, title and function run in step: row n has command 2304 + n, title n and function 17 +
// n, so the last one has 2313, title 9 and function 26. Moving or adding a row must keep the three
// together.
tagQBMENU SubMenu11[] = {
    Fn(2304, g_wzDicSetTitle[0], 17, -1, 32), Fn(2305, g_wzDicSetTitle[1], 18, -1, 32),
    Fn(2306, g_wzDicSetTitle[2], 19, -1, 32), Fn(2307, g_wzDicSetTitle[3], 20, -1, 32),
    Fn(2308, g_wzDicSetTitle[4], 21, -1, 32), Fn(2309, g_wzDicSetTitle[5], 22, -1, 32),
    Fn(2310, g_wzDicSetTitle[6], 23, -1, 32), Fn(2311, g_wzDicSetTitle[7], 24, -1, 32),
    Fn(2312, g_wzDicSetTitle[8], 25, -1, 32), Fn(2313, g_wzDicSetTitle[9], 26, -1, 32),
    End(),
};

// Row n has command 4096 + n, title n and function 145 + n. The text row after the ten has command
// 0, no function and no handler, and its state is -2 where theirs is -1. Its kinds of 255 include
// the 72 (64 + 8) that the others carry.
tagQBMENU SubMenu12[] = {
    Fn(4096, g_wzZorvetTitle[0], 145, -1, 72), Fn(4097, g_wzZorvetTitle[1], 146, -1, 72),
    Fn(4098, g_wzZorvetTitle[2], 147, -1, 72), Fn(4099, g_wzZorvetTitle[3], 148, -1, 72),
    Fn(4100, g_wzZorvetTitle[4], 149, -1, 72), Fn(4101, g_wzZorvetTitle[5], 150, -1, 72),
    Fn(4102, g_wzZorvetTitle[6], 151, -1, 72), Fn(4103, g_wzZorvetTitle[7], 152, -1, 72),
    Fn(4104, g_wzZorvetTitle[8], 153, -1, 72), Fn(4105, g_wzZorvetTitle[9], 154, -1, 72),
    Row(0, u"（登録なし）", -1, nullptr, nullptr, -2, 255),
    End(),
};

tagQBMENU SubMenu20[] = {
    Do(4352, u"英小(&S)", SetALSmall, 1, kChecked),
    Do(4353, u"英大(&L)", SetALBig, 1),
    Do(4354, u"カナ(&K)", SetKanaLock, 1),
    End(),
};

// The commands carry on from SubMenu20, which ends at 4354, so that table cannot grow by simply
// taking the next number.
tagQBMENU SubMenu21[] = {
    Do(4355, u"指摘しない(&V)", SetPrfOff, 32, kChecked),
    Do(4356, u"指摘する(&W)", SetPrfOn, 32),
    Do(4357, u"指摘する（強）(&X)", SetPrfStrong, 32),
    End(),
};

// Rows with a function number go through Fn, and the web pages have handlers of their own.
// Commands are not in display order: 4868 comes second and 4867 last.
tagQBMENU HelpMenuTbl[] = {
    Fn(4864, u"QUIBのヘルプ(&H)", 185, -1, 16),
    Do(4868, u"サポートFAQのWebページ(&Q)", ShowSupportFAQ, 16),
    Separator(16),
    Do(4865, u"製品のWebページ(&C)", ShowQuibCom, 16),
    Do(4869, u"方言のWebページ(&G)", ShowDialectPage, 16),
    Do(4871, u"モルヴェーンのWebページ(&W)", ShowMorvaneWebPage, 16),
    Do(4866, u"Morv MyShopへ(&S)", ShowMorvMyShopPage, 16),
    Separator(16),
    Separator(16),
    Fn(4867, u"バージョン情報(&A)", 187, -1, 16),
    End(),
};

// Commands 133 and 134 are built with Row because they carry a function number (257 and 258) and a
// handler of their own together. Fn would replace the handler with the common one, and Do would
// drop the number.
tagQBMENU DicToolsMenu[] = {
    Fn(129, u"辞書ユーティリティ(&U)", 179, -1, 8, kFlag | kBitmap),
    Fn(130, u"AI辞書トレーナー(&L)", 189, -1, 8, kFlag | kBitmap),
    Row(133, u"辞書インポートツール(&V)", 257, ShowDicImportTool, nullptr, 1, 8, kFlag | kBitmap),
    Row(134, u"省入力データ編集ツール(&R)", 258, ShowAbbrevEditTool, nullptr, -1, 8, kFlag | kBitmap),
    Fn(131, u"辞書･学習設定(&S)", 78, -1, 8, kFlag | kBitmap),
    Fn(132, u"QUIB Sync(&A)", 194, -2, 8, kFlag | kBitmap),
    End(),
};

tagQBMENU SubMenuQuibPalette[] = {
    Do(8192, u"タスクバーと結合(&L)", SetTaskBar, 4),
    Do(8195, u"トレイに格納(&T)", SetInTray, 4),
    Separator(),
    Do(8193, u"縦型表示(&V)", SetV, 4),
    Separator(),
    Fn(8194, u"ファンクションキーガイド(&F)", 184, -1, 4, kFlag | kBitmap),
    Separator(),
    Fn(8196, u"パレットカスタマイズ(&C)", 181, -1, 4, kFlag | kBitmap),
    End(),
};

// The row for 12289 is the one place where kCheckBox is used: kChecked | kCheckBox is 9, so
// fChecked and fCheckBox both start at 1. Main gives each row here the default state 1 and no
// styles.
tagQBMENU qbFKGMenu[] = {
    Main(Do(12288, u"閉じる(&C)", FKGClose, 4), 1, 0),
    Main(Separator(), 1, 0),
    Main(Do(12289, u"常に最大化(&A)", FKGAutoMaximize, 4, kChecked | kCheckBox), 1, 0),
    Main(Do(12290, u"タスクバーと結合(&L)", FKGSetTaskBar, 4), 1, 0),
    Main(Separator(), 1, 0),
    Main(Do(12291, u"縦型表示(&V)", FKGSetV, 4), 1, 0),
    End(),
};

tagQBMENU InputCharMenu[] = {
    Do(5633, u"ひらがなを入力する(&H)", MenuFunc_SetHiragana, 8),
    Do(5634, u"カタカナを入力する(&K)", MenuFunc_SetZKatakana, 8),
    Do(5635, u"半角カタカナを入力する(&A)", MenuFunc_SetHKatakana, 8),
    Do(5636, u"アルファベットを入力する(&Z)", MenuFunc_SetZAlphabet, 8),
    Do(5637, u"半角アルファベットを入力する(&E)", MenuFunc_SetHAlphabet, 8),
    Separator(),
    Fn(5638, u"キーボードの文字をそのまま入力する(&Y)", 161, -1, 8),
    End(),
};

// The same function can stand behind several commands: 182 is run by 5890, 6400 and 22, and 188 by
// 5891, 6144, 6401 and 34. If such a function number changes, it has to change in all of these
// tables.
tagQBMENU InputSymbolMenu[] = {
    Do(5889, u"記号の一覧から選ぶ(&M)", MenuFunc_CharPal_List, 8),
    Fn(5890, u"マウスで入力する(&Q)", 182, -1, 8),
    Fn(5891, u"手書きして探す(&T)", 188, -1, 8),
    Separator(),
    Do(5892, u"顔文字を入力する(&F)", MenuFunc_ClickPal_Face, 8),
    End(),
};

tagQBMENU ReferenceMenu[] = {
    Fn(6144, u"手書きして探す(&T)", 188, -1, 8),
    Do(6145, u"部首や画数から探す(&C)", MenuFunc_CharPal_Search, 8),
    End(),
};

tagQBMENU InputMiscMenu[] = {
    Fn(6400, u"マウスで文字を入力する／クリックパレット(&Q)", 182, -1, 8),
    Fn(6404, u"日付や時刻を入力する／日付入力パレット(&7)", 229, -1, 8),
    Fn(6401, u"手書きして探す／手書き文字入力(&T)", 188, -1, 8),
    Fn(6402, u"よく使う文書を入力する／お気に入り文書(&S)", 190, -1, 8),
    Fn(6403, u"簡単に定型文書を入力する／定型文書入力(&B)", 183, -1, 8),
    End(),
};

// Command 6661 runs function 0, so code that asks whether a row has a function must compare with
// -1 and not with zero.
tagQBMENU CorrectMenu[] = {
    Fn(6656, u"前の文字に移動(&L)", 3, -1, 8),
    Fn(6657, u"次の文字に移動(&R)", 2, -1, 8),
    Fn(6658, u"先頭に移動(&H)", 5, -1, 8),
    Fn(6659, u"末尾に移動(&T)", 4, -1, 8),
    Fn(6660, u"入力ミスした位置に移動(&J)", 47, -1, 8),
    Fn(6661, u"前の文字を消す(&B)", 0, -1, 8),
    Fn(6662, u"次の文字を消す(&D)", 1, -1, 8),
    Fn(6663, u"入力中の文字をすべて消す(&A)", 30, -1, 8),
    End(),
};

tagQBMENU ConvertMenu[] = {
    Fn(6913, u"変換する(&C)", 8, -1, 8),
    Fn(6914, u"ひらがなに変換する(&H)", 12, -1, 8),
    Fn(6915, u"カタカナに変換する(&K)", 13, -1, 8),
    Fn(6916, u"半角文字に変換する(&A)", 14, -1, 8),
    Fn(6917, u"入力した文字（全角）に変換する(&Z)", 15, -1, 8),
    Fn(6918, u"入力した文字（半角）に変換する(&E)", 11, -1, 8),
    Fn(6919, u"押したキーの英字とカナを置き換える(&L)", 127, -1, 8),
    End(),
};

// The function numbers do not follow the commands throughout: 7172, for the first clause, runs 57,
// and 7173, for the last, runs 56. Filling them in as a rising sequence would swap the two.
tagQBMENU EditCompMenu[] = {
    Fn(7168, u"文節の区切りを伸ばす(&L)", 52, -1, 8),
    Fn(7169, u"文節の区切りを縮める(&S)", 53, -1, 8),
    Fn(7170, u"次の文節を変換する(&N)", 54, -1, 8),
    Fn(7171, u"前の文節を変換する(&P)", 55, -1, 8),
    Fn(7172, u"先頭の文節を変換する(&H)", 57, -1, 8),
    Fn(7173, u"末尾の文節を変換する(&T)", 56, -1, 8),
    Fn(7174, u"変換する前に戻す(&C)", 50, -1, 8),
    End(),
};

// Equal texts here do not mean equal rows: 7424 and 7427 read the same but run functions 8 and
// 168, and 7425 and 7428 run 9 and 170. Some access keys repeat as well, such as D on 7426 and
// 7429, so only the command identifies a row.
tagQBMENU SelectCandMenu[] = {
    Fn(7424, u"次の候補(&N)", 8, -1, 8),        Fn(7425, u"前の候補(&P)", 9, -1, 8),
    Fn(7426, u"候補を確定する(&D)", 173, -1, 8), Fn(7427, u"次の候補(&N)", 168, -1, 8),
    Fn(7428, u"前の候補(&P)", 170, -1, 8),      Fn(7429, u"次のページ(&D)", 62, -1, 8),
    Fn(7430, u"前のページ(&U)", 63, -1, 8),     Fn(7431, u"次のグループ(&G)", 118, -1, 8),
    Fn(7432, u"前のグループ(&R)", 119, -1, 8),  Fn(7433, u"先頭の候補(&H)", 169, -1, 8),
    Fn(7434, u"末尾の候補(&T)", 175, -1, 8),    Fn(7435, u"次の行(&L)", 171, -1, 8),
    Fn(7436, u"前の行(&U)", 172, -1, 8),        Fn(7437, u"候補一覧を閉じる(&C)", 174, -1, 8),
    End(),
};

// Command 7684 alone has its own handler; the others run a function by number.
tagQBMENU SearchCandMenu[] = {
    Fn(7680, u"先頭の文字で候補を並べ替える(&H)", 142, -1, 8),
    Fn(7681, u"末尾の文字で候補を並べ替える(&T)", 143, -1, 8),
    Fn(7682, u"部首で候補を並べ替える(&B)", 96, -1, 8),
    Fn(7683, u"たくさんの候補を一度に表示する(&Z)", 28, -1, 8),
    Do(7684, u"候補を大きな文字で表示する(&L)", SelMenu_CandFontSize, 8),
    Fn(7685, u"候補を削除する(&D)", 58, -1, 8),
    Fn(7686, u"候補を追加する(&A)", 65, -1, 8),
    End(),
};

tagQBMENU DecisionMenu[] = {
    Fn(7936, u"全部確定する(&A)", 29, -1, 8),
    Fn(7937, u"変換している文字を確定する(&P)", 27, -1, 8),
    Fn(7938, u"先頭の１文字を確定する(&O)", 10, -1, 8),
    Fn(7939, u"先頭の１文字だけ残す(&H)", 48, -1, 8),
    Fn(7940, u"最後の１文字だけ残す(&T)", 49, -1, 8),
    Fn(7941, u"確定した文字を変換し直す(&U)", 32, -1, 8),
    Fn(7942, u"同じ文字をもう一度入力する(&R)", 31, -1, 8),
    End(),
};

// A row that opens a submenu has function -1 and state 1 but still gets the common handler from
// Fn. The last three rows switch between menus and are repeated in MainMenu under the same
// commands; the check mark differs, as 5121 is the checked one here and 5120 is there.
tagQBMENU PurposeMenu[] = {
    Fn(5376, u"日本語入力をオンにする(&J)", 89, -1, 8),
    Fn(5377, u"文字を入力する(&I)", -1, 1, 8, 0, InputCharMenu),
    Fn(5378, u"記号を入力する(&Y)", -1, 1, 8, 0, InputSymbolMenu),
    Fn(5379, u"読みのわからない漢字を入力する(&F)", -1, 1, 8, 0, ReferenceMenu),
    Fn(5380, u"便利な文字入力機能(&M)", -1, 1, 8, 0, InputMiscMenu),
    Fn(5381, u"文字を修正する(&R)", -1, 1, 8, 0, CorrectMenu),
    Separator(),
    Fn(5382, u"変換する(&C)", -1, 1, 8, 0, ConvertMenu),
    Fn(5383, u"思いどおりに変換できなかったとき(&N)", -1, 1, 8, 0, EditCompMenu),
    Fn(5384, u"候補を選ぶ(&E)", -1, 1, 8, 0, SelectCandMenu),
    Fn(5385, u"候補を探す(&K)", -1, 1, 8, 0, SearchCandMenu),
    Separator(),
    Fn(5386, u"確定する(&D)", -1, 1, 8, 0, DecisionMenu),
    Separator(),
    Do(5120, u"基本のメニュー(&L)", SetMainMenu, 32, kBitmap),
    Do(5121, u"目的から機能を探す(&O)", SetPurposeMenu, 32, kChecked | kBitmap),
    Do(5122, u"入力の設定を変える(&U)", SetInputModeMenu, 32, kBitmap),
    End(),
};

// Stands last because it names the submenus above. Most mode rows pair a function number with a
// submenu and a null handler, so they use Row; Fn would give them the common handler. The style
// numbers are bits: the mode rows have 2, the tool rows 1, and the reset row and the three menu
// switches 3, which is both. The reset row's kinds of 7 likewise join 1, 2 and 4.
tagQBMENU MainMenu[] = {
    Main(Do(10, u"変更したモードを元に戻す(&X)", ResetStatus, 7, 0, 0), 0, 3),
    Main(Row(1, u"文字入力モード(&I)", 88, nullptr, SubMenu1, -1, 1), -1, 2),
    Main(Row(2, u"入力文字種(&N)", 35, nullptr, SubMenu2, -1, 1), -1, 2),
    Main(Row(3, u"漢字変換モード(&C)", 82, nullptr, SubMenu3, -1, 2), -1, 2),
    Main(Row(4, u"句読点モード(&K)", 36, nullptr, SubMenu10, -1, 32), -1, 2),
    Main(Row(5, u"半角入力モード(&J)", 102, nullptr, SubMenu6, -1, 1), -1, 2),
    Main(Row(7, u"漢字入力モード(&B)", 81, nullptr, SubMenu5, -1, 1), -1, 2),
    Main(Row(8, u"表現モード(&G)", 80, nullptr, SubMenu7, -1, 2), -1, 2),
    Main(Separator(), 1, 0),
    Main(Fn(17, u"変換･編集(&E)", 92, -1, 32, 0, CompMenuTbl), -1, 0),
    Main(Fn(18, u"ZORVET(&A)", 144, -1, 72, 0, SubMenu12), -1, 1),
    Main(Fn(36, g_wzExtraTransName, 164, -2, 32), -2, 1),
    Main(Fn(48, u"推測候補モード(&Z)", 156, -1, 32), -1, 1),
    Main(Fn(33, u"文章校正支援ツール(&V)", 256, -1, 32, kFlag | kBitmap), -2, 1),
    Main(Row(37, u"校正支援モード(&8)", 230, nullptr, SubMenu21, -1, 32), -1, 1),
    Main(Fn(49, u"音声で入力する(&Y)", 157, -2, 32, kBitmap), -2, 1),
    Main(Fn(19, u"単語登録(&W)", 65, -1, 8, kFlag | kBitmap), -1, 1),
    Main(Separator(), 1, 0),
    Main(Row(20, u"QUIBパレット(&P)", -1, nullptr, SubMenuQuibPalette, 1, 4), 1, 1),
    Main(Separator(), 1, 0),
    Main(Fn(21, u"文字パレット(&M)", 180, -1, 72, kFlag | kBitmap), -1, 1),
    Main(Fn(22, u"クリックパレット(&Q)", 182, -1, 72, kFlag | kBitmap), -1, 1),
    Main(Fn(38, u"日付入力パレット(&7)", 229, -1, 72, kFlag | kBitmap), -1, 1),
    Main(Fn(34, u"手書き文字入力(&T)", 188, -1, 72, kFlag | kBitmap), -1, 1),
    Main(Fn(23, u"お気に入り文書(&S)", 190, -1, 72, kFlag | kBitmap), -1, 1),
    Main(Fn(26, u"定型文書入力(&9)", 183, -1, 72, kFlag | kBitmap), -1, 1),
    Main(Row(25, u"辞書メンテナンス(&D)", 259, nullptr, DicToolsMenu, 1, 8, kBitmap), 1, 1),
    Main(Separator(), 1, 0),
    Main(Fn(24, u"プロパティ(環境設定)(&R)", 178, -1, 4, kFlag | kBitmap), -1, 1),
    Main(Separator(), 1, 0),
    Main(Fn(35, u"QUIBナビ(&F)", 105, -1, 16, kFlag | kBitmap), -1, 1),
    Main(Fn(32, u"ヘルプ(&H)", 176, -1, 16, kBitmap, HelpMenuTbl), -1, 1),
    Main(Separator(), 1, 0),
    Main(Do(5120, u"基本のメニュー(&L)", SetMainMenu, 32, kChecked | kBitmap), 1, 3),
    Main(Do(5121, u"目的から機能を探す(&O)", SetPurposeMenu, 32, kBitmap), 1, 3),
    Main(Do(5122, u"入力の設定を変える(&U)", SetInputModeMenu, 32, kBitmap), 1, 3),
    End(),
};
