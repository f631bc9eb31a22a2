// CKouseiCmntData: matching a comment's match records against the
// converted text. A record names the ancillary words that must follow the
// word (a pattern with literal codes, [alternatives], #hh conjugation
// classes, ^exclusions and a final ! for a negation) and the reading and
// notation that must precede it, which may run back over several clauses.
//
// A clause's reading is a view into the whole composition; every read that
// runs past a clause goes through the view's getters of the next clause, so
// nothing is read beyond the end of the composition.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/kousei_cmnt_kinds.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "common/minor_hinsi.h"
#include "common/text_units.h"
#include "platform/ucs_width.h"

namespace {

constexpr WCHAR kHiraNa = 0x306A;    // な
constexpr WCHAR kKanjiMu = 0x7121;   // 無
constexpr int kSeikaiMax = 100;

int YLen(const unsigned char* s) {
  int n = 0;
  while (s != nullptr && s[n] != 0) ++n;
  return n;
}

int HexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// The ancillary part of clause p: its reading codes after the word.
struct Fuzo {
  const unsigned char* y = nullptr;
  int n = 0;
};

Fuzo FuzoOf(const CBunsetu& v, short p) {
  Fuzo f;
  const HTBL2* w = p < 0 ? v.GetWordInfo() : v.GetWordInfo(p);
  const unsigned char* r = p < 0 ? v.GetKanaString() : v.GetKanaString(p);
  const int len = p < 0 ? v.GetKanaLen() : v.GetKanaLen(p);
  if (w == nullptr || r == nullptr) return f;
  f.n = w->FuzoYomiLen == 255 ? 0 : std::min<int>(w->FuzoYomiLen, len);
  f.y = r + len - f.n;
  return f;
}

// Full-width katakana made half width (a voiced letter takes its mark
// after it); 0 when it does not fit.
int HalfKatakana(const WCHAR* s, int n, WCHAR* out, int capacity) {
  int k = 0;
  for (int i = 0; i < n; ++i) {
    const DWORD h = UCSZenToUCSHan(s[i], 0, 0);
    const int need = 1 + ((h & (kHanNeedsVoiced | kHanNeedsSemiVoiced)) ? 1 : 0);
    if (k + need > capacity) return 0;
    out[k++] = static_cast<WCHAR>(h & 0xFFFF);
    if (h & kHanNeedsVoiced) out[k++] = 0xFF9E;
    if (h & kHanNeedsSemiVoiced) out[k++] = 0xFF9F;
  }
  return k;
}

}  // namespace

bool PrfIsModifierClause(const CBunsetu& view, short p) {
  const HTBL2* w = view.GetWordInfo(p);
  if (w == nullptr) return false;
  const Fuzo f = FuzoOf(view, p);
  const BYTE* h = w->HinsiInfo;
  if (h[14] & 0x80) return f.n == 0 || (f.n == 1 && (f.y[0] == yomi::kTo || f.y[0] == yomi::kNi));
  if ((h[15] & 0x02) || (h[14] & 0x02)) return f.n == w->EnchoLen && h[19] == 0x40;
  return false;
}

void CKouseiCmntData::LowerCmntLimit(const CAnalysis* analysis) const {
  if (analysis == nullptr) return;
  CAnalysis* a = const_cast<CAnalysis*>(analysis);
  if (m_nMatchStart < a->m_nKouseiCmntLimit) a->m_nKouseiCmntLimit = m_nMatchStart;
}

