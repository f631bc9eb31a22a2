// The person-name and address dictionaries: names that the frequency data
// does not attest leave the main dictionary for dictionaries of their own.
//
// The lexicon holds over a hundred thousand surnames, given names and place
// names; in the main dictionary any of them can take a reading that common
// words and particles share, and the clause selection's liking for long
// clauses lets it (渡志野 for わたしの). A person name or place name whose
// usage probability is below `minUsage` (none at all by default) goes to
// the person-name dictionary or the address dictionary, which a dictionary
// set offers for name and address conversion; a name the data attests
// (a famous person, a city) stays in the main dictionary. A proper noun of
// several kinds is split: its person kinds go to the names, its place kind
// to the addresses, and its other kinds (organisation, other) stay.
#ifndef QUIB_TOOLS_MKDIC_NAMES_H
#define QUIB_TOOLS_MKDIC_NAMES_H

#include <cstddef>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

// Proper-noun kinds of the sub-code.
namespace proper_kind {
constexpr uint8_t kOther = 0x02;
constexpr uint8_t kOrganisation = 0x08;
constexpr uint8_t kPlace = 0x10;
constexpr uint8_t kPerson = 0x20;     // a full name or a name of either kind
constexpr uint8_t kGivenName = 0x40;
constexpr uint8_t kSurname = 0x80;
constexpr uint8_t kPersonKinds = kPerson | kGivenName | kSurname;
}  // namespace proper_kind

struct NameSplitReport {
  size_t toNames = 0;
  size_t toPlaces = 0;
  size_t leftMain = 0;   // words that left the main dictionary entirely
  size_t keptMain = 0;   // attested person and place names that stayed
};

// Moves the words as above. `names` and `places` get the tags of `main`;
// the moved words keep their order and are not lowered there.
void SplitNames(double minUsage, DicModel* main, DicModel* names, DicModel* places,
                NameSplitReport* report);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_NAMES_H
