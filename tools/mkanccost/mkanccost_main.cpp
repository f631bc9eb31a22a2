// mkanccost: writes the tables of the ancillary words' prices
// (ce/naka/ancillary_price.h) at build time from libkkc-data's model.
//
//   mkanccost [--model DIR] [--report FILE] OUT.cpp
//
// The report lists every unit with its prices, likeliest first after a
// word. The same model always gives the same bytes.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "tools/mkanccost/anc_model.h"
#include "tools/mkdic/text_file.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "mkanccost: %s\n", what.c_str());
  std::exit(1);
}

void WriteText(const std::string& path, const std::string& text) {
  std::string error;
  if (!mkdic::WriteFile(path, text, &error)) Fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = MKANCCOST_DEFAULT_MODEL, reportPath, outPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--model" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--report" && i + 1 < argc) {
      reportPath = argv[++i];
    } else if (outPath.empty()) {
      outPath = arg;
    } else {
      outPath.clear();
      break;
    }
  }
  if (outPath.empty()) {
    std::fprintf(stderr, "usage: mkanccost [--model DIR] [--report FILE] OUT.cpp\n");
    return 2;
  }
  mkanc::AncModel model;
  std::string error;
  if (!mkanc::BuildAncModel(dir, mkanc::AncOptions(), &model, &error)) Fail(error);
  if (!reportPath.empty()) {
    std::vector<const mkanc::AncUnit*> byFirst;
    for (const mkanc::AncUnit& u : model.units) byFirst.push_back(&u);
    std::stable_sort(byFirst.begin(), byFirst.end(),
                     [](const auto* a, const auto* b) { return a->first < b->first; });
    std::ostringstream r;
    r << "Ancillary prices from " << dir << " (tenths of a cost step)\n"
      << model.units.size() << " units, " << model.pairs.size() << " pairs\n\n"
      << "unit\tafter a word\topening\talone\tback-off\n";
    for (const auto* u : byFirst) {
      r << u->kana << '\t' << u->first << '\t' << u->start << '\t' << u->alone << '\t'
        << u->backOff << '\n';
    }
    WriteText(reportPath, r.str());
  }
  WriteText(outPath, mkanc::WriteAncSource(model));
  return 0;
}
