/*
 * Answers questions about radicals and characters by calling an outside library that is loaded on
 * demand. Every query first passes through Ready, which loads the module, binds its entries and
 * opens a library session, so both paths must have been set before the first query. The session
 * stays open from one query to the next until Term ends it; the query after that opens it again.
 * The module itself stays loaded until the object is destroyed.
 */
#include "ce/soto/kse_if.h"

#include <sys/stat.h>
#include <syslog.h>

#include <cstring>

#include "common/text_units.h"
#include "platform/mv_osdepend.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

// Copies a path into a field of CKseIF::kPathSize bytes; 1 when given.
int CopyPath(char* field, const char* path) {
  if (path == nullptr) return 0;
  // strncpy writes no terminator when the path fills the space, so the last byte is set by hand
  // afterwards.
  std::strncpy(field, path, CKseIF::kPathSize - 1);
  field[CKseIF::kPathSize - 1] = 0;
  return 1;
}

// Kept as it is, 15 would set the low four bits and blur the other kinds ORed into the same byte;
// 0x10 is a bit of its own.
constexpr short kKindMarked = 15;     // the library's kind that the table keeps as 0x10
constexpr unsigned char kMarkBit = 0x10;
// The library's error for a table that cannot be read or fails its checks.
constexpr short kTableUnusable = 4;

}  // namespace

CKseIF::CKseIF(NSIO_MNG* io, NSIO_FLAG flag) : m_pIoMng(io), m_IoFlag(flag) {}

CKseIF::~CKseIF() {
  if (m_hLib != nullptr) QbFreeLibrary(m_hLib);
}

int CKseIF::Init(const char* libraryPath) { return CopyPath(m_szLibPath, libraryPath); }

int CKseIF::SetDicFile(const char* dicFile) { return CopyPath(m_szDicFile, dicFile); }

bool CKseIF::LoadTELib() {
  if (m_bTried) return m_hLib != nullptr;
  // Set before the attempt, so a failure counts too: a library path given to Init after this point
  // has no effect.
  m_bTried = 1;
  // Only an absolute path: a bare name would be looked for along the
  // loader's search path.
  void* module = m_szLibPath[0] == '/' ? QbLoadLibrary(m_szLibPath) : nullptr;
  if (module == nullptr) return false;
  m_pStart = reinterpret_cast<AccessStartFn>(QbGetProcAddress(module, "KanDicAccessStart"));
  m_pEnd = reinterpret_cast<AccessEndFn>(QbGetProcAddress(module, "KanDicAccessEnd"));
  m_pKanjiData = reinterpret_cast<KanjiDataFn>(QbGetProcAddress(module, "Get_KanjiDataW"));
  m_pBusInfo = reinterpret_cast<BusInfoFn>(QbGetProcAddress(module, "Get_BusInfoByUnicodeW"));
  m_pKanjiInfo = reinterpret_cast<KanjiInfoFn>(QbGetProcAddress(module, "Get_KanjiInfoW"));
  // All five entries or none. Clearing the pointers leaves none aimed into the released module,
  // and m_hLib stays null, which the destructor and Term test.
  if (!m_pStart || !m_pEnd || !m_pKanjiData || !m_pBusInfo || !m_pKanjiInfo) {
    QbFreeLibrary(module);
    m_pStart = nullptr;
    m_pEnd = nullptr;
    m_pKanjiData = nullptr;
    m_pBusInfo = nullptr;
    m_pKanjiInfo = nullptr;
    return false;
  }
  m_hLib = module;
  return true;
}

