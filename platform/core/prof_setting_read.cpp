// Reading the profile in effect into the per-profile block.
#include <strings.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "common/fkey_assign.h"
#include "common/roma_kana_info.h"
#include "common/text_units.h"
#include "platform/core/custom_data.h"
#include "platform/core/key_table.h"
#include "platform/core/local_folder_path.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_mem.h"
#include "platform/core/system_query.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"
#include "common/dic_request.h"

using namespace prof_setting;

// DecodeKeyAndRomaji copies a whole decoded table to kRomaji, so the structure must end where the
// colours begin: 53848 - 44656 = 9192 bytes. A larger one would overwrite the colour table.
static_assert(sizeof(tag_RomaKanaInfo) == kColours - kRomaji, "the romaji table fills its area");
// The same bound for the key rows: 44652 - 36652 = 8000 bytes, directly followed by the romaji
// flag.
static_assert(sizeof(FKEYASSIGNDATA) * FKEY_ASSIGN_MAX == kRomajiFlag - kFkeyAssign,
              "the key assignments fill their area");

namespace {

// The user interface's colour reflection: set when the interface starts,
// called while the settings are read, possibly on another thread.
std::atomic<void (*)()> g_sysPaletteReflector{nullptr};

// Used as a whole, and only when the profile leaves the button count at -1. The number of entries
// must match the 15 that ReadProfileSetting stores as the count.
constexpr int kButtonDefaults[15] = {256, 157, 34,  180, 188, 182, 229, 178,
                                     65,  179, 156, 230, 164, 176, 105};
constexpr char kCandidateKeys[] = "ZASDFGHJKL";
constexpr int kCandidateKeyCount = 10;
constexpr int kSysDicCount = 10;
constexpr int kStyleCount = 30;
constexpr int kPatternCount = 10;
constexpr int kZorvetCount = 10;
constexpr int kAbbrevCount = 30;
constexpr int kLinkCount = 10;
constexpr int kSynCount = 10;
constexpr int kAlphaCount = 50;
constexpr int kDisabledConvWords = 9;
constexpr int kFormerKanaWords = 5;
const char kZorvetKey[] = "Software\\Morvane\\Zorvet";

struct ExpressionMode {
  const char* text;
  WORD code;
};
// The codes have gaps (no 2, and a jump to 256), so the code has to be looked up and cannot be
// taken from the position in the list.
constexpr ExpressionMode kExpressionModes[] = {
    {"一般", 0}, {"話し言葉", 1}, {"関西", 3}, {"九州", 4},   {"中四国", 5},
    {"中部", 6}, {"関東", 7},     {"東北", 8}, {"文語", 256},
};

// A profile may also say -1 (detect it) or -2 (another kind).
bool IsKnownKeyboard(INT type) { return type == -1 || type == -2 || IsKnownKeyboardType(type); }

// Offsets are in bytes, so element i of a list of INT values is reached with 4 * i added to the
// list's offset.
INT ProfInt(size_t offset) { return SharedField<INT>(Prof, offset); }
void SetProfInt(size_t offset, INT value) { SetSharedField<INT>(Prof, offset, value); }

// Several slots of the template receive a byte position in the per-profile block instead of a
// pointer, which stays meaningful wherever the block is mapped.
void SetOpDword(size_t offset, DWORD value) { SetSharedField<DWORD>(OP, offset, value); }

// The candidate-selection keys must be ten different letters or codes of
// 65..255; anything else gives the home row.
void CheckCandidateKeys() {
  // One bad key rejects the whole list: a key outside 65..255 or a value that occurs twice, such
  // as 90 at places 0 and 2, ends both loops and all ten defaults are written.
  bool sound = true;
  for (int i = 0; i < kCandidateKeyCount && sound; ++i) {
    const INT key = ProfInt(PROF_CAND_KEY_VALUES + 4 * i);
    if (key < 65 || key > 255) sound = false;
    for (int j = i + 1; j < kCandidateKeyCount && sound; ++j) {
      if (ProfInt(PROF_CAND_KEY_VALUES + 4 * j) == key) sound = false;
    }
  }
  if (sound) return;
  for (int i = 0; i < kCandidateKeyCount; ++i) {
    SetProfInt(PROF_CAND_KEY_VALUES + 4 * i, kCandidateKeys[i]);
  }
}

// A text the profile gave into its field of Prof.
void TextToProf(char** text, size_t offset, size_t size) {
  // Without a text the field of Prof is left as it is; CopyText is not called to empty it.
  if (*text) CopyText(Prof + offset, size, *text);
  FreeProfText(text);
}

// Finds the style in effect by name: each numbered key is built and read into the staging texts
// (name, folder kind, file) until a name equals lpszStyleName. Both block fields are cleared
// first, so no match leaves them empty. A match without a file gives a name but no path.
// ReadStyleFile later depends on the path.
void ReadStyle() {
  BYTE* block = SharedBytes();
  ReadTable(g_ProfStyleName);
  std::memset(block + kStyleName, 0, kStyleNameSize);
  std::memset(block + kStylePath, 0, PROFILE_PATH_SIZE);
  for (int i = 1; i <= kStyleCount; ++i) {
    BuiltName(g_szProfBuiltKey, "スタイル", i, false);
    ReadTable(g_ProfStyle);
    const char* name = StyleNameAndPath[0];
    const bool found = name && lpszStyleName && std::strcmp(name, lpszStyleName) == 0;
    if (found) {
      CopyText(block + kStyleName, kStyleNameSize, name);
      if (StyleNameAndPath[2]) {
        PathOfEntry(reinterpret_cast<char*>(block + kStylePath), StyleNameAndPath[1],
                    StyleNameAndPath[2]);
      }
    }
    // The texts are freed on every pass, also the matching one, before the loop is left. The
    // result is therefore kept in found, since name must not be used after this point.
    FreeProfTexts(StyleNameAndPath, 3);
    if (found) break;
  }
  FreeProfText(&lpszStyleName);
}

// Works like ReadStyle, with five texts for each pattern: the name, then folder kind and file of
// the first image, then the same pair for the second.
void ReadPalettePattern() {
  BYTE* block = SharedBytes();
  ReadTable(g_ProfPltPatternName);
  char* first = reinterpret_cast<char*>(block + kImage1);
  char* second = reinterpret_cast<char*>(block + kImage2);
  first[0] = 0;
  second[0] = 0;
  for (int i = 1; i <= kPatternCount; ++i) {
    BuiltName(g_szProfBuiltKey, "画像", i, false);
    ReadTable(g_ProfPltPattern);
    const bool found =
        PltPattern[0] && lpszPltPatternName && std::strcmp(PltPattern[0], lpszPltPatternName) == 0;
    if (found) {
      PathOfEntry(first, PltPattern[1], PltPattern[2]);
      if (PltPattern[4]) {
        PathOfEntry(second, PltPattern[3], PltPattern[4]);
      } else {
        // A pattern with a single image uses it for both places, so the second path is empty only
        // if the first is.
        PathOfEntry(second, PltPattern[1], PltPattern[2]);
      }
    }
    FreeProfTexts(PltPattern, 5);
    if (found) break;
  }
  FreeProfText(&lpszPltPatternName);
}

// At most units - 1 characters of a wide text and a 0 into the block.
void WideToBlock(size_t offset, const WCHAR* text, size_t units) {
  BYTE* block = SharedBytes();
  // The limit keeps one unit for the final 0. The index mark has 8 units, so 7 characters fit and
  // the field ends at 4000 + 16 = 4016, where the first symbol list starts.
  const size_t n = text ? quibtext::UnitLength(text, units - 1) : 0;
  if (n) std::memcpy(block + offset, text, n * sizeof(WCHAR));
  SetSharedField<WCHAR>(block, offset + n * sizeof(WCHAR), 0);
}

// Splits one text of up to two characters into two separately terminated strings of 4 bytes each.
// For "AB", A goes to 3992 with its 0 at 3994, and B to 3996 with its 0 at 3998. A text of one
// character leaves the second string empty.
void ReadCommentMarks() {
  BYTE* block = SharedBytes();
  if (lpszKouseiCommentStr) {
    const size_t n = quibtext::UnitLength(lpszKouseiCommentStr, 2);
    SetSharedField<WCHAR>(block, kCmntMark1, n > 0 ? lpszKouseiCommentStr[0] : 0);
    SetSharedField<WCHAR>(block, kCmntMark1 + 2, 0);
    SetSharedField<WCHAR>(block, kCmntMark2, n > 1 ? lpszKouseiCommentStr[1] : 0);
    SetSharedField<WCHAR>(block, kCmntMark2 + 2, 0);
    SetOpDword(OP_CMNT_MARK, kCmntMark1);
    SetOpDword(OP_CMNT_MARK2, kCmntMark2);
  }
  // The index mark and the three symbol lists: a text read goes to its
  // place in the block, and the template names that place.
  const struct {
    WCHAR* text;
    size_t place;
    size_t units;
    size_t slot;
  } texts[] = {
      {lpszKouseiCommentIndxMark, kCmntIndexMark, kCmntIndexMarkUnits, OP_CMNT_INDEX_MARK},
      {lpszHankakuSitei, kKigoHalf, kKigoUnits, OP_KIGO0},
      {lpszZenkakuSitei, kKigoFull, kKigoUnits, OP_KIGO1},
      {lpszGakushuSitei, kKigoLearn, kKigoUnits, OP_KIGO2},
  };
  for (const auto& t : texts) {
    // A text that was not read leaves both the block field and the template slot alone, so the
    // slot never gets the position of a field that was not written in this pass.
    if (!t.text) continue;
    WideToBlock(t.place, t.text, t.units);
    SetOpDword(t.slot, static_cast<DWORD>(t.place));
  }
  FreeProfText(&lpszKouseiCommentStr);
  FreeProfText(&lpszKouseiCommentIndxMark);
  FreeProfText(&lpszHankakuSitei);
  FreeProfText(&lpszZenkakuSitei);
  FreeProfText(&lpszGakushuSitei);
}

void ReadExpressionMode() {
  // A missing text and one that is not in the list both end as 0, the same code as the first
  // entry.
  WORD code = 0;
  if (g_lpszExpressionMode) {
    for (const ExpressionMode& mode : kExpressionModes) {
      if (std::strcmp(g_lpszExpressionMode, mode.text) == 0) {
        code = mode.code;
        break;
      }
    }
  }
  SetSharedField<WORD>(OP, OP_EXPRESSION_MODE, code);
  FreeProfText(&g_lpszExpressionMode);
}

// The two word lists are stored in the block and the template only receives their positions. They
// adjoin: nine words from 86156 end at 86174, and five more end at 86184, where the association
// dictionaries begin. A longer list would overwrite its neighbour.
void ReadOptionLists() {
  BYTE* block = SharedBytes();
  SetOpDword(OP_EXPRESSION_DISABLED, kDisabledConv);
  for (int i = 0; i < kDisabledConvWords; ++i) {
    SetSharedField<WORD>(block, kDisabledConv + 2 * i, static_cast<WORD>(g_nDisableConvType[i]));
  }
  SetOpDword(OP_FORMER_KANA_KEYS, kFormerKana);
  for (int i = 0; i < kFormerKanaWords; ++i) {
    SetSharedField<WORD>(block, kFormerKana + 2 * i, static_cast<WORD>(g_nFormerKanaCode[i]));
  }
  // The order here is the order in the block; the five values fill 55024 up to 55044.
  const DWORD spell[5] = {g_dwSpellIgnore, g_dwSpellHead, g_dwSpellKind, g_dwSpellDic,
                          g_dwSpellGaku};
  for (int i = 0; i < 5; ++i) SetSharedField<DWORD>(block, kSpellOptions + 4 * i, spell[i]);
}

// The dictionary sets; answers whether any set names a system dictionary.
bool ReadDictionarySets() {
  // True as soon as one set names a system dictionary file, even if that dictionary is switched
  // off. ReadProfileSetting uses the answer to decide whether a default dictionary is needed.
  bool anySystem = false;
  for (int set = 0; set < kDicSetCount; ++set) {
    tag_SharedDicSet& record = lpShared->DicSet[set];
    // The section name must be built before any table of this set is read, and the key name before
    // each dictionary. The tenth set and the tenth dictionary are both written with "０".
    BuiltName(g_szProfBuiltSection, "辞書セット", set + 1, true);
    ReadTable(g_ProfDicSet);
    char* entries[kSysDicCount][3] = {};
    for (int i = 0; i < kSysDicCount; ++i) {
      BuiltName(g_szProfBuiltKey, "システム辞書", i + 1, true);
      ReadTable(g_ProfSysDic);
      for (int t = 0; t < 3; ++t) {
        // There is only one set of staging texts for all ten dictionaries. Taking the pointer and
        // clearing the staging variable moves ownership to entries, which is freed at the end of
        // the set, and keeps the next read away from these texts.
        entries[i][t] = SysDicTmp[t];
        SysDicTmp[t] = nullptr;
      }
    }
    for (int i = 0; i < kSysDicCount; ++i) {
      record.szSysDic[i][0] = 0;
      SetSharedField<DWORD>(record.Switch, 4 * i, 0);
    }
    record.szUserDic[0] = 0;
    if (lpwszDicSetTitle) {
      // Up to 80 units are copied and the 0 follows them, so the title field needs room for 81.
      const size_t n = quibtext::UnitLength(lpwszDicSetTitle, 80);
      std::memcpy(record.wzTitle, lpwszDicSetTitle, n * sizeof(WCHAR));
      record.wzTitle[n] = 0;
    }
    if (UserDicTmp[1]) PathOfEntry(record.szUserDic, UserDicTmp[0], UserDicTmp[1]);
    for (int i = 0; i < kSysDicCount; ++i) {
      // The file name decides: without it the path stays empty and the switch stays 0, whatever
      // the switch text says.
      if (!entries[i][2]) continue;
      PathOfEntry(record.szSysDic[i], entries[i][1], entries[i][2]);
      const bool on = entries[i][0] && strcasecmp(entries[i][0], "ON") == 0;
      SetSharedField<DWORD>(record.Switch, 4 * i, on ? 1 : 0);
      anySystem = true;
    }
    // The order of these bytes is the layout of bLearn; a value moved here changes place for each
    // reader of the block.
    const BYTE learning[10] = {uDicGakuMode,  uEijiRegType,   uKyokiGakMode, uJappKugiri,
                               uJappNormFuku, uJappMitouroku, uJappEijiAto,  uJappKataAto,
                               uJappHiraAto,  uJappEijiFuku};
    std::memcpy(record.bLearn, learning, sizeof learning);
    record.Reserved3072[2] = uBackGround;
    FreeProfText(&lpwszDicSetTitle);
    FreeProfTexts(UserDicTmp, 2);
    for (auto& entry : entries) FreeProfTexts(entry, 3);
  }
  return anySystem;
}

void ReadSiblingComponents() {
  // Subkeys run from "01" to "10" and keep their place: component 03 goes to index 2 even if 01
  // and 02 are absent.
  for (int n = 1; n <= kZorvetCount; ++n) {
    char path[64];
    std::snprintf(path, sizeof path, "%s\\%02d", kZorvetKey, n);
    char name[SHARED_ZORVET_NAME_SIZE] = {};
    char id[SHARED_ZORVET_ID_SIZE] = {};
    DWORD exec = 0;
    bool complete = false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key, nullptr, nullptr, nullptr) ==
        ERROR_SUCCESS) {
      DWORD type = 0;
      // The buffers start zeroed and one byte less than their size is offered, so the text stays
      // terminated even if the stored value has no final 0.
      DWORD size = sizeof name - 1;
      const bool hasName =
          RegQueryValueExA(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(name), &size,
                           nullptr, nullptr) == ERROR_SUCCESS &&
          type == REG_SZ && name[0] != 0;
      // The identifier's field holds 40 bytes; it stays terminated.
      size = sizeof id - 1;
      const bool hasId = RegQueryValueExA(key, "ID", nullptr, &type, reinterpret_cast<BYTE*>(id),
                                          &size, nullptr, nullptr) == ERROR_SUCCESS &&
                         type == REG_SZ && id[0] != 0;
      size = sizeof exec;
      const bool hasExec = RegQueryValueExA(key, "ExecWithoutCompstr", nullptr, &type,
                                            reinterpret_cast<BYTE*>(&exec), &size, nullptr,
                                            nullptr) == ERROR_SUCCESS &&
                           type == REG_DWORD && size == sizeof exec;
      // A component counts only with a non-empty name, a non-empty identifier and a DWORD flag. If
      // one is missing or has another type, the name, identifier and flag of this place are all
      // cleared, which also removes what an earlier reading left.
      complete = hasName && hasId && hasExec;
      RegCloseKey(key, nullptr, nullptr);
    }
    char* nameField = lpShared->szZorvetName[n - 1];
    char* idField = lpShared->szZorvetId[n - 1];
    if (complete) {
      CopyText(reinterpret_cast<BYTE*>(nameField), SHARED_ZORVET_NAME_SIZE, name);
      CopyText(reinterpret_cast<BYTE*>(idField), SHARED_ZORVET_ID_SIZE, id);
    } else {
      nameField[0] = 0;
      idField[0] = 0;
    }
    OP[OP_ZORVET_FLAGS + n - 1] = complete && exec != 0 ? 1 : 0;
  }
}

