#include "tools/mkrefdic/edict_reader.h"

#include <iconv.h>

#include <cerrno>
#include <fstream>

namespace mkrefdic {

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

bool Recode(iconv_t cd, const std::string& in, std::string* out) {
  out->clear();
  // Three output bytes per input byte leave room for two-byte EUC-JP characters that take three in
  // UTF-8; the extra 4 keep the buffer non-empty for empty input.
  std::string buffer(in.size() * 3 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = &buffer[0];
  size_t room = buffer.size();
  // Resets the conversion state, since the descriptor is reused and an earlier call may have
  // failed midway.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1)) return false;
  out->assign(buffer.data(), buffer.size() - room);
  return true;
}

// Example: "橋 [はし] /(n) bridge/(P)/" gives headword 橋, reading はし, the gloss "(n) bridge" and
// common set. Without a bracket the reading stays empty; a line whose only field is (P) is no
// entry.
bool ParseEdictLine(const std::string& line, EdictEntry* entry) {
  *entry = EdictEntry();
  const size_t slash = line.find('/');
  if (slash == std::string::npos) return false;
  std::string head = Trim(line.substr(0, slash));
  const size_t open = head.find(" [");
  if (open != std::string::npos) {
    const size_t close = head.find(']', open);
    if (close == std::string::npos) return false;
    entry->reading = head.substr(open + 2, close - open - 2);
    head = Trim(head.substr(0, open));
  }
  if (head.empty()) return false;
  entry->headword = head;
  size_t at = slash + 1;
  while (at < line.size()) {
    size_t end = line.find('/', at);
    if (end == std::string::npos) end = line.size();
    const std::string field = Trim(line.substr(at, end - at));
    at = end + 1;
    if (field.empty()) continue;
    if (field == "(P)") {
      entry->common = true;
      continue;
    }
    entry->glosses.push_back(field);
  }
  return !entry->glosses.empty();
}

std::string EdictCopyright(const std::string& header) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find('/', at);
    if (end == std::string::npos) end = header.size();
    const std::string field = Trim(header.substr(at, end - at));
    if (field.compare(0, 9, "Copyright") == 0) return field;
    at = end + 1;
  }
  return std::string();
}

// Drops bracketed parts and doubled spaces: "(n) bridge (over a river)" becomes "bridge". Both
// bracket kinds share one depth count, an unclosed one drops the rest, and a closing one with none
// open is kept as text.
std::string GlossKey(const std::string& gloss) {
  std::string out;
  int depth = 0;
  for (char c : gloss) {
    if (c == '(' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == '}') && depth > 0) {
      --depth;
    } else if (depth == 0) {
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
  }
  return Trim(out);
}

std::string WithoutTo(const std::string& key) {
  if (key.size() > 3 && key.compare(0, 3, "to ") == 0) return key.substr(3);
  return std::string();
}

bool ReadEucJpLines(const std::string& path,
                    const std::function<void(int number, const std::string& line)>& line,
                    std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  iconv_t cd = iconv_open("UTF-8", "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = "no EUC-JP converter";
    return false;
  }
  std::string raw, text;
  int number = 0;
  bool ok = true;
  // Splitting before conversion works because the bytes of a multibyte EUC-JP character all have
  // the high bit set, so none can be a newline.
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // The first bad line ends the reading, but lines already passed to the callback are not taken
    // back.
    if (!Recode(cd, raw, &text)) {
      *error = path + ":" + std::to_string(number) + ": not EUC-JP";
      ok = false;
      break;
    }
    line(number, text);
  }
  iconv_close(cd);
  return ok;
}

bool ReadEdictFile(const std::string& path, std::string* header, std::vector<EdictEntry>* entries,
                   std::string* error) {
  return ReadEucJpLines(
      path,
      [&](int number, const std::string& line) {
        if (number == 1) {
          *header = line;
          return;
        }
        EdictEntry entry;
        // Entries are appended to whatever the vector holds; unlike ReadKanjidicFile, nothing is
        // cleared first.
        if (ParseEdictLine(line, &entry)) entries->push_back(std::move(entry));
      },
      error);
}

}  // namespace mkrefdic
