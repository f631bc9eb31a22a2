// mkgrammar: builds the analyser's grammar-table sets (inflection rows,
// ancillary-word rows, connection matrices) from their text source at
// build time, with every check a set must pass, and writes a review report.
//
//   mkgrammar [--report FILE] OUT.cpp SOURCE.txt...
//
// A set that fails a check gives no output (exit 1, OUT.cpp not written).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mkgrammar/grammar_cpp.h"
#include "tools/mkgrammar/grammar_report.h"
#include "tools/mkgrammar/grammar_set.h"
#include "tools/mkgrammar/grammar_source.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) return false;
  }
  return std::rename(part.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string reportPath;
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "--report") {
    reportPath = argv[i + 1];
    i += 2;
  }
  if (argc - i < 2) {
    std::fprintf(stderr, "usage: mkgrammar [--report FILE] OUT.cpp SOURCE.txt...\n");
    return 2;
  }
  const std::string outPath = argv[i];
  const std::vector<std::string> inputs(argv + i + 1, argv + argc);

  std::vector<mkgrammar::SetSource> sources;
  std::vector<mkgrammar::BuiltSet> sets;
  std::vector<std::string> errors, warnings;
  if (mkgrammar::ReadSources(inputs, &sources, &errors)) mkgrammar::BuildSets(sources, &sets, &errors, &warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "mkgrammar: warning: %s\n", w.c_str());
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "mkgrammar: %s\n", e.c_str());
    std::fprintf(stderr, "mkgrammar: %zu errors, no tables written\n", errors.size());
    return 1;
  }
  if (!reportPath.empty()) {
    const std::string report = mkgrammar::Report(sets, warnings);
    if (reportPath == "-") std::fputs(report.c_str(), stdout);
    else if (!WriteFile(reportPath, report)) {
      std::fprintf(stderr, "mkgrammar: %s: cannot be written\n", reportPath.c_str());
      return 1;
    }
  }
  if (!WriteFile(outPath, mkgrammar::EmitCpp(sets))) {
    std::fprintf(stderr, "mkgrammar: %s: cannot be written\n", outPath.c_str());
    return 1;
  }
  for (const mkgrammar::BuiltSet& s : sets)
    if (!s.source.abstract) std::printf("mkgrammar: %s\n", mkgrammar::SummaryLine(s).c_str());
  return 0;
}
