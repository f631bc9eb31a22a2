// CAnalysis: the candidate rows of a phrase: taking a free row of the
// phrase's range, and writing the rows of a dictionary hit or the copy of
// a row that the inflection parse completes.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

// Reading lengths of the numeral prefixes ｺﾞｺﾞ, ｺﾞｾﾞﾝ, ｼｮｳﾜ, ﾀｲｼｮｳ, ﾀﾞｲ,
// ﾍｲｾｲ, ﾏﾝ, ﾒｲｼﾞ and ﾔｸ, by their index 1 to 9.
constexpr BYTE kSettouYomiLen[9] = {4, 5, 4, 5, 3, 4, 2, 4, 2};

// Row classes.
constexpr unsigned char kClassInflect = 0x20;
constexpr unsigned char kClassStem = 0x30;
constexpr unsigned char kClassFixed = 0x40;
constexpr unsigned char kClassWord = 0x80;

// Row types of KohoWrite.
enum : short { kTypeStem = 0, kTypeHit = 1, kTypeCopy = 2, kTypeAffix = 3 };

}  // namespace

// The phrase start as an index into m_pYomi; the inflection parse and the split check both read
// from there.
short CAnalysis::ParaPos() const {
  return static_cast<short>(GetKnblst(m_nRouteSlot[0]) + m_nParaOfs);
}

// Answers -1 when there is no table or the row range is empty or out of bounds. Otherwise the row
// comes back zeroed, so callers set only the fields they need.
short CAnalysis::GetFreeKoho(short keep) {
  const int first = m_nKohoFirst;
  const int end = m_nKohoEnd;
  if (m_pKhTbl == nullptr || first < 0 || end > kKhTblRows || first >= end) return -1;
  int reuse = first;
  for (int r = first; r < end; ++r) {
    if (m_pKhTbl[r].byState == KHSTATE_FREE) {
      std::memset(&m_pKhTbl[r], 0, sizeof(KHTBL));
      return static_cast<short>(r);
    }
    // The row to keep is passed over, and of equally short rows the earliest goes. If keep is the
    // first row and none is shorter, the row after it is taken whatever its length; with a range
    // of one row, keep itself is given out.
    if (r != first && r != keep && m_pKhTbl[r].realln < m_pKhTbl[reuse].realln) reuse = r;
  }
  // Every row is in use: the shortest one other than the row to keep goes.
  if (reuse == keep && reuse + 1 < end) ++reuse;
  std::memset(&m_pKhTbl[reuse], 0, sizeof(KHTBL));
  return static_cast<short>(reuse);
}

