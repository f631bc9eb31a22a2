// A stand-in dictionary-engine module for the core's handle tests. It is
// built as quibx3de.so in a folder of its own, which a test configuration
// names as "ServerModules". It exports the construct, destruct, common and
// analysis entries (no utility entry, so a missing entry can be tested) and
// a counter export through which the test sees what happened. The
// analysis entry also answers the exception-rule requests (268 to 272) over
// rules that a test installs (FakeEngine_SetExceptRules), with a plain
// automaton over the rules' prefixes; without rules request 268 fails.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/dic_request.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct FakeEngine {
  NSIO_MNG* mng;
  NSIO_FLAG flag;
};

struct Counts {
  int constructs;
  int destructs;
  int calls;
  NSIO_MNG* lastMng;
  NSIO_FLAG lastFlag;
};

Counts g_counts;

// An exception rule as a test gives it.
struct FakeRule {
  std::string codes;  // reading codes, 0xA0 for the other code
  BYTE modes;
  BYTE flag;     // bit 0: the rule starts a clause
  BYTE steps[2];
  WORD stepCount;
};

struct FakeExcept {
  std::vector<FakeRule> rules;
  std::vector<std::string> states;  // every prefix of a rule; state 0 is ""
  std::vector<std::string> off;     // occurrences switched off: rule number + codes
};

FakeExcept g_except;

