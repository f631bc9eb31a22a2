// The conjugation rules of the engine, in three tables: the endings of each
// conjugation form of each conjugating part-of-speech number, further
// endings that also identify a form, and the beginnings of ancillary words
// with the form that the word before them must stand in.
//
// The texts are reading code, written here as the half-width katakana that
// the reading bytes stand for (U+FF61-U+FF9F is byte 0xA1-0xDF).
#ifndef QUIB_CE_KATU_TABLES_H
#define QUIB_CE_KATU_TABLES_H

// A text of up to 7 reading bytes; len -1 marks an absent form.
struct KatuText {
  signed char len;
  unsigned char bytes[7];
  bool present() const { return len >= 0; }
};

// The nine forms: 0 irrealis, 1 voiced euphonic, 2 continuative, 3 unvoiced
// euphonic, 4 conclusive, 5 volitional, 6 attributive, 7 hypothetical,
// 8 imperative.
enum { KATU_FORMS = 9 };

struct KatuTableRow {
  int number;
  KatuText form[KATU_FORMS];
};

struct KatuException {
  int number;
  int form;
  KatuText ending;
};

struct FuzoKatuEntry {
  unsigned char kind;  // always 1
  unsigned char form;
  KatuText text;
};

enum { KATU_TBL_ROWS = 20, KATU_EXC_ROWS = 10, FUZO_KATU_ENTRIES = 264 };

extern const KatuTableRow KatuTbl[KATU_TBL_ROWS];
extern const KatuException KatuExcTbl[KATU_EXC_ROWS];
extern const FuzoKatuEntry FuzoKatuTbl[FUZO_KATU_ENTRIES];

#endif  // QUIB_CE_KATU_TABLES_H
