// Conversion lists for an application: a reading converted in a scratch
// context of the engine (never the user's, whose composition stays as it
// is), its candidates written as a Windows candidate list into the
// application's buffer, or into a buffer of our own to learn the size the
// list needs.
#include "shell/win_ui_lists.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "platform/core/yomi_code.h"
#include "platform/winnls.h"
#include "shell/context.h"
#include "shell/engine.h"
#include "shell/ui_info.h"
#include "shell/win_ui_ctrlr.h"
#include "fkey_numbers.h"
#include "common/quibce_protocol.h"
#include "shell/eng.h"

namespace {

// The six DWORD fields ahead of dwOffset in a CANDIDATELIST take 24 bytes, and one DWORD offset
// per string follows them. With 3 strings the text therefore begins at byte 24 + 4 * 3 = 36.
constexpr DWORD kHeaderBytes = 24;
constexpr DWORD kCandReadStyle = 1;
constexpr DWORD kOwnBufferBytes = 4096;
constexpr DWORD kOwnBufferBytesW = 8192;
// Limit for CombineClauses, measured in its own rough byte estimate and not in the size of the
// caller's buffer. Store still cuts the result to the real buffer.
constexpr size_t kCombinationEstimate = 8192;
// Applies only when the reading splits into several clauses, where the combinations multiply:
// three clauses of 10 candidates already make 1000.
constexpr size_t kCandidatesPerClause = 10;

// The caller's list, or, when it gives none, one of `bytes` held in `own`
// (bufferLength then says its size).
CANDIDATELIST* ListOrOwn(CANDIDATELIST* list, DWORD& bufferLength, std::vector<BYTE>& own, DWORD bytes) {
  // The caller's buffer keeps the caller's length. Only the fallback changes bufferLength, so the
  // builders that follow need not know which of the two they write to.
  if (list != nullptr) return list;
  own.assign(bytes, 0);
  bufferLength = bytes;
  // The pointer aims into `own`, so that vector must outlive every use of the list and must not be
  // resized meanwhile. A list built there is dropped on return, and only its size reaches the
  // application.
  return reinterpret_cast<CANDIDATELIST*>(own.data());
}

// The open parameters' word that makes a context load its dictionaries
// into memory; a scratch context opens without it.
constexpr size_t kOnMemoryDicWord = 566;

// Engine functions and requests the builders use.
constexpr int kFnCommitHistory = 31;
constexpr int kFnNextClause = 54;
constexpr int kFnCompletion = 158;
constexpr int kFnClauseCandidates = 242;
constexpr unsigned short kReqKanjiMode = 28;
constexpr unsigned short kReqProofMode = 82;
constexpr unsigned short kReqProofCodeKind = 95;
constexpr unsigned short kReqProofRestriction = 134;
constexpr unsigned short kReqSpreadsheetInput = 848;
constexpr unsigned short kReqConversionType = 110;
constexpr unsigned short kReqExtensionChange = 171;
constexpr unsigned short kReqKanaFilter = 219;
// As an argument it asks for the current value. AskValue also returns it when the engine refuses,
// so callers test for it before using a value.
constexpr WORD kAskCurrent = 0xFFFF;
constexpr WORD kConversionTypeFiltered = 256;
// Index of SetCompStr that sets the reading (or the composition) alone.
constexpr int kSetReading = 9;

// Shared by the 8-bit and the UTF-16 lists; sizes and offsets are in bytes for both, which is why
// sizeof(Char) enters each computation.
template <typename Char>
DWORD Store(CANDIDATELIST* list, DWORD size, const std::vector<std::basic_string<Char>>& strings,
            bool closingNul) {
  // The bound on the number of strings keeps 24 + 4 * count within a DWORD, so the header size
  // below cannot wrap round.
  if (list == nullptr || strings.size() > (0xFFFFFFFFu - kHeaderBytes) / 4) return 0;
  const DWORD header = kHeaderBytes + 4 * static_cast<DWORD>(strings.size());
  // The first test must come before the subtraction, which is unsigned. For 2 strings the header
  // is 32: a size of 33 is refused and 34 is accepted, which leaves at least one WCHAR after the
  // header even if no string fits.
  if (size <= header || size - header <= 1) return 0;
  BYTE* base = reinterpret_cast<BYTE*>(list);
  // Clears the fixed fields and the whole offset table, so the selection and page start are 0 and
  // the entries of strings that are dropped later stay 0.
  std::memset(base, 0, header);
  list->dwStyle = kCandReadStyle;
  DWORD offset = header;
  DWORD stored = 0;
  for (const std::basic_string<Char>& s : strings) {
    const DWORD bytes = static_cast<DWORD>((s.size() + 1) * sizeof(Char));
    // With `closingNul` a string must leave room for one unit more than it uses: u"ab" takes 6
    // bytes but needs 8 free. offset stays at or below size, so the subtraction in the next test
    // cannot wrap.
    const DWORD room = bytes + (closingNul ? static_cast<DWORD>(sizeof(Char)) : 0);
    if (room > size - offset) break;
    std::memcpy(base + offset, s.c_str(), bytes);
    // offset moves on by `bytes` alone, so the next string overwrites this extra NUL and only the
    // one after the last string remains.
    if (closingNul) std::memset(base + offset + bytes, 0, sizeof(Char));
    list->dwOffset[stored] = offset;
    offset += bytes;
    ++stored;
  }
  // dwSize leaves out the extra closing NUL. For the 8-bit strings "a" and "bc" the offsets are 32
  // and 34 and the size is 37.
  list->dwSize = offset;
  list->dwCount = list->dwPageSize = stored;
  return offset;
}

// A context of the engine of its own, opened without memory dictionaries
// (and, when `unshared`, without the blocks shared between processes).
std::unique_ptr<CContext> NewScratchContext(bool unshared = false) {
  if (pEngine == nullptr) return nullptr;
  // This word belongs to the open parameters in the shared block, which other contexts are opened
  // from too. It is zeroed just for the creation below and then put back.
  BYTE* word = lpShared != nullptr ? lpShared->OpenParm + kOnMemoryDicWord : nullptr;
  WORD saved = 0;
  if (word != nullptr) {
    std::memcpy(&saved, word, sizeof saved);
    std::memset(word, 0, sizeof saved);
  }
  const int savedShared = fIsNOSHARED;
  if (unshared) fIsNOSHARED = 1;
  // The creation has to stay between the two overrides and their restoration, because the word and
  // fIsNOSHARED are changed for this call alone. The unique_ptr takes ownership of the raw pointer
  // either way.
  std::unique_ptr<CContext> context(unshared ? NewContextExclusive() : pEngine->NewContext(nullptr));
  fIsNOSHARED = savedShared;
  if (word != nullptr) std::memcpy(word, &saved, sizeof saved);
  return context;
}

// The context a scratch context's work is done on.
CContext& Working(CContext& scratch) {
  // The result refers either to the extension or to the scratch context itself, so the scratch
  // context must be kept alive for as long as the reference is used.
  CContext* extension = scratch.GetExtensionContext();
  return extension != nullptr ? *extension : scratch;
}

// Scratch contexts a caller holds between conversions: only these are
// taken back, so a stale or foreign handle is refused, not followed.
std::mutex g_heldMutex;
// Holds plain pointers without owning them by itself. Operation 0 of GetConvertStringEx releases a
// context into it, and operation 2 takes the entry out and deletes the context.
std::set<CContext*> g_held;

// Compares the handle's value only and does not look behind it, so an unknown pointer can be
// tested without being read.
bool Held(void* handle) {
  std::lock_guard<std::mutex> lock(g_heldMutex);
  return handle != nullptr && g_held.count(static_cast<CContext*>(handle)) != 0;
}

// Asks the engine context for a value (-1 in the argument).
WORD AskValue(CContext& context, unsigned short code, CUICtrlr& ui) {
  // The packet starts zeroed, and the engine writes its answer over the same word that carried the
  // question.
  QUIBCEPACKET packet = {};
  packet.wArg[0] = kAskCurrent;
  if (!context.CallEngineDirect(code, &packet, ui, 0)) return kAskCurrent;
  return packet.wArg[0];
}

// The engine's answer is not reported, so a setting it refuses simply leaves the scratch context
// with the value it had.
void SetValue(CContext& context, unsigned short code, WORD value, CUICtrlr& ui) {
  QUIBCEPACKET packet = {};
  packet.wArg[0] = value;
  context.CallEngineDirect(code, &packet, ui, 0);
}

// The close comes first so that the context is opened anew, whatever state it was created in. The
// builders put their settings in before calling this.
bool OpenScratch(CContext& context, CUICtrlr& ui) {
  context.SetOpenStatus(false, ui, 0);
  return context.SetOpenStatus(true, ui, 0) != 0;
}

// The candidates of the current clause, each followed by the reading's
// last bytes it does not cover, in kana.
bool ClauseTexts(CContext& context, CUICtrlr& ui, bool katakana, bool largeKana, size_t limit,
                 std::vector<std::u16string>* texts) {
  // The candidates have to be requested before GetCandListEx can collect them. Each failure return
  // comes before the first push_back, so `texts` is then left as it was.
  if (!context.ProcessVKEYFunc(kFnClauseCandidates, ui, 0)) return false;
  std::vector<CCandidateWord> candidates;
  context.GetCandListEx(candidates, nullptr, nullptr);
  if (candidates.empty()) return false;
  CClauseInfo clause;
  context.GetCurClauseInfo(clause);
  const std::string& reading = clause.reading.GetStringA();
  // A caller wanting no limit passes static_cast<size_t>(-1), the largest size_t, so the number of
  // candidates decides.
  const size_t n = std::min(candidates.size(), limit);
  for (size_t i = 0; i < n; ++i) {
    std::u16string text = candidates[i].text.GetStringW();
    // nAttribute serves here as the count of reading bytes the candidate leaves uncovered, clamped
    // to the reading. With a reading of 5 bytes, 2 takes the last two, 9 takes all five and -1
    // takes none.
    const size_t tail = std::min<size_t>(static_cast<size_t>(std::max(candidates[i].nAttribute, 0)), reading.size());
    if (tail != 0) {
      // Gives two units per byte of reading code and one to spare; the string is cut to the units
      // actually written afterwards.
      std::u16string kana(tail * 2 + 1, u'\0');
      const int units = YomiCodeToWideChar(reading.data() + reading.size() - tail, static_cast<int>(tail),
                                           reinterpret_cast<WCHAR*>(&kana[0]), static_cast<int>(kana.size()),
                                           !katakana);
      // A result of 0 or less leaves an empty string, so the candidate is then kept without its
      // tail.
      kana.resize(static_cast<size_t>(std::max(units, 0)));
      text += kana;
    }
    // Works in place on the candidate together with its tail, so it must follow the append. The
    // test for empty guards &text[0].
    if (largeKana && !text.empty()) {
      SmallKanaProhibition(reinterpret_cast<WCHAR*>(&text[0]), static_cast<int>(text.size()));
    }
    texts->push_back(std::move(text));
  }
  return true;
}

// The user's value of a setting handed to the scratch context, unless the
// user's context had none to give.
void CopyValue(CContext& user, CContext& scratch, unsigned short code, CUICtrlr& ui) {
  // Copying a refused answer would store 0xFFFF, which the engine takes as a question and not as a
  // value.
  const WORD value = AskValue(user, code, ui);
  if (value != kAskCurrent) SetValue(scratch, code, value, ui);
}

// Converts on `context` and copies the answer into the caller's buffers,
// each within the engine's maxima.
int ConvertInto(CContext& context, const char* reading, int32_t length, WCHAR* text, int32_t* textLength,
                int32_t* textClauses, char* engReading, int32_t* engReadingLength, int32_t* readingClauses,
                int32_t* clauses, BYTE* clauseBytes) {
  // On failure nothing has been written to the caller's buffers or counts. After that each output
  // pointer is optional, and a null one is skipped.
  std::unique_ptr<CDualCompStr> readingOut, displayOut;
  std::vector<BYTE> kinds;
  if (!context.GetConvertString(reading, static_cast<int>(std::max<int32_t>(length, 0)), readingOut, displayOut,
                                kinds) ||
      !readingOut || !displayOut) {
    return 0;
  }
  const CCompStr<WCHAR>& display = displayOut->GetCompStrW();
  const CCompStr<char>& code = readingOut->GetCompStrA();
  // One less than the table size, because count clauses need count + 1 offsets: 101 clauses fill
  // all 102 entries.
  const int32_t count = std::min<int32_t>(display.GetClauseCount(), kConvertClauseEntries - 1);
  const int32_t units = std::min<int32_t>(display.GetLength(), kConvertTextUnits);
  const int32_t bytes = std::min<int32_t>(code.GetLength(), kConvertReadingBytes);
  // No NUL is added, so the caller has to take the end of the text from *textLength.
  if (text != nullptr && units > 0) std::memcpy(text, display.GetText(), static_cast<size_t>(units) * sizeof(WCHAR));
  if (textLength != nullptr) *textLength = units;
  if (clauses != nullptr) *clauses = count;
  // Runs to k == count inclusive, which writes the closing offset as well.
  for (int32_t k = 0; k <= count; ++k) {
    if (textClauses != nullptr) {
      textClauses[k] = display.GetClauseOffsets() != nullptr ? display.GetClauseOffsets()[k] : 0;
    }
    if (readingClauses != nullptr) {
      // The reading may have fewer clauses than the displayed text, and its table is not read
      // beyond its own last entry; the entries left over are set to 0.
      const bool has = code.GetClauseOffsets() != nullptr && k <= code.GetClauseCount();
      readingClauses[k] = has ? code.GetClauseOffsets()[k] : 0;
    }
  }
  if (engReading != nullptr && bytes > 0) std::memcpy(engReading, code.GetText(), static_cast<size_t>(bytes));
  if (engReadingLength != nullptr) *engReadingLength = bytes;
  if (clauseBytes != nullptr) {
    // Bounded by the number of bytes the engine returned and by the table, independently of the
    // clause count above.
    std::copy(kinds.begin(), kinds.begin() + std::min<size_t>(kinds.size(), kConvertClauseEntries), clauseBytes);
  }
  return 1;
}

// Converts to the system's ANSI code page in two passes, the first only measuring. The length is
// passed explicitly, so the result counts no NUL.
std::string ToCodePage(const std::u16string& text) {
  const int bytes = WideCharToMultiByte(0, 0, reinterpret_cast<const WCHAR*>(text.c_str()),
                                        static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  // Covers both an empty text and a failed conversion; callers get an empty string for either.
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(0, 0, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), &out[0],
                      bytes, nullptr, nullptr);
  return out;
}

}  // namespace

