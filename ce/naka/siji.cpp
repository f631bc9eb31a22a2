// CSiji: the demonstrative resolver's object, the demonstratives it knows,
// the comma points of a segment and the local scope of a demonstrative.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/siji.h"
#include "common/hinsi_view.h"

namespace {

// Adnominal stems, five per series (こ, そ, あ, ど), and the ancillary
// reading each needs: この, これらの, こんな, このような, こういう.
const char16_t* const kRentaiStems[] = {
    u"この", u"これら", u"こんな", u"このよう", u"こうい",  //
    u"その", u"それら", u"そんな", u"そのよう", u"そうい",  //
    u"あの", u"あれら", u"あんな", u"あのよう", u"ああい",  //
    u"どの", u"どれら", u"どんな", u"どのよう", u"どうい",
};
// Entry i belongs to stem i of every series and is compared with the whole ancillary reading, not
// just its end: このよう needs exactly ﾅ, これら exactly ﾉ.
const char* const kRentaiAncillary[] = {"", "\xC9", "", "\xC5", "\xB3"};  // -, ﾉ, -, ﾅ, ｳ
// Nominal stems, two per series.
const char16_t* const kMeisiStems[] = {u"これ", u"これら", u"それ", u"それら",
                                       u"あれ", u"あれら", u"どれ", u"どれら"};

constexpr SHORT kSono = 0x5D;     // その: every action, the substitute takes ﾉ
// それら with ﾉ: 0x1D sets 0x01, 0x04, 0x08 and 0x10, the flags of その (0x5D) without kTypeNo (0x40),
// since its own reading already supplies the ﾉ.
constexpr SHORT kSoreraNo = 0x1D;
// The other adnominals lack kTypeSubstitute (0x08), so their flags leave the complete match and
// the broader term.
constexpr SHORT kRentaiType = 0x15;
// 0x28 is kTypeSubstitute (0x08) with kTypeNoNominal (0x20); neither the complete match nor the
// broader term is flagged.
constexpr SHORT kMeisi = 0x28;

// The view counts bytes, so a word of n UTF-16 units needs nLen 2n. The n == 0 test keeps memcmp
// away from a view whose pointer may be null.
bool Equals(const CPUChar& v, const char16_t* w) {
  const size_t n = std::char_traits<char16_t>::length(w);
  return v.nLen == static_cast<short>(2 * n) && (n == 0 || std::memcmp(v.pData, w, 2 * n) == 0);
}
bool Equals(const CPUChar& v, const char* s) {
  const size_t n = std::strlen(s);
  return v.nLen == static_cast<short>(n) && (n == 0 || std::memcmp(v.pData, s, n) == 0);
}
bool EndsWith(const CPUChar& v, std::initializer_list<unsigned char> bytes) {
  const int n = static_cast<int>(bytes.size());
  if (v.nLen < n) return false;
  int i = v.nLen - n;
  for (unsigned char b : bytes) {
    if (v.pData[i++] != b) return false;
  }
  return true;
}

}  // namespace

CSiji::CSiji(const CConvertEngine* engine, CAnalysis* analysis, CAgnCat* agnCat)
    : m_pEngine(engine), m_pAnalysis(analysis), m_pAgnCat(agnCat), m_Ring(engine, analysis) {
  // The ring pointer and the three substitute views point into this object itself, so a memberwise
  // copy would still refer to the buffers of its source; that is why the class must stay
  // uncopyable.
  m_pRing = &m_Ring;
  m_SubYomi.Set(m_aucSubYomi, 0);
  m_SubAttr.Set(m_aucSubAttr, 0);
  m_SubHyoki.Set(m_aucSubHyoki, 0);
  if (m_pAgnCat != nullptr) m_pAgnCat->m_pSiji = this;
}

// ---- The pass -----------------------------------------------------------------------

void CSiji::Entry() {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || m_pAgnCat == nullptr || a->m_pCatWork == nullptr) return;
  CAgnCat& g = *m_pAgnCat;
  g.AgnSetBunsetuPos();
  g.m_sScopeTop = g.m_sScopeEnd = g.m_sLocalTop = g.m_sLocalEnd = 0;
  // Capped at kBunInfo, because the loops below index m_aBunInfo with every clause number under
  // rowEnd.
  const short rowEnd = g.m_sBunNum < CAgnCat::kBunInfo ? g.m_sBunNum : static_cast<short>(CAgnCat::kBunInfo);
  if (rowEnd <= 0) return;
  // Closing the open sentence comes before the save, so the closed state is what UndoState returns
  // to and only the additions of this pass are taken back.
  m_Ring.CheckPreKakuFlg();
  m_Ring.SaveState();
  m_bRunning = 1;
  // Segments end at brackets, "!", "?" and full stops.
  while (g.m_sScopeTop < rowEnd) {
    // The scan stops at rowEnd - 1 even without a break mark, so the last clause always closes a
    // segment. With five clauses and a mark on clause 2 the segments are 0..2 and 3..4. The scope
    // fields must be set before Main, which takes its range from them.
    short e = g.m_sScopeTop;
    while (e < rowEnd - 1 && !(g.m_aBunInfo[e].byKugiri & 0xCF)) ++e;
    g.m_sScopeEnd = e;
    SetTotenPos(g.m_sScopeTop, e);
    Main();
    g.m_sScopeTop = static_cast<short>(e + 1);
  }
  m_bRunning = 0;
  m_Ring.UndoState();
}

