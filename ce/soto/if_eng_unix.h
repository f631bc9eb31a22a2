// Host-facing set-up and session exports of the core library.
//
// The host calls MV_SetCommonFuncTable and SetWinRegFuncTbl first, then
// opens a desktop (ini_soto_unix.h) and makes sessions on it. Every export
// takes null (and unknown) handles and then does nothing, answering 0 or
// null; nothing throws across them.
#ifndef QUIB_CE_SOTO_IF_ENG_UNIX_H
#define QUIB_CE_SOTO_IF_ENG_UNIX_H

#include "ce/soto/ini_soto_unix.h"
#include "common/fkey_assign.h"
#include "common/quib_openparm.h"
#include "common/quibce_packet.h"
#include "common/roma_kana_info.h"
#include "platform/cm_functable.h"
#include "platform/quib_export.h"
#include "reference/engine_link.h"

// The registry table the host handed over is g_pWinRegFuncTbl
// (reference/engine_link.h), which SetWinRegFuncTbl sets.
QUIB_EXPORT void SetWinRegFuncTbl(tagWINREG_FUNCTBL* table);
// A copy made by the host's wide-string duplicate, which the host releases;
// null for null or before the host's function table is set.
WCHAR* QuibHostCopy(const WCHAR* text);
// Sizes of the built-in function-key assignment data: 2,860 and 20.
QUIB_EXPORT int SizeOfFKEYASSIGNDATA();
QUIB_EXPORT int SizeOfVFKEYASSIGNDATA();

// A session on the desktop (null: a session of its own common settings and
// correction history), or null. The record's common-settings and
// correction-history slots are pointed into the desktop.
QUIB_EXPORT void* CreateSession(QUIBOPENPARM* parm, DesktopData* desktop, char* path, NSIO_MNG* io,
                                NSIO_FLAG flag);
// 1 done, 0 refused; null stands for the session opened last.
QUIB_EXPORT int DestroySession(void* session);
// Runs one request; 1 when it ran. A correction history that the session
// hands back in the packet is kept by the desktop.
QUIB_EXPORT int CommunicateSession(unsigned short code, void* session, QUIBCEPACKET* packet,
                                   DesktopData* desktop);
QUIB_EXPORT int GetSessionStatus(void* session, QUIBOPENPARM* parm);
QUIB_EXPORT int ChangeSessionStatus(void* session, QUIBOPENPARM* parm);
// Hands the desktop's correction history to the session (an empty one
// after ClearCorrectHistory, until a request brings one back).
QUIB_EXPORT void UpdateCorrectHistory(DesktopData* desktop, void* session);
QUIB_EXPORT void ClearCorrectHistory(DesktopData* desktop, void* session);

// Side candidates of a session, by the list handle the packet carries.
QUIB_EXPORT int GetBywayCandidate_DataNum(void* list);
QUIB_EXPORT int GetBywayCandidate_Cursor(void* list);
QUIB_EXPORT int SetBywayCandidate_CursorPos(void* list, int index);
// index -1: the current candidate. The text is the host's copy.
QUIB_EXPORT int GetBywayCandidate_StrAndType(void* list, int index, WCHAR** text, int* type);
QUIB_EXPORT int GetBywayCandidate_CommentStr(void* list, int index, WCHAR** comment);
QUIB_EXPORT int IsInTypeBywayCandidate(void* list, int mask);
QUIB_EXPORT int IsInTypeBywayCandidate_None(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Normal(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Correct(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Proof(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_CorrectHistory(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Postal(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Incremental(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Predict(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Date(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_Douongo(void* list);
QUIB_EXPORT int IsInTypeBywayCandidate_UserDefined(void* list);

// The customisation decoders.
QUIB_EXPORT int GetDecodedFucKeyCustomData(const char* text, FKEYINDEX* index,
                                           FKEYASSIGNDATA* data);
QUIB_EXPORT int GetDecodedRomajiCustomData(const char* text, tag_RomaKanaInfo* info);

#endif  // QUIB_CE_SOTO_IF_ENG_UNIX_H
