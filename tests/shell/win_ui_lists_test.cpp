// Conversion lists for an application: strings stored into a candidate
// list within the caller's bytes, the combinations of several clauses'
// candidates, and lists of the real engine asked for their size first.
#include "shell/win_ui_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/winnls.h"
#include "recording_ui_ctrlr.h"
#include "shell/context.h"
#include "shell/win_ui_ctrlr.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

// Each offset is counted in bytes from the start of the list, hence the BYTE base, and each string
// is read up to its NUL. dwCount is taken as it stands, so the list must have been filled by a
// successful store before this is called.
std::vector<std::u16string> Strings(const CANDIDATELIST* list) {
  std::vector<std::u16string> out;
  const auto* base = reinterpret_cast<const BYTE*>(list);
  for (DWORD i = 0; i < list->dwCount; ++i) {
    out.emplace_back(reinterpret_cast<const char16_t*>(base + list->dwOffset[i]));
  }
  return out;
}

TEST(CandidateListStoreTest, StringsAreStoredWhileTheyFit) {
  const std::vector<std::u16string> strings = {u"会議", u"懐疑"};
  // The fixed part is 24 bytes, and one 4-byte offset per string follows: 24 + 8 = 32. Both
  // entries are counted even when only one string gets stored.
  const DWORD header = 24 + 4 * 2;
  const DWORD one = 3 * 2 + 2;  // the first string, its NUL and the closing NUL
  std::vector<BYTE> buffer(256, 0xCC);
  auto* list = reinterpret_cast<CANDIDATELIST*>(buffer.data());

  struct Case {
    const char* name;
    DWORD size, answer, count;
  };
  // The closing NUL must fit but is not part of the answer. With 40 bytes one string fits and the
  // answer is 32 + 6 = 38; with 39 bytes the string and the closing NUL no longer fit together, so
  // only the header's 32 is answered. With 33 bytes not even an empty list is made.
  const Case cases[] = {
      {"room for both", 256, header + 12, 2},
      {"the header and exactly one string", header + one, header + 6, 1},
      {"one byte less: no string", header + one - 1, header, 0},
      {"a byte after the header: nothing", header + 1, 0, 0},
  };
  for (const Case& c : cases) {
    // Refilling keeps a field left by the previous case from passing for one written now.
    std::fill(buffer.begin(), buffer.end(), 0xCC);
    EXPECT_EQ(c.answer, StoreCandidateStrings(list, c.size, strings, true)) << c.name;
    // An answer of 0 promises no header, so the fields would still hold the 0xCC filler.
    if (c.answer == 0) continue;
    EXPECT_EQ(c.count, list->dwCount) << c.name;
    EXPECT_EQ(c.count, list->dwPageSize) << c.name;
    EXPECT_EQ(1u, list->dwStyle) << c.name;
    EXPECT_EQ(c.answer, list->dwSize) << c.name;
    // Offsets exist for both strings whatever the count, so an entry without a string must read 0
    // and not the filler.
    if (c.count < 2) {
      EXPECT_EQ(0u, list->dwOffset[1]) << c.name << ": an entry without its string";
    } else {
      EXPECT_EQ(strings, Strings(list)) << c.name;
    }
  }
}

TEST(CandidateListStoreTest, CombinationsTurnTheFirstClauseFastestUpToTheEstimate) {
  EXPECT_EQ((std::vector<std::u16string>{u"AX", u"BX", u"AY", u"BY"}),
            CombineClauses({{u"A", u"B"}, {u"X", u"Y"}}, 8192));

  // 10 * 3 * 2 gives 60 combinations, and the place in the result is i0 + 10 * i1 + 30 * i2. So
  // "0bx" comes at 10 and the last one, "9cy", at 9 + 20 + 30 = 59.
  std::vector<std::vector<std::u16string>> clauses(3);
  for (int i = 0; i < 10; ++i) clauses[0].push_back(std::u16string(1, static_cast<char16_t>(u'0' + i)));
  clauses[1] = {u"a", u"b", u"c"};
  clauses[2] = {u"x", u"y"};
  const std::vector<std::u16string> all = CombineClauses(clauses, 8192);
  ASSERT_EQ(60u, all.size());
  EXPECT_EQ(u"0ax", all[0]);
  EXPECT_EQ(u"1ax", all[1]);
  EXPECT_EQ(u"0bx", all[10]);
  EXPECT_EQ(u"9cy", all[59]);

  // Each string adds 2 * 3 + 6 = 12 to the estimate that starts at 29.
  EXPECT_EQ(5u, CombineClauses(clauses, 29 + 5 * 12).size()) << "stops once the estimate is reached";
  // An empty clause leaves nothing to combine, so the strings of the other clauses must not come
  // out on their own.
  EXPECT_TRUE(CombineClauses({{u"A"}, {}}, 8192).empty()) << "a clause without candidates";
}

