// The two channels of aux messages: the connection to the input method and
// the pipe to the aux daemon on descriptors 3 and 4. Both are connection
// objects of one shape with a bounded send list, driven by input watches of
// the main loop.
#pragma once

#include <sys/select.h>

#include <cstddef>

#include "clickpalette/jm_message.h"

struct JmSendList {
  JmMessage* top;     // oldest
  JmMessage* tail;    // newest
  int count;
  int max;
};

void Jmmsl_InitList(JmSendList* list);
void Jmmsl_SetMaxSize(JmSendList* list, int max);
// Appends; when the list holds its maximum the oldest message is freed first
// (the second oldest when keepTop is set: the oldest is partly written).
int Jmmsl_AddTail(JmSendList* list, JmMessage* message, bool keepTop = false);
JmMessage* Jmmsl_GetTop(JmSendList* list);
JmMessage* Jmmsl_PeekTop(JmSendList* list);
void Jmmsl_ClearList(JmSendList* list);

enum { kJcKindNone = -1, kJcKindPipe = 0, kJcKindIiim = 3 };
enum { kJcWatchRead = 1, kJcWatchWrite = 2 };
enum { kJcFlagClosed = 1 };

struct JcConnection;
typedef void (*JcDispatcher)(void* connection, int fd, int condition);

// Hooks of one kind of connection, given before the first one is made.
struct JcHooks {
  void (*receive)(JcConnection* connection, JmMessage* message);
  void (*lost)(JcConnection* connection);
  void* (*addWatch)(int fd, int condition, JcDispatcher dispatcher, void* connection);
  void (*removeWatch)(void* watch);
};

struct JcConnection {
  int kind;
  unsigned flags;
  JmSendList sendList;
  int readFd;
  int writeFd;
  int (*push)(JcConnection* connection, JmMessage* message);
  int (*writeReady)(JcConnection* connection);  // 1 ok, 0 the channel is lost
  int (*readReady)(JcConnection* connection);
};

void Jccon_Construct(JcConnection* connection);
void Jccon_Destruct(JcConnection* connection);
int Jccon_PushMessage(JcConnection* connection, JmMessage* message);
void Jccon_SetFd4Select(JcConnection* connection, fd_set* readSet, fd_set* writeSet, int* highest);
int Jccon_CheckFd4Select(JcConnection* connection, fd_set* readSet, fd_set* writeSet);

// The input-method connection. Its transport is a backend: the default one
// relays the messages through the aux daemon's pipe (jm_msghead.h); a
// backend over an input-method client library plugs in here.
class JciiiBackend {
 public:
  virtual ~JciiiBackend() = default;
  // Opens the connection; 1 or 0.
  virtual int Open(void* xDisplay) = 0;
  // The descriptor to watch for events, -1 for none.
  virtual int EventFd() const = 0;
  virtual bool EventWaiting() = 0;
  // The next event: 1 with an aux message in *out, 0 for an event of
  // another kind (consumed), -1 when the connection failed.
  virtual int NextEvent(JmMessage** out) = 0;
  // Sends one set-values or get-values request; 1 or 0 (channel lost).
  // The backend takes the message.
  virtual int Send(JmMessage* message) = 0;
};

struct JcIiim {
  JcConnection base;
  JciiiBackend* backend;
  void* readWatch;
  void* writeWatch;
};

void Jciii_ClassInit(void (*receive)(JcConnection*, JmMessage*), void (*lost)(JcConnection*),
                     void* (*addWatch)(int, int, JcDispatcher, void*),
                     void (*removeWatch)(void*));
// A new connection over the backend (the pipe relay when null).
JcIiim* Jciii_NewIiim(JciiiBackend* backend = nullptr);
int Jciii_Init(JcIiim* connection, int max, void* xDisplay);
bool Jciii_CheckRecvQueue(JcIiim* connection);
void Jciii_FreeIiim(JcIiim* connection);

struct JcPipe {
  JcConnection base;
  void* readWatch;
  void* writeWatch;
  JmMessage* reading;    // the message being read
  size_t readBytes;      // its bytes read so far
  size_t writtenBytes;   // bytes of the oldest queued message written so far
};

void Jcpip_ClassInit(void (*receive)(JcConnection*, JmMessage*), void (*lost)(JcConnection*),
                     void* (*addWatch)(int, int, JcDispatcher, void*),
                     void (*removeWatch)(void*));
JcPipe* Jcpip_NewPipe();
int Jcpip_Init(JcPipe* pipe, int max, int readFd, int writeFd);
void Jcpip_FreePipe(JcPipe* pipe);
// The pipe the relay backend writes to, and through which its events come.
void JcpipP_SetRelayPipe(JcPipe* pipe);
JcPipe* JcpipP_GetRelayPipe();
