// The configuration the host answers from, and the one process-wide choice
// of which configuration that is.
//
// The common function table's configuration entry takes no context, and the
// registry store needs the configured users' folder, so both read the
// configuration of the active Host through the functions below.
#ifndef QUIB_HOST_HOST_CONFIG_H
#define QUIB_HOST_HOST_CONFIG_H

#include <string>

namespace quibhost {

class Config;

// Replaces every ${NAME} in `value` with the environment variable NAME (an
// unset variable gives the empty string; ${XDG_DATA_HOME} falls back to
// $HOME/.local/share). False with a message for an unterminated "${".
bool ExpandEnvironment(const std::string& value, std::string* out, std::string* error);

// The live configurations, newest last: a Host registers its own at
// construction and withdraws it at destruction. The active configuration is
// the one registered last that is still live.
void RegisterConfig(const Config* config);
void UnregisterConfig(const Config* config);

// The active configuration's value as the configuration entry hands it out:
// owned by the Config, stable until that Config changes the key or is
// destroyed. Null when there is no active configuration or no such key.
const char* ActiveConfigValue(const char* section, const char* key);
// The same, copied; false when absent.
bool ActiveConfigValue(const char* section, const char* key, std::string* out);

}  // namespace quibhost

#endif  // QUIB_HOST_HOST_CONFIG_H
