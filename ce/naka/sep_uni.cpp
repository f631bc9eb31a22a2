// CAnalysis: width unification of converted text. The user may ask that
// katakana, Latin letters, digits and symbols always take one width (full,
// half, or the width learned from earlier choices); these members find the
// classes in a notation, decide which width a notation asks for, and
// rewrite a notation in the unified widths with the variant maker
// (makeZenHanHyoki), which works by the engine's variant-kind word
// (KohoZnhnAddMode) and the stage of the work (ZnhnUnityStage).
//
// The engine's settings: ZnhnHykMode switches the unification on;
// ZnhnHykType holds per group (katakana 0x7, letters 0x700, digits
// 0x70000) 1 half, 2 full, 4 by learning; ZnhnLrnData the learned width of
// each group (1 half, 2 full in the same places) and ZnhnUnityType the
// learned width in force. The symbol lists are reading codes: ZnhnHanKigo
// and ZnhnZenKigo unified to half and full width, ZnhnLrnKigo those unified
// by learning (ZnhnLrnKigoLearned learned as half width, ZnhnLrnKigoOther
// the rest) and ZnhnOtherKigo those in no list.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/koho_text.h"
#include "ce/naka/session_link.h"
#include "common/hinsi_view.h"
#include "platform/ucs_width.h"

namespace {

constexpr DWORD kKatakanaGroup = 0x3, kLetterGroup = 0x300, kDigitGroup = 0x30000;
constexpr DWORD kHalfSymbols = 0x01000000, kFullSymbols = 0x02000000;
constexpr int kNotationMax = 200;  // notation bytes of a composition

bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsFullLetter(WCHAR c) { return (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A); }
bool IsAsciiDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsFullDigit(WCHAR c) { return c >= 0xFF10 && c <= 0xFF19; }

bool InList(WCHAR c, const WCHAR* list) {
  if (list == nullptr) return false;
  for (; *list != 0; ++list) {
    if (*list == c) return true;
  }
  return false;
}

std::size_t ListLen(const unsigned char* list) {
  return strnlen(reinterpret_cast<const char*>(list), CConvertEngine::kKigoSize);
}

// The symbol of a reading code in half and in full width.
WCHAR HalfSymbol(unsigned char code) { return HANCVT_w(code); }
WCHAR FullSymbol(unsigned char code) { return UCSHanToUCSZen(HANCVT_w(code), 0, 0); }

// The notation's unit c is a symbol of the list, in half width, in full
// width, or in either.
enum class Width { kHalf, kFull, kEither };
bool SymbolOf(WCHAR c, const unsigned char* list, Width width) {
  for (std::size_t i = 0; i < CConvertEngine::kKigoSize && list[i] != 0; ++i) {
    if (width != Width::kFull && HalfSymbol(list[i]) == c) return true;
    if (width != Width::kHalf && FullSymbol(list[i]) == c) return true;
  }
  return false;
}

// The settings that a remake changes for its own work; restored when it
// goes out of scope.
class SavedWidthSettings {
 public:
  explicit SavedWidthSettings(CConvertEngine& ce)
      : ce_(ce),
        addMode_(ce.KohoZnhnAddMode),
        unity_(ce.ZnhnUnityType),
        type_(ce.ZnhnHykType),
        learned_(ce.ZnhnLrnData) {
    std::memcpy(lrn_, ce.ZnhnLrnKigo, sizeof lrn_);
    std::memcpy(other_, ce.ZnhnOtherKigo, sizeof other_);
    std::memcpy(lrnFull_, ce.ZnhnLrnKigoOther, sizeof lrnFull_);
    std::memcpy(lrnHalf_, ce.ZnhnLrnKigoLearned, sizeof lrnHalf_);
  }
  ~SavedWidthSettings() {
    ce_.KohoZnhnAddMode = addMode_;
    ce_.ZnhnUnityType = unity_;
    ce_.ZnhnHykType = type_;
    ce_.ZnhnLrnData = learned_;
    std::memcpy(ce_.ZnhnLrnKigo, lrn_, sizeof lrn_);
    std::memcpy(ce_.ZnhnOtherKigo, other_, sizeof other_);
    std::memcpy(ce_.ZnhnLrnKigoOther, lrnFull_, sizeof lrnFull_);
    std::memcpy(ce_.ZnhnLrnKigoLearned, lrnHalf_, sizeof lrnHalf_);
  }
  SavedWidthSettings(const SavedWidthSettings&) = delete;
  SavedWidthSettings& operator=(const SavedWidthSettings&) = delete;

