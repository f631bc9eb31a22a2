// CDouongoCmntData: homophone groups and the hint that lists the similar
// homophones of a converted word.
#include "ce/naka/douongo_cmnt_data.h"

#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_string.h"
#include "ce/naka/prf_records.h"
#include "common/dic_request.h"

namespace {

constexpr char16_t kOpen[] = u"【";
constexpr char16_t kSeparator[] = u"／";
constexpr char16_t cwzDouongoMessage[] = u"】よく似た同音語";
constexpr int kGroupTextMax = 100;

}  // namespace

CDouongoCmntData::CDouongoCmntData(const CAnalysis* analysis, short clause,
                                   const tagCMNTGET& record)
    : CKouseiCmntData(analysis, clause, record) {
  if (m_wKind == CMNT_DOUONGO) GetIdList(record.wzCmnt, m_vOwn, m_vAll);
}

void CDouongoCmntData::GetIdList(const WCHAR* text, std::vector<int>& own,
                                 std::vector<int>& all) {
  if (text == nullptr) return;
  // The count stops at 101, so nothing beyond text[100] is read. A text of 100 units is still
  // parsed, while a longer one is ignored whole rather than cut, which could split a number.
  int n = 0;
  while (n <= kGroupTextMax && text[n] != 0) ++n;
  if (n < 1 || n > kGroupTextMax) return;
  bool referred = false;
  for (int i = 0; i < n;) {
    const WCHAR c = text[i];
    if (c == u'#' || c == u'$') {
      referred = c == u'$';
      ++i;
    } else if (c == u'/') {
      ++i;
    } else if (c >= u'0' && c <= u'9') {
      short digits = 0;
      const int id = CAnalysis::__atoi__(text + i, &digits);
      // Number 0 goes into neither list, so it can never pair two words.
      if (id != 0) {
        if (!referred) own.push_back(id);
        all.push_back(id);
      }
      // A "$" holds for one number only: "$30/12" gives own = 12 and all = 30, 12.
      referred = false;
      i += digits;
    } else {
      break;  // "," ends the groups; anything else ends the scan too
    }
  }
}

// The test runs one way. A word owning 12 pairs with a text "$12", but a word that only refers to
// 12 does not pair with "#12", because m_vAll is not consulted.
int CDouongoCmntData::IsPair(const WCHAR* text) const {
  std::vector<int> own, all;
  GetIdList(text, own, all);
  for (int id : m_vOwn) {
    if (std::find(all.begin(), all.end(), id) != all.end()) return 1;
  }
  return 0;
}

int CDouongoCmntData::MakeDouongoList(CAnalysis* analysis, CConvertEngine* engine,
                                      const CBunsetu& clause) {
  m_vDouongo.clear();
  const HTBL2* w = clause.GetWordInfo();
  const WCHAR* own = clause.GetMentionString();
  if (analysis == nullptr || w == nullptr || own == nullptr) return 0;
  // Both lengths are halved to UTF-16 units, and the smaller one keeps the copy inside the word as
  // well as inside the clause's notation. This entry goes in first so that the duplicate test
  // below also drops the word itself when the walk meets it.
  m_vDouongo.emplace_back(own, own + std::min<int>(w->WordHyoLen / 2, clause.GetMentionLen() / 2));

  CCmntString::Lookup walk;
  tagDICGET& lookup = walk.get;
  const short k = static_cast<short>(clause.GetCurrentPos() - clause.GetKakuteiCount());
  analysis->SetDicgetForCmnt(k, &lookup, 0);
  if (!analysis->GetHinsi(&lookup) || lookup.nResult == DICGET_NONE) return 0;
  // The comment requests below overwrite walk.condition with the found word's data, so the
  // original condition is kept here and put back before each step of the outer walk.
  BYTE kept[kWordInfoLen];
  std::memcpy(kept, walk.condition, sizeof kept);
  for (int first = 1;; first = 0) {
    std::memcpy(walk.condition, kept, sizeof kept);
    if (!(first ? analysis->GetFirst(&lookup, nullptr) : analysis->GetNext(&lookup, nullptr)) ||
        lookup.nResult == DICGET_NONE)
      break;
    const BYTE* info = walk.info;
    // Both bits must be set for the entry to be skipped; 0x80 or 0x02 alone lets it through.
    if ((info[10] & 0x82) == 0x82) continue;
    const WCHAR* hyoki = lookup.pwzHyoki;
    const int n = static_cast<int>(std::min<DWORD>(lookup.nHyokiLen, kHyokiUnits));
    if (hyoki == nullptr) continue;
    if (engine != nullptr) {
      if (engine->GetKouseiEnvDepCharMode() == 4 && engine->GetKouseiEnvDepCharKind() != 0 &&
          engine->ChkCharCode(hyoki, lookup.dwInfo, info, 0))
        continue;
      if (engine->IsStopKohoByNonPrintStd(hyoki, static_cast<short>(n), 0, info)) continue;
    }
    const std::u16string word(hyoki, hyoki + n);
    // The comments of the word found, asked with its own part of speech.
    std::memcpy(walk.condition, info, kWordInfoLen);
    // Comment requests share this lookup record with the word walk. dwInfo is therefore set back
    // to the found word before each of them, and once more before the walk goes on.
    const DWORD found = lookup.dwInfo;
    bool paired = false;
    for (int firstCmnt = 1;; firstCmnt = 0) {
      tagCMNTGET record{};
      lookup.dwInfo = found;
      const int ok = firstCmnt ? analysis->GetCmntFirst(&lookup, &record, 0)
                               : analysis->GetCmntNext(&lookup, &record);
      if (!ok || lookup.nResult == DICGET_NONE) break;
      if (record.wKind == CMNT_DOUONGO && IsPair(record.wzCmnt)) paired = true;
    }
    lookup.dwInfo = found;
    // Different entries with the same notation are listed once. The result is thus 1 when no other
    // word pairs, which DoCheck treats as no hint.
    if (paired && std::find(m_vDouongo.begin(), m_vDouongo.end(), word) == m_vDouongo.end())
      m_vDouongo.push_back(word);
  }
  return static_cast<int>(m_vDouongo.size());
}

