// CConvertEngine: construction, work memory, candidate table and buffer,
// common settings and proof-reading getters.
#include "ce/convert_engine.h"

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "ce/abbrev_delete_word.h"
#include "ce/soto/cmanager.h"

namespace {

// The width-unification groups: shift of the group in ZnhnHykType (one
// byte each) and in the learned choices (four bits each).
constexpr int kGroupKatakana = 0;
constexpr int kGroupAlphabet = 8;
constexpr int kGroupDigits = 16;
// clearLearnData pairs this order with its kInitialChoice table by index, so reordering the groups
// means reordering that table too.
constexpr int kGroups[] = {kGroupKatakana, kGroupAlphabet, kGroupDigits};

// The date-format list at session start: one code, long date without
// weekday or time.
constexpr DWORD kDefaultDateFormat = 0x4FF00;

// Five reading bytes that the old-kana feature starts with.
constexpr unsigned char kFormerKanaKeys[5] = {0xCB, 0xCD, 0xB6, 0xB9, 0xCA};

bool GroupLearns(DWORD hykType, int group) { return ((hykType >> group) & CConvertEngine::kHykLearn) != 0; }

// The candidate buffers change only while the session's reference worker
// is not reading them: every change of the list resets the reference search
// first, which waits for the worker. Test builds check it.
void CheckNoReferenceRun(const CManager* manager) {
  assert(manager == nullptr || !manager->DrmRunInProgress());
  (void)manager;
}

}  // namespace

// A list ends at its first zero byte or at the end of its array. A result equal to size means
// there was no terminator, which is how SetZnhnLrnKigoTypeData spots a full list.
size_t CConvertEngine::SymbolListLen(const unsigned char* s, size_t size) {
  size_t n = 0;
  while (n < size && s[n] != 0) ++n;
  return n;
}

bool CConvertEngine::SymbolListHas(const unsigned char* list, size_t size, unsigned char c) {
  for (size_t i = 0; i < size && list[i] != 0; ++i) {
    if (list[i] == c) return true;
  }
  return false;
}

// Sets up only the small settings blocks and the defaults. The work areas come from AllocateMemory
// and the candidate storage from InitKoho, which report a failed allocation by returning 0.
CConvertEngine::CConvertEngine(CManager* manager) {
  Manager = manager;
  CommonData = new S_VARAZ_COMMONDATA();
  KouseiMode = new CKouseiMode();
  DateFormatList = new S_VARAZ_DATEFORMATLIST();
  DateFormatList->Count = 1;
  DateFormatList->Format[0] = kDefaultDateFormat;

  WideScopeTransMode = 1;
  BunmyakuTransMode = 1;
  SijiSyououMode = 1;
  for (short& mode : ExpressionDisabled) mode = -1;
  AddrOutputMode = 2;
  KakkoTransMode = 1;
  WordCommentMode = 1;
  CmntKugiriLearn = 1;
  std::memcpy(FormerKanaKeys, kFormerKanaKeys, sizeof FormerKanaKeys);
  DateKeywordConv = 1;
  DateFormatConv = 1;
  NowDateGuess = 1;
  RetypeLearn = 1;
  pKanaReadSource = KanaReadSource;
}

CConvertEngine::~CConvertEngine() {
  delete[] KohoBuf;
  KohoBuf = nullptr;
  delete[] KohoTable;
  KohoTable = nullptr;
  delete CommonData;
  CommonData = nullptr;
  // The guards live inside BigBuf, so they have to be checked while it still exists; after
  // FreeBigBuf the check returns 0 without looking.
  CheckOverrun();
  FreeBigBuf();
  delete DateFormatList;
  DateFormatList = nullptr;
  delete KouseiMode;
  KouseiMode = nullptr;
}

// The pointers that AllocateMemory sets are views into the single BigBuf block, so they are nulled
// here, not deleted one by one. IsCatConcludedBunsetu tests two of them for null to see whether
// work memory exists. With nothing allocated the call has no effect, which lets AllocateMemory
// start with it.
void CConvertEngine::FreeBigBuf() {
  delete BigBuf;
  BigBuf = nullptr;
  BigBufAllocated = 0;
  PreKanaString = KanaString = nullptr;
  PreKanaAttribute = KanaAttribute = nullptr;
  RomaString = nullptr;
  PreRomaAdjust = RomaAdjust = nullptr;
  MentionString = nullptr;
  KanaStopTbl = MentionStopTbl = nullptr;
  WordInfo = WideTbl = WideTblTop = WideTblLast = nullptr;
  CatStatetbl = CatPostbl = CatOwnptbl = CatOthptbl = CatOwnLentbl = CatOthLentbl = nullptr;
  CatValbuf = nullptr;
  DEC_KanaAttribute = DEC_RomaString = nullptr;
  DEC_RomaAdjust = DEC_KanaStopTbl = DEC_MentionStopTbl = nullptr;
  DEC_WordInfo = DEC_WideTblLast = nullptr;
  DEC_CatStatetbl = DEC_CatPostbl = DEC_CatOwnptbl = DEC_CatOthptbl = nullptr;
  DEC_CatOwnLentbl = DEC_CatOthLentbl = DEC_CatValbuf = nullptr;
  KAI_KanaString = KAI_KanaAttribute = KAI_MentionString = nullptr;
  KAI_KanaStopTbl = KAI_MentionStopTbl = nullptr;
  KAI_WordInfo = KAI_WideTblLast = nullptr;
  KAI_CatStatetbl = KAI_CatPostbl = KAI_CatOwnptbl = KAI_CatOthptbl = nullptr;
  KAI_CatOwnLentbl = KAI_CatOthLentbl = KAI_CatValbuf = nullptr;
  wwht_WideLast = nullptr;
  bunGakuTbl = nullptr;
  bunGakuTblDic = nullptr;
  Yl1stKohoTbl = PastYlmaxDicKohoTbl = PastYlmaxAllKohoTbl = nullptr;
  pMentionString = nullptr;
  pWordInfo = nullptr;
  pKanaStopTbl = pMentionStopTbl = nullptr;
  pKanaString = pKanaAttribute = pRomaString = nullptr;
  pRomaAdjust = nullptr;
}

