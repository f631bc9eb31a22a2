/*
 * Carries aux messages between the palette and two connections, the input-method one (channel 0)
 * and the pipe (channel 1). Outgoing data goes from Aedp_SetValue or Aedp_GetValue through Send,
 * which builds the message, to PushMessage, which picks the connection. Incoming messages enter at
 * AedpS_RecvIiim or AedpS_RecvPipe, are decoded, and reach Dispatch, which handles a few
 * identifiers itself and then offers the message to the wait list. All of this shares g_routing,
 * which has no lock, so calls belong on the main loop's thread. Aedp_CommuInitialize must open the
 * connections before anything can be sent.
 */
#include "clickpalette/ae_commu.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "clickpalette/cm_conf.h"
#include "clickpalette/cm_log.h"
#include "clickpalette/cm_xerr.h"
#include "clickpalette/jc_conn.h"
#include "clickpalette/jm_auxdata.h"
#include "clickpalette/mf_mfc.h"

namespace {

// A window's claim on incoming messages. The window is only borrowed and Dispatch calls through
// it, so the entry has to be removed with Aedp_RemoveReply before the window is destroyed.
struct WaitEntry {
  WaitEntry* next;
  WaitEntry* prev;
  int32_t id;   // 0 = any
  int32_t seq;  // 0 = any
  CWnd* window;
};

// The routing layer is set up once and lives to the end of the process; it
// runs on the main loop's one thread.
struct Routing {
  int ownIndex = 7;
  int32_t negotiation[2] = {0, 0};
  JcIiim* iiim = nullptr;
  JcPipe* pipe = nullptr;
  WaitEntry* waits = nullptr;  // newest first
  bool started = false;
  int32_t serverInt[2] = {0, 0};
  char* serverText[2] = {nullptr, nullptr};
} g_routing;

bool IsGtkUp() { return gdk_display_get_default() != nullptr; }

// Given to the pipe class as its destroy hook: losing the pipe ends the whole process, with exit
// status 0. DestroyIiimProc does the same for the input-method connection.
void DestroyPipeProc(JcConnection*) {
  Cmlog_SysLog(kCmlogHigh, 7, "AUX:AedpS_DestroyPipeProc(%d)", 289);
  exit(0);
}

void DestroyIiimProc(JcConnection*) {
  Cmlog_SysLog(kCmlogHigh, 7, "AUX:AedpS_DestroyIiimProc(%d)", 377);
  exit(0);
}

// Ties one GDK input source to a channel's callback. Once registered it belongs to that source,
// whose destroy notify deletes it.
struct Watch {
  void (*dispatcher)(void*, int, int);
  void* connection;
  gint tag;
};

void WatchTrampoline(gpointer data, gint fd, GdkInputCondition condition) {
  Watch* w = static_cast<Watch*>(data);
  w->dispatcher(w->connection, fd, static_cast<int>(condition));
}

// Takes over the message in both outcomes: it is freed here when the chosen connection does not
// exist, otherwise handed to push. The caller must not use or free it afterwards.
bool PushMessage(unsigned flags, JmMessage* message) {
  JcConnection* c = (flags & kAedpViaPipe) ? (g_routing.pipe ? &g_routing.pipe->base : nullptr)
                                            : (g_routing.iiim ? &g_routing.iiim->base : nullptr);
  if (!c) {
    Jmmsg_FreeMessage(message);
    return false;
  }
  c->push(c, message);
  return true;
}

int Send(unsigned flags, CAuxData* data, bool get) {
  JmMessage* message = Jmmsg_NewMessage();
  if (!message) return 0;
  int strCount = data->GetStrCount();
  std::vector<const WCHAR*> strs(static_cast<size_t>(strCount));
  for (int i = 0; i < strCount; ++i) {
    strs[i] = data->PeekWcs(i);
    // The array passed to Jmmsg_SetValue thus holds no null pointers; a string without text
    // travels as an empty one.
    if (!strs[i]) strs[i] = u"";
  }
  int auxIndex = (flags & kAedpToAuxZero) ? 0 : g_routing.ownIndex;
  uint32_t code = get ? kJmOpGetValues : kJmOpSetValues;
  // Bits 22 and 23 of the identifier select the operation: 22 set and 23 clear means the pipe
  // variant. kAuxIdHelpConfig (0xFF508000) masks to 0x00400000 and takes it; kAuxIdNegotiate
  // (0xFF200000) masks to 0 and keeps the ordinary code. This is separate from kAedpViaPipe, which
  // chooses the connection.
  if (data->GetIntCount() > 2 && (static_cast<uint32_t>(data->GetInt(2)) & 0x00C00000u) == 0x00400000u) {
    code = get ? kJmOpPipeGetValues : kJmOpPipeSetValues;
  }
  if (!Jmmsg_SetValue(message, auxIndex, code, data->GetIntCount(), data->m_pInts, strCount,
                      strs.data(), nullptr)) {
    Jmmsg_FreeMessage(message);
    return 0;
  }
  Jmmsg_SetId(message, data->m_nId[0], data->m_nId[1]);
  PushMessage(flags, message);
  return 1;
}

int EnterWait(int32_t id, int32_t seq, CWnd* window) {
  WaitEntry* e = static_cast<WaitEntry*>(calloc(1, sizeof(WaitEntry)));
  if (!e) return 0;
  e->id = id;
  e->seq = seq;
  e->window = window;
  // New entries go to the head, so Dispatch meets them before older ones. calloc left prev null,
  // which is how Aedp_RemoveReply recognises the head.
  e->next = g_routing.waits;
  if (e->next) e->next->prev = e;
  g_routing.waits = e;
  return 1;
}

// Reads integers 5 and 6 and strings 0 and 1, which is why Dispatch first asks for at least 7
// integers and 2 strings. The started flag is set once a first text is held, and a later reply
// without one does not clear it.
void KeepServerInfo(CAuxData* data) {
  g_routing.serverInt[0] = data->GetInt(5);
  g_routing.serverInt[1] = data->GetInt(6);
  for (int i = 0; i < 2; ++i) {
    const char* text = data->PeekStr(i);
    char* copy = text ? strdup(text) : nullptr;
    free(g_routing.serverText[i]);
    g_routing.serverText[i] = copy;
  }
  if (g_routing.serverText[0]) g_routing.started = true;
}

// The main window and every dialog of its modal chain.
std::vector<CDialog*> ModalChain() {
  // Ordered from the main window inwards; MoveToScreen relies on element 0 being the main window.
  // Empty when there is no application or no main window.
  std::vector<CDialog*> chain;
  CWinApp* app = AfxGetApp();
  for (CDialog* d = app ? app->m_pMainWnd : nullptr; d; d = d->m_pModalChild) chain.push_back(d);
  return chain;
}

// Brings the palette to the screen of the window the message names.
void MoveToScreen(const JmMessage* message) {
  CWinApp* app = AfxGetApp();
  std::vector<CDialog*> chain = ModalChain();
  if (!app || chain.empty() || !chain[0]->m_pWidget || !IsGtkUp()) return;
  GtkWidget* main = chain[0]->m_pWidget;
  uint32_t window[kJmWindowFields];
  Jmmsg_GetWindow(message, window);
  Window named = window[3];
  if (named) {
    GdkScreen* screen = gtk_widget_get_screen(main);
    int current = gdk_screen_get_number(screen);
    int number = current;
    Display* display = GDK_SCREEN_XDISPLAY(screen);
    // The named window may be gone already: its errors are ignored.
    XFlush(display);
    // Xlib's default handler ends the process on an error such as BadWindow. If the lookup fails,
    // number keeps the current screen and nothing is moved.
    XErrorHandler previous = Cmxer_XSetErrorHandler(CmxerS_IgnoreAll);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, named, &attributes) && attributes.screen) {
      int n = XScreenNumberOfScreen(attributes.screen);
      if (n >= 0) number = n;
    }
    // Errors arrive asynchronously, so the queue is drained while the ignoring handler is still
    // installed; restoring it earlier could let a late error reach the previous one.
    XSync(display, False);
    Cmxer_XSetErrorHandler(previous);
    if (number != current) {
      GdkScreen* target = gdk_display_get_screen(gdk_screen_get_display(screen), number);
      for (CDialog* d : chain) {
        if (!d->m_pWidget || !GTK_IS_WINDOW(d->m_pWidget)) continue;
        // Remembered so that only windows that were showing are shown again; a hidden dialog
        // changes screen but stays hidden.
        bool visible = GTK_WIDGET_VISIBLE(d->m_pWidget);
        if (visible) gtk_widget_hide(d->m_pWidget);
        gtk_window_set_screen(GTK_WINDOW(d->m_pWidget), target);
        gtk_widget_realize(d->m_pWidget);
        if (visible) gtk_widget_show(d->m_pWidget);
      }
    }
  }
  // Bit 0 of the application flags suppresses raising and presenting, but not the move to another
  // screen above. The realized check guards main->window, which is null before that.
  if (!(app->m_nAppFlags & 1) && GTK_WIDGET_REALIZED(main)) {
    if (GTK_IS_WINDOW(main)) {
      if (gdk_window_get_state(main->window) & GDK_WINDOW_STATE_ICONIFIED) {
        gtk_window_deiconify(GTK_WINDOW(main));
      }
      gdk_window_raise(main->window);
    }
    // Presented from the main window inwards, so the innermost modal dialog is asked for last and
    // can end up in front.
    for (CDialog* d : chain) {
      if (d->m_pWidget && GTK_IS_WINDOW(d->m_pWidget) && GTK_WIDGET_REALIZED(d->m_pWidget)) {
        gtk_window_present(GTK_WINDOW(d->m_pWidget));
      }
    }
  }
}

