#include "dic/dic_manager.h"

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_user.h"
#include "dic/dic_old.h"
#include "dic/dic_set.h"
#include "dic/dic_set_fwd_match.h"

namespace {

// Until each family is built, its operations fail as if no set existed.
int Stub() {
  dSetLastError(DICERR_NO_DICSET);
  return 0;
}

}  // namespace

CDicManager::CDicManager(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_dwAppendWordError(0),
      m_apDicSet(),
      m_apFwdMatch(),
      m_pReadFile(nullptr),
      m_pWriteFile(nullptr),
      m_pReadList(nullptr),
      m_pWriteList(nullptr),
      m_dwReadSetHandle(kDicNoSetHandle),
      m_dwWriteSetHandle(kDicNoSetHandle),
      m_pDicOld(nullptr),
      m_dwMergeState(0),
      m_abyConvKey(),
      m_szPrefix(),
      m_pMng(mng),
      m_Flag(flag) {}

CDicManager::~CDicManager() {
  delete m_pReadFile;
  delete m_pWriteFile;
  delete m_pWriteList;
  delete m_pReadList;
  delete m_pDicOld;
  for (CDicSet*& set : m_apDicSet) {
    delete set;
    set = nullptr;
  }
  for (CDicSetFwdMatch*& set : m_apFwdMatch) {
    delete set;
    set = nullptr;
  }
}

int CDicManager::Init(const WCHAR* name1, const WCHAR* name2, const unsigned char* folder) {
  m_Property.Init(name1, name2, folder);
  CDicFileUser::g_bLIProcessMode = dIsLIProcess();
  return 1;
}

void CDicManager::SetDicSetTitle(DWORD index, const WCHAR* title) {
  m_Property.SetDicSetTitle(index, title);
}

void CDicManager::DisableSharedMemory() {}

int CDicManager::IsDicSetExist(DWORD) const { return Stub(); }
int CDicManager::GetDicName(tagDICFILESET*) { return Stub(); }
int CDicManager::SetDicName(const tagDICFILESET*) { return Stub(); }
int CDicManager::CheckSharedDic() { return Stub(); }
int CDicManager::GetDicTitle(tagDICTITLESET*) { return Stub(); }
DWORD CDicManager::GetDefaultDic() const { return Stub(); }
int CDicManager::SetDefaultDic(DWORD, DWORD*) { return Stub(); }
int CDicManager::SetActiveDic(DWORD, DWORD*) { return Stub(); }
int CDicManager::SetAutoAppendMode(DWORD, DWORD, DWORD, DWORD*) { return Stub(); }
DWORD CDicManager::GetAutoAppendMode(DWORD, DWORD) const { return Stub(); }
int CDicManager::SetAiGakuMode(DWORD, DWORD, DWORD*) { return Stub(); }
int CDicManager::SetAppendCaps(DWORD, DWORD, DWORD*) { return Stub(); }
int CDicManager::SetTakeInMode(DWORD, DWORD, DWORD*) { return Stub(); }
int CDicManager::GetUserName(WCHAR*, WCHAR*) const { return Stub(); }
int CDicManager::SetUserName(const WCHAR*, const WCHAR*) { return Stub(); }
int CDicManager::GetGakuMode(DWORD) { return Stub(); }
int CDicManager::SetGakuMode(DWORD, DWORD, DWORD*) { return Stub(); }
int CDicManager::GetAutoAppMode(const unsigned char*) { return Stub(); }
int CDicManager::SetShareDic(int, int*) { return Stub(); }
int CDicManager::SetOnMemoryDic(int, int*) { return Stub(); }
int CDicManager::ImeSetKanjiOn() { return Stub(); }
int CDicManager::DelayOnMemoryDic() { return Stub(); }
int CDicManager::SetSystemTangoAccess(int) { return Stub(); }
int CDicManager::GetSystemTangoAccess() const { return Stub(); }
int CDicManager::SetEaseYomiLimitation(int) { return Stub(); }
int CDicManager::GetEaseYomiLimitation() const { return Stub(); }
int CDicManager::IsDicChanged(DWORD) { return Stub(); }
int CDicManager::Open(DWORD) { return Stub(); }
int CDicManager::Close() { return Stub(); }
int CDicManager::CloseLite() { return Stub(); }
int CDicManager::CheckDic() { return Stub(); }
int CDicManager::GetFwdMatchDic(tagDICFILESET*) { return Stub(); }
int CDicManager::SetFwdMatchDic(const tagDICFILESET*) { return Stub(); }
int CDicManager::CheckFwdMatchDic(DWORD) { return Stub(); }
int CDicManager::CloseFwdMatchDic() { return Stub(); }
int CDicManager::GetModeDependDic(unsigned char**, WORD*) { return Stub(); }
int CDicManager::SetModeDependDic(const unsigned char* const*, const WORD*) { return Stub(); }
int CDicManager::Open(tagDICSET*, DWORD, DWORD, DWORD*) { return Stub(); }
int CDicManager::Close(tagDICSET*) { return Stub(); }
int CDicManager::CheckQuibDic(const tagDICSET*, DWORD, DWORD*, int&, int*, int*, int*, int*,
                              DWORD*) {
  return Stub();
}
int CDicManager::GetHinsi(tagDICGET*) { return Stub(); }
int CDicManager::GetFirst(tagDICGET*, tagIMIGET*) { return Stub(); }
int CDicManager::GetNext(tagDICGET*, tagIMIGET*) { return Stub(); }
int CDicManager::GetCatFirst(tagDICGET*, tagIMIGET*, tagCATGET*) { return Stub(); }
int CDicManager::GetCatNext(tagDICGET*, tagIMIGET*, tagCATGET*) { return Stub(); }
int CDicManager::GetCatHyokiNo(tagDICGET*, tagIMIGET*, tagCATGET*) { return Stub(); }
int CDicManager::GetCatProNoun(tagPRONOUN*) { return Stub(); }
int CDicManager::GetCatCancel(const WCHAR*, const WCHAR*, DWORD) { return Stub(); }
int CDicManager::GetRecCancel(tagRECOUT*) { return Stub(); }
int CDicManager::ReviveRecCancel(tagRECOUT*) { return Stub(); }
int CDicManager::SetRecCancel(const tagRECOUT*) { return Stub(); }
int CDicManager::InitExc(tagEXCGET*) { return Stub(); }
int CDicManager::GetExcCancel(tagEXCGET*) { return Stub(); }
int CDicManager::SearchExc(tagEXCGET*) { return Stub(); }
int CDicManager::GetExc(tagEXCGET*) { return Stub(); }
int CDicManager::GetKakari(tagDICGET*, DWORD) { return Stub(); }
int CDicManager::GetAutoHinsi(tagDICGET*) { return Stub(); }
int CDicManager::GetAutoFirst(tagDICGET*, tagIMIGET*) { return Stub(); }
int CDicManager::GetAutoNext(tagDICGET*, tagIMIGET*) { return Stub(); }
int CDicManager::GetAutoCatFirst(tagDICGET*, tagIMIGET*, tagCATGET*) { return Stub(); }
int CDicManager::GetAutoCatNext(tagDICGET*, tagIMIGET*, tagCATGET*) { return Stub(); }
int CDicManager::GetCmntDataFirst(tagDICGET*, tagCMNTGET*, LONG, int) { return Stub(); }
int CDicManager::GetCmntDataNext(tagDICGET*, tagCMNTGET*) { return Stub(); }
int CDicManager::GetByHyokiNo(tagDICGET*) { return Stub(); }
int CDicManager::GetYoureiCmntData(tagYOUREICMNTGET*, DWORD, DWORD) { return Stub(); }
int CDicManager::GetHyokiRepData(unsigned char*, DWORD&) { return Stub(); }
int CDicManager::GetAnlLearnData(BYTE*, DWORD) { return Stub(); }
int CDicManager::GetKugiriInfo(tagDICGET*, DWORD&) { return Stub(); }
int CDicManager::GetCatExtInfo(tagDICGET*, DWORD&) { return Stub(); }
int CDicManager::LrnTango(const tagDICGET*) { return Stub(); }
int CDicManager::LrnTangokan(const tagDICGET*) { return Stub(); }
int CDicManager::LrnKakari(const tagDICGET*, DWORD) { return Stub(); }
int CDicManager::LrnCat(const tagGAKTGT*, const tagGAKINF*, DWORD) { return Stub(); }
int CDicManager::ReviveCatCancel(const WCHAR*, const WCHAR*, DWORD) { return Stub(); }
int CDicManager::SetCatCancel(const WCHAR*, const WCHAR*, DWORD) { return Stub(); }
int CDicManager::SetCatCancelAll(const WCHAR*, const WCHAR*) { return Stub(); }
int CDicManager::SetAnlLearnData(const BYTE*, DWORD) { return Stub(); }
int CDicManager::SetExcCancel(tagEXCGET*) { return Stub(); }
int CDicManager::AppendWordKugiri(tagDICGET*, const tagKGRINF*) { return Stub(); }
int CDicManager::AppendWordFukugo(tagDICGET*, const tagKGRINF*) { return Stub(); }
int CDicManager::AppendWordMitoroku(tagDICGET*) { return Stub(); }
int CDicManager::AppendWordAtoEiji(tagDICGET*) { return Stub(); }
int CDicManager::AppendWordAtoKata(tagDICGET*) { return Stub(); }
int CDicManager::AppendWordAtoHira(tagDICGET*) { return Stub(); }
int CDicManager::AppendWordFukugoEi(tagDICGET*, const tagKGRINF*) { return Stub(); }
int CDicManager::AppendWordTorikomi(tagDICGET*, const tagKGRINF*, DWORD) { return Stub(); }
int CDicManager::LrnAutoTangoReal(tagDICGET*) { return Stub(); }
int CDicManager::LrnStart(const tagDICGET*) { return Stub(); }
int CDicManager::LrnEnd(const tagDICGET*) { return Stub(); }
int CDicManager::AppendWord(const tagTANGO*) { return Stub(); }
int CDicManager::DeleteWord(const tagTANGO*, DWORD) { return Stub(); }
int CDicManager::SearchFwdMatchDic(DWORD, tagTANGO*, const unsigned char*, DWORD, DWORD*, LONG*,
                                   DWORD*) {
  return Stub();
}
int CDicManager::GetCmntFwdMatchDic(DWORD, const tagTANGO*, tagCMNTPAC*, DWORD, DWORD*) {
  return Stub();
}
int CDicManager::LrnTangoFwdMatchDic(DWORD, const tagTANGO*) { return Stub(); }
int CDicManager::DelWordFwdMatchDic(DWORD, const tagTANGO*) { return Stub(); }
int CDicManager::MakeFwdMatchDicFile(const unsigned char*, int, const unsigned char*, const WCHAR*,
                                     const WCHAR*, const WCHAR*) {
  return Stub();
}
int CDicManager::DeleteWord(DWORD, const tagTANGO*) { return Stub(); }
int CDicManager::ChangeWord(DWORD, const tagTANGO*, const tagTANGO*) { return Stub(); }
int CDicManager::SearchWord(DWORD, tagTANGO*, BYTE*, DWORD*, int, LONG&, LONG) { return Stub(); }
int CDicManager::GabCollect(DWORD, DWORD, DWORD*, LONG&) { return Stub(); }
int CDicManager::ExtendBlock(DWORD, DWORD, DWORD*, DWORD*, LONG&) { return Stub(); }
int CDicManager::AppendCmnt(DWORD, const tagTANGO*, const tagCMNTPAC*) { return Stub(); }
int CDicManager::DeleteCmnt(DWORD, const tagTANGO*, const tagCMNTPAC*) { return Stub(); }
int CDicManager::MergeCmnt(DWORD, const tagTANGO*, const tagCMNTPAC*) { return Stub(); }
int CDicManager::GetCmnt(DWORD, tagTANGO*, DWORD, tagCMNTPAC*, LONG&) { return Stub(); }
int CDicManager::AppendUserKyoki(DWORD, tagTANGO*, tagTANGO*, BYTE*, BYTE*, LONG) { return Stub(); }
int CDicManager::DeleteUserKyoki(DWORD, tagTANGO*, tagTANGO*, BYTE*, BYTE*) { return Stub(); }
int CDicManager::SearchUserKyoki(DWORD, tagSEARCH*, DWORD, tagTANGO*, tagTANGO*, BYTE*, BYTE*,
                                 DWORD*, int, LONG&) {
  return Stub();
}
int CDicManager::MergeUserKyoki(DWORD, tagSEARCH*, DWORD, DWORD, LONG, DWORD*, int, LONG&) {
  return Stub();
}
int CDicManager::Search(tagUTPAC*) { return Stub(); }
int CDicManager::LrnCat(DWORD, tagTANGO*, tagTANGO*, BYTE*) { return Stub(); }
int CDicManager::GetTopHinsi(DWORD, const unsigned char*, DWORD&, DWORD&, LONG&, LONG&) {
  return Stub();
}
int CDicManager::SearchAi(DWORD, tagTANGO*, tagTANGO*, BYTE*) { return Stub(); }
int CDicManager::SortHomonym(DWORD, const tagHOMONYMLIST*) { return Stub(); }
int CDicManager::CheckQuibDic(const unsigned char*, tagDICCHECK*, int*, int*, DWORD*) {
  return Stub();
}
int CDicManager::CheckUserDic(const unsigned char*, DWORD, DWORD*, int&, int&, int&) {
  return Stub();
}
int CDicManager::MakeDicFile(const unsigned char*, int, const unsigned char*, const WCHAR*,
                             const WCHAR*, const WCHAR*) {
  return Stub();
}
int CDicManager::CopyDicFile(const unsigned char*, const unsigned char*) { return Stub(); }
int CDicManager::GetRegisterWordStyle(tagHINSTR*) { return Stub(); }
int CDicManager::GetDicTitle(const unsigned char*, WCHAR*) { return Stub(); }
int CDicManager::SetDicTitle(const unsigned char*, const WCHAR*) { return Stub(); }
int CDicManager::GetDicGuidance(const unsigned char*, WCHAR*) { return Stub(); }
int CDicManager::SetDicGuidance(const unsigned char*, const WCHAR*) { return Stub(); }
int CDicManager::GetDicCopyright(const unsigned char*, WCHAR*) { return Stub(); }
int CDicManager::SetDicCopyright(const unsigned char*, const WCHAR*) { return Stub(); }
int CDicManager::IsDicMigratable(const unsigned char*, int&) { return Stub(); }
int CDicManager::IsRegChangeable(const unsigned char*, int&) { return Stub(); }
int CDicManager::SetDicMigratability(const unsigned char*, int) { return Stub(); }
int CDicManager::SetRegChangeability(const unsigned char*, int) { return Stub(); }
int CDicManager::GetUserDic(unsigned char*, const unsigned char*) { return Stub(); }
int CDicManager::ConvertDic(const unsigned char*, DWORD&, DWORD, const unsigned char*, DWORD&, int,
                            const unsigned char*, const WCHAR*, const WCHAR*, DWORD, DWORD*, LONG&,
                            int) {
  return Stub();
}
int CDicManager::AppendWord(DWORD, const tagTANGO*, const tagKGRINF*, LONG, LONG, LONG, LONG) {
  return Stub();
}
int CDicManager::MergeWord(DWORD, const tagTANGO*, const tagKGRINF*, LONG, LONG, LONG) {
  return Stub();
}
