// The record manager module's entry points, loaded by path, for tests; and
// small record/index dictionaries written through them.
#ifndef QUIB_TESTS_SUPPORT_RECORD_MANAGER_H
#define QUIB_TESTS_SUPPORT_RECORD_MANAGER_H

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "modules/api/recordmgr_api.h"
#include "reference/wickett_layout.h"

namespace quibtest {

// Gathers the module's functions as typed pointers and builds dictionaries through them. Bind must
// have returned true before the table goes to WriteRecordDic, which calls through the pointers
// directly. The writer lays out the records of both files in memory, tied together by their
// numbers, and then creates the data file and the index file with one helper.
struct RecordManager {
  RM_ErrorFn Error = nullptr;
  RM_CloseFn Close = nullptr;
  RM_StatFn Stat = nullptr;
  RM_Login2Fn Login2 = nullptr;
  RM_Logout2Fn Logout2 = nullptr;
  RM_Create2Fn Create2 = nullptr;
  RM_Open2Fn Open2 = nullptr;
  RM_Drop2Fn Drop2 = nullptr;
  RM_InsertFn Insert = nullptr;
  RM_UpdateFn Update = nullptr;
  RM_DeleteFn Delete = nullptr;
  RM_GetFn Get = nullptr;
  RM_StepFn Step = nullptr;
  RM_GetPositionFn GetPosition = nullptr;
  RM_GetDirectFn GetDirect = nullptr;

  // Binds the entry points of a loaded module; false when one is missing.
  bool Bind(void* module) {
    bool all = module != nullptr;
    // After the first missing name, all stays false: later pointers become null without a lookup,
    // while those bound earlier keep their values. A null module leaves every pointer null.
    const auto take = [&](auto& fn, const char* name) {
      fn = all ? reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(module, name)) : nullptr;
      all = all && fn != nullptr;
    };
    take(Error, "RM_Error");
    take(Close, "RM_Close");
    take(Stat, "RM_Stat");
    take(Login2, "RM_Login2");
    take(Logout2, "RM_Logout2");
    take(Create2, "RM_Create2");
    take(Open2, "RM_Open2");
    take(Drop2, "RM_Drop2");
    take(Insert, "RM_Insert");
    take(Update, "RM_Update");
    take(Delete, "RM_Delete");
    take(Get, "RM_Get");
    take(Step, "RM_Step");
    take(GetPosition, "RM_GetPosition");
    take(GetDirect, "RM_GetDirect");
    return all;
  }
};

// Converts UTF-8 to code page 932. room ends as the unused bytes, so a kana of three UTF-8 bytes
// gets a buffer of 10, leaves 8 and returns 2. Text that cannot be converted fails the test, yet
// what came before it is returned.
inline std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t left = utf8.size(), room = out.size();
  char* to = &out[0];
  EXPECT_NE(static_cast<size_t>(-1), iconv(cd, &in, &left, &to, &room)) << utf8;
  iconv_close(cd);
  out.resize(out.size() - room);
  return out;
}

// An entry of a test dictionary (Shift-JIS keywords and text).
struct DicEntry {
  std::string keyword;
  std::string keyword2;
  std::string text;
  int status = 0;
  std::string data = {};  // entry data after the fixed part
};

