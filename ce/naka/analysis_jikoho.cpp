// CAnalysis: the candidate list of the clause in focus. The next-candidate
// run has phrase assembly analyse the clause's reading into the candidate
// rows of the first slot; Jikoho keeps the clause's current candidate at
// index 0 and appends the dictionary words of every analysis that covers
// the whole clause (the current candidate's own stem length first, then
// the stem lengths from the longest down), each with its comments and
// substitute candidates, and then the derived candidates.
#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/date_keyword_koho.h"
#include "ce/naka/koho_text.h"
#include "common/hinsi_view.h"

using namespace kohotext;

namespace {

// Beyond this length SortKoho, ZzbufSet and the derived candidates are all skipped.
constexpr short kListYomiMax = 60;          // longer readings list the current candidate only
constexpr int kSubstMax = 30;               // substitutes of one comment
constexpr SHORT kYoureiTextIdMin = 0x4000;  // usage-example ids of texts count down from 0x7FFF

// The clause's record takes note that a candidate of it has a comment.
void MarkClauseComment(HTBL2* record) {
  if (record != nullptr) record->KohoSrc |= 1;
}

}  // namespace

// Tidies the current candidate at index 0 first, because the end of its text tells where new text
// may be appended. SortKoho then picks the rows, ZzbufSet lists the words for them, and the
// derived candidates follow. The usage-example ids are evened out last, when all candidates are in
// the table.
short CAnalysis::Jikoho() {
  CConvertEngine* ce = m_pEngine;
  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  if (ce == nullptr || ce->KohoTable == nullptr || ce->KohoBuf == nullptr || yomi == nullptr)
    return 0;
  const short n = ce->KohoCount;
  HTBL* E = ce->KohoTable;
  ce->m_nKohoLongest = 0;
  ce->m_nKohoFirstLen = static_cast<short>(m_nYomiLen - (n > 0 ? E[0].FuzoYomiLen : 0));
  if (ce->GetKohoExtendMode() == 0) m_nAlignKakkoLen = 0;

  if (n == 0) {
    ce->KohoBufUsed = 0;
  } else {
    const HTBL& last = E[n - 1];
    // The end of the last entry's notation and comment is taken as the end of the used buffer, so
    // this relies on the last entry also lying last in the buffer.
    ce->KohoBufUsed = static_cast<short>(last.HyokiPos + last.WordHyoLen + last.CmntLen);
    HTBL& e0 = E[0];
    // A full stop or comma at the end of the clause is shown as tail kana
    // behind the current candidate.
    if (m_nYomiLen > 1 && KutouCheck(yomi[m_nYomiLen - 1]) && e0.FuzoYomiLen == 0 &&
        e0.WordHyoLen >= 2 && !(attr != nullptr && (attr[m_nYomiLen - 1] & 0x20))) {
      // Taken before the notation shrinks, as it is compared with the used size afterwards. With
      // position 0, an 8-byte notation and a 4-byte comment, end is 12; the notation becomes 6
      // bytes, the comment moves from 8 to 6, and the used size drops to 10.
      const int end = e0.HyokiPos + e0.WordHyoLen + e0.CmntLen;
      e0.WordHyoLen = static_cast<BYTE>(e0.WordHyoLen - 2);
      e0.FuzoYomiLen = 1;
      std::memmove(ce->KohoBuf + e0.HyokiPos + e0.WordHyoLen,
                   ce->KohoBuf + e0.HyokiPos + e0.WordHyoLen + 2, e0.CmntLen);
      // Only an entry that ends the buffer can give its two bytes back; otherwise other text
      // follows and the used size must stand.
      if (end == ce->KohoBufUsed) ce->KohoBufUsed = static_cast<short>(ce->KohoBufUsed - 2);
    }
    if (ce->GetKohoExtendMode() != 0) {
      // In extend mode the reading text is already in the buffer and is only counted. Otherwise it
      // is fetched and written below, and its length stays 0 unless the write took place.
      ce->KohoBufUsed = static_cast<short>(ce->KohoBufUsed + 2 * e0.KohoYomiTextLen);
    } else {
      e0.KohoYomiTextLen = 0;
      const int units =
          IsSub(e0) && m_pCmntMng != nullptr ? m_pCmntMng->getWordCmntStrLen(ce->PreBunsetuNum) : 0;
      const WCHAR* text = units > 0 ? m_pCmntMng->getWordCmntStr(ce->PreBunsetuNum) : nullptr;
      // The buffer has to grow before the text is written. On failure the candidate simply stays
      // without this text.
      if (text != nullptr && units <= 100 && ce->ResizeKohoBuf(ce->KohoBufUsed + 2 * units)) {
        WriteUnits(text, units, ce->KohoBuf + ce->KohoBufUsed);
        ce->KohoBufUsed = static_cast<short>(ce->KohoBufUsed + 2 * units);
        e0.KohoYomiTextLen = static_cast<BYTE>(units);
      }
    }
    e0.RowFlag = 0;
    e0.GroupTop = 0;
    e0.GroupSub = 0;
    e0.SortKey = 0;
  }

  // One code with attribute 0x10 rules out all derived candidates for the clause; one with 0x20
  // adds the alphabet conversion to them.
  bool fixed = false, alphabet = false;
  for (int i = 0; attr != nullptr && i < m_nYomiLen; ++i) {
    fixed = fixed || (attr[i] & 0x10);
    alphabet = alphabet || (attr[i] & 0x20);
  }
  if (m_nYomiLen <= kListYomiMax) {
    const short maxStem = SortKoho();
    ce->ZnhnUnityStage = 3;
    const short listed = ZzbufSet(maxStem);
    // Reset before the result is looked at, so the stage does not stay at 3 when the listing was
    // broken off.
    ce->ZnhnUnityStage = 0;
    if (listed != -1) {
      // The first length may not exceed the longest stem for which a word was found: 5 with a
      // longest of 4 becomes 4.
      if (ce->m_nKohoLongest < ce->m_nKohoFirstLen) ce->m_nKohoFirstLen = ce->m_nKohoLongest;
      // Derived candidates, until one cannot be written.
      if (!fixed && ReconvOrgMake(ce->m_pReconvOrg) != -1 && KakkoKohoMake() != -1 &&
          KataMake() != -1 && !(alphabet && alphaHenkanMake() == -1))
        atoHenkanMake(static_cast<unsigned short>(ce->KohoAthenAddMode),
                      static_cast<unsigned short>(ce->KohoKeyrvsAddMode));
    }
  }
  // Two zero bytes end the texts (in the buffer's slack, not counted).
  ce->KohoBuf[ce->KohoBufUsed] = 0;
  ce->KohoBuf[ce->KohoBufUsed + 1] = 0;
  adjustYoureiIDinKoho();
  return 0;
}

