/*
 * Puts the dictionary engine behind the C entry points of a prediction module. QBAE_CallDarCmn
 * passes each request to Module::CallCmn, which initialises the engine when needed and picks a
 * handler by request code. The handlers translate between the session's conventions and the
 * engine's: set selectors become engine set numbers, file blocks become the engine's own
 * structure, and order keys held as comment text become binary. The instance carries the engine,
 * the initialised flag and the hit buffer from one call to the next.
 */
#include "modules/api/predict_module.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "dic/dic_file.h"
#include "dic/quib_dic.h"
#include "platform/core/quib_dar.h"
#include "platform/quib_export.h"

namespace predict {
namespace {

constexpr DWORD kOpenSetInfo = 88;
constexpr DWORD kCloseSetInfo = 89;
constexpr WORD kOrderKeyKind = 131;

}  // namespace

// If the allocation fails, engine_ is null and the module still exists; CallCmn then answers 0 to
// every request.
Module::Module(NSIO_MNG* mng, NSIO_FLAG flag) : engine_(new (std::nothrow) CQuibDic(mng, flag)) {}

Module::~Module() = default;

// Maps a session's selector to an engine set: 1 becomes 0, 2 and up stay as they are, and 0 or a
// value from kDicSetCount up gives -1. No selector yields engine set 1.
int Module::EngineSet(DWORD selector) {
  if (selector == 0 || selector >= static_cast<DWORD>(kDicSetCount)) return -1;
  return selector == 1 ? 0 : static_cast<int>(selector);
}

// Starts the engine with a zeroed record when a request arrives before a successful DICCMN_INIT. A
// failure is not remembered, so the next request tries again.
bool Module::EnsureInit() {
  if (initialised_) return true;
  tagCMNPAC record{};
  initialised_ = engine_ != nullptr && engine_->CallDicCmn(DICCMN_INIT, &record) != 0;
  return initialised_;
}

int Module::CallCmn(DWORD code, tagCMNPAC* record) {
  if (engine_ == nullptr || record == nullptr) return 0;
  switch (code) {
    case DICCMN_INIT: {
      // An explicit init reaches the engine even when it is already initialised, and a failure
      // clears the flag.
      initialised_ = engine_->CallDicCmn(code, record) != 0;
      return initialised_ ? 1 : 0;
    }
    case kOpenSetInfo:
    case kCloseSetInfo:
      // Nothing of the module's own hangs on the session's block.
      return 1;
    case DICCMN_GET_FWD_MATCH_DIC:
    case DICCMN_SET_FWD_MATCH_DIC:
      return EnsureInit() ? FileSet(code, *record) : 0;
    case DICCMN_SEARCH_FWD_MATCH_DIC:
      return EnsureInit() ? Search(*record) : 0;
    case DICCMN_GET_CMNT_FWD_MATCH_DIC:
      return EnsureInit() ? Comment(*record) : 0;
    case DICCMN_CLOSE_FWD_MATCH_DIC:
      return EnsureInit() && engine_->CallDicCmn(code, record) ? 1 : 0;
    case DICCMN_LRN_TANGO_FWD_MATCH_DIC:
    case DICCMN_DEL_WORD_FWD_MATCH_DIC:
    case DICCMN_CHECK_FWD_MATCH_DIC:
      return EnsureInit() ? OnSet(code, *record) : 0;
    default:
      return EnsureInit() && engine_->CallDicCmn(code, record) ? 1 : 0;
  }
}

int Module::FileSet(DWORD code, tagCMNPAC& record) {
  auto* block = reinterpret_cast<DarFileSet*>(record.pDicFileSet);
  if (block == nullptr) return 0;
  const int set = EngineSet(block->dwSelector);
  if (set < 0) return 0;
  // The engine's set takes the first ten names; the user slot stays empty.
  char noUser[1] = {0};
  tagDICFILESET names{};
  names.dwDicSetNo = static_cast<DWORD>(set);
  // Only a get hands the engine the caller's pszHead buffer; a set passes the empty local one.
  names.pszUserDic = code == DICCMN_GET_FWD_MATCH_DIC && block->pszHead != nullptr
                         ? block->pszHead
                         : noUser;
  for (int i = 0; i < kDicSetFileCount; ++i) {
    names.apszDic[i] = block->apszName[i];
    names.adwDicFlag[i] = block->adwFlag[i];
  }
  // The engine works on a copy because pDicFileSet must point at the local names for the call
  // while the session's record keeps its own block. Only dwError is carried back.
  tagCMNPAC r = record;
  r.pDicFileSet = &names;
  const int result = engine_->CallDicCmn(code, &r);
  record.dwError = r.dwError;
  if (result && code == DICCMN_GET_FWD_MATCH_DIC) {
    // The session's block has kNames flags; those beyond the engine's kDicSetFileCount are
    // cleared.
    for (int i = 0; i < kNames; ++i) block->adwFlag[i] = i < kDicSetFileCount ? names.adwDicFlag[i] : 0;
  }
  return result ? 1 : 0;
}

int Module::OnSet(DWORD code, tagCMNPAC& record) {
  const DWORD selector = record.dwParam;
  const int set = EngineSet(selector);
  if (set < 0) return 0;
  record.dwParam = static_cast<DWORD>(set);
  const int result = engine_->CallDicCmn(code, &record);
  // The session gets its own selector back whether the engine succeeded or not: 1 goes in as 0 and
  // is 1 again on return.
  record.dwParam = selector;
  return result ? 1 : 0;
}

int Module::Search(tagCMNPAC& record) {
  // Cleared before the early return below, so no hits of the previous search remain. The record is
  // given a pointer to this member, so its contents last only until the next search.
  std::memset(hits_, 0, sizeof hits_);
  record.pData3 = hits_;
  // Narrowed to a dictionary other than the one each set holds first, or
  // to none of them: nothing is found.
  if (record.dwNarrowDic != 0 && record.lNarrowDicNo != 0) {
    record.dwParam2 = static_cast<DWORD>(LIST_STATUS_END);
    record.lParam = 0;
    return 1;
  }
  const int result = OnSet(DICCMN_SEARCH_FWD_MATCH_DIC, record);
  // Set again after the call, so the record points at hits_ whatever the engine left in the field.
  record.pData3 = hits_;
  if (result && static_cast<LONG>(record.dwParam2) == 0) hits_[0] = 1;
  return result;
}

int Module::Comment(tagCMNPAC& record) {
  const int result = OnSet(DICCMN_GET_CMNT_FWD_MATCH_DIC, record);
  auto* cmnt = static_cast<tagCMNTPAC*>(record.pData2);
  DWORD key = 0;
  if (result && cmnt != nullptr && (cmnt->wKind == 254 || cmnt->wKind == 255) &&
      ParseOrderKey(cmnt->wzCmnt, &key)) {
    // The completion reads the key's two halves from the mark word, the
    // high half first.
    const WORD halves[2] = {static_cast<WORD>(key >> 16), static_cast<WORD>(key & 0xFFFF)};
    cmnt->wKind = kOrderKeyKind;
    std::memcpy(&cmnt->dwMark, halves, sizeof halves);
    cmnt->wzCmnt[0] = 0;
    cmnt->wRelatedCount = 0;
  }
  return result;
}

// Accepts two 0x7F characters, "3;" and then one to nine decimal digits up to the terminator, so a
// tail of "120" gives 120. *key is written only on success.
bool ParseOrderKey(const WCHAR* text, DWORD* key) {
  // The tests stop at the first mismatch, so a text shorter than the prefix is not read past its
  // terminator.
  if (text == nullptr || text[0] != 0x7F || text[1] != 0x7F || text[2] != u'3' || text[3] != u';')
    return false;
  DWORD value = 0;
  int digits = 0;
  for (const WCHAR* p = text + 4; *p != 0; ++p, ++digits) {
    // Nine digits reach at most 999999999, which fits a DWORD; a tenth could overflow it.
    if (*p < u'0' || *p > u'9' || digits >= 9) return false;
    value = value * 10 + static_cast<DWORD>(*p - u'0');
  }
  if (digits == 0) return false;
  *key = value;
  return true;
}

}  // namespace predict