using ConversionListTest = WinUICtrlrTest;

TEST_F(ConversionListTest, ASizeQueryGivesTheSizeThatHoldsTheSameStrings) {
  auto ui = Initialised();
  const WCHAR* reading = reinterpret_cast<const WCHAR*>(u"かいぎ");
  // A null list with size 0 asks only for the bytes needed; the second call, given exactly that
  // many, must answer the same number and fill the list.
  const DWORD size = ui->GetConversionListW(reading, nullptr, 0);
  ASSERT_GT(size, 24u) << "a list of candidates";
  std::vector<BYTE> buffer(size, 0);
  auto* list = reinterpret_cast<CANDIDATELIST*>(buffer.data());
  EXPECT_EQ(size, ui->GetConversionListW(reading, list, size));
  const std::vector<std::u16string> strings = Strings(list);
  ASSERT_FALSE(strings.empty());
  for (const std::u16string& t : strings) EXPECT_EQ(3u, t.size()) << "each covers the whole reading";
  // Unlike the answer of StoreCandidateStrings above, this size includes the closing NUL. One
  // string of three units would give 24 + 4 + 8 + 2 = 38.
  EXPECT_EQ(size, 24 + 4 * strings.size() + [&] {
    size_t bytes = 0;
    for (const std::u16string& t : strings) bytes += 2 * (t.size() + 1);
    return bytes + 2;
  }()) << "header, strings and the closing NUL";
  // A missing reading answers 0 even though the buffer is large enough.
  EXPECT_EQ(0u, ui->GetConversionListW(nullptr, list, size));
  // With a null buffer the call answers the length of the composition in bytes, so 0 means that
  // the conversion left nothing in the user's context.
  EXPECT_EQ(0, ImmGetCompositionStringW(imc_, GCS_COMPSTR, nullptr, 0)) << "the user's composition is untouched";
}

// Converts in two calls, the first with no output to learn the size. The length is passed
// explicitly, so no NUL is counted. A failure gives an empty string, which a caller has to check
// for.
std::string CodePage(const std::u16string& text) {
  const int bytes = WideCharToMultiByte(0, 0, reinterpret_cast<const WCHAR*>(text.c_str()),
                                        static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(bytes, 0)), '\0');
  WideCharToMultiByte(0, 0, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), &out[0],
                      bytes, nullptr, nullptr);
  return out;
}

// Output buffers of the engine's maxima, filled with a marker so that a
// write past them shows.
struct ConvertBuffers {
  // Each array has eight elements more than the engine's maximum, so a write just past the end
  // lands in memory owned by the test.
  WCHAR text[kConvertTextUnits + 8];
  int32_t textClauses[kConvertClauseEntries + 8];
  char reading[kConvertReadingBytes + 8];
  int32_t readingClauses[kConvertClauseEntries + 8];
  BYTE clauseBytes[kConvertClauseEntries + 8];
  // The markers are values the results should not contain: -7, for one, cannot be a clause offset.
  // The tests look for them right behind the last entry written.
  ConvertBuffers() {
    std::fill(std::begin(text), std::end(text), WCHAR{0xCCCC});
    std::fill(std::begin(textClauses), std::end(textClauses), -7);
    std::fill(std::begin(reading), std::end(reading), '\x7F');
    std::fill(std::begin(readingClauses), std::end(readingClauses), -7);
    std::fill(std::begin(clauseBytes), std::end(clauseBytes), BYTE{0xEE});
  }
};

