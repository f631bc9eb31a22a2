// The pipe to the aux daemon: whole messages in the header format, read and
// written in pieces as the descriptors allow.
#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "clickpalette/jc_conn.h"

// Borrows the message: Deliver still frees it afterwards.
void JciiiP_DeliverRelayed(JmMessage* message);

namespace {

JcHooks g_hooks = {};
// Not owned; Jcpip_FreePipe clears it when that pipe goes away.
JcPipe* g_relayPipe = nullptr;

void Lost(JcPipe* pipe) {
  if (g_hooks.lost) g_hooks.lost(&pipe->base);
}

void ManageWriteWatch(JcPipe* pipe);

int Push(JcConnection* connection, JmMessage* message) {
  // The cast holds because base is the first member of JcPipe.
  JcPipe* pipe = reinterpret_cast<JcPipe*>(connection);
  if (!message) return 0;
  // Once some bytes of the top message are out, writtenBytes is above 0 and a full list drops the
  // second message instead.
  Jmmsl_AddTail(&connection->sendList, message, pipe->writtenBytes > 0);
  ManageWriteWatch(pipe);
  return 1;
}

void Dispatch(void* data, int fd, int condition);

// Keeps a write watch just while messages are queued, since a watch on a writable descriptor with
// nothing to send would keep waking the main loop. It has to run after a change to the queue, as
// Push and WriteReady do.
void ManageWriteWatch(JcPipe* pipe) {
  bool queued = Jmmsl_PeekTop(&pipe->base.sendList) != nullptr;
  if (queued && !pipe->writeWatch && pipe->base.writeFd >= 0 && g_hooks.addWatch) {
    pipe->writeWatch = g_hooks.addWatch(pipe->base.writeFd, kJcWatchWrite, Dispatch, pipe);
  } else if (!queued && pipe->writeWatch && g_hooks.removeWatch) {
    g_hooks.removeWatch(pipe->writeWatch);
    pipe->writeWatch = nullptr;
  }
}

int WriteReady(JcConnection* connection) {
  JcPipe* pipe = reinterpret_cast<JcPipe*>(connection);
  JmMessage* top = Jmmsl_PeekTop(&connection->sendList);
  if (connection->writeFd >= 0 && top) {
    // One write per call. If 150 of 200 bytes go out, writtenBytes becomes 150 and the next call
    // sends the remaining 50.
    ssize_t n = write(connection->writeFd, top->buffer + pipe->writtenBytes,
                      top->size - pipe->writtenBytes);
    // EINTR and EAGAIN leave the position as it is; the message stays queued and the watch brings
    // another try.
    if (n < 0 && errno != EINTR && errno != EAGAIN) return 0;
    if (n > 0) pipe->writtenBytes += static_cast<size_t>(n);
    if (pipe->writtenBytes >= top->size) {
      Jmmsg_FreeMessage(Jmmsl_GetTop(&connection->sendList));
      // The offset belongs to the top message, so it restarts with the next one.
      pipe->writtenBytes = 0;
    }
  }
  ManageWriteWatch(pipe);
  return 1;
}

// A complete message: checked against its header before anyone reads it.
void Deliver(JcPipe* pipe, JmMessage* message) {
  // The order matters: the header check brings the header words into this machine's byte order and
  // reports whether it swapped them, which the data check needs in order to swap the data too.
  int swapped = 0;
  if (!Jmmsg_RegularHeader(message, &swapped) || !Jmmsg_RegularData(message, swapped)) {
    Jmmsg_FreeMessage(message);
    return;
  }
  if (JmmsgP_Word(message, kJmWordReserved) == kJmRelayMark) {
    JciiiP_DeliverRelayed(message);
  } else if (g_hooks.receive) {
    g_hooks.receive(&pipe->base, message);
  }
  Jmmsg_FreeMessage(message);
}

// Reads a message in two stages: first kJmHeaderSize bytes, then, once JmmsgP_MessageSize has told
// the whole length, the rest into the enlarged buffer. No read asks for more than the current
// message lacks, so bytes of the next one stay in the pipe. Returns 1 while the channel is usable,
// also for a partial message, and 0 when it is lost.
int ReadReady(JcConnection* connection) {
  JcPipe* pipe = reinterpret_cast<JcPipe*>(connection);
  if (connection->readFd < 0 || !g_hooks.receive) return 1;
  if (!pipe->reading) {
    pipe->reading = Jmmsg_NewMessage();
    if (!pipe->reading) return 0;
    pipe->reading->buffer = static_cast<unsigned char*>(calloc(1, kJmHeaderSize));
    if (!pipe->reading->buffer) return 0;
    pipe->reading->size = kJmHeaderSize;
    pipe->readBytes = 0;
  }
  JmMessage* m = pipe->reading;
  ssize_t n = read(connection->readFd, m->buffer + pipe->readBytes, m->size - pipe->readBytes);
  if (n < 0 && errno == EINTR) return 1;
  if (n <= 0) return 0;  // end of file or an error
  pipe->readBytes += static_cast<size_t>(n);
  if (pipe->readBytes < m->size) return 1;
  uint64_t whole = JmmsgP_MessageSize(m->buffer);
  // A header whose sizes no message can have leaves no way to find the next
  // message in the stream: the channel is as good as lost.
  if (whole < kJmHeaderSize || whole > kJmHeaderSize + kJmMaxDataSize + 0x10000) return 0;
  // True at once for a message without data, otherwise on the pass that completes the enlarged
  // buffer.
  if (whole == pipe->readBytes) {
    // Detached before delivery: Deliver frees the message, and a read made from within the hook
    // must start a new one.
    pipe->reading = nullptr;
    pipe->readBytes = 0;
    Deliver(pipe, m);
    return 1;
  }
  if (whole < pipe->readBytes) return 0;
  unsigned char* bigger = static_cast<unsigned char*>(realloc(m->buffer, whole));
  if (!bigger) return 0;
  memset(bigger + m->size, 0, whole - m->size);
  m->buffer = bigger;
  m->size = whole;
  return 1;
}

// A failed write skips the read, so Lost runs at most once per call. Nothing here touches the pipe
// after Lost.
void Dispatch(void* data, int, int condition) {
  JcPipe* pipe = static_cast<JcPipe*>(data);
  bool ok = true;
  if (condition & kJcWatchWrite) ok = pipe->base.writeReady(&pipe->base) != 0;
  if (ok && (condition & kJcWatchRead)) ok = pipe->base.readReady(&pipe->base) != 0;
  if (!ok) Lost(pipe);
}

}  // namespace

