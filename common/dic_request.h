// Request records of the dictionary engine.
//
// The core fills a record, calls one of the engine's exported entry points
// with a command code, and reads the answers out of the same record and of
// the buffers it points to. Both libraries include this one header, so the
// layout is the same on both sides: field order as the interface defines
// it, 32-bit integer fields, reserved bytes kept at their sizes, pointers
// pointer-sized (so offsets past the first pointer are those of the native
// build, checked below). Records and the buffers they point to belong to
// the caller; the engine keeps no pointer beyond the command and writes
// only into the buffers the command names. Callers zero a record before
// filling it.
//
// Texts: a reading is a NUL-terminated string of reading-code bytes (at
// most 32 bytes before the terminator unless stated), a notation a
// NUL-terminated UTF-16 string, a path an 8-bit NUL-terminated string of at
// most 260 bytes in a buffer of kDicPathBufferSize.
#ifndef QUIB_COMMON_DIC_REQUEST_H
#define QUIB_COMMON_DIC_REQUEST_H

#include <cstddef>

#include "common/nsio.h"
#include "common/win_type.h"

// Sizes that the records and their buffers share with their callers.
constexpr size_t kDicPathBufferSize = 261;  // path buffers of tagDICFILESET
constexpr size_t kDicTitleUnits = 65;       // title buffers, UTF-16 units
constexpr int kDicSetCount = 10;            // dictionary sets 0 to 9
constexpr int kDicSetFileCount = 10;        // further dictionaries of a set
constexpr int kDicTitleSetFileCount = 20;   // titles a set can answer
constexpr size_t kCmntTextUnits = 101;      // comment text with terminator
constexpr int kCmntRelatedCount = 5;        // related words of a comment
constexpr size_t kHinsiAnlSize = 19;        // part of speech, analysis form
constexpr int kHinsiCount = 70;             // registration part-of-speech list