 private:
  CConvertEngine& ce_;
  DWORD addMode_, unity_, type_, learned_;
  unsigned char lrn_[CConvertEngine::kKigoSize];
  unsigned char other_[CConvertEngine::kKigoSize];
  unsigned char lrnFull_[CConvertEngine::kKigoSize];
  unsigned char lrnHalf_[CConvertEngine::kKigoSize];
};

// `to` becomes the learnable and the unlisted symbols, at most 40 of them;
// `emptied` is emptied.
void AllSymbolsTo(CConvertEngine& ce, unsigned char* to, unsigned char* emptied) {
  unsigned char all[CConvertEngine::kKigoSize] = {};
  std::size_t n = 0;
  for (const unsigned char* list : {ce.ZnhnLrnKigo, ce.ZnhnOtherKigo}) {
    for (std::size_t i = 0; i < CConvertEngine::kKigoSize && list[i] != 0; ++i) {
      if (n < CConvertEngine::kKigoMax) all[n++] = list[i];
    }
  }
  std::memcpy(to, all, sizeof all);
  std::memset(emptied, 0, CConvertEngine::kKigoSize);
}

}  // namespace

WCHAR CAnalysis::SepUniIsIncluded(const WCHAR* text, short len, short cls, const WCHAR* set1,
                                  const WCHAR* set2) {
  if (text == nullptr) return 0;
  for (short i = 0; i < len && text[i] != 0; ++i) {
    const WCHAR c = text[i];
    const bool found = (cls == 1 && (IsAsciiLetter(c) || IsFullLetter(c))) ||
                       (cls == 2 && (IsAsciiDigit(c) || IsFullDigit(c))) ||
                       (cls == 3 && (InList(c, set1) || InList(c, set2)));
    if (found) return c;
  }
  return 0;
}

short CAnalysis::SepUniIsFirstLetterZen(const WCHAR* text, short len, short kind) {
  if (kind != 1 && kind != 2) return 0;
  const WCHAR c = SepUniIsIncluded(text, len, kind, nullptr, nullptr);
  return kind == 1 ? (IsFullLetter(c) ? 1 : 0) : (IsFullDigit(c) ? 1 : 0);
}

short CAnalysis::SepUniCmpZnhnHyoki(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return 0;
  for (; *a != 0 || *b != 0; ++a, ++b) {
    if (*a != *b) return 0;
  }
  return -1;
}

short CAnalysis::SepUniIsUnifyZen(const WCHAR* text, short len) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || text == nullptr) return 1;
  // A group's own type decides, then its learned width, then the width of
  // its first character in the notation.
  auto byGroup = [&](short cls, DWORD half, DWORD full, DWORD learn) -> short {
    if (ce->ZnhnHykType & half) return 0;
    if (ce->ZnhnHykType & full) return 1;
    if (ce->ZnhnHykType & learn) {
      if (ce->ZnhnLrnData & half) return 0;
      if (ce->ZnhnLrnData & full) return 1;
    }
    return SepUniIsFirstLetterZen(text, len, cls);
  };
  if (SepUniIsIncluded(text, len, 1, nullptr, nullptr) != 0)
    return byGroup(1, 0x100, 0x200, 0x400);
  if (SepUniIsIncluded(text, len, 2, nullptr, nullptr) != 0)
    return byGroup(2, 0x10000, 0x20000, 0x40000);
  // The first symbol of any list decides by the list it stands in.
  for (short i = 0; i < len && text[i] != 0; ++i) {
    const WCHAR c = text[i];
    if (SymbolOf(c, ce->ZnhnZenKigo, Width::kEither) ||
        SymbolOf(c, ce->ZnhnLrnKigoOther, Width::kEither) ||
        SymbolOf(c, ce->ZnhnOtherKigo, Width::kFull))
      return 1;
    if (SymbolOf(c, ce->ZnhnHanKigo, Width::kEither) ||
        SymbolOf(c, ce->ZnhnLrnKigoLearned, Width::kEither) ||
        SymbolOf(c, ce->ZnhnOtherKigo, Width::kHalf))
      return 0;
    if (SymbolOf(c, ce->ZnhnLrnKigo, Width::kEither)) return 1;
  }
  return 1;
}

