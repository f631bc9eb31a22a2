// CAnalysis: the co-occurrence relation matchers. For one pair of table
// rows, each matcher searches the co-occurrence data of one word for an
// entry that fits the other word (its key in a key list, its semantic
// codes in a class list, a parallel code in both semantic-code blocks, or
// the word itself among the learned pairs); when the relation check of
// that kind accepts the entry's condition bytes, the pair is recorded
// through CatGetResult, whose answer the matcher returns. 2: nothing fits.
//
// Positions are offsets into the data area m_pCatBufL, as CatGetLoc gives
// them; the lists they name were walked and bounded when the table was
// built, so a matcher reads them as they stand.
#include <cstring>

#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_data.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/cat_tables.h"
#include "common/hinsi_view.h"

using namespace catchk;

namespace {

// Packs three condition bytes into the upper 24 bits and leaves the low byte zero, so bytes 0x12
// 0x34 0x56 give 0x12345600. A test for 0x100 therefore reads the lowest bit of the third byte.
DWORD CondWord(const BYTE* c) {
  return static_cast<DWORD>(c[0]) << 24 | static_cast<DWORD>(c[1]) << 16 |
         static_cast<DWORD>(c[2]) << 8;
}

// A class entry fits the other word's (class, value) pair.
bool ClassFits(const BYTE* entry, BYTE cls, BYTE val) {
  // Class 0xFF in an entry is a wildcard that fits every pair, whatever its value.
  if (entry[0] == 0xFF) return true;
  // Bit 0x08 of the word's class may be missing in the entry, but not the reverse: an entry with
  // 0x10 fits classes 0x10 and 0x18, while an entry with 0x18 fits 0x18 alone.
  if (entry[0] != cls && entry[0] != static_cast<BYTE>(cls & ~0x08)) return false;
  return entry[1] == 0xFF || entry[1] == val;
}

// The other word's block holds a pair that mirrors (cls, val): the same
// value under the class paired with it.
bool Mirrored(const BYTE* imi, BYTE cls, BYTE val) {
  const int n = imi[0];
  for (int p = 0; p < n; ++p) {
    const BYTE c = imi[1 + 2 * p], v = imi[2 + 2 * p];
    if (v != val) continue;
    // Class 0xA3 is mirrored by 0x93, which lies 16 below it.
    if (cls >= 0xA0 && cls <= 0xA7 && c >= 0x90 && c <= 0x97 && cls == c + 16) return true;
    // Class 0x12 is mirrored by 0x9A, since 154 - 136 = 18.
    if (cls >= 0x10 && cls <= 0x17 && c >= 0x98 && c <= 0x9F && cls == c - 136) return true;
  }
  return false;
}

}  // namespace

// Offset 0 means an absent block, which agrees with the table builder never starting a block
// there. The matchers turn the null answer into kCatNoMatch.
const BYTE* CAnalysis::CatMatAt(short pos) const {
  return m_pCatBufL != nullptr && pos > 0 && pos < kCatBufLSize ? m_pCatBufL + pos : nullptr;
}

// Counts below 128 take one byte. Otherwise the first byte holds the low seven bits and the second
// the multiples of 128: 0x85 0x02 is 2 * 128 + 5 = 261. The largest value, 255 * 128 + 127 =
// 32767, still fits a short.
short CAnalysis::CatMatGetKyokiKosu(const unsigned char* data, short* pos) {
  const BYTE b = data[(*pos)++];
  if (b < 128) return b;
  const BYTE c = data[(*pos)++];
  return static_cast<short>(c * 128 + (b & 0x7F));
}

// Moves the caller's pointer past the one or two count bytes, so that it stands on the first entry
// of the list.
short CAnalysis::CatMatGetKyokiKosu(const unsigned char** p) {
  short pos = 0;
  const short n = CatMatGetKyokiKosu(*p, &pos);
  *p += pos;
  return n;
}

// ---- Key lists ------------------------------------------------------------------------

