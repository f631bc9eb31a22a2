// The tables of profile-file items: every setting the profile files carry,
// with its file, section, key, conversion, bounds, default and choice
// words. The rows are data; the checks at the end of the file refuse a
// table that could not be read or written as written (a bad type, width,
// range, default or choice list, a repeated key, a wrong row count).
#include "platform/core/prof_item_table.h"

#include <initializer_list>
#include <iterator>

// ---------------------------------------------------------------------------
// Staging variables

BYTE Prof[PROF_SETTING_SIZE];
// Rows address this block by byte offset and take their width from OpWidth, so moving a field
// means changing both its offset in the row and the ranges in OpWidth. A row whose default is -1
// leaves 255 in a byte field and 65535 in a word field, so a test for "not given" has to use the
// field's width.
BYTE OP[PROF_OPENPARM_SIZE];

// A position defaults to kProfUnset while a size defaults to -1. A size row has minimum 0, so -1
// can't be a stored size, but a position row accepts negative numbers and needs a marker further
// out. The formats chosen in the same section are texts and land in g_pszDpDateFormat and
// g_pszDpTimeFormat instead.
tag_DatePaletteState DatePaletteState;
// Its position defaults to -1, not to kProfUnset as the other window positions in these tables do,
// so a test for a position that was never stored must use -1 here. nTabWidth has one row for each
// of the nine tabs; the third and eighth default to 1 and the others to 0. The row of nSelTab has
// no upper limit tied to nTabs, because a row's bounds are constants.
tag_SoftkeyState SoftkeyState;
// Shares its type with ProCandState but is filled from a different section. The two fixed-position
// switches come from the common file and the two positions from the local one, so one state is put
// together from two files.
tag_WindowPosState IncreWndStatus;
tag_WindowPosState ProCandState;
// Holds two size lists, one for horizontal and one for vertical writing, each -1 until a size has
// been stored. YoureiCmntStatus has the same layout under another section.
tag_WindowSizeState ExplainWndStatus;
tag_WindowSizeState YoureiCmntStatus;
tag_BusyuWndStatus BusyuWndStatus;
// Filled from two tables. The update delay has a table of its own, g_ProfNaviDelay, which lies in
// another section and is checked as read-only, while the rest comes from g_ProfNavi, which is also
// written back. nMaxSection accepts 0 to 5 and uses -1 for none given.
tag_NaviState NaviState;
// The font name of the same section is kept outside this structure, in lpszTegakiResultFontFace,
// as an allocated text with an owner. The font size stays here, limited to 8 through 72 with 18 as
// its default.
tag_TegakiStatus TegakiStatus;
tag_CommentState CommentState;
tag_GuideState GuideState;
// Covers two sections, the palette and the function key guide, which reuse the same key words.
// Positions, their anchor corners and the guide's size are in the local file, and the remaining
// fields are in the common file.
tag_PltState PltState;
tag_CommonProfile CommonProfile;
// The flag defaults are sums of the bits in their rows: dwTargets starts at 7, which is 1 + 2 + 4,
// so the first three of its five targets are on. bSearch must stay the first row of its table,
// since RestoreDrmSearchEnable reads that row alone.
tag_DrmOptionStatus DrmOptionStatus;

// Takes 0 to 3, the index of its word in the row, and 1 when nothing is stored. The index and the
// value have to stay equal because this setting is also written back.
INT nMenuStatus;
INT bDispDefIME;
INT nTpSendMode;
INT nTpFontMode;
INT bOpenMode;
// Its row lists the bits from 131072 down to 1, so the order of the flag characters is not the
// order of rising bit values. The highest bit is bit 17, which is why the variable must be 32 bits
// wide; FitsWidth would refuse 131072 for a word.
INT ZenHanGakuStateIni;
INT AddrGakuStateIni;
// Receives the same setting as the field at offset 928 of Prof, but through the separate record
// g_ProfExKanalock, so it can be read without running the whole main table.
INT g_bExKanalockCtrl;
// Defaults to 20, which is 4 + 16: of the five bits 1, 2, 4, 8 and 16, the third and fifth are on
// when the profile says nothing.
DWORD g_dwSpellIgnore;
DWORD g_dwSpellHead;
DWORD g_dwSpellKind;
// Defaults to 3, so both of its bits, 1 and 2, are on unless the profile turns one off.
DWORD g_dwSpellDic;
// The not-given default -1 in this unsigned variable is 4294967295. A plain test for non-zero
// would therefore take "not given" for "on", so compare with the marker first.
DWORD g_dwSpellGaku;
// The number of elements read follows from the array itself: 10 elements of 4 bytes make a row
// width of 40. Changing the length here changes the list without touching its row. Its default,
// 65535, is also the upper bound of the range.
INT g_nDisableConvType[10];
INT g_nFormerKanaCode[5];
// One set of bytes serves whichever dictionary set g_szProfBuiltSection names at the moment, so
// reading the next set replaces these values and they have to be taken over first. Their rows
// default to -1, which a byte holds as 255, and that marks a switch the section doesn't mention.
BYTE uDicGakuMode, uEijiRegType, uKyokiGakMode, uJappKugiri, uJappNormFuku, uJappMitouroku,
    uJappEijiAto, uJappKataAto, uJappHiraAto, uJappEijiFuku, uBackGround;

// These pointers start out null, being static, and receive allocated texts. They must be released
// with FreeProfText, which also clears the variable, so that no stale pointer stays behind. The
// same ownership holds for the other char and WCHAR pointer variables below.
char* lpszIniFileIDCode;
char* lpszIniFileVersion;
// This pointer and the version below are targets in both g_ProfCustomReload and g_ProfStyleFile. A
// full read and a reload of the style file thus land in the same variables, and the text of the
// earlier read must not be held through a copied pointer.
char* lpszStyleFileIDCode;
char* lpszStyleFileVersion;
// The three custom data texts ask for a read buffer of 16384 bytes, the largest ValidItem accepts,
// because they can be far longer than an ordinary setting. The colour text is in the full style
// file table only; a reload covers the key and romaji texts.
char* lpszFuncKeyCustomData;
char* lpszColorCustomData;
char* lpszRomajiCustomData;
char* g_lpszDecCorrectAvoidApp;
char* g_lpszCompositionFont;
char* lpszTegakiResultFontFace;
// Not to be confused with lpszGakushuSitei below: this one is an 8-bit text from the common file
// that is also written back, while the other is a UTF-16 text from the profile in effect.
char* lpszGakushuStatus;
char* g_pszDpDateFormat;
char* g_pszDpTimeFormat;
char* lpszPltPatternName;
char* lpszStyleName;
char* g_lpszExpressionMode;
// Read through the built section name, so it always belongs to the dictionary set whose section
// was filled in last, together with the byte switches above.
WCHAR* lpwszDicSetTitle;
// The prefix is that of a byte string, but this and the following variables are UTF-16 pointers.
// Their rows must use the wide builders; Text would not accept their type.
WCHAR* lpszKouseiCommentStr;
WCHAR* lpszKouseiCommentIndxMark;
// This pointer and the next two are the only targets of WideTextKept, so an empty entry yields a
// string of length zero for them. Switching their rows to WideText would give up that guarantee.
WCHAR* lpszHankakuSitei;
WCHAR* lpszZenkakuSitei;
WCHAR* lpszGakushuSitei;

// The arrays named Tmp that are read through g_szProfBuiltKey are reused for each key the reading
// code builds. Their texts must be taken over or freed with FreeProfTexts before the next key is
// read. The array length sets how many texts one key can deliver: two here, three for most of the
// others.
char* TpExDataFileTmp[2];
char* AAlphaEntTmp[3];
char* SynDataTmp[3];
char* LinkDicTmp[3];
char* ArDataTmp[3];
// Has a fixed key of its own in the section whose other entries use built keys, so it is read once
// and not once per built key like ArDataTmp.
char* ArUserData[2];
char* SysDicTmp[3];
// The key is fixed but the section is built, so these two texts belong to the dictionary set whose
// section name is in the buffer.
char* UserDicTmp[2];
char* PltPattern[5];
char* StyleNameAndPath[3];

// Rows store the address of this buffer, not its text, so the reading code has to fill it before
// each read and an old name stays in force until it is replaced. It must remain a non-const char
// array of exactly PROF_BUILT_NAME elements, because that type is how Name recognises a built
// name.
char g_szProfBuiltSection[PROF_BUILT_NAME];
// Used as the key of text lists whose keys are made up at run time, by itself or together with the
// built section. As with the section buffer, a row that uses it reads whatever name was put here
// last.
char g_szProfBuiltKey[PROF_BUILT_NAME];

// ---------------------------------------------------------------------------
// Row builders

