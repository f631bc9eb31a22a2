// CAnalysis: three checks of a converted verb and its first auxiliary: a
// potential form without its ら (見れる, させれる), a causative with a
// superfluous さ (読まさせる), and a passive れる. The first two also
// correct the clause notation, undo that correction, and give the reading
// position of the offending kana.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/expression_style.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;

constexpr char16_t wzRanukiMessage[] = u"ら抜き表現";
constexpr char16_t wzRanukiCorrectMessage[] = u"ら抜き訂正";
constexpr char16_t wzSaireMessage[] = u"さ入れ表現";
constexpr char16_t wzSaireCorrectMessage[] = u"さ入れ訂正";
constexpr char16_t wzUkemiMessage[] = u"受身表現";

// Passive れ and its forms, sorted by length.
constexpr Literal ReruTable[] = {"ﾚ"_yomi, "ﾚﾙ"_yomi, "ﾚﾚ"_yomi, "ﾚﾛ"_yomi, "ﾚﾖ"_yomi};

// The literary style keeps the sa-ire form; regional styles keep the
// ra-nuki form.
constexpr int kStyleRegionMask = 0x10FC;

constexpr int kHyokiMax = 100;
constexpr DWORD kNoCorrection = 0x01000000;

const char16_t* Text(const WCHAR* w) { return reinterpret_cast<const char16_t*>(w); }
// The clause notation as a string.
std::u16string Notation(const CBunsetu& clause) {
  const WCHAR* m = clause.GetMentionString();
  if (m == nullptr) return {};
  return std::u16string(Text(m), clause.GetMentionLen() / 2);
}

bool HasAt(const std::u16string& s, size_t at, const std::u16string& piece) {
  return at <= s.size() && s.compare(at, piece.size(), piece) == 0 && at + piece.size() <= s.size();
}

// The clause's entry in the engine's table of unconfirmed clauses.
const HTBL2* EngineEntry(const CConvertEngine* ce, const CBunsetu& clause) {
  const short k = static_cast<short>(clause.GetCurrentPos() - clause.GetKakuteiCount());
  if (ce != nullptr && ce->WordInfo != nullptr && k >= 0 && k < clause.GetCount())
    return &ce->WordInfo[k];
  return clause.GetWordInfo();
}

bool NoCorrection(const CConvertEngine* ce, const CBunsetu& clause) {
  const HTBL2* e = EngineEntry(ce, clause);
  return e != nullptr && (e->TangoNo & kNoCorrection) != 0;
}

// Writes the new notation into the record and the clause: 1 when the
// clause took it.
int Rewrite(CBunsetu& clause, tag_PRFREPLACE* record, const std::u16string& text) {
  if (text.size() > kHyokiMax) return 0;
  if (record != nullptr) {
    std::memcpy(record->wzText, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    record->wTextLen = static_cast<WORD>(text.size());
    record->wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  }
  return clause.ReplaceMentionString(text.c_str());
}

// The jodou form's expected piece: せれ (k 1) after a godan or suru verb,
// させれ (k 2) after ichidan and kuru.
bool SeForm(const BYTE* h) { return (h[15] & 0x80) != 0 || (h[15] & 0x38) != 0; }

// The ra-less auxiliary of a clause whose word is in its mizen form, by the
// reading s of its ancillary part (fuzo codes): k is how many kana of the
// notation after the stem come before the れ that wants its ら. Beside the
// causatives (せれ, させれ) the grammar also lets the potential れ follow an
// ichidan verb or 来 with nothing between (食べ+れる, 来+れる), which is the
// ra-less potential itself (k 0). 0 when none; させれば and 食べれば are
// hypotheticals of their own.
struct RanukiAux {
  bool found = false;
  size_t k = 0;
  const char16_t* piece = u"";  // the notation's piece from the stem's end, without ら
};
RanukiAux FindRanukiAux(const HTBL2* w, const unsigned char* s, int fuzo) {
  RanukiAux a;
  if (SeForm(w->HinsiInfo)) {
    if (fuzo > 1 && std::memcmp(s, "ｾﾚ"_yomi.b, 2) == 0) a = {true, 1, u"せれ"};
    return a;
  }
  if ((HinsiView(w->HinsiInfo).VerbClass() & (hinbit::kIchidan | hinbit::kKahenVerb)) == 0)
    return a;
  if (fuzo > 2 && std::memcmp(s, "ｻｾﾚ"_yomi.b, 3) == 0) {
    if (!(fuzo >= 5 && std::memcmp(s + 3, "ﾊﾞ"_yomi.b, 2) == 0)) a = {true, 2, u"させれ"};
  } else if (w->EnchoLen == 0 && fuzo > 0 && s[0] == kRe) {
    if (!(fuzo >= 3 && std::memcmp(s + 1, "ﾊﾞ"_yomi.b, 2) == 0)) a = {true, 0, u"れ"};
  }
  return a;
}

RanukiAux ClauseRanukiAux(const CBunsetu& clause) {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* r = clause.GetKanaString();
  if (w == nullptr || r == nullptr || !PrfNormalWord(w->TangoNo) ||
      (HinsiView(w->HinsiInfo).Form() & 0x80) == 0)
    return {};
  const int fuzo = w->FuzoYomiLen;
  const int at = clause.GetKanaLen() - fuzo;
  if (at < 0) return {};
  return FindRanukiAux(w, r + at, fuzo);
}

}  // namespace

