// CLocalContext: reading the candidate list and the current clause, and
// the operations on candidates, composition strings and reconversion: the
// keys of an open list, choosing by number, the composition strings an
// application sets, a reading converted on request, and the document text
// handed to the engine for reconversion or as context.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/key_event.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "shell/eng.h"
#include "shell/local_context.h"
#include "shell/reconv_lib.h"
#include "shell/ui_ctrlr.h"

namespace {

constexpr int kClauseNotationUnits = 101;  // the engine answers at most 100
constexpr int kClauseReadingBytes = 201;   // and at most 200 reading bytes
// GetCandList passes no buffer size to the engine, so these two numbers bound its fixed buffers;
// GetCandListEx asks for the sizes first instead.
constexpr int kListRows = 300;
constexpr int kListUnits = 1450;

// Engine functions of the candidate keys.
constexpr int kFnNextPage = 62, kFnPrevPage = 63, kFnNextCand = 168, kFnFirstCand = 169,
              kFnPrevCand = 170, kFnNextRow = 171, kFnPrevRow = 172, kFnLastCand = 175,
              kFnDicConvert = 17, kFnCommit = 27, kFnCommitAll = 173, kFnCandZero = 246;

// Per-profile words of the selection keys: 0 at 1776 chooses by the typed
// digit, else by the ten virtual keys at 1780 + 4 n; 1316 non-zero lets the
// kana lock turn the keys to kana.
constexpr size_t kSelectByKey = 1776, kSelectKeys = 1780, kKanaSelection = 1316;
// Without shared data every word reads as 0, which means choosing by typed digit with the kana
// selection off.
DWORD ProfileWord(size_t offset) { return lpShared ? SharedField<DWORD>(lpShared, offset) : 0; }

// Attributes of composition characters the display text leaves out.
constexpr WORD kAttrHidden1 = 9, kAttrHidden2 = 10;
constexpr int kStrictLimit = 100;  // characters and reading bytes of a strict check

// One candidate per length byte: its text from the buffer, its attribute.
void FillCandidates(std::vector<CCandidateWord>& candidates, const WCHAR* text, int total,
                    const BYTE* lengths, const BYTE* attributes, int count) {
  // The result has exactly count entries even when the text runs out, so a position in the vector
  // stays the engine's candidate index.
  candidates.clear();
  int at = 0;
  for (int i = 0; i < count; ++i) {
    // Each length is cut to what is left of the text: with total 5 and lengths 3, 4, 2 the words
    // get 3, 2 and 0 characters.
    const int n = lengths[i] <= total - at ? lengths[i] : total - at;
    CCandidateWord word;
    word.text = CDualString(text + at, static_cast<unsigned>(n));
    word.nAttribute = attributes[i];
    candidates.push_back(word);
    at += n;
  }
}

}  // namespace

// The engine's result is not looked at; the buffers and values start at zero, so an answer that
// writes nothing gives empty strings and 0. The second value is both stored in info and returned.
int CLocalContext::GetCurClauseInfo(CClauseInfo& info) {
  WCHAR notation[kClauseNotationUnits] = {};
  char reading[kClauseReadingBytes] = {};
  int value1 = 0, value2 = 0;
  EngGetCurClsWordStr(m_pEngineContext, notation, kClauseNotationUnits, reading,
                      kClauseReadingBytes, &value1, &value2);
  info.notation = CDualString(notation);
  info.reading = CDualString(reading);
  info.nValue1 = value1;
  info.nValue2 = value2;
  return value2;
}

