/*
 * Turns tagged dictionary records into display lines with one attribute word per character. A
 * record is split at its line ends; for each piece a parser asks Scan for the next tag or run of
 * text, lets tags change the running word and appends text under it. The wide parser also makes
 * resource records, while the narrow one looks entities up in a table that is loaded at the first
 * lookup. The engine or the table's path must therefore be set before that lookup, as loading is
 * tried once until FreeAll drops the dictionary.
 */
#include "ui/drm_entry_text.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "common/text_units.h"
#include "platform/win_api.h"
#include "platform/winnls.h"
#include "reference/drm_engine.h"
#include "reference/rm_ex_if.h"

namespace {

constexpr WCHAR kSeparatorChar = 0x2500;  // box-drawing horizontal line
// The shortest line of an external character's record: "NameN=" and a line
// end.
constexpr long long kShortestNameLine = 7;

// Whether the tag's name (from `name` up to `end`) starts with `word`.
template <typename C>
bool NameStarts(const C* name, const C* end, const char* word) {
  // A case-sensitive prefix test with no check for where the name ends: "BLOCK" counts as "BL"
  // too.
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(end - name) < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (name[i] != static_cast<C>(word[i])) return false;
  }
  return true;
}

template <typename C>
bool IsHex(C c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <typename C>
unsigned HexValue(const C* p, const C* end) {
  unsigned value = 0;
  for (; p < end && IsHex(*p); ++p) {
    // Setting bit 0x20 folds capitals to small letters, so "1A" and "1a" both give 1 * 16 + 10 =
    // 26. Reading stops at the first other character, and no digits give 0.
    const unsigned digit = *p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10;
    value = value * 16 + digit;
  }
  return value;
}

DWORD Pack(DWORD code, size_t length) {
  // The length is held at 0xFFFF so that it cannot spill into the code above it. Code 0x0010 with
  // length 4 packs to 0x00100004.
  return (code << 16) | static_cast<DWORD>(length > 0xFFFF ? 0xFFFF : length);
}

// Classifies the text at `s` (n characters). `wide` enables the elements
// only UTF-16 records carry; the narrow records know entities instead.
template <typename C>
DWORD Scan(const C* s, size_t n, bool wide) {
  if (s == nullptr || n == 0) return 0;
  if (!wide && s[0] == '&') {
    // The length counts both the ampersand and the semicolon, so "&abc;" gives 5. Without a
    // semicolon the whole rest is plain text.
    for (size_t i = 1; i < n; ++i) {
      if (s[i] == ';') return Pack(DRMTAG_ENTITY, i + 1);
    }
    return Pack(DRMTAG_TEXT, n);
  }
  if (s[0] != '<') {
    size_t i = 1;
    while (i < n && s[i] != '<' && (wide || s[i] != '&')) ++i;
    return Pack(DRMTAG_TEXT, i);
  }
  size_t close = 1;
  while (close < n && s[close] != '>') ++close;
  // A "<" that is never closed makes the whole rest text, so the caller still moves forward.
  if (close == n) return Pack(DRMTAG_TEXT, n);
  const size_t length = close + 1;
  const bool end = close > 1 && s[1] == '/';
  const C* name = s + (end ? 2 : 1);
  const C* nameEnd = s + close;
  // "<NAME ... />": an empty element takes the end code.
  const bool empty = wide && !end && close >= 3 && s[close - 1] == '/' && s[close - 2] == ' ';
  // Two forms of the end mark: the style, indent and contents tags take it only from "</", while
  // IMG, SOUND and EXT also take it from a closing " />".
  const DWORD endBit = end ? DRMTAG_END : 0;
  const DWORD emptyBit = (end || empty) ? DRMTAG_END : 0;
  DWORD code = DRMTAG_TEXT;
  if (NameStarts(name, nameEnd, "BL")) {
    code = DRMTAG_BL | endBit;
  } else if (NameStarts(name, nameEnd, "IL")) {
    code = DRMTAG_IL | endBit;
  } else if (NameStarts(name, nameEnd, "HO")) {
    code = DRMTAG_HO | endBit;
  } else if (wide && NameStarts(name, nameEnd, "IMG")) {
    code = DRMTAG_IMG | emptyBit;
  } else if (wide && NameStarts(name, nameEnd, "SOUND")) {
    code = DRMTAG_SOUND | emptyBit;
  } else if (wide && NameStarts(name, nameEnd, "EXT")) {
    // "<EXT1A>" gives 0x101A. Keeping only the low byte holds a longer number inside the 0x100
    // codes that the parser tests for.
    code = (DRMTAG_EXT + (HexValue(name + 3, nameEnd) & 0xFF)) | emptyBit;
  } else if (NameStarts(name, nameEnd, "U")) {
    // The end bit is left out here, so "<U>" and "</U>" give the same code and both parsers stop
    // at either.
    code = DRMTAG_U;
  } else if (nameEnd - name >= 2 && name[0] == 'I' && name[1] >= '1' && name[1] <= '3') {
    // The digit moves straight into the code: "<I2>" gives 2 << 8 = 0x0200, which is
    // DRMTAG_INDENT2.
    code = (static_cast<DWORD>(name[1] - '0') << 8) | endBit;
  } else if (wide && NameStarts(name, nameEnd, "CONTENTS")) {
    code = DRMTAG_CONTENTS | endBit;
  }
  // An unknown tag keeps the text code with the tag's own length, so the parsers show it as it is
  // written.
  return Pack(code, length);
}

bool IsPrintableAscii(unsigned c) { return c >= 0x20 && c <= 0x7E; }

// The running word's change for the tags both parsers know; false for
// any other code.
bool ApplyStyleTag(DWORD code, DWORD& word) {
  // BL, IL and HO are values of one field and share bit 0x00100000. After "<BL><IL>" the field is
  // 0x00120000, and "</IL>" clears it to 0 rather than going back to BL. The indent levels have a
  // bit each and are independent.
  switch (code) {
    case DRMTAG_BL: word |= DRMATTR_BL; return true;
    case DRMTAG_IL: word |= DRMATTR_IL; return true;
    case DRMTAG_HO: word |= DRMATTR_HO; return true;
    case DRMTAG_BL | DRMTAG_END: word &= ~static_cast<DWORD>(DRMATTR_BL); return true;
    case DRMTAG_IL | DRMTAG_END: word &= ~static_cast<DWORD>(DRMATTR_IL); return true;
    case DRMTAG_HO | DRMTAG_END: word &= ~static_cast<DWORD>(DRMATTR_HO); return true;
    case DRMTAG_INDENT1: word |= DRMATTR_INDENT1; return true;
    case DRMTAG_INDENT2: word |= DRMATTR_INDENT2; return true;
    case DRMTAG_INDENT3: word |= DRMATTR_INDENT3; return true;
    case DRMTAG_INDENT1 | DRMTAG_END: word &= ~static_cast<DWORD>(DRMATTR_INDENT1); return true;
    case DRMTAG_INDENT2 | DRMTAG_END: word &= ~static_cast<DWORD>(DRMATTR_INDENT2); return true;
    case DRMTAG_INDENT3 | DRMTAG_END: word &= ~static_cast<DWORD>(DRMATTR_INDENT3); return true;
    default: return false;
  }
}

// The whole field is compared, because testing only for IL's bits would also answer yes for BL and
// HO through the bit they share.
bool IsIL(DWORD word) { return (word & DRMATTR_STYLE_MASK) == DRMATTR_IL; }

// Shift-JIS lead bytes (the system code page).
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::u16string AttrValue(const WCHAR* text, const char16_t* element, const char16_t* name) {
  WCHAR value[64] = {};
  const int n = GetAttrValue(text, element, name, value, static_cast<int>(std::size(value)));
  // A missing attribute becomes an empty string, which DecimalOf reads as 0.
  return n > 0 ? std::u16string(value, static_cast<size_t>(n)) : std::u16string();
}

// Reads an optional minus and then digits up to the first other character: "12px" gives 12. The
// value is capped at 0x7FFFFFFF after each digit.
int DecimalOf(const std::u16string& text) {
  long value = 0;
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

DWORD CDrmEntryText::extractSingleTagW(const WCHAR* text) {
  return text ? Scan(text, quibtext::UnitLength(text), true) : 0;
}

DWORD CDrmEntryText::extractSingleTag(const char* text) {
  return text ? Scan(text, quibtext::UnitLength(text), false) : 0;
}

int CDrmEntryText::analyzeTagStringW(const WCHAR* text, DWORD& word) {
  return text ? analyzeTagStringW(text, quibtext::UnitLength(text), word) : 0;
}

// Each turn handles one tag or one run of text at pos. A tag changes the word and is stepped over;
// tags without a case, such as an opening CONTENTS, are stepped over with no effect. Text gets one
// word per character, so line and words must grow together.
int CDrmEntryText::analyzeTagStringW(const WCHAR* text, size_t length, DWORD& word) {
  if (text == nullptr || length == 0) return 0;
  if (length > kMaxLine) length = kMaxLine;
  std::u16string line;
  std::vector<DWORD> words;
  // The attribute bits of a tag that is being taken as its own text. While they are set, the next
  // turn skips the tag branch and handles the same position as text, then removes them again.
  DWORD pending = 0;
  size_t pos = 0;
  bool stopped = false;
  while (pos < length && !stopped) {
    const DWORD scanned = Scan(text + pos, length - pos, true);
    const DWORD code = scanned >> 16;
    const size_t piece = scanned & 0xFFFF;
    if (code != DRMTAG_TEXT && pending == 0) {
      if (!ApplyStyleTag(code, word)) {
        if (code == DRMTAG_IMG) {
          word |= DRMATTR_IMAGE;
        } else if (code == DRMTAG_SOUND) {
          word |= DRMATTR_SOUND;
        } else if (code == (DRMTAG_IMG | DRMTAG_END) || code == (DRMTAG_SOUND | DRMTAG_END)) {
          const DWORD bit = code == (DRMTAG_IMG | DRMTAG_END) ? DRMATTR_IMAGE : DRMATTR_SOUND;
          // An empty element (or an end without a start) stands for one
          // resource: the element itself is taken as its text.
          if (word & bit) {
            word &= ~bit;
          } else {
            pending = bit;
          }
        } else if (code >= DRMTAG_EXT && code < DRMTAG_EXT + 0x100) {
          // The number goes to the top byte of the word: 0x1A becomes 0x1A000000.
          word |= (code & 0xFF) << 24;
        } else if (code >= (DRMTAG_EXT | DRMTAG_END) && code < (DRMTAG_EXT | DRMTAG_END) + 0x100) {
          const DWORD ext = (code & 0xFF) << 24;
          // None of the number's bits in the word means that no start came before, so the tag
          // stands for itself. The top byte is then cleared whichever number was ended.
          if ((word & ext) == 0) pending = ext;
          word &= 0x00FFFFFF;
        } else if (code == (DRMTAG_CONTENTS | DRMTAG_END)) {
          // The end of a section drops all running styles and closes the display line. A separator
          // line follows only if this record line has more to come.
          word = 0;
          AppendLine(std::move(line), std::move(words));
          // The containers were moved from, so they are cleared to a known empty state before the
          // next section fills them.
          line.clear();
          words.clear();
          if (pos + piece < length) AppendLine(std::u16string(1, kSeparatorChar), {DRMATTR_SEPARATOR});
        } else if (code == DRMTAG_U) {
          // The rest of the record line is dropped, but what was collected so far is still
          // appended after the loop.
          stopped = true;
          continue;
        }
      }
      if (pending != 0) {
        // The same tag again, now as text in the pending style.
        word |= pending;
        continue;
      }
      pos += piece;
      continue;
    }
    if (word & DRMATTR_RESOURCE_MASK) {
      // The shift lines the playback bits up with the attribute bits: bit 0 becomes 0x10 for
      // images, bit 1 becomes 0x20 for sounds. With playback 2 an image gives 0x20 & 0x10 = 0 and
      // leaves nothing in the line.
      if (((m_nPlayback << 4) & word) != 0) {
        // If no record can be made, neither a character nor a word is added, so the two lists stay
        // in step.
        auto record = std::unique_ptr<tag_ResourceInfo>(new (std::nothrow) tag_ResourceInfo);
        if (record) {
          const char16_t* element = (word & DRMATTR_IMAGE) ? u"IMG" : (word & DRMATTR_SOUND) ? u"SOUND" : u"UNKNOWN";
          // The element's attributes are read from the text at this point
          // on (its own tag for an empty element).
          std::u16string rest(text + pos, length - pos);
          record->id = DecimalOf(AttrValue(rest.c_str(), element, u"source"));
          if (word & DRMATTR_IMAGE) {
            record->kind = 1;
            // These go into the running word before it is copied below, so that the resource's own
            // character carries them.
            if (AttrValue(rest.c_str(), element, u"fold") == u"false") word |= DRMATTR_NO_FOLD;
            if (AttrValue(rest.c_str(), element, u"color") == u"true") word |= DRMATTR_COLOR;
          } else if (word & DRMATTR_SOUND) {
            record->kind = 2;
          }
          m_vecResources.push_back(std::move(record));
          // One character stands for the resource, and its value is the record's number from 1:
          // the character's value less 1 is the index for GetResource.
          line.push_back(static_cast<WCHAR>(m_vecResources.size()));
          DWORD w = word;
          if (IsIL(word) && IsPrintableAscii(text[pos])) w |= DRMATTR_ASCII;
          words.push_back(w);
        }
      }
    } else {
      // In IL style each printable ASCII character is marked by itself. In other styles the mark
      // is given only when the whole run is printable ASCII, so one other character leaves the run
      // unmarked.
      bool allAscii = true;
      for (size_t i = 0; i < piece; ++i) {
        const WCHAR c = text[pos + i];
        line.push_back(c);
        DWORD w = word;
        if (IsPrintableAscii(c)) {
          if (IsIL(word)) w |= DRMATTR_ASCII;
        } else {
          allAscii = false;
        }
        words.push_back(w);
      }
      if (allAscii) {
        for (size_t i = words.size() - piece; i < words.size(); ++i) words[i] |= DRMATTR_ASCII;
      }
    }
    if (pending != 0) {
      word &= ~pending;
      // A pending image or sound has its bit in the low byte, and its flags end with it. A pending
      // EXT number lies in the top byte and leaves those flags alone.
      if (pending & 0xFF) word &= ~static_cast<DWORD>(DRMATTR_ENGINE_SOUND | DRMATTR_NO_FOLD | DRMATTR_COLOR);
      pending = 0;
    }
    pos += piece;
  }
  // Runs even when nothing was collected, so a line made only of tags still gives an empty display
  // line.
  AppendLine(std::move(line), std::move(words));
  return 0;
}

// The 8-bit counterpart of analyzeTagStringW: it resolves entities and makes no resource records.
// The words must follow the UTF-16 form of the line, not its bytes, because a two-byte character
// is displayed as one.
int CDrmEntryText::analyzeTagString(const char* text, DWORD& word) {
  if (text == nullptr || *text == 0) return 0;
  size_t length = std::strlen(text);
  if (length > kMaxLine) length = kMaxLine;
  std::string line;
  std::vector<DWORD> words;
  size_t pos = 0;
  while (pos < length) {
    const DWORD scanned = Scan(text + pos, length - pos, false);
    const DWORD code = scanned >> 16;
    const size_t piece = scanned & 0xFFFF;
    if (code == DRMTAG_U) break;
    if (code == DRMTAG_ENTITY) {
      // Skips the ampersand and leaves out both marks: for "&abc;" the piece is 5 and the name's
      // length 3.
      const int index = convGaijiCode(text + pos + 1, static_cast<int>(piece) - 2);
      if (index >= 0) {
        // The external character is held as a space whose word has the table index in its low
        // byte: index 0x12 gives 0x112 plus the running style. A name that is not found adds
        // nothing.
        line.push_back(' ');
        words.push_back(word | DRMATTR_GAIJI | static_cast<DWORD>(index & 0xFF));
      }
    } else if (code != DRMTAG_TEXT) {
      ApplyStyleTag(code, word);
    } else {
      const char* p = text + pos;
      line.append(p, piece);
      // One word per character of the code page, as many as its UTF-16
      // form has.
      const int units = MultiByteToWideChar(CP_ACP, 0, p, static_cast<int>(piece), nullptr, 0);
      const size_t first = words.size();
      bool allAscii = true;
      size_t b = 0;
      for (int u = 0; u < units; ++u) {
        const unsigned char c = b < piece ? static_cast<unsigned char>(p[b]) : 0;
        // A lead byte takes the next byte with it only if that lies inside the piece. For an ASCII
        // letter, a two-byte character and another letter, b runs 0, 1, 3 while u runs 0, 1, 2.
        const bool lead = IsLeadByte(c) && b + 1 < piece;
        DWORD w = word;
        if (!lead && IsPrintableAscii(c)) {
          if (IsIL(word)) w |= DRMATTR_ASCII;
        } else {
          allAscii = false;
        }
        words.push_back(w);
        b += lead ? 2 : 1;
      }
      if (allAscii) {
        for (size_t i = first; i < words.size(); ++i) words[i] |= DRMATTR_ASCII;
      }
    }
    pos += piece;
  }
  AppendLineA(line, std::move(words));
  return 0;
}

namespace {

// Calls back only for pieces that are not empty: "a", two line ends and "b" give two calls, so
// blank lines of a record vanish.
template <typename C, typename F>
void SplitLines(const C* text, size_t length, F each) {
  size_t start = 0;
  while (start < length) {
    size_t end = start;
    while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
    if (end > start) each(text + start, end - start);
    start = end;
    while (start < length && (text[start] == '\r' || text[start] == '\n')) ++start;
  }
}

}  // namespace

void CDrmEntryText::AddRecordW(const WCHAR* text, size_t length) {
  if (text == nullptr) return;
  DWORD word = 0;
  SplitLines(text, length, [&](const WCHAR* piece, size_t n) { analyzeTagStringW(piece, n, word); });
}

void CDrmEntryText::AddRecord(const char* text, size_t length) {
  if (text == nullptr) return;
  DWORD word = 0;
  SplitLines(text, length, [&](const char* piece, size_t n) {
    // The narrow parser measures its text up to a terminator, which a piece inside the record does
    // not have, so it gets a copy.
    const std::string line(piece, n);
    analyzeTagString(line.c_str(), word);
  });
}

void CDrmEntryText::AppendLine(std::u16string text, std::vector<DWORD> words) {
  // Both lists grow by one entry here and in AppendLineA, which keeps a line and its words at the
  // same index.
  m_vecLines.push_back(std::make_unique<CDualString>(text));
  m_vecLineAttrs.push_back(std::move(words));
}

void CDrmEntryText::AppendLineA(const std::string& text, std::vector<DWORD> words) {
  m_vecLines.push_back(std::make_unique<CDualString>(text));
  m_vecLineAttrs.push_back(std::move(words));
}

int CDrmEntryText::IndentOf(DWORD attribute) const {
  // The lowest level wins when several indent bits are set; the widths are not added up.
  if (attribute & DRMATTR_INDENT1) return m_nIndent[0];
  if (attribute & DRMATTR_INDENT2) return m_nIndent[1];
  if (attribute & DRMATTR_INDENT3) return m_nIndent[2];
  return 0;
}

// Works in three steps: indent widths from the engine, the table's path from the engine's
// dictionary, then the table itself from the file. A path set beforehand skips the second step.
int CDrmEntryText::setupGaijiInfo() {
  CDrmEngine* engine = m_pEngine;
  if (!m_vecGaijiInfo.empty() || m_bGaijiSetup) return 1;
  m_bGaijiSetup = true;
  // A first width of 0 means that none has been set yet. Without an engine the widths stay 0 here,
  // which lets ReadGaijiFile take them from the file instead.
  if (m_nIndent[0] == 0) {
    static constexpr DWORD kLevels[3] = {DRMATTR_INDENT1, DRMATTR_INDENT2, DRMATTR_INDENT3};
    for (int i = 0; i < 3; ++i) {
      if (engine) m_nIndent[i] = engine->GetIndentWidth(kLevels[i]);
      if (m_nIndent[i] == -1) m_nIndent[i] = kDefaultIndent[i];
    }
  }
  if (m_strDisPath.empty() && engine) {
    // Only a login made here is undone here: an engine that is already logged in is neither locked
    // nor logged out. The unlock further down pairs with the lock even when the login fails.
    const bool wasIn = engine->GetLoginStatus() != 0;
    bool in = wasIn;
    if (!wasIn) {
      engine->Dic_Lock();
      in = engine->Dic_Login() != 0;
    }
    char path[MAX_PATH] = {};
    if (in) {
      engine->Dic_GetPathName(path);
      path[MAX_PATH - 1] = 0;
      if (!wasIn && !m_bSearchRunning) engine->Dic_Logout();
    }
    if (!wasIn) engine->Dic_Unlock();
    // The table lies beside the dictionary, named after it: this platform
    // has no system folder to keep it in.
    char folder[MAX_PATH] = {};
    char name[MAX_PATH] = {};
    // For a dictionary "/dic/abc.dat" the table is "/dic/abc.DIS". If the login failed, the path
    // is empty, no name comes out and the table's path stays empty.
    _splitpath(path, nullptr, folder, name, nullptr);
    if (name[0] != 0) {
      m_strDisPath = folder[0] ? std::string(folder) : std::string();
      if (!m_strDisPath.empty() && m_strDisPath.back() != '/') m_strDisPath += '/';
      m_strDisPath += name;
      m_strDisPath += ".DIS";
    }
  }
  if (m_strDisPath.empty()) {
    // No file to read them from: the default widths.
    for (int i = 0; i < 3; ++i) {
      if (m_nIndent[i] == 0) m_nIndent[i] = kDefaultIndent[i];
    }
    return 0;
  }
  ReadGaijiFile();
  return 1;
}

void CDrmEntryText::ReadGaijiFile() {
  const char* file = m_strDisPath.c_str();
  char key[32];
  int count = static_cast<int>(GetPrivateProfileInt("Gaiji", "Count", 0, file));
  // The count is the file's word: no more records than the file has room
  // for lines "NameN=" (a damaged count would otherwise ask for billions).
  struct stat st;
  if (stat(file, &st) == 0) {
    // A file of 700 bytes has room for at most 700 / 7 = 100 names, so a larger count is cut to
    // 100.
    const long long room = static_cast<long long>(st.st_size) / kShortestNameLine;
    if (count > room) count = static_cast<int>(room);
  }
  for (int i = 0; i < count; ++i) {
    auto info = std::unique_ptr<tag_GaijiInfo>(new (std::nothrow) tag_GaijiInfo);
    if (!info) break;
    std::snprintf(key, sizeof key, "%s%d", "Name", i);
    GetPrivateProfileString("Gaiji", key, "", info->szName, sizeof info->szName, file);
    // Entries are kept even with an empty name, so that an entry's index stays the number in its
    // keys; checkGaijiInfo builds the other keys from that index.
    m_vecGaijiInfo.push_back(std::move(info));
  }
  if (m_szGaijiFace[0][0] == 0) {
    for (int k = 0; k < 4; ++k) {
      std::snprintf(key, sizeof key, "%s%d", "FaceName", k + 1);
      GetPrivateProfileString("Gaiji", key, "", m_szGaijiFace[k], sizeof m_szGaijiFace[k], file);
    }
  }
  if (m_nIndent[0] == 0) {
    for (int i = 0; i < 3; ++i) {
      std::snprintf(key, sizeof key, "%s%d", "Position", i + 1);
      // The default of -1 marks a missing key and is replaced by the built-in width, such as 8 for
      // level 2.
      m_nIndent[i] = static_cast<int>(GetPrivateProfileInt("Indent", key, -1, file));
      if (m_nIndent[i] == -1) m_nIndent[i] = kDefaultIndent[i];
    }
  }
}

int CDrmEntryText::convGaijiCode(const char* name, int length) {
  if (name == nullptr || length < 0) return -1;
  if (!setupGaijiInfo()) return -1;
  for (size_t i = 0; i < m_vecGaijiInfo.size(); ++i) {
    if (std::strncmp(m_vecGaijiInfo[i]->szName, name, static_cast<size_t>(length)) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Reads an entry's details only when they are first asked for; -1 marks a field not read yet. The
// index must be the entry's own place in the table, since index 3 reads "Byte3", "Code3", "Kind3"
// and "Type3". A missing key gives 0, which counts as read.
int CDrmEntryText::checkGaijiInfo(tag_GaijiInfo* info, int index) {
  if (info == nullptr || m_strDisPath.empty()) return 0;
  if (info->code != -1 && info->byteCount != -1 && info->fontKind != -1 && info->charsetKind != -1) return 1;
  const char* file = m_strDisPath.c_str();
  char key[32];
  auto read = [&](const char* field) {
    std::snprintf(key, sizeof key, "%s%d", field, index);
    // The value is kept in 16 bits with a sign, so 33088 (0x8140) is stored as -32448.
    return static_cast<short>(static_cast<int>(GetPrivateProfileInt("Gaiji", key, 0, file)));
  };
  info->byteCount = read("Byte");
  info->code = read("Code");
  info->fontKind = read("Kind");
  info->charsetKind = read("Type");
  return 1;
}

void CDrmEntryText::FreeLines() {
  m_vecLines.clear();
  m_vecLineAttrs.clear();
}

void CDrmEntryText::FreeAll(bool keepDictionary) {
  FreeLines();
  if (keepDictionary) return;
  m_vecResources.clear();
  m_vecGaijiInfo.clear();
  // Setup looks for a path only while this is empty, so a path left here would make the next
  // dictionary read the old one's table. The zeroed indents below work the same way.
  m_strDisPath.clear();
  m_bGaijiSetup = false;
  std::memset(m_szGaijiFace, 0, sizeof m_szGaijiFace);
  for (int& indent : m_nIndent) indent = 0;
}
