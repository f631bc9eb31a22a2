// The style-file reader on texts in memory: each text against the rules
// and declarations it must give, written as "selector{name=value;...}".
#include "ui/css_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Rules(const std::string& text) {
  std::string buffer = text;
  CCSSReader reader;
  EXPECT_EQ(1, reader.Analize(buffer.data(), static_cast<unsigned long>(buffer.size())));
  std::string out;
  for (int i = 0; i < reader.GetStyleCount(); ++i) {
    const CCSSStyle* rule = reader.GetStyle(i);
    out += rule->GetSelector() ? rule->GetSelector() : "(null)";
    out += "{";
    for (int k = 0; k < rule->GetPropertyCount(); ++k) {
      const CCSSProperty* p = rule->GetProperty(k);
      out += std::string(p->GetName()) + "=" + p->GetValue() + ";";
    }
    out += "}";
  }
  return out;
}

TEST(CSSReader, TextsGiveTheirRules) {
  const struct {
    const char* text;
    const char* rules;
  } cases[] = {
      {"Text {\n  color : #FF ;\n\tfont-size:9pt;\r\n}\n", "Text{color=#FF;font-size=9pt;}"},
      {"Button,\nText { color: #1; }", "Button,\nText{color=#1;}"},
      // The last declaration without ";" is dropped; the next rule starts
      // afresh.
      {"A { color: #1; font-size: 9pt } B { margin: 1px; }", "A{color=#1;}B{margin=1px;}"},
      // After a ";" between rules a "Type:state" reads as a declaration
      // name and value, and its "{" opens a rule named by the state.
      {"A { c: 1; } ; Button:focus { d: 2; }", "A{c=1;}focus{Button=2;}"},
      {"Button:focus { c: 1; }", "Button:focus{c=1;}"},
      {"A { image: url(\"C:\\x.bmp\"); }", "A{image=url(\"C:\\x.bmp\");}"},
      // A comment leaves blanks, which stay inside a token.
      {"A { font-family: MS/*x*/Gothic; /* c: 2; */ }", "A{font-family=MS     Gothic;}"},
      {"/* a /* nested */ comment */ A { c: 1; }", "A{c=1;}"},
      // The last byte is never blanked: an unterminated comment that ends
      // in "}" still closes the rule.
      {"A { c: 1; /* open }", "A{c=1;}"},
      {"A{c:1;}A{c:2;}", "A{c=1;}A{c=2;}"},
      // A stray "*/" changes nothing after it.
      {"A { c: 1; } */ B { d: 2; }", "A{c=1;}B{d=2;}"},
      // What does not fit is dropped.
      {"{ c: 1; } A { d: 2; }", "A{d=2;}"},
      {"A { c 1; d: 2; }", "A{d=2;}"},
      {"A { c: 1; B { d: 2; } }", "A{c=1;d=2;}"},
      {"A { c: 1;", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rules, Rules(c.text)) << c.text;
}

TEST(CSSReader, NullTextAndTheObjectsOwnership) {
  CCSSReader reader;
  EXPECT_EQ(0, reader.Analize(nullptr, 5));
  std::string text = "A { c: 1; }";
  reader.Analize(text.data(), static_cast<unsigned long>(text.size()));
  text = "B { d: 2; }";
  reader.Analize(text.data(), static_cast<unsigned long>(text.size()));
  ASSERT_EQ(2, reader.GetStyleCount()) << "rules are appended";
  EXPECT_EQ(nullptr, reader.GetStyle(2));
  EXPECT_EQ(nullptr, reader.GetStyle(-1));
  EXPECT_EQ(nullptr, reader.GetStyle(0)->GetProperty(1));
  reader.Clear();
  EXPECT_EQ(0, reader.GetStyleCount());

  CCSSProperty p;
  p.SetName("color");
  p.SetName(nullptr);
  EXPECT_STREQ("color", p.GetName()) << "null changes nothing";
  EXPECT_EQ(nullptr, p.GetValue());
  CCSSProperty copy(p);
  p.SetName("other");
  EXPECT_STREQ("color", copy.GetName());
}

}  // namespace