bool EndsWith(const std::string& s, const std::string& t) {
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string OffKey(const tagEXCGET* get) {
  return std::to_string(get->nRuleId) + ":" +
         std::string(reinterpret_cast<const char*>(get->pYomi), get->nRuleLen);
}

// One step: the longest state that the text ends with; the longest rule
// that ends there.
int ExceptSearch(tagEXCGET* get) {
  if (get->nNode >= g_except.states.size()) return 0;
  const std::string text = g_except.states[get->nNode] + static_cast<char>(get->byCode);
  size_t best = 0;
  for (size_t i = 0; i < g_except.states.size(); ++i) {
    if (EndsWith(text, g_except.states[i]) &&
        g_except.states[i].size() > g_except.states[best].size())
      best = i;
  }
  get->nNode = static_cast<WORD>(best);
  get->nPending = static_cast<WORD>(g_except.states[best].size());
  int rule = -1;
  for (size_t r = 0; r < g_except.rules.size(); ++r) {
    if (EndsWith(text, g_except.rules[r].codes) &&
        (rule < 0 || g_except.rules[r].codes.size() > g_except.rules[rule].codes.size()))
      rule = static_cast<int>(r);
  }
  if (rule < 0) return 0;
  get->nRuleId = static_cast<WORD>(rule + 1);
  get->nRuleLen = static_cast<WORD>(g_except.rules[rule].codes.size());
  get->byMode = g_except.rules[rule].modes;
  return 1;
}

const FakeRule* ExceptRule(const tagEXCGET* get) {
  return get->nRuleId >= 1 && get->nRuleId <= g_except.rules.size()
             ? &g_except.rules[get->nRuleId - 1]
             : nullptr;
}

int ExceptRequest(DWORD code, tagEXCGET* get) {
  if (g_except.rules.empty() || get == nullptr) return 0;
  switch (code) {
    case 268:
      return 1;
    case 269:
      return ExceptSearch(get);
    case 270: {
      const FakeRule* rule = ExceptRule(get);
      if (rule == nullptr) return 0;
      get->nStepCnt = rule->stepCount;
      get->abyStep[0] = rule->steps[0];
      get->abyStep[1] = rule->steps[1];
      get->byFlag = rule->flag;
      return 1;
    }
    case 271:
      if (ExceptRule(get) == nullptr) return 0;
      get->bCancel = 0;
      for (const std::string& k : g_except.off) {
        if (k == OffKey(get)) get->bCancel = 1;
      }
      return static_cast<int>(get->bCancel);
    case 272: {
      if (ExceptRule(get) == nullptr) return 0;
      const std::string key = OffKey(get);
      std::vector<std::string> kept;
      for (const std::string& k : g_except.off) {
        if (k != key) kept.push_back(k);
      }
      if (get->bCancel == 1) kept.push_back(key);
      g_except.off = kept;
      return 1;
    }
    default:
      return 0;
  }
}

// A scripted lexicon for the dictionary-set and lookup requests, off until
// a test installs one: the ten sets' file paths, learning modes and words,
// the active and the default set, and a count of every request by code.
struct FakeWord {
  std::string yomi;
  std::u16string hyoki;
  DWORD hinsiNo;
};

struct FakeSet {
  std::vector<std::string> files;
  DWORD learn = 1;
  std::vector<FakeWord> words;
};

struct FakeLexicon {
  bool on = false;
  FakeSet sets[10];
  DWORD active = 0;
  DWORD defaultSet = 0;
  std::vector<const FakeWord*> hits;  // the words of the last prepared reading
  size_t next = 0;
  std::vector<std::pair<DWORD, int>> counts;
};

FakeLexicon g_lexicon;

void CountRequest(DWORD code) {
  for (auto& c : g_lexicon.counts) {
    if (c.first == code) {
      ++c.second;
      return;
    }
  }
  g_lexicon.counts.push_back({code, 1});
}

DWORD SetOf(const tagCMNPAC* record) {
  return record->pDicFileSet != nullptr ? record->pDicFileSet->dwDicSetNo : record->dwParam;
}

// Answers a common request from the lexicon; -1 when it is not one of its.
int LexiconCmn(DWORD code, tagCMNPAC* record) {
  switch (code) {
    case 2: {
      const DWORD set = SetOf(record);
      tagDICFILESET* names = record->pDicFileSet;
      if (set >= 10 || names == nullptr) return 0;
      for (int j = 0; j < kDicSetFileCount; ++j) {
        if (names->apszDic[j] == nullptr) continue;
        const std::string path =
            static_cast<size_t>(j) < g_lexicon.sets[set].files.size() ? g_lexicon.sets[set].files[j] : "";
        path.copy(names->apszDic[j], kDicPathBufferSize - 1);
        names->apszDic[j][std::min(path.size(), kDicPathBufferSize - 1)] = 0;
        names->adwDicFlag[j] = path.empty() ? 0 : 1;
      }
      return 1;
    }
    case 11: {
      const DWORD set = SetOf(record);
      if (set >= 10) return 0;
      record->dwParam = g_lexicon.sets[set].learn;
      return 1;
    }
    case 25:
      return 1;
    case 27:
      record->dwParam = g_lexicon.active;
      return 1;
    case 28:
      if (record->dwParam >= 10) return 0;
      record->dwOldParam = g_lexicon.active;
      g_lexicon.active = record->dwParam;
      return 1;
    case 29:
      record->dwParam = g_lexicon.defaultSet;
      return 1;
    default:
      return -1;
  }
}

int LexiconAnl(DWORD code, tagANLPAC* record) {
  tagDICGET* get = record->pDicGet;
  switch (code) {
    case 257: {
      if (get == nullptr || get->pYomi == nullptr) return 0;
      const std::string yomi(reinterpret_cast<const char*>(get->pYomi));
      g_lexicon.hits.clear();
      g_lexicon.next = 0;
      for (const FakeWord& w : g_lexicon.sets[g_lexicon.active].words) {
        if (w.yomi == yomi) g_lexicon.hits.push_back(&w);
      }
      get->nResult = g_lexicon.hits.empty() ? DICGET_NONE : DICGET_FOUND;
      return 1;
    }
    case 258:
    case 259: {
      if (get == nullptr) return 0;
      if (code == 258) g_lexicon.next = 0;
      if (g_lexicon.next >= g_lexicon.hits.size()) {
        get->nResult = DICGET_NONE;
        return 1;
      }
      const FakeWord& w = *g_lexicon.hits[g_lexicon.next++];
      if (get->pwzHyoki != nullptr) {
        for (size_t i = 0; i < w.hyoki.size(); ++i) get->pwzHyoki[i] = w.hyoki[i];
        get->pwzHyoki[w.hyoki.size()] = 0;
      }
      get->nHyokiLen = static_cast<DWORD>(w.hyoki.size());
      get->dwHinsiNo = w.hinsiNo;
      get->nResult = DICGET_FOUND;
      return 1;
    }
    case 279:
      return 1;
    default:
      return -1;
  }
}

}  // namespace

FAKE_EXPORT void* QBDE_Construct(NSIO_MNG* mng, NSIO_FLAG flag) {
  ++g_counts.constructs;
  g_counts.lastMng = mng;
  g_counts.lastFlag = flag;
  return new FakeEngine{mng, flag};
}