void Jcpip_ClassInit(void (*receive)(JcConnection*, JmMessage*), void (*lost)(JcConnection*),
                     void* (*addWatch)(int, int, JcDispatcher, void*),
                     void (*removeWatch)(void*)) {
  g_hooks = {receive, lost, addWatch, removeWatch};
}

JcPipe* Jcpip_NewPipe() {
  JcPipe* pipe = static_cast<JcPipe*>(calloc(1, sizeof(JcPipe)));
  if (!pipe) return nullptr;
  Jccon_Construct(&pipe->base);
  pipe->base.kind = kJcKindPipe;
  pipe->base.push = Push;
  pipe->base.writeReady = WriteReady;
  pipe->base.readReady = ReadReady;
  return pipe;
}

// Takes over both descriptors, which Jcpip_FreePipe closes. The hooks must be set by
// Jcpip_ClassInit before this, or no read watch is made; the write watch waits for the first push.
int Jcpip_Init(JcPipe* pipe, int max, int readFd, int writeFd) {
  if (!pipe) return 0;
  Jmmsl_SetMaxSize(&pipe->base.sendList, max);
  pipe->base.readFd = readFd;
  pipe->base.writeFd = writeFd;
  if (readFd >= 0 && g_hooks.addWatch) {
    pipe->readWatch = g_hooks.addWatch(readFd, kJcWatchRead, Dispatch, pipe);
    if (!pipe->readWatch) return 0;
  }
  return 1;
}

void Jcpip_FreePipe(JcPipe* pipe) {
  if (!pipe) return;
  // Watches go before the descriptors are closed, so that the main loop does not watch a closed or
  // reused number.
  if (g_hooks.removeWatch) {
    if (pipe->readWatch) g_hooks.removeWatch(pipe->readWatch);
    if (pipe->writeWatch) g_hooks.removeWatch(pipe->writeWatch);
  }
  if (pipe->base.readFd >= 0) close(pipe->base.readFd);
  // One descriptor may serve both directions and must be closed once.
  if (pipe->base.writeFd >= 0 && pipe->base.writeFd != pipe->base.readFd) close(pipe->base.writeFd);
  Jmmsg_FreeMessage(pipe->reading);
  Jccon_Destruct(&pipe->base);
  if (g_relayPipe == pipe) g_relayPipe = nullptr;
  free(pipe);
}

void JcpipP_SetRelayPipe(JcPipe* pipe) { g_relayPipe = pipe; }
JcPipe* JcpipP_GetRelayPipe() { return g_relayPipe; }
