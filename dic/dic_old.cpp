/*
 * Passes dictionary requests to a shared library and hands its answers back in the caller's
 * variables. Init has to come first, as it finds the two entry points; Open then keeps the handle
 * the library gives, and Utility puts that handle into each later request. Most methods are one
 * such request with its own use of the record's general fields. Search2 differs: it collects the
 * entries of a reading in a list and gives them out one per call, so its position lives on between
 * calls.
 */
#include "dic/dic_old.h"

#include <cstring>
#include <new>

#include "dic/cat_info.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

// A const at namespace scope is local to its file by default; the extern declaration in the header
// makes this one visible elsewhere.
const char kDicOldModulePath[] = "/opt/quibx3/lib/server/quibx3dr.so";

namespace {

// Answer flags of a listed entry, from the module's two answer words.
constexpr DWORD kOldKugiriFlag = 0x20000;
// Both answer flags lie above bit 15, so the 0xFFFF mask on the options keeps them out of the next
// request.
constexpr DWORD kOldCmntFlag = 0x10000;
// A bit of the caller's options, not of the answer. It lies in the low 16 bits, so the module gets
// it too.
constexpr DWORD kOptionFront = 0x20;
// Readings the module hands back (a reading of at most 32 bytes and its
// terminator; callers' key buffers hold 36 bytes).
constexpr size_t kOldYomiSize = kMaxYomiLen + 1;

}  // namespace