// Copies the decoded values into a CAuxData, performs the built-in reactions, then calls at most
// one waiting window. The CAuxData lives on this stack frame and the message belongs to the
// caller, so a window must copy whatever it wants to keep.
void Dispatch(int channel, const JmaxdView* view, const JmMessage* message) {
  if (view->intCount <= 3) return;
  CAuxData data;
  for (int i = 0; i < view->intCount; ++i) data.SetInt(i, view->ints[i]);
  for (int i = 0; i < view->strCount; ++i) data.SetWcs(i, view->strs[i]);
  Jmmsg_GetId(message, &data.m_nId[0], &data.m_nId[1]);
  data.m_nChannel = channel;
  data.m_pMessage = message;
  uint32_t id = static_cast<uint32_t>(data.GetInt(2));
  // Integers 0 and 1 of a message state its integer and string counts. If they claim more than
  // arrived, the built-in reactions are skipped, though waiting windows are still offered the
  // message.
  bool consistent = view->ints[0] >= 0 && view->ints[1] >= 0 && view->intCount >= view->ints[0] &&
                    view->strCount >= view->ints[1];
  if (channel == 0 && consistent && view->intCount >= 7 && view->strCount >= 2 &&
      id == kAuxIdNegotiateReply) {
    KeepServerInfo(&data);
  }
  if (channel == 1 && consistent && id == kAuxIdWindowInfo) MoveToScreen(message);
  int32_t seq = data.GetInt(3);
  for (WaitEntry* e = g_routing.waits; e; e = e->next) {
    if ((e->id == 0 || static_cast<uint32_t>(e->id) == id) && (e->seq == 0 || e->seq == seq)) {
      // The low 16 bits of the identifier go in the high half and those of the sequence number in
      // the low half: 0xFF300001 with sequence 5 gives 0x00010005. The full values remain in data.
      WPARAM param = ((static_cast<WPARAM>(id) & 0xFFFF) << 16) | (static_cast<uint32_t>(seq) & 0xFFFF);
      e->window->XVWindowProc(XWM_AUXMESSAGE, param, reinterpret_cast<LPARAM>(&data));
      // Stopping here also matters for memory: the window may have called Aedp_RemoveReply during
      // the call and freed this entry, so e must not be followed any further.
      break;
    }
  }
}

