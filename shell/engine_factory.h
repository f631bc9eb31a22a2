// What the process start-up asks of the IME shell: its engine object and
// the end of the sibling component.
//
// Stand-ins until the IME shell's engine is built: the IME entry points
// have no caller on this platform, so no engine is made.
#ifndef QUIB_SHELL_ENGINE_FACTORY_H
#define QUIB_SHELL_ENGINE_FACTORY_H

class CDualString;
class CEngine;

// The IME shell's engine, or null.
CEngine* NewEngine(const CDualString& userName);
// Asks the sibling component's controller window to end.
void ZorvetTerminate();

#endif  // QUIB_SHELL_ENGINE_FACTORY_H
