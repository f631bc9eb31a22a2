/*
 * Reads one clause record in place and derives from it the lengths, grammar codes and comparisons
 * needed to offer the clause again. setBunsetuData cuts the header's lengths to the record's
 * extent, and the other methods work on those cut fields; IsValidData alone goes back to the raw
 * header. GetHinsi fetches the part-of-speech table and adds the particle mark and conjugation
 * form, on which the cut lengths, dependency code and route are then based. The comparisons share
 * m_nLastStatus, which must be read before the next comparison overwrites it. The record is not
 * copied, so it has to outlive its use through the view.
 */
#include "ce/decision_bunsetu.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "common/htbl.h"
#include "common/minor_hinsi.h"
#include "platform/ucs_width.h"

namespace {

// Record layout: 7 header bytes, the reading, the notation (big-endian
// units), the part-of-speech number and the 16-bit total length.
constexpr int kHeader = 7;
// 7 header bytes + 1 part-of-speech byte + 2 length bytes. Three reading bytes and two notation
// units make 3 + 4 + 10 = 17.
constexpr int kOverhead = 10;
constexpr int kMaxReading = 60;
constexpr int kMaxNotation = 100;

// The voiced and semi-voiced marks are bytes of their own in half-width kana, so ｶﾞ is two bytes
// in a reading but one unit in the notation.
bool IsMark(unsigned char c) { return c == 0xDE || c == 0xDF; }

bool In(unsigned char c, std::initializer_list<unsigned char> set) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

// The switch is thread-local, so the result depends on the settings of the calling thread. Kana
// bytes lie outside a-z and pass unchanged.
unsigned char Fold(unsigned char c) {
  return CDecisionBunsetu::m_bCaseFold && c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32)
                                                               : c;
}

bool SameReading(const unsigned char* a, const unsigned char* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// The kana that a one-kana particle clause may have: ﾉ ﾆ ﾍ ﾄ ﾓ ﾊ ﾔ ｦ.
constexpr std::initializer_list<unsigned char> kOneKanaParticles = {0xC9, 0xC6, 0xCD, 0xC4,
                                                                    0xD3, 0xCA, 0xD4, 0xA6};

}  // namespace

bool IsDecisionPunct(unsigned char c) { return c == 0xA1 || c == 0xA4 || c == '.' || c == ','; }

CDecisionBunsetu::CDecisionBunsetu() = default;

CDecisionBunsetu::CDecisionBunsetu(int index, int source, const unsigned char* record, int length) {
  setBunsetuData(index, source, record, length);
}

CDecisionBunsetu::~CDecisionBunsetu() = default;

void CDecisionBunsetu::setBunsetuData(int index, int source, const unsigned char* record,
                                      int length) {
  m_nIndex = index;
  m_nSource = source;
  m_pRecord = record;
  // A zero first unit marks the cache as empty; the buffer itself is kept for the next record.
  if (m_pMention) m_pMention[0] = 0;
  m_nMentionLen = 0;
  // All lengths start at 0, so a null record or one shorter than its header behaves as an empty
  // clause.
  m_nLength = m_nKana = m_nMention = m_nEnding = m_nStem = m_nStemMention = m_nKind = 0;
  m_nHinsiNo = 0;
  if (record == nullptr) return;
  // A negative length relies on the header, so at least its first two bytes must be readable.
  if (length < 0) length = record[0] + 2 * record[1] + kOverhead;
  m_nLength = length;
  if (length < kHeader) return;
  // The reading is cut first and the notation gets what remains. With 12 bytes, a header of 3
  // reading bytes and 2 units keeps the 3 bytes but only (12 - 7 - 3) / 2 = 1 unit.
  m_nKana = std::min<int>(record[0], length - kHeader);
  m_nMention = std::min<int>(record[1], (length - kHeader - m_nKana) / 2);
  m_nStem = std::min<int>(record[3], m_nKana);
  // The ending is limited to what follows the stem, so stem plus ending never exceeds the reading.
  m_nEnding = std::min<int>(record[2], m_nKana - m_nStem);
  m_nStemMention = std::min<int>(record[4], m_nMention);
  m_nKind = record[5];
  const int hinsi = kHeader + m_nKana + 2 * m_nMention;
  // If either length was cut, this offset no longer points at the part-of-speech byte, and the
  // number stays 0.
  if (m_nKana == record[0] && m_nMention == record[1] && hinsi < length) {
    m_nHinsiNo = record[hinsi];
  }
}

