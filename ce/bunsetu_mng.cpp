/*
 * Gives one interface to three sets of clause tables that belong to the conversion engine; setKind
 * selects the set, and the object keeps only pointers into it. The texts of the clauses lie end to
 * end in shared buffers cut by boundary tables, so a change of one clause's length moves whatever
 * follows. Counters may be split into a base part, the clauses before the current one, and a
 * current part, and the boundaries count from the current clause's start, hence negative before
 * it. Part setters adjust boundaries and counters themselves, while insertion and deletion first
 * move the split to clause 0 and restore it afterwards.
 */
#include "ce/bunsetu_mng.h"

#include <cstring>
#include <vector>

#include "ce/convert_engine.h"

namespace {

// Capacities of the per-clause tables (their nominal sizes in the work
// buffer; the guards behind them stay untouched).
constexpr int kStopEntries = CE_MAX_BUNSETU + 1;
constexpr int kClauseEntries = CE_MAX_BUNSETU + 1;
// The bunGaku table and learning table 0 have one entry fewer than the other per-clause tables, so
// code that shifts or indexes entries needs this separate bound.
constexpr int kBunGakuEntries = CE_MAX_BUNSETU;

// Romaji positions keep -512 .. -2 in 12 bits: a value whose bits 8-11 are
// 0xE or 0xF is stored without its top four bits.
bool ShortForm(int value) {
  const int nibble = (value >> 8) & 0xF;
  return nibble == 0xE || nibble == 0xF;
}

class ErrorWord {
 public:
  // Creating one resets the caller's code to 0. A method therefore returns at once when a nested
  // call fails: another ErrorWord on the same pointer would wipe the nested code.
  explicit ErrorWord(short* err) : err_(err) {
    if (err_) *err_ = 0;
  }
  int Fail(short code) {
    if (err_) *err_ = code;
    return 0;
  }

 private:
  short* err_;
};

}  // namespace

void BUNSETU::clear() {
  std::memset(yomi, 0, sizeof yomi);
  std::memset(attr, 0, sizeof attr);
  std::memset(attrExtra, 0, sizeof attrExtra);
  std::memset(roma, 0, sizeof roma);
  std::memset(romaPos, 0, sizeof romaPos);
  std::memset(hyoki, 0, sizeof hyoki);
  yomiLen = fuzoLen = romaLen = hyokiLen = gokanHyokiLen = 0;
  wordInfo.clear();
  wideTbl.clear();
  std::memset(cat, 0, sizeof cat);
  bunGaku = 0;
  std::memset(gaku, 0, sizeof gaku);
}

BunsetuMng::BunsetuMng(CConvertEngine* engine, BNST_KIND kind)
    : m_pEngine(engine), m_kind(static_cast<BNST_KIND>(-1)) {
  setKind(kind);
}

BunsetuMng::~BunsetuMng() = default;

void BunsetuMng::setKind(BNST_KIND kind) {
  // The pointers are those read from the engine when the kind last changed; asking for the same
  // kind again does not refresh them.
  if (kind == m_kind) return;
  m_kind = kind;
  // Everything is reset before the switch, so a table that the chosen set lacks stays null. The
  // other methods take null as "not in this set".
  m_cur = Counters{};
  m_base = Counters{};
  m_pKana = m_pAttr = m_pExtra = m_pRoma = m_pHyoki = nullptr;
  m_pRomaPos = m_pKanaStop = m_pHyokiStop = m_pBunGaku = nullptr;
  m_pWordInfo = m_pWide = nullptr;
  for (auto& t : m_pCat) t = nullptr;
  for (auto& t : m_pGaku) t = nullptr;
  CConvertEngine* e = m_pEngine;
  if (e == nullptr) return;
  switch (kind) {
    case BNST_MAIN:
      m_cur = {&e->CurBunsetuNum, &e->CurKanaLen, &e->CurRomaLen, &e->CurMentionLen};
      m_base = {&e->PreBunsetuNum, &e->PreKanaLen, &e->PreRomaLen, &e->PreMentionLen};
      m_pKana = e->KanaString;
      m_pAttr = e->KanaAttribute;
      m_pExtra = e->KanaString ? e->KanaReadSource : nullptr;
      m_pRoma = e->RomaString;
      m_pRomaPos = e->RomaAdjust;
      m_pHyoki = e->MentionString;
      m_pKanaStop = e->KanaStopTbl;
      m_pHyokiStop = e->MentionStopTbl;
      m_pWordInfo = e->WordInfo;
      m_pWide = e->WideTbl;
      m_pCat[0] = e->CatStatetbl;
      m_pCat[1] = e->CatPostbl;
      m_pCat[2] = e->CatOwnptbl;
      m_pCat[3] = e->CatOthptbl;
      m_pCat[4] = e->CatOwnLentbl;
      m_pCat[5] = e->CatOthLentbl;
      m_pBunGaku = e->bunGakuTbl;
      m_pGaku[0] = e->bunGakuTblDic;
      m_pGaku[1] = e->Yl1stKohoTbl;
      m_pGaku[2] = e->PastYlmaxDicKohoTbl;
      m_pGaku[3] = e->PastYlmaxAllKohoTbl;
      // The engine keeps no part-of-speech learning tables (4 and 5): they
      // read as 0 and are not written.
      break;
    case BNST_DEC:
      // This set has no base counters, so its split cannot be moved and the base part counts as 0.
      // It also has no extra attributes, wide entries or learning tables.
      m_cur = {&e->DecBunsetuCnt, &e->DecYomiLen, &e->DecRomaLen, &e->DecHyokiLen};
      // The committed reading and notation are arrays of the engine itself;
      // they count as present once the work buffer is.
      m_pKana = e->DEC_KanaAttribute ? e->DEC_KanaString : nullptr;
      m_pAttr = e->DEC_KanaAttribute;
      m_pRoma = e->DEC_RomaString;
      m_pRomaPos = e->DEC_RomaAdjust;
      m_pHyoki = e->DEC_KanaAttribute ? e->DEC_MentionString : nullptr;
      m_pKanaStop = e->DEC_KanaStopTbl;
      m_pHyokiStop = e->DEC_MentionStopTbl;
      m_pWordInfo = e->DEC_WordInfo;
      m_pCat[0] = e->DEC_CatStatetbl;
      m_pCat[1] = e->DEC_CatPostbl;
      m_pCat[2] = e->DEC_CatOwnptbl;
      m_pCat[3] = e->DEC_CatOthptbl;
      m_pCat[4] = e->DEC_CatOwnLentbl;
      m_pCat[5] = e->DEC_CatOthLentbl;
      break;
    case BNST_KAI:
      // Without romaji tables or a romaji counter, the romaji steps of insertion, deletion and
      // checking are skipped for this set.
      m_cur = {&e->KaiBunsetuCnt, &e->KaiYomiLen, nullptr, &e->KaiHyokiLen};
      m_pKana = e->KAI_KanaString;
      m_pAttr = e->KAI_KanaAttribute;
      m_pHyoki = e->KAI_MentionString;
      m_pKanaStop = e->KAI_KanaStopTbl;
      m_pHyokiStop = e->KAI_MentionStopTbl;
      m_pWordInfo = e->KAI_WordInfo;
      m_pCat[0] = e->KAI_CatStatetbl;
      m_pCat[1] = e->KAI_CatPostbl;
      m_pCat[2] = e->KAI_CatOwnptbl;
      m_pCat[3] = e->KAI_CatOthptbl;
      m_pCat[4] = e->KAI_CatOwnLentbl;
      m_pCat[5] = e->KAI_CatOthLentbl;
      break;
    default:
      break;
  }
}

