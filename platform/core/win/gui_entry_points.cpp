// The GUI libraries' entry points, loaded on their first call (core library
// only).
//
// Loading GDK, Pango, cairo, fontconfig and what they need took most of a
// one-shot conversion's start, and a conversion never calls them. The core
// therefore links none of them: every call the window layer makes
// (gui_calls.inc) is a small entry point here that jumps through its slot.
// A slot first holds a loader that saves the call's argument registers,
// opens the libraries, fills every slot with the real function, and then
// makes the call as it was made; from then on each call costs one
// indirect jump. The entry points are in assembly, so they pass any call on
// unchanged (variadic ones included) without knowing its arguments; on
// other processors the build links the libraries instead (QUIB_LAZY_GUI
// unset).
#ifdef QUIB_LAZY_GUI

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#if !defined(__x86_64__) || !defined(__ELF__)
#error "the GUI entry points are written for x86-64 ELF"
#endif

namespace {

enum GuiLibrary {
#define QUIB_GUI_LIBRARY(id, file) k##id,
#define QUIB_GUI_CALL(library, name)
#include "platform/core/win/gui_calls.inc"
#undef QUIB_GUI_LIBRARY
#undef QUIB_GUI_CALL
  kGuiLibraryCount
};

const char* const kGuiLibraryFiles[kGuiLibraryCount] = {
#define QUIB_GUI_LIBRARY(id, file) file,
#define QUIB_GUI_CALL(library, name)
#include "platform/core/win/gui_calls.inc"
#undef QUIB_GUI_LIBRARY
#undef QUIB_GUI_CALL
};

}  // namespace

// Per call: the entry point NAME, which jumps through quib_gui_slot_NAME;
// the slot's first target, which hands the slot to quib_gui_load_and_call
// in r11 (no argument travels in it); and the slot. endbr64 marks the
// targets of indirect jumps for processors that check them (a no-op
// elsewhere).
#define QUIB_GUI_LIBRARY(id, file)
#define QUIB_GUI_CALL(library, name)                        \
  asm(".pushsection .text\n"                                \
      ".globl " #name "\n"                                  \
      ".hidden " #name "\n"                                 \
      ".type " #name ", @function\n"                        \
      ".balign 16\n" #name ":\n"                            \
      ".cfi_startproc\n"                                    \
      "  endbr64\n"                                         \
      "  jmp *quib_gui_slot_" #name "(%rip)\n"              \
      "quib_gui_first_" #name ":\n"                         \
      "  endbr64\n"                                         \
      "  leaq quib_gui_slot_" #name "(%rip), %r11\n"        \
      "  jmp quib_gui_load_and_call\n"                      \
      ".cfi_endproc\n"                                      \
      ".size " #name ", . - " #name "\n"                    \
      ".popsection\n"                                       \
      ".pushsection .data\n"                                \
      ".balign 8\n"                                         \
      ".globl quib_gui_slot_" #name "\n"                    \
      ".hidden quib_gui_slot_" #name "\n"                   \
      "quib_gui_slot_" #name ":\n"                          \
      "  .quad quib_gui_first_" #name "\n"                  \
      ".popsection\n");                                     \
  extern "C" __attribute__((visibility("hidden"))) void* quib_gui_slot_##name;
#include "platform/core/win/gui_calls.inc"
#undef QUIB_GUI_LIBRARY
#undef QUIB_GUI_CALL

