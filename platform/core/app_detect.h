// The program the core runs in: process flags that tune its behaviour
// there, and the choices made from them at start-up.
//
// The flags are process-wide ints, 0 until the application detection of
// the process start-up sets them; on this platform the start-up of the
// Windows form never runs, so they stay 0.
#ifndef QUIB_PLATFORM_CORE_APP_DETECT_H
#define QUIB_PLATFORM_CORE_APP_DETECT_H

// The log-on process and the system user.
extern int fIsWINLOGON;
extern int fIsSystemUser;

// Milliseconds between updates of a translucent palette: the integer
// "半透明パレット更新" of section "ＱＵＩＢパレット" of the local profile;
// 500 when it is missing or negative, or without a local profile.
int GetUpdateLayeredSecFromIni();

#endif  // QUIB_PLATFORM_CORE_APP_DETECT_H