void CAnalysis::KohoMake(short mode) {
  if (m_pKhTbl == nullptr) return;
  if (mode != 1) {
    // This mode copies the current row, so m_nKohoCur must already name a valid one. A stem row
    // keeps its class; other rows become inflecting ones.
    const BYTE cls = m_pKhTbl[m_nKohoCur].byKind == kClassStem ? kClassStem : kClassInflect;
    KohoWrite(kTypeCopy, KHSTATE_COMPLETE, cls);
    return;
  }
  // The hit is only read. Each row gets its own copy to mask, so one hit can yield several rows
  // with different parts of speech.
  const BYTE* h = m_byLookHin;
  // Each row written becomes the current row; the masks act on it.
  auto write = [this](short type, unsigned char state, unsigned char cls) -> BYTE* {
    // On failure the current row stays as it was, and the null result makes callers skip their
    // masks.
    const short row = KohoWrite(type, state, cls);
    if (row < 0) return nullptr;
    m_nKohoCur = row;
    return m_pKhTbl[row].abyHinsi;
  };
  if (m_nExtraMode == 1) {
    // After a numeral prefix or a numeral: the counter or numeral only.
    const bool numeral = (m_nAffix & kNumeralMode) == kNumeralMode;
    if (m_nAffix != 0 && ((numeral && (h[13] & 0x04)) || (!numeral && (h[13] & 0x20)))) {
      if ((h[15] & 0x30) || (h[14] & 0x02)) {
        if (BYTE* v = write(kTypeAffix, KHSTATE_STEM, kClassInflect)) {
          v[12] = 0;
          v[13] = 0;
          v[14] &= 0x03;
        }
      }
      write(kTypeAffix, KHSTATE_COMPLETE, kClassWord);
    }
    return;
  }
  if ((h[14] & 0x74) || (h[13] & 0x03)) {
    if (BYTE* v = write(kTypeHit, KHSTATE_COMPLETE, kClassFixed)) {
      // Narrower than the 0x7C that KohoWrite leaves: bit 0x08 is taken out because the next step
      // gives it a row of its own.
      v[14] &= 0x74;
      v[13] &= 0x03;
    }
  }
  if (h[14] & 0x08) {
    if (BYTE* v = write(kTypeHit, KHSTATE_COMPLETE, kClassFixed)) v[14] &= 0x08;
  }
  if ((h[15] & 0xC0) || (h[16] & 0xC0)) {
    write(kTypeHit, KHSTATE_STEM, kClassInflect);
    if (h[15] & 0x40) {
      // The ichidan stem is also a complete word (its zero ending).
      const BYTE zero[kKatuEntryLen] = {0, 0x40, 0, 0, 0, 0xC0};
      std::memcpy(m_byJiritsuConn, zero, sizeof zero);
      // Calls KohoWrite directly, so the stem row just written remains the current one and is the
      // source of the copy.
      KohoWrite(kTypeCopy, KHSTATE_COMPLETE, kClassInflect);
    }
  }
  if (h[15] & 0x0C) {
    const short row = KohoWrite(kTypeStem, KHSTATE_STEM, kClassStem);
    if (row >= 0) {
      // Made current before the parse, since a copy made by KohoMake is taken from the current
      // row.
      m_nKohoCur = row;
      if (m_pYomi != nullptr) ParseKatuGobi(&m_pKhTbl[row], m_pYomi + ParaPos());
    }
  }
  if ((h[15] & 0x33) || (h[16] & 0x03) || (h[14] & 0x03)) {
    auto mask = [](BYTE* v) {
      v[12] = 0;
      v[13] = 0;
      v[14] &= 0x03;
    };
    if (BYTE* v = write(kTypeHit, KHSTATE_COMPLETE, kClassWord)) mask(v);
    // A stem row written in the 0xC0 step already carries these bits, as its mask 0xF3 keeps 0x33.
    // A second one is written only if that step did not run.
    if (!(h[15] & 0xC0) && !(h[16] & 0xC0)) {
      if (BYTE* v = write(kTypeHit, KHSTATE_STEM, kClassInflect)) mask(v);
    }
  }
  if (h[16] & 0x20) {
    // Empties bytes 12 to 15, so the row stands for the classes in byte 16 alone.
    if (BYTE* v = write(kTypeHit, KHSTATE_STEM, kClassInflect)) std::memset(v + 12, 0, 4);
    if (m_pEngine != nullptr && (m_pEngine->ExpressionStyle & 0x3C)) {
      // The wa-row euphonic stem is also a complete word in the regional
      // styles.
      const BYTE zero[kKatuEntryLen] = {0, 0, 0x20, 0, 0, 0x40};
      std::memcpy(m_byJiritsuConn, zero, sizeof zero);
      KohoWrite(kTypeCopy, KHSTATE_COMPLETE, kClassInflect);
    }
  }
  if (h[16] & 0x18) {
    if (BYTE* v = write(kTypeHit, KHSTATE_STEM, kClassInflect)) std::memset(v + 12, 0, 4);
  }
  if (h[13] & 0xEC) {
    if (BYTE* v = write(kTypeHit, KHSTATE_COMPLETE, kClassWord)) {
      // KohoWrite has already reduced this byte with 0x83, and 0x83 & 0x7C is 0, so nothing of it
      // remains. In the last step, 0x83 & 0xFC leaves just 0x80.
      v[14] &= 0x7C;
      v[15] = 0;
    }
  }
  if (h[14] & 0x80) {
    if (BYTE* v = write(kTypeHit, KHSTATE_COMPLETE, kClassWord)) {
      v[13] = 0;
      v[14] &= 0xFC;
      v[15] = 0;
    }
  }
}

