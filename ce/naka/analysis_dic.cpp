// CAnalysis: the dictionary requests. Every request of the analyser goes
// through the session's dictionary handle: analysis requests on the one
// record m_AnlPac, common requests on a record of their own.
//
// The engine and the analyser name the lookup record's fields apart: the
// analyser's conversion type is the engine's wDicSelect, its dictionary
// kind (bits 0-1 of information byte 9) the engine's dwHenkanType, the
// priority of a word dwTimeInfo and its notation kind dwHinsiNo.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "platform/core/quib_dic.h"

namespace {

// What a word request does to the information bytes it returns.
enum class Repair {
  kNone,
  kComplement,         // bytes 10 and 11 back from their stored form
  kComplementAndKind,  // and bits 0-1 of byte 9 from the dictionary kind
  kAutoHinsi,          // bytes 10 and 11 set to 0xFE, 0xFF
  kAuto,               // bytes 10 and 11 set to 0, bits 0-1 of byte 9 cleared
};

int As(Repair repair) { return static_cast<int>(repair); }

constexpr int kInfoKindByte = 9;
constexpr BYTE kInfoKindMask = 0x03;

// A span of a learning target: 1 to 32 reading codes.
bool SpanOk(DWORD yomiLen, DWORD fuzoLen) {
  const SHORT n = static_cast<SHORT>(yomiLen - fuzoLen);
  return n >= 1 && n <= kLookYomiMax;
}
constexpr DWORD kWordNoLimit = 0x20000;

}  // namespace

// ---- The one place that turns a word's information bytes into the
// ---- analyser's form.

static void RepairWordInfo(tagDICGET* get, Repair repair) {
  BYTE* info = get->pWordInfo;
  if (info == nullptr) return;
  switch (repair) {
    case Repair::kNone:
      return;
    case Repair::kComplement:
    case Repair::kComplementAndKind:
      // Only a word found wrote the bytes; an answer without one left them.
      if (get->nResult != DICGET_FOUND) return;
      info[10] = static_cast<BYTE>(~info[10]);
      info[11] = static_cast<BYTE>(~info[11]);
      if (repair == Repair::kComplementAndKind)
        info[kInfoKindByte] = static_cast<BYTE>((info[kInfoKindByte] & ~kInfoKindMask) |
                                                (get->dwHenkanType & kInfoKindMask));
      return;
    case Repair::kAutoHinsi:
      info[10] = 0xFE;
      info[11] = 0xFF;
      return;
    case Repair::kAuto:
      info[10] = 0;
      info[11] = 0;
      info[kInfoKindByte] = static_cast<BYTE>(info[kInfoKindByte] & ~kInfoKindMask);
      return;
  }
}

// The dictionary kind a learning or registration request names: the one
// the word's part-of-speech bytes carry.
static void PresetKind(tagDICGET* get) {
  get->dwHenkanType = get->pHinsi != nullptr ? (get->pHinsi[kInfoKindByte] & kInfoKindMask) : 0;
}

void CAnalysis::SetDicHenkanType(tagDICGET* get) {
  if (get == nullptr || m_pEngine == nullptr) return;
  get->wDicSelect = m_pEngine->HenMode == 1 ? 0 : static_cast<WORD>(m_pEngine->ExpressionStyle);
}

// Clears the record for a request; the error word stays, since a request
// that cannot be delivered leaves it as the last one set it.
void CAnalysis::NewAnlPac() {
  const DWORD error = m_AnlPac.dwError;
  std::memset(&m_AnlPac, 0, sizeof m_AnlPac);
  m_AnlPac.dwError = error;
}

int CAnalysis::CallAnl(DWORD code) {
  if (m_pDic == nullptr) return 0;
  return m_pDic->CallDicAnl(code, &m_AnlPac);
}

// A request on one lookup record (and its meaning and co-occurrence
// records): the conversion type set, the information bytes repaired, a
// failure reported when asked (flag: NakaMsg's argument, -1 none).
int CAnalysis::WordRequest(DWORD code, tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, int repair,
                           int report) {
  if (get == nullptr) return 0;
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  m_AnlPac.pImiGet = imi;
  m_AnlPac.pCatGet = cat;
  const int result = CallAnl(code);
  if (result != 0)
    RepairWordInfo(get, static_cast<Repair>(repair));
  else if (report >= 0)
    NakaMsg(report);
  return result;
}

