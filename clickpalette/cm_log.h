// Syslog logging of the palette: a visibility level, a facility, the user
// name, and the end-of-run hook run at exit and on fatal signals.
#pragma once

#include "clickpalette/ck_types.h"

enum {
  kCmlogNone = 0,
  kCmlogLow = 16,
  kCmlogMiddle = 32,
  kCmlogHigh = 48,
};

// Sets level and facility from their texts and takes the user name.
const char* Cmlog_Initialize(const char* level, const char* facility);
void Cmlog_SetSignal(void (*callback)(int));
void Cmlog_OpenLog(const char* ident);
// Writes when a message of that level is visible; 0 when written.
int Cmlog_SysLog(int level, int priority, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The same, converted from UTF-8 to the locale's code set first.
int Cmlog_LocLog(int level, int priority, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A dump of an aux message's integers and strings. With stride 0 the
// strings are an array of string pointers, else records of that stride
// holding a string pointer at textOffset and an int length at lengthOffset.
void Cmlog_LogArg(int level, int priority, int intCount, const int32_t* ints, int strCount,
                  const void* strings, int stride, int textOffset, int lengthOffset);
bool Cmlog_NeedLog(int level);
const char* Cmlog_GetUserName();
int CmlogP_GetLevel();
int CmlogP_GetFacility();
// Also hands every written line to a function (tests read the log there).
void CmlogP_SetSink(void (*sink)(int priority, const char* text));