// Each clause is tested first and stored in the ring afterwards, so a demonstrative sees only
// clauses before it as antecedents and cannot find itself. Clauses without word information are
// neither tested nor stored.
int CSiji::Main() {
  CAnalysis* a = m_pAnalysis;
  CAgnCat& g = *m_pAgnCat;
  for (short i = g.m_sScopeTop; i <= g.m_sScopeEnd; ++i) {
    HTBL2* w = GetWordInfo(i, 0);
    if (w == nullptr) continue;
    const CPUChar reading = GetKanaString(i);
    const CPUChar notation = GetMentionString(i);
    // A demonstrative needs a clause after it and something before.
    if (!m_Ring.IsEmpty() && i != g.m_sScopeEnd) {
      // The それに case below rewrites these three values in the live row; they are kept here to be
      // put back.
      const BYTE hyoLen = w->WordHyoLen;
      const BYTE fuzoLen = w->FuzoYomiLen;
      const BYTE kakari = g.m_aBunInfo[i].byKakari;
      // A stem length of 0, or one beyond the notation, means the whole notation. The length is
      // read again at each call, so the second call sees the shortened それ.
      const auto stemBytes = [&] {
        return w->WordHyoLen == 0 || w->WordHyoLen > notation.nLen ? notation.nLen : static_cast<short>(w->WordHyoLen);
      };
      CPUChar stem;
      stem.Set(notation.pData, stemBytes());
      // それに is read as それ with the particle に, unless a comma follows.
      const bool soreni = Equals(stem, u"それに") && fuzoLen != 0xFF &&
                          !(g.m_aBunInfo[i].byKugiri & CAgnCat::kKugiriComma) &&
                          !(g.m_aBunInfo[i + 1].byKugiri & CAgnCat::kKugiriLoneComma);
      // Moves に from the stem to the ancillary: それに has 6 stem bytes and becomes それ with 4, while
      // an ancillary length of 0 becomes 1 and covers the final ﾆ. The 0xFF test above keeps the
      // increment from wrapping.
      if (soreni) {
        w->WordHyoLen = static_cast<BYTE>(stem.nLen - 2);
        w->FuzoYomiLen = static_cast<BYTE>(w->FuzoYomiLen + 1);
        g.m_aBunInfo[i].byKakari |= 0xC0;
        stem.Set(notation.pData, stemBytes());
      }
      // 0xFF stands for no ancillary, and a length beyond the reading is cut to it, so the pointer
      // taken from the reading's end cannot fall before its start.
      const int fuzo = w->FuzoYomiLen == 0xFF         ? 0
                       : w->FuzoYomiLen > reading.nLen ? reading.nLen
                                                       : w->FuzoYomiLen;
      CPUChar ancillary;
      ancillary.Set(reading.pData != nullptr ? reading.pData + reading.nLen - fuzo : nullptr, static_cast<short>(fuzo));
      const int type = GetSijisiType(stem, ancillary);
      if (type != 0) {
        SetTotenFromTo(i);
        m_Ring.Normalize();
        m_sSijiPos = i;
        // These rows serve one demonstrative: the tests write the chosen word into the slot of
        // m_pCatKh2, and the slots are released again below before the next clause is tried.
        a->m_pCatKh1 = a->GetCat(ANS_A, 0);
        a->m_pCatKh2 = a->GetCat(ANS_B, 0);
        g.m_pKakuTng = a->GetCat(ANS_ROW, 0);
        if (type == 1) {
          RentaiMain(i);
        } else {
          MeisiMain(i);
        }
        for (CAT_KH* r : {a->m_pCatKh1, a->m_pCatKh2, g.m_pKakuTng}) {
          if (r != nullptr) a->m_aCatTng.Release(&r->pTng);
        }
      }
      // Restored before SetData, so the ring stores それに as the row had it and not in its split
      // form.
      if (soreni) {
        w->WordHyoLen = hyoLen;
        w->FuzoYomiLen = fuzoLen;
        g.m_aBunInfo[i].byKakari = kakari;
      }
    }
    CBunsetuData d;
    d.SetData(reading, GetKanaAttribute(i), notation, *w);
    m_Ring.Set(d);
  }
  // The segment counts as a sentence.
  m_Ring.m_sBunNo = CRingShort::Next(m_Ring.m_sBunNo);
  return 0;
}

