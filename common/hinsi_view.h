// CHinsiView: names for the bytes and bits of a word's 20-byte
// part-of-speech vector (HinsiInfo of HTBL and HTBL2, a candidate row's
// abyHinsi, a lookup's filter), over the bytes themselves.
//
// The vector is read and written in place by many parts of the engine and
// stored as it stands, so the view holds only a pointer: each accessor is
// a reference to its byte, and a view costs what the bare index cost.
// Bytes 12 to 18 hold the class bits that the engine's part-of-speech
// numbers map to (CMinorHinsi); the names below are those numbers'
// classes. Bytes 17 to 19 of an answer are the inflection state after its
// last ancillary word instead.
#ifndef QUIB_COMMON_HINSI_VIEW_H
#define QUIB_COMMON_HINSI_VIEW_H

#include "common/win_type.h"

namespace hinbit {

// Byte 3: the level group of a dictionary word.
constexpr BYTE kRaLess = 0x01;     // a one-row verb written without its ら (見れる)
constexpr BYTE kPotential = 0x02;  // a potential verb (読める)

// Byte 5: the attribute group's marks.
constexpr BYTE kRespectful = 0x04;         // a respectful verb (おっしゃる)
constexpr BYTE kNounParticleClause = 0x08;  // a clause of a noun and its particle
constexpr BYTE kHumbleListed = 0x10;       // a word of the humble-word tables (伺う)
constexpr BYTE kHumbleVerb = 0x20;         // a humble verb the tables do not hold (存じる)
constexpr BYTE kPrefecture = 0x40;         // an address word that opens with a prefecture

// Byte 7: the automatic registration that made the word, one more than
// the analyser's registration kind (0: no automatic registration), and
// the records the word carries.
constexpr BYTE kAutoKinds = 0x0F;
constexpr BYTE kAutoSegmentation = 1;     // a segmentation learned as a word
constexpr BYTE kAutoCompound = 2;         // a compound word
constexpr BYTE kAutoUnregistered = 3;     // a word no dictionary held
constexpr BYTE kAutoAlphabet = 4;         // a notation changed to letters after conversion
constexpr BYTE kAutoKatakana = 5;         // ... to katakana
constexpr BYTE kAutoHiragana = 6;         // ... to hiragana
constexpr BYTE kAutoEnglishCompound = 7;  // a compound English word
constexpr BYTE kHasCatExt = 0x20;         // a co-occurrence extension record
constexpr BYTE kHasSegmentation = 0x40;   // a segmentation record

// Byte 12: the kind of a proper noun (with kNoun of byte 13).
constexpr BYTE kSurname = 0x80;
constexpr BYTE kGivenName = 0x40;
constexpr BYTE kPersonOther = 0x20;
constexpr BYTE kPersonKinds = kSurname | kGivenName | kPersonOther;
constexpr BYTE kPlaceName = 0x10;
constexpr BYTE kOrganisation = 0x08;
constexpr BYTE kProduct = 0x04;
constexpr BYTE kProperOther = 0x02;
constexpr BYTE kProperKinds =
    kPersonKinds | kPlaceName | kOrganisation | kProduct | kProperOther;

// Byte 13: nouns and the words around numerals.
constexpr BYTE kNoun = 0x80;
constexpr BYTE kSahenNoun = 0x40;  // a noun that takes する
constexpr BYTE kNumeral = 0x20;
constexpr BYTE kSuffix = 0x08;
constexpr BYTE kCounter = 0x04;
constexpr BYTE kCounterKinds = kSuffix | kCounter;
constexpr BYTE kPrefix = 0x02;
constexpr BYTE kNumeralPrefix = 0x01;

// Byte 14: the other words that take no ending, and the adjectival nouns.
constexpr BYTE kAdverb = 0x80;
constexpr BYTE kAdnominal = 0x40;
constexpr BYTE kConjunction = 0x20;
constexpr BYTE kInterjection = 0x10;
constexpr BYTE kSingleKanji = 0x08;
constexpr BYTE kFinalParticle = 0x04;
constexpr BYTE kAdjectivalNoun = 0x02;
constexpr BYTE kTariAdjectival = 0x01;

// Byte 15: verbs and adjectives.
constexpr BYTE kGodan = 0x80;  // its row in bytes 17 and 18
constexpr BYTE kIchidan = 0x40;
constexpr BYTE kSahenVerb = 0x20;
constexpr BYTE kZahenVerb = 0x10;
constexpr BYTE kKahenVerb = 0x04;
constexpr BYTE kAdjective = 0x02;
constexpr BYTE kAdjectiveU = 0x01;

}  // namespace hinbit

// Byte is BYTE for a view that writes, const BYTE for one that reads.
template <class Byte>
class THinsiView {
 public:
  explicit THinsiView(Byte* v) : m_v(v) {}

  // Byte 0: low three bits the reading bytes by which the word may be cut
  // back, the rest feedback bits.
  Byte& Modori() const { return m_v[0]; }
  // Bytes 1 and 2: the last two bytes of the address group (its first
  // in the high nibble of byte 0).
  Byte& Address1() const { return m_v[1]; }
  Byte& Address2() const { return m_v[2]; }
  // Byte 3: the level group (hinbit::kRaLess...); its 0xC8 bits the
  // dependency pattern.
  Byte& Level() const { return m_v[3]; }
  // Byte 5: the attribute group (hinbit::kRespectful...).
  Byte& Attr() const { return m_v[5]; }
  // Byte 6: the attribute group's second byte, less its bit 0x20 (which
  // is byte 7's bit 0x80).
  Byte& Attr2() const { return m_v[6]; }
  // Byte 7: the automatic registration that made the word and the records
  // it carries (hinbit::kAutoKinds...).
  Byte& Origin() const { return m_v[7]; }
  BYTE AutoKind() const { return m_v[7] & hinbit::kAutoKinds; }
  // Byte 12: the proper-noun kind (hinbit::kSurname...).
  Byte& ProperKind() const { return m_v[12]; }
  // Bytes 13 to 16: the class bits (hinbit::kNoun..., hinbit::kAdverb...,
  // hinbit::kGodan...; byte 16 the rarer verb and adjective classes).
  Byte& NounClass() const { return m_v[13]; }
  Byte& OtherClass() const { return m_v[14]; }
  Byte& VerbClass() const { return m_v[15]; }
  Byte& VerbClass2() const { return m_v[16]; }
  // Bytes 17 and 18: a verb's row bits; byte 19 the conjugation form.
  Byte& Row1() const { return m_v[17]; }
  Byte& Row2() const { return m_v[18]; }
  Byte& Form() const { return m_v[19]; }

  Byte* Bytes() const { return m_v; }

 private:
  Byte* m_v;
};

using CHinsiView = THinsiView<BYTE>;
using CHinsiConstView = THinsiView<const BYTE>;

inline CHinsiView HinsiView(BYTE* v) { return CHinsiView(v); }
inline CHinsiConstView HinsiView(const BYTE* v) { return CHinsiConstView(v); }

#endif  // QUIB_COMMON_HINSI_VIEW_H