// Makes one block and points the separate names into it. Earlier work memory is dropped first,
// contents included, so a failed allocation returns 0 with null pointers, not with the old areas.
// A new area needs its pointer here and in FreeBigBuf, its clearing here unless it holds HTBL2
// entries, and its guard test in CheckOverrun.
int CConvertEngine::AllocateMemory() {
  FreeBigBuf();
  ConvertEngineBigBuf* b = new (std::nothrow) ConvertEngineBigBuf();
  if (b == nullptr) return 0;
  BigBuf = b;

  PreKanaString = b->KanaString;
  // KanaString starts CE_KANA_FRONT elements into its area, so small negative indices stay inside
  // it: KanaString[-1] is PreKanaString[CE_KANA_FRONT - 1]. KanaAttribute and RomaAdjust are
  // offset by the same number of elements, which keeps the three aligned.
  KanaString = PreKanaString + CE_KANA_FRONT;
  PreKanaAttribute = b->KanaAttribute;
  KanaAttribute = PreKanaAttribute + CE_KANA_FRONT;
  RomaString = b->RomaString;
  PreRomaAdjust = b->RomaAdjust;
  RomaAdjust = PreRomaAdjust + CE_KANA_FRONT;
  MentionString = b->MentionString;
  KanaStopTbl = b->KanaStopTbl;
  MentionStopTbl = b->MentionStopTbl;
  WordInfo = b->WordInfo;
  WideTbl = b->WideTbl;
  WideTblTop = b->WideTblTop;
  WideTblLast = b->WideTblLast;
  CatStatetbl = b->CatStatetbl;
  CatPostbl = b->CatPostbl;
  CatOwnptbl = b->CatOwnptbl;
  CatOthptbl = b->CatOthptbl;
  CatOwnLentbl = b->CatOwnLentbl;
  CatOthLentbl = b->CatOthLentbl;
  CatValbuf = b->CatValbuf;

  DEC_KanaAttribute = b->DEC_KanaAttribute;
  DEC_RomaString = b->DEC_RomaString;
  DEC_RomaAdjust = b->DEC_RomaAdjust;
  DEC_KanaStopTbl = b->DEC_KanaStopTbl;
  DEC_MentionStopTbl = b->DEC_MentionStopTbl;
  DEC_WordInfo = b->DEC_WordInfo;
  DEC_CatStatetbl = b->DEC_CatStatetbl;
  DEC_CatPostbl = b->DEC_CatPostbl;
  DEC_CatOwnptbl = b->DEC_CatOwnptbl;
  DEC_CatOthptbl = b->DEC_CatOthptbl;
  DEC_CatOwnLentbl = b->DEC_CatOwnLentbl;
  DEC_CatOthLentbl = b->DEC_CatOthLentbl;
  DEC_CatValbuf = b->DEC_CatValbuf;
  DEC_WideTblLast = b->DEC_WideTblLast;

  KAI_KanaString = b->KAI_KanaString;
  KAI_KanaAttribute = b->KAI_KanaAttribute;
  KAI_MentionString = b->KAI_MentionString;
  KAI_KanaStopTbl = b->KAI_KanaStopTbl;
  KAI_MentionStopTbl = b->KAI_MentionStopTbl;
  KAI_WordInfo = b->KAI_WordInfo;
  KAI_CatStatetbl = b->KAI_CatStatetbl;
  KAI_CatPostbl = b->KAI_CatPostbl;
  KAI_CatOwnptbl = b->KAI_CatOwnptbl;
  KAI_CatOthptbl = b->KAI_CatOthptbl;
  KAI_CatOwnLentbl = b->KAI_CatOwnLentbl;
  KAI_CatOthLentbl = b->KAI_CatOthLentbl;
  KAI_CatValbuf = b->KAI_CatValbuf;
  KAI_WideTblLast = b->KAI_WideTblLast;

  wwht_WideLast = b->wwht_WideLast;
  bunGakuTbl = b->bunGakuTbl;
  bunGakuTblDic = b->bunGakuTblDic;
  Yl1stKohoTbl = b->Yl1stKohoTbl;
  PastYlmaxDicKohoTbl = b->PastYlmaxDicKohoTbl;
  PastYlmaxAllKohoTbl = b->PastYlmaxAllKohoTbl;

  // Every byte area in full, guards included; the HTBL2 areas are freshly
  // constructed and therefore clear.
  std::memset(b->KanaString, 0, sizeof b->KanaString);
  std::memset(b->KanaAttribute, 0, sizeof b->KanaAttribute);
  std::memset(b->RomaString, 0, sizeof b->RomaString);
  std::memset(b->RomaAdjust, 0, sizeof b->RomaAdjust);
  std::memset(b->MentionString, 0, sizeof b->MentionString);
  std::memset(b->KanaStopTbl, 0, sizeof b->KanaStopTbl);
  std::memset(b->MentionStopTbl, 0, sizeof b->MentionStopTbl);
  for (unsigned char* t :
       {b->CatStatetbl,        b->CatPostbl,        b->CatOwnptbl,       b->CatOthptbl,
        b->CatOwnLentbl,       b->CatOthLentbl,     b->DEC_CatStatetbl,  b->DEC_CatPostbl,
        b->DEC_CatOwnptbl,     b->DEC_CatOthptbl,   b->DEC_CatOwnLentbl, b->DEC_CatOthLentbl,
        b->KAI_CatStatetbl,    b->KAI_CatPostbl,    b->KAI_CatOwnptbl,   b->KAI_CatOthptbl,
        b->KAI_CatOwnLentbl,   b->KAI_CatOthLentbl, b->Yl1stKohoTbl,     b->PastYlmaxDicKohoTbl,
        b->PastYlmaxAllKohoTbl}) {
    // In this loop t is a plain pointer, so sizeof would give the size of a pointer. The length is
    // spelled out instead and has to match the declared arrays.
    std::memset(t, 0, 101 + CE_GUARD);
  }
  std::memset(b->CatValbuf, 0, sizeof b->CatValbuf);
  std::memset(b->DEC_KanaAttribute, 0, sizeof b->DEC_KanaAttribute);
  std::memset(b->DEC_RomaString, 0, sizeof b->DEC_RomaString);
  std::memset(b->DEC_RomaAdjust, 0, sizeof b->DEC_RomaAdjust);
  std::memset(b->DEC_KanaStopTbl, 0, sizeof b->DEC_KanaStopTbl);
  std::memset(b->DEC_MentionStopTbl, 0, sizeof b->DEC_MentionStopTbl);
  std::memset(b->DEC_CatValbuf, 0, sizeof b->DEC_CatValbuf);
  std::memset(b->KAI_KanaString, 0, sizeof b->KAI_KanaString);
  std::memset(b->KAI_KanaAttribute, 0, sizeof b->KAI_KanaAttribute);
  std::memset(b->KAI_MentionString, 0, sizeof b->KAI_MentionString);
  std::memset(b->KAI_KanaStopTbl, 0, sizeof b->KAI_KanaStopTbl);
  std::memset(b->KAI_MentionStopTbl, 0, sizeof b->KAI_MentionStopTbl);
  std::memset(b->KAI_CatValbuf, 0, sizeof b->KAI_CatValbuf);
  std::memset(b->bunGakuTbl, 0, sizeof b->bunGakuTbl);

  // The usable entries start with the low byte of SysDicFileNo, so that member must hold its value
  // before this call. The guard is cleared separately because CheckOverrun reports each non-zero
  // guard byte.
  std::memset(b->bunGakuTblDic, static_cast<unsigned char>(SysDicFileNo), CE_MAX_BUNSETU);
  std::memset(b->bunGakuTblDic + CE_MAX_BUNSETU, 0, CE_GUARD);
  std::memset(b->BigBuf_Margin, 0, sizeof b->BigBuf_Margin);
  BigBufAllocated = 1;
  return 1;
}

