/*
 * Asks the input method about dictionary reference and describes or reorders its dictionaries. The
 * first two functions put a request in a packet, send it with ImmEscapeA and read the answer from
 * that same packet. The other two work directly on a reference interface handed in by the caller,
 * and both settle the language through LanguageOf first, so that they act on the same list of
 * dictionaries.
 */
#include "ui/drm_glue.h"

#include <strings.h>

#include <cstdio>
#include <memory>
#include <new>

#include "common/quibce_packet.h"
#include "platform/imm.h"
#include "platform/win_api.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "shell/ime_blocks.h"
#include "ui/cand_accessor.h"
#include "ui/drm_reference.h"
#include "ui/locked_context.h"
#include "common/quibce_protocol.h"

namespace {

std::unique_ptr<QUIBCEPACKET> NewPacket() { return std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET()); }

}  // namespace

int IsDrtEnabled(HIMC context) {
  if (context == nullptr) return 0;
  auto packet = NewPacket();
  if (!packet) return 0;
  // A marker that the input method must overwrite: if it is still there after the escape, the
  // answer counts as no.
  packet->wArg[0] = QUIBCE_ARG_QUERY;
  const LRESULT answered = ImmEscapeA(GetKeyboardLayout(0), context, kDrmSearchSwitchEscape, packet.get());
  // 0xFFFF: the context has no reference interface.
  return answered != 0 && packet->wArg[0] != 0 && packet->wArg[0] != QUIBCE_ARG_QUERY ? 1 : 0;
}

int CheckRirAruzivMode(HIMC context, WORD& target) {
  if (context == nullptr) return 2;
  WORD index = 0;
  {
    // The list is read inside its own scope, so the lock object is gone before the escape below is
    // sent. Without a candidate list, or with an empty one, index stays 0.
    LockedContext locked(context);
    if (locked.info && locked.info->dwInputStatus == kInputStatusCandidates) {
      CNormalCandAccessor accessor;
      if (accessor.Lock(locked.input)) {
        if (accessor.GetCount() > 0) index = static_cast<WORD>(accessor.GetSelectIndex());
        accessor.Unlock();
      }
    }
  }
  auto packet = NewPacket();
  if (!packet) return 2;
  packet->wArg[0] = index;
  packet->wArg[1] = 0;
  packet->wArg[2] = 0;
  packet->pDrmIF = nullptr;
  ImmEscapeA(GetKeyboardLayout(0), context, kDrmSearchModeEscape, packet.get());
  if (packet->wArg[0] == 0) return 2;
  target = packet->wArg[2];
  return packet->wArg[1];
}

namespace {

constexpr int kNameSize = 260;

// The language the candidate's search ran in, or the shown hit's.
int LanguageOf(CDrmIF* drm, unsigned candidate, const CDrmReference* shown) {
  int language = (drm->GetSearchInfo(candidate) & DRM_INFO_ENGLISH) ? 1 : 0;
  int type = 0;
  // The shown dictionary's type wins over the search flag, but only when GetDicType succeeds.
  if (shown && shown->GetDicType(nullptr, 0, nullptr, 0, &type)) language = type;
  return language;
}

}  // namespace

int DrmDicInfo(CDrmIF* drm, unsigned candidate, const CDrmReference* shown, int index, char* fileName, char* title,
               int* kind) {
  if (drm == nullptr) return -1;
  const int language = LanguageOf(drm, candidate, shown);
  const int count = drm->GetDicCount(language);
  if (index == -1) return count;
  if (index < 0 || index >= count) return -1;
  CDrmEngine* engine = drm->GetDrmEngine(language, index);
  if (engine == nullptr) return -1;
  char name[kNameSize] = {};
  char dicTitle[kNameSize] = {};
  engine->GetDicType(name, kNameSize, dicTitle, kNameSize);
  if (fileName) std::snprintf(fileName, kNameSize, "%s", name);
  if (title) std::snprintf(title, kNameSize, "%s", dicTitle);
  if (kind) {
    DWORD use = 0;
    drm->GetDic(language, index, nullptr, &use);
    *kind = static_cast<int>(use);
  }
  // The flags add up: an English dictionary that is shown and has a hit gives 1 + 8 + 4 = 13.
  int flags = language == 1 ? 1 : 2;
  if (shown) {
    const CDrmSearchResult* result = shown->GetCurrentSearchResult();
    if (result && result->GetFindInfo(name)) flags |= 8;
    const CDrmFindInfo* hit = shown->getCurrentDrmInfo();
    // A file name alone does not settle it: the shown result must also be of the language being
    // listed.
    if (hit && result && result->GetLanguage() == language && strcasecmp(hit->GetDicName(), name) == 0) flags |= 4;
  } else {
    const CDrmSearchResult* result = drm->GetSearchResult(candidate);
    if (result && result->GetFindInfo(name)) flags |= 8;
  }
  return flags;
}

int DrmSwitchDictionary(CDrmIF* drm, unsigned candidate, const CDrmReference* shown, const char* fileName) {
  if (drm == nullptr || fileName == nullptr) return 0;
  const int language = LanguageOf(drm, candidate, shown);
  drm->MoveDic(language, fileName, 0);
  drm->ChangeCurrentSearchResult(language, fileName);
  return 1;
}
