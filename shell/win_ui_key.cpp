// The controller's key handling: which keys of the application belong to
// the input method, feeding them to the engine context, keeping the
// keyboard's kana lock and modifiers in step with the engine, the Windows
// open and conversion states, and results that come from outside the
// engine (palettes, tools, a character packet).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/core/win_key_event.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/kana_key.h"
#include "shell/key_settings.h"
#include "shell/quib_dialog.h"
#include "shell/ui_info.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"
#include "fkey_numbers.h"

namespace {

// Key-data bits (the high word of a key message's lParam).
constexpr WORD kKeyReleased = 0x8000;
// Set when the key was already down before this message, as in auto-repeat. The lone-shift watch
// uses it to ignore repeats.
constexpr WORD kKeyRepeated = 0x4000;
constexpr WORD kKeyAlt = 0x2000;
// Japanese-keyboard keys that keep working with Alt held.
constexpr BYTE kVkOemAltFirst = 245;
constexpr BYTE kVkOemAltSecond = 246;
// Keys whose press leaves the remembered input key of a closed context.
constexpr BYTE kVkOemKeepFirst = 240;
constexpr BYTE kVkOemKeepLast = 244;

// Engine functions the key handling runs.
constexpr int kFnCommitAll = 29;
constexpr int kFnToHiragana = 73;
constexpr int kFnToKatakana = 74;
constexpr int kFnReconvert = 159;
constexpr int kFnKanaLockOn = 165;
constexpr int kFnKanaLockOff = 166;
constexpr int kFnHandedBack = 190;
constexpr int kFnLoneShift = 247;
// The word processor's half-width/full-width key, which its setting can
// keep from switching the input method.
constexpr WORD kWordProcessorKanjiKey = 339;
// The half-width status under which no code character is made.
constexpr DWORD kSbcsStatusPlain = 128;
// The clause kind of a result committed from outside the engine.
constexpr BYTE kOutsideResultKind = 16;
// The commit carries the font named in its record.
constexpr SpecialFontType kFontNamed = static_cast<SpecialFontType>(5);

using keyset::kOpAutoKanaLock;
using keyset::kProfCharTypeWhenOff;
using keyset::kProfOffKeyCheck;
using keyset::kProfReconvWhenOff;
using keyset::kProfSendKanaKey;
using keyset::kProfWordProcessorKey;
using keyset::OpOn;
using keyset::ProfOn;

bool KanaLockFollowsInput() { return OpOn(keyset::kOpKanaLockFollows); }

bool Released(WORD keyData) { return (keyData & kKeyReleased) != 0; }
bool AltHeld(WORD keyData) { return (keyData & kKeyAlt) != 0; }
// The high bit of GetKeyState, which reflects the messages this thread has taken from its queue
// and not the keyboard at this instant.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The lone-shift command waits for the release of a shift pressed alone;
// the key handling runs on the thread that owns the input contexts.
bool g_bLoneShift = false;

}  // namespace

// Gives the key event a half-width layout only in input mode 2, and 0 in every other case. Both
// key methods build their event with it, so they see the same code.
unsigned CWinUICtrlr::KeyLayout() const {
  if (m_pInfo == nullptr || m_pInfo->dwInputMode != 2 || m_pInfo->dwHankakuMode == 0 ||
      m_pInfo->dwSBCSInputStatus == kSbcsStatusPlain) {
    return 0;
  }
  return m_pInfo->dwHankakuMode;
}

// 0 leaves the key to the application and 1 claims it. Only the word processor's own key, with its
// profile setting on, is left.
int CWinUICtrlr::KanjiKeyAnswer(CKeyEvent& event) const {
  return fIsMvFerndocApp && ProfOn(kProfWordProcessorKey) && event.GetAAJCode() == kWordProcessorKanjiKey ? 0 : 1;
}