// Looks for non-zero values in the guard behind each area's nominal length, prints each to stderr
// and returns how many it found. A stray write of zero leaves no trace, and a damaged guard is
// counted again on later calls, since nothing is repaired. The nominal lengths must agree with the
// ConvertEngineBigBuf declarations.
int CConvertEngine::CheckOverrun() const {
  if (!BigBufAllocated || BigBuf == nullptr) return 0;
  const ConvertEngineBigBuf* b = BigBuf;
  int dirty = 0;
  auto report = [&dirty](const char* name, int index) {
    std::fprintf(stderr, "+++ OVERRUN at %s[0x%x] +++\n", name, index);
    ++dirty;
  };
  auto bytes = [&report](const char* name, const unsigned char* area, int nominal, int guard) {
    for (int i = nominal; i < nominal + guard; ++i) {
      if (area[i] != 0) report(name, i);
    }
  };
  auto shorts = [&report](const char* name, const short* area, int nominal) {
    for (int i = nominal; i < nominal + CE_GUARD; ++i) {
      if (area[i] != 0) report(name, i);
    }
  };
  // Only the entry just past the end is tested, so an HTBL2 area adds at most 1 to the count,
  // while byte and short areas add one per damaged element.
  auto entries = [&report](const char* name, const HTBL2* area, int nominal) {
    if (!area[nominal].isCleared()) report(name, nominal);
  };

  // Indices count from the start of the whole area, front part included: the first guard byte is
  // printed as [0x105], which is index 261 of PreKanaString and 261 - CE_KANA_FRONT of KanaString.
  bytes("PreKanaString or KanaString", b->KanaString, 261, CE_GUARD);
  bytes("PreKanaAttribute or KanaAttribute", b->KanaAttribute, 261, CE_GUARD);
  bytes("RomaString", b->RomaString, 301, CE_GUARD);
  shorts("PreRomaAdjust or RomaAdjust", b->RomaAdjust, 261);
  bytes("MentionString", b->MentionString, 201, CE_GUARD);
  shorts("KanaStopTbl", b->KanaStopTbl, 101);
  shorts("MentionStopTbl", b->MentionStopTbl, 101);
  entries("WordInfo", b->WordInfo, 101);
  entries("WideTbl", b->WideTbl, 101);
  entries("WideTblTop", b->WideTblTop, CE_WIDE_ENTRIES);
  entries("WideTblLast", b->WideTblLast, CE_WIDE_ENTRIES);
  bytes("CatStatetbl", b->CatStatetbl, 101, CE_GUARD);
  bytes("CatPostbl", b->CatPostbl, 101, CE_GUARD);
  bytes("CatOwnptbl", b->CatOwnptbl, 101, CE_GUARD);
  bytes("CatOthptbl", b->CatOthptbl, 101, CE_GUARD);
  bytes("CatOwnLentbl", b->CatOwnLentbl, 101, CE_GUARD);
  bytes("CatOthLentbl", b->CatOthLentbl, 101, CE_GUARD);
  bytes("CatValbuf", b->CatValbuf, 200, CE_GUARD);
  bytes("DEC_KanaAttribute", b->DEC_KanaAttribute, 201, CE_GUARD);
  bytes("DEC_RomaString", b->DEC_RomaString, 301, CE_GUARD);
  shorts("DEC_RomaAdjust", b->DEC_RomaAdjust, 201);
  shorts("DEC_KanaStopTbl", b->DEC_KanaStopTbl, 101);
  shorts("DEC_MentionStopTbl", b->DEC_MentionStopTbl, 101);
  entries("DEC_WordInfo", b->DEC_WordInfo, 101);
  bytes("DEC_CatStatetbl", b->DEC_CatStatetbl, 101, CE_GUARD);
  bytes("DEC_CatPostbl", b->DEC_CatPostbl, 101, CE_GUARD);
  bytes("DEC_CatOwnptbl", b->DEC_CatOwnptbl, 101, CE_GUARD);
  bytes("DEC_CatOthptbl", b->DEC_CatOthptbl, 101, CE_GUARD);
  bytes("DEC_CatOwnLentbl", b->DEC_CatOwnLentbl, 101, CE_GUARD);
  bytes("DEC_CatOthLentbl", b->DEC_CatOthLentbl, 101, CE_GUARD);
  bytes("DEC_CatValbuf", b->DEC_CatValbuf, 200, CE_GUARD);
  entries("DEC_WideTblLast", b->DEC_WideTblLast, CE_WIDE_ENTRIES);
  bytes("KAI_KanaString", b->KAI_KanaString, 201, CE_GUARD);
  bytes("KAI_KanaAttribute", b->KAI_KanaAttribute, 201, CE_GUARD);
  bytes("KAI_MentionString", b->KAI_MentionString, 201, CE_GUARD);
  shorts("KAI_KanaStopTbl", b->KAI_KanaStopTbl, 101);
  shorts("KAI_MentionStopTbl", b->KAI_MentionStopTbl, 101);
  entries("KAI_WordInfo", b->KAI_WordInfo, 101);
  bytes("KAI_CatStatetbl", b->KAI_CatStatetbl, 101, CE_GUARD);
  bytes("KAI_CatPostbl", b->KAI_CatPostbl, 101, CE_GUARD);
  bytes("KAI_CatOwnptbl", b->KAI_CatOwnptbl, 101, CE_GUARD);
  bytes("KAI_CatOthptbl", b->KAI_CatOthptbl, 101, CE_GUARD);
  bytes("KAI_CatOwnLentbl", b->KAI_CatOwnLentbl, 101, CE_GUARD);
  bytes("KAI_CatOthLentbl", b->KAI_CatOthLentbl, 101, CE_GUARD);
  bytes("KAI_CatValbuf", b->KAI_CatValbuf, 200, CE_GUARD);
  entries("KAI_WideTblLast", b->KAI_WideTblLast, CE_WIDE_ENTRIES);
  entries("wwht_WideLast", b->wwht_WideLast, CE_WIDE_ENTRIES);
  shorts("bunGakuTbl", b->bunGakuTbl, CE_MAX_BUNSETU);
  bytes("bunGakuTblDic", b->bunGakuTblDic, CE_MAX_BUNSETU, CE_GUARD);
  bytes("Yl1stKohoTbl", b->Yl1stKohoTbl, 101, CE_GUARD);
  bytes("PastYlmaxDicKohoTbl", b->PastYlmaxDicKohoTbl, 101, CE_GUARD);
  bytes("PastYlmaxAllKohoTbl", b->PastYlmaxAllKohoTbl, 101, CE_GUARD);
  // A nominal length of 0 makes the entire margin a guard: a non-zero value in any of its
  // CE_MARGIN bytes is reported.
  bytes("BigBuf_Margin", b->BigBuf_Margin, 0, CE_MARGIN);
  return dirty;
}

