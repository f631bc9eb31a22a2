/*
 * Goes through a table of honorific words and sets their marks on the matching words of a
 * dictionary model already in memory. A row's kana reading becomes a reading code, the code finds
 * one record, and notation, part-of-speech code and conjugation row pick the words in it. No words
 * are added, so the model must hold the lexicon before the call. A row that matches nothing is
 * passed over silently.
 */
#include "tools/mkdic/honorific.h"

#include <string>

#include "tools/mkdic/reading_code.h"

namespace mkdic {

namespace {
constexpr uint8_t kRespectful = attr_mark::kRespectful;
constexpr uint8_t kHumbleWord = attr_mark::kHumbleWord;
constexpr uint8_t kHumbleVerb = attr_mark::kHumbleVerb;
constexpr int8_t kNoun = 0;
constexpr int8_t kGodan = -128;
constexpr int8_t kIchidan = pos_code::kIchidanVerb;
// Conjugation rows (sub-codes) of godan verbs.
constexpr int kRa = 0x09, kRaSpecial = 0x0D;
}  // namespace

const HonorificWord kHonorificWords[] = {
    // Respectful verbs: れる/られる after them is a double honorific. The
    // lexicon lists them on the special ら row and on the plain one.
    {u"おっしゃ", u"おっしゃ", kGodan, kRaSpecial, kRespectful},
    {u"おっしゃ", u"おっしゃ", kGodan, kRa, kRespectful},
    {u"仰", u"おっしゃ", kGodan, kRaSpecial, kRespectful},
    {u"仰", u"おっしゃ", kGodan, kRa, kRespectful},
    {u"いらっしゃ", u"いらっしゃ", kGodan, kRaSpecial, kRespectful},
    {u"いらっしゃ", u"いらっしゃ", kGodan, kRa, kRespectful},
    {u"くださ", u"くださ", kGodan, kRaSpecial, kRespectful},
    {u"くださ", u"くださ", kGodan, kRa, kRespectful},
    {u"下さ", u"くださ", kGodan, kRaSpecial, kRespectful},
    {u"下さ", u"くださ", kGodan, kRa, kRespectful},
    {u"なさ", u"なさ", kGodan, kRaSpecial, kRespectful},
    {u"なさ", u"なさ", kGodan, kRa, kRespectful},
    {u"為さ", u"なさ", kGodan, kRaSpecial, kRespectful},
    {u"為さ", u"なさ", kGodan, kRa, kRespectful},
    {u"召", u"め", kGodan, 0x04, kRespectful},
    // The humble words whose respectful replacements the checks know.
    {u"いただ", u"いただ", kGodan, 0x02, kHumbleWord},
    {u"頂", u"いただ", kGodan, 0x02, kHumbleWord},
    {u"戴", u"いただ", kGodan, 0x02, kHumbleWord},
    {u"伺", u"うかが", kGodan, 0x01, kHumbleWord},
    {u"お伺い", u"おうかがい", kNoun, -1, kHumbleWord},
    {u"うけたまわ", u"うけたまわ", kGodan, kRa, kHumbleWord},
    {u"承", u"うけたまわ", kGodan, kRa, kHumbleWord},
    {u"拝承", u"はいしょう", kNoun, -1, kHumbleWord},
    {u"拝見", u"はいけん", kNoun, -1, kHumbleWord},
    {u"拝読", u"はいどく", kNoun, -1, kHumbleWord},
    {u"拝誦", u"はいしょう", kNoun, -1, kHumbleWord},
    {u"拝聴", u"はいちょう", kNoun, -1, kHumbleWord},
    {u"拝借", u"はいしゃく", kNoun, -1, kHumbleWord},
    {u"拝受", u"はいじゅ", kNoun, -1, kHumbleWord},
    {u"拝察", u"はいさつ", kNoun, -1, kHumbleWord},
    {u"参上", u"さんじょう", kNoun, -1, kHumbleWord},
    {u"頂戴", u"ちょうだい", kNoun, -1, kHumbleWord},
    {u"いた", u"いた", kGodan, 0x04, kHumbleWord},
    {u"致", u"いた", kGodan, 0x04, kHumbleWord},
    {u"まい", u"まい", kGodan, kRa, kHumbleWord},
    {u"参", u"まい", kGodan, kRa, kHumbleWord},
    {u"申", u"もう", kGodan, 0x04, kHumbleWord},
    {u"申しあげ", u"もうしあげ", kIchidan, -1, kHumbleWord},
    {u"申し上げ", u"もうしあげ", kIchidan, -1, kHumbleWord},
    {u"申上げ", u"もうしあげ", kIchidan, -1, kHumbleWord},
    // Humble verbs without replacements: the check offers the plain form.
    {u"存じ", u"ぞんじ", kIchidan, -1, kHumbleVerb},
    {u"存じ上げ", u"ぞんじあげ", kIchidan, -1, kHumbleVerb},
    {nullptr, nullptr, 0, -1, 0},
};

size_t MarkHonorificWords(DicModel* model, const HonorificWord* list) {
  size_t marked = 0;
  // The walk stops at the row with a null notation, so a list given in place of the default must
  // end with one too.
  for (const HonorificWord* row = list; row->notation != nullptr; ++row) {
    std::string reading;
    if (!KanaToReadingCode(row->reading, &reading)) continue;
    // Find gives a pointer to const, and the marks have to be written through it.
    DicRecord* record = const_cast<DicRecord*>(model->Find(reading));
    if (record == nullptr) continue;
    for (DicWord& w : record->words) {
      // One reading can hold several listed words: 拝承 and 拝誦 are both はいしょう, so their rows find
      // the same record and the notation tells them apart.
      if (w.notation != row->notation) continue;
      // A noun row (0) accepts codes from 0 up; the other rows need their exact code.
      if (row->code == kNoun ? w.pos.code < 0 : w.pos.code != row->code) continue;
      // With sub-code 0x04, いた passes a word on row 0x04 and drops one on another row or on none;
      // -1 turns this test off.
      if (row->subCode >= 0 && (!w.pos.hasSubCode || w.pos.subCode != row->subCode)) continue;
      // OR keeps marks set before, so a second run changes no word but counts them again.
      w.pos.attrMarks |= row->marks;
      ++marked;
    }
  }
  return marked;
}

}  // namespace mkdic
