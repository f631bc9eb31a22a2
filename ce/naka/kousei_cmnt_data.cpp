// CKouseiCmntData, its list, and the map from a record's kind to its class.
#include "ce/naka/kousei_cmnt_data.h"

#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/douongo_cmnt_data.h"
#include "ce/naka/kousei_cmnt_kinds.h"
#include "ce/naka/session_link.h"
#include "common/text_units.h"

// ---- CKouseiCmntData --------------------------------------------------------------

CKouseiCmntData::CKouseiCmntData(const CAnalysis* analysis, short clause,
                                 const tagCMNTGET& record)
    : m_nClause(clause),
      m_wKind(record.wRelatedCount > kCmntRelatedCount ? 0 : record.wKind),
      m_pNext(nullptr),
      m_pAnalysis(analysis),
      m_nMatchEnd(0),
      m_nMatchStart(0),
      m_nMatchRec(0),
      m_bModifierSkipped(0),
      m_nKatuCount(0),
      m_nFuzoCount(0),
      m_byHinsiTbl{},
      m_bReplaceAvail(0) {}

CKouseiCmntData::~CKouseiCmntData() = default;

// The base form answers 0 and leaves the record untouched. GetReplaceInfo reaches this overload
// with a nonzero mode, and the one taking two marks with mode 0.
int CKouseiCmntData::getReplaceInfo(CAnalysis*, CConvertEngine*, const CBunsetu&,
                                    tag_PRFREPLACE&, int) {
  return 0;
}

int CKouseiCmntData::getReplaceInfo(WCHAR, WCHAR, const CBunsetu&, tag_PRFREPLACE&) { return 0; }

// The match end starts at the clause's current position and the replacement flag at 0, so nothing
// from a previously checked clause carries over. DoCheck's answer is reduced to exactly 1 or 0.
int CKouseiCmntData::DoProof(const CAnalysis* analysis, const CConvertEngine* engine,
                             const CBunsetu& clause) {
  m_nMatchEnd = clause.GetCurrentPos();
  m_bReplaceAvail = 0;
  return DoCheck(analysis, engine, clause) ? 1 : 0;
}

// The check is run again here rather than trusting an earlier DoProof, because the match members
// belong to whichever clause was checked last. A nonzero mode serves five kinds and passes on the
// replaced argument; mode 0 serves CMNT_GOYOU alone and passes the two comment marks instead.
int CKouseiCmntData::GetReplaceInfo(CAnalysis* analysis, CConvertEngine* engine,
                                    const CBunsetu& clause, tag_PRFREPLACE& record, int mode,
                                    int replaced) {
  if (engine == nullptr) return 0;
  if (mode != 0) {
    const WORD k = m_wKind;
    if (k != CMNT_NAME_CHANGE && k != CMNT_GOYOU_EX && k != CMNT_CORRECT_TIP &&
        k != CMNT_DOUONGO && k != CMNT_BROKEN)
      return 0;
    // Automatic conversion offers only tips and homophones.
    if (engine->HenMode == 2 && k != CMNT_CORRECT_TIP && k != CMNT_DOUONGO) return 0;
    m_nMatchEnd = clause.GetCurrentPos();
    m_bReplaceAvail = 0;
    // A match alone is not enough in this mode: the flag cleared just above must also have been
    // set during DoCheck. The mode 0 path asks only for the match.
    if (!DoCheck(analysis, engine, clause) || !m_bReplaceAvail) return 0;
    return getReplaceInfo(analysis, engine, clause, record, replaced);
  }
  if (m_wKind != CMNT_GOYOU) return 0;
  m_nMatchEnd = clause.GetCurrentPos();
  if (!DoCheck(analysis, engine, clause)) return 0;
  const CManager* manager = engine->Manager;
  const WCHAR open = manager != nullptr ? SessionCommentMarkChar(manager, 0) : u'≪';
  const WCHAR close = manager != nullptr ? SessionCommentMarkChar(manager, 1) : u'≫';
  return getReplaceInfo(open, close, clause, record);
}

// The position reported is m_nMatchEnd as it stands, so this belongs after the match has been set
// for the same clause.
int CKouseiCmntData::PrfSetResult(const CAnalysis* analysis, const CBunsetu& clause,
                                  const WCHAR* text) const {
  if (analysis == nullptr) return 0;
  return analysis->PrfSetResult(clause, m_nMatchEnd, 0, text);
}