// ---- Candidate table and buffer ---------------------------------------------

int CConvertEngine::InitKoho() {
  SetKohoExtendMode(0);
  int table = InitKohoTable();
  int buf = InitKohoBuf();
  return table && buf ? 1 : 0;
}

// Brings the table to its initial capacity, which also shrinks one that ResizeKohoTable has grown.
// A table already that size is kept with its rows uncleared. The new table is allocated before the
// old one is deleted, so after a failure the old table and KohoTableMax still belong together.
int CConvertEngine::InitKohoTable() {
  CheckNoReferenceRun(Manager);
  if (KohoTable != nullptr && KohoTableMax == kKohoTableInit) return 1;
  HTBL* table = new (std::nothrow) HTBL[kKohoTableInit + 1];
  if (table == nullptr) return 0;
  delete[] KohoTable;
  KohoTable = table;
  KohoTableMax = kKohoTableInit;
  return 1;
}

int CConvertEngine::InitKohoBuf() {
  CheckNoReferenceRun(Manager);
  if (KohoBuf != nullptr && KohoBufMax == kKohoBufInit) return 1;
  unsigned char* buf = new (std::nothrow) unsigned char[kKohoBufInit + kKohoBufSlack];
  // Unlike InitKohoTable, a failed allocation counts as success here when an older buffer exists,
  // because that buffer stays in place with its own KohoBufMax.
  if (buf == nullptr) return KohoBuf != nullptr ? 1 : 0;
  delete[] KohoBuf;
  KohoBuf = buf;
  KohoBufMax = kKohoBufInit;
  return 1;
}