// The caller keeps i within 0 to m_nMention - 1; there is no check here.
WCHAR CDecisionBunsetu::Unit(int i) const {
  const unsigned char* p = m_pRecord + kHeader + m_nKana + 2 * i;
  return static_cast<WCHAR>(p[0] << 8 | p[1]);
}

const unsigned char* CDecisionBunsetu::GetKanaString() const {
  return m_pRecord ? m_pRecord + kHeader : nullptr;
}

void CDecisionBunsetu::GetKanaString(unsigned char* out) const {
  // Copies m_nKana bytes without a terminator; the buffer must be large enough.
  if (out != nullptr && m_nKana > 0) std::memcpy(out, m_pRecord + kHeader, m_nKana);
}

const WCHAR* CDecisionBunsetu::GetMentionString() {
  if (!m_pMention) m_pMention.reset(new WCHAR[kCacheUnits + 1]());
  if (m_pMention[0] == 0) {
    // A longer notation is cut to the cache size. The returned pointer serves until the view is
    // re-targeted or destroyed.
    const int n = std::min(m_nMention, kCacheUnits);
    for (int i = 0; i < n; ++i) m_pMention[i] = Unit(i);
    m_pMention[n] = 0;
  }
  return m_pMention.get();
}

void CDecisionBunsetu::GetMentionString(WCHAR* out) const {
  if (out == nullptr) return;
  for (int i = 0; i < m_nMention; ++i) out[i] = Unit(i);
}

DWORD CDecisionBunsetu::GetHyokiNo() const {
  const DWORD base = m_nSource == kSourceLearning ? 0xC0402000u : 0x80402000u;
  // Only 11 bits of the index are kept, so 2048 gives the same number as 0. Index 5 of the
  // ordinary history gives 0x80402005.
  return base | (static_cast<DWORD>(m_nIndex) & 0x7FF);
}

int CDecisionBunsetu::TrimmedLength(int length) const {
  const unsigned char* r = m_pRecord + kHeader;
  while (length > 0 && IsDecisionPunct(r[length - 1])) --length;
  return length;
}

bool CDecisionBunsetu::IsConjugating(const unsigned char* t) {
  return t[15] != 0 || (t[16] != 0 && t[16] != 4) || (t[14] & 0x02);
}

// The first `length` reading bytes are a one-kana particle (or ｶﾞ, ﾃﾞ) and
// the notation writes it in kana.
bool CDecisionBunsetu::IsKanaParticle(int length) const {
  if (m_nMention < 1) return false;
  const unsigned char* r = m_pRecord + kHeader;
  // A voiced kana is expected as its base byte with 0xDE above it, so for ｶﾞ the value must be
  // 0xDEB6.
  const DWORD written = UCSToAscii(Unit(0), 0) & 0xFFFF;
  if (length == 1) return In(r[0], kOneKanaParticles) && written == r[0];
  if (length == 2) {
    return r[1] == 0xDE && (r[0] == 0xB6 || r[0] == 0xC3) && written == (0xDE00u | r[0]);
  }
  return false;
}

