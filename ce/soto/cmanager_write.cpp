// CManager: the packet writers and the string helpers of the request
// handlers.
//
// After a key the writers put its outcome into the packet: the result
// kind, the committed text with its reading and clauses (pointers into the
// engine's result buffers and the manager's clause tables), the key thrown
// back, or the count of characters of an undone commit. Everything they
// point to stays valid until the next request on the session.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "common/text_units.h"
#include "platform/char_kind.h"
#include "platform/core/mv_sjis.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

constexpr WORD kHistoryExecute = 0x08;
constexpr BYTE kClauseDirectChar = 20;  // a clause of one directly committed character
constexpr int kAppendMax = 99;          // result words beyond which nothing is appended
// This holds while DEC_MentionString is an array member. With a pointer, sizeof would give the
// pointer's size and the clamps in writePack03 and writePack04 would cut the text short.
constexpr int kResultUnits = sizeof(CConvertEngine::DEC_MentionString) / sizeof(WCHAR);

// The engine's result text is UTF-16 in a byte area; units are read and
// written through these two helpers.
WCHAR Unit(const CConvertEngine* ce, int i) {
  // Copying the bytes avoids reading the byte area through a WCHAR pointer. The index is not
  // checked here, so callers clamp it first.
  WCHAR c;
  std::memcpy(&c, ce->DEC_MentionString + i * sizeof(WCHAR), sizeof c);
  return c;
}
void SetUnit(CConvertEngine* ce, int i, WCHAR c) {
  std::memcpy(ce->DEC_MentionString + i * sizeof(WCHAR), &c, sizeof c);
}

// Points the packet's result text and reading at the engine's result
// buffers (null without an engine).
void PointAtResults(QUIBCEPACKET* packet, CConvertEngine* ce) {
  packet->pResultText = ce != nullptr ? reinterpret_cast<WCHAR*>(ce->DEC_MentionString) : nullptr;
  packet->pResultReading = ce != nullptr ? ce->DEC_KanaString : nullptr;
}

// A result of `units` text units without reading or clauses.
void ResultWithoutReading(QUIBCEPACKET* packet, WORD units) {
  packet->wResultLen = units;
  packet->wResultReadLen = 0;
  packet->wResultClauseCount = 0;
}

// Shift-JIS double-byte code to JIS X 0208.
WORD SjisToJis(BYTE lead, BYTE trail) {
  // Each lead byte covers two JIS rows, and the trail byte picks the row. For 0x82A0, hi becomes
  // 0x11 and then 0x23; lo drops to 0x9F, which lies in the upper half, so it becomes 0x22 and hi
  // moves up to 0x24, giving 0x2422. Leads from 0xE0 subtract 0xB1 so that they continue straight
  // after 0x9F.
  int hi = lead <= 0x9F ? lead - 0x71 : lead - 0xB1;
  hi = hi * 2 + 1;
  int lo = trail;
  // Trail bytes skip 0x7F, so those above it close the gap before the row is chosen.
  if (lo > 0x7F) --lo;
  if (lo >= 0x9E) {
    lo -= 0x7D;
    ++hi;
  } else {
    lo -= 0x1F;
  }
  return static_cast<WORD>(hi << 8 | lo);
}

// Attribute low bytes compared with the current-item colours as their
// plain ones.
int PlainAttr(WORD a) {
  const int v = a & 0xFF;
  return v == 5 ? 0 : v == 7 ? 6 : v;
}

}  // namespace

// The first pass fills the whole packet with the writer for m_resultKind. The second pass relies
// on the lengths the first one left in the same packet, because writePackAdd appends behind them.
void CManager::KanWritePack(QUIBCEPACKET* packet) {
  if (m_secondPass) {
    // Only a character appended to the commit is written in the second pass.
    if (m_resultKind == 2 && m_appendFlag) writePackAdd(packet);
    return;
  }
  // This is the default: writePack03 replaces it with the first committed unit when there is text,
  // and writePack04 with m_retKeyCode.
  packet->wRetKeyCode = packet->wKeyCode;
  switch (m_resultKind) {
    case 1:
      writePack02(packet);
      break;
    case 2:
    case 5:
      writePack03(packet);
      break;
    case 4:
      writePack04(packet);
      break;
    default:
      writePack01(packet);
      break;
  }
}

