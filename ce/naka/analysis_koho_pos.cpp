// CAnalysis: where a new candidate goes in the list. The entry just filled
// in at the end is moved to the place the first applying rule group gives:
// the class order of compound-word conversion, similar homophones, case
// and width variants of a candidate already listed (kept right behind it),
// learned words by priority, and a few reading- and name-specific rules.
// The current candidate stays first and sub-candidates stay right behind
// their main candidate.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/koho_text.h"
#include "ce/naka/sep_addr.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "platform/core/ucs_unity.h"
#include "platform/ucs_width.h"

using namespace kohotext;

namespace {

// Capital Latin letters, each width on its own.
WCHAR SmallLetter(WCHAR c) {
  return (c >= u'A' && c <= u'Z') || (c >= 0xFF21 && c <= 0xFF3A) ? static_cast<WCHAR>(c + 0x20)
                                                                  : c;
}
bool IsLatinLetter(WCHAR c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A);
}
bool IsKatakana(WCHAR c) { return (c >= 0x30A1 && c <= 0x30F6) || (c >= 0xFF61 && c <= 0xFF9F); }
bool IsPrefectureSuffix(WCHAR c) {
  return c == 0x90FD || c == 0x9053 || c == 0x5E9C || c == 0x770C;  // 都 道 府 県
}
bool Plain(const HTBL& e) { return e.TangoNo < 0x20000; }

// The class order of compound-word conversion, by its sub-mode and the
// word classes (information byte 12) of the current candidate (a) and the
// new word (w): b the classes kept in front, c the classes among which
// priority decides; b -1 orders by c alone.
struct ClassMasks {
  int b, c;
};
ClassMasks CompoundMasks(short subMode, BYTE a, BYTE w) {
  switch (subMode) {
    case 1:
      if (a & 0x80) {
        if (w & 0x80) return {0, 0x80};
        return (w & 0x60) ? ClassMasks{0x80, 0x60} : ClassMasks{-1, 0xE0};
      }
      if (a & 0x40) {
        if (w & 0x40) return {0, 0x40};
        return (w & 0xA0) ? ClassMasks{0x40, 0xA0} : ClassMasks{-1, 0xE0};
      }
      if (a & 0x20) return {(w & 0xE0) ? 0 : -1, 0xE0};
      return {-1, 0};
    case 2:
      return (a & 0x10) ? ClassMasks{(w & 0x10) ? 0 : -1, 0x10} : ClassMasks{-1, 0};
    case 0:
      return (a & 0xFE) ? ClassMasks{(w & 0xFE) ? 0 : -1, 0xFE} : ClassMasks{-1, 0};
    default:
      return {-1, 0};
  }
}
bool Unlearned(const HTBL& e) { return e.Priority == 0; }

// A notation of an entry, read out of the text buffer.
struct Notation {
  WCHAR text[kHyokiUnits];
  int len;
  Notation(const CConvertEngine* ce, const HTBL& e) {
    len = e.WordHyoLen / 2;
    if (len > kHyokiMax) len = kHyokiMax;
    ReadUnits(ce->KohoBuf + e.HyokiPos, len, text);
    text[len] = 0;
  }
};

// The listed forms of the personal suffixes, by suffix kind (kind 0 has
// none; kind 5, 氏, is not read by the candidate list).
const WCHAR* const kNinsyou1[] = {u"さん", u"サン", nullptr};
const WCHAR* const kNinsyou2[] = {u"君", u"くん", u"クン", nullptr};
const WCHAR* const kNinsyou3[] = {u"様", u"さま", u"サマ", nullptr};
const WCHAR* const kNinsyou4[] = {u"ちゃん", u"チャン", nullptr};
const WCHAR* const kNinsyou5[] = {u"氏", nullptr};
const WCHAR* const* const pppwzHyoki_Ninsyou[] = {nullptr,   kNinsyou1, kNinsyou2,
                                                  kNinsyou3, kNinsyou4, kNinsyou5};

}  // namespace