TEST_F(ConversionListTest, AReadingIsConvertedInAScratchContextAsTheSessionConvertsIt) {
  auto ui = Initialised();
  // The expected text comes from a session given the same reading as romaji, so no dictionary
  // result is written into the test.
  const std::u16string expected = quibtest::SessionComposition("watashihatoukyou", QUIBCE_KEY_SPACE);
  ASSERT_FALSE(expected.empty());
  // The reading as reading code: half-width kana in the code page.
  const std::string reading = CodePage(u"ﾜﾀｼﾊﾄｳｷｮｳ");
  ASSERT_FALSE(reading.empty());

  ConvertBuffers out;
  tag_QBCONVERTSTRING record{};
  record.pReading = reading.c_str();
  // The length is in bytes of the code page, not in characters.
  record.nReadingLength = static_cast<int32_t>(reading.size());
  record.pText = out.text;
  record.pTextClauses = out.textClauses;
  record.pEngReading = out.reading;
  record.pReadingClauses = out.readingClauses;
  record.pClauseBytes = out.clauseBytes;
  record.nDicNo = -1;
  ASSERT_EQ(1, ui->GetConvertString(&record));
  // The text has no NUL, so its end comes from nTextLength alone.
  EXPECT_EQ(expected, std::u16string(reinterpret_cast<const char16_t*>(out.text),
                                     static_cast<size_t>(record.nTextLength)));
  EXPECT_EQ(WCHAR{0xCCCC}, out.text[record.nTextLength]) << "no NUL written";
  // With a single clause the offsets would be just 0 and the length; two or more give the table a
  // boundary inside the text. Clause i runs from entry i to entry i + 1, so n clauses need n + 1
  // entries.
  ASSERT_GE(record.nClauses, 2);
  EXPECT_EQ(0, out.textClauses[0]);
  EXPECT_EQ(record.nTextLength, out.textClauses[record.nClauses]) << "the clause offsets end at the length";
  EXPECT_EQ(-7, out.textClauses[record.nClauses + 1]);
  EXPECT_GT(record.nEngReadingLength, 0);
  EXPECT_EQ(record.nEngReadingLength, out.readingClauses[record.nClauses]);
  EXPECT_EQ(BYTE{0xEE}, out.clauseBytes[record.nClauses + 1]) << "clause count + 1 bytes";
  EXPECT_EQ(0, ImmGetCompositionStringW(imc_, GCS_COMPSTR, nullptr, 0)) << "the user's composition is untouched";

  // The rest of the record is still valid, so the 0 is due to the missing reading alone.
  record.pReading = nullptr;
  EXPECT_EQ(0, ui->GetConvertString(&record));
  EXPECT_EQ(0, ui->GetConvertString(nullptr));
}

// nOperation 0 opens the context, 1 converts and 2 closes; 3 is refused. The record carries
// hContext from one call to the next.
TEST_F(ConversionListTest, AKeptScratchContextConvertsUntilClosedAndOnlyItsOwnHandleIsTaken) {
  auto ui = Initialised();
  const std::string reading = CodePage(u"ｷｼｬ");
  ConvertBuffers out;
  tag_QBCONVERTSTRINGEX record{};
  record.pText = out.text;
  record.pTextClauses = out.textClauses;
  record.pEngReading = out.reading;
  record.pReadingClauses = out.readingClauses;
  record.pClauseBytes = out.clauseBytes;
  record.nDicNo = -1;

  record.nOperation = 1;
  record.pReading = reading.c_str();
  record.nReadingLength = static_cast<int32_t>(reading.size());
  EXPECT_EQ(0, ui->GetConvertStringEx(&record)) << "no context yet";

  record.nOperation = 0;
  ASSERT_EQ(1, ui->GetConvertStringEx(&record));
  // Closing clears the field in the record, so the handle is saved here for trying it again
  // afterwards.
  void* handle = record.hContext;
  ASSERT_NE(nullptr, handle);
  record.nOperation = 1;
  ASSERT_EQ(1, ui->GetConvertStringEx(&record));
  const std::u16string first(reinterpret_cast<const char16_t*>(out.text), static_cast<size_t>(record.nTextLength));
  EXPECT_FALSE(first.empty());
  ASSERT_EQ(1, ui->GetConvertStringEx(&record)) << "again on the same context";
  EXPECT_EQ(first, std::u16string(reinterpret_cast<const char16_t*>(out.text),
                                  static_cast<size_t>(record.nTextLength)));

  record.nOperation = 2;
  ASSERT_EQ(1, ui->GetConvertStringEx(&record));
  EXPECT_EQ(nullptr, record.hContext);
  // Putting the old handle back tests a stale value, not the null that was refused at the start.
  record.hContext = handle;
  record.nOperation = 1;
  EXPECT_EQ(0, ui->GetConvertStringEx(&record)) << "a closed context's handle is refused";
  record.nOperation = 2;
  EXPECT_EQ(0, ui->GetConvertStringEx(&record)) << "and not closed twice";
  record.nOperation = 3;
  EXPECT_EQ(0, ui->GetConvertStringEx(&record));
}