// Two candidates are formed, the length allowed by the limit and the length without trailing
// punctuation, and the larger wins. With 3 attached bytes ending in a comma, limit 1 gives max(1,
// 2) = 2 and limit 3 gives 3. A negative limit cannot make the result negative, because the second
// candidate is at least 0.
int CDecisionBunsetu::GetLastFuzoLen(int limit) {
  int attached = m_nKana - m_nStem;
  const int kept = std::min(limit, attached);
  const unsigned char* r = m_pRecord ? m_pRecord + kHeader : nullptr;
  while (attached > 0 && IsDecisionPunct(r[m_nStem + attached - 1])) --attached;
  if (attached > 0) {
    unsigned char t[20];
    GetHinsi(t);
    // A plain conjugating word has no other word class in bytes 13 and 14; bit 1 of byte 14 is
    // itself a conjugation bit and is masked out.
    const bool plainConjugating = IsConjugating(t) && t[13] == 0 && (t[14] & ~0x02) == 0;
    if (!plainConjugating && kept <= 0) attached = 0;
  }
  return std::max(kept, attached);
}

int CDecisionBunsetu::GetKanaLen(int cut, int limit) {
  // Limits count from the clause's start while GetLastFuzoLen counts from the stem's end: with
  // stem 4, limit 6 becomes 2.
  return cut ? m_nStem + GetLastFuzoLen(limit - m_nStem) : m_nKana;
}

int CDecisionBunsetu::GetKatuGobiLen(int cut, int limit) {
  // An ending is part of the attached bytes, so it disappears when they all do.
  if (cut && m_nEnding != 0 && GetLastFuzoLen(limit - m_nStem) == 0) return 0;
  return m_nEnding;
}

int CDecisionBunsetu::GetMentionLen(int cut, int limit) {
  if (!cut) return m_nMentionLen = m_nMention;
  const int kept = GetLastFuzoLen(limit - m_nStem);
  const int attached = m_nKana - m_nStem;
  // This test comes before the full-length one, so a clause without attached bytes also answers
  // its stem notation.
  if (kept == 0) return m_nMentionLen = m_nStemMention;
  // A nonzero result that is shorter than the attached part has lost only punctuation, so one
  // missing byte is one missing unit.
  if (kept + 1 == attached) return m_nMentionLen = m_nMention - 1;
  if (kept >= attached) return m_nMentionLen = m_nMention;
  // One notation unit for each attached byte that is not a sound mark.
  int length = m_nStemMention;
  // Reached when two or more punctuation bytes were dropped. Kept bytes ｶﾞﾅ (3 bytes) add 2 units
  // to the stem notation.
  for (int i = 0; i < kept; ++i) {
    if (!IsMark(m_pRecord[kHeader + m_nStem + i])) ++length;
  }
  return m_nMentionLen = length;
}

// Works on the caller's 20-byte copy, so the marks added below do not reach the source table.
// Without a record the table is all zero.
void CDecisionBunsetu::GetHinsi(unsigned char* t) const {
  std::memset(t, 0, 20);
  if (m_pRecord == nullptr) return;
  CMinorHinsi hinsi;
  hinsi.SetHinsiNo(m_nHinsiNo);
  std::memcpy(t, hinsi.GetHinsitbl(), 20);

  // The particle mark: a particle clause, or a one-kana word written in kana.
  if (m_nKind == 3) {
    t[4] |= 0x80;
  } else if (m_nKind == 4 || (t[13] & 0xC0) || (t[13] | t[14] | t[15] | t[16]) == 0) {
    const int length = TrimmedLength(m_nKana);
    // The trimmed length must lie within the stem, so a clause with attached words does not get
    // the mark this way.
    if (length <= 2 && length <= m_nStem && IsKanaParticle(length)) t[4] |= 0x80;
  }
  // Words without a conjugation class keep byte 19 as the table gave it.
  if (t[15] == 0 && (t[16] == 0 || t[16] == 4) && !(t[14] & 0x03)) return;
  ConjugationForm(t);
}