int CAnalysis::SepUniChkRemakeZenHanHyoki(const WCHAR* notation, short len, DWORD flags,
                                          const BYTE* info, int sub, const unsigned char* attr,
                                          short count) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || notation == nullptr) return 0;
  static const BYTE kNoInfo[kAnsHinVecLen] = {};
  if (info == nullptr) info = kNoInfo;
  if ((flags & 0x20000000) || (flags & 0x04400000) || (info[6] & 0x20) ||
      ce->IsExecBunsetuStr(notation, len, flags | (sub ? kohotext::kSubKoho : 0), ce->PreBunsetuNum,
                           nullptr))
    return 0;
  // A word of a word kind only when the user asked for those too.
  if ((info[7] & 0x0F) || (info[7] & 0x10)) return ce->ZnhnHykMode != 0 && ce->ZnhnHykExtraflg[1];
  // Text typed in a fixed input mode keeps its widths.
  for (short i = 0; attr != nullptr && i < count; ++i) {
    if (attr[i] & 0x10) return 0;
  }
  return 1;
}

int CAnalysis::SepUniRemakeZnhnHyoki(WCHAR* notation, short* len, DWORD* wordInfo) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || notation == nullptr || len == nullptr || ce->ZnhnHykMode == 0) return 0;
  if (ListLen(ce->ZnhnHanKigo) + ListLen(ce->ZnhnZenKigo) + ListLen(ce->ZnhnLrnKigo) +
          ListLen(ce->ZnhnOtherKigo) >
      38)
    return 0;
  SavedWidthSettings saved(*ce);
  const short stage = ce->ZnhnUnityStage;

  // Under learning, the clause's own width decides the choices left free.
  if (stage == 2) {
    const bool full = SepUniIsUnifyZen(notation, *len) != 0;
    if ((ce->ZnhnHykType & kDigitGroup) == 0) {
      ce->ZnhnHykType = (ce->ZnhnHykType & ~0x70000u) | 0x40000u;
      ce->ZnhnLrnData = (ce->ZnhnLrnData & ~kDigitGroup) | (full ? 0x20000u : 0x10000u);
    }
    ce->ZnhnUnityType =
        (ce->ZnhnUnityType & ~(kLetterGroup | kDigitGroup)) | (full ? 0x20200u : 0x10100u);
    if (full)
      AllSymbolsTo(*ce, ce->ZnhnLrnKigoOther, ce->ZnhnLrnKigoLearned);
    else
      AllSymbolsTo(*ce, ce->ZnhnLrnKigoLearned, ce->ZnhnLrnKigoOther);
  }

  int changed = 0;
  // One group: by learning in stage 2, else by its own type.
  auto group = [&](DWORD mask, DWORD fullBits, DWORD learnBit) {
    DWORD mode;
    bool full;
    if (stage == 2 && (ce->ZnhnHykType & learnBit)) {
      mode = ce->ZnhnUnityType & mask;
      if (mode == 0) mode = mask;
      full = (ce->ZnhnLrnData & mask) == fullBits;
    } else if ((ce->ZnhnHykType & mask) != 0) {
      mode = ce->ZnhnHykType & mask;
      full = mode == fullBits;
    } else {
      return;
    }
    ce->KohoZnhnAddMode = mode;
    if (makeZenHanHyoki(full ? 1 : 0, notation, len)) changed = 1;
  };
  group(kKatakanaGroup, 0x2, 0x4);
  group(kDigitGroup, 0x20000, 0x40000);
  group(kLetterGroup, 0x200, 0x400);
  if (stage == 1 || stage == 2) {
    if (ListLen(ce->ZnhnHanKigo) != 0 || (stage == 2 && ListLen(ce->ZnhnLrnKigoLearned) != 0)) {
      ce->KohoZnhnAddMode = kHalfSymbols;
      if (makeZenHanHyoki(0, notation, len)) changed = 1;
    }
    if (ListLen(ce->ZnhnZenKigo) != 0 || (stage == 2 && ListLen(ce->ZnhnLrnKigoOther) != 0)) {
      ce->KohoZnhnAddMode = kFullSymbols;
      if (makeZenHanHyoki(1, notation, len)) changed = 1;
    }
  }
  if (stage == 2 && changed && wordInfo != nullptr && !(*wordInfo & 0x80000000u))
    *wordInfo = 0x8000000;
  return changed;
}

