/*
 * Breaks display lines into rows or columns for the reference window, and picks its fonts,
 * position, scroll offset and clipped title. Layout runs Pass once for the full room and, if the
 * content overflows the view, again with room taken off for the scroll bar. Pass asks the caller's
 * measuring functions for extents and fills the row positions and lengths in step, so one index
 * serves both. The remaining functions keep no state and work from their arguments alone.
 */
#include "ui/drm_layout.h"

#include <algorithm>
#include <cstdlib>

#include "ui/drm_entry_text.h"
#include "ui/ucs_text.h"

namespace {

// Characters a row must not end with.
constexpr WCHAR kOpening[] = {0x0028, 0x005B, 0x007B, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                              0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62};
// Characters a row must not start with.
constexpr WCHAR kClosing[] = {0x0021, 0x0029, 0x002C, 0x002E, 0x003B, 0x003F, 0x005D, 0x007D, 0x3001, 0x3002,
                              0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0xFF01,
                              0xFF09, 0xFF0C, 0xFF0E, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF61, 0xFF63, 0xFF64};

template <size_t N>
bool In(const WCHAR (&set)[N], WCHAR c) {
  return std::find(set, set + N, c) != set + N;
}

constexpr int kTitleGap = 5;

// A letter or digit of a Latin word, which a row does not cut.
bool LatinWordUnit(WCHAR c) {
  // The range from 0xC0 to 0x24F brings in accented Latin letters; 0xD7 and 0xF7 inside it are the
  // multiplication and division signs, so they are taken out.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'\'' ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

}  // namespace

int DrmNeedsCR(const WCHAR* text, size_t index, size_t length, int noNext) {
  if (text == nullptr || index >= length) return 0;
  if (In(kOpening, text[index])) return 1;
  if (noNext) return 0;
  // Past the end the next character is taken as 0, which is not in kClosing, so the end of the
  // text asks for no change.
  const WCHAR next = index + 1 < length ? text[index + 1] : 0;
  return In(kClosing, next) ? 1 : 0;
}

int CDrmPageLayout::Layout(const Page& page, const std::u16string& title, const std::vector<std::u16string>& lines,
                           const std::function<int(size_t)>& indent, const Measure& measure,
                           const Measure& measureTitle, const Kind& kind) {
  m_bScrollBar = false;
  if (!Pass(page, true, title, lines, indent, measure, measureTitle, kind)) {
    // The content does not fit the view: again, narrowed by the scroll bar.
    m_bScrollBar = true;
    Pass(page, false, title, lines, indent, measure, measureTitle, kind);
  }
  // The total must be final before the columns are mirrored, since each x is subtracted from it:
  // with a total of 100, a column placed at 6 moves to 94.
  m_nGrow += 2;
  m_nView = std::min(page.acrossView, m_nGrow);
  if (page.vertical) {
    // Columns were placed from the left; vertical text reads from the right.
    for (DrmRowPos& pos : m_rowPos) pos.x = m_nGrow - pos.x;
  }
  return m_nGrow;
}

bool CDrmPageLayout::Pass(const Page& page, bool first, const std::u16string& title,
                          const std::vector<std::u16string>& lines, const std::function<int(size_t)>& indent,
                          const Measure& measure, const Measure& measureTitle, const Kind& kind) {
  m_rowPos.clear();
  m_rowLen.clear();
  m_nGrow = 1;
  const int start = page.vertical ? page.top : page.left;  // along the rows
  const int origin = page.vertical ? page.left : page.top;  // across them
  // With an edge at 400, margins of 10 and a scroll bar of 16, the first pass has 380 to fill and
  // the second 364.
  const int edge = page.alongEdge - page.marginBefore - page.marginAfter - (first ? 0 : page.scrollBar);
  m_nTitle = measureTitle ? measureTitle(0, 0, title.size()).across : 0;
  // The gap is added even when the title measures 0, so the first row then starts at 1 + 5 = 6.
  m_nGrow += m_nTitle + kTitleGap;
  auto place = [&](int in, int across, size_t line, size_t offset, size_t length) {
    DrmRowPos pos;
    if (page.vertical) {
      pos = {across, in + start + kRowInset, static_cast<int>(line), static_cast<int>(offset)};
    } else {
      pos = {in + kRowInset, origin + across, static_cast<int>(line), static_cast<int>(offset)};
    }
    m_rowPos.push_back(pos);
    m_rowLen.push_back(static_cast<int>(length));
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string& text = lines[i];
    const int in = std::max(0, indent ? indent(i) : 0);
    const Extent whole = measure(i, 0, text.size());
    if (in + whole.along + start + kRowSlack <= edge) {
      const int at = m_nGrow;
      // An empty line still gets a row entry here but takes no extent across.
      if (!text.empty()) m_nGrow += whole.across + 1;
      place(in, at, i, 0, text.size());
    } else {
      size_t from = 0, end = text.size();
      const int lineStart = m_nGrow;
      // A folding picture beside the rows: its extent along them, how far
      // it reaches across, and where the rows start along.
      int beside = 0, reach = 0, rowStart = in;
      const auto kindAt = [&](size_t index) { return kind ? kind(i, index) : kText; };
      if (!text.empty() && kindAt(0) == kFoldingPicture) {
        const Extent picture = measure(i, 0, 1);
        place(in, lineStart, i, 0, 1);
        beside = picture.along;
        reach = picture.across + 1;
        // The rows beside it start past it, each of them, so that none
        // covers it.
        rowStart = in + picture.along + 1;
        // The picture is already placed, so the text loop starts behind it.
        from = 1;
      } else if (text.size() > 1 && kindAt(0) == kText && kindAt(end - 1) == kFoldingPicture) {
        // A picture at the end of the line is placed first, level with the line's first row, and
        // then dropped from the range the text loop covers. The lower bound keeps it from starting
        // before the indent when it is wider than the room.
        const Extent picture = measure(i, end - 1, 1);
        // At the far end of the room the rows leave it.
        place(std::max(in, edge - start - kRowSlack - picture.along), lineStart, i, end - 1, 1);
        beside = picture.along;
        reach = picture.across + 1;
        --end;
      }
      int rows = 0;  // the rows' extent across so far, each plus 1
      while (from < end) {
        // Rows are narrowed only while they start beside the picture. With a picture 40 across,
        // reach is 41; rows of 20 take 21 each, so those starting at 0 and 21 are narrowed and the
        // one at 42 has the full room.
        const int narrowed = rows < reach ? beside : 0;
        const int left = rows < reach ? rowStart : in;
        // A row takes at least one character even if that is too wide, otherwise the outer loop
        // would not advance.
        size_t count = 1;
        while (from + count < end) {
          const Extent wider = measure(i, from, count + 1);
          if (in + wider.along + narrowed + start + kRowSlack > edge) break;
          ++count;
        }
        // The last row of the text needs no adjusting. For the others the word rule goes first and
        // the bracket rule second; both can only shorten the row, and neither goes below one
        // character.
        if (from + count < end) {
          // An English word goes whole to the next row ("recent|ly" read
          // as two words), when a row can hold it.
          if (LatinWordUnit(text[from + count - 1]) && LatinWordUnit(text[from + count])) {
            // Walks back to where the cut word starts. For "a recently" cut after 8 characters, k
            // ends at 2, the row keeps "a " and the whole word of 8 moves on.
            size_t k = count;
            while (k > 1 && LatinWordUnit(text[from + k - 1])) --k;
            size_t wordEnd = from + count;
            while (wordEnd < end && LatinWordUnit(text[wordEnd])) ++wordEnd;
            const size_t word = wordEnd - (from + k);
            // The word moves only if something other than the word stands before it in this row
            // and a row of full room can hold it. Otherwise it is cut where the room ends.
            if (!LatinWordUnit(text[from + k - 1]) &&
                in + measure(i, from + k, word).along + start + kRowSlack <= edge) {
              count = k;
            }
          }
          while (count > 1 && DrmNeedsCR(text.data(), from + count - 1, end, 0)) --count;
        }
        const Extent row = measure(i, from, count);
        place(left, lineStart + rows, i, from, count);
        rows += row.across + 1;
        from += count;
      }
      // The next line starts below whichever reaches farther: one row of 21 beside a picture with
      // reach 41 still advances by 41.
      m_nGrow = lineStart + std::max(rows, reach);
    }
    // The first pass gives up at the first overflow and leaves its rows half done, which is why
    // each pass begins by clearing them. The second goes through to the end, so the extent then
    // covers all lines.
    if (first && origin + m_nGrow > page.acrossView) return false;
  }
  return true;
}

std::vector<std::pair<size_t, size_t>> DrmTextRuns(const DWORD* words, size_t count) {
  std::vector<std::pair<size_t, size_t>> runs;
  size_t start = 0;
  while (start < count) {
    size_t end = start + 1;
    // Neighbours join only when their whole attribute words are equal. Words A A R R B, with R a
    // resource, give (0,2), (2,1), (3,1), (4,1).
    if (!(words[start] & DRMATTR_RESOURCE_MASK)) {
      while (end < count && words[end] == words[start]) ++end;
    }
    runs.emplace_back(start, end - start);
    start = end;
  }
  return runs;
}

int DrmScrollPosition(int code, int position, int maximum, int page, int track) {
  // The farthest position: a maximum of 500 and a page of 200 give 300, so a line forward from 295
  // stops at 300. Content shorter than a page gives 0.
  const int last = std::max(0, maximum - page);
  constexpr int kLine = 10;
  switch (code) {
    case 0: return std::max(0, position - kLine);
    case 1: return std::min(last, position + kLine);
    case 2: return std::max(0, position - page);
    case 3: return std::min(last, position + page);
    case 4:
    case 5: return std::min(last, track);
    case 6: return 0;
    case 7: return last;
    default: return position;
  }
}

namespace {

// Face names in the system code page.
const char kMincho[] = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";        // ＭＳ 明朝
const char kGothic[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
const char kRoman[] = "Times New Roman";
constexpr int kShiftJis = 128;
constexpr int kDefaultSet = 1;
constexpr int kBold = 700;

void MakeVertical(DrmFontChoice* font, bool prefix) {
  font->escapement = kVerticalEscapement;
  // In Windows a face name with "@" in front selects the glyphs turned for vertical writing.
  if (prefix) font->face = "@" + font->face;
}

void ApplyStyle(DWORD attribute, DrmFontChoice* font) {
  switch (attribute & DRMATTR_STYLE_MASK) {
    case DRMATTR_BL: font->weight = kBold; break;
    case DRMATTR_IL: font->italic = 1; break;
    case DRMATTR_HO: font->height = -8; break;
    default: break;
  }
}

}  // namespace

DrmFontChoice DrmCommentFont(DWORD attribute, bool vertical, bool textModule, const DrmEngineFont& engine) {
  DrmFontChoice font;
  const bool roman = (attribute & DRMATTR_ASCII) != 0;
  const DWORD style = attribute & DRMATTR_STYLE_MASK;
  const bool styled = (attribute & DRMATTR_BL) != 0;
  const bool extension = (attribute & DRMATTR_EXT_MASK) != 0;
  // An engine face that is empty or begins with byte 0xFF counts as not given, so the branches
  // below fall back to Gothic.
  const std::string engineFace = engine.has && !engine.face.empty() && static_cast<unsigned char>(engine.face[0]) != 0xFF
                                     ? engine.face
                                     : std::string();
  // The order of the branches sets the priority: a style beats the engine's face, and the engine's
  // font for an extension character beats the plain roman one.
  if (styled) {
    font.face = roman ? kRoman : kMincho;
    font.charset = roman ? kDefaultSet : kShiftJis;
    if (style == DRMATTR_HO) {
      font.height = -8;
      font.role = 6;
    } else if (style == DRMATTR_IL) {
      if (roman) font.italic = 1;
      font.role = roman ? 5 : 4;
    } else {
      if (roman) font.weight = kBold;
      font.role = roman ? 3 : 2;
    }
  } else if (extension && engine.has) {
    font.face = engineFace.empty() ? kGothic : engineFace;
    font.charset = kDefaultSet;
    font.role = -1;
  } else if (roman && !extension) {
    font.face = kRoman;
    font.charset = kDefaultSet;
    font.role = 1;
  } else {
    font.face = engineFace.empty() ? kGothic : engineFace;
    font.charset = kShiftJis;
    font.role = 0;
  }
  // Engine values go over the defaults chosen above, each only if it is not -1: a weight of 400
  // replaces the 700 of a bold roman run. Italic is held back for styled text that is not roman.
  if (engine.has) {
    if (engine.height != -1) font.height = engine.height;
    if (engine.italic != -1 && !(styled && !roman)) font.italic = engine.italic;
    if (engine.underline != -1) font.underline = engine.underline;
    if (engine.weight != -1) font.weight = engine.weight;
  }
  if (vertical) {
    // Roman faces turn with the outside text module only.
    const bool romanFace = font.role == 1 || (styled && roman);
    MakeVertical(&font, !romanFace || textModule);
  }
  return font;
}

bool DrmGaijiFont(const tag_GaijiInfo& info, DWORD attribute, const char* face, bool vertical, bool textModule,
                  DrmFontChoice* out) {
  DrmFontChoice font;
  const bool styled = (attribute & DRMATTR_BL) != 0;
  if (info.fontKind >= 1 && info.fontKind <= 4) {
    font.face = face ? face : "";
    font.charset = info.charsetKind < 1 ? kDefaultSet : 2;
    // Without a style the font of the kind is kept for every character.
    font.role = styled ? -1 : 6 + info.fontKind;
    if (vertical) MakeVertical(&font, font.charset == kDefaultSet || textModule);
  } else if (info.fontKind == 0) {
    const bool roman = info.charsetKind == 1 || info.charsetKind == -1;
    font.face = roman ? kRoman : kMincho;
    font.charset = roman ? 0 : kShiftJis;
    const std::string name = info.szName;
    // Names containing "sup" or "sub" halve the default height, from -14 to -7. An HO style
    // applied afterwards sets -8 instead.
    if (name.find("sup") != std::string::npos || name.find("sub") != std::string::npos) font.height /= 2;
    if (name.find("ita") != std::string::npos) font.italic = 1;
    font.role = -1;
    if (vertical) MakeVertical(&font, font.charset == kShiftJis || textModule);
  } else {
    // For other kinds the caller's font is left as it was.
    return false;
  }
  if (styled) ApplyStyle(attribute, &font);
  *out = font;
  return true;
}

POINT DrmWindowPos(SIZE size, const RECT& candidate, const RECT& workArea, bool vertical) {
  POINT at{};
  if (vertical) {
    at.x = candidate.right - size.cx;
    // With the candidate window from 600 to 700, a height of 200 and a work area ending at 850,
    // 700 + 200 does not fit, so the window goes to 600 - 200 = 400.
    at.y = candidate.bottom + size.cy <= workArea.bottom ? candidate.bottom : candidate.top - size.cy;
  } else {
    at.x = candidate.right + size.cx <= workArea.right ? candidate.right : candidate.left - size.cx;
    at.y = candidate.top;
  }
  return at;
}

int DrmGaijiText(const tag_GaijiInfo& info, char out[2]) {
  if (info.byteCount < 2) {
    out[0] = static_cast<char>(info.code & 0xFF);
  } else {
    // A two-byte code 0x2141 gives the bytes 0 and 0x41 and the answer 2. Below two bytes only the
    // first is written.
    out[0] = 0;
    out[1] = static_cast<char>(info.code & 0xFF);
  }
  return std::max<int>(0, std::min<int>(info.byteCount, 2));
}

// The sign of the height is dropped, so -24 takes the large picture and -23 the normal one.
const char* DrmSoundPictureName(int fontHeight) { return std::abs(fontHeight) > 23 ? "SoundBMP_L" : "SoundBMP"; }

std::u16string DrmClipText(const std::u16string& text, int width,
                           const std::function<int(const std::u16string&)>& measure) {
  if (measure(text) <= width) return text;
  auto isLow = [](WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; };
  // The characters kept before the ellipsis, fewer each time.
  size_t keep = text.size();
  while (keep > 0) {
    size_t cut = keep - 1;
    // If the cut would fall between the halves of a pair, it moves one unit further back and the
    // pair goes as a whole.
    if (cut > 0 && isLow(text[cut])) --cut;  // a surrogate pair is one character
    keep = cut;
    if (keep == 0) break;
    std::u16string candidate = text.substr(0, keep) + u"\u2026";
    if (measure(candidate) <= width) return candidate;
  }
  const size_t first = text.size() > 1 && isLow(text[1]) ? 2 : 1;
  std::u16string alone = text.substr(0, first);
  return measure(alone) <= width ? alone : std::u16string();
}