int BunsetuMng::Total(const short* counter, const short* base) const {
  // An absent counter counts as 0. The sum does not depend on where the split stands, since moving
  // it shifts lengths from one part to the other.
  return (counter ? *counter : 0) + (base ? *base : 0);
}

// The notation of the committed part is UTF-16 units in a 204-byte array,
// so it holds at most 100 units; the other sets count bytes of a 200-byte
// area.
int BunsetuMng::HyokiCapacity() const { return m_kind == BNST_DEC ? 100 : kMaxHyokiPos; }

// Tests the counters alone, before they are used to index tables or size a move. Whether the
// boundary tables agree with them is the business of CheckSeigou.
bool BunsetuMng::Sane() const {
  const int total = TotalBunsetu();
  const int kana = TotalKana();
  const int roma = TotalRoma();
  const int hyoki = TotalHyoki();
  return total >= 0 && total <= kMaxBunsetu && BaseBunsetu() >= 0 && BaseBunsetu() <= total &&
         kana >= 0 && kana <= kMaxKana && roma >= 0 && roma <= kMaxRoma && hyoki >= 0 &&
         hyoki <= HyokiCapacity();
}

// A stored 0x0FFE becomes 0xFFFE, which is -2. The result -1 stands for a kana that has no romaji
// position of its own, so callers test for it before doing arithmetic.
int BunsetuMng::RomaPos(int i) const {
  const int stored = static_cast<unsigned short>(m_pRomaPos[i]);
  return static_cast<short>(ShortForm(stored) ? stored | 0xF000 : stored);
}

// -300 is 0xFED4 and is stored as 0x0ED4; -600 is 0xFDA8, has 0xD in bits 8-11 and is stored in
// full. RomaPos restores both.
void BunsetuMng::SetRomaPos(int i, int value) {
  m_pRomaPos[i] = static_cast<short>(ShortForm(value) ? value & 0x0FFF : value);
}

int BunsetuMng::GetTotalBunsetuNum(short* n, short* err) {
  ErrorWord e(err);
  if (!m_cur.bun) return e.Fail(BNST_ERR_NO_TABLE);
  if (n) *n = static_cast<short>(TotalBunsetu());
  return 1;
}

int BunsetuMng::GetCurrentWord(short* n, short* err) {
  ErrorWord e(err);
  if (!m_cur.bun) return e.Fail(BNST_ERR_NO_TABLE);
  // The base part counts the clauses before the current one, which is the same number as the
  // current clause's index.
  if (n) *n = static_cast<short>(BaseBunsetu());
  return 1;
}

int BunsetuMng::Clause(short n, int* start, int* length, short* err) const {
  ErrorWord e(err);
  if (!m_cur.bun || !m_pKanaStop || !m_pKana) return e.Fail(BNST_ERR_NO_TABLE);
  if (!Sane()) return e.Fail(BNST_ERR_LENGTH);
  if (n < 0 || n >= TotalBunsetu()) return e.Fail(BNST_ERR_POSITION);
  // The start is an offset into the buffer, while the table counts from the split. With boundaries
  // -3, 0, 4 and a base reading of 3, clause 0 starts at 0 with length 3 and clause 1 at 3 with
  // length 4. The length is a difference of neighbours, so the split cancels out.
  const int s = KanaStart(n);
  const int l = m_pKanaStop[n + 1] - m_pKanaStop[n];
  if (l < 1 || l > BUNSETU::kMaxKana || s < 0 || s + l > TotalKana()) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  *start = s;
  *length = l;
  return 1;
}

int BunsetuMng::PerClause(short i, short* err) const {
  ErrorWord e(err);
  if (!m_cur.bun) return e.Fail(BNST_ERR_NO_TABLE);
  // The index equal to the clause count is let through, because the boundary tables have an entry
  // there for the end of the last clause.
  if (i < 0 || i > TotalBunsetu()) return e.Fail(BNST_ERR_POSITION);
  return 1;
}

// ---- Whole-set operations -------------------------------------------------

int BunsetuMng::Resplit(int w) {
  // Moves the split without touching the texts. For clauses of 3, 4 and 2 kana, moving it from
  // clause 0 to clause 1 turns the boundaries 0, 3, 7, 9 into -3, 0, 4, 6, the base reading into 3
  // and the current one into 6. Totals and starts are read first because they depend on the
  // counters and tables rewritten below.
  const int total = TotalBunsetu();
  const int kana = TotalKana();
  const int roma = TotalRoma();
  const int hyoki = TotalHyoki();
  const int kanaAt = KanaStart(w);
  const int hyokiAt = HyokiStart(w);
  for (int i = 0; i <= total; ++i) {
    m_pKanaStop[i] = static_cast<short>(m_pKanaStop[i] + BaseOf(m_base.kana) - kanaAt);
    m_pHyokiStop[i] = static_cast<short>(m_pHyokiStop[i] + BaseOf(m_base.hyoki) - hyokiAt);
  }
  if (m_pRomaPos && m_base.roma) {
    // Read before the loop rewrites the position table. The old base is likewise kept in a local,
    // since the positions are still relative to it.
    const int romaAt = RomaStart(kanaAt);
    const int base = *m_base.roma;
    for (int i = 0; i <= kana; ++i) {
      const int p = RomaPos(i);
      // The mark -1 is not a position and must not be shifted with the others.
      if (p != -1) SetRomaPos(i, p + base - romaAt);
    }
    *m_base.roma = static_cast<short>(romaAt);
    *m_cur.roma = static_cast<short>(roma - romaAt);
  }
  *m_base.bun = static_cast<short>(w);
  *m_cur.bun = static_cast<short>(total - w);
  *m_base.kana = static_cast<short>(kanaAt);
  *m_cur.kana = static_cast<short>(kana - kanaAt);
  *m_base.hyoki = static_cast<short>(hyokiAt);
  *m_cur.hyoki = static_cast<short>(hyoki - hyokiAt);
  return 1;
}

int BunsetuMng::SetCurrentWord(short w, short* err) {
  ErrorWord e(err);
  // The base counters exist only in the BNST_MAIN set, so moving the current clause fails with
  // BNST_ERR_NO_TABLE in the other sets.
  if (!m_base.bun || !m_pKanaStop || !m_pHyokiStop) return e.Fail(BNST_ERR_NO_TABLE);
  if (!Sane()) return e.Fail(BNST_ERR_LENGTH);
  if (w < 0 || w >= TotalBunsetu()) return e.Fail(BNST_ERR_POSITION);
  return Resplit(w);
}