short CAnalysis::CatMatKeyList(short key, short list, short kind) {
  const BYTE* k = CatMatAt(key);
  const BYTE* l = CatMatAt(list);
  if (k == nullptr || l == nullptr) return kCatNoMatch;
  const int n = CatMatGetKyokiKosu(&l);
  // The sizes include the two key bytes, which leaves three condition bytes for kCatKindYogen, one
  // for kCatKindMeisi and six for the other kinds. A wrong size would put every entry after the
  // first out of step.
  const int size = kind == kCatKindYogen ? 5 : kind == kCatKindMeisi ? 3 : 8;
  for (int e = 0; e < n; ++e) {
    const BYTE* entry = l + e * size;
    if (entry[0] != k[0] || entry[1] != k[1]) continue;
    // This is set as soon as the key fits, before the condition check, so an entry that is refused
    // afterwards has already changed it.
    if (m_nCatPass == 8)
      m_dwCatExactHit = kind == kCatKindSp || kind == kCatKindSy ? 0 : 1;
    short r = 0;
    short code = 0;
    switch (kind) {
      case kCatKindSt:
        r = CatChkSt(entry + 2);
        code = static_cast<short>(r | 0x10);
        break;
      case kCatKindSp:
        r = CatChkSp(entry + 2);
        code = static_cast<short>(r | 0x10);
        break;
      case kCatKindSy:
        r = CatChkSy(entry + 2);
        code = static_cast<short>(r | 0x10);
        break;
      case kCatKindYogen:
        r = CatChkYogen(CondWord(entry + 2));
        code = r;
        break;
      default:
        r = CatChkMeisi(entry + 2);
        code = r;
        break;
    }
    // The test is on r and not on code, because code carries 0x10 even when the check refused. A
    // refused entry does not end the search, as the same key may stand again further on with other
    // conditions.
    if (r == 0) continue;
    // The first entry that the check accepts decides.
    m_nCatMatKind = kind;
    return CatGetResult(code);
  }
  return kCatNoMatch;
}

short CAnalysis::CatMatSt(short key, short list) { return CatMatKeyList(key, list, kCatKindSt); }
short CAnalysis::CatMatSp(short key, short list) { return CatMatKeyList(key, list, kCatKindSp); }
short CAnalysis::CatMatSy(short key, short list) { return CatMatKeyList(key, list, kCatKindSy); }
short CAnalysis::CatMatYogen(short key, short list) {
  return CatMatKeyList(key, list, kCatKindYogen);
}
short CAnalysis::CatMatMeisi(short key, short list) {
  return CatMatKeyList(key, list, kCatKindMeisi);
}

// ---- Class lists ----------------------------------------------------------------------

short CAnalysis::CatMatClassList(short list, short imi, bool noun) {
  const BYTE* l = CatMatAt(list);
  const BYTE* block = CatMatAt(imi);
  if (l == nullptr || block == nullptr) return kCatNoMatch;
  const int n = CatMatGetKyokiKosu(&l);
  const int pairs = block[0];
  // Both sizes start with class and value. A noun entry then has two three-byte conditions, one
  // for each side, and the other kind has a single one.
  const int size = noun ? 8 : 5;
  // The word's pairs form the outer loop, so an earlier pair wins over a later one even if the
  // later pair fits an entry nearer the front of the list.
  for (int p = 0; p < pairs; ++p) {
    const BYTE cls = block[1 + 2 * p], val = block[2 + 2 * p];
    for (int e = 0; e < n; ++e) {
      const BYTE* entry = l + e * size;
      if (!ClassFits(entry, cls, val)) continue;
      // With side 2 a noun entry is judged by its second condition, at bytes 5 to 7.
      const DWORD cond = CondWord(noun && m_nCatMatSide == 2 ? entry + 5 : entry + 2);
      if ((cond & 0x100) && CatChkDefaultHyokiZok() != 1) continue;
      if (entry[0] == 0xFF && m_nCatMatSide == 2 && CatChkJosiLimitZok() != 1) continue;
      if (m_nCatPass == 8) m_dwCatExactHit = Mirrored(block, cls, val) ? 1 : 0;
      // The pair under test stays in the member while the check runs. Paths that leave after this
      // point clear it, so no stale pair remains for a later matcher.
      m_abyCatZokPair[0] = cls;
      m_abyCatZokPair[1] = val;
      const short r = noun ? CatChkMeisiZok(cond) : CatChkYogen(cond);
      if (r == 0) continue;
      // This has to come before the pair is cleared, since it reads the same member. It adds
      // either 0 or 0xC0 to the result code.
      const short z = CatMatChkZentaiZok(m_abyCatZokPair);
      m_abyCatZokPair[0] = m_abyCatZokPair[1] = 0;
      m_nCatMatKind = noun ? kCatKindMeisiZok : kCatKindYogenZok;
      const short a = CatGetResult(static_cast<short>(r | z | 0x20));
      // Outside pass 8 the first accepted entry decides, even when CatGetResult answers
      // kCatNoMatch. In pass 8 that answer lets the search go on to the next entry.
      if (m_nCatPass != 8 || a != kCatNoMatch) return a;
    }
  }
  m_abyCatZokPair[0] = m_abyCatZokPair[1] = 0;
  return kCatNoMatch;
}