// Asks twice: first with null buffers for the sizes and the current index, then with buffers of
// those sizes. Returns the current index, but 0 also stands for a failed first request, so a
// caller tells the two apart by the empty list. On that failure total and extra are left
// unwritten.
int CLocalContext::GetCandListEx(std::vector<CCandidateWord>& candidates, int* total,
                                 char** extra) {
  int units = 0, count = 0, current = 0;
  if (!EngGetCandListEx(m_pEngineContext, nullptr, nullptr, nullptr, &units, &count, &current,
                        nullptr)) {
    candidates.clear();
    return 0;
  }
  // The extra element keeps each allocation non-empty when the list is empty, and the zeroing
  // leaves the text terminated.
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[units + 1]());
  std::unique_ptr<BYTE[]> lengths(new (std::nothrow) BYTE[count + 1]());
  std::unique_ptr<BYTE[]> attributes(new (std::nothrow) BYTE[count + 1]());
  candidates.clear();
  // Out of memory still returns the index from the first request, with an empty list.
  if (text == nullptr || lengths == nullptr || attributes == nullptr) return current;
  // Starting at 0 makes the minimums below 0 when the second request writes no counts, so no
  // candidate is built from an unanswered buffer.
  int answeredUnits = 0, answeredCount = 0;
  char* extraText = nullptr;
  EngGetCandListEx(m_pEngineContext, text.get(), lengths.get(), attributes.get(), &answeredUnits,
                   &answeredCount, &current, &extraText);
  // The list may not have grown between the two requests: only what both
  // answers cover is read.
  FillCandidates(candidates, text.get(), std::min(units, answeredUnits), lengths.get(),
                 attributes.get(), std::min(count, answeredCount));
  // This is the length of the whole candidate text in characters, from the first request, not the
  // number of candidates.
  if (total != nullptr) *total = units;
  if (extra != nullptr) *extra = extraText;
  return current;
}

// Takes the list in a single request with fixed buffers. Returns the current index; 0 also covers
// a failed request or allocation, and the list is empty then.
int CLocalContext::GetCandList(std::vector<CCandidateWord>& candidates) {
  std::unique_ptr<BYTE[]> lengths(new (std::nothrow) BYTE[kListRows]());
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[kListUnits]());
  std::unique_ptr<BYTE[]> attributes(new (std::nothrow) BYTE[kListRows]());
  candidates.clear();
  if (lengths == nullptr || text == nullptr || attributes == nullptr) return 0;
  int count = 0, current = 0;
  if (!EngGetCandList(m_pEngineContext, &count, lengths.get(), text.get(), attributes.get(),
                      &current)) {
    return 0;
  }
  // The engine returns no text length here, so the buffer size is the limit for cutting the words,
  // and the count is held to the rows of the length and attribute buffers.
  FillCandidates(candidates, text.get(), kListUnits, lengths.get(), attributes.get(),
                 std::min(count, kListRows));
  return current;
}

// Asks the engine for the current index alone, leaving out every other output; 0 when nothing is
// written.
int CLocalContext::GetCandListSelection() {
  int current = 0;
  EngGetCandListEx(m_pEngineContext, nullptr, nullptr, nullptr, nullptr, nullptr, &current,
                   nullptr);
  return current;
}

int CLocalContext::GetReverseConversionList(const char* reading, void* buffer, int size) {
  return GetReadList(reading, buffer, size, true, nullptr);
}

int CLocalContext::GetReverseConversionListW(const WCHAR* text, void* buffer, int size) {
  return GetReadListW(text, buffer, size, true, nullptr);
}

// Moves the selection to an index of the whole list, not of the page. An index outside 0 to
// m_nLastIndex is refused. The current index counts as success without an engine request, which
// lets CommitCandidate go on to commit a candidate that is already selected.
int CLocalContext::SelectCandidate(int index, CUICtrlr& ui, int update) {
  if (index < 0 || index > m_nLastIndex) return 0;
  if (index == m_nCurrentIndex) return 1;
  QUIBCEPACKET packet{};
  if (!EngSelectCandEx(m_pEngineContext, index, &packet)) return 0;
  ApplyIf(1, &packet, ui, update);
  return 1;
}

