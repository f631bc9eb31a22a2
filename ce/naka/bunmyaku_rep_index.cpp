// CBunmyaku: the sorted views of the built-in replacement tables and the
// speed indexes through which every lookup into a table or reading list
// starts. A lookup takes the index entry for the first byte of the
// clause's reading and scans on from there, so that it only touches the
// rows that share that byte; both are made once per analyser.
#include "ce/naka/bunmyaku.h"
#include "ce/naka/rep_tables.h"
#include "platform/mstring.h"

namespace {

constexpr BYTE kFirstIndexed = 0xB1;  // ｱ
constexpr BYTE kLastIndexed = 0xDC;   // ﾜ
constexpr int kIndexLen = kLastIndexed - kFirstIndexed + 1;

void Mark(short* index, const unsigned char* reading, int position) {
  if (index == nullptr || reading == nullptr) return;
  const BYTE b = reading[0];
  if (b < kFirstIndexed || b > kLastIndexed) return;
  short& entry = index[b - kFirstIndexed];
  if (entry == 0) entry = static_cast<short>(position);
}

}  // namespace

static_assert(kIndexLen == 44, "one index entry per byte from ｱ to ﾜ");

void CBunmyaku::RepCommonSortConstTbl(const REP_PACK* table, const REP_PACK** view, int count) {
  for (int i = 0; i < count; ++i) view[i] = &table[i];
  // An exchange sort that never swaps equal readings: rows of one reading
  // keep their table order, which is the order of preference.
  for (int j = 1; j <= count - 2; ++j) {
    for (int k = count - 3; k >= j; --k) {
      if (yystrcmp(view[k]->ucCYm, view[k + 1]->ucCYm) == 1) {
        const REP_PACK* t = view[k];
        view[k] = view[k + 1];
        view[k + 1] = t;
      }
    }
  }
}

void CBunmyaku::RepCommonMakeIndex(const REP_PACK* const* view, short* index) {
  for (int i = 1; view[i] != nullptr && view[i]->wType != 0; ++i) Mark(index, view[i]->ucCYm, i);
}

void CBunmyaku::RepCommonMakeIndex(const REP_PACK* table, short* index) {
  for (int i = 1; table[i].wType != 0; ++i) Mark(index, table[i].ucCYm, i);
}

void CBunmyaku::RepCommonMakeIndex(const unsigned char* const* list, short* index) {
  for (int i = 1; list[i] != nullptr; ++i) Mark(index, list[i], i);
}

short CBunmyaku::RepCommonGetIndex(const short* index, BYTE b) {
  if (index == nullptr || b < kFirstIndexed || b > kLastIndexed) return 0;
  return index[b - kFirstIndexed];
}

void CBunmyaku::RepCommonInitSpdData() {
  if (m_apAuxPack[1] == nullptr) RepCommonSortConstTbl(RepAuxPack, m_apAuxPack, kRepAuxRows);
  if (m_apFmlPack[1] == nullptr) RepCommonSortConstTbl(RepFmlPack, m_apFmlPack, kRepFmlRows);
  if (m_bSpdIndexReady) return;
  for (short* index : m_apnSpdIndex) {
    if (index == nullptr) return;  // the work areas are not made
  }
  RepCommonMakeIndex(m_apAuxPack, m_apnSpdIndex[0]);
  RepCommonMakeIndex(m_apFmlPack, m_apnSpdIndex[1]);
  RepCommonMakeIndex(RepDivPack, m_apnSpdIndex[2]);
  const unsigned char* const* lists[] = {
      RepHinNounToMeisa, RepHinNounSetubiNG, RepHinAdvToMeisa,   RepHinNounToSettou,
      RepHinToAdv,       RepHinNounToMeisa2, RepHinNounToMeisa3, RepHinNounToMeisa4,
      RepHinNounToItidan};
  for (int i = 0; i < 9; ++i) RepCommonMakeIndex(lists[i], m_apnSpdIndex[3 + i]);
  m_bSpdIndexReady = 1;
}
