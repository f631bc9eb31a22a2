// The ring of decided clauses that the demonstrative resolver searches for
// antecedents: clause records with their reading, attribute bytes and
// notation copied into three circular byte stores, each stamped with the
// number of its sentence. Commits add the clauses they decide; a
// resolution pass adds what it examines and takes it out again.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/siji.h"

namespace {

constexpr int kMaxDrops = 100;  // Set gives a clause up after so many dropped clauses
constexpr unsigned char kHalfComma = 0xA4;

}  // namespace

// ---- Byte views ---------------------------------------------------------------------

void CPUChar::SetFromPsz(unsigned char* p) {
  pData = p;
  nLen = p != nullptr ? static_cast<short>(std::strlen(reinterpret_cast<const char*>(p))) : 0;
}

void CPUChar::SetFromPwz(WCHAR* w) {
  short n = 0;
  while (w != nullptr && w[n] != 0) ++n;
  pData = reinterpret_cast<unsigned char*>(w);
  nLen = static_cast<short>(2 * n);
}

void CPUChar::SetFromTable(unsigned char* base, const short* offsets, int i) {
  pData = base + offsets[i];
  nLen = static_cast<short>(offsets[i + 1] - offsets[i]);
}

bool CPUChar::operator==(const CPUChar& other) const {
  if (nLen <= 0 && other.nLen <= 0) return true;
  return nLen == other.nLen && std::memcmp(pData, other.pData, nLen) == 0;
}

bool CPUChar::IsSetubiOf(const CPUChar& other) const {
  if (nLen > other.nLen) return false;
  if (nLen <= 0) return true;
  return std::memcmp(pData, other.pData + other.nLen - nLen, nLen) == 0;
}

void CPUChar::CopyToMem(unsigned char* dst) const {
  if (nLen > 0) std::memcpy(dst, pData, nLen);
}

void CPUChar::CopyToPsz(unsigned char* dst) const {
  CopyToMem(dst);
  dst[nLen > 0 ? nLen : 0] = 0;
}

void CPUChar::CopyToPwz(WCHAR* dst) const {
  CopyToMem(reinterpret_cast<unsigned char*>(dst));
  dst[nLen > 0 ? nLen / 2 : 0] = 0;
}

int CPUChar::Append(const CPUChar& src, short limit) {
  const int n = src.nLen > 0 ? src.nLen : 0;
  if (nLen + n > limit) return 0;
  if (n > 0) std::memmove(pData + nLen, src.pData, n);
  nLen = static_cast<short>(nLen + n);
  return 1;
}

int CPUChar::AppendPwz(WCHAR* w, short limit) {
  CPUChar v;
  v.SetFromPwz(w);
  return Append(v, limit);
}

int CPUChar::AppendConverted(const CPUChar& src, const CConvertEngine* engine, short limit) {
  if (engine == nullptr || nLen + 2 * src.nLen > limit) return 0;
  WCHAR* out = reinterpret_cast<WCHAR*>(pData + nLen);
  int units = src.nLen > 0 ? engine->hkcvt_w(1, src.pData, src.nLen, out) : 0;
  if (engine->ZnhnHykMode != 0 && units > 0) {
    const short room = static_cast<short>((limit - nLen) / 2 - 1);
    if (room <= 0) return 0;
    WCHAR unified[CRingUCharBuf::kSize] = {};
    short made = 0;
    const short capacity = room < static_cast<short>(CRingUCharBuf::kSize) ? room : CRingUCharBuf::kSize;
    const int r = engine->UCSZenOrHanUnityString(out, static_cast<short>(units), unified, &made, capacity, 0);
    if (r < 0 && made >= room) return 0;
    std::memcpy(out, unified, made * sizeof(WCHAR));
    out[made] = 0;
    units = made;
  }
  nLen = static_cast<short>(nLen + 2 * units);
  return 1;
}

// ---- Clause records -------------------------------------------------------------------

