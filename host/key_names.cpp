#include "host/key_names.h"

#include <cctype>
#include <cstdlib>

namespace quibhost {

namespace {

constexpr WORD kShift = 0x0400;
constexpr WORD kCtrl = 0x1000;

struct NamedKey {
  const char* name;
  WORD code;
};
constexpr NamedKey kNamedKeys[] = {
    {"space", 0x0020},   {"enter", 0x010D},      {"bs", 0x0108},     {"backspace", 0x0108},
    {"tab", 0x0109},     {"esc", 0x011B},        {"insert", 0x0163}, {"delete", 0x0164},
    {"home", 0x0169},    {"end", 0x016A},        {"pageup", 0x0162}, {"pagedown", 0x0161},
    {"left", 0x0166},    {"up", 0x0165},         {"right", 0x0167},  {"down", 0x0168},
    {"convert", 0x0160}, {"nonconvert", 0x016B},
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Hex(const std::string& digits, unsigned long max, unsigned long* out) {
  if (digits.empty() || digits.size() > 4) return false;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  *out = std::strtoul(digits.c_str(), nullptr, 16);
  return *out <= max;
}

}  // namespace

bool ParseKeyName(const std::string& name, KeyPress* key, std::string* error) {
  *key = KeyPress{};
  if (name.size() > 2 && (name[0] == 'U' || name[0] == 'u') && name[1] == '+') {
    unsigned long c;
    if (!Hex(name.substr(2), 0xFFFF, &c) || c == 0) {
      return *error = "bad character " + name, false;
    }
    key->code = kKeyDirectChar;
    key->character = static_cast<WCHAR>(c);
    return true;
  }
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    unsigned long c;
    if (!Hex(name.substr(2), 0xFFFE, &c)) return *error = "bad key code " + name, false;
    key->code = static_cast<WORD>(c);
    return true;
  }
  WORD mods = 0;
  std::string rest = name;
  for (bool more = true; more;) {
    more = false;
    const std::string lower = Lower(rest);
    if (lower.compare(0, 6, "shift+") == 0 && rest.size() > 6) {
      mods |= kShift, rest.erase(0, 6), more = true;
    } else if (lower.compare(0, 5, "ctrl+") == 0 && rest.size() > 5) {
      mods |= kCtrl, rest.erase(0, 5), more = true;
    }
  }
  if (rest.size() == 1 && rest[0] > 0x20 && rest[0] < 0x7F) {
    const char c = rest[0];
    if (mods & kCtrl) {
      if (!std::isalpha(static_cast<unsigned char>(c))) {
        return *error = "no control code for " + name, false;
      }
      key->code = static_cast<WORD>(mods | (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1));
      return true;
    }
    if (std::isupper(static_cast<unsigned char>(c))) mods |= kShift;
    key->code = static_cast<WORD>(mods | static_cast<unsigned char>(c));
    return true;
  }
  const std::string lower = Lower(rest);
  for (const NamedKey& k : kNamedKeys) {
    if (lower == k.name) {
      key->code = static_cast<WORD>(mods | k.code);
      return true;
    }
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    const std::string digits = lower.substr(1);
    if (digits.size() <= 2 && digits.find_first_not_of("0123456789") == std::string::npos) {
      const int n = std::atoi(digits.c_str());
      if (n >= 1 && n <= 20) {
        key->code = static_cast<WORD>(mods | (0x0120 + n));
        return true;
      }
    }
  }
  return *error = "unknown key " + name, false;
}

}  // namespace quibhost