int CAnalysis::GetHinsi(tagDICGET* get) {
  return WordRequest(DICANL_GET_HINSI, get, nullptr, nullptr, As(Repair::kComplement), 1);
}
int CAnalysis::GetFirst(tagDICGET* get, tagIMIGET* imi) {
  return WordRequest(DICANL_GET_FIRST, get, imi, nullptr, As(Repair::kComplementAndKind), 0);
}
int CAnalysis::GetNext(tagDICGET* get, tagIMIGET* imi) {
  return WordRequest(DICANL_GET_NEXT, get, imi, nullptr, As(Repair::kComplementAndKind), 0);
}
int CAnalysis::GetCatFirst(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat) {
  return WordRequest(DICANL_GET_CAT_FIRST, get, imi, cat, As(Repair::kComplementAndKind), 0);
}
int CAnalysis::GetCatNext(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat) {
  return WordRequest(DICANL_GET_CAT_NEXT, get, imi, cat, As(Repair::kComplementAndKind), 0);
}
int CAnalysis::GetCatHyokiNo(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat) {
  return WordRequest(DICANL_GET_CAT_HYOKI_NO, get, imi, cat, As(Repair::kComplementAndKind), 0);
}
int CAnalysis::GetAutoHinsi(tagDICGET* get) {
  return WordRequest(DICANL_GET_AUTO_HINSI, get, nullptr, nullptr, As(Repair::kAutoHinsi), 0);
}
int CAnalysis::GetAutoFirst(tagDICGET* get, tagIMIGET* imi) {
  return WordRequest(DICANL_GET_AUTO_FIRST, get, imi, nullptr, As(Repair::kAuto), 0);
}
int CAnalysis::GetAutoNext(tagDICGET* get, tagIMIGET* imi) {
  return WordRequest(DICANL_GET_AUTO_NEXT, get, imi, nullptr, As(Repair::kAuto), 0);
}
int CAnalysis::GetByHyokiNo(tagDICGET* get) {
  if (get == nullptr) return 0;
  PresetKind(get);
  return WordRequest(DICANL_GET_BY_HYOKI_NO, get, nullptr, nullptr, As(Repair::kComplement), 0);
}
int CAnalysis::LrnStart(tagDICGET* get) {
  return WordRequest(DICANL_LRN_START, get, nullptr, nullptr, As(Repair::kNone), -1);
}
int CAnalysis::LrnEnd(tagDICGET* get) {
  return WordRequest(DICANL_LRN_END, get, nullptr, nullptr, As(Repair::kNone), -1);
}
int CAnalysis::LrnTango(tagDICGET* get) {
  if (get == nullptr) return 0;
  PresetKind(get);
  return WordRequest(DICANL_LRN_TANGO, get, nullptr, nullptr, As(Repair::kNone), -1);
}
int CAnalysis::LrnShortGokan(tagDICGET* get) {
  if (get == nullptr) return 0;
  const int stem = static_cast<int>(get->nGokanLen);
  const int reading = get->pYomi != nullptr
                          ? static_cast<int>(std::strlen(reinterpret_cast<const char*>(get->pYomi)))
                          : 0;
  if (stem < 0 || stem >= reading) return 1;
  return WordRequest(DICANL_LRN_TANGOKAN, get, nullptr, nullptr, As(Repair::kNone), -1);
}
int CAnalysis::LrnAutoTangoReal(tagDICGET* get) {
  if (get == nullptr) return 0;
  PresetKind(get);
  return WordRequest(DICANL_LRN_AUTO_TANGO_REAL, get, nullptr, nullptr, As(Repair::kNone), -1);
}

int CAnalysis::GetKakari(tagDICGET* get, WORD kakariNo) {
  if (get == nullptr) return 0;
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  m_AnlPac.dwParam = kakariNo;
  const int result = CallAnl(DICANL_GET_KAKARI);
  if (result == 0) NakaMsg(0);
  return result;
}

int CAnalysis::LrnKakari(tagDICGET* get, WORD kakariNo) {
  if (get == nullptr) return 0;
  PresetKind(get);
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  m_AnlPac.dwParam = kakariNo;
  return CallAnl(DICANL_LRN_KAKARI);
}

int CAnalysis::GetCmntFirst(tagDICGET* get, tagCMNTGET* cmnt, int flag) {
  if (get == nullptr || cmnt == nullptr) return 0;
  PresetKind(get);
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  m_AnlPac.pData1 = cmnt;
  m_AnlPac.lParam = flag;
  return CommentRequest(DICANL_GET_CMNT_DATA_FIRST, get, cmnt);
}

int CAnalysis::GetCmntNext(tagDICGET* get, tagCMNTGET* cmnt) {
  if (get == nullptr || cmnt == nullptr) return 0;
  PresetKind(get);
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  m_AnlPac.pData1 = cmnt;
  return CommentRequest(DICANL_GET_CMNT_DATA_NEXT, get, cmnt);
}

