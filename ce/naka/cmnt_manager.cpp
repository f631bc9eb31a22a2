// CCmntManager: the proof-reading flags and comment data per clause, the
// usage-example comments, and the update of all clauses' comments after a
// conversion step.
#include "ce/naka/cmnt_manager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/yourei_comment.h"
#include "common/htbl.h"
#include "common/text_units.h"

namespace {

constexpr DWORD kCmntFlag = 0x00800000;
constexpr DWORD kAutoSubstFlag = 0x01000000;
// The same bit as kAutoSubstFlag, but read in a candidate row's TangoNo and not in a clause's.
constexpr DWORD kRowOutOfOrder = 0x01000000;  // a row that takes no part in the ordering
constexpr WCHAR kEscape = 0x001B;
constexpr int kConcatUnits = 501;  // concatenated example lines of one record
constexpr int kTextCounted = 0x7FFF;  // a text's length is counted up to this

bool RowNames(const HTBL& row, const CYoureiComment* c) {
  return (row.TangoNo & kRowOutOfOrder) == 0 && row.GroupTop == c->GetYoureiID() &&
         row.GroupSub == c->GetYoureiSubID();
}

}  // namespace

CCmntManager::CCmntManager(CConvertEngine* engine, CAnalysis* analysis, CQuibDic* dic)
    : CCmntString(engine, analysis, dic), m_byKouseiFlag{} {}

CCmntManager::~CCmntManager() { initYoureiCmnt(); }

void CCmntManager::initCmnt(short k) {
  // Clause k and everything behind it lose their flags, since the clauses from k on are to be read
  // afresh. A k outside the array leaves the flags alone.
  if (k >= 0 && k < kClauseMax) std::fill(m_byKouseiFlag + k, m_byKouseiFlag + kClauseMax, BYTE{0});
  if (k >= 0) m_KouseiList.clearFrom(k);
  CCmntString::initCmnt(k);
}

void CCmntManager::moveCmntLeft(short n) {
  // The count is taken before anything moves, because the shift below depends on it.
  const short c = ClauseCount();
  if (n >= c) {
    initCmnt(0);
    return;
  }
  if (n < 1) return;
  // With 5 clauses and n = 2, flags 2 to 4 move to 0 to 2 and the rest become 0. Flags, data list
  // and base texts must shift by the same n, or a clause would show another's comments.
  for (int i = 0; i < c - n; ++i) m_byKouseiFlag[i] = m_byKouseiFlag[n + i];
  std::fill(m_byKouseiFlag + (c - n), m_byKouseiFlag + kClauseMax, BYTE{0});
  m_KouseiList.moveLeft(n);
  CCmntString::moveCmntLeft(n);
}

int CCmntManager::SetCmntInfo(short k, const tagCMNTGET* record, int autoSubstitute,
                              const unsigned char (*info)[20], int* shown) {
  if (record == nullptr) return 0;
  // Proof-reading data goes into the list and sets the clause's flag; trademarks and user comments
  // go to the base as text. Other kinds, such as usage examples, are stored nowhere here and still
  // return 1.
  if (bIsKouseiDataCmnt(*record)) {
    SetKouseiCmntClause(k);
    m_KouseiList.appendAt(m_pAnalysis, k, *record);
    return 1;
  }
  if (bIsNormalCmnt(*record)) return CCmntString::SetCmntInfo(k, record, autoSubstitute, info, shown);
  return 1;
}

int CCmntManager::clearWordCmntStr(short k) {
  // The clause's flag is left as it is. updateCmnt tests it after this call to decide whether the
  // word has to be searched again.
  m_KouseiList.clearAt(k);
  return CCmntString::clearWordCmntStr(k);
}

int CCmntManager::IsKouseiCmntClause(short k) const {
  return k >= 0 && k < kClauseMax && m_byKouseiFlag[k] != 0 ? 1 : 0;
}

void CCmntManager::SetKouseiCmntClause(short k) {
  if (k >= 0 && k < kClauseMax) m_byKouseiFlag[k] = 1;
}

// ---- Reading the clauses' comments ---------------------------------------------------