// A committed clause has no offset in the composition.
int PrfClauseOffset(const CConvertEngine* ce, const CBunsetu& clause) {
  const short k = static_cast<short>(clause.GetCurrentPos() - clause.GetKakuteiCount());
  if (ce == nullptr || ce->KanaStopTbl == nullptr || k < 0 || k >= clause.GetCount()) return 0;
  return ce->KanaStopTbl[k] - ce->KanaStopTbl[0];
}

bool CAnalysis::PrfIsRanuki1Dan(const CBunsetu& clause) const {
  const HTBL2* w = clause.GetWordInfo();
  return w != nullptr && PrfNormalWord(w->TangoNo) &&
         (HinsiView(w->HinsiInfo).VerbClass() & hinbit::kIchidan) != 0 &&
         (HinsiView(w->HinsiInfo).Level() & hinbit::kRaLess) != 0;
}

bool CAnalysis::PrfIsRanukiJyodou(const CBunsetu& clause) const { return ClauseRanukiAux(clause).found; }

bool CAnalysis::PrfIsRanuki(const CBunsetu& clause) const {
  return PrfIsRanuki1Dan(clause) || PrfIsRanukiJyodou(clause);
}

bool CAnalysis::PrfIsSaire(const CBunsetu& clause) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* r = clause.GetKanaString();
  if (w == nullptr || r == nullptr || !PrfNormalWord(w->TangoNo)) return false;
  if ((HinsiView(w->HinsiInfo).VerbClass() & 0xA8) == 0 ||
      (HinsiView(w->HinsiInfo).Form() & 0x80) == 0)
    return false;
  const int d = w->FuzoYomiLen - w->EnchoLen;
  if (d == 0 || d == 1) return false;
  const int at = clause.GetKanaLen() - d;
  return at >= 0 && at + 2 <= clause.GetKanaLen() && std::memcmp(r + at, "ｻｾ"_yomi.b, 2) == 0;
}

namespace {

// A check that finds an expression the pass may correct: its setting, its
// test, its two comments and its explanation kind.
struct CorrectableCheck {
  int (CConvertEngine::*mode)() const;
  bool (CAnalysis::*found)(const CBunsetu&) const;
  const char16_t* named;      // the expression, left as it is
  const char16_t* corrected;  // the pass corrects it
  LONG kind;
};

constexpr CorrectableCheck kRanukiCheck = {&CConvertEngine::GetKouseiRanukiMode,
                                           &CAnalysis::PrfIsRanuki, wzRanukiMessage,
                                           wzRanukiCorrectMessage, PRF_EXPL_RANUKI};
constexpr CorrectableCheck kSaireCheck = {&CConvertEngine::GetKouseiSaireMode,
                                          &CAnalysis::PrfIsSaire, wzSaireMessage,
                                          wzSaireCorrectMessage, PRF_EXPL_SAIRE};

// Comments a finding of the check on the clause: the expression's name in
// mode 1 (comment only) or when the clause may not be corrected, else the
// correction's. Nothing when the check is off.
int RunCorrectableCheck(const CAnalysis& analysis, const CConvertEngine* ce,
                        const CorrectableCheck& check, const CBunsetu& clause,
                        tag_PRF_EXPLAININFO& explain) {
  const int mode = ce != nullptr ? (ce->*check.mode)() : 0;
  if (mode == 0 || !(analysis.*check.found)(clause)) return 0;
  const bool named = mode == 1 || NoCorrection(ce, clause);
  const int result = analysis.PrfSetResult(clause, clause.GetCurrentPos(), 0,
                                           named ? check.named : check.corrected);
  explain.kind = check.kind;
  return result;
}

}  // namespace

