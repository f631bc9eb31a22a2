// Widget tables: one row per widget, in pre-order, built at run time into
// GTK widgets with item objects by `Aedp_MakeWindow`; and the registry of
// widget kinds that knows how to create, fill and bind each kind.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "clickpalette/ck_types.h"

class CWnd;

// One signal binding of a row: type (0 ends the list), control id,
// message (0 = the type's default), notification code (0 = the default),
// message argument.
struct AET_BINDING {
  int type;
  int controlId;
  UINT message;
  int code;
  intptr_t arg;
};

enum { kAetParams = 15, kAetPlacement = 9, kAetBindings = 8 };

struct _AET_GTKTABLE {
  int level;
  int kind;        // -1 in the footer row
  int id;          // footer: the item that gets the focus
  int link;        // footer: the default button
  const char* text;  // footer: the icon name
  unsigned flags;
  intptr_t p[kAetParams];     // footer: p0 the icon's image id
  intptr_t m[kAetPlacement];  // m0 the placement mode
  AET_BINDING bind[kAetBindings];
  int tipId;
  unsigned tipFlags;  // bit 16: bits 0-15 are the delay; bit 17: notify when shown
};

// Flags common to all kinds.
enum : unsigned {
  kAetCharSize = 0x1,
  kAetPixelSize = 0x2,
  kAetInsensitive = 0x4,
  kAetHidden = 0x10,
  kAetBorder = 0x1000,
  kAetLiteral = 0x4000,
};

// Kind numbers.
enum {
  kKindWindow = 1, kKindVBox = 2, kKindHBox = 3, kKindVButtonBox = 4, kKindHButtonBox = 5,
  kKindTable = 7, kKindNote = 8, kKindPage = 9, kKindSelect = 10, kKindFrame = 12,
  kKindMenu = 14, kKindMenuItem = 15, kKindImageMenuItem = 16, kKindCheckMenuItem = 17,
  kKindRadioMenuItem = 18, kKindTearoffMenuItem = 19, kKindSeparatorMenuItem = 20,
  kKindEvent = 21, kKindSpacer = 22, kKindHSeparator = 23, kKindVSeparator = 24,
  kKindLabel = 25, kKindEntry = 26, kKindPixmap = 27, kKindButton = 30, kKindMenuButton = 31,
  kKindToggle = 32, kKindCheck = 33, kKindRadio = 34, kKindCombo = 36, kKindOption = 37,
  kKindMoveBox = 42,
};

struct _AET_WIDGETCLASS {
  _AET_WIDGETCLASS* next;
  int kind;  // -1: assigned at registration
  int (*create)(const _AET_GTKTABLE* row, CWnd* window, GtkWidget** out);
  int (*addChild)(const _AET_GTKTABLE* parentRow, GtkWidget* parent, const _AET_GTKTABLE* row,
                  GtkWidget* child, int* counter, CWnd* window);
  intptr_t reserved;
  int (*attribute)(GtkWidget* widget, const AET_BINDING* binding, CWnd* window,
                   const _AET_WIDGETCLASS* kind);
};

int Aewd_RegistWidgetClass(_AET_WIDGETCLASS* record, int* number);
_AET_WIDGETCLASS* Aewd_FindClass(int number);
int Aedp_MakeWindow(const _AET_GTKTABLE* table, CWnd* window, CWnd* parent);
void Aewd_ConvertUSize(GtkWidget* widget, int width, int height, int* outWidth, int* outHeight);
void Aewd_ButtonLayout(GtkWidget* ok, GtkWidget* cancel, GtkWidget* help);
int AedpS_MakeTooltips(int tipId, unsigned tipFlags, GtkWidget* widget, CWnd* window);

// The 23 registration functions.
void Aewd_RegistWindow();
void Aewd_RegistBox();
void Aewd_RegistTable();
void Aewd_RegistFrame();
void Aewd_RegistLabel();
void Aewd_RegistEntry();
void Aewd_RegistButton();
void Aewd_RegistCheck();
void Aewd_RegistRadio();
void Aewd_RegistCombo();
void Aewd_RegistEvent();
void Aewd_RegistOption();
void Aewd_RegistSpacer();
void Aewd_RegistSeparator();
void Aewd_RegistMoveBox();
void Aewd_RegistNote();
void Aewd_RegistPage();
void Aewd_RegistPixmap();
void Aewd_RegistSelect();
void Aewd_RegistMenuButton();
void Aewd_RegistMenuItem();
void Aewd_RegistMenuCon();
void Aewd_RegistToggle();
// All 23, in the order start-up calls them.
void Aewd_RegistAll();