int CAnalysis::IsYokunitaDouongo(const WCHAR* text, int len) const {
  if (text == nullptr || len < 0) return 0;
  for (const std::u16string& h : m_vDouongoHyoki) {
    if (h.size() == static_cast<size_t>(len) && h.compare(0, len, text, len) == 0) return 1;
  }
  return 0;
}

int CAnalysis::kohoBufStricmp(const WCHAR* a, int lenA, const WCHAR* b, int lenB) {
  if (lenA != lenB) return 1;
  for (int i = 0; i < lenA; ++i) {
    if (SmallLetter(a[i]) != SmallLetter(b[i])) return 1;
  }
  return 0;
}

int CAnalysis::check_ninshou_setsubisi(const unsigned char* reading, short len,
                                       const unsigned char* notation, short bytes) {
  using namespace yomi;
  if (reading == nullptr || notation == nullptr) return 0;
  int kind = 0;
  if (len == 2 && reading[0] == kSa && reading[1] == kN) kind = 1;
  if (len == 2 && reading[0] == kKu && reading[1] == kN) kind = 2;
  if (len == 2 && reading[0] == kSa && reading[1] == kMa) kind = 3;
  if (len == 3 && reading[0] == kTi && reading[1] == kSmallYa && reading[2] == kN) kind = 4;
  if (kind == 0) return 0;
  const int units = bytes / 2;
  WCHAR text[kHyokiUnits];
  if (units < 0 || units > kHyokiMax) return 0;
  ReadUnits(notation, units, text);
  for (const WCHAR* const* form = pppwzHyoki_Ninsyou[kind]; *form != nullptr; ++form) {
    int k = 0;
    while (k < units && (*form)[k] == text[k]) ++k;
    if (k == units && (*form)[k] == 0) return 1;
  }
  return 0;
}

short CAnalysis::jikoho_dynamic_exchange(int kind, short len, short start, short& pos) {
  const CConvertEngine* ce = m_pEngine;
  const short n = ce->KohoCount;
  pos = start;
  // The list is searched no further than the eighth candidate in kanji and
  // kana only.
  short limit = n;
  int plain = 0;
  for (short k = 0; k < n; ++k) {
    const Notation t(ce, ce->KohoTable[k]);
    WORD attrs[kHyokiUnits];
    if ((GetUCSStringAttrForRegister(0, t.text, static_cast<short>(t.len), attrs) & 0x2F) == 0 &&
        ++plain == 8) {
      limit = static_cast<short>(k + 1);
      break;
    }
  }
  while (pos < n && pos < limit) {
    const HTBL& e = ce->KohoTable[pos];
    if (m_nYomiLen - e.FuzoYomiLen != len) {
      ++pos;
      continue;
    }
    bool same = false;
    switch (kind) {
      case 0:
        same = IsHinJinmeiAll(e.HinsiInfo);
        break;
      case 1:
        same = IsHinJinmeiSei(e.HinsiInfo);
        break;
      case 2:
        same = IsHinJinmeiMei(e.HinsiInfo);
        break;
      case 3:
        same = (HinsiView(e.HinsiInfo).NounClass() & hinbit::kCounter) != 0;
        break;
      default:
        same = true;
    }
    if (!same && Unlearned(e) && Plain(e)) break;
    ++pos;
  }
  if (pos == limit) pos = n;
  return pos;
}

