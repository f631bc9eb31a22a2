// The analyser's learning after a commit: the description of one committed
// clause as the learners read it (tag_GAK_PAR) and the work area of one
// learning run (tag_GAK_WORK), which lives on the stack of
// CAnalysis::GakuMain and is reached through m_pGakuWork while it runs.
#ifndef QUIB_CE_NAKA_GAK_PAR_H
#define QUIB_CE_NAKA_GAK_PAR_H

#include "ce/convert_engine_big_buf.h"
#include "common/htbl.h"
#include "common/win_type.h"

struct tagGAKTGT;
struct tagGAKINF;

// One clause as the learners see it; every pointer points into the
// engine's buffers, which do not change while learning runs. A description
// without word information is empty.
struct tag_GAK_PAR {
  const WCHAR* pHyoki = nullptr;  // the clause's notation
  short nHyokiLen = 0;            // in bytes
  const unsigned char* pYomi = nullptr;
  const unsigned char* pYomiAttr = nullptr;   // input attributes (first kind)
  const unsigned char* pYomiAttr2 = nullptr;  // source bytes of the reading (second kind)
  short nYomiLen = 0;
  const unsigned char* pRoma = nullptr;
  const short* pRomaPos = nullptr;  // the reading-to-romaji map at the clause's first code
  short nRomaLen = 0;               // of the independent word (slot 0) or the clause (slot 1)
  HTBL2* pWordInfo = nullptr;
  BYTE byBun1 = 0;  // the clause's two learning bytes (slot 0 only)
  BYTE byBun2 = 0;

  void Clear() { *this = tag_GAK_PAR(); }
};

// Learning-type word of a committed clause (bunGakuTbl of the engine),
// as the learners read it.
enum : WORD {
  GAKU_JOIN_MASK = 0x0003,      // preceding clauses segmentation learning joins
  GAKU_AS_MITOROKU = 0x0040,    // learn as an unregistered word as well
  GAKU_CAT_CANCEL = 0x0080,     // segmentation learning applies the pending cancellation
  GAKU_TANGO = 0x0100,          // word and address learning
  GAKU_ATOHEN = 0x0200,         // after-conversion learning
  GAKU_KUGIRI = 0x0400,         // segmentation learning
  GAKU_FUKUGO = 0x0800,         // compound-word learning
  GAKU_CAT = 0x1000,            // co-occurrence learning
  GAKU_TANGO2 = 0x2000,         // word learning on a second condition
  GAKU_AUTO_REAL = 0x4000,      // an automatically registered word is made real
  GAKU_FUKUGO_EI = 0x8000,      // compound English-word learning
};

struct tag_GAK_WORK {
  static constexpr int kClauses = CE_MAX_BUNSETU;
  short nCount = 0;
  DWORD dwClauseDic = 0;   // dictionary of the word being learned
  DWORD dwActiveDic = 0;   // active when learning started
  DWORD dwDefaultDic = 0;  // the dictionary that learns
  tag_GAK_PAR* pPar = nullptr;   // [0] the clause, [1] the one before, [2] before that
  tagGAKTGT* pTgt = nullptr;     // [0] previous, [1] current, [2] next clause
  tagGAKINF* pInf = nullptr;     // [0] previous/current, [1] current/next
  WORD wType = 0;                // learning-type word of the clause being learned
  DWORD adwRegistered[kClauses] = {};
  DWORD dwAiMode = 0;
  DWORD dwAutoAppend = 0;
};

#endif  // QUIB_CE_NAKA_GAK_PAR_H
