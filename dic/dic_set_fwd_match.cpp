/*
 * Fills the dictionary slots with forward-match dictionaries and handles comment lookup, learning
 * and deletion for a listed word. The two setters come first, since lookups work on the slots they
 * fill. The other methods have GetCont build m_Lineup from a reading, then walk it group by group
 * with NextGroup and compare its words with the one asked for. Learning and deletion change the
 * user dictionary alone: a match in a system slot is carried over as a user copy, and the line-up
 * is cleared after the edit because it no longer mirrors the record.
 */
#include "dic/dic_set_fwd_match.h"

#include <cstring>
#include <new>

#include "dic/dic_cont_edit.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_fwd_match.h"
#include "dic/dic_file_null.h"
#include "dic/dic_file_user.h"
#include "dic/dic_file_user_fwd_match.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_property.h"
#include "dic/dic_record.h"
#include "dic/dic_set.h"

namespace {

bool IsEmpty(const unsigned char* s) { return s == nullptr || s[0] == 0; }

}  // namespace

CDicSetFwdMatch::CDicSetFwdMatch(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version)
    : CDicSet(mng, flag, version) {}

CDicSetFwdMatch::~CDicSetFwdMatch() = default;

int CDicSetFwdMatch::SetUserDic(const unsigned char* path, const unsigned char* folder) {
  // InitExc stores a pointer here that it got from the user dictionary, so it is dropped before
  // that dictionary is deleted; otherwise it could be left dangling.
  m_pExcArea = nullptr;
  delete m_apDic[kDicSlotUser];
  m_apDic[kDicSlotUser] = nullptr;
  m_anHit[kDicSlotUser] = 0;
  const size_t length = path != nullptr ? strlen(reinterpret_cast<const char*>(path)) : 0;
  CDicFileUser* dic;
  // A null, empty or overlong path is no error: it selects the placeholder, so the slot is filled
  // after any successful call.
  if (length > 0 && length <= kUserPathMax) {
    dic = new (std::nothrow) CDicFileUserFwdMatch(m_pMng, m_Flag, kDicVersionStandard);
    if (dic != nullptr) {
      dic->SetFolderName(nullptr, folder);
      dic->SetFileName(path);
    }
  } else {
    dic = new (std::nothrow) CDicFileNull(m_pMng, m_Flag, kDicVersionStandard);
    m_bNoUserDic = 1;
  }
  if (dic == nullptr) return FailWith(DICERR_NO_MEMORY);
  m_apDic[kDicSlotUser] = dic;
  return 1;
}

int CDicSetFwdMatch::SetSystemDic(const unsigned char* const* paths, const int* useFlags,
                                  const unsigned char* folder, const unsigned char* folder2) {
  for (int slot = 0; slot < kDicSlotSystemMax; ++slot) {
    delete m_apDic[slot];
    m_apDic[slot] = nullptr;
    m_anUseFlag[slot] = 0;
    m_anHit[slot] = 0;
  }
  int placed = 0;
  // Path j goes to slot j, and the first null or empty path ends the list: given A, empty, B, slot
  // 0 gets A and B is ignored.
  for (int j = 0; paths != nullptr && j < kDicSlotSystemMax && !IsEmpty(paths[j]); ++j) {
    auto* dic = new (std::nothrow) CDicFileFwdMatch(m_pMng, m_Flag);
    // Slots filled before a failed allocation stay filled.
    if (dic == nullptr) return FailWith(DICERR_NO_MEMORY);
    dic->SetFolderName(folder, folder2);
    dic->SetFileName(paths[j]);
    m_apDic[j] = dic;
    m_anUseFlag[j] = useFlags != nullptr ? useFlags[j] : 0;
    m_nMainSystem = -1;
    ++placed;
  }
  return placed > 0 ? 1 : 0;
}

