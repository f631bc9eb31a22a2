// CManager: composition building by the host.
//
// The host sets a composition as a Windows input-method client does: a new
// string (request 288 kind 0, as reading bytes or as 8-bit notation), a new
// target clause by attribute arrays (kind 1) or clause offsets (kind 2). A
// string goes in as staged reading bytes with their typed keys and the
// position map between them (RomaAdjust: per reading byte the typed-key
// position it starts at, -1 for a mark bound to the kana before it). The
// composition is kept aside while the word-registration dialog runs and
// put back by request 296; requests 298 and 300 give dictionary forms.
#include <cstring>
#include <new>

#include "ce/associate_data_mgr.h"
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "common/minor_hinsi.h"
#include "platform/imm.h"

namespace {

// The kind picks the stop table a position is looked up in: reading positions count kana bytes,
// notation positions count bytes of the two-byte units in MentionString.
constexpr int kKindReading = 0;
constexpr int kKindNotation = 1;
constexpr int kNotationMax = 100;  // units of a dictionary form

// Bytes the reading never holds: control codes and the Shift-JIS lead
// bytes.
bool BadReadingByte(unsigned char b) { return b <= 0x1F || (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }
// Narrower than what BadReadingByte lets through: 0x7F and 0xA0 pass that check but are not
// printable, so kana input drops them instead of refusing the string.
bool Printable(unsigned char b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }
bool SjisLead(unsigned char b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

}  // namespace

// The result starts as refused, so an early return or an unknown kind tells the host that nothing
// was done. Each kind overwrites it only from what its handler returned.
void CManager::ReTransCompA(QUIBCEPACKET* packet, unsigned short kind) {
  WORD& result = packet->wArg[0];
  result = QUIBCE_ARG_REFUSED;
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaString == nullptr) return;
  if (m_inputState != 1 && m_inputState != 2) return;
  const short notationLen = static_cast<short>(packet->wArg[1]);
  const short readingLen = static_cast<short>(packet->wArg[2]);
  const auto* notation = static_cast<const unsigned char*>(packet->pArg[0]);
  const auto* reading = static_cast<const unsigned char*>(packet->pArg[1]);
  switch (kind) {
    case 0: {
      if (notationLen == 0 && readingLen == 0) return;
      if (m_editState > kEditReading) {
        // A converted composition is thrown away as a whole before the new string goes in, while a
        // reading still being typed is kept and gets the string at its cursor.
        VlInit();
        m_editState = kEditEmpty;
        EditInitProc();
      } else if (m_editState == kEditReading) {
        // The new string goes in at the cursor of the reading being typed.
        AmriPut();
        if (m_editState == kEditEmpty) EditInitProc();
      } else {
        EditInitProc();
      }
      const short r = readingLen != 0 ? SetReadString(readingLen, reading)
                                      : SetCompString(notationLen, notation);
      // The states follow what the engine now holds, not r. A refused string may leave an earlier
      // reading in place, and romaji that made no kana yet still counts as a reading.
      if (ce->CurKanaLen != 0 || m_pendingRoma != 0) {
        m_editState = kEditReading;
        m_inputState = 2;
      } else {
        m_editState = kEditEmpty;
        m_inputState = 1;
      }
      SysDisp();
      if (r == 0) result = 0;
      break;
    }
    case 1:
      if (m_editState == kEditEmpty || m_editState == kEditKugiri) return;
      if (readingLen != 0) result = static_cast<WORD>(ChgReadAtr(readingLen, reading));
      // Notation attributes are the fallback. They are used when no reading attributes came or
      // when these were refused, which relies on -1 cast to WORD being equal to
      // QUIBCE_ARG_REFUSED.
      if (notationLen != 0 && result == QUIBCE_ARG_REFUSED) {
        result = static_cast<WORD>(ChgCompAtr(notationLen, notation));
      }
      break;
    case 2: {
      if (m_editState == kEditEmpty) return;
      if (readingLen != 0) {
        result = static_cast<WORD>(ChgReadCls(readingLen, static_cast<const DWORD*>(packet->pArg[1])));
      } else if (notationLen != 0) {
        result = static_cast<WORD>(ChgCompCls(notationLen, static_cast<const DWORD*>(packet->pArg[0])));
      }
      break;
    }
    default:
      break;
  }
}

void CManager::ReTransCompW(QUIBCEPACKET* /*packet*/, unsigned short /*kind*/) {}

void CManager::SetCompositionSet(QUIBCEPACKET* /*packet*/, unsigned short /*a*/) {}

// Returns 0 when the string was taken and -1 when it was refused. One bad byte refuses the whole
// string, and as the check runs before any staging, the reading stays untouched.
short CManager::SetReadString(short length, const unsigned char* bytes) {
  // A string longer than the input buffer is refused before anything is
  // staged: it would not fit the buffers a string passes through.
  if (bytes == nullptr || length <= 0 || length > cmanager::kIbufSize) return -1;
  for (short i = 0; i < length; ++i) {
    if (BadReadingByte(bytes[i])) return -1;
  }
  // A fixed mode replaces the current input attribute and gets bit 0x10 added. A fixed mode of
  // 0x04 becomes 0x14, which has both 0x10 and 0x04 and so takes the alphabet path; 0x02 becomes
  // 0x12 and goes to SetStrKana.
  const BYTE mode = m_fixedMode != 0 ? static_cast<BYTE>(m_fixedMode | 0x10)
                                     : m_pConvertEngine->InputAttr;
  if ((mode & 0x20) || ((mode & 0x10) && (mode & 0x04))) {
    return SetStrAlphabet(length, bytes, mode);
  }
  return SetStrKana(length, bytes, mode);
}

// Unlike SetReadString this does not check the bytes first, because SetStrMention passes over what
// it cannot stage. A string with nothing usable returns 0 and inserts nothing.
short CManager::SetCompString(short length, const unsigned char* bytes) {
  if (bytes == nullptr || length <= 0 || length > cmanager::kIbufSize) return -1;
  const BYTE mode = m_fixedMode != 0 ? static_cast<BYTE>(m_fixedMode | 0x10)
                                     : m_pConvertEngine->InputAttr;
  return SetStrMention(length, bytes, mode);
}

// Stages one byte at index k and keeps the position map one entry ahead. Calls must come with k
// rising from 0 without gaps, since each offset is built on the one before it, and m_stageOffset
// needs an entry more than the other stage arrays.
void CManager::SetOneChar(unsigned char c, unsigned char attribute, short k) {
  if (k < 0 || k >= cmanager::kStageSize) return;
  m_stageOffset[0] = 0;
  m_stageKana[k] = c;
  if (k < cmanager::kIbufSize) m_ibuf[k] = c;
  m_stageAttr[k] = attribute;
  // The next offset is derived before this slot may be marked as bound, otherwise the count would
  // continue from kNoOffset. A kana, its mark and another kana give 0, kNoOffset, 2 and the
  // closing 3.
  m_stageOffset[k + 1] = static_cast<short>(m_stageOffset[k] + 1);
  if (k != 0 && dakschk(m_stageKana[k - 1], c)) m_stageOffset[k] = cmanager::kNoOffset;
}

// Each byte is its own typed key, so the staged bytes serve as both reading and keys. Half-width
// kana among them lose bits 0x24 and gain 0x02: with mode 0x14 they are stored as 0x12.
short CManager::SetStrAlphabet(short length, const unsigned char* bytes, BYTE mode) {
  for (short i = 0; i < length; ++i) {
    const unsigned char b = bytes[i];
    const BYTE a = b >= 0xA1 && b <= 0xDF ? static_cast<BYTE>((mode & ~0x24) | 0x02) : mode;
    SetOneChar(b, a, i);
  }
  return InsKana(m_stageKana, m_stageAttr, length, m_stageKana, m_stageOffset, length) ? 0 : -1;
}

short CManager::SetStrKana(short length, const unsigned char* bytes, BYTE mode) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce->KanaInputMode == 1) {
    // Kana input: each printable byte is a key of its own. Other bytes are
    // left out rather than leaving a gap in the staged string.
    short k = 0;
    for (short i = 0; i < length; ++i) {
      const unsigned char b = bytes[i];
      if (b >= '0' && b <= '9') {
        SetOneChar(b, static_cast<unsigned char>(mode + 0x80), k++);
      } else if (Printable(b)) {
        SetOneChar(b, mode, k++);
      }
    }
    if (k == 0) return 0;
    return InsKana(m_stageKana, m_stageAttr, k, m_stageKana, m_stageOffset, k) ? 0 : -1;
  }
  // Romaji input: the converter turns what it can into kana; the rest
  // stays pending in the input buffer.
  for (short i = 0; i < length; ++i) {
    // The attributes are written to the input buffer's own arrays, because the converter reads
    // them from there and the part it leaves over must keep them.
    if (Printable(bytes[i])) {
      m_ibufAttr[i] = mode;
      m_ibufSrc[i] = 0;
    }
  }
  short kana = 0, used = 0;
  RomKanEx(bytes, m_ibufAttr, m_ibufSrc, length, m_stageKana, m_stageAttr, m_stageFlags, &kana,
           &used, m_stageOffset);
  // Counts outside the buffers are treated as nothing converted. Keeping kana below kStageSize
  // also keeps the closing map entry written further down within range.
  if (kana < 0 || kana >= cmanager::kStageSize) kana = 0;
  if (used < 0 || used > length) used = 0;
  // Runs from left to right, so each byte is judged against its predecessor after that one has
  // been replaced.
  for (short j = 1; j < kana; ++j) m_stageKana[j] = CharReplace(m_stageKana[j - 1], m_stageKana[j]);
  // The unconverted tail moves to the front of the input buffer with its attributes. If 2 of 3
  // bytes were used, the third lands at index 0 and m_pendingRoma is 1. The attribute arrays
  // overlap themselves here, hence memmove.
  const short rest = static_cast<short>(length - used);
  std::memmove(m_ibuf, bytes + used, rest);
  std::memmove(m_ibufAttr, m_ibufAttr + used, rest);
  std::memmove(m_ibufSrc, m_ibufSrc + used, rest);
  m_pendingRoma = rest;
  m_ibufPos = rest;
  // Closes the map: the place behind the last kana starts after all the keys used. InsKana reads
  // kana + 1 offsets and would otherwise pick up a stale value.
  m_stageOffset[kana] = used;
  if (kana == 0 && used == 0) return 0;
  // Only the consumed bytes go in as typed keys. The rest lives in m_ibuf alone, and storing it
  // here too would count those keys twice.
  return InsKana(m_stageKana, m_stageAttr, kana, bytes, m_stageOffset, used) ? 0 : -1;
}

