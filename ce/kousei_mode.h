// CKouseiMode: the session's setting for each proof-reading kind, and the
// effective mode of a kind under the master proof-reading switch (kind 0).
#ifndef QUIB_CE_KOUSEI_MODE_H
#define QUIB_CE_KOUSEI_MODE_H

class CKouseiMode {
 public:
  enum kousei_kind {
    KOUSEI_MODE = 0,                 // master switch: 0 off, 1 on, 2 strong
    KOUSEI_RANUKI = 1,               // dropped-ra verb forms
    KOUSEI_SAIRE = 2,                // inserted-sa forms
    KOUSEI_KEIGO = 3,                // honorifics
    KOUSEI_KENJOUGO_KONDOU = 4,      // humble/respectful mix-up
    KOUSEI_GOYOU = 5,                // misused words
    KOUSEI_KANA = 6,                 // kana usage
    KOUSEI_DEC_CORRECT = 7,          // correction of confirmed text
    KOUSEI_JOSI = 8,                 // consecutive particles (bits)
    KOUSEI_SYUSYOKU = 9,             // modifier relations
    KOUSEI_HITEI = 10,               // negation
    KOUSEI_BROKEN = 11,              // broken expressions
    KOUSEI_BUNTAI = 12,              // writing-style unification
    KOUSEI_UKEMI = 13,               // passive voice
    KOUSEI_YOUREI = 14,              // usage examples
    KOUSEI_HOWTO = 15,               // notation rules
    KOUSEI_SYOUHYOU = 16,            // trade names
    KOUSEI_NAMECHANGE = 17,          // changed names
    KOUSEI_DOUONGO_SITEKI = 18,      // homophone warnings
    KOUSEI_ENVDEPCHAR = 19,          // environment-dependent characters
    KOUSEI_ENVDEPCHAR_KIND = 20,     // environment-dependent character sets (bits)
    KOUSEI_ENVDEPCHAR_USER = 21,     // environment-dependent characters in user words
    KOUSEI_CHARCODE = 22,            // character code (bits)
    KOUSEI_CHARRESTRICT = 23,        // character restriction
    KOUSEI_PRINTSTANDARD = 24,       // print-standard character forms
    KOUSEI_PRINTSTANDARD_USER = 25,  // print standard in user words
  };
  static constexpr int kKindCount = 26;

  CKouseiMode();

  // Every kind back to its default.
  void Init();
  // Sets the chosen mode of k when k is a kind and 0 <= m < its mode count;
  // otherwise nothing. Returns 0.
  int SetOrgMode(kousei_kind k, int m);
  // The chosen mode; 0 for an unknown kind.
  int GetOrgMode(kousei_kind k) const;
  // The effective mode under the master switch; 0 for an unknown kind.
  int GetCurrentMode(kousei_kind k) const;
  // The number of modes; 1 for an unknown kind.
  int GetModeMax(kousei_kind k) const;

 private:
  struct Entry {
    int mode;
    int def;
    int max;
  };
  static bool IsKind(kousei_kind k) { return static_cast<unsigned>(k) < kKindCount; }

  Entry m_entry[kKindCount];
};

#endif  // QUIB_CE_KOUSEI_MODE_H