short CAnalysis::CatMatMeisiZok(short list, short imi) { return CatMatClassList(list, imi, true); }
short CAnalysis::CatMatYogenZok(short list, short imi) { return CatMatClassList(list, imi, false); }

// Answers 0xC0 or 0 for the class pair that CatMatClassList has just matched. The pair is read as
// one number, so class 0x10 with value 3 becomes 0x1003, and the word's reading then decides
// between the two answers.
short CAnalysis::CatMatChkZentaiZok(unsigned char* pair) {
  const CCatMng* side = m_nCatMatSide == 1 ? m_pCatMng1 : m_pCatMng2;
  if (pair == nullptr || side == nullptr || side->nAnsSet >= 4) return 0;
  const KHSUB* k = side->pKoho;
  if (k == nullptr) return 0;
  const int c = S(k);
  const CatYomi y = ClauseYomi(*this, side->nAnsSet, m_nCatBun);
  const int v = pair[0] << 8 | pair[1];
  // The word's own reading, for the tables.
  const int from = B(k, 4) + B(k, 5);
  // The word is the stretch from the offset up to c. If it does not lie within the available
  // reading it stays null, and inTable then answers false for both tables.
  const unsigned char* word = y.p != nullptr && from <= c && c <= y.avail ? y.p + from : nullptr;
  const short wordLen = static_cast<short>(word != nullptr ? c - from : 0);
  const auto inTable = [&](const unsigned char* table) {
    return word != nullptr && SepSelChkTable(table, word, wordLen, 0) != 0;
  };
  // These codes include most of the pairs that CatDicGetImi appends for proper-noun bits: {17, 1}
  // is 0x1101 and {18, 1} is 0x1201. Here 0xC0 is the normal answer and the readings below are the
  // exceptions.
  if ((v >= 0x1000 && v <= 0x1004) || v == 0x1101 || v == 0x1201) {
    if (c == 2 && (y.begins(u"ｹﾝ"_y) || y.begins(u"ｾｲ"_y) || y.begins(u"ﾃﾝ"_y) || y.begins(u"ﾖｳ"_y)))
      return 0;
    if (c == 3 && y.begins(u"ｼﾃﾝ"_y)) return 0;
    if ((V(k, 15) & 0x80) && (V(k, 17) & 0x40) && c == 1 && y.begins(u"ｲ"_y)) return 0;
    if (inTable(pucSepSelNinsyoSetubiData)) return 0;
    return inTable(pucSepSelNotIchikanjiData) ? 0 : 0xC0;
  }
  // For these codes the rule is reversed: 0 is the normal answer, and just the two listed readings
  // give 0xC0.
  if (v == 0x1005 || v == 0x1006 || v == 0xA0CA)
    return c == 3 && (y.is(3, u"ﾊｹﾝ"_y) || y.is(3, u"ｲｴﾝ"_y)) ? 0xC0 : 0;
  return 0;
}

// ---- Parallel codes -------------------------------------------------------------------

