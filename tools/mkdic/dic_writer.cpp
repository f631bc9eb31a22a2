#include "tools/mkdic/dic_writer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "common/dic_request.h"
#include "dic/block_info.h"
#include "dic/dic_check.h"
#include "dic/dic_code.h"
#include "dic/dic_cont_edit.h"
#include "dic/dic_file.h"
#include "dic/dic_header.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_nion.h"
#include "dic/dic_record.h"
#include "dic/dic_resource.h"
#include "dic/tango_info_edit.h"
#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

// Registration numbers run from 1 to 70; a compact code that maps to none
// of them would make a word that no lookup lets through.
constexpr int kLastRegNumber = 70;
// Bytes of one part-of-speech summary row (table 13) in every file the
// engine creates.
constexpr DWORD kSummaryWidth = 5;

std::string EngineError(const std::string& what) {
  return what + " (engine error " + std::to_string(dGetLastError()) + ")";
}

const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

// A reading for messages.
std::string Shown(const std::string& reading) { return ReadingCodeToDisplay(reading); }

// The stored compact form of the model's part-of-speech values: the flag
// byte, the code, then the sub-code, the level group, the attribute group
// and the connection byte when present (the other groups are never used by
// a system dictionary). The level group is 00 and the second byte: 0x80
// for a lowered word, ORed with the word's analysis marks. The attribute
// group is the word's attribute marks, then two zero bytes (its second
// byte would hide or lower the word).
int EncodePos(const PosData& pos, BYTE* out) {
  int n = 0;
  out[n++] = pos.Flags();
  out[n++] = static_cast<BYTE>(pos.code);
  if (pos.hasSubCode) out[n++] = pos.subCode;
  if (pos.HasLevelGroup()) {
    out[n++] = 0x00;
    out[n++] = static_cast<BYTE>((pos.levelDown ? 0x80 : 0) | pos.levelMarks);
  }
  if (pos.HasAttrGroup()) {
    out[n++] = pos.attrMarks;
    out[n++] = 0x00;
    out[n++] = 0x00;
  }
  if (pos.hasConnection) out[n++] = pos.connection;
  return n;
}

// What the planning pass learns from the model: the sizes of the tables
// that a store would otherwise grow one 1024-byte step at a time.
struct TablePlan {
  DWORD nionBytes = 0;
  size_t summaries = 0;
  DWORD contentBytes = 0;
  DWORD keyNodes = 0;  // nodes of one trie over every key
  const std::vector<uint8_t>* ruleBlock = nullptr;
  const std::vector<uint8_t>* exampleBlock = nullptr;
};

bool PlanTables(const DicModel& model, TablePlan* plan, std::string* error) {
  CDicCode codes;
  CDicResource resource;
  CDicNion nion;
  if (resource.GetCodeData() == nullptr || !codes.SetDicCode(resource.GetCodeData()) ||
      !nion.Init()) {
    *error = EngineError("cannot set up the reading-code and two-sound tables");
    return false;
  }
  std::set<std::vector<BYTE>> summaries;
  const std::string* previous = nullptr;
  for (const DicRecord& r : model.records) {
    // Keys in order: each adds a node per byte past the prefix it shares
    // with the key before it, and one for its end mark.
    size_t shared = 0;
    while (previous != nullptr && shared < previous->size() && shared < r.reading.size() &&
           (*previous)[shared] == r.reading[shared]) {
      ++shared;
    }
    plan->keyNodes += static_cast<DWORD>(r.reading.size() - shared + 1);
    previous = &r.reading;
    CDicRecord record(kDicVersionStandard);
    if (!MakeDicRecord(r, &record, error)) return false;
    BYTE summary[kSummaryWidth];
    if (!record.GetCont().GetHinSowa(summary)) {
      *error = "no part-of-speech summary for reading " + Shown(r.reading);
      return false;
    }
    summaries.insert(std::vector<BYTE>(summary, summary + kSummaryWidth));
    plan->contentBytes += record.GetContSize();
    if (r.reading.size() == 2) {
      if (!nion.Append(Bytes(r.reading), codes, 0, 0, 0)) {
        *error = EngineError("cannot enter a two-byte reading into the two-sound table");
        return false;
      }
    }
  }
  plan->nionBytes = nion.GetTableSize();
  plan->summaries = summaries.size();
  return true;
}

