// CDicSetList: the listing of a whole dictionary set in reading order, one
// word per call.
//
// Each dictionary of the set walks its own records within the range and
// builds a list image of the record it stopped at. The listing runs these
// walks side by side: it keeps one state per slot, takes the dictionary
// that holds the next reading (the lowest, or the highest when descending),
// and when two or more stop at the same reading it builds one merged word
// list for that reading from the set's candidate line-up, so that a word
// held by several dictionaries is listed once.
//
// Listing flags: bits 0 to 2 the word kinds to list; 0x8 descending; 0x10
// only words with comments; 0x20 words of kind 2 first in a merged list;
// 0x100 only words with co-occurrence data, answered with it. The word
// getters OR 0x10000 (comments), 0x20000 (segmentation) and 0x40000
// (built-in comments) into the caller's flags.
//
// Listing status: 0 a word was answered; 1 this step produced no word; 2
// the current image has no further word; -1 the listing has ended.
#ifndef QUIB_DIC_DIC_SET_LIST_H
#define QUIB_DIC_DIC_SET_LIST_H

#include "common/dic_request.h"
#include "common/win_type.h"
#include "dic/dic_set.h"
#include "dic/list_tango.h"

class CDicProperty;

class CDicSetList {
 public:
  CDicSetList();
  ~CDicSetList();
  CDicSetList(const CDicSetList&) = delete;
  CDicSetList& operator=(const CDicSetList&) = delete;

  // Starts afresh: every state and selection cleared, no merged list. 1.
  int Init(CDicSet& set);
  // Slot 20 takes part when it holds a dictionary, a system slot when it
  // holds a used one.
  int IsDicFileAvailable(CDicSet& set, int slot) const;
  // 1 when every dictionary taking part has ended.
  int CheckSearchingEnd(CDicSet& set) const;
  // Selects the dictionary or dictionaries of the next reading; 1 when two
  // or more stopped there (a merged step), with their loaded flag.
  int CompareYomi(CDicSet& set, int descending, int* loaded);
  // Builds the merged list of the selected dictionaries' reading.
  int MakeListImage(CDicSet& set, const BYTE* posFilter, DWORD& flags, DWORD* count,
                    const CDicProperty& props, int& status, int includeDeleted);
  // Starts the listing and answers its first word.
  int GetListStart(CDicSet& set, tagSRCHPAC* search, tagTANGO* word, DWORD& flags, DWORD* count,
                   DWORD* progress, const CDicProperty& props, int& status, tagKGRINF* kgr,
                   tagCATGET* cat, int* value);
  // Moves on to the next reading and answers its first word.
  int GetList(CDicSet& set, tagSRCHPAC* search, tagTANGO* word, DWORD& flags, DWORD* count,
              DWORD* progress, const CDicProperty& props, int& status, tagKGRINF* kgr,
              tagCATGET* cat, int* value);
  // The word at the cursor of the current image.
  int GetListOnly(CDicSet& set, tagTANGO* word, DWORD& flags, DWORD* count, int& status,
                  tagKGRINF* kgr, tagCATGET* cat, int* value);
  // The word at the merged list's cursor (the word form moves it on).
  int GetListTango(tagTANGO* word, tagKGRINF* kgr, DWORD& flags, int& status, int* value);
  int GetListKyoki(tagTANGO* word, tagCATGET* cat, int& status, int* value);
  // Moves the cursor of the current image on by one.
  void NextTango(CDicSet& set);
  // Progress of the listing, 0 to 100.
  DWORD GetPercent(CDicSet& set) const;

  int GetCurrent() const { return m_nCurrent; }

 private:
  struct DicState {
    BYTE abyKey[kListKeySize];
    DWORD dwProgress;
    int bLoaded;
    int nStatus;
  };

  // Asks one dictionary for its next stop and keeps what it answers.
  int Ask(CDicSet& set, int slot, tagSRCHPAC* search, DWORD& flags, bool merged, bool startAtEnd);
  // The first word of the image just built.
  int FirstWord(CDicSet& set, tagTANGO* word, DWORD& flags, int& status, tagKGRINF* kgr,
                tagCATGET* cat, int* value);
  bool Ended(int slot) const { return m_aState[slot].nStatus == -1; }
  void SelectAll(CDicSet& set);

  DicState m_aState[kDicSlotCount];
  int m_nCurrent;
  int m_abSelected[kDicSlotCount];
  DWORD m_dwCursor;
  CListTango* m_pList;
};

#endif  // QUIB_DIC_DIC_SET_LIST_H
