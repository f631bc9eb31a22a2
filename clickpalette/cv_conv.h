// Code conversion of the palette: UTF-8 and UTF-16, a cut of UTF-8 text
// that never splits a character, and UTF-8 to the locale's Japanese code
// set through iconv with per-plane tables the configuration can shape.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clickpalette/ck_types.h"

struct CmcnfStore;

// New copies in *out (the caller frees them); 1, or 0 with *out null on a
// malformed text or when memory runs out. A character that cannot be
// represented becomes the substitute ("?" when null) and sets *lost.
int Cvcnv_Utf8ToUtf16(const char* text, WCHAR** out, const char* substitute, int* lost);
int Cvcnv_Utf16ToUtf8(const WCHAR* text, char** out, const char* substitute, int* lost);
// Bytes of the UTF-8 character at text: 0 at the NUL, 1 to 4, -1 malformed.
int Cvuni_CharLen(const char* text);
// Copies whole characters while they and the NUL fit into size bytes.
void Aedp_CopyUtf8Length(const char* source, char* target, size_t size);

enum { kCvLocaleEuc = 1, kCvLocaleSjis = 2, kCvLocaleUtf8 = 3, kCvLocaleOther = -1 };

int Cvcnv_Init(CmcnfStore* store);
void Cvcnv_Term();
int Cvcnv_GetLocale();
void CvcnvP_SetFreeFunc(int slot, void (*function)());
int Cvcnv_Utf8ToLocale(const char* text, char** out, const char* substitute, int* lost);
int Cvcnv_Utf8ToSjis(const char* text, char** out, const char* substitute, int* lost);
int Cvcnv_Utf8ToEuc(const char* text, char** out, const char* substitute, int* lost);
// Plane (0 to 16) and 16-bit code of the UTF-8 character at text; -1
// for a malformed character.
int CvuniP_CalcPlaneOffset(const char* text, unsigned* code);
bool CvuniP_GetValid(int plane, unsigned code);
// Applies "code->result" and "code" override items to a result table of
// 65,536 entries.
void CvuniP_SetCacheTable(uint32_t* table, const char* text);

// Result-table entries.
const uint32_t kCvUnconverted = 0xFFFF0000u;
const uint32_t kCvNotConvertible = 0xFFFE0000u;
