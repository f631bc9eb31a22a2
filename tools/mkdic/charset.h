// Character-set conversion through iconv, for the lexicon's EUC-JP files.
#ifndef QUIB_TOOLS_MKDIC_CHARSET_H
#define QUIB_TOOLS_MKDIC_CHARSET_H

#include <string>
#include <string_view>

namespace mkdic {

// Converts `in` from one character set to another (iconv names). Answers
// false with a message, and leaves `out` empty, when a byte sequence is
// invalid in the source set or has no form in the target set.
bool ConvertCharset(const char* from, const char* to, std::string_view in, std::string* out,
                    std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_CHARSET_H