namespace {

// Short forms that keep a row on one or two lines. kProfile is also the file of the style file
// rows; those are read with a path given by the caller, so the file number in them doesn't choose
// the path.
constexpr DWORD kProfile = PROF_FILE_PROFILE;
constexpr DWORD kLocal = PROF_FILE_LOCAL;
constexpr DWORD kCommon = PROF_FILE_COMMON;
// Equal to kProfUnset, so in a row that runs from kAnyLow to kAnyHigh the unset marker lies inside
// the range and is not told apart by the bounds. Code that uses such a position has to compare
// with the marker itself.
constexpr LONG kAnyLow = INT_MIN;
constexpr LONG kAnyHigh = INT_MAX;

// The section names are arrays and not pointers, because Name takes its fixed text by reference to
// an array and a const char* would match neither constructor. A name with a trailing full-width ２
// is a different section: the learning state in g_ProfVarAz is in such a sibling of this one.
constexpr const char kSecInput[] = "入力・変換";
// Used with two files: the main settings and the keyboard type are in the profile in effect, while
// the navigator's update delay has the same section name in the common file.
constexpr const char kSecOther[] = "その他";
// The user's palette settings in the profile in effect. The palette's window state is in the
// section with ２ at the end, in the local and common files, so the suffix decides which of the two
// a row means.
constexpr const char kSecPalette[] = "ＱＵＩＢパレット";
// Here the suffix works the other way round from the palette: the section with ２ holds the start
// control in the profile in effect, and the one without it holds the guide's window state.
constexpr const char kSecFkGuide2[] = "ファンクションキーガイド２";
// Only the logo switch of the main table is here. The window positions of the candidate window are
// under the name without ２.
constexpr const char kSecCand2[] = "候補ウィンドウ２";
constexpr const char kSecStyle[] = "スタイル";
// Holds the document list and its options in the profile in effect; the send action and font size
// are under the name with ２ in the common file.
constexpr const char kSecTextPalette[] = "お気に入り文書";
// Rows of this section are split between two files inside one table: dictionary sharing and the
// in-memory dictionary come from the common file, and the others from the profile in effect.
constexpr const char kSecDic[] = "辞書・学習";
// Stands in both a profile and a style file, with the same two keys. The variables that receive
// the values tell the two apart: lpszIniFile for the profile and lpszStyleFile for the style file.
constexpr const char kSecIdentity[] = "環境";
constexpr const char kSecCustom[] = "カスタマイズ";

// Where a scalar value goes and how wide it is.
struct Target {
  // Takes the width from the variable's own type, so a BYTE gives 1 and an INT gives 4, and a row
  // cannot disagree with its variable. It is not fit for a field inside a byte block or for an
  // array: both would yield the width of one element.
  template <typename T>
  constexpr Target(T* target) : p(target), width(sizeof(T)) {}
  // For targets whose type doesn't tell the width: fields at an offset in a byte block, and whole
  // lists. The caller answers for the byte count here, since nothing compares it with the size of
  // the object.
  constexpr Target(void* target, DWORD bytes) : p(target), width(bytes) {}
  void* p;
  DWORD width;
};

// A 32-bit field of Prof, a list of them, and a field of the open-parameter
// template, whose width follows the 32-bit layout of the open parameters:
// the 32-bit field at 20, bytes 32..63 (52 and 54 are words), words
// 64..255 (112..121 are bytes) and words 560..667.
constexpr Target ProfField(int offset) { return Target(&Prof[offset], 4); }
// The width is that of the whole list. ProfList(84, 64) gives 256 bytes, from 84 up to 339, and
// the next field used is at 340; ProfList(500, 10) gives 40 bytes and ends just before the field
// at 540. A longer list would run into its neighbour.
constexpr Target ProfList(int offset, int count) {
  return Target(&Prof[offset], static_cast<DWORD>(4 * count));
}
// Neighbouring byte fields make the exact width matter: offsets 60 and 61 are two separate
// settings, and a two-byte store at 60 would overwrite the one at 61. Offset 20 gives 4, 33 gives
// 1, 52 gives 2, 110 gives 2 and 562 gives 2.
constexpr DWORD OpWidth(int offset) {
  // The tests run from low to high offsets, so each one relies on those before it having returned.
  // The only offset the rows use in this first range is 20.
  if (offset < 32) return 4;
  if (offset < 64) return offset == 52 || offset == 54 ? 2 : 1;
  if (offset >= 112 && offset <= 121) return 1;
  return 2;
}
// The width has to be passed along, as &OP[offset] points to a BYTE and the one-argument Target
// would make every field one byte wide. The tables are constant expressions, so an offset outside
// the array doesn't compile.
constexpr Target OpField(int offset) { return Target(&OP[offset], OpWidth(offset)); }

// One choice of a row: the word as it stands in the file and the number stored for it. Choice
// splits the pairs into the item's parallel arrays texts and values, where the same index joins
// them again.
struct Word {
  const char* text;
  LONG value;
};

// A section or key name of a row: a fixed text, or one of the buffers that
// the reading code fills with a built name (g_szProfBuiltSection,
// g_szProfBuiltKey). The row keeps which it is: the build-time checks read
// fixed texts, and a buffer's text is only known at run time.
struct Name {
  // Matches string literals and the const section arrays, whatever their length. Their characters
  // are constants, so the build-time checks can compare them.
  template <size_t N>
  constexpr Name(const char (&fixed)[N]) : text(fixed), built(false) {}
  // A non-const buffer could bind to the template above as well, but this constructor is the
  // better match because it adds no const and is not a template. The parameter type also fixes the
  // length, so a mutable array of another size would be taken for a fixed text.
  constexpr Name(char (&buffer)[PROF_BUILT_NAME]) : text(buffer), built(true) {}
  const char* text;
  bool built;
};

// Common base of the row builders: it fills what each row has and leaves the rest to the caller.
// The conversion of a plain variable, array or literal into Target and Name happens at the call,
// which keeps the rows short.
constexpr tag_ProfItem Item(DWORD file, Name section, Name key, Target target, DWORD type) {
  // The empty braces set every field to zero, so whatever a type doesn't use is a defined value:
  // unused choice words are null, and count, minimum, maximum and default are 0 until a builder
  // sets them.
  tag_ProfItem item{};
  item.target = target.p;
  item.width = target.width;
  item.file = file;
  item.section = section.text;
  item.key = key.text;
  item.type = type;
  // Keeps the origin of each name as a bit, because the item stores plain pointers and a buffer
  // could no longer be told from a fixed text. SameName depends on these bits to avoid reading a
  // buffer at build time.
  item.builtNames = (section.built ? PROF_BUILT_SECTION : 0) | (key.built ? PROF_BUILT_KEY : 0);
  return item;
}

// The default need not lie within the bounds: a row of 5 to kAnyHigh with default -1 is accepted
// and means that no value was given. DefaultInRange sets out which values outside the range are
// allowed.
constexpr tag_ProfItem Int(DWORD file, Name section, Name key, Target target,
                           LONG minimum, LONG maximum, LONG def) {
  tag_ProfItem item = Item(file, section, key, target, PROF_INT);
  item.minimum = minimum;
  item.maximum = maximum;
  item.def = def;
  return item;
}

// The minimum stays 0 from Item. With a maximum of 9, as in the row of the basic dictionary set,
// the value 0 stands in the file as "1", 8 as "9" and 9 as "0", so each of the ten values takes a
// single digit.
constexpr tag_ProfItem IntPlusOne(DWORD file, Name section, Name key, Target target,
                                  LONG maximum, LONG def) {
  tag_ProfItem item = Item(file, section, key, target, PROF_INT_PLUS1);
  item.maximum = maximum;
  item.def = def;
  return item;
}

// The default is a value, not an index into the words. The two differ where a row lists its words
// out of order, or gives them values such as 10 and 12.
constexpr tag_ProfItem Choice(DWORD file, Name section, Name key, Target target,
                              LONG def, std::initializer_list<Word> words) {
  tag_ProfItem item = Item(file, section, key, target, PROF_CHOICE);
  item.def = def;
  DWORD i = 0;
  for (const Word& word : words) {
    // The guard protects the fixed arrays, but the counter runs on past it. A row with seven words
    // thus ends up with count 7, which ValidItem refuses, so a surplus word stops the build and is
    // not dropped unnoticed.
    if (i < PROF_MAX_CHOICES) {
      item.texts[i] = word.text;
      item.values[i] = word.value;
    }
    ++i;
  }
  // The real number of words given, which may exceed what was stored; readers may use it as a
  // limit only because the checks have limited it to PROF_MAX_CHOICES.
  item.count = i;
  return item;
}

// The words are listed with 0 first and 1 second, so the value equals the index and such a row can
// be used in a table that is written back. The default may also be -1, for a switch that is not
// given.
constexpr tag_ProfItem YesNo(DWORD file, Name section, Name key, Target target,
                             LONG def) {
  return Choice(file, section, key, target, def, {{"しない", 0}, {"する", 1}});
}

// The order of the bits in the list is kept in values, and a row may list them in any order, such
// as 1, 2, 8, 4, 16. Sorting them would change which flag character belongs to which bit.
constexpr tag_ProfItem Flags(DWORD file, Name section, Name key, Target target,
                             LONG def, std::initializer_list<LONG> bits) {
  tag_ProfItem item = Item(file, section, key, target, PROF_FLAGS);
  item.def = def;
  DWORD i = 0;
  for (LONG bit : bits) {
    // Same pattern as in Choice: at most seven bits are stored, while the count goes on so that an
    // eighth makes the row invalid.
    if (i < PROF_MAX_FLAGS) item.values[i] = bit;
    ++i;
  }
  item.count = i;
  return item;
}

// The buffer argument is a request in bytes kept in count, which for choices and flags means
// something else. The value 0 asks for nothing special, leaving the smallest buffer,
// PROF_TEXT_BUFFER.
constexpr tag_ProfItem Text(DWORD file, Name section, Name key, char** target,
                            DWORD buffer = 0) {
  // The width is that of the pointer variable, not of any text: 8 on a 64-bit build and 4 on a
  // 32-bit one. ValidItem compares it with the size of a pointer.
  tag_ProfItem item = Item(file, section, key, Target(target, sizeof *target), PROF_TEXT);
  item.count = buffer;
  return item;
}

// Leaves count at 0, so a wide text has no way to ask for a larger read buffer. A long text would
// need a buffer parameter like the one of Text.
constexpr tag_ProfItem WideText(DWORD file, Name section, Name key, WCHAR** target) {
  return Item(file, section, key, Target(target, sizeof *target), PROF_WTEXT);
}

// Differs from WideText in the type alone, and that type also keeps the item from being written:
// WriteProfItem leaves the key as it is.
constexpr tag_ProfItem WideTextKept(DWORD file, Name section, Name key,
                                    WCHAR** target) {
  return Item(file, section, key, Target(target, sizeof *target), PROF_WTEXT_KEPT);
}

// For lists inside a byte block, whose extent ProfList supplies. Minimum and maximum apply to the
// elements, which are 32 bits each whatever the list's total width.
constexpr tag_ProfItem IntList(DWORD file, Name section, Name key, Target list,
                               LONG minimum, LONG maximum, LONG def) {
  tag_ProfItem item = Item(file, section, key, list, PROF_INT_LIST);
  item.minimum = minimum;
  item.maximum = maximum;
  item.def = def;
  return item;
}

// Needed for more than convenience. Without it an INT array would still convert to Target through
// its first element, giving a width of 4 and a list of one number. As an exact match this overload
// wins and passes the full size, for example 20 bytes for g_nFormerKanaCode.
template <size_t N>
constexpr tag_ProfItem IntList(DWORD file, Name section, Name key, INT (&list)[N],
                               LONG minimum, LONG maximum, LONG def) {
  return IntList(file, section, key, Target(list, sizeof list), minimum, maximum, def);
}

// The array is taken by reference so that sizeof covers all its pointers: three pointers are 24
// bytes on a 64-bit build, from which ProfListCount gets 3 again. Bounds and default stay 0, as
// texts have no use for them.
template <size_t N>
constexpr tag_ProfItem TextList(DWORD file, Name section, Name key,
                                char* (&list)[N]) {
  return Item(file, section, key, Target(list, sizeof list), PROF_TEXT_LIST);
}

}  // namespace

// ---------------------------------------------------------------------------
// The tables

// Read by RestoreDatePaletteState; written by SaveDatePaletteState.
constexpr tag_ProfItem g_ProfDatePalette[6] = {
    IntList(kLocal, "日付入力パレット", "ウィンドウ位置", DatePaletteState.Pos, kAnyLow, kAnyHigh,
            kProfUnset),
    IntList(kLocal, "日付入力パレット", "ウィンドウサイズ", DatePaletteState.Size, 0, kAnyHigh, -1),
    Text(kCommon, "日付入力パレット", "日付形式", &g_pszDpDateFormat),
    Text(kCommon, "日付入力パレット", "時刻形式", &g_pszDpTimeFormat),
    YesNo(kCommon, "日付入力パレット", "日付形式全角", &DatePaletteState.bZenDate, 0),
    YesNo(kCommon, "日付入力パレット", "時刻形式全角", &DatePaletteState.bZenTime, 0),
};

