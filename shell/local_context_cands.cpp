// CLocalContext: reading the candidate list and the current clause, and
// the operations on candidates, composition strings and reconversion.
//
// The candidate keys, the composition strings an application sets and
// reconversion come with the window controller's work: until then they
// are stand-ins that send nothing and answer 0, so a key for an open list
// goes on to the engine.
#include <memory>
#include <new>
#include <vector>

#include "shell/eng.h"
#include "shell/local_context.h"
#include "shell/reconv_lib.h"

namespace {

constexpr int kClauseNotationUnits = 101;  // the engine answers at most 100
constexpr int kClauseReadingBytes = 201;   // and at most 200 reading bytes
constexpr int kListRows = 300;
constexpr int kListUnits = 1450;

// One candidate per length byte: its text from the buffer, its attribute.
void FillCandidates(std::vector<CCandidateWord>& candidates, const WCHAR* text, int total,
                    const BYTE* lengths, const BYTE* attributes, int count) {
  candidates.clear();
  int at = 0;
  for (int i = 0; i < count; ++i) {
    const int n = lengths[i] <= total - at ? lengths[i] : total - at;
    CCandidateWord word;
    word.text = CDualString(text + at, static_cast<unsigned>(n));
    word.nAttribute = attributes[i];
    candidates.push_back(word);
    at += n;
  }
}

}  // namespace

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

int CLocalContext::GetCandListEx(std::vector<CCandidateWord>& candidates, int* total,
                                 char** extra) {
  int units = 0, count = 0, current = 0;
  if (!EngGetCandListEx(m_pEngineContext, nullptr, nullptr, nullptr, &units, &count, &current,
                        nullptr)) {
    candidates.clear();
    return 0;
  }
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[units + 1]());
  std::unique_ptr<BYTE[]> lengths(new (std::nothrow) BYTE[count + 1]());
  std::unique_ptr<BYTE[]> attributes(new (std::nothrow) BYTE[count + 1]());
  candidates.clear();
  if (text == nullptr || lengths == nullptr || attributes == nullptr) return current;
  int answeredUnits = 0, answeredCount = 0;
  char* extraText = nullptr;
  EngGetCandListEx(m_pEngineContext, text.get(), lengths.get(), attributes.get(), &answeredUnits,
                   &answeredCount, &current, &extraText);
  // The list may not have grown between the two requests: only what both
  // answers cover is read.
  FillCandidates(candidates, text.get(), std::min(units, answeredUnits), lengths.get(),
                 attributes.get(), std::min(count, answeredCount));
  if (total != nullptr) *total = units;
  if (extra != nullptr) *extra = extraText;
  return current;
}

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
  FillCandidates(candidates, text.get(), kListUnits, lengths.get(), attributes.get(),
                 std::min(count, kListRows));
  return current;
}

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

// Stand-ins until the candidate keys, application composition strings and
// reconversion are built.
int CLocalContext::FeedKeyToNormalCandList(CKeyEvent&, CUICtrlr&) { return 0; }
int CLocalContext::FeedKeyToAllCandList(CKeyEvent&, CUICtrlr&) { return 0; }
int CLocalContext::SelectCandidate(int, CUICtrlr&, int) { return 0; }
int CLocalContext::CommitCandidate(int, CUICtrlr&, int) { return 0; }
int CLocalContext::ChangeCandidatePage(int, int, CUICtrlr&, int) { return 0; }
int CLocalContext::SortCandidateByBusyu(int, int, CUICtrlr&, int) { return 0; }
int CLocalContext::ReconvByOtherReading(int, CUICtrlr&, int) { return 0; }
int CLocalContext::SetCompStrA(int, const void*, int, const void*, int, CUICtrlr&, int) {
  return 0;
}
int CLocalContext::SetCompStrW(int, const void*, int, const void*, int, CUICtrlr&, int) {
  return 0;
}
int CLocalContext::SetCompStrWithPause(tag_COMPOSITIONPAUSE*, CUICtrlr&, int) { return 0; }
int CLocalContext::SetStoredComposition(int, CUICtrlr&, int) { return 0; }
int CLocalContext::GetConvertString(const char*, int, std::unique_ptr<CDualCompStr>&,
                                    std::unique_ptr<CDualCompStr>&, std::vector<BYTE>&) {
  return 0;
}
int CLocalContext::QueryReconvertString(void*, CUICtrlr&, int) { return 0; }
int CLocalContext::SetReconvertString(void*, CUICtrlr&, int, int, int) { return 0; }
int CLocalContext::Reconvert(CUICtrlr&, int) { return 0; }
int CLocalContext::FeedbackDocumentInfo(CUICtrlr&, int) { return 0; }
