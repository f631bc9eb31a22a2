// The input method's private escape codes: the support query and the
// signature, answered without a context; the mode, tool and status codes,
// the help file and the direct engine requests, each on a controller over
// the caller's context.
#include <cstdint>
#include <memory>

#include "platform/core/shared_data.h"
#include "platform/core/win_key_event.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/helper_links.h"
#include "shell/ime_entry.h"
#include "shell/local_context.h"
#include "shell/request_locks.h"
#include "shell/win_ui_ctrlr.h"
#include "shell/win_ui_lists.h"

namespace {

// The support query is missing from the codes that Supported accepts, so asking code 3 about code
// 3 gives 0.
constexpr UINT kQuerySupport = 3;
constexpr UINT kSignatureEscape = 2048;
// The letters go in from the low byte up, giving 0x42495551, which lies in memory as Q, U, I, B on
// a little-endian machine. The caller compares this word to learn which input method answers.
constexpr LRESULT kSignatureWord = 'Q' | 'U' << 8 | 'I' << 16 | 'B' << 24;
constexpr UINT kHelpFileEscape = 4107;
// Both ends belong to the range. The engine is handed the distance from the first, so 2304 becomes
// request 0 and 3839 becomes request 1535.
constexpr UINT kDirectFirst = 2304, kDirectLast = 3839;
constexpr WORD kFunctionKey = 0x300;
constexpr int kKeyProcessedData = 89;
constexpr int kCompStrMenuData = 85;

// The mouse messages of codes 2081 to 2090, in code order.
constexpr UINT kMouseMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP,
                                   WM_MBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK,
                                   WM_MOUSEMOVE};

// Answers by range, not by case: a yes says the code lies in the private blocks, and General may
// still end with 0 for it, as for 2107 when the extension does not claim it.
bool Supported(UINT code) {
  return (code >= 2048 && code <= 2123) || (code >= kDirectFirst && code <= kDirectLast) || code == kHelpFileEscape;
}

// The character type of the private block as the escapes number it: 1
// hiragana, 2/4 katakana (4 half-width), 3/5 alphanumerics (5 half-width).
int CharTypeNumber(DWORD type) {
  const bool half = (type & 8) != 0;
  // The bits are tested from the lowest up, so the first one set decides. Bit 8 only picks the
  // half-width form of the other two: 0x0A gives 4, 0x0C gives 5, but 9 still gives 1. With none
  // of the three set the result is 0, which code 2106 takes as nothing to apply.
  if (type & 1) return 1;
  if (type & 2) return half ? 4 : 2;
  if (type & 4) return half ? 5 : 3;
  return 0;
}

