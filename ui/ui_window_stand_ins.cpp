/*
 * Keeps one call record for the whole program, built on first use.
 */
#include "ui/ui_window_stand_ins.h"

#include "platform/windows.h"

StandInCalls& UIWindowStandIns() {
  static StandInCalls calls;
  return calls;
}