// Lengths are counted in UTF-16 units, so parts of 2, 3 and 1 units need 7 with the terminator.
// The joined text is freed as soon as PrfSetResult returns, so the pointer must not be kept beyond
// that call. A null part or a failed allocation gives 0 and reports nothing.
int CKouseiCmntData::PrfSetTypicalComment(const CAnalysis* analysis, const CBunsetu& clause,
                                          const WCHAR* head, const WCHAR* middle,
                                          const WCHAR* tail) const {
  if (analysis == nullptr || head == nullptr || middle == nullptr || tail == nullptr) return 0;
  const int a = quibtext::UnitLength(head), b = quibtext::UnitLength(middle), c = quibtext::UnitLength(tail);
  WCHAR* joined = new (std::nothrow) WCHAR[a + b + c + 1];
  if (joined == nullptr) return 0;
  std::memcpy(joined, head, a * sizeof(WCHAR));
  std::memcpy(joined + a, middle, b * sizeof(WCHAR));
  std::memcpy(joined + a + b, tail, c * sizeof(WCHAR));
  joined[a + b + c] = 0;
  const int result = PrfSetResult(analysis, clause, joined);
  delete[] joined;
  return result;
}

short CKouseiCmntData::Yomi2Hyoki(const CAnalysis* analysis, const unsigned char* reading,
                                  unsigned short length, WCHAR* out, unsigned short capacity,
                                  short a, short b, const unsigned char* extra) {
  if (analysis == nullptr) return 0;
  return const_cast<CAnalysis*>(analysis)->Yomi2Hyoki(reading, length, out, capacity, a, b, extra);
}

const CConvertEngine* CKouseiCmntData::EngineOf(const CAnalysis* analysis,
                                                const CConvertEngine* engine) {
  return engine != nullptr ? engine : analysis != nullptr ? analysis->m_pEngine : nullptr;
}

// Counts the units before the next comma or the terminator: "ab,c" gives 2, while null, an empty
// text or a leading comma gives 0. A caller stepping to the next field must first see that p[n] is
// a comma, since the count alone does not tell it from the end.
int CKouseiCmntData::GetKouseiDataField(const WCHAR* p) {
  int n = 0;
  while (p != nullptr && p[n] != 0 && p[n] != u',') ++n;
  return n;
}

// One byte results per unit, and a single unit outside the two ranges rejects the whole text with
// null. U+FF71, for example, becomes 0xFF71 - 0xFF61 + 0xA1 = 0xB1. With n = 0 the result is an
// empty string, not null. The caller owns the array and frees it with delete[].
unsigned char* CKouseiCmntData::HalfWidthWideCharToChar(const WCHAR* p, int n) {
  if (p == nullptr || n < 0) return nullptr;
  unsigned char* out = new (std::nothrow) unsigned char[n + 1];
  if (out == nullptr) return nullptr;
  for (int i = 0; i < n; ++i) {
    const WCHAR c = p[i];
    if (c >= 0x0020 && c <= 0x007E) {
      out[i] = static_cast<unsigned char>(c);
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      out[i] = static_cast<unsigned char>(c - 0xFF61 + 0xA1);
    } else {
      delete[] out;
      return nullptr;
    }
  }
  out[n] = 0;
  return out;
}

// ---- The map from kinds to classes ----------------------------------------------

CKouseiCmntData* NewKouseiCmntData(const CAnalysis* analysis, short clause,
                                   const tagCMNTGET& record) {
  // Null comes back for a refused record, a kind without a class or a failed allocation alike.
  // Otherwise the caller owns the new object.
  if (!bIsKouseiDataCmnt(record)) return nullptr;
  switch (record.wKind) {
    case CMNT_KANA:
    case CMNT_KANA_PERMIT:
    case CMNT_KANA_HIST:
      return new (std::nothrow) CKanaCmntData(analysis, clause, record);
    case CMNT_GOYOU:
      return new (std::nothrow) CGoyouCmntData(analysis, clause, record, 1);
    case CMNT_GODOKU:
      return new (std::nothrow) CGodokuCmntData(analysis, clause, record);
    case CMNT_GODOKU_AI:
      return new (std::nothrow) CGodokuAICmntData(analysis, clause, record);
    case CMNT_NAME_CHANGE:
      return new (std::nothrow) CNameChangeCmntData(analysis, clause, record);
    case CMNT_GOYOU_EX:
      return new (std::nothrow) CGoyouExCmntData(analysis, clause, record);
    case CMNT_CORRECT_TIP:
      return new (std::nothrow) CCorrectTipCmntData(analysis, clause, record);
    case CMNT_HOWTO:
      return new (std::nothrow) CHowToCmntData(analysis, clause, record);
    case CMNT_DOUONGO:
      return new (std::nothrow) CDouongoCmntData(analysis, clause, record);
    case CMNT_BROKEN:
      return new (std::nothrow) CBrokenCmntData(analysis, clause, record);
    default:
      return nullptr;
  }
}

// ---- CKouseiCmntDataList ----------------------------------------------------------

CKouseiCmntData* CKouseiCmntDataList::first() {
  // m_pPrev trails one object behind the cursor and is null at the head; the list is linked one
  // way only, so remove() needs it to unlink.
  m_pPrev = nullptr;
  m_pCur = m_pFirst;
  return m_pCur;
}

