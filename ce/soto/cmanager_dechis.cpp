// CManager: what the user committed before, as compositions and candidates.
// The committed-string histories belong to the desktop; for a command that
// needs them the host hands the session a copy of both (request 294), kept
// as the session's replica until the command ends. From it the redo of the
// last commit makes the newest sentence the composition again with the
// older sentences as its candidates, and a completion taken from the
// history is committed as the clauses it came from.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "ce/abbrev_delete_word.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/decision_history.h"
#include "ce/history_word.h"
#include "ce/naka/analysis.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr int kReadingRoom = 200;  // reading bytes of a history text
constexpr int kNotationRoom = 100;  // notation units of a history text
constexpr short kSentence = 100;    // the clause count that asks for one sentence
constexpr int kMaxParts = CE_MAX_BUNSETU;
constexpr int kNoLimit = CDecisionBunsetu::kNoLimit;
constexpr DWORD kRedoKind = 0x80400000;
constexpr DWORD kCompletion = 0x400000;
constexpr DWORD kDictionaryCompletion = 0x80000;
constexpr DWORD kRoundClause = 0x84000000;
constexpr unsigned long kKohoSrcHistory = 0x10;
constexpr BYTE kOwnReading = 0x40;  // a candidate with a reading of its own
constexpr int kRomajiRoom = 300;  // typed keys handed to the completion search
// The candidate table and text buffer a completion list may fill, and
// their larger sizes once the list was expanded.
constexpr int kCompletionRows = 300, kCompletionBytes = 16000;
constexpr int kExpandedRows = 400, kExpandedBytes = 30720;
// Sources of a dictionary completion (the object's source flags) and the
// candidate source each gives the clause.
constexpr unsigned long kKohoSrcPrediction = 0x40000, kKohoSrcOtherDictionary = 0x20000;
// Narrowing choices of incremental candidates besides a dictionary 0-29.
constexpr unsigned long kNarrowNone = 0xFF, kNarrowHistory = 0xFE, kNarrowPostal = 0xFD;
constexpr int kDictionariesInSet = 30;

// One part of a history text: a clause, or its ancillary part.
struct Part {
  unsigned char reading[kReadingRoom];
  int readingLen = 0;
  WCHAR notation[kNotationRoom + 1];
  int notationLen = 0;
};

// Boundary kinds of a record that go on with the clause before it in the
// same commit.
bool ContinuesSentence(int kind) { return kind == 1 || kind == 3; }

}  // namespace

// ---- The replica -----------------------------------------------------------------------------

void CManager::InitDecHisReplica(void* history, void* learning, int mode) {
  if (m_pDecHisReplica != nullptr || m_pDecHisReplica2 != nullptr) DeInitDecHisReplica();
  int ok1 = 1, ok2 = 1;
  if (history != nullptr) {
    m_pDecHisReplica = new (std::nothrow)
        CDecisionHistory(static_cast<tag_DecData*>(history), CDecisionBunsetu::kSourceHistory, &ok1);
    if (m_pDecHisReplica == nullptr) ok1 = 0;
  }
  if (learning != nullptr) {
    m_pDecHisReplica2 = new (std::nothrow) CDecisionHistory(static_cast<tag_DecData*>(learning),
                                                            CDecisionBunsetu::kSourceLearning, &ok2);
    if (m_pDecHisReplica2 == nullptr) ok2 = 0;
  }
  CConvertEngine* ce = m_pConvertEngine;
  if (m_pDecHisDelWord == nullptr) m_pDecHisDelWord = new (std::nothrow) CAbbrevDeleteWord(ce);
  if (m_pDecHisDelWord != nullptr) {
    if (ce != nullptr && ce->GetVarAzCommonData() != nullptr) {
      m_pDecHisDelWord->SetData(ce->GetVarAzCommonData()->AbbrevDelete,
                                CAbbrevDeleteWord::kImageSize);
    } else {
      m_pDecHisDelWord->Init();
    }
  }
  m_decHisReplicaFlg = ok1 && ok2 && (history != nullptr || learning != nullptr) ? mode : 0;
}

void CManager::DeInitDecHisReplica() {
  delete m_pDecHisReplica;
  delete m_pDecHisReplica2;
  delete m_pDecHisDelWord;
  m_pDecHisReplica = nullptr;
  m_pDecHisReplica2 = nullptr;
  m_pDecHisDelWord = nullptr;
  m_pDecHisWork.reset();
  m_decHisReplicaFlg = 0;
}