// Makes row n usable and keeps the existing rows. Growing moves them to a new array, so pointers
// and references into the old one are dead afterwards. When the result is 0 the table is
// unchanged.
int CConvertEngine::ResizeKohoTable(int n) {
  CheckNoReferenceRun(Manager);
  if (KohoTableMax > n) return 1;
  if (n > kKohoTableMaxRows) return 0;
  // Rounds up to the next multiple of 32 above n: 100 gives 128, and 128 gives 160. Growing in
  // steps avoids a reallocation for each added row.
  int capacity = (n & ~31) + 32;
  if (capacity > kKohoTableMaxRows) capacity = kKohoTableMaxRows;
  // Reached when n equals kKohoTableMaxRows and the table already has that size: the cap makes
  // capacity equal to n, and the extra row allocated beyond the capacity holds index n.
  if (KohoTableMax >= capacity) return 1;
  HTBL* table = new (std::nothrow) HTBL[capacity + 1];
  if (table == nullptr) return 0;
  if (KohoTable != nullptr) {
    for (int i = 0; i < KohoTableMax; ++i) table[i] = KohoTable[i];
  }
  // The copy covers the counted rows only, not the old extra row, so the first row after them is
  // cleared explicitly.
  table[KohoTableMax].clear();
  delete[] KohoTable;
  KohoTable = table;
  KohoTableMax = capacity;
  return 1;
}

// Follows the scheme of ResizeKohoTable in steps of 1024 bytes: n = 3000 gives 2048 + 1024 = 3072.
// Growth moves the bytes, so addresses into the old buffer must be taken again.
int CConvertEngine::ResizeKohoBuf(int n) {
  CheckNoReferenceRun(Manager);
  if (KohoBufMax > n) return 1;
  if (n > kKohoBufMaxBytes) return 0;
  int capacity = (n & ~1023) + 1024;
  if (capacity > kKohoBufMaxBytes) capacity = kKohoBufMaxBytes;
  if (KohoBufMax >= capacity) return 1;
  unsigned char* buf = new (std::nothrow) unsigned char[capacity + kKohoBufSlack];
  if (buf == nullptr) return 0;
  // The slack bytes past KohoBufMax are carried over too, so data that runs into them survives the
  // growth.
  if (KohoBuf != nullptr) std::memcpy(buf, KohoBuf, KohoBufMax + kKohoBufSlack);
  delete[] KohoBuf;
  KohoBuf = buf;
  KohoBufMax = capacity;
  return 1;
}

// ---- Common settings ----------------------------------------------------------

void CConvertEngine::SetVarAzCommonData(const S_VARAZ_COMMONDATA* src) {
  // A pointer with all bits set is refused like null. Using memmove keeps the copy defined when
  // src is CommonData itself.
  if (src == nullptr || reinterpret_cast<intptr_t>(src) == -1) return;
  std::memmove(CommonData, src, sizeof *CommonData);
}

void CConvertEngine::SetVarAzCommonData(const CAbbrevDeleteWord* list) {
  if (list == nullptr) return;
  std::memcpy(CommonData->AbbrevDelete, list->GetData(), sizeof CommonData->AbbrevDelete);
  CommonData->Updated = 1;
}

// Hands the learned fields to another block and leaves its AbbrevDelete alone;
// SyncVarAzCommonAbbrevDelData carries that one. Updated is copied, not cleared, and
// CommonDataUpdated is set whether or not anything differed.
void CConvertEngine::SyncVarAzCommonGakuData(S_VARAZ_COMMONDATA* dst) {
  if (dst == nullptr || dst == CommonData) return;
  dst->ZnhnLrnData = CommonData->ZnhnLrnData;
  std::memcpy(dst->ZnhnLrnKigo, CommonData->ZnhnLrnKigo, sizeof dst->ZnhnLrnKigo);
  dst->AddrOutputLearned = CommonData->AddrOutputLearned;
  dst->Updated = CommonData->Updated;
  CommonDataUpdated = 1;
}

