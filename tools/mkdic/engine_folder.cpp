/*
 * Resolves the target's folder, points both configured folders of a temporary host at it, and
 * lends that host's tables to the engine for one callback.
 */
#include "tools/mkdic/engine_folder.h"

#include <filesystem>
#include <system_error>

extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace mkdic {

bool WriteInEngineFolder(const std::string& path, std::string* error,
                         const std::function<bool(const std::string& target, quibhost::Host& host)>& write) {
  std::error_code failed;
  std::filesystem::path target = std::filesystem::absolute(path, failed);
  // Skipped after a failure so that the first error survives; only the folder must exist, not the
  // file.
  std::filesystem::path folder =
      failed ? std::filesystem::path() : std::filesystem::canonical(target.parent_path(), failed);
  if (failed) {
    *error = "no folder for " + path + ": " + failed.message();
    return false;
  }
  quibhost::Host host;
  host.config().Set("ModulePath", "SystemdicDir", folder.string() + "/");
  host.config().Set("ModulePath", "UsersDir", folder.string() + "/");
  MV_SetCommonFuncTable(host.FuncTable());
  bool ok = write((folder / target.filename()).string(), host);
  // Cleared before `host` goes out of scope, or the engine would keep a dangling pointer.
  MV_SetCommonFuncTable(nullptr);
  return ok;
}

}  // namespace mkdic
