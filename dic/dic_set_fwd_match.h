// CDicSetFwdMatch: a dictionary set of forward-match dictionaries, whose
// listing answers every word whose reading begins with a given reading.
//
// Its system slots 0 to 9 hold forward-match dictionaries and its user slot
// a user forward-match dictionary (or the placeholder); slots 10 to 19
// stay empty. Every dictionary is made with format version 20. It looks up
// the comments of a listed word by notation alone, whatever its part of
// speech and kind, and can learn and delete forward-match words.
#ifndef QUIB_DIC_DIC_SET_FWD_MATCH_H
#define QUIB_DIC_DIC_SET_FWD_MATCH_H

#include "dic/dic_set.h"

class CDicSetFwdMatch : public CDicSet {
 public:
  CDicSetFwdMatch(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version);
  ~CDicSetFwdMatch() override;

  int SetUserDic(const unsigned char* path, const unsigned char* folder) override;
  int SetSystemDic(const unsigned char* const* paths, const int* useFlags,
                   const unsigned char* folder, const unsigned char* folder2) override;
  // The next comment of a listed word (reading and notation): `next` 0 asks
  // for the first, 1 for the following ones; status 1 when there is none
  // further, and error 10 for a first one that is not there.
  virtual int GetCmnt(const tagTANGO* word, DWORD next, tagCMNTPAC* cmnt, const CDicProperty& props,
                      int& status);
  // Learns a listed word: a user word and its group move to the front and
  // are stamped; a system word gets a stamped user copy at the front.
  int LrnFwdMatch(const tagTANGO* word, CDicProperty& props);
  // Marks every matching group deleted (system words through user copies).
  int DeleteTangoFwdMatch(const tagTANGO* word, CDicProperty& props);
};

#endif  // QUIB_DIC_DIC_SET_FWD_MATCH_H