void CConvertEngine::SyncVarAzCommonAbbrevDelData(S_VARAZ_COMMONDATA* dst) {
  if (dst == nullptr || dst == CommonData) return;
  std::memcpy(dst->AbbrevDelete, CommonData->AbbrevDelete, sizeof dst->AbbrevDelete);
  CommonDataUpdated = 1;
}

// Loads the learned choices from the common block into the engine, the reverse of
// CeData2VarAzCommonData. The order counts: ZnhnLrnData is updated first because both
// SetZnhnLrnUnityType and the digit step read it.
void CConvertEngine::VarAzCommonData2CeData() {
  const S_VARAZ_COMMONDATA* block = CommonData;
  if (ZnhnHykMode != 0) {
    for (int g : kGroups) {
      if (!GroupLearns(ZnhnHykType, g)) continue;
      DWORD learned = (block->ZnhnLrnData >> g) & 0x3;
      // Choices 0 and 3 leave the engine's value alone. With block data 0x20102 the alphabet group
      // yields 1, so bits 8 to 11 of the engine's value become 0x100 and the other groups' bits
      // stay as they were.
      if (learned == 1 || learned == 2) {
        ZnhnLrnData = (ZnhnLrnData & ~(0xFu << g)) | (block->ZnhnLrnData & (0xFu << g));
      }
    }
  }
  if (SymbolListLen(block->ZnhnLrnKigo, sizeof block->ZnhnLrnKigo) <= kKigoMax) {
    size_t n = 0;
    for (size_t i = 0; block->ZnhnLrnKigo[i] != 0; ++i) {
      // A learned symbol is taken over only if the engine's own ZnhnLrnKigo lists it.
      if (SymbolListHas(ZnhnLrnKigo, sizeof ZnhnLrnKigo, block->ZnhnLrnKigo[i])) {
        ZnhnLrnKigoLearned[n++] = block->ZnhnLrnKigo[i];
      }
    }
    ZnhnLrnKigoLearned[n] = 0;
    SetZnhnLrnKigoTypeData();
    SetZnhnLrnUnityType();
  }
  if (ZnhnHykMode != 0 && GroupLearns(ZnhnHykType, kGroupDigits)) {
    // The type numbers work in pairs, 0 with 1 and 6 with 7. Bit 0x10000 turns 0 into 1 and 6 into
    // 7, and bit 0x20000 turns them back. Other values, such as the 3 set by clearLearnData, pass
    // through, and a second run with the same choice changes nothing more.
    int* types[] = {&ZnhnLrnAnkType, &ZnhnLrnAnkType2};
    if (ZnhnLrnData & 0x10000) {
      for (int* t : types) {
        if (*t == 0 || *t == 6) ++*t;
      }
    } else if (ZnhnLrnData & 0x20000) {
      for (int* t : types) {
        if (*t == 1 || *t == 7) --*t;
      }
    }
  }
  if (AddrOutputMode == 2) AddrOutputLearned = block->AddrOutputLearned;
}

// Stores the learned choices in the common block. Each learning group's four bits are copied
// whatever their value, as the filtering happens on loading. Groups that do not learn keep what
// the block had.
void CConvertEngine::CeData2VarAzCommonData() {
  S_VARAZ_COMMONDATA* block = CommonData;
  if (ZnhnHykMode != 0) {
    for (int g : kGroups) {
      if (!GroupLearns(ZnhnHykType, g)) continue;
      block->ZnhnLrnData = (block->ZnhnLrnData & ~(0xFu << g)) | (ZnhnLrnData & (0xFu << g));
      block->Updated = 1;
    }
    size_t n = SymbolListLen(ZnhnLrnKigoLearned, sizeof ZnhnLrnKigoLearned);
    if (n <= kKigoMax) {
      std::memcpy(block->ZnhnLrnKigo, ZnhnLrnKigoLearned, n);
      block->ZnhnLrnKigo[n] = 0;
      block->Updated = 1;
    }
  }
  // The address choice marks the block only when it differs, whereas the groups and symbols above
  // set Updated even for equal data.
  if (AddrOutputMode == 2 && AddrOutputLearned != block->AddrOutputLearned) {
    block->AddrOutputLearned = AddrOutputLearned;
    block->Updated = 1;
  }
}

// Sorts ZnhnLrnKigoLearned and rebuilds ZnhnLrnKigoOther from the symbols of ZnhnLrnKigo that are
// not in it, keeping their order. It has to follow a change of the learned list, or a symbol could
// end up in both lists or in neither.
void CConvertEngine::SetZnhnLrnKigoTypeData() {
  size_t n = SymbolListLen(ZnhnLrnKigoLearned, sizeof ZnhnLrnKigoLearned);
  if (n == sizeof ZnhnLrnKigoLearned) ZnhnLrnKigoLearned[--n] = 0;
  // An exchange sort of adjacent bytes: the list is at most 40 symbols.
  for (size_t i = 0; i + 1 < n; ++i) {
    // Each pass moves the largest remaining byte to the end, so the last i places are already
    // settled: 3 1 2 becomes 1 2 3 in the first pass. The conditions add 1 on the left because n
    // is unsigned and may be 0, where n - 1 would wrap.
    for (size_t j = 0; j + 1 < n - i; ++j) {
      if (ZnhnLrnKigoLearned[j] > ZnhnLrnKigoLearned[j + 1]) {
        unsigned char t = ZnhnLrnKigoLearned[j];
        ZnhnLrnKigoLearned[j] = ZnhnLrnKigoLearned[j + 1];
        ZnhnLrnKigoLearned[j + 1] = t;
      }
    }
  }
  std::memset(ZnhnLrnKigoOther, 0, sizeof ZnhnLrnKigoOther);
  size_t k = 0;
  for (size_t i = 0; i < sizeof ZnhnLrnKigo && ZnhnLrnKigo[i] != 0 && k < kKigoMax; ++i) {
    if (!SymbolListHas(ZnhnLrnKigoLearned, sizeof ZnhnLrnKigoLearned, ZnhnLrnKigo[i])) {
      ZnhnLrnKigoOther[k++] = ZnhnLrnKigo[i];
    }
  }
}

