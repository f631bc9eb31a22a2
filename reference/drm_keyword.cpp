#include "reference/drm_keyword.h"

#include "common/text_units.h"
#include "platform/char_kind.h"
#include "platform/ucs_width.h"
#include "reference/drm_engine.h"
#include "reference/drm_engine_rep.h"
#include "reference/drm_if.h"
#include "reference/engine_link.h"

const WCHAR cwzGobi_Wa5[] = u"う";
const WCHAR cwzGobi_Ka5[] = u"く";
const WCHAR cwzGobi_Ga5[] = u"ぐ";
const WCHAR cwzGobi_Sa5[] = u"す";
const WCHAR cwzGobi_Ta5[] = u"つ";
const WCHAR cwzGobi_Na5[] = u"ぬ";
const WCHAR cwzGobi_Ba5[] = u"ぶ";
const WCHAR cwzGobi_Ma5[] = u"む";
const WCHAR cwzGobi_Ra5[] = u"る";
const WCHAR cwzGobi_Ha4[] = u"ふ";
const WCHAR cwzGobi_Za2[] = u"ず";
const WCHAR cwzGobi_Da2[] = u"づ";
const WCHAR cwzGobi_Ya2[] = u"ゆ";
const WCHAR cwzGobi_1Dan[] = u"る";
const WCHAR cwzGobi_Sahen[] = u"";
const WCHAR cwzGobi_Zahen[] = u"ずる";
const WCHAR cwzGobi_Kahen[] = u"る";
const WCHAR cwzGobi_Keiyou[] = u"い";
const WCHAR cwzGobi_KeiyouU[] = u"う";
const WCHAR cwzGobi_Nahen[] = u"ぬ";
const WCHAR cwzGobi_Rahen[] = u"り";

const WCHAR* const g_cwzGobi[kGobiCount] = {
    cwzGobi_Wa5,  cwzGobi_Ka5,   cwzGobi_Ga5,   cwzGobi_Sa5,   cwzGobi_Ta5,    cwzGobi_Na5,
    cwzGobi_Ba5,  cwzGobi_Ma5,   cwzGobi_Ra5,   cwzGobi_Ha4,   cwzGobi_Za2,    cwzGobi_Da2,
    cwzGobi_Ya2,  cwzGobi_1Dan,  cwzGobi_Sahen, cwzGobi_Zahen, cwzGobi_Kahen,  cwzGobi_Keiyou,
    cwzGobi_KeiyouU, cwzGobi_Nahen, cwzGobi_Rahen,
};

namespace {

WCHAR Widen(WCHAR c) { return UCSHanToUCSZen(c, 0, 0); }

// ASCII and full-width capitals to small letters, for comparing endings.
WCHAR FoldCase(WCHAR c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xFF21 && c <= 0xFF3A)) return static_cast<WCHAR>(c + 0x20);
  return c;
}

// Whether word (n characters) ends in `ending`, widened when asked.
bool EndsWith(const WCHAR* word, int n, const char16_t* ending, bool wide) {
  const int e = quibtext::UnitLength(ending);
  if (e > n) return false;
  for (int i = 0; i < e; ++i) {
    const WCHAR c = wide ? Widen(ending[i]) : ending[i];
    if (FoldCase(word[n - e + i]) != FoldCase(c)) return false;
  }
  return true;
}

struct Attempt {
  int strip;
  const char16_t* append;
};

struct Rule {
  const char16_t* endings[8];  // null-terminated
  int minimum;
  Attempt attempts[4];  // ends at strip 0
};

