// CBunmyaku: the context analyser of a session (owned by the analyser).
// Declared with what the conversion loop, the clause selection, the
// commit and the analyser's learning use of it; the context analysis and
// replacement subsystem defines the rest.
//
// The readers of the context records in a word's dictionary data keep no
// state and write no member, because the clause selection also reads a
// word's connection cost through them while it runs on the session's
// background analysis thread; they are static so that the selection can
// read the cost whether or not the context analyser exists.
//
// A word's dictionary data is a header (bytes with bit 0x80 continue it;
// byte 0 flags the groups present, byte 1 has 0x01 when context groups are
// present at all and 0x02 when a cost byte follows them) and then the
// groups in the order of BUND_TYPE. Multi-byte numbers are big-endian. A
// reader given a cursor of 0 first positions at its group; a reader whose
// group is absent answers 1 with zeroed outputs and leaves the cursor; a
// reader whose record does not fit answers 0.
#ifndef QUIB_CE_NAKA_BUNMYAKU_H
#define QUIB_CE_NAKA_BUNMYAKU_H

#include "ce/header/bun_data.h"
#include "platform/win_type.h"

struct HTBL2;

enum BUND_TYPE : short {
  BUND_HEADER = 0,
  BUND_HOMO = 1,   // homonym marks
  BUND_STEM = 2,   // stem record
  BUND_NML = 3,    // field entries
  BUND_NUM = 4,    // numeral entries
  BUND_ENUM = 5,   // enumeration entries
  BUND_SYNC = 6,   // synchronised-word entries
  BUND_YOGEN = 7,  // predicate record
  BUND_COST = 8,   // connection cost byte
};

class CBunmyaku {
 public:
  // Bytes of the division learning kept in the analyser's learning block.
  static constexpr int kDivideBytes = 66;

  // The edit state of the request, set by the caller before a pass.
  short m_nEditState = 0;
  // The clause count of a commit, set before SetBunyaDataMain.
  short m_nBunsetuCnt = 0;
  // Its own learning switch (1 on), the replacement state (1: replacement
  // learning may run) and the engine-information flag the learning sets.
  int m_bLearnSw = 0;
  int m_nRepState = 0;
  int m_bEngInfo = 0;

  // Whether the analyser's context analysis is active.
  bool IsActive() const;
  // The context replacement pass over the clauses of the composition.
  void SepBunyaCall();
  // The field-of-discourse score block: copied out, or loaded (non-zero
  // when taken).
  void BunGetScore(void* block);
  int BunSetScore(const void* block);

  // The offset where group `kind` begins (where it would begin when
  // absent): 1, or 0 when a group before it is too short.
  static int BunDicGetDataStartPos(const BUN_DATA& data, BUND_TYPE kind, short* pos);
  static int BunDicGetHomo(const BUN_DATA& data, BYTE* mark, short* pos);
  static int BunDicGetStem(const BUN_DATA& data, BYTE* code, BYTE* flags, short* pos);
  // Field codes 1 to 19 and 48 to 72 (else 0); flags masked with 0x83; the
  // weight (bit 0x10 counts 1, bit 0x20 counts 2) when `weight` is given.
  static int BunDicGetNmlPrl(const BUN_DATA& data, BYTE* field, BYTE* flags, BYTE* weight,
                             short* pos);
  static int BunDicGetNum(const BUN_DATA& data, WORD* id, BYTE* flags, short* pos);
  static int BunDicGetEnum(const BUN_DATA& data, WORD* id, BYTE* flags, short* pos);
  static int BunDicGetSync(const BUN_DATA& data, BYTE* group, WORD* id, BYTE* sub, BYTE* flags,
                           short* pos);
  // Skips the predicate record; when its bytes do not fit, moves the
  // cursor by 1 and answers 0.
  static int BunDicGetYogen(const BUN_DATA& data, short* pos);
  // The cost byte: 1 with the cost, or with 0 when the data has none; 0
  // (cost 0) when the groups before it cannot be read or the cost lies past
  // the data's end. Does not move the cursor.
  static int BunDicGetCost(const BUN_DATA& data, BYTE* cost, short* pos);

  // Learning of the committed clauses: field data, order of the first n.
  void SetBunyaDataMain();
  void BunSetGakuNarabi(short n);
  // Pointers to the engine and its settings again; the engine's buffers
  // again (no failure).
  void BunInitPointer();
  void BunSetConvEngInfo();
  // Replacement learning of a committed clause that has no learning type
  // of its own: its learning-type word, word information, notation and
  // clause number.
  void RepLrnWithoutGakuType(WORD type, DWORD word, const WCHAR* notation, short clause);
  // The division learning: forgotten, written out, taken back.
  void BunDeleteLearnMemory();
  void BunLrnGetDataToUserDic(BYTE* out);
  void RepLrnSetDataFromUserDic(const BYTE* in);
  // 1 when the clause's replacement learning takes precedence over its
  // segmentation learning.
  int RepLrnCanGakuKugiOff(short clause, WORD learningType);
  // Context and replacement learning of one committed clause.
  void BunLearn(HTBL2* word, BYTE clauseByte, const unsigned char* reading, const WCHAR* notation);
  void RepLearn(HTBL2* word, BYTE clauseByte, const unsigned char* reading, const WCHAR* notation);
  // The replacement learner: all its entries as bytes (the length, written
  // only when below 511), rebuilt from bytes, or forgotten.
  int RepLrnAllObject2ByteArray(BYTE* out);
  void RepLrnByteArray2Object(const BYTE* in, int length);
  void RepLrnClear();
};

// The contextual word adjuster, process-wide: its learning is forgotten,
// or a replacer it applied is marked as not to be applied.
class CContextualWordAdjuster {
 public:
  static void clearLearning();
  static void notifySelectionOfOtherCandidate(BYTE state);
};

#endif  // QUIB_CE_NAKA_BUNMYAKU_H