// Runs one escape on a controller that lives only for this call; the unique_ptr destroys it on
// every return and also when an exception unwinds to ImeEscape. An invalid controller or a missing
// engine context ends the call with 0 before the code is looked at.
LRESULT General(HIMC inputContext, UINT code, void* data) {
  auto controller = std::make_unique<CWinUICtrlr>(inputContext, true, false);
  CWinUICtrlr& ui = *controller;
  if (!ui.IsValid()) return 0;
  CContext* ctx = ui.GetEngCtx();
  if (ctx == nullptr) return 0;
  LRESULT extension = 0;
  // The extension is asked before the switch, so a code it claims never reaches the case below,
  // and its own result goes back to the caller.
  if (ctx->ExtensionImeEscape(static_cast<int>(code), ui, &extension, data)) return extension;

  // The pointer itself is the argument for many codes. Here it is read as a number, as d (low 32
  // bits, signed) and n (low 16 bits), while word treats the same bits as an address. A case must
  // use only the reading that its code defines, since dereferencing a plain value would fault.
  const auto value = reinterpret_cast<uintptr_t>(data);
  const int d = static_cast<int>(value);
  const int n = static_cast<int>(value & 0xFFFF);
  auto* word = static_cast<DWORD*>(data);
  switch (code) {
    case 2064:
    case 2065: ctx->SetInputMode(d, ui, 1); return 1;
    case 2066:
      // Codes 2066 to 2068 share one numbering of character types: 1 to 5 here, 6 to 10 through
      // 2067 (2 becomes 7), and 11 or 12 through 2068. A value outside the accepted set changes
      // nothing, yet the call still answers 1.
      if (d >= 1 && d <= 5) ctx->SetInputCharType(d, ui, 1);
      return 1;
    case 2067:
      if (d >= 1 && d <= 5) ctx->SetInputCharType(d + 5, ui, 1);
      return 1;
    case 2068:
      if (d == 3) ctx->SetInputCharType(11, ui, 1);
      if (d == 5) ctx->SetInputCharType(12, ui, 1);
      return 1;
    // The sense is inverted: 0 passes true and any other value passes false.
    case 2069: ctx->SetKanaInputMode(d == 0, ui, 1); return 1;
    case 2070: ctx->SetGakusyuMode(d, ui, 1); return 1;
    case 2071: ctx->SetConversionMode(d, ui, 1); return 1;
    case 2072: ctx->SetHankakuMode(d, ui, 1); return 1;
    case 2073: ctx->SetKutotenMode(d != 0, ui, 1); return 1;
    case 2074: ctx->SetOkuriganaMode(d, ui, 1); return 1;
    case 2075: ctx->SetCodeInputMode(d, ui, 1); return 1;
    case 2076: ctx->SetKougotaiMode(d != 0, ui, 1); return 1;
    // The caller's number is raised by one, so 0 commits candidate 1.
    case 2077: ctx->CommitCandidate(d + 1, ui, 1); return 1;
    case 2080:
      // One value is set apart from the keys and only raises a notification. Any other is merged
      // with the function-key bits and cut to 16 bits, so 0x41 is processed as key 0x341.
      if (d == kKeyProcessedData) {
        ui.RaiseNotify(kNotifyPrivate5);
      } else {
        CWinKeyEvent key(static_cast<WORD>((value | kFunctionKey) & 0xFFFF));
        ctx->ProcessKey(key, ui, 1);
      }
      return 1;
    case 2081: case 2082: case 2083: case 2084: case 2085:
    case 2086: case 2087: case 2088: case 2089: case 2090: {
      // The value packs three fields: the low 16 bits, a flag in bits 16 to 23 and the message's
      // WPARAM in bits 24 to 31. Thus 0x01010005 gives 5, true and 1. The case labels keep the
      // table index within 0 to 9; code 2084 picks index 3, WM_LBUTTONUP.
      CWinMouseEvent mouse(kMouseMessages[code - 2081], static_cast<WPARAM>((value >> 24) & 0xFF), n,
                           ((value >> 16) & 0xFF) != 0);
      ctx->ProcessMouse(mouse, ui, 1);
      return 1;
    }
    case 2091: ctx->SelectGuideLineItem(n, ui, 1); return 1;
    case 2092: ctx->SendUnicode(static_cast<WCHAR>(n), ui, 1); return 1;
    case 2093: ui.SetVerticalMode(d); return 1;
    case 2094: ctx->SetFukugougoSubMode(d, ui, 1); return 1;
    case 2095:
      if (d != kCompStrMenuData) return 0;
      ui.ShowCompStrMenu();
      return 1;
    case 2096: ui.DecisionString(static_cast<const WCHAR*>(data)); return 1;
    case 2097: ctx->ReconvByOtherReading(d, ui, 1); return 1;
    case 2098:
      if (word != nullptr) *word = ui.IsCandListExpanded() ? 1 : 0;
      return 1;
    case 2099: ui.ExpandCandList(d != 0); return 1;
    case 2100: ctx->RequestErrorMessage(d, ui, 1); return 1;
    case 2101: ctx->SendUnicodeFromVquib(static_cast<WCHAR>(n), ui, 1); return 1;
    case 2102: return ui.GetConvertString(static_cast<tag_QBCONVERTSTRING*>(data));
    case 2103: ui.SetCandTitle(static_cast<const char*>(data)); return 1;
    case 2104: ui.SetImeFileName(static_cast<const char*>(data)); return 1;
    // Two numbers travel in one value: 0x0003000C passes 12 first, then 3.
    case 2105: ctx->SortCandidateByBusyu(n, static_cast<int>(value >> 16), ui, 1); return 1;
    case 2106: {
      const _tagQUIBINFO* info = ui.GetQuibInfo();
      // Reapplies the type now in force, moved into the 6 to 10 group when the value is 1. With a
      // current type of 0x0A, CharTypeNumber gives 4 and a value of 1 sets 9. Without an
      // information block the type stays as it is.
      const int type = info != nullptr ? CharTypeNumber(info->dwInputCharType) : 0;
      if (type != 0) ctx->SetInputCharType(d == 1 ? type + 5 : type, ui, 1);
      return 1;
    }
    case 2108:
      if (word != nullptr) *word = ui.IsBusyuWndExpand() ? 1 : 0;
      return 1;
    case 2109: ui.ExpandBusyuWnd(d != 0); return 1;
    case 2110:
      if (word == nullptr) return 0;
      *word = static_cast<DWORD>(ctx->GetContextType());
      return 1;
    case 2111: {
      if (word == nullptr) return 0;
      // The caller's word goes in as the wanted context and comes back as the former one, so a
      // later call can restore it. The former type must be read before the selection, which may
      // change it.
      const DWORD previous = static_cast<DWORD>(ctx->GetContextType());
      const int selected = ctx->SelectExtensionContext(static_cast<int>(*word), true);
      *word = previous;
      return static_cast<BYTE>(selected);
    }
    case 2113: {
      const auto* words = static_cast<const uintptr_t*>(data);
      if (words == nullptr) return 0;
      ui.ShowHelp(reinterpret_cast<char*>(words[0]), static_cast<unsigned>(words[1]),
                  static_cast<unsigned long>(words[2]));
      return 1;
    }
    case 2114: return ui.GetConvertStringEx(static_cast<tag_QBCONVERTSTRINGEX*>(data));
    case 2115: ctx->SetConversionType(d, ui, 1); return 0;
    case 2116:
      if (data != nullptr) ui.GetCurClauseStr(static_cast<WCHAR*>(data));
      return 1;
    case 2117: return data != nullptr && ui.GetEngineModeStatus(static_cast<unsigned long*>(data)) != 0 ? 1 : 0;
    case 2118: return data != nullptr && ui.GetSBCSInputStatus(static_cast<unsigned long*>(data)) != 0 ? 1 : 0;
    case 2119: return data != nullptr && ui.GetShiftWatchStatus(static_cast<unsigned short*>(data)) != 0 ? 1 : 0;
    case 2120: {
      const auto* request = static_cast<const tagQBCONVERSIONLISTREQUEST*>(data);
      if (request == nullptr) return 0;
      auto* list = static_cast<CANDIDATELIST*>(request->pList);
      // The shared block decides whether source and list are wide or narrow; without the block
      // they are narrow. The caller's pointers carry no mark of their own, so both sides must go
      // by the same flag. Kinds 0x10000 and 0x20000 exist only in wide form and give 0 otherwise.
      const bool wide = lpShared_Common != nullptr && lpShared_Common->bUnicode == 1;
      switch (request->dwKind) {
        case 1:
          return wide ? ui.GetConversionListW(static_cast<const WCHAR*>(request->pSource), list, request->dwSize)
                      : ui.GetConversionList(static_cast<const char*>(request->pSource), list, request->dwSize);
        case 2:
          return wide ? ctx->GetReverseConversionListW(static_cast<const WCHAR*>(request->pSource), list,
                                                       static_cast<int>(request->dwSize))
                      : ctx->GetReverseConversionList(static_cast<const char*>(request->pSource), list,
                                                      static_cast<int>(request->dwSize));
        case 0x10000:
          return wide ? ui.GetAbbrevConversionListW(static_cast<const WCHAR*>(request->pSource), list,
                                                    request->dwSize)
                      : 0;
        case 0x20000: return wide ? ui.GetKakuteiHistoryListW(list, request->dwSize) : 0;
        default: return 0;
      }
    }
    case 2121: ctx->SetProofMode(d, ui, 1); return 1;
    case kHelpFileEscape:
      return ui.GetImeHelpfileName(data, lpShared_Common != nullptr && lpShared_Common->bUnicode == 1 ? 1 : 0);
    default:
      break;
  }
  if (code >= kDirectFirst && code <= kDirectLast) {
    // While its dialog or tool runs, a request that would open it again
    // is refused before it reaches anything.
    const int lock = DirectRequestLock(code - kDirectFirst);
    // A negative lock number means that the request has no lock and always goes through.
    if (lock >= 0 && IsRequestLocked(static_cast<RequestLock>(lock))) return 0;
    return ui.CallEngineDirect(code - kDirectFirst, data);
  }
  return 0;
}

}  // namespace