int CAnalysis::PrfChkRanuki(const CBunsetu& clause, tag_PRF_EXPLAININFO& explain) {
  return RunCorrectableCheck(*this, m_pEngine, kRanukiCheck, clause, explain);
}

int CAnalysis::PrfChkSaire(const CBunsetu& clause, tag_PRF_EXPLAININFO& explain) {
  return RunCorrectableCheck(*this, m_pEngine, kSaireCheck, clause, explain);
}

int CAnalysis::PrfCorrectRanuki1Dan(CBunsetu& clause, tag_PRFREPLACE* record) {
  if (NoCorrection(m_pEngine, clause) || !PrfIsRanuki1Dan(clause)) return 0;
  const HTBL2* w = clause.GetWordInfo();
  const int at = clause.GetKanaLen() - w->FuzoYomiLen - 1;
  if (at < 0 || clause.GetKanaString()[at] != kRe || w->WordHyoLen <= 2) return 0;
  std::u16string text = Notation(clause);
  const size_t u = w->WordHyoLen / 2;
  if (u - 1 > text.size()) return 0;
  text.insert(u - 1, u"ら");
  // A rewrite the clause refuses is no correction.
  return Rewrite(clause, record, text);
}

// The notation of a ra-less auxiliary with ら put in before its れ (withRa)
// or taken out again; false where the notation is not of that form.
static bool RanukiJyodouText(const CBunsetu& clause, bool withRa, std::u16string& text) {
  const RanukiAux a = ClauseRanukiAux(clause);
  if (!a.found) return false;
  const std::u16string piece = withRa ? std::u16string(a.piece)
                                      : std::u16string(a.piece).insert(a.k, u"ら");
  text = Notation(clause);
  const size_t u = clause.GetWordInfo()->WordHyoLen / 2;
  if (!HasAt(text, u, piece)) return false;
  if (withRa) {
    text.insert(u + a.k, u"ら");
  } else {
    text.erase(u + a.k, 1);
  }
  return true;
}

int CAnalysis::PrfCorrectRanukiJyodou(CBunsetu& clause, tag_PRFREPLACE* record) {
  std::u16string text;
  if (!PrfIsRanukiJyodou(clause) || !RanukiJyodouText(clause, true, text)) return 0;
  return Rewrite(clause, record, text);
}

int CAnalysis::PrfCorrectRanuki(CBunsetu& clause, tag_PRFREPLACE* record) {
  const int style = m_pEngine != nullptr ? m_pEngine->ExpressionStyle : 0;
  if ((style & kStyleRegionMask) > kStyleColloquial) return 0;
  int done = PrfCorrectRanukiJyodou(clause, record);
  if (!done) done = PrfCorrectRanuki1Dan(clause, record);
  return done ? 1 : 0;
}

// The position of さ in the notation: the stem and the inflection ending's
// kana (voicing marks join the kana before them).
static size_t SairePos(const CBunsetu& clause) {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* r = clause.GetKanaString();
  const int from = clause.GetKanaLen() - w->FuzoYomiLen;
  size_t p = w->WordHyoLen / 2;
  for (int i = 0; i < w->EnchoLen && from + i < clause.GetKanaLen(); ++i) {
    if (from + i >= 0 && r[from + i] != kDakuten && r[from + i] != kHandakuten) ++p;
  }
  return p;
}

int CAnalysis::PrfCorrectSaire(CBunsetu& clause, tag_PRFREPLACE* record) {
  const int style = m_pEngine != nullptr ? m_pEngine->ExpressionStyle : 0;
  if (style == kStyleLiterary || NoCorrection(m_pEngine, clause) || !PrfIsSaire(clause)) return 0;
  std::u16string text = Notation(clause);
  const size_t p = SairePos(clause);
  if (!HasAt(text, p, u"させ")) return 0;
  text.erase(p, 1);
  return Rewrite(clause, record, text);
}

