/*
 * Reads a configuration of [section] and key = value lines into memory and answers lookups from
 * it, on one Config or on the process-wide active one. Load trims each line, expands ${NAME} in
 * the values and stores them through Set; Get hands out pointers into that store. Registered
 * configurations sit in one list under a mutex, and the ActiveConfigValue functions ask its last
 * entry. The list holds bare pointers, so a Config must be unregistered before it is destroyed.
 */
#include "host/host_config.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include "host/quibhost.h"

namespace quibhost {

namespace {

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home && *home) return home;
  // A service started without HOME still has a passwd entry.
  std::vector<char> buffer(16384);
  struct passwd pw;
  struct passwd* found = nullptr;
  // getpwuid_r returns 0 even when the user has no entry, so `found` is tested too. pw_dir points
  // into `buffer`; the returned string is a copy that outlives it.
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    return found->pw_dir;
  }
  return std::string();
}

// A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME takes the fallback
// too.
std::string EnvironmentValue(const std::string& name) {
  const char* value = getenv(name.c_str());
  if (value && *value) return value;
  if (name == "XDG_DATA_HOME") return HomeFolder() + "/.local/share";
  return std::string();
}

// The configurations of the live Hosts, newest last. Process-wide because
// the configuration entry of the function table has no context argument;
// guarded by g_config_mutex.
std::mutex g_config_mutex;
std::vector<const Config*>& LiveConfigs() {
  static std::vector<const Config*> configs;
  return configs;
}

}  // namespace

// `out` is written only on success. In "a${X}b", start is 1 and end is 4, so the name is the 4 - 1
// - 2 = 1 character "X" and the scan resumes at 5.
bool ExpandEnvironment(const std::string& value, std::string* out, std::string* error) {
  std::string result;
  size_t pos = 0;
  while (pos < value.size()) {
    size_t start = value.find("${", pos);
    if (start == std::string::npos) {
      result.append(value, pos, std::string::npos);
      break;
    }
    size_t end = value.find('}', start + 2);
    if (end == std::string::npos) {
      if (error) *error = "unterminated \"${\" in \"" + value + "\"";
      return false;
    }
    result.append(value, pos, start - pos);
    // The inserted text is not scanned again: a "${" inside a variable's value stays as it is.
    result += EnvironmentValue(value.substr(start + 2, end - start - 2));
    pos = end + 1;
  }
  *out = result;
  return true;
}

bool Config::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the configuration file " + path;
    return false;
  }
  // Values gather here and move to values_ only at the end, so a failed load leaves the old
  // configuration and the pointers Get gave out intact.
  Config loaded;
  std::string section;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string text = Trim(line);
    // Comments are recognised only at the start of a line; a '#' after a value is part of the
    // value.
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    std::string where = path + ":" + std::to_string(number) + ": ";
    if (text[0] == '[') {
      if (text.back() != ']' || text.size() < 3) {
        if (error) *error = where + "bad section line \"" + text + "\"";
        return false;
      }
      section = Trim(text.substr(1, text.size() - 2));
      continue;
    }
    // The first '=' splits the line, so a value may itself contain '='.
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
      if (error) *error = where + "expected \"key = value\", got \"" + text + "\"";
      return false;
    }
    if (section.empty()) {
      if (error) *error = where + "key outside a [section]";
      return false;
    }
    std::string value;
    std::string why;
    if (!ExpandEnvironment(Trim(text.substr(eq + 1)), &value, &why)) {
      if (error) *error = where + why;
      return false;
    }
    // A repeated key replaces the earlier value, and a section that appears twice is merged.
    loaded.Set(section, Trim(text.substr(0, eq)), value);
  }
  // getline stops both at the end of the file and on a read error; bad() tells the error apart, so
  // a half-read file is not accepted.
  if (in.bad()) {
    if (error) *error = "cannot read the configuration file " + path;
    return false;
  }
  values_ = std::move(loaded.values_);
  return true;
}

void Config::Set(const std::string& section, const std::string& key, const std::string& value) {
  // Each value is its own heap string, so adding other keys leaves pointers from Get valid;
  // setting the same key again frees the old string.
  values_[section][key] = std::make_unique<std::string>(value);
}

const char* Config::Get(const std::string& section, const std::string& key) const {
  auto s = values_.find(section);
  if (s == values_.end()) return nullptr;
  auto k = s->second.find(key);
  if (k == s->second.end()) return nullptr;
  return k->second->c_str();
}

void RegisterConfig(const Config* config) {
  std::lock_guard<std::mutex> lock(g_config_mutex);
  LiveConfigs().push_back(config);
}

void UnregisterConfig(const Config* config) {
  std::lock_guard<std::mutex> lock(g_config_mutex);
  auto& configs = LiveConfigs();
  // Removal is by address, so Hosts may go in any order; the last one left becomes active.
  configs.erase(std::remove(configs.begin(), configs.end(), config), configs.end());
}

const char* ActiveConfigValue(const char* section, const char* key) {
  if (!section || !key) return nullptr;
  std::lock_guard<std::mutex> lock(g_config_mutex);
  auto& configs = LiveConfigs();
  if (configs.empty()) return nullptr;
  return configs.back()->Get(section, key);
}

bool ActiveConfigValue(const char* section, const char* key, std::string* out) {
  if (!section || !key) return false;
  std::lock_guard<std::mutex> lock(g_config_mutex);
  auto& configs = LiveConfigs();
  if (configs.empty()) return false;
  // The copy is made under the lock, so UnregisterConfig cannot return while the value is being
  // read.
  const char* value = configs.back()->Get(section, key);
  if (!value) return false;
  *out = value;
  return true;
}

}  // namespace quibhost
