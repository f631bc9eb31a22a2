// QUIBOPENPARM, the open parameters of a session, and the records it points
// to.
//
// The caller (the host, the input-method shell) fills the record to open a
// session and the session reads it, applies it to a running session
// (ChangeSessionStatus) or fills it from one (GetSessionStatus). Every
// setting has a value that means "not given": 255 for a byte, 0xFFFF for a
// word, 0xFFFFFFFF for a 32-bit value, and all ones (or, for most pointer
// slots, null) for a pointer. A field that is not given leaves the session's
// value as it is, so a caller may send a record in which only some fields
// are set.
//
// Layout. The record was designed for 32-bit pointers: 760 bytes, every
// field at a fixed byte offset (noted after each field). In a native build
// the pointer slots are pointer-sized, so the offsets behind the first
// pointer move; the field order stays, and so does the contiguity of the
// option byte and word areas, which callers address by their 32-bit offsets
// through the helpers at the end of this header. The static_asserts below
// check the word areas in every build and the full offsets in a build with
// 4-byte pointers.
//
// The session copies what it keeps: the caller may free every record and
// string right after the call. The one exception is the abbreviation record
// behind pAbbrevData, which the session uses as scratch and leaves
// describing a dictionary path of the session's own (see QUIBOPENABBREV).
#ifndef QUIB_COMMON_QUIB_OPENPARM_H
#define QUIB_COMMON_QUIB_OPENPARM_H

#include <cstddef>
#include <cstdint>

#include "common/varaz_commondata.h"
#include "common/win_type.h"

enum : DWORD {
  QUIBOP_BYTE_NONE = 0xFF,
  QUIBOP_WORD_NONE = 0xFFFF,
  QUIBOP_DWORD_NONE = 0xFFFFFFFF,
};
enum {
  QUIBOP_DICSET_COUNT = 10,   // dictionary-set records
  QUIBOP_DICSET_FILES = 10,   // file paths of one set
  QUIBOP_LIST_COUNT = 10,     // paths of the link- and association-dictionary lists
  QUIBOP_ABBREV_FILES = 30,   // paths of the abbreviation record
  QUIBOP_FUNC_DISABLE = 240,  // words of the function-disable table
  QUIBOP_AUTO_ALPHA_MAX = 50,
  QUIBOP_NAVI_SIZE = 4112,
  QUIBOP_CORRECT_HISTORY_SIZE = 4096,
};

// A pointer slot given as all ones: "not given".
inline void* QuibOpNoPointer() { return reinterpret_cast<void*>(~static_cast<uintptr_t>(0)); }
// A pointer slot that holds a record: neither null nor all ones.
inline bool QuibOpGiven(const void* p) { return p != nullptr && p != QuibOpNoPointer(); }
// The record a pointer slot holds, or null when none is given.
template <typename T>
T* PointerOrNull(T* p) {
  return QuibOpGiven(p) ? p : nullptr;
}

// One dictionary set (160 bytes in the 32-bit layout).
typedef struct _tagQUIBOPENDICSET {
  WCHAR* pUserTitle;                      // 0: the set's user title (request 62); -1 none
  char* pSetFile;                         // 4: the set's own file, passed with request 42; -1 none
  char* pFile[QUIBOP_DICSET_FILES];       // 8: dictionary file paths (request 42); -1 none
  BYTE byReserved48[24];                  // 48
  DWORD dwFileFlag[QUIBOP_DICSET_FILES];  // 72: per-file flags (request 42)
  BYTE byReserved112[24];                 // 112
  char* pDicFolder;       // 136: dictionary folder (set 0 only; request 61); -1 none
  WCHAR* pDicFolder2;     // 140: second folder string (set 0 only)
  BYTE byGakuFile;        // 144: learning-file selection (request 60); 255 none
  BYTE byEijiRegType;     // 145: alphabet-word registration (request 56)
  BYTE byCatLearn;        // 146: category learning (request 70)
  BYTE byJapp[7];         // 147: automatic learning, kinds 0-6 (request 44)
  BYTE byReserved154[2];  // 154
  DWORD dwTakeIn;         // 156: dictionary take-in mode (request 40); 255 none
} QUIBOPENDICSET;

// The link-dictionary and association-dictionary lists: ten paths and,
// behind a gap, ten 32-bit values (128 bytes in the 32-bit layout).
typedef struct _tagQUIBOPENDICLIST {
  void* pPath[QUIBOP_LIST_COUNT];    // 0: paths; -1 or an empty text: none
  BYTE byReserved40[24];             // 40
  DWORD dwValue[QUIBOP_LIST_COUNT];  // 64: the flag or value of each path
  BYTE byReserved104[24];            // 104
} QUIBOPENDICLIST;

// The abbreviation-dictionary record (244 bytes in the 32-bit layout).
typedef struct _tagQUIBOPENABBREV {
  void* pHead;                         // 0: 0 after the session used the record
  char* pPath[QUIBOP_ABBREV_FILES];    // 4
  DWORD dwValue[QUIBOP_ABBREV_FILES];  // 124
} QUIBOPENABBREV;

