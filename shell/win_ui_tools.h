// The character palette's arguments, as the controller hands them to the
// launcher (which makes each blank-separated word one argument).
#ifndef QUIB_SHELL_WIN_UI_TOOLS_H
#define QUIB_SHELL_WIN_UI_TOOLS_H

#include <string>

#include "shell/ime_blocks.h"

// The text-module option, and in code or symbol input the code kind with
// the code typed so far on the guide line (hex digits only; any other text
// stays out).
std::string CharPaletteOptions(const _tagQUIBINFO* info, const QuibGuideLineBlock* guide);
// The text-module option and, for a page from 0 to 4, that page.
std::string CharPaletteExOptions(int page);

// After a helper program is started: when the settings ask for it, its
// window (a dialog of that title, or of the class given) or the pop-up it
// last activated comes to the top.
void BringHelperToTop(const char16_t* title, const char* windowClass = "#32770");

#endif  // QUIB_SHELL_WIN_UI_TOOLS_H
