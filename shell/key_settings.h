// The profile's settings that steer the keyboard side of the shell: the
// kana lock, keys that act while the input method is closed, and the
// entry points' key rules. The open-parameter bytes are the engine's own
// kana-lock switches; the others are rows of the profile's input section.
#ifndef QUIB_SHELL_KEY_SETTINGS_H
#define QUIB_SHELL_KEY_SETTINGS_H

#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"

namespace keyset {

constexpr int kProfKeepConversionMode = 8;   // new contexts take the last conversion mode
constexpr int kProfKeepSentenceMode = 12;    // ... and the last sentence mode
constexpr int kOpAutoKanaLock = 49;         // byte: the engine advises the kana lock
constexpr int kOpKanaLockFollows = 62;      // the kana lock is released in romaji input
constexpr int kProfReconvWhenOff = 404;     // the reconversion key opens a closed context
constexpr int kProfShiftZeroTilde = 444;    // Shift+0 types a tilde: 0 no, 1 standard, 2 always
constexpr int kProfWordProcessorKey = 540;  // the word processor's kanji key is its own
constexpr int kProfNullCtxKanaLock = 872;   // contexts without input take the kana lock off
constexpr int kProfNullCtxExcept = 876;     // ... except in the spreadsheet
constexpr int kProfCharTypeWhenOff = 880;   // the hiragana and katakana keys work while closed
constexpr int kProfOffKeyCheck = 892;       // a key typed while closed carries into the next
constexpr int kProfModeLock = 916;          // the application's mode changes are ignored
constexpr int kProfSendKanaKey = 928;       // the kana lock changes by synthetic key presses

inline bool OpOn(int offset) { return OP[offset] != 0; }
inline int ProfValue(int offset) { return SharedField<int>(Prof, static_cast<size_t>(offset)); }
inline bool ProfOn(int offset) { return ProfValue(offset) != 0; }

}  // namespace keyset

#endif  // QUIB_SHELL_KEY_SETTINGS_H