// Turns 8-bit notation into reading bytes. A two-byte character goes through mconve and sconve and
// may give two reading bytes, so the loop stops while there is still room for two.
short CManager::SetStrMention(short length, const unsigned char* bytes, BYTE mode) {
  CConvertEngine* ce = m_pConvertEngine;
  short k = 0;
  for (short i = 0; i < length && k + 1 < cmanager::kStageSize;) {
    const unsigned char b = bytes[i];
    if (SjisLead(b)) {
      // What was staged before the cut-off character is still inserted.
      if (i + 1 >= length) break;  // a lead byte without its trail
      // The low byte of the result is the first reading byte and the high byte the second; a high
      // byte of 0x20 or 0 means there is only one. Characters without a reading form give -1 and
      // are skipped.
      const int v = ce->sconve(mconve(static_cast<WORD>(b << 8 | bytes[i + 1])));
      i = static_cast<short>(i + 2);
      if (v == -1) continue;
      const unsigned char first = static_cast<unsigned char>(v);
      const unsigned char second = static_cast<unsigned char>(v >> 8);
      BYTE a;
      if (first >= '0' && first <= '9') {
        a = static_cast<BYTE>((mode & 0x33) + 0x80);
      } else if (first >= 0x20 && first <= 0x7F) {
        a = static_cast<BYTE>((mode & 0x30) + 0x04);
      } else {
        a = static_cast<BYTE>(mode & 0x13);
        // One of the two low bits must be set for kana, so 0x02 is added when the mode has
        // neither: mode 0x14 is masked to 0x10 and becomes 0x12.
        if (!(a & 0x03)) a = static_cast<BYTE>(a + 0x02);
      }
      SetOneChar(first, a, k++);
      if (second != 0x20 && second != 0) SetOneChar(second, a, k++);
    } else {
      ++i;
      if (b >= 0x20 && b <= 0x7F) {
        // Single-byte notation carries bit 0x08, which sets it apart from the two-byte forms
        // above. With mode 0x10 a single-byte letter gets 0x1C and a two-byte one 0x14.
        SetOneChar(b, static_cast<unsigned char>((mode & 0x30) + 0x0C), k++);
      } else if (b >= 0xA1 && b <= 0xDF) {
        SetOneChar(b, static_cast<unsigned char>((mode & 0x10) + 0x0A), k++);
      }
    }
  }
  if (k == 0) return 0;
  return InsKana(m_stageKana, m_stageAttr, k, m_stageKana, m_stageOffset, k) ? 0 : -1;
}