int BunsetuMng::TotalRange(short from, short to, const short* stops, short* total, short* err,
                           int scale) {
  ErrorWord e(err);
  if (!m_cur.bun || !stops) return e.Fail(BNST_ERR_NO_TABLE);
  if (!Sane()) return e.Fail(BNST_ERR_LENGTH);
  if (from < 0 || to < from || to > TotalBunsetu()) return e.Fail(BNST_ERR_POSITION);
  // Covers the clauses from `from` up to but not including `to`, so equal arguments give 0.
  // Dividing by scale turns byte positions into UTF-16 units for the notation.
  if (total) *total = static_cast<short>((stops[to] - stops[from]) / scale);
  return 1;
}

int BunsetuMng::GetYomi(short from, short to, unsigned char*, short* total, short* err) {
  // The buffer parameter is unnamed and left untouched: the range getters report a length and copy
  // nothing. Passing null for the boundaries turns a missing text buffer into BNST_ERR_NO_TABLE.
  return TotalRange(from, to, m_pKana ? m_pKanaStop : nullptr, total, err, 1);
}

int BunsetuMng::GetAttr(short from, short to, unsigned char*, short* total, short* err) {
  return TotalRange(from, to, m_pAttr ? m_pKanaStop : nullptr, total, err, 1);
}

int BunsetuMng::GetExtra(short from, short to, unsigned char*, short* total, short* err) {
  return TotalRange(from, to, m_pExtra ? m_pKanaStop : nullptr, total, err, 1);
}

int BunsetuMng::GetRoma(short from, short to, unsigned char*, short* total, short* err) {
  ErrorWord e(err);
  if (!m_pRoma || !m_pRomaPos || !m_pKanaStop) return e.Fail(BNST_ERR_NO_TABLE);
  if (!TotalRange(from, to, m_pKanaStop, nullptr, err, 1)) return 0;
  // Romaji have no boundary table of their own. Their clause limits are the romaji positions of
  // the kana at which the clauses start.
  const int a = RomaStart(KanaStart(from));
  const int b = RomaStart(KanaStart(to));
  if (total) *total = static_cast<short>(b - a);
  return 1;
}

int BunsetuMng::GetHyoki(short from, short to, WCHAR*, short* total, short* err) {
  // The two notation getters divide the sets between them: BNST_DEC answers through GetHyokiDEC
  // alone, the other sets through this one.
  if (m_kind == BNST_DEC) return ErrorWord(err).Fail(BNST_ERR_NO_TABLE);
  return TotalRange(from, to, m_pHyoki ? m_pHyokiStop : nullptr, total, err, HyokiScale());
}

int BunsetuMng::GetHyokiDEC(short from, short to, WCHAR*, short* total, short* err) {
  if (m_kind != BNST_DEC) return ErrorWord(err).Fail(BNST_ERR_NO_TABLE);
  return TotalRange(from, to, m_pHyoki ? m_pHyokiStop : nullptr, total, err, HyokiScale());
}

int BunsetuMng::GetBunsetu(short n, BUNSETU* c, short* err) {
  ErrorWord e(err);
  if (c == nullptr) return e.Fail(BNST_ERR_LENGTH);
  // Parts that the set lacks stay as cleared here. On a failure the clause is cleared again, so
  // the caller does not see one that is half filled.
  c->clear();
  auto fail = [&] {
    c->clear();
    return 0;
  };
  if (!getYomi(n, c->yomi, sizeof c->yomi, &c->yomiLen, &c->fuzoLen, err)) return fail();
  short length = 0;
  if (m_pAttr && !getAttribute(n, c->attr, sizeof c->attr, &length, err)) return fail();
  if (m_pExtra && !getAttrExtra(n, c->attrExtra, sizeof c->attrExtra, &length, err)) return fail();
  // getRoma asks for a size larger than the text but writes no terminator, so one more than the
  // array's size is passed to let a completely filled array through.
  if (m_pRoma && !getRoma(n, c->roma, sizeof c->roma + 1, &c->romaLen, c->romaPos, err)) {
    return fail();
  }
  if (!getHyoki(n, c->hyoki, BUNSETU::kMaxHyoki + 1, &c->hyokiLen, &c->gokanHyokiLen, err)) {
    return fail();
  }
  if (!getWordInfo(n, &c->wordInfo, err)) return fail();
  if (m_pWide && !getWideTbl(n, &c->wideTbl, err)) return fail();
  for (int t = 0; t < BUNSETU::kCat; ++t) {
    if (!getCatTbl(t, n, &c->cat[t], err)) return fail();
  }
  if (!getBunGakuTbl(n, &c->bunGaku, err)) return fail();
  for (int t = 0; t < BUNSETU::kGaku; ++t) {
    // Unlike the category tables, a missing learning table is no error; it yields 0.
    if (!getGakuTbl(t, n, &c->gaku[t], err)) return fail();
  }
  return 1;
}

int BunsetuMng::SetBunsetu(short n, const BUNSETU* c, short* err) {
  ErrorWord e(err);
  if (c == nullptr) return e.Fail(BNST_ERR_LENGTH);
  // Romaji, attributes and extra attributes come before the reading, because their setters find
  // the clause by the old boundaries and setYomi is what moves those. Parts already written stay
  // written when a later one fails.
  if (m_pRoma && !setRoma(n, c->roma, c->romaLen, c->romaPos, c->yomiLen, err)) return 0;
  if (m_pAttr && !setAttribute(n, c->attr, c->yomiLen, err)) return 0;
  if (m_pExtra && !setAttrExtra(n, c->attrExtra, c->yomiLen, err)) return 0;
  if (!setYomi(n, c->yomi, c->yomiLen, c->fuzoLen, err)) return 0;
  if (!setHyoki(n, c->hyoki, c->hyokiLen, err)) return 0;
  // Replaces the whole entry, so the dependent-part length that finally stands is the one in
  // c->wordInfo, not the fuzoLen given to setYomi just before.
  if (!setWordInfo(n, &c->wordInfo, err)) return 0;
  if (m_pWide && !setWideTbl(n, &c->wideTbl, err)) return 0;
  for (int t = 0; t < BUNSETU::kCat; ++t) {
    if (m_pCat[t] && !setCatTbl(t, n, c->cat[t], err)) return 0;
  }
  if (m_pBunGaku && !setBunGakuTbl(n, c->bunGaku, err)) return 0;
  for (int t = 0; t < BUNSETU::kGaku; ++t) {
    if (m_pGaku[t] && !setGakuTbl(t, n, c->gaku[t], err)) return 0;
  }
  return 1;
}

