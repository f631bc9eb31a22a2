// The scripted engine of fake_cat_engine.h, built as quibx3de.so in a
// folder of its own.
#include "modules/fake_cat_engine/fake_cat_engine.h"

#include <algorithm>
#include <cstring>

// C linkage keeps the names unmangled for lookup by name, and default visibility exports them even
// when the build hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The script is borrowed, not copied, so the caller's array must outlive its use. It and the other
// globals are shared by every Engine.
const FakeCatWord* g_words = nullptr;
int g_count = 0;
int g_requests = 0;
const WCHAR* g_cancel[2] = {};
const BYTE* g_rep = nullptr;  // the replacement-rule block; null: none
DWORD g_repLen = 0;
DWORD g_active = 0;  // the active dictionary set
DWORD g_learning = 0;  // the learning switch every dictionary set answers

// One search: the reading being looked for and the index in g_words where the next step resumes.
struct Engine {
  unsigned char yomi[64];
  int next;
};

int Len(const WCHAR* s) {
  int n = 0;
  while (s != nullptr && s[n] != 0) ++n;
  return n;
}

// A null string counts as empty, since Len gives 0 for it.
bool Same(const WCHAR* a, const WCHAR* b) {
  const int n = Len(a);
  return n == Len(b) && std::memcmp(a, b, n * sizeof(WCHAR)) == 0;
}

// Lets a word claim a size other than its real one: with sysLen 4 and reportSys 100 the caller is
// told 100. kFakeReal keeps the real size.
DWORD Reported(DWORD reported, DWORD real) { return reported == kFakeReal ? real : reported; }

void Copy(void* to, const void* from, DWORD n) {
  if (to != nullptr && from != nullptr && n != 0) std::memcpy(to, from, n);
}

// With duplicate handles the first word in the script wins.
const FakeCatWord* ByHandle(DWORD handle) {
  for (int i = 0; i < g_count; ++i) {
    if (g_words[i].handle == handle) return &g_words[i];
  }
  return nullptr;
}

// Fills whichever outputs the caller supplied. No capacity comes with pwzHyoki, so it must have
// room for the text and its terminator.
void Deliver(const FakeCatWord& w, tagDICGET* get, tagIMIGET* imi, tagCATGET* cat) {
  get->nResult = DICGET_FOUND;
  get->dwInfo = w.handle;
  const int n = Len(w.hyoki);
  if (get->pwzHyoki != nullptr) {
    std::memcpy(get->pwzHyoki, w.hyoki, n * sizeof(WCHAR));
    get->pwzHyoki[n] = 0;
  }
  get->nHyokiLen = static_cast<DWORD>(n);
  if (get->pWordInfo != nullptr) {
    // The engine hands bytes 10 and 11 complemented.
    std::memcpy(get->pWordInfo, w.info, sizeof w.info);
    get->pWordInfo[10] = static_cast<BYTE>(~w.info[10]);
    get->pWordInfo[11] = static_cast<BYTE>(~w.info[11]);
  }
  get->dwHinsiNo = w.hyokiKind;
  if (imi != nullptr) {
    // dwImiSize is the buffer size on entry and the result size on return, so the copy must come
    // before the overwrite. With 10 bytes of data and room for 6, 6 are copied and, under
    // kFakeReal, 6 reported.
    Copy(imi->pImi, w.imi, std::min(w.imiLen, imi->dwImiSize));
    imi->dwImiSize = Reported(w.reportImi, std::min(w.imiLen, imi->dwImiSize));
    Copy(imi->pImi2, w.data, std::min(w.dataLen, imi->dwImi2Size));
    imi->dwImi2Size = Reported(w.reportData, std::min(w.dataLen, imi->dwImi2Size));
  }
  if (cat != nullptr) {
    if (cat->dwSize == 0 || cat->pData == nullptr) {
      cat->dwSysLen = cat->dwUserLen = 0;
      return;
    }
    // Unlike the sizes above, the lengths reported here aren't clipped: sysLen 8 and userLen 4
    // with room for 10 copy 10 bytes but report 8 and 4.
    Copy(cat->pData, w.parts, std::min(w.sysLen + w.userLen, cat->dwSize));
    cat->dwSysLen = Reported(w.reportSys, w.sysLen);
    cat->dwUserLen = Reported(w.reportUser, w.userLen);
  }
}

// The next word of the reading from e->next on.
int NextWord(Engine* e, tagANLPAC* r) {
  tagDICGET* get = r->pDicGet;
  for (; e->next < g_count; ++e->next) {
    const FakeCatWord& w = g_words[e->next];
    if (std::strcmp(reinterpret_cast<const char*>(w.yomi), reinterpret_cast<const char*>(e->yomi)) ==
        0) {
      // Steps past the match before delivering it, so the next call resumes behind it instead of
      // finding the same word again.
      ++e->next;
      Deliver(w, get, r->pImiGet, r->pCatGet);
      return 1;
    }
  }
  // Running out of words is still a successful call; the caller learns it from nResult.
  get->nResult = DICGET_NONE;
  return 1;
}

}  // namespace

// The braces zero the Engine, which the string handling in QBDE_CallDicAnl relies on.
FAKE_EXPORT void* QBDE_Construct(NSIO_MNG*, NSIO_FLAG) { return new Engine{}; }

FAKE_EXPORT void QBDE_Destruct(void* engine) { delete static_cast<Engine*>(engine); }

