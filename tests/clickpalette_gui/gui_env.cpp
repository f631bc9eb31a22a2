/*
 * Prepares the process for the display tests and gives them their main-loop helpers. Before the
 * first test the environment loads a temporary configuration into the one application object, then
 * starts GTK and registers the widget kinds, images and tips. The configuration must come first,
 * as it names the GTK extension module that the start-up loads.
 */
#include "gui_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "clickpalette/ae_dep.h"
#include "clickpalette/ck_images.h"
#include "clickpalette/cm_conf.h"
#include "clickpalette/wd_widget.h"

namespace guitest {

namespace {

// The entry with id -1 ends the table.
const AET_TIPSTABLE kTips[] = {{500, "tip text\n\n"}, {501, "HHHH/MM/DD"}, {-1, nullptr}};

class GuiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    char path[] = "/tmp/cpguiXXXXXX";
    int fd = mkstemp(path);
    std::string config = std::string("[ModulePath]\nmvgtkext=") + CLICKPALETTE_TEST_EXT_MODULE +
                         "\n[Common/UI]\nNoTooltips=0\n";
    if (write(fd, config.data(), config.size()) < 0) perror("config");
    close(fd);
    CmcnfP_LoadFile(&App().m_Config, path, Cmcnf_PeekLocalCfFile());
    unlink(path);
    int argc = 1;
    char name[] = "clickpalette_gui_tests";
    char* args[] = {name, nullptr};
    char** argv = args;
    ASSERT_EQ(1, Aedp_Initialize(&argc, &argv, -1)) << "GTK, the extension module and the converter";
    Aewd_RegistAll();
    CkRegistImages();
    Aedp_SetTipsTable(kTips);
  }
};

// Registered while globals are initialised, before main runs the tests; GoogleTest takes ownership
// of the object.
const testing::Environment* const g_env = testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

CWinApp& App() {
  static CWinApp app;
  return app;
}

void Later(std::function<void()> fn, guint ms) {
  // The function is moved to the heap because it outlives this call. Returning FALSE removes the
  // timer, so it runs once and is deleted once.
  auto* call = new std::function<void()>(std::move(fn));
  g_timeout_add(ms, [](gpointer data) -> gboolean {
    auto* f = static_cast<std::function<void()>*>(data);
    (*f)();
    delete f;
    return FALSE;
  }, call);
}

void Pump() {
  // The limit keeps a handler that always queues another event from hanging the test.
  for (int i = 0; i < 10000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

void CloseFromWindowManager(GtkWidget* window) {
  GdkEvent* event = gdk_event_new(GDK_DELETE);
  // gdk_event_free drops a reference to the window, so the event needs one of its own.
  event->any.window = GDK_WINDOW(g_object_ref(window->window));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

}  // namespace guitest
