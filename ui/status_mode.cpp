/*
 * Turns a command index or a named call into an action on an input context: a private escape, an
 * open-status change or a letter-case change. The escape list is expanded into the value table,
 * the row numbers and the named functions, which keeps the three in one order. StatusModeCommand
 * dispatches by index, and GetStatusModeHandler gives out plain function pointers that lead to it.
 */
#include "ui/status_mode.h"

#include <array>
#include <utility>

#include "platform/imm.h"
#include "platform/win_api.h"
#include "shell/ime_blocks.h"
#include "ui/locked_context.h"
#include "ui/ui_extra.h"

namespace {

constexpr UINT kEscapeCompound = 0x82E;
constexpr int kCapsLock = 0x14;

// The value travels in the escape's data argument itself.
int Escape(HIMC context, UINT code, UINT_PTR value) {
  return static_cast<int>(ImmEscapeA(GetKeyboardLayout(0), context, code, reinterpret_cast<LPVOID>(value)));
}

struct EscapeRow {
  UINT code;
  UINT_PTR value;
};

#define QUIB_STATUS_MODE_ROW(name, code, value) {code, value},
constexpr EscapeRow kEscapes[] = {QUIB_STATUS_MODE_ESCAPES(QUIB_STATUS_MODE_ROW)};
#undef QUIB_STATUS_MODE_ROW
constexpr int kEscapeRows = static_cast<int>(sizeof kEscapes / sizeof kEscapes[0]);
// A row added to the escape list without raising kStatusModeCommands stops the build here: 58
// commands less 5 leave 53 escape rows.
static_assert(kEscapeRows + 5 == kStatusModeCommands, "the escapes, three open-status and two case commands");
static_assert(kStatusModeOnOff == kEscapeRows + 2, "the toggle is the third open-status command");

int RunEscapeRow(int row, HIMC context) {
  const int result = Escape(context, kEscapes[row].code, kEscapes[row].value);
  // A compound-word sub-mode only takes effect in compound conversion.
  if (kEscapes[row].code == kEscapeCompound) return Escape(context, 0x817, 1);
  return result;
}

int SetLetterCase(HIMC context, DWORD capitals) {
  {
    // The scope ends the lock before the escape is sent.
    LockedContext locked(context);
    if (locked.info) locked.info->bCapsLockOn = capitals;
  }
  // The keyboard's toggle follows even when the context is gone, so that
  // the letters typed next come out in the case chosen.
  BYTE keys[256] = {};
  // Reads the whole key state first, so that writing it back changes nothing but the lowest bit of
  // one key, its toggle; the pressed bit stays as it was.
  GetKeyboardState(keys);
  if (capitals) {
    keys[kCapsLock] |= 1;
  } else {
    keys[kCapsLock] &= static_cast<BYTE>(~1);
  }
  SetKeyboardState(keys);
  return Escape(context, 0x820, 0xA6);
}

HIMC ContextOf(const _tagUIEXTRA* block) { return block ? block->hIMC : nullptr; }

// One function per index: the number becomes part of the function itself, which lets a bare
// pointer without data name a command. The result is dropped.
template <size_t I>
void HandlerAt(HIMC context) {
  StatusModeCommand(I, context);
}

template <size_t... I>
constexpr std::array<StatusModeHandler, sizeof...(I)> Handlers(std::index_sequence<I...>) {
  return {HandlerAt<I>...};
}

}  // namespace

#define QUIB_DEFINE_STATUS_MODE_ESCAPE(name, code, value) \
  void name(_tagUIEXTRA* block) { StatusModeCommand(kRow_##name, ContextOf(block)); }
namespace {
// Gives each escape name its table row, SetDBCS 0, SetSBCS 1 and so on, for the functions defined
// by the expansion below.
enum EscapeRowIndex {
#define QUIB_STATUS_MODE_INDEX(name, code, value) kRow_##name,
  QUIB_STATUS_MODE_ESCAPES(QUIB_STATUS_MODE_INDEX)
#undef QUIB_STATUS_MODE_INDEX
};
}  // namespace
QUIB_STATUS_MODE_ESCAPES(QUIB_DEFINE_STATUS_MODE_ESCAPE)
#undef QUIB_DEFINE_STATUS_MODE_ESCAPE

void SetALSmall(_tagUIEXTRA* block) { SetLetterCase(ContextOf(block), 0); }
void SetALBig(_tagUIEXTRA* block) { SetLetterCase(ContextOf(block), 1); }

int SetKanjiON(HIMC context) { return ImmSetOpenStatus(context, 1); }
int SetKanjiOFF(HIMC context) { return ImmSetOpenStatus(context, 0); }
int SetKanjiONOFF(HIMC context) { return ImmSetOpenStatus(context, ImmGetOpenStatus(context) ? 0 : 1); }

int StatusModeCommand(UINT_PTR index, HIMC context) {
  if (index < static_cast<UINT_PTR>(kEscapeRows)) return RunEscapeRow(static_cast<int>(index), context);
  // Index 53 becomes case 0 and 55 the toggle, while 58 falls to the default. A negative number
  // turned into UINT_PTR is huge and also ends there.
  switch (index - kEscapeRows) {
    case 0:
      return SetKanjiON(context);
    case 1:
      return SetKanjiOFF(context);
    case 2:
      return SetKanjiONOFF(context);
    case 3:
      return SetLetterCase(context, 0);
    case 4:
      return SetLetterCase(context, 1);
    default:
      return 0;
  }
}

StatusModeHandler GetStatusModeHandler(UINT_PTR index) {
  static constexpr auto kHandlers = Handlers(std::make_index_sequence<kStatusModeCommands>());
  return index < kHandlers.size() ? kHandlers[index] : nullptr;
}