short CAnalysis::CatMatHeiretuZok(short imi1, short imi2) {
  const BYTE* b1 = CatMatAt(imi1);
  const BYTE* b2 = CatMatAt(imi2);
  if (b1 == nullptr || b2 == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr)
    return kCatNoMatch;
  const short set1 = m_pCatMng1->nAnsSet, set2 = m_pCatMng2->nAnsSet;
  if (set1 > 10 || set2 < 0 || set2 > 10) return kCatNoMatch;
  const KHSUB* k1 = m_pCatMng1->pKoho;
  const KHSUB* k2 = m_pCatMng2->pKoho;
  if (k1 == nullptr || k2 == nullptr) return kCatNoMatch;
  const CatYomi y1 = ClauseYomi(*this, set1, m_nCatBun);
  const CatYomi y2 = ClauseYomi(*this, set2, m_nCatBun);

  // The same word on both sides is no parallel.
  const int f1 = B(k1, 4) + B(k1, 5), f2 = B(k2, 4) + B(k2, 5);
  const int n1 = S(k1) - f1, n2 = S(k2) - f2;
  // The words are compared without their leading parts. Two empty words count as equal, because a
  // comparison of zero bytes succeeds.
  if (n1 == n2 && n1 >= 0 && y1.p != nullptr && y2.p != nullptr && f1 + n1 <= y1.avail &&
      f2 + n2 <= y2.avail && std::memcmp(y1.p + f1, y2.p + f2, n1) == 0)
    return kCatNoMatch;

  // "...ｶ" before the second clause in another slot than the chosen one.
  const short sel = m_nSelSlot[0];
  if (m_nCatBun != sel) {
    const bool ka = L(k1) == S(k1) + 1 && y2.at(-1) == 0xB6;
    // A clause counts as moved when its start in this slot differs from its start in the chosen
    // slot, for either set. For the first set this is not examined when it is ANS_SP.
    const bool moved = (set1 != ANS_SP && GetYomiPos(set1, m_nCatBun) != GetYomiPos(set1, sel)) ||
                       GetYomiPos(set2, m_nCatBun) != GetYomiPos(set2, sel);
    if (moved) {
      if (ka) return kCatNoMatch;
    } else if (const CKohoCommon* a = GetAns(set1, sel); a != nullptr && a->realln > 0) {
      if (S(k1) < S(a) && ka) return kCatNoMatch;
    }
  }

  for (int i = 0; i < b2[0]; ++i) {
    const int o = b2[1 + 2 * i] << 8 | b2[2 + 2 * i];
    const int t = o & 0xF000;
    // Codes whose top four bits are B, C, D or E take part here; other semantic codes in the block
    // are passed over.
    if (t != 0xB000 && t != 0xC000 && t != 0xD000 && t != 0xE000) continue;
    for (int j = 0; j < b1[0]; ++j) {
      const int w = b1[1 + 2 * j] << 8 | b1[2 + 2 * j];
      // B and C codes must be equal. D and E codes must differ in the lowest bit alone, and for E
      // the first word must have the lower one: 0xE102 against 0xE103 fits, the reverse does not,
      // while 0xD102 and 0xD103 fit in either order.
      const bool fits = t == 0xB000 || t == 0xC000 ? w == o : (w ^ o) == 1 && (t == 0xD000 || w < o);
      if (!fits) continue;
      if (m_nCatPass == 8) m_dwCatExactHit = 0;
      m_abyCatZokPair[0] = static_cast<BYTE>(o >> 8);
      m_abyCatZokPair[1] = static_cast<BYTE>(o);
      // The second four bits of the code are moved to the positions the condition check expects.
      // Code 0xB903 has 0x800 and 0x100 set, which gives 0x8000 | 0x400 = 0x8400.
      DWORD check = 0;
      if (o & 0x800) check |= 0x8000;
      if (o & 0x400) check |= 0x800000;
      if (o & 0x200) check |= 0x80000;
      if (o & 0x100) check |= 0x400;
      const short r = CatChkMeisiZok(check);
      if (r == 0) continue;
      m_abyCatZokPair[0] = m_abyCatZokPair[1] = 0;
      m_nCatMatKind = kCatKindHeiretu;
      return CatGetResult(r);
    }
  }
  m_abyCatZokPair[0] = m_abyCatZokPair[1] = 0;
  return kCatNoMatch;
}

// ---- Learned pairs and classes --------------------------------------------------------