namespace {

struct GuiCall {
  GuiLibrary library;
  const char* name;
  void** slot;
};

const GuiCall kGuiCalls[] = {
#define QUIB_GUI_LIBRARY(id, file)
#define QUIB_GUI_CALL(library, name) {k##library, #name, &quib_gui_slot_##name},
#include "platform/core/win/gui_calls.inc"
#undef QUIB_GUI_LIBRARY
#undef QUIB_GUI_CALL
};

[[noreturn]] void CannotLoad(const char* what) {
  const char* why = dlerror();
  fprintf(stderr, "quibx3core: the window layer cannot load %s (%s)\n", what, why ? why : "");
  abort();
}

// Opens the libraries and fills every slot. The libraries stay loaded for
// the life of the process (GLib's types cannot be unloaded). A library
// missing from an installation that the core was built for is fatal, as it
// was when the loader refused the core for it; it is only found later.
void LoadGuiLibraries() {
  void* handles[kGuiLibraryCount];
  for (int i = 0; i < kGuiLibraryCount; ++i) {
    handles[i] = dlopen(kGuiLibraryFiles[i], RTLD_LAZY | RTLD_LOCAL);
    if (handles[i] == nullptr) CannotLoad(kGuiLibraryFiles[i]);
  }
  for (const GuiCall& call : kGuiCalls) {
    void* address = dlsym(handles[call.library], call.name);
    if (address == nullptr) CannotLoad(call.name);
    // Other threads may be in an entry point: they jump to the loader,
    // which waits below, or to the function.
    __atomic_store_n(call.slot, address, __ATOMIC_RELEASE);
  }
}

}  // namespace

// The slot's function, once every slot is filled.
extern "C" __attribute__((visibility("hidden"))) void* quib_gui_load(void** slot) {
  static std::once_flag once;
  std::call_once(once, LoadGuiLibraries);
  return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
}

// Keeps the argument registers (six integer ones, eight vector ones and
// al, the vector count of a variadic call) across quib_gui_load, then jumps
// to the function with the caller's return address still on the stack.
// On entry rsp is 8 off a 16-byte boundary; after rbp and 192 bytes it is
// on one, as the call needs.
asm(".pushsection .text\n"
    ".hidden quib_gui_load_and_call\n"
    ".type quib_gui_load_and_call, @function\n"
    ".balign 16\n"
    "quib_gui_load_and_call:\n"
    ".cfi_startproc\n"
    "  pushq %rbp\n"
    ".cfi_def_cfa_offset 16\n"
    ".cfi_offset %rbp, -16\n"
    "  movq %rsp, %rbp\n"
    ".cfi_def_cfa_register %rbp\n"
    "  subq $192, %rsp\n"
    "  movq %rdi, 0(%rsp)\n"
    "  movq %rsi, 8(%rsp)\n"
    "  movq %rdx, 16(%rsp)\n"
    "  movq %rcx, 24(%rsp)\n"
    "  movq %r8, 32(%rsp)\n"
    "  movq %r9, 40(%rsp)\n"
    "  movq %rax, 48(%rsp)\n"
    "  movdqa %xmm0, 64(%rsp)\n"
    "  movdqa %xmm1, 80(%rsp)\n"
    "  movdqa %xmm2, 96(%rsp)\n"
    "  movdqa %xmm3, 112(%rsp)\n"
    "  movdqa %xmm4, 128(%rsp)\n"
    "  movdqa %xmm5, 144(%rsp)\n"
    "  movdqa %xmm6, 160(%rsp)\n"
    "  movdqa %xmm7, 176(%rsp)\n"
    "  movq %r11, %rdi\n"
    "  call quib_gui_load\n"
    "  movq %rax, %r11\n"
    "  movq 0(%rsp), %rdi\n"
    "  movq 8(%rsp), %rsi\n"
    "  movq 16(%rsp), %rdx\n"
    "  movq 24(%rsp), %rcx\n"
    "  movq 32(%rsp), %r8\n"
    "  movq 40(%rsp), %r9\n"
    "  movq 48(%rsp), %rax\n"
    "  movdqa 64(%rsp), %xmm0\n"
    "  movdqa 80(%rsp), %xmm1\n"
    "  movdqa 96(%rsp), %xmm2\n"
    "  movdqa 112(%rsp), %xmm3\n"
    "  movdqa 128(%rsp), %xmm4\n"
    "  movdqa 144(%rsp), %xmm5\n"
    "  movdqa 160(%rsp), %xmm6\n"
    "  movdqa 176(%rsp), %xmm7\n"
    "  leave\n"
    ".cfi_def_cfa %rsp, 8\n"
    "  jmp *%r11\n"
    ".cfi_endproc\n"
    ".size quib_gui_load_and_call, . - quib_gui_load_and_call\n"
    ".popsection\n");

#endif  // QUIB_LAZY_GUI
