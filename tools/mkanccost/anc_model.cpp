#include "tools/mkanccost/anc_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <unordered_map>

#include <marisa.h>

#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkanc {
namespace {

constexpr size_t kUnigramBytes = 6;
constexpr size_t kBigramBytes = 12;

bool IsHiragana(char16_t c) { return c >= u'ぁ' && c <= u'ゔ'; }

// A unit of a word the clause starts with: its notation holds kanji or
// katakana.
bool IsWordNotation(const std::u16string& s) {
  for (char16_t c : s) {
    if ((c >= 0x4E00 && c <= 0x9FFF) || c == u'々' || (c >= u'ァ' && c <= u'ヺ')) return true;
  }
  return false;
}

int Tenths(double log10Prob) { return static_cast<int>(std::lround(-10 * kStepsPerDecade * log10Prob)); }

}  // namespace

bool BuildAncModel(const std::string& dir, const AncOptions& options, AncModel* model,
                   std::string* error) {
  marisa::Trie trie;
  std::vector<unsigned char> uni, bi;
  if (!mkdic::LoadKkcTrie(dir + "/data.1gram.index", &trie, error) ||
      !mkdic::ReadKkcFile(dir + "/data.1gram", &uni, error) ||
      !mkdic::ReadKkcFile(dir + "/data.2gram", &bi, error))
    return false;
  const size_t count = trie.num_keys();
  if (uni.size() < count * kUnigramBytes || bi.size() % kBigramBytes != 0) {
    *error = dir + ": the unigram or bigram file does not fit the index";
    return false;
  }
  auto logP = [&](uint32_t u) { return mkdic::KkcLog10Prob(mkdic::KkcU16(&uni[u * kUnigramBytes])); };
  auto logBo = [&](uint32_t u) { return mkdic::KkcLog10Prob(mkdic::KkcU16(&uni[u * kUnigramBytes + 2])); };

  // The units: words (kanji or katakana in the notation) and ancillary
  // candidates (kana notation equal to the reading, short, not too rare).
  std::vector<char> isWord(count, 0);
  std::unordered_map<uint32_t, size_t> ancOf;  // unit number -> index (unsorted)
  std::vector<uint32_t> ancUnits;
  std::vector<std::string> codes, kanas;
  marisa::Agent agent;
  agent.set_query("");
  std::string reading, notation;
  while (trie.predictive_search(agent)) {
    const std::string key(agent.key().ptr(), agent.key().length());
    const uint32_t id = static_cast<uint32_t>(agent.key().id());
    if (!mkdic::SplitKkcKey(key, &reading, &notation)) continue;
    std::u16string n16;
    if (!mkdic::Utf8ToUtf16(notation, &n16)) continue;
    if (IsWordNotation(n16)) {
      isWord[id] = 1;
      continue;
    }
    if (reading != notation || n16.empty() || n16.size() > options.maxKana) continue;
    if (!std::all_of(n16.begin(), n16.end(), IsHiragana)) continue;
    if (logP(id) < options.minLog10Prob) continue;
    const std::string code = mkdic::ReadingCodeOf(reading);
    if (code.empty()) continue;
    ancOf[id] = ancUnits.size();
    ancUnits.push_back(id);
    codes.push_back(code);
    kanas.push_back(reading);
  }

  // The sentence start, whose pairs give each unit's price opening one.
  agent.set_query("<s>");
  const bool hasStart = trie.lookup(agent);
  const uint32_t sentenceStart = hasStart ? static_cast<uint32_t>(agent.key().id()) : 0;
  std::vector<double> startLog(ancUnits.size(), 1);  // 1: no pair

  // P(unit | word) = sum over words w of P(w) P(unit | w) / sum P(w), the
  // pairs the model lacks backed off: P(unit | w) = bo(w) P(unit).
  double z = 0, boMass = 0;
  for (uint32_t u = 0; u < count; ++u) {
    if (!isWord[u]) continue;
    const double p = std::pow(10.0, logP(u));
    z += p;
    boMass += p * std::pow(10.0, logBo(u));
  }
  if (!(z > 0)) {
    *error = dir + ": the model has no word units";
    return false;
  }
  std::vector<double> seen(ancUnits.size(), 0), seenBo(ancUnits.size(), 0);
  std::map<std::pair<size_t, size_t>, double> pairLog;
  for (size_t r = 0; r + kBigramBytes <= bi.size(); r += kBigramBytes) {
    const uint32_t w = mkdic::KkcU32(&bi[r]), prev = mkdic::KkcU32(&bi[r + 4]);
    if (w >= count || prev >= count) continue;
    auto it = ancOf.find(w);
    if (it == ancOf.end()) continue;
    const double lp = mkdic::KkcLog10Prob(mkdic::KkcU16(&bi[r + 8]));
    if (hasStart && prev == sentenceStart) startLog[it->second] = lp;
    if (isWord[prev]) {
      const double p = std::pow(10.0, logP(prev));
      seen[it->second] += p * std::pow(10.0, lp);
      seenBo[it->second] += p * std::pow(10.0, logBo(prev));
      continue;
    }
    auto before = ancOf.find(prev);
    if (before != ancOf.end()) pairLog[{before->second, it->second}] = lp;
  }

  // Sort the units by code; equal codes keep the likelier unit only.
  std::vector<size_t> order(ancUnits.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<AncUnit> made(ancUnits.size());
  for (size_t i = 0; i < ancUnits.size(); ++i) {
    const double pAlone = std::pow(10.0, logP(ancUnits[i]));
    const double pFirst = (seen[i] + pAlone * std::max(0.0, boMass - seenBo[i])) / z;
    made[i].code = codes[i];
    made[i].kana = kanas[i];
    made[i].first = Tenths(std::log10(std::max(pFirst, 1e-12)));
    made[i].alone = Tenths(logP(ancUnits[i]));
    made[i].start = startLog[i] <= 0 ? Tenths(startLog[i])
                    : hasStart      ? Tenths(logBo(sentenceStart) + logP(ancUnits[i]))
                                    : made[i].alone;
    made[i].backOff = Tenths(logBo(ancUnits[i]));
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (made[a].code != made[b].code) return made[a].code < made[b].code;
    return made[a].alone < made[b].alone;
  });
  std::vector<long> index(ancUnits.size(), -1);
  model->units.clear();
  for (size_t i : order) {
    if (!model->units.empty() && model->units.back().code == made[i].code) continue;
    index[i] = static_cast<long>(model->units.size());
    model->units.push_back(made[i]);
  }
  model->pairs.clear();
  for (const auto& [key, lp] : pairLog) {
    const long b = index[key.first], u = index[key.second];
    if (b < 0 || u < 0) continue;
    const int price = Tenths(lp);
    const int backedOff = model->units[b].backOff + model->units[u].alone;
    if (std::abs(price - backedOff) < options.minPairGain) continue;
    model->pairs.push_back({static_cast<uint16_t>(b), static_cast<uint16_t>(u), price});
  }
  std::sort(model->pairs.begin(), model->pairs.end(), [](const AncPair& a, const AncPair& b) {
    return a.before != b.before ? a.before < b.before : a.unit < b.unit;
  });
  return true;
}

