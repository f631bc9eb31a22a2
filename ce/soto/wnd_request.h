// The window-request word (m_wndRequest): what the session asks of the
// host's candidate window. Values below 0x8000 are menu, dialog and tool
// requests of the key machine. The host reads the word folded into the
// packet's candidate-window command, so the values never change.
#ifndef QUIB_CE_SOTO_WND_REQUEST_H
#define QUIB_CE_SOTO_WND_REQUEST_H

constexpr short kWndNone = -1;
constexpr short kWndOpen = static_cast<short>(0x8000);       // open the list (stepped forwards)
constexpr short kWndDirect = static_cast<short>(0x8001);     // the list was opened at once
constexpr short kWndShowAgain = static_cast<short>(0x8010);  // show it again (stepped backwards)
constexpr short kWndHide = static_cast<short>(0x8011);       // hide; kept once the host answered

#endif  // QUIB_CE_SOTO_WND_REQUEST_H
