// The rollback journal of a user dictionary as the next opener reads it:
// any bytes as the journal beside a fixed dictionary file, then rolled
// back. The input's first byte chooses which checksums of the head are set
// right first (so that changed bytes reach the checks behind them): bit 0
// the saved ranges', bit 1 the file's first bytes'. Whatever the journal
// holds, nothing is read or written out of bounds, and a journal set aside
// leaves the file as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/user_dic_journal.h"
#include "tests/fuzz/user_dic_env.h"

namespace {

uint32_t Crc32(const uint8_t* bytes, size_t n) {
  uint32_t crc = ~0u;
  for (size_t i = 0; i < n; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The dictionary the journal is found beside: 4 KB of a pattern.
std::vector<uint8_t> DictionaryBytes() {
  std::vector<uint8_t> bytes(4096);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

std::vector<uint8_t> Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quibfuzz::UserDicEnv env;
  if (!env.ok() || size == 0) return 0;
  const std::string path = env.User("fuzz.dic");
  const std::string journalPath = path + "-journal";
  const std::vector<uint8_t> original = DictionaryBytes();
  std::vector<uint8_t> journal(data + 1, data + size);
  if (journal.size() >= kJournalHeadSize) {
    const DWORD used = Byte2Dword_BE(journal.data() + 16);
    if ((data[0] & 1) != 0 && used <= journal.size() - kJournalHeadSize) {
      Dword2Byte_BE(Crc32(journal.data() + kJournalHeadSize, used), journal.data() + 20);
    }
    if ((data[0] & 2) != 0) {
      const DWORD length = Byte2Dword_BE(journal.data() + 8);
      const DWORD first = length < 1024 ? length : 1024;
      Dword2Byte_BE(Crc32(original.data(), first < original.size() ? first : original.size()), journal.data() + 24);
      Dword2Byte_BE(first, journal.data() + 28);
    }
  }
  unlink((journalPath + ".stale").c_str());
  if (!Save(path, original) || !Save(journalPath, journal)) return 0;

  CQuibFile dic(env.mng(), 0, kDicVersionStandard);
  if (dic.Open(reinterpret_cast<const BYTE*>(path.c_str()), DIC_ACCESS_READWRITE) != 1) return 0;
  CUserDicJournal rollback(env.mng(), 0);
  rollback.SetDicName(reinterpret_cast<const BYTE*>(path.c_str()));
  const int done = rollback.Rollback(dic);
  dic.Close();
  // A journal set aside is kept whole, and the file as it was.
  if (done == 1 && access(journalPath.c_str(), F_OK) != 0) {
    if (Load(path) != original || Load(journalPath + ".stale") != journal) abort();
  }
  return 0;
}
