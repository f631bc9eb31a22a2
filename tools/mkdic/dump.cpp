/*
 * Turns the dictionary model into tab-separated text, one row per word, and writes it to a file.
 * FormatDump builds the whole text in memory in the model's own record and word order, with Hex
 * filling the byte columns. WriteDump then sends that text out in one go and reports a failure
 * through its message.
 */
#include "tools/mkdic/dump.h"

#include <cstdio>
#include <fstream>

#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

std::string Hex(bool present, uint8_t v) {
  // An absent byte gives "-", which keeps it apart from a present zero, shown as 0x00.
  if (!present) return "-";
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v);
  return buf;
}

}  // namespace

std::string FormatDump(const DicModel& model) {
  std::string out =
      "#reading\trank\tnotation\tcode\tsubcode\tconn\tflags\tcost\tsources\tcostbyte\tlevel"
      "\tcontext\tattr\tsurucost\n";
  for (const DicRecord& record : model.records) {
    std::string reading = ReadingCodeToDisplay(record.reading);
    int rank = 0;
    for (const DicWord& w : record.words) {
      out += reading;
      // Counted up before printing, so each record's first word has rank 1.
      out += '\t' + std::to_string(++rank);
      out += '\t' + Utf16ToUtf8(w.notation);
      out += '\t' + std::to_string(w.pos.code);
      out += '\t' + Hex(w.pos.hasSubCode, w.pos.subCode);
      out += '\t' + Hex(w.pos.hasConnection, w.pos.connection);
      out += '\t' + Hex(true, w.pos.Flags());
      out += '\t' + std::to_string(w.cost);
      out += '\t';
      for (size_t i = 0; i < w.sources.size(); ++i) {
        if (i) out += '+';
        // A source is an index into the model's tags; one past their end prints as "?".
        out += w.sources[i] < model.tags.size() ? model.tags[w.sources[i]] : "?";
      }
      out += '\t' + std::to_string(w.costByte);
      // The lowering mark is bit 0x80 over the analysis marks: lowering with marks 0x01 prints
      // 0x81.
      out += '\t' + Hex(w.pos.HasLevelGroup(),
                        static_cast<uint8_t>((w.pos.levelDown ? 0x80 : 0) | w.pos.levelMarks));
      // The context groups' flags, then their bytes, in hex; - for none.
      out += '\t' + Hex(w.contextGroups != 0, w.contextGroups);
      // Parted by spaces, not tabs, so the column count stays fixed.
      for (uint8_t b : w.context) out += ' ' + Hex(true, b);
      // The attribute group's first byte (the honorific marks).
      out += '\t' + Hex(w.pos.HasAttrGroup(), w.pos.attrMarks);
      // The する cost byte; - for none.
      out += '\t' + (w.suruCostByte != 0 ? std::to_string(w.suruCostByte) : std::string("-"));
      out += '\n';
    }
  }
  return out;
}

bool WriteDump(const DicModel& model, const std::string& path, std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    *error = "cannot create " + path;
    return false;
  }
  f << FormatDump(model);
  // Closing flushes the buffer, so the check below also catches a late write failure.
  f.close();
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace mkdic
