/*
 * Sets up GTK and the application-wide resources of the palette, and offers helpers that look up
 * images and tips and arrange dialogs. Aedp_Initialize runs first: it fills the CWinApp with the
 * hidden window, the extension module and the tooltip mode that later calls read. Most settings
 * live in that CWinApp, while images sit in a process-wide list searched from the newest entry.
 * The table setters keep the caller's pointers, so those tables must outlive their use.
 */
#include "clickpalette/ae_dep.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "clickpalette/cm_conf.h"
#include "clickpalette/cv_conv.h"
#include "clickpalette/mf_mfc.h"

namespace {

struct ImageEntry {
  ImageEntry* next;
  int id;
  const char* name;
  _GtkJXpmData data;
};

// Images are registered for the life of the process, newest first.
ImageEntry* g_images = nullptr;

const char kDefaultExtModule[] = "/opt/quibx3/lib/client/mvgtkext.so";

void SetTips(CDialog* d, BOOL enable) {
  if (d) d->XEnableTooltips(enable);
}

}  // namespace

namespace {
std::string g_initializeError;
int InitializeFailed(std::string why) {
  g_initializeError = std::move(why);
  return 0;
}
}  // namespace

// Returns 1 on success, or 0 with the reason kept for Aedp_InitializeError. The steps depend on
// their order: GTK must be up before the window is made, and the configuration supplies the module
// path before dlopen.
int Aedp_Initialize(int* argc, char*** argv, int tooltipMode) {
  g_initializeError.clear();
  CWinApp* app = AfxGetApp();
  if (!app) return InitializeFailed("no application object");
  gtk_set_locale();
  if (!gtk_init_check(argc, argv)) {
    const char* display = getenv("DISPLAY");
    return InitializeFailed(std::string("cannot open the display ") +
                            (display != nullptr && *display != 0 ? display : "(DISPLAY is not set)"));
  }
  GtkWidget* hidden = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!hidden) return InitializeFailed("cannot make a window");
  // Realized at once though never shown here, because its X window supplies the display for
  // Aedp_CommuInitialize and a fallback for Aedp_GetKeyboardType.
  gtk_widget_realize(hidden);
  app->m_pHiddenWidget = hidden;
  // Removes the Escape binding for the whole list class, so a focused list no longer acts on that
  // key through it. The class reference is kept, so the change lasts.
  GtkBindingSet* clist = gtk_binding_set_by_class(g_type_class_ref(GTK_TYPE_CLIST));
  gtk_binding_entry_remove(clist, GDK_Escape, static_cast<GdkModifierType>(0));
  const char* path = kDefaultExtModule;
  Cmcnf_GetString(&app->m_Config, "ModulePath", "mvgtkext", kDefaultExtModule, &path);
  app->m_hExtModule = dlopen(path, RTLD_LAZY);
  if (!app->m_hExtModule) {
    const char* why = dlerror();
    return InitializeFailed(std::string("cannot load the extension module: ") + (why ? why : path));
  }
  if (!Cvcnv_Init(&app->m_Config)) return InitializeFailed("cannot start the character converter");
  app->m_nTooltipMode = tooltipMode;
  AedpP_RegistBuiltinImages();
  return 1;
}

const char* Aedp_InitializeError() { return g_initializeError.c_str(); }

// Only tables that were found are cached; a missing name is looked up again on each call. The name
// must not be null, since it becomes a std::string key.
void** AedpP_ExtTable(const char* name) {
  // Looked up once per table and kept.
  static std::map<std::string, void**> cache;
  CWinApp* app = AfxGetApp();
  if (!app || !app->m_hExtModule) return nullptr;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  void** table = static_cast<void**>(dlsym(app->m_hExtModule, name));
  if (table) cache[name] = table;
  return table;
}

// The name and both pixel arrays are stored as pointers, not copied, so they must stay valid for
// the life of the process. A later registration hides an earlier one with the same id.
int Aedp_RegistXpm(int imageId, const char* name, const char** full, const char** low) {
  ImageEntry* e = static_cast<ImageEntry*>(calloc(1, sizeof(ImageEntry)));
  if (!e) return 0;
  e->id = imageId;
  e->name = name;
  e->data.full = full;
  e->data.low = low;
  e->next = g_images;
  g_images = e;
  return 1;
}