// Inserts n reading bytes and their u typed keys at the cursor of the current part; offsets must
// hold n + 1 entries. Returns 1 when done and 0 when refused, which the callers turn into 0 and
// -1. All limits are tested before the first write, so a refusal leaves the composition unchanged.
short CManager::InsKana(const unsigned char* kana, const unsigned char* attributes, short n,
                        const unsigned char* typed, const short* offsets, short u) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaString == nullptr || n < 0 || u < 0) return 0;
  const short len = ce->CurKanaLen, romaLen = ce->CurRomaLen;
  if (len + n > CE_MAX_KANA || romaLen + u > CE_MAX_ROMA || m_compDisplayLen + n > CE_MAX_KANA) {
    return 0;
  }
  unsigned char* reading = ce->KanaString + ce->PreKanaLen;
  unsigned char* attr = ce->KanaAttribute + ce->PreKanaLen;
  unsigned char* flags = ce->KanaReadSource + ce->PreKanaLen;
  unsigned char* roma = ce->RomaString + ce->PreRomaLen;
  short* map = ce->RomaAdjust + ce->PreKanaLen;
  short p = m_yomiCsr;
  if (p < 0) p = 0;
  if (p > len) p = len;
  // The map tells where in the typed keys the cursor stands. At the end of the reading an unusable
  // entry is replaced by the end of the keys.
  short q = map[p];
  if (q < 0 || q > romaLen) q = p == len ? romaLen : 0;
  if (p < len) {
    std::memmove(reading + p + n, reading + p, len - p);
    std::memmove(attr + p + n, attr + p, len - p);
    std::memmove(flags + p + n, flags + p, len - p);
    std::memmove(roma + q + u, roma + q, romaLen - q);
    // Goes from the top down because source and target overlap, and includes the closing entry at
    // len. Inserting one kana typed with two keys at p = 1 into the map 0, 2, 4 gives 0, 2, 4, 6;
    // bound marks stay -1.
    for (short i = len; i >= p; --i) map[i + n] = map[i] == -1 ? -1 : static_cast<short>(map[i] + u);
  }
  std::memcpy(reading + p, kana, n);
  std::memcpy(attr + p, attributes, n);
  std::memset(flags + p, 0, n);
  std::memcpy(roma + q, typed, u);
  for (short j = 0; j <= n; ++j) {
    const short o = offsets[j];
    map[p + j] = o == cmanager::kNoOffset || o < 0 ? -1 : static_cast<short>(q + o);
  }
  ce->CurKanaLen = static_cast<short>(len + n);
  ce->CurRomaLen = static_cast<short>(romaLen + u);
  m_yomiCsr = static_cast<short>(p + n);
  return 1;
}