void CBunsetuData::SetData(const CPUChar& reading, const CPUChar& attributes, const CPUChar& notation,
                           const HTBL2& word) {
  pucYomi = reading.pData;
  pucAttr = attributes.pData;
  pucHyoki = notation.pData;
  byYomiLen = static_cast<BYTE>(reading.nLen);
  byHyokiLen = static_cast<BYTE>(notation.nLen);
  const int fuzo = word.FuzoYomiLen == 0xFF ? 0 : word.FuzoYomiLen;
  byJiYomiLen = static_cast<BYTE>(reading.nLen - fuzo);
  byJiHyokiLen = word.WordHyoLen;
  dwWordId = word.TangoNo;
  byRoute = word.Route;
  byKakariKind = word.Kakari;
  std::memcpy(aucHinsi, word.HinsiInfo, sizeof aucHinsi);
  Imi = IMI_INF{};
  Imi.dwLen = word.TangoFlag < sizeof Imi.abyImi ? word.TangoFlag : sizeof Imi.abyImi;
  std::memcpy(Imi.abyImi, word.TangoExt, Imi.dwLen);
  data = word.BunData;
}

// ---- String stores ---------------------------------------------------------------------

short CRingUCharBuf::CheckTail(short n) const {
  if (n < 0 || n >= m_sSize) return -1;
  const short t = m_sTail + n >= m_sSize ? 0 : m_sTail;
  // A string that must start again at 0 may not reach the oldest string
  // in use: it fits only below the read position.
  if (t == 0 && m_sTail != 0) return n < m_sHead ? t : -1;
  return (m_sSize + t - m_sHead) % m_sSize + n < m_sSize ? t : -1;
}

unsigned char* CRingUCharBuf::AddTail(const CPUChar& view) {
  const short t = CheckTail(view.nLen);
  if (t < 0) return nullptr;
  if (view.nLen > 0) std::memcpy(m_aucBuf + t, view.pData, view.nLen);
  m_sTail = static_cast<short>(t + view.nLen);
  return m_aucBuf + t;
}

// ---- The ring ---------------------------------------------------------------------------

CRingBunsetuBuf::CRingBunsetuBuf(const CConvertEngine* engine, CAnalysis* analysis)
    : m_pEngine(engine), m_pAnalysis(analysis) {}

int CRingBunsetuBuf::AddTail(const CBunsetuData& clause) {
  if (m_sHead == CRingShort::Next(m_sTail)) return 0;
  // Every store must take its string before anything is written.
  if (m_YomiBuf.CheckTail(clause.byYomiLen) < 0 || m_AttrBuf.CheckTail(clause.byYomiLen) < 0 ||
      m_HyokiBuf.CheckTail(clause.byHyokiLen) < 0)
    return 0;
  CPUChar y, a, h;
  y.Set(clause.pucYomi, clause.byYomiLen);
  a.Set(clause.pucAttr, clause.byYomiLen);
  h.Set(clause.pucHyoki, clause.byHyokiLen);
  unsigned char* py = m_YomiBuf.AddTail(y);
  unsigned char* pa = m_AttrBuf.AddTail(a);
  unsigned char* ph = m_HyokiBuf.AddTail(h);
  CBunsetuData& slot = m_aBunsetu[m_sTail];
  slot = clause;
  slot.pucYomi = py;
  slot.pucAttr = pa;
  slot.pucHyoki = ph;
  slot.sBunNo = m_sBunNo;
  m_sTail = CRingShort::Next(m_sTail);
  return 1;
}

void CRingBunsetuBuf::HeadsAt(const CBunsetuData& oldest) {
  m_YomiBuf.m_sHead = m_YomiBuf.Offset(oldest.pucYomi);
  m_AttrBuf.m_sHead = m_AttrBuf.Offset(oldest.pucAttr);
  m_HyokiBuf.m_sHead = m_HyokiBuf.Offset(oldest.pucHyoki);
}

int CRingBunsetuBuf::DelHead() {
  if (IsEmpty()) return 0;
  // Dropping the first clause stored since the save loses what an undo
  // would go back to.
  if (m_bSaved != 0 && m_sHead == m_sSavedTail && m_sTail != m_sSavedTail) m_bSavedLost = 1;
  m_sHead = CRingShort::Next(m_sHead);
  if (IsEmpty()) {
    // Nothing is in use: the stores start again at 0, where the longest
    // string fits whatever position they stood at.
    for (CRingUCharBuf* b : {&m_YomiBuf, &m_AttrBuf, &m_HyokiBuf}) b->m_sHead = b->m_sTail = 0;
  } else {
    HeadsAt(m_aBunsetu[m_sHead]);
  }
  return 1;
}