// Command codes of the three entry points, named after the manager
// operation each runs. The common family is 1 to 95 (66 to 68 are no
// commands), the analysis family 257 to 299, the utility family 513 to 548.
enum : DWORD {
  DICCMN_FIRST = 1,
  DICCMN_INIT = 1,  // make the manager when there is none, then initialise it
  DICCMN_GET_DIC_NAME = 2,
  DICCMN_SET_DIC_NAME = 3,
  DICCMN_GET_DIC_TITLE = 4,   // the titles of a set's dictionaries
  DICCMN_GET_FILE_TITLE = 5,  // the title of one dictionary file
  DICCMN_GET_SET_TITLE = 6,
  DICCMN_SET_SET_TITLE = 7,
  DICCMN_GET_SHARE_DIC = 8,
  DICCMN_SET_SHARE_DIC = 9,
  DICCMN_DISABLE_SHARED_MEMORY = 10,
  DICCMN_GET_GAKU_MODE = 11,
  DICCMN_SET_GAKU_MODE = 12,
  DICCMN_GET_AUTO_APPEND_MODE = 13,
  DICCMN_SET_AUTO_APPEND_MODE = 14,
  DICCMN_GET_AI_GAKU_MODE = 15,
  DICCMN_SET_AI_GAKU_MODE = 16,
  DICCMN_GET_PROPERTY_BLOCK = 17,
  DICCMN_SET_PROPERTY_BLOCK = 18,
  DICCMN_GET_APPEND_CAPS = 19,
  DICCMN_SET_APPEND_CAPS = 20,
  DICCMN_GET_REGISTER_WORD_STYLE = 21,
  DICCMN_CHECK_FILE = 22,
  DICCMN_MAKE_DIC_FILE = 23,
  DICCMN_OPEN = 24,
  DICCMN_CLOSE = 25,
  DICCMN_CLOSE_LITE = 26,
  DICCMN_GET_ACTIVE_DIC = 27,
  DICCMN_SET_ACTIVE_DIC = 28,
  DICCMN_GET_DEFAULT_DIC = 29,
  DICCMN_SET_DEFAULT_DIC = 30,
  DICCMN_ACTIVATE_DEFAULT_DIC = 31,
  DICCMN_APPEND_WORD = 32,
  DICCMN_DELETE_WORD = 33,
  DICCMN_GET_LAST_ERROR = 34,
  // Commands 35 to 52 read and write the notation mode of the properties.
  DICCMN_GET_OKURI = 35,
  DICCMN_SET_OKURI = 36,
  DICCMN_GET_ZEN_CODE = 37,
  DICCMN_SET_ZEN_CODE = 38,
  DICCMN_GET_ITAIJI = 39,
  DICCMN_SET_ITAIJI = 40,
  DICCMN_GET_UNIFY_LOW = 41,  // byte 0 of the width-unification word
  DICCMN_SET_UNIFY_LOW = 42,
  DICCMN_GET_UNIFY_MID = 43,  // bits 8 to 15
  DICCMN_SET_UNIFY_MID = 44,
  DICCMN_GET_UNIFY_HIGH = 45,  // bits 16 to 23
  DICCMN_SET_UNIFY_HIGH = 46,
  DICCMN_GET_HANKAKU_SYMBOLS = 47,
  DICCMN_SET_HANKAKU_SYMBOLS = 48,
  DICCMN_GET_ZENKAKU_SYMBOLS = 49,
  DICCMN_SET_ZENKAKU_SYMBOLS = 50,
  DICCMN_GET_UNIFY_KIND = 51,
  DICCMN_SET_UNIFY_KIND = 52,
  DICCMN_CHECK_SHARED_DIC = 53,
  DICCMN_END = 54,  // end the manager
  DICCMN_IS_DIC_SET_EXIST = 55,
  DICCMN_IS_ACTIVE_DIC_CHANGED = 56,
  DICCMN_GET_USER_NAME = 57,
  DICCMN_SET_USER_NAME = 58,
  DICCMN_IS_DIC_CHANGED = 59,
  DICCMN_NOTHING_60 = 60,  // 60, 61 and 93 do nothing and succeed
  DICCMN_NOTHING_61 = 61,
  DICCMN_GET_ON_MEMORY_DIC = 62,
  DICCMN_SET_ON_MEMORY_DIC = 63,
  DICCMN_GET_FOLDERS = 64,
  DICCMN_SET_FOLDERS = 65,
  DICCMN_GET_DIC_GUIDANCE = 69,
  DICCMN_GET_DIC_COPYRIGHT = 70,
  DICCMN_GET_TAKE_IN_MODE = 71,
  DICCMN_SET_TAKE_IN_MODE = 72,
  DICCMN_COPY_DIC_FILE = 73,
  DICCMN_IME_SET_KANJI_ON = 74,
  DICCMN_DELAY_ON_MEMORY_DIC = 75,
  // Commands 76 to 83 work on the forward-match dictionary.
  DICCMN_GET_FWD_MATCH_DIC = 76,
  DICCMN_SET_FWD_MATCH_DIC = 77,
  DICCMN_SEARCH_FWD_MATCH_DIC = 78,
  DICCMN_GET_CMNT_FWD_MATCH_DIC = 79,
  DICCMN_CLOSE_FWD_MATCH_DIC = 80,
  DICCMN_LRN_TANGO_FWD_MATCH_DIC = 81,
  DICCMN_DEL_WORD_FWD_MATCH_DIC = 82,
  DICCMN_CHECK_FWD_MATCH_DIC = 83,
  // Commands 84 to 92: the mode-dependent dictionaries and the texts and
  // switches of one file.
  DICCMN_GET_MODE_DEPEND_DIC = 84,
  DICCMN_SET_MODE_DEPEND_DIC = 85,
  DICCMN_SET_DIC_TITLE = 86,
  DICCMN_SET_DIC_GUIDANCE = 87,
  DICCMN_SET_DIC_COPYRIGHT = 88,
  DICCMN_IS_DIC_MIGRATABLE = 89,
  DICCMN_IS_REG_CHANGEABLE = 90,
  DICCMN_SET_DIC_MIGRATABILITY = 91,
  DICCMN_SET_REG_CHANGEABILITY = 92,
  DICCMN_NOTHING_93 = 93,
  // A caller about to send a run of commands (one analysis step, one
  // conversion) holds the sets' user dictionaries for the run: a user
  // dictionary open for reading keeps its handle and its shared lock from
  // one command to the next, so that its file is checked for another
  // process's change once, at the run's first command, not at every
  // command. Holds nest; the last let-go parks the handles as the end of a
  // command does. Both read no record and succeed.
  DICCMN_HOLD_USER_DICS = 94,
  DICCMN_LET_GO_USER_DICS = 95,
  DICCMN_LAST = 95,

