/*
 * Builds one kanjiinfo::Record per character from the parsed entries. BuildRecords first indexes
 * the entries by code, ranks them to get the ordering numbers, then walks the index again to fill
 * each record's radicals, texts and numbers. PutTexts writes Shift-JIS bytes and PutNames UTF-16
 * units, both cutting at whole items so that a field never ends inside a word. One iconv
 * descriptor serves the whole run.
 */
#include "tools/mkkanjiinfo/kanjiinfo_builder.h"

#include <iconv.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <tuple>

#include "common/text_units.h"
#include "tools/mkrefdic/edict_reader.h"

namespace mkkanjiinfo {

namespace {

using kanjiinfo::PutU16;

// Whole items joined by `separator` into a field of `bytes` bytes that
// keeps its terminating NUL; items without a Shift-JIS form are left out.
void PutTexts(iconv_t cd, const std::vector<std::string>& items, const char* separator,
              uint8_t* field, size_t bytes) {
  std::string text;
  for (const std::string& item : items) {
    std::string sjis;
    if (!mkrefdic::Recode(cd, item, &sjis)) continue;  // no Shift-JIS form
    const std::string next = text.empty() ? sjis : text + separator + sjis;
    // The first item that does not fit ends the list, even if a later one is shorter. With 8 bytes
    // and a one-space separator, "ab", "cd", "efg" give "ab cd": adding the third would need 9 of
    // the 7 usable bytes.
    if (next.size() > bytes - 1) break;
    text = next;
  }
  // No NUL is written here, so the field must already hold zeros.
  std::memcpy(field, text.data(), text.size());
}

// UTF-8 to UTF-16 units (the texts here are kana and ASCII).
std::u16string ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t code = c;
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    // The shift gives the payload mask of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
    // bytes. E3 81 B0 thus becomes 0x3070.
    if (extra > 0) code = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) code = code << 6 | (s[i + k] & 0x3F);
    i += extra + 1;
    quibtext::AppendUtf16(code, &out);
  }
  return out;
}

void PutNames(const std::vector<std::string>& names, uint8_t* field, size_t bytes) {
  // One unit is held back for the terminating zero, which, as in PutTexts, must already be in the
  // field.
  const size_t units = bytes / 2 - 1;
  std::u16string text;
  for (const std::string& name : names) {
    const std::u16string u = ToUtf16(name);
    const std::u16string next = text.empty() ? u : text + u' ' + u;
    if (next.size() > units) break;
    text = next;
  }
  for (size_t i = 0; i < text.size(); ++i) PutU16(field + 2 * i, text[i]);
}

uint16_t Clamp(int v) { return static_cast<uint16_t>(std::min(std::max(v, 0), 0xFFFF)); }

}  // namespace

bool BuildRecords(const std::vector<KanjidicEntry>& entries,
                  std::vector<kanjiinfo::Record>* records, std::string* error) {
  records->clear();
  std::map<uint32_t, const KanjidicEntry*> byCode;
  // emplace leaves an existing key alone, so the first entry of a character wins. The map holds
  // pointers into `entries`, which must not change while they are in use.
  for (const KanjidicEntry& e : entries) byCode.emplace(e.code, &e);

  // The ordering numbers: frequency rank, then strokes, then code.
  std::vector<const KanjidicEntry*> order;
  for (const auto& kv : byCode) order.push_back(kv.second);
  auto key = [](const KanjidicEntry* e) {
    // INT_MAX puts characters without a rank behind all ranked ones. The code comes last and is
    // unique in byCode, so no two keys are equal.
    return std::make_tuple(e->frequency > 0 ? e->frequency : INT_MAX, e->strokes, e->code);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const KanjidicEntry* a, const KanjidicEntry* b) { return key(a) < key(b); });
  std::map<uint32_t, int> sortNo;
  // Numbers start at 1: a character of rank 5, then unranked ones of 3 and 10 strokes, get 1, 2
  // and 3.
  for (size_t i = 0; i < order.size(); ++i) sortNo[order[i]->code] = static_cast<int>(i) + 1;

  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "no Shift-JIS converter";
    return false;
  }
  // Walking the map, not `order`, is what leaves the records in code order.
  for (const auto& kv : byCode) {
    const KanjidicEntry& e = *kv.second;
    kanjiinfo::Record r;
    r.code = e.code;
    r.radicals.push_back({Clamp(e.classicalRadical), kanjiinfo::kClassical});
    if (e.otherRadical > 0 && e.otherRadical != e.classicalRadical) {
      r.radicals.push_back({Clamp(e.otherRadical), kanjiinfo::kOther});
    }
    PutTexts(cd, e.on, " ", r.info + kanjiinfo::kOnText, kanjiinfo::kOnBytes);
    PutTexts(cd, e.kun, " ", r.info + kanjiinfo::kKunText, kanjiinfo::kKunBytes);
    PutTexts(cd, e.meanings, "; ", r.info + kanjiinfo::kMeaningText, kanjiinfo::kMeaningBytes);
    PutU16(r.info + kanjiinfo::kSortNo, Clamp(sortNo[e.code]));
    PutNames(e.names, r.info + kanjiinfo::kNameText, kanjiinfo::kNameBytes);
    PutU16(r.info + kanjiinfo::kStrokes, Clamp(e.strokes));
    PutU16(r.info + kanjiinfo::kRadical, Clamp(e.classicalRadical));
    PutU16(r.info + kanjiinfo::kGrade, Clamp(e.grade));
    PutU16(r.info + kanjiinfo::kFrequency, Clamp(e.frequency));
    records->push_back(std::move(r));
  }
  iconv_close(cd);
  return true;
}

}  // namespace mkkanjiinfo