int BunsetuMng::InsBunsetu(short n, const BUNSETU* c, short* err) {
  ErrorWord e(err);
  if (c == nullptr) return e.Fail(BNST_ERR_LENGTH);
  if (!m_cur.bun || !m_pKanaStop || !m_pHyokiStop || !m_pKana || !m_pHyoki || !m_pWordInfo) {
    return e.Fail(BNST_ERR_NO_TABLE);
  }
  if (!Sane()) return e.Fail(BNST_ERR_LENGTH);
  const int total = TotalBunsetu();
  // n equal to the clause count is valid and appends the clause.
  if (n < 0 || n > total) return e.Fail(BNST_ERR_POSITION);
  if (total + 1 > kMaxBunsetu) return e.Fail(BNST_ERR_LENGTH);
  const int kana = c->yomiLen;
  const int roma = m_pRoma ? c->romaLen : 0;
  const int hyoki = c->hyokiLen * HyokiScale();  // positions
  if (kana < 1 || kana > BUNSETU::kMaxKana || TotalKana() + kana > kMaxKana) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  if (roma < 0 || roma > BUNSETU::kMaxRoma || TotalRoma() + roma > kMaxRoma) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  if (c->hyokiLen < 0 || c->hyokiLen > BUNSETU::kMaxHyoki ||
      TotalHyoki() + hyoki > HyokiCapacity()) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  // Where the clause goes, read before anything moves.
  const int kanaStart = KanaStart(n);
  const int hyokiStart = HyokiStart(n);
  const int romaStart = m_pRomaPos && m_cur.roma ? RomaStart(kanaStart) : 0;
  // The inserted romaji go in at the romaji position of the kana found at n, so that kana, or the
  // end entry when appending, must have a position.
  if (kanaStart < 0 || kanaStart > TotalKana() || hyokiStart < 0 || hyokiStart > TotalHyoki() ||
      romaStart < 0 || romaStart > TotalRoma() ||
      (m_pRomaPos && m_cur.roma && RomaPos(kanaStart) == -1)) {
    return e.Fail(BNST_ERR_BOUNDARY);
  }

  // Work without a split, then put the split back where the current clause
  // now stands.
  const int current = BaseBunsetu();
  // With the split at clause 0 the base parts are 0, and boundaries and romaji positions can be
  // used directly as buffer offsets.
  if (m_base.bun && total > 0) Resplit(0);
  // Turns notation positions into bytes: 1 where positions already count bytes, 2 where they count
  // UTF-16 units.
  const int bytesPerPos = 2 / HyokiScale();
  const int totalKana = TotalKana();
  const int kanaAt = m_pKanaStop[n];
  const int hyokiAt = m_pHyokiStop[n] * bytesPerPos;
  const int hyokiBytes = TotalHyoki() * bytesPerPos;
  // Opens a gap at `at` and fills it. `used` is the number of bytes in use before the insertion;
  // the limits checked above guarantee room for the tail.
  auto insert = [](unsigned char* buffer, int used, int at, const void* data, int length) {
    std::memmove(buffer + at + length, buffer + at, used - at);
    std::memcpy(buffer + at, data, length);
  };
  insert(m_pKana, totalKana, kanaAt, c->yomi, kana);
  if (m_pAttr) insert(m_pAttr, totalKana, kanaAt, c->attr, kana);
  if (m_pExtra) insert(m_pExtra, totalKana, kanaAt, c->attrExtra, kana);
  if (m_pRoma && m_pRomaPos && m_cur.roma) {
    const int romaAt = RomaPos(kanaAt);
    insert(m_pRoma, TotalRoma(), romaAt, c->roma, roma);
    // The new table is assembled aside, as writing it in place would overwrite positions still to
    // be read. With positions 0, 2 and end 4, appending a clause of one kana and 3 romaji gives 0,
    // 2, 4, 7.
    std::vector<int> positions(totalKana + 1 + kana);
    for (int i = 0; i < kanaAt; ++i) positions[i] = RomaPos(i);
    for (int i = 0; i < kana; ++i) {
      positions[kanaAt + i] = c->romaPos[i] == -1 ? -1 : romaAt + c->romaPos[i];
    }
    for (int i = kanaAt; i <= totalKana; ++i) {
      const int p = RomaPos(i);
      positions[i + kana] = p == -1 ? -1 : p + roma;
    }
    for (size_t i = 0; i < positions.size(); ++i) SetRomaPos(static_cast<int>(i), positions[i]);
    *m_cur.roma = static_cast<short>(*m_cur.roma + roma);
  }
  insert(m_pHyoki, hyokiBytes, hyokiAt, c->hyoki, 2 * c->hyokiLen);
  // Runs downwards because each new entry comes from the old one below it. Inserting 2 kana at
  // clause 1 into 0, 3, 7 gives 0, 3, 5, 9; entry n itself keeps its value as the new clause's
  // start.
  for (int i = total; i >= n; --i) {
    m_pKanaStop[i + 1] = static_cast<short>(m_pKanaStop[i] + kana);
    m_pHyokiStop[i + 1] = static_cast<short>(m_pHyokiStop[i] + hyoki);
  }
  // Per-clause tables move up from n.
  for (int i = total; i > n; --i) {
    m_pWordInfo[i] = m_pWordInfo[i - 1];
    if (m_pWide) m_pWide[i] = m_pWide[i - 1];
    for (auto* t : m_pCat) {
      if (t) t[i] = t[i - 1];
    }
    // The shorter tables drop the entry that would move past their end.
    if (m_pBunGaku && i < kBunGakuEntries) m_pBunGaku[i] = m_pBunGaku[i - 1];
    for (int g = 0; g < BUNSETU::kGaku; ++g) {
      if (m_pGaku[g] && i < (g == 0 ? kBunGakuEntries : kClauseEntries)) {
        m_pGaku[g][i] = m_pGaku[g][i - 1];
      }
    }
  }
  m_pWordInfo[n] = c->wordInfo;
  if (m_pWide) m_pWide[n] = c->wideTbl;
  for (int t = 0; t < BUNSETU::kCat; ++t) {
    if (m_pCat[t]) m_pCat[t][n] = c->cat[t];
  }
  if (m_pBunGaku) m_pBunGaku[n] = c->bunGaku;
  for (int g = 0; g < BUNSETU::kGaku; ++g) {
    if (m_pGaku[g]) m_pGaku[g][n] = c->gaku[g];
  }
  *m_cur.bun = static_cast<short>(*m_cur.bun + 1);
  *m_cur.kana = static_cast<short>(*m_cur.kana + kana);
  *m_cur.hyoki = static_cast<short>(*m_cur.hyoki + hyoki);
  // A clause inserted before the current one moves the split on.
  if (m_base.bun) Resplit(n < current ? current + 1 : current);
  return 1;
}

