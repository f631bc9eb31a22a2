// CKseIF: the session's link to the kanji-information library. STAND-IN
// until the editing subsystem lands: the session never makes one yet.
#ifndef QUIB_CE_SOTO_KSE_IF_H
#define QUIB_CE_SOTO_KSE_IF_H

class CKseIF {
 public:
  // The information record of one character: three Shift-JIS texts at
  // bytes 0, 64 and 160, a word at 224, a UTF-16 text at 226, words at 290
  // to 296.
  static constexpr int kInfoSize = 300;
  // Looks a character up into the record; 1 when found. Nothing is found
  // without the library.
  int GetKanjiInfo(unsigned short* /*ch*/, unsigned char* /*info*/, short* /*n*/) { return 0; }
  // Ends the library's work before the link is destroyed.
  void Term() {}
};

#endif  // QUIB_CE_SOTO_KSE_IF_H