// Works in stages, cheapest first: codes that need no context, then those of the palettes and
// sibling components, and last General, which builds a controller. A code answered early never
// reaches the extension hook in General. The try block spans all stages, because callers reach
// this function through a plain C export and no C++ exception should cross it.
LRESULT ImeEscape(HIMC inputContext, UINT code, void* data) {
  try {
    switch (code) {
      case kQuerySupport:
        return data != nullptr && Supported(*static_cast<const UINT*>(data)) ? 1 : 0;
      case kSignatureEscape:
        return kSignatureWord;
      case 2059:
        // The data is a number here, not an address, so the null test means that context 0 is
        // answered with 0 without asking.
        return data != nullptr && IsExtensionContextAvailable(static_cast<int>(reinterpret_cast<uintptr_t>(data)))
                   ? 1
                   : 0;
      default:
        break;
    }
    // The text palette's escapes. Its declaration takes four pointer-sized
    // words: mode, flag, value and the area's address.
    if (code == 2057) {
      auto* words = static_cast<uintptr_t*>(data);
      if (words == nullptr) return 0;
      DeclareTpProcess();
      // Mode 0 reads the shared value into the caller's third word and mode 1 stores that word,
      // cut to 32 bits. Any other mode leaves the value alone, but the area's address and the flag
      // are filled in regardless.
      if (words[0] == 0) {
        words[2] = GetTpValue();
      } else if (words[0] == 1) {
        SetTpValue(static_cast<DWORD>(words[2]));
      }
      words[3] = reinterpret_cast<uintptr_t>(TpArea());
      words[1] = 1;
      return 1;
    }
    if (code == 2058) {
      if (data == nullptr) return 0;
      SendTpResultString(static_cast<const tagTPRESULTSTRING*>(data), FALSE, 0);
      return 1;
    }
    if (code == 2060 || code == 2061) {
      // Both codes take the same record; only the last argument tells them apart, true for 2061.
      return ExchangeSharedItem(static_cast<const tagQBSHAREDDATAREQUEST*>(data), code == 2061);
    }
    if (code == 2062) {
      auto* words = static_cast<uintptr_t*>(data);
      if (words == nullptr) return 0;
      DeclareEsProcess();
      words[0] = GetEsWindowWord();
      words[1] = GetEsValue();
      return 1;
    }
    // With null data the code falls through to General, which has no case for it and gives 0
    // unless the extension claims it.
    if (code == 2063 && data != nullptr) {
      SendEsResultString(static_cast<const tagESRESULTSTRING*>(data));
      return 1;
    }
    // The character palette's and the sibling component's controller's.
    if (code == 2049) {
      DeclareCharPaletteProcess(static_cast<const tagCHARPALDECLARE*>(data));
      return 1;
    }
    // One test covers the whole block, so the cases below can read their records without checking
    // again.
    if (code >= 2050 && code <= 2056 && data == nullptr) return 0;
    switch (code) {
      case 2050: {
        const auto* record = static_cast<const tagCHARPALSTRINGW*>(data);
        // The buffer starts zeroed and the conversion may use 31 bytes, terminator included, so 15
        // double-byte characters fit and 16 do not. A text that is too long makes the conversion
        // return 0, and null is passed on instead of a cut string. An empty or absent text is
        // treated the same way.
        char extra[32] = {};
        const bool converted =
            record->pExtra != nullptr && record->pExtra[0] != 0 &&
            WideCharToMultiByte(932, 0, record->pExtra, -1, extra, sizeof extra - 1, nullptr, nullptr) > 0;
        SendCharPaletteString(record->pText, nullptr, converted ? extra : nullptr);
        return 1;
      }
      case 2051: {
        const auto* record = static_cast<const tagCHARPALSTRING*>(data);
        SendCharPaletteString(record->pText, record->pAnsi, record->pExtra);
        return 1;
      }
      case 2055:
        DeclareZorvetCtlrProcess();
        CopyZorvetCommandNames(static_cast<char*>(data));
        return 1;
      case 2056: {
        const auto* record = static_cast<const tagZORVETRESULT*>(data);
        SendZorvetResultString(record->pText, record->pAnsi, record->hWnd);
        return 1;
      }
      default:
        break;
    }
    // These three codes are refused here, before a controller is built or the extension sees them.
    if (code >= 2052 && code <= 2054) return 0;
    return General(inputContext, code, data);
  } catch (CWinUICError* error) {
    // This error is thrown as a pointer, so the handler owns the object and must delete it. By
    // then General's controller has already been destroyed by the unwinding.
    delete error;
    return 0;
  } catch (...) {
    return 1;
  }
}