// Signal handlers shared by the kinds.
gboolean Aewd_CallbackNone(GtkWidget* widget, gpointer data);
gboolean Aewd_CallbackEvent(GtkWidget* widget, GdkEvent* event, gpointer data);
gboolean Aewd_CallbackRButtonDown(GtkWidget* widget, GdkEventButton* event, gpointer data);
gboolean Aewd_CallbackDoubleClick(GtkWidget* widget, GdkEventButton* event, gpointer data);
void Aewd_CallbackRowColEvent(GtkWidget* widget, gint row, gint column, GdkEvent* event,
                              gpointer data);
gboolean Aewd_CallbackSizeAllocate(GtkWidget* widget, GtkAllocation* allocation, gpointer data);
gboolean Aewd_CallbackDeleteEvent(GtkWidget* widget, GdkEvent* event, gpointer data);
void Aewd_CallbackInsertText(GtkEditable* editable, const gchar* text, gint length,
                             gint* position, gpointer data);
// The virtual-key code of a key press (the key filter's mapping).
int AewdP_MapKey(unsigned keysym, unsigned state, unsigned shiftedKeysym);
// Beeps made by the insert filters so far (tests).
int AewdP_BeepCount();

// Kind-specific functions.
void Aewd_FrameSetShadowType(GtkWidget* widget, int type);
void Aewd_SelectIndex(GtkWidget* widget, int index);
int Aewd_SelectGetCount(GtkWidget* widget);
GtkWidget* Aewd_CreatePixmap(int imageId);
void Aewd_PixmapSetXpm(GtkWidget* widget, void* imageData);
int Aewd_PixmapGetFlag(GtkWidget* widget);
void Aewd_PixmapSetFlag(GtkWidget* widget, int flag);
void Aewd_PixmapSetColor(GtkWidget* widget, const GdkColor* colour);
void Aewd_MoveBoxSetType(GtkWidget* widget, int type);
void Aewd_MButtonCalcMenuPosition(GtkMenu* menu, gint* x, gint* y, gboolean* a, gpointer b);
void Aewd_MButtonCalcMenuVPosition(GtkMenu* menu, gint* x, gint* y, gboolean* a, gpointer b);
void Aewd_MButtonSetIgnoreClick(CWnd* window, int flag);
void Aewd_MButtonSetForVertical(CWnd* window, int flag);

// Builds rows of a table in a few readable lines:
//   AetRow(1, kKindButton, 1001).Text("OK").P(0, 4).M(1, 0, 0)
struct AetRow : _AET_GTKTABLE {
  constexpr AetRow(int lv, int kd, int itemId = 0)
      : _AET_GTKTABLE{lv, kd, itemId, 0, nullptr, 0, {}, {}, {}, 0, 0} {}
  constexpr AetRow& Text(const char* t) { text = t; return *this; }
  constexpr AetRow& Link(int l) { link = l; return *this; }
  constexpr AetRow& Flags(unsigned f) { flags |= f; return *this; }
  constexpr AetRow& P(int i, intptr_t v) { p[i] = v; return *this; }
  constexpr AetRow& Size(int w, int h) { p[13] = w; p[14] = h; flags |= kAetPixelSize; return *this; }
  constexpr AetRow& Chars(int w, int h) { p[13] = w; p[14] = h; flags |= kAetCharSize; return *this; }
  constexpr AetRow& Border(int b) { p[0] = b; flags |= kAetBorder; return *this; }
  constexpr AetRow& M(intptr_t mode, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                      intptr_t d = 0, intptr_t e = 0, intptr_t f = 0, intptr_t g = 0,
                      intptr_t h = 0) {
    m[0] = mode; m[1] = a; m[2] = b; m[3] = c; m[4] = d; m[5] = e; m[6] = f; m[7] = g; m[8] = h;
    return *this;
  }
  constexpr AetRow& Bind(int type, int control = 0, UINT message = 0, int code = 0,
                         intptr_t arg = 0) {
    for (auto& b : bind) {
      if (b.type == 0) {
        b = AET_BINDING{type, control, message, code, arg};
        break;
      }
    }
    return *this;
  }
  constexpr AetRow& Tip(int id, unsigned flags = 0) { tipId = id; tipFlags = flags; return *this; }
};

// The footer row: focus item, default button, icon name and image.
constexpr AetRow AetFooter(int focus = 0, int defaultButton = 0, const char* icon = nullptr,
                           int image = 0) {
  return AetRow(0, -1, focus).Link(defaultButton).Text(icon).P(0, image);
}