short CAnalysis::KohoWrite(short type, unsigned char state, unsigned char cls) {
  // The current row is passed as the one to keep, because a copy still has to read it.
  const short number = GetFreeKoho(m_nKohoCur);
  if (number < 0) return number;
  KHTBL& row = m_pKhTbl[number];
  const BYTE len = static_cast<BYTE>(m_nCurLen);
  const BYTE* h = m_byLookHin;
  auto ends = [&row, len]() {
    row.byStemEnd = len;
    row.byGobiEnd = len;
    row.byParseEnd = len;
    row.realln = len;
  };
  if (type == kTypeCopy) {
    // If the only row available was the current one, it is already zeroed and there is nothing to
    // copy.
    if (m_nKohoCur >= 0 && m_nKohoCur != number) row = m_pKhTbl[m_nKohoCur];
    row.byState = state;
    row.byKind = cls;
    // The override record: the inflection classes and state of the copy.
    std::memcpy(row.abyHinsi + 14, m_byJiritsuConn, 6);
    // The six override bytes land in abyHinsi[14] to [19], and the last is repeated here. For the
    // ichidan zero ending that puts 0x40 into [15] and 0xC0 into both [19] and this field.
    row.abyFuzoClass[0] = m_byJiritsuConn[5];
    row.byParseEnd = len;
    row.realln = len;
    // The stem end is left as copied: a stem of 2 with a current length of 3 gives an inflection
    // of one code.
    row.byGobiEnd = len;
    return number;
  }
  row.byState = state;
  row.byKind = cls;
  ends();
  BYTE* v = row.abyHinsi;
  if (type == kTypeStem) {
    v[15] = h[15] & 0x0C;
    v[10] = h[10];
    v[11] = h[11];
  } else if (type == kTypeHit) {
    std::memcpy(v, h, kHinVecLen);
    switch (cls) {
      case kClassInflect:
        v[14] &= 0x03;
        // Bits 0x0C are removed because those classes get their row through kTypeStem.
        v[15] &= 0xF3;
        v[16] &= 0xFB;
        v[13] = 0;
        break;
      case kClassFixed:
        v[13] &= 0x03;
        v[14] &= 0x7C;
        v[15] = 0;
        v[16] = 0;
        break;
      case kClassWord:
        v[13] &= 0xEC;
        v[14] &= 0x83;
        v[15] &= 0x33;
        v[16] &= 0x03;
        break;
      default:
        break;
    }
  } else if (type == kTypeAffix) {
    std::memset(v, 0, kAnsHinVecLen);
    row.bySettouCode = static_cast<BYTE>(m_nAffix);
    const int prefix = m_nAffix & 0x0F;
    // Prefix numbers start at 1 and the table at 0. Numbers outside 1 to 9 get length 0.
    const BYTE prefixLen = prefix >= 1 && prefix <= 9 ? kSettouYomiLen[prefix - 1] : 0;
    bool survives;
    if ((m_nAffix & kNumeralMode) == kNumeralMode) {
      if (prefix != 0) row.bySettouLen = prefixLen;
      row.bySuusiLen = static_cast<BYTE>(m_nSuusiLen);
      if (cls == kClassWord && (h[13] & 0x04)) {
        v[13] = 0x04;
        survives = true;
      } else if (cls == kClassInflect && ((h[15] & 0x30) || (h[14] & 0x02))) {
        v[14] = h[14] & 0x02;
        v[15] = h[15] & 0x30;
        survives = true;
      } else {
        survives = false;
      }
    } else {
      row.bySettouLen = prefixLen;
      survives = cls == kClassWord && (h[13] & 0x20);
      if (survives) v[13] = 0x20;
    }
    // A hit that does not suit the prefix or numeral leaves an all-zero row at this point, with
    // the lengths set above gone too; its number is still returned.
    if (!survives) std::memset(&row, 0, sizeof row);
  }
  KaeruChk(&row);
  return number;
}

void CAnalysis::KaeruChk(KHTBL* row) {
  if (m_nGokanLen != 0) {
    // The part of the current length beyond m_nGokanLen: 5 - 3 gives 2.
    row->bySplitLen = static_cast<BYTE>(m_nCurLen - m_nGokanLen);
    return;
  }
  // A numeral reading of three or more codes that ends in ﾆ is split before it: ｻﾝﾆ has length 3,
  // so the split length is 2. Rows with ancillary words, a prefix or a separate numeral are left
  // out.
  if ((m_nSuusiState == 1 || (HinsiView(row->abyHinsi).NounClass() & hinbit::kNumeral)) && m_nCurLen > 2 &&
      row->byFuzoCnt == 0 && row->bySettouLen == 0 && row->bySuusiLen == 0 && m_pYomi != nullptr &&
      m_pYomi[ParaPos() + m_nCurLen - 1] == yomi::kNi)
    row->bySplitLen = static_cast<BYTE>(m_nCurLen - 1);
}