  DICANL_FIRST = 257,
  DICANL_GET_HINSI = 257,
  DICANL_GET_FIRST = 258,
  DICANL_GET_NEXT = 259,
  DICANL_GET_CAT_FIRST = 260,
  DICANL_GET_CAT_NEXT = 261,
  DICANL_GET_CAT_HYOKI_NO = 262,
  DICANL_GET_CAT_PRONOUN = 263,
  DICANL_GET_CAT_CANCEL = 264,
  DICANL_GET_REC_CANCEL = 265,
  DICANL_REVIVE_REC_CANCEL = 266,
  DICANL_SET_REC_CANCEL = 267,
  DICANL_INIT_EXC = 268,
  DICANL_SEARCH_EXC = 269,
  DICANL_GET_EXC = 270,
  DICANL_GET_EXC_CANCEL = 271,
  DICANL_SET_EXC_CANCEL = 272,
  DICANL_GET_KAKARI = 273,
  DICANL_GET_AUTO_HINSI = 274,
  DICANL_GET_AUTO_FIRST = 275,
  DICANL_GET_AUTO_NEXT = 276,
  DICANL_GET_AUTO_CAT_FIRST = 277,
  DICANL_GET_AUTO_CAT_NEXT = 278,
  DICANL_CHECK_DIC = 279,
  DICANL_GET_CMNT_DATA_FIRST = 280,
  DICANL_GET_CMNT_DATA_NEXT = 281,
  DICANL_LRN_START = 282,
  DICANL_LRN_END = 283,
  DICANL_LRN_TANGO = 284,
  DICANL_LRN_TANGOKAN = 285,
  DICANL_APPEND_WORD_AUTO = 286,  // a word found automatically, by its kind
  DICANL_REVIVE_CAT_CANCEL = 287,
  DICANL_SET_CAT_CANCEL = 288,
  DICANL_SET_CAT_CANCEL_ALL = 289,
  DICANL_LRN_CAT = 290,
  DICANL_LRN_KAKARI = 291,
  DICANL_LRN_AUTO_TANGO_REAL = 292,
  DICANL_GET_BY_HYOKI_NO = 293,
  DICANL_GET_YOUREI_CMNT_DATA = 294,
  DICANL_GET_ANL_LEARN_DATA = 295,
  DICANL_SET_ANL_LEARN_DATA = 296,
  DICANL_GET_KUGIRI_INFO = 297,
  DICANL_GET_CAT_EXT_INFO = 298,
  DICANL_GET_HYOKI_REP_DATA = 299,
  DICANL_LAST = 299,

  DICUTL_FIRST = 513,
  DICUTL_CHECK_QUIB_DIC = 513,
  DICUTL_OPEN = 514,
  DICUTL_CLOSE = 515,
  DICUTL_SEARCH = 516,
  DICUTL_APPEND_WORD = 517,
  DICUTL_DELETE_WORD = 518,
  DICUTL_SEARCH_WORD = 519,
  DICUTL_CHANGE_WORD = 520,
  DICUTL_GAB_COLLECT = 521,
  DICUTL_GET_LAST_ERROR = 522,
  DICUTL_EXTEND_BLOCK = 523,
  DICUTL_MAKE_DIC_FILE = 524,
  DICUTL_APPEND_CMNT = 525,
  DICUTL_DELETE_CMNT = 526,
  DICUTL_GET_CMNT = 527,
  DICUTL_MERGE_CMNT = 528,
  DICUTL_SEARCH_USER_KYOKI = 529,
  DICUTL_APPEND_USER_KYOKI = 530,
  DICUTL_DELETE_USER_KYOKI = 531,
  DICUTL_MERGE_USER_KYOKI = 532,
  DICUTL_MERGE_WORD = 533,
  DICUTL_HINSI_ANL = 534,  // a registration part-of-speech number in the analyser's form
  DICUTL_LRN_CAT = 535,
  DICUTL_GET_TOP_HINSI = 536,
  DICUTL_NOTHING_537 = 537,  // 537 and 543 to 545 fail with the last error
  DICUTL_CHECK_USER_DIC = 538,
  DICUTL_GET_USER_DIC = 539,
  DICUTL_SEARCH_AI = 540,
  DICUTL_CONVERT_DIC = 541,
  DICUTL_MAKE_FWD_MATCH_DIC_FILE = 542,
  DICUTL_NOTHING_543 = 543,
  DICUTL_NOTHING_544 = 544,
  DICUTL_NOTHING_545 = 545,
  DICUTL_SORT_HOMONYM = 546,
  DICUTL_SET_SYSTEM_TANGO_ACCESS = 547,
  DICUTL_SET_EASE_YOMI_LIMITATION = 548,
  DICUTL_LAST = 548,
};