// English inflections and the base forms to try for each, the first rule
// whose ending and minimum length fit deciding: doubled consonants before
// -ed, -er, -est and -ing, y changed to i, and plurals.
const Rule kRules[] = {
    {{u"bbed", u"dded", u"kked", u"mmed", u"nned", u"vved"}, 5, {{3, u""}}},
    {{u"gged", u"cked", u"lled", u"pped", u"rred", u"tted"}, 5, {{2, u""}, {3, u""}}},
    {{u"ied"}, 4, {{1, u""}, {2, u""}, {3, u"y"}}},
    {{u"ed"}, 3, {{1, u""}, {2, u""}}},
    {{u"bber", u"dder", u"gger", u"mmer", u"nner", u"pper", u"tter"}, 5, {{3, u""}}},
    {{u"ller"}, 5, {{2, u""}, {3, u""}}},
    {{u"ier"}, 4, {{1, u""}, {3, u"y"}}},
    {{u"er"}, 3, {{1, u""}, {2, u""}}},
    {{u"bbest", u"ddest", u"ggest", u"mmest", u"nnest", u"ppest", u"ttest"}, 6, {{4, u""}}},
    {{u"llest"}, 6, {{3, u""}, {4, u""}}},
    {{u"iest"}, 5, {{2, u""}, {4, u"y"}}},
    {{u"est"}, 4, {{2, u""}, {3, u""}}},
    {{u"bbing", u"dding", u"mming", u"nning", u"vving"}, 6, {{4, u""}}},
    {{u"gging", u"cking", u"lling", u"pping", u"rring", u"tting"}, 6, {{3, u""}, {4, u""}}},
    {{u"ying"}, 5, {{3, u""}, {4, u"ie"}}},
    {{u"ing"}, 4, {{3, u""}, {3, u"e"}}},
    {{u"ies"}, 4, {{1, u""}, {3, u"y"}}},
    {{u"ves"}, 4, {{1, u""}, {3, u"f"}, {3, u"fe"}}},
    {{u"ses"}, 4, {{3, u"sis"}, {1, u""}}},
    {{u"xes"}, 4, {{1, u""}, {2, u""}, {3, u"xis"}}},
    {{u"es"}, 3, {{1, u""}, {2, u""}}},
    {{u"'s"}, 3, {{2, u""}}},
    {{u"s"}, 2, {{1, u""}}},
    {{u"s."}, 3, {{2, u"."}}},
};

// The letter-case modes of the variants, in the order they are tried.
constexpr int kCaseModes[] = {4, 3, 1, 2};

}  // namespace

int isHankakuAlphabet(const WCHAR* text) {
  if (!text) return 0;
  for (; *text; ++text) {
    if (*text >= 128) return 0;
  }
  return 1;
}

int isZenkakuAlphabet(const WCHAR* text) {
  if (!text) return 0;
  for (; *text; ++text) {
    const WCHAR c = *text;
    if (!WcharKorH(c) || !(c == 0x3000 || (c >= 0xFF00 && c <= 0xFF5F))) return 0;
  }
  return 1;
}

WCHAR* TransHorZAlphabet(WCHAR* out, const WCHAR* text, int widen) {
  int i = 0;
  for (; text[i]; ++i) out[i] = widen ? Widen(text[i]) : text[i];
  out[i] = 0;
  return out;
}

int generateEngKeyword(const WCHAR* half, const WCHAR* full, WCHAR* out, int* step) {
  if (!half || !full || !out || !step) return 0;
  while (*step >= 0 && *step < 8) {
    const int s = (*step)++;
    const WCHAR* form = s < 4 ? half : full;
    const int n = quibtext::UnitLength(form);
    if (DrmCapitalCvtString(kCaseModes[s % 4], form, n, out)) {
      out[n] = 0;
      return 1;
    }
  }
  return 0;
}

namespace {

// Counting the entries that hold the keyword asks every engine the same
// way whether its search found the keyword itself: an English list answers
// a word it lacks with its nearest entry, and a record/index dictionary
// counts only what a stored condition matches. The entry found stays
// current.
template <typename Engine>
int HoldsKeywordIn(Engine* engine, const WCHAR* keyword, int found) {
  engine->Dic_SearchConditionW(keyword);
  const int held = engine->Dic_SearchCount() != 0;
  engine->Dic_SetCurrentIndex(found);
  return held;
}

template <typename Engine>
int SearchOriginalFormIn(Engine* engine, const WCHAR* word, int fullWidth) {
  enum { kWorkSize = 260, kWordMax = 255 };
  if (!engine || !word) return -1;
  const int n = quibtext::UnitLength(word);
  // The longest form is the word less 3 and "sis" or "xis": it fits the
  // working buffer only for words up to kWordMax characters.
  if (n > kWordMax) return -1;
  for (const Rule& rule : kRules) {
    if (n < rule.minimum) continue;
    bool matches = false;
    for (const char16_t* const* e = rule.endings; *e && !matches; ++e) {
      matches = EndsWith(word, n, *e, fullWidth != 0);
    }
    if (!matches) continue;
    int result = -1;
    for (const Attempt* a = rule.attempts; a < rule.attempts + 4 && a->strip; ++a) {
      WCHAR form[kWorkSize];
      int length = n - a->strip;
      for (int i = 0; i < length; ++i) form[i] = word[i];
      for (const char16_t* p = a->append; *p; ++p) {
        form[length++] = fullWidth ? Widen(*p) : *p;
      }
      form[length] = 0;
      result = engine->Dic_SearchKeywordW(form, 0);
      // A list's nearest entry (nothing found) is no base form.
      if (result != 0 && result != -1 && HoldsKeywordIn(engine, form, result)) return result;
    }
    return -1;
  }
  return -1;
}

}  // namespace

