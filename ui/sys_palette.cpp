#include "ui/sys_palette.h"

void ReflectSysPalette() {}