// Collects in m_byKohoList the numbers of the rows that cover the whole clause, highest row first,
// and returns their longest stem, or 0 when none qualifies. Rows that do not qualify are wiped
// from the table.
short CAnalysis::SortKoho() {
  std::memset(m_byKohoList, kNoRow, sizeof m_byKohoList);
  m_nKohoListCnt = 0;
  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  if (m_pKhTbl == nullptr || yomi == nullptr) return 0;
  short longest = 0;
  for (int r = kKhTblSlotRows - 1; r >= 0; --r) {
    KHTBL& row = m_pKhTbl[r];
    const int g = row.byGobiEnd;
    // A row that ends at a comma typed within a run of alphabet input
    // covers no clause of its own.
    const bool alphabetComma = g != 0 && g < row.realln && g < m_nYomiLen && KutouCheck(yomi[g]) &&
                               attr != nullptr && (attr[g - 1] & 0x20) && (attr[g] & 0x20);
    // A row whose last ancillary word may not end a phrase is cut short
    // by the conversion; listed whole it would glue that word's kana to
    // the stem (怪異ん of かいいん).
    const bool openEnd = row.byFuzoCnt > 0 && (row.abyFuzoEnd[0] & kFuzoNoPhraseEnd);
    if (row.realln < m_nYomiLen || alphabetComma || openEnd) {
      std::memset(&row, 0, sizeof row);
      continue;
    }
    m_byKohoList[m_nKohoListCnt++] = static_cast<BYTE>(r);
    if (row.byStemEnd > longest) longest = row.byStemEnd;
  }
  return longest;
}

