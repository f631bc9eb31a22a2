// The core's exports of its window layer, for the host that pumps it from
// its own loop, on the thread that calls the shell's entry points.
#ifndef QUIB_PLATFORM_CORE_WIN_WINDOW_EXPORTS_H
#define QUIB_PLATFORM_CORE_WIN_WINDOW_EXPORTS_H

#include "platform/quib_export.h"

// A descriptor that becomes readable when the windows have work: display
// events, a posted message, a due timer, a window to paint. -1 when called
// from a thread other than the one that owns the windows.
QUIB_EXPORT int QuibWindowDescriptor();
// Dispatches everything due, waiting at most timeoutMs (-1: without limit,
// 0: not at all) for the first; answers the number of messages dispatched,
// or -1 once the display connection is lost.
QUIB_EXPORT int QuibWindowPump(int timeoutMs);
// Writes the layer's picture of the screen (the visible windows composed in
// z-order) as a PNG file, the same with and without a display; 1 on
// success, 0 on failure.
QUIB_EXPORT int QuibWindowSnapshot(const char* path);
// From now on, a modal loop of the windows (a tracked menu) writes that
// picture to `path` (replacing it whole) each time it waits for input, when
// its caller cannot; null stops it. 0 from a thread that does not own the
// windows.
QUIB_EXPORT int QuibWindowSnapshotWhileWaiting(const char* path);
// From now on, a modal loop of the windows (a menu a key opened) that
// would wait for input asks `next` for the caller's next key instead: 1
// with a virtual key and/or a character for the loop, 0 when the caller has
// no more (the loop ends as its Escape would end it), -1 when the windows
// have work to do first (asked again afterwards). For a caller that types
// from a script, whose keys would otherwise never reach the loop. Null
// stops it. 0 from a thread that does not own the windows.
QUIB_EXPORT int QuibWindowKeysWhileWaiting(int (*next)(void* data, unsigned* virtualKey, unsigned* character),
                                           void* data);

#endif  // QUIB_PLATFORM_CORE_WIN_WINDOW_EXPORTS_H