// The cheap conditions come first, since MakeDouongoList walks the dictionary and the comments of
// each word that passes its filters. A return of 1 also means that m_vDouongo is filled, and
// getReplaceInfo builds its text from that list.
int CDouongoCmntData::DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
                              const CBunsetu& clause) {
  CAnalysis* a = const_cast<CAnalysis*>(analysis);
  CConvertEngine* ce = const_cast<CConvertEngine*>(EngineOf(analysis, engine));
  const HTBL2* w = clause.GetWordInfo();
  if (a == nullptr || ce == nullptr || w == nullptr || ce->GetKouseiDouongoSitekiMode() == 0)
    return 0;
  // The groups are those of the system dictionary's words.
  if (a->GetActiveDic() != a->GetDefaultDic() || m_vOwn.empty()) return 0;
  // The reading must be longer than its FuzoYomiLen part: with 2 of 5 codes the check goes on,
  // with 2 of 2 it ends here.
  if (clause.GetKanaLen() <= 0 || w->FuzoYomiLen >= clause.GetKanaLen()) return 0;
  if (MakeDouongoList(a, ce, clause) <= 1) return 0;
  const short k = static_cast<short>(clause.GetCurrentPos() - clause.GetKakuteiCount());
  if (ce->IsCatConcludedBunsetu(k)) return 0;
  m_bReplaceAvail = 1;
  return 1;
}

int CDouongoCmntData::getReplaceInfo(CAnalysis*, CConvertEngine* engine, const CBunsetu&,
                                     tag_PRFREPLACE& record, int) {
  std::u16string joined;
  for (const std::u16string& entry : m_vDouongo) {
    if (!joined.empty()) joined += kSeparator;
    std::u16string shown = entry;
    if (engine != nullptr && !entry.empty()) {
      // The filter may lengthen a text (half-width unification).
      std::u16string buf(2 * entry.size() + 2, u'\0');
      std::copy(entry.begin(), entry.end(), buf.begin());
      int len = static_cast<int>(entry.size());
      // len goes in as the entry's length and comes back as the filtered one. On 0 the entry is
      // shown unfiltered.
      if (engine->FilterKanaString(&buf[0], len, &len, 1) != 0) shown.assign(buf.data(), len);
    }
    joined += shown;
  }
  if (joined.empty()) return 0;
  const std::u16string hint = kOpen + joined + cwzDouongoMessage;
  // A long list loses its end, the closing message first. The terminator is written at index n, so
  // wzAltText needs room for kTextMax + 1 units.
  const size_t n = std::min<size_t>(hint.size(), tag_PRFREPLACE::kTextMax);
  std::copy(hint.begin(), hint.begin() + n, record.wzAltText);
  record.wzAltText[n] = 0;
  record.dwFlags |= PRF_REP_ALT;
  return 1;
}
