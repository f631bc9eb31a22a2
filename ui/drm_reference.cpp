/*
 * Finds dictionary entries for the reference window and keeps their text, title and search
 * history. ConsultDrmDic sends the consult escape, and TakeResult stores the interface it answers
 * with and adds the result to the history. The current history entry then decides what is read:
 * updateDrmEngine finds the engine of its hit, and getContentString and getKeywordString read
 * record and title and keep them until freeBuffer drops them. CheckData and Refresh follow the
 * candidate list and the search thread, telling the window whether to wait, keep or rebuild.
 */
#include "ui/drm_reference.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/quibce_packet.h"
#include "common/text_units.h"
#include "platform/imm.h"
#include "platform/win_api.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "ui/cand_accessor.h"
#include "ui/locked_context.h"
#include "ce/edit_state.h"

namespace {

constexpr WCHAR kEllipsis = 0x2026;
// The engine state of a session whose candidate list is up.
// "（該当する辞書がありません）" in the system code page.
const char kNoDictionary[] =
    "\x81\x69\x8A\x59\x93\x96\x82\xB7\x82\xE9\x8E\xAB\x8F\x91\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x6A";

// A null on either side makes the names differ, so callers may pass a name they do not have.
bool SameName(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

}  // namespace

CDrmReference::CDrmReference() : m_history(kHistoryCapacity) {}

int CDrmReference::ConsultDrmDic(HIMC context, int kind, int reset, WORD target, const WCHAR* keyword,
                                 const char* dicName) {
  // A reset drops the old content so that a new search can replace it. Without one, content that
  // is already there ends the call with 1 and no escape is sent.
  if (reset) {
    freeBuffer(false);
  } else if (m_text.GetLineCount() > 0 || m_pTitle || !m_text.GetDisPath().empty()) {
    return 1;
  }
  m_nConsultState = 0;
  if (context == nullptr) return 0;
  auto packet = std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET());
  if (!packet) return 0;
  // wArg[0] carries the kind on the way in and the outcome on the way back, where 0 means that
  // nothing was answered. In that case the interface stored earlier stays in place.
  packet->wArg[0] = static_cast<WORD>(kind);
  for (int i = 1; i <= 4; ++i) packet->wArg[i] = 0;
  packet->wArg[6] = target;
  packet->pDrmIF = nullptr;
  packet->pArg[3] = const_cast<WCHAR*>(keyword);
  ImmEscapeA(GetKeyboardLayout(0), context, kConsultEscape, packet.get());
  if (packet->wArg[0] == 0) return 0;
  CDrmIF* drm = static_cast<CDrmIF*>(packet->pDrmIF);
  // With a candidate list up the window opens on the selected candidate:
  // candidate 0 showed the first candidate's entry (or its "not found")
  // beside another selected one until the selection moved.
  unsigned candidate = 0;
  // A keyword search does not depend on the selection, so the list is read only when no keyword
  // was given.
  if (!keyword && drm && drm->GetQuibStatus() == kEditCandidateList && m_pAccessor) {
    LockedContext locked(context);
    if (locked.input && m_pAccessor->Lock(locked.input)) {
      // Index 0 is the default already, and the test keeps a negative index from turning into a
      // huge unsigned one.
      if (m_pAccessor->GetCount() > 0 && m_pAccessor->GetSelectIndex() > 0) {
        candidate = static_cast<unsigned>(m_pAccessor->GetSelectIndex());
      }
      m_pAccessor->Unlock();
    }
  }
  return TakeResult(drm, keyword, dicName, candidate);
}

