/*
 * Turns an engine key code into the label a menu shows: modifier prefixes first, then the key's
 * own name. The keyboard type in the shared data picks one of eight name tables, which are built
 * together on first use, mostly by editing a common set. KeyText does the spelling for both the
 * UTF-16 and the 8-bit callers, which drop its partial text when it reports no name. The system
 * metrics are likewise read once and kept.
 */
#include "shell/menu_keys.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/dual_string.h"
#include "platform/core/shared_data.h"
#include "platform/win_api.h"
#include "shell/ui_services.h"
#include "common/fkey_assign.h"

namespace {

// Bits of a key code. With kSpecial set, the key is looked up in a name table; otherwise the low
// byte goes to OrdinaryName. Either Ctrl bit writes the Ctrl prefix. In table 0, 0x1403 is 0x1000
// + 0x400 + 3 and reads "Shift+Ctrl+C".
constexpr WORD kSpecial = 0x100;
constexpr WORD kShift = 0x400;
constexpr WORD kCtrl = 0x1000;
constexpr WORD kCtrl2 = 0x2000;
constexpr WORD kCtrlConvert = 0x1160;

using Names = std::map<WORD, std::u16string>;

void Erase(Names& names, WORD first, WORD last) {
  for (WORD c = first; c <= last; ++c) names.erase(c);
}

// Names the codes first to last, both included, with the prefix and a running number from `from`.
// For 0x121 to 0x134 starting at 1 that is 1 to 20; 0x12A gives 10, written as two digits. Names
// already present are replaced, and numbers must stay below 100.
void FunctionKeys(Names& names, const std::u16string& prefix, WORD first, WORD last, int from) {
  for (WORD c = first; c <= last; ++c) {
    const int number = c - first + from;
    std::u16string digits;
    if (number >= 10) digits += static_cast<char16_t>(u'0' + number / 10);
    digits += static_cast<char16_t>(u'0' + number % 10);
    names[c] = prefix + digits;
  }
}

void Arrows(Names& names) {
  names[0x165] = u"↑";
  names[0x166] = u"←";
  names[0x167] = u"→";
  names[0x168] = u"↓";
}

Names CommonNames() {
  Names n{{0x108, u"BackSpace"}, {0x109, u"Tab"},      {0x10D, u"Enter"},      {0x11B, u"Esc"},
          {0x150, u"ひらがな"},  {0x151, u"カタカナ"}, {0x152, u"英数"},       {0x153, u"半角／全角"},
          {0x154, u"ローマ字"},  {0x160, u"変換"},     {0x161, u"PageDown"},   {0x162, u"PageUp"},
          {0x163, u"Insert"},    {0x164, u"Delete"},   {0x169, u"Home"},       {0x16A, u"End"},
          {0x16B, u"無変換"},    {0x16C, u"漢字"}};
  Arrows(n);
  FunctionKeys(n, u"F", 0x121, 0x134, 1);
  return n;
}

// The older desktop kind's labels (shared by tables 1 and 3).
void OlderFunctionKeys(Names& n) {
  // Ten keys are numbered 1 to 10, then the next five start again at 1 with the other prefix. The
  // codes 0x130 to 0x134 stay without a name in these tables.
  FunctionKeys(n, u"f･", 0x121, 0x12A, 1);
  FunctionKeys(n, u"vf･", 0x12B, 0x12F, 1);
}

// Most tables edit the common names, so a key they do not mention keeps its common label. Tables 1
// and 3 assign a whole new map instead, which is why their arrows and function keys are added
// after the assignment.
Names TableNames(int table) {
  Names n = CommonNames();
  switch (table) {
    case 7:
      Erase(n, 0x150, 0x154);
      break;
    case 6:
    case 4:
      Erase(n, 0x150, 0x154);
      n.erase(0x160);
      n.erase(0x16B);
      if (table == 6) {
        n[0x161] = u"PgDn";
        n[0x162] = u"PgUp";
        n[0x163] = u"Ins";
        n[0x164] = u"Del";
      }
      break;
    case 5:
      n.erase(0x154);
      n[0x108] = u"後退";
      n[0x161] = u"次ページ";
      n[0x162] = u"前ページ";
      n[0x163] = u"挿入";
      n[0x164] = u"削除";
      break;
    case 2:
      n.erase(0x154);
      n[0x108] = u"後退";
      n[0x109] = u"TAB";
      n[0x10D] = u"リターン";
      n[0x11B] = u"ESC";
      FunctionKeys(n, u"PF", 0x121, 0x134, 1);
      n[0x161] = u"次行";
      n[0x162] = u"前行";
      n[0x163] = u"挿入";
      n[0x164] = u"削除";
      n[0x169] = u"HOME";
      n[0x16A] = u"END";
      break;
    case 1:
      n = {{0x108, u"BS"},     {0x109, u"TAB"},      {0x10D, u"リターン"}, {0x11B, u"ESC"},
           {0x160, u"XFER"},   {0x161, u"ROLLUP"},   {0x162, u"ROLLDOWN"}, {0x163, u"INS"},
           {0x164, u"DEL"},    {0x169, u"HOMECLR"},  {0x16A, u"HELP"},     {0x16B, u"NFER"}};
      Arrows(n);
      OlderFunctionKeys(n);
      break;
    case 3:
      n = {{0x108, u"前削除"}, {0x109, u"タブ"},     {0x10D, u"改行"},     {0x11B, u"取消"},
           {0x160, u"変換"},   {0x161, u"次頁"},     {0x162, u"前頁"},     {0x163, u"挿入"},
           {0x164, u"削除"},   {0x169, u"行頭"},     {0x16A, u"行末"},     {0x16B, u"無変換"},
           {0x150, u"かな"},   {0x151, u"カタカナ"}, {0x152, u"英数"},     {0x153, u"全角／半角"}};
      Arrows(n);
      OlderFunctionKeys(n);
      break;
    default:
      break;
  }
  return n;
}

// The tables are filled on the first call and shared from then on. A number outside 0 to 7 falls
// back to the common table.
const Names& NamesOf(int table) {
  static const Names tables[8] = {TableNames(0), TableNames(1), TableNames(2), TableNames(3),
                                  TableNames(4), TableNames(5), TableNames(6), TableNames(7)};
  return tables[table >= 0 && table < 8 ? table : 0];
}

std::u16string OrdinaryName(int table, BYTE key) {
  if (key == 0) return u"@";
  // Codes 1 to 26 are the letters: 3 gives 'A' + 3 - 1, which is "C". Digits stand for themselves
  // as 0x30 to 0x39. A code with no case here gives an empty string, not a failure.
  if (key >= 1 && key <= 26) return std::u16string(1, static_cast<char16_t>(u'A' + key - 1));
  switch (key) {
    case 27: return u"[";
    case 28: return u"\\";
    case 29: return u"]";
    case 30: return u"^";
    case 31: return u"-";
    case 32: return table == 3 ? u"スペース" : u"Space";
    default: break;
  }
  if (key >= 0x30 && key <= 0x39) return std::u16string(1, static_cast<char16_t>(key));
  return u"";
}

}  // namespace

