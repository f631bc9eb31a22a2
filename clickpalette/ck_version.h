// The palette's identification strings and its version line.
#pragma once

#include <string>

// The line `clickpalette --version` prints: the second identification
// string, from after its second "@(#)" to its end, less the closing " $".
std::string CkVersionLine();