int CDicSetFwdMatch::GetCmnt(const tagTANGO* word, DWORD next, tagCMNTPAC* cmnt,
                             const CDicProperty& props, int& status) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr || cmnt == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  ClearLineup();
  if (!GetCont(word->pYomi, props, 0, 0)) return 0;
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    if (GroupDeleted(i)) continue;
    // Every word of the group counts, whatever its kind or visibility.
    CTangoInfoEdit* own = GroupWord(i, 0, 0);
    if (own == nullptr) return 0;
    WCHAR notation[kMaxHyokiUnits + 1];
    DWORD variant = 0;
    if (!own->GetHyoki(word->pYomi, notation, mode, nullptr, variant) ||
        dWStrCompare(notation, word->pwzHyoki) != 0)
      continue;
    // The reset happens at a matching word, so with `next` 1 the position left by the previous
    // call is still there to go on from.
    if (next == 0) m_wCmntPos = 0;
    int found = 0;
    if (own->GetCmntInfo(cmnt, 0, m_wCmntPos, found, 1) && found) {
      status = 0;
      return 1;
    }
  }
  if (next == 1) {
    status = 1;
    return 1;
  }
  return FailWith(DICERR_NOT_FOUND);
}

int CDicSetFwdMatch::LrnFwdMatch(const tagTANGO* word, CDicProperty& props) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  if (!GetCont(word->pYomi, props, 0, 1)) return 0;
  if (!AnyHit()) return FailWith(DICERR_NOT_FOUND);
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    const DWORD entry = m_Lineup.GetEntry(i);
    // The flag is tested on the whole entry, because the key mask applied next keeps the key bits
    // alone.
    if (entry & kLineupFlag) continue;
    const WORD key = static_cast<WORD>(entry & kKeyMask);
    const CTangoInfoEdit* own = KeyWord(key);
    // The first match decides the call: both branches below return, so one word is learned at a
    // time.
    if (own == nullptr || !own->IsSameTango(word, mode, 1, nullptr)) continue;
    CDicFileUser* user = UserDic();
    if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
    if (KeySlot(key) == kDicSlotUser) {
      const WORD w = KeyPos(key);
      if (!m_Lineup.Move(0, key)) return 0;
      user->ChgTimeInfo(w);
      CDicRecord& record = Record(kDicSlotUser);
      // The word's current deletion state is read and passed straight back, so learning does not
      // change it.
      if (!record.SetLineupInfo(w, record.GetCont().IsDeleted(w), 0)) return DropUserEdit();
      int written = WriteUserRecord(word->pYomi);
      ClearLineup();
      return written;
    }
    // The copy takes the user dictionary's version because AppendWord stores it there.
    CTangoInfoEdit copy(user->GetVersion());
    if (!GetAppendTango(copy, key, 0, 0)) return 0;
    int done = user->AppendWord(word->pYomi, copy, mode, 0, 0) ? 1 : 0;
    ClearLineup();
    return done;
  }
  return FailWith(DICERR_NOT_FOUND);
}

int CDicSetFwdMatch::DeleteTangoFwdMatch(const tagTANGO* word, CDicProperty& props) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  if (!GetCont(word->pYomi, props, 0, 1)) return 0;
  if (!AnyHit()) return FailWith(DICERR_NOT_FOUND);
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  // Unlike learning, the walk goes on after a match. The flag records whether the single write
  // after the loop has anything to store.
  bool marked = false;
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    const DWORD entry = m_Lineup.GetEntry(i);
    if (entry & kLineupFlag) continue;
    const WORD key = static_cast<WORD>(entry & kKeyMask);
    const CTangoInfoEdit* own = KeyWord(key);
    if (own == nullptr || !own->IsSameTango(word, mode, 1, nullptr)) continue;
    if (UserDic() == nullptr) return FailWith(DICERR_NO_USER_DIC);
    WORD w = KeyPos(key);
    // For a system word, w is a position in that system record, so a user copy must exist before
    // MarkDeleted runs. If it cannot be made, the call leaves through DropUserEdit and never
    // reaches the write.
    if (KeySlot(key) != kDicSlotUser && !AddUserCopy(key, 1, w)) return DropUserEdit();
    // The per-part marks of the word stay as they are.
    MarkDeleted(w, word, false);
    marked = true;
  }
  if (!marked) return FailWith(DICERR_NOT_FOUND);
  int written = WriteUserRecord(word->pYomi);
  ClearLineup();
  return written;
}