// The page keys, the same in both lists; -1 for another key.
int CLocalContext::PageKeyTarget(CKeyEvent& event) {
  // A page key lands on the first candidate of the page and wraps round. With 9 per page and last
  // page 2, next from page 1 gives 18, and from page 2 gives 0.
  if (IsFuncKey(kFnNextPage, event)) {
    return m_nCurrentPage == m_nLastPage ? 0 : (m_nCurrentPage + 1) * m_nPageSize;
  }
  // Going back from page 0 leads to the first candidate of the last page: 9 per page and last page
  // 2 give 18.
  if (IsFuncKey(kFnPrevPage, event)) {
    return m_nCurrentPage != 0 ? (m_nCurrentPage - 1) * m_nPageSize : m_nPageSize * m_nLastPage;
  }
  if (IsFuncKey(kFnFirstCand, event)) return 0;
  if (IsFuncKey(kFnLastCand, event)) return m_nLastIndex;
  return -1;
}

// Returns non-zero when the list used the key and 0 when the caller still has to handle it. Input
// keys choose a candidate by number; the remaining keys are tried as page keys.
int CLocalContext::FeedKeyToNormalCandList(CKeyEvent& event, CUICtrlr& ui) {
  // In alphanumeric mode the space key is left to the caller, ahead of any test as a selection or
  // page key.
  if (m_bAlphanumeric && event.GetVKey() == 0x20) return 0;
  if (event.IsInputKey()) {
    const bool kanaLock = ui.IsKanaLockOn();
    const bool kanaSelects = ProfileWord(kKanaSelection) != 0;
    if (ProfileWord(kSelectByKey) == 0) {
      // With the kana lock on but not allowed to turn the keys to kana, the number comes from the
      // key event rather than from the character typed. A negative number is refused by
      // CommitCandidate, so the key stays unused.
      if (kanaLock && !kanaSelects) return CommitCandidate(event.GetNumberForSelection(), ui, 1);
      const char c = event.GetCharA();
      return c >= '0' && c <= '9' ? CommitCandidate(c - '0', ui, 1) : 0;
    }
    // With the kana lock on and kana selection allowed, the ten keys are not compared, and the
    // event goes on to the page keys below.
    if (!kanaLock || !kanaSelects) {
      // The position of the matching key is the number committed: the key stored at 1792 (1780 + 4
      // * 3) chooses 3. Only the first byte of each word is compared.
      for (int n = 0; n < 10; ++n) {
        if (lpShared != nullptr &&
            reinterpret_cast<const BYTE*>(lpShared)[kSelectKeys + 4 * static_cast<size_t>(n)] == event.GetVKey()) {
          return CommitCandidate(n, ui, 1);
        }
      }
      // An input key that is none of the ten does not reach the page keys.
      return 0;
    }
  }
  const int target = PageKeyTarget(event);
  if (target < 0) return 0;
  // The result is dropped: a page key counts as used even when the selection did not move.
  SelectCandidate(target, ui, 1);
  return 1;
}

// Unlike the normal list, this one uses up every input key, whether or not a candidate was
// committed. Other keys move by candidate, row or page over the grid, wrapping at the ends.
int CLocalContext::FeedKeyToAllCandList(CKeyEvent& event, CUICtrlr& ui) {
  if (event.IsInputKey()) {
    CommitCandidate(event.GetNumberForSelection(), ui, 1);
    return 1;
  }
  // At least one column is assumed, since the row steps below take a remainder by it.
  const int current = m_nCurrentIndex, last = m_nLastIndex, columns = std::max(m_nColumns, 1);
  int target;
  // The convert function of the active dictionary also steps forward; its number is 17 plus the
  // dictionary, so 19 for dictionary 2.
  if (IsFuncKey(kFnNextCand, event) || IsFuncKey(kFnDicConvert + EngGetActiveDic(m_pEngineContext), event)) {
    target = current >= last ? 0 : current + 1;
  } else if (IsFuncKey(kFnPrevCand, event)) {
    target = current <= 0 ? last : current - 1;
  } else if (IsFuncKey(kFnNextRow, event)) {
    // Past the last row the selection returns to the same column of the first. With 5 columns and
    // last index 12, index 3 goes to 8, while 9 would reach 14 and goes to 4.
    target = current + columns <= last ? current + columns : current % columns;
  } else if (IsFuncKey(kFnPrevRow, event)) {
    if (current < columns) {
      // From the first row to the same column of the last row that has it.
      target = columns * m_nLastRow + current;
      // The last row may be short. With 5 columns, last row 2 and last index 12, column 4 gives
      // 14, which is too far, so 9 is taken; column 1 gives 11 and stays.
      if (target > last) target -= columns;
    } else {
      target = current - columns;
    }
  } else {
    target = PageKeyTarget(event);
    if (target < 0) return 0;
  }
  SelectCandidate(target, ui, 1);
  return 1;
}