int BunsetuMng::DelBunsetu(short n, short* err) {
  ErrorWord e(err);
  int kanaStart = 0;
  int kana = 0;
  // Clause also validates the counters and the index, so the steps below can rely on n naming an
  // existing clause.
  if (!Clause(n, &kanaStart, &kana, err)) return 0;
  if (!m_pHyokiStop || !m_pHyoki || !m_pWordInfo) return e.Fail(BNST_ERR_NO_TABLE);
  const bool hasRoma = m_pRoma && m_pRomaPos && m_cur.roma;
  // Everything the deletion moves is checked before anything moves.
  const int hyokiStart = HyokiStart(n);
  const int hyoki = m_pHyokiStop[n + 1] - m_pHyokiStop[n];  // positions
  if (hyoki < 0 || hyokiStart < 0 || hyokiStart + hyoki > TotalHyoki()) {
    return e.Fail(BNST_ERR_BOUNDARY);
  }
  int roma = 0;
  if (hasRoma) {
    const int romaStart = RomaStart(kanaStart);
    // The romaji length is the distance between the positions at the clause's two edges, so both
    // edges must have one.
    roma = RomaStart(kanaStart + kana) - romaStart;
    if (RomaPos(kanaStart) == -1 || RomaPos(kanaStart + kana) == -1 || romaStart < 0 || roma < 0 ||
        romaStart + roma > TotalRoma()) {
      return e.Fail(BNST_ERR_LENGTH);
    }
  }

  const int total = TotalBunsetu();
  const int current = BaseBunsetu();
  // As in insertion, the tables are used as plain offsets from here on until the split is set
  // again.
  if (m_base.bun) Resplit(0);
  const int bytesPerPos = 2 / HyokiScale();
  const int totalKana = TotalKana();
  const int kanaAt = m_pKanaStop[n];
  auto erase = [](unsigned char* buffer, int used, int at, int length) {
    std::memmove(buffer + at, buffer + at + length, used - at - length);
  };
  if (hasRoma) {
    const int romaAt = RomaPos(kanaAt);
    erase(m_pRoma, TotalRoma(), romaAt, roma);
    // Reading ahead of the write index in an upward loop does not meet entries already changed.
    // The condition includes the end entry, which moves down as well.
    for (int i = kanaAt; i + kana <= totalKana; ++i) {
      const int p = RomaPos(i + kana);
      SetRomaPos(i, p == -1 ? -1 : p - roma);
    }
    *m_cur.roma = static_cast<short>(*m_cur.roma - roma);
  }
  erase(m_pKana, totalKana, kanaAt, kana);
  if (m_pAttr) erase(m_pAttr, totalKana, kanaAt, kana);
  if (m_pExtra) erase(m_pExtra, totalKana, kanaAt, kana);
  erase(m_pHyoki, TotalHyoki() * bytesPerPos, m_pHyokiStop[n] * bytesPerPos, hyoki * bytesPerPos);
  // Each boundary takes over its successor less the removed length: deleting clause 1 from 0, 3,
  // 5, 9 leaves 0, 3, 7. The last of them is then the new total, which is what the counters are
  // set from below.
  for (int i = n; i < total; ++i) {
    m_pKanaStop[i] = static_cast<short>(m_pKanaStop[i + 1] - kana);
    m_pHyokiStop[i] = static_cast<short>(m_pHyokiStop[i + 1] - hyoki);
  }
  // Stops one short of the old count, since the last clause has no successor to copy from. The old
  // last entry stays in the tables behind the new count.
  for (int i = n; i + 1 < total; ++i) {
    m_pWordInfo[i] = m_pWordInfo[i + 1];
    if (m_pWide) m_pWide[i] = m_pWide[i + 1];
    for (auto* t : m_pCat) {
      if (t) t[i] = t[i + 1];
    }
    if (m_pBunGaku && i + 1 < kBunGakuEntries) m_pBunGaku[i] = m_pBunGaku[i + 1];
    for (int g = 0; g < BUNSETU::kGaku; ++g) {
      if (m_pGaku[g] && i + 1 < (g == 0 ? kBunGakuEntries : kClauseEntries)) {
        m_pGaku[g][i] = m_pGaku[g][i + 1];
      }
    }
  }
  *m_cur.bun = static_cast<short>(*m_cur.bun - 1);
  // The totals are read again from the boundary tables.
  *m_cur.kana = m_pKanaStop[total - 1];
  *m_cur.hyoki = m_pHyokiStop[total - 1];
  // A clause deleted before the current one moves the split back.
  if (m_base.bun && total - 1 > 0) {
    const int w = n < current ? current - 1 : current;
    // When the current clause was the last one and is itself deleted, the new last clause becomes
    // current. Of 3 clauses with index 2 current, deleting clause 0 or clause 2 both lead to index
    // 1. With no clause left the split stays at 0.
    Resplit(w < total - 1 ? w : total - 2);
  }
  return 1;
}

// ---- Consistency ----------------------------------------------------------

int BunsetuMng::CheckSeigou(short* err) {
  // Changes nothing and stops at the first contradiction between counters, boundaries, word
  // entries and romaji positions. Reading and notation boundaries must be negative before the
  // current clause, 0 at it and positive after it.
  ErrorWord e(err);
  if (!m_cur.bun || !m_pKanaStop || !m_pHyokiStop) return e.Fail(BNST_ERR_NO_TABLE);
  const int total = TotalBunsetu();
  const int base = BaseBunsetu();
  if (total < 0 || total > kMaxBunsetu || base < 0 || base > total) {
    return e.Fail(BNST_ERR_POSITION);
  }
  // The same rules for the reading and the notation boundaries.
  auto checkStops = [&](const short* stops, int counter, const short* baseCounter, int maxLength,
                        int capacity) {
    const int baseValue = baseCounter ? *baseCounter : 0;
    // Boundaries -3, 0, 4, 6 span 9, so a base of 3 and a current counter of 6 agree with them.
    if (counter + baseValue != stops[total] - stops[0] || counter + baseValue > capacity) {
      return e.Fail(BNST_ERR_BOUNDARY);
    }
    // The first boundary is the base part's length with its sign reversed. Without clauses before
    // the current one the base has to be 0.
    if (base > 0 ? (baseValue <= 0 || baseValue != -stops[0]) : baseValue != 0) {
      return e.Fail(BNST_ERR_BOUNDARY);
    }
    for (int i = 0; i < total; ++i) {
      if ((i < base && stops[i] >= 0) || (i == base && stops[i] != 0) ||
          (i > base && stops[i] <= 0)) {
        return e.Fail(BNST_ERR_BOUNDARY);
      }
      const int length = stops[i + 1] - stops[i];
      if (length < 1 || length > maxLength) return e.Fail(BNST_ERR_LENGTH);
    }
    return 1;
  };
  if (!checkStops(m_pKanaStop, *m_cur.kana, m_base.kana, BUNSETU::kMaxKana, kMaxKana)) return 0;
  for (int i = 0; m_pWordInfo && i < total; ++i) {
    if (m_pWordInfo[i].FuzoYomiLen > m_pKanaStop[i + 1] - m_pKanaStop[i]) {
      return e.Fail(BNST_ERR_LENGTH);
    }
  }
  if (m_pRomaPos && m_cur.roma) {
    const int kana = TotalKana();
    const int first = RomaPos(0);
    const int last = RomaPos(kana);
    if (TotalRoma() != last - first || TotalRoma() > kMaxRoma) return e.Fail(BNST_ERR_NO_TABLE);
    const int baseRoma = BaseOf(m_base.roma);
    if (base > 0 ? (baseRoma <= 0 || baseRoma != -first) : baseRoma != 0) {
      return e.Fail(BNST_ERR_BOUNDARY);
    }
    // The kana index at which the current clause starts; the romaji positions must pass through 0
    // at the same kana as the reading does. With the split behind the last clause, that is the end
    // of the reading.
    const int at = KanaStart(base < total ? base : total);
    int previous = -1;
    for (int i = 0; i <= kana; ++i) {
      const int p = RomaPos(i);
      // A kana without a position leaves `previous` as it was, so the step test runs between the
      // nearest two kana that have one.
      if (p == -1) continue;
      if ((i < at && p >= 0) || (i == at && p != 0) || (i > at && p <= 0)) {
        return e.Fail(BNST_ERR_BOUNDARY);
      }
      if (i > 0 && previous != -1) {
        const int step = p - previous;
        if (step < 1 || step > kMaxRoma) return e.Fail(BNST_ERR_BOUNDARY);
      }
      previous = p;
    }
  }
  // The length limit is doubled because most sets count the notation in bytes, two to a UTF-16
  // unit.
  return checkStops(m_pHyokiStop, *m_cur.hyoki, m_base.hyoki, 2 * BUNSETU::kMaxHyoki,
                    HyokiCapacity());
}

