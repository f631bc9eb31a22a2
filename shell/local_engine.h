// CLocalEngine: the engine of the same process, reached through the engine
// command layer. It keeps the list of its per-input-context objects, the
// extension context selected for all of them, and answers word
// registration, deletion and the word styles with short-lived engine
// contexts of its own, never with an input context's.
#ifndef QUIB_SHELL_LOCAL_ENGINE_H
#define QUIB_SHELL_LOCAL_ENGINE_H

#include <list>
#include <vector>

#include "shell/eng.h"
#include "shell/engine.h"

class CLocalContext;

class CLocalEngine : public virtual CEngine {
 public:
  explicit CLocalEngine(const CDualString& name);
  ~CLocalEngine() override;
  CLocalEngine(const CLocalEngine&) = delete;
  CLocalEngine& operator=(const CLocalEngine&) = delete;

  int Init() override { return 1; }
  CContext* NewContext(void* inputContext) override;
  int ReloadProfile() override;
  int RegisterWord(const CDualString& reading, const CDualString& notation, int style) override;
  int DeleteWord(const CDualString& reading, const CDualString& notation, int style) override;
  std::vector<CWordStyle> GetWordStyleList() override;
  virtual void NotifyNewContext(CLocalContext* context);
  virtual void NotifyDeleteContext(CLocalContext* context);

  PFN_QUIBCMMU HookCEEntry(PFN_QUIBCMMU entry) { return EngHookCEEntry(entry); }
  // Selects an extension context (0 none, 1 or 2 a module) for every
  // context, in list order; nothing when it is in force already.
  void SelectExtensionContextAll(int selection);
  int GetExtensionSelection() const { return m_nExtension; }
  size_t GetContextCount() const { return m_contexts.size(); }

 private:
  int WordRequest(const CDualString& reading, const CDualString& notation, int style,
                  bool registerIt);

  std::list<CLocalContext*> m_contexts;
  CDualString m_name;  // the text the engine was made with; not read again
  int m_nExtension = 0;
};

// Makes the process's engine; null when it cannot be made.
CEngine* NewEngine(const CDualString& name);

// Forgets the word styles read once per process. Tests only.
void ResetWordStyleCacheForTest();

#endif  // QUIB_SHELL_LOCAL_ENGINE_H
