// CAnalysis: the morphological analyser of a session, built once per
// session; its methods come from the analyser, the clause segmentation and
// the proof-reading subsystems by family.
//
// Declared here with what the engine data and the session layer call of
// it; the analyser's own work defines them. Its lookups of automatically
// registered and dictionary words (GetAutoHinsi/GetAutoFirst/GetAutoNext,
// GetHinsi/GetFirst/GetNext) come with the analyser.
#ifndef QUIB_CE_NAKA_ANALYSIS_H
#define QUIB_CE_NAKA_ANALYSIS_H

#include "platform/win_type.h"

class CBunsetu;
class CCmntManager;
class CConvertEngine;
class CManager;
class CQuibDic;
struct tag_KEITAISO;

class CAnalysis {
 public:
  // Also creates the session's comment manager, which it owns, and stores
  // it through `cmntManager` (null when it could not).
  CAnalysis(CConvertEngine* engine, CManager* manager, CQuibDic* dic, CCmntManager** cmntManager);
  ~CAnalysis();

  // Working state after construction; called once by the session.
  void NakaInit();
  // Restarts the incremental state (kind, dependency code, word class).
  void sepainit(short kind, short a, short b);
  // State of the analyser's learning data; 0 makes it read again.
  void AnalysisLearnSetState(short state);
  // Reads the learning block from the user dictionary.
  void AnalysisLearnDataRead();
  // Forgets all analyser learning.
  void clearLearnData();
  // Splits the ancillary words of the view's clause into morphemes; the
  // low 16 bits of the answer are their number (0 when the parse fails).
  DWORD PrfParseFuzokugo(CBunsetu* clause, tag_KEITAISO* morphemes);
  // Renders `digits` ASCII digits as a numeral of the notation kind into
  // the engine's numeral buffer; its length in bytes, 0 when none.
  short SuusiHyokiMake(short kind, short count, const unsigned char* digits);

 private:
  CCmntManager* m_pCmntManager = nullptr;  // owned
};

#endif  // QUIB_CE_NAKA_ANALYSIS_H