CKouseiCmntData* CKouseiCmntDataList::next() {
  if (m_pCur == nullptr) return nullptr;
  m_pPrev = m_pCur;
  m_pCur = m_pCur->m_pNext;
  return m_pCur;
}

// The cursor lands on the object after the deleted one and m_pPrev stays put, so a loop must not
// call next() after a removal or it would skip an object.
CKouseiCmntData* CKouseiCmntDataList::remove() {
  if (m_pCur == nullptr) return nullptr;
  CKouseiCmntData* gone = m_pCur;
  m_pCur = gone->m_pNext;
  if (m_pPrev != nullptr) {
    m_pPrev->m_pNext = m_pCur;
  } else {
    m_pFirst = m_pCur;
  }
  delete gone;
  return m_pCur;
}

// Inserts behind the cursor, not necessarily at the end, and leaves the cursor on the new object.
// The list takes ownership and deletes the object on removal.
void CKouseiCmntDataList::append(CKouseiCmntData* data) {
  if (data == nullptr) return;
  if (m_pCur == nullptr) {
    if (m_pFirst == nullptr) {
      appendFirst(data);
      return;
    }
    // A cursor past the end appends behind the last object.
    m_pCur = m_pFirst;
    while (m_pCur->m_pNext != nullptr) m_pCur = m_pCur->m_pNext;
  }
  // The new object must take over the rest of the chain before the cursor's link is overwritten,
  // or everything behind would be lost.
  data->m_pNext = m_pCur->m_pNext;
  m_pCur->m_pNext = data;
  m_pPrev = m_pCur;
  m_pCur = data;
}

void CKouseiCmntDataList::appendFirst(CKouseiCmntData* data) {
  if (data == nullptr) return;
  data->m_pNext = m_pFirst;
  m_pFirst = data;
  m_pPrev = nullptr;
  m_pCur = data;
}

void CKouseiCmntDataList::init() {
  // remove() works from the cursor onward, so without this rewind the objects before it would not
  // be deleted.
  first();
  while (m_pCur != nullptr) remove();
  m_pFirst = m_pPrev = m_pCur = nullptr;
}

// Relies on ascending clause numbers: with clauses 0, 0, 2, a search for 1 stops at the 2. On
// success the cursor stays on the object found, ready for getNext().
CKouseiCmntData* CKouseiCmntDataList::getFirst(int index) {
  for (CKouseiCmntData* d = first(); d != nullptr; d = next()) {
    if (d->m_nClause == index) return d;
    if (d->m_nClause > index) return nullptr;
  }
  return nullptr;
}

// Continues from the cursor, so no other call that moves it may come between. The cursor advances
// even when the next object belongs to another clause and null is returned.
CKouseiCmntData* CKouseiCmntDataList::getNext(int index) {
  CKouseiCmntData* d = next();
  return d != nullptr && d->m_nClause == index ? d : nullptr;
}

// Objects of later clauses keep their numbers; renumbering is left to moveLeft().
void CKouseiCmntDataList::clearAt(int index) {
  CKouseiCmntData* d = first();
  while (d != nullptr) d = d->m_nClause == index ? remove() : next();
}

void CKouseiCmntDataList::clearFrom(int index) {
  CKouseiCmntData* d = first();
  while (d != nullptr) d = d->m_nClause >= index ? remove() : next();
}

// Drops the first n clauses and renumbers the rest. With n = 2, clauses 0, 1, 2, 4 become 0, 2;
// subtracting the same amount throughout preserves the order.
void CKouseiCmntDataList::moveLeft(int n) {
  if (n == 0) return;
  CKouseiCmntData* d = first();
  while (d != nullptr) {
    if (d->m_nClause < n) {
      d = remove();
    } else {
      d->m_nClause = static_cast<SHORT>(d->m_nClause - n);
      d = next();
    }
  }
}

// Keeps the list ascending by clause, which getFirst() depends on, and puts a new object after
// those already held for the same clause. When no object can be made for the record, the list and
// its cursor stay unchanged.
void CKouseiCmntDataList::appendAt(const CAnalysis* analysis, int index,
                                   const tagCMNTGET& record) {
  CKouseiCmntData* data = NewKouseiCmntData(analysis, static_cast<short>(index), record);
  if (data == nullptr) return;
  if (m_pFirst == nullptr || m_pFirst->m_nClause > index) {
    appendFirst(data);
    return;
  }
  // The first object's clause is now known to be no greater than index, so the walk has a valid
  // place to start. Inserting 1 into 0, 0, 2 stops at the second 0, and append() links the object
  // there.
  first();
  while (m_pCur->m_pNext != nullptr && m_pCur->m_pNext->m_nClause <= index) next();
  append(data);
}