short CAnalysis::CatMatGak(short pos, unsigned char mode, unsigned char mask) {
  if (m_pCatMng1 == nullptr || m_pCatMng2 == nullptr || m_pKyoBuf == nullptr) return kCatNoMatch;
  const bool side1 = m_nCatMatSide == 1;
  // The learned entries belong to the word on the side being matched, so the word to look for in
  // them is the one on the opposite side.
  const CCatMng* partner = side1 ? m_pCatMng2 : m_pCatMng1;
  const short rowNo = side1 ? m_nKyoRow2 : m_nKyoRow1;
  const KHSUB* k = partner->pKoho;
  if (k == nullptr || rowNo < 0 || rowNo >= kKyoBufRows) return kCatNoMatch;
  const KYO_TBL& row = m_pKyoBuf[rowNo];

  // The partner as the learned entries name it: its reading, the row's
  // notation and part of speech.
  unsigned char yomi[kLookYomiRoom] = {};
  const CatYomi clause = ClauseYomi(*this, partner->nAnsSet, m_nCatBun);
  const int from = side1 ? 0 : B(k, 4) + B(k, 5);
  int n = S(k) - B(k, 5);
  if (n < 0) n = 0;
  if (n > kLookYomiMax) n = kLookYomiMax;
  for (int i = 0; i < n; ++i) yomi[i] = clause.at(from + i);
  WCHAR hyoki[kHyokiUnits] = {};
  int units = row.nHyokiLen < 0 ? 0 : row.nHyokiLen > kHyokiMax ? kHyokiMax : row.nHyokiLen;
  // A notation that would run past the data area is dropped as a whole. Zero units then fit just
  // those entries that carry no notation.
  if (row.wHyokiStart + units * static_cast<int>(sizeof(WCHAR)) > kCatBufLSize) units = 0;
  if (units > 0) std::memcpy(hyoki, m_pCatBufL + row.wHyokiStart, units * sizeof(WCHAR));
  BYTE vec[kKkrHinLen];
  std::memcpy(vec, row.abyHin, kKkrHinLen);

  if (m_nCatPass == 8) m_dwCatExactHit = 0;
  short r = CatMatGakChkTango(yomi, hyoki, vec, pos, mode, mask);
  if (r != kCatNoMatch) return r;

  // The word's segmentation information may name the word it stands for.
  if (!(HinsiView(vec).Origin() & hinbit::kHasSegmentation)) return kCatNoMatch;
  // The lookup takes its input from these members and answers into them. They are not put back
  // afterwards, so a caller cannot rely on their earlier content.
  std::memcpy(m_szLookYomi, yomi, sizeof yomi);
  std::memcpy(m_wzHyoki, hyoki, sizeof hyoki);
  std::memcpy(m_byKkrHin, vec, kKkrHinLen);
  m_dwWordInfo = row.dwWordInfo;
  // The same mode that CatDicKyoki uses under the name kModeKugiri.
  m_nLookMode = 12;
  if (DicGet() != 1 || m_nHyokiLen < 1 || m_nHyokiLen > kHyokiMax) return kCatNoMatch;
  // The segmentation information must carry the bit for this direction, 0x80 for side 1 and 0x40
  // for side 2, before its word may replace the partner in a second search.
  if (!(m_byKugiriInfo & (side1 ? 0x80 : 0x40))) return kCatNoMatch;
  m_szLookYomi[kLookYomiMax] = 0;
  std::memcpy(yomi, m_szLookYomi, kLookYomiMax + 1);
  std::memset(hyoki, 0, sizeof hyoki);
  std::memcpy(hyoki, m_wzHyoki, m_nHyokiLen * sizeof(WCHAR));
  std::memcpy(vec, m_byWordInfo, kWordInfoLen);
  if (m_nCatPass == 8) m_dwCatExactHit = 0;
  return CatMatGakChkTango(yomi, hyoki, vec, pos, mode, mask);
}

