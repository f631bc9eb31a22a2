// CMinorHinsi: translation between the engine's part-of-speech numbers and
// the 20-byte part-of-speech bit table that word records carry (HinsiInfo of
// HTBL and HTBL2). Bytes 0 to 11 and 19 of the table are carried along
// unchanged; bytes 12 to 18 hold the bits the numbers map to.
//
// CvtTesselHinCode2QuibHinCode maps a part-of-speech code of the external
// morpheme code system to the engine's number.
#ifndef QUIB_COMMON_MINOR_HINSI_H
#define QUIB_COMMON_MINOR_HINSI_H

#include "common/htbl.h"

class CMinorHinsi {
 public:
  // Most numbers a table lists; the list is followed by a zero entry.
  static constexpr int kMaxHinsiNo = 32;

  CMinorHinsi();
  virtual ~CMinorHinsi();

  // The list holds just `number`, and the table is built from it.
  void SetHinsiNo(int number);
  // Copies at most 20 bytes of `table` (nothing for null) and lists the
  // numbers its bits stand for.
  void SetHinsitbl(const unsigned char* table, unsigned long length);
  const unsigned char* GetHinsitbl() const { return m_hinsiTbl; }
  // The listed numbers, ended by 0.
  const int* GetHinsiNoTbl() const { return m_hinsiNo; }
  int GetHinsiNoCount() const { return m_hinsiCount; }

 private:
  void getHintbl(int number);
  void getNo();
  void addNo(int number);

  int m_hinsiNo[kMaxHinsiNo + 1];
  int m_hinsiCount;
  unsigned char m_hinsiTbl[HINSI_TBL_SIZE];
};

// The engine's number for an external morpheme code; 0 when it has none.
int CvtTesselHinCode2QuibHinCode(unsigned long code);

#endif  // QUIB_COMMON_MINOR_HINSI_H
