/*
 * Answers word requests by opening an engine context, refreshing its tables, running one command
 * and closing it again as the OwnContext object goes. The live input contexts sit in a list that
 * the two Notify methods maintain and the destructor empties, deleting what is left. The selected
 * extension outlives the call that sets it: NewContext applies it to later contexts until the last
 * listed one leaves.
 */
#include "shell/local_engine.h"

#include <cstring>
#include <memory>
#include <new>

#include "shell/local_context.h"

namespace {

// The word styles are read from the engine once per process (they change
// only with the dictionary, which a running process keeps). Used by the
// thread that drives the shell only.
struct WordStyleCache {
  std::vector<CWordStyle> styles;
  bool loaded = false;
};

WordStyleCache& Styles() {
  static WordStyleCache cache;
  return cache;
}

// An engine context of the engine's own, closed when it goes.
class OwnContext {
 public:
  OwnContext() : m_context(EngOpenCtx()) {}
  ~OwnContext() {
    if (m_context != nullptr) EngCloseCtx(m_context);
  }
  OwnContext(const OwnContext&) = delete;
  OwnContext& operator=(const OwnContext&) = delete;
  void* get() const { return m_context; }
  // Closes it now; the result of the close.
  int Close() {
    const int closed = EngCloseCtx(m_context);
    // Cleared so that the destructor does not close the same context a second time.
    m_context = nullptr;
    return closed;
  }

 private:
  void* m_context;
};

}  // namespace

CLocalEngine::CLocalEngine(const CDualString& name) : m_name(name) { EngInit(); }

CLocalEngine::~CLocalEngine() {
  while (!m_contexts.empty()) {
    // The pointer leaves the list before its object is deleted, so the loop ends whether or not
    // the deletion calls NotifyDeleteContext; removing an absent pointer does nothing.
    CLocalContext* context = m_contexts.front();
    m_contexts.pop_front();
    delete context;
  }
}

CContext* CLocalEngine::NewContext(void* inputContext) {
  try {
    auto* context = new CLocalContext(*this, static_cast<HIMC>(inputContext));
    if (inputContext != nullptr && m_nExtension != 0) {
      context->SelectExtensionContext(m_nExtension, false);
    }
    return context;
  } catch (...) {
    return nullptr;
  }
}

void CLocalEngine::NotifyNewContext(CLocalContext* context) { m_contexts.push_back(context); }

void CLocalEngine::NotifyDeleteContext(CLocalContext* context) {
  m_contexts.remove(context);
  // With no context left the selection starts over, so a later request for the old value is not
  // skipped as already in force.
  if (m_contexts.empty()) m_nExtension = 0;
}

int CLocalEngine::ReloadProfile() {
  OwnContext context;
  if (context.get() == nullptr) return 0;
  EngUpdateTables(context.get());
  return context.Close();
}

int CLocalEngine::WordRequest(const CDualString& reading, const CDualString& notation, int style,
                              bool registerIt) {
  OwnContext context;
  if (context.get() == nullptr) return 0;
  EngUpdateTables(context.get());
  return EngRegisterWord(context.get(), reading.GetStringA().c_str(),
                         notation.GetStringW().c_str(), style, registerIt);
}

int CLocalEngine::RegisterWord(const CDualString& reading, const CDualString& notation,
                               int style) {
  return WordRequest(reading, notation, style, true);
}

int CLocalEngine::DeleteWord(const CDualString& reading, const CDualString& notation,
                             int style) {
  return WordRequest(reading, notation, style, false);
}

std::vector<CWordStyle> CLocalEngine::GetWordStyleList() {
  WordStyleCache& cache = Styles();
  if (!cache.loaded) {
    OwnContext context;
    if (context.get() == nullptr) return cache.styles;
    EngUpdateTables(context.get());
    // The call without a buffer is used for its count. The second must report the same count, or
    // no style is taken; the cache is still marked loaded then, whereas a context that cannot be
    // opened leaves the reading to the next call.
    const int count = EngGetWordSyleList(context.get(), nullptr);
    std::unique_ptr<tagQUIBDEHINSTR[]> records(
        count > 0 ? new (std::nothrow) tagQUIBDEHINSTR[count]() : nullptr);
    if (records != nullptr && EngGetWordSyleList(context.get(), records.get()) == count) {
      for (int i = 0; i < count; ++i) {
        const tagQUIBDEHINSTR& r = records[i];
        // The length stops at 16 bytes even if the name has no terminator within them.
        cache.styles.push_back(CWordStyle{r.nCode, CDualString(r.szName, strnlen(r.szName, 16))});
      }
    }
    cache.loaded = true;
  }
  return cache.styles;
}

void CLocalEngine::SelectExtensionContextAll(int selection) {
  if (selection == m_nExtension) return;
  // A context may add or remove contexts while it switches; walk a copy.
  const std::list<CLocalContext*> contexts = m_contexts;
  for (CLocalContext* context : contexts) {
    static_cast<CContext*>(context)->SelectExtensionContext(selection, false);
  }
  // Stored even when the list is empty: choosing 2 with no contexts gives 2 to the next one made
  // with an input context.
  m_nExtension = selection;
}

CEngine* NewEngine(const CDualString& name) {
  try {
    return new CLocalEngine(name);
  } catch (...) {
    return nullptr;
  }
}

void ResetWordStyleCacheForTest() { Styles() = WordStyleCache(); }