int CDrmReference::TakeResult(CDrmIF* drm, const WCHAR* keyword, const char* dicName, unsigned candidate) {
  // Stored even when null, so the other methods see that no interface is there.
  m_pDrmIF = drm;
  if (drm == nullptr) return 0;
  CDrmSearchResult* found = keyword ? drm->GetKeywordSearchResult() : drm->GetSearchResult(candidate);
  // Still 1: the interface was obtained, only its result is not there. No history entry is made,
  // so a later check can try again.
  if (found == nullptr) return 1;
  // The dictionary is chosen on a copy, which leaves the current hit of the interface's own result
  // alone.
  CDrmSearchResult result(*found);
  if (!result.IsEmpty()) {
    if (dicName) result.SetCurrentInfo(dicName);
    AddHistory(&result);
  } else if (result.GetSearchKeyword() != nullptr) {
    // An empty result with a keyword is recorded too; getContentString builds the "not found" text
    // from that keyword.
    AddHistory(&result);
  }
  return 1;
}

// Runs the same escape as ConsultDrmDic but leaves this object's interface, history and text
// untouched, so it can be used to probe for a word.
int CDrmReference::IsKeywordExist(HIMC context, const WCHAR* keyword) {
  if (context == nullptr) return 0;
  auto packet = std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET());
  if (!packet) return 0;
  packet->wArg[6] = 0xFFFF;
  packet->pArg[3] = const_cast<WCHAR*>(keyword);
  ImmEscapeA(GetKeyboardLayout(0), context, kConsultEscape, packet.get());
  auto* drm = static_cast<CDrmIF*>(packet->pDrmIF);
  if (packet->wArg[0] == 0 || drm == nullptr) return 0;
  const CDrmSearchResult* result = drm->GetKeywordSearchResult();
  return result && !result->IsEmpty() ? 1 : 0;
}

int CDrmReference::IsKeywordExistFlexible(HIMC context, std::u16string& keyword) {
  // The text as given has priority; other forms of it are asked for only when it has no entry.
  if (IsKeywordExist(context, keyword.c_str())) return 1;
  if (keyword.empty() || keyword.size() > kMaxFlexibleKeyword) return 0;
  constexpr size_t kBufferBytes = 2048;
  // With four-byte DWORDs this is 512 entries, so count is at most 511 and the highest read, at i
  // + 1, is entry 511.
  constexpr size_t kBufferWords = kBufferBytes / sizeof(DWORD);
  auto packet = std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET());
  if (!packet) return 0;
  std::u16string copy = keyword;
  // The buffers start zeroed, so an entry the input method did not fill reads as length 0 and is
  // skipped below.
  std::vector<std::vector<char>> buffers(5, std::vector<char>(kBufferBytes, 0));
  packet->wArg[2] = static_cast<WORD>(keyword.size());
  packet->pArg[0] = buffers[0].data();
  packet->pArg[1] = copy.data();
  packet->pArg[2] = buffers[1].data();
  packet->pArg[3] = buffers[4].data();
  packet->pArg[4] = buffers[2].data();
  packet->pArg[5] = buffers[3].data();
  ImmEscapeA(GetKeyboardLayout(0), context, kKeywordFormsEscape, packet.get());
  // The sense is the reverse of the consult escape: here anything but 0 in wArg[0] ends the search
  // for forms.
  if (packet->wArg[0] != 0) return 0;
  auto* lengths = reinterpret_cast<DWORD*>(buffers[4].data());
  auto* positions = reinterpret_cast<DWORD*>(buffers[2].data());
  const int most = GetKeywordMaxLenInAllDic();
  // Entry i + 1 is read: whatever count comes back, the last of the
  // array's entries bounds it.
  const size_t count = std::min<size_t>(packet->wArg[3], kBufferWords - 1);
  // Goes from the last form to the first and stops at the first one that has an entry.
  for (size_t i = count; i-- > 0;) {
    const DWORD length = lengths[i + 1];
    // A form longer than the longest keyword of all dictionaries cannot be an entry, and the text
    // buffer below is sized for that longest keyword and a terminator.
    if (length == 0 || most <= 0 || length > static_cast<DWORD>(most)) continue;
    auto form = std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET());
    if (!form) break;
    std::vector<WCHAR> text(static_cast<size_t>(most) + 1, 0);
    form->pArg[0] = text.data();
    form->pArg[1] = copy.data();
    form->pArg[2] = &lengths[i + 1];
    form->pArg[3] = &positions[i];
    ImmEscapeA(GetKeyboardLayout(0), context, kKeywordFormEscape, form.get());
    text.back() = 0;
    if (form->wArg[0] == 1 && text[0] != 0 && IsKeywordExist(context, text.data())) {
      // The caller's string is replaced by the form that was found, so its next search uses that
      // form.
      keyword = text.data();
      return 1;
    }
  }
  return 0;
}

