// A stand-in dictionary-engine module for the core's handle tests. It is
// built as quibx3de.so in a folder of its own, which a test configuration
// names as "ServerModules". It exports the construct, destruct, common and
// analysis entries (no utility entry, so a missing entry can be tested) and
// a counter export through which the test sees what happened. The
// analysis entry also answers the exception-rule requests (268 to 272) over
// rules that a test installs (FakeEngine_SetExceptRules), with a plain
// automaton over the rules' prefixes; without rules request 268 fails.
#include <string>
#include <vector>

#include "dic/dic_request.h"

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