// The index entries a build is expected to need, and the end entry. A
// block is full when its tail or its node array is: the node array of a
// block's double array stops taking keys at seven eighths of its nodes, and
// in key order the blocks share few nodes, so the trie over all keys tells
// the blocks the node arrays need. An estimate: a short index grows while
// records are stored, as it would in any dictionary.
DWORD IndexEntries(const TablePlan& plan) {
  constexpr DWORD kNodesPerBlock = kDicBlockBcSizeDefault / 4 * 7 / 8;
  DWORD byTail = plan.contentBytes / kDicBlockTailSizeDefault + 1;
  DWORD byNodes = plan.keyNodes / kNodesPerBlock + 1;
  DWORD blocks = byTail > byNodes ? byTail : byNodes;
  return blocks + blocks / 16 + 2;
}

// A file the engine just made (one empty block behind tables of 1024
// bytes) gets table areas that hold what the model will put there, and the
// header words of the standard system dictionary. Nothing uses the file
// yet, so its areas are laid out anew in place: the header's own growth
// rule moves the later areas, the block index and the empty block follow
// the start of the block area, and the areas are cleared.
bool ReserveTables(CDicFile& file, const TablePlan& plan, std::string* error) {
  CDicHeader header;
  if (!header.Read(file, kDicHeaderOffset, kDicHeaderSize)) {
    *error = EngineError("cannot read the new dictionary's header");
    return false;
  }
  DWORD oldIndexOffset = header.GetTableOffset(DICTBL_BLOCK_INFO);
  DWORD oldIndexSize = header.GetTableSize(DICTBL_BLOCK_INFO);
  DWORD oldStart = header.GetTableOffset(DICTBL_BLOCK_AREA);
  CBlockInfo index(header.GetBlockKosu(), header.GetBlockNoTop(), oldStart);
  if (!index.Read(file, oldIndexOffset, oldIndexSize)) {
    *error = EngineError("cannot read the new dictionary's block index");
    return false;
  }
  DWORD oldEnd = index.GetEndAddress();
  // A new file holds one empty block of a few hundred bytes.
  constexpr DWORD kNewBlocksMax = 64 * 1024;
  if (oldEnd <= oldStart || oldEnd - oldStart > kNewBlocksMax) {
    *error = "the new dictionary's blocks are not those of a new file";
    return false;
  }

  // The example and rule blocks take the place of the two-sound table,
  // each in an area of whole 1024-byte steps, and it moves behind them
  // with every area after it.
  struct FrontBlock {
    int table;
    const std::vector<uint8_t>* bytes;
    DWORD at;
    DWORD room;
  };
  FrontBlock fronts[] = {{DICTBL_YOUREI, plan.exampleBlock, 0, 0},
                         {DICTBL_HYOKI_REP, plan.ruleBlock, 0, 0}};
  for (FrontBlock& f : fronts) {
    const DWORD size = f.bytes != nullptr ? static_cast<DWORD>(f.bytes->size()) : 0;
    if (size == 0) continue;
    f.at = header.GetTableOffset(DICTBL_NION);
    f.room = (size + kDicTableGrowStep - 1) / kDicTableGrowStep * kDicTableGrowStep;
    header.SetTableEntry(f.table, f.at, size);
    for (int n : {DICTBL_NION, DICTBL_HINOR, DICTBL_BLOCK_INFO, DICTBL_BLOCK_AREA})
      header.SetTableEntry(n, header.GetTableOffset(n) + f.room, header.GetTableSize(n));
  }
  DWORD rows = static_cast<DWORD>(plan.summaries) * header.GetFixedWord(DICHDR_HINOR_WIDTH);
  DWORD indexBytes = IndexEntries(plan) * kBlockInfoEntrySize;
  while (header.CheckTopBlockMove(plan.nionBytes, DICTBL_NION)) {
  }
  while (header.CheckTopBlockMove(rows, DICTBL_HINOR)) {
  }
  while (header.CheckTopBlockMove(indexBytes, DICTBL_BLOCK_INFO)) {
  }
  DWORD start = header.GetTableOffset(DICTBL_BLOCK_AREA);
  index.SetBlockStart(start);
  for (DWORD n = 0; n <= index.GetBlockKosu(); ++n) {
    tagBLOCKTBL entry;
    index.GetBlockInfo(n, &entry);
    index.SetBlockAddress(n, entry.dwAddress - oldStart + start);
  }
  header.SetFixedWord(DICHDR_SYSDIC_TYPE, 0);

  std::vector<BYTE> blocks(oldEnd - oldStart);
  DWORD first = header.GetTableOffset(DICTBL_NION);
  std::vector<BYTE> zeros(start - first, 0);
  if (!file.Seek(oldStart) || !file.Read(blocks.data(), static_cast<DWORD>(blocks.size())) ||
      !file.Seek(first) || !file.Write(zeros.data(), static_cast<DWORD>(zeros.size())) ||
      !index.Write(file, header.GetTableOffset(DICTBL_BLOCK_INFO),
                   header.GetTableSize(DICTBL_BLOCK_INFO)) ||
      !file.Seek(start) || !file.Write(blocks.data(), static_cast<DWORD>(blocks.size())) ||
      !header.WriteAll(file, kDicHeaderOffset, kDicHeaderSize)) {
    *error = EngineError("cannot lay the new dictionary's tables out");
    return false;
  }
  for (const FrontBlock& f : fronts) {
    if (f.at == 0) continue;
    // Stored as the engine stores its tables: rotated, turned back when
    // the block is served. The rest of its area is cleared like the other
    // areas.
    std::vector<BYTE> stored(f.bytes->begin(), f.bytes->end());
    CDicFile::MemoryLeft(stored.data(), static_cast<DWORD>(stored.size()));
    stored.resize(f.room, 0);
    if (!file.Seek(f.at) || !file.Write(stored.data(), static_cast<DWORD>(stored.size()))) {
      *error = EngineError(f.table == DICTBL_YOUREI ? "cannot write the usage examples"
                                                     : "cannot write the replacement rules");
      return false;
    }
  }
  return true;
}