int CDrmReference::SearchText(HIMC context, std::u16string text) {
  // Only the first line of a selection is searched.
  const size_t end = text.find(u"\r\n");
  if (end != std::u16string::npos) text.resize(end);
  // The answer is not needed: either text now holds a form with an entry, or it is unchanged and
  // is consulted as it stands.
  IsKeywordExistFlexible(context, text);
  return ConsultDrmDic(context, 0, 1, 0xFFFF, text.c_str(), nullptr);
}

int CDrmReference::CheckData(HIMC context, CCandAccessor* accessor, const CheckState& state) {
  // While a refresh runs nothing is looked up; the answer only tells whether the consult state is
  // something other than 0 and 0xFFFFFFFF.
  if (state.refreshRunning) return m_nConsultState != 0 && m_nConsultState != 0xFFFFFFFF ? 1 : 0;
  m_bNotFoundShown = 0;
  // The candidate list is consulted only while the history is empty. Once there is an entry the
  // check answers 1 at the end without searching.
  if (m_pDrmIF && m_pDrmIF->GetQuibStatus() == kEditCandidateList && GetCurrentHistory() == nullptr) {
    LockedContext locked(context);
    const bool attached = accessor && locked.input && accessor->Lock(locked.input);
    // Without a list to read, candidate 0 and the check counts as done.
    int index = 0;
    bool any = !attached;
    if (attached && accessor->GetCount() > 0) {
      any = true;
      if (state.mouseShown) {
        // The hovered candidate is worked out once and kept until it is -1 again: a page starting
        // at 10 and list number 3 give 10 + 3 - 1 = 12.
        if (m_nHoverCand == -1) m_nHoverCand = accessor->GetPageStartIndex() + state.listNo - 1;
        index = m_nHoverCand;
      } else {
        index = accessor->GetSelectIndex();
      }
    }
    int added = attached ? 0 : 1;
    const CDrmSearchResult* result =
        any && index >= 0 ? m_pDrmIF->GetSearchResult(static_cast<unsigned>(index)) : nullptr;
    const bool running = m_pDrmIF->IsSearchThreadRunning();
    if (result && !result->IsEmpty()) {
      // A hit found while the search thread still runs is taken only when probing; otherwise the
      // check leaves added as it is, and a later call can pick the result up.
      if (!running || state.probing) {
        AddHistory(result);
        // Refresh compares this with the selection to tell whether the candidate has changed.
        m_nOrgCandIndex = index;
        added = 1;
      }
    } else if (result && !running && !(state.visible && !state.probing)) {
      // An empty result, once the search has finished; a visible window
      // keeps what it shows.
      AddHistory(result);
      m_nOrgCandIndex = index;
      added = 1;
    }
    if (attached) accessor->Unlock();
    return added;
  }
  if (GetCurrentHistory() == nullptr) return Lookup(context);
  return 1;
}