int CKouseiCmntData::ChkMatchData(const CAnalysis* analysis, const CBunsetu& clause) {
  const short here = clause.GetCurrentPos();
  auto reset = [&] {
    m_nMatchEnd = here;
    m_nKatuCount = m_nFuzoCount = 0;
    std::memset(m_byHinsiTbl, 0, sizeof m_byHinsiTbl);
  };
  reset();
  m_nMatchStart = here;
  m_nMatchRec = -1;
  m_bModifierSkipped = 0;
  if (getComment() == nullptr) return 0;
  for (int i = 0; i < getMatchDataNum(); ++i) {
    if (m_wKind == CMNT_NAME_CHANGE && bIsSeikaiInclude(analysis, clause)) continue;
    const unsigned char* fuzo = getMatchFuzo(i);
    const unsigned char* yomi = getMatchYomi(i);
    const WCHAR* hyoki = getMatchHyoki(i);
    auto matchHere = [&] {
      m_nMatchStart = m_nMatchEnd;
      m_nMatchRec = static_cast<SHORT>(i);
      return 1;
    };
    if (fuzo == nullptr && yomi == nullptr && hyoki == nullptr) {
      if (m_wKind == CMNT_NAME_CHANGE || m_wKind == CMNT_HOWTO || m_wKind == CMNT_BROKEN)
        return matchHere();
      continue;
    }
    if (!bChkMatchFuzo(analysis, clause, fuzo, &m_nMatchEnd)) {
      reset();
      continue;
    }
    if (yomi == nullptr && hyoki == nullptr) return matchHere();
    if (here > 0) {
      short at = static_cast<short>(here - 1);
      if (bChkMatch(analysis, clause, &at, getMatchType(i), yomi, hyoki)) {
        m_nMatchStart = at;
        m_nMatchRec = static_cast<SHORT>(i);
        return 1;
      }
      // The preceding text may stand before one modifying clause.
      if (IsRenyoSyusyokuOK(i) && here >= 2 && PrfIsModifierClause(clause, at)) {
        at = static_cast<short>(here - 2);
        if (bChkMatch(analysis, clause, &at, getMatchType(i), yomi, hyoki)) {
          m_nMatchStart = at;
          m_nMatchRec = static_cast<SHORT>(i);
          m_bModifierSkipped = 1;
          return 1;
        }
      }
    }
    reset();
  }
  return 0;
}

int CKouseiCmntData::bChkMatchFuzo(const CAnalysis*, const CBunsetu& clause,
                                   const unsigned char* pattern, short* matchEnd) {
  if (pattern == nullptr) return 1;
  std::memset(m_byHinsiTbl, 0, sizeof m_byHinsiTbl);
  m_nKatuCount = m_nFuzoCount = 0;
  LONG katu = 0, literal = 0;
  const Fuzo f = FuzoOf(clause, clause.GetCurrentPos() >= 0 ? clause.GetCurrentPos() : -1);
  const short here = clause.GetCurrentPos();
  // The code after the ancillary part: the next clause's first, or the end.
  auto codeAt = [&](int k) -> unsigned char {
    if (k < f.n) return f.y[k];
    if (here >= 0 && here + 1 < clause.GetTotal()) {
      const unsigned char* next = clause.GetKanaString(static_cast<short>(here + 1));
      if (next != nullptr && clause.GetKanaLen(static_cast<short>(here + 1)) > 0) return next[0];
    }
    return 0;
  };
  const int plen = YLen(pattern);
  int pos = 0;
  for (int i = 0; i < plen;) {
    const unsigned char c = pattern[i];
    if (c == '[') {
      int close = i + 1;
      while (close < plen && pattern[close] != ']') ++close;
      if (close >= plen || close == i + 1) return 0;
      const unsigned char here_code = codeAt(pos);
      if (std::find(pattern + i + 1, pattern + close, here_code) == pattern + close) return 0;
      ++katu;
      i = close + 1;
    } else if (c == '#') {
      const int number = (i + 1 < plen ? HexDigit(pattern[i + 1]) : 0) * 16 +
                         (i + 2 < plen ? HexDigit(pattern[i + 2]) : 0);
      unsigned char forms = 0;
      int matched = 0;
      if (!CConvertEngine::getKatu(number, f.y + pos, f.n - pos, &forms, &matched)) return 0;
      katu = matched;
      CMinorHinsi minor;
      minor.SetHinsiNo(number);
      std::memcpy(m_byHinsiTbl, minor.GetHinsitbl(), sizeof m_byHinsiTbl);
      m_byHinsiTbl[19] = forms;
      i = std::min(i + 3, plen);
    } else if (c == '^') {
      int end = i + 1;
      while (end < plen && pattern[end] != '^') ++end;
      const int g = end - (i + 1);
      if (f.n - pos >= g && std::memcmp(f.y + pos, pattern + i + 1, g) == 0) return 0;
      i = end;
    } else if (c == '!') {
      if (i + 1 != plen) return 0;
      if (pos < f.n) {
        if (!PrfBeginsWithUtikesi(f.y + pos, f.n - pos)) return 0;
      } else if (pos == f.n) {
        // The negation is the next clause: な or 無 read ﾅ with ない's class.
        const short next = static_cast<short>(here + 1);
        if (here < 0 || next >= clause.GetTotal()) return 0;
        const HTBL2* w = clause.GetWordInfo(next);
        const unsigned char* r = clause.GetKanaString(next);
        const WCHAR* h = clause.GetMentionString(next);
        const int rLen = clause.GetKanaLen(next);
        if (w == nullptr || r == nullptr || h == nullptr || rLen < 1 || clause.GetMentionLen(next) < 2 ||
            rLen - w->FuzoYomiLen != 1 || !(HinsiView(w->HinsiInfo).VerbClass() & hinbit::kAdjective) ||
            r[0] != yomi::kNa || (h[0] != kHiraNa && h[0] != kKanjiMu))
          return 0;
        if (matchEnd != nullptr) *matchEnd = next;
      } else {
        return 0;
      }
      m_nFuzoCount = literal;
      m_nKatuCount = 0;
      std::memset(m_byHinsiTbl, 0, sizeof m_byHinsiTbl);
      return 1;
    } else {
      if (pos >= f.n || f.y[pos] != c) return 0;
      ++pos;
      ++literal;
      ++i;
    }
  }
  m_nFuzoCount = literal;
  m_nKatuCount = katu;
  return 1;
}

