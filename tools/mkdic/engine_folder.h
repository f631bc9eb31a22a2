// The dictionary files are written with the engine's own file code, whose
// file layer admits only paths inside the configured folders: a writer runs
// over a development host whose configuration names the target's folder as
// both of them.
#ifndef QUIB_TOOLS_MKDIC_ENGINE_FOLDER_H
#define QUIB_TOOLS_MKDIC_ENGINE_FOLDER_H

#include <functional>
#include <string>

#include "host/quibhost.h"

namespace mkdic {

// Calls `write` with the target's path inside its (resolved) folder and the
// host, whose tables are the engine's while it runs. A folder that does not
// exist is an error naming `path`.
bool WriteInEngineFolder(const std::string& path, std::string* error,
                         const std::function<bool(const std::string& target, quibhost::Host& host)>& write);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_ENGINE_FOLDER_H
