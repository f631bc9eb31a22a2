// A user dictionary as the engine reads it: any bytes as the file, opened
// for reading (headers, block index, tables), then the words of a few
// readings looked up and every word's notation and part of speech decoded.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "dic/dic_check.h"
#include "dic/dic_cont_edit.h"
#include "dic/tango_info_edit.h"
#include "tests/fuzz/user_dic_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quibfuzz::UserDicEnv env;
  if (!env.ok()) return 0;
  const std::string path = env.User("fuzz.dic");
  // A journal left by an earlier input would be replayed over this one.
  unlink((path + "-journal").c_str());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;

  auto file = env.File("fuzz.dic", DIC_ACCESS_READ);
  if (file->DicOpen(0) != 1) return 0;
  char title[kDicTitleBufferSize] = {};
  file->GetDicTitle(title);
  for (const char* reading : quibfuzz::kUserDicReadings) {
    const BYTE* key = reinterpret_cast<const BYTE*>(reading);
    int found = 0;
    if (file->GetCont(key, found, 1) != 1 || found != 1) continue;
    const CDicContEdit& cont = file->GetRecord().GetCont();
    for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
      const CTangoInfoEdit* word = cont.GetTango(i);
      if (word == nullptr || cont.IsDeleted(i)) continue;
      WCHAR notation[kMaxHyokiLen + 1] = {};
      DWORD variant = 0;
      const tagHYOKIMODE mode{};
      word->GetHyoki(key, notation, mode, nullptr, variant);
      if (word->GetHinsi() != nullptr) word->GetHinsi()->GetHinsiNo(0, 1);
    }
  }
  file->DicClose();
  return 0;
}
