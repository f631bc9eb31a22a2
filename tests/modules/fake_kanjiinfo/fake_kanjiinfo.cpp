// A stand-in kanji-information library for the tests of the kanji link and
// the candidate sorts, loaded by path. It exports the five entries by name
// and a control export through which a test sets its characters and sees
// what it was asked.
#include "modules/fake_kanjiinfo/fake_kanjiinfo.h"

#include <cstring>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// The session's file manager, passed through untouched; the entries take
// the types the session calls them through.
struct NSIO_MNG;

namespace {

FakeKanjiControl g_control;

int Find(const unsigned short* ch) {
  if (ch == nullptr || ch[1] != 0) return -1;
  for (int i = 0; i < g_control.count && i < FakeKanjiControl::kChars; ++i) {
    if (g_control.chars[i] == ch[0]) return i;
  }
  return -1;
}

}  // namespace

FAKE_EXPORT FakeKanjiControl* FakeKanjiControlBlock() { return &g_control; }

FAKE_EXPORT int KanDicAccessStart(void*, short*) {
  ++g_control.starts;
  return g_control.startResult;
}

FAKE_EXPORT void KanDicAccessEnd(short*, NSIO_MNG*) { ++g_control.ends; }

FAKE_EXPORT int Get_KanjiDataW(void* request, unsigned short* out, short* count, short*, NSIO_MNG*) {
  ++g_control.dataCalls;
  const unsigned char* r = static_cast<const unsigned char*>(request);
  std::memcpy(&g_control.lastRadical, r, sizeof(short));
  std::memcpy(&g_control.lastSub, r + 10, sizeof(short));
  int n = 0;
  for (int i = 0; i < g_control.count && i < FakeKanjiControl::kChars; ++i) {
    if (g_control.radical[i] == g_control.lastRadical) out[n++] = g_control.chars[i];
  }
  out[n] = 0;
  *count = static_cast<short>(n);
  return n > 0;
}

FAKE_EXPORT int Get_BusInfoByUnicodeW(unsigned short* ch, short* count, short* radicals,
                                      short* kinds, short*, NSIO_MNG*) {
  ++g_control.busCalls;
  const int i = Find(ch);
  if (i < 0) return 0;
  radicals[0] = g_control.radical[i];
  kinds[0] = 1;
  *count = 1;
  return 1;
}

FAKE_EXPORT int Get_KanjiInfoW(unsigned short* ch, unsigned char* info, short*, NSIO_MNG*) {
  ++g_control.infoCalls;
  const int i = Find(ch);
  if (i < 0) return 0;
  std::memset(info, 0, 300);
  const short n = g_control.sortNo[i];
  info[224] = static_cast<unsigned char>(n & 0xFF);
  info[225] = static_cast<unsigned char>((n >> 8) & 0xFF);
  return 1;
}
