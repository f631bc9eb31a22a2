// The services the user interface offers extension modules: a helper that
// pops up the system's drawn menus for them, and a factory of candidate-word
// lists. UI_QueryStaticInterface hands out the one instance of each; the
// interfaces' virtual slots are in their declaration order.
#ifndef QUIB_UI_EXT_INTERFACES_H
#define QUIB_UI_EXT_INTERFACES_H

#include <vector>

#include "common/win_type.h"
#include "platform/core/dual_string.h"
#include "platform/quib_export.h"
#include "platform/win_define.h"
#include "shell/ui_services.h"

struct tagQBMENU;

class CExtMenuHelper {
 public:
  virtual ~CExtMenuHelper() = default;
  // Opens the drawn menu of the rows at the point; 1.
  virtual int PopupMenu(HWND window, POINT point, tagQBMENU* rows) = 0;
  // Id 1 opens the candidate window's menu at the point (1); any other id
  // opens nothing (0).
  virtual int PopupMenuByID(HWND window, POINT point, int id) = 0;
};

class CExtMH : public CExtMenuHelper {
 public:
  int PopupMenu(HWND window, POINT point, tagQBMENU* rows) override;
  int PopupMenuByID(HWND window, POINT point, int id) override;
};

// One candidate word of an extension's list: its text and its comment.
struct CExtCandidateWord {
  CDualString text;
  CDualString comment;
};
struct CExtCandidateWordList {
  std::vector<CExtCandidateWord> words;
};

// The factory interface of the extension contract.
class CExtFactory {
 public:
  virtual void Release() = 0;
  virtual void* Create() = 0;
  virtual void Delete(void* list) = 0;
  virtual ~CExtFactory() = default;
};

class CExtCandidateWordListFactory : public CExtFactory {
 public:
  // Deletes this factory, except the static one that
  // UI_QueryStaticInterface hands out: that one lives with the library.
  void Release() override;
  // A new empty CExtCandidateWordList.
  void* Create() override;
  // Frees a list made by Create with its words; null is ignored.
  void Delete(void* list) override;
};

struct _tagUIEXTRA;
struct _tagQUIBINFO;

// The candidate window an extension context keeps for itself in place of
// the system's.
class CExtCandWnd {
 public:
  virtual ~CExtCandWnd() = default;
  virtual void Create(HWND uiWindow, _tagUIEXTRA* block, HIMC context) = 0;
  virtual void Destroy(_tagUIEXTRA* block) = 0;
  virtual void Hide(_tagUIEXTRA* block) = 0;
  virtual void Move(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int moved) = 0;
  virtual void Resize(_tagUIEXTRA* block, HIMC context) = 0;
};
// The menu an extension context builds for itself.
class CExtMenu {
 public:
  virtual ~CExtMenu() = default;
  // Menu kind 0 composition, 1 candidate list, 2 all-candidates list; the
  // system's rows it may include.
  virtual tagQBMENU* Build(int kind, int vertical, const tagQBMENU* rows) = 0;
  virtual void Release(tagQBMENU* table) = 0;
};
// What the input context's selected extension answers for its candidate
// window (query 1) and its menu (query 2); null when it keeps none (the
// base context keeps neither).
constexpr int kExtQueryCandWnd = 1;
constexpr int kExtQueryMenu = 2;
CExtCandWnd* GetExtCandWnd(HIMC context);
CExtMenu* GetExtMenu(_tagQUIBINFO* info);

// The interface numbers.
constexpr int kExtMenuHelper = 3;
constexpr int kExtCandidateWordListFactory = 4;

// UI_QueryStaticInterface, declared with the UI services, hands out the
// instances of numbers 3 and 4.

#endif  // QUIB_UI_EXT_INTERFACES_H