int CDrmReference::Refresh(HIMC context, CCandAccessor* accessor, CheckState state) {
  if (m_pDrmIF == nullptr) return kRefreshWait;
  int selected = -1;
  bool available = state.mouseShown;
  {
    LockedContext locked(context);
    if (accessor && locked.input && accessor->Lock(locked.input)) {
      if (accessor->GetCount() > 0) {
        selected = accessor->GetSelectIndex();
        const CDrmSearchResult* result =
            selected >= 0 ? m_pDrmIF->GetSearchResult(static_cast<unsigned>(selected)) : nullptr;
        available = available || (result && !result->IsEmpty());
      }
      accessor->Unlock();
    }
  }
  if (!available) return kRefreshWait;
  // The hit is copied because it belongs to the history, which is moved or cleared below before
  // the comparison.
  CDrmFindInfo before;
  const CDrmFindInfo* hit = getCurrentDrmInfo();
  if (hit) before.Copy(hit);
  // The type is compared as well as the hit. GetDicType writes it only on success, so -1 stands
  // for no dictionary.
  int typeBefore = -1;
  GetDicType(nullptr, 0, nullptr, 0, &typeBefore);
  // For the same candidate the view goes back to the first search. For another one the history is
  // emptied, which is what makes CheckData fetch the new result.
  if (selected == m_nOrgCandIndex) {
    m_history.MoveOrg();
  } else {
    m_history.Clear();
  }
  // The state is this method's own copy. Clearing these flags makes CheckData use the selected
  // candidate, not the hovered one, and keeps it from leaving early.
  state.mouseShown = false;
  state.refreshRunning = false;
  if (!CheckData(context, accessor, state)) return kRefreshWait;
  hit = getCurrentDrmInfo();
  int typeAfter = -1;
  GetDicType(nullptr, 0, nullptr, 0, &typeAfter);
  if (hit && before.IsSame(hit) && typeBefore == typeAfter) return kRefreshSame;
  // The dictionary's own data stays when only the entry changed.
  freeBuffer(hit && SameName(hit->GetDicName(), before.GetDicName()));
  return kRefreshRebuild;
}

// Without a reset, so content already held is kept and no escape is sent.
int CDrmReference::Lookup(HIMC context) { return ConsultDrmDic(context, 0, 0, 0xFFFF, nullptr, nullptr); }

int CDrmReference::AddHistory(const CDrmSearchResult* result) {
  CHistory entry(result);
  return m_history.AddHistory(&entry);
}

int CDrmReference::JumpToNextResult() { return m_history.MoveNext() ? 1 : 0; }
int CDrmReference::JumpToPrevResult() { return m_history.MovePrev() ? 1 : 0; }
int CDrmReference::ReturnToOrgResult() { return m_history.MoveOrg() ? 1 : 0; }

CDrmSearchResult* CDrmReference::GetCurrentSearchResult() const {
  CHistory* entry = m_history.GetCurrentHistory();
  return entry ? entry->GetSearchResult() : nullptr;
}

CDrmFindInfo* CDrmReference::getCurrentDrmInfo() const {
  CDrmSearchResult* result = GetCurrentSearchResult();
  return result ? result->GetCurrentInfo() : nullptr;
}

const WCHAR* CDrmReference::GetOrgKeyword() const {
  CHistory* origin = m_history.GetOrgHistory();
  if (origin == nullptr) return nullptr;
  // Back at the first search: nothing to return to.
  if (m_history.GetPrevHistoryCount() == 0 && m_history.CheckStartHistoryIsOrgHistory()) return nullptr;
  return origin->GetSearchResult()->GetSearchKeyword();
}

CDrmEngine* CDrmReference::updateDrmEngine(HIMC context) {
  // Cleared first, so that each early return leaves no engine from a former result behind.
  m_pDrmEngine = nullptr;
  if (m_pDrmIF == nullptr || GetCurrentSearchResult() == nullptr) Lookup(context);
  CDrmSearchResult* result = GetCurrentSearchResult();
  CDrmFindInfo* hit = result ? result->GetCurrentInfo() : nullptr;
  if (m_pDrmIF == nullptr || result == nullptr || result->IsEmpty() || hit == nullptr) return nullptr;
  CDrmEngine* engine = m_pDrmIF->GetDrmEngine(result->GetLanguage(), hit->GetDicName());
  if (engine) engine->SelectAll(m_hWnd, 0);
  m_pDrmEngine = engine;
  m_text.SetEngine(engine, m_pDrmIF->IsSearchThreadRunning());
  return engine;
}