// For each stem length that some listed row has, reads the dictionary words of that length one
// after another and lists those that fit a row. Returns -1 when a candidate could not be added,
// which also makes Jikoho skip the derived candidates. SortKoho has to have run before.
short CAnalysis::ZzbufSet(short maxStem) {
  CConvertEngine* ce = m_pEngine;
  unsigned char* clause = KohoYomi();
  if (ce == nullptr || clause == nullptr || m_pKhTbl == nullptr) return 0;
  bool marked[kLookYomiRoom] = {};
  for (int i = 0; i < m_nKohoListCnt; ++i) {
    const int stem = m_pKhTbl[m_byKohoList[i]].byStemEnd;
    if (stem < kLookYomiRoom) marked[stem] = true;
  }
  const short L =
      static_cast<short>(m_nYomiLen - (ce->KohoCount > 0 ? ce->KohoTable[0].FuzoYomiLen : 0));
  if (L >= 1 && L < kLookYomiRoom) {
    m_nLookMode = 1;
    ReadDic(0, static_cast<short>(L - 1), 1);
  }

  // The body moves len itself. With the lengths 2, 3 and 5 marked, L 3 and maxStem 5, the order is
  // 3, 5, 2: after L the sweep restarts at the longest length, and clearing marked[L] prevents a
  // second visit.
  for (short len = L < kLookYomiRoom ? L : kLookYomiRoom - 1; len >= 1;) {
    if (!marked[len]) {
      --len;
      continue;
    }
    // Mode 7 starts the reading of a new length and mode 8 carries on with it, so the mode is set
    // back here for each length. m_dwWordInfo counts the words read, fitting or not.
    m_nLookMode = 7;
    m_dwWordInfo = 0;
    for (;;) {
      // Rebuilt before each word, all zero but for bytes 12 to 16, so that nothing from the
      // previous word's row test carries over.
      std::memset(m_byKkrHin, 0, sizeof m_byKkrHin);
      std::memset(m_byKkrHin + 12, 0xFF, 5);
      if (ReadDic(0, static_cast<short>(len - 1), 1) != 1) break;
      m_nLookMode = 8;
      bool fitted = false;
      // The first row that accepts the word ends the search, so a word is added once even when
      // several rows share its stem length.
      for (int i = 0; i < m_nKohoListCnt && !fitted; ++i) {
        const short r = m_byKohoList[i];
        KHTBL& row = m_pKhTbl[r];
        if (row.byStemEnd != len) continue;
        m_nKohoCur = r;
        const short fits = SetDicHin(0, &row, 0, clause);
        if (fits == 1 && HinMatch() == 1) {
          // The dependency value is computed from the row's common part joined with the word's own
          // part of speech, not the one stored in the row.
          KHSUB answer{};
          std::memcpy(answer.Bytes(), row.Bytes(), sizeof(CKohoCommon));
          std::memcpy(answer.abyHinsi, m_byWordInfo, kHinVecLen);
          m_nKohoKakari = SepGetAnsKakari(&answer);
          // A godan word that fits the row but fails HinMatch is not listed, yet its length still
          // counts towards m_nKohoLongest.
          fitted = true;
        } else if (fits == 1 && ce->m_nKohoLongest < len &&
                   (HinsiView(m_byKkrHin).VerbClass() & hinbit::kGodan) && (m_byWordInfo[15] & 0x80)) {
          ce->m_nKohoLongest = len;
        }
      }
      if (fitted) {
        if (ce->m_nKohoLongest < len) ce->m_nKohoLongest = len;
        if (SepAddDeriveAddress(len) == -1) return -1;
      }
      ++m_dwWordInfo;
    }
    if (len == L) {
      // The current candidate's own length first, then every stem length
      // from the longest down.
      marked[L] = false;
      len = maxStem < kLookYomiRoom ? maxStem : kLookYomiRoom - 1;
    } else {
      --len;
    }
  }

  HTBL* E = ce->KohoTable;
  // Fetched again because the loop above has added entries to the table.
  const short n = ce->KohoCount;
  // A sub-candidate that repeats a listed word takes that word's data.
  for (short j = 0; j < n; ++j) {
    if (!IsSub(E[j])) continue;
    for (short k = 0; k < n; ++k) {
      const HTBL& twin = E[k];
      if (IsSub(twin) || twin.WordHyoLen != E[j].WordHyoLen ||
          twin.FuzoYomiLen != E[j].FuzoYomiLen ||
          std::memcmp(ce->KohoBuf + twin.HyokiPos, ce->KohoBuf + E[j].HyokiPos, twin.WordHyoLen) !=
              0)
        continue;
      // kSubKoho is set again because the twin's number lacks it; without it the entry would turn
      // into a main candidate. The first twin found is used.
      E[j].TangoNo = twin.TangoNo | kSubKoho;
      std::memcpy(E[j].HinsiInfo, twin.HinsiInfo, sizeof twin.HinsiInfo);
      E[j].Route = twin.Route;
      E[j].Kakari = twin.Kakari;
      E[j].BunData = twin.BunData;
      E[j].Priority = twin.Priority;
      break;
    }
  }
  for (short k = 0; k < n; ++k) {
    if (!IsSub(E[k]) && E[k].GroupTop >= kYoureiTextIdMin && (E[k].GroupSub & 0x02)) {
      E[k].GroupTop = 0;
      E[k].GroupSub = 0;
    }
  }
  return 0;
}