// One entry of the automatic alphabet-input list (44 bytes): two values and
// an 8-bit text of at most 32 characters, zero-padded.
typedef struct tag_AUTO_ALPHAINPUT_DATA {
  DWORD dwValue1;
  DWORD dwValue2;
  char szText[36];
} AUTO_ALPHAINPUT_DATA;
enum { AUTO_ALPHAINPUT_TEXT_MAX = 32 };
static_assert(sizeof(AUTO_ALPHAINPUT_DATA) == 44, "automatic alphabet-input entry size");

// The spell-check data: three dictionary paths, the library path, four
// option words and the spell-check kind (0 or 1; other values are ignored).
typedef struct tag_SPELLCHECKDATA {
  char* pDicPath[3];     // 0
  BYTE byReserved12[8];  // 12
  char* pLibPath;        // 20
  DWORD dwOption[4];     // 24
  DWORD dwKind;          // 40
} SPELLCHECKDATA;

typedef struct _tagQUIBOPENPARM {
  WORD wKeyboardType;    // 0: keyboard layout identifier (key-top table)
  BYTE byReserved2[6];   // 2
  DWORD dwSharedMap;     // 8: non-zero: the session data block may be a named mapping
  BYTE byReserved12[8];  // 12
  // 20: M-style keyboard layout 1, normal 0, -1 not given (the style
  // file's keyboard flag of the settings)
  DWORD dwRomaTypeM;
  BYTE byReserved24[8];  // 24
  BYTE byOption[32];     // 32-63: option bytes (QuibOpByte; 52 and 54 are words)
  WORD wOption[96];      // 64-255: option words (QuibOpWord; 112 to 121 are bytes)

  QUIBOPENDICSET* pDicSet[QUIBOP_DICSET_COUNT];  // 256: dictionary sets
  BYTE byReserved296[24];                        // 296
  QUIBOPENDICLIST* pLinkDic;                     // 320: link dictionaries (request 59), -1 none
  QUIBOPENDICLIST* pSynDic;                      // 324: association dictionaries
  BYTE byReserved328[56];                        // 328
  WCHAR* pName;                         // 384: names the shared data block; passed to the engines
  WCHAR* pName2;                        // 388: second name passed to the engines
  char* pSuffix;                        // 392: suffix of the shared-mapping name; -1 none
  BYTE byReserved396[4];                // 396
  WCHAR* pCmntMark[2];                  // 400: proof-reading comment marks (request 83)
  WCHAR* pCmntIndexMark;                // 408: comment index mark (request 91)
  WCHAR* pKigo1;                        // 412: width-unification symbols, set 1 (request 194)
  WCHAR* pKigo0;                        // 416: set 0
  WCHAR* pKigo2;                        // 420: set 2
  WORD* pExpressionDisabled;            // 424: nine conversion words (disabled conversion types)
  WORD* pFormerKanaKeys;                // 428: five old-kana extension characters
  BYTE byReserved432[128];              // 432
  WORD wDicOption[24];                  // 560-606: dictionary and later option words (QuibOpWord)
  DWORD* pFuncDisable;                  // 608: 240 words, non-zero disables that function number
  WORD wOption3[28];                    // 612-666 (QuibOpWord)
  BYTE byReserved668[32];               // 668
  S_VARAZ_COMMONDATA* pCommonData;      // 700: the desktop's common engine settings
  SPELLCHECKDATA* pSpellCheck;          // 704: 0 or -1 none
  char** pKseData;                      // 708: kanji-information library and data paths
  void* pDrmData;                       // 712: dictionary-reference block (QUIBDRMSEARCHINFOEX)
  QUIBOPENABBREV* pAbbrevData;          // 716: abbreviation record (scratch of the session)
  void* pNaviData;                      // 720: navigation data (4,112 bytes)
  AUTO_ALPHAINPUT_DATA** pAutoAlpha;    // 724: up to 50 entry pointers (request 230)
  void* pCorrectHistory;                // 728: correction-history ring (4,096 bytes)
  S_VARAZ_DATEFORMATLIST* pDateFormat;  // 732: date-format list (request 236)
  BYTE byReserved736[24];               // 736
} QUIBOPENPARM;

