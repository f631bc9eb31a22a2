// Writes a small sound file for the fuzz targets whose input has a header
// and a checksum random bytes would seldom pass: a kanji-information table,
// a reference dictionary and a user dictionary with a few words. Usage:
// make_seeds CORPUS_FOLDER (the folder that holds one folder per target).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dic/dic_check.h"
#include "dic/user_dic_journal.h"
#include "modules/kanjiinfo/kanjiinfo_format.h"
#include "modules/richdic/richdic_format.h"
#include "tests/fuzz/user_dic_env.h"

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A new user dictionary holding a word of each reading the target looks
// up, read back whole.
bool UserDictionary(std::vector<uint8_t>* bytes) {
  quibfuzz::UserDicEnv env;
  if (!env.ok()) return false;
  {
    auto file = env.File("seed.dic", DIC_ACCESS_READWRITE);
    if (file->Create() != 1 || file->WriteNewFile(nullptr, nullptr, nullptr) != 1) return false;
    file->Close();
  }
  auto file = env.File("seed.dic", DIC_ACCESS_READWRITE);
  if (file->DicOpen(0) != 1) return false;
  const char16_t* notations[] = {u"犬", u"猫", u"学生", u"新聞", u"亜"};
  DWORD hinsi = 1;
  for (const char* reading : quibfuzz::kUserDicReadings) {
    std::u16string notation = notations[hinsi - 1];
    tagTANGO word = {reinterpret_cast<BYTE*>(const_cast<char*>(reading)), &notation[0], hinsi++,
                     TANGO_KIND_USER};
    if (file->AppendWord(&word, tagHYOKIMODE{}, nullptr, 0, 0, 0) != 1) return false;
  }
  if (file->DicClose() != 1) return false;
  FILE* f = std::fopen(env.User("seed.dic").c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes->insert(bytes->end(), buffer, buffer + n);
  std::fclose(f);
  return !bytes->empty();
}

// The journal of a change cut off after two writes, beside the 4 KB
// pattern the journal target keeps its dictionary as, after the target's
// first byte (its checksums kept as written).
bool Journal(std::vector<uint8_t>* bytes) {
  quibfuzz::UserDicEnv env;
  if (!env.ok()) return false;
  const std::string path = env.User("seed.dic");
  std::vector<uint8_t> pattern(4096);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 1);
  if (!Save(path, pattern)) return false;
  {
    CQuibFile dic(env.mng(), 0, kDicVersionStandard);
    if (dic.Open(reinterpret_cast<const BYTE*>(path.c_str()), DIC_ACCESS_READWRITE) != 1) return false;
    CUserDicJournal journal(env.mng(), 0);
    const BYTE changed[300] = {};
    if (!journal.SetDicName(reinterpret_cast<const BYTE*>(path.c_str())) || !journal.Begin(dic) ||
        !journal.Keep(dic, 100, 300) || !dic.Seek(100) || !dic.Write(changed, sizeof changed) ||
        !journal.Keep(dic, 4000, 300)) {
      return false;
    }
  }
  FILE* f = std::fopen((path + "-journal").c_str(), "rb");
  if (f == nullptr) return false;
  bytes->assign(1, 0);
  uint8_t buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes->insert(bytes->end(), buffer, buffer + n);
  std::fclose(f);
  return bytes->size() > kJournalHeadSize;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds CORPUS_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::string error;
  std::vector<kanjiinfo::Record> records(3);
  const uint32_t codes[] = {0x4E00, 0x6A4B, 0x20B9F};
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].code = codes[i];
    records[i].radicals = {{static_cast<uint16_t>(1 + i), kanjiinfo::kClassical}, {75, kanjiinfo::kOther}};
    records[i].info[kanjiinfo::kSortNo] = static_cast<uint8_t>(i + 1);
  }
  std::vector<uint8_t> table;
  richdic::Dictionary dic;
  dic.title = u"seed";
  dic.copyright = u"none";
  dic.searchTarget = 3;
  dic.tags = {{u"BASE", u"<BASE color=\"black\">"}, {u"I1", u"<I1 indent=\"2\">"}};
  dic.entries = {{u"いぬ", u"犬 <EXT01>dog</EXT01>"}, {u"ねこ", u"猫"}, {u"ねこ", u"cat"}};
  std::vector<uint8_t> reference, user;
  if (!kanjiinfo::Write(records, &table, &error) || !richdic::Write(dic, &reference, &error) ||
      !Save(folder + "/kanjiinfo_table_fuzz/seed", table) ||
      !Save(folder + "/richdic_view_fuzz/seed", reference)) {
    std::fprintf(stderr, "make_seeds: %s\n", error.empty() ? "cannot write a seed" : error.c_str());
    return 1;
  }
  std::vector<uint8_t> journal;
  if (!UserDictionary(&user) || !Save(folder + "/user_dic_fuzz/seed", user) || !Journal(&journal) ||
      !Save(folder + "/user_dic_journal_fuzz/seed", journal)) {
    std::fprintf(stderr, "make_seeds: %s\n", error.empty() ? "cannot write a seed" : error.c_str());
    return 1;
  }
  return 0;
}
