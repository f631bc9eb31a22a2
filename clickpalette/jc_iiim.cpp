// The input-method connection over its backend, and the default backend,
// which relays requests and events through the aux daemon's pipe.
#include <cstdlib>

#include "clickpalette/jc_conn.h"

namespace {

JcHooks g_hooks = {};
// The connection the relayed events belong to (the palette has one).
JcIiim* g_relayed = nullptr;

bool CarriesOnInputMethod(uint32_t code) {
  return code == kJmOpSetValues || code == kJmOpGetValues;
}

class PipeRelayBackend : public JciiiBackend {
 public:
  explicit PipeRelayBackend(JcIiim* owner) : owner_(owner) {}
  ~PipeRelayBackend() override {
    if (g_relayed == owner_) g_relayed = nullptr;
  }
  int Open(void*) override {
    g_relayed = owner_;
    return 1;
  }
  int EventFd() const override { return -1; }
  bool EventWaiting() override { return false; }
  int NextEvent(JmMessage** out) override {
    *out = nullptr;
    return 0;
  }
  int Send(JmMessage* message) override {
    JcPipe* pipe = JcpipP_GetRelayPipe();
    if (!pipe) {
      Jmmsg_FreeMessage(message);
      return 0;
    }
    JmmsgP_SetWord(message, kJmWordReserved, kJmRelayMark);
    return pipe->base.push(&pipe->base, message);
  }

 private:
  JcIiim* owner_;
};

void Dispatch(void* data, int fd, int condition);

void ManageWriteWatch(JcIiim* c) {
  bool queued = Jmmsl_PeekTop(&c->base.sendList) != nullptr;
  if (queued && !c->writeWatch && c->base.writeFd >= 0 && g_hooks.addWatch) {
    c->writeWatch = g_hooks.addWatch(c->base.writeFd, kJcWatchWrite, Dispatch, c);
  } else if (!queued && c->writeWatch && g_hooks.removeWatch) {
    g_hooks.removeWatch(c->writeWatch);
    c->writeWatch = nullptr;
  }
}

// An aux event as the receive hook sees it: identifier pair 0, 0 and no
// window fields.
void Receive(JcIiim* c, JmMessage* message) {
  uint32_t code = Jmmsg_GetOpCode(message);
  if (code != kJmOpAuxStart && code != kJmOpAuxDraw && code != kJmOpAuxDone &&
      code != kJmOpGetValuesReply) {
    return;  // events of other kinds are released unhandled
  }
  Jmmsg_SetId(message, 0, 0);
  const uint32_t none[kJmWindowFields] = {};
  Jmmsg_SetWindow(message, none);
  JmmsgP_SetWord(message, kJmWordReserved, 0);
  if (g_hooks.receive) g_hooks.receive(&c->base, message);
}

int ReadReady(JcConnection* connection) {
  JcIiim* c = reinterpret_cast<JcIiim*>(connection);
  do {
    JmMessage* message = nullptr;
    int got = c->backend->NextEvent(&message);
    if (got < 0) return 0;
    if (got > 0 && message) {
      Receive(c, message);
      Jmmsg_FreeMessage(message);
    }
  } while (c->backend->EventWaiting());
  return 1;
}

int WriteReady(JcConnection* connection) {
  JcIiim* c = reinterpret_cast<JcIiim*>(connection);
  JmMessage* top = Jmmsl_GetTop(&connection->sendList);
  int ok = 1;
  if (top) {
    // Only set-values and get-values requests travel here; any other code
    // cannot be sent and counts as the loss of the channel.
    if (!CarriesOnInputMethod(Jmmsg_GetOpCode(top))) {
      Jmmsg_FreeMessage(top);
      ok = 0;
    } else {
      ok = c->backend->Send(top);
    }
  }
  ManageWriteWatch(c);
  if (ok && c->backend->EventWaiting()) ok = ReadReady(connection);
  return ok;
}

void Lost(JcIiim* c) {
  if (g_hooks.lost) g_hooks.lost(&c->base);
}

int Push(JcConnection* connection, JmMessage* message) {
  JcIiim* c = reinterpret_cast<JcIiim*>(connection);
  if (!message) return 0;
  Jmmsl_AddTail(&connection->sendList, message);
  if (c->base.writeFd >= 0) {
    ManageWriteWatch(c);
    return 1;
  }
  // A backend without a descriptor of its own hands each request on at once
  // (the relay queues it on the pipe; nothing is written here).
  while (Jmmsl_PeekTop(&connection->sendList)) {
    if (!WriteReady(connection)) {
      Lost(c);
      return 0;
    }
  }
  return 1;
}

void Dispatch(void* data, int, int condition) {
  JcIiim* c = static_cast<JcIiim*>(data);
  bool ok = true;
  if (condition & kJcWatchWrite) ok = c->base.writeReady(&c->base) != 0;
  if (condition & kJcWatchRead) ok = c->base.readReady(&c->base) != 0 && ok;
  if (!ok) Lost(c);
}

}  // namespace

// Events the aux daemon relays from the input method, taken off the pipe.
void JciiiP_DeliverRelayed(JmMessage* message) {
  if (g_relayed) Receive(g_relayed, message);
}

void Jciii_ClassInit(void (*receive)(JcConnection*, JmMessage*), void (*lost)(JcConnection*),
                     void* (*addWatch)(int, int, JcDispatcher, void*),
                     void (*removeWatch)(void*)) {
  g_hooks = {receive, lost, addWatch, removeWatch};
}

JcIiim* Jciii_NewIiim(JciiiBackend* backend) {
  JcIiim* c = static_cast<JcIiim*>(calloc(1, sizeof(JcIiim)));
  if (!c) return nullptr;
  Jccon_Construct(&c->base);
  c->base.kind = kJcKindIiim;
  c->base.push = Push;
  c->base.writeReady = WriteReady;
  c->base.readReady = ReadReady;
  c->backend = backend ? backend : new PipeRelayBackend(c);
  return c;
}

int Jciii_Init(JcIiim* c, int max, void* xDisplay) {
  if (!c) return 0;
  Jmmsl_SetMaxSize(&c->base.sendList, max);
  if (!c->backend->Open(xDisplay)) return 0;
  int fd = c->backend->EventFd();
  c->base.readFd = c->base.writeFd = fd;
  if (fd >= 0 && g_hooks.addWatch) {
    c->readWatch = g_hooks.addWatch(fd, kJcWatchRead, Dispatch, c);
    if (!c->readWatch) return 0;
  }
  return 1;
}

bool Jciii_CheckRecvQueue(JcIiim* c) { return c && c->backend->EventWaiting(); }

void Jciii_FreeIiim(JcIiim* c) {
  if (!c) return;
  if (g_hooks.removeWatch) {
    if (c->readWatch) g_hooks.removeWatch(c->readWatch);
    if (c->writeWatch) g_hooks.removeWatch(c->writeWatch);
  }
  delete c->backend;
  Jccon_Destruct(&c->base);
  free(c);
}
