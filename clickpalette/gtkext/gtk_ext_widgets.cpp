// The GTK extension module of the click palette: a top-level window, a move
// box that reports drags, a pixmap that shows registered XPM data, and a
// button that pops up a menu. The palette loads it by path and reaches it
// only through the four method tables at the end of this file.
#include <gtk/gtk.h>

#include <cstdint>
#include <type_traits>

#include "clickpalette/gtkext/jpixmap_entries.h"

namespace {


// --- window -------------------------------------------------------------------

GtkWidget* WindowNew(int) { return gtk_window_new(GTK_WINDOW_TOPLEVEL); }

// --- move box: an event box that reports drags ------------------------------

struct MoveBox {
  // GObject needs the parent structure as the first member; the casts between GtkWidget and
  // MoveBox rest on that. The fields after it start as zero.
  GtkEventBox parent;
  int type;
  gboolean dragging;
  gdouble startX, startY;
};
struct MoveBoxClass {
  GtkEventBoxClass parent;
};

// Signal ids, set by the class initializer. That runs before the first instance exists, so the
// handlers below always emit with valid ids.
guint g_changePosition = 0;
guint g_beginMove = 0;

// Starts a drag on a plain press of button 1; GDK's extra double- and triple-click events have
// other types and do not restart it. Root coordinates are stored because widget coordinates would
// shift if a listener moves the window during the drag. FALSE lets the event travel on.
gboolean MoveBoxPress(GtkWidget* widget, GdkEventButton* event) {
  MoveBox* box = reinterpret_cast<MoveBox*>(widget);
  if (event->button == 1 && event->type == GDK_BUTTON_PRESS) {
    box->dragging = TRUE;
    box->startX = event->x_root;
    box->startY = event->y_root;
    g_signal_emit(widget, g_beginMove, 0);
  }
  return FALSE;
}

// Reports the offset from the press, not from the previous motion. After a press at 100,100,
// motions to 105,100 and 110,98 emit 5,0 and 10,-2, so a listener adds the offset to the position
// saved at xbegin_move.
gboolean MoveBoxMotion(GtkWidget* widget, GdkEventMotion* event) {
  MoveBox* box = reinterpret_cast<MoveBox*>(widget);
  if (box->dragging) {
    g_signal_emit(widget, g_changePosition, 0, static_cast<gint>(event->x_root - box->startX),
                  static_cast<gint>(event->y_root - box->startY));
  }
  return FALSE;
}

// Releasing any button ends the drag.
gboolean MoveBoxRelease(GtkWidget* widget, GdkEventButton*) {
  reinterpret_cast<MoveBox*>(widget)->dragging = FALSE;
  return FALSE;
}

// Replaces the three event handlers of the parent class and creates the signals. Listeners connect
// by these signal names, and xchange_position handlers take two ints.
void MoveBoxClassInit(gpointer klass, gpointer) {
  GtkWidgetClass* w = GTK_WIDGET_CLASS(klass);
  w->button_press_event = MoveBoxPress;
  w->motion_notify_event = MoveBoxMotion;
  w->button_release_event = MoveBoxRelease;
  g_changePosition = g_signal_new("xchange_position", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0,
                                  nullptr, nullptr, nullptr, G_TYPE_NONE, 2, G_TYPE_INT, G_TYPE_INT);
  g_beginMove = g_signal_new("xbegin_move", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr,
                             nullptr, nullptr, G_TYPE_NONE, 0);
}

// GDK delivers only events that a widget's window has asked for; without this mask the box could
// miss presses, releases or motion.
void MoveBoxInit(GTypeInstance* instance, gpointer) {
  gtk_widget_add_events(GTK_WIDGET(instance), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                                  GDK_POINTER_MOTION_MASK);
}

// Registers the type on the first call and keeps the id, because GLib refuses a second
// registration under the same name. The sizes must be those of the structures here, since GObject
// allocates instances from them.
GType MoveBoxType() {
  static GType type = 0;
  if (!type) {
    static const GTypeInfo info = {sizeof(MoveBoxClass), nullptr, nullptr, MoveBoxClassInit, nullptr,
                                   nullptr, sizeof(MoveBox), 0, MoveBoxInit, nullptr};
    type = g_type_register_static(GTK_TYPE_EVENT_BOX, "QuibJMoveBox", &info, static_cast<GTypeFlags>(0));
  }
  return type;
}

GtkWidget* MoveBoxNew() { return GTK_WIDGET(g_object_new(MoveBoxType(), nullptr)); }
void MoveBoxSetType(GtkWidget* widget, int type) { reinterpret_cast<MoveBox*>(widget)->type = type; }

// --- pixmap: an image of registered XPM data --------------------------------

struct Pixmap {
  GtkImage parent;
  int flag;
};
struct PixmapClass {
  GtkImageClass parent;
};

GType PixmapType() {
  static GType type = 0;
  if (!type) {
    static const GTypeInfo info = {sizeof(PixmapClass), nullptr, nullptr, nullptr, nullptr,
                                   nullptr, sizeof(Pixmap), 0, nullptr, nullptr};
    type = g_type_register_static(GTK_TYPE_IMAGE, "QuibJPixmap", &info, static_cast<GTypeFlags>(0));
  }
  return type;
}

// Returns a new reference that the caller must drop, or null when there is no data or it cannot be
// read as XPM.
GdkPixbuf* PixbufOf(const _GtkJXpmData* data) {
  return data && data->full ? gdk_pixbuf_new_from_xpm_data(data->full) : nullptr;
}

// Without a usable image the widget keeps what it shows. GtkImage takes its own reference, so the
// local one is released.
void PixmapSetImage(GtkWidget* widget, const _GtkJXpmData* data) {
  GdkPixbuf* pixbuf = PixbufOf(data);
  if (!pixbuf) return;
  gtk_image_set_from_pixbuf(GTK_IMAGE(widget), pixbuf);
  g_object_unref(pixbuf);
}

GtkWidget* PixmapNew(const _GtkJXpmData* data, int) {
  GtkWidget* widget = GTK_WIDGET(g_object_new(PixmapType(), nullptr));
  PixmapSetImage(widget, data);
  return widget;
}

// Shows one rectangle of the image. If it reaches past the right or bottom edge the widget stays
// empty: in a 16 by 16 image, x 8 with width 8 fits, but width 9 does not.
GtkWidget* PixmapNewRegion(const _GtkJXpmData* data, int mode, int x, int y, int width, int height) {
  GtkWidget* widget = PixmapNew(nullptr, mode);
  GdkPixbuf* pixbuf = PixbufOf(data);
  if (!pixbuf) return widget;
  if (x + width <= gdk_pixbuf_get_width(pixbuf) && y + height <= gdk_pixbuf_get_height(pixbuf)) {
    // The part shares the pixels of the full image and holds a reference to it, so both local
    // references can be dropped afterwards.
    GdkPixbuf* part = gdk_pixbuf_new_subpixbuf(pixbuf, x, y, width, height);
    gtk_image_set_from_pixbuf(GTK_IMAGE(widget), part);
    g_object_unref(part);
  }
  g_object_unref(pixbuf);
  return widget;
}

int PixmapGetFlag(GtkWidget* widget) { return reinterpret_cast<Pixmap*>(widget)->flag; }
void PixmapSetFlag(GtkWidget* widget, int flag) { reinterpret_cast<Pixmap*>(widget)->flag = flag; }
void PixmapSetColour(GtkWidget* widget, const GdkColor* colour) {
  gtk_widget_modify_bg(widget, GTK_STATE_NORMAL, colour);
}

// --- menu button: a button that pops up its menu ----------------------------

struct MenuButton {
  // The fields start as zero: a new button has no menu, reacts to clicks and opens downwards.
  GtkButton parent;
  GtkWidget* menu;
  int ignoreClick;
  int vertical;
};
struct MenuButtonClass {
  GtkButtonClass parent;
};

// Below the button (or at its right for a vertical one).
void MenuPosition(GtkMenu* menu, gint* x, gint* y, gboolean* pushIn, gpointer data) {
  GtkWidget* button = GTK_WIDGET(data);
  *x = *y = 0;
  // An unrealized button has no window yet, and the position stays 0,0.
  if (!button || !button->window) return;
  // A GtkButton draws in its parent's window, so its allocation is added to that window's origin.
  // With origin 200,100 and a button at 10,20 that is 30 high, the menu opens at 210,150.
  gdk_window_get_origin(button->window, x, y);
  *x += button->allocation.x;
  *y += button->allocation.y + button->allocation.height;
  if (pushIn) *pushIn = TRUE;
  (void)menu;
}

void MenuVPosition(GtkMenu* menu, gint* x, gint* y, gboolean* pushIn, gpointer data) {
  GtkWidget* button = GTK_WIDGET(data);
  *x = *y = 0;
  if (!button || !button->window) return;
  // For the same button with width 40, the menu opens at 250,120, level with its top edge.
  gdk_window_get_origin(button->window, x, y);
  *x += button->allocation.x + button->allocation.width;
  *y += button->allocation.y;
  if (pushIn) *pushIn = TRUE;
  (void)menu;
}

// The button goes along as user data, which is how the position functions find it. Button number 0
// is passed because the menu is not opened from a press event.
void MenuButtonClicked(GtkButton* button) {
  MenuButton* mb = reinterpret_cast<MenuButton*>(button);
  if (mb->ignoreClick || !mb->menu) return;
  gtk_menu_popup(GTK_MENU(mb->menu), nullptr, nullptr, mb->vertical ? MenuVPosition : MenuPosition,
                 button, 0, gtk_get_current_event_time());
}

void MenuButtonClassInit(gpointer klass, gpointer) {
  GTK_BUTTON_CLASS(klass)->clicked = MenuButtonClicked;
}

GType MenuButtonType() {
  static GType type = 0;
  if (!type) {
    static const GTypeInfo info = {sizeof(MenuButtonClass), nullptr, nullptr, MenuButtonClassInit,
                                   nullptr, nullptr, sizeof(MenuButton), 0, nullptr, nullptr};
    type = g_type_register_static(GTK_TYPE_BUTTON, "QuibJMenuButton", &info, static_cast<GTypeFlags>(0));
  }
  return type;
}

GtkWidget* MenuButtonNew() { return GTK_WIDGET(g_object_new(MenuButtonType(), nullptr)); }

GtkWidget* MenuButtonNewWithLabel(const char* text) {
  GtkWidget* widget = MenuButtonNew();
  gtk_button_set_label(GTK_BUTTON(widget), text);
  return widget;
}

// Keeps a reference to the menu while it is set. ref_sink takes over a new menu's floating
// reference or adds one to a menu already owned.
void MenuButtonSetMenu(GtkWidget* widget, GtkWidget* menu) {
  MenuButton* mb = reinterpret_cast<MenuButton*>(widget);
  if (mb->menu) g_object_unref(mb->menu);
  mb->menu = menu;
  if (menu) g_object_ref_sink(menu);
}

void MenuButtonSetIgnoreClick(GtkWidget* widget, int flag) {
  reinterpret_cast<MenuButton*>(widget)->ignoreClick = flag;
}

void MenuButtonSetForVertical(GtkWidget* widget, int flag) {
  reinterpret_cast<MenuButton*>(widget)->vertical = flag;
}

// Erases the signature for the tables; whoever calls through a slot must cast back to the exact
// function type.
template <typename Fn>
void* Slot(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

}  // namespace

extern "C" {
// The loader finds functions by their index in these exported tables, so the null entries hold
// places and must stay. WindowNew, for example, has to remain at index 3.
__attribute__((visibility("default"))) void* gtk_jwindow_method[] = {nullptr, nullptr, nullptr,
                                                                     Slot(WindowNew)};
__attribute__((visibility("default"))) void* gtk_jmove_box_method[] = {
    Slot(MoveBoxType), nullptr, nullptr, Slot(MoveBoxNew), Slot(MoveBoxSetType)};
__attribute__((visibility("default"))) void* gtk_jpixmap_method[] = {
    Slot(PixmapNew),      nullptr, Slot(PixmapType),     nullptr,           Slot(PixmapNewRegion),
    nullptr,              Slot(PixmapSetImage), nullptr, Slot(PixmapGetFlag), Slot(PixmapSetFlag),
    Slot(PixmapSetColour)};
// Slot accepts any function, so these checks catch at compile time a change that departs from the
// types in the shared header.
static_assert(std::is_same_v<decltype(&PixmapNew), jpixmap::NewFn>);
static_assert(std::is_same_v<decltype(&PixmapNewRegion), jpixmap::NewRegionFn>);
static_assert(std::is_same_v<decltype(&PixmapSetImage), jpixmap::SetImageFn>);
// Both position functions are exported as well, at indexes 6 and 8, so a caller can pop up a menu
// of its own with the same placement.
__attribute__((visibility("default"))) void* gtk_jmenu_button_method[] = {
    Slot(MenuButtonType),   nullptr, nullptr, Slot(MenuButtonNew), Slot(MenuButtonNewWithLabel),
    Slot(MenuButtonSetMenu), Slot(MenuPosition), Slot(MenuButtonSetIgnoreClick), Slot(MenuVPosition),
    Slot(MenuButtonSetForVertical)};
}
