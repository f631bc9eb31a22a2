#include "tools/mkdic/kkc_model.h"

#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include <marisa.h>

namespace mkdic {
namespace {

constexpr size_t kUnigramRecordBytes = 6;
constexpr const char kPackage[] = " (the Debian package libkkc-data installs it)";

}  // namespace

double KkcLog10Prob(uint16_t stored) { return stored * (-8.0 / 65535.0); }

bool SplitKkcKey(std::string_view key, std::string* reading, std::string* notation) {
  size_t slash = key.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size()) return false;
  *reading = std::string(key.substr(0, slash));
  *notation = std::string(key.substr(slash + 1));
  return true;
}

bool ReadKkcUnigrams(const std::string& dir, const KkcUnitSink& sink, std::string* error) {
  const std::string indexPath = dir + "/data.1gram.index";
  const std::string dataPath = dir + "/data.1gram";
  marisa::Trie trie;
  try {
    trie.load(indexPath.c_str());
  } catch (const std::exception& e) {
    *error = "cannot read " + indexPath + kPackage + ": " + e.what();
    return false;
  }
  std::ifstream in(dataPath, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    *error = "cannot read " + dataPath + kPackage;
    return false;
  }
  if (data.size() % kUnigramRecordBytes != 0 ||
      data.size() / kUnigramRecordBytes < trie.num_keys()) {
    *error = dataPath + ": " + std::to_string(data.size()) + " bytes do not hold the " +
             std::to_string(trie.num_keys()) + " units of " + indexPath;
    return false;
  }
  marisa::Agent agent;
  agent.set_query("");
  KkcUnit unit;
  while (trie.predictive_search(agent)) {
    std::string_view key(agent.key().ptr(), agent.key().length());
    if (!SplitKkcKey(key, &unit.reading, &unit.notation)) continue;
    const unsigned char* record = &data[agent.key().id() * kUnigramRecordBytes];
    unit.log10Prob = KkcLog10Prob(static_cast<uint16_t>(record[0] | (record[1] << 8)));
    sink(unit);
  }
  return true;
}

}  // namespace mkdic
