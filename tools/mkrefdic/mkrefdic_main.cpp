// mkrefdic --edict FILE --ja OUT --en OUT [--record FILE --record-stem STEM
//          --record-name NAME [--record-word WORD]]: writes the two reference
// dictionaries of the common edict entries and, with --record, the
// record/index dictionary of every entry of another file of edict's format
// (such as compdic, which has no header line).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/mkrefdic/record_dic_builder.h"
#include "tools/mkrefdic/refdic_builder.h"

namespace {

// Converts the dictionary to bytes in memory before it opens the output, so a dictionary that
// richdic::Write refuses leaves an existing file at that path untouched. The file is truncated
// only once there is something to put in it.
bool Save(const richdic::Dictionary& dic, const std::string& path) {
  std::vector<uint8_t> file;
  std::string error;
  if (!richdic::Write(dic, &file, &error)) {
    std::fprintf(stderr, "mkrefdic: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A stream that did not open ignores the write and stays in its failed state, so this one test
  // covers a failed open, a failed write and a failed flush.
  if (!out.flush()) {
    std::fprintf(stderr, "mkrefdic: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string edict, ja, en, record, stem, name, word;
  // Options are taken as flag and value pairs, hence the step of two. A repeated flag replaces the
  // earlier value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--edict")) edict = argv[i + 1];
    else if (!std::strcmp(argv[i], "--ja")) ja = argv[i + 1];
    else if (!std::strcmp(argv[i], "--en")) en = argv[i + 1];
    else if (!std::strcmp(argv[i], "--record")) record = argv[i + 1];
    else if (!std::strcmp(argv[i], "--record-stem")) stem = argv[i + 1];
    else if (!std::strcmp(argv[i], "--record-name")) name = argv[i + 1];
    else if (!std::strcmp(argv[i], "--record-word")) word = argv[i + 1];
  }
  // Comparing the results of empty() makes the record options all or nothing: a file without a
  // stem, or a stem without a file, ends in the usage text. The word is left out of the test
  // because it is optional.
  if (edict.empty() || ja.empty() || en.empty() || record.empty() != stem.empty() ||
      record.empty() != name.empty()) {
    std::fprintf(stderr,
                 "usage: mkrefdic --edict FILE --ja OUT --en OUT [--record FILE --record-stem STEM "
                 "--record-name NAME [--record-word WORD]]\n");
    return 2;
  }
  std::string header, error;
  std::vector<mkrefdic::EdictEntry> entries;
  if (!mkrefdic::ReadEdictFile(edict, &header, &entries, &error)) {
    std::fprintf(stderr, "mkrefdic: %s\n", error.c_str());
    return 1;
  }
  const std::string copyright = mkrefdic::EdictCopyright(header);
  // The English dictionary is built only after the Japanese one is on disk; if it then fails, the
  // Japanese file stays.
  if (!Save(mkrefdic::BuildJapanese(entries, copyright), ja) ||
      !Save(mkrefdic::BuildEnglish(entries, copyright), en)) {
    return 1;
  }
  if (record.empty()) return 0;
  std::vector<mkrefdic::EdictEntry> all;
  // These lines go straight to the parser, with none set aside as a header. A line that
  // ParseEdictLine rejects is dropped without a message, and the common flag is not looked at.
  const bool read = mkrefdic::ReadEucJpLines(
      record,
      [&](int, const std::string& line) {
        mkrefdic::EdictEntry entry;
        if (mkrefdic::ParseEdictLine(line, &entry)) all.push_back(std::move(entry));
      },
      &error);
  mkrefdic::RecordDicCounts counts;
  // When reading failed, the builder is not run, so the message printed is still the reader's.
  if (!read || !mkrefdic::BuildRecordDictionary(all, stem, name, word, &counts, &error)) {
    std::fprintf(stderr, "mkrefdic: %s\n", error.c_str());
    return 1;
  }
  std::printf("mkrefdic: %s: %d entries, %d left out (keyword over 32 bytes or not Shift-JIS)\n",
              name.c_str(), counts.written, counts.leftOut);
  return 0;
}