int CDrmReference::getKeywordString() {
  if (m_pTitle) return 1;
  if (m_pDrmEngine && m_pDrmIF) {
    // The buffer has two units more than the longest keyword: 20 gives 22. The last is set to 0
    // after reading, so the string ends whatever was written.
    const int room = std::max(0, m_pDrmEngine->GetKeywordMaxLen()) + 1;
    std::vector<WCHAR> keyword(static_cast<size_t>(room) + 1, 0);
    m_pDrmEngine->Dic_Lock();
    // The engine is read only while no search thread runs and after a login. Logout belongs to a
    // successful login, but the unlock is needed on both paths.
    if (!m_pDrmIF->IsSearchThreadRunning() && m_pDrmEngine->Dic_Login()) {
      if (!(m_pDrmEngine->Dic_GetIndexType() && m_pDrmEngine->Dic_GetCurrentKKeyWordW(keyword.data()) > 0)) {
        // The first call may have left something in the buffer even though its answer was not
        // used, so it is wiped before the second.
        keyword.assign(keyword.size(), 0);
        m_pDrmEngine->Dic_GetCurrentKeyWordW(keyword.data());
      }
      m_pDrmEngine->Dic_Logout();
    }
    m_pDrmEngine->Dic_Unlock();
    keyword.back() = 0;
    if (keyword[0] != 0) m_pTitle = std::make_unique<CDualString>(keyword.data());
  } else if (CDrmSearchResult* result = GetCurrentSearchResult()) {
    if (const WCHAR* text = result->GetSearchKeyword()) m_pTitle = std::make_unique<CDualString>(text);
  }
  return m_pTitle ? 1 : 0;
}

int CDrmReference::getContentString(HIMC context) {
  // Text already read is kept, so calling this for each paint does not read the dictionary again.
  if (m_text.GetLineCount() > 0) return 1;
  updateDrmEngine(context);
  CDrmFindInfo* hit = getCurrentDrmInfo();
  const int position = hit ? hit->GetPosition() : 0;
  // Positions 0 and -1 stand for no entry. They lead to the other branch, which writes a message
  // only if the result is empty.
  if (m_pDrmIF && m_pDrmEngine && position != 0 && position != -1) {
    CDrmEngine* engine = m_pDrmEngine;
    engine->Dic_Lock();
    if (!m_pDrmIF->IsSearchThreadRunning() && engine->Dic_Login()) {
      int error = 0;
      engine->OpenDic(nullptr, &error);
      // The position must be set between opening the dictionary and reading, because the record
      // calls take no position and read the current entry.
      engine->Dic_SetCurrentIndex(position);
      if (engine->IsUnicode()) {
        const int length = engine->Dic_GetRecordLengthW();
        if (length > 0) {
          std::vector<WCHAR> record(static_cast<size_t>(length) + 1, 0);
          const int got = engine->Dic_GetRecordW(record.data(), length + 1);
          // The text ends at its terminator, or at the announced length if that comes first.
          if (got > 0) m_text.AddRecordW(record.data(), std::min(quibtext::UnitLength(record.data()), static_cast<size_t>(length)));
        }
      } else {
        const int length = engine->Dic_GetRecordLength();
        if (length > 0) {
          std::vector<char> record(static_cast<size_t>(length) + 1, 0);
          const int got = engine->Dic_GetRecord(record.data(), length + 1);
          if (got > 0) m_text.AddRecord(record.data(), std::strlen(record.data()));
        }
      }
      engine->CloseDic(0);
      engine->Dic_Logout();
    }
    engine->Dic_Unlock();
  } else if (CDrmSearchResult* result = GetCurrentSearchResult()) {
    if (result->IsEmpty()) setNotFoundComment(result->GetSearchKeyword());
  }
  return m_text.GetLineCount() > 0 ? 1 : 0;
}

