/*
 * Turns display lines with one attribute word per character into an RTF document and puts that
 * document on the clipboard. AddLine cuts a line into runs of equal attributes, and AddRun
 * resolves each to a style class, a font table slot and an indent. Runs point into the stored
 * 8-bit lines or carry up to three bytes themselves. Write then emits the font table, the colour
 * table and the runs, asking getFDATA for the look of a class whenever the formatting changes.
 * Lines must be added before Write, because the font table precedes the text and lists the faces
 * the runs have registered.
 */
#include "ui/drm_rich_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/dual_string.h"
#include "platform/win_api.h"
#include "platform/winnls.h"
#include "reference/drm_engine.h"
#include "ui/drm_entry_text.h"

namespace {

// Face names in the system code page.
const char kSymbol[] = "Symbol";
const char kPGothic[] = "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ Ｐゴシック
const char kGothic[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";            // ＭＳ ゴシック
const char kMincho[] = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";                            // ＭＳ 明朝
const char kRoman[] = "Times New Roman";
// Doubles as the break marker: setCRLF stores this pointer and Write compares addresses, not
// bytes, so both must keep using this one array.
const char kCRLF[] = "\r\n";

constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kDefaultCharset = 1;
constexpr BYTE kShiftJisCharset = 128;
constexpr int kDefaultResolution = 96;

// The sixteen colours of the document's colour table, in its order.
constexpr COLORREF kColorTable[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// The gap from 0xA0 to 0xDF holds the single-byte half-width katakana, which must not swallow the
// byte after them.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
// A Shift-JIS double-byte character starts at text[i].
bool IsDouble(const std::string& text, size_t i) {
  // A lead byte at the very end has no partner and counts as a single byte.
  return i + 1 < text.size() && IsLead(static_cast<unsigned char>(text[i])) &&
         IsTrail(static_cast<unsigned char>(text[i + 1]));
}

// A run's text with "{", "}" and "\" escaped; double-byte characters are
// stepped over whole, so a trail byte is never taken for one of them.
std::string EscapeText(const char* text, size_t length) {
  const std::string in(text, length);
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (IsDouble(in, i)) {
      out.append(in, i, 2);
      ++i;
      continue;
    }
    // These three are RTF syntax; unescaped, a brace in an entry would open or close a group and a
    // backslash would start a control word.
    if (in[i] == '{' || in[i] == '}' || in[i] == '\\') out.push_back('\\');
    out.push_back(in[i]);
  }
  return out;
}

int CopyFirstFont(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM target) {
  *reinterpret_cast<LOGFONTA*>(target) = *font;
  return 0;  // the first match is enough
}

// The enumerated data of a face, or false when the face is not found.
bool FindFont(HDC dc, const char* face, BYTE charset, LOGFONTA* out) {
  // Without a device context every face counts as not found, so callers use their own defaults.
  if (dc == nullptr) return false;
  LOGFONTA want = {};
  want.lfCharSet = charset;
  std::snprintf(want.lfFaceName, sizeof want.lfFaceName, "%s", face);
  LOGFONTA found = {};
  // The empty name is the "not found" signal: it stays empty unless the callback overwrites the
  // structure.
  found.lfFaceName[0] = 0;
  EnumFontFamiliesExA(dc, &want, CopyFirstFont, reinterpret_cast<LPARAM>(&found), 0);
  if (found.lfFaceName[0] == 0) return false;
  *out = found;
  return true;
}

std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// The first two slots are fixed. Slot 0 is the one the header's \deff0 names, so text without a
// font of its own falls back to it.
CDrmRichText::CDrmRichText(HDC dc, CDrmEntryText* entry, const int indents[3], bool extColor, CDrmEngine* engine)
    : m_hDC(dc), m_pEntry(entry), m_nIndent{}, m_bExtColor(extColor), m_pEngine(engine) {
  for (int i = 0; i < 3 && indents; ++i) m_nIndent[i] = indents[i];
  m_fonts.push_back(kSymbol);
  m_fonts.push_back(kPGothic);
}

// Returns the slot of a face, adding it on first use. The slot is also the number written after
// \f, so entries must not be reordered or removed once runs refer to them.
int CDrmRichText::setFontName(const char* name) {
  for (size_t i = 0; i < m_fonts.size(); ++i) {
    if (m_fonts[i] == name) return static_cast<int>(i);
  }
  // A table slot holds 32 bytes of name.
  m_fonts.emplace_back(name, std::min<size_t>(std::strlen(name), 32));
  return static_cast<int>(m_fonts.size() - 1);
}

// Mode -1 keeps only the pointer, so the bytes must stay in place until Write has run. Any other
// mode copies at most three bytes into the run, which suits AddRun's local code buffer.
void CDrmRichText::makeRTFtable(const char* font, int attrClass, const char* text, int length, int mode,
                                int indent) {
  Run run;
  if (mode == -1) {
    run.text = text;
  } else {
    for (int i = 0; i < length && i < 3; ++i) run.inlineText[i] = text[i];
  }
  run.length = static_cast<short>(length);
  run.attrClass = attrClass;
  run.font = static_cast<short>(setFontName(font));
  run.indent = static_cast<short>(indent);
  m_runs.push_back(run);
}

void CDrmRichText::setCRLF() {
  Run run;
  // The break inherits class, font and indent from the run before it, so Write sees no change and
  // emits no control words for it.
  if (!m_runs.empty()) {
    run = m_runs.back();
  } else {
    // Nothing before it: the break changes no font.
    run.attrClass = -1;
    // Minus one matches the values Write starts with, so a leading break passes its change test.
    run.font = -1;
    run.indent = -1;
  }
  run.text = kCRLF;
  std::memset(run.inlineText, 0, sizeof run.inlineText);
  run.length = 2;
  m_runs.push_back(run);
}

// Characters past the end of the attribute array, or all of them when it is null, count as
// attribute 0. With words A, A, B the line gives a run of two characters, a run of one and a
// break; an empty line gives just the break.
void CDrmRichText::AddLine(const CDualString& line, const DWORD* words, size_t count) {
  const std::u16string& wide = line.GetStringW();
  m_lines.push_back(line.GetStringA());
  const std::string& narrow = m_lines.back();
  // The attribute index counts UTF-16 units of the wide form, not bytes of the 8-bit form.
  auto wordAt = [&](size_t i) { return words && i < count ? words[i] : 0; };
  size_t start = 0;
  while (start < wide.size()) {
    size_t end = start + 1;
    // An external character is a run of its own: two equal ones in a row
    // are two characters.
    if (!(wordAt(start) & DRMATTR_GAIJI)) {
      while (end < wide.size() && wordAt(end) == wordAt(start)) ++end;
    }
    AddRun(narrow, wide, start, end, wordAt(start));
    start = end;
  }
  setCRLF();
}

void CDrmRichText::AddRun(const std::string& narrow, const std::u16string& wide, size_t from, size_t to,
                          DWORD word) {
  // The two bits above bit 16 pick an even class: 0 gives 2, 1 gives 4, 2 gives 6. Adding one
  // later selects the roman variant, so 2 becomes 3. Without DRMATTR_BL the base is 0.
  int attrClass = (word & DRMATTR_BL) ? static_cast<int>((word >> 17) & 3) * 2 + 2 : 0;
  int indent = 0;
  if (word & DRMATTR_INDENT1) {
    indent = m_nIndent[0];
  } else if (word & DRMATTR_INDENT2) {
    indent = m_nIndent[1];
  } else if (word & DRMATTR_INDENT3) {
    indent = m_nIndent[2];
  }
  if (word & DRMATTR_GAIJI) {
    const int index = static_cast<int>(word & 0xFF);
    tag_GaijiInfo* item = m_pEntry ? m_pEntry->GetGaiji(static_cast<size_t>(index)) : nullptr;
    // An external character that has no entry or fails the check is dropped from the output; the
    // rest of the line still follows.
    if (item == nullptr || !m_pEntry->checkGaijiInfo(item, index)) return;
    const bool roman = item->charsetKind == 1 || item->charsetKind == -1;
    // Only classes up to 5 have a roman partner; higher ones become -1, which has no case of its
    // own in getFDATA.
    attrClass = attrClass > 5 ? -1 : attrClass + (roman ? 1 : 0);
    // A two-byte code is held as a zero byte and its low byte.
    char code[2];
    int length = item->byteCount < 2 ? 1 : 2;
    if (length == 1) {
      code[0] = static_cast<char>(item->code & 0xFF);
    } else {
      code[0] = 0;
      code[1] = static_cast<char>(item->code & 0xFF);
    }
    // A run of length zero still passes its formatting on in Write but emits no text.
    if (item->byteCount <= 0) length = 0;
    const char* face = m_pEntry->GetGaijiFace(item->fontKind);
    if (face == nullptr || face[0] == 0) face = roman ? kRoman : kMincho;
    makeRTFtable(face, attrClass, code, length, 0, indent);
    return;
  }
  // Characters that stand for resources have no text form, so they leave no run.
  if (word & DRMATTR_RESOURCE_MASK) return;
  const char* font = (word & DRMATTR_ASCII) ? kRoman : (word & DRMATTR_BL) ? kMincho : kGothic;
  if (word & DRMATTR_ASCII) ++attrClass;
  // The extension bits replace the class computed so far. getFDATA tests the same mask and takes
  // the colour from the engine.
  if ((word & DRMATTR_EXT_MASK) && m_bExtColor) attrClass = static_cast<int>(word & DRMATTR_EXT_MASK);
  // The run's bytes in the line's 8-bit form.
  auto bytes = [&](size_t a, size_t b) {
    return b > a ? WideCharToMultiByte(CP_ACP, 0, wide.data() + a, static_cast<int>(b - a), nullptr, 0, nullptr,
                                       nullptr)
                 : 0;
  };
  // Attributes are counted in wide characters but the run needs byte positions, so the text before
  // it is measured in the system code page. On a Japanese system, a run starting at index 2 after
  // one Latin letter and one kanji starts at byte 3.
  const size_t offset = static_cast<size_t>(bytes(0, from));
  size_t length = static_cast<size_t>(bytes(from, to));
  if (offset >= narrow.size()) return;
  // The two conversions may disagree in length, so the run is cut to the bytes the stored line
  // really has.
  if (offset + length > narrow.size()) length = narrow.size() - offset;
  makeRTFtable(font, attrClass, narrow.data() + offset, static_cast<int>(length), -1, indent);
}

// Gives the look of a class. Write uses the size, weight, italic, underline, strikeout and colour
// from here, but takes the font number from the run, so a face set here does not reach the
// document.
void CDrmRichText::getFDATA(int attrClass, tagFDATA* data) {
  const char* face = kGothic;
  BYTE charset = kShiftJisCharset;
  COLORREF color = 0;
  switch (attrClass) {
    case 1: case 3: case 5: face = kRoman; charset = kDefaultCharset; break;
    case 2: case 4: face = kMincho; break;
    default: break;
  }
  // COLORREF keeps red in the low byte: 0x0000FF is red, 0x008000 green and 0xFF0000 blue.
  switch (attrClass) {
    case 2: case 3: color = 0x0000FF; break;
    case 4: case 5: color = 0x008000; break;
    case 6: color = 0xFF0000; break;
    default: break;
  }
  *data = tagFDATA();
  data->nClass = attrClass;
  if (!FindFont(m_hDC, face, charset, &data->lf)) {
    data->lf.lfCharSet = charset;
    std::snprintf(data->lf.lfFaceName, sizeof data->lf.lfFaceName, "%s", face);
  }
  // Overwrites whatever height the enumeration reported, so text size does not depend on the
  // installed font. Write doubles it to half-points: -14 becomes \fs28.
  data->lf.lfHeight = -14;
  data->lf.lfWidth = 0;
  if (attrClass == 3) data->lf.lfWeight = 700;
  if (attrClass == 5) data->lf.lfItalic = 1;
  if (attrClass == 6) data->lf.lfHeight = -8;
  const bool extension = (static_cast<DWORD>(attrClass) & DRMATTR_EXT_MASK) != 0;
  if (extension && m_pEngine) {
    color = m_pEngine->GetTextColor(static_cast<DWORD>(attrClass));
    char engineFace[LF_FACESIZE] = {};
    int size = -1;
    // An empty name or one starting with 0xFF is not taken as a face, and the one chosen above
    // stays.
    if (m_pEngine->GetFontInfo(static_cast<DWORD>(attrClass), engineFace, &size) &&
        engineFace[0] != 0 && static_cast<unsigned char>(engineFace[0]) != 0xFF) {
      std::snprintf(data->lf.lfFaceName, sizeof data->lf.lfFaceName, "%s", engineFace);
    }
  }
  data->color = color;
}

// Appends text, writing double-byte characters as hex escapes: bytes 8A BF become \'8a\'bf. This
// also keeps a trail byte equal to a backslash or brace from being read as syntax. Status -1 ends
// the output line; 0 leaves it open, and Write reads the remembered status to decide whether a
// separating space is needed.
void CDrmRichText::writeRTFBufDataSub(const std::string& text, int status) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsDouble(text, i)) {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\\'%02x\\'%02x", static_cast<unsigned char>(text[i]),
                    static_cast<unsigned char>(text[i + 1]));
      m_rtf += escaped;
      ++i;
      continue;
    }
    m_rtf.push_back(text[i]);
  }
  if (status == -1) m_rtf += kCRLF;
  m_nBeforeStatus = status;
}