// Byte 19, the conjugation form the clause's ending shows (0x80 irrealis,
// 0x40 continuative, 0x20 terminal, 0x10 attributive, 0x08 hypothetical,
// 0x04 imperative, 0x02 euphonic change, 0x01 stem alone), decided by the
// last kana h of the ending.
void CDecisionBunsetu::ConjugationForm(unsigned char* t) const {
  const unsigned char* r = m_pRecord + kHeader;
  const bool empty = m_nEnding == 0;
  unsigned char h = 0;
  if (!empty) {
    int last = m_nStem + m_nEnding - 1;
    // Stepping back over a sound mark lets voiced and plain kana share one test: the ending ﾀﾞ is
    // judged by ﾀ. With no ending h stays 0, which no test below accepts.
    if (IsMark(r[last]) && last > 0) --last;
    h = r[last];
  }
  auto set = [&](int value) { t[19] = static_cast<unsigned char>(value); };
  if (t[15] & 0x80) {  // five-row verbs
    // The kana's vowel decides: a and o give irrealis, i continuative, u terminal and attributive
    // together (0x30), e hypothetical and imperative together (0x0C). The ｸ of 書く gives 0x30; ﾝ
    // and ｯ are euphonic changes.
    if (In(h, {0xB1, 0xB6, 0xBB, 0xC0, 0xC5, 0xCA, 0xCF, 0xD7, 0xDC, 0xB5, 0xBA, 0xBF, 0xC4, 0xC9,
               0xCE, 0xD3, 0xDB})) {
      set(0x80);
    } else if (In(h, {0xB7, 0xBC, 0xC1, 0xC6, 0xCB, 0xD0, 0xD8})) {
      set(0x40);
    } else if (h == 0xB2) {
      // ｲ is the continuative, or the euphonic change of the verbs whose
      // table says so (書いて).
      set((t[17] & 0x80) || (t[18] & 0x20) ? 0x42 : 0x40);
    } else if (In(h, {0xDD, 0xAF})) {
      set(0x42);
    } else if (In(h, {0xB3, 0xB8, 0xBD, 0xC2, 0xC7, 0xCC, 0xD1, 0xD9})) {
      set(0x30);
    } else if (In(h, {0xB4, 0xB9, 0xBE, 0xC3, 0xC8, 0xCD, 0xD2, 0xDA})) {
      set(0x0C);
    }
  } else if (t[15] & 0x40) {
    // With no ending the irrealis and continuative look the same, so both bits are set: 0x80 +
    // 0x40 = 0xC0.
    if (empty) {
      set(0xC0);
    } else if (h == 0xD9) {
      set(0x30);
    } else if (h == 0xDA) {
      set(0x08);
    } else if (h == 0xDB || h == 0xD6) {
      set(0x04);
    }
  } else if (t[15] & 0x04) {
    // These verbs change in the stem itself: with no ending, a first kana ｺ means irrealis and ｷ
    // continuative.
    if (empty && m_nKana > 0 && r[0] == 0xBA) {
      set(0x80);
    } else if (empty && m_nKana > 0 && r[0] == 0xB7) {
      set(0x40);
    } else if (h == 0xD9) {
      set(0x30);
    } else if (h == 0xDA) {
      set(0x08);
    } else if (h == 0xB2) {
      set(0x04);
    }
  } else if (t[15] & 0x38) {
    // Without an ending such a word stands as a noun. Bits 0x30 leave byte 15 and bit 0x40 enters
    // byte 13, so later tests on this table take the noun branch instead of the verb branch.
    if (empty && !(t[15] & 0x08)) {
      t[15] &= ~0x30;
      t[13] |= 0x40;
      set(0);
    } else if (empty) {
      // Here the whole verb is a one-byte stem, so the form is read from the stem: ｾ or ｻ
      // irrealis, ｼ continuative.
      if (m_nStem == 1 && (r[0] == 0xBE || r[0] == 0xBB)) {
        set(0x80);
      } else if (m_nStem == 1 && r[0] == 0xBC) {
        set(0x40);
      }
    } else {
      if (h == 0xD9) {
        set(0x30);
      } else if (h == 0xDA) {
        set(0x08);
      } else if (h == 0xDB || h == 0xD6) {
        set(0x04);
      } else if (h == 0xBE || h == 0xBB) {
        set(0x80);
      } else if (h == 0xBC) {
        set(0x40);
      }
      // A nonzero byte 13 makes GetLastFuzoLen treat the clause as not plainly conjugating, so its
      // attached bytes can be dropped at a limit of 0.
      if ((t[15] & 0x20) && t[13] == 0) t[13] = 0x40;
    }
  } else if ((t[15] & 0x03) || (t[16] & 0x03)) {
    // ｸ is continuative, ｯ and ｳ its euphonic changes, ｲ and ｼ terminal and attributive.
    if (h == 0xDB) {
      set(0x80);
    } else if (h == 0xB8) {
      set(0x40);
    } else if (h == 0xAF || h == 0xB3) {
      set(0x42);
    } else if (h == 0xB2 || h == 0xBC) {
      set(0x30);
    } else if (h == 0xDA) {
      set(0x08);
    }
  } else if (t[14] & 0x03) {
    // No ending means the stem alone. ﾀﾞ and ﾃﾞ arrive here as ﾀ and ﾃ, because the mark was
    // stepped over.
    if (empty) {
      set(0x01);
    } else if (h == 0xDB) {
      set(0x80);
    } else if (h == 0xAF) {
      set(0x42);
    } else if (h == 0xC3 || h == 0xC6) {
      set(0x40);
    } else if (h == 0xC0) {
      set(0x20);
    } else if (h == 0xC5) {
      set(0x10);
    } else if (h == 0xD7) {
      set(0x08);
    } else if (h == 0xD9) {
      set(0x30);
    }
  }
}

