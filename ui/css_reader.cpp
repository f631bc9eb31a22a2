/*
 * Loads a style file whole into memory, blanks its comments and splits the rest into rules in a
 * single pass over the bytes. Read drops the old rules, gathers the file and hands it to Analize,
 * which appends each finished rule. Every rule owns its selector and its declarations, and every
 * declaration its two texts, so pointers from the getters last only until the owner is cleared,
 * changed or destroyed.
 */
#include "ui/css_reader.h"

#include <cstring>
#include <string>

#include "platform/windows.h"
#include "ui/ui_bitmap.h"

namespace {

char* CopyText(const char* text) {
  const size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

// Copies before freeing, so `text` may be the field's own current text, and a failed allocation
// leaves the old value in place.
void Replace(char*& field, const char* text) {
  if (!text) return;
  char* copy = CopyText(text);
  delete[] field;
  field = copy;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// The fields start null by their initialisers, which lets Replace free them; a null text in
// `other` stays null in the copy.
CCSSProperty::CCSSProperty(const CCSSProperty& other) {
  SetName(other.m_pszName);
  SetValue(other.m_pszValue);
}

CCSSProperty::~CCSSProperty() {
  delete[] m_pszName;
  delete[] m_pszValue;
}

void CCSSProperty::SetName(const char* text) { Replace(m_pszName, text); }
void CCSSProperty::SetValue(const char* text) { Replace(m_pszValue, text); }

CCSSStyle::~CCSSStyle() { Clear(); }

void CCSSStyle::SetSelector(const char* text) { Replace(m_pszSelector, text); }

int CCSSStyle::AddProperty(const CCSSProperty& property) {
  m_properties.push_back(std::make_unique<CCSSProperty>(property));
  return GetPropertyCount();
}

CCSSProperty* CCSSStyle::GetProperty(int index) const {
  if (index < 0 || index >= GetPropertyCount()) return nullptr;
  return m_properties[static_cast<size_t>(index)].get();
}

void CCSSStyle::Clear() {
  delete[] m_pszSelector;
  // The destructor calls Clear as well, so the pointer must not keep a freed address.
  m_pszSelector = nullptr;
  m_properties.clear();
}

CCSSStyle* CCSSReader::GetStyle(int index) const {
  if (index < 0 || index >= GetStyleCount()) return nullptr;
  return m_styles[static_cast<size_t>(index)].get();
}

void CCSSReader::clearComment(char* text, unsigned long length) {
  if (!text || length < 2) return;
  int depth = 0;
  for (unsigned long i = 0; i + 1 < length; ++i) {
    if (text[i] == '/' && text[i + 1] == '*') {
      ++depth;
    } else if (text[i] == '*' && text[i + 1] == '/') {
      // Both bytes go at once, so the slash cannot open a new comment together with a following
      // star.
      text[i] = text[i + 1] = ' ';
      // A closing mark outside a comment closes nothing: left to count,
      // it would blank all the text after it.
      if (depth > 0) --depth;
    }
    if (depth != 0) text[i] = ' ';
  }
}

// Works as a small state machine. In "a b { c : d e ; }" the brace ends the selector "a b", the
// colon the name "c" and the semicolon the value "d e"; the closing brace stores the rule. A rule
// still open at the end of the text is not stored.
int CCSSReader::Analize(char* text, unsigned long length) {
  if (!text) return 0;
  clearComment(text, length);
  enum { kBetween = 0, kSelector = 1, kName = 2, kValue = 3 };
  int state = kBetween;
  long first = -1, last = -1;  // the pending token
  std::unique_ptr<CCSSStyle> rule;
  std::unique_ptr<CCSSProperty> declaration;
  // Call only with first >= 0. Both ends are included, so inner blanks stay in the token.
  auto token = [&]() { return std::string(text + first, static_cast<size_t>(last - first + 1)); };
  auto drop = [&]() { first = last = -1; };
  for (unsigned long i = 0; i < length; ++i) {
    const char c = text[i];
    if (IsBlank(c)) continue;
    switch (c) {
      case '{':
        // A block without a selector makes no rule, and its declarations are then dropped for want
        // of one.
        if (first >= 0 && !rule) {
          rule = std::make_unique<CCSSStyle>();
          rule->SetSelector(token().c_str());
        }
        drop();
        state = kName;
        continue;
      case '}':
        // The move leaves `rule` null, which lets the next brace start a new one.
        if (rule) m_styles.push_back(std::move(rule));
        declaration.reset();
        drop();
        state = kBetween;
        continue;
      case ':':
        // Only the first colon after a name separates: "x:y:z;" gives the name "x" and the value
        // "y:z", and a selector may contain colons.
        if (state == kName) {
          if (first >= 0 && !declaration) {
            declaration = std::make_unique<CCSSProperty>();
            declaration->SetName(token().c_str());
          }
          drop();
          state = kValue;
          continue;
        }
        break;  // a token byte elsewhere
      case ';':
        if (first >= 0 && declaration && rule) {
          declaration->SetValue(token().c_str());
          rule->AddProperty(*declaration);
          declaration.reset();
        }
        drop();
        state = kName;
        continue;
      default:
        break;
    }
    // Blanks never get here, so `last` stays on the final non-blank byte and trailing blanks fall
    // away.
    if (first < 0) first = static_cast<long>(i);
    last = static_cast<long>(i);
    if (state == kBetween) state = kSelector;
  }
  return 1;
}

int CCSSReader::Read(const char* path) {
  // Clearing comes before any check, so a failed read leaves no rules rather than the old ones.
  Clear();
  NSIO_FLAG flag = 0;
  NSIO_MNG* mng = GetUIFileManager(&flag);
  if (!path || !mng) return 0;
  HANDLE file = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0x10000080, nullptr, mng, flag);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // Read to the end: the file layer gives no size before reading.
  std::string buffer;
  int result = 1;
  for (;;) {
    char chunk[4096];
    DWORD got = 0;
    // A count larger than the buffer is treated as a failed read, since appending it would run
    // past `chunk`.
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr, mng) || got > sizeof chunk) {
      result = 0;
      break;
    }
    if (got == 0) break;
    buffer.append(chunk, got);
  }
  // After a failed read the partial text is not parsed; the file is closed either way.
  if (result) result = Analize(buffer.data(), static_cast<unsigned long>(buffer.size()));
  CloseFileHandle(file, mng);
  return result;
}