bool CKseIF::Ready() {
  if (!m_bLoaded) m_bLoaded = LoadTELib() ? 1 : 0;
  if (!m_bLoaded) return false;
  if (!m_bStarted) {
    // Taken before the library reads the table: a file replaced during the attempt then differs
    // from the stored stamp and is tried again.
    const FileStamp stamp = DicFileStamp();
    if (m_bStartRefused && stamp == m_refusedStamp) return false;
    KSE_ACCESS access{0, m_pIoMng, m_IoFlag, m_szDicFile};
    short err = 0;
    m_bStarted = m_pStart(&access, &err) != 0 ? 1 : 0;
    if (!m_bStarted) {
      syslog(LOG_WARNING, "quibx3core: the kanji-information table %s cannot be used (%s, error %d)",
             m_szDicFile[0] != 0 ? m_szDicFile : "(none named)",
             err == kTableUnusable ? "damaged, or not a kanji-information table" : "refused by the library",
             err);
    }
    m_bStartRefused = m_bStarted ? 0 : 1;
    m_refusedStamp = stamp;
  }
  return m_bStarted != 0;
}

CKseIF::FileStamp CKseIF::DicFileStamp() const {
  FileStamp stamp;
  struct stat st;
  // A missing file yields the all-zero stamp, which equals itself, so a refusal holds until the
  // file appears.
  if (m_szDicFile[0] == 0 || stat(m_szDicFile, &st) != 0) return stamp;
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.sec = static_cast<unsigned long long>(st.st_mtim.tv_sec);
  stamp.nsec = static_cast<unsigned long long>(st.st_mtim.tv_nsec);
  return stamp;
}

void CKseIF::Term() {
  if (m_hLib != nullptr && m_bStarted) {
    short err = 0;
    m_pEnd(&err, m_pIoMng);
  }
  // The next query opens a new session; a remembered refusal is left as it is.
  m_bStarted = 0;
}

int CKseIF::GetKanjiDataByBusyu(short radical, short sub, unsigned short* out, short* err) {
  if (out == nullptr || !Ready()) return 0;
  unsigned char request[KSE_RADICAL_REQUEST_SIZE] = {};
  std::memcpy(request + KSE_RADICAL_NO, &radical, sizeof radical);
  std::memcpy(request + KSE_RADICAL_SUB, &sub, sizeof sub);
  short count = 0, ownErr = 0;
  return m_pKanjiData(request, out, &count, err != nullptr ? err : &ownErr, m_pIoMng);
}

int CKseIF::GetBusyuDataByKanji(const unsigned short* text, short length, unsigned char* table,
                                short tableSize, short* err) {
  if (!Ready()) return 0;
  // Tested after Ready, so a call without text or table just tells whether the library can be
  // used.
  if (text == nullptr || table == nullptr) return 1;
  short ownErr = 0;
  for (int i = 0; i < length; ++i) {
    unsigned short ch[3] = {text[i], 0, 0};
    if (IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
      ch[1] = text[++i];
    }
    short count = 0;
    short radicals[kRadicalsMax] = {}, kinds[kRadicalsMax] = {};
    // A character the library does not answer for adds nothing, and the call as a whole still
    // succeeds.
    if (!m_pBusInfo(ch, &count, radicals, kinds, err != nullptr ? err : &ownErr, m_pIoMng)) continue;
    // The library's answer is outside input: only the pairs the arrays
    // hold, and radicals the table has a byte for.
    const int pairs = count < 0 ? 0 : count > kRadicalsMax ? kRadicalsMax : count;
    for (int k = 0; k < pairs; ++k) {
      const short r = radicals[k];
      if (r < 0 || r >= tableSize) continue;
      // Bits pile up over the characters: kind 1 from one and kind 15 from another leave 0x11.
      table[r] |= kinds[k] == kKindMarked ? kMarkBit : static_cast<unsigned char>(kinds[k]);
    }
  }
  return 1;
}

int CKseIF::GetKanjiInfo(unsigned short* ch, unsigned char* info, short* err) {
  if (ch == nullptr || info == nullptr || !Ready()) return 0;
  short ownErr = 0;
  return m_pKanjiInfo(ch, info, err != nullptr ? err : &ownErr, m_pIoMng);
}