// Reads the text as hexadecimal without needing a prefix: "1F" gives 31. A missing text or one
// without hexadecimal digits gives 0.
DWORD Hex(const char* text) {
  return text ? static_cast<DWORD>(std::strtoul(text, nullptr, 16)) : 0;
}

// The user file always gets a path, with a default name if the profile has none; the thirty system
// files may stay empty. Their paths take 30 * 260 = 7800 bytes, from 55312 up to the switches at
// 63112.
void ReadAbbreviationData() {
  BYTE* block = SharedBytes();
  ReadTable(g_ProfArUser);
  char* user = reinterpret_cast<char*>(block + kAbbrevUser);
  if (ArUserData[1]) {
    PathOfEntry(user, ArUserData[0], ArUserData[1]);
  } else {
    PathOfEntry(user, "1", "QUIBAU.DAR");
  }
  FreeProfTexts(ArUserData, 2);
  for (int i = 0; i < kAbbrevCount; ++i) {
    BuiltName(g_szProfBuiltKey, "システムデータ", i + 1, false);
    ReadTable(g_ProfArData);
    char* path = reinterpret_cast<char*>(block + kAbbrevSystem + PROFILE_PATH_SIZE * i);
    path[0] = 0;
    if (ArDataTmp[2]) PathOfEntry(path, ArDataTmp[1], ArDataTmp[2]);
    const bool on = ArDataTmp[0] && std::strcmp(ArDataTmp[0], "ON") == 0;
    // The switch is stored independently of the path, so a reader can meet a 1 beside an empty
    // path.
    SetSharedField<DWORD>(block, kAbbrevSwitch + 4 * i, on ? 1 : 0);
    FreeProfTexts(ArDataTmp, 3);
  }
}