// ---- Clause views ---------------------------------------------------------------------

CPUChar CSiji::GetKanaString(short i) {
  CPUChar v;
  if (m_pAgnCat != nullptr) v.nLen = m_pAgnCat->AgnGetKanaString(i, &v.pData);
  return v;
}

CPUChar CSiji::GetKanaAttribute(short i) {
  CPUChar v;
  if (m_pAgnCat != nullptr) v.nLen = m_pAgnCat->AgnGetKanaAttribute(i, &v.pData);
  return v;
}

CPUChar CSiji::GetMentionString(short i) {
  CPUChar v;
  if (m_pAgnCat == nullptr) return v;
  WCHAR* p = nullptr;
  v.nLen = static_cast<short>(2 * m_pAgnCat->AgnGetMentionString(i, &p));
  v.pData = reinterpret_cast<unsigned char*>(p);
  return v;
}

// Candidate 0 comes from the row itself. Any other k reads WideTbl, which counts from m_sCnvTop:
// with m_sCnvTop 2, clause 5 is entry 3. Null when that entry is outside the table.
HTBL2* CSiji::GetWordInfo(short i, short k) {
  if (m_pAgnCat == nullptr) return nullptr;
  if (k == 0) return m_pAgnCat->AgnGetWordInfo(i);
  const CConvertEngine* ce = m_pEngine;
  const short d = static_cast<short>(i - m_pAgnCat->m_sCnvTop);
  return ce != nullptr && ce->WideTbl != nullptr && d >= 0 && d < CE_MAX_BUNSETU ? &ce->WideTbl[d] : nullptr;
}

// ---- Demonstratives ---------------------------------------------------------------------

int CSiji::GetSijisiType(const CPUChar& stem, const CPUChar& ancillary) {
  // Cleared first, so a clause that turns out to be no demonstrative does not keep the flags of
  // the one before.
  m_sSijiType = 0;
  if (stem.nLen < 2 || stem.pData == nullptr) return 0;
  char16_t first = 0;
  std::memcpy(&first, stem.pData, sizeof first);
  const int series = first == u'こ' ? 1 : first == u'そ' ? 2 : first == u'あ' ? 3 : first == u'ど' ? 4 : 0;
  if (series == 0) return 0;
  for (int i = 0; i < 5; ++i) {
    // Stem and ancillary must both fit at the same index: それら is series 2 with i = 1, so stem
    // entry 6 and ancillary entry 1.
    if (!Equals(stem, kRentaiStems[5 * (series - 1) + i]) || !Equals(ancillary, kRentaiAncillary[i])) continue;
    m_sSijiType = series == 2 && i == 0 ? kSono : series == 2 && i == 1 ? kSoreraNo : kRentaiType;
    return 1;
  }
  // Reached when no adnominal fitted, so これら with ﾉ has already returned 1, while これら with ｶﾞ (2
  // bytes) gets here and returns 2. A nominal needs one to three ancillary bytes.
  if (ancillary.nLen < 1 || ancillary.nLen > 3 || Equals(ancillary, "\xC3\xDE")) return 0;  // ﾃﾞ
  for (int i = 0; i < 2; ++i) {
    if (Equals(stem, kMeisiStems[2 * (series - 1) + i])) {
      m_sSijiType = kMeisi;
      return 2;
    }
  }
  return 0;
}

bool CSiji::IsMeisiSijisi(const CPUChar& stem) {
  for (const char16_t* m : kMeisiStems) {
    if (Equals(stem, m)) return true;
  }
  return false;
}

// ---- Comma points and the local scope ------------------------------------------------