void DecodeAndDispatch(int channel, JmMessage* message) {
  JmaxdView view = {};
  if (!Jmmsg_GetValue(message, &view)) return;
  if (view.intCount > 1) Dispatch(channel, &view, message);
  // Cleared only after Dispatch has returned, because Dispatch reads its integers and strings from
  // the view.
  JmaxdP_Clear(&view);
}

}  // namespace

// The returned handle is what AedpS_RemoveWatch expects. The tag is stored after registration
// because GDK only assigns it then.
void* AedpS_AddWatch(int fd, int condition, void (*dispatcher)(void*, int, int), void* connection) {
  Watch* w = new Watch{dispatcher, connection, 0};
  w->tag = gdk_input_add_full(fd, static_cast<GdkInputCondition>(condition), WatchTrampoline, w,
                              [](gpointer data) { delete static_cast<Watch*>(data); });
  return w;
}

void AedpS_RemoveWatch(void* watch) {
  if (watch) gdk_input_remove(static_cast<Watch*>(watch)->tag);  // frees it
}

void AedpS_RecvIiim(JcConnection*, JmMessage* message) {
  switch (Jmmsg_GetOpCode(message)) {
    case kJmOpAuxStart: {
      int index = Jmmsg_GetAuxIndex(message);
      CAuxData request;
      if (index == 0) {
        // The leading 5 and 0 are the message's own integer and string counts, so they must change
        // together with the list. The last value tells aux object 0 which index the palette uses.
        const int32_t ints[] = {5, 0, static_cast<int32_t>(kAuxIdAuxZeroHello),
                                static_cast<int32_t>(CAuxData::NextSeqNo()), g_routing.ownIndex};
        for (int32_t v : ints) request.AppendInt(v);
        Aedp_SetValue(kAedpToAuxZero, &request);
      } else if (index == g_routing.ownIndex) {
        const int32_t ints[] = {7, 0, static_cast<int32_t>(kAuxIdNegotiate),
                                static_cast<int32_t>(CAuxData::NextSeqNo()), 0,
                                g_routing.negotiation[0], g_routing.negotiation[1]};
        for (int32_t v : ints) request.AppendInt(v);
        // No window waits for this answer: it comes back as kAuxIdNegotiateReply on channel 0,
        // where Dispatch stores it through KeepServerInfo.
        Aedp_GetValue(0, &request, 0, 0, nullptr);
      }
      break;
    }
    case kJmOpAuxDraw:
    case kJmOpGetValuesReply:
      DecodeAndDispatch(0, message);
      break;
    default:
      break;
  }
}