// A file object for the dictionary at `path`, named and given its mode.
std::unique_ptr<CDicFile> NewFile(NSIO_MNG* mng, const std::string& path, DWORD mode) {
  auto file = std::make_unique<CDicFile>(mng, 0, kDicVersionStandard);
  if (!file->SetFileName(Bytes(path)) || !file->SetOpenMode(mode)) return nullptr;
  return file;
}

bool CreateEmpty(NSIO_MNG* mng, const WriterOptions& options, const TablePlan& plan,
                 const std::string& path, std::string* error) {
  std::unique_ptr<CDicFile> file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  std::u16string copyright = options.copyright, guidance = options.guidance;
  if (!file || !file->Create() ||
      !file->WriteNewFile(Bytes(options.title), copyright.c_str(), guidance.c_str()) ||
      !file->Close()) {
    *error = EngineError("cannot create " + path);
    return false;
  }
  // The file as made, opened for reading and writing (the creating handle
  // only writes).
  file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  if (!file || !file->Open()) {
    *error = EngineError("cannot open the new " + path);
    return false;
  }
  bool laidOut = ReserveTables(*file, plan, error);
  if (!file->Close() && laidOut) {
    *error = EngineError("cannot close " + path);
    return false;
  }
  if (!laidOut) return false;
  // A fresh object: the conversion opens the file and reads what is there.
  file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  if (!file || !file->ConvertDic(Bytes(options.title))) {
    *error = EngineError("cannot convert " + path + " to a version-15 dictionary");
    return false;
  }
  return true;
}