int KeyNameTable(int type) {
  switch (type) {
    case 0: return 4;
    case 1: return 7;
    case 3:
    case 4: return 5;
    case 13:
    case 14:
    case 15: return 6;
    case 1280:
    case 1281: return 2;
    case 3329:
    case 3332:
    case -2: return 1;
    case 3335: return 3;
    default: return 0;
  }
}

// Without shared data the type counts as 0, which selects table 4 and not the common table 0.
int getKeyboardTypeTop() { return KeyNameTable(lpShared != nullptr ? lpShared->nKeyboardType : 0); }

namespace {

// The name of a key code; false when there is none (an unknown special key
// leaves no text at all).
bool KeyText(int table, WORD code, std::u16string* name) {
  // Only this exact code is refused. With Shift added it is 0x1560, which passes and reads
  // "SHIFT+CTRL+XFER" in table 1.
  if ((table == 1 || table == 3) && code == kCtrlConvert) return false;
  const bool upper = table == 1 || table == 2;
  const std::u16string shift = table == 3 ? u"シフト+" : upper ? u"SHIFT+" : u"Shift+";
  const std::u16string ctrl = table == 3 ? u"制御+" : upper ? u"CTRL+" : u"Ctrl+";
  if (code & kShift) *name += shift;
  if (code & kCtrl) *name += ctrl;
  if (code & kCtrl2) *name += ctrl;
  if (code & kSpecial) {
    const Names& names = NamesOf(table);
    // The mask drops the modifiers but keeps the 0x100 bit, since the tables are keyed with it:
    // 0x1560 becomes 0x160.
    const auto found = names.find(static_cast<WORD>(code & 0x1FF));
    if (found == names.end()) return false;
    *name += found->second;
  } else {
    *name += OrdinaryName(table, static_cast<BYTE>(code & 0xFF));
  }
  return true;
}

}  // namespace

void KeyCodeName(int table, WORD code, char* text) {
  if (text == nullptr || code == FKEY_KEY_NONE) return;
  text[0] = 0;
  std::u16string name;
  if (!KeyText(table, code, &name)) return;
  const std::string bytes = CDualString(name).GetStringA();
  // At most 63 bytes are copied, leaving room for the terminator. The cut counts bytes, not
  // characters.
  const size_t n = bytes.size() < kKeyNameBytes - 1 ? bytes.size() : kKeyNameBytes - 1;
  std::memcpy(text, bytes.data(), n);
  text[n] = 0;
}

std::u16string KeyCodeNameW(WORD code) {
  std::u16string name;
  if (code == FKEY_KEY_NONE || !KeyText(getKeyboardTypeTop(), code, &name)) return std::u16string();
  return name;
}

int keycodeToString(WORD code, char* text) {
  KeyCodeName(getKeyboardTypeTop(), code, text);
  return 1;
}

NONCLIENTMETRICSA* GetSysInfos() {
  static NONCLIENTMETRICSA metrics;
  static bool read = false;
  static std::once_flag once;
  std::call_once(once, [] {
    // The structure size must be set before the call, which relies on it. A failed read is not
    // tried again, and changes made to the system metrics later are not picked up.
    metrics.cbSize = sizeof metrics;
    read = SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
  });
  return read ? &metrics : nullptr;
}

HBITMAP GetFuncButtonBMP(int function, int large) {
  return GetFuncButtonBitmap(static_cast<UINT>(function), large);
}