FAKE_EXPORT void QBDE_Destruct(void* engine) {
  ++g_counts.destructs;
  delete static_cast<FakeEngine*>(engine);
}

// Answers the call number in lParam and the code in dwParam; code 99 fails
// with error 42 in the record.
FAKE_EXPORT int QBDE_CallDicCmn(void* engine, DWORD code, tagCMNPAC* record) {
  if (engine == nullptr) return 0;
  ++g_counts.calls;
  if (g_lexicon.on && record != nullptr) {
    CountRequest(code);
    const int answer = LexiconCmn(code, record);
    if (answer >= 0) return answer;
  }
  record->lParam = g_counts.calls;
  record->dwParam = code;
  if (code == 99) {
    record->dwError = 42;
    return 0;
  }
  return 1;
}

FAKE_EXPORT int QBDE_CallDicAnl(void* engine, DWORD code, tagANLPAC* record) {
  if (engine == nullptr) return 0;
  ++g_counts.calls;
  if (g_lexicon.on && record != nullptr) {
    CountRequest(code);
    const int answer = LexiconAnl(code, record);
    if (answer >= 0) return answer;
  }
  record->dwParam = code;
  if (code >= 268 && code <= 272) return ExceptRequest(code, static_cast<tagEXCGET*>(record->pData1));
  return 1;
}

// The counters: constructs, destructs, calls.
FAKE_EXPORT void FakeEngine_Counts(int* constructs, int* destructs, int* calls, NSIO_MNG** lastMng,
                                   NSIO_FLAG* lastFlag) {
  *constructs = g_counts.constructs;
  *destructs = g_counts.destructs;
  *calls = g_counts.calls;
  *lastMng = g_counts.lastMng;
  *lastFlag = g_counts.lastFlag;
}

// Installs exception rules, replacing those before (none: no exception
// data). Each rule: its codes (count bytes), modes, flag and clause lengths
// (0 to 2 of them). The switched-off occurrences are forgotten.
FAKE_EXPORT void FakeEngine_SetExceptRules(int count, const unsigned char* const* codes,
                                           const int* lengths, const BYTE* modes, const BYTE* flags,
                                           const BYTE (*steps)[2], const WORD* stepCounts) {
  g_except = FakeExcept{};
  g_except.states.push_back("");
  for (int r = 0; r < count; ++r) {
    FakeRule rule{std::string(reinterpret_cast<const char*>(codes[r]), lengths[r]), modes[r],
                  flags[r], {steps[r][0], steps[r][1]}, stepCounts[r]};
    for (size_t n = 1; n <= rule.codes.size(); ++n) {
      const std::string prefix = rule.codes.substr(0, n);
      bool known = false;
      for (const std::string& s : g_except.states) known = known || s == prefix;
      if (!known) g_except.states.push_back(prefix);
    }
    g_except.rules.push_back(rule);
  }
}

// The number of occurrences switched off.
FAKE_EXPORT int FakeEngine_ExceptOffCount() { return static_cast<int>(g_except.off.size()); }

// The scripted lexicon: on with an empty lexicon (default and active set
// given), off again, and its parts. A word's notation is UTF-16 of `units`
// units.
FAKE_EXPORT void FakeEngine_LexiconOn(int on, DWORD defaultSet) {
  g_lexicon = FakeLexicon{};
  g_lexicon.on = on != 0;
  g_lexicon.defaultSet = g_lexicon.active = defaultSet;
}
FAKE_EXPORT void FakeEngine_LexiconFile(DWORD set, const char* path) {
  if (set < 10) g_lexicon.sets[set].files.push_back(path);
}
FAKE_EXPORT void FakeEngine_LexiconLearn(DWORD set, DWORD mode) {
  if (set < 10) g_lexicon.sets[set].learn = mode;
}
FAKE_EXPORT void FakeEngine_LexiconWord(DWORD set, const char* yomi, const char16_t* hyoki,
                                        int units, DWORD hinsiNo) {
  if (set < 10) g_lexicon.sets[set].words.push_back({yomi, std::u16string(hyoki, units), hinsiNo});
}
FAKE_EXPORT DWORD FakeEngine_LexiconActive() { return g_lexicon.active; }
// Requests of that code since the lexicon was switched on.
FAKE_EXPORT int FakeEngine_LexiconCount(DWORD code) {
  for (const auto& c : g_lexicon.counts) {
    if (c.first == code) return c.second;
  }
  return 0;
}
