/*
 * Answers a constant 0, which reads as not stored.
 */
#include "ui/palette_tray.h"

int IsIconicQuibPlt() { return 0; }
