#include "host/quibhost.h"

#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "host/host_config.h"
#include "host/host_file_manager.h"
#include "host/host_functable.h"
#include "host/host_registry.h"

namespace quibhost {

namespace {

// Which of the host's tables a set-up export receives.
enum class HostTable { kCommon, kRegistry };

struct SetupExport {
  const char* symbol;
  HostTable table;
};

// The libraries the host loads, in order, with the set-up exports each must
// have; every one takes a pointer to one of the host's tables and is called
// right after the load, before anything else in the library. An optional
// one is loaded only when its file is there: the prediction module, which
// the core reaches through its handle and which must stay loaded between
// the handle's calls.
struct LibraryWithSetup {
  const char* file;
  std::vector<SetupExport> setup;
  bool optional = false;
};

const std::vector<LibraryWithSetup>& Libraries() {
  static const std::vector<LibraryWithSetup> libraries = {
      {"quibx3core.so",
       {{"MV_SetCommonFuncTable", HostTable::kCommon}, {"SetWinRegFuncTbl", HostTable::kRegistry}}},
      {"quibx3de.so", {{"MV_SetCommonFuncTable", HostTable::kCommon}}},
      {"quibx3ae.so", {{"MV_SetCommonFuncTable", HostTable::kCommon}}, true},
  };
  return libraries;
}

const char kCoreFile[] = "quibx3core.so";
const char kDeFile[] = "quibx3de.so";

std::string DlError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}

}  // namespace

std::string DefaultConfigPath() {
  const char* env = getenv("QUIB_CONFIG");
  if (env && *env) return env;
  return QUIB_DEFAULT_CONFIG;
}

namespace {

// Binds every export of CoreExports by its name.
void BindCoreExports(void* module, CoreExports* core) {
  auto bind = [module](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(module, name));
  };
#define QUIBHOST_BIND(name) bind(core->name, #name)
  QUIBHOST_BIND(SizeOfFKEYASSIGNDATA);
  QUIBHOST_BIND(SizeOfVFKEYASSIGNDATA);
  QUIBHOST_BIND(OpenDesktop);
  QUIBHOST_BIND(CloseDesktop);
  QUIBHOST_BIND(GetHistory);
  QUIBHOST_BIND(GetGakuHistory);
  QUIBHOST_BIND(StoreHistory);
  QUIBHOST_BIND(StoreHistoryWithoutYomi);
  QUIBHOST_BIND(StoreGakuHistory);
  QUIBHOST_BIND(ResetGakuHistory);
  QUIBHOST_BIND(ClearHistory);
  QUIBHOST_BIND(SetHistorySaveMode);
  QUIBHOST_BIND(CreateSession);
  QUIBHOST_BIND(DestroySession);
  QUIBHOST_BIND(CommunicateSession);
  QUIBHOST_BIND(GetSessionStatus);
  QUIBHOST_BIND(ChangeSessionStatus);
  QUIBHOST_BIND(UpdateCorrectHistory);
  QUIBHOST_BIND(ClearCorrectHistory);
  QUIBHOST_BIND(GetBywayCandidate_DataNum);
  QUIBHOST_BIND(GetBywayCandidate_Cursor);
  QUIBHOST_BIND(SetBywayCandidate_CursorPos);
  QUIBHOST_BIND(GetBywayCandidate_StrAndType);
  QUIBHOST_BIND(GetBywayCandidate_CommentStr);
  QUIBHOST_BIND(IsInTypeBywayCandidate);
  QUIBHOST_BIND(GetYoureiTotalNum);
  QUIBHOST_BIND(GetYoureiTitle);
  QUIBHOST_BIND(GetYoureiLineNum);
  QUIBHOST_BIND(GetYoureiLine);
  QUIBHOST_BIND(GetDecodedFucKeyCustomData);
  QUIBHOST_BIND(GetDecodedRomajiCustomData);
#undef QUIBHOST_BIND
}

}  // namespace

void DefaultOpenParm(QUIBOPENPARM* parm) {
  std::memset(parm, 0xFF, sizeof *parm);
  parm->dwSharedMap = 0;
}

struct Host::Impl {
  Config config;
  std::string config_path;
  tagCOMMON_FUNCTBL table;
  HostFileManager file_manager;
  std::vector<LoadedLibrary> libraries;
  CoreExports core;

  void* TableFor(HostTable which) {
    if (which == HostTable::kRegistry) return RegistryTable();
    return &table;
  }

  void* Module(const char* file) const {
    for (const LoadedLibrary& lib : libraries) {
      if (lib.file == file) return lib.module;
    }
    return nullptr;
  }