CDicOld::CDicOld(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_hModule(nullptr),
      m_pCmn(nullptr),
      m_pUtl(nullptr),
      m_dwHandle(kClosed),
      m_dwListPos(0),
      m_pMng(mng),
      m_Flag(flag) {}

CDicOld::~CDicOld() {
  // The two entry points lead into this library and are of no use once it is released.
  if (m_hModule != nullptr) dFreeLibrary(m_hModule);
}

// The library is loaded only once, but the request with the folder and names is sent on each call.
// If that request fails the library stays loaded, and a further Init only repeats the request.
int CDicOld::Init(const char* systemFolder, const WCHAR* name1, const WCHAR* name2) {
  if (m_hModule == nullptr) {
    HMODULE module = dLoadLibrary(kDicOldModulePath);
    if (module == nullptr) return FailWith(DICERR_NO_OLD_MODULE);
    auto cmn = reinterpret_cast<DicOldEntryFn>(dGetProcAddress(module, "CallDicCmnOld"));
    auto utl = reinterpret_cast<DicOldEntryFn>(dGetProcAddress(module, "CallDicUtlOld"));
    // The members are set only when both entries are found, so a failed load leaves the object as
    // it was and Init can be called again.
    if (cmn == nullptr || utl == nullptr) {
      dFreeLibrary(module);
      return FailWith(DICERR_NO_OLD_MODULE);
    }
    m_hModule = module;
    m_pCmn = cmn;
    m_pUtl = utl;
  }
  tagCMNPAC record = {};
  // The record's fields are not const, hence the casts.
  record.pData1 = const_cast<char*>(systemFolder);
  record.pData2 = const_cast<WCHAR*>(name1);
  record.pData3 = const_cast<WCHAR*>(name2);
  if (!m_pCmn(0, &record, m_pMng, m_Flag)) return FailWith(static_cast<DicError>(record.dwError));
  return 1;
}

// Each caller passes its own lambda, which runs after the record is zeroed and before the module
// is called. The answers stay in the caller's record. As a private template used only here, it can
// be defined in this source file.
template <typename Fill>
int CDicOld::Utility(DWORD code, tagUTPAC& record, Fill fill) {
  if (m_pUtl == nullptr) return FailWith(DICERR_NO_OLD_MODULE);
  record = tagUTPAC();
  tagDICSET selector = {};
  selector.dwHandle = m_dwHandle;
  record.pDicSet = &selector;
  fill(record);
  int ok = m_pUtl(code, &record, m_pMng, m_Flag);
  // The selector is local to this call while the record lives on in the caller, so the pointer
  // must not stay behind.
  record.pDicSet = nullptr;
  if (!ok) return FailWith(static_cast<DicError>(record.dwError));
  return 1;
}

// Does not go through Utility, because the module needs the caller's own selector, which names the
// dictionary, and not one holding just a handle.
int CDicOld::Open(tagDICSET* selector, DWORD version, DWORD* count) {
  if (m_pUtl == nullptr) return FailWith(DICERR_NO_OLD_MODULE);
  if (selector == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  // The module writes its own handle where the engine's stands.
  DWORD saved = selector->dwHandle;
  tagUTPAC record = {};
  record.pDicSet = selector;
  record.dwParam1 = version;
  int ok = m_pUtl(DICOLD_OPEN, &record, m_pMng, m_Flag);
  if (ok) {
    // The handle must be taken before the selector is put back. If the engine's word is 7 and the
    // module writes 3, m_dwHandle becomes 3 and the selector reads 7 again. After a failure
    // m_dwHandle keeps its former value.
    m_dwHandle = selector->dwHandle;
    if (count != nullptr) *count = record.dwParam3;
  }
  selector->dwHandle = saved;
  if (!ok) return FailWith(static_cast<DicError>(record.dwError));
  return 1;
}

int CDicOld::Close() {
  tagUTPAC record;
  if (!Utility(DICOLD_CLOSE, record, [](tagUTPAC&) {})) return 0;
  // Reached only on success; when the module refuses to close, IsOpen still answers 1.
  m_dwHandle = kClosed;
  return 1;
}

int CDicOld::Search(const tagSRCHPAC* request, tagTANGO* word, tagKGRINF* kugiri, DWORD* options,
                    DWORD* count, DWORD* progress, int* state) {
  if (request == nullptr || options == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  tagUTPAC record;
  if (!Utility(DICOLD_LIST, record, [&](tagUTPAC& r) {
        r.pTango = word;
        // The request's own bits are merged with the low half of the options, while its mode
        // travels separately in dwParam2.
        r.dwParam1 = (*options & 0xFFFF) | request->dwReserved;
        r.dwParam2 = request->dwMode;
        r.pData1 = request->pSearch;
        r.pData2 = request->pHinsi;
        r.pData3 = kugiri;
      })) {
    return 0;
  }
  if (state != nullptr) *state = record.lState;
  // Options of 0x20 come back as 0x20020 when the module reports a kugiri.
  if (record.lParam1 != 0) *options |= kOldKugiriFlag;
  if (record.lParam2 != 0) *options |= kOldCmntFlag;
  if (count != nullptr) *count = record.dwParam3;
  if (progress != nullptr) *progress = record.dwParam4;
  return 1;
}

// Any mode but SRCHPAC_MODE_ENTRY rebuilds the list and then gives out its first entry in the same
// call. SRCHPAC_MODE_ENTRY gives out the next one without asking the module. With three entries,
// the first three calls answer state 0 and the fourth state 2.
int CDicOld::Search2(tagSRCHPAC* request, tagTANGO* word, tagKGRINF* kugiri, DWORD* options,
                     DWORD* count, DWORD* progress, int* state) {
  if (request == nullptr || request->pSearch == nullptr || options == nullptr || state == nullptr) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  if (request->dwMode != SRCHPAC_MODE_ENTRY) {
    // A new reading: every entry of it, one answer each, into the list.
    if (!m_pList) m_pList.reset(new (std::nothrow) CListTango);
    if (!m_pList) return FailWith(DICERR_NO_MEMORY);
    m_pList->Init();
    m_dwListPos = 0;
    DWORD mode = request->dwMode;
    for (;;) {
      // Fresh zeroed buffers in each round, so nothing of a longer entry before remains behind a
      // shorter one.
      BYTE yomi[kListKeySize] = {};
      WCHAR hyoki[kMaxHyokiLen + 1] = {};
      tagTANGO entry = {yomi, hyoki, 0, 0};
      tagKGRINF kgr = {};
      tagUTPAC record;
      if (!Utility(DICOLD_LIST, record, [&](tagUTPAC& r) {
            r.pTango = &entry;
            r.dwParam1 = (*options & 0xFFFF) | request->dwReserved;
            r.dwParam2 = mode;
            r.pData1 = request->pSearch;
            r.pData2 = request->pHinsi;
            r.pData3 = &kgr;
          })) {
        return 0;
      }
      // A non-zero state ends the listing. If it comes before any entry was stored, the caller
      // gets that state with a count of 0; otherwise the list is complete and is given out below.
      if (record.lState != 0) {
        if (m_pList->GetCount() == 0) {
          if (count != nullptr) *count = 0;
          if (progress != nullptr) *progress = record.dwParam4;
          *state = record.lState;
          return 1;
        }
        break;
      }
      // Ends the reading after 32 bytes at the latest, before it is used as the list's key and
      // copied to the caller.
      yomi[kMaxYomiLen] = 0;
      m_pList->SetKey(yomi);
      if (request->pSearch->pYomiNow != nullptr) {
        // Always copies 33 bytes, however short the reading is, so the target must hold that many.
        // The next request carries the same pSearch and so this reading.
        memcpy(request->pSearch->pYomiNow, yomi, kOldYomiSize);
      }
      // The answer that ends a listing with entries does not get here, so the caller keeps the
      // progress of the last entry.
      if (progress != nullptr) *progress = record.dwParam4;
      DWORD flags =
          (record.lParam1 != 0 ? kOldKugiriFlag : 0) | (record.lParam2 != 0 ? kOldCmntFlag : 0);
      // The kugiri record is passed on only when the module says it filled one.
      if (!m_pList->Add(&entry, record.lParam1 != 0 ? &kgr : nullptr, nullptr, flags,
                        (*options & kOptionFront) ? 1 : 0, 0, 0)) {
        return 0;
      }
      // Only the first request uses the caller's mode; the following ones ask for further entries
      // of the same reading. Three entries thus take four requests, the last one answering that
      // there are no more.
      mode = SRCHPAC_MODE_ENTRY;
    }
  }
  // Also reached directly in SRCHPAC_MODE_ENTRY, where no list may exist yet; that too ends in
  // state 2. The position moves on only when an entry was given out, and count is the size of the
  // whole list.
  if (m_pList && m_pList->GetAt(m_dwListPos, word, kugiri, *options, nullptr)) {
    ++m_dwListPos;
    if (count != nullptr) *count = m_pList->GetCount();
    *state = 0;
  } else {
    *state = 2;
  }
  return 1;
}

int CDicOld::SearchUserKyoki(const tagSRCHPAC* request, tagTANGO* word1, tagTANGO* word2,
                             BYTE* data1, BYTE* data2, DWORD* progress, int* state) {
  if (request == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  tagUTPAC record;
  if (!Utility(DICOLD_LIST_USER_KYOKI, record, [&](tagUTPAC& r) {
        r.pTango = word1;
        r.pTango2 = word2;
        // Here the mode goes in dwParam1, not in dwParam2 as in DICOLD_LIST.
        r.dwParam1 = request->dwMode;
        r.pData1 = request->pSearch;
        r.pData2 = data1;
        r.pData3 = data2;
      })) {
    return 0;
  }
  if (state != nullptr) *state = record.lState;
  if (progress != nullptr) *progress = record.dwParam4;
  return 1;
}

// The caller's data buffer serves twice: the module writes the older form into it, then CCatInfo
// takes that in and fills the caller's record anew.
int CDicOld::SearchCatGet(const tagSRCHPAC* request, tagTANGO* word, tagCATGET* cat,
                          DWORD* progress, int* /*reserved*/, int* state) {
  if (request == nullptr || cat == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  tagUTPAC record;
  if (!Utility(DICOLD_LIST_CATGET, record, [&](tagUTPAC& r) {
        r.pTango = word;
        r.dwParam1 = request->dwMode;
        r.pData1 = request->pSearch;
        r.pData2 = cat->pData;
      })) {
    return 0;
  }
  if (state != nullptr) *state = record.lState;
  if (progress != nullptr) *progress = record.dwParam4;
  if (record.lState == 0) {
    // The older form, read back into the caller's record in the current one.
    CCatInfo info;
    DWORD error = 0;
    // The smaller of the two lengths, so that no more than the buffer is read: an answer of 300
    // with a dwSize of 256 gives 256.
    DWORD length = record.dwParam3 < cat->dwSize ? record.dwParam3 : cat->dwSize;
    if (cat->pData != nullptr && info.SetOldData(cat->pData, length, error)) {
      info.GetInfo(cat);
    } else {
      // Data that cannot be converted is answered as empty, with both lengths 0, and the call
      // still succeeds.
      cat->dwSysLen = 0;
      cat->dwUserLen = 0;
    }
  }
  return 1;
}

int CDicOld::GetCmnt(tagTANGO* word, DWORD next, tagCMNTPAC* cmnt, int& state) {
  tagUTPAC record;
  if (!Utility(DICOLD_CMNT, record, [&](tagUTPAC& r) {
        r.pTango = word;
        r.dwParam1 = next;
        r.pData1 = cmnt;
      })) {
    return 0;
  }
  // Set only on success; after a 0 the caller's state is unchanged.
  state = record.lState;
  return 1;
}

// The size is purely an answer: its value on entry does not reach the module, so the buffer has to
// be large enough beforehand. GetBuffer works the same way.
int CDicOld::GetDicHeader(BYTE* buffer, DWORD& size) {
  tagUTPAC record;
  if (!Utility(DICOLD_HEADER, record, [&](tagUTPAC& r) { r.pData1 = buffer; })) return 0;
  size = record.dwParam1;
  return 1;
}

int CDicOld::GetBuffer(BYTE* buffer, DWORD& size) {
  tagUTPAC record;
  if (!Utility(DICOLD_BUFFER, record, [&](tagUTPAC& r) { r.pData1 = buffer; })) return 0;
  size = record.dwParam1;
  return 1;
}

int CDicOld::SearchRecord(tagSEARCH* range, DWORD mode, BYTE* key, BYTE* recordBuffer, DWORD* size,
                          DWORD* progress, BYTE* subKind, int* state) {
  // The word serves only to carry the key buffer; it has no hyoki.
  tagTANGO word = {key, nullptr, 0, 0};
  tagUTPAC record;
  if (!Utility(DICOLD_RECORD, record, [&](tagUTPAC& r) {
        r.pTango = &word;
        r.dwParam2 = mode;
        r.pData1 = range;
        r.pData2 = recordBuffer;
      })) {
    return 0;
  }
  if (size != nullptr) *size = record.dwParam3;
  if (state != nullptr) *state = record.lState;
  if (progress != nullptr) *progress = record.dwParam4;
  // The word after the last number of the record carries the sub-kind.
  DWORD word56 = 0;
  // Copied bytewise because the field is a byte array; only the low byte of the word is handed
  // out, so 0x103 gives 3.
  memcpy(&word56, record.abyReserved, sizeof word56);
  if (subKind != nullptr) *subKind = static_cast<BYTE>(word56);
  return 1;
}

int CDicOld::GetBlockIndex(DWORD block, BYTE* buffer) {
  tagUTPAC record;
  return Utility(DICOLD_BLOCK_INDEX, record, [&](tagUTPAC& r) {
    // In this request dwParam1 is an input, the block number; GetBlockKosu gets its answer in the
    // same field.
    r.dwParam1 = block;
    r.pData1 = buffer;
  });
}

int CDicOld::GetBlockKosu(DWORD& count) {
  tagUTPAC record;
  if (!Utility(DICOLD_BLOCK_KOSU, record, [](tagUTPAC&) {})) return 0;
  count = record.dwParam1;
  return 1;
}