// Code bits of the attached words behind the ending: `count` bytes after
// `ending` ending bytes.
int CDecisionBunsetu::ClassifyFuzo(const unsigned char* t, int ending, int count) const {
  // With nothing attached, the conjugation form itself serves as the code, so GetKakariByJidura
  // reads byte 19 and the codes below with the same bit tests.
  if (IsConjugating(t) && count == 0) return t[19];
  if (count <= 0) return 0;
  const unsigned char* a = m_pRecord + kHeader + m_nStem + ending;
  if (t[13] != 0) {
    static const std::initializer_list<unsigned char> kSequences[] = {
        {0xCD}, {0xB6, 0xDE}, {0xB6, 0xD7}, {0xC3, 0xDE}, {0xD6, 0xD8}, {0xCF, 0xC3, 0xDE}};
    // The attached part must equal a sequence completely: ﾍ, ｶﾞ, ｶﾗ, ﾃﾞ, ﾖﾘ or ﾏﾃﾞ. Longer strings
    // that merely end in one go on to the last-byte test.
    for (const auto& s : kSequences) {
      if (static_cast<int>(s.size()) == count && std::equal(s.begin(), s.end(), a)) return 0x81;
    }
  }
  const int at = kHeader + m_nStem + ending + count - 1;  // d in the record
  const unsigned char d = m_pRecord[at];
  // With one attached byte, p comes from the ending or stem before it. The bound keeps header
  // bytes from being taken for kana.
  const unsigned char p = at - 1 >= kHeader ? m_pRecord[at - 1] : 0;
  const unsigned char pp = at - 2 >= kHeader ? m_pRecord[at - 2] : 0;
  switch (d) {
    case 0xA6:
    case 0xC6:
      return 0x21;
    case 0xC3:
      return 0x11;
    case 0xC4:
      // ﾄ counts only behind another attached byte, and ｺﾄ is excluded.
      return count > 1 && p != 0xBA ? 0x05 : 0;
    case 0xCA:
      return 0x09;
    case 0xC9:
      // ﾓﾉ and ﾀﾞﾉ are told apart from a plain ﾉ, which gives 0x41.
      return (count > 1 && p == 0xD3) || (count > 2 && pp == 0xC0 && p == 0xDE) ? 0x01 : 0x41;
    case 0xDE:
      // The kana under the voiced mark decides: ﾀﾞ gives 0x10, ｽﾞ and ﾃﾞ 0x40, ﾊﾞ 0x01, the others
      // 0.
      if (p == 0xC0) return 0x10;
      if (p == 0xBD || p == 0xC3) return 0x40;
      return p == 0xCA ? 0x01 : 0;
    case 0xB2:
    case 0xBD:
    case 0xC0:
    case 0xC7:
    case 0xD9:
    case 0xDD:
      return 0x30;
    case 0xB3:
      return 0x20;
    case 0xB8:
    case 0xBE:
    case 0xD8:
    case 0xDA:
      return 0x40;
    case 0xC5:
      return 0x10;
    case 0xD6:
    case 0xDB:
      return 0x04;
    case 0xD7:
      return count > 1 ? 0x08 : 0x04;
    default:
      return 0;
  }
}