// Returns the index plus one so that 0 can mean not found. With equal entries the first one wins.
short CManager::SearchBuf_sh(short count, const short* table, short value) {
  for (short i = 0; i < count; ++i) {
    if (table[i] == value) return static_cast<short>(i + 1);
  }
  return 0;
}

// Gives the number, from 1, of the clause boundary at a position counted from the start of the
// composition, or 0 if none is there. The stop tables count from the start of the current part, so
// the length before it is taken off: with PreKanaLen 3, position 5 is looked up as 2.
short CManager::ClauseBoundary(int position, int kind) {
  CConvertEngine* ce = m_pConvertEngine;
  const short* table = kind == kKindReading ? ce->KanaStopTbl : ce->MentionStopTbl;
  const short before = kind == kKindReading ? ce->PreKanaLen : ce->PreMentionLen;
  // A run of clauses has one boundary more than it has clauses.
  int entries = ce->CurBunsetuNum + ce->PreBunsetuNum + 1;
  if (table == nullptr || entries < 1) return 0;
  if (entries > CE_MAX_BUNSETU + 1) entries = CE_MAX_BUNSETU + 1;
  return SearchBuf_sh(static_cast<short>(entries), table, static_cast<short>(position - before));
}

// Accepts converted bytes, one run of target bytes, then converted bytes, with each change on a
// clause boundary. Returns the target's first clause counted from 1, or 0 for another pattern or
// no target. With boundaries at 0, 2, 4 and 6 and a target on bytes 2 and 3 the result is 2.
short CManager::ChkAtrbufSet(short length, const unsigned char* attributes, int kind) {
  // Starting from converted makes a target at the very first byte count as a change at position 0,
  // which gives clause 1.
  unsigned char previous = ATTR_CONVERTED;
  int step = 0;  // 0 before the target, 1 in it, 2 after it
  short result = 0;
  for (short i = 0; i < length; ++i) {
    const unsigned char v = attributes[i];
    if (v == previous) continue;
    const short at = ClauseBoundary(i, kind);
    if (at == 0) return 0;
    if (step == 0 && v == ATTR_TARGET_CONVERTED) {
      result = at;
      step = 1;
    } else if (step == 1 && v == ATTR_CONVERTED) {
      step = 2;
    } else {
      return 0;
    }
    previous = v;
  }
  return result;
}

