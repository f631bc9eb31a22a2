// Small helpers of the palette's tests: temporary folders, environment
// variables set for one test, and the log lines the palette writes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace cptest {

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/cptestXXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::string path_;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_, old_;
  bool had_;
};

// Every line the palette logs, in order (install with CmlogP_SetSink).
std::vector<std::string>& LogLines();
void RecordLog(int priority, const char* text);
// The same lines on standard error, for death tests.
void LogToStderr(int priority, const char* text);

}  // namespace cptest