void CManager::DeInitDecHisReplicaCall(int full) {
  if (full) {
    DeInitDecHisReplica();
  } else {
    m_decHisReplicaFlg = 0;
  }
  setDecHisApplyMode(0);
  m_spellDecoration = 0;
}

// ---- History texts ---------------------------------------------------------------------------

int CManager::GetDecHisUserComposition(CDecisionHistory* his, short start, short* next,
                                       unsigned char* yomi, short* yomiLen, short* yomiStops,
                                       WCHAR* hyoki, short* hyokiLen, short* hyokiStops,
                                       short* startOut, int fuzoOnly, short count,
                                       int* partsOut) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || his == nullptr || yomi == nullptr || yomiLen == nullptr ||
      hyoki == nullptr || hyokiLen == nullptr || count <= 0 || count > kSentence) {
    return 0;
  }
  const bool sentence = count == kSentence;
  // The typed part the completion object keeps in front of a completion:
  // the start of the composition's reading, with the notation the
  // composition shows for it while no clause of it was committed.
  auto typedPart = [&](Part& part) {
    const CDicAutoAbbrev* a = m_pAutoAbbrev;
    if (a == nullptr || a->GetSuffixKanaLen() <= 0 || ce->pKanaString == nullptr) return false;
    const int kana =
        std::min({a->GetSuffixKanaLen(), static_cast<int>(ce->CurKanaLen), kReadingRoom});
    int units = std::clamp(a->GetSuffixHyokiLen(), 0, kNotationRoom);
    const WCHAR* mention = a->GetSuffixMentionString();
    if (ce->PreBunsetuNum == 0) {
      mention = reinterpret_cast<const WCHAR*>(ce->pMentionString);
      units = std::min(units, ce->CurMentionLen / 2);
    }
    if (kana <= 0 || (units > 0 && mention == nullptr)) return false;
    std::memcpy(part.reading, ce->pKanaString, kana);
    part.readingLen = kana;
    if (units > 0) std::memcpy(part.notation, mention, units * sizeof(WCHAR));
    part.notationLen = units;
    return true;
  };
  std::vector<Part> parts;  // newest first
  CDecisionBunsetu clause;
  for (int from = start; from >= 0 && from <= CDecisionHistory::kMaxIndex;) {
    parts.clear();
    int reading = 0, notation = 0, taken = 0;
    int newestWhole = 0;  // the whole reading of the clause at `from`
    bool newestHasAncillary = false;
    // Width, the space reading and the text's limits for one part; false
    // ends the walk.
    auto admit = [&](Part& part) {
      part.notation[part.notationLen] = 0;
      if (ce->ZnhnUnityType != 0 && part.notationLen > 0) {
        WCHAR unified[kNotationRoom + 1];
        short units = 0;
        if (ce->UCSZenOrHanUnityString(part.notation, static_cast<short>(part.notationLen),
                                       unified, &units, kNotationRoom, 0) < 0) {
          return false;
        }
        part.notationLen = std::clamp<int>(units, 0, kNotationRoom);
        std::memcpy(part.notation, unified, part.notationLen * sizeof(WCHAR));
        part.notation[part.notationLen] = 0;
      }
      if (part.readingLen == 0 && part.notationLen > 0) {
        part.reading[0] = ' ';
        part.readingLen = 1;
      }
      if (part.notationLen > 0 && ce->GetCurrentKanaFilterMode() != 0) {
        int filtered = part.notationLen;
        ce->FilterKanaString(part.notation, part.notationLen, &filtered, 1);
        part.notationLen = std::clamp(filtered, 0, kNotationRoom);
        part.notation[part.notationLen] = 0;
      }
      if (reading + part.readingLen > kReadingRoom || notation + part.notationLen > kNotationRoom) {
        return false;
      }
      reading += part.readingLen;
      notation += part.notationLen;
      return true;
    };
    for (int i = 0; parts.size() < static_cast<size_t>(kMaxParts); ++i) {
      if (!sentence && i >= count) {
        // What the user typed in front of the completion (a bracket, say)
        // stands before its clauses.
        Part typed;
        if (typedPart(typed) && admit(typed)) parts.push_back(typed);
        break;
      }
      if (his->GetDecisionBunsetu(from + i, &clause) == 0) break;
      Part part;
      const int wholeKana = clause.GetKanaLen(0, kNoLimit);
      const int wholeMention = clause.GetMentionLen(0, kNoLimit);
      const unsigned char* kana = clause.GetKanaString();
      const WCHAR* mention = clause.GetMentionString();
      int kanaFrom = 0, kanaLen = wholeKana, mentionFrom = 0, mentionLen = wholeMention;
      if (fuzoOnly && !sentence && i == count - 1) {
        // The oldest clause gives only what follows its stem.
        kanaFrom = std::clamp(clause.GetGokanLen(), 0, wholeKana);
        kanaLen = std::clamp(clause.GetFuzoLen(), 0, wholeKana - kanaFrom);
        mentionFrom = std::clamp(clause.GetGokanMentionLen(), 0, wholeMention);
        mentionLen = wholeMention - mentionFrom;
      }
      // A part is copied only within the text's limits, whatever the
      // record's own lengths say.
      if (kanaLen > kReadingRoom || mentionLen > kNotationRoom ||
          (kanaLen > 0 && kana == nullptr) || (mentionLen > 0 && mention == nullptr)) {
        break;
      }
      if (kanaLen > 0) std::memcpy(part.reading, kana + kanaFrom, kanaLen);
      if (mentionLen > 0) std::memcpy(part.notation, mention + mentionFrom, mentionLen * sizeof(WCHAR));
      part.readingLen = kanaLen;
      part.notationLen = mentionLen;
      if (!admit(part)) break;
      if (i == 0) {
        newestWhole = wholeKana;
        newestHasAncillary = clause.GetFuzoLen() > 0;
      }
      parts.push_back(part);
      ++taken;
      if (sentence && !ContinuesSentence(clause.GetKugiriInfo())) break;
    }
    // The text, oldest part first, and its stops.
    const int n = static_cast<int>(parts.size());
    int r = 0, h = 0;
    if (yomiStops != nullptr) yomiStops[0] = 0;
    if (hyokiStops != nullptr) hyokiStops[0] = 0;
    for (int k = 0; k < n; ++k) {
      const Part& p = parts[n - 1 - k];
      std::memcpy(yomi + r, p.reading, p.readingLen);
      std::memcpy(hyoki + h, p.notation, p.notationLen * sizeof(WCHAR));
      r += p.readingLen;
      h += p.notationLen;
      if (yomiStops != nullptr) yomiStops[k + 1] = static_cast<short>(r);
      if (hyokiStops != nullptr) hyokiStops[k + 1] = static_cast<short>(h);
    }
    // A completion of fewer clauses ends where the composition's reading
    // ends: the newest clause loses the ancillary words beyond it.
    if (!sentence && n > 0 && newestHasAncillary && his->GetDecisionBunsetu(from, &clause) != 0) {
      const int limit = ce->CurKanaLen - (r - newestWhole);
      const int cutKana = clause.GetKanaLen(0, kNoLimit) - clause.GetKanaLen(1, limit);
      const int cutMention = clause.GetMentionLen(0, kNoLimit) - clause.GetMentionLen(1, limit);
      const Part& newest = parts[0];
      if (cutKana > 0 && cutKana <= newest.readingLen && cutMention >= 0 &&
          cutMention <= newest.notationLen) {
        r -= cutKana;
        h -= cutMention;
        if (yomiStops != nullptr) yomiStops[n] = static_cast<short>(r);
        if (hyokiStops != nullptr) hyokiStops[n] = static_cast<short>(h);
      }
    }
    if (r <= 0 || h <= 0) return 0;
    hyoki[h] = 0;
    // A text with a character the settings restrict is passed over for the
    // next older one.
    const bool restricted =
        (ce->GetKouseiEnvDepCharMode() == 4 && ce->GetKouseiEnvDepCharKind() != 0 &&
         ce->ChkCharCode(hyoki, kCompletion, nullptr, 2) != 0) ||
        ce->IsStopKohoByNonPrintStd(hyoki, static_cast<short>(h), 2, nullptr) != 0;
    if (restricted) {
      from += taken;
      continue;
    }
    *yomiLen = static_cast<short>(r);
    *hyokiLen = static_cast<short>(h);
    if (partsOut != nullptr) *partsOut = n;
    if (next != nullptr) *next = static_cast<short>(from + taken);
    if (startOut != nullptr) *startOut = static_cast<short>(from);
    return 1;
  }
  return 0;
}