// Read by ReadTxExtDataFromAen.
constexpr tag_ProfItem g_ProfTxExtData[1] = {
    TextList(kProfile, kSecTextPalette, g_szProfBuiltKey, TpExDataFileTmp),
};

// Read by ReloadCustomData from the style file.
constexpr tag_ProfItem g_ProfCustomReload[4] = {
    // 環境
    Text(kProfile, kSecIdentity, "IDCode", &lpszStyleFileIDCode),
    Text(kProfile, kSecIdentity, "Version", &lpszStyleFileVersion),
    // カスタマイズ
    Text(kProfile, kSecCustom, "キー", &lpszFuncKeyCustomData, 16384),
    Text(kProfile, kSecCustom, "ローマ字", &lpszRomajiCustomData, 16384),
};

// Read by ReadProfileSetting; RestoreDrmSearchEnable reads the first item alone.
constexpr tag_ProfItem g_ProfDrmOption[5] = {
    YesNo(kProfile, "辞書引き", "検索", &DrmOptionStatus.bSearch, 1),
    Flags(kProfile, "辞書引き", "検索対象追加", &DrmOptionStatus.dwTargets, 7, {1, 2, 4, 8, 16}),
    Flags(kProfile, "辞書引き", "英語辞書検索", &DrmOptionStatus.dwEngFlags, 3, {1, 2}),
    YesNo(kProfile, "辞書引き", "入力位置強制表示", &DrmOptionStatus.bForcedPos, 1),
    Flags(kProfile, "辞書引き", "リソース再生", &DrmOptionStatus.dwPlayback, 3, {1, 2}),
};

// Read by RestoreGeneralCommonProf.
constexpr tag_ProfItem g_ProfCommonProfile[2] = {
    Choice(kCommon, "文字パレット", "送信方式", &CommonProfile.nSendMode, 1,
           {{"アクティブ", 0}, {"メッセージ", 1}}),
    YesNo(kCommon, "文字パレット", "送信方式IEV", &CommonProfile.bSendIEV, 1),
};

// Read by RestoreMenuStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfMenuStatus[1] = {
    Choice(kProfile, kSecInput, "QUIBメニュー表示", &nMenuStatus, 1,
           {{"旧バージョン互換", 0},
            {"メインメニュー", 1},
            {"目的から探す", 2},
            {"入力モードメニュー", 3}}),
};

// Read by RestoreDispDefIMEMode; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfDispDefIME[1] = {
    YesNo(kCommon, kSecInput, "ＱＵＩＢを標準で使用する確認", &bDispDefIME, 0),
};

// Read by RestoreSoftkeyStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfSoftkey[20] = {
    IntList(kLocal, "クリックパレット", "ウィンドウ位置", SoftkeyState.Pos, kAnyLow, kAnyHigh, -1),
    IntList(kLocal, "クリックパレット", "ウィンドウサイズ", SoftkeyState.Size, 0, kAnyHigh, -1),
    Int(kCommon, "クリックパレット", "タブ数", &SoftkeyState.nTabs, 1, 9, 9),
    Int(kCommon, "クリックパレット", "選択タブ", &SoftkeyState.nSelTab, 0, kAnyHigh, 0),
    Choice(kCommon, "クリックパレット", "かな並び", &SoftkeyState.nKanaOrder, 1,
           {{"横", 0}, {"縦", 1}}),
    Choice(kCommon, "クリックパレット", "数字並び", &SoftkeyState.nDigitOrder, 0,
           {{"昇順", 0}, {"降順", 1}}),
    Int(kCommon, "クリックパレット", "日時シート日付フォーマット", &SoftkeyState.nDateFormat, 0, 18,
        0),
    Choice(kCommon, "クリックパレット", "日時シート曜日", &SoftkeyState.nWeekday, 0,
           {{"なし", 0}, {"あり", 1}}),
    Int(kCommon, "クリックパレット", "日時シート時刻フォーマット", &SoftkeyState.nTimeFormat, 0, 5,
        0),
    Choice(kCommon, "クリックパレット", "日時シート数字タイプ", &SoftkeyState.nNumberType, 0,
           {{"アラビア数字", 0}, {"漢数字", 1}}),
    Choice(kCommon, "クリックパレット", "タブ１文字種", &SoftkeyState.nTabWidth[0], 0,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ２文字種", &SoftkeyState.nTabWidth[1], 0,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ３文字種", &SoftkeyState.nTabWidth[2], 1,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ４文字種", &SoftkeyState.nTabWidth[3], 0,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ５文字種", &SoftkeyState.nTabWidth[4], 0,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ６文字種", &SoftkeyState.nTabWidth[5], 0,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ７文字種", &SoftkeyState.nTabWidth[6], 0,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ８文字種", &SoftkeyState.nTabWidth[7], 1,
           {{"全角", 0}, {"半角", 1}}),
    Choice(kCommon, "クリックパレット", "タブ９文字種", &SoftkeyState.nTabWidth[8], 0,
           {{"全角", 0}, {"半角", 1}}),
    YesNo(kCommon, "クリックパレット", "文字入力リピート", &SoftkeyState.bRepeat, 1),
};

// Read by RestoreTpPltStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfTpPalette[2] = {
    Choice(kCommon, "お気に入り文書２", "選択動作", &nTpSendMode, 0, {{"確定", 0}, {"コピー", 1}}),
    Choice(kCommon, "お気に入り文書２", "フォントサイズ", &nTpFontMode, 0,
           {{"大", 0}, {"中", 1}, {"小", 2}}),
};

// Read by RestoreIncreWndStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfIncreWnd[4] = {
    YesNo(kCommon, "推測候補モードウィンドウ", "横書き固定位置表示", &IncreWndStatus.bHorzFixed, 0),
    YesNo(kCommon, "推測候補モードウィンドウ", "縦書き固定位置表示", &IncreWndStatus.bVertFixed, 0),
    IntList(kLocal, "推測候補モードウィンドウ", "横書きウィンドウ位置", IncreWndStatus.HorzPos,
            kAnyLow, kAnyHigh, kProfUnset),
    IntList(kLocal, "推測候補モードウィンドウ", "縦書きウィンドウ位置", IncreWndStatus.VertPos,
            kAnyLow, kAnyHigh, kProfUnset),
};

// Read by RestoreExplainWndStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfExplainWnd[2] = {
    IntList(kLocal, "解説ウィンドウ", "横書きウィンドウサイズ", ExplainWndStatus.HorzSize, 0,
            kAnyHigh, -1),
    IntList(kLocal, "解説ウィンドウ", "縦書きウィンドウサイズ", ExplainWndStatus.VertSize, 0,
            kAnyHigh, -1),
};

// Read by RestoreBusyuWndStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfBusyuWnd[1] = {
    IntList(kLocal, "部首絞り込みウィンドウ", "ウィンドウサイズ", BusyuWndStatus.Size, 0, kAnyHigh,
            -1),
};

// Read by RestoreYoureiCmntStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfYoureiWnd[2] = {
    IntList(kLocal, "同音語用例ウィンドウ", "横書きウィンドウサイズ", YoureiCmntStatus.HorzSize, 0,
            kAnyHigh, -1),
    IntList(kLocal, "同音語用例ウィンドウ", "縦書きウィンドウサイズ", YoureiCmntStatus.VertSize, 0,
            kAnyHigh, -1),
};

// Read by RestoreNaviState.
constexpr tag_ProfItem g_ProfNaviDelay[1] = {
    Choice(kCommon, kSecOther, "ナビ表示更新遅延", &NaviState.nUpdateDelay, 2,
           {{"しない", 0}, {"する", 1}, {"自動", 2}}),
};

// Read by RestoreNaviState; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfNavi[7] = {
    IntList(kLocal, "ナビ", "ウィンドウ位置", NaviState.Pos, kAnyLow, kAnyHigh, kProfUnset),
    IntList(kLocal, "ナビ", "ウィンドウサイズ", NaviState.Size, 0, kAnyHigh, -1),
    IntList(kLocal, "ナビ", "セクションの高さ", NaviState.SectionHeight, 0, kAnyHigh, -1),
    IntList(kCommon, "ナビ", "セクション", NaviState.Section, 0, kAnyHigh, 0),
    IntList(kLocal, "ナビ", "展開しているグループ", NaviState.OpenGroup, kAnyLow, kAnyHigh, -1),
    Int(kCommon, "ナビ", "クリップボード履歴数", &NaviState.nClipboardCount, 0, 100, 10),
    Int(kLocal, "ナビ", "最大化セクション", &NaviState.nMaxSection, 0, 5, -1),
};

// Read by RestoreTegakiStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfTegaki[13] = {
    YesNo(kCommon, "手書き文字認識", "タスクバー化", &TegakiStatus.bTaskbar, 0),
    IntList(kLocal, "手書き文字認識", "ウィンドウ位置", TegakiStatus.Pos, kAnyLow, kAnyHigh,
            kProfUnset),
    IntList(kLocal, "手書き文字認識", "ウィンドウサイズ", TegakiStatus.Size, 0, kAnyHigh, -1),
    Choice(kCommon, "手書き文字認識", "タスクバー化位置", &TegakiStatus.nTaskbarPos, 3,
           {{"左", 0}, {"上", 1}, {"右", 2}, {"下", 3}}),
    YesNo(kCommon, "手書き文字認識", "自動認識実行", &TegakiStatus.bAutoRecog, 1),
    Int(kCommon, "手書き文字認識", "認識までの時間", &TegakiStatus.nRecogDelay, 0, kAnyHigh, 5),
    YesNo(kCommon, "手書き文字認識", "半角候補の追加", &TegakiStatus.bHalfCand, 1),
    YesNo(kCommon, "手書き文字認識", "Windowsの色の使用", &TegakiStatus.bSysColor, 1),
    Int(kCommon, "手書き文字認識", "手書き文字の色", &TegakiStatus.nInkColor, 0, 15, 0),
    Int(kCommon, "手書き文字認識", "背景色", &TegakiStatus.nBkColor, 0, 15, 15),
    YesNo(kCommon, "手書き文字認識", "フルスクリーンモードに関する確認メッセージ表示",
          &TegakiStatus.bConfirm, 1),
    Text(kCommon, "手書き文字認識", "候補一覧フォント名", &lpszTegakiResultFontFace),
    Int(kCommon, "手書き文字認識", "候補一覧フォントサイズ", &TegakiStatus.nFontSize, 8, 72, 18),
};

// Read by RestoreCommentStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfCommentWnd[3] = {
    YesNo(kCommon, "コメントウィンドウ", "固定位置表示", &CommentState.bFixed, 0),
    IntList(kLocal, "コメントウィンドウ", "ウィンドウ位置", CommentState.Pos, kAnyLow, kAnyHigh,
            kProfUnset),
    IntList(kLocal, "コメントウィンドウ", "ウィンドウサイズ", CommentState.Size, 0, kAnyHigh, -1),
};