// Decides whether a key belongs to the input method; ProcessKey then acts on it. It also keeps
// state along the way: lock flags, modifiers, the last key typed while closed and the lone-shift
// watch. That is why releases and keys that end in 0 must pass through it too.
int CWinUICtrlr::IsKeyToProcess(BYTE vk, BYTE ch, WORD keyData, BYTE* keyState) {
  if (m_pIC == nullptr || m_pInfo == nullptr) return 0;
  CContext* context = m_pInfo->pEngineContext;
  const bool released = Released(keyData);
  const bool alt = AltHeld(keyData);

  // The low bit of a key state is its toggle. It is compared at the release, and a notification
  // goes out only if either lock differs from the stored one.
  if ((vk == VK_CAPITAL || vk == VK_KANA) && released && keyState != nullptr) {
    const DWORD kana = keyState[VK_KANA] & 1;
    const DWORD caps = keyState[VK_CAPITAL] & 1;
    if (kana != m_pInfo->bKanaLock || caps != m_pInfo->bCapsLockOn) {
      m_pInfo->bKanaLock = kana;
      m_pInfo->bCapsLockOn = caps;
      RaiseNotify(kNotifyStatus);
    }
  }
  if (vk == VK_SHIFT || vk == VK_CONTROL) {
    bool shift = Down(VK_SHIFT);
    bool control = Down(VK_CONTROL);
    // The message itself tells of a press. At a release, one side reported down may be the key
    // just let go, so the modifier counts as held only if both sides are down.
    if (vk == VK_SHIFT) shift = !released || (Down(VK_LSHIFT) && Down(VK_RSHIFT));
    if (vk == VK_CONTROL) control = !released || (Down(VK_LCONTROL) && Down(VK_RCONTROL));
    UpdateModifyKeyState(shift, control);
  }

  CWinKeyEvent event(vk, static_cast<char>(ch), keyState, KeyLayout());
  if (context == nullptr) return 0;

  // Only presses can be open or close keys: plain ones, or key 245 together with Alt. These tests
  // come before the closed-state branch below, which would hand the key back.
  if ((!released && !alt) || (alt && !released && vk == kVkOemAltFirst)) {
    if (context->IsKanjiKey(event)) return KanjiKeyAnswer(event);
    if (m_pIC->fOpen) {
      if (context->IsKanjiOffKey(event)) return KanjiKeyAnswer(event);
    } else {
      if (context->IsKanjiOnKey(event)) return KanjiKeyAnswer(event);
      if (m_pIC->fOpen && context->IsKanjiOffKey(event)) return KanjiKeyAnswer(event);
    }
    if (!m_pIC->fOpen) {
      // While closed, the reconversion key is claimed only if its setting is on, this is not the
      // guide process and the manager agrees that the context is closed.
      if (ProfOn(kProfReconvWhenOff) && !fIsGuideProcess && context->IsFuncKeyEx(kFnReconvert, event) &&
          !ImmGetOpenStatus(m_hIMC)) {
        return 1;
      }
      if (ProfOn(kProfCharTypeWhenOff) &&
          (context->IsFuncKeyEx(kFnToHiragana, event) || context->IsFuncKeyEx(kFnToKatakana, event))) {
        return 1;
      }
      // No setting of the profile lets function 190 act while closed.
      static_cast<void>(kFnHandedBack);
    }
  }

  if (IsSendingChar()) return 1;

  if (!released) {
    if (m_pInfo->bCaretTipShown || m_pInfo->bNaviTipShown) RaiseNotify(kNotifyPrivate1);
    if (m_pInfo->bTegakiKind && lpShared_Common != nullptr &&
        SharedField<int>(lpShared_Common->Tegaki, 0) != 0) {
      RaiseNotify(kNotifyPrivate8);
    }
  }

  if (!m_pIC->fOpen) {
    // A packet brings a character from outside the keyboard. The context is opened first, so that
    // the character can go through the input method.
    if (vk == VK_PACKET) {
      ImmSetOpenStatus(m_hIMC, TRUE);
      return 1;
    }
    if (released || alt) return 0;
    // The key still goes to the application, but its code is remembered. If the input method is
    // opened next, ProcessKey can hand that code to the engine.
    if (event.IsInputKey()) {
      m_pInfo->wLastKey = event.GetAAJCode();
      return 0;
    }
    // Any other press forgets the remembered key, except Alt, the Kanji key and keys 240 to 244,
    // which may be the very keys that open the input method.
    if (vk != VK_MENU && vk != VK_KANJI && !(vk >= kVkOemKeepFirst && vk <= kVkOemKeepLast)) {
      m_pInfo->wLastKey = 0;
    }
    return 0;
  }

  // While the word deletion window exists every key is claimed, and ProcessKey forwards it there.
  if (m_pInfo->hWordDelWnd != nullptr && IsWindow(m_pInfo->hWordDelWnd)) return 1;

  // A first press of shift arms the watch and its release runs the command. Shift down, A down,
  // shift up runs nothing, because A takes the other branch and disarms it.
  if (m_pInfo->wShiftKeyWatch == 1 && vk == VK_SHIFT && ch == 0) {
    if (released) {
      if (g_bLoneShift) {
        g_bLoneShift = false;
        context->ProcessVKEYFunc(kFnLoneShift, *this, 1);
      }
    } else if ((keyData & kKeyRepeated) == 0) {
      g_bLoneShift = true;
    }
  } else {
    g_bLoneShift = false;
  }

  // Called ahead of the filter below, so the engine also sees releases and Alt combinations that
  // are then left to the application.
  context->PreCheckKey(event, keyData);
  if ((released || alt) && vk != kVkOemAltFirst && vk != kVkOemAltSecond) return 0;

  if (vk == VK_KANA) {
    if (fIs95DOSPrompt || fIsNTDOSPrompt) return 0;
    if (!KanaLockFollowsInput()) return 1;
    // When the lock follows the input, the key is claimed only for Roman input or input mode 1.
    // Otherwise it goes back and toggles the lock as usual.
    return m_pInfo->bRomanInput || m_pInfo->dwInputMode == 1 ? 1 : 0;
  }
  if (vk == VK_PACKET) {
    // Commits what is being composed before the packet's character arrives, which keeps the two in
    // order.
    if (m_pInfo->dwOldInputStatus == 2) context->ProcessVKEYFunc(kFnCommitAll, *this, 1);
    return 1;
  }
  if (!event.IsValidKey()) return 0;
  return context->CheckKey(event, *this);
}