// ---- Redo and completion compositions ----------------------------------------------------------

int CManager::GetDecHis1stComposition(int firstGetMode) {
  if (!ReadingReady()) return 0;
  if (m_decHisApplyMode == kApplyCompletion) return FirstCompletion(firstGetMode);
  if (m_decHisApplyMode != kApplyRedo || m_pDecHisReplica == nullptr) return 0;
  unsigned char reading[kReadingRoom + 1];
  WCHAR notation[kNotationRoom + 1];
  short readingLen = 0, notationLen = 0, next = 0;
  if (GetDecHisUserComposition(m_pDecHisReplica, 0, &next, reading, &readingLen, nullptr, notation,
                               &notationLen, nullptr, nullptr, 0, kSentence) == 0) {
    return 0;
  }
  if (CnvFake(readingLen, reading, static_cast<short>(2 * notationLen), notation, 0, nullptr,
              nullptr) == 0) {
    return 0;
  }
  CompRound1Bunsetu(kCompletion, 1);
  return 1;
}

void CManager::NextHenDecHis1st() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  if (m_decHisApplyMode == kApplyCompletion) {
    CompletionList();
    return;
  }
  if (m_decHisApplyMode != kApplyRedo) return;
  EmptyKohoList();
  if (m_pDecHisReplica == nullptr) return;
  if (!m_pDecHisWork) {
    m_pDecHisWork.reset(new (std::nothrow) short[cmanager::kDecHisWorkEntries]());
    if (!m_pDecHisWork) return;
  }
  short at = 0;
  for (int k = 0; k < cmanager::kDecHisWorkEntries; ++k) {
    unsigned char reading[kReadingRoom + 1];
    WCHAR notation[kNotationRoom + 1];
    short readingLen = 0, notationLen = 0, next = 0, used = at;
    if (GetDecHisUserComposition(m_pDecHisReplica, at, &next, reading, &readingLen, nullptr,
                                 notation, &notationLen, nullptr, &used, 0, kSentence) == 0) {
      break;
    }
    // The start the text was found at: a passed-over text moves it on.
    m_pDecHisWork[k] = used;
    if (!KohoListAdd(notationLen, notation, kRedoKind, static_cast<short>(m_kohoCount))) break;
    HTBL& e = ce->KohoTable[m_kohoCount - 1];
    e.KohoSrc = kKohoSrcHistory;
    // Each sentence brings its own reading: showing it changes the clause's
    // reading too, so that what is committed keeps the reading it had.
    e.RowFlag |= kOwnReading;
    e.KohoInfo = CConvertEngine::GetKohoInfo(e.TangoNo, e.HinsiInfo, 0);
    at = next;
  }
  ce->KohoCount = static_cast<short>(m_kohoCount);
}