int CDecisionBunsetu::GetKakariByJidura(int cut, int limit) {
  const int attached = cut ? GetLastFuzoLen(limit - m_nStem) : m_nKana - m_nStem;
  const int ending = GetKatuGobiLen(cut, limit);
  // Counts the attached bytes behind the ending, less one closing punctuation mark: 4 attached
  // bytes with a 1-byte ending and a final comma leave 2.
  int count = attached - ending;
  const int end = m_nStem + attached;
  if (count > 0 && end > 0 && end <= m_nKana && IsDecisionPunct(m_pRecord[kHeader + end - 1])) {
    --count;
  }
  unsigned char t[20];
  GetHinsi(t);
  const bool conjugating = IsConjugating(t);

  // With nothing behind the ending, the word class decides. A word can have several class bits, so
  // the order of the tests is the priority.
  if (count == 0 && (t[13] != 0 || (t[14] & 0xFD))) {
    if (t[14] & 0x40) return 8;
    if (t[14] & 0x30) return 1;
    if (t[14] & 0x08) return 0x20;
    if (t[13] & 0x03) return 5;
    if (t[13] & 0xC0) return (t[0] & 0x08) ? 20 : 4;
    if (t[13] & 0x20) return 0x10;
    if (t[14] & 0x80) return 2;
    if (t[13] & 0x0C) return (t[13] & 0x04) && !(t[13] & 0x08) ? 22 : 6;
    if (t[14] & 0x01) {
      switch (ClassifyFuzo(t, ending, 0)) {
        case 0x01:
          return 1;
        case 0x10:
          return 8;
        case 0x40:
          return 2;
        default:
          return 0;
      }
    }
    return 0;
  }

  const int o = ClassifyFuzo(t, ending, count);
  // Combined patterns go before the broader 0x30 test. A noun with ｦ gives 0x21 and so 2, a noun
  // with ﾉ gives 0x41 and so 8, and a noun with ﾊ alone gives 0x09 and so 7.
  if (o & 0x01) {
    if ((o & 0x81) == 0x81) return 3;
    if ((o & 0x41) == 0x41) return 8;
    if (o & 0x30) return 2;
    if ((o & 0x09) == 0x09 && (t[13] & 0xC0) && count == 1) return 7;
    if ((o & 0x05) == 0x05) return conjugating ? 9 : 0;
    return 0;
  }
  // Without bit 0, the terminal and attributive code 0x30 also passes this test and gives 8.
  if (o & 0x10) return 8;
  if ((t[14] & 0x80) && (o & 0x40) && count == 1) return 2;
  if (count != 0) return 0;
  return (o & 0x40) ? 2 : 0;
}

int CDecisionBunsetu::GetRoute() {
  unsigned char t[20];
  GetHinsi(t);
  // Tested first, so it outranks the class bits. A verbal noun without an ending has had its verb
  // bits moved by GetHinsi and can go on to 0x80.
  if (IsConjugating(t)) return 0x20;
  if (t[13] & (0x80 | 0x40 | 0x20 | 0x08 | 0x04)) return 0x80;
  if ((t[14] & 0x01) && GetKakariByJidura(0, kNoLimit) == 2) return 0x80;
  return (t[14] & 0x80) ? 0x80 : 0x40;
}

