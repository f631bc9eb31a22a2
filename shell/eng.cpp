/*
 * Each shell operation is packed into the words and pointers of a QUIBCEPACKET, sent through
 * CallQUIBcmmu, and answered in that same packet. Because questions and answers share fields,
 * wArg[0] often carries an argument in and a status, index or count out; it has to be read before
 * the packet is used again and set anew before the next request. Success is judged in different
 * ways: by the entry having run, by wArg[0] reading a given value, or by nResultKind being 0. Some
 * calls form a sequence on one packet, as when the reconversion check leaves a clause range that
 * EngSetReconvertString picks up.
 */
#include "shell/eng.h"

#include <cstring>
#include <memory>
#include <new>

#include "ce/soto/if.h"
#include "platform/core/mv_sjis.h"
#include "platform/core/private_setting.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "shell/reconv_lib.h"

// EngHookCEEntry puts QUIBcmmu in place of a null, which is why CallQUIBcmmu can call through this
// pointer without testing it.
PFN_QUIBCMMU g_pfnQUIBcmmu = QUIBcmmu;
char szWorkImeFileName[17] = {};

namespace {

// A byte offset from the start of the lpShared block, used through SharedAt.
constexpr int kNaviAreaOffset = 65904;

// The empty parentheses zero the packet, and nothrow turns exhausted memory into a null that
// callers test before use.
std::unique_ptr<QUIBCEPACKET> NewPacket() {
  return std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET());
}

// Tells only whether the entry ran the request; what the engine thought of it is in the packet,
// which this does not look at.
bool Ran(unsigned short code, void* context, QUIBCEPACKET* packet) {
  return CallQUIBcmmu(code, context, packet) != 0;
}

// The status comes back in the word that may have carried the argument. A request sent with 2
// there, as SendCompStr does for clauses, succeeds only if the engine has overwritten the 2 with
// 0.
bool RanWithStatus0(unsigned short code, void* context, QUIBCEPACKET* packet) {
  return Ran(code, context, packet) && packet->wArg[0] == 0;
}

// A request that sets the argument word and runs.
int SetAndRun(unsigned short code, void* context, int argument, QUIBCEPACKET* packet) {
  // Only the low 16 bits travel: -1 goes out as 0xFFFF and 65536 as 0.
  packet->wArg[0] = static_cast<WORD>(argument);
  return Ran(code, context, packet) ? 1 : 0;
}

// The cast makes the offset count bytes, not whole blocks. Nothing is tested here, so callers make
// sure lpShared is not null first.
BYTE* SharedAt(size_t offset) { return reinterpret_cast<BYTE*>(lpShared) + offset; }

// The platform's composition index: 9 the string, 18 the attributes, 36
// the clauses; -1 for any other.
int CompIndexArgument(int index) {
  // Each index joins a reading bit with a composition bit, as 9 is 1 | 8. Only these exact pairs
  // match, so 8 alone gives -1 and the callers send nothing.
  switch (index) {
    case 9:
      return 0;
    case 18:
      return 1;
    case 36:
      return 2;
    default:
      return -1;
  }
}

int SendCompStr(void* context, int argument, const void* comp, int compLen, const void* read,
                int readLen, QUIBCEPACKET* packet) {
  // The word picks the kind of data and is also where the status returns. Both lengths are cut to
  // 16 bits, and the casts drop const only because the packet's pointers are not const.
  packet->wArg[0] = static_cast<WORD>(argument);
  packet->wArg[1] = static_cast<WORD>(compLen);
  packet->wArg[2] = static_cast<WORD>(readLen);
  packet->pArg[0] = const_cast<void*>(comp);
  packet->pArg[1] = const_cast<void*>(read);
  return RanWithStatus0(QUIBCE_REQ_RE_TRANS_COMP_A, context, packet) ? 1 : 0;
}