// ---- Completions ------------------------------------------------------------------------------

CDicAutoAbbrev* CManager::AutoAbbrevForHistory() {
  if (m_pAutoAbbrev == nullptr) {
    m_pAutoAbbrev = new (std::nothrow)
        CDicAutoAbbrev(m_pConvertEngine, m_pQuibDic, m_pQuibDar, m_pDecHisReplica,
                       m_pDecHisReplica2, m_pDecHisDelWord, 0);
  } else {
    // The replica is built anew for every command.
    m_pAutoAbbrev->SetHistory(m_pDecHisReplica, m_pDecHisReplica2, m_pDecHisDelWord);
  }
  return m_pAutoAbbrev;
}

int CManager::FirstCompletion(int firstGetMode) {
  CConvertEngine* ce = m_pConvertEngine;
  // The width of the completion follows how the reading was typed, for
  // this call only.
  DWORD width = 0;
  SetHnznTypeTemp(&width, 1, ce->pKanaAttribute, ce->CurKanaLen);
  auto search = [&]() -> int {
    // Keys still being typed at the end of the reading take part in the
    // search; anywhere else they go into the reading first.
    if (ce->CurKanaLen == 0 || m_yomiCsr != ce->CurKanaLen) {
      YomiPut();
      BstSift(0);
    }
    CDicAutoAbbrev* a = AutoAbbrevForHistory();
    if (a == nullptr) return 0;
    if (m_excelFuncMode == 1) SetIncrementalKohoSubMode(0, 0, 1);
    a->AbbrevApplyMode = m_decHisApplyMode;
    a->m_nApplyMode = m_decHisApplyMode;
    a->m_nIncreMode = static_cast<int>(m_incrementalMode);
    a->SetDicAbbrevMode(static_cast<unsigned short>(ce->DicAbbrevMode));
    if (m_excelFuncMode == 0) a->m_nSubMode = 1;
    if (m_incrementalMode == 0) SetIncrementalKohoSubMode(0, 0, static_cast<int>(m_excelFuncMode));
    a->SetPreKaku(ce->PreKakuFlg != 0 ? &ce->m_PreKaku[0] : nullptr,
                  static_cast<unsigned char>(ce->PreKakuFlg));
    a->SetFirstGetMode(firstGetMode);

    // Keys that can become no reading go into the reading.
    bool none = false;
    std::vector<unsigned char*> possibleKana = PendingKanaList(&none);
    if (none) YomiPut();
    unsigned char romaji[kRomajiRoom + 1] = {};
    const int typed = CompletionRomaji(romaji);
    if (a->GetAbbrevFirst(ce->pKanaString, ce->CurKanaLen, ce->pKanaAttribute, romaji, typed,
                          m_pendingRoma, m_pendingRoma > 0 ? &possibleKana : nullptr, nullptr,
                          nullptr, 0) == 0) {
      return 0;
    }
    // The completion found becomes the composition.
    YomiPut();
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
    m_yomiCsr = ce->CurKanaLen;
    ce->Knblst = ce->Knyest = ce->CurKanaLen;
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
    if (Xxstc() == 0 || ce->CurBunsetuNum <= 0) return 0;
    FilterKanaComposition();
    HTBL2& w = ce->pWordInfo[0];
    if (!(w.TangoNo & kCompletion) || !(w.TangoNo & kDictionaryCompletion)) {
      w.KohoSrc = kKohoSrcHistory;
    } else if (a->m_nDicKohoFlag & 1) {
      w.KohoSrc = kKohoSrcPrediction;
    } else if (a->m_nDicKohoFlag & 2) {
      w.KohoSrc = kKohoSrcOtherDictionary;
    }
    return 1;
  };
  const int found = search();
  SetHnznTypeTemp(&width, 0, nullptr, 0);
  return found;
}