int CDecisionBunsetu::IsJosi(const unsigned char* t) const {
  // The table must come from GetHinsi, which sets the particle mark tested here.
  if (t == nullptr || !(t[4] & 0x80)) return 0;
  if (m_nKind == 4) return 1;
  // Without the noun bits, the word counts only if its class bytes 12 to 16 are all empty.
  if (!(t[13] & 0xC0)) return (t[12] | t[13] | t[14] | t[15] | t[16]) == 0 ? 1 : 0;
  if (m_nStem >= 3) return 0;
  return IsKanaParticle(m_nStem) ? 1 : 0;
}

int CDecisionBunsetu::IsValidData() const {
  // Ten bytes cover the header and the closing length, so the reads below stay inside the record.
  if (m_pRecord == nullptr || m_nLength < kHeader + 3) return 0;
  const unsigned char* r = m_pRecord;
  const int kana = r[0];
  const int mention = r[1];
  const int ending = r[2];
  const int stem = r[3];
  const int stemMention = r[4];
  const int kind = r[5];
  const int total = kana + 2 * mention + kOverhead;
  // The record must be exactly its fields, and say so at its end.
  if (total != m_nLength || (r[total - 2] << 8 | r[total - 1]) != total) return 0;
  if (kind < 1 || kind > 5) return 0;
  if (kana > 0) {
    // A stem longer than the reading makes kana - stem negative, and this test refuses it too.
    if (kana > kMaxReading || stem < 1 || ending > kana - stem) return 0;
  } else if ((kind != 4 && kind != 5) || stem != 0 || ending != 0) {
    return 0;
  }
  if (mention < 1 || mention > kMaxNotation) return 0;
  if (kind == 4) return mention == stemMention ? 1 : 0;
  if (stemMention > mention) return 0;
  if (stem == kana && stemMention == mention) return 1;
  // Attached words need both a reading and a notation, and sound marks can only make the notation
  // shorter, so its units may not outnumber the reading bytes.
  return stem < kana && stemMention < mention && mention - stemMention <= kana - stem ? 1 : 0;
}

int CDecisionBunsetu::GetWordInfo(HTBL2* entry, int cut, int limit) {
  if (entry == nullptr) return 0;
  entry->clear();
  // Stored in bytes, two per unit; the 100-unit limit of IsValidData gives at most 200, which fits
  // a BYTE.
  entry->WordHyoLen = static_cast<BYTE>(2 * m_nStemMention);
  entry->FuzoYomiLen = static_cast<BYTE>(cut ? GetLastFuzoLen(limit - m_nStem) : m_nKana - m_nStem);
  entry->TangoNo = GetHyokiNo();
  GetHinsi(entry->HinsiInfo);
  entry->EnchoLen = static_cast<BYTE>(GetKatuGobiLen(cut, limit));
  entry->Kakari = static_cast<BYTE>(GetKakariByJidura(cut, limit));
  entry->Route = static_cast<BYTE>(GetRoute());
  return entry->Route;
}

int CDecisionBunsetu::CmpWithYomi(const unsigned char* reading, int length, int flags) {
  // Set before the checks, so a failed comparison leaves -1. A match with longer input also leaves
  // -1, so the return value has to be read with the status.
  m_nLastStatus = -1;
  if (length < 0 || (reading == nullptr && length > 0) || m_pRecord == nullptr) return 0;
  const unsigned char* own = m_pRecord + kHeader;
  const int compared = (flags & kCmpWhole) ? m_nKana : m_nStem;
  if (compared > length) {
    if (flags & kCmpNoPrefix) return 0;
    if (!SameReading(own, reading, length)) return 0;
    // Input ｶ does not match a clause that goes on as ｶﾞ unless m_bDakutenYure is on.
    if (!m_bDakutenYure && IsMark(own[length])) return 0;
    m_nLastStatus = 1;
    return 1;
  }
  if (compared == length) {
    if (!SameReading(own, reading, length)) return 0;
    m_nLastStatus = 0;
    return 1;
  }
  // Input beyond the compared part is accepted only with kCmpWhole or kCmpExtend, and then it may
  // not continue with a sound mark.
  if (!(flags & (kCmpWhole | kCmpExtend))) return 0;
  if (IsMark(reading[compared]) || !SameReading(own, reading, compared)) return 0;
  m_nLastStatus = -1;
  return 1;
}