void ReadLinkedDictionaries() {
  BYTE* block = SharedBytes();
  for (int i = 0; i < kLinkCount; ++i) {
    BuiltName(g_szProfBuiltKey, "辞書", i + 1, true);
    ReadTable(g_ProfLinkDic);
    char* path = reinterpret_cast<char*>(block + kLinkDic + PROFILE_PATH_SIZE * i);
    path[0] = 0;
    if (LinkDicTmp[1]) PathOfEntry(path, LinkDicTmp[0], LinkDicTmp[1]);
    // The value is stored even when the entry names no file; an empty path is what marks the place
    // as unused.
    SetSharedField<DWORD>(block, kLinkValue + 4 * i, Hex(LinkDicTmp[2]));
    FreeProfTexts(LinkDicTmp, 3);
  }
}

void ReadReferenceOptions() {
  BYTE* block = SharedBytes();
  ReadTable(g_ProfDrmOption);
  SetSharedField<INT>(block, kRefSearch, DrmOptionStatus.bSearch);
  SetSharedField<INT>(block, kRefTargets, DrmOptionStatus.dwTargets);
  SetSharedField<INT>(block, kRefEnglish, DrmOptionStatus.dwEngFlags);
  SetSharedField<INT>(block, kRefForcedPos, DrmOptionStatus.bForcedPos);
  SetSharedField<WORD>(block, kRefPlayback, static_cast<WORD>(DrmOptionStatus.dwPlayback));
}