// A UTF-16 text of `bytes` bytes in the engine's 8-bit text code, or null
// for a missing or empty text; its byte count goes to `length`.
std::unique_ptr<char[]> ToEightBit(const void* text, int bytes, int* length) {
  *length = 0;
  // A null with length 0 lets EngSetCompStrW send a text without a reading, or a reading without a
  // text.
  if (text == nullptr || bytes <= 0) return nullptr;
  const auto* w = static_cast<const WCHAR*>(text);
  // The caller's length is in bytes; an odd last byte is dropped, so 5 bytes count as 2 units.
  const DWORD units = static_cast<DWORD>(bytes / 2);
  // With no destination this call only measures; the second one below converts. If it answers 4,
  // the buffer gets 5 zeroed bytes, so the text is terminated, while the reported length leaves
  // the terminator out.
  const DWORD need = UCS2toSJIS(w, units, nullptr, 0);
  std::unique_ptr<char[]> out(new (std::nothrow) char[need + 1]());
  if (out == nullptr) return nullptr;
  *length = static_cast<int>(
      UCS2toSJIS(w, units, reinterpret_cast<unsigned char*>(out.get()), need));
  return out;
}

// The reconversion arguments shared by the check and the document feed.
void PutReconvertData(tag_RECONVERTDATA* data, QUIBCEPACKET* packet) {
  // The count also indexes the offset tables, which hold one entry past the last clause for its
  // end. Capping it at RECONV_MAX_CLAUSE - 1 keeps that entry within the range
  // EngSetReconvertString accepts too.
  const DWORD count = data->dwClauseCount < RECONV_MAX_CLAUSE ? data->dwClauseCount
                                                              : RECONV_MAX_CLAUSE - 1;
  // The end of the last clause is the length of the whole reading: with offsets 0, 4 and 9 for two
  // clauses, count is 2 and the length is 9 bytes.
  packet->wArg[1] = static_cast<WORD>(data->dwReadOffset[count]);
  packet->pArg[0] = data->szReading;
  // The limit is tested before the unit is read, so a text that fills the array without a
  // terminator counts as RECONV_MAX_TEXT units.
  WORD units = 0;
  while (units < RECONV_MAX_TEXT && data->wzText[units] != 0) ++units;
  packet->wArg[2] = units;
  packet->pArg[1] = data->wzText;
  packet->pArg[2] = data->dwReadOffset;
  packet->pArg[3] = data->dwTextOffset;
  packet->pArg[4] = data->wClauseCode;
  packet->pArg[5] = data->wClauseData;
  packet->wArg[3] = static_cast<WORD>(count);
  packet->wArg[4] = static_cast<WORD>(data->dwCursor);
  packet->wArg[5] = static_cast<WORD>(data->dwSelectionLength);
}

}  // namespace

// The hook is read at each call, so a replacement takes effect with the next request. Any nonzero
// answer of the entry becomes 1.
int CallQUIBcmmu(unsigned short code, void* context, QUIBCEPACKET* packet) {
  return g_pfnQUIBcmmu(code, context, packet) != 0 ? 1 : 0;
}

// A host can keep the answer to forward requests to the former entry, or pass it back here later
// to restore it.
PFN_QUIBCMMU EngHookCEEntry(PFN_QUIBCMMU entry) {
  const PFN_QUIBCMMU previous = g_pfnQUIBcmmu;
  g_pfnQUIBcmmu = entry != nullptr ? entry : QUIBcmmu;
  return previous;
}

void EngInit() {
  // The buffer is zeroed and one byte longer than the 260 announced below, which leaves room for a
  // terminator. If no private setting is present the folder stays empty and is passed on that way.
  std::unique_ptr<char[]> privateFolder(new (std::nothrow) char[261]());
  if (privateFolder == nullptr || lpShared == nullptr) return;
  if (lpShared_Common != nullptr && lpShared_Common->dwPrivateSetting != 0) {
    // The flag is turned round: a zero dwNoUserFolderSetUp passes 1.
    GetPrivateSetting(privateFolder.get(), 260, lpShared_Common->dwNoUserFolderSetUp == 0 ? 1 : 0,
                      nullptr);
  }
  InitReconvLib(lpShared->szInstallFolder, lpShared->szInstallFolder, privateFolder.get(),
                "QUIB20MC.DLL", "QUIB20MP.LEX", "QUIB20MU.LEX");
}

