/*
 * Gives the handler an empty body: a call ignores its argument and changes nothing.
 */
#include "ui/palette_stand_ins.h"

void SetKanjiONOFF(DWORD) {}