int CAnalysis::PrfRestoreRanuki1Dan(CBunsetu& clause) {
  if (NoCorrection(m_pEngine, clause) || !PrfIsRanuki1Dan(clause)) return 0;
  const HTBL2* w = clause.GetWordInfo();
  const int at = clause.GetKanaLen() - w->FuzoYomiLen - 1;
  if (at < 0 || clause.GetKanaString()[at] != kRe || w->WordHyoLen <= 2) return 0;
  std::u16string text = Notation(clause);
  const size_t u = w->WordHyoLen / 2;
  if (!HasAt(text, u - 1, u"られ")) return 0;
  text.erase(u - 1, 1);
  return Rewrite(clause, nullptr, text);
}

int CAnalysis::PrfRestoreRanukiJyodou(CBunsetu& clause) {
  std::u16string text;
  if (!PrfIsRanukiJyodou(clause) || !RanukiJyodouText(clause, false, text)) return 0;
  return Rewrite(clause, nullptr, text);
}

int CAnalysis::PrfRestoreRanuki(CBunsetu& clause) {
  int done = PrfRestoreRanukiJyodou(clause);
  if (!done) done = PrfRestoreRanuki1Dan(clause);
  return done ? 1 : 0;
}

int CAnalysis::PrfRestoreSaire(CBunsetu& clause) {
  if (NoCorrection(m_pEngine, clause) || !PrfIsSaire(clause)) return 0;
  std::u16string text = Notation(clause);
  const size_t p = SairePos(clause);
  if (!HasAt(text, p, u"せ")) return 0;
  text.insert(p, u"さ");
  return Rewrite(clause, nullptr, text);
}

short CAnalysis::PrfChkRanukiPos(const CBunsetu& clause) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* r = clause.GetKanaString();
  if (w == nullptr || r == nullptr) return 0;
  int b = 0;
  if (PrfIsRanuki1Dan(clause)) {
    b = clause.GetKanaLen() - w->FuzoYomiLen - 1;
  } else if (const RanukiAux a = ClauseRanukiAux(clause); a.found) {
    b = clause.GetKanaLen() - w->FuzoYomiLen + static_cast<int>(a.k);
  } else {
    return 0;
  }
  if (b < 0 || b >= clause.GetKanaLen() || r[b] != kRe) return 0;
  return static_cast<short>(b + PrfClauseOffset(m_pEngine, clause));
}

short CAnalysis::PrfChkSairePos(const CBunsetu& clause) const {
  if (!PrfIsSaire(clause)) return 0;
  const std::u16string text = Notation(clause);
  if (!HasAt(text, SairePos(clause), u"させ")) return 0;
  const HTBL2* w = clause.GetWordInfo();
  return static_cast<short>(clause.GetKanaLen() - w->FuzoYomiLen + w->EnchoLen +
                            PrfClauseOffset(m_pEngine, clause));
}

int CAnalysis::PrfChkUkemi(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes) {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* reading = clause.GetKanaString();
  if (w == nullptr || reading == nullptr || morphemes == nullptr || !PrfNormalWord(w->TangoNo))
    return 0;
  if (count <= 1 || morphemes[0].cls == 0 || (morphemes[1].cls & 0x01) != 0) return 0;
  const unsigned char* r = reading + morphemes[0].end;
  int n = morphemes[1].end - morphemes[0].end;
  bool ra = false;
  if (n > 0 && r[0] == kRa) {
    ++r;
    --n;
    ra = true;
  }
  if (n <= 0 || r[0] != kRe) return 0;
  for (const Literal& row : ReruTable) {
    if (row.n > n) break;
    if (row.n != n || ystrcmp(row.b, r) < 0) continue;
    if (!ra && (HinsiView(w->HinsiInfo).VerbClass() & hinbit::kIchidan) != 0 && r[1] == kRu)
      return 0;
    return PrfSetResult(clause, clause.GetCurrentPos(), 0, wzUkemiMessage);
  }
  return 0;
}