bool AppendRecords(NSIO_MNG* mng, const DicModel& model, const std::string& path,
                   WriterStats* stats, std::string* error) {
  std::unique_ptr<CDicFile> file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  if (!file || !file->DicOpen(0)) {
    *error = EngineError("cannot open " + path + " for writing");
    return false;
  }
  if (file->GetVersion() != kDicVersionStandard) {
    *error = path + " is not a version-15 dictionary after its conversion";
    return false;
  }
  for (const DicRecord& r : model.records) {
    CDicRecord record(kDicVersionStandard);
    if (!MakeDicRecord(r, &record, error)) return false;
    if (!file->AppendRecord(record)) {
      *error = EngineError("cannot store the record of reading " + Shown(r.reading));
      return false;
    }
    stats->words += r.words.size();
  }
  stats->records = model.records.size();
  // Every store placed its block in free space that the file on disk did
  // not use; the walk squeezes the space out that this left between blocks
  // and cuts the file after the last one.
  DWORD n = 0xFFFFFFFFu;
  for (int more = 1; more;) {
    DWORD next = 0;
    if (!file->GabCollect(n, &next, more)) {
      *error = EngineError("cannot collect the free space of " + path);
      return false;
    }
    n = next;
  }
  stats->unsafePlacements = file->GetUnsafePlacements();
  if (!file->DicClose()) {
    *error = EngineError("cannot close " + path);
    return false;
  }
  return true;
}

// The header of a finished build: no record was changed since it was
// made, which the update flag says.
bool MarkNotUpdated(NSIO_MNG* mng, const std::string& path, std::string* error) {
  std::unique_ptr<CDicFile> file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  CDicHeader header;
  if (!file || !file->Open() || !header.Read(*file, kDicHeaderOffset, kDicHeaderSize)) {
    *error = EngineError("cannot read the header of " + path);
    return false;
  }
  header.SetUpdateFlag(0);
  if (!header.WriteAll(*file, kDicHeaderOffset, kDicHeaderSize) || !file->Close()) {
    *error = EngineError("cannot write the header of " + path);
    return false;
  }
  return true;
}

bool TakeCounts(NSIO_MNG* mng, const std::string& path, WriterStats* stats, std::string* error) {
  std::unique_ptr<CDicFile> file = NewFile(mng, path, DIC_ACCESS_READ);
  if (!file || !file->DicOpen(0)) {
    *error = EngineError("the finished " + path + " does not open");
    return false;
  }
  if (file->GetVersion() != kDicVersionStandard || !file->IsStdSystemDic()) {
    *error = path + " does not open as the standard version-15 system dictionary";
    return false;
  }
  stats->blocks = static_cast<size_t>(file->GetBlockKosu());
  stats->hinOrRows = file->GetHinOrTbl().GetHinOrKosu();
  stats->nionEntries = file->GetNion().GetNionKosu();
  stats->nionBytes = file->GetNion().GetTableSize();
  stats->fileSize = file->GetLength();
  file->DicClose();
  return true;
}

}  // namespace