DWORD StoreCandidateStrings(CANDIDATELIST* list, DWORD size, const std::vector<std::string>& strings) {
  return Store(list, size, strings, false);
}

DWORD StoreCandidateStrings(CANDIDATELIST* list, DWORD size, const std::vector<std::u16string>& strings,
                            bool closingNul) {
  return Store(list, size, strings, closingNul);
}

std::vector<std::u16string> CombineClauses(const std::vector<std::vector<std::u16string>>& clauses,
                                           size_t estimateLimit) {
  std::vector<std::u16string> out;
  if (clauses.empty()) return out;
  for (const auto& c : clauses) {
    // A clause without candidates leaves nothing to combine, so the whole result is empty. This
    // also makes index 0 valid for each clause in the loop below.
    if (c.empty()) return out;
  }
  // One position per clause, advanced like the digits of a counter whose first digit is the
  // fastest.
  std::vector<size_t> index(clauses.size(), 0);
  size_t estimate = 29;
  for (;;) {
    std::u16string s;
    for (size_t k = 0; k < clauses.size(); ++k) s += clauses[k][index[k]];
    // The estimate is raised before the string is moved away, since s.size() cannot be relied on
    // after the move.
    estimate += 2 * s.size() + 6;
    out.push_back(std::move(s));
    // Turns the first clause and carries into the next when one wraps to 0. For {A, B} and {x, y}
    // the order is Ax, Bx, Ay, By, and the next carry leaves k at 2, which ends the loop.
    size_t k = 0;
    while (k < clauses.size() && ++index[k] == clauses[k].size()) index[k++] = 0;
    if (k == clauses.size()) break;  // every combination made
    // Tested after the string is stored, so at least one combination comes back and the one that
    // reaches the limit is kept. With a limit of 40 and strings of 2 units the estimate goes 29,
    // 39, 49, which gives two strings.
    if (estimate >= estimateLimit) break;
  }
  return out;
}

