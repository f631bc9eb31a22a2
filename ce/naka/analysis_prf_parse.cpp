// CAnalysis: the morpheme list of a converted clause for proof-reading and
// the context passes: the clause reading behind its independent word is
// parsed again with the analyser's ancillary-word grammar, each ancillary
// word's end and class byte recorded, and the class bytes adjusted by three
// small rule tables.
#include <cstring>
#include <new>

#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;

// A rule: the reading (and so its length) and the class it must have, and
// the class it gets. Rows are sorted by length; a scan stops at the first
// longer row.
struct ClassRule {
  Literal yomi;
  BYTE cls;
  BYTE newCls;
};

// One ancillary word.
constexpr ClassRule ModifyData[] = {
    {"ｼ"_yomi, 0x00, 0x01},     {"ﾀ"_yomi, 0x34, 0x30},     {"ﾉ"_yomi, 0x41, 0x81},
    {"ｽﾞ"_yomi, 0x20, 0x40},    {"ﾏｽ"_yomi, 0x03, 0x20},    {"ﾀｲ"_yomi, 0x34, 0x30},
    {"ﾁｬ"_yomi, 0x00, 0x01},    {"ﾓﾉ"_yomi, 0x03, 0x00},    {"ﾜｹ"_yomi, 0x01, 0x00},
    {"ﾁｬｱ"_yomi, 0x00, 0x01},   {"ﾃﾞｽ"_yomi, 0x03, 0x20},   {"ﾃﾞﾊ"_yomi, 0x09, 0x01},
    {"ﾏｼｮ"_yomi, 0x00, 0x80},   {"ﾖｳﾆ"_yomi, 0x20, 0x40},   {"ｶｼﾗ"_yomi, 0x03, 0x00},
    {"ﾍﾞｸ"_yomi, 0x01, 0x40},   {"ﾍﾞｷ"_yomi, 0x01, 0x10},   {"ﾃﾞｼｮ"_yomi, 0x00, 0x80},
    {"ﾄﾅﾙﾄ"_yomi, 0x01, 0x20},  {"ｿｳﾃﾞｽ"_yomi, 0x03, 0x20},
};
// An ancillary word with the one after it (the length of both).
constexpr ClassRule CatData[] = {
    {"ﾝﾃﾞ"_yomi, 0x80, 0x01},  {"ﾀﾞｯﾃ"_yomi, 0x42, 0x10}, {"ﾄｲｳｶ"_yomi, 0x00, 0x20},
    {"ﾄｲｳﾄ"_yomi, 0x00, 0x20}, {"ﾄｲｳﾉ"_yomi, 0x00, 0x20}, {"ﾄｲｳﾖ"_yomi, 0x00, 0x20},
};
// The last ancillary word when a full stop follows it.
constexpr ClassRule ModifyDataEnd[] = {
    {"ｽﾞ"_yomi, 0x40, 0x20},
    {"ﾄｲｳ"_yomi, 0x00, 0x20},
    {"ﾄｵﾘ"_yomi, 0x00, 0x20},
};

template <size_t N>
bool ApplyRule(const ClassRule (&rules)[N], const unsigned char* s, int len, BYTE* cls) {
  for (const ClassRule& r : rules) {
    if (r.yomi.n > len) break;
    if (r.yomi.n == len && r.cls == *cls && ystrcmp(r.yomi.b, s) >= 0) {
      *cls = r.newCls;
      return true;
    }
  }
  return false;
}

// The grammar tables give a conjunctive particle (て, ば, けど) the end class
// 0x21 and an adverbial one (だけ, ほど) 0x11. The checks that read the
// morpheme list know a conjunctive particle as 0x11 and an adverbial one as
// a plain particle (0x01) that they tell apart by its reading, so the list
// takes these two classes in that form; the segmentation keeps the tables'.
constexpr BYTE kGrammarConj = 0x21, kGrammarAdverbial = 0x11;
constexpr BYTE kMorphConj = 0x11, kMorphParticle = 0x01;
// A contracted hypothetical (なきゃ, くりゃ) may end a phrase only in the
// colloquial and regional styles.
constexpr BYTE kGrammarContracted = 0x0A;

BYTE MorphemeClass(BYTE grammarClass) {
  if (grammarClass == kGrammarConj) return kMorphConj;
  if (grammarClass == kGrammarAdverbial) return kMorphParticle;
  return grammarClass;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Begins(const unsigned char* s, const Literal& lit) {
  return std::memcmp(s, lit.b, lit.n) == 0;
}

// Closing marks: a word number of exactly 0x80000000 is parsed only when
// its reading starts with one.
constexpr unsigned char kMigiTbl[] = {0x22, 0x29, 0x3E, 0x5D, 0x7D, 0xA3};

// The deepest level the search writes from: it writes record level + 1 and
// the terminator at level + 2, inside the 21 records of a list.
constexpr int kLevelMax = 18;
constexpr int kStartMax = 59;
constexpr int kEntryRoom = 8;

}  // namespace