// The name means that the clause is read only during a composition, not that it is read-only.
TEST_F(ConversionListTest, TheCurrentClauseIsReadOnlyWhileComposing) {
  Initialised().reset();
  // The controller in the lambda is gone when the pointer is used: the engine context belongs to
  // the input context and outlives the controllers made on it.
  CContext* context = [this] {
    CWinUICtrlr ui(imc_, false, false);
    return ui.GetQuibInfo()->pEngineContext;
  }();
  ASSERT_NE(nullptr, context);
  // Starts as "AB", so a call that leaves the buffer alone fails the check for an empty string.
  WCHAR clause[kConvertTextUnits + 1] = {0x41, 0x42};
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.GetCurClauseStr(clause);
    EXPECT_EQ(0, clause[0]) << "no composition";
    ASSERT_EQ(1, context->SetOpenStatus(true, ui, 1));
  }
  // Each key gets a controller of its own, so the composition has to survive in the context
  // between keys.
  for (WORD code : {WORD{'k'}, WORD{'a'}, WORD{'n'}, WORD{'j'}, WORD{'i'}, WORD{QUIBCE_KEY_SPACE}}) {
    CWinUICtrlr ui(imc_, false, false);
    quibtest::TestKeyEvent key(code);
    ASSERT_EQ(1, context->ProcessKey(key, ui, 1));
  }
  CWinUICtrlr ui(imc_, false, false);
  ui.GetCurClauseStr(clause);
  EXPECT_EQ(quibtest::SessionComposition("kanji", QUIBCE_KEY_SPACE),
            std::u16string(reinterpret_cast<const char16_t*>(clause)))
      << "one clause: the whole composition";
}

TEST_F(ConversionListTest, ListsOfTheUsersContextNeedOne) {
  // Made directly and not through Initialised(), so that there is no engine context yet and the
  // three calls must answer 0.
  auto ui = std::make_unique<CWinUICtrlr>(imc_, true, false);
  std::vector<BYTE> buffer(1024, 0);
  auto* list = reinterpret_cast<CANDIDATELIST*>(buffer.data());
  const WCHAR* reading = reinterpret_cast<const WCHAR*>(u"かいぎ");
  EXPECT_EQ(0u, ui->GetKakuteiHistoryListW(list, 1024)) << "no engine context";
  EXPECT_EQ(0u, ui->GetAbbrevConversionListW(reading, list, 1024));
  WCHAR form[kConvertTextUnits + 1] = {};
  EXPECT_EQ(0, ui->GetCandidateSyuusikeiStr(form, 0));
  // The first controller goes before Initialised() makes the next one on the same input context.
  ui.reset();
  ui = Initialised();
  EXPECT_EQ(0u, ui->GetAbbrevConversionListW(nullptr, list, 1024)) << "no reading";
  EXPECT_EQ(0, ui->GetCandidateSyuusikeiStr(form, 0)) << "no candidate list";
}

}  // namespace