void CManager::writePack01(QUIBCEPACKET* packet) {
  // Reconversion, decision data and the word-processor keys are answers in
  // their own right; every other kind means nothing was committed.
  if (m_resultKind != 16 && m_resultKind != 17 && m_resultKind != static_cast<short>(0x8100) &&
      m_resultKind != static_cast<short>(0x8200)) {
    // This has to come before writePack99, which copies m_resultKind into the packet. The casts in
    // the test give 0x8100 and 0x8200 the negative values a short holds for them; the plain int
    // constants would not match.
    m_resultKind = 0;
  }
  PointAtResults(packet, m_pConvertEngine);
  ResultWithoutReading(packet, 0);
  phraseSet01(packet, 0);
  writePack99(packet);
}

// ThrowWritePack marks the packet QUIBCE_RES_THROUGH, but writePack99 runs last and puts
// m_resultKind there instead.
void CManager::writePack02(QUIBCEPACKET* packet) {
  ThrowWritePack(packet);
  phraseSet01(packet, 0);
  writePack99(packet);
}

// Hands the key back as a text of one unit, built from the low byte of the key code: 0x0141 gives
// 0x41. It overwrites the start of the engine's result text; UndoSav keeps a copy of unit 0, which
// UndoProc writes back before restoring clauses.
void CManager::ThrowWritePack(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  packet->wRetKeyCode = packet->wKeyCode;
  packet->nResultKind = QUIBCE_RES_THROUGH;
  ResultWithoutReading(packet, 1);
  if (ce == nullptr) return;
  SetUnit(ce, 0, static_cast<WCHAR>(packet->wKeyCode & 0xFF));
  SetUnit(ce, 1, 0);
  PointAtResults(packet, ce);
}

// Reports that nothing was committed. It sets the packet's kind directly and bypasses writePack99,
// so m_resultKind and the flags cleared there stay as they are.
void CManager::NonFixWritePack(QUIBCEPACKET* packet) {
  packet->wRetKeyCode = packet->wKeyCode;
  packet->nResultKind = 0;
  ResultWithoutReading(packet, 0);
  PointAtResults(packet, m_pConvertEngine);
}

void CManager::writePack03(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  m_changeBits = static_cast<WORD>((m_changeBits & ~QUIBCE_CHG_COMP) | QUIBCE_CHG_RESULT);
  // m_resultHyokiLen counts bytes, while the packet's length counts UTF-16 units.
  int n = m_resultHyokiLen / 2;
  if (n > kResultUnits) n = kResultUnits;  // the result buffer's capacity
  packet->wResultLen = static_cast<WORD>(n);
  if (ce == nullptr) return;
  if (n != 0) {
    // Mode 1 reports the first character and mode 2 the last. The packet points at the start of
    // the buffer, so mode 2 has to move its character to the front. With three units, the last two
    // a surrogate pair, units 1 and 2 go to 0 and 1 and the length is 2.
    if (m_singleCharCommit) {
      // Only one character of the commit is reported.
      packet->wResultLen = 1;
      if (m_singleCharCommit == 1) {
        if (n >= 2 && IsHighSurrogate(Unit(ce, 0)) && IsLowSurrogate(Unit(ce, 1))) {
          packet->wResultLen = 2;
        }
      } else if (m_singleCharCommit == 2) {
        if (n >= 2 && IsHighSurrogate(Unit(ce, n - 2)) && IsLowSurrogate(Unit(ce, n - 1))) {
          const WCHAR high = Unit(ce, n - 2), low = Unit(ce, n - 1);
          SetUnit(ce, 0, high);
          SetUnit(ce, 1, low);
          packet->wResultLen = 2;
        } else {
          SetUnit(ce, 0, Unit(ce, n - 1));
        }
      }
      // writePack99 clears this flag for kind 2 but skips it for kind 5, so a single-character
      // commit clears it here for both.
      SetPreKakuFlg(0);
    }
    // Read after the move above, so it belongs to the character reported. For a surrogate pair it
    // is the high half alone.
    packet->wRetKeyCode = Unit(ce, 0);
  }
  PointAtResults(packet, ce);
  packet->wResultReadLen = m_resultYomiLen;
  packet->wDelayedCommitLen = m_delayedCommitLen;
  if (ce->DEC_WordInfo != nullptr) {
    const int clauses =
        ce->DecBunsetuCnt < CE_MAX_BUNSETU ? ce->DecBunsetuCnt : int{CE_MAX_BUNSETU};
    // One clause with a nonzero AssocIdx is enough to set the bit; the loop does not clear it when
    // none has one.
    for (int i = 0; i < clauses; ++i) {
      if (ce->DEC_WordInfo[i].AssocIdx != 0) m_historyBits |= kHistoryExecute;
    }
  }
  phraseSet01(packet, m_resultClauseCount);
  writePack99(packet);
  SubstLearn_AddCorrectedString();
}