int CManager::CompletionRomaji(unsigned char* out) {
  CConvertEngine* ce = m_pConvertEngine;
  int n = std::clamp<int>(ce->CurRomaLen, 0, kRomajiRoom);
  if (ce->pRomaString == nullptr) n = 0;
  if (n > 0) std::memcpy(out, ce->pRomaString, n);
  for (int i = 0; i < m_pendingRoma && n < kRomajiRoom; ++i) out[n++] = m_ibuf[i];
  out[n] = 0;
  return n;
}

void CManager::CompletionList() {
  CConvertEngine* ce = m_pConvertEngine;
  SetSepKohoData(0);
  CDicAutoAbbrev* a = m_pAutoAbbrev;
  if (a == nullptr) return;
  const int rows = m_abbrevExpandFlg ? kExpandedRows : kCompletionRows;
  const int bytes = m_abbrevExpandFlg ? kExpandedBytes : kCompletionBytes;
  if (ce->ResizeKohoTable(rows) && ce->ResizeKohoBuf(bytes)) {
    a->SetKohoList(ce->KohoCount, ce->KohoTable, rows, ce->KohoBuf, bytes);
  }
  unsigned char romaji[kRomajiRoom + 1] = {};
  const int typed = CompletionRomaji(romaji);
  short used = 0;
  // The first completion is already the composition: the rest of the list
  // is sorted behind it, whatever order a dictionary gives the same word.
  a->SetFixedFirst(1);
  const int count = a->GetAbbrevList(ce->pKanaString, ce->CurKanaLen, ce->pKanaAttribute, romaji,
                                     typed, &used);
  a->SetFixedFirst(0);
  ce->KohoBufUsed = std::clamp<int>(used, 0, ce->KohoBufMax);
  m_kohoCount = std::clamp(count, 0, ce->KohoTableMax);
  ce->KohoCount = static_cast<short>(m_kohoCount);
  m_svMaxJiritsuLen = 0;
  m_svJiritsuLen = 0;
  ce->pWordInfo[0].MaxJiritsuLen = 0;
  ce->pWordInfo[0].JiritsuLen = 0;
}

int CManager::SetIncrementalKohoSubMode(int narrow, unsigned long dic, int excel) {
  CDicAutoAbbrev* a = m_pAutoAbbrev;
  if (a == nullptr) return 1;
  CConvertEngine* ce = m_pConvertEngine;
  // Each source switch leaves its source out when 1.
  int sub = 1, narrowed = 0, on = 0, result = 1;
  unsigned long chosen = kNarrowNone, optionDic = dic;
  int historyOff = 0, predictionOff = 0, postalOff = 0;
  if (excel == 1) {
    sub = 2;
    historyOff = postalOff = 1;
  } else if (narrow == 0 || dic == kNarrowNone) {
    // The prediction dictionary is searched without a narrowing only when
    // the dictionary completion mode lets it (its value-4 bit, which
    // spreadsheet-function input adds).
    const bool predict = (ce != nullptr && (ce->DicAbbrevMode & 4)) || m_excelFuncMode == 1;
    predictionOff = predict ? 0 : 1;
  } else if (dic < static_cast<unsigned long>(kDictionariesInSet)) {
    narrowed = on = 1;
    chosen = dic;
    historyOff = postalOff = 1;
  } else if (dic == kNarrowHistory) {
    narrowed = on = 1;
    chosen = dic;
    predictionOff = postalOff = 1;
  } else if (dic == kNarrowPostal) {
    narrowed = on = 1;
    chosen = dic;
    historyOff = predictionOff = 1;
  } else {
    // An unknown choice ends the narrowing with every source on.
    optionDic = 0;
    result = 0;
  }
  a->m_nSubMode = sub;
  m_increNarrowFlg = narrowed;
  m_increNarrowDic = static_cast<int>(chosen);
  a->SetNarrowDicOption(on, optionDic);
  a->m_nNarrowFlag = historyOff;
  a->m_nPredictOff = predictionOff;
  a->m_nZipOff = postalOff;
  return result;
}

