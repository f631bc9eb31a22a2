// CConvertKatuFuzoData: an inflection ending followed by its ancillary
// words, in reading code, as the conjugation converter of the engine state
// takes and gives them. Together the two parts hold at most 60 bytes.
#ifndef QUIB_CE_CONVERT_KATU_FUZO_DATA_H
#define QUIB_CE_CONVERT_KATU_FUZO_DATA_H

class CConvertKatuFuzoData {
 public:
  static constexpr int kMaxLen = 60;

  CConvertKatuFuzoData();

  // Stores e bytes of ending and f bytes of ancillary words from `bytes`;
  // 0 and nothing changed when e or f is negative or e + f is above 60.
  int SetKatuFuzo(int e, int f, const unsigned char* bytes);
  // Replaces the ending, keeping the ancillary words behind it; 0 when the
  // two would not fit together.
  int SetKatu(int e, const unsigned char* bytes);
  // Replaces the ancillary words; the same limits.
  int SetFuzo(int f, const unsigned char* bytes);

  void GetKatuFuzo(int* e, int* f, const unsigned char** bytes) const;
  void GetKatu(int* e, const unsigned char** bytes) const;
  void GetFuzo(int* f, const unsigned char** bytes) const;
  // Writes the ending, ":", the ancillary words and NUL (at most 62 bytes).
  void GetKatuFuzoString(unsigned char* out) const;

  int KatuLen() const { return m_katuLen; }
  int FuzoLen() const { return m_fuzoLen; }
  const unsigned char* Katu() const { return m_text; }
  const unsigned char* Fuzo() const { return m_text + m_katuLen; }

 private:
  int m_katuLen;
  int m_fuzoLen;
  unsigned char m_text[kMaxLen + 1];
};

#endif  // QUIB_CE_CONVERT_KATU_FUZO_DATA_H