const _GtkJXpmData* Aedp_PeekJXpmData(int imageId, const char* name) {
  if (imageId == 0 && !name) return nullptr;
  for (ImageEntry* e = g_images; e; e = e->next) {
    bool byName = name && e->name && strcmp(name, e->name) == 0;
    bool byId = imageId != 0 && e->id == imageId;
    // With a nonzero id, an entry matching either the id or the name wins, whichever was
    // registered last: asking for id 5 and name x returns a newer entry with id 9 and name x ahead
    // of an older one with id 5. With id 0 the name alone decides.
    if (imageId == 0 ? byName : (byId || byName)) return &e->data;
  }
  return nullptr;
}

const char** Aedp_PeekXpm(int imageId, const char* name) {
  const _GtkJXpmData* d = Aedp_PeekJXpmData(imageId, name);
  return d ? d->full : nullptr;
}

void Aedp_SetStringTable(const AET_STRTABLE* table) {
  if (CWinApp* app = AfxGetApp()) app->m_pStringTable = table;
}

void Aedp_SetTipsTable(const AET_TIPSTABLE* table) {
  if (CWinApp* app = AfxGetApp()) app->m_pTipsTable = table;
}

void Aedp_SetHelpTable(const AET_HELPTABLE* table) {
  if (CWinApp* app = AfxGetApp()) app->m_pHelpTable = table;
}

// The table ends at the row with id -1, so that value cannot name a tip, and a table without such
// a row would be read past its end.
const char* Aedp_PeekTipsString(int tipId) {
  CWinApp* app = AfxGetApp();
  if (!app || !app->m_pTipsTable) return nullptr;
  for (const AET_TIPSTABLE* row = app->m_pTipsTable; row->id != -1; ++row) {
    if (row->id == tipId) return row->text;
  }
  return nullptr;
}

const char* Aedp_SetIconDefault(int imageId, const char* name) {
  CWinApp* app = AfxGetApp();
  if (!app) return nullptr;
  // Copied before the old name is freed, so the stored name itself may be passed in. The returned
  // pointer belongs to the application and lasts until the next call.
  char* copy = name ? strdup(name) : nullptr;
  free(app->m_pDefaultIconName);
  app->m_pDefaultIconName = copy;
  app->m_nDefaultIconId = imageId;
  return copy;
}

void Aedp_SetHelpBrowser(const char* path) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  char* copy = path ? strdup(path) : nullptr;
  free(app->m_pHelpBrowser);
  app->m_pHelpBrowser = copy;
}

void Aedp_EnableTooltipsAll(BOOL enable) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // The setting is stored as well as applied, since the loop reaches only the main window and the
  // dialogs now in its modal chain.
  app->m_bTooltipsEnabled = enable;
  for (CDialog* d = app->m_pMainWnd; d; d = d->m_pModalChild) SetTips(d, enable);
}

void Aedp_SetAccelCtrl(CWnd* window, const _AET_ACCELTBL* pairs) {
  if (!window || !pairs) return;
  for (const _AET_ACCELTBL* p = pairs; p->labelId; ++p) {
    CWnd* label = window->GetDlgItem(p->labelId);
    CWnd* target = window->GetDlgItem(p->targetId);
    if (!label || !target || !label->m_pWidget || !target->m_pWidget) continue;
    GtkWidget* l = label->m_pWidget;
    // A mnemonic needs the label itself, so a frame is replaced by its label widget, which may be
    // null. A combo is likewise replaced by its entry, the part that should get the focus.
    if (GTK_IS_FRAME(l)) l = gtk_frame_get_label_widget(GTK_FRAME(l));
    GtkWidget* t = target->m_pWidget;
    if (GTK_IS_COMBO(t)) t = GTK_COMBO(t)->entry;
    if (l && GTK_IS_LABEL(l)) gtk_label_set_mnemonic_widget(GTK_LABEL(l), t);
  }
}

int Aedp_SetSizeGroup(CWnd* window, int mode, const int* ids) {
  GtkSizeGroup* group = gtk_size_group_new(static_cast<GtkSizeGroupMode>(mode));
  for (const int* id = ids; id && *id; ++id) {
    CWnd* item = window ? window->GetDlgItem(*id) : nullptr;
    if (item && item->m_pWidget) gtk_size_group_add_widget(group, item->m_pWidget);
  }
  // Each added widget holds its own reference to the group, so it lives as long as its members;
  // with none added it is freed here.
  g_object_unref(group);
  return 1;
}