struct tagDICFILESET;
struct tagDICSET;
struct tagTANGO;

// Common command record (codes 1 to 95).
struct tagCMNPAC {
  DWORD dwError;               // out: error code when the command fails
  char* pszDicPath;            // in: path of one dictionary file
  tagDICFILESET* pDicFileSet;  // in: many commands read only its first word, the set index
  LONG lParam;                 // signed argument or result
  LONG lOldParam;              // signed result: the previous value of a set command
  DWORD dwNarrowDic;           // prediction-dictionary search: narrowed to one dictionary
  LONG lParam2;  // signed result
  DWORD dwReserved2;
  DWORD dwParam;     // unsigned argument or result
  DWORD dwOldParam;  // unsigned result: the previous value; an input size for 78 and 79
  DWORD dwParam2;    // unsigned argument or result
  DWORD dwParam3;    // unsigned result
  LONG lNarrowDicNo;  // prediction-dictionary search: that dictionary (-1: none of them)
  BYTE abyReserved3[20];
  void* pData1;  // buffer and record pointers
  void* pData2;
  void* pData3;
  void* pData4;
  BYTE abyReserved4[24];
};

struct tagDICGET;
struct tagIMIGET;
struct tagCATGET;

// Analysis command record (codes 257 to 299); the analyser keeps one and
// reuses it for every command.
struct tagANLPAC {
  DWORD dwError;       // out: error code
  tagDICGET* pDicGet;  // the lookup
  tagIMIGET* pImiGet;  // may be null
  tagCATGET* pCatGet;  // may be null
  LONG lParam;         // signed argument (command 280: the comment kind asked)
  BYTE abyReserved1[16];
  DWORD dwParam;   // unsigned argument or result (a selector, a kind, a size)
  DWORD dwParam2;  // unsigned argument
  BYTE abyReserved2[32];
  void* pData1;  // record or buffer pointers
  void* pData2;
};

// Utility command record (codes 513 to 548).
struct tagUTPAC {
  LONG lState;         // state written by listings and maintenance (continue, end, count)
  DWORD dwError;       // out: error code
  tagDICSET* pDicSet;  // which dictionary the command works on
  tagTANGO* pTango;
  tagTANGO* pTango2;
  LONG lParam1;  // signed arguments and results
  LONG lParam2;
  LONG lParam3;
  LONG lParam4;
  LONG lParam5;
  DWORD dwParam1;  // unsigned arguments and results
  DWORD dwParam2;
  DWORD dwParam3;
  DWORD dwParam4;
  BYTE abyReserved[24];
  void* pData1;  // buffer and record pointers
  void* pData2;
  void* pData3;
  void* pData4;
};

// The file names of one dictionary set. Every path buffer holds
// kDicPathBufferSize bytes; on output the engine writes an empty string into
// the buffers of empty places. Commands 84 and 85 use the ten paths only.
struct tagDICFILESET {
  DWORD dwDicSetNo;                    // set index, 0 to 9
  char* pszUserDic;                    // the user dictionary's path buffer
  char* apszDic[kDicSetFileCount];     // the other dictionaries, system dictionary first
  DWORD adwDicFlag[kDicSetFileCount];  // use flags of each, as the set takes them
};

// Dictionary selector of the utility commands.
struct tagDICSET {
  DWORD dwHandle;    // 0 while closed; Open writes the handle value, Close clears it
  LONG lDicSetNo;    // set index 0 to 9, or -1 for a path or a file list
  char* pszDicPath;  // one dictionary file, or null when a file list is given
  tagDICFILESET*
      pDicFileSet;  // a file list: its user path, ten paths and ten values build a temporary set
};

// Titles of a set's dictionaries: the user dictionary's, then one per
// dictionary the set holds, in the set's order. Every buffer holds
// kDicTitleUnits units.
struct tagDICTITLESET {
  DWORD dwDicSetNo;
  WCHAR* pwzUserTitle;
  WCHAR* apwzTitle[kDicTitleSetFileCount];
};