// Commits by the number shown on the current page: 1 is its first candidate, and 0 is a separate
// function allowed only when bFlagA is set. The candidate is selected first, then the commit
// function runs on that selection.
int CLocalContext::CommitCandidate(int number, CUICtrlr& ui, int update) {
  if (number < 0) return 0;
  if (number == 0) {
    if (!m_CandInfo.bFlagA) return 0;
    ProcessVKEYFunc(kFnCandZero, ui, 1);
    return 1;
  }
  // The geometry comes before the arithmetic, because both the page and the index are worked out
  // from m_nPageSize.
  RefreshGeometry(ui);
  const int page = m_nCurrentIndex / m_nPageSize;
  // With 9 per page and current index 11, the page is 1 and number 5 selects 9 + 5 - 1 = 13. A
  // number beyond the page is refused here, and one beyond the end of a short last page by
  // SelectCandidate.
  if (number > m_nPageSize || !SelectCandidate(m_nPageSize * page + number - 1, ui, update)) return 0;
  ProcessVKEYFunc(m_bAllCandList ? kFnCommitAll : kFnCommit, ui, update);
  return 1;
}

// Goes straight to the controller without an engine request: 1 sets the page size, 0 the page
// start, and another value of what does nothing.
int CLocalContext::ChangeCandidatePage(int what, int value, CUICtrlr& ui, int) {
  if (what == 1) return ui.SetCandidatePageSize(value);
  if (what == 0) return ui.SetCandidatePageStart(value);
  return 0;
}

