// The forms of a reference keyword that the dictionary search tries when
// the keyword as it stands is not found: the letter-case variants of an
// English word, its base forms (studies → study, boxes → box), and the
// dictionary forms of a Japanese inflected word by its conjugation class.
// These helpers need nothing of the session; the session's search of one
// dictionary calls them.
#ifndef QUIB_REFERENCE_DRM_KEYWORD_H
#define QUIB_REFERENCE_DRM_KEYWORD_H

#include "common/win_type.h"

class CDrmEngine;
class CDrmEngineRep;

// The dictionary-form ending of each conjugation class, indexed by the
// class's bit number in a reference slot's search-info word (0 to 20) and
// tried in that order. The sa-column irregular verb (bit 14) has none.
enum { kGobiCount = 21 };
extern const WCHAR cwzGobi_Wa5[], cwzGobi_Ka5[], cwzGobi_Ga5[], cwzGobi_Sa5[], cwzGobi_Ta5[],
    cwzGobi_Na5[], cwzGobi_Ba5[], cwzGobi_Ma5[], cwzGobi_Ra5[], cwzGobi_Ha4[], cwzGobi_Za2[],
    cwzGobi_Da2[], cwzGobi_Ya2[], cwzGobi_1Dan[], cwzGobi_Sahen[], cwzGobi_Zahen[],
    cwzGobi_Kahen[], cwzGobi_Keiyou[], cwzGobi_KeiyouU[], cwzGobi_Nahen[], cwzGobi_Rahen[];
extern const WCHAR* const g_cwzGobi[kGobiCount];

// 1 when every character is below 128.
int isHankakuAlphabet(const WCHAR* text);
// 1 when every character is full width and is the ideographic space or
// lies in U+FF00 to U+FF5F (the full-width ASCII forms).
int isZenkakuAlphabet(const WCHAR* text);
// Copies text into out (which holds it and its terminator), widening every
// character when widen is non-zero; out.
WCHAR* TransHorZAlphabet(WCHAR* out, const WCHAR* text, int widen);

// The next letter-case variant of an English keyword: steps 0 to 3 convert
// the half-width form, 4 to 7 the full-width form, to all capitals, all
// small, a first capital, and a capital at the head of every word. A step
// that changes no letter is passed over. Writes the variant to out (room
// for the form and its terminator) and returns 1 with *step advanced past
// it; 0 when no step is left.
int generateEngKeyword(const WCHAR* half, const WCHAR* full, WCHAR* out, int* step);

// 1 when the dictionary holds the keyword that its last search answered
// with position `found` (a list's nearest entry is not held), else 0; that
// entry stays current.
int holdsKeyword(CDrmEngineRep* engine, const WCHAR* keyword, int found);
int holdsKeyword(CDrmEngine* engine, const WCHAR* keyword, int found);

// Looks up the base forms of an English word that the engine's dictionary
// did not hold (studied → studie, studi, study), by the first ending rule
// the word matches; endings match in either letter case, and are taken
// full width when fullWidth is set. The first hit's position (a list's
// nearest entry, found nothing, is none); else -1, as when no rule matches
// or the word has 256 characters or more.
int searchOriginalForm(CDrmEngineRep* engine, const WCHAR* word, int fullWidth);
// The same through a dictionary's front, as the session's search calls it.
int searchOriginalForm(CDrmEngine* engine, const WCHAR* word, int fullWidth);

// The search-info word of a candidate or clause record (the first rule
// that applies): a width or script variant (word number 0x8000000 or
// 0x88000000 with kind 4 to 6 in the low nibble of part-of-speech byte 7)
// is class A, a bit of 0xE0 in byte 12 class B, bit 0x08 of byte 14 class
// C, each with the ancillary reading length; otherwise the inflected bit
// with the conjugation classes that bytes 15 to 18 name, or the ancillary
// reading length alone when they name none.
DWORD DrmSearchInfoWord(BYTE fuzoYomiLen, DWORD tangoNo, const BYTE* hinsi);

#endif  // QUIB_REFERENCE_DRM_KEYWORD_H