bool PrfInflects(const BYTE* hinsi) {
  return HinsiView(hinsi).VerbClass() != 0 || (HinsiView(hinsi).VerbClass2() & ~0x04) != 0 ||
         (HinsiView(hinsi).OtherClass() & 0x03) != 0;
}

bool PrfIsMigi(unsigned char c) {
  for (unsigned char m : kMigiTbl) {
    if (c == m) return true;
  }
  return false;
}

void CAnalysis::PrfSetKohoBuf(const CBunsetu& clause, KHTBL* row) {
  std::memset(row, 0, sizeof *row);
  const HTBL2* w = clause.GetWordInfo();
  if (w == nullptr) return;
  const int len = clause.GetKanaLen();
  const int end = len - (w->FuzoYomiLen - w->EnchoLen);
  row->byState = KHSTATE_COMPLETE;
  row->byKind = w->Route;
  row->byGobiEnd = static_cast<BYTE>(end);
  row->byStemEnd = static_cast<BYTE>(end - w->EnchoLen);
  // The analyser starts the first ancillary word where the parse reached.
  row->byParseEnd = static_cast<BYTE>(end);
  std::memcpy(row->abyHinsi, w->HinsiInfo, sizeof row->abyHinsi);
  HinsiView(row->abyHinsi).Form() = PrfInflects(w->HinsiInfo) ? HinsiView(w->HinsiInfo).Form() : 0;
  row->realln = static_cast<BYTE>(len);
}

short CAnalysis::PrfParseFuzokugo(const CBunsetu& clause, tag_KEITAISO* list) {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* reading = clause.GetKanaString();
  const int len = clause.GetKanaLen();
  if (w == nullptr || reading == nullptr || list == nullptr || len <= 0) return 0;
  const DWORD no = w->TangoNo;
  if (!PrfNormalWord(no)) {
    const bool open = no == 0x80000000 ? PrfIsMigi(reading[0]) : (no & 0x20000000) != 0;
    if (!open) return 0;
  }
  const int end = len - (w->FuzoYomiLen - w->EnchoLen);
  if (end < 0 || end > len) return 0;
  KHTBL row;
  PrfSetKohoBuf(clause, &row);
  BYTE cls = 0x00;
  if (PrfInflects(w->HinsiInfo)) {
    cls = HinsiView(w->HinsiInfo).Form();
    if (cls == 0 && w->EnchoLen == 0 && w->FuzoYomiLen != 0) {
      if ((HinsiView(w->HinsiInfo).OtherClass() & 0x03) == 0) return 0;
      cls = 0x01;
    }
  }
  list[0].end = static_cast<WORD>(end);
  list[0].cls = cls;
  if (static_cast<BYTE>(len) == static_cast<BYTE>(end)) return 1;

  // The grammar and its connection state are the segmentation's: the
  // parse works on copies of what it changes and puts them back.
  if (m_pFuzoTbl == nullptr) ParseFuzoInit();
  const FUZO_STACK work = m_FuzoWork;
  BYTE jiritsu[kFuzoClassLen], conn[kFuzoClassLen];
  std::memcpy(jiritsu, m_byJiritsuConn, sizeof jiritsu);
  std::memcpy(conn, m_byFuzoConn, sizeof conn);
  const SHORT fuzoCur = m_nFuzoCur;
  const SHORT yomiLen = m_nYomiLen;
  // The junction rules read the reading up to the analysed end: here the
  // clause's end.
  m_nYomiLen = static_cast<SHORT>(ParaPos() + len);
  ParseFuzoFirst(&row, reading);
  const int parsed = PrfFuzoLoop(&row, clause, 0, list, -1);
  m_FuzoWork = work;
  std::memcpy(m_byJiritsuConn, jiritsu, sizeof jiritsu);
  std::memcpy(m_byFuzoConn, conn, sizeof conn);
  m_nFuzoCur = fuzoCur;
  m_nYomiLen = yomiLen;
  if (!parsed) return 0;
  ModifyFuzoResult(clause, list);
  short n = 0;
  while (n < tag_KEITAISO::kListSize && list[n].end != 0) ++n;
  return n;
}