FAKE_EXPORT int QBDE_CallDicCmn(void* engine, DWORD code, tagCMNPAC* r) {
  if (engine == nullptr) return 0;
  switch (code) {
    case DICCMN_GET_ACTIVE_DIC:
      if (r != nullptr) r->dwParam = g_active;
      return 1;
    case DICCMN_SET_ACTIVE_DIC:
      if (r != nullptr) {
        // Hands back the previous set before replacing it, so a caller can restore it later.
        r->dwOldParam = g_active;
        g_active = r->dwParam;
      }
      return 1;
    case DICCMN_ACTIVATE_DEFAULT_DIC:
      g_active = 0;
      return 1;
    case DICCMN_GET_GAKU_MODE:
      if (r != nullptr) r->dwParam = g_learning;
      return 1;
    default:
      return 1;
  }
}

FAKE_EXPORT int QBDE_CallDicAnl(void* engine, DWORD code, tagANLPAC* r) {
  Engine* e = static_cast<Engine*>(engine);
  if (e == nullptr || r == nullptr) return 0;
  // Counts each request that passes the null check, whatever its code.
  ++g_requests;
  tagDICGET* get = r->pDicGet;
  switch (code) {
    case DICANL_GET_FIRST:
    case DICANL_GET_CAT_FIRST:
      // Copies at most 63 bytes; the last byte of yomi stays zero from construction, so the
      // reading is always terminated.
      std::strncpy(reinterpret_cast<char*>(e->yomi), reinterpret_cast<const char*>(get->pYomi),
                   sizeof e->yomi - 1);
      e->next = 0;
      return NextWord(e, r);
    case DICANL_GET_NEXT:
    case DICANL_GET_CAT_NEXT:
      // Continues with the reading stored by the last first-request; the caller's pYomi isn't
      // read.
      return NextWord(e, r);
    case DICANL_GET_CAT_HYOKI_NO: {
      const FakeCatWord* w = ByHandle(get->dwInfo);
      if (w == nullptr)
        get->nResult = DICGET_NONE;
      else
        Deliver(*w, get, r->pImiGet, r->pCatGet);
      return 1;
    }
    case DICANL_GET_KUGIRI_INFO:
    case DICANL_GET_CAT_EXT_INFO: {
      const FakeCatWord* w = ByHandle(get->dwInfo);
      const BYTE mode = code == DICANL_GET_KUGIRI_INFO ? 12 : 13;
      // Two lookups: the given handle finds the source word, whose extHandle finds the target. A
      // source with extMode 13 answers DICANL_GET_CAT_EXT_INFO, but gives DICGET_NONE for
      // DICANL_GET_KUGIRI_INFO.
      const FakeCatWord* target = w != nullptr && w->extMode == mode ? ByHandle(w->extHandle) : nullptr;
      if (target == nullptr) {
        get->nResult = DICGET_NONE;
        return 1;
      }
      // Here pYomi is an output, and its buffer must hold the target's whole reading.
      std::strcpy(reinterpret_cast<char*>(get->pYomi), reinterpret_cast<const char*>(target->yomi));
      Deliver(*target, get, nullptr, nullptr);
      // The extra information belongs to the source word, not to the target just delivered.
      r->dwParam = w->extInfo;
      return 1;
    }
    case DICANL_GET_CAT_CANCEL:
      // The return value itself is the answer here, and the pair must match in order. Without a
      // first string nothing matches.
      return g_cancel[0] != nullptr && Same(static_cast<const WCHAR*>(r->pData1), g_cancel[0]) &&
                     Same(static_cast<const WCHAR*>(r->pData2), g_cancel[1])
                 ? 1
                 : 0;
    case DICANL_GET_HYOKI_REP_DATA:
      // A null buffer asks for the size.
      if (g_rep == nullptr) return 0;
      if (r->pData1 == nullptr) {
        r->dwParam = g_repLen;
        return 1;
      }
      // A buffer that is too small fails outright, with nothing copied in part.
      if (r->dwParam < g_repLen) return 0;
      std::memcpy(r->pData1, g_rep, g_repLen);
      return 1;
    default:
      if (get != nullptr) get->nResult = DICGET_NONE;
      return 1;
  }
}

// Null words also reset the rule block, active set and learning switch; a new non-null script
// keeps them. The request count restarts either way, and the cancel pair is left to
// FakeCat_Cancel.
FAKE_EXPORT void FakeCat_Set(const FakeCatWord* words, int count) {
  if (words == nullptr) {
    g_rep = nullptr;
    g_repLen = 0;
    g_active = 0;
    g_learning = 0;
  }
  g_words = words;
  g_count = count;
  g_requests = 0;
}

FAKE_EXPORT void FakeCat_Cancel(const WCHAR* first, const WCHAR* second) {
  g_cancel[0] = first;
  g_cancel[1] = second;
}

FAKE_EXPORT int FakeCat_Requests() { return g_requests; }

// Keeps only the pointer, so the block must stay alive until it is replaced or reset.
FAKE_EXPORT void FakeCat_RepData(const BYTE* block, DWORD size) {
  g_rep = block;
  g_repLen = size;
}

FAKE_EXPORT DWORD FakeCat_Active() { return g_active; }
FAKE_EXPORT void FakeCat_SetActive(DWORD set) { g_active = set; }
FAKE_EXPORT void FakeCat_SetLearning(DWORD on) { g_learning = on; }
