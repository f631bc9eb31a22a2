// Aux message records: building, reading and validating messages in the
// header format of jm_msghead.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clickpalette/ck_types.h"
#include "clickpalette/jm_msghead.h"

struct JmMessage {
  JmMessage* next;        // send lists
  uint32_t flags;         // bit 0: the buffer came from Xlib (XFree)
  unsigned char* buffer;
  size_t size;            // bytes
};

// A string given with an explicit byte length.
struct JmLenStr {
  const WCHAR* text;
  int bytes;
};

// The decoded view of a message; the pointer array belongs to the view, the
// integers and strings to the message.
struct JmaxdView {
  int intCount;
  const int32_t* ints;
  int strCount;
  const WCHAR** strs;
};

JmMessage* Jmmsg_NewMessage();
void Jmmsg_FreeMessage(JmMessage* message);
// The next sequence number: never 0.
uint32_t Jmmsg_NewSeqNo();
// Sets the sequence counter (tests).
void JmmsgP_SetSeqNo(uint32_t value);
// Writes header and data; strings from wstrs (NUL-terminated) or, when
// wstrs is null, from lenstrs. 1, or 0 when memory runs out.
int Jmmsg_SetValue(JmMessage* message, int auxIndex, uint32_t opCode, int intCount,
                   const int32_t* ints, int strCount, const WCHAR* const* wstrs,
                   const JmLenStr* lenstrs);
int Jmmsg_SetId(JmMessage* message, int32_t first, int32_t second);
int Jmmsg_SetWindow(JmMessage* message, const uint32_t window[kJmWindowFields]);
int Jmmsg_GetAuxIndex(const JmMessage* message);
int Jmmsg_GetId(const JmMessage* message, int32_t* first, int32_t* second);
uint32_t Jmmsg_GetOpCode(const JmMessage* message);
int Jmmsg_GetWindow(const JmMessage* message, uint32_t window[kJmWindowFields]);
// Decodes a message whose header and data lie within its buffer; 0 when
// they do not (a count or size that points past the buffer) or memory runs
// out.
int Jmmsg_GetValue(const JmMessage* message, JmaxdView* view);
JmaxdView* Jmaxd_NewAuxData();
void Jmaxd_FreeAuxData(JmaxdView* view);
void JmaxdP_Clear(JmaxdView* view);

// Checks a received header (swapping it when written in the other byte
// order) and enlarges the buffer to header + data; 1 when acceptable.
int Jmmsg_RegularHeader(JmMessage* message, int* swapped);
// Checks the data of a message whose header passed, swapping integers and
// UTF-16 units when the header was swapped; 1 when acceptable.
int Jmmsg_RegularData(JmMessage* message, int swapped);

uint32_t JmmsgP_Word(const JmMessage* message, int word);
void JmmsgP_SetWord(JmMessage* message, int word, uint32_t value);
// The size that header words 2 and 11 give (swapping them unless the
// byte-order mark reads as written); a value above 32 bits saturates.
uint64_t JmmsgP_MessageSize(const unsigned char* header);

// Aux object names.
const WCHAR* Jautf_Index2AuxName(int index);
int Jautf_AuxNameLen2Index(const WCHAR* name, int length);
int Jautf_PeekDimSize();
int JautfP_AuxNameLen(int index);