// The two sort arguments travel in the packet, cut to 16 bits, and the same packet brings back the
// answer.
int CLocalContext::SortCandidateByBusyu(int first, int second, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet{};
  packet.wArg[1] = static_cast<WORD>(first);
  packet.wArg[2] = static_cast<WORD>(second);
  const int ran = EngSortCandidateByBusyu(m_pEngineContext, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::ReconvByOtherReading(int index, CUICtrlr& ui, int update) {
  // The block: six header words (the third the entry count), an offset per
  // entry from the block's start, then the terminated readings.
  const BYTE* block = m_CandInfo.pOtherReadings.get();
  const DWORD size = m_CandInfo.dwOtherReadingsSize;
  constexpr DWORD kReadingsHeaderBytes = 6 * sizeof(DWORD);
  // The header must be complete before the entry count is read from it.
  if (block == nullptr || size < kReadingsHeaderBytes || index < 0) return 0;
  DWORD count = 0;
  // The values are copied out because the block is plain bytes and need not be aligned for a
  // DWORD.
  std::memcpy(&count, block + 2 * sizeof(DWORD), sizeof count);
  const DWORD i = static_cast<DWORD>(index);
  // The entry's offset must lie wholly inside the block: index 2 needs 24 + 3 * 4 = 36 bytes.
  if (i >= count || kReadingsHeaderBytes + (i + 1) * sizeof(DWORD) > size) return 0;
  DWORD at = 0;
  std::memcpy(&at, block + kReadingsHeaderBytes + i * sizeof(DWORD), sizeof at);
  if (at >= size) return 0;
  // The reading ends at its terminator or the block's end.
  const char* reading = reinterpret_cast<const char*>(block + at);
  const size_t length = strnlen(reading, size - at);
  // No terminator was found before the end of the block, so the entry is refused rather than
  // passed on cut short.
  if (length == size - at) return 0;
  QUIBCEPACKET packet{};
  const int ran = EngSetReconvOtherRead(m_pEngineContext, reading, static_cast<int>(length), &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::SetCompStrA(int index, const void* comp, int compLen, const void* read, int readLen,
                               CUICtrlr& ui, int update) {
  QUIBCEPACKET packet{};
  const int ran = EngSetCompStrA(m_pEngineContext, index, comp, compLen, read, readLen, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::SetCompStrW(int index, const void* comp, int compLen, const void* read, int readLen,
                               CUICtrlr& ui, int update) {
  QUIBCEPACKET packet{};
  const int ran = EngSetCompStrW(m_pEngineContext, index, comp, compLen, read, readLen, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::SetCompStrWithPause(tag_COMPOSITIONPAUSE* pause, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet{};
  const int ran = EngSetCompString(m_pEngineContext, pause, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::SetStoredComposition(int number, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet{};
  const int ran = EngSetStoredComposition(m_pEngineContext, number, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

// Sets the reading as the composition of this context's own engine context, feeds the convert key
// and builds the results from that second answer. Nothing is applied to the user interface. On
// failure the outputs are left as they were.
int CLocalContext::GetConvertString(const char* reading, int length, std::unique_ptr<CDualCompStr>& readingOut,
                                    std::unique_ptr<CDualCompStr>& displayOut, std::vector<BYTE>& kinds) {
  QUIBCEPACKET packet{};
  if (!EngSetCompStrA(m_pEngineContext, 9, nullptr, 0, reading, length, &packet)) return 0;
  if (!EngFeedKey(m_pEngineContext, kConvertFunctionKey, 0, &packet)) return 0;
  const int clauses = packet.wCompClauseCount;
  std::vector<int> readOffsets;
  if (packet.pCompReadingClause != nullptr) {
    // There is one offset more than there are clauses; the last one marks the end of the text.
    readOffsets.assign(packet.pCompReadingClause, packet.pCompReadingClause + clauses + 1);
  }
  readingOut = std::make_unique<CDualCompStr>(reinterpret_cast<const char*>(packet.pCompReading),
                                              packet.pCompReading ? packet.wCompReadLen : 0, clauses,
                                              readOffsets.empty() ? nullptr : readOffsets.data(), nullptr, 0, 0);
  // The display text leaves out the characters of attributes 9 and 10;
  // each clause offset moves back by what was left out before it.
  const int n = packet.pCompText ? packet.wCompLen : 0;
  std::u16string text;
  // Entry i counts the characters left out among the first i. The extra entry serves a clause
  // offset equal to n, the end of the text.
  std::vector<int> removedBefore(static_cast<size_t>(n) + 1, 0);
  for (int i = 0; i < n; ++i) {
    const WORD attribute = packet.pCompAttr ? packet.pCompAttr[i] : 0;
    const bool hidden = attribute == kAttrHidden1 || attribute == kAttrHidden2;
    removedBefore[static_cast<size_t>(i) + 1] = removedBefore[static_cast<size_t>(i)] + (hidden ? 1 : 0);
    if (!hidden) text.push_back(static_cast<char16_t>(packet.pCompText[i]));
  }
  std::vector<int> offsets;
  if (packet.pCompClause != nullptr) {
    for (int k = 0; k <= clauses; ++k) {
      // With 6 characters of which 2 and 3 are hidden, the offsets 0, 4, 6 become 0, 2, 4.
      const int at = std::min(static_cast<int>(packet.pCompClause[k]), n);
      offsets.push_back(at - removedBefore[static_cast<size_t>(std::max(at, 0))]);
    }
  }
  displayOut = std::make_unique<CDualCompStr>(reinterpret_cast<const WCHAR*>(text.c_str()),
                                              static_cast<int>(text.size()), clauses,
                                              offsets.empty() ? nullptr : offsets.data(), nullptr, 0, 0);
  const auto* bytes = static_cast<const BYTE*>(packet.pEngineWorkBuf);
  // One kind for each clause and one more, all 0 when the engine gives no bytes.
  kinds.assign(static_cast<size_t>(clauses) + 1, 0);
  if (bytes != nullptr) std::copy(bytes, bytes + clauses + 1, kinds.begin());
  return 1;
}

// Checks the application's record, picks the part of its text to work on, copies that into data
// and has GetReadStrW find the reading. A return of 0 with error 0 is a failure that shows no
// message.
int CLocalContext::BuildReconvertData(const void* source, bool documentFeed, tag_RECONVERTDATA* data,
                                      int* error) {
  *error = 0;
  const auto* record = static_cast<const RECONVERTSTRING*>(source);
  const auto* bytes = static_cast<const BYTE*>(source);
  const bool surrounding = m_nReconvOption == 0;
  const DWORD length = record->dwStrLen;
  if (length > RECONV_MAX_TEXT) {
    *error = RECONV_ERR_TOO_LONG;
    return 0;
  }
  // The text must lie inside the record the application handed over.
  if (length == 0 || record->dwSize < record->dwStrOffset ||
      (record->dwSize - record->dwStrOffset) / sizeof(WCHAR) < length) {
    // The offset is compared before the subtraction so that the unsigned difference cannot wrap,
    // and the room is divided rather than the length multiplied, which could overflow.
    return 0;
  }
  const WCHAR* text = reinterpret_cast<const WCHAR*>(bytes + record->dwStrOffset);
  if (text[0] == 0) return 0;
  data->dwScopeOffset = 0;
  // The record gives offsets in bytes but lengths in characters: a target offset of 6 is character
  // 3.
  int cursor = static_cast<int>(record->dwTargetStrOffset / 2);
  // Both ends are inclusive, so 10 characters run from 0 to 9.
  int start = 0, end = static_cast<int>(length) - 1;
  bool scoped = false;
  if (documentFeed) {
    int count = 0;
    while (count < static_cast<int>(length) && text[count] != 0) ++count;
    // For document feedback the text stops at its first zero character, even when the record
    // claims a greater length.
    scoped = RcvGetScopeFeed(text, count, cursor, &start, &end) != 0;
  } else if (record->dwCompStrLen != 0) {
    if (surrounding) {
      start = cursor;
      end = cursor + static_cast<int>(record->dwCompStrLen) - 1;
      scoped = true;
    }
  } else if (record->dwTargetStrLen == 0) {
    // With neither a composition nor a target string, the scope is sought around the cursor. A
    // target string alone sets no scope, so the whole text is taken below.
    scoped = RcvGetScopeRcv(text, static_cast<int>(length), cursor, &start, &end) != 0;
  }
  if (!scoped || start < 0 || end < start || end >= static_cast<int>(length)) {
    // Without a scope, or with one outside the text, the whole text is used; this also keeps the
    // copy below within the record.
    start = 0;
    end = static_cast<int>(length) - 1;
  }
  std::memcpy(data->wzText, text + start, static_cast<size_t>(end - start + 1) * sizeof(WCHAR));
  data->wzText[end - start + 1] = 0;
  // The scope offset is in bytes again: a scope starting at character 4 adds 8.
  data->dwScopeOffset += 2u * static_cast<DWORD>(start);
  // The application's cursor may lie anywhere: it stays inside the scope.
  data->dwCursor = static_cast<DWORD>(std::min(std::max(cursor - start, 0), end - start + 1));
  data->dwSelectionLength = record->dwCompStrLen;
  const int read = GetReadStrW(data, documentFeed, error);
  // When nothing was selected, a missing reading is reported as a missing selection.
  if (!read && *error == RECONV_ERR_NO_READING && record->dwCompStrLen == 0 && record->dwTargetStrLen == 0) {
    *error = RECONV_ERR_NO_SELECTION;
  }
  return read;
}

void CLocalContext::ShowReconvertError(int error, CUICtrlr& ui, int update) {
  if (error == 0) return;
  QUIBCEPACKET packet{};
  ApplyIf(EngReqErrorMessage(m_pEngineContext, error, &packet), &packet, ui, update);
}

// Holds only with m_nReconvOption 0, a selection of 1 to 100 characters (the longer of the
// composition and target strings) and a reading of at most 100 bytes.
bool CLocalContext::StrictReconvert(const void* source, const tag_RECONVERTDATA& data) const {
  const auto* record = static_cast<const RECONVERTSTRING*>(source);
  const DWORD selection = std::max(record->dwCompStrLen, record->dwTargetStrLen);
  return m_nReconvOption == 0 && selection != 0 && selection <= kStrictLimit &&
         strnlen(data.szReading, sizeof data.szReading) <= static_cast<size_t>(kStrictLimit);
}

std::unique_ptr<tag_RECONVERTDATA> CLocalContext::PrepareReconvert(void* record, CUICtrlr& ui, int update) {
  if (record == nullptr) return nullptr;
  std::unique_ptr<tag_RECONVERTDATA> data(new (std::nothrow) tag_RECONVERTDATA());
  if (data == nullptr) return nullptr;
  int error = 0;
  if (!BuildReconvertData(record, false, data.get(), &error)) {
    ShowReconvertError(error, ui, update);
    return nullptr;
  }
  // The input mode is touched only after the record has been accepted, so a refused record leaves
  // it unchanged.
  if (m_bResetInputMode) {
    ui.SetOpenStatusForce();
    SetInputMode(1, ui, 1);
  }
  return data;
}

// Only checks the record and starts no reconversion. The interface is updated just when the check
// fails, to apply the engine's answer to the refusal.
int CLocalContext::QueryReconvertString(void* record, CUICtrlr& ui, int update) {
  std::unique_ptr<tag_RECONVERTDATA> data = PrepareReconvert(record, ui, update);
  if (data == nullptr) return 0;
  QUIBCEPACKET packet{};
  const int checked = EngSetReconvertCheck(m_pEngineContext, data.get(), &packet,
                                           static_cast<tagRECONVERTSTRING*>(record),
                                           StrictReconvert(record, *data) ? 1 : 0);
  if (!checked && update) UpdateUI(&packet, ui);
  return checked;
}

int CLocalContext::SetReconvertString(void* record, CUICtrlr& ui, int flag, int, int update) {
  std::unique_ptr<tag_RECONVERTDATA> data = PrepareReconvert(record, ui, update);
  if (data == nullptr) return 0;
  QUIBCEPACKET packet{};
  int result = 0;
  // The selection is checked as given whatever its length, unlike in QueryReconvertString. If the
  // check fails, its answer is still applied below; if the reconversion itself fails, the method
  // returns without an update.
  if (EngSetReconvertCheck(m_pEngineContext, data.get(), &packet, static_cast<tagRECONVERTSTRING*>(record), 1)) {
    result = EngSetReconvertString(m_pEngineContext, data.get(), flag != 0, &packet);
    if (!result) return 0;
  }
  if (update) UpdateUI(&packet, ui);
  return result;
}

// The application's record through the controller: its size, then the
// record itself in a zeroed buffer with the size set; empty when none.
static std::vector<BYTE> AskRecord(int (CUICtrlr::*ask)(void*), CUICtrlr& ui) {
  const int size = (ui.*ask)(nullptr);
  // Also covers 0 and negative answers; a smaller buffer could not hold the header written below.
  if (size < static_cast<int>(sizeof(RECONVERTSTRING))) return {};
  std::vector<BYTE> buffer;
  // The size comes from the application, so a failed allocation is treated as no record.
  try {
    buffer.assign(static_cast<size_t>(size), 0);
  } catch (...) {
    return {};
  }
  reinterpret_cast<RECONVERTSTRING*>(buffer.data())->dwSize = static_cast<DWORD>(size);
  if (!(ui.*ask)(buffer.data())) return {};
  return buffer;
}

// Reconversion started from this side: the record is fetched from the application, checked by the
// engine, confirmed with the application and then reconverted.
int CLocalContext::Reconvert(CUICtrlr& ui, int update) {
  std::vector<BYTE> buffer = AskRecord(&CUICtrlr::GetReconvertString, ui);
  std::unique_ptr<tag_RECONVERTDATA> data(new (std::nothrow) tag_RECONVERTDATA());
  int error = 0;
  // An empty buffer ends the test before the record is read, leaving error at 0, so no message is
  // shown.
  if (buffer.empty() || data == nullptr || !BuildReconvertData(buffer.data(), false, data.get(), &error)) {
    ShowReconvertError(error, ui, update);
    // After a failure the mode is reset only if the input status was 0, and only if opening
    // succeeded.
    if (m_bResetInputMode && m_nInputStatus == 0 && ui.SetOpenStatusForce()) SetInputMode(1, ui, 1);
    return 0;
  }
  if (m_bResetInputMode && ui.SetOpenStatusForce()) SetInputMode(1, ui, 1);
  auto* record = reinterpret_cast<RECONVERTSTRING*>(buffer.data());
  auto* asked = reinterpret_cast<tagRECONVERTSTRING*>(record);
  QUIBCEPACKET packet{};
  bool checked;
  if (m_nReconvOption == 0 && record->dwCompStrLen != 0 && StrictReconvert(record, *data)) {
    checked = EngSetReconvertCheck(m_pEngineContext, data.get(), &packet, asked, 1) != 0;
    if (checked) ui.ConfirmReconvertString(record);
  } else {
    // The engine chooses the range; an application that refuses it has
    // its selection checked as given.
    const RECONVERTSTRING given = *record;
    // The check may rewrite the record's range, so its header was saved first; the second check
    // needs the application's own values back.
    checked = EngSetReconvertCheck(m_pEngineContext, data.get(), &packet, asked, 0) != 0;
    if (checked && !ui.ConfirmReconvertString(record)) {
      *record = given;
      checked = EngSetReconvertCheck(m_pEngineContext, data.get(), &packet, asked, 1) != 0;
    }
  }
  // A failed check goes on to the update, so the engine's answer to it still reaches the
  // interface; a failed reconversion returns at once.
  if (checked && !EngSetReconvertString(m_pEngineContext, data.get(), false, &packet)) return 0;
  if (update) UpdateUI(&packet, ui);
  return checked ? 1 : 0;
}

// Hands the text around the cursor to the engine as context. It shares the record handling with
// Reconvert, but errors are not shown and the answer packet is not applied.
int CLocalContext::FeedbackDocumentInfo(CUICtrlr& ui, int) {
  std::vector<BYTE> buffer = AskRecord(&CUICtrlr::GetDocumentFeedback, ui);
  if (buffer.empty()) return 0;
  std::unique_ptr<tag_RECONVERTDATA> data(new (std::nothrow) tag_RECONVERTDATA());
  int error = 0;
  if (data == nullptr || !BuildReconvertData(buffer.data(), true, data.get(), &error)) return 0;
  QUIBCEPACKET packet{};
  return EngSetDocumentFeedback(m_pEngineContext, data.get(), &packet,
                                reinterpret_cast<tagRECONVERTSTRING*>(buffer.data()));
}