int CCmntManager::updateAllCmnt(int all) {
  CConvertEngine* ce = m_pEngine;
  CAnalysis* a = m_pAnalysis;
  // Done before the pointer test, so an early return leaves no flag set.
  std::memset(m_byKouseiFlag, 0, sizeof m_byKouseiFlag);
  if (ce == nullptr || a == nullptr || ce->WordInfo == nullptr) return 0;
  const short count = ClauseCount();
  const short current = ce->PreBunsetuNum;
  if (current >= 0 && current < count) {
    // Readies the dictionaries' line-up of the current clause's word.
    Lookup lookup;
    a->SetDicgetForCmnt(current, &lookup.get, 1);
    a->GetHinsi(&lookup.get);
  }
  m_bGuideLine = GuideLineMode();
  int result = 0;
  // With `all` 0 the reading starts at the current clause, and a negative current clause counts as
  // 0.
  for (short k = all ? 0 : std::max<short>(current, 0); k < count; ++k) {
    // A substituted stem is the user's comment already: it is never read
    // again, which would substitute it twice.
    if (ce->WordInfo[k].TangoNo & kAutoSubstFlag) {
      result |= 1;
      continue;
    }
    result |= SearchAllCmntAt(k, 0);
  }
  return result;
}

int CCmntManager::updateCmnt(short clause, const WCHAR* text) {
  CConvertEngine* ce = m_pEngine;
  CAnalysis* a = m_pAnalysis;
  if (ce == nullptr || a == nullptr || ce->WordInfo == nullptr || clause < 0 ||
      clause >= ClauseCount())
    return 0;
  HTBL2& w = ce->WordInfo[clause];
  Lookup lookup;
  a->SetDicgetForCmnt(clause, &lookup.get, 1);
  // A completion word skips this lookup.
  if ((w.TangoNo & kCompletionWord) == 0) a->GetHinsi(&lookup.get);
  // The old text and data objects go first, so that the given text takes their place and is not
  // joined to them.
  clearWordCmntStr(clause);
  const bool given = text != nullptr && text[0] != 0;
  int result = 0;
  if (GuideLineMode()) {
    m_bGuideLine = 1;
    // In guide-line mode the text is taken only for a clause whose word has a nonzero TangoNo;
    // otherwise any text that is not empty is taken.
    if (given && w.TangoNo != 0) {
      setWordCmntStr(clause, text);
      result = 1;
    }
  } else {
    m_bGuideLine = 0;
    if (given) {
      setWordCmntStr(clause, text);
      result = 1;
    }
    // Outside guide-line mode the given text is enough unless the clause is flagged as having
    // proof-reading data, which was cleared above and must be read again.
    if (!IsKouseiCmntClause(clause)) return given ? 1 : 0;
  }
  CBunsetu view(ce, ce->Manager);
  const short at = static_cast<short>(view.GetKakuteiCount() + clause);
  if (view.GetKanaLen(at) - w.FuzoYomiLen > kLookYomiMax || w.WordHyoLen > 200) return 0;
  if (w.TangoNo & kAutoSubstFlag) return result;
  if (!(w.TangoNo & kCmntFlag) && !IsKouseiCmntClause(clause)) return 0;
  // Both bits have to be set: a completion word that carries the comment flag keeps the given text
  // and is not searched.
  if ((w.TangoNo & (kCompletionWord | kCmntFlag)) == (kCompletionWord | kCmntFlag)) return result;
  return SearchAllCmntAt(clause, 1);
}

// ---- Usage examples -----------------------------------------------------------------

int CCmntManager::getYoureiID(const tagCMNTGET& record) {
  // A stored example carries its identifier in the first unit of the text and its sub-identifier
  // in the second, so here wzCmnt is not text.
  if (record.wKind == CMNT_YOUREI_ID) return record.wzCmnt[0];
  if (record.wKind != CMNT_YOUREI_TEXT && record.wKind != CMNT_PRINT_STD) return 0;
  const std::u16string text(record.wzCmnt, quibtext::UnitLength(record.wzCmnt, kCmntTextUnits - 1));
  for (size_t i = 0; i < m_vYoureiText.size(); ++i) {
    // An equal text gets the same identifier again. The first text is 0x7FFF, the second 0x7FFE,
    // so the order of m_vYoureiText must not change while comments use these numbers.
    if (m_vYoureiText[i] == text) return kYoureiTextIdTop - static_cast<int>(i);
  }
  try {
    m_vYoureiText.push_back(text);
  } catch (...) {
    return 0;
  }
  return kYoureiTextIdTop - static_cast<int>(m_vYoureiText.size() - 1);
}

