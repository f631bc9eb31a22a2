// CDecision: a read cursor over a committed-string history block.
//
// The block's ring holds records back to back, each ending in its own
// length, so the cursor steps backwards by that length and forwards by the
// lengths at a record's start. A record of the current version 8 (all
// multi-byte values big-endian):
//   0      reading length R in bytes
//   1      notation length N in UTF-16 units (1 .. 255)
//   2      inflection-ending length E (reading bytes after the stem)
//   3      stem reading length S
//   4      stem notation length T
//   5      boundary kind, 1 .. 5
//   6      0
//   7      the reading (R bytes, reading code)
//   7+R    the notation (N units)
//   +2N    the part-of-speech number (1 byte)
//   last 2 the record length L = R + 2N + 10
// Older versions carry raw part-of-speech bytes in place of the number: 6
// of them up to version 3 (L = R + 2N + 15), 7 in versions 4 to 7 (+16).
//
// A position names the byte just after a record's end, counted from 1; the
// record ending at p occupies ring bytes p - L .. p - 1, wrapping from the
// ring's end to its start. Position 0 means no record.
//
// Blocks come from files and from the host (copies handed back with a
// request), so every length read from a ring is checked: a length outside
// what a record can be, a ring size above the block's ring or a position
// past the ring makes the cursor stop, never read outside the block.
#ifndef QUIB_PLATFORM_CORE_DECISION_H
#define QUIB_PLATFORM_CORE_DECISION_H

#include "common/win_type.h"
#include "platform/core/dec_data.h"

enum {
  DECISION_VERSION = 8,
  DECISION_OVERHEAD = 10,     // version 8: 7 header bytes, number, length
  DECISION_OVERHEAD_V4 = 16,  // versions 4 to 7: 7 part-of-speech bytes
  DECISION_OVERHEAD_V3 = 15,  // versions up to 3: 6 part-of-speech bytes
  // The longest record of any version: 255 reading bytes, 255 units and the
  // overhead of versions 4 to 7.
  DECISION_MAX_RECORD = 255 + 2 * 255 + DECISION_OVERHEAD_V4,
};

class CDecision {
 public:
  CDecision();
  ~CDecision();

  // Attaches the block; 1 when it is non-null and valid, else 0 and
  // nothing changes.
  int Init(tag_DecData* block);
  void SetVersion(int version) { m_nVersion = version; }
  void RestoreVersion() { m_nVersion = DECISION_VERSION; }

  // how 0: the newest record; 1: the previous one; 2: the next one. 0 and
  // the position unchanged when there is no block, the ring is empty, how
  // is above 2 or there is no such record.
  int SetCurrentPosition(unsigned long how);
  // The start and length of the current record; start 0 and length 0 (and
  // 1) when there is no current record; 0 when it cannot be located.
  int GetCurrentData(unsigned long& start, unsigned long& length) const;
  // Copies the current record, joining the two pieces of a record that
  // wraps, into the buffer when it is non-null (it must hold
  // DECISION_MAX_RECORD bytes); its length, 0 on failure.
  unsigned long GetCurrentData(unsigned char* buffer) const;
  // 1 when the write position lies in the circular range [a, b); always
  // when a equals b.
  int PositionCheck(unsigned long a, unsigned long b) const;
  // Positions of the previous and next record, 0 when there is none.
  unsigned long PreviousPos() const;
  unsigned long NextPos() const;
  // Converts every record from the given version to version 8; 1 on
  // success or when nothing needs converting.
  int Update(int version);

  unsigned long GetCurrentPosition() const { return m_dwCurrent; }

 protected:
  // The ring size when the attached block can be walked: 1 .. 12,288 with
  // a write position inside it; 0 otherwise.
  unsigned long RingSize() const;
  // The length stored in the last two bytes before position p (the high
  // byte taken from the ring's end when p is 1); 0 when it is no length a
  // record of any version can have.
  unsigned long LengthBefore(unsigned long p) const;
  unsigned long Overhead() const;
  BYTE RingByte(unsigned long index) const;

  int m_nVersion;
  tag_DecData* m_pData;
  unsigned long m_dwCurrent;
};

// The part-of-speech number kept in a record for the 8 part-of-speech
// information bytes of a committed word.
BYTE DecisionHinsiNo(const BYTE partOfSpeech[8]);

#endif  // QUIB_PLATFORM_CORE_DECISION_H