int CKouseiCmntData::bChkMatch(const CAnalysis* analysis, const CBunsetu& view, short* pos,
                               int type, const unsigned char* yomi, const WCHAR* hyoki) {
  if (pos == nullptr || (yomi == nullptr && hyoki == nullptr)) return 0;
  // A two-part record pairs the parts of both patterns: it needs both.
  if (type == 4 && (yomi == nullptr || hyoki == nullptr)) return 0;
  const CConvertEngine* ce = analysis != nullptr ? analysis->m_pEngine : nullptr;
  int yr = YLen(yomi), hr = quibtext::UnitLength(hyoki);
  int uy = -1, uh = -1;  // what is left of the clause; -1 not taken yet
  // Each round consumes something or moves back a clause; the bound only
  // guards against a pattern that makes no progress.
  for (int round = 0; round < 4 * (yr + hr + 2); ++round) {
    const short p = *pos;
    const HTBL2* w = view.GetWordInfo(p);
    const unsigned char* r = view.GetKanaString(p);
    const WCHAR* h = view.GetMentionString(p);
    if (w == nullptr || r == nullptr || h == nullptr) return 0;
    const BYTE* t = w->HinsiInfo;
    const DWORD no = w->TangoNo;
    if (no == 0x84000000) return 0;
    if (hyoki == nullptr && (no & 0x08000000)) {
      if (no == 0x08000000 && ((t[7] & 0x0F) == 4 || (t[7] & 0x0F) == 5)) return 0;
      if (no == 0x88000000 && !(t[13] & 0x20)) return 0;
    }
    const bool partial = (t[7] & 0x0F) == 1;  // a clause whose reading may end inside the pattern
    // The part of each pattern that this clause is matched against.
    int ys = yr, hs = hr;
    if (type == 4) {
      int sy = -1, sh = -1;
      for (int k = yr - 2; k >= 0 && sy < 0; --k)
        if (yomi[k] == '/') sy = k;
      for (int k = hr - 2; k >= 0 && sh < 0; --k)
        if (hyoki[k] == u'/') sh = k;
      if ((sy >= 0) != (sh >= 0)) return 0;
      if (sy >= 0) ys = yr - sy - 1;
      if (sh >= 0) hs = hr - sh - 1;
    }
    const int yrBefore = yr;
    if (yomi != nullptr) {
      if (uy < 0) uy = view.GetKanaLen(p);
      if (ys < uy && !partial) return 0;
      for (int k = ys; k > 0 && uy > 0; --k) {
        if (yomi[yr - 1] != r[uy - 1]) return 0;
        --yr;
        --uy;
      }
    }
    if (hyoki != nullptr) {
      if (uh < 0) uh = view.GetMentionLen(p) / 2;
      if (type != 4 && hs < uh && !partial) return 0;
      if (bMatchHyoki(h, uh, hyoki, hr, hs, ce)) {
        const int m = std::min(hs, uh);
        hr -= m;
        uh -= m;
      } else {
        const WCHAR first = hs > 0 ? hyoki[hr - hs] : 0;
        const bool katakana = first >= 0x30A1 && first <= 0x30F6;
        if (!katakana && type != 4) return 0;
        // The clause may spell the segment in half-width katakana, or (in
        // a two-part record) in kana as its reading says.
        const int capacity = yomi != nullptr ? std::max(ys, 1) : 2 * hs;
        std::vector<WCHAR> alt(capacity + 1);
        int altLen = 0;
        if (katakana) {
          altLen = HalfKatakana(hyoki + hr - hs, hs, alt.data(), capacity);
        } else if (yomi != nullptr && yrBefore > yr) {
          altLen = Yomi2Hyoki(analysis, yomi + yr, static_cast<unsigned short>(yrBefore - yr),
                              alt.data(), static_cast<unsigned short>(capacity), 0, 1, nullptr);
        }
        if (altLen <= 0 || altLen > uh ||
            std::memcmp(alt.data(), h + uh - altLen, altLen * sizeof(WCHAR)) != 0)
          return 0;
        hr -= hs;
        uh -= altLen;
      }
    }
    if (type == 4) {
      const bool ySlash = yomi != nullptr && yr > 0 && yomi[yr - 1] == '/';
      const bool hSlash = hyoki != nullptr && hr > 0 && hyoki[hr - 1] == u'/';
      if (ySlash) {
        if (!hSlash) return 0;
        --yr;
        --hr;
      } else if (hSlash) {
        return 0;
      }
    }
    if (hyoki == nullptr) {
      if (yr == 0) return 1;
    } else if (yomi == nullptr) {
      if (hr == 0) return 1;
    } else {
      if (yr == 0 && hr == 0) return 1;
      if (yr == 0 || hr == 0) return 0;
    }
    if (p <= 0) return 0;
    if ((yomi == nullptr || uy == 0) && (hyoki == nullptr || uh == 0)) {
      *pos = static_cast<short>(p - 1);
      uy = uh = -1;
    }
  }
  return 0;
}