int CCmntManager::getYoureiSubID(const tagCMNTGET& record) const {
  if (record.wKind == CMNT_YOUREI_ID) return record.wzCmnt[1];
  if (record.wKind != CMNT_YOUREI_TEXT && record.wKind != CMNT_PRINT_STD) return 0;
  // A record with an empty heading gets 3, but addYoureiCmntByCmntData then adds no comment for
  // it.
  return record.wzCmnt[0] != 0 ? 1 : 3;
}

void CCmntManager::addYoureiCmnt(const tagCMNTGET& record, int again) {
  const int id = getYoureiID(record);
  const int sub = getYoureiSubID(record);
  bool seen = false;
  for (const CYoureiComment* c : m_vYourei) {
    // Comments are built with both numbers cut to short, so an identifier above 0x7FFF turns
    // negative there. Casting here in the same way keeps such a pair comparable.
    if (c->GetYoureiID() == static_cast<short>(id) && c->GetYoureiSubID() == static_cast<short>(sub))
      seen = true;
  }
  if (seen && !again) return;
  if (record.wKind == CMNT_YOUREI_ID) {
    addYoureiCmntByID(id, sub);
  } else if (record.wKind == CMNT_YOUREI_TEXT || record.wKind == CMNT_PRINT_STD) {
    // A heading already present under sub-identifier 1 is added under 2.
    addYoureiCmntByCmntData(id, seen ? sub + 1 : sub, record);
  }
}

void CCmntManager::addYoureiCmntByID(int id, int subId) {
  if (m_pAnalysis == nullptr) return;
  tagYOUREICMNTGET pair{};
  if (!m_pAnalysis->GetYoureiCmnt(&pair, static_cast<DWORD>(id), static_cast<DWORD>(subId)))
    return;
  // The dictionary engine hands the texts out in the host's unit order.
  const WCHAR* heading = pair.pwzTitle;
  const WCHAR* text = pair.pwzText;
  // The example text needs at least 4 units. Counting stops at 4, which is enough to tell.
  if (heading == nullptr || heading[0] == 0 || text == nullptr || quibtext::UnitLength(text, 4) <= 3) return;
  CYoureiComment* comment =
      new (std::nothrow) CYoureiComment(static_cast<short>(id), static_cast<short>(subId));
  if (comment == nullptr) return;
  try {
    comment->SetMidashiStr(heading);
    const int n = quibtext::UnitLength(text, kTextCounted);
    // Running to n inclusive closes a last line that has no line feed; empty lines are skipped.
    for (int start = 0, i = 0; i <= n; ++i) {
      if (i < n && text[i] != 0x000A) continue;
      if (i > start) comment->AddYoureiStr(std::u16string(text + start, i - start).c_str(), 0);
      start = i + 1;
    }
    // The list owns the comment once push_back succeeds. If anything in the block throws, the
    // handler deletes it.
    m_vYourei.push_back(comment);
  } catch (...) {
    delete comment;
  }
}