// Finds the key that gives 2 and looks at its shifted symbol: an at sign, as on a US keyboard,
// gives type 1, anything else type 2. The answer is kept in the application, where 0 means not yet
// determined, so later calls skip the lookup.
int Aedp_GetKeyboardType(CWnd* window) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_nKeyboardType) return app->m_nKeyboardType;
  GtkWidget* w = window ? window->m_pWidget : nullptr;
  if (!w && app) w = app->m_pHiddenWidget;
  int type = 2;
  if (w) {
    gtk_widget_realize(w);
    XKeyEvent key = {};
    key.type = KeyPress;
    key.display = GDK_WINDOW_XDISPLAY(w->window);
    key.window = GDK_WINDOW_XID(w->window);
    unsigned code = 200;
    key.keycode = 11;
    // Keycode 11 is tried first; only if it does not give 2 are codes 0 to 199 scanned. When none
    // fits, code keeps its starting value of 200.
    if (XLookupKeysym(&key, 0) != XK_2) {
      for (unsigned c = 0; c <= 199; ++c) {
        key.keycode = c;
        if (XLookupKeysym(&key, 0) == XK_2) {
          code = c;
          break;
        }
      }
    } else {
      code = 11;
    }
    key.keycode = code;
    key.state = ShiftMask;
    type = XLookupKeysym(&key, 1) == XK_at ? 1 : 2;
  }
  if (app) app->m_nKeyboardType = type;
  return type;
}

void Aedp_SetCenterPosition(CDialog* dialog) {
  if (!dialog || !dialog->m_pWidget) return;
  GtkWidget* w = dialog->m_pWidget;
  GdkScreen* screen = gtk_widget_get_screen(w);
  int screenWidth = gdk_screen_get_width(screen);
  int screenHeight = gdk_screen_get_height(screen);
  int rx = 0, ry = 0, rw = screenWidth, rh = screenHeight;
  CDialog* owner = dialog->m_pOwner;
  if (owner && owner->m_pWidget) {
    if (owner->m_pWidget->window) gdk_window_get_root_origin(owner->m_pWidget->window, &rx, &ry);
    rw = owner->m_pWidget->allocation.width;
    rh = owner->m_pWidget->allocation.height;
  }
  GtkRequisition req;
  gtk_widget_size_request(w, &req);
  // An owner at x 100 with width 400 and a dialog 200 wide give 100 + (400 - 200) / 2 = 200.
  // Without an owner widget the screen takes its place.
  int x = rx + (rw - req.width) / 2;
  if (x + req.width > screenWidth) x = screenWidth - req.width;
  int y = ry + (rh - req.height) / 2;
  if (y + req.height > screenHeight) y = screenHeight - req.height;
  // Tested after the right and bottom limits, so a dialog larger than the screen keeps its top
  // left corner visible instead of getting a negative position.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (GTK_IS_WINDOW(w)) gtk_window_move(GTK_WINDOW(w), x, y);
}

int Aedp_ConcateWindow(CWnd* window, int id, CDialog* page) {
  CWnd* placeholder = window->GetDlgItem(id);
  if (placeholder) {
    // Clearing the id leaves the page as the only match, so a later GetDlgItem(id) does not find
    // the emptied placeholder.
    placeholder->m_nID = 0;
    placeholder->Attach(nullptr);  // loses its widget; stays in the list
  }
  window->XSetDlgItem(id, page);
  CWnd* top = window;
  while (top->m_pParent) top = top->m_pParent;
  // The page's tooltip list is moved, not copied, to the outermost parent. Clearing the page's
  // pointer afterwards keeps two windows from holding the same list nodes.
  top->m_pTooltips = g_slist_concat(top->m_pTooltips, page->m_pTooltips);
  page->m_pTooltips = nullptr;
  return 1;
}

int Aedp_GetDepth(GtkWidget* widget) {
  GdkVisual* visual = widget ? gtk_widget_get_visual(widget) : nullptr;
  return visual ? visual->depth : 0;
}