int CDrmReference::setNotFoundComment(const WCHAR* keyword) {
  if (keyword && keyword[0]) {
    std::u16string shown(keyword);
    const int most = GetKeywordMaxLenInAllDic();
    // With a longest keyword of 10, a search text of 15 is cut to 10 and an ellipsis. The message
    // and the title both use this short form.
    if (most > 0 && shown.size() > static_cast<size_t>(most)) {
      shown.resize(static_cast<size_t>(most));
      shown.push_back(kEllipsis);
    }
    // Built in UTF-16 from the keyword, which may hold any character.
    const std::u16string message = u"「" + shown + u"」が見つかりません。";
    // Must come before the two lines below, since it also drops the title, and before the flag is
    // set, since it resets that too.
    freeBuffer(false);
    m_text.AddRecordW(message.data(), message.size());
    m_pTitle = std::make_unique<CDualString>(shown);
  }
  // Without a keyword no message is built, and what is already held decides. If text or title is
  // missing both are dropped, so a half-filled page is not left behind.
  if (m_text.GetLineCount() > 0 && m_pTitle) {
    m_bNotFoundShown = 1;
    return 1;
  }
  freeBuffer(false);
  return 0;
}

int CDrmReference::GetKeywordMaxLenInAllDic() const {
  if (m_pDrmIF == nullptr) return 0;
  int most = 0;
  // The lists are numbered like the languages, 0 and 1, and both count, because the limit is
  // applied without knowing which language a keyword belongs to.
  for (int list = 0; list <= 1; ++list) {
    const int count = m_pDrmIF->GetDicCount(list);
    for (int i = 0; i < count; ++i) {
      CDrmEngine* engine = m_pDrmIF->GetDrmEngine(list, i);
      if (engine == nullptr || !engine->IsValid()) continue;
      most = std::max(most, engine->GetKeywordMaxLen());
    }
  }
  return most;
}

int CDrmReference::GetDicType(char* name, int nameLength, char* title, int titleLength, int* type) const {
  CDrmSearchResult* result = GetCurrentSearchResult();
  CDrmFindInfo* hit = result ? result->GetCurrentInfo() : nullptr;
  // On failure none of the caller's buffers is written, so values set beforehand survive.
  if (m_pDrmIF == nullptr || hit == nullptr || result->IsEmpty()) return 0;
  CDrmEngine* engine = m_pDrmIF->GetDrmEngine(result->GetLanguage(), hit->GetDicName());
  if (engine == nullptr) return 0;
  const int answer = engine->GetDicType(name, nameLength, title, titleLength);
  if (type) *type = answer;
  return 1;
}

int CDrmReference::ChangeDic(const char* dicName) {
  CHistory* current = m_history.GetCurrentHistory();
  if (current == nullptr || m_pDrmIF == nullptr || dicName == nullptr) return 0;
  // The change is made on a copy and added as a new history entry. The present entry keeps its
  // dictionary, so stepping back shows the former one.
  CDrmSearchResult result(*current->GetSearchResult());
  CDrmFindInfo* hit = result.GetCurrentInfo();
  if (hit && SameName(hit->GetDicName(), dicName)) return 0;
  // Refused if the result cannot be set to that dictionary; neither history nor text has changed
  // at this point.
  if (!result.SetCurrentInfo(dicName)) return 0;
  hit = result.GetCurrentInfo();
  CDrmEngine* engine = m_pDrmIF->GetDrmEngine(result.GetLanguage(), dicName);
  if (engine && hit) {
    engine->Dic_Lock();
    if (engine->Dic_Login()) {
      int error = 0;
      engine->OpenDic(nullptr, &error);
      engine->Dic_SetCurrentIndex(hit->GetPosition());
      engine->CloseDic(0);
      engine->Dic_Logout();
    }
    engine->Dic_Unlock();
  }
  std::unique_ptr<CHistory> changed(current->Duplicate());
  if (!changed) return 0;
  changed->SetSearchResult(&result);
  m_history.AddHistory(changed.get());
  m_pDrmEngine = engine;
  // The held text and title belong to the former dictionary; dropping them makes the next request
  // read the new one.
  freeBuffer(false);
  return 1;
}