std::string CDrmRichText::Write() {
  m_rtf.clear();
  int resolution = m_hDC ? GetDeviceCaps(m_hDC, LOGPIXELSX) : 0;
  if (resolution <= 0) resolution = kDefaultResolution;

  writeRTFBufDataSub("{\\rtf1\\ansi\\deff0{\\fonttbl", -1);
  static const char* const kFamilies[] = {"\\fnil", "\\froman", "\\fswiss", "\\fmodern", "\\fscript", "\\fdecor"};
  // The loop index becomes the font number, so this order must match the slots stored in the runs.
  for (size_t k = 0; k < m_fonts.size(); ++k) {
    LOGFONTA font = {};
    const std::string& name = m_fonts[k];
    if (!FindFont(m_hDC, name.c_str(), 1, &font)) {
      // A face the system does not know: no family or pitch, and the
      // Japanese character set for a Japanese name.
      bool japanese = false;
      for (char c : name) japanese = japanese || static_cast<unsigned char>(c) >= 0x80;
      font.lfPitchAndFamily = 0;
      font.lfCharSet = japanese ? kShiftJisCharset : kAnsiCharset;
    }
    // The high four bits hold the Windows font family and the low two the pitch: 0x12 gives
    // \froman and \fprq2. Families beyond the array are written as \fnil.
    const unsigned family = font.lfPitchAndFamily >> 4;
    std::string line = "{\\f" + std::to_string(k) + (family < 6 ? kFamilies[family] : "\\fnil") + "\\fprq" +
                       std::to_string(font.lfPitchAndFamily & 3) + "\\fcharset" + std::to_string(font.lfCharSet) +
                       " " + EscapeText(name.data(), name.size()) + ";}";
    writeRTFBufDataSub(line, -1);
  }
  writeRTFBufDataSub("}", -1);
  writeRTFBufDataSub("{\\colortbl", -1);
  // There is no empty "automatic" entry in front, so \cf0 is the first colour, black, and array
  // positions serve directly as \cf numbers.
  for (COLORREF c : kColorTable) {
    writeRTFBufDataSub("\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                           std::to_string((c >> 16) & 0xFF) + ";",
                       -1);
  }
  writeRTFBufDataSub("}", -1);
  writeRTFBufDataSub("\\pard", -1);

  int lastClass = -1;
  int lastFont = -1;
  int lastIndent = -1;
  for (const Run& run : m_runs) {
    // Formatting is written only on a change. \plain resets the character formatting, so font,
    // size, style and colour are all repeated after it, while the indent is a paragraph property
    // and is written only when it differs.
    if (run.attrClass != lastClass || run.font != lastFont || run.indent != lastIndent) {
      std::string control = "\\plain";
      // Pixels to twips, 1440 to the inch: an indent of 24 at 96 dpi gives \li360.
      if (run.indent != lastIndent) control += Format("\\li%d", run.indent * 1440 / resolution);
      control += Format("\\f%d", run.font);
      tagFDATA data;
      getFDATA(run.attrClass, &data);
      control += Format("\\fs%d", data.lf.lfHeight ? 2 * std::abs(static_cast<int>(data.lf.lfHeight)) : 16);
      if (data.lf.lfWeight == 700) control += "\\b";
      if (data.lf.lfItalic) control += "\\i";
      if (data.lf.lfUnderline) control += "\\ul";
      if (data.lf.lfStrikeOut) control += "\\strike";
      // A colour must equal a table entry exactly; one that is not in the table, as an engine may
      // return, comes out black.
      int color = 0;
      for (int i = 0; i < 16; ++i) {
        if (kColorTable[i] == data.color) {
          color = i;
          break;
        }
      }
      control += Format("\\cf%d", color);
      writeRTFBufDataSub(control, 0);
      lastClass = run.attrClass;
      lastFont = run.font;
      lastIndent = run.indent;
    }
    if (run.text == kCRLF) {
      writeRTFBufDataSub("\\par", -1);
      continue;
    }
    if (run.length <= 0) continue;
    // After an open control word a space must end it, or text such as "12" behind \cf9 would read
    // as \cf912. The RTF reader swallows that space; after a line end it would show, so none is
    // added.
    std::string text = m_nBeforeStatus == -1 ? "" : " ";
    if (run.text != nullptr) {
      text += EscapeText(run.text, static_cast<size_t>(run.length));
    } else {
      for (int i = 0; i < run.length && i < 3; ++i) {
        // Inline bytes are written in hex whatever their value, so a zero byte does not end the
        // string early when it is used as C text.
        text += Format("\\'%02x", static_cast<unsigned char>(run.inlineText[i]));
      }
    }
    writeRTFBufDataSub(text, -1);
  }
  // A last run without text leaves its control words open; this ends their line.
  if (m_nBeforeStatus != -1) writeRTFBufDataSub("", -1);
  writeRTFBufDataSub("\\par", -1);
  writeRTFBufDataSub("\\plain", -1);
  writeRTFBufDataSub("}", -1);
  return m_rtf;
}

int CopyRichTextToClipboard(HWND owner, const std::string& rtf) {
  if (rtf.empty()) return 0;
  // The clipboard requires movable global memory; the extra byte holds the terminating zero.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, rtf.size() + 1);
  if (block == nullptr) return 0;
  void* bytes = GlobalLock(block);
  if (bytes == nullptr) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(bytes, rtf.c_str(), rtf.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return 1;
  }
  // Beside the plain text placed just before: the clipboard is not emptied.
  static UINT format = 0;
  // Registering the same name again yields the same number, so one call per process is enough.
  if (format == 0) format = RegisterClipboardFormatA(CDrmRichText::kFormatName);
  // On success the system owns the block and it must not be freed here; on failure it is still
  // ours.
  if (SetClipboardData(format, block) == nullptr) GlobalFree(block);
  CloseClipboard();
  return 1;
}