// Option fields by their offset in the 32-bit layout: bytes 32 to 255 (the
// option bytes, then the option words, where 52 and 54 are words and 112 to
// 121 bytes), 560 to 607 and 612 to 667. Words are little-endian; a 32-bit
// field is two words. An offset outside these areas reads as 0 and is not
// written.
inline BYTE* QuibOpField(QUIBOPENPARM* p, int offset) {
  if (offset >= 32 && offset < 64) return p->byOption + (offset - 32);
  if (offset >= 64 && offset < 256) return reinterpret_cast<BYTE*>(p->wOption) + (offset - 64);
  if (offset >= 560 && offset < 608) {
    return reinterpret_cast<BYTE*>(p->wDicOption) + (offset - 560);
  }
  if (offset >= 612 && offset < 668) return reinterpret_cast<BYTE*>(p->wOption3) + (offset - 612);
  return nullptr;
}
inline BYTE QuibOpByte(const QUIBOPENPARM* p, int offset) {
  const BYTE* b = QuibOpField(const_cast<QUIBOPENPARM*>(p), offset);
  return b != nullptr ? b[0] : 0;
}
inline void QuibOpSetByte(QUIBOPENPARM* p, int offset, BYTE v) {
  if (BYTE* b = QuibOpField(p, offset)) b[0] = v;
}
inline WORD QuibOpWord(const QUIBOPENPARM* p, int offset) {
  const BYTE* b = QuibOpField(const_cast<QUIBOPENPARM*>(p), offset);
  const BYTE* high = QuibOpField(const_cast<QUIBOPENPARM*>(p), offset + 1);
  return b != nullptr && high != nullptr ? static_cast<WORD>(b[0] | high[0] << 8) : 0;
}
inline void QuibOpSetWord(QUIBOPENPARM* p, int offset, WORD v) {
  BYTE* b = QuibOpField(p, offset);
  BYTE* high = QuibOpField(p, offset + 1);
  if (b == nullptr || high == nullptr) return;
  b[0] = static_cast<BYTE>(v);
  high[0] = static_cast<BYTE>(v >> 8);
}
inline DWORD QuibOpDword(const QUIBOPENPARM* p, int offset) {
  return QuibOpWord(p, offset) | static_cast<DWORD>(QuibOpWord(p, offset + 2)) << 16;
}

#define QUIBOP_AT(type, field, n) \
  static_assert(sizeof(void*) != 4 || offsetof(type, field) == (n), #field " offset")
#define QUIBOP_RUN(type, first, field, n0, n) \
  static_assert(offsetof(type, field) - offsetof(type, first) == (n) - (n0), #field " offset")

static_assert(offsetof(QUIBOPENPARM, dwSharedMap) == 8, "open parameter layout");
static_assert(offsetof(QUIBOPENPARM, dwRomaTypeM) == 20, "open parameter layout");
static_assert(offsetof(QUIBOPENPARM, byOption) == 32, "open parameter layout");
static_assert(offsetof(QUIBOPENPARM, wOption) == 64, "open parameter layout");
static_assert(offsetof(QUIBOPENPARM, pDicSet) == 256, "open parameter layout");
QUIBOP_RUN(QUIBOPENPARM, wDicOption, pFuncDisable, 560, 608);
QUIBOP_AT(QUIBOPENPARM, pSynDic, 324);
QUIBOP_AT(QUIBOPENPARM, pSuffix, 392);
QUIBOP_AT(QUIBOPENPARM, byReserved736, 736);
QUIBOP_AT(QUIBOPENPARM, pLinkDic, 320);
QUIBOP_AT(QUIBOPENPARM, pName, 384);
QUIBOP_AT(QUIBOPENPARM, pCmntMark, 400);
QUIBOP_AT(QUIBOPENPARM, pExpressionDisabled, 424);
QUIBOP_AT(QUIBOPENPARM, wDicOption, 560);
QUIBOP_AT(QUIBOPENPARM, pFuncDisable, 608);
QUIBOP_AT(QUIBOPENPARM, wOption3, 612);
QUIBOP_AT(QUIBOPENPARM, pCommonData, 700);
QUIBOP_AT(QUIBOPENPARM, pAbbrevData, 716);
QUIBOP_AT(QUIBOPENPARM, pCorrectHistory, 728);
static_assert(sizeof(void*) != 4 || sizeof(QUIBOPENPARM) == 760, "open parameters are 760 bytes");

QUIBOP_RUN(QUIBOPENDICSET, dwFileFlag, pDicFolder, 72, 136);
QUIBOP_RUN(QUIBOPENDICSET, byGakuFile, dwTakeIn, 144, 156);
QUIBOP_AT(QUIBOPENDICSET, dwFileFlag, 72);
static_assert(sizeof(void*) != 4 || sizeof(QUIBOPENDICSET) == 160, "dictionary-set record size");
QUIBOP_AT(QUIBOPENDICLIST, dwValue, 64);
static_assert(sizeof(void*) != 4 || sizeof(QUIBOPENDICLIST) == 128, "dictionary list size");
QUIBOP_AT(QUIBOPENABBREV, dwValue, 124);
static_assert(sizeof(void*) != 4 || sizeof(QUIBOPENABBREV) == 244, "abbreviation record size");
QUIBOP_AT(SPELLCHECKDATA, pLibPath, 20);
QUIBOP_AT(SPELLCHECKDATA, dwKind, 40);

#undef QUIBOP_AT
#undef QUIBOP_RUN

#endif  // QUIB_COMMON_QUIB_OPENPARM_H