// Word kind bits of tagTANGO::dwKind.
enum : DWORD {
  TANGO_KIND_SYSTEM = 1,
  TANGO_KIND_USER = 2,
  TANGO_KIND_AUTO = 4,
};
// Part-of-speech number that matches any.
constexpr DWORD kAnyHinsi = 0xFFFFFFFF;

// One word.
struct tagTANGO {
  unsigned char* pYomi;  // reading
  WCHAR* pwzHyoki;       // notation
  DWORD dwHinsi;         // part-of-speech number; kAnyHinsi = any
  DWORD dwKind;  // kind mask (TANGO_KIND_*); automatic registration adds its kind in bits 16 and up
};

// Values of tagDICGET::nResult.
enum : DWORD {
  DICGET_NONE = 0,
  DICGET_FOUND = 1,
  DICGET_PREFIX = 2,  // no word, but longer readings begin with this one
};

// One lookup and its answer. The analyser fills the inputs, the engine the
// outputs.
struct tagDICGET {
  DWORD nResult;         // out: DICGET_*
  unsigned char* pYomi;  // in: reading
  WCHAR* pwzHyoki;       // in: notation buffer, filled on output
  DWORD dwInfo;  // out: word information bits in the low 15 bits, 0x10000 for the temporary store
  DWORD nHyokiLen;   // out: notation length in units
  BYTE* pHinsi;      // in: part-of-speech filter, 19-byte analysis form (bytes 12 to 16 the masks)
  BYTE* pWordInfo;   // in: 19-byte buffer for the word's part of speech in analysis form
  DWORD nGokanLen;   // in/out: split position of the reading (stem length)
  DWORD dwTimeInfo;  // out: time information of the word
  DWORD dwState;     // out: a byte of word state (low 8 bits)
  WORD
      wDicSelect;  // in: which dictionaries of the set to search; the dictionary for learning (290)
  WORD wReserved;
  DWORD dwHenkanType;  // in/out: conversion type (low 2 bits)
  DWORD dwHinsiNo;     // out: part-of-speech number of the word
};

// Meaning data (filled by the word record).
struct tagIMIGET {
  BYTE* pImi;
  DWORD dwImiSize;  // capacity in bytes
  BYTE* pImi2;
  DWORD dwImi2Size;
};

// Co-occurrence data.
struct tagCATGET {
  BYTE* pData;
  DWORD dwSize;     // capacity in bytes
  DWORD dwSysLen;   // length of the system part
  DWORD dwUserLen;  // length of the user part
};

// One comment, in and out (a memory image of fixed layout: no pointers).
struct tagCMNTPAC {
  WORD wKind;
  WCHAR wzCmnt[kCmntTextUnits];  // at most 100 units and the terminator
  DWORD dwMark;                  // non-zero when the comment carries the mark bit (0x20)
  WORD wRelatedCount;            // 0 to 5
  WCHAR awzRelated[kCmntRelatedCount][kCmntTextUnits];
};

// One comment out; the related words point into the engine's own storage
// and stay valid until the next command.
struct tagCMNTGET {
  WORD wKind;
  WCHAR wzCmnt[kCmntTextUnits];
  DWORD dwMark;
  WORD wRelatedCount;
  WORD wReserved;
  const WCHAR* apwzRelated[kCmntRelatedCount];
};

// A usage-example comment: two texts that the engine fills.
struct tagYOUREICMNTGET {
  WCHAR* pwzTitle;
  WCHAR* pwzText;
};

// Segmentation information of a word: a length byte (the reading's length;
// 0 = none), then a 256-byte buffer that holds the reading with its
// terminator, the two segmentation bytes and the part of speech in
// analysis form.
struct tagKGRINF {
  BYTE byYomiLen;
  BYTE abyYomi[33];
  BYTE byKugiri1;  // notation length of the joined preceding clauses
  BYTE byKugiri2;  // notation length of the word itself
  BYTE abyHinsi[kHinsiAnlSize];
  BYTE abyReserved[202];
};

// One cancelled-result entry: the low bytes of the kind and of the second
// value are stored, and the byte pairs at record offsets 8-9, 11-12, 14-15
// and 17-18 (data bytes 0-1, 3-4, 6-7 and 9-10).
struct tagRECOUT {
  DWORD dwKind;
  DWORD dwValue;
  BYTE abyData[20];
};