// Only an answer of exactly 1 counts as closed; other nonzero values read as 0.
int EngCloseCtx(void* context) { return QUIBclose(context) == 1 ? 1 : 0; }

// One packet serves three requests in a row, so each sees what the one before left in it. Their
// results are not examined: 1 means that they were sent, and 0 that there was no memory for the
// packet.
int EngSetCtxInactive(void* context) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  CallQUIBcmmu(QUIBCE_REQ_DIC_CLOSE, context, packet.get());
  CallQUIBcmmu(QUIBCE_REQ_SET_UNDO_CLEAR, context, packet.get());
  // Set only now because it is the argument of the correction request, not of the two before it.
  packet->wArg[1] = 1;
  CallQUIBcmmu(QUIBCE_REQ_SET_CORRECTION_STATUS, context, packet.get());
  return 1;
}

int EngReportCtxActive(void* context, bool active) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  packet->wArg[0] = active ? 1 : 0;
  // The verdict of this request is in nResultKind, not in wArg[0]; EngCheckKey and
  // EngReportChangeExtension read theirs the same way.
  return Ran(QUIBCE_REQ_REPORT_ENG_ACTIVE, context, packet.get()) && packet->nResultKind == 0;
}

int EngSetOpenStatus(void* context, bool open, QUIBCEPACKET* packet) {
  return Ran(open ? QUIBCE_REQ_KANJI_ON : QUIBCE_REQ_KANJI_OFF, context, packet) ? 1 : 0;
}

int EngSetMode(void* context, unsigned short code, int value, QUIBCEPACKET* packet) {
  return SetAndRun(code, context, value, packet);
}

int EngGetActiveDic(void* context) {
  auto packet = NewPacket();
  if (packet == nullptr) return -1;
  // The query value asks for the current number instead of setting one, and the answer replaces it
  // in the same word. Widening that unsigned word keeps 0xFFFF as 65535, distinct from the -1 of a
  // failure.
  packet->wArg[0] = QUIBCE_ARG_QUERY;
  if (!Ran(QUIBCE_REQ_GET_ACT_DFILE_NO, context, packet.get())) return -1;
  return packet->wArg[0];
}

int EngFeedKey(void* context, WORD key, WORD previousKey, QUIBCEPACKET* packet) {
  packet->wKeyCode = key;
  // The cast keeps the bits, so a previous key of 0xFFFF is stored as -1.
  packet->nHanCommitKey = static_cast<SHORT>(previousKey);
  return Ran(QUIBCE_REQ_KEY, context, packet) ? 1 : 0;
}

int EngFeedMouseEvent(void* context, WORD mouseCode, int charPos, bool rightHalf,
                      QUIBCEPACKET* packet) {
  // The code is split over two bytes: 0x0201 gives 0x01 here and 0x02 in the high part.
  packet->byMouseAction = static_cast<BYTE>(mouseCode);
  packet->byMouseActionHigh = static_cast<BYTE>(mouseCode >> 8);
  // Mouse events travel as key requests; this key code marks them, and the details are in the
  // mouse fields.
  packet->wKeyCode = QUIBCE_KEY_MOUSE;
  // Cleared explicitly because the packet is the caller's and may still hold an earlier value.
  packet->nMouseClause = 0;
  packet->nMousePos = static_cast<SHORT>(charPos);
  packet->nMouseFlag = rightHalf ? 1 : 0;
  return Ran(QUIBCE_REQ_KEY, context, packet) ? 1 : 0;
}

int EngSendUnicode(void* context, WCHAR character, QUIBCEPACKET* packet) {
  // The key code says that the real input is the character in wcDirectChar, so both fields must be
  // set together.
  packet->wKeyCode = QUIBCE_KEY_DIRECT_CHAR;
  packet->wcDirectChar = character;
  return Ran(QUIBCE_REQ_KEY, context, packet) ? 1 : 0;
}

