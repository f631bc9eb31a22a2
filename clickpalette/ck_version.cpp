/*
 * Cuts the version line out of an identification string that also stays readable in the binary.
 */
#include "clickpalette/ck_version.h"

#include <cstring>

#ifndef QUIB_VERSION
#define QUIB_VERSION "0"
#endif

// Identification strings, findable in the binary by what(1)-style tools.
extern const char* const versionarray[] = {
    "@(#)clickpalette: the quibx3 character palette $",
    "@(#)clickpalette @(#)quibx3 ClickPalette " QUIB_VERSION " $",
    nullptr,
};

std::string CkVersionLine() {
  const char* entry = versionarray[1];
  const char* mark = strstr(entry, "@(#)");
  // Starting past the first mark finds the second; version 0 yields "quibx3 ClickPalette 0".
  mark = mark ? strstr(mark + 4, "@(#)") : nullptr;
  std::string line = mark ? mark + 4 : entry;
  if (line.size() >= 2) line.resize(line.size() - 2);
  return line;
}