short CAnalysis::GetKohoPos(short len, int sub, const short* mainPos) {
  const CConvertEngine* ce = m_pEngine;
  const short n = ce->KohoCount;
  if (n == 0) return 0;
  HTBL* E = ce->KohoTable;
  HTBL& added = E[n];
  const short start = n > 1 && IsSub(E[0]) ? 2 : 1;

  if (sub) {
    short p = static_cast<short>((mainPos != nullptr ? *mainPos : 0) + 1);
    if (p > n) p = n;
    while (p < n && IsSub(E[p])) ++p;
    return p;
  }

  const Notation neu(ce, added);
  const DWORD P = m_dwWordPriority;
  short p = n;
  bool decided = false;
  bool variant = false;

  // Compound-word conversion: candidates by the word class of entry 0.
  if (ce->HenMode == 1) {
    decided = true;
    const int t0 = E[0].FuzoYomiLen;
    const BYTE a = HinsiView(E[0].HinsiInfo).ProperKind();
    const BYTE w = m_byWordInfo[12];
    auto tailIs0 = [&](short k) { return E[k].FuzoYomiLen == t0; };
    if (m_nYomiLen - len != t0) {
      if (!(P == 0 || E[n - 1].Priority >= P)) {
        p = start;
        while (p < n && tailIs0(p)) ++p;
        while (p < n && E[p].Priority >= P) ++p;
      }
    } else {
      const ClassMasks m = CompoundMasks(ce->FukugougoTransKind, a, w);
      const int b = m.b, c = m.c;
      if (b < 0 && tailIs0(static_cast<short>(n - 1)) && (P == 0 || E[n - 1].Priority >= P)) {
        p = n;
      } else {
        p = start;
        if (b > 0) {
          while (p < n && (HinsiView(E[p].HinsiInfo).ProperKind() & b) && tailIs0(p)) ++p;
        } else if (b < 0 && c != 0) {
          while (p < n && (HinsiView(E[p].HinsiInfo).ProperKind() & c) && tailIs0(p)) ++p;
        }
        if (b >= 0) {
          while (p < n && (HinsiView(E[p].HinsiInfo).ProperKind() & c) && E[p].Priority >= P &&
                 tailIs0(p))
            ++p;
        } else {
          while (p < n && E[p].Priority >= P && tailIs0(p)) ++p;
        }
      }
    }
  }

  // Similar homophones, while that candidate mode runs.
  if (!decided && IsYokunitaDouongoKohoMode() && IsYokunitaDouongo(neu.text, neu.len)) {
    decided = variant = true;
    p = 1;
    while (p < n) {
      const Notation t(ce, E[p]);
      if (!IsYokunitaDouongo(t.text, t.len)) break;
      ++p;
    }
  }

  // A run of entries that match the new notation keeps it behind them.
  auto behindRun = [&](auto matches) -> bool {
    short k = static_cast<short>(start - 1);
    while (k < n && !matches(k)) ++k;
    if (k >= n) return false;
    while (k < n && matches(k)) ++k;
    p = k < start ? n : k;
    return true;
  };

  // Case variants of a Latin notation.
  bool latin = false;
  for (int i = 0; i < neu.len; ++i) latin = latin || IsLatinLetter(neu.text[i]);
  if (!decided && latin) {
    decided = variant = behindRun([&](short k) {
      const Notation t(ce, E[k]);
      return kohoBufStricmp(t.text, t.len, neu.text, neu.len) == 0;
    });
  }

  // Width variants, and the full and shortened forms of one address.
  if (!decided) {
    const WORD symbols = ce->ZenkakuCodeRule;
    auto fold = [symbols](WCHAR c) { return SmallLetter(UCSHanToUCSZen(c, 0, symbols)); };
    auto zen = [ce](const WCHAR* s, int len, WCHAR* out, short* outLen) {
      return ce->UCSZenUnityString(s, static_cast<short>(len), out, outLen, kHyokiMax, 0);
    };
    const bool derived = (added.TangoNo & kDerived) != 0;
    short stopBefore = -1;
    auto matches = [&](short k) {
      const HTBL& e = E[k];
      const Notation t(ce, e);
      if (t.len == 0 || neu.len == 0) return false;
      WCHAR w1[kHyokiUnits + 8], w2[kHyokiUnits + 8];
      short l1 = 0, l2 = 0;
      if (fold(neu.text[0]) == fold(t.text[0]) ||
          (IsKatakana(neu.text[0]) && IsKatakana(t.text[0]))) {
        const int r1 = zen(neu.text, neu.len, w1, &l1);
        const int r2 = zen(t.text, t.len, w2, &l2);
        return (r1 == 1 || r2 == 1) && kohoBufStricmp(w1, l1, w2, l2) == 0 && !IsSub(e);
      }
      if (!(m_byWordInfo[5] & 0x40) || !(HinsiView(e.HinsiInfo).Attr() & hinbit::kPrefecture) ||
          !(HinsiView(e.HinsiInfo).ProperKind() & hinbit::kPlaceName) ||
          (HinsiView(e.HinsiInfo).Origin() & (hinbit::kAutoKinds | 0x10)) == 0x10)
        return false;
      short l = 0;
      if (derived) {
        l = GetPrefectureLen(neu.text, static_cast<short>(neu.len));
      } else if (neu.len >= 5) {
        l = IsPrefectureSuffix(neu.text[2]) ? 3 : IsPrefectureSuffix(neu.text[3]) ? 4 : 0;
      }
      bool match = false;
      if (l > 0) {
        if (l >= neu.len || fold(neu.text[l]) != fold(t.text[0])) return false;
        const int r1 = zen(t.text, t.len, w1, &l1);
        const int r2 = zen(neu.text + l, neu.len - l, w2, &l2);
        match = !(r1 == -1 && r2 == -1) && kohoBufStricmp(w1, l1, w2, l2) == 0;
      } else {
        if (t.len < 4) return false;
        const int m = IsPrefectureSuffix(t.text[2]) ? 3 : IsPrefectureSuffix(t.text[3]) ? 4 : 0;
        if (m == 0 || m >= t.len || fold(neu.text[0]) != fold(t.text[m])) return false;
        const int r1 = zen(t.text + m, t.len - m, w1, &l1);
        const int r2 = zen(neu.text, neu.len, w2, &l2);
        match = r1 != -1 && r2 != -1 && kohoBufStricmp(w1, l1, w2, l2) == 0;
      }
      // The address order setting may put the new form before the other.
      if (match && stopBefore < 0 && ce->AddrOutputLearned == (l == 0 ? 1 : 0)) stopBefore = k;
      return match;
    };
    short k = static_cast<short>(start - 1);
    while (k < n && !matches(k)) ++k;
    if (k < n) {
      decided = variant = true;
      if (stopBefore < 0) {
        ++k;
        while (k < n && matches(k) && stopBefore < 0) ++k;
      }
      p = stopBefore >= 0 ? stopBefore : k;
      if (p < start) p = n;
    }
  }

  if (variant) {
    added.Priority = kVariantPriority;
  } else if (!decided) {
    // Ordinary words: learned ones by descending priority, keeping the
    // variants behind the entry they vary.
    if (P != 0) {
      p = start;
      while (p < n && E[p].Priority >= P) {
        ++p;
        while (p < n && E[p].Priority == kVariantPriority) ++p;
      }
    } else {
      const unsigned char* yomi = KohoYomi();
      if (!(added.TangoNo & kDerived) && !(m_byWordInfo[6] & 0x08)) {
        if (!(HinsiView(m_byWordInfo).OtherClass() & hinbit::kSingleKanji)) {
          p = start;
          while (p < n && !(Unlearned(E[p]) &&
                            (HinsiView(E[p].HinsiInfo).OtherClass() & hinbit::kSingleKanji)))
            ++p;
        }
        // A one-code word of ｶｸ or ﾄｳ before the unlearned two-code words.
        if (yomi != nullptr && m_nYomiLen > 1 && len == 1 &&
            ((yomi[0] == yomi::kKa && yomi[1] == yomi::kKu) ||
             (yomi[0] == yomi::kTo && yomi[1] == yomi::kU))) {
          p = start;
          while (p < n && !(Unlearned(E[p]) && m_nYomiLen - E[p].FuzoYomiLen == 2)) ++p;
        }
        PlaceByName(len, start, p);
      }
      // Postal codes in the order the user learned their regions.
      auto postalIndex = [this](BYTE code) {
        for (int i = 0; i < 8; ++i) {
          if (m_nPostalFreq[i] == code) return i;
        }
        return -1;
      };
      const int i =
          (m_byWordInfo[1] & 0x10) && m_byWordInfo[2] != 0 ? postalIndex(m_byWordInfo[2]) : -1;
      if (i >= 0) {
        p = start;
        while (p < n) {
          const HTBL& e = E[p];
          const CHinsiConstView ePos(e.HinsiInfo);
          if (Unlearned(e) && (ePos.Address1() & 0x10) && ePos.Address2() != 0) {
            const int j = postalIndex(ePos.Address2());
            if (j < 0 || j > i) break;
          }
          ++p;
        }
      }
    }
  }

  while (p < n && IsSub(E[p])) ++p;
  return p;
}