short CManager::GetDecHisKohoYomi(short index, unsigned char* reading) {
  if (reading == nullptr || m_pDecHisReplica == nullptr || !m_pDecHisWork || index < 0 ||
      index >= cmanager::kDecHisWorkEntries || index >= m_kohoCount) {
    return 0;
  }
  WCHAR notation[kNotationRoom + 1];
  short readingLen = 0, notationLen = 0, next = 0;
  if (GetDecHisUserComposition(m_pDecHisReplica, m_pDecHisWork[index], &next, reading, &readingLen,
                               nullptr, notation, &notationLen, nullptr, nullptr, 0,
                               kSentence) == 0) {
    return 0;
  }
  return readingLen;
}

// ---- One clause ------------------------------------------------------------------------------

void CManager::CompRound1Bunsetu(unsigned long kind, short src) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  const BYTE held = m_noKohoDsp;
  m_noKohoDsp = 0;
  SysDisp();
  m_noKohoDsp = held;
  // The composition as shown becomes the notation of its one clause.
  const int bytes = std::clamp<int>(m_compDisplayLen & ~1, 0, 2 * kNotationRoom);
  HTBL2& w = ce->pWordInfo[0];
  w.clear();
  w.WordHyoLen = static_cast<BYTE>(bytes);
  w.WordSrc = static_cast<DWORD>(src);
  w.TangoNo = static_cast<DWORD>(kind) | kRoundClause;
  ce->CatStatetbl[0] = ce->CatPostbl[0] = ce->CatOwnptbl[0] = 0;
  ce->CatOthptbl[0] = ce->CatOwnLentbl[0] = ce->CatOthLentbl[0] = 0;
  ce->CurBunsetuNum = 1;
  ce->pKanaStopTbl[1] = ce->CurKanaLen;
  ce->pMentionStopTbl[1] = static_cast<short>(bytes);
  ce->CurMentionLen = static_cast<short>(bytes);
  m_svfkactr = ce->CurKanaLen;
  m_svfkactrRm = SetSvfkactr_rm(ce->pRomaAdjust[0], ce->pRomaAdjust[ce->CurKanaLen]);
  m_svMaxJiritsuLen = 0;
  m_svJiritsuLen = 0;
  std::memmove(ce->pMentionString, m_dspLine, bytes);
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  m_yomiCsr = ce->CurKanaLen;
  ce->Knblst = ce->Knyest = ce->CurKanaLen;
  m_editState = kEditConverted;
}

void CManager::ResultRound1Bunsetu(unsigned long kind, short src) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->DEC_WordInfo == nullptr) return;
  HTBL2& w = ce->DEC_WordInfo[0];
  w.clear();
  w.WordHyoLen = static_cast<BYTE>(std::clamp<int>(ce->DecHyokiLen, 0, 0xFF));
  w.WordSrc = static_cast<DWORD>(src);
  w.TangoNo = static_cast<DWORD>(kind) | kRoundClause;
  ce->DEC_CatStatetbl[0] = ce->DEC_CatPostbl[0] = ce->DEC_CatOwnptbl[0] = 0;
  ce->DEC_CatOthptbl[0] = ce->DEC_CatOwnLentbl[0] = ce->DEC_CatOthLentbl[0] = 0;
  ce->DecBunsetuCnt = 1;
  ce->DEC_KanaStopTbl[0] = 0;
  ce->DEC_KanaStopTbl[1] = ce->DecYomiLen;
  ce->DEC_MentionStopTbl[0] = 0;
  ce->DEC_MentionStopTbl[1] = ce->DecHyokiLen;
  // Undo gives the commit back as this one clause.
  m_resultClauseCount = 1;
  m_undoKnblst = m_undoKnyest = ce->DecYomiLen;
  m_undoJyflg = 2;
  m_undoKakuBunsetuCnt = 0;
  m_undoBstSiftReq = 1;
}