// Packs the character exactly as EngSendUnicode does and differs only in the request code, so a
// change to the packing belongs in both.
int EngSendUnicodeFromVquib(void* context, WCHAR character, QUIBCEPACKET* packet) {
  packet->wKeyCode = QUIBCE_KEY_DIRECT_CHAR;
  packet->wcDirectChar = character;
  return Ran(QUIBCE_REQ_KEY_AUTO_HEN, context, packet) ? 1 : 0;
}

int EngCheckKey(void* context, QUIBCEPACKET* packet) {
  return Ran(QUIBCE_REQ_KEY_TEST, context, packet) && packet->nResultKind == 0;
}

int EngSetKeyForVertical(void* context, bool vertical) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  return SetAndRun(QUIBCE_REQ_SET_VERTICAL_MODE, context, vertical ? 1 : 0, packet.get());
}

int EngSelectGuide(void* context, int index, QUIBCEPACKET* packet) {
  return SetAndRun(QUIBCE_REQ_SET_KIGO_NO_EXT_ML_DATA, context, index, packet);
}

// EngGetCandList sends this same request with QUIBCE_ARG_QUERY in the index word. An index that
// equals that value after the cut to 16 bits would go out as a query, not a selection.
int EngSelectCand(void* context, int index, QUIBCEPACKET* packet) {
  return SetAndRun(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA, context, index, packet);
}

int EngSelectCandEx(void* context, int index, QUIBCEPACKET* packet) {
  return SetAndRun(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, context, index, packet);
}

int EngSelectDicCand(void* context, int index, QUIBCEPACKET* packet) {
  return SetAndRun(QUIBCE_REQ_SET_FILE_NO_EXT_ML_DATA, context, index, packet);
}

int EngSelectZorvetCand(void* context, int index, QUIBCEPACKET* packet) {
  return SetAndRun(QUIBCE_REQ_SET_ZORVET_NO_EXT_ML_DATA, context, index, packet);
}

int EngCheckDicShared(void* context, int, QUIBCEPACKET* packet) {
  return Ran(QUIBCE_REQ_CHECK_DIC_SHARED, context, packet) ? 1 : 0;
}

int EngGetCandList(void* context, int* count, BYTE* lengths, WCHAR* text, BYTE* attributes,
                   int* current) {
  QUIBCEPACKET packet = {};
  // The buffers' sizes are not sent, so the engine cannot be held to them by this call.
  packet.pArg[1] = text;
  packet.pArg[2] = lengths;
  packet.pArg[3] = attributes;
  packet.wArg[0] = QUIBCE_ARG_QUERY;
  if (!Ran(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA, context, &packet)) return 0;
  // The index replaces the query value in wArg[0]. Both outputs may be null, and neither is
  // touched when the request does not run.
  if (current != nullptr) *current = packet.wArg[0];
  if (count != nullptr) *count = packet.wArg[3];
  return 1;
}

// Works as EngGetCandList does through the extended request, which also answers a total in wArg[2]
// and a pointer in pArg[4]. That pointer is handed on as received; nothing is copied or allocated
// for it here.
int EngGetCandListEx(void* context, WCHAR* text, BYTE* lengths, BYTE* attributes, int* total,
                     int* count, int* current, char** extra) {
  QUIBCEPACKET packet = {};
  packet.pArg[1] = text;
  packet.pArg[2] = lengths;
  packet.pArg[3] = attributes;
  packet.wArg[0] = QUIBCE_ARG_QUERY;
  packet.pArg[4] = nullptr;
  if (!Ran(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, context, &packet)) return 0;
  if (current != nullptr) *current = packet.wArg[0];
  if (count != nullptr) *count = packet.wArg[3];
  if (total != nullptr) *total = packet.wArg[2];
  if (extra != nullptr) *extra = static_cast<char*>(packet.pArg[4]);
  return 1;
}