// Answers the first step of an undo, where UndoProc has set kind 4. wResultLen here means
// characters for the host to delete, not UTF-16 units. A single-character commit counts 1;
// otherwise a nonzero m_undoCount is used, and failing that the result text is counted.
void CManager::writePack04(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  packet->wRetKeyCode = m_retKeyCode;
  WORD count;
  if (m_singleCharCommit) {
    count = 1;
  } else {
    count = m_undoCount;
    if (count == 0 && ce != nullptr) {
      // The characters of the result text, a surrogate pair counting once.
      int n = m_resultHyokiLen / 2;
      if (n > kResultUnits) n = kResultUnits;
      for (int i = 0; i < n; ++i) {
        // A surrogate pair followed by one plain character is three units but counts 2. The bound
        // on i + 1 keeps a high surrogate at the very end from pairing with a unit past the text.
        if (i + 1 < n && IsHighSurrogate(Unit(ce, i)) && IsLowSurrogate(Unit(ce, i + 1))) ++i;
        ++count;
      }
    }
    // The stored count serves one undo; at zero, the next one counts the result text again.
    m_undoCount = 0;
  }
  SubstLearn_UndoKakuteiString();
  ResultWithoutReading(packet, count);
  PointAtResults(packet, ce);
  phraseSet01(packet, 0);
  writePack99(packet);
}

// Runs last in the numbered writers, so m_resultKind overrides any kind set earlier in the packet.
// Kinds 0, 5, 16 and 17 leave both flags alone.
void CManager::writePack99(QUIBCEPACKET* packet) {
  packet->nResultKind = m_resultKind;
  if (m_resultKind != 0 && m_resultKind != 5 && m_resultKind != 16 && m_resultKind != 17) {
    SetPreKakuFlg(0);
    SetbDocFeedAddMode(0);
  }
}

void CManager::writePackAdd(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  // Cleared before the limits are tested, so a refused character is dropped rather than kept for a
  // later pass.
  m_appendFlag = 0;
  const WORD units = packet->wResultLen, bytes = packet->wResultReadLen;
  const WORD clauses = packet->wResultClauseCount;
  // The three lengths are tested before anything is written, so text, reading and clauses grow
  // together or not at all. A length of 99 still passes and becomes 100.
  if (ce == nullptr || units > kAppendMax || bytes > kAppendMax || clauses > kAppendMax) return;
  SetUnit(ce, units, m_appendChar);
  SetUnit(ce, units + 1, 0);
  ce->DEC_KanaString[bytes] = m_appendRead;
  m_resultClauseKind[clauses] = kClauseDirectChar;
  packet->wResultLen = static_cast<WORD>(units + 1);
  packet->wResultReadLen = static_cast<WORD>(bytes + 1);
  packet->wResultClauseCount = static_cast<WORD>(clauses + 1);
  // The new clause ends one unit and one reading byte after the previous end: ends of 0, 2 become
  // 0, 2, 3.
  m_resultClause[clauses + 1] = m_resultClause[clauses] + 1;
  m_resultReadClause[clauses + 1] = m_resultReadClause[clauses] + 1;
}

