/*
 * Serves constant tables compiled into the library through calls shaped like the Windows resource
 * functions. QbFindResource looks the type string up in a short name list and answers the table's
 * own address, which then passes unchanged through load and lock, so unlock and free have nothing
 * to undo. The caller gets an untyped pointer and must know the layout: 30 four-byte entries for
 * the common key tops, 26 for each keyboard, 48 words for the accents. No state changes at run
 * time.
 */
#include "platform/mv_resource.h"

#include <cstring>

#include "platform/builtin_fkey.h"

namespace {

// One key of a key-top table: the key's character, its shifted character,
// its kana and its shifted kana, the kana in reading code.
struct KeyTop {
  // In this field and the others 0 appears where a table gives no character, as for shifted 0 on
  // the 106 keyboard, whereas 0xFF in all four marks an unused entry.
  unsigned char key;
  unsigned char shifted;
  unsigned char kana;
  unsigned char shiftedKana;
};
// The tables leave here as untyped addresses, so an entry must stay four consecutive bytes without
// padding.
static_assert(sizeof(KeyTop) == 4, "a key-top entry is four bytes");

// The reading-code byte of one half-width katakana written in UTF-8
// (U+FF61-U+FF9F, three bytes), so the tables below can show the kana.
constexpr unsigned char K(const char (&utf8)[4]) {
  // Joins the payload bits of the three bytes: 4 from the first, 6 from each of the others. For ｱ
  // (EF BD B1) that is 0xF000 + 0xF40 + 0x31 = 0xFF71.
  unsigned cp = (static_cast<unsigned char>(utf8[0]) & 0x0F) << 12 |
                (static_cast<unsigned char>(utf8[1]) & 0x3F) << 6 |
                (static_cast<unsigned char>(utf8[2]) & 0x3F);
  // Moves U+FF61-U+FF9F onto 0xA1-0xDF, so the result fits a byte; ｱ, 0xFF71, becomes 0xB1.
  return static_cast<unsigned char>(cp - 0xFEC0);
}

// Fills each keyboard table up to 26 entries. Entries left out of the initializer would become
// zeros, and zero also occurs inside real entries.
constexpr KeyTop kUnused = {0xFF, 0xFF, 0xFF, 0xFF};

// Keys common to all keyboards.
constexpr KeyTop kKeyTopCommon[30] = {
    {'a', 'A', K("ﾁ"), K("ﾁ")}, {'b', 'B', K("ｺ"), K("ｺ")}, {'c', 'C', K("ｿ"), K("ｿ")},
    {'d', 'D', K("ｼ"), K("ｼ")}, {'e', 'E', K("ｲ"), K("ｨ")}, {'f', 'F', K("ﾊ"), K("ﾊ")},
    {'g', 'G', K("ｷ"), K("ｷ")}, {'h', 'H', K("ｸ"), K("ｸ")}, {'i', 'I', K("ﾆ"), K("ﾆ")},
    {'j', 'J', K("ﾏ"), K("ﾏ")}, {'k', 'K', K("ﾉ"), K("ﾉ")}, {'l', 'L', K("ﾘ"), K("ﾘ")},
    {'m', 'M', K("ﾓ"), K("ﾓ")}, {'n', 'N', K("ﾐ"), K("ﾐ")}, {'o', 'O', K("ﾗ"), K("ﾗ")},
    {'p', 'P', K("ｾ"), K("ｾ")}, {'q', 'Q', K("ﾀ"), K("ﾀ")}, {'r', 'R', K("ｽ"), K("ｽ")},
    {'s', 'S', K("ﾄ"), K("ﾄ")}, {'t', 'T', K("ｶ"), K("ｶ")}, {'u', 'U', K("ﾅ"), K("ﾅ")},
    {'v', 'V', K("ﾋ"), K("ﾋ")}, {'w', 'W', K("ﾃ"), K("ﾃ")}, {'x', 'X', K("ｻ"), K("ｻ")},
    {'y', 'Y', K("ﾝ"), K("ﾝ")}, {'z', 'Z', K("ﾂ"), K("ｯ")}, {',', '<', K("ﾈ"), K("､")},
    {'.', '>', K("ﾙ"), K("｡")}, {'/', '?', K("ﾒ"), K("･")}, {' ', ' ', ' ', ' '},
};

// Digit and symbol keys of each keyboard, then unused entries.
constexpr KeyTop kKeyTop106[26] = {
    {'1', '!', K("ﾇ"), K("ﾇ")},  {'2', '"', K("ﾌ"), K("ﾌ")},  {'3', '#', K("ｱ"), K("ｧ")},
    {'4', '$', K("ｳ"), K("ｩ")},  {'5', '%', K("ｴ"), K("ｪ")},  {'6', '&', K("ｵ"), K("ｫ")},
    {'7', '\'', K("ﾔ"), K("ｬ")}, {'8', '(', K("ﾕ"), K("ｭ")},  {'9', ')', K("ﾖ"), K("ｮ")},
    {'0', 0, K("ﾜ"), K("ｦ")},    {'-', '=', K("ﾎ"), K("ﾎ")},  {'^', '~', K("ﾍ"), K("ﾍ")},
    {'\\', '|', K("ｰ"), K("ｰ")}, {'@', '`', K("ﾞ"), K("ﾞ")},  {'[', '{', K("ﾟ"), K("｢")},
    {']', '}', K("ﾑ"), K("｣")},  {';', '+', K("ﾚ"), K("ﾚ")},  {':', '*', K("ｹ"), K("ｹ")},
    {'\\', '_', K("ﾛ"), K("ﾛ")}, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,
};

// Differs from the 106 table in three keys: shifted ^ and shifted @ have their characters
// exchanged, and the last key has no unshifted character.
constexpr KeyTop kKeyTop98[26] = {
    {'1', '!', K("ﾇ"), K("ﾇ")},  {'2', '"', K("ﾌ"), K("ﾌ")},  {'3', '#', K("ｱ"), K("ｧ")},
    {'4', '$', K("ｳ"), K("ｩ")},  {'5', '%', K("ｴ"), K("ｪ")},  {'6', '&', K("ｵ"), K("ｫ")},
    {'7', '\'', K("ﾔ"), K("ｬ")}, {'8', '(', K("ﾕ"), K("ｭ")},  {'9', ')', K("ﾖ"), K("ｮ")},
    {'0', 0, K("ﾜ"), K("ｦ")},    {'-', '=', K("ﾎ"), K("ﾎ")},  {'^', '`', K("ﾍ"), K("ﾍ")},
    {'\\', '|', K("ｰ"), K("ｰ")}, {'@', '~', K("ﾞ"), K("ﾞ")},  {'[', '{', K("ﾟ"), K("｢")},
    {']', '}', K("ﾑ"), K("｣")},  {';', '+', K("ﾚ"), K("ﾚ")},  {':', '*', K("ｹ"), K("ｹ")},
    {0, '_', K("ﾛ"), K("ﾛ")},    kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,
};

// This layout uses 18 entries, so it needs eight fillers where the 106 table needs seven.
constexpr KeyTop kKeyTop101[26] = {
    {'1', '!', K("ﾇ"), K("ﾇ")},  {'2', '@', K("ﾌ"), K("ﾌ")},  {'3', '#', K("ｱ"), K("ｧ")},
    {'4', '$', K("ｳ"), K("ｩ")},  {'5', '%', K("ｴ"), K("ｪ")},  {'6', '^', K("ｵ"), K("ｫ")},
    {'7', '&', K("ﾔ"), K("ｬ")},  {'8', '*', K("ﾕ"), K("ｭ")},  {'9', '(', K("ﾖ"), K("ｮ")},
    {'0', ')', K("ﾜ"), K("ｦ")},  {'-', '_', K("ﾎ"), K("ｰ")},  {'=', '+', K("ﾍ"), K("ﾍ")},
    {'[', '{', K("ﾞ"), K("｢")},  {']', '}', K("ﾟ"), K("｣")},  {';', ':', K("ﾚ"), K("ﾚ")},
    {'\'', '"', K("ｹ"), K("ｹ")}, {'\\', '|', K("ﾑ"), K("ﾑ")}, {'`', '~', K("ﾛ"), K("ﾛ")},
    kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,
};

// The backslash stands on two keys with different kana, ｰ and ﾛ, so a character alone does not
// identify an entry.
constexpr KeyTop kKeyTopAX[26] = {
    {'1', '!', K("ﾇ"), K("ﾇ")},  {'2', '@', K("ﾌ"), K("ﾌ")},  {'3', '#', K("ｱ"), K("ｧ")},
    {'4', '$', K("ｳ"), K("ｩ")},  {'5', '%', K("ｴ"), K("ｪ")},  {'6', '^', K("ｵ"), K("ｫ")},
    {'7', '&', K("ﾔ"), K("ｬ")},  {'8', '*', K("ﾕ"), K("ｭ")},  {'9', '(', K("ﾖ"), K("ｮ")},
    {'0', ')', K("ﾜ"), K("ｦ")},  {'-', '_', K("ﾎ"), K("ﾎ")},  {'=', '+', K("ﾍ"), K("ﾍ")},
    {'\\', '|', K("ｰ"), K("ｰ")}, {'[', '{', K("ﾞ"), K("ﾞ")},  {']', '}', K("ﾟ"), K("｢")},
    {';', ':', K("ﾚ"), K("ﾚ")},  {'\'', '"', K("ｹ"), K("ｹ")}, {'`', '~', K("ﾑ"), K("｣")},
    {'\\', '|', K("ﾛ"), K("ﾛ")}, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,
};

// Twenty entries are used: one has kana but no characters, and the two after it have characters
// but no kana.
constexpr KeyTop kKeyTopJ3100[26] = {
    {'1', '!', K("ﾇ"), K("ﾇ")},  {'2', '@', K("ﾌ"), K("ﾌ")},  {'3', '#', K("ｱ"), K("ｧ")},
    {'4', '$', K("ｳ"), K("ｩ")},  {'5', '%', K("ｴ"), K("ｪ")},  {'6', '^', K("ｵ"), K("ｫ")},
    {'7', '&', K("ﾔ"), K("ｬ")},  {'8', '*', K("ﾕ"), K("ｭ")},  {'9', '(', K("ﾖ"), K("ｮ")},
    {'0', ')', K("ﾜ"), K("ｦ")},  {'-', '_', K("ﾎ"), K("ﾎ")},  {'=', '+', K("ﾍ"), K("ﾍ")},
    {'[', '{', K("ﾞ"), K("ﾞ")},  {']', '}', K("ﾟ"), K("｢")},  {';', ':', K("ﾚ"), K("ﾚ")},
    {'\'', '"', K("ｹ"), K("ｹ")}, {'\\', '\\', K("ﾑ"), K("｣")}, {0, 0, K("ﾛ"), K("ﾛ")},
    {'`', '~', 0, 0},            {'\\', '|', 0, 0},           kUnused, kUnused, kUnused, kUnused,
    kUnused, kUnused,
};

// The accent table: for each of the vowels A, I, U, E, O its capital with
// acute, grave, circumflex and diaeresis, then seven groups that half-width
// mode 1 takes as they stand.
const WORD kTuduri[48] = {
    u'Á',   u'À',   u'Â', u'Ä',  // A
    u'Í',   u'Ì',   u'Î', u'Ï',  // I
    u'Ú',   u'Ù',   u'Û', u'Ü',  // U
    u'É',   u'È',   u'Ê', u'Ë',  // E
    u'Ó',   u'Ò',   u'Ô', u'Ö',  // O
    0x80A2, 0x80A1, 0,    0,     //
    0x80BD, 0x80BC, 0,    0,     //
    0x80A6, 0x80A5, 0,    0,     //
    0x80B6, 0x80B5, 0,    0,     //
    0x80A9, 0x80A8, 0,    0,     //
    0x80AD, 0x80AC, 0,    0,     //
    0x80B2, 0x80B1, 0,    0,     //
};
// Twelve groups of four two-byte words. QbSizeofResource answers 0 for this table, so its size
// cannot be asked for at run time.
static_assert(sizeof kTuduri == 96, "the accent table is 48 words");

struct Block {
  const char* name;
  const void* data;
};

// Names must be unique, since the search stops at the first match. A block whose size is asked for
// also needs a case in QbSizeofResource.
const Block kBlocks[] = {
    {"FKEYASSIGNINDEX", quib_builtin::FKeyAssignIndex},
    {"FKEYASSIGNDATA", quib_builtin::FKeyAssignData},
    {"FKEYSTATETABLE", quib_builtin::FKeyStateTable},
    {"VFKEYASSIGNDATA", quib_builtin::VFKeyAssignData},
    {"TUDURI", kTuduri},
    {"KEYTOPCMNDAT", kKeyTopCommon},
    {"KEYTOP106DAT", kKeyTop106},
    {"KEYTOP98DAT", kKeyTop98},
    {"KEYTOP101DAT", kKeyTop101},
    {"KEYTOPAXDAT", kKeyTopAX},
    {"KEYTOPJ3100DAT", kKeyTopJ3100},
};

}  // namespace

void* QbFindResource(void*, const char*, const char* type) {
  if (!type) return nullptr;
  for (const Block& block : kBlocks) {
    // The cast only fits the handle type; the data stays constant and must not be written through
    // the pointer.
    if (strcmp(block.name, type) == 0) return const_cast<void*>(block.data);
  }
  return nullptr;
}

// A null from a failed find passes through here and through lock, so a caller may test just the
// final pointer.
void* QbLoadResource(void*, void* resource) { return resource; }
void* QbLockResource(void* resource) { return resource; }
void QbUnlockResource(void*) {}
void QbFreeResource(void*) {}

// Recognises a block by its start address, so a null or a pointer into the middle of a block
// answers 0.
DWORD QbSizeofResource(void*, void* resource) {
  if (resource && resource == quib_builtin::FKeyAssignData) return quib_builtin::kFKeyAssignDataSize;
  if (resource && resource == quib_builtin::VFKeyAssignData) {
    return quib_builtin::kVFKeyAssignDataSize;
  }
  return 0;
}