short CManager::ChgReadAtr(short length, const unsigned char* attributes) {
  CConvertEngine* ce = m_pConvertEngine;
  if (attributes == nullptr || ClauseBoundary(length, kKindReading) == 0) return -1;
  const short at = ChkAtrbufSet(length, attributes, kKindReading);
  // The boundary number counts from 1 while PreBunsetuNum counts the clauses before the current
  // one, so this equality means the target is already current. That is refused like a bad array.
  if (at == 0 || at == ce->PreBunsetuNum + 1) return -1;
  MoveCurrentWord(static_cast<short>(at - 1));
  PreKariSet();
  return 0;
}

// Spreads the host's attributes, one per 8-bit byte, over the two bytes of each notation unit. A
// single-byte letter followed by a two-byte character with attributes a, b, c gives a, a, b, c. It
// stops at the end of the notation, the attributes or the room in out, whichever comes first.
short CManager::SetUniTypeAttr(short length, const unsigned char* attributes, unsigned char* out,
                               short capacity) {
  CConvertEngine* ce = m_pConvertEngine;
  const int bytes = ce->PreMentionLen + ce->CurMentionLen;
  short written = 0;
  int j = 0;
  for (int unit = 0; 2 * unit + 1 < bytes && j < length && written + 2 <= capacity; ++unit) {
    WCHAR c;
    std::memcpy(&c, ce->MentionString + 2 * unit, sizeof c);
    // A unit that is one byte in the host's 8-bit notation takes one
    // attribute twice; any other takes two.
    const bool single = c <= 0x7F || (c >= 0xFF60 && c <= 0xFF9F);
    out[written++] = attributes[j];
    out[written++] = single || j + 1 >= length ? attributes[j] : attributes[j + 1];
    j += single ? 1 : 2;
  }
  return written;
}

short CManager::ChgCompAtr(short length, const unsigned char* attributes) {
  CConvertEngine* ce = m_pConvertEngine;
  // Each host attribute yields at most two output bytes, so this limit keeps the result within the
  // local buffer.
  if (attributes == nullptr || length <= 0 || length > CE_MAX_KANA) return -1;
  unsigned char converted[2 * CE_MAX_KANA];
  const short n = SetUniTypeAttr(length, attributes, converted, sizeof converted);
  // The boundary test uses n, the length in notation bytes, because the host's own length counts
  // 8-bit bytes and does not fit the notation table.
  if (ClauseBoundary(n, kKindNotation) == 0) return -1;
  const short at = ChkAtrbufSet(n, converted, kKindNotation);
  if (at == 0 || at == ce->PreBunsetuNum + 1) return -1;
  MoveCurrentWord(static_cast<short>(at - 1));
  PreKariSet();
  return 0;
}

// Writes the session's clause offsets in the host's form, from 0 on, and returns how many were
// written; those beyond capacity are dropped. With PreKanaLen 3, one clause before the current
// part, two in it and the stop table -3, 0, 2, 5, the result is 0, 3, 5, 8.
short CManager::RemakeClsInfo(DWORD* out, short capacity) {
  CConvertEngine* ce = m_pConvertEngine;
  short k = 0;
  auto put = [&](int v) {
    if (k < capacity) out[k++] = static_cast<DWORD>(v);
  };
  put(0);
  const short base = ce->PreKanaLen;
  if (m_editState == kEditReading) {
    put(ce->CurKanaLen);
    return k;
  }
  const short pre =
      ce->PreBunsetuNum > CE_MAX_BUNSETU ? short{CE_MAX_BUNSETU} : ce->PreBunsetuNum;
  for (short i = 1; i <= pre; ++i) put(base + ce->KanaStopTbl[i]);
  const short* part = ce->pKanaStopTbl != nullptr ? ce->pKanaStopTbl : ce->KanaStopTbl + pre;
  const short cur = ce->CurBunsetuNum + pre > CE_MAX_BUNSETU
                        ? static_cast<short>(CE_MAX_BUNSETU - pre)
                        : ce->CurBunsetuNum;
  // While a clause is being resized, the cursor is its end, and the boundaries after it are
  // shifted by m_henYomiLen.
  if (m_editState == kEditKugiri) {
    put(base + m_yomiCsr);
    for (short e = 0; e <= cur; ++e) put(base + m_henYomiLen + part[e]);
  } else {
    for (short e = 1; e <= cur; ++e) put(base + part[e]);
  }
  return k;
}

