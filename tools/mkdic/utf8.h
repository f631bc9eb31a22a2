// UTF-8 and UTF-16 conversions of the dictionary builder.
#ifndef QUIB_TOOLS_MKDIC_UTF8_H
#define QUIB_TOOLS_MKDIC_UTF8_H

#include <string>
#include <string_view>

namespace mkdic {

// Decodes UTF-8 into UTF-16 (characters above U+FFFF as surrogate pairs).
// Answers false on a malformed sequence.
bool Utf8ToUtf16(std::string_view in, std::u16string* out);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view in);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_UTF8_H