// ---- A completion committed as its clauses -----------------------------------------------------

int CManager::DecHisWordExpand(short fromSide) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 0;
  DWORD code = 0;
  DWORD source = 0;
  WCHAR committed[kNotationRoom + 1] = {};
  int committedUnits = 0;
  if (fromSide) {
    CBywayCandidateStr side;
    if (m_pBywayCandidateMgr == nullptr || ce->KohoTable == nullptr || m_abbrevBywaySel < 0 ||
        m_abbrevBywaySel >= ce->KohoCount ||
        !m_pBywayCandidateMgr->GetBywayCandidateStr(m_abbrevBywaySel, &side) ||
        side.m_pText == nullptr) {
      return 0;
    }
    while (committedUnits < kNotationRoom && side.m_pText[committedUnits] != 0) ++committedUnits;
    std::memcpy(committed, side.m_pText, committedUnits * sizeof(WCHAR));
    code = ce->KohoTable[m_abbrevBywaySel].TangoNo;
  } else {
    if (ce->CurBunsetuNum <= 0) return 0;
    committedUnits = std::clamp<int>(ce->CurMentionLen / 2, 0, kNotationRoom);
    std::memcpy(committed, ce->pMentionString, committedUnits * sizeof(WCHAR));
    code = ce->pWordInfo[0].TangoNo;
    source = ce->pWordInfo[0].WordSrc;
  }
  const bool dictionaryWord = (code & kCompletion) && (code & kDictionaryCompletion);
  if (dictionaryWord) return ExpandDictionaryCompletion(code, committed, committedUnits);
  if (fromSide || source == 0) return ExpandHistoryCompletion(code, committed, committedUnits);
  if (source == 1) return ExpandRedo();
  return 0;
}

int CManager::ExpandHistoryCompletion(DWORD code, const WCHAR* committed, int units) {
  CConvertEngine* ce = m_pConvertEngine;
  const HistoryWord word = UnpackHistoryWord(code);
  CDecisionHistory* his = word.learning ? m_pDecHisReplica2 : m_pDecHisReplica;
  const int start = word.oldest - word.count + 1;
  if (his == nullptr || word.count <= 0 || start < 0) return 0;
  unsigned char reading[kReadingRoom + 1];
  WCHAR notation[kNotationRoom + 1];
  short readingStops[kMaxParts + 2] = {}, notationStops[kMaxParts + 2] = {};
  short readingLen = 0, notationLen = 0, next = 0, used = -1;
  int n = 0;
  if (GetDecHisUserComposition(his, static_cast<short>(start), &next, reading, &readingLen,
                               readingStops, notation, &notationLen, notationStops, &used,
                               word.ancillaryOnly ? 1 : 0, static_cast<short>(word.count),
                               &n) == 0 ||
      used != start) {
    return 0;
  }
  // The history's clauses, behind a typed part when the text has one.
  const int clauses = next - start;
  const int typed = n - clauses;
  if (clauses <= 0 || n > kMaxParts || typed < 0 || typed > 1) return 0;
  // The notation as committed (its width or capitals may have changed
  // since the completion was offered) is what the clauses carry.
  if (units > 0 && (units != notationLen ||
                    std::memcmp(notation, committed, units * sizeof(WCHAR)) != 0)) {
    std::memcpy(notation, committed, units * sizeof(WCHAR));
    notationLen = static_cast<short>(units);
    notationStops[n] = notationLen;
  }
  short notationBytes[kMaxParts + 2];
  for (int k = 0; k <= n; ++k) notationBytes[k] = static_cast<short>(2 * notationStops[k]);
  if (CnvFake(readingLen, reading, static_cast<short>(2 * notationLen), notation,
              static_cast<short>(n), readingStops, notationBytes) == 0 ||
      ce->CurBunsetuNum != n) {
    return 0;
  }
  // Each clause's record from the history, oldest first; the newest is cut
  // where the text's reading ends.
  CDecisionBunsetu clause;
  for (int c = 0; c < clauses; ++c) {
    const int k = typed + c;  // the clause's place in the composition
    if (his->GetDecisionBunsetu(start + clauses - 1 - c, &clause) == 0) return 0;
    HTBL2& record = ce->pWordInfo[k];
    const BYTE rebuilt = record.WordHyoLen;
    const int cut = k == n - 1 ? 1 : 0;
    const int limit = cut ? readingLen - readingStops[k] : kNoLimit;
    clause.GetWordInfo(&record, cut, limit);
    if (c == 0 && word.ancillaryOnly) {
      record.WordHyoLen = rebuilt;
      record.FuzoYomiLen = 0;
    } else {
      const int bytes = record.WordHyoLen + rebuilt - 2 * clause.GetMentionLen(cut, limit);
      record.WordHyoLen = static_cast<BYTE>(std::clamp(bytes, 0, 0xFF));
    }
  }
  return 1;
}