int CAnalysis::PrfFuzoLoop(const KHTBL* row, const CBunsetu& clause, unsigned short level,
                           tag_KEITAISO* list, short link) {
  const int start = list[level].end;
  if (level > kLevelMax || start > kStartMax) return 0;
  FUZODATA* entries = new (std::nothrow) FUZODATA[kEntryRoom];
  if (entries == nullptr) return 0;
  const unsigned char* reading = clause.GetKanaString();
  const int len = clause.GetKanaLen();
  int done = 0;
  for (int e = len - 1; e >= start && !done; --e) {
    // A word never ends between a kana and its voicing mark.
    if (e + 1 < len && (reading[e + 1] == kDakuten || reading[e + 1] == kHandakuten)) continue;
    int more = 0;
    const int n = SearchFuzokugo(entries, &more, reading + start, static_cast<WORD>(e - start + 1));
    bool refused = false;
    for (int i = 0; i < n && i < kEntryRoom; ++i) {
      FUZODATA& entry = entries[i];
      // The phrase parse tests an entry this way too.
      if ((entry.abyClass[0] & 0x01) == 0) entry.abyClass[0] &= static_cast<BYTE>(~0x24);
      m_FuzoWork.byStart = static_cast<BYTE>(start);
      m_FuzoWork.nPrevFuzo = level != 0 ? link : -1;
      m_FuzoWork.nLastFuzo = -1;
      if (!FuzoRensetuOK(row, &entry, reading)) continue;
      list[level + 1].end = static_cast<WORD>(e + 1);
      list[level + 1].cls = MorphemeClass(entry.abyClass[5]);
      if (e + 1 >= len) {
        // The clause as converted ends here: in any style, a contraction
        // ending it is what the colloquial check is there to find
        // (書かなきゃ), so the parse takes it.
        const bool contracted = entry.abyClass[5] == kGrammarContracted && (entry.abyClass[6] & 0x01) == 0;
        if (FuzoEndOK(entry.abyClass) || contracted) {
          list[level + 2].end = 0;
          list[level + 2].cls = 0;
          done = 1;
        } else {
          refused = true;
        }
        break;
      }
      if (PrfFuzoLoop(row, clause, static_cast<unsigned short>(level + 1), list,
                      static_cast<short>(entry.wFuzoNo))) {
        done = 1;
        break;
      }
    }
    if (refused) break;
  }
  delete[] entries;
  return done;
}

void CAnalysis::ModifyFuzoResult(const CBunsetu& clause, tag_KEITAISO* list) {
  const unsigned char* reading = clause.GetKanaString();
  const int clauseLen = clause.GetKanaLen();
  auto count = [&] {
    int n = 0;
    while (n < tag_KEITAISO::kListSize && list[n].end != 0) ++n;
    return n;
  };
  auto from = [&](int i) { return i == 0 ? 0 : static_cast<int>(list[i - 1].end); };

  // Trailing symbols (full stops, brackets, ASCII marks) are no words.
  for (int last = count() - 1; last >= 1; --last) {
    const tag_KEITAISO& m = list[last];
    const unsigned char c = reading[from(last)];
    if (m.end - from(last) != 1 || m.cls != 0x01 || IsDigit(c) || IsAsciiLetter(c) || c > 0xA5)
      break;
    list[last] = tag_KEITAISO{};
  }

  for (int i = 1; i < tag_KEITAISO::kListSize && list[i].end != 0; ++i) {
    const int len = list[i].end - from(i);
    const unsigned char* s = reading + from(i);
    const bool follows = i + 1 < tag_KEITAISO::kListSize && list[i + 1].end != 0;
    if (ApplyRule(ModifyData, s, len, &list[i].cls)) continue;
    if (follows && ApplyRule(CatData, s, list[i + 1].end - from(i), &list[i].cls)) continue;
    const BYTE before = list[i - 1].cls;
    if ((before & 0x01) == 0 && (before & 0x10) != 0 && (list[i].cls & 0x01) != 0 && len == 1 &&
        follows) {
      const int both = list[i + 1].end - from(i);
      if ((both == 2 && Begins(s, "ﾉﾆ"_yomi)) || (both == 3 && Begins(s, "ﾉﾃﾞ"_yomi))) {
        list[i].cls = 0x01;
        list[i].end = list[i + 1].end;
        for (int k = i + 1; k + 1 < tag_KEITAISO::kListSize; ++k) list[k] = list[k + 1];
        list[tag_KEITAISO::kListSize - 1] = tag_KEITAISO{};
        continue;
      }
    }
    if (list[i].cls == 0x03 && len == 1 && s[0] == kNo && follows &&
        (list[i + 1].cls & 0x03) != 0x03)
      list[i].cls = 0x81;
  }

  const int last = count() - 1;
  if (last < 1) return;
  tag_KEITAISO& m = list[last];
  const int len = m.end - from(last);
  const unsigned char* s = reading + from(last);
  if (m.cls == 0x01 && len == 1 && s[0] == kKa) {
    m.cls = 0x03;
  } else if (m.cls == 0x80 && len == 1 && s[0] == kN) {
    m.cls = 0x03;
  } else if (m.end < clauseLen && (reading[m.end] == kMaru || reading[m.end] == '.')) {
    ApplyRule(ModifyDataEnd, s, len, &m.cls);
  }
}
