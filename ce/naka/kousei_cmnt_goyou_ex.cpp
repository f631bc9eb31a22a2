// The misuse comment data with replacements (kind 11): its text names the
// misused expression, a count and the right words, each as reading,
// notation and part of speech; the right words are offered inflected like
// the clause they replace.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/kousei_cmnt_kinds.h"
#include "ce/naka/prf_records.h"

namespace {

// Builds the message and the replacement words for a misuse whose comment text lists the right
// words. The comma-separated text starts with the expression that SetComment shows and a one-digit
// count, followed by that many entries divided by colons. getReplaceInfo takes the entries in
// turn, has getReplaceStr fit each word to the clause's own inflection, and joins the results into
// one record. Both use the match state that DoCheck leaves in the object, so the check has to come
// first.
constexpr char16_t cwzCmntGoyouStart[] = u"「";
constexpr char16_t cwzCmntGoyouEnd[] = u"」の誤用";
constexpr int kTextMax = 100;

// The last stem codes of a lower one-row verb read from a noun-like
// spelling (the "!" of an entry), with the row bits of the verb.
struct ERow {
  unsigned char a, b;  // b 0: one code
  WORD row;
};
// The order of the rows does not matter: no one-code row ends in 0xDE, so a stem ending in 0xB9
// 0xDE can only meet the two-code row.
constexpr ERow kERows[] = {{0xB4, 0, 0x0080}, {0xB9, 0, 0x0040}, {0xBE, 0, 0x0010},
                           {0xC3, 0, 0x0008}, {0xC8, 0, 0x0004}, {0xCD, 0, 0x4000},
                           {0xD2, 0, 0x0001}, {0xDA, 0, 0x8000}, {0xB9, 0xDE, 0x0020},
                           {0xCD, 0xDE, 0x0002}};

// Empty parts are kept and the result has at least one part, so callers may read index 0 even for
// an empty string.
std::vector<std::u16string> Split(const std::u16string& s, char16_t at) {
  std::vector<std::u16string> parts(1);
  for (char16_t c : s) {
    if (c == at) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

int HexValue(const std::u16string& s, bool* ok) {
  int v = 0;
  *ok = !s.empty();
  for (char16_t c : s) {
    if (c > 0x7E) *ok = false;
    int d = 0;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    v = v * 16 + d;
  }
  return v;
}

}  // namespace

int CGoyouExCmntData::SetComment(const CAnalysis* analysis, const CConvertEngine*,
                                 const CBunsetu& clause, tag_PRF_EXPLAININFO&, int,
                                 const tag_KEITAISO*) {
  if (m_pComment == nullptr) return 0;
  const int n = std::min(GetKouseiDataField(m_pComment), kTextMax);
  const std::u16string message(m_pComment, m_pComment + n);
  return PrfSetTypicalComment(analysis, clause, cwzCmntGoyouStart, message.c_str(),
                              cwzCmntGoyouEnd);
}

int CGoyouExCmntData::getReplaceStr(CAnalysis* analysis, const CBunsetu& clause, int replaced,
                                    const unsigned char* yomi, const WCHAR* hyoki, int hinsiNo,
                                    int eRow, WCHAR* out) {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* reading = clause.GetKanaString();
  if (analysis == nullptr || w == nullptr || reading == nullptr || out == nullptr) return 0;
  const int fuzo = std::min<int>(w->FuzoYomiLen, clause.GetKanaLen());
  // The reading is cut into stem, ending and rest, which together make up its length: 8 codes with
  // an ancillary part of 3 and an ending of 1 give 5, 1 and 2.
  int stem = clause.GetKanaLen() - fuzo;
  int ending = std::min<int>(w->EnchoLen, fuzo);
  int rest = fuzo - ending;
  BYTE table[HINSI_TBL_SIZE];
  std::memcpy(table, w->HinsiInfo, sizeof table);
  tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
  const short count = analysis->PrfParseFuzokugo(clause, list);
  int first = count > 1 && list[0].end == stem + ending ? PrfPieceLen(list, 1) : 0;
  const bool matchTable =
      std::any_of(m_byHinsiTbl, m_byHinsiTbl + HINSI_TBL_SIZE, [](BYTE b) { return b != 0; });
  if (m_nKatuCount != 0 || m_nFuzoCount != 0 || matchTable) {
    // The match took the literal ancillary codes into the word and named
    // the inflection itself.
    stem += m_nFuzoCount;
    // The three lengths still add up to the whole reading. If the match claimed 1 literal code and
    // 1 inflection code, a split of 5, 1 and 2 becomes 6, 1 and 1.
    ending = m_nKatuCount;
    rest = fuzo - m_nFuzoCount - m_nKatuCount;
    std::memcpy(table, m_byHinsiTbl, sizeof table);
    first = 0;
    for (short i = 0; i + 1 < count && i + 1 < tag_KEITAISO::kListSize; ++i) {
      if (list[i].end == stem + ending) {
        first = PrfPieceLen(list, static_cast<short>(i + 1));
        break;
      }
    }
  } else if (eRow && (table[15] & 0x40) && (table[3] & 0x02) && ending == 0 &&
             (rest <= 0 || reading[stem] < 0xA6 || reading[stem] > 0xE4)) {
    // A stem spelt as its noun is the continuative of a lower one-row verb.
    for (const ERow& e : kERows) {
      const int n = e.b != 0 ? 2 : 1;
      if (stem < n || reading[stem - n] != e.a || (n == 2 && reading[stem - 1] != e.b)) continue;
      stem -= n;
      ending = n;
      // The table is a local copy, so recasting the noun as a verb here does not touch the
      // clause's word entry.
      table[3] = 0;
      table[15] = 0x80;
      table[17] = static_cast<BYTE>(e.row & 0xFF);
      table[18] = static_cast<BYTE>(e.row >> 8);
      table[19] = 4;
      break;
    }
  }
  // Stops when the match claimed more codes than the ancillary part holds, before a negative
  // length reaches SetKatuFuzo.
  if (stem < 0 || rest < 0) return 0;
  CConvertKatuFuzoData tail;
  tail.SetKatuFuzo(ending, rest, reading + stem);
  return analysis->CvtKatuFuzo(yomi, hyoki, hinsiNo, &tail, table, first, replaced, &clause, out,
                               1);
}

int CGoyouExCmntData::getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine,
                                     const CBunsetu& clause, tag_PRFREPLACE& record,
                                     int replaced) {
  if (analysis == nullptr || engine == nullptr || engine->HenMode == 2 || m_pComment == nullptr)
    return 0;
  const std::vector<std::u16string> fields = Split(m_pComment, u',');
  if (fields.size() < 2 || fields[1].empty()) return 0;
  const int count = fields[1][0] >= u'0' && fields[1][0] <= u'9' ? fields[1][0] - u'0' : 0;
  std::u16string text;
  if (count > 1) text += static_cast<char16_t>(PRF_GROUP_OPEN);
  for (int i = 0; i < count; ++i) {
    const std::u16string entry = 2 + i < static_cast<int>(fields.size()) ? fields[2 + i] : u"";
    const std::vector<std::u16string> sub = Split(entry, u':');
    bool ok = false;
    const int hinsiNo = sub.size() >= 3 ? HexValue(sub[2], &ok) : 0;
    // A missing entry reads as an empty string and fails here as well. The record has not been
    // written yet, so one bad entry drops the whole replacement.
    if (!ok) return 0;
    std::u16string reading = sub[0];
    const size_t slash = reading.find(u'/');
    if (slash != std::u16string::npos) reading = reading.substr(slash + 1);
    std::unique_ptr<unsigned char[]> yomi(
        reading.empty() ? nullptr
                        : HalfWidthWideCharToChar(reading.c_str(), static_cast<int>(reading.size())));
    std::u16string stemText = sub[1];
    std::u16string prefix;
    // The part before the slash goes in front of the inflected word unchanged: "A/B!" gives the
    // prefix "A", the stem "B" and eRow set.
    const size_t at = stemText.find(u'/');
    if (at != std::u16string::npos) {
      prefix = stemText.substr(0, at);
      stemText = stemText.substr(at + 1);
    }
    const bool eRow = !stemText.empty() && stemText.back() == u'!';
    if (eRow) stemText.pop_back();
    // The match passed over a modifier clause, so the notation of the clause just before this one
    // is carried into the replacement, after the entry's own prefix.
    if (m_bModifierSkipped && clause.GetCurrentPos() > 0) {
      const short before = static_cast<short>(clause.GetCurrentPos() - 1);
      const WCHAR* h = clause.GetMentionString(before);
      if (h != nullptr) prefix.append(h, h + clause.GetMentionLen(before) / 2);
    }
    WCHAR inflected[kTextMax + 1] = {};
    getReplaceStr(analysis, clause, replaced, yomi.get(), stemText.c_str(), hinsiNo, eRow ? 1 : 0,
                  inflected);
    const std::u16string word(inflected);
    // The 1 counts the separator. A word that would pass the limit is left out whole, and a
    // shorter one after it may still fit.
    if (text.size() + prefix.size() + word.size() + 1 <= kTextMax) {
      text += prefix + word;
      text += static_cast<char16_t>(PRF_GROUP_SEPARATOR);
    }
  }
  if (!text.empty()) text.pop_back();
  // The closing mark takes the place of the separator just removed, so the text stays within
  // kTextMax; two words A and B give open, A, separator, B, close.
  if (count > 1) text += static_cast<char16_t>(PRF_GROUP_CLOSE);
  std::copy(text.begin(), text.end(), record.wzText);
  record.wzText[text.size()] = 0;
  record.wTextLen = static_cast<WORD>(text.size());
  record.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  int lead = 0;
  // Mention lengths are in bytes, hence the halving to units; the current clause is left out
  // because wReplaceLen already counts it.
  for (short p = m_nMatchStart; p < clause.GetCurrentPos(); ++p) lead += clause.GetMentionLen(p) / 2;
  record.wLeadLen = static_cast<WORD>(lead);
  record.dwFlags |= PRF_REP_TEXT;
  return 1;
}