int CDecisionBunsetu::CmpWithYomi(const unsigned char* reading, int length,
                                  const std::vector<unsigned char*>* continuations, int flags) {
  if (!CmpWithYomi(reading, length, flags)) return 0;
  if (continuations == nullptr || continuations->empty()) return 1;
  if (m_nLastStatus == -1) return 1;
  // The pending romaji will add to an input that already equals the clause part, so the status
  // becomes input longer.
  if (m_nLastStatus == 0) {
    m_nLastStatus = -1;
    return 1;
  }
  // The clause goes on beyond the input: one of the readings that the
  // pending romaji may become must continue it.
  const unsigned char* own = m_pRecord + kHeader;
  const int compared = (flags & kCmpWhole) ? m_nKana : m_nStem;
  for (const unsigned char* next : *continuations) {
    if (next == nullptr) continue;
    const int n = static_cast<int>(std::strlen(reinterpret_cast<const char*>(next)));
    // The continuation must fit in what remains. With input 2 and clause part 4, a matching 1-byte
    // continuation gives status 1 and a 2-byte one gives 0.
    if (length + n > compared || !SameReading(own + length, next, n)) continue;
    if (length + n == compared) {
      m_nLastStatus = 0;
      return 1;
    }
    if (!m_bDakutenYure && IsMark(own[length + n])) {
      m_nLastStatus = -1;
      return 0;
    }
    m_nLastStatus = 1;
    return 1;
  }
  m_nLastStatus = -1;
  return 0;
}

template <typename Same>
int CDecisionBunsetu::CompareNotation(int count, int flags, Same same) {
  m_nLastStatus = -1;
  if (count < 0 || m_pRecord == nullptr) return 0;
  const int compared = (flags & kCmpWhole) ? m_nMention : m_nStemMention;
  // Notation input may not go beyond the clause, whatever the flags. This also keeps Unit(i)
  // within the notation.
  if (compared < count) return 0;
  if (compared > count && (flags & kCmpNoPrefix)) return 0;
  for (int i = 0; i < count; ++i) {
    if (!same(i, Unit(i))) return 0;
  }
  m_nLastStatus = compared == count ? 0 : 1;
  return 1;
}

int CDecisionBunsetu::CmpWithRomaji(const unsigned char* romaji, int length, int flags) {
  if (romaji == nullptr && length > 0) return m_nLastStatus = -1, 0;
  return CompareNotation(length, flags, [romaji](int i, WCHAR unit) {
    const unsigned char b = romaji[i];
    if (b >= 0xA6 && b <= 0xE4) return false;
    // Full-width ASCII and the ideographic space stand for their ASCII forms.
    if (unit >= 0xFF01 && unit <= 0xFF5E) unit = static_cast<WCHAR>(unit - 0xFEE0);
    // The ideographic space lies outside the range shifted above, where U+FF21 - 0xFEE0 gives
    // 0x41, so it needs its own case.
    if (unit == 0x3000) unit = u' ';
    if (unit >= 0x80) return false;
    auto upper = [](unsigned c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    return m_bCaseFold ? upper(b) == upper(unit) : b == unit;
  });
}

int CDecisionBunsetu::CmpWithHyoki(const WCHAR* notation, int count, int flags) {
  if (notation == nullptr && count > 0) return m_nLastStatus = -1, 0;
  return CompareNotation(count, flags,
                         [notation](int i, WCHAR unit) { return notation[i] == unit; });
}

int CDecisionBunsetu::CmpWithYomiHyoki(const unsigned char* reading, int length,
                                       const WCHAR* notation, int count, int flags) {
  // The notation is held against the stem even when kCmpWhole asks for the whole reading. On
  // success the status left behind is that of the reading.
  if (!CmpWithHyoki(notation, count, (flags | 0x01) & ~kCmpWhole)) return 0;
  return CmpWithYomi(reading, length, flags);
}