// ---- Exports: the shape of the dictionary engine's ----

QUIB_EXPORT void* QBAE_Construct(NSIO_MNG* mng, NSIO_FLAG flag) {
  auto* module = new (std::nothrow) predict::Module(mng, flag);
  return module;
}

QUIB_EXPORT void QBAE_Destruct(void* instance) { delete static_cast<predict::Module*>(instance); }

// The core calls the entries through pointers of its own record types, so
// they take exactly those (a call through a pointer of another type is
// undefined).
QUIB_EXPORT int QBAE_CallDarCmn(void* instance, DWORD code, tagCMNPAC_AE* record) {
  if (instance == nullptr) return 0;
  // Exceptions end here as a result of 0 and do not cross the C entry point.
  try {
    return static_cast<predict::Module*>(instance)->CallCmn(code, record);
  } catch (...) {
    return 0;
  }
}

// No utility request is the module's.
QUIB_EXPORT int QBAE_CallDarUtl(void*, DWORD, tagUTPAC_AE*) { return 0; }

// The build stops if an entry's signature drifts from the pointer type it is called through.
static_assert(std::is_same_v<decltype(&QBAE_Construct), modulecall::ConstructFn>);
static_assert(std::is_same_v<decltype(&QBAE_Destruct), modulecall::DestructFn>);
static_assert(std::is_same_v<decltype(&QBAE_CallDarCmn), modulecall::EntryFn<tagCMNPAC_AE>>);
static_assert(std::is_same_v<decltype(&QBAE_CallDarUtl), modulecall::EntryFn<tagUTPAC_AE>>);
