/*
 * Keeps the bounded message queue and the base state that both kinds of connection build on.
 * Messages enter at the tail and leave at the top, and the queue owns them until Jmmsl_GetTop
 * hands one back. Jccon_Construct must run first; the pipe and input-method constructors then
 * replace push and fill in the ready hooks, which it leaves null.
 */
#include "clickpalette/jc_conn.h"

#include <cstring>

void Jmmsl_InitList(JmSendList* list) {
  list->top = list->tail = nullptr;
  list->count = 0;
  // A limit of 0 or less, set through Jmmsl_SetMaxSize, turns the dropping in Jmmsl_AddTail off.
  list->max = 20;
}

void Jmmsl_SetMaxSize(JmSendList* list, int max) { list->max = max; }

int Jmmsl_AddTail(JmSendList* list, JmMessage* message, bool keepTop) {
  if (list->max > 0 && list->count >= list->max && list->top) {
    // A slow peer loses its oldest requests, not the newest. A message the
    // pipe has begun to write stays: dropping it would cut the stream.
    JmMessage** victim = &list->top;
    if (keepTop && list->top->next) victim = &list->top->next;
    // A lone message that must stay leaves nothing to drop, so a list with max 1 then grows to 2.
    if (!keepTop || list->top->next) {
      JmMessage* dropped = *victim;
      *victim = dropped->next;
      // With two messages and keepTop the victim is the tail; the tail must go back to the top, or
      // the append below would write into freed memory.
      if (list->tail == dropped) {
        list->tail = list->top;
        while (list->tail && list->tail->next) list->tail = list->tail->next;
      }
      --list->count;
      Jmmsg_FreeMessage(dropped);
    }
  }
  message->next = nullptr;
  if (list->tail) {
    list->tail->next = message;
  } else {
    list->top = message;
  }
  list->tail = message;
  ++list->count;
  return 1;
}

JmMessage* Jmmsl_GetTop(JmSendList* list) {
  JmMessage* top = list->top;
  if (!top) return nullptr;
  list->top = top->next;
  if (!list->top) list->tail = nullptr;
  --list->count;
  top->next = nullptr;
  return top;
}

JmMessage* Jmmsl_PeekTop(JmSendList* list) { return list->top; }

void Jmmsl_ClearList(JmSendList* list) {
  while (JmMessage* m = Jmmsl_GetTop(list)) Jmmsg_FreeMessage(m);
}

void Jccon_Construct(JcConnection* connection) {
  memset(connection, 0, sizeof *connection);
  connection->kind = kJcKindNone;
  Jmmsl_InitList(&connection->sendList);
  // 0 is a valid descriptor, so the zeroed fields need -1 to mean none.
  connection->readFd = connection->writeFd = -1;
  connection->push = Jccon_PushMessage;
}

void Jccon_Destruct(JcConnection* connection) { Jmmsl_ClearList(&connection->sendList); }

int Jccon_PushMessage(JcConnection* connection, JmMessage* message) {
  if (!connection || !message) {
    Jmmsg_FreeMessage(message);
    return 0;
  }
  return Jmmsl_AddTail(&connection->sendList, message);
}

void Jccon_SetFd4Select(JcConnection* connection, fd_set* readSet, fd_set* writeSet, int* highest) {
  if (connection->readFd >= 0 && readSet) {
    FD_SET(connection->readFd, readSet);
    if (highest && connection->readFd > *highest) *highest = connection->readFd;
  }
  // An idle channel is usually writable, so asking without a queued message would make select
  // return at once.
  if (connection->writeFd >= 0 && writeSet && Jmmsl_PeekTop(&connection->sendList)) {
    FD_SET(connection->writeFd, writeSet);
    if (highest && connection->writeFd > *highest) *highest = connection->writeFd;
  }
}

int Jccon_CheckFd4Select(JcConnection* connection, fd_set* readSet, fd_set* writeSet) {
  int bits = 0;
  if (connection->readFd >= 0 && readSet && FD_ISSET(connection->readFd, readSet)) bits |= 1;
  if (connection->writeFd >= 0 && writeSet && FD_ISSET(connection->writeFd, writeSet)) bits |= 2;
  return bits;
}
