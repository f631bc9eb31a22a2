// The core's side of the exchanges with the helper programs (the sibling
// component's controller, the character palette, the text palette, the
// example-sentence helper and the extra translation engine): the common
// block's mailboxes, the two mappings and the messages that wake a side.
//
// The common block keeps windows in 32-bit words and the helpers run in
// processes of their own; a window read back from the block or a mapping
// is taken only when it is a window here, and what another process left
// in a mailbox is checked before anything of it is committed.
#ifndef QUIB_SHELL_HELPER_LINKS_H
#define QUIB_SHELL_HELPER_LINKS_H

#include <cstddef>
#include <vector>

#include <string>

#include "common/win_type.h"
#include "shell/ime_blocks.h"

class CWinUICtrlr;

// The clause ends of a composition in kept characters (the characters of
// attribute 9 and 10 are left out), for each boundary of the clause array
// after the first. The controller counts up to and including the
// character at the boundary; the extra engine counts the characters before
// it. A boundary at or past the text's end holds all kept characters.
std::vector<DWORD> ZorvetClauseEnds(const WCHAR* text, const BYTE* attributes, size_t length,
                                    const DWORD* clauses, size_t entries);
std::vector<DWORD> ExtraEngineClauseEnds(const WCHAR* text, const BYTE* attributes, size_t length,
                                         const DWORD* clauses, size_t entries);

// The size of the controller's mapping, and the layout written into it
// from the composition block's UTF-16 record: the reading parts only with
// a reading, the composition parts only with a composition, and the
// profile's value at 1220. 0 when the view is smaller than the mapping.
constexpr size_t kZorvetMapBytes = 1228;
int WriteZorvetData(BYTE* view, size_t size, const QuibWideCompStr& composition, DWORD profileValue);

// Hands the composition to the sibling component's controller through its
// mapping (started once when the mapping is missing); 0 when there is no
// mapping.
int ModifySendZorvetData(const QuibCompStrBlock* block);

// The controller's mapping opened for writing under its per-user name
// (null when the controller has not made it), and the controller started
// from the product folder (never on the log-on desktop).
HANDLE ZorvetOpenFileMapping();
void CreateZorvetCtlrProcess();

// The controller's window as its mapping records it, when it is a window
// of this system; null otherwise.
HWND GetZorvetWindow();
// The window word the controller keeps at the end of its mapping, read
// from a view of `size` bytes: 0 when the view is too short to hold it.
DWORD ZorvetWindowWord(const BYTE* view, size_t size);

// The controller says it runs: its process id in the common block.
void DeclareZorvetCtlrProcess();
// The controller is not aimed at a context: nothing to do.
void SetZorvetCtlrTarget(CWinUICtrlr& controller);
// The controller's registered messages.
struct ZorvetMessageSet {
  UINT exec, exit, check;
};
const ZorvetMessageSet& ZorvetMessages();
// Asks the controller to run the context's pending command (the context's
// window with it); when that cannot be posted for command 10, the engine
// shows its error message 30.
void ZorvetExec(HIMC context);
// Asks the controller to check whether it should end (library shutdown).
void ZorvetTerminate();

// The controller's result for the window it names: kept in the common
// block (at most 100 units, and at most 31 bytes of its 8-bit form), then
// the window is woken. 0 without a window or a text.
int SendZorvetResultString(const WCHAR* text, const char* ansi, HWND window);
// The controller's result as its escape hands it over.
struct tagZORVETRESULT {
  const WCHAR* pText;
  const char* pAnsi;
  HWND hWnd;
};
// Copies the profile's ten command names of the sibling component into
// the controller's ten 40-byte slots; an empty name leaves its slot.
constexpr size_t kZorvetNameSlot = 40;
void CopyZorvetCommandNames(char* slots);
// Commits the result that waits for the controller's context, and empties
// the mailbox; a mailbox whose texts do not end where they must is emptied
// without a commit. 1 when a result was committed.
int ReceiveZorvetResultString(CWinUICtrlr& controller);