void ReadAssociationDictionaries() {
  BYTE* block = SharedBytes();
  for (int i = 0; i < kSynCount; ++i) {
    BuiltName(g_szProfBuiltKey, "辞書", i + 1, true);
    ReadTable(g_ProfSynDic);
    char* path = reinterpret_cast<char*>(block + kSynDic + PROFILE_PATH_SIZE * i);
    path[0] = 0;
    SetSharedField<DWORD>(block, kSynSwitch + 4 * i, 0);
    // Both the folder kind and the file are required here, and the switch is set only together
    // with a path. Otherwise the entry stays empty and off.
    if (SynDataTmp[1] && SynDataTmp[2]) {
      const bool on = SynDataTmp[0] && std::strcmp(SynDataTmp[0], "ON") == 0;
      SetSharedField<DWORD>(block, kSynSwitch + 4 * i, on ? 1 : 0);
      PathOfEntry(path, SynDataTmp[1], SynDataTmp[2]);
    }
    FreeProfTexts(SynDataTmp, 3);
  }
}

void ReadAlphabetEntries() {
  BYTE* block = SharedBytes();
  for (int i = 0; i < kAlphaCount; ++i) {
    BuiltName(g_szProfBuiltKey, "英字文字列", i + 1, false);
    ReadTable(g_ProfAutoAlpha);
    SetSharedField<DWORD>(block, kAlphaFirst + 4 * i, 0);
    SetSharedField<DWORD>(block, kAlphaSecond + 4 * i, 0);
    BYTE* text = block + kAlphaText + kAlphaTextSize * i;
    std::memset(text, 0, kAlphaTextSize);
    // An entry is taken only with all three texts; a partial one stays all zero. The text field
    // has 33 bytes, so 32 bytes of text fit, and the second entry starts at 89240 + 33 = 89273.
    if (AAlphaEntTmp[0] && AAlphaEntTmp[1] && AAlphaEntTmp[2]) {
      SetSharedField<DWORD>(block, kAlphaFirst + 4 * i, Hex(AAlphaEntTmp[0]));
      SetSharedField<DWORD>(block, kAlphaSecond + 4 * i, Hex(AAlphaEntTmp[1]));
      CopyText(text, kAlphaTextSize, AAlphaEntTmp[2]);
    }
    FreeProfTexts(AAlphaEntTmp, 3);
  }
}