// One learning target of a co-occurrence learning step, filled by the
// analyser; three make one step (previous, current, next clause).
struct tagGAKTGT {
  DWORD dwFlags;    // the clause word's candidate key as the lookup answered it (bits 0 to
                    // 14) and its okurigana variant (bits 16 to 23)
  DWORD dwYomiLen;  // reading length
  DWORD dwFuzoLen;  // ancillary-word length at the reading's end
  BYTE abyYomi[62];
  WCHAR wzHyoki[101];
  BYTE abyHinsi[kHinsiAnlSize];
  BYTE abyReserved[5];
};

// The learning information of a pair of targets; two make one step.
struct tagGAKINF {
  DWORD dwLearn;      // 1 = learn this pair
  DWORD dwRelation1;  // masks of the earlier clause (three high bytes)
  DWORD dwRelation2;  // masks of the later clause
};

// The exception-word request (analysis commands 268 to 272).
struct tagEXCGET {
  WORD nNode;   // automaton state: in the current one (0 to start), out the one reached
  BYTE byCode;  // in: the next reading byte
  BYTE byReserved;
  WORD nPending;    // out: depth of the state reached
  WORD nRuleId;     // rule number: out from the search, in for the other commands
  WORD nRuleLen;    // out from the search: the rule value; in for the cancel commands: the word's
                    // length
  BYTE byMode;      // out: the rule kind
  BYTE byFlag;      // out: the rule's mark bit
  WORD nStepCnt;    // out: number of data bytes (0 to 2)
  BYTE abyStep[2];  // out: the data bytes
  DWORD bCancel;    // in (switch): 1 off, 0 on again; out (query): 1 when switched off
  unsigned char* pYomi;  // in: the word's reading bytes
};

// The pronoun categories of a dictionary (analysis command 263).
struct tagPRONOUN {
  WORD awCategory[7];
};

// Key range of a listing.
struct tagSEARCH {
  unsigned char* pYomiFrom;  // start key (lowest reading)
  unsigned char* pYomiTo;    // end key (highest reading)
  unsigned char* pYomiNow;   // current key, from which a listing goes on
};

// A listing request, as a dictionary set hands it to a dictionary file.
struct tagSRCHPAC {
  tagSEARCH* pSearch;  // the key range
  BYTE* pHinsi;        // part-of-speech filter: kHinsiCount bytes, number n at n - 1; 0 skips it
  DWORD dwMode;        // SRCHPAC_MODE_*
  DWORD dwReserved;
  DWORD bDeleted;  // list deleted words and parts of speech too
};
// Modes of a listing request.
enum : DWORD {
  SRCHPAC_MODE_START = 0,    // from the range's current reading
  SRCHPAC_MODE_RESTART = 1,  // again at the list key (after a block edge)
  SRCHPAC_MODE_ENTRY = 2,    // the next entry of the current record
  SRCHPAC_MODE_RECORD = 3,   // the next record
};

// The wanted order of the homonyms of one reading: each entry names a word
// by notation, part-of-speech number and kind (its reading is not used).
struct tagHOMONYMLIST {
  unsigned char* pYomi;
  tagTANGO* pList;
  DWORD dwCount;
};

// One part-of-speech name for word registration; command 21 fills 70.
struct tagHINSTR {
  DWORD dwHinsiNo;  // 1 to 70
  char szName[16];  // Shift-JIS, NUL-padded
};

// Result of a file test; all six words are zeroed first.
struct tagDICCHECK {
  DWORD bExist;
  DWORD dwAttributes;
  DWORD bQuibDic;  // a dictionary of a known kind
  DWORD dwKind;
  DWORD dwUserFlag;
  DWORD dwSubKind;
};

// Selection flags of the property block (first word of tagHYOKIMODE as
// commands 17 and 18 move it).
enum : DWORD {
  HYOKIMODE_OKURI = 0x01,
  HYOKIMODE_ITAIJI = 0x02,
  HYOKIMODE_UNIFY = 0x04,
  HYOKIMODE_HANKAKU = 0x08,
  HYOKIMODE_ZENKAKU = 0x10,
  HYOKIMODE_UNIFY_KIND = 0x20,
  HYOKIMODE_ZEN_CODE = 0x40,
};
constexpr size_t kHyokiModeSymbols = 42;

