// Owned UTF-16 texts of the shell's small data classes (side candidates,
// explanations, candidate groups, usage examples). Their lengths count in
// 16 bits: a text longer than 32,767 units is cut there, never wrapped.
#ifndef QUIB_CE_OWNED_TEXT_H
#define QUIB_CE_OWNED_TEXT_H

#include <cstddef>

#include "common/win_type.h"

constexpr size_t kMaxOwnedText = 32767;

// Units before the NUL, at most kMaxOwnedText.
size_t OwnedTextLength(const WCHAR* text);
// A new[]-allocated, NUL-terminated copy of at most kMaxOwnedText units.
WCHAR* NewOwnedText(const WCHAR* text);
// Code unit for code unit, up to the NUL.
bool SameOwnedText(const WCHAR* a, const WCHAR* b);

#endif  // QUIB_CE_OWNED_TEXT_H