void CAnalysis::PlaceByName(short len, short start, short& p) {
  const CConvertEngine* ce = m_pEngine;
  const HTBL& e0 = ce->KohoTable[0];
  const short d = static_cast<short>(m_nYomiLen - e0.FuzoYomiLen);
  const short cur = ce->PreBunsetuNum;

  // A family or given name followed by a personal suffix.
  const HTBL2* next = KohoClauseRecord(1);
  if (next != nullptr && ce->PreBunsetuNum + ce->CurBunsetuNum > 1 && len == d &&
      e0.FuzoYomiLen == 0) {
    const int from = ce->KanaStopTbl != nullptr ? ce->KanaStopTbl[cur + 1] : 0;
    const int to = ce->KanaStopTbl != nullptr ? ce->KanaStopTbl[cur + 2] : 0;
    const short readLen = static_cast<short>(to - from - next->FuzoYomiLen);
    const unsigned char* reading = ce->KanaString != nullptr ? ce->KanaString + from : nullptr;
    const unsigned char* notation = ce->MentionString != nullptr && ce->MentionStopTbl != nullptr
                                        ? ce->MentionString + ce->MentionStopTbl[cur + 1]
                                        : nullptr;
    if (IsHinJinmeiAll(e0.HinsiInfo) && IsHinJinmeiAll(m_byWordInfo) &&
        check_ninshou_setsubisi(reading, readLen, notation, next->WordHyoLen) &&
        (!IsHinKoyuAll(m_byWordInfo) || m_byWordInfo[18] != 0xFF))
      jikoho_dynamic_exchange(0, d, start, p);
    if (IsHinJinmeiSei(e0.HinsiInfo) && IsHinJinmeiSei(m_byWordInfo) &&
        IsHinJinmeiMei(next->HinsiInfo) && Plain(e0))
      jikoho_dynamic_exchange(1, len, start, p);
  }

  // A given name after a family name, and the word after a title.
  const HTBL2* prev = KohoClauseRecord(-1);
  if (prev == nullptr && cur == 0 && ce->KAI_WordInfo != nullptr && ce->KaiBunsetuCnt > 0 &&
      ce->KaiBunsetuCnt <= CE_MAX_BUNSETU)
    prev = ce->KAI_WordInfo + ce->KaiBunsetuCnt - 1;
  if (prev == nullptr || prev->FuzoYomiLen != 0 || !Plain(e0)) return;
  if (len == d && IsHinJinmeiMei(e0.HinsiInfo) && IsHinJinmeiMei(m_byWordInfo) &&
      IsHinJinmeiSei(prev->HinsiInfo))
    jikoho_dynamic_exchange(2, len, start, p);
  if ((HinsiView(e0.HinsiInfo).NounClass() & hinbit::kCounter) &&
      (HinsiView(m_byWordInfo).NounClass() & hinbit::kCounter) &&
      (HinsiView(prev->HinsiInfo).NounClass() & hinbit::kNumeral))
    jikoho_dynamic_exchange(3, len, start, p);
}
