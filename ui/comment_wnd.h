// The proof-reading comment window (class "QUIB20Comment"): a small
// floating window that lists, for every clause of the composition that
// carries proof-reading comments, the clause and its comment lines. Its
// caption strip has a pin and a close button; it is dragged by the caption,
// resized by its frame, scrolls its content with two scroll bars, follows
// the application window unless pinned, and has a one-row menu. One comment
// window per process: its layout state is process-wide.
#ifndef QUIB_UI_COMMENT_WND_H
#define QUIB_UI_COMMENT_WND_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/qb_menu_row.h"
#include "ui/ucs_text.h"

struct _tagUIEXTRA;

extern const char cszCommentClassName[];

// The window longs of the comment window.
constexpr int kCommentLongUIWindow = 8;
// 0 none, 1 moving, 0x4000 plus the frame code while resizing.
constexpr int kCommentLongDrag = 12;
constexpr int kCommentLongLeft = 16;
constexpr int kCommentLongTop = 20;
constexpr int kCommentLongWidth = 24;
constexpr int kCommentLongHeight = 28;
// The caption button pressed: 0 none, 2 close, 3 pin.
constexpr int kCommentLongPressed = 32;
// The top of a pending follow move.
constexpr int kCommentLongFollowTop = 36;
constexpr int kCommentExtraBytes = 40;
constexpr int kCommentDragMove = 1;
constexpr int kCommentDragSize = 0x4000;
constexpr int kCommentButtonClose = 2;
constexpr int kCommentButtonPin = 3;

// The caption's height and the scroll bars' thickness.
constexpr int kCommentCaption = 18;
constexpr int kCommentBar = 17;

// Its private messages: move (wParam the left as a signed value; lParam
// width and height; the top from kCommentLongFollowTop) and open the menu.
constexpr UINT kMsgCommentMove = 1265;
constexpr UINT kMsgCommentMenu = 1266;

int RegistUICommentClass();
void UnregistUICommentClass();
// Makes the window when the block has none and repaints its text; 1, or 0
// when it cannot be made.
int CreateCommentWindow(HWND uiWindow, _tagUIEXTRA* block);
// Keeps its size (and, while pinned, its place) and destroys it.
void DestroyCommentWindow(_tagUIEXTRA* block);
LRESULT CommentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The operations of the window procedure.
void SetCommentTextRect(HWND window);
// Measures the block's comments (draw 0) or also draws them on the text
// context; out receives the widest row and the total height.
void DrawCommentList(HUCSDC ucs, SIZE* out, int draw, _tagUIEXTRA* block);
// The frame code of a screen point (0 off the frame).
int GetCommentFrameHit(HWND window, POINT screen, int cornerX, int cornerY);
void DrawCommentDragFrame(const RECT* rect);
void LayoutCommentScrollBars(HWND window);
void UpdateCommentVScroll(HWND window);
void UpdateCommentHScroll(HWND window);
void OnCommentMove(HWND window);
void OnCommentSize(HWND window);
void PaintCommentText(HWND window, HDC dc, _tagUIEXTRA* block);
void OpenCommentMenu(HWND window);

extern tagQBMENU CommentMenuTbl[];
void SelMenu_CommFixPos(_tagUIEXTRA* block);

namespace comment_testing {
// The layout state as the window sees it.
struct Layout {
  SIZE content;
  int pageV, pageH, posV, posH;
  RECT text;
  bool vbar, hbar;
};
Layout Current();
void SetContent(SIZE content);
// The process-wide state as at start.
void Reset();
typedef UINT_PTR (*MenuOpener)(HWND window, const RECT* anchor, tagQBMENU* table, int adjust, const RECT* area);
void SetMenuOpener(MenuOpener opener);
}  // namespace comment_testing

#endif  // QUIB_UI_COMMENT_WND_H