int BunsetuMng::CheckBunsetuSeigou(const BUNSETU* c, short* err) {
  ErrorWord e(err);
  // The dependent part must be strictly shorter than the reading, leaving at least one kana for
  // the word itself. CheckSeigou is looser and accepts equal lengths.
  if (c == nullptr || c->fuzoLen >= c->yomiLen || c->hyokiLen < c->gokanHyokiLen) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  return 1;
}

// ---- One part of one clause -----------------------------------------------

int BunsetuMng::GetParallel(short n, const unsigned char* buffer, unsigned char* out, short size,
                            short* length, short* err) {
  int start = 0;
  int l = 0;
  if (!Clause(n, &start, &l, err)) return 0;
  if (!buffer) return ErrorWord(err).Fail(BNST_ERR_NO_TABLE);
  // The size has to exceed the length by the terminating 0: a clause of 5 kana needs a buffer of
  // 6.
  if (out == nullptr || size <= l) return ErrorWord(err).Fail(BNST_ERR_LENGTH);
  std::memcpy(out, buffer + start, l);
  out[l] = 0;
  if (length) *length = static_cast<short>(l);
  return 1;
}

int BunsetuMng::getYomi(short n, unsigned char* out, short size, short* length, short* fuzoLen,
                        short* err) {
  if (!GetParallel(n, m_pKana, out, size, length, err)) return 0;
  // The dependent-part length is kept in the word entry, not beside the reading, and reads as 0
  // where the set has no word entries.
  if (fuzoLen) *fuzoLen = m_pWordInfo ? m_pWordInfo[n].FuzoYomiLen : 0;
  return 1;
}

int BunsetuMng::getAttribute(short n, unsigned char* out, short size, short* length, short* err) {
  return GetParallel(n, m_pAttr, out, size, length, err);
}

int BunsetuMng::getAttrExtra(short n, unsigned char* out, short size, short* length, short* err) {
  return GetParallel(n, m_pExtra, out, size, length, err);
}

int BunsetuMng::getRoma(short n, unsigned char* out, short size, short* length, short* positions,
                        short* err) {
  int start = 0;
  int l = 0;
  if (!Clause(n, &start, &l, err)) return 0;
  ErrorWord e(err);
  if (!m_pRoma || !m_pRomaPos) return e.Fail(BNST_ERR_NO_TABLE);
  const int first = RomaStart(start);
  const int end = RomaStart(start + l);
  const int romaLen = end - first;
  // Both edges need a real position, or the difference above would mean nothing. The first of them
  // is also the copy's offset, so it must not be negative.
  if (RomaPos(start) == -1 || RomaPos(start + l) == -1 || first < 0 || romaLen < 0 ||
      romaLen > BUNSETU::kMaxRoma || end > TotalRoma() || out == nullptr || size <= romaLen) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  std::memcpy(out, m_pRoma + first, romaLen);
  if (length) *length = static_cast<short>(romaLen);
  // Gives one entry more than there are kana; the last is the romaji length, so a caller can get
  // the extent of the final kana as well.
  for (int i = 0; positions && i <= l; ++i) {
    const int p = RomaPos(start + i);
    // Counts from the clause's own start: with a base of 4, a stored -2 in a clause starting at
    // romaji 0 becomes 2. SetBunsetu and InsBunsetu expect positions in this form.
    positions[i] = static_cast<short>(p == -1 ? -1 : p + BaseOf(m_base.roma) - first);
  }
  return 1;
}

int BunsetuMng::getHyoki(short n, WCHAR* out, short size, short* length, short* gokanLen,
                         short* err) {
  ErrorWord e(err);
  if (!m_cur.bun || !m_pHyoki || !m_pHyokiStop) return e.Fail(BNST_ERR_NO_TABLE);
  if (!Sane()) return e.Fail(BNST_ERR_LENGTH);
  if (n < 0 || n >= TotalBunsetu()) return e.Fail(BNST_ERR_POSITION);
  const int scale = 2 / HyokiScale();  // bytes per position
  const int start = HyokiStart(n);
  const int positions = m_pHyokiStop[n + 1] - m_pHyokiStop[n];
  const int units = positions * scale / 2;
  // An odd number of bytes cannot be a run of UTF-16 units and counts as damage. Six byte
  // positions, or three unit positions, both make 3 units.
  if (positions < 0 || positions * scale % 2 != 0 || units > BUNSETU::kMaxHyoki || start < 0 ||
      start + positions > TotalHyoki() || out == nullptr || size <= units) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  std::memcpy(out, m_pHyoki + start * scale, units * sizeof(WCHAR));
  out[units] = 0;
  if (length) *length = static_cast<short>(units);
  // WordHyoLen counts bytes, and the result is in units.
  if (gokanLen) *gokanLen = m_pWordInfo ? m_pWordInfo[n].WordHyoLen / 2 : 0;
  return 1;
}

int BunsetuMng::getWordInfo(short n, HTBL2* out, short* err) {
  ErrorWord e(err);
  if (!m_pWordInfo) return e.Fail(BNST_ERR_NO_TABLE);
  if (!PerClause(n, err)) return 0;
  // PerClause admits the index equal to the clause count, so the table's own capacity has to be
  // checked too.
  if (n >= kClauseEntries || out == nullptr) return e.Fail(BNST_ERR_POSITION);
  *out = m_pWordInfo[n];
  return 1;
}

int BunsetuMng::getWideTbl(short n, HTBL2* out, short* err) {
  ErrorWord e(err);
  if (!m_pWide) return 0;  // no wide entries in this set: not an error
  if (!PerClause(n, err)) return 0;
  if (n >= kClauseEntries || out == nullptr) return e.Fail(BNST_ERR_POSITION);
  *out = m_pWide[n];
  return 1;
}