int EngGetCurClsWordStr(void* context, WCHAR* notation, int notationSize, char* reading,
                        int readingSize, int* value1, int* value2) {
  QUIBCEPACKET packet = {};
  packet.pArg[0] = notation;
  packet.pArg[1] = reading;
  if (!Ran(QUIBCE_REQ_GET_WORD_INF_ML_DATA, context, &packet)) return 0;
  if (value1 != nullptr) *value1 = packet.wArg[3];
  if (value2 != nullptr) *value2 = packet.wArg[4];
  // The answer words are the engine's; the terminator stays inside the
  // caller's buffers whatever they say.
  if (notation != nullptr && notationSize > 0) {
    // With a size of 10, an answered length of 4 ends the text at index 4, while 12 ends it at
    // index 9, the last unit.
    notation[packet.wArg[1] < notationSize ? packet.wArg[1] : notationSize - 1] = 0;
  }
  if (reading != nullptr && readingSize > 0) {
    reading[packet.wArg[2] < readingSize ? packet.wArg[2] : readingSize - 1] = 0;
  }
  return 1;
}

int EngSetCompStrA(void* context, int index, const void* comp, int compLen, const void* read,
                   int readLen, QUIBCEPACKET* packet) {
  const int argument = CompIndexArgument(index);
  if (argument < 0) return 0;
  return SendCompStr(context, argument, comp, compLen, read, readLen, packet);
}

int EngSetCompStrW(void* context, int index, const void* comp, int compLen, const void* read,
                   int readLen, QUIBCEPACKET* packet) {
  const int argument = CompIndexArgument(index);
  if (argument < 0) return 0;
  // Only the string is text that needs converting; attributes and clauses go on unchanged with the
  // caller's byte counts.
  if (index != 9) return SendCompStr(context, argument, comp, compLen, read, readLen, packet);
  int compBytes = 0, readBytes = 0;
  // The two owners live until this function returns, so the raw pointers taken from them stay
  // valid throughout the request.
  const auto comp8 = ToEightBit(comp, compLen, &compBytes);
  const auto read8 = ToEightBit(read, readLen, &readBytes);
  return SendCompStr(context, argument, comp8.get(), compBytes, read8.get(), readBytes, packet);
}

int EngSetCompString(void* context, tag_COMPOSITIONPAUSE* pause, QUIBCEPACKET* packet) {
  packet->pArg[0] = pause->szComp;
  // The two lengths differ in kind: bytes for the 8-bit text, units for the wide one. Both
  // searches stop at the array's end, 402 bytes and 101 units, if no terminator is found.
  packet->wArg[1] = static_cast<WORD>(strnlen(pause->szComp, sizeof pause->szComp));
  packet->pArg[1] = pause->wzComp;
  WORD units = 0;
  while (units < 101 && pause->wzComp[units] != 0) ++units;
  packet->wArg[2] = units;
  packet->pArg[2] = pause->Table1;
  packet->pArg[3] = pause->Table2;
  packet->wArg[3] = static_cast<WORD>(pause->dwValue[0]);
  packet->wArg[4] = static_cast<WORD>(pause->dwValue[1]);
  packet->wArg[5] = static_cast<WORD>(pause->dwValue[2]);
  return RanWithStatus0(QUIBCE_REQ_SET_COMPOSITION_SET, context, packet) ? 1 : 0;
}

int EngSetStoredComposition(void* context, int number, QUIBCEPACKET* packet) {
  // The number goes into wArg[1], as wArg[0] is where the status is read.
  packet->wArg[1] = static_cast<WORD>(number);
  return RanWithStatus0(QUIBCE_REQ_SET_STORED_COMPOSITION, context, packet) ? 1 : 0;
}

int EngSetReconvertCheck(void* context, tag_RECONVERTDATA* data, QUIBCEPACKET* packet,
                         tagRECONVERTSTRING* record, int value) {
  // PutReconvertData does not touch wArg[0], so each of its callers supplies that word itself.
  PutReconvertData(data, packet);
  packet->wArg[0] = static_cast<WORD>(value);
  if (!RanWithStatus0(QUIBCE_REQ_CHECK_RE_CONVERT_STRING, context, packet)) return 0;
  if (record != nullptr) {
    auto* r = reinterpret_cast<RECONVERTSTRING*>(record);
    // Composition and target get the same range, so the whole composition is the target. Lengths
    // are in characters, but offsets are in bytes.
    r->dwCompStrLen = r->dwTargetStrLen = packet->wArg[7];
    // The engine's start counts units, hence the doubling: a scope offset of 40 and a start of 3
    // give 46. The clause range in wArg[8] and wArg[9] stays in the packet for
    // EngSetReconvertString, which needs this same packet.
    r->dwCompStrOffset = r->dwTargetStrOffset = data->dwScopeOffset + 2u * packet->wArg[6];
  }
  return 1;
}