// Applies one change of a clause end per call: the first offset that differs from the session's
// own decides, and later ones are not looked at. Identical offsets are refused, as there is
// nothing to change.
short CManager::ChgReadCls(short count, const DWORD* offsets) {
  CConvertEngine* ce = m_pConvertEngine;
  if (offsets == nullptr || count <= 0) return -1;
  if (m_editState == kEditReading) {
    // The host's first clause end starts the conversion.
    if (count < 2 || offsets[1] > static_cast<DWORD>(ce->CurKanaLen)) return -1;
    m_yomiCsr = static_cast<short>(offsets[1]);
    m_henYomiLen = ce->CurKanaLen;
    KgHenProc();
    return 0;
  }
  DWORD own[CE_MAX_BUNSETU + 4];
  const short ownCount = RemakeClsInfo(own, static_cast<short>(CE_MAX_BUNSETU + 4));
  // The first difference; an entry the session does not have differs.
  short at = -1;
  for (short i = 0; i < count; ++i) {
    if (i >= ownCount || offsets[i] != own[i]) {
      at = i;
      break;
    }
  }
  if (at < 0 || at >= ownCount) return -1;
  if (at == ce->PreBunsetuNum) {
    // The start of the current clause moved: the clause before it changes.
    if (m_editState == kEditKugiri) KgHenProc();
    // Going one clause back should lower PreBunsetuNum by one, which makes the moved offset the
    // end of the then current clause. The test below refuses the request if that did not happen or
    // if the difference lies in another clause.
    MoveCurrentWord(static_cast<short>(ce->PreBunsetuNum - 1));
  }
  if (at != ce->PreBunsetuNum + 1) return -1;
  // Positive when the host wants the clause shorter. With an own end of 5 and a wanted end of 3, d
  // is 2, and a single step over a kana with one bound mark covers it.
  const int d = static_cast<int>(own[at]) - static_cast<int>(offsets[at]);
  const short* map = ce->RomaAdjust + ce->PreKanaLen;
  auto marked = [&](int i) { return i >= 0 && i <= CE_MAX_KANA && map[i] == -1; };
  // A unit is a kana with the marks bound to it.
  int moved = 0;
  // The guard ends the loop even when ToKugiri no longer moves the cursor.
  for (int guard = 0; moved < d && guard < CE_MAX_KANA; ++guard) {
    ToKugiri(1);
    ++moved;
    if (marked(m_yomiCsr + 1)) {
      ++moved;
      if (marked(m_yomiCsr + 2)) ++moved;
    }
  }
  // Lengthens the clause. It also runs when the loop above stepped past the goal because of a
  // bound mark, and then takes that unit back.
  for (int guard = 0; moved > d && guard < CE_MAX_KANA; ++guard) {
    ToKugiri(0);
    --moved;
    if (marked(m_yomiCsr - 1)) {
      --moved;
      if (marked(m_yomiCsr - 2)) --moved;
    }
  }
  KgHenProc();
  return 0;
}

short CManager::ChgCompCls(short /*count*/, const DWORD* /*offsets*/) { return -1; }