// ZnhnUnityType is a derived value: after a change of ZnhnHykMode, ZnhnHykType, KohoZnhnAddMode or
// ZnhnLrnData it is out of date until this runs again.
void CConvertEngine::SetZnhnLrnUnityType() {
  if (ZnhnHykMode != 1) {
    ZnhnUnityType = 0;
    return;
  }
  DWORD unity = 0;
  // Either add bit suppresses katakana, while alphabet and digits drop out only with both of
  // theirs set. With all groups learning, ZnhnLrnData 0x20102 and KohoZnhnAddMode 0x101 give
  // 0x20100: katakana is dropped, the other two stay.
  if (GroupLearns(ZnhnHykType, kGroupKatakana) && (KohoZnhnAddMode & 0x3) == 0) {
    unity |= ZnhnLrnData & 0x3;
  }
  if (GroupLearns(ZnhnHykType, kGroupAlphabet) && (KohoZnhnAddMode & 0x300) != 0x300) {
    unity |= ZnhnLrnData & 0x300;
  }
  if (GroupLearns(ZnhnHykType, kGroupDigits) && (KohoZnhnAddMode & 0x30000) != 0x30000) {
    unity |= ZnhnLrnData & 0x30000;
  }
  ZnhnUnityType = unity;
}

void CConvertEngine::clearLearnData() {
  ZnhnLrnAnkType = 3;
  ZnhnLrnAnkType2 = 0;
  // Forgetting brings each learned group back to its initial choice:
  // full-width katakana, half-width alphabet, full-width digits.
  static constexpr DWORD kInitialChoice[] = {2, 1, 2};
  for (int i = 0; i < 3; ++i) {
    int g = kGroups[i];
    if (GroupLearns(ZnhnHykType, g)) {
      // Replaces only this group's four bits. With all three groups learning, they add up to 0x2 +
      // 0x100 + 0x20000 = 0x20102.
      ZnhnLrnData = (ZnhnLrnData & ~(0xFu << g)) | (kInitialChoice[i] << g);
    }
  }
  // With nothing learned, the whole symbol set belongs to the other list. The common block is not
  // touched here; CeData2VarAzCommonData has to run for the forgetting to reach it.
  std::memcpy(ZnhnLrnKigoOther, ZnhnLrnKigo, sizeof ZnhnLrnKigoOther);
  std::memset(ZnhnLrnKigoLearned, 0, sizeof ZnhnLrnKigoLearned);
}

// ---- Proof-reading getters ----------------------------------------------------

int CConvertEngine::KouseiGetter(CKouseiMode::kousei_kind kind) const {
  return KouseiMode != nullptr ? KouseiMode->GetCurrentMode(kind) : 0;
}

namespace {

// The kinds that only the standard and colloquial grammars check.
bool StandardOrColloquial(short style) { return style == 0 || style == 4096; }

}  // namespace

int CConvertEngine::GetKouseiMode() const { return KouseiGetter(CKouseiMode::KOUSEI_MODE); }

int CConvertEngine::GetKouseiRanukiMode() const {
  // The stored setting is masked, not changed: under a style other than 0 or 4096 the answer is 0,
  // and the setting shows again once the style returns.
  return StandardOrColloquial(ExpressionStyle) ? KouseiGetter(CKouseiMode::KOUSEI_RANUKI) : 0;
}

int CConvertEngine::GetKouseiSaireMode() const {
  return StandardOrColloquial(ExpressionStyle) ? KouseiGetter(CKouseiMode::KOUSEI_SAIRE) : 0;
}

int CConvertEngine::GetKouseiKeigoMode() const {
  return StandardOrColloquial(ExpressionStyle) ? KouseiGetter(CKouseiMode::KOUSEI_KEIGO) : 0;
}

int CConvertEngine::GetKouseiKenjougoKondouMode() const {
  return StandardOrColloquial(ExpressionStyle) ? KouseiGetter(CKouseiMode::KOUSEI_KENJOUGO_KONDOU)
                                               : 0;
}

int CConvertEngine::GetKouseiGoyouMode() const { return KouseiGetter(CKouseiMode::KOUSEI_GOYOU); }

int CConvertEngine::GetKouseiKanaMode() const {
  // Tests one bit, not the whole style, so 0x2000 switches the check off in combination with other
  // style bits as well.
  return (ExpressionStyle & 0x2000) != 0 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_KANA);
}

int CConvertEngine::GetDecCorrectMode() const {
  return HenMode != 0 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_DEC_CORRECT);
}