  void Unload() {
    for (auto it = libraries.rbegin(); it != libraries.rend(); ++it) {
      // The prediction module stays loaded after the release: it must not
      // keep the table of a host that is gone (without one it finds
      // nothing).
      for (const std::string& setup : it->setup_calls) {
        if (!it->optional || setup != "MV_SetCommonFuncTable") continue;
        if (void* fn = dlsym(it->module, setup.c_str())) {
          reinterpret_cast<void (*)(tagCOMMON_FUNCTBL*)>(fn)(nullptr);
        }
      }
      dlclose(it->module);
    }
    libraries.clear();
    core = CoreExports();
  }

  bool Load(const LibraryWithSetup& library, const std::string& folder, std::string* error) {
    LoadedLibrary lib;
    lib.file = library.file;
    lib.optional = library.optional;
    lib.path = folder + library.file;
    dlerror();
    // Bound lazily: a one-shot run calls a few of the functions the two
    // libraries import, and binding them all as they load looked up some
    // 300 symbols more than it needs. Both are linked with every symbol resolved
    // (--no-undefined) against versioned libraries, which the load still
    // checks, so no import can be missing at a call; outside modules
    // (LoadModule) are still bound whole as they load.
    lib.module = dlopen(lib.path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!lib.module) {
      if (error) *error = "cannot load " + lib.path + ": " + DlError();
      return false;
    }
    for (const SetupExport& setup : library.setup) {
      dlerror();
      void* fn = dlsym(lib.module, setup.symbol);
      if (!fn) {
        if (error) {
          *error = lib.path + " has no export " + setup.symbol + ": " + DlError();
        }
        dlclose(lib.module);
        return false;
      }
      if (setup.table == HostTable::kRegistry) {
        reinterpret_cast<void (*)(tagWINREG_FUNCTBL*)>(fn)(RegistryTable());
      } else {
        reinterpret_cast<void (*)(tagCOMMON_FUNCTBL*)>(fn)(&table);
      }
      lib.setup_calls.push_back(setup.symbol);
    }
    libraries.push_back(lib);
    return true;
  }
};

Host::Host() : impl_(new Impl) {
  FillFuncTable(&impl_->table);
  RegisterConfig(&impl_->config);
}

Host::~Host() {
  impl_->Unload();
  UnregisterConfig(&impl_->config);
}

bool Host::LoadConfig(const std::string& path, std::string* error) {
  impl_->config = Config();
  impl_->config_path = path;
  return impl_->config.Load(path, error);
}

Config& Host::config() { return impl_->config; }
const std::string& Host::config_path() const { return impl_->config_path; }

tagCOMMON_FUNCTBL* Host::FuncTable() { return &impl_->table; }
tagWINREG_FUNCTBL* Host::RegTable() { return RegistryTable(); }
NSIO_MNG* Host::FileManager() { return &impl_->file_manager; }

bool Host::LoadLibraries(std::string* error) {
  if (!impl_->libraries.empty()) return true;
  const char* configured = impl_->config.Get("ModulePath", "ServerModules");
  std::string where =
      impl_->config_path.empty() ? std::string("the configuration") : impl_->config_path;
  if (!configured || !*configured) {
    if (error) *error = "no ModulePath/ServerModules folder in " + where;
    return false;
  }
  std::string folder = configured;
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) {
    if (error) {
      *error = "module folder " + folder + " (ModulePath/ServerModules in " + where +
               "): " + strerror(errno);
    }
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (error) {
      *error = "module folder " + folder + " (ModulePath/ServerModules in " + where +
               ") is not a folder";
    }
    return false;
  }
  if (folder.back() != '/') folder += '/';
  for (const LibraryWithSetup& library : Libraries()) {
    if (library.optional && stat((folder + library.file).c_str(), &st) != 0) continue;
    if (!impl_->Load(library, folder, error)) {
      impl_->Unload();
      return false;
    }
  }
  BindCoreExports(core_module(), &impl_->core);
  return true;
}

void* Host::core_module() const { return impl_->Module(kCoreFile); }
void* Host::de_module() const { return impl_->Module(kDeFile); }
const std::vector<LoadedLibrary>& Host::libraries() const { return impl_->libraries; }

void* Host::CoreSymbol(const char* name) const {
  void* module = core_module();
  return module && name ? dlsym(module, name) : nullptr;
}

void* Host::DeSymbol(const char* name) const {
  void* module = de_module();
  return module && name ? dlsym(module, name) : nullptr;
}

const CoreExports& Host::core() const { return impl_->core; }

void Host::FailWritesFrom(long n) { impl_->file_manager.FailWritesFrom(n); }
long Host::WriteCount() const { return impl_->file_manager.WriteCount(); }
FileFailure Host::LastFileFailure() const { return impl_->file_manager.LastFailure(); }
FileFailure Host::LastWriteFailure() const { return impl_->file_manager.LastWriteFailure(); }

}  // namespace quibhost