void BunsetuMng::Shift(short* table, int n, int delta, short* counter, short* base) {
  // Keeps the zero at the current clause. If clause 0 of -3, 0, 4 grows by 2, the table becomes
  // -5, 0, 4 and the base goes from 3 to 5; if clause 1 grows by 2, it becomes -3, 0, 6 and the
  // current counter goes from 4 to 6.
  if (n < BaseBunsetu()) {
    for (int i = 0; i <= n; ++i) table[i] = static_cast<short>(table[i] - delta);
    *base = static_cast<short>(*base + delta);
  } else {
    for (int i = n + 1; i <= TotalBunsetu(); ++i) table[i] = static_cast<short>(table[i] + delta);
    *counter = static_cast<short>(*counter + delta);
  }
}

int BunsetuMng::setYomi(short n, const unsigned char* text, short length, short fuzoLen,
                        short* err) {
  int start = 0;
  int old = 0;
  if (!Clause(n, &start, &old, err)) return 0;
  ErrorWord e(err);
  const int delta = length - old;
  if (text == nullptr || length < 1 || length > BUNSETU::kMaxKana ||
      TotalKana() + delta > kMaxKana) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  // The text behind the clause is moved before the new text is written, and both happen before
  // Shift changes the boundaries and the total used here.
  std::memmove(m_pKana + start + length, m_pKana + start + old, TotalKana() - start - old);
  std::memcpy(m_pKana + start, text, length);
  Shift(m_pKanaStop, n, delta, m_cur.kana, m_base.kana);
  // A fuzoLen of -1 keeps the dependent-part length already in the word entry.
  if (fuzoLen != -1 && m_pWordInfo) m_pWordInfo[n].FuzoYomiLen = static_cast<BYTE>(fuzoLen);
  return 1;
}

int BunsetuMng::ReplaceParallel(short n, unsigned char* buffer, const unsigned char* bytes,
                                short length, short* err) {
  int start = 0;
  int old = 0;
  if (!Clause(n, &start, &old, err)) return 0;
  ErrorWord e(err);
  if (!buffer) return e.Fail(BNST_ERR_NO_TABLE);
  // The length is the new reading length, not the old one. Until setYomi is called with the same
  // length, this buffer is laid out for boundaries that are not yet in the table.
  const int delta = length - old;
  if (bytes == nullptr || length < 1 || length > BUNSETU::kMaxKana ||
      TotalKana() + delta > kMaxKana) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  // Laid out as the reading is: the reading's own setter moves the
  // boundaries afterwards.
  std::memmove(buffer + start + length, buffer + start + old, TotalKana() - start - old);
  std::memcpy(buffer + start, bytes, length);
  return 1;
}

int BunsetuMng::setAttribute(short n, const unsigned char* bytes, short length, short* err) {
  return ReplaceParallel(n, m_pAttr, bytes, length, err);
}

int BunsetuMng::setAttrExtra(short n, const unsigned char* bytes, short length, short* err) {
  return ReplaceParallel(n, m_pExtra, bytes, length, err);
}

int BunsetuMng::setRoma(short n, const unsigned char* text, short length, const short* positions,
                        short kanaLength, short* err) {
  // Runs while the kana boundaries are still the old ones: `old` comes from the table, and
  // kanaLength is the length that setYomi will set afterwards. The position table is already
  // rewritten for that new length.
  int start = 0;
  int old = 0;
  if (!Clause(n, &start, &old, err)) return 0;
  ErrorWord e(err);
  if (!m_pRoma || !m_pRomaPos || !m_cur.roma) return e.Fail(BNST_ERR_NO_TABLE);
  const int kana = TotalKana();
  const int first = RomaStart(start);
  const int end = RomaStart(start + old);
  const int delta = length - (end - first);
  if (text == nullptr || positions == nullptr || length < 0 || length > BUNSETU::kMaxRoma ||
      kanaLength < 1 || kanaLength > BUNSETU::kMaxKana || RomaPos(start) == -1 ||
      RomaPos(start + old) == -1 || first < 0 || end < first || end > TotalRoma() ||
      TotalRoma() + delta > kMaxSetRoma || kana + kanaLength - old > kMaxKana) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  // The tail is taken from the old end, so this has to come before the clause's new romaji are
  // written and before the romaji counters change.
  std::memmove(m_pRoma + first + length, m_pRoma + end, TotalRoma() - end);
  std::memcpy(m_pRoma + first, text, length);

  // The positions in absolute terms: those before the clause stay, the
  // clause's own are the given ones, those after move with the romaji.
  const int base = BaseOf(m_base.roma);
  // Collected in full before being written back, because a changed kana length shifts the entries
  // and writing in place could overwrite ones not yet read.
  std::vector<int> absolute;
  absolute.reserve(kana + kanaLength - old + 1);
  auto abs = [&](int i) {
    const int p = RomaPos(i);
    return p == -1 ? -1 : p + base;
  };
  for (int i = 0; i < start; ++i) absolute.push_back(abs(i));
  for (int i = 0; i < kanaLength; ++i) {
    absolute.push_back(positions[i] == -1 ? -1 : first + positions[i]);
  }
  // Starts at the old edge of the next clause and includes the end entry, which carries the total
  // romaji length.
  for (int i = start + old; i <= kana; ++i) {
    const int p = abs(i);
    absolute.push_back(p == -1 ? -1 : p + delta);
  }
  // A clause of the base part moves the current clause's start.
  const int newBase = n < BaseBunsetu() ? base + delta : base;
  for (size_t i = 0; i < absolute.size(); ++i) {
    SetRomaPos(static_cast<int>(i), absolute[i] == -1 ? -1 : absolute[i] - newBase);
  }
  if (n < BaseBunsetu()) {
    *m_base.roma = static_cast<short>(newBase);
  } else {
    *m_cur.roma = static_cast<short>(*m_cur.roma + delta);
  }
  return 1;
}

int BunsetuMng::setHyoki(short n, const WCHAR* text, short length, short* err) {
  ErrorWord e(err);
  if (!m_cur.bun || !m_pHyoki || !m_pHyokiStop) return e.Fail(BNST_ERR_NO_TABLE);
  if (!Sane()) return e.Fail(BNST_ERR_LENGTH);
  if (n < 0 || n >= TotalBunsetu()) return e.Fail(BNST_ERR_POSITION);
  const int scale = 2 / HyokiScale();
  const int start = HyokiStart(n);
  const int old = m_pHyokiStop[n + 1] - m_pHyokiStop[n];
  // Three units become 6 positions where positions are bytes and 3 where they are units. A length
  // of 0 is accepted and empties the notation.
  const int positions = length * 2 / scale;
  const int delta = positions - old;
  if (text == nullptr || length < 0 || length > BUNSETU::kMaxHyoki || old < 0 || start < 0 ||
      start + old > TotalHyoki() || TotalHyoki() + delta > HyokiCapacity()) {
    return e.Fail(BNST_ERR_LENGTH);
  }
  unsigned char* at = m_pHyoki + start * scale;
  // Moves the tail by whole positions, converted to bytes, before the text is copied in. No
  // terminator is written, since the next clause follows directly in the shared buffer.
  std::memmove(at + positions * scale, at + old * scale, (TotalHyoki() - start - old) * scale);
  std::memcpy(at, text, length * sizeof(WCHAR));
  Shift(m_pHyokiStop, n, delta, m_cur.hyoki, m_base.hyoki);
  return 1;
}