// Lists the candidates of the current clause only, without any limit on their number. A null list
// asks for the size, which is then bounded by the 4096 bytes of the own buffer.
DWORD CWinUICtrlr::GetConversionList(const char* reading, CANDIDATELIST* list, DWORD bufferLength) {
  if (reading == nullptr) return 0;
  std::vector<BYTE> own;
  list = ListOrOwn(list, bufferLength, own, kOwnBufferBytes);
  std::unique_ptr<CContext> scratch = NewScratchContext();
  if (!scratch) return 0;
  CContext* context = scratch->GetExtensionContext();
  if (context == nullptr) context = scratch.get();
  if (!OpenScratch(*context, *this)) return 0;
  if (!context->SetCompStrA(kSetReading, nullptr, 0, reading, static_cast<int>(std::strlen(reading)), *this, 0)) {
    return 0;
  }
  std::vector<std::u16string> texts;
  if (!ClauseTexts(*context, *this, false, false, static_cast<size_t>(-1), &texts)) return 0;
  std::vector<std::string> strings;
  for (const std::u16string& t : texts) strings.push_back(ToCodePage(t));
  return StoreCandidateStrings(list, bufferLength, strings);
}

// Unlike the 8-bit form, this takes over some settings of the user's context, converts the whole
// reading and combines the candidates of all its clauses. The settings go in before the scratch
// context is opened.
DWORD CWinUICtrlr::GetConversionListW(const WCHAR* reading, CANDIDATELIST* list, DWORD bufferLength) {
  if (reading == nullptr) return 0;
  std::vector<BYTE> own;
  list = ListOrOwn(list, bufferLength, own, kOwnBufferBytesW);
  std::unique_ptr<CContext> scratch = NewScratchContext();
  if (!scratch) return 0;
  CContext* context = scratch->GetExtensionContext();
  if (context == nullptr) context = scratch.get();

  WORD filter = 0;
  CContext* user = GetEngCtx();
  if (user != nullptr) {
    SetValue(*context, QUIBCE_REQ_SET_DRM_SEARCH_MODE, 0, *this);
    // For such a user context the kana filter is not asked for and stays 0; the extension setting
    // is made instead.
    if (user->GetContextType() != 0) {
      SetValue(*context, kReqExtensionChange, 1, *this);
    } else {
      filter = AskValue(*user, kReqKanaFilter, *this);
      if (filter == kAskCurrent) filter = 0;
    }
    const WORD type = AskValue(*user, kReqConversionType, *this);
    if (type != kAskCurrent) SetValue(*context, kReqConversionType, type, *this);
    // The filter counts only under conversion type 256. A user filter of 3 with that type gives
    // katakana tails and the small-kana step, and with another type neither.
    if (type != kConversionTypeFiltered) filter = 0;
    context->SetKanaInputMode(m_pInfo != nullptr && m_pInfo->bRomanInput == 0, *this, 0);
  }

  if (!OpenScratch(*context, *this)) return 0;
  const std::u16string wide(reinterpret_cast<const char16_t*>(reading));
  std::string text = ToCodePage(wide);
  const int length = static_cast<int>(text.size() + 1);
  // The text is offered as the reading first and, if that is refused, as the composition. Only two
  // refusals end the attempt.
  if (!context->SetCompStrA(kSetReading, nullptr, 0, text.c_str(), length, *this, 0) &&
      !context->SetCompStrA(kSetReading, text.c_str(), length, nullptr, 0, *this, 0)) {
    return 0;
  }
  QUIBCEPACKET packet = {};
  packet.wKeyCode = kConvertFunctionKey;
  // Sends the conversion key straight to the engine. The clause count comes back in the same
  // packet, so the packet must not be reused before it is read.
  if (!context->CallEngineDirect(QUIBCE_REQ_KEY, &packet, *this, 0)) return 0;
  const size_t clauses = packet.wCompClauseCount;
  if (clauses == 0) return 0;

  std::vector<std::vector<std::u16string>> texts(clauses);
  // A single clause has nothing to multiply with, so all its candidates are listed.
  const size_t limit = clauses > 1 ? kCandidatesPerClause : static_cast<size_t>(-1);
  for (size_t k = 0; k < clauses; ++k) {
    // Bit 0 of the filter selects katakana for the uncovered tail, bit 1 the small-kana step. One
    // failing clause gives up the whole list, because combinations need a text from each.
    if (!ClauseTexts(*context, *this, (filter & 1) != 0, (filter & 2) != 0, limit, &texts[k])) return 0;
    // ClauseTexts works on the current clause, so the engine is moved on after each one, the last
    // included.
    if (!context->ProcessVKEYFunc(kFnNextClause, *this, 0)) return 0;
  }
  const DWORD size = StoreCandidateStrings(list, bufferLength, CombineClauses(texts, kCombinationEstimate), true);
  // Adds the closing NUL that Store wrote but left out of dwSize. A result of 0 stays 0, so
  // failure remains recognisable.
  return size != 0 ? size + sizeof(WCHAR) : 0;
}

