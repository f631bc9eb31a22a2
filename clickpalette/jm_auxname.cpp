// Names of the 32 aux objects, by aux index.
#include <string>

#include "clickpalette/cm_wcs.h"
#include "clickpalette/jm_message.h"

namespace {

const int kAuxNames = 32;

const char16_t* const kBaseNames[8] = {u"GenericAux",  u"BasicAux",    u"QuibLibAux",
                                       u"RegWordAux",  u"PropertyAux", u"DicUTAux",
                                       u"CharPaletteAux", u"ClickPaletteAux"};

// Built once, on first use, and kept for the process.
struct AuxNames {
  std::u16string names[kAuxNames];
  // Indexes 0 to 7 take their names from the table; 8 to 31 get a two-digit number, so 8 ends in
  // Reserve08Aux and 31 in Reserve31Aux.
  AuxNames() {
    for (int i = 0; i < kAuxNames; ++i) {
      std::u16string name = u"org.quibx.quibx3.";
      if (i < 8) {
        name += kBaseNames[i];
      } else {
        name += u"Reserve";
        name += static_cast<char16_t>(u'0' + i / 10);
        name += static_cast<char16_t>(u'0' + i % 10);
        name += u"Aux";
      }
      names[i] = name;
    }
  }
};

// The strings do not change after construction, so pointers returned by Jautf_Index2AuxName stay
// valid while the process runs.
const AuxNames& Names() {
  static const AuxNames names;
  return names;
}

}  // namespace

const WCHAR* Jautf_Index2AuxName(int index) {
  if (index < 0 || index >= kAuxNames) return nullptr;
  return Names().names[index].c_str();
}

// Counts UTF-16 units without the NUL; an index out of range gives 0.
int JautfP_AuxNameLen(int index) {
  if (index < 0 || index >= kAuxNames) return 0;
  return static_cast<int>(Names().names[index].size());
}

int Jautf_AuxNameLen2Index(const WCHAR* name, int length) {
  if (!name || length < 0) return -1;
  for (int i = 0; i < kAuxNames; ++i) {
    // The lengths must agree before the units are compared, so a name that is merely the beginning
    // of another does not match.
    if (JautfP_AuxNameLen(i) == length && WcsNCmp(Names().names[i].c_str(), name, length) == 0) {
      return i;
    }
  }
  return -1;
}

int Jautf_PeekDimSize() { return kAuxNames; }