int holdsKeyword(CDrmEngineRep* engine, const WCHAR* keyword, int found) {
  return HoldsKeywordIn(engine, keyword, found);
}

int holdsKeyword(CDrmEngine* engine, const WCHAR* keyword, int found) {
  return HoldsKeywordIn(engine, keyword, found);
}

int searchOriginalForm(CDrmEngineRep* engine, const WCHAR* word, int fullWidth) {
  return SearchOriginalFormIn(engine, word, fullWidth);
}

int searchOriginalForm(CDrmEngine* engine, const WCHAR* word, int fullWidth) {
  return SearchOriginalFormIn(engine, word, fullWidth);
}

DWORD DrmSearchInfoWord(BYTE fuzoYomiLen, DWORD tangoNo, const BYTE* b) {
  const DWORD base = fuzoYomiLen;
  if (!b) return base;
  const int variantKind = b[7] & 0x0F;
  if ((tangoNo == 0x8000000u || tangoNo == 0x88000000u) && variantKind >= 4 && variantKind <= 6) {
    return base | DRM_INFO_CLASS_A;
  }
  if (b[12] & 0xE0) return base | DRM_INFO_CLASS_B;
  if (b[14] & 0x08) return base | DRM_INFO_CLASS_C;
  const bool gate = (b[15] & 0x80) || (b[16] & 0xC0);
  // Conjugation class bit and the part-of-speech bits that name it; the
  // first ten need the group gate as well.
  struct ClassBit {
    int bit;
    int byte1;
    BYTE mask1;
    int byte2;
    BYTE mask2;
    bool gated;
    bool needsB16;
  };
  static const ClassBit kClasses[] = {
      {0, 17, 0x80, 18, 0x20, true, false},  {1, 17, 0x40, 18, 0x10, true, false},
      {2, 17, 0x20, 0, 0, true, false},      {3, 17, 0x10, 0, 0, true, false},
      {4, 17, 0x08, 0, 0, true, false},      {5, 17, 0x04, 0, 0, true, false},
      {6, 17, 0x02, 0, 0, true, false},      {7, 17, 0x01, 0, 0, true, false},
      {8, 18, 0x80, 18, 0x08, true, false},  {9, 18, 0x40, 0, 0, true, false},
      {10, 18, 0x04, 0, 0, false, true},     {11, 18, 0x02, 0, 0, false, true},
      {12, 18, 0x01, 0, 0, false, true},     {13, 15, 0x40, 0, 0, false, false},
      {14, 15, 0x20, 0, 0, false, false},    {15, 15, 0x10, 0, 0, false, false},
      {16, 15, 0x04, 0, 0, false, false},    {17, 15, 0x02, 0, 0, false, false},
      {18, 15, 0x01, 0, 0, false, false},    {19, 16, 0x10, 0, 0, false, false},
      {20, 16, 0x08, 0, 0, false, false},
  };
  DWORD word = 0;
  for (const ClassBit& c : kClasses) {
    const bool named = (b[c.byte1] & c.mask1) || (c.mask2 && (b[c.byte2] & c.mask2));
    if (!named) continue;
    if (c.gated && !gate) continue;
    if (c.needsB16 && !(b[16] & 0xC0)) continue;
    word |= DRM_INFO_INFLECTED | (1u << c.bit);
  }
  return word ? word : base;
}
