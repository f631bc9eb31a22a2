// CUILayoutReg: the list of named layouts (a title and a layout file each)
// under the key "Software\Morvane\QUIB\20.0\Design" of the current user and
// of the machine, and the active one. In this build the registry calls go
// without a host registry table and fail, so no layout is ever listed; the
// list logic works over any registry store that answers.
#ifndef QUIB_UI_UI_LAYOUT_REG_H
#define QUIB_UI_UI_LAYOUT_REG_H

#include <memory>
#include <vector>

#include "common/win_type.h"

// One layout: title and file (at most 256 bytes each with the terminator
// room of a 257-byte field) and the root it belongs to.
struct tagUILAYOUTINFO {
  char szTitle[257];
  char szFile[257];
  HKEY hRoot;
};

extern const char cszLayoutRegKey[];

class CUILayoutReg {
 public:
  CUILayoutReg() = default;
  CUILayoutReg(const CUILayoutReg&) = delete;
  CUILayoutReg& operator=(const CUILayoutReg&) = delete;
  virtual ~CUILayoutReg();

  // Both lists (user first, then machine) and the active layout; true.
  bool Read();
  // What changed; false when a needed write failed.
  bool Write();
  int GetLayoutCount() const;
  // By combined index: the user layouts, then the machine layouts.
  bool GetLayout(int index, tagUILAYOUTINFO* out) const;
  // The active record's combined index (-1 for a user record no longer
  // listed, 0 for such a machine record); 0 without one.
  int GetActiveLayout(tagUILAYOUTINFO* out) const;
  // An index out of range changes nothing; whether a layout is active.
  bool SetActiveLayout(int index);
  // A copy into its root's list unless one with the same file (letter case
  // aside) is there; false for null or another root.
  bool AddLayout(const tagUILAYOUTINFO* info);
  void ClearLayout();

 private:
  typedef std::vector<std::unique_ptr<tagUILAYOUTINFO>> List;
  bool ReadList(HKEY root, List& list);
  bool ReadActive();
  bool WriteList(HKEY root, const List& list);
  bool WriteActive();
  // The path with the design folder before it unless it is absolute.
  std::string Absolute(const char* path);
  bool SamePath(const char* a, const char* b);
  const char* DesignFolder();

  tagUILAYOUTINFO* m_pActive = nullptr;
  List m_machineLayouts;
  List m_userLayouts;
  int m_bListsChanged = 0;
  int m_bActiveChanged = 0;
  std::unique_ptr<char[]> m_pszDesignFolder;
};

#endif  // QUIB_UI_UI_LAYOUT_REG_H