// Writes the word last read as a main candidate, then goes through its comment records, which add
// comment text, usage-example ids and substitutes. Returns -1 when a write failed and 1 otherwise,
// also when the word was not added and mainPos stayed -1.
short CAnalysis::SetKohoBufSub(short len) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 1;
  tagCMNTGET record{};
  const int has = ReadCmntData(&record, 1);
  short mainPos = -1;
  if (ZzbufWrite(len, has, 0, &mainPos, nullptr, nullptr) == -1) return -1;
  if (!has || mainPos < 0) return 1;

  // SetKohoBufSubCmnt may set the top bit of m_dwWordInfo, while ZzbufSet goes on counting words
  // in it. Both ways out after this point therefore put the old value back.
  const DWORD kept = m_dwWordInfo;
  int plainCount = 0;
  do {
    // In a do-while loop, continue goes to the condition, so a rejected record still leads to the
    // next one being read.
    if (!bIsValidCmnt(record, ce, ce->PreBunsetuNum)) continue;
    const short r = SetKohoBufSubCmnt(record, len, &mainPos, &plainCount);
    if (r == -1) {
      m_dwWordInfo = kept;
      return -1;
    }
    // 1 means that the record had too many substitutes. It ends the comments of this word but is
    // not an error.
    if (r == 1) break;
  } while (ReadCmntData(&record, 0));
  m_dwWordInfo = kept;
  if (plainCount > 0 && mainPos >= 0 && mainPos < ce->KohoCount) {
    ce->KohoTable[mainPos].TangoNo |= kHasComment;
    MarkClauseComment(KohoClauseRecord(0));
  }
  return 1;
}