namespace {

// Whether a learned entry's part of speech U agrees with the partner's V.
bool GakHinAgrees(const BYTE* V, const BYTE* U, bool side1) {
  const auto share = [&](int k) { return (V[k] & U[k]) != 0; };
  const auto testA = [&] { return share(17) || share(18); };
  // Bytes 13 to 16 hold the word classes. A shared class is enough by itself, except for bit 0x80
  // of byte 15 and bits 0x80 and 0x40 of byte 16: if both vectors have one of those, they must
  // also share a bit in byte 17 or 18.
  if (share(13) || share(14) || share(15) || share(16)) {
    if ((V[15] & 0x80) && (U[15] & 0x80)) return testA();
    if (((V[16] & 0x80) && (U[16] & 0x80)) || ((V[16] & 0x40) && (U[16] & 0x40))) return testA();
    return true;
  }
  // Without a shared class, side 1 still accepts certain pairs of different classes, such as 0x40
  // in byte 13 against 0x20 in byte 15. A value above 63 in byte 13 means that bit 0x80 or 0x40 is
  // set.
  if (!side1) return false;
  return ((V[13] & 0x40) && (U[15] & 0x20)) || ((V[15] & 0x20) && (U[13] & 0x40)) ||
         (V[13] > 63 && (U[14] & 0x02)) || ((V[14] & 0x02) && U[13] > 63) ||
         (V[13] > 63 && (U[14] & 0x80)) || ((V[14] & 0x80) && U[13] > 63);
}

}  // namespace

// Searches a list of variable-length learned entries for the given word. An entry holds class,
// reading length, reading, notation length in bytes, notation, part-of-speech number and two
// three-byte conditions. With a one-byte notation length, three reading bytes and two notation
// units it takes 1 + 1 + 3 + 1 + 4 + 1 + 6 = 17 bytes.
short CAnalysis::CatMatGakChkTango(const unsigned char* yomi, const WCHAR* hyoki,
                                   const unsigned char* vec, short pos, unsigned char mode,
                                   unsigned char mask) {
  const BYTE* p = CatMatAt(pos);
  if (p == nullptr || yomi == nullptr || hyoki == nullptr || vec == nullptr) return kCatNoMatch;
  const bool pairList = mode == 0x80;
  const bool side1 = m_nCatMatSide == 1;
  int yomiLen = 0;
  while (yomiLen < kLookYomiMax && yomi[yomiLen] != 0) ++yomiLen;
  int units = 0;
  while (units < kHyokiMax && hyoki[units] != 0) ++units;

  const int count = *p++;
  // The pointer is moved past the whole entry before anything is compared, so a continue below
  // lands on the start of the next entry.
  for (int e = 0; e < count; ++e) {
    // The entry, as the walker of the user part vouched for it.
    const BYTE cls = *p++;
    const int l = *p++;
    const BYTE* eYomi = p;
    p += l;
    int bytes = 0;
    // In a pair list the notation length may take two bytes; in the other lists it is a single
    // byte. Reading it the wrong way would misplace the rest of the list.
    if (pairList) {
      bytes = CatMatGetKyokiKosu(&p);
    } else {
      bytes = *p++;
    }
    const BYTE* eHyoki = p;
    p += bytes;
    const BYTE number = *p++;
    const BYTE* cond = p;
    p += 6;

    if (l != yomiLen || std::memcmp(eYomi, yomi, l) != 0) continue;
    // The entry gives its notation length in bytes, with the high byte of each unit first, while
    // units counts characters.
    if (bytes != 2 * units) continue;
    bool same = true;
    for (int u = 0; u < units && same; ++u)
      same = (eHyoki[2 * u] << 8 | eHyoki[2 * u + 1]) == hyoki[u];
    if (!same) continue;

    BYTE U[kAnsHinVecLen];
    CatChkUsrHin(U, number);
    if (!GakHinAgrees(vec, U, side1)) continue;
    // The class mask applies outside pair lists; for a pair list the class byte is read and
    // ignored.
    if (!pairList && !(cls & mask)) continue;
    const short r = CatChkMeisiLocX(CondWord(side1 ? cond : cond + 3));
    if (r == 0) continue;
    const short kind = pairList ? kCatKindGakList : mask == 0x80 ? kCatKindGakTbl : kCatKindGakWeak;
    m_nCatMatKind = kind;
    // A kCatKindGakWeak match is reported without the 0x10 that the other two kinds add to the
    // code.
    const short a = CatGetResult(kind == kCatKindGakWeak ? r : static_cast<short>(r | 0x10));
    // Here kCatNoMatch from CatGetResult continues the search in every pass, unlike in
    // CatMatClassList.
    if (a != kCatNoMatch) return a;
  }
  return kCatNoMatch;
}