int EngSetDocumentFeedback(void* context, tag_RECONVERTDATA* data, QUIBCEPACKET* packet,
                           tagRECONVERTSTRING*) {
  PutReconvertData(data, packet);
  // The document feed sends 0 where the check sends its value, and it writes nothing back into the
  // record.
  packet->wArg[0] = 0;
  return RanWithStatus0(QUIBCE_REQ_SET_DOCUMENT_FEED_STRING, context, packet) ? 1 : 0;
}

int EngSetReconvertString(void* context, tag_RECONVERTDATA* data, bool flag,
                          QUIBCEPACKET* packet) {
  // The check left the clause range the engine takes; it indexes the
  // offset tables, so a range outside them sends nothing.
  const int first = packet->wArg[8];
  const int count = packet->wArg[9];
  // The sum itself is an index, since that entry holds the end of the last clause; hence >= and
  // not >. It is an int, so two large words cannot wrap round to a small one.
  if (first + count >= RECONV_MAX_CLAUSE) return 0;
  const DWORD readStart = data->dwReadOffset[first];
  const DWORD readEnd = data->dwReadOffset[first + count];
  const DWORD textStart = data->dwTextOffset[first];
  const DWORD textEnd = data->dwTextOffset[first + count];
  // Ordered offsets matter because the lengths are unsigned differences cut to 16 bits: a start of
  // 6 with an end of 4 would become 65534.
  if (readStart > readEnd || readEnd >= sizeof data->szReading || textStart > textEnd ||
      textEnd > RECONV_MAX_TEXT) {
    return 0;
  }
  packet->wArg[1] = static_cast<WORD>(readEnd - readStart);
  packet->wArg[0] = 0;
  // The pointers start inside the shared arrays, and the lengths mark where the pieces end. With
  // reading offsets 0, 4 and 9, first 1 and count 1 send 5 bytes from byte 4.
  packet->pArg[0] = data->szReading + readStart;
  packet->wArg[2] = static_cast<WORD>(textEnd - textStart);
  packet->pArg[1] = data->wzText + textStart;
  packet->wArg[10] = flag ? 1 : 0;
  return RanWithStatus0(QUIBCE_REQ_SET_RE_CONVERT_STRING, context, packet) ? 1 : 0;
}

int EngSetReconvOtherRead(void* context, const char* reading, int length, QUIBCEPACKET* packet) {
  packet->wArg[0] = 0;
  packet->pArg[0] = const_cast<char*>(reading);
  packet->wArg[1] = static_cast<WORD>(length);
  return Ran(QUIBCE_REQ_SET_CHANGE_READ, context, packet) ? 1 : 0;
}

int EngSortCandidateByBusyu(void* context, QUIBCEPACKET* packet) {
  return Ran(QUIBCE_REQ_KOHO_BUSYU_SORT, context, packet) ? 1 : 0;
}

int EngReqRedisp(void* context, QUIBCEPACKET* packet) {
  return Ran(QUIBCE_REQ_REDISPLAY, context, packet) ? 1 : 0;
}

int EngReqErrorMessage(void* context, int code, QUIBCEPACKET* packet) {
  return SetAndRun(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, context, code, packet);
}

int EngCallDirect(void* context, unsigned short code, QUIBCEPACKET* packet) {
  // The packet goes out just as the caller filled it, and its answers are left for the caller to
  // interpret.
  return Ran(code, context, packet) ? 1 : 0;
}