// Handles one comment record. Returns 0 to go on with the next record, 1 to stop at this word, and
// -1 when a candidate or comment could not be written. A usage example only leaves its id on the
// main candidate and adds no substitute.
short CAnalysis::SetKohoBufSubCmnt(const tagCMNTGET& record, short len, short* mainPos,
                                   int* plainCount) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || *mainPos < 0 || *mainPos >= ce->KohoCount) return 0;
  if (bIsYoureiCmnt(record)) {
    HTBL& main = ce->KohoTable[*mainPos];
    // The first usage example found is kept, except that one with an id below kYoureiTextIdMin
    // gives way to a text example.
    if (m_pCmntMng != nullptr &&
        (main.GroupTop == 0 || (main.GroupTop >= 1 && main.GroupTop < kYoureiTextIdMin &&
                                record.wKind == CMNT_YOUREI_TEXT))) {
      main.GroupTop = static_cast<SHORT>(m_pCmntMng->getYoureiID(record));
      main.GroupSub = static_cast<SHORT>(m_pCmntMng->getYoureiSubID(record));
    }
    return 0;
  }
  const bool plain = bIsNormalCmnt(record) != 0;
  if (plain) ++*plainCount;

  std::vector<std::u16string> subst;
  std::vector<std::u16string> dateCmnts;
  const bool date = record.wKind == CMNT_DATE_KEYWORD && ce->DateKeywordConv == 1;
  // The substitutes come from one of three places: the comment text itself, the date candidates
  // made from it, or the record's related words.
  if (bIsKatakanaGodokuCmnt(record)) {
    subst.emplace_back(record.wzCmnt);
    m_dwWordInfo |= 0x80000000;
    m_byWordInfo[9] |= 0x08;
  } else if (date) {
    std::vector<DateKohoWork_tag> items;
    MakeDateKeywordKoho(ce, record.wzCmnt, items);
    for (const DateKohoWork_tag& item : items) {
      // An empty item is left out of both lists, because dateCmnts[i] must stay the comment of
      // subst[i].
      if (item.hyoki.empty()) continue;
      if (subst.size() == kSubstMax) break;
      subst.push_back(item.hyoki);
      dateCmnts.push_back(item.cmnt);
    }
  } else {
    const int count =
        record.wRelatedCount < kCmntRelatedCount ? record.wRelatedCount : kCmntRelatedCount;
    for (int i = 0; i < count && record.apwzRelated[i] != nullptr; ++i)
      subst.emplace_back(record.apwzRelated[i]);
  }

  WCHAR text[kCmntTextUnits + 1] = {};
  // The comment goes onto the main candidate before the substitutes are counted, so a record with
  // more than kSubstMax of them still shows its comment.
  if (m_pCmntMng != nullptr && m_pCmntMng->MakeCmntStr(record, text, 0, 0) && text[0] != 0 &&
      !AddCmnt2Koho(*mainPos, text))
    return -1;
  if (subst.size() > kSubstMax) return 1;
  if (subst.empty()) return 0;

  m_byWordInfo[6] &= ~0x20;
  m_byWordInfo[4] |= 0x03;
  HTBL2* clauseRecord = KohoClauseRecord(0);
  for (size_t i = 0; i < subst.size(); ++i) {
    const std::u16string& s = subst[i];
    // An empty or overlong substitute ends the whole list, while one refused by the character
    // checks below is only skipped.
    if (s.empty() || s.size() > static_cast<size_t>(kHyokiMax)) break;
    short units = static_cast<short>(s.size());
    std::memcpy(m_wzHyoki, s.data(), sizeof(WCHAR) * units);
    m_wzHyoki[units] = 0;
    BYTE info[kAnsHinVecLen];
    WordInfo20(info);
    if ((ce->GetKouseiEnvDepCharMode() == 4 && ce->GetKouseiEnvDepCharKind() != 0 &&
         ce->ChkCharCode(m_wzHyoki, m_dwWordInfo | kSubKoho, info, 0)) ||
        (record.wKind == CMNT_SYOUHYOU &&
         ce->IsStopKohoByNonPrintStd(m_wzHyoki, units, 0, nullptr)) ||
        ce->IsStopKohoByNonPrintStd(m_wzHyoki, units, 0, info))
      continue;
    // zenHanUnityHyoki works on m_wzHyoki in place and gets the length by pointer, so m_nHyokiLen
    // is set only after it.
    if (ce->ZnhnHykExtraflg[1] != 0 &&
        !ce->IsExecBunsetuStr(m_wzHyoki, units, kSubKoho, ce->PreBunsetuNum, nullptr))
      zenHanUnityHyoki(m_wzHyoki, &units, 0);
    m_nHyokiLen = units;
    static const WCHAR kEmpty[] = u"";
    short subPos = -1;
    const short before = ce->KohoCount;
    if (ZzbufWrite(len, 1, 1, mainPos, kEmpty, &subPos) == -1) return -1;
    // ZzbufWrite can answer without error and still add nothing, so the count and the position are
    // both checked before the new entry is touched.
    const bool written = ce->KohoCount > before && subPos >= 0 && subPos < ce->KohoCount;
    if (date && written &&
        AddCmnt2Koho(subPos, reinterpret_cast<const WCHAR*>(dateCmnts[i].c_str()))) {
      ce->KohoTable[subPos].TangoNo |= kHasComment;
      MarkClauseComment(clauseRecord);
    }
    if (!written) continue;
    MarkClauseComment(clauseRecord);
    // With homonym substitution, the substitute names its main candidate
    // and the comment it came with.
    HTBL& added = ce->KohoTable[subPos];
    if (ce->GetHomonymSubstituteMode() && plain && *mainPos >= 0 && *plainCount >= 1 &&
        added.GroupTop == 0 && added.GroupSub == 0) {
      // The index is stored plus one so that 0 keeps meaning no main candidate: the substitute of
      // index 4 that came with the second plain comment gets 5 and 2.
      added.GroupTop = static_cast<SHORT>(*mainPos + 1);
      added.GroupSub = static_cast<SHORT>(*plainCount);
    }
  }
  return 0;
}