std::string WriteAncSource(const AncModel& model) {
  std::ostringstream out;
  out << "// Generated by mkanccost from libkkc-data's language model; do not edit.\n"
      << "#include \"ce/naka/ancillary_price.h\"\n\n"
      << "namespace ancprice {\n\n"
      << "const char kUnitCodes[] =\n";
  size_t codeAt = 0;
  for (const AncUnit& u : model.units) {
    out << "    \"";
    for (unsigned char c : u.code) {
      static const char* hex = "0123456789ABCDEF";
      out << "\\x" << hex[c >> 4] << hex[c & 15];
    }
    out << "\"  // " << u.kana << "\n";
  }
  out << "    \"\";\n\n"
      << "const Unit kUnits[] = {\n";
  for (const AncUnit& u : model.units) {
    out << "    {" << codeAt << ", " << u.code.size() << ", " << u.first << ", " << u.start << ", "
        << u.alone << ", " << u.backOff << "},  // " << u.kana << "\n";
    codeAt += u.code.size();
  }
  out << "};\nconst size_t kUnitCount = " << model.units.size() << ";\n\n"
      << "const Pair kPairs[] = {\n";
  for (const AncPair& p : model.pairs) {
    out << "    {" << p.before << ", " << p.unit << ", " << p.price << "},\n";
  }
  if (model.pairs.empty()) out << "    {0, 0, 0},\n";
  out << "};\nconst size_t kPairCount = " << model.pairs.size() << ";\n\n}  // namespace ancprice\n";
  return out.str();
}

}  // namespace mkanc