// Each table has a flag in the shared block that tells whether it has been filled. On a first
// context the flag is 0, so the table is only read out of the engine and the flag set; for later
// contexts the shared table is first given to the engine and then read back. One packet serves all
// the requests, which is why the words and pointers are set again between them.
void EngUpdateTables(void* context) {
  if (lpShared == nullptr) return;
  auto packet = NewPacket();
  if (packet == nullptr) return;
  QUIBCEPACKET* p = packet.get();
  // The key table: 16 pairs and 800 five-word rows.
  p->wArg[1] = 0;
  // The offsets follow from these counts: 16 pairs of words take 64 bytes, from 36588 to 36652,
  // and 800 rows of 10 bytes end at 44652, where the romaji table's flag lies.
  p->wArg[2] = 16;
  p->wArg[3] = 800;
  p->pArg[0] = SharedAt(36588);
  p->pArg[1] = SharedAt(36652);
  if (SharedField<DWORD>(lpShared, 36584) != 0) {
    p->wArg[0] = 0;
    CallQUIBcmmu(QUIBCE_REQ_SET_QUIB_CSTM_DATA, context, p);
  }
  // The engine answers a served read with 0 (done) and a refusal with
  // 0xFFFF; 0x800 is taken as done too, the answer the table's first
  // users gave.
  p->wArg[0] = 0x8000;
  // The request word 0x8000 has to be replaced by the engine; if it is still there, the flag is
  // not raised.
  if (Ran(QUIBCE_REQ_SET_QUIB_CSTM_DATA, context, p) &&
      (p->wArg[0] == 0 || p->wArg[0] == 0x800)) {
    SetSharedField<DWORD>(lpShared, 36584, 1);
  }
  // The two pointers are taken over for the kanji-key request, so the romaji step below has to set
  // them again. The first table's 13 rows of four words take 104 bytes, which is the distance to
  // the second.
  p->pArg[0] = SharedAt(kKanjiKeyTable);
  p->pArg[1] = SharedAt(kOnOffKeyTable);
  CallQUIBcmmu(QUIBCE_REQ_GET_KANJI_KEY_ALL_TBL, context, p);
  // The romaji table: rule count, a second word, the 384-byte header, 550
  // rule entries and 3,300 words of text.
  p->wArg[1] = 2;
  p->pArg[0] = SharedAt(44656);
  p->pArg[1] = SharedAt(44660);
  p->pArg[2] = SharedAt(44664);
  // The areas lie end to end: 44664 plus the 384-byte header is 45048, and 550 entries of 4 bytes
  // lead to 47248.
  p->pArg[3] = SharedAt(45048);
  p->pArg[4] = SharedAt(47248);
  if (SharedField<DWORD>(lpShared, 44652) != 0) {
    p->wArg[0] = 0;
    CallQUIBcmmu(QUIBCE_REQ_SET_QUIB_CSTM_DATA, context, p);
  }
  // Set again because the word may hold 0 from the request above, which would mean giving the
  // table and not reading it.
  p->wArg[0] = 0x8000;
  p->wArg[3] = 96;
  p->wArg[4] = 550;
  p->wArg[5] = 3300;
  if (Ran(QUIBCE_REQ_SET_QUIB_CSTM_DATA, context, p)) SetSharedField<DWORD>(lpShared, 44652, 1);
}

int EngRegisterWord(void* context, const char* reading, const WCHAR* notation, int style,
                    bool registerIt) {
  QUIBCEPACKET packet = {};
  packet.pArg[0] = const_cast<char*>(reading);
  packet.pArg[1] = const_cast<WCHAR*>(notation);
  packet.wArg[3] = static_cast<WORD>(style);
  packet.wArg[0] = 0;
  // Registering and deleting use the same packet and differ only in the request; both also need
  // status 0.
  return RanWithStatus0(registerIt ? QUIBCE_REQ_TAN_TOROKU : QUIBCE_REQ_TAN_DELETE, context,
                        &packet)
             ? 1
             : 0;
}

int EngGetWordSyleList(void* context, tagQUIBDEHINSTR* list) {
  QUIBCEPACKET packet = {};
  if (!Ran(QUIBCE_REQ_GET_TAN_HIN_NUM, context, &packet)) return 0;
  // Kept in a local because the word is reset for the second request.
  const int count = packet.wArg[0];
  // A null list allows two passes: ask for the count, provide that many records, then call again.
  // A count of 12 needs 240 bytes.
  if (count == 0 || list == nullptr) return count;
  packet.wArg[0] = 0;
  packet.pArg[0] = list;
  return Ran(QUIBCE_REQ_GET_TAN_HIN_SET, context, &packet) ? count : 0;
}