int CKouseiCmntData::bMatchHyoki(const WCHAR* text, int textLen, const WCHAR* pattern, int patLen,
                                 int n, const CConvertEngine* engine) {
  if (text == nullptr || pattern == nullptr || n < 0) return 0;
  n = std::min(n, textLen);
  if (patLen < n) return 0;
  // The filter may lengthen a text (half-width unification).
  std::vector<WCHAR> a(2 * n + 2), b(2 * n + 2);
  std::memcpy(a.data(), text + textLen - n, n * sizeof(WCHAR));
  std::memcpy(b.data(), pattern + patLen - n, n * sizeof(WCHAR));
  int aLen = n, bLen = n;
  if (engine != nullptr && n > 0) {
    if (engine->FilterKanaString(a.data(), n, &aLen, 1) == 0) aLen = n;
    if (engine->FilterKanaString(b.data(), n, &bLen, 1) == 0) bLen = n;
  }
  return aLen == bLen && std::memcmp(a.data(), b.data(), aLen * sizeof(WCHAR)) == 0 ? 1 : 0;
}

int CKouseiCmntData::bIsSeikaiInclude(const CAnalysis*, const CBunsetu& clause) const {
  const WCHAR* forms = getComment();
  const HTBL2* w = clause.GetWordInfo();
  const WCHAR* own = clause.GetMentionString();
  if (forms == nullptr || w == nullptr || own == nullptr) return 0;
  // The text before and with the word, nearest clause last.
  std::vector<WCHAR> text(own, own + std::min<int>(w->WordHyoLen / 2, kSeikaiMax));
  for (short p = static_cast<short>(clause.GetCurrentPos() - 1); p >= 0; --p) {
    const WCHAR* h = clause.GetMentionString(p);
    const int n = clause.GetMentionLen(p) / 2;
    if (h == nullptr || static_cast<int>(text.size()) + n > kSeikaiMax) break;
    text.insert(text.begin(), h, h + n);
  }
  const int total = static_cast<int>(text.size());
  for (const WCHAR* f = forms; *f != 0;) {
    int n = 0;
    while (f[n] != 0 && f[n] != u'/') ++n;
    if (n > 0 && n <= total && std::memcmp(f, text.data() + total - n, n * sizeof(WCHAR)) == 0)
      return 1;
    f += n;
    if (*f == u'/') ++f;
  }
  return 0;
}
