// The helper programs' arguments, as the controller hands them to the
// launcher (which makes each blank-separated word one argument), and the
// product's pages.
#ifndef QUIB_SHELL_WIN_UI_TOOLS_H
#define QUIB_SHELL_WIN_UI_TOOLS_H

#include <string>

#include "shell/ime_blocks.h"

// The text option ("/T" while the outside text module draws the texts, or
// in the maker's word processor when its setting asks for it), and in code or symbol input the code kind with
// the code typed so far on the guide line (hex digits only; any other text
// stays out).
std::string CharPaletteOptions(const _tagQUIBINFO* info, const QuibGuideLineBlock* guide);
// The text option and, for a page from 0 to 4, that page.
std::string CharPaletteExOptions(int page);

// A page of the product's site: the address the settings name (custom,
// when not empty) or the site's page at `path`, with the edition query.
std::string ProductPageAddress(const char* custom, const char* path);

// After a helper program is started: when the settings ask for it, its
// window (a dialog of that title, or of the class given) or the pop-up it
// last activated comes to the top.
void BringHelperToTop(const char16_t* title, const char* windowClass = "#32770");

#endif  // QUIB_SHELL_WIN_UI_TOOLS_H