CContext* NewContextExclusive() {
  // Between processes the creation would be serialised by a named mutex;
  // this platform has no such mutex, and one process creates in turn.
  if (pEngine == nullptr) return nullptr;
  // The caller owns the returned context; NewScratchContext puts it into a unique_ptr at once.
  return pEngine->NewContext(nullptr);
}

namespace {

// The notations of the scratch context's candidates as a UTF-16 list.
DWORD StoreNotations(CContext& context, CANDIDATELIST* list, DWORD size) {
  // Reads the candidates the context is showing, so the caller must have run the function that
  // brings them up first.
  std::vector<CCandidateWord> candidates;
  context.GetCandListEx(candidates, nullptr, nullptr);
  if (candidates.empty()) return 0;
  std::vector<std::u16string> strings;
  for (const CCandidateWord& c : candidates) strings.push_back(c.text.GetStringW());
  const DWORD stored = StoreCandidateStrings(list, size, strings, false);
  return stored != 0 ? stored + sizeof(WCHAR) : 0;
}

}  // namespace

// Needs the user's context only as the source of settings; the history function itself runs on the
// scratch context.
DWORD CWinUICtrlr::GetKakuteiHistoryListW(CANDIDATELIST* list, DWORD bufferLength) {
  CContext* user = GetEngCtx();
  if (user == nullptr) return 0;
  std::vector<BYTE> own;
  list = ListOrOwn(list, bufferLength, own, kOwnBufferBytesW);
  std::unique_ptr<CContext> scratch = NewScratchContext(true);
  if (!scratch) return 0;
  CContext& context = Working(*scratch);
  for (unsigned short code : {kReqProofMode, kReqProofCodeKind, kReqProofRestriction, kReqConversionType}) {
    CopyValue(*user, context, code, *this);
  }
  if (user->GetContextType() != 0) SetValue(context, kReqExtensionChange, 1, *this);
  // The search mode is read from the scratch context, set to 0 for the request and put back at the
  // end, unless there was no value to read.
  const WORD search = AskValue(context, QUIBCE_REQ_SET_DRM_SEARCH_MODE, *this);
  SetValue(context, QUIBCE_REQ_SET_DRM_SEARCH_MODE, 0, *this);

  DWORD size = 0;
  if (OpenScratch(context, *this) && context.ProcessVKEYFunc(kFnCommitHistory, *this, 0)) {
    size = StoreNotations(context, list, bufferLength);
  }
  // Runs whether or not the list was made, and before the search mode is restored, so the state
  // left by the function key is ended first.
  context.ProcessVKEYFunc(kFnoCancelOrFlush, *this, 0);
  if (search != kAskCurrent) SetValue(context, QUIBCE_REQ_SET_DRM_SEARCH_MODE, search, *this);
  return size;
}