int CAnalysis::CommentRequest(DWORD code, tagDICGET* get, tagCMNTGET* cmnt) {
  const int result = CallAnl(code);
  if (result == 0) {
    NakaMsg(0);
    return 0;
  }
  if (get->nResult == DICGET_FOUND) {
    RepairWordInfo(get, Repair::kComplementAndKind);
    ParseCmntPrefix(cmnt);
  }
  return result;
}

int CAnalysis::AppendWordAuto(tagDICGET* get, DWORD kind, void* arg) {
  if (get == nullptr) return 0;
  PresetKind(get);
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  m_AnlPac.dwParam = kind;
  m_AnlPac.pData1 = arg;
  return CallAnl(DICANL_APPEND_WORD_AUTO);
}

int CAnalysis::AppendWordTorikomi(tagDICGET* get, DWORD value, void* arg) {
  if (get == nullptr) return 0;
  PresetKind(get);
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  m_AnlPac.dwParam = APPEND_TORIKOMI;
  m_AnlPac.dwParam2 = value;
  m_AnlPac.pData1 = arg;
  return CallAnl(DICANL_APPEND_WORD_AUTO);
}

int CAnalysis::GetKugiriInfo(tagDICGET* get, BYTE* info) {
  return InfoRequest(DICANL_GET_KUGIRI_INFO, get, info);
}
int CAnalysis::GetCatExtInfo(tagDICGET* get, BYTE* info) {
  return InfoRequest(DICANL_GET_CAT_EXT_INFO, get, info);
}

int CAnalysis::InfoRequest(DWORD code, tagDICGET* get, BYTE* info) {
  if (get == nullptr) return 0;
  PresetKind(get);
  SetDicHenkanType(get);
  NewAnlPac();
  m_AnlPac.pDicGet = get;
  const int result = CallAnl(code);
  if (result == 0) {
    NakaMsg(0);
    return 0;
  }
  if (get->nResult == DICGET_FOUND && get->pWordInfo != nullptr)
    get->pWordInfo[kInfoKindByte] = static_cast<BYTE>(
        (get->pWordInfo[kInfoKindByte] & ~kInfoKindMask) | (get->dwHenkanType & kInfoKindMask));
  if (info != nullptr) *info = static_cast<BYTE>(m_AnlPac.dwParam);
  return result;
}

// ---- Requests without a lookup record -------------------------------------

int CAnalysis::PointerRequest(DWORD code, void* arg, void* arg2, DWORD param, int report) {
  NewAnlPac();
  m_AnlPac.pData1 = arg;
  m_AnlPac.pData2 = arg2;
  m_AnlPac.dwParam = param;
  const int result = CallAnl(code);
  if (result == 0 && report) NakaMsg(0);
  return result;
}

int CAnalysis::GetCatProNoun(tagPRONOUN* pronoun) {
  return PointerRequest(DICANL_GET_CAT_PRONOUN, pronoun, nullptr, 0, 1);
}
int CAnalysis::GetCatCancel(WCHAR* hyoki1, WCHAR* hyoki2, BYTE kind) {
  return PointerRequest(DICANL_GET_CAT_CANCEL, hyoki1, hyoki2, kind, 0);
}
int CAnalysis::ReviveCatCancel(WCHAR* hyoki1, WCHAR* hyoki2, BYTE kind) {
  return PointerRequest(DICANL_REVIVE_CAT_CANCEL, hyoki1, hyoki2, kind, 0);
}
int CAnalysis::SetCatCancel(WCHAR* hyoki1, WCHAR* hyoki2, BYTE kind) {
  return PointerRequest(DICANL_SET_CAT_CANCEL, hyoki1, hyoki2, kind, 0);
}
int CAnalysis::SetCatCancelAll(WCHAR* hyoki1, WCHAR* hyoki2) {
  return PointerRequest(DICANL_SET_CAT_CANCEL_ALL, hyoki1, hyoki2, 0, 0);
}
int CAnalysis::GetRecCancel(tagRECOUT* rec) {
  return PointerRequest(DICANL_GET_REC_CANCEL, rec, nullptr, 0, 0);
}
int CAnalysis::ReviveRecCancel(tagRECOUT* rec) {
  return PointerRequest(DICANL_REVIVE_REC_CANCEL, rec, nullptr, 0, 0);
}
int CAnalysis::SetRecCancel(tagRECOUT* rec) {
  return PointerRequest(DICANL_SET_REC_CANCEL, rec, nullptr, 0, 0);
}
int CAnalysis::CheckDic() { return PointerRequest(DICANL_CHECK_DIC, nullptr, nullptr, 0, 0); }
int CAnalysis::GetAnlLearnData(BYTE* buffer, DWORD length) {
  return PointerRequest(DICANL_GET_ANL_LEARN_DATA, buffer, nullptr, length, 0);
}
int CAnalysis::SetAnlLearnData(BYTE* buffer, DWORD length) {
  return PointerRequest(DICANL_SET_ANL_LEARN_DATA, buffer, nullptr, length, 0);
}

