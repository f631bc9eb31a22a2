// CUILayoutManager: the owner of the panel trees of the layout windows and
// of the toolkit's two style sheets (a user sheet a style file would fill,
// and the built-in default sheet). The trees of the candidate, homonym,
// explanation and radical windows are built in code, once per window id,
// and kept for the life of the process. In this build no layout setting
// and no style file is read: only the built-in trees and sheet act.
#ifndef QUIB_UI_UI_LAYOUT_MANAGER_H
#define QUIB_UI_UI_LAYOUT_MANAGER_H

#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "ui/ui_style.h"

class CUIWindowPanel;

// Window ids with a tree.
enum : DWORD {
  UILAYOUT_HORZCAND = 1,
  UILAYOUT_VERTCAND = 2,
  UILAYOUT_ALLCAND = 25,
  UILAYOUT_HORZHOMONYM = 26,
  UILAYOUT_VERTHOMONYM = 27,
  UILAYOUT_HORZEXPLAIN = 32,
  UILAYOUT_VERTEXPLAIN = 33,
  UILAYOUT_BUSYU = 35,
};

class CUILayoutManager {
 public:
  CUILayoutManager();
  CUILayoutManager(const CUILayoutManager&) = delete;
  CUILayoutManager& operator=(const CUILayoutManager&) = delete;
  virtual ~CUILayoutManager();

  // The tree of a window id (the start-up runs on the first call); null
  // for an id without one.
  CUIWindowPanel* GetWindowPanel(DWORD id);
  // Builds, caches and returns a new tree for the id; null for another id.
  CUIWindowPanel* GetDefaultWindowPanel(DWORD id);
  CUIWindowPanel* createCandWindow(DWORD id);
  CUIWindowPanel* createHomonymWindow(DWORD id);
  CUIWindowPanel* createExplainWindow(DWORD id);
  CUIWindowPanel* createBusyuWindow(DWORD id);
  // The registry, layout file, style file and default sheet, in order.
  void init();
  // The layout-file format is not read in this system.
  int readLayoutFile(const char*) { return 0; }
  // The value of `name`="value" in a text of such attributes; false when
  // it is missing or empty. `out` holds `size` bytes.
  static bool getAttrValue(const char* text, const char* name, char* out, size_t size);
  // Deletes the trees and forgets the paths; the sheets stay.
  void Clear();

  CUIStyleManager& GetDefaultStyle() { return m_defaultStyle; }
  int IsInitialized() const { return m_bInit; }
  size_t GetTreeCount() const { return m_trees.size(); }

 private:
  CUIStyleManager m_userStyle;
  CUIStyleManager m_defaultStyle;
  std::vector<std::unique_ptr<CUIWindowPanel>> m_trees;
  std::string m_strLayoutFile;
  std::string m_strStyleFile;
  int m_bInit = 0;
};

#endif  // QUIB_UI_UI_LAYOUT_MANAGER_H