// Follows the same course as the history list but starts from a reading, and also hands on the
// kanji mode and the spreadsheet setting.
DWORD CWinUICtrlr::GetAbbrevConversionListW(const WCHAR* reading, CANDIDATELIST* list, DWORD bufferLength) {
  CContext* user = GetEngCtx();
  if (user == nullptr || reading == nullptr) return 0;
  std::vector<BYTE> own;
  list = ListOrOwn(list, bufferLength, own, kOwnBufferBytesW);
  std::unique_ptr<CContext> scratch = NewScratchContext(true);
  if (!scratch) return 0;
  CContext& context = Working(*scratch);
  for (unsigned short code :
       {kReqProofMode, kReqProofCodeKind, kReqProofRestriction, kReqKanjiMode, kReqConversionType}) {
    CopyValue(*user, context, code, *this);
  }
  if (user->GetContextType() != 0) SetValue(context, kReqExtensionChange, 1, *this);
  const WORD spreadsheet = AskValue(*user, kReqSpreadsheetInput, *this);
  // Only a value that is switched on is handed over; 0 and a refused question leave the scratch
  // context's own setting alone.
  if (spreadsheet != 0 && spreadsheet != kAskCurrent) SetValue(context, kReqSpreadsheetInput, spreadsheet, *this);
  const WORD search = AskValue(context, QUIBCE_REQ_SET_DRM_SEARCH_MODE, *this);
  SetValue(context, QUIBCE_REQ_SET_DRM_SEARCH_MODE, 0, *this);

  DWORD size = 0;
  const std::string text = ToCodePage(std::u16string(reinterpret_cast<const char16_t*>(reading)));
  // The order matters: the context must be open to take the text, and the text must be in place
  // before completion is asked for. The first failure skips the rest and leaves size at 0.
  if (OpenScratch(context, *this) &&
      context.SetCompStrA(kSetReading, text.c_str(), static_cast<int>(text.size() + 1), nullptr, 0, *this, 0) &&
      context.ProcessVKEYFunc(kFnCompletion, *this, 0)) {
    size = StoreNotations(context, list, bufferLength);
  }
  context.ProcessVKEYFunc(kFnoCancelOrFlush, *this, 0);
  if (search != kAskCurrent) SetValue(context, QUIBCE_REQ_SET_DRM_SEARCH_MODE, search, *this);
  return size;
}