bool MakeDicWord(const std::string& reading, const DicWord& word, CTangoInfoEdit* out,
                 std::string* error) {
  BYTE stored[kHinsiDicMaxLen];
  int length = EncodePos(word.pos, stored);
  CDicHinsiCore pos;
  DWORD used = 0;
  if (!pos.SetHinsiDic(stored, static_cast<DWORD>(length), used) ||
      used != static_cast<DWORD>(length)) {
    *error = "the engine refuses the part of speech of a word of reading " + Shown(reading);
    return false;
  }
  // Every part of speech the data names must be one the tables know: a
  // code they lack answers a stand-in number and no part-of-speech bits,
  // and a lookup would never let such a word through.
  BYTE form[kHinsiAnlLen];
  int count = pos.GetHinsiCtr(0);
  bool known = count > 0 && pos.GetHinsiAnl(form, 0) &&
               (form[12] | form[13] | form[14] | form[15] | form[16]) != 0;
  for (int i = 0; known && i < count; ++i) {
    int n = pos.GetHinsiNo(static_cast<DWORD>(i), 0);
    known = n >= 1 && n <= kLastRegNumber;
  }
  if (!known) {
    *error = "code " + std::to_string(word.pos.code) + " of a word of reading " + Shown(reading) +
             " is no part of speech the engine knows (no registration number)";
    return false;
  }
  int number = pos.GetHinsiNo(0, 0);
  // The notation goes through the engine's registration path, which codes
  // a notation that is the reading in kana as a size code alone; the
  // registration number only stands in until the compact data replace it.
  std::vector<BYTE> key(reading.begin(), reading.end());
  key.push_back(0);
  std::u16string notation = word.notation;
  tagTANGO request = {key.data(), notation.data(), static_cast<DWORD>(number), TANGO_KIND_SYSTEM};
  if (!CheckWord(notation.c_str()) || !out->SetTangoInfo(&request)) {
    *error = EngineError("the engine refuses a notation of reading " + Shown(reading));
    return false;
  }
  // Copying the part of speech leaves the word's size as it was; setting
  // the kind takes it again.
  if (!out->GetHinsi()->Copy(&pos) || !out->SetTangoKind(TANGO_KIND_SYSTEM, 0)) {
    *error = EngineError("cannot give a word of reading " + Shown(reading) + " its part of speech");
    return false;
  }
  BYTE back[kHinsiDicMaxLen];
  if (out->GetHinsi()->GetLen() != length || !out->GetHinsi()->GetHinsiDic(back, kHinsiDicMaxLen) ||
      memcmp(back, stored, static_cast<size_t>(length)) != 0) {
    *error =
        "the part of speech of a word of reading " + Shown(reading) + " does not survive storing";
    return false;
  }
  for (const DicComment& comment : word.comments) {
    tagCMNTPAC record{};
    record.wKind = comment.kind;
    const size_t units = std::min(comment.text.size(), kCmntTextUnits - 1);
    std::copy_n(comment.text.begin(), units, record.wzCmnt);
    const size_t lines = std::min<size_t>(comment.lines.size(), kCmntRelatedCount);
    for (size_t i = 0; i < lines; ++i) {
      const size_t n = std::min(comment.lines[i].size(), kCmntTextUnits - 1);
      std::copy_n(comment.lines[i].begin(), n, record.awzRelated[i]);
    }
    record.wRelatedCount = static_cast<WORD>(lines);
    if (!out->SetSysCmntInfo(&record)) {
      *error = EngineError("cannot give a word of reading " + Shown(reading) + " its comments");
      return false;
    }
  }
  const std::vector<BYTE> field = FieldData(word);
  if (!field.empty() && !out->SetBunyaData(field.data(), static_cast<DWORD>(field.size()))) {
    *error = EngineError("cannot give a word of reading " + Shown(reading) + " its field data");
    return false;
  }
  if (!word.imi.empty()) {
    std::vector<BYTE> data;
    for (uint16_t code : word.imi) {
      data.push_back(static_cast<BYTE>(code >> 8));
      data.push_back(static_cast<BYTE>(code));
    }
    if (!out->SetImiData(data.data(), static_cast<DWORD>(data.size()))) {
      *error = EngineError("cannot give a word of reading " + Shown(reading) +
                           " its semantic codes");
      return false;
    }
  }
  if (!word.cat.empty()) {
    // The stored part goes in as the system part a maker's merge gives a
    // word that has none yet.
    std::vector<BYTE> data(word.cat.begin(), word.cat.end());
    tagCATGET packet = {data.data(), static_cast<DWORD>(data.size()),
                        static_cast<DWORD>(data.size()), 0};
    if (!out->MergeCat(&packet, 0, 0, 1, 0) || out->GetCatInfo().GetSysLen() != data.size()) {
      *error = EngineError("cannot give a word of reading " + Shown(reading) +
                           " its co-occurrence data");
      return false;
    }
  }
  return true;
}

