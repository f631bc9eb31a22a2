// The engine command layer of the input-method shell: one free function per
// operation of an input context, each turning it into one request (or a
// short fixed series) on the engine's request entry. The per-context and
// per-engine objects call only these functions.
//
// Every request goes through one replaceable entry, g_pfnQUIBcmmu, which is
// the engine's own QUIBcmmu unless a host hooks it. The engine answers in
// the same process and on the calling thread: the shell is driven by one
// thread and nothing here locks.
//
// Packets: functions that take a packet write the fields they name into it
// and leave the engine's answer there for the caller to apply; the others
// use a zeroed packet of their own. Fields a function does not name are
// zero. Results follow the engine's conventions: "ran" is 1 when the entry
// ran the request; "status 0" also needs the argument word to read 0.
#ifndef QUIB_SHELL_ENG_H
#define QUIB_SHELL_ENG_H

#include <vector>

#include "common/nsio.h"
#include "common/quib_openparm.h"
#include "common/quibce_packet.h"
#include "common/win_type.h"

struct tag_RECONVERTDATA;
struct tagRECONVERTSTRING;
struct tag_COMPOSITIONPAUSE;

typedef int (*PFN_QUIBCMMU)(unsigned short code, void* context, QUIBCEPACKET* packet);

// The key tables of the per-profile block the engine is handed and the
// shell reads: the Kanji key's (13 rows of four codes, by input status) and
// the on/off keys'.
constexpr size_t kKanjiKeyTable = 54808;
constexpr size_t kOnOffKeyTable = 54912;
// The virtual function key of function 8 (convert, or the next candidate).
constexpr WORD kConvertFunctionKey = QUIBCE_KEY_FUNCTION | 8;

// The entry every request of the shell goes through.
extern PFN_QUIBCMMU g_pfnQUIBcmmu;
// The working module's name as a host named it (at most 16 characters).
extern char szWorkImeFileName[17];

// One word style of the word registration: its code and its 8-bit name.
struct tagQUIBDEHINSTR {
  int nCode;
  char szName[16];
};
static_assert(sizeof(tagQUIBDEHINSTR) == 20, "word-style record size");

// The composition an application hands over with its pauses: both texts and
// two tables, passed to the engine unchanged.
struct tag_COMPOSITIONPAUSE {
  char szComp[402];
  WCHAR wzComp[101];
  BYTE Table1[404];
  BYTE Table2[408];
  DWORD dwValue[3];
};

int CallQUIBcmmu(unsigned short code, void* context, QUIBCEPACKET* packet);
// Installs `entry` (null: the engine's own); answers the entry it replaced.
PFN_QUIBCMMU EngHookCEEntry(PFN_QUIBCMMU entry);

// Names the reading-list module from the shared blocks.
void EngInit();
// Opens an engine context from the settings of the shared blocks, through
// the host's file manager; null on failure or when the process has no
// blocks.
void* EngOpenCtx();
// Option requests (a QUIBCE_REQ_SET_ code and its value) that EngOpenCtx
// runs on each context it opens, in order, after the settings of the
// shared blocks; replaces the earlier ones.
struct EngOption {
  unsigned short request;
  unsigned short value;
};
void EngSetOpenOptions(const std::vector<EngOption>& options);
// The host's file manager for the engine contexts the shell opens (and
// the user's files the shell reads beside them).
void EngSetFileManager(NSIO_MNG* io);
NSIO_MNG* EngFileManager();
// The same open with the parameters handed to `open` instead of the
// engine's open (which they are valid only during); its answer.
typedef void* (*EngOpenFn)(QUIBOPENPARM* parm, void* data);
void* EngOpenCtxWith(EngOpenFn open, void* data);
int EngCloseCtx(void* context);
int EngSetCtxInactive(void* context);
int EngReportCtxActive(void* context, bool active);
int EngSetOpenStatus(void* context, bool open, QUIBCEPACKET* packet);
int EngSetMode(void* context, unsigned short code, int value, QUIBCEPACKET* packet);
// The engine's active dictionary (0 to 65535), or -1.
int EngGetActiveDic(void* context);
int EngFeedKey(void* context, WORD key, WORD previousKey, QUIBCEPACKET* packet);
int EngFeedMouseEvent(void* context, WORD mouseCode, int charPos, bool rightHalf,
                      QUIBCEPACKET* packet);