int CDrmReference::FollowLink(HIMC context, int index) {
  CDrmEngine* engine = m_pDrmEngine;
  if (engine == nullptr || index < 0) return 0;
  std::vector<WCHAR> keyword(static_cast<size_t>(std::max(0, engine->GetKeywordMaxLen())) + 2, 0);
  // Keyword and dictionary name are copied into local buffers first, because the consult below
  // resets the text. The name asks for the result to open on the dictionary the link came from.
  engine->Dic_GetKeyWordW(index, keyword.data());
  keyword.back() = 0;
  char name[MAX_PATH] = {};
  engine->GetDicType(name, sizeof name, nullptr, 0);
  return ConsultDrmDic(context, 0, 1, 0xFFFF, keyword.data(), name);
}

const char* CDrmReference::getSelectDicTitle() {
  // The pointer refers to the member string, so it holds only until freeBuffer clears it.
  if (!m_strDicTitle.empty()) return m_strDicTitle.c_str();
  CDrmEngine* engine = m_pDrmEngine;
  // Before an engine has been chosen, the title comes from the engine of the current hit.
  if (engine == nullptr && m_pDrmIF) {
    CDrmSearchResult* result = GetCurrentSearchResult();
    CDrmFindInfo* hit = result ? result->GetCurrentInfo() : nullptr;
    if (hit) engine = m_pDrmIF->GetDrmEngine(result->GetLanguage(), hit->GetDicName());
  }
  if (engine == nullptr) return nullptr;
  char title[MAX_PATH] = {};
  engine->GetDicType(nullptr, 0, title, sizeof title);
  m_strDicTitle = title;
  return m_strDicTitle.empty() ? nullptr : m_strDicTitle.c_str();
}

std::string CDrmReference::getDropDownTitle() {
  const char* title = getSelectDicTitle();
  return title ? title : kNoDictionary;
}

std::u16string CDrmReference::GetCurrentCommentData() const {
  std::u16string text;
  for (size_t i = 0; i < m_text.GetLineCount(); ++i) {
    const std::u16string& line = m_text.GetLine(i)->GetStringW();
    const DWORD* words = m_text.GetLineAttrs(i);
    const size_t count = m_text.GetLineAttrCount(i);
    for (size_t k = 0; k < line.size(); ++k) {
      // Resource characters stand for pictures and sounds; an external
      // character (any index) is text.
      const DWORD word = words && k < count ? words[k] : 0;
      // A character beyond the attribute words counts as plain text and is kept.
      if ((word & DRMATTR_RESOURCE_MASK) && !(word & DRMATTR_GAIJI)) continue;
      text.push_back(line[k]);
    }
    text += u"\r\n";
  }
  return text;
}

// Drops what was read for display. History, interface and engine stay, so the content can be read
// again from the current entry.
void CDrmReference::freeBuffer(bool keepDictionary) {
  m_pTitle.reset();
  m_strDicTitle.clear();
  m_bNotFoundShown = 0;
  m_text.FreeAll(keepDictionary);
}

int DrmSwitchStatus(bool enabled, bool drmMode, int pageCount, int currentPage, bool examples, bool probe) {
  if (!enabled) return 0;
  if (!drmMode) return probe ? 1 : 0;
  // Further pages come before examples: of 3 pages, page 0 gives 3. On the last page the answer is
  // 2 with examples and 4 without; a single page without examples gives 0.
  if (pageCount > 1 && currentPage < pageCount - 1) return 3;
  if (examples) return 2;
  return pageCount > 1 ? 4 : 0;
}