// Fills the boundary tables the packet points to. Entry 0 is 0 and entry i is the end of clause i,
// so count clauses need count + 1 entries, while the kind table has one entry per clause.
void CManager::phraseSet01(QUIBCEPACKET* packet, short count) {
  CConvertEngine* ce = m_pConvertEngine;
  if (count < 0) count = 0;
  if (count > CE_MAX_BUNSETU) count = CE_MAX_BUNSETU;
  packet->wResultClauseCount = static_cast<WORD>(count);
  packet->pResultClause = m_resultClause;
  packet->pResultReadingClause = m_resultReadClause;
  packet->pResultClauseKind = m_resultClauseKind;
  m_resultClause[0] = 0;
  m_resultReadClause[0] = 0;
  if (m_singleCharCommit) {
    m_resultClause[1] = 1;
    m_resultReadClause[1] = 0;
    m_resultClauseKind[0] = kClauseDirectChar;
    return;
  }
  if (ce == nullptr || ce->DEC_MentionStopTbl == nullptr || ce->DEC_KanaStopTbl == nullptr) return;
  for (int i = 1; i <= count; ++i) {
    // Notation stops are byte offsets and are halved into units, so 0, 4, 10 become 0, 2, 5.
    // Reading stops stay in bytes.
    m_resultClause[i] = static_cast<DWORD>(ce->DEC_MentionStopTbl[i] / 2);
    m_resultReadClause[i] = static_cast<DWORD>(ce->DEC_KanaStopTbl[i]);
    m_resultClauseKind[i - 1] = m_resultClauseAttr[i - 1] & 0x3F;
  }
}

int CManager::MultiByteStrToWideCharStr(const unsigned char* src, int len, WCHAR* dst, int max) {
  // Lengths of zero or less must stop here: cast to DWORD, a negative one would become a huge
  // count.
  if (src == nullptr || dst == nullptr || len <= 0 || max <= 0) return 0;
  return static_cast<int>(SJIStoUCS2(src, static_cast<DWORD>(len), dst, static_cast<DWORD>(max)));
}

int CManager::WideCharStrToMultiByteStr(const WCHAR* src, int len, unsigned char* dst, int max) {
  if (src == nullptr || dst == nullptr || len <= 0 || max <= 0) return 0;
  return static_cast<int>(UCS2toSJIS(src, static_cast<DWORD>(len), dst, static_cast<DWORD>(max)));
}

// Turns one attribute per byte into one per character by taking the lead byte's. A double-byte
// character followed by a single-byte one, with attributes 1, 1, 2, gives 1, 2. A lead byte at the
// very end counts as one character.
int CManager::MultiByteAttrToWideCharAttr(const unsigned char* text, const unsigned char* attr,
                                          int len, WORD* attr16, int max) {
  if (text == nullptr || attr == nullptr || attr16 == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < len && n < max; ++n) {
    attr16[n] = attr[i];
    i += MbyteKorH(text[i]) && i + 1 < len ? 2 : 1;
  }
  return n;
}

int CManager::WideCharAttrToMultiByteAttr(const WCHAR* text, const WORD* attr16, int count,
                                          unsigned char* attr, int max) {
  if (text == nullptr || attr16 == nullptr || attr == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const int bytes = WcharKorH(text[i]) ? 2 : 1;
    for (int b = 0; b < bytes; ++b) {
      // The limit is checked per byte, so a full buffer can end after the first byte of a
      // double-byte character.
      if (n >= max) return n;
      attr[n++] = static_cast<unsigned char>(attr16[i]);
    }
  }
  return n;
}

int CManager::MultiByteClsToWideCharCls(const unsigned char* text, const DWORD* cls, int clsBytes,
                                        DWORD* cls16, int max) {
  if (text == nullptr || cls == nullptr || cls16 == nullptr || max <= 0) return 0;
  // clsBytes is the table's size in bytes: 12 bytes are three boundaries, hence two clauses, and
  // the clause count is what is returned.
  const int entries = clsBytes / 4;
  cls16[0] = 0;
  for (int e = 1; e < entries && e < max; ++e) {
    cls16[e] = static_cast<DWORD>(MultiBytePosToWideCharPos(text, static_cast<int>(cls[e])));
  }
  return entries - 1;
}