// Carries out a key that IsKeyToProcess claimed. The order is the word deletion window, the Kana
// key, the open and close keys, and last the engine. It returns 0 unless the key was forwarded to
// that window.
LRESULT CWinUICtrlr::ProcessKey(BYTE vk, BYTE ch, WORD keyData, BYTE* keyState) {
  if (m_pIC == nullptr || m_pInfo == nullptr) return 0;
  const bool released = Released(keyData);
  const bool alt = AltHeld(keyData);
  HWND target = m_pInfo->hWordDelWnd;
  if (target != nullptr && IsWindow(target)) {
    const UINT message = alt ? (released ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (released ? WM_KEYUP : WM_KEYDOWN);
    // Rebuilds the message's lParam from the key data and a repeat count of 1: key data 0x2000
    // becomes 0x20000001.
    return SendMessageA(target, message, vk, (static_cast<LPARAM>(keyData) << 16) | 1);
  }
  CContext* context = m_pInfo->pEngineContext;
  if (context == nullptr) return 0;

  CWinKeyEvent event(vk, static_cast<char>(ch), keyState, KeyLayout());
  if (!event.IsValidKey() && vk == VK_KANA) {
    // The toggle has already changed when the key is handled, so its current state picks the
    // function for lock on or lock off.
    context->ProcessVKEYFunc((GetKeyState(VK_KANA) & 1) ? kFnKanaLockOn : kFnKanaLockOff, *this, 1);
    return 0;
  }
  if (!((!released && !alt) || (alt && (vk == kVkOemAltFirst || vk == kVkOemAltSecond)))) return 0;

  if (event.GetAAJCode() != 0xFFFF) {
    if (context->IsKanjiKey(event)) RaiseNotify(kNotifyPrivate5);
    if (m_pIC->fOpen) {
      if (context->IsKanjiOffKey(event)) {
        // The key is used up by the switch, and returning here keeps the engine from also taking
        // it as input.
        ImmSetOpenStatus(m_hIMC, FALSE);
        return 0;
      }
    } else {
      if (context->IsKanjiOnKey(event)) {
        ImmSetOpenStatus(m_hIMC, TRUE);
        return 0;
      }
      if (m_pIC->fOpen && context->IsKanjiOffKey(event)) {
        ImmSetOpenStatus(m_hIMC, FALSE);
        return 0;
      }
    }
  }
  // Hands over the key typed just before the input method was opened. It is used once and then
  // forgotten, so later keys do not carry it again.
  if (ProfOn(kProfOffKeyCheck) && m_pInfo->wLastKey != 0 && m_pIC->fOpen && m_pInfo->dwOldInputStatus == 1) {
    event.SetPrevOffCode(m_pInfo->wLastKey);
    m_pInfo->wLastKey = 0;
  }
  context->ProcessKey(event, *this, 1);

  // The engine has run by now and may have changed the input mode or left a notice, so the
  // keyboard's lock is matched to the result only here.
  if (vk == VK_KANA && KanaLockFollowsInput()) {
    if (m_pIC->fOpen) {
      BYTE state[256] = {};
      GetKeyboardState(state);
      const bool toggled = (state[VK_KANA] & 1) != 0;
      // Notice 2 or Roman input turns a set lock off, and notice 1 turns a clear one on. Roman
      // input wins, so notice 1 has no effect with it.
      if ((m_pInfo->dwKanaSettingNotice == 2 || m_pInfo->bRomanInput) && toggled) {
        state[VK_KANA] = static_cast<BYTE>(state[VK_KANA] & ~1);
        SetKeyboardState(state);
        m_pInfo->bKanaLock = 0;
        RaiseNotify(kNotifyStatus);
      } else if (m_pInfo->dwKanaSettingNotice == 1 && !toggled && !m_pInfo->bRomanInput) {
        state[VK_KANA] = static_cast<BYTE>(state[VK_KANA] | 1);
        SetKeyboardState(state);
        m_pInfo->bKanaLock = 1;
        RaiseNotify(kNotifyStatus);
      }
    }
    // Cleared even when nothing was changed or the context is closed, so a notice serves one Kana
    // key and not a later one.
    m_pInfo->dwKanaSettingNotice = 0;
  }
  return 0;
}

void CWinUICtrlr::UpdateModifyKeyState(bool shift, bool control) {
  if (m_pInfo == nullptr) return;
  // Shift is bit 1 and control bit 2, so both together give 3. An unchanged state ends the call,
  // which keeps auto-repeat from raising notifications.
  const DWORD state = (shift ? 1u : 0u) | (control ? 2u : 0u);
  if (state == m_pInfo->dwModifierState) return;
  m_pInfo->dwModifierState = state;
  // Only the navigation window shows the modifiers on this platform.
  if (m_pInfo->navi.bNaviOn) RaiseNotify(kNotifyPrivate4);
}

// Turns off only the toggle bit of the Kana key and leaves its pressed bit alone. Callers must
// have checked m_pInfo, which is used here without a test.
void CWinUICtrlr::ClearKanaToggle() {
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return;
  state[VK_KANA] = static_cast<BYTE>(state[VK_KANA] & ~1);
  SetKeyboardState(state);
  m_pInfo->bKanaLock = 0;
  RaiseNotify(kNotifyStatus);
}

// Brings the keyboard's kana lock in line with the engine. Roman input that the lock follows
// simply clears it. Otherwise the engine's advice decides, if the automatic setting is on. Nothing
// is touched while the property dialog is open.
void CWinUICtrlr::RestoreKanaLock() {
  if (m_pIC == nullptr || m_pInfo == nullptr || IsPropertyDialogOpen()) return;
  if (KanaLockFollowsInput() && m_pInfo->bRomanInput && m_pIC->fOpen) {
    ClearKanaToggle();
    return;
  }
  if (!OpOn(kOpAutoKanaLock) || m_pInfo->pEngineContext == nullptr) return;
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return;
  const int advice = m_pInfo->pEngineContext->GetKanaStateAdvice();
  const bool on = (state[VK_KANA] & 1) != 0;
  m_pInfo->bKanaLock = on ? 1 : 0;
  // Advice 1 wants the lock on and 2 wants it off, each acting only if it is not so yet. Advice 0
  // turns on a lock that OnInactive remembered, and the memory is spent by that.
  bool wanted;
  if (advice == 1 && !on) {
    wanted = true;
  } else if (advice == 2 && on) {
    wanted = false;
  } else if (advice == 0 && !on && m_pInfo->bKanaLockRemembered) {
    m_pInfo->bKanaLockRemembered = 0;
    wanted = true;
  } else {
    return;
  }
  // Either a Kana key is sent, or this thread's key table is changed directly. In the second case
  // bKanaLock must be set by hand.
  if (ProfOn(kProfSendKanaKey)) {
    SendKanaKey(wanted ? 1 : 0);
  } else {
    state[VK_KANA] = static_cast<BYTE>(wanted ? state[VK_KANA] | 1 : state[VK_KANA] & ~1);
    m_pInfo->bKanaLock = wanted ? 1 : 0;
    SetKeyboardState(state);
  }
  RaiseNotify(kNotifyStatus);
}

int CWinUICtrlr::SetOpenStatus(bool open) {
  if (m_pIC == nullptr || m_pInfo == nullptr || m_pInfo->pEngineContext == nullptr) return 0;
  const int ran = m_pInfo->pEngineContext->SetOpenStatus(open, *this, 1);
  // Runs after the engine has switched, and only on opening, so that a lock left on does not turn
  // Roman typing into kana.
  if (open && KanaLockFollowsInput() && m_pInfo->bRomanInput) ClearKanaToggle();
  return ran;
}

// Translates the Windows conversion and sentence words into engine calls, the reverse of what the
// Update methods do when they write those words. It returns 0 only without an engine context.
int CWinUICtrlr::SetConversionStatus(DWORD conversion, DWORD sentence) {
  if (m_pInfo == nullptr || m_pInfo->pEngineContext == nullptr) return 0;
  CContext& context = *m_pInfo->pEngineContext;
  int mode = 1;
  // The order decides when several bits are set: character code comes before symbol, and symbol
  // before no conversion, so the first and last together give mode 3.
  if (conversion & IME_CMODE_CHARCODE) {
    mode = 3;
  } else if (conversion & IME_CMODE_SYMBOL) {
    mode = 4;
  } else if (conversion & IME_CMODE_NOCONVERSION) {
    mode = 2;
  }
  context.SetInputMode(mode, *this, 1);
  context.SetKanaInputMode((conversion & IME_CMODE_ROMAN) == 0, *this, 1);

  const bool native = (conversion & IME_CMODE_NATIVE) != 0;
  // The katakana bit counts only together with the native bit. Alone it is ignored and the type is
  // alphanumeric.
  const bool katakana = native && (conversion & IME_CMODE_KATAKANA) != 0;
  const bool full = (conversion & IME_CMODE_FULLSHAPE) != 0;
  int type;
  if (katakana) {
    type = full ? 2 : 4;
  } else if (native) {
    // Hiragana has no half-width type, so the full-shape bit makes no difference here.
    type = 1;
  } else {
    type = full ? 3 : 5;
  }
  // Without a sentence mode the character type is kept fixed.
  if (sentence == IME_SMODE_NONE) type += 5;
  // Full-width katakana is type 2, and without a sentence mode 2 + 5 = 7, the fixed katakana row
  // in UpdateInputCharType.
  context.SetInputCharType(type, *this, 1);

  // The word is compared as a whole, so an unlisted value or a combination of modes leaves the
  // conversion mode as it was.
  if (sentence == IME_SMODE_AUTOMATIC) {
    context.SetConversionMode(2, *this, 1);
  } else if (sentence == IME_SMODE_PHRASEPREDICT) {
    context.SetConversionMode(0, *this, 1);
  } else if (sentence == IME_SMODE_PLAURALCLAUSE || sentence == IME_SMODE_SINGLECONVERT) {
    context.SetConversionMode(1, *this, 1);
  }
  return 1;
}

// Commits a text from outside the engine. The engine's own composition is ended first, then the
// displayed one is emptied, and only then is the result committed and stored in the history. The
// wide text wins if both are given.
int CWinUICtrlr::SetResultString(const WCHAR* textW, const char* textA, const char* fontName) {
  if (textW == nullptr && textA == nullptr) return 0;
  const CDualString font(fontName != nullptr ? fontName : "");
  const CDualString text = textW != nullptr ? CDualString(textW) : CDualString(textA);
  if (m_pInfo != nullptr && m_pInfo->pEngineContext != nullptr) {
    m_pInfo->pEngineContext->ProcessVKEYFunc(kFnoCancelOrFlush, *this, 1);
  }
  CDualCompStr empty;
  CCompositionInfo cleared;
  cleared.pComposition = &empty;
  cleared.pReading = &empty;
  UpdateComposition(cleared);

  // The record below holds only a plain pointer to this string, so it has to live until
  // CommitString returns. The history call reads it as well.
  const std::unique_ptr<CDualCompStr> result = NewCompStrWithFont(font, text);
  CCommitStringInfo commit;
  commit.pResult = result.get();
  commit.pReading = &empty;
  commit.clauseKinds.assign(1, kOutsideResultKind);
  commit.fontType = kFontNamed;
  commit.extraText = font;
  CommitString(commit);
  const CCompStr<WCHAR>& committed = result->GetCompStrW();
  // A text from outside comes without a reading, so it enters the history by its written form
  // alone.
  StoreHistoryWithoutYomi(committed.GetText(), committed.GetLength());
  return 1;
}

// Commits a text after whatever is being composed. With no composition it goes straight to
// SetResultString. Otherwise the engine commits first, and that result and the new text are joined
// and committed as one.
int CWinUICtrlr::DecisionString(const WCHAR* text) {
  if (m_pCompStr == nullptr || text == nullptr) return 0;
  CContext* context = m_pInfo != nullptr ? m_pInfo->pEngineContext : nullptr;
  if (m_pCompStr->header.dwCompStrLen == 0) {
    if (context != nullptr) context->NotifyInactive();
    return SetResultString(text, nullptr, nullptr);
  }
  if (context != nullptr) {
    CWinKeyEvent commitAll(static_cast<WORD>(QUIBCE_KEY_FUNCTION + kFnCommitAll));
    context->ProcessKey(commitAll, *this, 1);
    context->NotifyInactive();
  }
  const QuibWideCompStr& wide = m_pCompStr->wide;
  constexpr size_t kRoom = sizeof wide.wzResultStr / sizeof(WCHAR);
  // The length field counts bytes, so 12 means 6 units. The cap keeps the read inside the array
  // whatever the field says.
  const size_t committed = std::min<size_t>(wide.header.dwResultStrLen / sizeof(WCHAR), kRoom);
  // An own copy, taken before SetResultString updates the composition and commits again.
  std::u16string joined(reinterpret_cast<const char16_t*>(wide.wzResultStr), committed);
  joined += reinterpret_cast<const char16_t*>(text);
  return SetResultString(reinterpret_cast<const WCHAR*>(joined.c_str()), nullptr, nullptr);
}
