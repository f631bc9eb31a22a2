// Routing of aux messages: sending requests on either channel, and handing
// every received message to the newest window that waits for it.
#pragma once

#include <cstdint>

#include "clickpalette/ck_types.h"

class CAuxData;
class CWnd;
struct JcConnection;
struct JmMessage;

enum : unsigned {
  kAedpViaPipe = 0x1,        // else through the input-method connection
  kAedpToAuxZero = 0x01000000,  // else to the palette's own aux object
};

// Message identifiers (integer 2 of a message).
enum : uint32_t {
  kAuxIdAuxZeroHello = 0x00000001,
  kAuxIdNegotiate = 0xFF200000,
  kAuxIdNegotiateReply = 0xFF300000,
  kAuxIdLaunch = 0xFF100003,
  kAuxIdGetUserInfo = 0xFF200001,
  kAuxIdUserInfo = 0xFF300001,
  kAuxIdSaveUserInfo = 0xFF200002,
  kAuxIdSaveReply = 0xFF300002,
  kAuxIdGetWindowInfo = 0xFF200006,
  kAuxIdWindowInfo = 0xFF300006,
  kAuxIdHelpConfig = 0xFF508000,
  kAuxIdCommitText = 0x07400002,
  kAuxIdPaletteCloses = 0xFF000000,
};

int Aedp_CommuInitialize(int ownIndex, int32_t negotiation1, int32_t negotiation2);
int Aedp_SetValue(unsigned flags, CAuxData* data);
int Aedp_GetValue(unsigned flags, CAuxData* data, int32_t id, int32_t seq, CWnd* window);
int Aedp_SetAuxDefault(CWnd* window);
void Aedp_RemoveReply(int32_t id, int32_t seq, CWnd* window);
bool Aedp_CheckStarted();
void Aedp_PeekServerInfo(int32_t* first, int32_t* second, const char** firstText,
                         const char** secondText);

// The receive entries of the two channels.
void AedpS_RecvIiim(JcConnection* connection, JmMessage* message);
void AedpS_RecvPipe(JcConnection* connection, JmMessage* message);
// The watch hooks over the main loop that the channels are given.
void* AedpS_AddWatch(int fd, int condition, void (*dispatcher)(void*, int, int), void* connection);
void AedpS_RemoveWatch(void* watch);
// Closes both channels and forgets the routing state, so that a test can
// open them again.
void AedpP_Shutdown();