void CCmntManager::addYoureiCmntByCmntData(int id, int subId, const tagCMNTGET& record) {
  // The example lines, all substitution strings one after the other. Each
  // copy is bounded by the room left, so a record whose lines pass the
  // buffer loses its last lines rather than overrunning it.
  const int count = std::min<int>(record.wRelatedCount, kCmntRelatedCount);
  const int firstLen = count > 0 ? quibtext::UnitLength(record.apwzRelated[0], kTextCounted) : 0;
  // The first string always fits whole. With strings of 300 and 300 units the room is 501, so the
  // second is cut to 201; a first string of 600 raises the room to 601.
  const int room = std::max(kConcatUnits, firstLen + 1);
  std::u16string lines;
  try {
    lines.reserve(room);
    for (int j = 0; j < count; ++j) {
      const WCHAR* s = record.apwzRelated[j];
      const int left = room - static_cast<int>(lines.size());
      if (s == nullptr || left <= 0) continue;
      lines.append(s, quibtext::UnitLength(s, left));
    }
  } catch (...) {
    return;
  }
  if (record.wzCmnt[0] == 0 || lines.empty()) return;
  CYoureiComment* comment =
      new (std::nothrow) CYoureiComment(static_cast<short>(id), static_cast<short>(subId));
  if (comment == nullptr) return;
  try {
    comment->SetMidashiStr(record.wzCmnt);
    const size_t n = lines.size();
    size_t i = 0;
    while (i < n) {
      int attribute = 0;
      // An escape counts only at the start of a line, and it and the attribute character are
      // dropped from the text. An escape that is the very last unit stays as text.
      if (lines[i] == kEscape && i + 1 < n) {
        attribute = getCmntAttribute(lines[i + 1]);
        i += 2;
      }
      // Lines end at the two characters backslash and n, not at a line feed. A backslash followed
      // by anything else belongs to the line.
      const size_t start = i;
      while (i < n && !(lines[i] == u'\\' && i + 1 < n && lines[i + 1] == u'n')) ++i;
      if (i > start) comment->AddYoureiStr(lines.substr(start, i - start).c_str(), attribute);
      if (i < n) i += 2;  // past the backslash and the n
    }
    m_vYourei.push_back(comment);
  } catch (...) {
    delete comment;
  }
}

const std::vector<CYoureiComment*>* CCmntManager::getYoureiCmnt() const {
  // The vector and its comments stay owned here, so the pointers in it last only until
  // sortYoureiCmnt drops them or initYoureiCmnt runs.
  return m_vYourei.empty() ? nullptr : &m_vYourei;
}

int CCmntManager::getCmntAttribute(WCHAR a) {
  // The low two bits give 1 only when they equal 1; the next two add 256 or 512. 'E' (0x45) has 1
  // in both pairs and gives 257, while 'H' (0x48) gives 512.
  const int base = (a & 3) == 1 ? 1 : 0;
  switch ((a >> 2) & 3) {
    case 1:
      return base + 256;
    case 2:
      return base + 512;
    default:
      return base;
  }
}

void CCmntManager::sortYoureiCmnt(const HTBL* table, short rows) {
  // With a single row or fewer than two comments nothing is dropped either, even if no row names
  // the comment.
  if (table == nullptr || rows <= 1 || m_vYourei.size() < 2) return;
  // cmpYourei reads the table through these members, so it must stay readable while that method is
  // in use.
  m_pSortTable = table;
  m_nSortRows = rows;
  // Going from the back keeps the indexes still to be visited right after an erase.
  for (size_t i = m_vYourei.size(); i-- > 0;) {
    bool named = false;
    for (short r = 0; r < rows && !named; ++r) named = RowNames(table[r], m_vYourei[i]);
    if (!named) {
      delete m_vYourei[i];
      m_vYourei.erase(m_vYourei.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Insertion sort: stable, each comment goes before the ones whose first
  // row comes after its own.
  for (size_t i = 1; i < m_vYourei.size(); ++i) {
    CYoureiComment* c = m_vYourei[i];
    size_t j = i;
    while (j > 0 && cmpYourei(c, m_vYourei[j - 1]) == 1) {
      m_vYourei[j] = m_vYourei[j - 1];
      --j;
    }
    m_vYourei[j] = c;
  }
}

int CCmntManager::cmpYourei(const CYoureiComment* a, const CYoureiComment* b) const {
  if (a == b || m_pSortTable == nullptr) return 0;
  for (short r = 0; r < m_nSortRows; ++r) {
    const HTBL& row = m_pSortTable[r];
    // The first row that names either comment decides. If row 0 names X and row 1 names Y, (X, Y)
    // gives 1 and (Y, X) gives 0.
    if (RowNames(row, a)) return 1;
    if (RowNames(row, b)) return 0;
  }
  return 0;
}

void CCmntManager::initYoureiCmnt() {
  for (CYoureiComment* c : m_vYourei) delete c;
  m_vYourei.clear();
  m_pSortTable = nullptr;
  m_nSortRows = 0;
  // The numbering of example texts starts again at 0x7FFF, which is possible only because the
  // comments using the old numbers are gone.
  m_vYoureiText.clear();
}
