// The two learning tools a direct request starts: learning words from a
// document and registering abbreviations from a text. Their arguments go
// to the tool one by one, never through a command interpreter.
#ifndef QUIB_SHELL_LEARN_TOOLS_H
#define QUIB_SHELL_LEARN_TOOLS_H

#include <string>
#include <vector>

// A path or title a tool may be given: no quotation mark (it would end the
// quoted value inside the argument) and no control character. Empty text
// is absent, not refused.
bool IsToolText(const std::string& text);

// The arguments of the document-learning tool (an empty title is left
// out).
std::vector<std::string> LearnWordArguments(int dicSet, const std::string& file, const std::string& title,
                                            long window, int mode);
// The arguments of the abbreviation tool (an empty dictionary is left
// out).
std::vector<std::string> RegAbbrevArguments(const std::string& file, const std::string& dictionary, long window);

#endif  // QUIB_SHELL_LEARN_TOOLS_H