// The notation mode: how notations are compared and written out. A memory
// image of fixed layout (commands 17 and 18 move it as the property block).
struct tagHYOKIMODE {
  DWORD dwWork;    // working word of the files; the selection flags in the property block
  DWORD dwOkuri;   // okurigana setting; 3 = the word's own order
  DWORD dwItaiji;  // variant-notation switch
  DWORD dwUnify;   // width-unification mode (bytes 0 to 2 used)
  char szHankaku[kHyokiModeSymbols];  // symbols kept half-width
  char szZenkaku[kHyokiModeSymbols];  // symbols made full-width
  DWORD dwUnifyKind;                  // word-kind mask of notations unified before comparison
  DWORD dwZenCode;                    // full-width code rule (low 16 bits)
};

// The entry points of the dictionary-engine library, as both sides see
// them. The engine object is opaque to its callers.
typedef void* (*QBDE_ConstructFn)(NSIO_MNG* mng, NSIO_FLAG flag);
typedef void (*QBDE_DestructFn)(void* engine);
typedef int (*QBDE_CallDicCmnFn)(void* engine, DWORD code, tagCMNPAC* record);
typedef int (*QBDE_CallDicAnlFn)(void* engine, DWORD code, tagANLPAC* record);
typedef int (*QBDE_CallDicUtlFn)(void* engine, DWORD code, tagUTPAC* record);

// Layouts. Records without pointers keep their interface sizes; records
// with pointers keep their field order (the offsets of the native build).
static_assert(sizeof(tagCMNTPAC) == 1220, "comment record");
static_assert(offsetof(tagCMNTPAC, dwMark) == 204 && offsetof(tagCMNTPAC, awzRelated) == 210,
              "comment record");
static_assert(offsetof(tagCMNTGET, wReserved) == 210, "comment out record");
static_assert(sizeof(tagHYOKIMODE) == 108, "notation mode");
static_assert(offsetof(tagHYOKIMODE, szHankaku) == 16 && offsetof(tagHYOKIMODE, szZenkaku) == 58 &&
                  offsetof(tagHYOKIMODE, dwUnifyKind) == 100,
              "notation mode");
static_assert(sizeof(tagRECOUT) == 28, "cancelled-result entry");
static_assert(sizeof(tagHINSTR) == 20, "part-of-speech name");
static_assert(sizeof(tagDICCHECK) == 24, "file test");
static_assert(sizeof(tagPRONOUN) == 14, "pronoun categories");
static_assert(sizeof(tagGAKINF) == 12, "learning information");
static_assert(sizeof(tagGAKTGT) == 300, "learning target");
static_assert(offsetof(tagGAKTGT, wzHyoki) == 74 && offsetof(tagGAKTGT, abyHinsi) == 276,
              "learning target");
static_assert(sizeof(tagKGRINF) == 257 && offsetof(tagKGRINF, byKugiri1) == 34 &&
                  offsetof(tagKGRINF, abyHinsi) == 36,
              "segmentation information");
static_assert(offsetof(tagEXCGET, byMode) == 10 && offsetof(tagEXCGET, bCancel) == 16,
              "exception-word request");

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
static_assert(sizeof(tagCMNPAC) == 144 && offsetof(tagCMNPAC, lParam) == 24 &&
                  offsetof(tagCMNPAC, dwParam) == 44 && offsetof(tagCMNPAC, pData1) == 88,
              "common record");
static_assert(sizeof(tagANLPAC) == 112 && offsetof(tagANLPAC, lParam) == 32 &&
                  offsetof(tagANLPAC, dwParam) == 52 && offsetof(tagANLPAC, pData1) == 96,
              "analysis record");
static_assert(sizeof(tagUTPAC) == 128 && offsetof(tagUTPAC, dwError) == 4 &&
                  offsetof(tagUTPAC, lParam1) == 32 && offsetof(tagUTPAC, dwParam1) == 52 &&
                  offsetof(tagUTPAC, pData1) == 96,
              "utility record");
static_assert(sizeof(tagDICFILESET) == 136 && offsetof(tagDICFILESET, adwDicFlag) == 96,
              "file names of a set");
static_assert(sizeof(tagDICSET) == 24, "dictionary selector");
static_assert(sizeof(tagTANGO) == 24, "word");
static_assert(sizeof(tagDICGET) == 72 && offsetof(tagDICGET, nGokanLen) == 48 &&
                  offsetof(tagDICGET, wDicSelect) == 60 && offsetof(tagDICGET, dwHinsiNo) == 68,
              "lookup");
#endif

#endif  // QUIB_COMMON_DIC_REQUEST_H
