// The style-file reader: splits text in a small subset of CSS (comments,
// rules of selector text and a block of "name: value;" declarations) into
// rules and declarations, without interpreting any of them; the style
// manager converts them. It works on bytes and knows no character set.
#ifndef QUIB_UI_CSS_READER_H
#define QUIB_UI_CSS_READER_H

#include <memory>
#include <vector>

// One declaration: its name and value, each an owned text or null.
class CCSSProperty {
 public:
  CCSSProperty() = default;
  CCSSProperty(const CCSSProperty& other);
  CCSSProperty& operator=(const CCSSProperty&) = delete;
  virtual ~CCSSProperty();

  // A null text changes nothing.
  void SetName(const char* text);
  void SetValue(const char* text);
  const char* GetName() const { return m_pszName; }
  const char* GetValue() const { return m_pszValue; }

 private:
  char* m_pszName = nullptr;
  char* m_pszValue = nullptr;
};

// One rule: its selector text and its declarations in file order.
class CCSSStyle {
 public:
  CCSSStyle() = default;
  CCSSStyle(const CCSSStyle&) = delete;
  CCSSStyle& operator=(const CCSSStyle&) = delete;
  virtual ~CCSSStyle();

  void SetSelector(const char* text);
  const char* GetSelector() const { return m_pszSelector; }
  // Appends a copy; the new number of declarations.
  int AddProperty(const CCSSProperty& property);
  int GetPropertyCount() const { return static_cast<int>(m_properties.size()); }
  // Null outside 0 to count - 1.
  CCSSProperty* GetProperty(int index) const;
  void Clear();

 private:
  char* m_pszSelector = nullptr;
  std::vector<std::unique_ptr<CCSSProperty>> m_properties;
};

class CCSSReader {
 public:
  CCSSReader() = default;
  CCSSReader(const CCSSReader&) = delete;
  CCSSReader& operator=(const CCSSReader&) = delete;
  virtual ~CCSSReader() = default;

  // Replaces the rules with those of the file, read through the
  // interface's file manager (SetUIFileManager); 1 when it was read.
  int Read(const char* path);
  // Parses `length` bytes of `text` in place (comments become blanks) and
  // appends the rules found; 0 for a null text, else 1.
  int Analize(char* text, unsigned long length);
  int GetStyleCount() const { return static_cast<int>(m_styles.size()); }
  CCSSStyle* GetStyle(int index) const;
  void Clear() { m_styles.clear(); }
  // Blanks the comments: they nest, and the last byte is never touched. A
  // "*/" outside any comment is blanked and otherwise ignored.
  static void clearComment(char* text, unsigned long length);

 private:
  std::vector<std::unique_ptr<CCSSStyle>> m_styles;
};

#endif  // QUIB_UI_CSS_READER_H
