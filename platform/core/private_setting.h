// The core's private-setting query: the text a caller hands in, as the
// setting. (The dictionary engine's namesake gives the user data folder.)
#ifndef QUIB_PLATFORM_CORE_PRIVATE_SETTING_H
#define QUIB_PLATFORM_CORE_PRIVATE_SETTING_H

// Copies a non-empty value into out (size bytes), cut to size - 1 bytes and
// always terminated, or empties out. 1 in every case; with a null out or a
// size of 0 nothing is written.
int GetPrivateSetting(char* out, int size, int flag, const char* value);
int GetPrivateSetting(char* out, int size, const char* value);

#endif  // QUIB_PLATFORM_CORE_PRIVATE_SETTING_H