// Returns the bytes written to cls, not the number of clauses. The running totals carry over
// between clauses, so cls16 must ascend. For two double-byte characters and then a single-byte
// one, boundaries 0, 2, 3 become 0, 4, 5 and the result is 12.
int CManager::WideCharClsToMultiByteCls(const WCHAR* text, const DWORD* cls16, int clauses,
                                        DWORD* cls, int maxBytes) {
  if (text == nullptr || cls16 == nullptr || cls == nullptr || maxBytes < 4) return 0;
  cls[0] = 0;
  int written = 4;
  DWORD bytes = 0, units = 0;
  for (int e = 1; e <= clauses && written + 4 <= maxBytes; ++e) {
    for (; units < cls16[e]; ++units) bytes += WcharKorH(text[units]) ? 2 : 1;
    cls[e] = bytes;
    written += 4;
  }
  return written;
}

int CManager::MultiBytePosToWideCharPos(const unsigned char* text, int len) {
  if (text == nullptr) return 0;
  int n = 0;
  // An offset inside a double-byte character counts that character in full.
  for (int i = 0; i < len; ++n) i += MbyteKorH(text[i]) ? 2 : 1;
  return n;
}

int CManager::WideCharReadToSingleByteRead(const WCHAR*, int, unsigned char*, int) { return 0; }
int CManager::WideCharReadAttrToSingleByteReadAttr(const WCHAR*, const WORD*, int, unsigned char*,
                                                   int) {
  return 0;
}
int CManager::WideCharReadClsToSingleByteReadCls(const WCHAR*, const DWORD*, int, DWORD*, int) {
  return 0;
}

WORD CManager::mconve(WORD sjis) {
  return SjisToJis(static_cast<BYTE>(sjis >> 8), static_cast<BYTE>(sjis));
}

int CManager::MbyteKstrToHstr(const unsigned char* src, int len, unsigned char* dst,
                              int max) const {
  CConvertEngine* ce = m_pConvertEngine;
  if (src == nullptr || dst == nullptr || ce == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < len && n < max;) {
    const BYTE lead = src[i];
    // Single bytes, a lead byte without its trail, and leads 0xE0 to 0xE4 go to the other branch,
    // which copies one byte unchanged.
    if (MbyteKorH(lead) && i + 1 < len && !(lead >= 0xE0 && lead <= 0xE4)) {
      const int v = ce->sconve(mconve(static_cast<WORD>(lead << 8 | src[i + 1])));
      i += 2;
      if (v == -1) continue;  // not a kana: dropped
      // The low byte is the kana and the high byte may be a half-width voicing mark: 0xDEB6 is
      // written as B6 DE. If the buffer is full after the kana, the mark is left out.
      const BYTE mark = static_cast<BYTE>(v >> 8);
      dst[n++] = static_cast<BYTE>(v);
      if ((mark == 0xDE || mark == 0xDF) && n < max) dst[n++] = mark;
    } else {
      dst[n++] = lead;
      ++i;
    }
  }
  return n;
}

// Returns the length of the common prefix, not an ordering: n means equal, and ABC against ABD
// gives 2. It does not stop at a terminator, so both texts must be readable up to the first
// difference or n units.
int CManager::WcharStrCmp(const WCHAR* a, const WCHAR* b, int n) {
  if (a == nullptr || b == nullptr) return 0;
  int i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The prefix ends at the first difference in text or attribute. Attributes 5 and 0 match, as do 7
// and 6, so a change of current-item colour alone does not end it.
int CManager::WcharStrAttrCmp(const WCHAR* text1, const WORD* attr1, const WCHAR* text2,
                              const WORD* attr2, int n) {
  if (text1 == nullptr || attr1 == nullptr || text2 == nullptr || attr2 == nullptr) return 0;
  int i = 0;
  while (i < n && text1[i] == text2[i] && PlainAttr(attr1[i]) == PlainAttr(attr2[i])) ++i;
  return i;
}