void CostFieldData(uint8_t cost, BYTE* out) {
  // Header byte 0 holds no context group and goes on to byte 1; byte 1
  // says a cost byte is present and no context groups, so the cost byte
  // follows the header at once.
  out[0] = 0x80;
  out[1] = 0x02;
  out[2] = cost;
}

std::vector<BYTE> FieldData(const DicWord& word) {
  // The する cost byte goes only with a cost byte, after it (header byte 1
  // 0x04): a reader that knows only the cost byte finds it where it was.
  const bool suru = word.costByte != 0 && word.suruCostByte != 0;
  if (word.contextGroups == 0 || word.context.empty()) {
    if (word.costByte == 0) return {};
    std::vector<BYTE> field(kCostFieldSize);
    CostFieldData(word.costByte, field.data());
    if (suru) {
      field[1] |= 0x04;
      field.push_back(word.suruCostByte);
    }
    return field;
  }
  // Byte 0 holds the groups and goes on to byte 1, which says context
  // groups are present, and a cost byte after them when there is one.
  std::vector<BYTE> field = {
      static_cast<BYTE>(0x80 | (word.contextGroups & 0x7F)),
      static_cast<BYTE>(0x01 | (word.costByte != 0 ? 0x02 : 0x00) | (suru ? 0x04 : 0x00))};
  field.insert(field.end(), word.context.begin(), word.context.end());
  if (word.costByte != 0) field.push_back(word.costByte);
  if (suru) field.push_back(word.suruCostByte);
  return field;
}

bool MakeDicRecord(const DicRecord& record, CDicRecord* out, std::string* error) {
  if (!CheckKey(Bytes(record.reading)) || !out->SetKey(Bytes(record.reading))) {
    *error = EngineError("the engine refuses the reading " + Shown(record.reading));
    return false;
  }
  if (record.words.empty() || record.words.size() > kContTangoMax) {
    *error = "reading " + Shown(record.reading) + " has " + std::to_string(record.words.size()) +
             " words; a record holds 1 to " + std::to_string(kContTangoMax);
    return false;
  }
  for (const DicWord& w : record.words) {
    CTangoInfoEdit word(kDicVersionStandard);
    if (!MakeDicWord(record.reading, w, &word, error)) return false;
    if (!out->SetTangoInfo(word)) {
      *error = EngineError("cannot add a word to the record of reading " + Shown(record.reading));
      return false;
    }
  }
  return true;
}

bool PublishDictionary(const std::string& temporary, const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code failed;
  fs::permissions(temporary,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace, failed);
  if (failed) {
    *error = "cannot make " + temporary + " readable: " + failed.message();
    return false;
  }
  fs::rename(temporary, path, failed);
  if (failed) {
    *error = "cannot rename " + temporary + " to " + path + ": " + failed.message();
    return false;
  }
  return true;
}

bool WriteSystemDic(const DicModel& model, const WriterOptions& options, NSIO_MNG* mng,
                    WriterStats* stats, std::string* error) {
  auto begin = std::chrono::steady_clock::now();
  *stats = WriterStats();
  if (model.records.empty()) {
    *error = "the dictionary model holds no records";
    return false;
  }
  TablePlan plan;
  if (!PlanTables(model, &plan, error)) return false;
  plan.ruleBlock = &options.ruleBlock;
  plan.exampleBlock = &options.exampleBlock;

  std::string temporary = options.path + ".part";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  bool ok = CreateEmpty(mng, options, plan, temporary, error) &&
            AppendRecords(mng, model, temporary, stats, error) &&
            MarkNotUpdated(mng, temporary, error) && TakeCounts(mng, temporary, stats, error);
  ok = ok && PublishDictionary(temporary, options.path, error);
  if (!ok) std::filesystem::remove(temporary, ignored);
  stats->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return ok;
}

}  // namespace mkdic