// The style file's identity: "QUIBSTYLE" and version 12.00.
bool StyleIsValid() {
  // The identity is compared over its first nine characters only, so a longer one with this
  // beginning passes; the version must match exactly.
  return lpszStyleFileIDCode && std::strncmp(lpszStyleFileIDCode, "QUIBSTYLE", 9) == 0 &&
         lpszStyleFileVersion && std::strcmp(lpszStyleFileVersion, "12.00") == 0;
}

// The function-key and romaji customisation of a valid style file.
void DecodeKeyAndRomaji(bool valid) {
  // Each table is decoded into a temporary buffer and copied to the block only on success, with
  // its flag set last. A failed decoding or allocation leaves flag 0, so readers must check the
  // flag: the area behind it may still hold older rows.
  BYTE* block = SharedBytes();
  SetSharedField<DWORD>(block, kFkeyFlag, 0);
  if (valid && lpszFuncKeyCustomData) {
    FKEYINDEX index[FKEY_INDEX_COUNT];
    std::unique_ptr<FKEYASSIGNDATA[]> rows(new (std::nothrow) FKEYASSIGNDATA[FKEY_ASSIGN_MAX]);
    if (rows && DecodeFucKeyCustomData(lpszFuncKeyCustomData, index, rows.get()) > 0) {
      std::memcpy(block + kFkeyIndex, index, sizeof index);
      std::memcpy(block + kFkeyAssign, rows.get(), sizeof(FKEYASSIGNDATA) * FKEY_ASSIGN_MAX);
      SetSharedField<DWORD>(block, kFkeyFlag, 1);
    }
  }
  SetSharedField<DWORD>(block, kRomajiFlag, 0);
  if (valid && lpszRomajiCustomData) {
    std::unique_ptr<tag_RomaKanaInfo> table(new (std::nothrow) tag_RomaKanaInfo());
    if (table && DecodeRomajiCustomData(lpszRomajiCustomData, table.get()) > 0) {
      std::memcpy(block + kRomaji, table.get(), sizeof *table);
      SetSharedField<DWORD>(block, kRomajiFlag, 1);
    }
  }
  if (valid) {
    // The adjusted value goes into the block only and Prof keeps the profile's own. With an
    // invalid style file the block's value is not changed here.
    const INT kana =
        ModifyAAJTable98Kana(static_cast<unsigned>(lpShared->nKeyboardType), ProfInt(PROF_KANA98));
    SetSharedField<INT>(block, kKana98, kana);
  }
}