void CSiji::SetTotenPos(short first, short last) {
  CAgnCat& a = *m_pAgnCat;
  const auto kugiri = [&](short i) { return a.m_aBunInfo[i].byKugiri; };
  // The clause's stem notation and ancillary reading.
  const auto parts = [&](short i, CPUChar* stem, CPUChar* anc) {
    const HTBL2* w = GetWordInfo(i, 0);
    const CPUChar reading = GetKanaString(i);
    const CPUChar notation = GetMentionString(i);
    const int fuzo = w == nullptr || w->FuzoYomiLen == 0xFF ? 0
                     : w->FuzoYomiLen > reading.nLen        ? reading.nLen
                                                            : w->FuzoYomiLen;
    const int stemBytes = w == nullptr || w->WordHyoLen > notation.nLen ? notation.nLen : w->WordHyoLen;
    stem->Set(notation.pData, static_cast<short>(stemBytes));
    anc->Set(reading.pData + reading.nLen - fuzo, static_cast<short>(fuzo));
  };
  short n = 0;
  for (short i = first; i <= last && n < kTotenMax; ++i) {
    CPUChar stem, anc;
    parts(i, &stem, &anc);
    const HTBL2* following = nullptr;
    // The comma is the last byte of the ancillary reading here and is dropped, so the endings
    // below are compared without it.
    if (kugiri(i) & CAgnCat::kKugiriComma) {
      following = i < last ? GetWordInfo(static_cast<short>(i + 1), 0) : nullptr;
      if (anc.nLen > 0) --anc.nLen;
    } else if (i < last && (kugiri(static_cast<short>(i + 1)) & CAgnCat::kKugiriLoneComma)) {
      // The comma is a clause of its own at i + 1, so the clause after the pause is i + 2.
      following = i + 1 < last ? GetWordInfo(static_cast<short>(i + 2), 0) : nullptr;
    } else {
      continue;
    }
    const HTBL2* w = GetWordInfo(i, 0);
    const bool noun = w != nullptr && HinsiView(w->HinsiInfo).NounClass() != 0;
    bool point = false;
    if (anc.nLen == 0 && following != nullptr && Equals(stem, u"以上") && i - 1 >= first) {
      // …である以上、
      CPUChar ps, pa;
      parts(static_cast<short>(i - 1), &ps, &pa);
      const CPUChar pr = GetKanaString(static_cast<short>(i - 1));
      point = pa.nLen > 1 && EndsWith(pr, {0xB1, 0xD9});  // ｱﾙ
    } else if (anc.nLen >= 2 && EndsWith(anc, {0xB6, 0xDE})) {  // ｶﾞ
      // A noun followed by ｶﾞ alone is a plain subject and makes no point; a longer ending such as
      // ﾀﾞｶﾞ (4 bytes) does, even after a noun. ﾓ below follows the same rule with its single
      // byte.
      point = !(anc.nLen == 2 && noun);
    } else if (anc.nLen >= 1 && EndsWith(anc, {0xD3})) {  // ﾓ
      point = !(anc.nLen == 1 && noun);
    }
    if (point) m_asTotenPos[n++] = i;
  }
  // The segment's last clause closes the list unless it is already there. Eight points, this one
  // and the -1 fill exactly the kTotenMax + 2 entries.
  if (n == 0 || m_asTotenPos[n - 1] != last) m_asTotenPos[n++] = last;
  m_asTotenPos[n] = -1;
}

// The points ascend, so the first hit is the nearest. With points 2 and 5, pos 3 gives index 1 and
// pos 6 gives -1.
short CSiji::GetNumOfToten(short pos) const {
  for (short t = 0; t < kTotenMax + 2 && m_asTotenPos[t] != -1; ++t) {
    if (m_asTotenPos[t] >= pos) return t;
  }
  return -1;
}

void CSiji::SetTotenFromTo(short d) {
  CAgnCat& a = *m_pAgnCat;
  const auto kugiri = [&](short i) { return a.m_aBunInfo[i].byKugiri; };
  a.m_sLocalTop = a.m_sScopeTop;
  if (d == a.m_sScopeTop) {
    a.m_sLocalTop = d;
  } else {
    // Walks back to the nearest comma. The clause carrying it becomes the top; for a comma
    // standing alone it is the clause before. Stopping at m_sScopeTop + 1 keeps j - 1 inside the
    // segment.
    for (short j = static_cast<short>(d - 1); j >= a.m_sScopeTop + 1; --j) {
      if (kugiri(j) & CAgnCat::kKugiriComma) {
        a.m_sLocalTop = j;
        break;
      }
      if (kugiri(j) & CAgnCat::kKugiriLoneComma) {
        a.m_sLocalTop = static_cast<short>(j - 1);
        break;
      }
    }
  }
  a.m_sLocalEnd = d >= a.m_sScopeEnd ? d : a.m_sScopeEnd;
  for (short j = d; j <= a.m_sScopeEnd - 1; ++j) {
    // A comma belonging to the demonstrative itself, attached or standing alone right after it,
    // does not end the scope; otherwise no governing clause would be left in it.
    if ((j > d && (kugiri(j) & CAgnCat::kKugiriComma)) || (j > d + 1 && (kugiri(j) & CAgnCat::kKugiriLoneComma))) {
      a.m_sLocalEnd = j;
      break;
    }
  }
}