int CRingBunsetuBuf::Set(const CBunsetuData& clause) {
  for (int drops = 0;; ++drops) {
    if (AddTail(clause)) return 1;
    if (drops == kMaxDrops) return 0;
    DelHead();
  }
}

int CRingBunsetuBuf::CheckCategory(const CRingShort& p) const {
  return CRingShort::Distance(m_sHead, p.m_s) < CRingShort::Distance(m_sHead, m_sTail) ? 1 : 0;
}

void CRingBunsetuBuf::AddFrom(bool decided, short from, short to) {
  const CConvertEngine* ce = m_pAnalysis != nullptr ? m_pAnalysis->m_pEngine : nullptr;
  if (ce == nullptr) return;
  unsigned char* reading = decided ? const_cast<unsigned char*>(ce->DEC_KanaString) : ce->KAI_KanaString;
  unsigned char* attributes = decided ? ce->DEC_KanaAttribute : ce->KAI_KanaAttribute;
  unsigned char* notation = decided ? const_cast<unsigned char*>(ce->DEC_MentionString) : ce->KAI_MentionString;
  const short* kana = decided ? ce->DEC_KanaStopTbl : ce->KAI_KanaStopTbl;
  const short* mention = decided ? ce->DEC_MentionStopTbl : ce->KAI_MentionStopTbl;
  const HTBL2* words = decided ? ce->DEC_WordInfo : ce->KAI_WordInfo;
  if (reading == nullptr || attributes == nullptr || notation == nullptr || kana == nullptr ||
      mention == nullptr || words == nullptr)
    return;
  CBunsetuData scratch;
  for (short i = from; i < to; ++i) {
    CPUChar y, a, h;
    y.SetFromTable(reading, kana, i);
    a.SetFromTable(attributes, kana, i);
    h.SetFromTable(notation, mention, i);
    if (y.nLen <= 0 || a.nLen <= 0 || h.nLen <= 0) continue;
    scratch.SetData(y, a, h, words[i]);
    Set(scratch);
  }
}

void CRingBunsetuBuf::AddKAI(short from, short to) { AddFrom(false, from, to); }

void CRingBunsetuBuf::AddDEC(short from, short to) {
  AddFrom(true, from, to);
  // A commit that ends a sentence closes it, even with nothing stored.
  m_sBunNo = CRingShort::Next(m_sBunNo);
}

void CRingBunsetuBuf::SaveState() {
  m_sSavedTail = m_sTail;
  m_sSavedBunNo = m_sBunNo;
  m_bSaved = 1;
  m_bSavedLost = 0;
}

int CRingBunsetuBuf::UndoState() {
  if (m_bSaved == 0 || m_sTail == m_sSavedTail) return 0;
  // A pass that had to drop the first clause it stored has lost where the
  // ring stood: no slot may be left pointing at strings written over, so
  // the ring starts empty.
  if (m_bSavedLost == 0) {
    const CBunsetuData& first = m_aBunsetu[m_sSavedTail];
    m_YomiBuf.m_sTail = m_YomiBuf.Offset(first.pucYomi);
    m_AttrBuf.m_sTail = m_AttrBuf.Offset(first.pucAttr);
    m_HyokiBuf.m_sTail = m_HyokiBuf.Offset(first.pucHyoki);
    m_sTail = m_sSavedTail;
  } else {
    m_sHead = m_sTail = m_sSavedTail;
    for (CRingUCharBuf* b : {&m_YomiBuf, &m_AttrBuf, &m_HyokiBuf}) b->m_sHead = b->m_sTail = 0;
    m_bSavedLost = 0;
  }
  m_sBunNo = m_sSavedBunNo;
  return 1;
}

int CRingBunsetuBuf::CheckPreKakuFlg() {
  const CConvertEngine* ce = m_pAnalysis != nullptr ? m_pAnalysis->m_pEngine : m_pEngine;
  if ((ce != nullptr && ce->PreKakuFlg != 0) || IsEmpty()) return 0;
  const CBunsetuData& c = m_aBunsetu[CRingShort::Prev(m_sTail)];
  if (c.sBunNo != m_sBunNo) return 0;
  if (c.byYomiLen > 0 && (c.pucYomi[c.byYomiLen - 1] == kHalfComma || c.pucYomi[c.byYomiLen - 1] == ','))
    return 0;
  m_sBunNo = CRingShort::Next(m_sBunNo);
  return 1;
}