void FreeStyleTexts() {
  FreeProfText(&lpszStyleFileIDCode);
  FreeProfText(&lpszStyleFileVersion);
  FreeProfText(&lpszFuncKeyCustomData);
  FreeProfText(&lpszColorCustomData);
  FreeProfText(&lpszRomajiCustomData);
}

// Builds the colours in layers: defaults first, then the system colours through the reflector,
// then the style's own text. Without a valid style the first two layers are the result.
void ReadColours(bool valid) {
  BYTE* block = SharedBytes();
  COLORDATA colours[COLOR_ENTRY_COUNT];
  SYSCOLORDATA system[COLOR_ENTRY_COUNT];
  LoadDefaultColorData(colours, system);
  std::memcpy(block + kColours, colours, sizeof colours);
  std::memcpy(block + kSysColours, system, sizeof system);
  if (void (*reflect)() = g_sysPaletteReflector.load()) reflect();
  if (!valid || !lpszColorCustomData) return;
  // The reflector works on the block, so the local copy is out of date by now. It is read again so
  // that the decoder starts from the reflected colours and the copy back does not undo them.
  std::memcpy(system, block + kSysColours, sizeof system);
  COLORDATA decoded[COLOR_ENTRY_COUNT] = {};
  const int entries = DecodeColorCustomData(lpszColorCustomData, decoded, system);
  std::memcpy(block + kSysColours, system, sizeof system);
  // Only the entries of the conversion display come from the style, and
  // only those its text has: a short text leaves the others' defaults.
  for (int i = 0; i < entries; ++i) {
    // With 20 decoded entries, for example, 0 to 10 are copied, 11 to 19 are skipped and 32 to 35
    // keep their defaults.
    if (i <= 10 || (i >= 32 && i <= 35)) {
      std::memcpy(block + kColours + sizeof(COLORDATA) * i, &decoded[i], sizeof(COLORDATA));
    }
  }
}

