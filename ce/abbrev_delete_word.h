// CAbbrevDeleteWord: the notations of abbreviation and prediction candidates
// that the user deleted; prediction offers no candidate whose notation is in
// the list.
//
// The list is one 1,024-byte image of records, oldest first:
//   offset 0        size S of the record in bytes (2L + 4), big-endian
//   offset 2        the notation, L UTF-16 units (1 to 100), each big-endian,
//                   none of them 0
//   offset 2 + 2L   0x0000
// The list ends at the first position that holds no valid record: in a
// well-formed image a size field of 0, or fewer than 6 bytes before the end
// of the image. Every byte behind the end is 0, so an empty list is 1,024
// zero bytes. The same image lies in the engine's common settings block and
// in the committed-string history file (the latter in its stored form, see
// GetSaveData).
#ifndef QUIB_CE_ABBREV_DELETE_WORD_H
#define QUIB_CE_ABBREV_DELETE_WORD_H

#include "common/varaz_commondata.h"
#include "common/win_type.h"

class CConvertEngine;

class CAbbrevDeleteWord {
 public:
  static constexpr int kImageSize = VARAZ_ABBREVDEL_SIZE;
  static constexpr int kMaxUnits = 100;

  // `engine` (may be null) decides how notations are compared.
  explicit CAbbrevDeleteWord(CConvertEngine* engine);
  ~CAbbrevDeleteWord() = default;

  // Empties the list; 1.
  int Init();
  // The plain 1,024-byte image.
  const BYTE* GetData() const { return m_image; }
  // Takes an image of exactly 1,024 bytes and keeps it (1) when its records
  // end cleanly; anything else empties the list (0).
  int SetData(const BYTE* image, unsigned long length);
  // SetData of the other list's image; always 1.
  int Copy(const CAbbrevDeleteWord& other);
  // Writes the stored form of the image (exactly 1,024 bytes); 0 for any
  // other length.
  int GetSaveData(BYTE* out, unsigned long length) const;
  // Loads a stored image of exactly 1,024 bytes; 1 even when the image was
  // damaged and the list emptied, 0 only for a wrong length.
  int SetLoadData(const BYTE* stored, unsigned long length);

  // 1 when a record matches the notation of n units.
  int ChkAbbrevDeleteWord(const WCHAR* notation, int n) const;
  // Adds the notation as the newest record, dropping the oldest records
  // while it does not fit; 1 also when it is already there. 0 for 0 or more
  // than 100 units, or when the oldest records cannot be removed cleanly.
  int AddAbbrevDeleteWord(const WCHAR* notation, int n);
  // Removes the first matching record; 0 when there is none.
  int RemoveAbbrevDeleteWord(const WCHAR* notation, int n);

 private:
  // Units of the valid record at pos, or 0 when pos holds none.
  int RecordUnits(int pos) const;
  // The position behind the last valid record.
  int FindEnd() const;
  // Position of the first record that matches, or -1.
  int Find(const WCHAR* notation, int n) const;
  bool Matches(int pos, int units, const WCHAR* notation, int n) const;
  int RemoveAt(int pos);
  bool UnifyWidths() const;

  BYTE m_image[kImageSize];
  CConvertEngine* m_engine;
};

#endif  // QUIB_CE_ABBREV_DELETE_WORD_H