short CAnalysis::SepUniDicCheck(const unsigned char* yomi, short yomiLen, const WCHAR* target,
                                WCHAR* hyoki, short* hyokiBytes, DWORD* tangoNo, BYTE* hinsi) {
  if (yomi == nullptr || yomiLen <= 0 || yomiLen >= kLookYomiRoom || m_pDic == nullptr) return 0;
  // The lookup's state is borrowed and given back.
  unsigned char look[kLookYomiRoom];
  std::memcpy(look, m_szLookYomi, sizeof look);
  const SHORT mode = m_nLookMode;
  BYTE filter[kKkrHinLen], info[kWordInfoLen];
  std::memcpy(filter, m_byKkrHin, sizeof filter);
  std::memcpy(info, m_byWordInfo, sizeof info);
  WCHAR word[kHyokiUnits];
  std::memcpy(word, m_wzHyoki, sizeof word);
  const SHORT wordLen = m_nHyokiLen;
  const DWORD code = m_dwWordInfo;
  const BYTE kind = m_byHyokiKind;

  std::memcpy(m_szLookYomi, yomi, yomiLen);
  m_szLookYomi[yomiLen] = 0;
  // Words of the clause's own classes.
  std::memcpy(m_byKkrHin, hinsi, kKkrHinLen);
  short found = 0;
  for (m_nLookMode = 7; DicGet() == 1; m_nLookMode = 8) {
    if (HinMatch() == -1 || m_nHyokiLen < 1 || m_nHyokiLen > kHyokiMax) continue;
    WCHAR text[kHyokiUnits] = {};
    std::memcpy(text, m_wzHyoki, m_nHyokiLen * sizeof(WCHAR));
    if (SepUniCmpZnhnHyoki(text, target) == 0) continue;
    std::memcpy(hyoki, text, sizeof text);
    *hyokiBytes = static_cast<short>(m_nHyokiLen * 2);
    *tangoNo = m_dwWordInfo;
    WordInfo20(hinsi);
    found = 1;
    break;
  }

  std::memcpy(m_szLookYomi, look, sizeof look);
  m_nLookMode = mode;
  std::memcpy(m_byKkrHin, filter, sizeof filter);
  std::memcpy(m_byWordInfo, info, sizeof info);
  std::memcpy(m_wzHyoki, word, sizeof word);
  m_nHyokiLen = wordLen;
  m_dwWordInfo = code;
  m_byHyokiKind = kind;
  return found;
}

short CAnalysis::SepUniExchgZnhnHyoki(const unsigned char* yomi, short yomiLen, WCHAR* hyoki,
                                      short* hyokiBytes, DWORD* tangoNo, BYTE* hinsi,
                                      const unsigned char* attr, short count, BYTE tangoAttr) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || hyoki == nullptr || hyokiBytes == nullptr || tangoNo == nullptr ||
      hinsi == nullptr)
    return 0;
  const short len = static_cast<short>(*hyokiBytes / 2);
  if (len < 1 || len > kHyokiMax) return 0;
  // The variant kinds and the types are borrowed; the learned alphabet
  // width of step 2 is the one change that stays.
  const DWORD addMode = ce->KohoZnhnAddMode;
  const DWORD type = ce->ZnhnHykType;
  struct Restore {
    CConvertEngine* ce;
    DWORD addMode, type;
    ~Restore() {
      ce->KohoZnhnAddMode = addMode;
      ce->ZnhnHykType = type;
    }
  } restore{ce, addMode, type};

  WCHAR n0[kHyokiUnits] = {};
  std::memcpy(n0, hyoki, len * sizeof(WCHAR));
  if (!SepUniChkRemakeZenHanHyoki(n0, len, *tangoNo, hinsi, 0, attr, count)) return 0;
  // Letters typed in alphabet mode teach their width.
  if (count > 0 && attr != nullptr && (attr[0] & 0x20)) SetAlphaZnhnLrn((attr[0] & 0x08) == 0);

  // Stage 1: the explicit settings.
  ce->ZnhnUnityStage = 1;
  WCHAR n1[kHyokiUnits] = {};
  std::memcpy(n1, n0, sizeof n1);
  short len1 = len;
  DWORD code1 = *tangoNo;
  SepUniRemakeZnhnHyoki(n1, &len1, &code1);
  const bool same1 = SepUniCmpZnhnHyoki(n1, n0) != 0;

  // Stage 2: with learning, unless the word keeps its own form; that form
  // is then the stage-1 one, also for the checks below.
  const bool ownForm = (HinsiView(hinsi).OtherClass() & hinbit::kSingleKanji) && tangoAttr == 0x46;
  WCHAR n2[kHyokiUnits] = {};
  short len2 = len1;
  bool dictionary = true;
  if (ownForm) {
    if (same1) return 0;
    std::memcpy(n2, n1, sizeof n2);
  } else {
    ce->ZnhnUnityStage = 2;
    std::memcpy(n2, n0, sizeof n2);
    len2 = len;
    DWORD code2 = *tangoNo;
    SepUniRemakeZnhnHyoki(n2, &len2, &code2);
    if (SepUniCmpZnhnHyoki(n2, n0) != 0) return 0;
    dictionary = *tangoNo != 0x8000000u && *tangoNo != 0x80000000u;
  }
  auto take = [&](const WCHAR* text, short units) {
    std::memcpy(hyoki, text, units * sizeof(WCHAR));
    if (units < kHyokiUnits) hyoki[units] = 0;
    *hyokiBytes = static_cast<short>(units * 2);
  };

  // Stage 3: a dictionary word of the reading whose notation is the
  // unified form.
  ce->ZnhnUnityStage = 3;
  if (dictionary && SepUniDicCheck(yomi, yomiLen, n2, hyoki, hyokiBytes, tangoNo, hinsi)) return 1;

  // Stage 4: a width variant of the word that is the unified form.
  if (SepUniIsIncluded(n0, len, 1, nullptr, nullptr) != 0 && (*tangoNo & 0x1FFFF) == 0)
    ce->KohoZnhnAddMode |= 0x300;
  ce->ZnhnUnityStage = 4;
  if (ce->KohoZnhnAddMode != 0 &&
      chkMakeZenHanHyoki(n0, len, *tangoNo, hinsi, 0, attr, count, tangoAttr) != 0) {
    for (int full : {1, 0}) {
      WCHAR v[kHyokiUnits] = {};
      std::memcpy(v, n0, sizeof v);
      short vlen = len;
      makeZenHanHyoki(full, v, &vlen);
      if (SepUniCmpZnhnHyoki(v, n2) != 0) {
        take(v, vlen);
        if (SepUniCmpZnhnHyoki(n1, n2) == 0 && !(*tangoNo & 0x80000000u)) *tangoNo = 0x8000000;
        return 1;
      }
    }
  }
  if (same1) return 0;
  take(n1, len1);
  return 1;
}

