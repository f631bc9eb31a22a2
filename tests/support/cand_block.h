// Writes a candidate block into an input context the way the user-interface
// controller lays it out (shell/ime_blocks.h): the candidate information
// with its one list, the list's twelve per-candidate arrays, its extension
// and a string area of UTF-16 texts that the arrays point to by offset
// from the list's start. The windows and tips that read the block in place
// are tested over it.
#ifndef QUIB_TESTS_SUPPORT_CAND_BLOCK_H
#define QUIB_TESTS_SUPPORT_CAND_BLOCK_H

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/imm.h"
#include "shell/ime_blocks.h"

namespace quibtest {

struct CandEntry {
  CandEntry(std::u16string t = {}, std::u16string c = {}, int sub = 0, int id = 0, int subId = 0, int count = 0)
      : text(std::move(t)), comment(std::move(c)), substitute(sub), yourei(id), youreiSub(subId), strokes(count) {}
  std::u16string text;
  std::u16string comment;  // none when empty
  int substitute = 0;
  int yourei = 0;     // usage-example id
  int youreiSub = 0;  // usage-example sub-id
  int strokes = 0;    // stroke count, 0 none
};

class CandBlock {
 public:
  CandBlock() {
    ext.dwShown = 1;
    ext.dwColumns = 1;
  }

  // Candidates named by their texts only.
  CandBlock& Texts(const std::vector<std::u16string>& texts) {
    for (const std::u16string& t : texts) entries.push_back(CandEntry(t));
    return *this;
  }
  CandBlock& Add(const CandEntry& entry) {
    entries.push_back(entry);
    return *this;
  }

  // The block as bytes; the list starts at kCandListOffset.
  std::vector<BYTE> Bytes() const {
    const DWORD n = static_cast<DWORD>(entries.size());
    const DWORD stringStart = kCandListFixedSize + 48 * n;
    std::vector<BYTE> strings;
    auto put = [&](const std::u16string& text) {
      const DWORD at = stringStart + static_cast<DWORD>(strings.size());
      const BYTE* p = reinterpret_cast<const BYTE*>(text.c_str());
      strings.insert(strings.end(), p, p + (text.size() + 1) * 2);
      return at;
    };
    auto putBytes = [&](const std::string& text) {
      const DWORD at = stringStart + static_cast<DWORD>(strings.size());
      strings.insert(strings.end(), text.begin(), text.end());
      strings.push_back(0);
      if (strings.size() % 2) strings.push_back(0);
      return at;
    };
    QuibCandListExt e = ext;
    e.dwReadingOffset = putBytes(reading);
    e.dwStringOffset = e.dwReadingOffset;
    e.dwTitleOffset = put(title);
    std::vector<DWORD> arrays(kCandArrayCount * n);
    for (DWORD i = 0; i < n; ++i) {
      const CandEntry& c = entries[i];
      const DWORD text = put(c.text);
      arrays[kCandDisplayText * n + i] = text;
      arrays[kCandWideText * n + i] = text;
      arrays[kCandSecondText * n + i] = put(c.comment);
      arrays[kCandBit23 * n + i] = c.comment.empty() ? 0 : 1;
      arrays[kCandBit24 * n + i] = c.substitute;
      arrays[kCandValue1 * n + i] = static_cast<DWORD>(static_cast<SHORT>(c.yourei));
      arrays[kCandValue2 * n + i] = static_cast<DWORD>(static_cast<SHORT>(c.youreiSub));
      arrays[kCandValue3 * n + i] = static_cast<DWORD>(static_cast<SHORT>(c.strokes));
    }
    const DWORD listSize = stringStart + static_cast<DWORD>(strings.size());
    std::vector<BYTE> block(kCandListOffset + listSize, 0);
    auto* info = reinterpret_cast<CANDIDATEINFO*>(block.data());
    info->dwSize = static_cast<DWORD>(block.size());
    info->dwCount = 1;
    info->dwOffset[0] = kCandListOffset;
    auto* list = reinterpret_cast<CANDIDATELIST*>(block.data() + kCandListOffset);
    list->dwSize = listSize;
    list->dwStyle = 1;
    list->dwCount = n;
    list->dwSelection = selection;
    list->dwPageStart = pageStart;
    list->dwPageSize = pageSize;
    if (n) std::memcpy(CandListArray(list, 0), arrays.data(), arrays.size() * sizeof(DWORD));
    *CandListExt(list) = e;
    std::memcpy(block.data() + kCandListOffset + stringStart, strings.data(), strings.size());
    return block;
  }

  // Replaces the context's candidate block.
  void WriteTo(HIMC context) const {
    const std::vector<BYTE> bytes = Bytes();
    LPINPUTCONTEXT input = ImmLockIMC(context);
    input->hCandInfo = ImmReSizeIMCC(input->hCandInfo, static_cast<DWORD>(bytes.size()));
    void* block = ImmLockIMCC(input->hCandInfo);
    std::memcpy(block, bytes.data(), bytes.size());
    ImmUnlockIMCC(input->hCandInfo);
    ImmUnlockIMC(context);
  }

  // The first list of a locked block.
  static CANDIDATELIST* ListOf(void* block) {
    return reinterpret_cast<CANDIDATELIST*>(static_cast<BYTE*>(block) + kCandListOffset);
  }

  std::vector<CandEntry> entries;
  DWORD selection = 0;
  DWORD pageStart = 0;
  DWORD pageSize = 9;
  std::string reading;     // the clause reading (reading code)
  std::u16string title;    // decoration text of candidate 0
  QuibCandListExt ext{};   // offsets are filled in by Bytes()
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_CAND_BLOCK_H