// What a mailbox of the common block holds, read back without trusting
// its writer: the UTF-16 text, its 8-bit form and the extra 8-bit text
// (the font name of a palette character).
struct HelperMail {
  std::u16string text;
  std::string ansi;
  std::string extra;
};
// 1 when a palette character waits and its fields are well formed, 0 when
// nothing waits, -1 when what waits is malformed (an 8-bit field without
// its terminator).
int ReadPaletteMail(const BYTE* common, HelperMail* mail);
// The same for the controller's result (its text must end within its 100
// units).
int ReadZorvetMail(const BYTE* common, HelperMail* mail);

// The character palette says it runs: its process id, and the window and
// message number it wants the check result on.
struct tagCHARPALDECLARE {
  DWORD dwWindow;
  DWORD dwMessage;
};
void DeclareCharPaletteProcess(const tagCHARPALDECLARE* declare);
// What the palette hands over through its escapes: a character with an
// extra text in UTF-16, or with its 8-bit form and an 8-bit extra text.
struct tagCHARPALSTRINGW {
  const WCHAR* pText;
  const WCHAR* pExtra;
};
struct tagCHARPALSTRING {
  const WCHAR* pText;
  const char* pAnsi;
  const char* pExtra;
};
// Aims the character palette (or the text palette) at the controller's
// context when its window has the focus; the helpers' own processes and a
// closed context (character palette) are left alone.
void SetCharPaletteTarget(CWinUICtrlr& controller);
void SetTpTarget(CWinUICtrlr& controller);
// The palette's character for its target (the previous target when the
// target is gone): at most 2 units, at most 4 bytes of its 8-bit form and
// 31 of the extra text (the font name); either form is enough. The target
// is woken by a message or brought to the front. 0 when nothing was kept.
int SendCharPaletteString(const WCHAR* character, const char* ansi, const char* extra);
// Commits the palette character that waits for the controller's context
// when the character check lets it, empties the mailbox and tells the
// palette the check's result. 1 when a character was committed.
int RecieveCharPaletteString(CWinUICtrlr& controller);
// Ends the sending that a palette character started, and brings the
// palette's dialog back to the front.
void MyCharPalTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// With the profile's check of tool characters on, asks the engine which
// kinds of characters to refuse and in which mode (see CharKindVerdict):
// 0 to accept, 2 to refuse; `out` is set to 0.
int CheckCharKind(CWinUICtrlr& controller, const char* ansi, const WCHAR* wide, DWORD* out);

// A text-palette result that waits for its context wakes the context's
// user-interface window, which types it. 1 when woken.
int RecieveTpString(CWinUICtrlr& controller);

// The extra translation engine: its program (a full path, started only
// from the product folder), started at most once per process (the first
// attempt's result answers every later call; 0 without a program or on the
// log-on desktop); its shared area; and the start when the mode is
// switched on (the engine is ready only with the area and the program).
void SetExtraEngFilename(const char* path);
int CreateTransEngProcess();
int MapTransSharedMem();
int UnmapTransSharedMem();
void InitExtraTransEng();
bool IsExtraTransEngReady();
// How many times a start was tried, and a fresh process state, for tests.
int TransEngStartAttemptsForTest();
void ResetTransEngForTest();

// The engine's result message, registered with the first report (0 until
// then), is kept with the report of its answers (ui/subst_learn_tip.h).
// The size of the engine's mapping, and what a report writes into it: the
// context's window, the reading and its clauses, the three per-clause
// byte arrays and, with a composition, its kept text, clause ends, clause
// count, cursor and the report value. 1 when a composition was written
// (the engine is told only then), 0 otherwise or for a short view.
constexpr size_t kTransEngBytes = 5052;
int WriteTransEngData(BYTE* view, size_t size, const QuibWideCompStr& composition, DWORD value,
                      DWORD contextWindow);