// Writes stem + "D.DIC" and stem + "I.IDX" of index type `type`: position 1
// the header entry, then the entries in the order given, numbered from 1;
// their texts are records 2 on. Both files take `word`.
inline void WriteRecordDic(const RecordManager& rm, const std::string& stem, int type,
                           const std::vector<DicEntry>& entries, const char* word = "Vadavoze") {
  const wickett::IndexLayout& layout = wickett::LayoutOf(type);
  // Stores v from offset at, low byte first: 258 becomes 2, 1, 0, 0.
  const auto put32 = [](std::string* r, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*r)[static_cast<size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // Each key is its position counted from 1, its length, and 1 for an integer or 0 for plain
  // bytes. A failed ASSERT leaves only this lambda, so the outer function still goes on to its
  // next step.
  const auto make = [&](const std::string& path, int fixed, const std::vector<std::vector<int>>& keys,
                        const std::vector<std::string>& records) {
    uint8_t file[recordmgr::kFileDescSize] = {static_cast<uint8_t>(fixed), 0, 0, 8,
                                              static_cast<uint8_t>(keys.size())};
    file[10] = recordmgr::kFileVaryingLength;
    std::vector<uint8_t> desc(keys.size() * recordmgr::kKeyDescSize, 0);
    for (size_t k = 0; k < keys.size(); ++k) {
      uint8_t* d = &desc[k * recordmgr::kKeyDescSize];
      d[0] = static_cast<uint8_t>(keys[k][0]);
      d[2] = static_cast<uint8_t>(keys[k][1]);
      d[4] = recordmgr::kKeyDuplicates;
      if (keys[k][2]) {
        // The typed flag belongs to the high byte of the flags begun in d[4], hence the shift.
        d[5] = recordmgr::kKeyTyped >> 8;
        d[10] = recordmgr::kTypeInteger;
      }
    }
    ASSERT_EQ(0, rm.Create2(path.c_str(), file, static_cast<int>(keys.size()), desc.data(), word,
                            recordmgr::kCreateReplace, 2));
    const short h = rm.Open2(path.c_str(), word, recordmgr::kModeBuild, 500, 2);
    ASSERT_GT(h, 0);
    for (const std::string& r : records) ASSERT_EQ(0, rm.Insert(h, r.data(), static_cast<int>(r.size()), 0));
    ASSERT_EQ(0, rm.Close(h));
  };
  std::vector<std::string> texts, index;
  std::string header(wickett::kHeaderRecord, '\0');
  put32(&header, 0, 1);
  header[4] = wickett::kHeaderCopy;
  header[wickett::kRecordHead + wickett::kHeaderIndexType] = static_cast<char>(type);
  texts.push_back(header);
  std::string head(static_cast<size_t>(layout.fixed), '\0');
  // The header entry points at text record 1 and keeps index number 0, which leaves 1 for the
  // first real entry.
  put32(&head, layout.originalNumber, 1);
  index.push_back(head);
  // With i = 2, the third entry gets index number 3 and original number 4, and its text record
  // carries 4 too, since the header took number 1.
  for (size_t i = 0; i < entries.size(); ++i) {
    const DicEntry& e = entries[i];
    std::string text(wickett::kRecordHead, '\0');
    put32(&text, 0, static_cast<uint32_t>(i + 2));
    text[4] = static_cast<char>(e.text.size() & 0xFF);
    text[5] = static_cast<char>(e.text.size() >> 8);
    texts.push_back(text + e.text);
    std::string entry(static_cast<size_t>(layout.fixed), '\0');
    // Overwrites in place, so the fixed part keeps its length and the rest of the field stays
    // zero. Keywords have to fit the 32 bytes their key covers.
    entry.replace(static_cast<size_t>(layout.keyword), e.keyword.size(), e.keyword);
    if (layout.keyword2 >= 0) entry.replace(static_cast<size_t>(layout.keyword2), e.keyword2.size(), e.keyword2);
    put32(&entry, layout.indexNumber, static_cast<uint32_t>(i + 1));
    put32(&entry, layout.originalNumber, static_cast<uint32_t>(i + 2));
    entry[static_cast<size_t>(layout.status)] = static_cast<char>(e.status);
    // The size is one byte, so data can hold at most 255 bytes.
    entry[static_cast<size_t>(layout.dataSize)] = static_cast<char>(e.data.size());
    index.push_back(entry + e.data);
  }
  make(stem + "D.DIC", wickett::kRecordHead, {{1, 4, 1}}, texts);
  // A nonzero type adds keys on the second keyword and the user number, which moves the index
  // number from third key to fifth. Layout offsets count from 0, hence each + 1.
  if (type) {
    make(stem + "I.IDX", layout.fixed,
         {{layout.keyword + 1, 32, 0}, {layout.originalNumber + 1, 4, 1}, {layout.keyword2 + 1, 32, 0},
          {layout.userNumber + 1, 4, 1}, {layout.indexNumber + 1, 4, 1}},
         index);
  } else {
    make(stem + "I.IDX", layout.fixed,
         {{layout.keyword + 1, 32, 0}, {layout.originalNumber + 1, 4, 1}, {layout.indexNumber + 1, 4, 1}},
         index);
  }
}

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_RECORD_MANAGER_H
