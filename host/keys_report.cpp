/*
 * Turns one answer packet of the conversion engine into printable report text, a separate string
 * for each aspect of it. The functions keep no state between calls and need no order among
 * themselves. Each first tests that its part of the answer is present, and most return an empty
 * string if not, so a caller can leave that line out. Lengths and scans are capped before packet
 * text is read, and what is printed as text passes through one escaping step at the end. Side
 * candidates and usage examples are opaque lists, reached only through the core's exported
 * functions once those pointers are known to be set.
 */
#include "host/keys_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ce/convert_engine_big_buf.h"
#include "ce/correct_history.h"
#include "modules/api/reading_code.h"

namespace quibhost {

namespace {

// Composition attributes of clauses: the focused one, the other converted
// ones, a clause of the delimiting state (its reading up to the delimiter
// typed in a fixed input mode) and an unconverted one. The delimiting
// state shows no focused clause: there the reading up to the delimiter is
// the focus, unconverted (typed) or of the delimiting state (fixed mode).
// Behind a focused clause an unconverted one is reading the analysis has
// not reached, not a focus.
constexpr WORD kAttrFocus = 2;
constexpr WORD kAttrConverted = 1;
constexpr WORD kAttrDelimited = 8;
constexpr WORD kAttrUnconverted = 3;

// Side candidates are shown (1) or still shown and changed (3).
constexpr SHORT kSideShown = 1;
constexpr SHORT kSideShownAgain = 3;

// A null text still gives a pair of quotes, so an entry without text keeps its place in a list.
std::string Quoted(const WCHAR* text, size_t length) { return "\"" + Shown(text, length) + "\""; }

}  // namespace

// Stops at the length or at the first NUL, whichever comes first, so a caller may pass a buffer's
// capacity. Escaping is done on the UTF-8 bytes: a tab becomes \x09, while kana and kanji pass
// through.
std::string Shown(const WCHAR* text, size_t length) {
  if (text == nullptr) return "";
  std::u16string units;
  for (size_t i = 0; i < length && text[i] != 0; ++i) units += text[i];
  std::string out;
  for (char c : Utf16ToUtf8(units)) {
    // The cast matters where char is signed: without it the bytes of a multi-byte character, 0x80
    // and up, would be negative, fall below 0x20 and be escaped.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ShownReading(const QUIBCEPACKET& packet) {
  if (!packet.wDisplayValid || packet.pCompReading == nullptr) return "";
  // The packet's own length is not relied on alone; the cap keeps the read within CE_MAX_KANA
  // bytes.
  const size_t n = std::min<size_t>(packet.wCompReadLen, CE_MAX_KANA);
  const std::u16string text =
      ReadingCodeToText(std::string_view(reinterpret_cast<const char*>(packet.pCompReading), n));
  return Shown(text.data(), text.size());
}

std::string ShownRomajiOffsets(const QUIBCEPACKET& packet) {
  if (!packet.wDisplayValid || packet.pEngineWorkBuf == nullptr) return "-";
  const auto* buf = static_cast<const ConvertEngineBigBuf*>(packet.pEngineWorkBuf);
  // The entry for reading position 0 lies CE_KANA_FRONT entries into the array, not at its start.
  const short* offsets = buf->RomaAdjust + CE_KANA_FRONT;
  const size_t n = std::min<size_t>(packet.wCompReadLen, CE_MAX_KANA);
  std::string out;
  // The bound is inclusive because the end of the reading has an entry too: an empty reading still
  // prints one number.
  for (size_t i = 0; i <= n; ++i) {
    if (i != 0) out += ',';
    // An offset keeps 12 signed bits below the entry's four flag bits.
    const int v = offsets[i];
    // Bits 8 to 11 all set mark a negative value. An entry of 0x1FFF has the low bits 0xFFF and
    // prints as -1; 0x2005 prints as 5.
    out += std::to_string((v & 0x0F00) == 0x0F00 ? (v & 0x0FFF) - 0x1000 : (v & 0x0FFF));
  }
  return out;
}

// Clause i runs from boundary i up to boundary i + 1, so the boundary array must hold one entry
// more than the clause count.
std::string ReportClauses(const QUIBCEPACKET& packet) {
  if (!packet.wDisplayValid || packet.pCompClause == nullptr || packet.pCompText == nullptr ||
      packet.wCompClauseCount == 0)
    return "";
  // Reading input shows no converted clause: nothing to report.
  auto attrOf = [&](int i) -> WORD {
    const DWORD from = packet.pCompClause[i], to = packet.pCompClause[i + 1];
    // The first character's attribute stands for the whole clause. An empty clause or one past the
    // text yields 0, which equals none of the attribute constants, and the text is not read out of
    // range.
    return packet.pCompAttr != nullptr && from < to && to <= packet.wCompLen ? packet.pCompAttr[from] & 0xFF
                                                                             : 0;
  };
  // This needs a pass of its own: whether an unconverted clause counts as the focus depends on
  // clauses that may come after it.
  bool focusShown = false;
  for (int i = 0; i < packet.wCompClauseCount; ++i)
    focusShown = focusShown || attrOf(i) == kAttrFocus || attrOf(i) == kAttrDelimited;
  std::string out;
  bool converted = false;
  bool delimitedSeen = false;
  for (int i = 0; i < packet.wCompClauseCount; ++i) {
    const DWORD from = packet.pCompClause[i], to = packet.pCompClause[i + 1];
    // One bad boundary drops the whole line rather than printing part of a composition.
    if (from > to || to > packet.wCompLen) return "";
    const WORD attr = attrOf(i);
    bool focus = attr == kAttrFocus || attr == kAttrDelimited;
    // Only the first unconverted clause is taken as the focus, and only if no clause has a focus
    // attribute. Attributes 3, 3 give [a]|b; attributes 1, 2, 3 give a|[b]|c.
    if (!focusShown && attr == kAttrUnconverted && !delimitedSeen) focus = delimitedSeen = true;
    converted = converted || focus || attr == kAttrConverted;
    const std::string text = Shown(packet.pCompText + from, to - from);
    if (i > 0) out += '|';
    out += focus ? "[" + text + "]" : text;
  }
  // Clauses that are neither focused nor converted, such as all with attribute 0, give no line.
  if (!converted) return "";
  return "clauses " + out + ", cursor " + std::to_string(packet.wCursorPos);
}

std::string ReportSideCandidates(const CoreExports& core, const QUIBCEPACKET& packet) {
  const auto* extra = static_cast<const QUIBCEEXTRA*>(packet.pExtra);
  if (!packet.wDisplayValid || extra == nullptr || extra->pBywayCandidateMgr == nullptr ||
      (extra->nBywayEvent != kSideShown && extra->nBywayEvent != kSideShownAgain) ||
      !core.GetBywayCandidate_DataNum || !core.GetBywayCandidate_StrAndType)
    return "";
  void* list = extra->pBywayCandidateMgr;
  const int n = core.GetBywayCandidate_DataNum(list);
  std::string out;
  for (int i = 0; i < n; ++i) {
    WCHAR* text = nullptr;
    int type = 0;
    // An entry the export cannot deliver is skipped and the remaining ones are still listed.
    if (!core.GetBywayCandidate_StrAndType(list, i, &text, &type)) continue;
    size_t units = 0;
    while (text != nullptr && text[units] != 0) ++units;
    char kind[16];
    snprintf(kind, sizeof kind, " 0x%X", static_cast<unsigned>(type));
    out += (out.empty() ? "" : ", ") + Quoted(text, units) + kind;
    // The export hands out a copy made with the host's allocator.
    free(text);
  }
  return out.empty() ? "" : "side [" + out + "]";
}

// All four exports are needed, so a core lacking one of them reports no examples at all. A heading
// without lines is still listed, with nothing after its colon.
std::string ReportExamples(const CoreExports& core, const QUIBCEPACKET& packet) {
  if (!packet.wDisplayValid || packet.pYoureiCmnt == nullptr || !core.GetYoureiTotalNum ||
      !core.GetYoureiTitle || !core.GetYoureiLineNum || !core.GetYoureiLine)
    return "";
  auto quoted = [](const WCHAR* text) {
    size_t units = 0;
    while (text != nullptr && text[units] != 0) ++units;
    return Quoted(text, units);
  };
  void* list = packet.pYoureiCmnt;
  std::string out;
  for (int i = 0, n = core.GetYoureiTotalNum(list); i < n; ++i) {
    out += (out.empty() ? "" : ", ") + quoted(core.GetYoureiTitle(list, i)) + ":";
    for (int k = 0, lines = core.GetYoureiLineNum(list, i); k < lines; ++k)
      out += " " + quoted(core.GetYoureiLine(list, i, k));
  }
  return out.empty() ? "" : "examples [" + out + "]";
}

std::string ReportList(const TypeScreen& screen, const QUIBCEPACKET& packet) {
  if (!screen.listOpen) return "";
  std::string list;
  // The whole list, as the session holds it (the editor shows a page).
  for (const std::u16string& candidate : screen.allCandidates) {
    list += (list.empty() ? "" : " ") + Quoted(candidate.data(), candidate.size());
  }
  const DWORD range = packet.dwKohoGroupRange;
  // The range packs two signed 16-bit numbers, low half first: 0x00050002 prints as (2, 5). The
  // SHORT casts turn a half of 0xFFFF into -1 instead of 65535.
  return "list [" + list + "], selected " + std::to_string(screen.selectedIndex) + ", group (" +
         std::to_string(static_cast<SHORT>(range & 0xFFFF)) + ", " +
         std::to_string(static_cast<SHORT>(range >> 16)) + ")";
}

std::string ReportComment(const QUIBCEPACKET& packet) {
  if (!packet.wDisplayValid || packet.pCmntText == nullptr || packet.pCmntText[0] == 0) return "";
  // The record holds at most 100 units and a terminator.
  size_t units = 0;
  while (units < 100 && packet.pCmntText[units] != 0) ++units;
  return "comment " + Quoted(packet.pCmntText, units);
}

// Does not depend on wDisplayValid. The pointer must lead to at least kAreaSize readable bytes,
// since that many are copied whatever the ring holds.
std::string ReportCorrectionHistory(const QUIBCEPACKET& packet) {
  const QUIBCEEXTRA* extra = packet.pExtra;
  if (extra == nullptr || extra->pCorrectHistory == nullptr) return "";
  std::vector<unsigned char> copy(CCorrectHistory::kAreaSize);
  std::memcpy(copy.data(), extra->pCorrectHistory, copy.size());
  CCorrectHistory ring;
  if (!ring.SetData(copy.data(), static_cast<DWORD>(copy.size()))) {
    return "correction history: unreadable";
  }
  int records = 0;
  CCorrectHistory::tag_Record record;
  // Counts by walking backwards from the position SetData leaves, until a record cannot be read or
  // there is no previous one. A ring with no readable record reports 0 records.
  while (ring.GetRecord(record)) {
    ++records;
    if (!ring.SetCurrentPosition(CRing::Previous)) break;
  }
  return "correction history: " + std::to_string(records) + " records";
}

std::string ReportCompletion(const QUIBCEPACKET& packet) {
  if (!packet.wDisplayValid || packet.pAbbrevText == nullptr || packet.pAbbrevText[0] == 0) return "";
  size_t units = 0;
  while (units < 101 && packet.pAbbrevText[units] != 0) ++units;
  return "completion " + Quoted(packet.pAbbrevText, units);
}

std::string ReportSubstitution(const QUIBCEPACKET& packet) {
  const QUIBCEEXTRA* extra = packet.pExtra;
  if (extra == nullptr || extra->dwSubstProposal == 0) return "";
  // Tested after dwSubstProposal, so a withdrawn proposal is reported as such and differs from an
  // answer with no proposal, which gives an empty string.
  if (extra->dwSubstPos1 == 0) return "proposal hidden";
  size_t units = 0;
  while (extra->pSubstText != nullptr && units < 100 && extra->pSubstText[units] != 0) ++units;
  size_t bytes = 0;
  while (extra->pSubstReading != nullptr && bytes < 32 && extra->pSubstReading[bytes] != 0) ++bytes;
  // With a null reading the byte count is 0, so the view is empty and the line shows an empty pair
  // of quotes.
  const std::u16string reading = ReadingCodeToText(
      std::string_view(reinterpret_cast<const char*>(extra->pSubstReading), bytes));
  return "proposal " + Quoted(reading.data(), reading.size()) + " -> " +
         Quoted(extra->pSubstText, units) + ", part of speech " +
         std::to_string(extra->dwSubstPos2);
}

}  // namespace quibhost