// Needs the path from ReadStyle and a template already copied to the block. The texts may be freed
// only after both decoders have used them.
void ReadStyleFile() {
  BYTE* block = SharedBytes();
  ReadTableFrom(g_ProfStyleFile, static_cast<int>(std::size(g_ProfStyleFile)),
                reinterpret_cast<const char*>(block + kStylePath));
  const bool valid = StyleIsValid();
  // The template went into the block before the style file was read, so this one value is copied
  // again to bring the block's copy up to date.
  std::memcpy(block + kOpenParm + OP_ROMA_TYPE_M, OP + OP_ROMA_TYPE_M, 4);
  ReadColours(valid);
  DecodeKeyAndRomaji(valid);
  FreeStyleTexts();
}

}  // namespace

namespace prof_setting {

// It is recursive because ReadProfileSetting holds it while calling restore functions that take it
// again. As a local static it is constructed on first use, also when threads race for it.
std::recursive_mutex& Lock() {
  // One lock for the staging variables of the settings model, which every
  // reader and writer of the settings shares.
  static std::recursive_mutex lock;
  return lock;
}

void ReadTable(const tag_ProfItem* items, int count) {
  for (int i = 0; i < count; ++i) ReadProfItem(&items[i]);
}

void ReadTableFrom(const tag_ProfItem* items, int count, const char* path) {
  for (int i = 0; i < count; ++i) ReadProfItem(&items[i], path);
}

// Examples: 7 gives "７", 23 gives "２３", and 10 gives "０" with tenIsZero or "１０" without. Only the
// last two digits are written, so numbers must stay below 100. The result is cut to
// PROF_BUILT_NAME bytes.
void BuiltName(char* out, const char* stem, int number, bool tenIsZero) {
  static const char* const kDigits[10] = {"０", "１", "２", "３", "４",
                                          "５", "６", "７", "８", "９"};
  char digits[32] = "";
  if (tenIsZero && number == 10) {
    std::snprintf(digits, sizeof digits, "%s", kDigits[0]);
  } else if (number >= 10) {
    std::snprintf(digits, sizeof digits, "%s%s", kDigits[number / 10 % 10], kDigits[number % 10]);
  } else {
    std::snprintf(digits, sizeof digits, "%s", kDigits[number % 10]);
  }
  std::snprintf(out, PROF_BUILT_NAME, "%s%s", stem, digits);
}

void PathOfEntry(char* out, const char* kind, const char* file) {
  // Emptied first, so that an entry without a file cannot keep the path of an earlier reading.
  // Note that MakeLocalFolderPath takes the file before the folder kind.
  out[0] = 0;
  if (!file) return;
  MakeLocalFolderPath(out, file, kind);
}

void CopyText(BYTE* field, size_t size, const char* text) {
  // The size must be at least 1, since size - 1 would wrap around for 0. Null counts as an empty
  // text, and bytes behind the terminator are not cleared.
  const size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) std::memcpy(field, text, n);
  field[n] = 0;
}

}  // namespace prof_setting

