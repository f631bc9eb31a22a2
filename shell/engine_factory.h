// What the process start-up asks of the sibling component: its end.
//
// Stand-in until the helper-process links are built: there is no sibling
// component to end.
#ifndef QUIB_SHELL_ENGINE_FACTORY_H
#define QUIB_SHELL_ENGINE_FACTORY_H

// Asks the sibling component's controller window to end.
void ZorvetTerminate();

#endif  // QUIB_SHELL_ENGINE_FACTORY_H
