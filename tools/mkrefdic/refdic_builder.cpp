/*
 * Turns the common edict entries into two in-memory dictionaries, one looked up by Japanese word
 * and one by English gloss. Both builders walk the entries once, collect for each key the
 * positions of the entries it names, and then expand those positions into text. Strings stay in
 * UTF-8 until they become a key or contents, when Utf16 converts them. The positions refer to the
 * full entry list, so the same list must be used for collecting and for expanding.
 */
#include "tools/mkrefdic/refdic_builder.h"

#include <map>
#include <set>

#include "common/text_units.h"

namespace mkrefdic {

namespace {

// Keys in first-seen order with the entries each names (once each).
class KeyIndex {
 public:
  // Looking at the last position alone is enough to avoid repeats because callers add entries in
  // rising order. If entry 7 yields the key "dog" from two glosses, the second call finds 7 at the
  // end and adds nothing. Keys that are empty or too long are dropped silently.
  void Add(const std::u16string& key, size_t entry) {
    if (key.empty() || key.size() > richdic::kKeywordMax) return;
    auto& list = entries_[key];
    if (list.empty() || list.back() != entry) list.push_back(entry);
  }
  // `all` must be the list whose positions were given to Add. A newline goes between entries, not
  // after the last.
  void Fill(const std::vector<EdictEntry>& all, bool glosses, richdic::Dictionary* dic) const {
    for (const auto& [key, list] : entries_) {
      std::u16string contents;
      for (size_t i : list) {
        if (!contents.empty()) contents += u'\n';
        contents += glosses ? EntryText(all[i]) : EntryWord(all[i]);
      }
      dic->entries.emplace_back(key, contents);
    }
  }

 private:
  // The map hands the keys to Fill sorted by UTF-16 unit; the positions under each key stay in
  // file order.
  std::map<std::u16string, std::vector<size_t>> entries_;
};

// The styles the reference window draws the texts with.
void AddTags(richdic::Dictionary* dic) {
  dic->tags = {
      {u"BASE", u"<BASE color=\"black\" font-size=\"12\">"},
      {u"EXT01", u"<EXT01 color=\"navy\" font-weight=\"bold\">"},
      {u"I1", u"<I1 text-indent=\"16\">"},
      {u"I2", u"<I2 text-indent=\"32\">"},
      {u"I3", u"<I3 text-indent=\"48\">"},
  };
}

}  // namespace

std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits give the number of bytes that follow, and -1 marks a byte that cannot start
    // a character. For E7 8A AC two bytes follow: the mask 0x0F leaves 7, then 7, 0x0A and 0x2C
    // are joined six bits at a time into U+72AC.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) bad = true;
      cp = cp << 6 | (t & 0x3F);
    }
    if (bad || cp > quibtext::kLastCodePoint || quibtext::IsSurrogate(cp)) {
      out += u'\uFFFD';
      // Only one byte is skipped, so reading resumes at the next possible start; continuation
      // bytes left over each give a U+FFFD of their own.
      ++i;
      continue;
    }
    quibtext::AppendUtf16(cp, &out);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::u16string EntryWord(const EdictEntry& entry) {
  std::u16string text = Utf16(entry.headword);
  if (!entry.reading.empty()) text += u"【" + Utf16(entry.reading) + u"】";
  return text;
}

std::u16string EntryText(const EdictEntry& entry) {
  std::u16string text = EntryWord(entry) + u'\n';
  for (size_t i = 0; i < entry.glosses.size(); ++i) {
    if (i) text += u"; ";
    text += Utf16(entry.glosses[i]);
  }
  return text;
}

richdic::Dictionary BuildJapanese(const std::vector<EdictEntry>& entries,
                                  const std::string& copyright) {
  richdic::Dictionary dic;
  dic.title = u"Japanese-English (edict, common words)";
  dic.copyright = Utf16(copyright).substr(0, richdic::kTitleMax);
  dic.searchTarget = 0x0004;
  AddTags(&dic);
  KeyIndex keys;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Skipped entries still count in `i`, which keeps the positions valid for Fill.
    if (!entries[i].common) continue;
    keys.Add(Utf16(entries[i].headword), i);
    if (!entries[i].reading.empty()) keys.Add(Utf16(entries[i].reading), i);
  }
  keys.Fill(entries, true, &dic);
  return dic;
}

richdic::Dictionary BuildEnglish(const std::vector<EdictEntry>& entries,
                                 const std::string& copyright) {
  richdic::Dictionary dic;
  dic.title = u"English-Japanese (edict, common words)";
  dic.copyright = Utf16(copyright).substr(0, richdic::kTitleMax);
  AddTags(&dic);
  KeyIndex keys;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].common) continue;
    for (const std::string& gloss : entries[i].glosses) {
      const std::string key = GlossKey(gloss);
      keys.Add(Utf16(key), i);
      // A verb is found under both forms, "to run" and "run". If the bare form equals the key, Add
      // ignores it as a repeat.
      const std::string bare = WithoutTo(key);
      if (!bare.empty()) keys.Add(Utf16(bare), i);
    }
  }
  keys.Fill(entries, false, &dic);
  return dic;
}

}  // namespace mkrefdic