int CConvertEngine::GetKouseiJosiType() const {
  // Narrower than StandardOrColloquial: style 4096 also gives 0 here. The getters that follow,
  // down to GetKouseiBuntaiMode, use the same test.
  return ExpressionStyle != 0 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_JOSI);
}

int CConvertEngine::GetKouseiSyusyokuMode() const {
  return ExpressionStyle != 0 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_SYUSYOKU);
}

int CConvertEngine::GetKouseiHiteiMode() const {
  return ExpressionStyle != 0 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_HITEI);
}

int CConvertEngine::GetKouseiBrokenMode() const {
  return ExpressionStyle != 0 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_BROKEN);
}

int CConvertEngine::GetKouseiBuntaiMode() const {
  return ExpressionStyle != 0 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_BUNTAI);
}

int CConvertEngine::GetKouseiUkemiMode() const { return KouseiGetter(CKouseiMode::KOUSEI_UKEMI); }

int CConvertEngine::GetKouseiYoureiMode() const { return KouseiGetter(CKouseiMode::KOUSEI_YOUREI); }

int CConvertEngine::GetKouseiHowToMode() const { return KouseiGetter(CKouseiMode::KOUSEI_HOWTO); }

int CConvertEngine::GetKouseiSyouhyouMode() const {
  return KouseiGetter(CKouseiMode::KOUSEI_SYOUHYOU);
}

int CConvertEngine::GetKouseiNameChangeMode() const {
  return KouseiGetter(CKouseiMode::KOUSEI_NAMECHANGE);
}

int CConvertEngine::GetKouseiDouongoSitekiMode() const {
  // Only HenMode 1 turns this off, whereas GetDecCorrectMode gives way to any non-zero HenMode.
  return HenMode == 1 ? 0 : KouseiGetter(CKouseiMode::KOUSEI_DOUONGO_SITEKI);
}

int CConvertEngine::GetKouseiEnvDepCharMode() const {
  if (KouseiMode != nullptr) {
    int mode = KouseiMode->GetCurrentMode(CKouseiMode::KOUSEI_ENVDEPCHAR);
    // The value 8 stands for no choice. Both it and a missing KouseiMode fall through to the
    // default, so callers never see 8.
    if (mode != 8) return mode;
  }
  // Without a choice the mark mode (2) applies: it is the one for systems
  // from Vista on, which the platform layer always reports.
  return 2;
}

int CConvertEngine::GetKouseiEnvDepCharKind() const {
  // Without a KouseiMode the answer is 1, not the 0 that KouseiGetter would give;
  // GetKouseiPrintStandardMode does the same.
  return KouseiMode != nullptr ? KouseiMode->GetCurrentMode(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND)
                               : 1;
}

int CConvertEngine::GetKouseiEnvDepCharModeUser() const {
  return KouseiGetter(CKouseiMode::KOUSEI_ENVDEPCHAR_USER);
}

int CConvertEngine::GetKouseiCharCodeMode() const {
  return KouseiGetter(CKouseiMode::KOUSEI_CHARCODE);
}

int CConvertEngine::GetKouseiCharRestrictMode() const {
  return KouseiGetter(CKouseiMode::KOUSEI_CHARRESTRICT);
}

int CConvertEngine::GetKouseiPrintStandardMode() const {
  return KouseiMode != nullptr ? KouseiMode->GetCurrentMode(CKouseiMode::KOUSEI_PRINTSTANDARD) : 1;
}

int CConvertEngine::GetKouseiPrintStandardUserMode() const {
  return KouseiGetter(CKouseiMode::KOUSEI_PRINTSTANDARD_USER);
}

// ---- Other members --------------------------------------------------------------

void CConvertEngine::GetDateFormatList(S_VARAZ_DATEFORMATLIST* out) const {
  if (out == nullptr || DateFormatList == nullptr) return;
  std::memcpy(out, DateFormatList, sizeof *out);
}

void CConvertEngine::SetDateFormatList(const S_VARAZ_DATEFORMATLIST* in) {
  if (in == nullptr) return;
  // The constructor already makes a list, so this allocation serves only an engine left without
  // one.
  if (DateFormatList == nullptr) DateFormatList = new S_VARAZ_DATEFORMATLIST();
  std::memmove(DateFormatList, in, sizeof *DateFormatList);
}

// The index n is zero-based and runs over PreBunsetuNum and CurBunsetuNum together. The null tests
// matter because the tables exist only between AllocateMemory and FreeBigBuf; without them the
// answer is 0.
int CConvertEngine::IsCatConcludedBunsetu(short n) const {
  if (n < 0 || n >= PreBunsetuNum + CurBunsetuNum) return 0;
  if (CatStatetbl == nullptr || CatPostbl == nullptr || n > CE_MAX_BUNSETU) return 0;
  const unsigned char s = CatStatetbl[n];
  const unsigned char kind = s & 0x0F;
  // The low four state bits must be 1 or 2, CatPostbl must have bit 0x01 or 0x04, and state bit
  // 0x20 vetoes the result. State 0x01 with a CatPostbl value of 0x04 gives 1; with the same
  // value, states 0x21 and 0x03 both give 0.
  if ((kind == 1 || kind == 2) && (CatPostbl[n] & 0x05) != 0) return (s & 0x20) != 0 ? 0 : 1;
  return 0;
}
