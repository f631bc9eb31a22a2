// The rollback journal of a user dictionary as the next opener reads it:
// any bytes as the journal beside a fixed dictionary file, then rolled
// back. The input's first byte chooses which checksums are set right first
// (so that changed bytes reach the checks behind them): bit 0 the saved
// ranges' (each range's, or in the previous layout the one over them all),
// bit 1 the file's first bytes', bit 2 the head's own (current layout).
// Whatever the journal holds, nothing is read or written out of bounds, and
// a journal set aside leaves the file as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    const bool current = memcmp(journal.data(), "QUIBJNL3", 8) == 0;
    const DWORD identityCrc = current ? 20 : 24;
    if ((data[0] & 2) != 0) {
      const DWORD length = Byte2Dword_BE(journal.data() + 8);
      const DWORD first = length < 1024 ? length : 1024;
      Dword2Byte_BE(Crc32(original.data(), first < original.size() ? first : original.size()),
                    journal.data() + identityCrc);
      Dword2Byte_BE(first, journal.data() + identityCrc + 4);
    }
    if (current && (data[0] & 4) != 0) Dword2Byte_BE(Crc32(journal.data(), 28), journal.data() + 28);
    if ((data[0] & 1) != 0 && current) {
      // Each range in turn, under the change's mark, while it fits.
      for (size_t at = Byte2Dword_BE(journal.data() + 12); at >= kJournalHeadSize && at + 12 <= journal.size();) {
        const DWORD length = Byte2Dword_BE(journal.data() + at + 4);
        if (length > journal.size() - at - 12) break;
        std::vector<uint8_t> covered(journal.data() + 16, journal.data() + 20);
        covered.insert(covered.end(), journal.data() + at, journal.data() + at + 8);
        covered.insert(covered.end(), journal.data() + at + 12, journal.data() + at + 12 + length);
        Dword2Byte_BE(Crc32(covered.data(), covered.size()), journal.data() + at + 8);
        at += 12 + length;
      }
    } else if ((data[0] & 1) != 0) {
      const DWORD used = Byte2Dword_BE(journal.data() + 16);
      if (used <= journal.size() - kJournalHeadSize) {
        Dword2Byte_BE(Crc32(journal.data() + kJournalHeadSize, used), journal.data() + 20);
      }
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