void AedpS_RecvPipe(JcConnection*, JmMessage* message) {
  uint32_t code = Jmmsg_GetOpCode(message);
  if (code == kJmOpAuxDraw || code == kJmOpGetValuesReply) DecodeAndDispatch(1, message);
}

// Opens the input-method connection first and the pipe second, installing each class's hooks
// before creating its object. A 0 can come after part of this is done; what was created stays in
// g_routing until AedpP_Shutdown.
int Aedp_CommuInitialize(int ownIndex, int32_t negotiation1, int32_t negotiation2) {
  g_routing.ownIndex = ownIndex;
  g_routing.negotiation[0] = negotiation1;
  g_routing.negotiation[1] = negotiation2;
  CWinApp* app = AfxGetApp();
  CmcnfStore* store = app ? &app->m_Config : nullptr;

  Jciii_ClassInit(AedpS_RecvIiim, DestroyIiimProc, AedpS_AddWatch, AedpS_RemoveWatch);
  g_routing.iiim = Jciii_NewIiim();
  if (!g_routing.iiim) return 0;
  long max = 20;
  Cmcnf_GetLong(store, "Common/MaxSendList", "AuxToServer", 20, &max);
  void* display = nullptr;
  if (app && app->m_pHiddenWidget && app->m_pHiddenWidget->window) {
    display = GDK_WINDOW_XDISPLAY(app->m_pHiddenWidget->window);
  }
  if (!Jciii_Init(g_routing.iiim, static_cast<int>(max), display)) return 0;

  Jcpip_ClassInit(AedpS_RecvPipe, DestroyPipeProc, AedpS_AddWatch, AedpS_RemoveWatch);
  g_routing.pipe = Jcpip_NewPipe();
  if (!g_routing.pipe) return 0;
  JcpipP_SetRelayPipe(g_routing.pipe);
  // Reset so that the limit read for the first connection cannot carry over to the pipe if the
  // next read leaves max untouched.
  max = 20;
  Cmcnf_GetLong(store, "Common/MaxSendList", "AuxToAuxd", 20, &max);
  if (!Jcpip_Init(g_routing.pipe, static_cast<int>(max), 3, 4)) return 0;

  // Works off messages already queued on the input-method connection before returning, so their
  // handlers run inside this call. A failed read or a closed connection makes initialization fail.
  while (Jciii_CheckRecvQueue(g_routing.iiim)) {
    if (!g_routing.iiim->base.readReady(&g_routing.iiim->base)) return 0;
    if (g_routing.iiim->base.flags & kJcFlagClosed) return 0;
  }
  return 1;
}

