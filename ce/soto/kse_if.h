// CKseIF: the session's link to the kanji-information library, an outside
// module loaded by path on first use, which answers which characters belong
// to a radical, which radicals a character has, and a character's
// information record. The candidate sorts, the radical-sort switch and the
// kanji-information request use it; each ends the library's session after
// its operation (Term).
//
// The session makes one from the kanji-information paths of its open
// parameters (CManager::InitKseIF); the library is loaded by an absolute
// path only, and one that does not load is not tried again.
//
// What it exchanges with the library is modules/api/kanji_info.h.
#ifndef QUIB_CE_SOTO_KSE_IF_H
#define QUIB_CE_SOTO_KSE_IF_H

#include "common/nsio.h"
#include "common/win_type.h"
#include "modules/api/kanji_info.h"

class CKseIF {
 public:
  // The sizes and entry shapes of the library's interface
  // (modules/api/kanji_info.h).
  static constexpr int kInfoSize = KSE_INFO_SIZE;
  static constexpr int kSortNoOffset = KSE_SORT_NO_OFFSET;
  static constexpr int kRadicalCharsBytes = KSE_RADICAL_CHARS_BYTES;
  static constexpr int kPathSize = KSE_PATH_SIZE;
  static constexpr int kRadicalsMax = KSE_RADICALS_MAX;

  using AccessStartFn = KseAccessStartFn;
  using AccessEndFn = KseAccessEndFn;
  using KanjiDataFn = KseKanjiDataFn;
  using BusInfoFn = KseBusInfoFn;
  using KanjiInfoFn = KseKanjiInfoFn;

  CKseIF(NSIO_MNG* io, NSIO_FLAG flag);
  virtual ~CKseIF();
  CKseIF(const CKseIF&) = delete;
  CKseIF& operator=(const CKseIF&) = delete;

  // Copy a path when given (a longer one is cut at 260 bytes); 1 when given.
  int Init(const char* libraryPath);
  int SetDicFile(const char* dicFile);
  // Loads the library (an absolute path only) and binds its five entries,
  // once per object: a library that does not load, or lacks an entry, is
  // not tried again.
  bool LoadTELib();
  // Ends an open library session.
  void Term();
  // The characters of a radical into `out` (kRadicalCharsBytes, UTF-16,
  // NUL-ended); non-zero on success.
  int GetKanjiDataByBusyu(short radical, short sub, unsigned short* out, short* err);
  // For each character of `text` (a surrogate pair counts as one) ORs its
  // radicals into `table`: byte r gets 0x10 for kind 15, else the kind. A
  // radical number outside the table is ignored. 1, or 0 when the library
  // or its session is not available.
  int GetBusyuDataByKanji(const unsigned short* text, short length, unsigned char* table,
                          short tableSize, short* err);
  // The information record of a character (one unit or a pair, then 0)
  // into `info` (kInfoSize bytes); non-zero when found.
  int GetKanjiInfo(unsigned short* ch, unsigned char* info, short* err);

 private:
  // Makes sure the library is loaded and its session open. A session that
  // the library refused to open is not asked for again while the table
  // file stays as it was (a damaged table would be read and refused at
  // every character of a sort); the refusal is logged once.
  bool Ready();
  // What identifies the table file's state: device, inode, size and the
  // time of its last change (all 0 when it cannot be examined).
  struct FileStamp {
    unsigned long long dev = 0, ino = 0, size = 0, sec = 0, nsec = 0;
    bool operator==(const FileStamp& o) const {
      return dev == o.dev && ino == o.ino && size == o.size && sec == o.sec && nsec == o.nsec;
    }
  };
  FileStamp DicFileStamp() const;


  char m_szLibPath[kPathSize] = {};
  char m_szDicFile[kPathSize] = {};
  void* m_hLib = nullptr;
  int m_bLoaded = 0;
  int m_bStarted = 0;
  int m_bTried = 0;
  int m_bStartRefused = 0;  // the table file, as m_refusedStamp, was refused
  FileStamp m_refusedStamp;
  NSIO_MNG* m_pIoMng = nullptr;
  NSIO_FLAG m_IoFlag = 0;
  // The entries of this object's module: every object binds its own, so
  // that no session calls into a module another one released.
  AccessStartFn m_pStart = nullptr;
  AccessEndFn m_pEnd = nullptr;
  KanjiDataFn m_pKanjiData = nullptr;
  BusInfoFn m_pBusInfo = nullptr;
  KanjiInfoFn m_pKanjiInfo = nullptr;
};

#endif  // QUIB_CE_SOTO_KSE_IF_H