short CAnalysis::SepUnifyZnhnMain() {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->ZnhnHykMode == 0) return 0;
  if (ce->pWordInfo == nullptr || ce->pKanaStopTbl == nullptr || ce->pMentionStopTbl == nullptr ||
      ce->pMentionString == nullptr)
    return 1;
  const int pre = ce->PreBunsetuNum;
  const int clauses = ce->CurBunsetuNum;
  const WORD cursor = m_pManager != nullptr ? SessionKohoCursor(m_pManager) : 0;
  for (int k = 0; k < clauses; ++k) {
    // The user turned the first clause to another candidate; a clause
    // whose notation was learned keeps it.
    if (k == 0 && cursor >= 1) continue;
    if (ce->bunGakuTbl != nullptr && pre + k < CE_MAX_BUNSETU && ce->bunGakuTbl[pre + k] != 0)
      continue;
    HTBL2& word = ce->pWordInfo[k];
    const int readStart = ce->pKanaStopTbl[k];
    const int readLen = ce->pKanaStopTbl[k + 1] - readStart;
    const int at = ce->pMentionStopTbl[k];
    const int g = word.WordHyoLen;
    if (readLen <= 0 || g < 2 || (g & 1) || g > 2 * kHyokiMax) continue;
    WCHAR text[kHyokiUnits] = {};
    std::memcpy(text, ce->pMentionString + at, g);
    short w = static_cast<short>(g);
    const unsigned char* attr =
        ce->pKanaAttribute != nullptr ? ce->pKanaAttribute + readStart : nullptr;
    const int wordRead = readLen - (word.FuzoYomiLen == 255 ? 0 : word.FuzoYomiLen);
    const unsigned char* yomi =
        ce->pKanaString != nullptr ? ce->pKanaString + readStart : nullptr;
    if (!SepUniExchgZnhnHyoki(yomi, static_cast<short>(wordRead), text, &w, &word.TangoNo,
                              word.HinsiInfo, attr, static_cast<short>(readLen), word.TangoAttr))
      continue;
    if (w > kNotationMax || w < 1 || (w & 1)) continue;
    if (w != g) {
      const int d = w - g;
      const int rest = ce->CurMentionLen - (at + g);
      if (rest < 0 || (rest & 1) || ce->CurMentionLen + ce->PreMentionLen + d > kNotationMax)
        continue;
      std::memmove(ce->pMentionString + at + w, ce->pMentionString + at + g, rest);
      for (int j = k + 1; j <= clauses; ++j) ce->pMentionStopTbl[j] += d;
      word.WordHyoLen = static_cast<BYTE>(w);
      ce->CurMentionLen = static_cast<short>(ce->CurMentionLen + d);
    }
    std::memcpy(ce->pMentionString + at, text, w);
  }
  return 1;
}