int EngGetKanaStateAdvice(void* context) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  CallQUIBcmmu(QUIBCE_REQ_GET_KANALOCK_REQ, context, packet.get());
  // The packet starts zeroed, so a request that leaves the word alone reads as 0.
  return packet->wArg[0];
}

int EngRemoveSharedMemory(void* context) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  CallQUIBcmmu(QUIBCE_REQ_DISABLE_SHARED_MEM, context, packet.get());
  return packet->wArg[0] == 1 ? 1 : 0;
}

void EngNotify16bitApp(void* context) {
  auto packet = NewPacket();
  if (packet != nullptr) CallQUIBcmmu(QUIBCE_REQ_PROCESS16_REPORT, context, packet.get());
}

namespace {

WORD* AAJFromFKey(unsigned short code, void* context, int function) {
  auto packet = NewPacket();
  if (packet == nullptr) return nullptr;
  packet->wArg[0] = static_cast<WORD>(function);
  CallQUIBcmmu(code, context, packet.get());
  // The function number goes in and the status comes out in one word. If nothing is written,
  // function 8 leaves 8 and gives null; function 0 leaves 0, but the zeroed packet's pointer is
  // null as well. The pointer is not into the packet, whose memory is freed on return.
  return packet->wArg[0] == 0 ? static_cast<WORD*>(packet->pArg[0]) : nullptr;
}

// A request whose own packet carries one area of the shared blocks.
int UpdateArea(unsigned short code, void* context, void* area) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  // Only the address is sent, without a size, and a null is passed on as it is.
  packet->pArg[0] = area;
  CallQUIBcmmu(code, context, packet.get());
  return packet->wArg[0] == 0 ? 1 : 0;
}

}  // namespace

WORD* EngGetAAJFromFKey(void* context, int function) {
  return AAJFromFKey(QUIBCE_REQ_GET_AAJ_FROM_FKEY, context, function);
}

WORD* EngGetMaybeAAJFromFKey(void* context, int function) {
  return AAJFromFKey(QUIBCE_REQ_GET_MAYBE_AAJ_FROM_FKEY, context, function);
}

int EngIsEnableStateFKey(void* context, int function) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  packet->wArg[0] = static_cast<WORD>(function);
  CallQUIBcmmu(QUIBCE_REQ_IS_ENABLE_STATE_FKEY, context, packet.get());
  return packet->wArg[0] == 1 ? 1 : 0;
}

int EngUpdateNaviData(void* context) {
  // Without this test SharedAt would add the offset to a null base and yield the address 65904,
  // which no longer looks null.
  if (lpShared == nullptr) return 0;
  return UpdateArea(QUIBCE_REQ_UPDATE_NAVI_DATA, context, SharedAt(kNaviAreaOffset));
}

int EngUpdateVarazCommonData(void* context) {
  if (lpShared_Common == nullptr) return 0;
  return UpdateArea(QUIBCE_REQ_UPDATE_VARAZ_CMN_DATA, context, VarAzCommonData(lpShared_Common));
}

int EngUpdateCorrectHistory(void* context) {
  if (lpShared_Common == nullptr) return 0;
  // When no history is present the request is still sent, with a null area.
  void* history =
      lpShared_Common->bCorrectPresent != 0 ? lpShared_Common->CorrectHistory : nullptr;
  return UpdateArea(QUIBCE_REQ_UPDATE_CORRECT_HISTORY_DATA, context, history);
}

int EngReportChangeExtension(void* context, bool on) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  packet->wArg[0] = on ? 1 : 0;
  // Zero stands both for a refusal by the engine and for a packet that could not be allocated.
  return Ran(QUIBCE_REQ_CHANGE_EXTENSION, context, packet.get()) && packet->nResultKind == 0;
}