// Reports the composition to the engine once it is ready and its window
// is known; the post's result, 0 when nothing was posted.
int ReportExtraTransEng(DWORD value, const QuibCompStrBlock* block);

// A text the text palette or the example-sentence helper hands to the
// context it aims at: its title, the text, its 8-bit form, whether it goes
// through the clipboard, and the helper's fifth word.
struct tagTPRESULTSTRING {
  const WCHAR* pTitle;
  const WCHAR* pText;
  const char* pAnsiText;
  BOOL bCopy;
  DWORD dwExtra;
};

// 1 when the host is the word processor and the profile's workaround
// setting at `profileOffset` of the per-profile block (0 never, 1 always,
// 2 automatic) applies to its edition (automatic: editions up to 2001).
int WordProcessorWorkaround(size_t profileOffset);
// Whether a text-palette result must go through the clipboard for this
// host: the word processor by the profile's setting and its edition, or
// a tool of the product that takes no sent text when the profile says so.
int IsTpResultCopyWordVer();
int IsTpResultCopy();
// Puts a text-palette result in the common block for its target window
// (or the previous target when the target is gone): 1 when it waits there
// or went to the clipboard, 0 when there is no target or no text, or a
// result still waits (the second result is dropped, the first kept).
int SendTpResultString(const tagTPRESULTSTRING* record, BOOL noTitle, DWORD value);
// The part of SendTpResultString after its target is known.
int PutTpResult(HWND target, const tagTPRESULTSTRING* record, BOOL noTitle, DWORD value);

// The text palette says it runs: its process id in the common block.
void DeclareTpProcess();
// The text palette's value in the common block; setting it marks it
// changed. The palette's area of the common block.
DWORD GetTpValue();
void SetTpValue(DWORD value);
void* TpArea();
// The composition text the text palette starts with, into its area (cut
// to the area's room, always terminated).
void PutTpText(const WCHAR* text);

// Before the example-sentence helper starts: its text is to go to the
// context's window (the focus window when that is none), waking the
// input method's user-interface window, with no value yet, through the
// clipboard when text-palette results are copied for this host.
void AimExampleSentence(HWND contextWindow);
// The example-sentence helper says it runs: its process id in the common
// block. The window and the value it keeps there (the window as the
// block's 32-bit word).
void DeclareEsProcess();
DWORD GetEsWindowWord();
DWORD GetEsValue();
// A text the example-sentence helper hands on: it goes as a text-palette
// result without a title to the helper's own windows, with the helper's
// value; SendTpResultString's answer.
struct tagESRESULTSTRING {
  const WCHAR* pText;
  const char* pAnsiText;
  BOOL bCopy;
  DWORD dwValue;
  DWORD dwExtra;
};
int SendEsResultString(const tagESRESULTSTRING* record);

// A helper's request for one item of the shared blocks (escapes 2060 and
// 2061): the item's identifier, the helper's buffer and its size in bytes,
// and the entry for the items that have ten (dictionary sets, sibling
// components).
struct tagQBSHAREDDATAREQUEST {
  DWORD dwId;
  void* pBuffer;
  DWORD dwSize;
  DWORD dwIndex;
};
// Copies the item out (store false) or in (store true). At most the
// item's size and the buffer's size are copied; a short buffer stores
// only its part, the rest of the item stays. 1 when copied.
int ExchangeSharedItem(const tagQBSHAREDDATAREQUEST* request, bool store);

// Whether a palette character may be committed: 0 to accept, 2 to refuse.
// `kinds` are the kinds to refuse (bit 1: no 8-bit form; bit 2:
// machine-dependent; bit 4: user-defined), `mode` the check mode (only 2
// checks); the 8-bit text is walked, or the UTF-16 text's 8-bit form
// when the 8-bit text is empty.
int CharKindVerdict(int mode, DWORD kinds, const char* ansi, const WCHAR* wide);

#endif  // QUIB_SHELL_HELPER_LINKS_H
