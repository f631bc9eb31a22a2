/*
 * Turns a Dictionary into the bytes of one file and turns such bytes back into a View that can be
 * searched. Write checks the limits, sorts the entries through an index, gathers the texts in a
 * TextArea and lays out header, tag table, index and text, with the checksum put in last. Parse
 * goes the other way: CheckHeader proves that the sections lie inside the file, then the checksum,
 * each text reference and the index order are tested. Tag and LowerBound work on what Parse
 * accepted, and the binary search relies on that order.
 */
#include "modules/richdic/richdic_format.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

#include "common/crc32.h"

namespace richdic {

namespace {

// Overwrites bytes in place and does not grow the vector, so the caller must have sized it
// beforehand, as Write does.
void Put16(std::vector<uint8_t>* out, size_t at, uint16_t v) {
  (*out)[at] = static_cast<uint8_t>(v);
  (*out)[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  // The casts come before the shifts because a byte promotes to signed int, where a top byte of
  // 0x80 or more shifted by 24 does not fit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool HasNul(std::u16string_view s) { return s.find(u'\0') != std::u16string_view::npos; }

// The text area while it is written: each distinct text once.
class TextArea {
 public:
  // The offset is the area's length before appending, so adding "AB", "" and "AB" to a new area
  // gives {0,2}, {2,0} and {0,2} again. Only whole texts are shared: "A" after "AB" is stored
  // anew.
  View::Text Add(const std::u16string& s) {
    auto found = at_.find(s);
    if (found != at_.end()) return found->second;
    View::Text t{static_cast<uint32_t>(units_.size()), static_cast<uint32_t>(s.size())};
    units_ += s;
    at_.emplace(s, t);
    return t;
  }
  const std::u16string& Units() const { return units_; }

 private:
  std::u16string units_;
  std::map<std::u16string, View::Text> at_;
};

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) { return quibcrc::Crc32(data, size, crc); }

bool Write(const Dictionary& dic, std::vector<uint8_t>* file, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // All limits on single texts are tested before *file is touched, so a refused dictionary leaves
  // the caller's vector as it was.
  if (dic.title.size() > kTitleMax || dic.copyright.size() > kTitleMax) {
    return fail("title or copyright longer than 255 units");
  }
  if (HasNul(dic.title) || HasNul(dic.copyright)) return fail("NUL in the title or copyright");
  if (dic.tags.size() > kTagCountMax) return fail("more than 256 tags");
  for (const auto& [name, text] : dic.tags) {
    if (name.empty() || name.size() > kTagNameMax || text.size() > kTagTextMax || HasNul(name) ||
        HasNul(text)) {
      return fail("a tag name or text out of bounds");
    }
  }
  // Stays 0 without entries. The header carries it, and Parse later refuses contents longer than
  // this value.
  uint32_t contentsMax = 0;
  for (const auto& [key, contents] : dic.entries) {
    if (key.empty() || key.size() > kKeywordMax || HasNul(key)) {
      return fail("a keyword empty, longer than 64 units or holding NUL");
    }
    if (contents.size() > kContentsMax || HasNul(contents)) {
      return fail("contents longer than the format allows or holding NUL");
    }
    contentsMax = std::max(contentsMax, static_cast<uint32_t>(contents.size()));
  }
  // Positions are sorted instead of entries, since dic is const and its texts need not be copied.
  std::vector<size_t> order(dic.entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&dic](size_t a, size_t b) {
    return dic.entries[a].first < dic.entries[b].first;
  });

  TextArea area;
  const View::Text title = area.Add(dic.title), copyright = area.Add(dic.copyright);
  std::vector<std::pair<View::Text, View::Text>> tags, index;
  // The two Add calls may run in either order, so which text comes first in the area is not fixed;
  // the references are right either way.
  for (const auto& [name, text] : dic.tags) tags.emplace_back(area.Add(name), area.Add(text));
  for (size_t i : order) {
    index.emplace_back(area.Add(dic.entries[i].first), area.Add(dic.entries[i].second));
  }
  // With 2 tags, 3 entries and 10 text units, the tag table starts at 72, the index at 72 + 32 =
  // 104, the text at 104 + 48 = 152, and the file has 152 + 20 = 172 bytes.
  const size_t tagAt = kHeaderSize;
  const size_t indexAt = tagAt + kRecordSize * tags.size();
  const size_t textAt = indexAt + kRecordSize * index.size();
  const size_t size = textAt + 2 * area.Units().size();
  if (size > kFileMax) return fail("the dictionary would exceed 256 MiB");

  std::vector<uint8_t>& out = *file;
  // The zero fill also sets the reserved fields at 22 and 68, which are not written below and
  // which CheckHeader requires to be 0.
  out.assign(size, 0);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  Put32(&out, 8, kVersion);
  Put32(&out, 12, static_cast<uint32_t>(size));
  Put16(&out, 20, dic.searchTarget);
  Put32(&out, 24, contentsMax);
  Put32(&out, 28, title.offset);
  Put32(&out, 32, title.count);
  Put32(&out, 36, copyright.offset);
  Put32(&out, 40, copyright.count);
  Put32(&out, 44, static_cast<uint32_t>(tagAt));
  Put32(&out, 48, static_cast<uint32_t>(tags.size()));
  Put32(&out, 52, static_cast<uint32_t>(indexAt));
  Put32(&out, 56, static_cast<uint32_t>(index.size()));
  Put32(&out, 60, static_cast<uint32_t>(textAt));
  Put32(&out, 64, static_cast<uint32_t>(area.Units().size()));
  auto putPairs = [&out](size_t at, const std::vector<std::pair<View::Text, View::Text>>& rows) {
    for (const auto& [a, b] : rows) {
      Put32(&out, at, a.offset);
      Put32(&out, at + 4, a.count);
      Put32(&out, at + 8, b.offset);
      Put32(&out, at + 12, b.count);
      at += kRecordSize;
    }
  };
  putPairs(tagAt, tags);
  putPairs(indexAt, index);
  size_t at = textAt;
  for (char16_t u : area.Units()) {
    Put16(&out, at, static_cast<uint16_t>(u));
    at += 2;
  }
  // Must stay the last write: the checksum covers every byte, and its own field still holds the
  // zeros from the fill at this point.
  Put32(&out, kChecksumAt, Crc32(out.data(), out.size()));
  return true;
}

// Reads only the first kHeaderSize bytes; `size` is the length of the whole file, which need not
// be in memory. `why` may be null.
bool CheckHeader(const uint8_t* header, uint64_t size, std::string* why) {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (header == nullptr || size < kHeaderSize || size > kFileMax) return fail("not a dictionary size");
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return fail("not a rich dictionary");
  if (Get32(header + 8) != kVersion) return fail("unknown version");
  if (Get32(header + 12) != size) return fail("file size differs from the header");
  if (Get16(header + 22) != 0 || Get32(header + 68) != 0) return fail("reserved fields set");
  // Sections: inside the file and behind the header (64-bit sums, so that
  // no count can wrap).
  const uint64_t tagAt = Get32(header + 44), tagCount = Get32(header + 48);
  // For example, 0x10000000 entries of 16 bytes make 0x100000000, which 32 bits would cut to 0 and
  // let pass.
  const uint64_t indexAt = Get32(header + 52), entryCount = Get32(header + 56);
  const uint64_t textAt = Get32(header + 60), textUnits = Get32(header + 64);
  if (tagCount > kTagCountMax) return fail("too many tags");
  if (tagAt < kHeaderSize || tagAt + kRecordSize * tagCount > size) return fail("tag table outside the file");
  if (indexAt < kHeaderSize || indexAt + kRecordSize * entryCount > size) return fail("index outside the file");
  if (textAt < kHeaderSize || textAt + 2 * textUnits > size) return fail("text area outside the file");
  if (Get32(header + 24) > kContentsMax) return fail("contents limit out of bounds");
  return true;
}

bool View::Parse(const uint8_t* data, size_t size, std::string* why) {
  *this = View();
  // Resets the view again because a late failure, such as an unsorted index, comes when texts and
  // tables are already partly filled.
  auto fail = [this, why](const char* reason) {
    *this = View();
    if (why) *why = reason;
    return false;
  };
  // Has to come first: it guarantees at least 72 bytes, so the fixed offsets can be read and the
  // subtraction in the checksum cannot wrap.
  if (!CheckHeader(data, size, why)) return false;
  const uint32_t stored = Get32(data + kChecksumAt);
  const uint8_t zero[4] = {};
  // The input is const, so the checksum field cannot be zeroed in place. The sum runs over bytes 0
  // to 15, then four zeros, then byte 20 to the end.
  uint32_t crc = Crc32(data, kChecksumAt);
  crc = Crc32(zero, sizeof zero, crc);
  crc = Crc32(data + kChecksumAt + 4, size - kChecksumAt - 4, crc);
  if (crc != stored) return fail("checksum mismatch");

  // The sections lie where CheckHeader found them inside the file.
  const uint64_t tagAt = Get32(data + 44), tagCount = Get32(data + 48);
  const uint64_t indexAt = Get32(data + 52), entryCount = Get32(data + 56);
  const uint64_t textAt = Get32(data + 60), textUnits = Get32(data + 64);

  // The units are copied, so the view does not need `data` after Parse. This must precede the
  // first ref call, which looks into text_.
  text_.resize(textUnits);
  for (uint64_t i = 0; i < textUnits; ++i) text_[i] = static_cast<char16_t>(Get16(data + textAt + 2 * i));
  // A text reference inside the area, within `max` units (at least `min`)
  // and without NUL.
  auto ref = [this, textUnits](const uint8_t* p, uint32_t min, uint32_t max, Text* t) {
    t->offset = Get32(p);
    t->count = Get32(p + 4);
    if (t->count < min || t->count > max) return false;
    // Summed in 64 bits, as offset 0xFFFFFFFF plus count 2 would wrap to 1. The test must pass
    // before Of builds a view on the range.
    if (static_cast<uint64_t>(t->offset) + t->count > textUnits) return false;
    return !HasNul(Of(*t));
  };
  if (!ref(data + 28, 0, kTitleMax, &title_) || !ref(data + 36, 0, kTitleMax, &copyright_)) {
    return fail("title or copyright out of bounds");
  }
  // Set before the index loop, which uses it as the limit for each contents.
  contentsMax_ = Get32(data + 24);
  searchTarget_ = Get16(data + 20);
  for (uint64_t i = 0; i < tagCount; ++i) {
    const uint8_t* p = data + tagAt + kRecordSize * i;
    Text name, text;
    if (!ref(p, 1, kTagNameMax, &name) || !ref(p + 8, 0, kTagTextMax, &text)) return fail("tag out of bounds");
    tags_.emplace_back(name, text);
  }
  // The index fits in a file of at most 2^28 bytes at 16 bytes an entry, so the count stays below
  // 2^24 and fits the int that Count returns.
  keys_.resize(entryCount);
  contents_.resize(entryCount);
  for (uint64_t i = 0; i < entryCount; ++i) {
    const uint8_t* p = data + indexAt + kRecordSize * i;
    if (!ref(p, 1, kKeywordMax, &keys_[i]) || !ref(p + 8, 0, contentsMax_, &contents_[i])) {
      return fail("index entry out of bounds");
    }
    // Only a strictly smaller keyword is refused, so equal neighbours pass. Both references
    // compared here have already been through ref.
    if (i > 0 && Keyword(static_cast<int>(i)) < Keyword(static_cast<int>(i - 1))) {
      return fail("index not sorted");
    }
  }
  return true;
}

// Scans in file order, so the first of several tags with one name wins. The text points into this
// view and lasts only until it is parsed again or destroyed.
bool View::Tag(std::u16string_view name, std::u16string_view* text) const {
  for (const auto& [n, t] : tags_) {
    if (Of(n) == name) {
      if (text) *text = Of(t);
      return true;
    }
  }
  return false;
}

int View::LowerBound(std::u16string_view key) const {
  // Entries before lo are below the key, and those from hi on are not. For keywords a, c, c, e and
  // key c, hi goes 4, 2, 1, then lo becomes 1: the first of the equal ones.
  int lo = 0, hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (Keyword(mid) < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace richdic