int CManager::ExpandDictionaryCompletion(DWORD code, const WCHAR* committed, int units) {
  CConvertEngine* ce = m_pConvertEngine;
  CDicAutoAbbrev* a = m_pAutoAbbrev;
  if (a == nullptr || units <= 0) return 0;
  // The typed part in front (its reading and notation as the composition
  // begins), then the word's own reading.
  const int typedKana = std::clamp(a->GetSuffixKanaLen(), 0, static_cast<int>(ce->CurKanaLen));
  const int typedUnits = typedKana > 0 ? std::clamp(a->GetSuffixHyokiLen(), 0, units) : 0;
  const int wordKana = a->GetDicAbbrevWordKanaLen(code);
  const unsigned char* wordReading = a->GetDicAbbrevWordKanaString(code);
  if (wordKana <= 0 || wordReading == nullptr || typedKana + wordKana > kReadingRoom ||
      units - typedUnits <= 0) {
    return 0;
  }
  unsigned char reading[kReadingRoom + 1];
  WCHAR notation[kNotationRoom + 1];
  if (typedKana > 0) std::memcpy(reading, ce->pKanaString, typedKana);
  std::memcpy(reading + typedKana, wordReading, wordKana);
  std::memcpy(notation, committed, units * sizeof(WCHAR));
  const short n = typedKana > 0 ? 2 : 1;
  short readingStops[3] = {0, static_cast<short>(typedKana), 0};
  short notationBytes[3] = {0, static_cast<short>(2 * typedUnits), 0};
  readingStops[n] = static_cast<short>(typedKana + wordKana);
  notationBytes[n] = static_cast<short>(2 * units);
  if (CnvFake(static_cast<short>(typedKana + wordKana), reading, static_cast<short>(2 * units),
              notation, n, readingStops, notationBytes) == 0 ||
      ce->CurBunsetuNum != n) {
    return 0;
  }
  HTBL2& word = ce->pWordInfo[n - 1];
  a->GetDicAbbrevWordInfo(code, &word);
  word.WordHyoLen = static_cast<BYTE>(2 * (units - typedUnits));
  return 1;
}

int CManager::ExpandRedo() {
  CConvertEngine* ce = m_pConvertEngine;
  const int k = m_kohoCurrent;
  if (m_pDecHisReplica == nullptr || !m_pDecHisWork || k < 0 ||
      k >= cmanager::kDecHisWorkEntries || k >= m_kohoCount) {
    return 0;
  }
  unsigned char reading[kReadingRoom + 1];
  WCHAR notation[kNotationRoom + 1];
  short readingStops[kMaxParts + 2] = {}, notationStops[kMaxParts + 2] = {};
  short readingLen = 0, notationLen = 0, next = 0, used = -1;
  if (GetDecHisUserComposition(m_pDecHisReplica, m_pDecHisWork[k], &next, reading, &readingLen,
                               readingStops, notation, &notationLen, notationStops, &used, 0,
                               kSentence) == 0) {
    return 0;
  }
  const int n = next - used;
  // An edited composition is not the history's sentence any more.
  if (n <= 0 || n > kMaxParts || 2 * notationLen != ce->CurMentionLen ||
      readingLen != ce->CurKanaLen) {
    return 0;
  }
  short notationBytes[kMaxParts + 2];
  for (int i = 0; i <= n; ++i) notationBytes[i] = static_cast<short>(2 * notationStops[i]);
  if (CnvFake(readingLen, reading, static_cast<short>(2 * notationLen), notation,
              static_cast<short>(n), readingStops, notationBytes) == 0 ||
      ce->CurBunsetuNum != n) {
    return 0;
  }
  CDecisionBunsetu clause;
  for (int i = 0; i < n; ++i) {
    if (m_pDecHisReplica->GetDecisionBunsetu(used + n - 1 - i, &clause) == 0) return 0;
    HTBL2& record = ce->pWordInfo[i];
    clause.GetWordInfo(&record, 0, kNoLimit);
    record.WordSrc = 1;
  }
  return 1;
}