// Read by RestoreGuideStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfGuideWnd[2] = {
    YesNo(kCommon, "ガイドウィンドウ", "固定位置表示", &GuideState.bFixed, 0),
    IntList(kLocal, "ガイドウィンドウ", "ウィンドウ位置", GuideState.Pos, kAnyLow, kAnyHigh,
            kProfUnset),
};

// Read by RestoreCandStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfCandWnd[4] = {
    YesNo(kCommon, "候補ウィンドウ", "横書き固定位置表示", &ProCandState.bHorzFixed, 0),
    YesNo(kCommon, "候補ウィンドウ", "縦書き固定位置表示", &ProCandState.bVertFixed, 0),
    IntList(kLocal, "候補ウィンドウ", "横書きウィンドウ位置", ProCandState.HorzPos, kAnyLow,
            kAnyHigh, kProfUnset),
    IntList(kLocal, "候補ウィンドウ", "縦書きウィンドウ位置", ProCandState.VertPos, kAnyLow,
            kAnyHigh, kProfUnset),
};

// Read by RestorePaletteStatus; written by SaveQuibStatus.
constexpr tag_ProfItem g_ProfPalette[17] = {
    // ＱＵＩＢパレット２
    Choice(kCommon, "ＱＵＩＢパレット２", "パレットサイズ", &PltState.nSize, 0,
           {{"通常", 0}, {"最大化", 1}}),
    Int(kCommon, "ＱＵＩＢパレット２", "通常表示ボタン数", &PltState.nNormalButtons, 0, 69, 8),
    IntList(kLocal, "ＱＵＩＢパレット２", "パレット位置", PltState.Pos, kAnyLow, kAnyHigh,
            kProfUnset),
    YesNo(kCommon, "ＱＵＩＢパレット２", "タスクバー化", &PltState.bTaskbar, 0),
    Choice(kCommon, "ＱＵＩＢパレット２", "タスクバー化位置", &PltState.nTaskbarPos, 3,
           {{"左", 0}, {"上", 1}, {"右", 2}, {"下", 3}}),
    Choice(kCommon, "ＱＵＩＢパレット２", "表示モード", &PltState.nDispMode, 0,
           {{"横型", 0}, {"縦型", 1}}),
    Choice(kLocal, "ＱＵＩＢパレット２", "パレット位置起点", &PltState.nAnchor, 3,
           {{"左上", 0}, {"右上", 1}, {"左下", 2}, {"右下", 3}}),
    // ファンクションキーガイド
    IntList(kLocal, "ファンクションキーガイド", "パレット位置", PltState.GuidePos, kAnyLow,
            kAnyHigh, kProfUnset),
    Int(kLocal, "ファンクションキーガイド", "表示サイズ", &PltState.nGuideSize, 0, kAnyHigh, -1),
    Choice(kCommon, "ファンクションキーガイド", "表示モード", &PltState.nGuideDispMode, 0,
           {{"横型", 0}, {"縦型", 1}}),
    YesNo(kCommon, "ファンクションキーガイド", "タスクバー化", &PltState.bGuideTaskbar, 0),
    Choice(kCommon, "ファンクションキーガイド", "タスクバー化位置", &PltState.nGuideTaskbarPos, 3,
           {{"左", 0}, {"上", 1}, {"右", 2}, {"下", 3}}),
    YesNo(kCommon, "ファンクションキーガイド", "１行表示", &PltState.bOneLine, 1),
    Choice(kCommon, "ファンクションキーガイド", "初期表示状態", &PltState.nInitial, 0,
           {{"非表示", 0}, {"表示", 1}}),
    YesNo(kCommon, "ファンクションキーガイド", "キーガイド表示", &PltState.bKeyGuide, 0),
    YesNo(kCommon, "ファンクションキーガイド", "常に最大化", &PltState.bAlwaysMax, 1),
    Choice(kLocal, "ファンクションキーガイド", "パレット位置起点", &PltState.nGuideAnchor, 3,
           {{"左上", 0}, {"右上", 1}, {"左下", 2}, {"右下", 3}}),
};

// Read by CheckProfileVersion, RestorePaletteStatus.
constexpr tag_ProfItem g_ProfIdentity[2] = {
    Text(kProfile, kSecIdentity, "IDCode", &lpszIniFileIDCode),
    Text(kProfile, kSecIdentity, "Version", &lpszIniFileVersion),
};

// Read by RestoreVarAzCommonData; written by SaveVarAzCommonData.
constexpr tag_ProfItem g_ProfVarAz[3] = {
    Flags(kCommon, "入力・変換２", "半角全角学習", &ZenHanGakuStateIni, 0,
          {131072, 65536, 512, 256, 2, 1}),
    Text(kCommon, "入力・変換２", "半角記号学習文字", &lpszGakushuStatus),
    Flags(kCommon, "入力・変換２", "住所出力学習", &AddrGakuStateIni, 0, {1}),
};

