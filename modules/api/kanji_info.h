// The kanji-information library's interface: the record a library session
// is opened with, the request of a radical's characters, the sizes of the
// buffers the session hands over, and the call shapes of the library's five
// entries. The session's side is CKseIF (ce/soto/kse_if.h); modules/kanjiinfo
// is a library of ours built on the same interface.
#ifndef QUIB_MODULES_API_KANJI_INFO_H
#define QUIB_MODULES_API_KANJI_INFO_H

#include "common/nsio.h"
#include "common/win_type.h"

// What a library session is opened with: a reserved 0, the session's file
// manager and its flag, and the dictionary file the library reads. (Sixteen
// bytes where pointers have four; pointer-sized fields here.)
struct KSE_ACCESS {
  DWORD dwReserved;
  NSIO_MNG* pIoMng;
  NSIO_FLAG IoFlag;
  const char* pDicFile;
};

// The request of the characters of a radical: the radical number at byte 0
// and the second selection word at byte 10, every other byte 0.
constexpr int KSE_RADICAL_REQUEST_SIZE = 168;
constexpr int KSE_RADICAL_NO = 0;
constexpr int KSE_RADICAL_SUB = 10;

// The information record of one character: three Shift-JIS texts at
// bytes 0, 64 and 160, the ordering number (little-endian short) at 224,
// a UTF-16 text at 226, words at 290 to 296.
constexpr int KSE_INFO_SIZE = 300;
constexpr int KSE_SORT_NO_OFFSET = 224;
// The characters of one radical, as the caller's buffer holds them.
constexpr int KSE_RADICAL_CHARS_BYTES = 24576;
constexpr int KSE_PATH_SIZE = 261;   // 260 bytes and the terminator
constexpr int KSE_RADICALS_MAX = 12;  // radical pairs of one character

// The library's five entries as the session calls them; the module defines
// each with exactly these types (a call through a pointer of another
// function type is undefined).
using KseAccessStartFn = int (*)(void* access, short* err);
using KseAccessEndFn = void (*)(short* err, NSIO_MNG* io);
using KseKanjiDataFn = int (*)(void* request, unsigned short* out, short* count, short* err,
                               NSIO_MNG* io);
using KseBusInfoFn = int (*)(unsigned short* ch, short* count, short* radicals, short* kinds,
                             short* err, NSIO_MNG* io);
using KseKanjiInfoFn = int (*)(unsigned short* ch, unsigned char* info, short* err, NSIO_MNG* io);

#endif  // QUIB_MODULES_API_KANJI_INFO_H