int CWinUICtrlr::GetConvertString(tag_QBCONVERTSTRING* r) {
  if (r == nullptr || r->pReading == nullptr) return 0;
  std::unique_ptr<CContext> scratch = NewScratchContext();
  if (!scratch) return 0;
  CContext& context = Working(*scratch);
  // The context is closed around both changes of the system dictionary, so the new number is in
  // place when it opens again.
  context.SetOpenStatus(false, *this, 0);
  const bool ownDic = r->nDicNo != -1;
  // SetSystemDicNo returns the number that was set before, which is kept for the restoration after
  // the conversion. With nDicNo at -1 both calls are skipped.
  const int previous = ownDic ? context.SetSystemDicNo(r->nDicNo, *this, 0) : -1;
  if (!context.SetOpenStatus(true, *this, 0)) return 0;
  const int converted = ConvertInto(context, r->pReading, r->nReadingLength, r->pText, &r->nTextLength,
                                    r->pTextClauses, r->pEngReading, &r->nEngReadingLength, r->pReadingClauses,
                                    &r->nClauses, r->pClauseBytes);
  context.SetOpenStatus(false, *this, 0);
  if (ownDic) context.SetSystemDicNo(previous, *this, 0);
  return converted;
}

int CWinUICtrlr::GetConvertStringEx(tag_QBCONVERTSTRINGEX* r) {
  if (r == nullptr) return 0;
  switch (r->nOperation) {
    case 0: {
      // Cleared first, so an open that fails at a later step leaves a null handle, which Held
      // refuses.
      r->hContext = nullptr;
      std::unique_ptr<CContext> scratch = NewScratchContext(true);
      if (!scratch) return 0;
      CContext& context = Working(*scratch);
      context.RemoveSharedMemory();
      context.SetOpenStatus(false, *this, 0);
      if (r->nDicNo != -1) context.SetSystemDicNo(r->nDicNo, *this, 0);
      if (!context.SetOpenStatus(true, *this, 0)) return 0;
      std::lock_guard<std::mutex> lock(g_heldMutex);
      // Registered before release(), so the unique_ptr still owns the context while the set may
      // allocate. The handle is the scratch context itself; its extension is looked up again on
      // each use.
      g_held.insert(scratch.get());
      r->hContext = scratch.release();
      return 1;
    }
    case 1:
      if (r->pReading == nullptr || !Held(r->hContext)) return 0;
      return ConvertInto(Working(*static_cast<CContext*>(r->hContext)), r->pReading, r->nReadingLength, r->pText,
                         &r->nTextLength, r->pTextClauses, r->pEngReading, &r->nEngReadingLength,
                         r->pReadingClauses, &r->nClauses, r->pClauseBytes);
    case 2: {
      if (r->pReading == nullptr || !Held(r->hContext)) return 0;
      // Takes ownership back, so the context is deleted when this case ends.
      std::unique_ptr<CContext> scratch(static_cast<CContext*>(r->hContext));
      {
        std::lock_guard<std::mutex> lock(g_heldMutex);
        // The entry goes before the context is closed and deleted, so later requests with the same
        // handle are refused.
        g_held.erase(scratch.get());
      }
      Working(*scratch).SetOpenStatus(false, *this, 0);
      r->hContext = nullptr;
      return 1;
    }
    default:
      return 0;
  }
}