int CAnalysis::LrnCat(tagGAKTGT* target, tagGAKINF* info) {
  if (target == nullptr || info == nullptr) return 0;
  if (!SpanOk(target[1].dwYomiLen, target[1].dwFuzoLen) || target[1].dwFlags >= kWordNoLimit)
    return 0;
  if (info[0].dwLearn != 0 && !SpanOk(target[0].dwYomiLen, target[0].dwFuzoLen)) return 0;
  if (info[1].dwLearn != 0 && !SpanOk(target[2].dwYomiLen, target[2].dwFuzoLen)) return 0;
  tagDICGET get{};
  SetDicHenkanType(&get);
  NewAnlPac();
  m_AnlPac.pDicGet = &get;
  m_AnlPac.pData1 = target;
  m_AnlPac.pData2 = info;
  return CallAnl(DICANL_LRN_CAT);
}

int CAnalysis::GetYoureiCmnt(tagYOUREICMNTGET* yourei, DWORD arg, DWORD arg2) {
  // A record of its own, so that the analyser's record is not disturbed by
  // the comment manager's requests in the middle of a lookup.
  tagANLPAC record{};
  record.dwParam = arg;
  record.dwParam2 = arg2;
  record.pData1 = yourei;
  if (m_pDic == nullptr) return 0;
  return m_pDic->CallDicAnl(DICANL_GET_YOUREI_CMNT_DATA, &record);
}

int CAnalysis::GetRepDataSize(DWORD& size) {
  NewAnlPac();
  const int result = CallAnl(DICANL_GET_HYOKI_REP_DATA);
  size = m_AnlPac.dwParam;
  return result;
}

int CAnalysis::GetRepData(DWORD size, BYTE* buffer) {
  if (buffer == nullptr) return 0;
  return PointerRequest(DICANL_GET_HYOKI_REP_DATA, buffer, nullptr, size, 0);
}

// ---- Common requests ---------------------------------------------------------

// One common request on a record of its own; its first result word.
DWORD CAnalysis::CmnRequest(DWORD code, DWORD arg, DWORD arg2, int* ok, DWORD* second) {
  tagCMNPAC record{};
  tagDICFILESET selector{};
  selector.dwDicSetNo = arg;
  record.pDicFileSet = &selector;
  record.dwParam = arg;
  record.dwParam2 = arg2;
  const int result = m_pDic != nullptr ? m_pDic->CallDicCmn(code, &record) : 0;
  if (ok != nullptr) *ok = result;
  if (second != nullptr) *second = record.dwOldParam;
  return record.dwParam;
}

DWORD CAnalysis::GetGakuMode(DWORD dicNo) {
  return CmnRequest(DICCMN_GET_GAKU_MODE, dicNo, 0, nullptr, nullptr);
}
DWORD CAnalysis::GetAutoAppendMode(DWORD dicNo, DWORD kind) {
  return CmnRequest(DICCMN_GET_AUTO_APPEND_MODE, dicNo, kind, nullptr, nullptr);
}
DWORD CAnalysis::GetAiGakuMode(DWORD dicNo) {
  return CmnRequest(DICCMN_GET_AI_GAKU_MODE, dicNo, 0, nullptr, nullptr);
}
DWORD CAnalysis::GetAppendCaps(DWORD dicNo) {
  return CmnRequest(DICCMN_GET_APPEND_CAPS, dicNo, 0, nullptr, nullptr);
}
DWORD CAnalysis::GetActiveDic() {
  return CmnRequest(DICCMN_GET_ACTIVE_DIC, 0, 0, nullptr, nullptr);
}
int CAnalysis::SetActiveDic(DWORD setNo, DWORD* previous) {
  int ok = 0;
  CmnRequest(DICCMN_SET_ACTIVE_DIC, setNo, 0, &ok, previous);
  return ok;
}
DWORD CAnalysis::GetDefaultDic() {
  return CmnRequest(DICCMN_GET_DEFAULT_DIC, 0, 0, nullptr, nullptr);
}
int CAnalysis::RestoreDefaultDic() {
  return m_pDic != nullptr ? m_pDic->CallDicCmn(DICCMN_ACTIVATE_DEFAULT_DIC, nullptr) : 0;
}
short CAnalysis::GetOkuriMode() {
  return static_cast<short>(CmnRequest(DICCMN_GET_OKURI, 0, 0, nullptr, nullptr));
}