// Copies the composition into s and returns false, with s untouched, when there is no engine or
// reading buffer.
bool CManager::CaptureComposition(CompositionSnapshot* s) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaString == nullptr) return false;
  s->editState = m_editState;
  // ApplyComposition writes these back by index, so both lists must keep the same order.
  const short counters[8] = {ce->CurBunsetuNum, ce->CurKanaLen,   ce->CurRomaLen,
                             ce->CurMentionLen, ce->PreBunsetuNum, ce->PreKanaLen,
                             ce->PreRomaLen,    ce->PreMentionLen};
  std::memcpy(s->counters, counters, sizeof counters);
  // The part pointers are kept as distances from their buffers, so they can be rebuilt on whatever
  // buffers the engine has at restore time.
  s->parts[0] = ce->pMentionString - ce->MentionString;
  s->parts[1] = ce->pWordInfo - ce->WordInfo;
  s->parts[2] = ce->pKanaStopTbl - ce->KanaStopTbl;
  s->parts[3] = ce->pMentionStopTbl - ce->MentionStopTbl;
  s->parts[4] = ce->pKanaString - ce->KanaString;
  s->parts[5] = ce->pKanaAttribute - ce->KanaAttribute;
  s->parts[6] = ce->pRomaString - ce->RomaString;
  s->parts[7] = ce->pRomaAdjust - ce->RomaAdjust;
  s->cursor = m_yomiCsr;
  std::memcpy(s->kana, ce->KanaString, sizeof s->kana);
  std::memcpy(s->preAttr, ce->PreKanaAttribute, sizeof s->preAttr);
  std::memcpy(s->attr, ce->KanaAttribute, sizeof s->attr);
  std::memcpy(s->roma, ce->RomaString, sizeof s->roma);
  std::memcpy(s->romaAdjust, ce->RomaAdjust, sizeof s->romaAdjust);
  std::memcpy(s->mention, ce->MentionString, sizeof s->mention);
  std::memcpy(s->kanaStop, ce->KanaStopTbl, sizeof s->kanaStop);
  std::memcpy(s->mentionStop, ce->MentionStopTbl, sizeof s->mentionStop);
  // Runs up to and including CE_MAX_BUNSETU, as these tables have one entry more than the highest
  // clause count.
  for (int i = 0; i <= CE_MAX_BUNSETU; ++i) {
    s->wordInfo[i] = ce->WordInfo[i];
    s->wideTbl[i] = ce->WideTbl[i];
  }
  return true;
}

void CManager::ApplyComposition(const CompositionSnapshot& s, bool reading) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaString == nullptr) return;
  m_editState = s.editState;
  short* counters[8] = {&ce->CurBunsetuNum, &ce->CurKanaLen,   &ce->CurRomaLen,
                        &ce->CurMentionLen, &ce->PreBunsetuNum, &ce->PreKanaLen,
                        &ce->PreRomaLen,    &ce->PreMentionLen};
  for (int i = 0; i < 8; ++i) *counters[i] = s.counters[i];
  ce->pMentionString = ce->MentionString + s.parts[0];
  ce->pWordInfo = ce->WordInfo + s.parts[1];
  ce->pKanaStopTbl = ce->KanaStopTbl + s.parts[2];
  ce->pMentionStopTbl = ce->MentionStopTbl + s.parts[3];
  ce->pKanaString = ce->KanaString + s.parts[4];
  ce->pKanaAttribute = ce->KanaAttribute + s.parts[5];
  ce->pRomaString = ce->RomaString + s.parts[6];
  ce->pRomaAdjust = ce->RomaAdjust + s.parts[7];
  std::memcpy(ce->KanaString, s.kana, sizeof s.kana);
  // Without reading, the cursor and both attribute arrays keep their present values, while the
  // kana, keys, notation and tables are replaced all the same.
  if (reading) {
    m_yomiCsr = s.cursor;
    std::memcpy(ce->PreKanaAttribute, s.preAttr, sizeof s.preAttr);
    std::memcpy(ce->KanaAttribute, s.attr, sizeof s.attr);
  }
  std::memcpy(ce->RomaString, s.roma, sizeof s.roma);
  std::memcpy(ce->RomaAdjust, s.romaAdjust, sizeof s.romaAdjust);
  std::memcpy(ce->MentionString, s.mention, sizeof s.mention);
  std::memcpy(ce->KanaStopTbl, s.kanaStop, sizeof s.kanaStop);
  std::memcpy(ce->MentionStopTbl, s.mentionStop, sizeof s.mentionStop);
  for (int i = 0; i <= CE_MAX_BUNSETU; ++i) {
    ce->WordInfo[i] = s.wordInfo[i];
    ce->WideTbl[i] = s.wideTbl[i];
  }
}

// Holds one snapshot at a time: while one is waiting, a further call returns 0 and does not
// overwrite it. The member is set only after a complete capture, so a failed one leaves it null.
int CManager::SaveRegWordComposition() {
  if (m_pRegSnapshot != nullptr) return 0;
  std::unique_ptr<CompositionSnapshot> s(new (std::nothrow) CompositionSnapshot);
  if (s == nullptr || !CaptureComposition(s.get())) return 0;
  m_pRegSnapshot = std::move(s);
  return 1;
}