// Makes main candidates with the same full text but a different split between word and tail share
// one usage example, comparing every entry that has a non-text example id with all others. It has
// to run after the list is complete.
void CAnalysis::adjustYoureiIDinKoho() {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pCmntMng == nullptr || m_pCmntMng->getYoureiCmnt() == nullptr) return;
  HTBL* E = ce->KohoTable;
  const short n = ce->KohoCount;
  WCHAR a[kHyokiUnits + 1], b[kHyokiUnits + 1];
  for (short i = 0; i < n; ++i) {
    if (IsSub(E[i]) || E[i].GroupTop < 1 || E[i].GroupTop >= kYoureiTextIdMin || E[i].GroupSub == 0)
      continue;
    const int la = getHyokiAtKoho(i, a);
    for (short k = 0; k < n; ++k) {
      HTBL& other = E[k];
      if (k == i || IsSub(other) ||
          (other.GroupTop == E[i].GroupTop && other.GroupSub == E[i].GroupSub) ||
          (E[i].RowFlag == 0 && other.RowFlag == 0))
        continue;
      const int lb = getHyokiAtKoho(k, b);
      if (la == 0 || lb != la || a[0] != b[0] || std::memcmp(a, b, sizeof(WCHAR) * la) != 0)
        continue;
      // The same text split differently: one usage example for both.
      if (other.GroupTop == 0 || other.WordHyoLen < E[i].WordHyoLen) {
        other.GroupTop = E[i].GroupTop;
        other.GroupSub = E[i].GroupSub;
      } else if (E[i].WordHyoLen < other.WordHyoLen) {
        E[i].GroupTop = other.GroupTop;
        E[i].GroupSub = other.GroupSub;
      }
    }
  }
}

// Collects from the listed rows the different analyses whose tail is as long as that of the given
// clause, for WideTblLast. It reads the rows that SortKoho left, so it has to run while they still
// stand. Returns 0 when a table is missing, the clause is out of range or the entries do not
// suffice.
int CAnalysis::JikohoUpdateWideTblLast(short clause) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pKhTbl == nullptr || ce->WideTblLast == nullptr ||
      ce->WordInfo == nullptr || clause < 0 || clause >= CE_MAX_BUNSETU)
    return 0;
  const HTBL2& R = ce->WordInfo[clause];
  // An inflecting word compares its ending length too.
  auto inflecting = [](const BYTE* hinsi) {
    // Sahen verbs count as not inflecting here, so their ending length is not compared with the
    // clause's.
    return (HinsiView(hinsi).VerbClass() != 0 || (HinsiView(hinsi).VerbClass2() & ~0x04) != 0) &&
           !(HinsiView(hinsi).VerbClass() & hinbit::kSahenVerb);
  };
  HTBL2* wide = ce->WideTblLast;
  int count = 0;
  for (int w = 0; w < CE_WIDE_ENTRIES; ++w) wide[w].clear();
  for (int i = 0; i < m_nKohoListCnt && i < kKohoRowCount; ++i) {
    // A list entry is a row number the list was filled with, and every
    // BYTE names a row of the table.
    const KHTBL& row = m_pKhTbl[m_byKohoList[i]];
    // With realln 6, stem end 3 and ending end 4, the tail is 3 codes and the inflected ending 1;
    // the ending is counted as part of the tail.
    const int tail = row.realln - row.byStemEnd;
    const int gobi = row.byGobiEnd - row.byStemEnd;
    if (tail != R.FuzoYomiLen) continue;
    if (inflecting(row.abyHinsi) && inflecting(R.HinsiInfo) && gobi != R.EnchoLen) continue;
    bool present = false;
    for (int w = 0; w < count && !present; ++w) {
      // Two rows are the same analysis when tail, route, ending length and part-of-speech bytes 13
      // to 19 agree. Differences in the first 13 bytes do not make a new entry.
      present = wide[w].FuzoYomiLen == tail && wide[w].Route == row.byKind &&
                wide[w].EnchoLen == gobi &&
                std::memcmp(wide[w].HinsiInfo + 13, row.abyHinsi + 13, 7) == 0;
    }
    if (present) continue;
    if (count == CE_WIDE_ENTRIES) return 0;
    KHSUB answer{};
    std::memcpy(answer.Bytes(), row.Bytes(), sizeof(CKohoCommon));
    HTBL2& e = wide[count++];
    e.FuzoYomiLen = static_cast<BYTE>(tail);
    e.Route = row.byKind;
    e.EnchoLen = static_cast<BYTE>(gobi);
    e.Kakari = static_cast<BYTE>(SepGetAnsKakari(&answer));
    std::memcpy(e.HinsiInfo, row.abyHinsi, sizeof e.HinsiInfo);
  }
  ce->WideTblLastCnt = static_cast<short>(count);
  return 1;
}