int EngSendUnicode(void* context, WCHAR character, QUIBCEPACKET* packet);
int EngSendUnicodeFromVquib(void* context, WCHAR character, QUIBCEPACKET* packet);
// 1 when the engine would use the key already set in the packet.
int EngCheckKey(void* context, QUIBCEPACKET* packet);
int EngSetKeyForVertical(void* context, bool vertical);
int EngSelectGuide(void* context, int index, QUIBCEPACKET* packet);
int EngSelectCand(void* context, int index, QUIBCEPACKET* packet);
int EngSelectCandEx(void* context, int index, QUIBCEPACKET* packet);
int EngSelectDicCand(void* context, int index, QUIBCEPACKET* packet);
int EngSelectZorvetCand(void* context, int index, QUIBCEPACKET* packet);
int EngCheckDicShared(void* context, int index, QUIBCEPACKET* packet);
// The candidate list: texts back to back, a length byte and an attribute
// byte per candidate; the buffers must hold what the engine answers.
int EngGetCandList(void* context, int* count, BYTE* lengths, WCHAR* text, BYTE* attributes,
                   int* current);
int EngGetCandListEx(void* context, WCHAR* text, BYTE* lengths, BYTE* attributes, int* total,
                     int* count, int* current, char** extra);
// The current clause: its notation (at most notationSize - 1 units) and
// reading (at most readingSize - 1 bytes), both terminated, and two values.
int EngGetCurClsWordStr(void* context, WCHAR* notation, int notationSize, char* reading,
                        int readingSize, int* value1, int* value2);
// Composition strings by the platform's index: 9 sets the string, 18 the
// attributes, 36 the clauses; any other index sends nothing and answers 0.
int EngSetCompStrA(void* context, int index, const void* comp, int compLen, const void* read,
                   int readLen, QUIBCEPACKET* packet);
int EngSetCompStrW(void* context, int index, const void* comp, int compLen, const void* read,
                   int readLen, QUIBCEPACKET* packet);
int EngSetCompString(void* context, tag_COMPOSITIONPAUSE* pause, QUIBCEPACKET* packet);
int EngSetStoredComposition(void* context, int number, QUIBCEPACKET* packet);
int EngSetReconvertCheck(void* context, tag_RECONVERTDATA* data, QUIBCEPACKET* packet,
                         tagRECONVERTSTRING* record, int value);
int EngSetDocumentFeedback(void* context, tag_RECONVERTDATA* data, QUIBCEPACKET* packet,
                           tagRECONVERTSTRING* record);
int EngSetReconvertString(void* context, tag_RECONVERTDATA* data, bool flag,
                          QUIBCEPACKET* packet);
int EngSetReconvOtherRead(void* context, const char* reading, int length, QUIBCEPACKET* packet);
int EngSortCandidateByBusyu(void* context, QUIBCEPACKET* packet);
int EngReqRedisp(void* context, QUIBCEPACKET* packet);
int EngReqErrorMessage(void* context, int code, QUIBCEPACKET* packet);
int EngCallDirect(void* context, unsigned short code, QUIBCEPACKET* packet);
// Moves the key table and the romaji table between the shared block and
// the context and fetches the kanji-key tables.
void EngUpdateTables(void* context);
int EngRegisterWord(void* context, const char* reading, const WCHAR* notation, int style,
                    bool registerIt);
// The number of word styles; with a list, also the styles.
int EngGetWordSyleList(void* context, tagQUIBDEHINSTR* list);
int EngGetKanaStateAdvice(void* context);
int EngRemoveSharedMemory(void* context);
void EngNotify16bitApp(void* context);
// The engine's four key codes of a function number, or null.
WORD* EngGetAAJFromFKey(void* context, int function);
WORD* EngGetMaybeAAJFromFKey(void* context, int function);
int EngIsEnableStateFKey(void* context, int function);
int EngUpdateNaviData(void* context);
int EngUpdateVarazCommonData(void* context);
int EngUpdateCorrectHistory(void* context);
int EngReportChangeExtension(void* context, bool on);

#endif  // QUIB_SHELL_ENG_H