void CManager::RestoreRegWordComposition() {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_pRegSnapshot == nullptr || ce == nullptr || ce->KanaString == nullptr) return;
  ApplyComposition(*m_pRegSnapshot, true);
  // Dropping the snapshot makes a second restore do nothing and lets the next save succeed.
  m_pRegSnapshot.reset();
}

void CManager::SetStoredComposition(QUIBCEPACKET* packet, unsigned short /*a*/) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  // Display stays suppressed until the state is whole again, so the host sees the finished
  // composition once, through SysDisp.
  m_dspSuppress = 1;
  RestoreRegWordComposition();
  // Set after the restore on purpose of order: it overrides the edit state that came back with the
  // snapshot.
  m_editState = kEditConverted;
  m_inputState = 2;
  ce->SetKohoExtendMode(0);
  m_dspSuppress = 0;
  SysDisp();
  MoveCurrentWord(ce->PreBunsetuNum);
  if (packet->wArg[1] != 1) return;
  // The candidates of the clause are offered again.
  m_dspSuppress = 1;
  NextHen(0, 0);
  m_kohoCurrent = m_kohoCount > 0 ? 1 : 0;
  m_dspSuppress = 0;
  if (m_kohoCount >= 2) {
    JikohoDsp();
  } else {
    // With fewer than two candidates there is no list to offer, so the conversion is cancelled and
    // started afresh.
    CnvCanclAllProc();
    CnvMainPreProc();
  }
}

// The result is 1 only when a form was written. The index must lie within both the session's count
// and the engine's, and the output buffer needs room for 100 units and the terminator.
void CManager::GetKohoSyuusikeiStr(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& result = packet->wArg[0];
  result = 0;
  auto* out = static_cast<WCHAR*>(packet->pArg[0]);
  const WORD index = packet->wArg[1];
  if (ce == nullptr || out == nullptr || m_editState != kEditCandidateList || index >= m_kohoCount ||
      ce->KohoTable == nullptr || index >= ce->KohoCount) {
    return;
  }
  const HTBL& row = ce->KohoTable[index];
  // While associated candidates are shown, the text comes from the associate data named by the row
  // and is copied as it stands, without going through GetSyuusikeiHyoki.
  if (m_assocShown && m_pAssociateDataMgr != nullptr) {
    CAssociateData data = {};
    if (!m_pAssociateDataMgr->GetData(static_cast<unsigned long>(row.AssocKohoNo), data) ||
        data.pWide2 == nullptr) {
      return;
    }
    int n = 0;
    while (n < kNotationMax && data.pWide2[n] != 0) ++n;
    std::memcpy(out, data.pWide2, n * sizeof(WCHAR));
    out[n] = 0;
    result = n > 0 ? 1 : 0;
    return;
  }
  const short pos = Hpcal(static_cast<short>(index));
  int units = row.WordHyoLen / 2;
  // Tested with the full length, before it is cut to 100 units, so a row that runs past the
  // candidate buffer is refused rather than shortened.
  if (pos < 0 || pos + 2 * units > ce->KohoBufMax) return;
  WCHAR notation[kNotationMax + 1];
  if (units > kNotationMax) units = kNotationMax;
  std::memcpy(notation, ce->KohoBuf + pos, units * sizeof(WCHAR));
  result = ce->GetSyuusikeiHyoki(out, notation, units, row.TangoAttr) ? 1 : 0;
}

void CManager::GetSyuusikeiStr(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& result = packet->wArg[0];
  result = 0;
  auto* out = static_cast<WCHAR*>(packet->pArg[0]);
  const auto* notation = static_cast<const WCHAR*>(packet->pArg[1]);
  const auto* length = static_cast<const DWORD*>(packet->pArg[2]);
  const auto* hinsi = static_cast<const DWORD*>(packet->pArg[3]);
  if (ce == nullptr || out == nullptr || notation == nullptr || length == nullptr ||
      hinsi == nullptr) {
    return;
  }
  const int number = CvtTesselHinCode2QuibHinCode(*hinsi);
  // Compared as unsigned before the cast, so a huge length from the host becomes 100 instead of a
  // negative number.
  const int n = *length > static_cast<DWORD>(kNotationMax) ? kNotationMax : static_cast<int>(*length);
  result = ce->GetSyuusikeiHyoki(out, notation, n, static_cast<unsigned char>(number)) ? 1 : 0;
}