// The order matters: Prof is completed and copied, then the template OP is filled by several steps
// and copied, and only then is the style file read, because it changes parts of the block that
// these copies write. Without the per-profile block nothing is read.
void ReadProfileSetting() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (!lpShared) return;
  BYTE* block = SharedBytes();

  // Valid is assumed first and withdrawn if the version check fails, which also empties the
  // profile name. The value is needed again below to choose the default dictionary.
  SetProfInt(PROF_VALID, 1);
  if (!CheckProfileVersion(lpShared->szProfile)) {
    lpShared->szProfile[0] = 0;
    SetProfInt(PROF_VALID, 0);
  }

  ReadTable(g_ProfMain);
  if (ProfInt(PROF_BUTTON_COUNT) == -1) {
    SetProfInt(PROF_BUTTON_COUNT, 15);
    for (int i = 0; i < 15; ++i) SetProfInt(PROF_BUTTONS + 4 * i, kButtonDefaults[i]);
  }
  ReadTable(g_ProfKeyboard);
  // An unknown type becomes -1 and the next line replaces it, like a -1 from the profile, by the
  // detected type. A -2 passes both lines unchanged.
  if (!IsKnownKeyboard(ProfInt(PROF_KEYBOARD_TYPE))) SetProfInt(PROF_KEYBOARD_TYPE, -1);
  if (ProfInt(PROF_KEYBOARD_TYPE) == -1) SetProfInt(PROF_KEYBOARD_TYPE, GetJapaneseKeyboardType());
  CheckCandidateKeys();
  TextToProf(&g_lpszDecCorrectAvoidApp, PROF_AVOID_APPS, PROF_AVOID_APPS_SIZE);
  TextToProf(&g_lpszCompositionFont, PROF_COMPOSITION_FONT, PROF_COMPOSITION_FONT_SIZE);
  // Copied only after the checks above, so the block receives the corrected keyboard type, buttons
  // and candidate keys.
  std::memcpy(block + kProfCopy, Prof, sizeof Prof);

  ReadStyle();
  ReadPalettePattern();

  // Slots that nothing fills afterwards read as all ones instead of 0, so this has to come before
  // the first item is read into OP.
  std::memset(OP, 0xFF, sizeof OP);
  ReadTable(g_ProfOption);
  SetSharedField<WORD>(OP, OP_KEYBOARD_TYPE, static_cast<WORD>(ProfInt(PROF_KEYBOARD_TYPE)));
  if (lpShared->nAppProfile != 0) {
    SetOpDword(OP_SUFFIX, kSuffix);
    CopyText(block + kSuffix, PROFILE_PATH_SIZE, g_szSharedNameExt);
  }
  ReadCommentMarks();
  ReadExpressionMode();
  ReadOptionLists();

  const bool anySystem = ReadDictionarySets();
  // The default dictionary is entered only if the profile is invalid and no set names a system
  // dictionary; a valid profile without dictionaries stays that way. The title's size includes its
  // final 0: 8 units, 16 bytes.
  if (ProfInt(PROF_VALID) == 0 && !anySystem) {
    tag_SharedDicSet& first = lpShared->DicSet[0];
    PathOfEntry(first.szSysDic[0], "2", "QUIB20.DIC");
    SetSharedField<DWORD>(first.Switch, 0, 1);
    static const WCHAR kTitle[] = u"標準辞書セット";
    std::memcpy(first.wzTitle, kTitle, sizeof kTitle);
  }
  ReadSiblingComponents();
  ReadAbbreviationData();
  ReadLinkedDictionaries();
  ReadReferenceOptions();
  ReadAssociationDictionaries();
  ReadAlphabetEntries();
  ReadProf_DateFormatList();
  // Must follow the steps that write to OP, such as the comment marks and the component flags; a
  // value set later would not reach the block.
  std::memcpy(block + kOpenParm, OP, sizeof OP);

  ReadStyleFile();
  // Has to run after the colours are read and after Prof was copied, since that copy would
  // overwrite the palette colour.
  UpdatePaletteColor();
  ReadTable(g_ProfOpenMode);
  SetSharedField<INT>(block, kOpenMode, bOpenMode);
  RestoreMenuStatus();
  RestoreDispDefIMEMode();
  RestoreGeneralCommonProf();
}

// Reads the key and romaji customisation again from the style file already in effect. The path in
// the block is not looked up anew, and the colours are not decoded again.
void ReloadCustomData() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (!lpShared) return;
  ReadTableFrom(g_ProfCustomReload, static_cast<int>(std::size(g_ProfCustomReload)),
                reinterpret_cast<const char*>(SharedBytes() + kStylePath));
  DecodeKeyAndRomaji(StyleIsValid());
  FreeStyleTexts();
}

void ReadTxExtDataFromAen(char** paths) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (!paths) return;
  for (int i = 0; i < 10; ++i) {
    // Set to null first, so an entry without a file, or one whose allocation fails, answers null
    // at its place and the others keep their index.
    paths[i] = nullptr;
    BuiltName(g_szProfBuiltKey, "追加文書", i + 1, true);
    ReadTable(g_ProfTxExtData);
    if (TpExDataFileTmp[1]) {
      paths[i] = new (std::nothrow) char[PROFILE_PATH_SIZE + 1]();
      if (paths[i]) PathOfEntry(paths[i], TpExDataFileTmp[0], TpExDataFileTmp[1]);
    }
    FreeProfTexts(TpExDataFileTmp, 2);
  }
}

void RestoreExKanalockCtrl(int value) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  // WriteProfItem receives only the item, so the value must be in its variable before the call.
  g_bExKanalockCtrl = value;
  WriteProfItem(&g_ProfExKanalock);
}

void UpdatePaletteColor() {
  if (!lpShared) return;
  // Entry 32 lies at 53848 + 32 * 12 = 54232. Only its first 4 bytes are copied, not the whole
  // entry.
  std::memcpy(SharedBytes() + kPaletteColourCopy, SharedBytes() + kPaletteColour, 4);
}

// The pointer is atomic because another thread may be reading the settings. It takes effect at the
// next reading of the colours, and null switches the step off.
void SetSysPaletteReflector(void (*reflect)()) { g_sysPaletteReflector = reflect; }