int Aedp_SetValue(unsigned flags, CAuxData* data) {
  if (!data) return 0;
  return Send(flags, data, false);
}

// Either half can be left out: null data only registers the window, and a null window only sends.
// After a failed send no wait entry is made.
int Aedp_GetValue(unsigned flags, CAuxData* data, int32_t id, int32_t seq, CWnd* window) {
  if (data && !Send(flags, data, true)) return 0;
  if (window && !EnterWait(id, seq, window)) return 0;
  return 1;
}

// Zero matches any identifier and sequence, so this window receives what no newer entry claims.
// Entries registered before it are no longer reached while it is in the list.
int Aedp_SetAuxDefault(CWnd* window) { return EnterWait(0, 0, window); }

// Zero for id or seq is a wildcard here, so two zeros remove all entries of the window. With both
// given, the first match ends the search. A specific id does not remove an entry registered with
// id 0.
void Aedp_RemoveReply(int32_t id, int32_t seq, CWnd* window) {
  bool both = id != 0 && seq != 0;
  WaitEntry* e = g_routing.waits;
  while (e) {
    WaitEntry* next = e->next;
    if (e->window == window && (id == 0 || e->id == id) && (seq == 0 || e->seq == seq)) {
      if (e->prev) {
        e->prev->next = e->next;
      } else {
        g_routing.waits = e->next;
      }
      if (e->next) e->next->prev = e->prev;
      free(e);
      if (both) return;
    }
    e = next;
  }
}

bool Aedp_CheckStarted() { return g_routing.started; }

// The texts are still owned by the routing state: they stay valid until the next negotiation reply
// or AedpP_Shutdown, so longer use needs a copy.
void Aedp_PeekServerInfo(int32_t* first, int32_t* second, const char** firstText,
                         const char** secondText) {
  if (first) *first = g_routing.serverInt[0];
  if (second) *second = g_routing.serverInt[1];
  if (firstText) *firstText = g_routing.serverText[0];
  if (secondText) *secondText = g_routing.serverText[1];
}

void AedpP_Shutdown() {
  Jciii_FreeIiim(g_routing.iiim);
  Jcpip_FreePipe(g_routing.pipe);
  while (g_routing.waits) {
    WaitEntry* next = g_routing.waits->next;
    free(g_routing.waits);
    g_routing.waits = next;
  }
  free(g_routing.serverText[0]);
  free(g_routing.serverText[1]);
  // Resets the pointers just freed along with the started flag, and brings the own index back to
  // its default of 7.
  g_routing = Routing();
}