// The buffer must hold kConvertTextUnits + 1 = 102 units, for the longest text and its NUL.
void CWinUICtrlr::GetCurClauseStr(WCHAR* out) {
  if (out == nullptr) return;
  // Set before the checks, so each early return below leaves an empty string.
  out[0] = 0;
  CContext* context = GetEngCtx();
  if (m_pCompStr == nullptr || m_pCompStr->header.dwCompStrLen == 0 || context == nullptr) return;
  CClauseInfo clause;
  context->GetCurClauseInfo(clause);
  const std::u16string& text = clause.notation.GetStringW();
  const size_t units = std::min<size_t>(text.size(), kConvertTextUnits);
  std::memcpy(out, text.data(), units * sizeof(WCHAR));
  out[units] = 0;
}

// The engine gets the buffer through pArg[0] and the index, cut to 16 bits, through wArg[1].
// Success is read from wArg[0], which starts at 0, so an engine that writes nothing there counts
// as failure.
int CWinUICtrlr::GetCandidateSyuusikeiStr(WCHAR* out, int index) {
  CContext* context = GetEngCtx();
  if (context == nullptr) return 0;
  QUIBCEPACKET packet = {};
  packet.pArg[0] = out;
  packet.wArg[1] = static_cast<WORD>(index);
  context->CallEngineDirect(QUIBCE_REQ_GET_KOHO_SYUUSIKEI_STR, &packet, *this, 0);
  return packet.wArg[0] != 0 ? 1 : 0;
}