// Read by ReadProfileSetting; written by SaveQuibStatus (the two cursor-position mode keys only).
constexpr tag_ProfItem g_ProfMain[87] = {
    // その他
    YesNo(kProfile, kSecOther, "入力モード継承", ProfField(8), 1),
    YesNo(kProfile, kSecOther, "変換モード継承", ProfField(12), 0),
    YesNo(kProfile, kSecOther, "Ｚオーダー補正", ProfField(16), 1),
    Int(kProfile, kSecOther, "使用メモリ調整バイト数", ProfField(356), 0, 65535, 0),
    YesNo(kProfile, kSecOther, "コマンドプロンプト上候補数制御", ProfField(428), 1),
    YesNo(kProfile, kSecOther, "シャットダウンの抑制", ProfField(432), 1),
    Choice(kProfile, kSecOther, "ＴＥＸ使用", ProfField(440), 2,
           {{"しない(16)", 0}, {"しない", 1}, {"自動", 2}, {"する", 3}}),
    YesNo(kProfile, kSecOther, "エクスプローラ終了対応", ProfField(492), 1),
    Choice(kProfile, kSecOther, "ツール起動", ProfField(552), 0, {{"拡張", 0}, {"互換", 1}}),
    Choice(kProfile, kSecOther, "ＷＸＰ通知不正対応", ProfField(556), 1,
           {{"しない", 0}, {"する", 1}, {"全て", 2}}),
    Choice(kProfile, kSecOther, "確定文節の訂正Ｗｏｒｄ回避", ProfField(564), 2,
           {{"しない", 0}, {"する", 1}, {"自動", 2}}),
    Text(kProfile, kSecOther, "確定文節の訂正無効アプリケーション", &g_lpszDecCorrectAvoidApp),
    // 入力・変換
    Choice(kProfile, kSecInput, "確定語保存", ProfField(20), 2,
           {{"しない", 0}, {"メモリ", 1}, {"する(学習のみ)", 2}, {"する(全て)", 3}}),
    Choice(kProfile, kSecInput, "カナ入力時次候補選択", ProfField(36), 0,
           {{"選択", 0}, {"入力", 1}}),
    Choice(kProfile, kSecInput, "入力文字更新", ProfField(24), 1, {{"適時", 0}, {"逐次", 1}}),
    Choice(kProfile, kSecInput, "候補ウィンドウ更新", ProfField(28), 1, {{"適時", 0}, {"逐次", 1}}),
    Choice(kProfile, kSecInput, "スクロールバー更新", ProfField(32), 1, {{"適時", 0}, {"逐次", 1}}),
    Choice(kProfile, kSecInput, "候補表示サイズ", ProfField(44), 1,
           {{"", 0}, {"標準", 1}, {"拡大", 2}}),
    Choice(kProfile, kSecInput, "候補表示サイズ可変", ProfField(40), 1, {{"可変", 0}, {"固定", 1}}),
    Int(kProfile, kSecInput, "候補表示拡大倍率", ProfField(48), 100, 10000, 125),
    Int(kProfile, kSecInput, "候補表示一時拡大倍率", ProfField(52), 100, 10000, 200),
    Int(kProfile, kSecInput, "変換候補ウィンドウ最大表示文字数", ProfField(56), 5, kAnyHigh, -1),
    Int(kProfile, kSecInput, "省入力候補ウィンドウ最大表示文字数", ProfField(60), 5, kAnyHigh, -1),
    Int(kProfile, kSecInput, "確定履歴候補ウィンドウ最大表示文字数", ProfField(64), 5, kAnyHigh,
        30),
    Int(kProfile, kSecInput, "メニュー辞書セット名最大表示文字数", ProfField(68), 5, kAnyHigh, 30),
    Int(kProfile, kSecInput, "メニューZORVET名最大表示文字数", ProfField(72), 5, kAnyHigh, 30),
    YesNo(kProfile, kSecInput, "部分確定アンドゥ時消去", ProfField(348), 1),
    YesNo(kProfile, kSecInput, "カーソル位置モード表示", ProfField(364), 1),
    Int(kProfile, kSecInput, "カーソル位置モード表示時間", ProfField(368), 0, 10000, 2000),
    Int(kProfile, kSecInput, "カーソル位置モード表示表示までの時間", ProfField(548), 0, 100000,
        1000),
    YesNo(kProfile, kSecInput, "カーソル位置の前後を参照して変換", ProfField(372), 0),
    Int(kProfile, kSecInput, "確定アンドゥ送信方式", ProfField(380), 0, 2, 0),
    Int(kProfile, kSecInput, "ＺＯＲＶＥＴ起動遅延時間", ProfField(384), 0, 5000, 200),
    YesNo(kProfile, kSecInput, "ＺＯＲＶＥＴクリップボード優先", ProfField(388), 0),
    YesNo(kProfile, kSecInput, "日本語入力オフで再変換", ProfField(404), 1),
    YesNo(kProfile, kSecInput, "再変換文字列拡張", ProfField(408), 0),
    YesNo(kProfile, kSecInput, "同音語用例の表示", ProfField(412), 1),
    YesNo(kProfile, kSecInput, "同音語用例の遅延表示", ProfField(416), 1),
    YesNo(kProfile, kSecInput, "カーソル位置モード表示詳細", ProfField(400), 1),
    Choice(kProfile, kSecInput, "推測変換候補の入力位置強制表示", ProfField(424), 0,
           {{"しない", 0}, {"する", 1}, {"互換", 2}}),
    YesNo(kProfile, kSecInput, "文字列表示の最適化", ProfField(436), 0),
    Choice(kProfile, kSecInput, "シフト０で〜の入力", ProfField(444), 1,
           {{"しない", 0}, {"する(標準)", 1}, {"する(全て)", 2}}),
    YesNo(kProfile, kSecInput, "スペルチェックツールチップ表示", ProfField(468), 1),
    YesNo(kProfile, kSecInput, "候補表示フォント固定", ProfField(480), 0),
    Choice(kProfile, kSecInput, "候補選択キー", ProfField(496), 0, {{"数字", 0}, {"英字", 1}}),
    IntList(kProfile, kSecInput, "候補選択キー値", ProfList(500, 10), 0, 255, 0),
    YesNo(kProfile, kSecInput, "Ferndocでの半角全角キー無効", ProfField(540), 0),
    YesNo(kProfile, kSecInput, "確定後のマウス監視", ProfField(828), 0),
    Text(kProfile, kSecInput, "未確定文字列表示フォント", &g_lpszCompositionFont),
    YesNo(kProfile, kSecInput, "無効コンテキスト自動カナロック", ProfField(872), 1),
    YesNo(kProfile, kSecInput, "無効コンテキスト自動カナロック抑制", ProfField(876), 0),
    YesNo(kProfile, kSecInput, "日本語入力オフ文字種変更", ProfField(880), 1),
    YesNo(kProfile, kSecInput, "日本語入力オフ時のキーチェック", ProfField(892), 1),
    Choice(kProfile, kSecInput, "表示フォント文字セット制御", ProfField(904), 1,
           {{"しない", 0}, {"する", 1}, {"互換", 2}}),
    YesNo(kProfile, kSecInput, "大漢和対応", ProfField(908), 0),
    YesNo(kProfile, kSecInput, "ツールチップ候補フォント拡張", ProfField(912), 0),
    YesNo(kProfile, kSecInput, "モード変更制御の無視", ProfField(916), 0),
    YesNo(kProfile, kSecInput, "推測変換ツールチップで辞書引き", ProfField(920), 1),
    YesNo(kProfile, kSecInput, "候補表示イベント制御", ProfField(924), 1),
    YesNo(kProfile, kSecInput, "過剰なカナロック制御", ProfField(928), 0),
    YesNo(kProfile, kSecInput, "IE上でのNOTIFY制御", ProfField(932), 1),
    // ＱＵＩＢパレット
    Choice(kProfile, kSecPalette, "ボタンサイズ", ProfField(76), 0, {{"標準", 0}, {"精細", 1}}),
    Int(kProfile, kSecPalette, "ボタン数", ProfField(80), 0, 64, -1),
    IntList(kProfile, kSecPalette, "ボタン列", ProfList(84, 64), 0, 500, 0),
    Choice(kProfile, kSecPalette, "ツールヒント表示", ProfField(340), 1,
           {{"する", 1}, {"しない", 0}}),
    Choice(kProfile, kSecPalette, "日本語入力オフで表示", ProfField(360), -1,
           {{"しない", 0}, {"する", 1}, {"自動", -1}}),
    YesNo(kProfile, kSecPalette, "無効機能ボタンを淡色表示", ProfField(396), 0),
    Choice(kProfile, kSecPalette, "パレット背景", ProfField(392), 0,
           {{"プレーン", 0}, {"グラデーション", 1}, {"スケルトン", 2}, {"透過", 3}, {"画像", 4}}),
    YesNo(kProfile, kSecPalette, "トレイ格納の抑制", ProfField(420), 0),
    Int(kProfile, kSecPalette, "自動最大化／最小化", ProfField(448), 0, 5000, -1),
    Int(kProfile, kSecPalette, "グラデーションパターン", ProfField(452), 0, 5, 0),
    Int(kProfile, kSecPalette, "背景色１", ProfField(456), 0, kAnyHigh, 0x02000002),
    Int(kProfile, kSecPalette, "背景色２", ProfField(460), 0, kAnyHigh, 0x02000001),
    Int(kProfile, kSecPalette, "文字色", ProfField(464), 0, kAnyHigh, 0x01000012),
    YesNo(kProfile, kSecPalette, "半透明化", ProfField(484), 0),
    Int(kProfile, kSecPalette, "透明度", ProfField(488), 0, 255, 128),
    YesNo(kProfile, kSecPalette, "日本語入力無効で表示", ProfField(544), 0),
    Flags(kProfile, kSecPalette, "モードボタン表示", ProfField(560), 63, {1, 2, 4, 8, 16, 32}),
    Int(kProfile, kSecPalette, "インジケータ", ProfField(864), 0, 1, 0),
    YesNo(kProfile, kSecPalette, "パレット状態の自動保存", ProfField(936), 0),
    // ファンクションキーガイド２
    YesNo(kProfile, kSecFkGuide2, "起動制御", ProfField(376), 0),
    // 候補ウィンドウ２
    Choice(kProfile, kSecCand2, "ロゴ", ProfField(868), 0, {{"非表示", 0}, {"表示", 1}}),
    // スタイル
    YesNo(kProfile, kSecStyle, "再読込", ProfField(888), 1),
    // お気に入り文書
    YesNo(kProfile, kSecTextPalette, "文例メニュー追加", ProfField(896), 1),
    YesNo(kProfile, kSecTextPalette, "挨拶文例追加", ProfField(900), 1),
    Choice(kProfile, kSecTextPalette, "お気に入り文書Ｗｏｒｄ回避", ProfField(472), 2,
           {{"しない", 0}, {"する", 1}, {"自動", 2}}),
    YesNo(kProfile, kSecTextPalette, "お気に入り文書確定制限", ProfField(476), 1),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfOpenMode[1] = {
    Choice(kProfile, "パレット共通", "オープンモード", &bOpenMode, 0, {{"固有", 0}, {"共通", 1}}),
};

// Read by ReadProfileSetting from the style file.
constexpr tag_ProfItem g_ProfStyleFile[7] = {
    // 環境
    Text(kProfile, kSecIdentity, "IDCode", &lpszStyleFileIDCode),
    Text(kProfile, kSecIdentity, "Version", &lpszStyleFileVersion),
    // カスタマイズ
    Text(kProfile, kSecCustom, "キー", &lpszFuncKeyCustomData, 16384),
    Text(kProfile, kSecCustom, "表示色", &lpszColorCustomData, 16384),
    Text(kProfile, kSecCustom, "ローマ字", &lpszRomajiCustomData, 16384),
    YesNo(kProfile, kSecCustom, "９８標準カナキーへの機能割付", ProfField(352), 0),
    YesNo(kProfile, kSecCustom, "Ｍ式キーボード対応", OpField(20), 0),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfAutoAlpha[1] = {
    TextList(kProfile, "和英自動モード変更", g_szProfBuiltKey, AAlphaEntTmp),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfSynDic[1] = {
    TextList(kProfile, "連想変換辞書", g_szProfBuiltKey, SynDataTmp),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfLinkDic[1] = {
    TextList(kProfile, "モード連動", g_szProfBuiltKey, LinkDicTmp),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfArData[1] = {
    TextList(kProfile, "省入力データ", g_szProfBuiltKey, ArDataTmp),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfArUser[1] = {
    TextList(kProfile, "省入力データ", "ユーザーデータ", ArUserData),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfSysDic[1] = {
    TextList(kProfile, g_szProfBuiltSection, g_szProfBuiltKey, SysDicTmp),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfDicSet[13] = {
    WideText(kProfile, g_szProfBuiltSection, "辞書セット名称", &lpwszDicSetTitle),
    TextList(kProfile, g_szProfBuiltSection, "ユーザー辞書", UserDicTmp),
    YesNo(kProfile, g_szProfBuiltSection, "学習", &uDicGakuMode, -1),
    YesNo(kProfile, g_szProfBuiltSection, "英字大小文字区別", &uEijiRegType, -1),
    Choice(kProfile, g_szProfBuiltSection, "ＡＩ学習", &uKyokiGakMode, -1,
           {{"しない", 0}, {"する(簡易)", 1}, {"する(詳細)", 2}}),
    Choice(kProfile, g_szProfBuiltSection, "自動登録文節区切り", &uJappKugiri, -1,
           {{"しない", 0}, {"する(強)", 1}, {"一時", 2}, {"する(弱)", 3}}),
    Choice(kProfile, g_szProfBuiltSection, "自動登録複合語", &uJappNormFuku, -1,
           {{"しない", 0}, {"する(強)", 1}, {"一時", 2}, {"する(弱)", 3}}),
    Choice(kProfile, g_szProfBuiltSection, "自動登録未登録語", &uJappMitouroku, -1,
           {{"しない", 0}, {"する(強)", 1}, {"一時", 2}, {"する(弱)", 3}}),
    Choice(kProfile, g_szProfBuiltSection, "自動登録英字後変換", &uJappEijiAto, -1,
           {{"しない", 0}, {"する(強)", 1}, {"一時", 2}, {"する(弱)", 3}}),
    Choice(kProfile, g_szProfBuiltSection, "自動登録カタカナ後変換", &uJappKataAto, -1,
           {{"しない", 0}, {"する(強)", 1}, {"一時", 2}, {"する(弱)", 3}}),
    Choice(kProfile, g_szProfBuiltSection, "自動登録ひらがな後変換", &uJappHiraAto, -1,
           {{"しない", 0}, {"する(強)", 1}, {"一時", 2}, {"する(弱)", 3}}),
    Choice(kProfile, g_szProfBuiltSection, "自動登録英字複合語", &uJappEijiFuku, -1,
           {{"しない", 0}, {"する(強)", 1}, {"一時", 2}, {"する(弱)", 3}}),
    YesNo(kProfile, g_szProfBuiltSection, "取り込み単語学習", &uBackGround, -1),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfOption[148] = {
    // 入力・変換
    WideText(kProfile, kSecInput, "コメント境界マーク", &lpszKouseiCommentStr),
    WideText(kProfile, kSecInput, "コメントマーク", &lpszKouseiCommentIndxMark),
    Choice(kProfile, kSecInput, "漢字入力モード", OpField(32), -1, {{"Ｒ漢", 0}, {"カナ漢", 1}}),
    Choice(kProfile, kSecInput, "入力文字種", OpField(33), -1,
           {{"ひらがな", 1},
            {"全角カタカナ", 2},
            {"半角カタカナ", 10},
            {"全角英数", 4},
            {"半角英数", 12}}),
    Choice(kProfile, kSecInput, "コード体系", OpField(34), -1,
           {{"シフトJIS", 0}, {"JIS", 1}, {"区点", 2}}),
    Flags(kProfile, kSecInput, "句読点モード", OpField(35), -1, {4, 8, 1, 2}),
    Choice(kProfile, kSecInput, "漢字変換モード", OpField(36), -1,
           {{"連文節", 0}, {"複合語", 1}, {"自動", 2}}),
    Choice(kProfile, kSecInput, "ローマ字立ち直り", OpField(37), -1,
           {{"しない", 0}, {"する", 1}, {"自動", 2}}),
    Choice(kProfile, kSecInput, "エラーメッセージ", OpField(44), -1, {{"非表示", 0}, {"表示", 1}}),
    Choice(kProfile, kSecInput, "エラー音", OpField(45), -1, {{"鳴らさない", 0}, {"鳴らす", 1}}),
    YesNo(kProfile, kSecInput, "入力支援", OpField(46), -1),
    Flags(kProfile, kSecInput, "自動修復ローマ字", OpField(47), -1, {1, 2, 4}),
    Flags(kProfile, kSecInput, "自動修復カナ", OpField(48), -1, {1, 2, 4, 8}),
    YesNo(kProfile, kSecInput, "自動カナロック", OpField(49), -1),
    YesNo(kProfile, kSecInput, "自動カナロック時のカナキーとの連動", OpField(62), -1),
    Flags(kProfile, kSecInput, "スペースキー", OpField(50), -1, {1, 2, 8, 4, 16}),
    YesNo(kProfile, kSecInput, "先読み変換", OpField(51), -1),
    Int(kProfile, kSecInput, "入力文字数", OpField(52), 0, kAnyHigh, -1),
    Int(kProfile, kSecInput, "次候補表示までの変換回数", OpField(54), 0, kAnyHigh, -1),
    YesNo(kProfile, kSecInput, "次候補切れ表示", OpField(56), -1),
    YesNo(kProfile, kSecInput, "自動変換時自動確定", OpField(57), -1),
    Flags(kProfile, kSecInput, "固定入力確定優先", OpField(58), -1, {1, 2, 4, 8, 16}),
    Flags(kProfile, kSecInput, "スペースキー全角入力", OpField(59), -1, {1, 2, 8, 4, 16}),
    YesNo(kProfile, kSecInput, "入力中文字への半角変換適応", OpField(60), -1),
    YesNo(kProfile, kSecInput, "ユーザー単語への半角変換適応", OpField(61), -1),
    YesNo(kProfile, kSecInput, "校正支援否定表現", OpField(132), -1),
    YesNo(kProfile, kSecInput, "単語コメント", OpField(144), -1),
    YesNo(kProfile, kSecInput, "括弧変換", OpField(110), -1),
    YesNo(kProfile, kSecInput, "文脈解析", OpField(108), -1),
    YesNo(kProfile, kSecInput, "助詞立ち直り優先", OpField(106), -1),
    Flags(kProfile, kSecInput, "長音・句読点の自動置換", OpField(64), -1, {1, 2, 4, 8}),
    Choice(kProfile, kSecInput, "複合語変換詳細", OpField(68), -1,
           {{"固有名詞優先", 0}, {"氏名優先", 1}, {"地名優先", 2}}),
    Text(kProfile, kSecInput, "変換タイプ", &g_lpszExpressionMode),
    IntList(kProfile, kSecInput, "無効変換タイプ", g_nDisableConvType, 0, 65535, 65535),
    YesNo(kProfile, kSecInput, "句読点変換", OpField(72), -1),
    Flags(kProfile, kSecInput, "句読点変換文字種", OpField(74), -1, {1, 2, 4, 8}),
    Choice(kProfile, kSecInput, "校正支援", OpField(76), -1,
           {{"しない", 0}, {"する", 1}, {"する(強)", 2}}),
    Flags(kProfile, kSecInput, "校正支援助詞連続", OpField(78), -1, {1, 2, 4, 8}),
    Choice(kProfile, kSecInput, "校正支援ら抜き表現", OpField(80), -1,
           {{"しない", 0}, {"する(指摘)", 1}, {"する(訂正)", 2}}),
    Choice(
        kProfile, kSecInput, "校正支援文体の統一", OpField(82), -1,
        {{"しない", 0}, {"する(文体変化時)", 1}, {"する(である調)", 2}, {"する(ですます調)", 3}}),
    YesNo(kProfile, kSecInput, "校正支援修飾関係", OpField(84), -1),
    YesNo(kProfile, kSecInput, "校正支援受け身", OpField(86), -1),
    YesNo(kProfile, kSecInput, "構文意味解析強化", OpField(96), -1),
    Choice(kProfile, kSecInput, "コメント位置", OpField(98), -1,
           {{"指摘個所", 0}, {"専用ウィンドウ", 1}}),
    YesNo(kProfile, kSecInput, "テンキー半角入力", OpField(100), -1),
    Choice(kProfile, kSecInput, "独語・仏語キーボード", OpField(102), 1,
           {{"Windows互換", 0}, {"QUIB9互換", 1}}),
    Choice(kProfile, kSecInput, "送り仮名モード", OpField(560), -1,
           {{"本則", 0}, {"省く", 1}, {"送る", 2}, {"全て", 3}}),
    YesNo(kProfile, kSecInput, "解析スレッド使用", OpField(104), -1),
    YesNo(kProfile, kSecInput, "半角全角変換", OpField(160), -1),
    Choice(kProfile, kSecInput, "半角全角カタカナ指定", OpField(162), -1,
           {{"しない", 0}, {"半角", 1}, {"全角", 2}, {"学習", 4}}),
    Choice(kProfile, kSecInput, "半角全角英字指定", OpField(164), -1,
           {{"しない", 0}, {"半角", 1}, {"全角", 2}, {"学習", 4}}),
    Choice(kProfile, kSecInput, "半角全角数字指定", OpField(166), -1,
           {{"しない", 0}, {"半角", 1}, {"全角", 2}, {"学習", 4}}),
    WideTextKept(kProfile, kSecInput, "半角記号指定文字", &lpszHankakuSitei),
    WideTextKept(kProfile, kSecInput, "全角記号指定文字", &lpszZenkakuSitei),
    WideTextKept(kProfile, kSecInput, "学習記号指定文字", &lpszGakushuSitei),
    YesNo(kProfile, kSecInput, "入力中文字への半角全角変換適応", OpField(176), -1),
    YesNo(kProfile, kSecInput, "ユーザー単語への半角全角変換適応", OpField(178), -1),
    YesNo(kProfile, kSecInput, "後変換操作への半角全角変換適応", OpField(180), -1),
    Choice(kProfile, kSecInput, "英数入力文字種の変換対象", OpField(142), -1,
           {{"英数", 0}, {"かな", 1}}),
    YesNo(kProfile, kSecInput, "半角入力モードでの自動カナロック", OpField(63), -1),
    YesNo(kProfile, kSecInput, "省入力候補の追加", OpField(182), -1),
    Flags(kProfile, kSecInput, "後変換候補の追加", OpField(184), -1, {1, 2, 8, 4, 16}),
    Flags(kProfile, kSecInput, "かな英字置換候補の追加", OpField(186), -1, {2, 1}),
    YesNo(kProfile, kSecInput, "指示詞照応変換", OpField(66), -1),
    YesNo(kProfile, kSecInput, "校正支援誤用", OpField(192), -1),
    YesNo(kProfile, kSecInput, "校正支援商標名", OpField(194), -1),
    YesNo(kProfile, kSecInput, "校正支援仮名遣い", OpField(196), -1),
    Flags(kProfile, kSecInput, "校正支援機種依存文字", OpField(198), -1, {4, 2, 1}),
    YesNo(kProfile, kSecInput, "校正支援同音語用例", OpField(214), -1),
    Flags(kProfile, kSecInput, "半角全角カタカナ候補の追加", OpField(204), -1, {2, 1}),
    Flags(kProfile, kSecInput, "半角全角英字候補の追加", OpField(206), -1, {2, 1}),
    Flags(kProfile, kSecInput, "半角全角数字候補の追加", OpField(208), -1, {2, 1}),
    Flags(kProfile, kSecInput, "半角全角記号候補の追加", OpField(210), -1, {2, 1}),
    YesNo(kProfile, kSecInput, "縦書きキー操作補正", OpField(158), -1),
    YesNo(kProfile, kSecInput, "半角全角対応(~:〜)", OpField(152), 1),
    YesNo(kProfile, kSecInput, "半角全角対応(`:‘)", OpField(154), 0),
    YesNo(kProfile, kSecInput, "半角全角対応(*:※)", OpField(156), 0),
    Flags(kProfile, kSecInput, "シフトスペースキー全角入力", OpField(212), -1, {1, 2, 8, 4, 16}),
    YesNo(kProfile, kSecInput, "推測変換候補の表示", OpField(216), -1),
    Int(kProfile, kSecInput, "推測変換候補の表示頻度", OpField(218), 0, 2, -1),
    Flags(kProfile, kSecInput, "推測変換詳細モード", OpField(234), -1, {1, 2, 4}),
    YesNo(kProfile, kSecInput, "ローマ字シフトキー自動英字入力", OpField(140), -1),
    YesNo(kProfile, kSecInput, "URLトリガー変換(http:)", OpField(224), 1),
    YesNo(kProfile, kSecInput, "URLトリガー変換(mailto:)", OpField(226), 1),
    Choice(kProfile, kSecInput, "校正支援さ入れ表現", OpField(228), -1,
           {{"しない", 0}, {"する(指摘)", 1}, {"する(訂正)", 2}}),
    YesNo(kProfile, kSecInput, "校正支援敬語", OpField(230), -1),
    YesNo(kProfile, kSecInput, "テンキー半角確定優先", OpField(188), -1),
    Flags(kProfile, kSecInput, "半角全角候補の自動追加", OpField(190), -1, {8, 4, 2, 1}),
    YesNo(kProfile, kSecInput, "スペルチェック候補の追加", OpField(232), -1),
    Flags(kProfile, kSecInput, "スペルチェック無視する単語", &g_dwSpellIgnore, 20,
          {1, 2, 4, 8, 16}),
    Flags(kProfile, kSecInput, "スペルチェック項目", &g_dwSpellHead, 0, {1, 2, 4, 8}),
    Choice(kProfile, kSecInput, "スペルチェック統一", &g_dwSpellKind, 0,
           {{"米式", 0}, {"英式", 1}}),
    Flags(kProfile, kSecInput, "スペルチェック置換辞書", &g_dwSpellDic, 3, {1, 2}),
    YesNo(kProfile, kSecInput, "スペルチェック学習", &g_dwSpellGaku, -1),
    Choice(kProfile, kSecInput, "英字入力時のスペースキー", OpField(200), -1,
           {{"文字", 0}, {"機能", 1}}),
    Choice(kProfile, kSecInput, "住所出力モード", OpField(238), -1,
           {{"長単位", 0}, {"短単位", 1}, {"全て", 2}}),
    Choice(kProfile, kSecInput, "校正支援機種依存文字の制約", OpField(240), -1,
           {{"指摘", 0}, {"非表示", 1}}),
    YesNo(kProfile, kSecInput, "校正支援名称変更", OpField(242), -1),
    YesNo(kProfile, kSecInput, "確定文節の訂正", OpField(244), -1),
    YesNo(kProfile, kSecInput, "英字入力時の未登録語変換", OpField(246), -1),
    YesNo(kProfile, kSecInput, "拡張履歴保存", OpField(248), -1),
    YesNo(kProfile, kSecInput, "カナ入力時の旧かな拡張", OpField(600), 0),
    IntList(kProfile, kSecInput, "旧かな対応キー値", g_nFormerKanaCode, 0, 255, 0),
    YesNo(kProfile, kSecInput, "連想変換", OpField(602), -1),
    YesNo(kProfile, kSecInput, "連想変換候補の存在表示", OpField(606), -1),
    Flags(kProfile, kSecInput, "文語モードでのかな制限", OpField(604), -1, {1, 2, 4}),
    YesNo(kProfile, kSecInput, "校正支援くだけた表現", OpField(250), -1),
    YesNo(kProfile, kSecInput, "英字入力時の登録単語大小文字展開", OpField(252), -1),
    YesNo(kProfile, kSecInput, "日本語入力オフ確定", OpField(612), -1),
    YesNo(kProfile, kSecInput, "文節移動トグル", OpField(614), -1),
    YesNo(kProfile, kSecInput, "変換取り消しカーソル位置保存", OpField(616), -1),
    YesNo(kProfile, kSecInput, "文節区切り直しトグル", OpField(618), -1),
    YesNo(kProfile, kSecInput, "カナ入力時無変換後変換で英字置換", OpField(620), -1),
    YesNo(kProfile, kSecInput, "和英自動モード変更", OpField(622), -1),
    YesNo(kProfile, kSecInput, "解説表示", OpField(624), -1),
    YesNo(kProfile, kSecInput, "校正支援謙譲語と尊敬語の混同", OpField(254), -1),
    YesNo(kProfile, kSecInput, "修復候補の使用", OpField(626), -1),
    YesNo(kProfile, kSecInput, "カナロックの無効化", OpField(628), -1),
    YesNo(kProfile, kSecInput, "郵便番号付き候補表示", OpField(630), -1),
    YesNo(kProfile, kSecInput, "置換候補の同音語用例表示", OpField(632), -1),
    YesNo(kProfile, kSecInput, "ＱＵＩＢ起動時にインクリメンタル変換を有効", OpField(636), -1),
    YesNo(kProfile, kSecInput, "インクリメンタル候補を上下キーで選択", OpField(638), -1),
    YesNo(kProfile, kSecInput, "省入力候補半角全角変換適用", OpField(170), -1),
    YesNo(kProfile, kSecInput, "省入力候補半角全角変換ユーザーデータ適用", OpField(172), -1),
    YesNo(kProfile, kSecInput, "省入力候補確定履歴追加", OpField(174), -1),
    YesNo(kProfile, kSecInput, "入力し直し学習", OpField(640), 1),
    YesNo(kProfile, kSecInput, "日付キーワード変換", OpField(642), 1),
    YesNo(kProfile, kSecInput, "日付形式変換", OpField(644), 1),
    YesNo(kProfile, kSecInput, "現在日時の推測表示", OpField(646), 1),
    YesNo(kProfile, kSecInput, "全角の日付候補を追加", OpField(648), 0),
    Choice(kProfile, kSecInput, "校正支援用法誤りの指摘", OpField(650), -1,
           {{"しない", 0}, {"する", 1}, {"する(指摘)", 2}}),
    YesNo(kProfile, kSecInput, "半角全角候補追加ユーザー単語適用", OpField(168), -1),
    YesNo(kProfile, kSecInput, "校正支援よく似た同音語", OpField(652), 0),
    Choice(kProfile, kSecInput, "校正支援環境依存文字", OpField(654), 3,
           {{"しない", 0}, {"指摘", 1}, {"抑制", 2}, {"OS初期値", 3}}),
    Flags(kProfile, kSecInput, "校正支援環境依存文字詳細", OpField(656), 4, {1, 2, 4}),
    YesNo(kProfile, kSecInput, "校正支援環境依存文字ユーザー単語適用", OpField(658), 0),
    YesNo(kProfile, kSecInput, "校正支援環境依存文字ツールへの適用", OpField(660), 0),
    Choice(kProfile, kSecInput, "校正支援印刷標準字体", OpField(662), 0,
           {{"しない", 0}, {"表示", 1}, {"抑制", 2}}),
    YesNo(kProfile, kSecInput, "校正支援印刷標準字体ユーザー単語適用", OpField(664), 0),
    YesNo(kProfile, kSecInput, "付属語常表示", OpField(666), 0),
    // 辞書・学習
    IntPlusOne(kProfile, kSecDic, "基本辞書セットNo", OpField(562), 9, -1),
    YesNo(kCommon, kSecDic, "辞書共有", OpField(564), -1),
    YesNo(kProfile, kSecDic, "コメント単語文節区切り学習", OpField(146), -1),
    YesNo(kProfile, kSecDic, "コメント単語複合語学習", OpField(148), -1),
    YesNo(kProfile, kSecDic, "コメント単語英字複合語学習", OpField(150), -1),
    YesNo(kCommon, kSecDic, "オンメモリ辞書", OpField(566), -1),
    YesNo(kProfile, kSecDic, "オンメモリ遅延", OpField(568), -1),
    // お気に入り文書
    YesNo(kProfile, kSecTextPalette, "日本語入力オフのキー割付", OpField(634), -1),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfPltPattern[1] = {
    TextList(kProfile, "背景パターン", g_szProfBuiltKey, PltPattern),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfPltPatternName[1] = {
    Text(kProfile, "背景パターン", "画像", &lpszPltPatternName),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfStyle[1] = {
    TextList(kProfile, kSecStyle, g_szProfBuiltKey, StyleNameAndPath),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfStyleName[1] = {
    Text(kProfile, kSecStyle, "現在のスタイル", &lpszStyleName),
};

// Read by ReadProfileSetting.
constexpr tag_ProfItem g_ProfKeyboard[1] = {
    Int(kProfile, kSecOther, "キーボードタイプ", ProfField(4), kAnyLow, kAnyHigh, -1),
};

// Names the same file, section, key and default as the row for offset 928 in g_ProfMain, but
// stores into its own variable. It stands alone because a second row with that key would make the
// main table fail its check. Nothing compares the two, so a change of key or default has to be
// made in both places.
constexpr tag_ProfItem g_ProfExKanalock =
    YesNo(kProfile, kSecInput, "過剰なカナロック制御", &g_bExKanalockCtrl, 0);

// ---------------------------------------------------------------------------
// Checks of the tables, at build time

namespace {

// Names compare by their text, without regard to ASCII case, as the
// profile calls find them (two equal texts may or may not share one address).
constexpr bool SameText(const char* a, const char* b) {
  // Both pointers move together, and the loop ends at the first difference or at a common end. For
  // "ab" and "abc" the third step compares the terminator with 'c' and returns false, so neither
  // pointer goes beyond its terminator.
  for (;; ++a, ++b) {
    // Only the letters A to Z are changed; other bytes, including those of the Japanese names, are
    // compared as they stand. Full-width letters in upper and lower case therefore count as
    // different.
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
    // Reached only when both characters are equal, so a zero here means that both texts ended at
    // the same place.
    if (x == 0) return true;
  }
}

// The section (PROF_BUILT_SECTION) or key (PROF_BUILT_KEY) names of two rows
// are the same: a built name is only ever equal to the same field's built
// name (one buffer), a fixed name by its text.
constexpr bool SameName(const tag_ProfItem& a, const tag_ProfItem& b, DWORD field) {
  bool aBuilt = (a.builtNames & field) != 0;
  bool bBuilt = (b.builtNames & field) != 0;
  // The characters of a buffer are not constants, so reading them here would not compile. Two rows
  // with built sections, as in g_ProfDicSet, count as having the same section and must then differ
  // in their keys; one built and one fixed name count as different, even if the run-time text
  // should turn out equal.
  if (aBuilt || bBuilt) return aBuilt && bBuilt;
  // The field argument is one of the two bits and serves as a selector as well: anything but
  // PROF_BUILT_SECTION compares the keys.
  return field == PROF_BUILT_SECTION ? SameText(a.section, b.section) : SameText(a.key, b.key);
}

// Accepts -1 for the narrow widths because it is stored as the largest unsigned number, 255 or
// 65535, the marker for "not given". For a byte, 255 passes as well, so a row should not use 255
// as a real value next to that marker. A value of 256 or of -2 is refused.
constexpr bool FitsWidth(LONG value, DWORD width) {
  if (width == 1) return value >= -1 && value <= 0xFF;
  if (width == 2) return value >= -1 && value <= 0xFFFF;
  // Only widths 1 and 2 are tested here, so an odd width such as 3 would pass. ValidItem therefore
  // checks the width itself before it relies on this for scalar types.
  return true;
}

// A default lies in the range, or says that no value is given.
constexpr bool DefaultInRange(const tag_ProfItem& item) {
  // The two markers are accepted wherever the bounds lie: a range of 5 upwards with -1 passes, and
  // so does a position with kProfUnset. A default of 3 in the range from 5 does not. For a byte or
  // word scalar, kProfUnset is then still stopped by FitsWidth.
  return (item.def >= item.minimum && item.def <= item.maximum) || item.def == kProfNotGiven ||
         item.def == kProfUnset;
}

// Subtracting 1 clears the lowest set bit and sets those below it, so only a power of two leaves
// nothing in common: 8 & 7 is 0, but 6 & 5 is 4. The test for a positive value comes first; it
// rules out 0 and keeps the subtraction from overflowing at the smallest number.
constexpr bool IsSingleBit(LONG value) { return value > 0 && (value & (value - 1)) == 0; }

// Checks one row by itself, with the rules of its type; comparisons between rows are left to
// FirstBadRow. A new item type needs a case here before a table can use it.
constexpr bool ValidItem(const tag_ProfItem& item) {
  // Also catches a row that was deleted without lowering the table's declared length: the array
  // then ends in a zeroed element, whose null target is refused here. The later comparisons of
  // names depend on section and key not being null.
  if (!item.target || !item.section || !item.key || item.file > PROF_FILE_COMMON) return false;
  switch (item.type) {
    // Three separate conditions: a width the scalar store knows, bounds in the right order, and a
    // default that is both allowed and able to fit. The bounds are not compared with the width, so
    // a byte or word field may have kAnyHigh as its maximum.
    case PROF_INT:
      return (item.width == 1 || item.width == 2 || item.width == 4) &&
             item.minimum <= item.maximum && DefaultInRange(item) &&
             FitsWidth(item.def, item.width);
    // The maximum must stay below INT_MAX, as the file text is the value plus 1 and that sum would
    // overflow. The default is tested from 0 and not from the row's minimum, which this type
    // leaves unset, and kProfUnset is not accepted here.
    case PROF_INT_PLUS1:
      return (item.width == 1 || item.width == 2 || item.width == 4) && item.maximum >= 0 &&
             item.maximum < INT_MAX &&
             (item.def == kProfNotGiven || (item.def >= 0 && item.def <= item.maximum)) &&
             FitsWidth(item.maximum, item.width);
    case PROF_CHOICE: {
      // Has to come before the loop: the count may be larger than the arrays when a row lists too
      // many words, and the loop uses it as an index limit.
      if (item.count < 1 || item.count > PROF_MAX_CHOICES) return false;
      if (!(item.width == 1 || item.width == 2 || item.width == 4)) return false;
      // Starts as true for a row that gives no value, and otherwise turns true only when a listed
      // word has the default as its value. A default of 5 among the values 0, 1 and 2 would leave
      // it false and stop the build.
      bool defaultIsWord = item.def == kProfNotGiven;
      for (DWORD i = 0; i < item.count; ++i) {
        if (!item.texts[i] || !FitsWidth(item.values[i], item.width)) return false;
        // Comparing with the earlier entries alone covers every pair once. A repeated word could
        // not be resolved when reading, and a repeated value would leave two words for one number.
        // Words that differ only in ASCII case count as repeated.
        for (DWORD j = 0; j < i; ++j) {
          if (item.values[j] == item.values[i] || SameText(item.texts[j], item.texts[i])) {
            return false;
          }
        }
        if (item.values[i] == item.def) defaultIsWord = true;
      }
      return defaultIsWord && FitsWidth(item.def, item.width);
    }
    // Each character must stand for exactly one bit, and no bit may appear twice, or two
    // characters would contend for the same flag. The order is free, as the rows with 1, 2, 8, 4,
    // 16 show.
    case PROF_FLAGS: {
      if (item.count < 1 || item.count > PROF_MAX_FLAGS) return false;
      if (!(item.width == 1 || item.width == 2 || item.width == 4)) return false;
      for (DWORD i = 0; i < item.count; ++i) {
        if (!IsSingleBit(item.values[i]) || !FitsWidth(item.values[i], item.width)) return false;
        for (DWORD j = 0; j < i; ++j) {
          if (item.values[j] == item.values[i]) return false;
        }
      }
      // The default is only tested for its width, not against the listed bits, so both a sum such
      // as 7 and the marker -1 are accepted.
      return FitsWidth(item.def, item.width);
    }
    // The three text types share a rule: the target is one pointer, and the requested buffer must
    // not exceed 16384 bytes. A request of exactly 16384, as in the custom data rows, is still
    // accepted.
    case PROF_TEXT:
    case PROF_WTEXT:
    case PROF_WTEXT_KEPT:
      return item.width == sizeof(void*) && item.count <= PROF_TEXT_BUFFER_MAX;
    // The elements are 32 bits each, so the width must be a whole number of them and at least one.
    // The default needs no test of its width, because any LONG value fits an element.
    case PROF_INT_LIST:
      return item.width >= 4 && item.width % 4 == 0 && item.minimum <= item.maximum &&
             DefaultInRange(item);
    // Tests against the size of a pointer, not a fixed 4 or 8, so the same tables pass on 32-bit
    // and 64-bit builds.
    case PROF_TEXT_LIST:
      return item.width >= sizeof(char*) && item.width % sizeof(char*) == 0;
    // Refuses unknown types and also PROF_NONE. An item that only removes its key can therefore
    // exist outside these tables, but not as a row in them.
    default:
      return false;
  }
}

// -1 when every row is sound and no key repeats in its section and file,
// nor a target in the table; else the index of the first row that is not.
template <size_t N>
constexpr int FirstBadRow(const tag_ProfItem (&table)[N]) {
  // Each row is tested by itself and then against the rows before it, so a clash is reported at
  // the later of the two. The work grows with the square of the row count, but it is done by the
  // compiler and costs nothing at run time.
  for (size_t i = 0; i < N; ++i) {
    // Must come before the inner loop: by then this row and all earlier ones have passed, so the
    // name comparisons never meet a null pointer.
    if (!ValidItem(table[i])) return static_cast<int>(i);
    for (size_t j = 0; j < i; ++j) {
      // Targets are compared by their start address only, so a field inside a list's span is not
      // noticed here; take care of that when picking offsets. A key may repeat if the section or
      // file differs: g_ProfPalette has the same taskbar key in both of its sections.
      if (table[j].target == table[i].target ||
          (table[j].file == table[i].file && SameName(table[j], table[i], PROF_BUILT_KEY) &&
           SameName(table[j], table[i], PROF_BUILT_SECTION))) {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

// A table that is written back gives each choice the value of its place:
// a choice is written as the word at the index of its value.
template <size_t N>
constexpr bool ChoicesInOrder(const tag_ProfItem (&table)[N]) {
  // Covers the value used as an index when writing: if the words had the values 1 and 0, the value
  // 1 would be written as the word at index 1, whose own value is 0, and the setting would come
  // back inverted at the next read. The other item types convert without such an index and are
  // skipped.
  for (const tag_ProfItem& item : table) {
    if (item.type != PROF_CHOICE) continue;
    for (DWORD i = 0; i < item.count; ++i) {
      if (item.values[i] != static_cast<LONG>(i)) return false;
    }
  }
  return true;
}

}  // namespace

// The table's name goes into the message through #table, since FirstBadRow's index isn't part of
// the text. The final semicolon is left to the line that uses the macro.
#define QUIB_CHECK_PROF_TABLE(table) \
  static_assert(FirstBadRow(table) < 0, #table ": a row is not sound or repeats a key or target")
// Adds the order test to the ordinary one, so a written table needs this single line. A table that
// starts being written back should move from the macro above to this one.
#define QUIB_CHECK_WRITTEN_PROF_TABLE(table) \
  QUIB_CHECK_PROF_TABLE(table);              \
  static_assert(ChoicesInOrder(table), #table ": a written choice is out of order")

// The choice between the two macros follows whether a table is saved again. The checks look at one
// table at a time; a key or variable used by two tables is not reported.
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfDatePalette);
QUIB_CHECK_PROF_TABLE(g_ProfTxExtData);
QUIB_CHECK_PROF_TABLE(g_ProfCustomReload);
QUIB_CHECK_PROF_TABLE(g_ProfDrmOption);
// Its choice words are in order and would pass the stricter check as well; the plain one is used
// because the table is only read.
QUIB_CHECK_PROF_TABLE(g_ProfCommonProfile);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfMenuStatus);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfDispDefIME);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfSoftkey);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfTpPalette);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfIncreWnd);
// Contains lists alone, so the order test has nothing to look at and passes. It would begin to
// matter once a choice row is added.
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfExplainWnd);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfBusyuWnd);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfYoureiWnd);
// Kept apart from g_ProfNavi, which is written back; moving the row there would make it part of
// what is saved.
QUIB_CHECK_PROF_TABLE(g_ProfNaviDelay);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfNavi);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfTegaki);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfCommentWnd);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfGuideWnd);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfCandWnd);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfPalette);
QUIB_CHECK_PROF_TABLE(g_ProfIdentity);
QUIB_CHECK_WRITTEN_PROF_TABLE(g_ProfVarAz);
// Could not pass the stricter check: the tooltip row lists 1 before 0, and the row for showing the
// palette with input off has a word with the value -1. Those choices must not be written by index.
QUIB_CHECK_PROF_TABLE(g_ProfMain);
QUIB_CHECK_PROF_TABLE(g_ProfOpenMode);
// Shares four variables with g_ProfCustomReload. That is accepted because repeated targets are
// looked for within one table only, and both tables fill them with the same keys.
QUIB_CHECK_PROF_TABLE(g_ProfStyleFile);
QUIB_CHECK_PROF_TABLE(g_ProfAutoAlpha);
QUIB_CHECK_PROF_TABLE(g_ProfSynDic);
QUIB_CHECK_PROF_TABLE(g_ProfLinkDic);
QUIB_CHECK_PROF_TABLE(g_ProfArData);
QUIB_CHECK_PROF_TABLE(g_ProfArUser);
// Its only row has both names built, so no name is read by the check; the row itself is still
// tested for its type and width.
QUIB_CHECK_PROF_TABLE(g_ProfSysDic);
// Every row has the built section, so the rows count as being in one section and their fixed keys
// must all differ.
QUIB_CHECK_PROF_TABLE(g_ProfDicSet);
// Has a choice whose values are 1, 2, 10, 4 and 12, so an index would not match the stored value.
// This table can be read but not written as it stands.
QUIB_CHECK_PROF_TABLE(g_ProfOption);
QUIB_CHECK_PROF_TABLE(g_ProfPltPattern);
QUIB_CHECK_PROF_TABLE(g_ProfPltPatternName);
QUIB_CHECK_PROF_TABLE(g_ProfStyle);
QUIB_CHECK_PROF_TABLE(g_ProfStyleName);
QUIB_CHECK_PROF_TABLE(g_ProfKeyboard);
// A single record and not an array, so the row check is called directly. Its key is also in
// g_ProfMain, which no check compares with it.
static_assert(ValidItem(g_ProfExKanalock), "the kana-lock record");

// Adds up the tables by hand, so a new table has to be entered here as well as in the checks
// above, or it is left uncounted. The single record g_ProfExKanalock is not part of the sum.
constexpr size_t kProfItemCount =
    std::size(g_ProfDatePalette) + std::size(g_ProfTxExtData) + std::size(g_ProfCustomReload) +
    std::size(g_ProfDrmOption) + std::size(g_ProfCommonProfile) + std::size(g_ProfMenuStatus) +
    std::size(g_ProfDispDefIME) + std::size(g_ProfSoftkey) + std::size(g_ProfTpPalette) +
    std::size(g_ProfIncreWnd) + std::size(g_ProfExplainWnd) + std::size(g_ProfBusyuWnd) +
    std::size(g_ProfYoureiWnd) + std::size(g_ProfNaviDelay) + std::size(g_ProfNavi) +
    std::size(g_ProfTegaki) + std::size(g_ProfCommentWnd) + std::size(g_ProfGuideWnd) +
    std::size(g_ProfCandWnd) + std::size(g_ProfPalette) + std::size(g_ProfIdentity) +
    std::size(g_ProfVarAz) + std::size(g_ProfMain) + std::size(g_ProfOpenMode) +
    std::size(g_ProfStyleFile) + std::size(g_ProfAutoAlpha) + std::size(g_ProfSynDic) +
    std::size(g_ProfLinkDic) + std::size(g_ProfArData) + std::size(g_ProfArUser) +
    std::size(g_ProfSysDic) + std::size(g_ProfDicSet) + std::size(g_ProfOption) +
    std::size(g_ProfPltPattern) + std::size(g_ProfPltPatternName) + std::size(g_ProfStyle) +
    std::size(g_ProfStyleName) + std::size(g_ProfKeyboard);
// Guards against a row lost or added by accident: g_ProfMain and g_ProfOption alone give 87 + 148
// = 235 of the 370. An intended change needs the table's declared length and this number changed
// together. The 38 is only part of the message and is not tested.
static_assert(kProfItemCount == 370, "the profile files carry 370 settings in 38 tables");

#undef QUIB_CHECK_PROF_TABLE
#undef QUIB_CHECK_WRITTEN_PROF_TABLE