int BunsetuMng::setWordInfo(short n, const HTBL2* info, short* err) {
  ErrorWord e(err);
  if (!m_pWordInfo) return e.Fail(BNST_ERR_NO_TABLE);
  if (!PerClause(n, err)) return 0;
  // Word entries can also be set at the index just behind the last clause, as long as the table
  // reaches that far.
  if (n >= kClauseEntries || info == nullptr) return e.Fail(BNST_ERR_POSITION);
  m_pWordInfo[n] = *info;
  return 1;
}

int BunsetuMng::setWideTbl(short n, const HTBL2* info, short* err) {
  ErrorWord e(err);
  if (!m_pWide) return e.Fail(BNST_ERR_NO_TABLE);
  if (!PerClause(n, err)) return 0;
  if (n >= kClauseEntries || info == nullptr) return e.Fail(BNST_ERR_POSITION);
  m_pWide[n] = *info;
  return 1;
}

int BunsetuMng::ChgHyokiWordInfo(short n, const WCHAR* text, short length, const HTBL2* info,
                                 short gokanLen, short* err) {
  ErrorWord e(err);
  // The word entry counts the notation in bytes, so an entry of 6 goes with a gokanLen of 3. The
  // mismatch is caught before the notation is replaced.
  if (info == nullptr || info->WordHyoLen / 2 != gokanLen) return e.Fail(BNST_ERR_LENGTH);
  if (!setHyoki(n, text, length, err)) return 0;
  return setWordInfo(n, info, err);
}

// ---- Table entries --------------------------------------------------------

namespace {

// Checks only the upper end of the index; the callers run PerClause first, which refuses negative
// ones. missingIsZero decides whether an absent table is an error or reads as 0.
template <typename T>
int GetEntry(const T* table, int capacity, short i, T* value, short* err, bool missingIsZero) {
  ErrorWord e(err);
  if (!table) {
    if (!missingIsZero) return e.Fail(BNST_ERR_NO_TABLE);
    if (value) *value = 0;
    return 1;
  }
  if (i >= capacity || value == nullptr) return e.Fail(BNST_ERR_POSITION);
  *value = table[i];
  return 1;
}

// An absent table is an error for writing even where reading it gives 0, so SetBunsetu tests the
// table pointer before it calls a setter.
template <typename T>
int SetEntry(T* table, int capacity, short i, T value, short* err) {
  ErrorWord e(err);
  if (!table) return e.Fail(BNST_ERR_NO_TABLE);
  if (i >= capacity) return e.Fail(BNST_ERR_POSITION);
  table[i] = value;
  return 1;
}

}  // namespace

int BunsetuMng::getKanaStopTbl(short i, short* value, short* err) {
  if (!PerClause(i, err)) return 0;
  // The value is returned as stored, counted from the current clause's start, and is therefore
  // negative for the clauses before it.
  return GetEntry<short>(m_pKanaStop, kStopEntries, i, value, err, false);
}

int BunsetuMng::setKanaStopTbl(short i, short value, short* err) {
  if (!PerClause(i, err)) return 0;
  // Writes the single entry and nothing else. A caller changing boundaries this way must keep the
  // other entries and the counters in step, or CheckSeigou will report a mismatch.
  return SetEntry<short>(m_pKanaStop, kStopEntries, i, value, err);
}

int BunsetuMng::getMentionStopTbl(short i, short* value, short* err) {
  if (!PerClause(i, err)) return 0;
  return GetEntry<short>(m_pHyokiStop, kStopEntries, i, value, err, false);
}

int BunsetuMng::setMentionStopTbl(short i, short value, short* err) {
  if (!PerClause(i, err)) return 0;
  // As with the reading boundaries, no text moves and no counter follows. The value is in the
  // set's own positions, which may be bytes or units.
  return SetEntry<short>(m_pHyokiStop, kStopEntries, i, value, err);
}

// The learning tables read as 0 where the set has none.
int BunsetuMng::getBunGakuTbl(short i, short* value, short* err) {
  if (!PerClause(i, err)) return 0;
  return GetEntry<short>(m_pBunGaku, kBunGakuEntries, i, value, err, true);
}

int BunsetuMng::setBunGakuTbl(short i, short value, short* err) {
  if (!PerClause(i, err)) return 0;
  return SetEntry<short>(m_pBunGaku, kBunGakuEntries, i, value, err);
}

int BunsetuMng::getCatTbl(int table, short i, unsigned char* value, short* err) {
  // The table number is checked before it indexes the pointer array. An unknown number gives the
  // same code as a table that the set lacks.
  if (table < 0 || table >= BUNSETU::kCat) return ErrorWord(err).Fail(BNST_ERR_NO_TABLE);
  if (!PerClause(i, err)) return 0;
  return GetEntry<unsigned char>(m_pCat[table], kClauseEntries, i, value, err, false);
}

int BunsetuMng::setCatTbl(int table, short i, unsigned char value, short* err) {
  if (table < 0 || table >= BUNSETU::kCat) return ErrorWord(err).Fail(BNST_ERR_NO_TABLE);
  if (!PerClause(i, err)) return 0;
  return SetEntry<unsigned char>(m_pCat[table], kClauseEntries, i, value, err);
}

int BunsetuMng::getGakuTbl(int table, short i, unsigned char* value, short* err) {
  if (table < 0 || table >= BUNSETU::kGaku) return ErrorWord(err).Fail(BNST_ERR_NO_TABLE);
  if (!PerClause(i, err)) return 0;
  // Table 0 shares the shorter length of the bunGaku table, so its last valid index is one lower
  // than that of the others.
  const int capacity = table == 0 ? kBunGakuEntries : kClauseEntries;
  return GetEntry<unsigned char>(m_pGaku[table], capacity, i, value, err, true);
}

int BunsetuMng::setGakuTbl(int table, short i, unsigned char value, short* err) {
  if (table < 0 || table >= BUNSETU::kGaku) return ErrorWord(err).Fail(BNST_ERR_NO_TABLE);
  if (!PerClause(i, err)) return 0;
  const int capacity = table == 0 ? kBunGakuEntries : kClauseEntries;
  // For tables 4 and 5, whose pointers setKind leaves null, this fails with BNST_ERR_NO_TABLE
  // although getGakuTbl returns 0 for them.
  return SetEntry<unsigned char>(m_pGaku[table], capacity, i, value, err);
}
