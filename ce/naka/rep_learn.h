// CRepLearn: the learned replacement cancels of a context analyser. A
// rule whose word the user did not keep is remembered as cancelled for
// its reading and notation (a part-of-speech replacement by its reading
// alone), oldest first, within the 510 bytes of the replace section of
// the analyser's learning block, which the user dictionary keeps.
#ifndef QUIB_CE_NAKA_REP_LEARN_H
#define QUIB_CE_NAKA_REP_LEARN_H

#include <vector>

#include "ce/naka/rep_objects.h"
#include "common/win_type.h"

class CRepLearnData {
 public:
  // Bytes of a record with its length field, at most.
  static constexpr int kRecordMax = 507;

  CRepLearnData(const RepYomi& reading, const RepHyoki& notation, DWORD id,
                const std::vector<BYTE>* extra);
  // A record from its bytes without the length field; bytes that do not
  // parse exactly leave an empty record (no terminators, id 0).
  CRepLearnData(const BYTE* bytes, int length);
  // Writes the record with its length field into out when it fits the
  // record limit; its size.
  int Object2ByteArray(BYTE* out) const;
  // 1 when the record cancels reading Y, notation N under rule id d.
  int RepLrnDataIsCanceled(const RepYomi& y, const RepHyoki& n, DWORD d) const;

  RepYomi m_vecYomi;
  RepHyoki m_vecHyoki;
  DWORD m_dwRepID = 0;
  std::vector<BYTE> m_vecExtra;
};

class CRepLearn {
 public:
  static constexpr int kSectionMax = 510;

  // The section into out (when out is given and it fits); its length.
  WORD RepLrnAllObject2ByteArray(BYTE* out) const;
  // The store from a section; 0 (and an empty store) when it does not
  // parse exactly.
  int RepLrnByteArray2Object(const BYTE* bytes, int length);
  int RepLrnIsCanceled(const CRepSubstitute* substitute) const;
  int RepLrnIsCanceled(const BYTE* reading, int length, BYTE partOfSpeech) const;
  int RepLrnAddCancelData(const RepYomi& y, const RepHyoki& n, DWORD id,
                          const std::vector<BYTE>* extra = nullptr);
  int RepLrnRemoveCancelData(const RepYomi& y, const RepHyoki& n, DWORD id,
                             const std::vector<BYTE>* extra = nullptr);
  int RepLrnAddCancelDataCore(const RepYomi& y, const RepHyoki& n, DWORD id,
                              const std::vector<BYTE>* extra);
  int RepLrnRemoveCancelDataCore(const RepYomi& y, const RepHyoki& n, DWORD id,
                                 const std::vector<BYTE>* extra);
  int RepLrnDeleteSameDataFromExistent(const RepYomi& y, const RepHyoki& n, DWORD id,
                                       const std::vector<BYTE>* extra);
  void RepLrnRemoveFirst();
  void Clear() { m_vecData.clear(); }

  std::vector<CRepLearnData> m_vecData;  // oldest first
};

#endif  // QUIB_CE_NAKA_REP_LEARN_H
