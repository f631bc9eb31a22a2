// CAnalysis: the candidates that no dictionary supplies, added behind the
// dictionary words of a clause: the text before a reconversion, bracket
// and symbol forms, katakana forms of an unregistered reading (with its
// trailing particles cut off one by one), the typed alphabet with its
// capitalisations, and the after-conversion forms of the input. Each goes
// through the candidate writer, so duplicate checks, placement and
// variants apply to them as to dictionary words.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/koho_text.h"
#include "ce/naka/yomi_kana.h"

using namespace kohotext;

namespace {

// Information byte 7 of a derived candidate: what it was made from.
enum : BYTE { kFromReading = 3, kFromRomaji = 4, kKatakanaForm = 5, kHiraganaForm = 6 };

// ReadToStringW forms: low byte 1 hiragana, 2 katakana or full width, 4
// half width; bits 8 to 10 the capitalisation kind + 1.
constexpr DWORD kHiragana = 1, kFullWidth = 2, kHalfWidth = 4;
// The kind plus one is stored from bit 8 up, so kind 3 becomes 4 << 8 = 0x400 and kind 1 becomes
// 0x200. The order 3, 4, 1, 2 is the one alphaHenkanMake uses in kKinds, so both ways of offering
// the alphabet list their capitalisations alike.
constexpr DWORD kCapitals[] = {0x400, 0x500, 0x200, 0x300};  // kinds 3, 4, 1, 2

constexpr int kFormUnits = 181;  // romaji of a 60-code reading, in one form
constexpr int kWorkBytes = 101;

// A lone full stop or comma counts as kana, because atoHenkanMake does not trim a reading of one
// code. In a longer reading these two codes do not make the clause kana-like.
bool IsKanaLike(unsigned char c, bool single) {
  using namespace yomi;
  return (c >= kWo && c <= 0xE4) || c == kOpenKagi || c == kCloseKagi || c == kNakaguro ||
         (single && (c == kMaru || c == kTen));
}

}  // namespace

// Clears what the previous candidate left in the shared word fields. It leaves m_wzHyoki and
// m_nHyokiLen alone, so callers may fill those before or after it, but any change to m_byWordInfo
// has to follow the call or it is wiped.
void CAnalysis::SetDerivedWord() {
  m_dwWordInfo = kDerived;
  m_dwWordPriority = 0;
  m_nImiCount = 0;
  m_WordData.clear();
  m_nKohoKakari = 0;
  std::memset(m_byWordInfo, 0, sizeof m_byWordInfo);
  m_byWordInfo[7] = kFromReading;
  m_byWordInfo[13] = 0x40;
  m_byWordInfo[15] = 0x20;
  m_byHyokiKind = 9;
}

// Returns -1 only when the writer does; a text with nothing to offer gives 0, just like a written
// one. At most kHyokiMax units of the text are taken.
short CAnalysis::ReconvOrgMake(const WCHAR* text) {
  const unsigned char* yomi = KohoYomi();
  if (text == nullptr || text[0] == 0 || yomi == nullptr) return 0;
  short n = 0;
  while (n < kHyokiMax && text[n] != 0) ++n;
  short covered = m_nYomiLen;
  // The text is offered without the full stop or comma it ended with.
  if (covered > 0 && KutouCheck(yomi[covered - 1])) {
    // One unit and one code go together: a text of 3 units over 5 codes is offered as 2 units
    // covering 4. A text that was nothing but the mark drops to 0 and is refused just below.
    --n;
    --covered;
  }
  if (n <= 0 || covered <= 0) return 0;
  std::memcpy(m_wzHyoki, text, sizeof(WCHAR) * n);
  m_wzHyoki[n] = 0;
  // The width conversion takes n by address and may change it, so m_nHyokiLen is set from n
  // afterwards, not from the count of the text.
  if (!zenHanUnityHyoki(m_wzHyoki, &n, 0)) return 0;
  SetDerivedWord();
  m_nHyokiLen = n;
  return ZzbufWrite(covered, 0, 0, nullptr, nullptr, nullptr) == -1 ? -1 : 0;
}

// Works from the first candidate, which has to exist: its ancillary length tells how much of the
// reading is the bracketed or symbol part. The forms cover that part alone.
short CAnalysis::KakkoKohoMake() {
  const CConvertEngine* ce = m_pEngine;
  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  if (ce == nullptr || yomi == nullptr || ce->KohoCount == 0 || m_nYomiLen <= 0) return 0;
  if (attr != nullptr && (attr[0] & 0x10)) return 0;
  const HTBL& e0 = ce->KohoTable[0];
  // With 4 codes and an ancillary part of 1, c is 3. A first candidate that is all ancillary
  // leaves 0 and nothing is made.
  const short c = static_cast<short>(m_nYomiLen - e0.FuzoYomiLen);
  if (c <= 0) return 0;
  const WCHAR* list = nullptr;
  // Brackets are tried first and need a first candidate with a nonzero TangoNo. Symbols must fill
  // the reading, or all of it but a closing full stop or comma: 5 codes with c = 4 pass only if
  // the fifth is such a mark.
  if (e0.TangoNo != 0 && IsKakkoYomi(yomi, c)) {
    list = GetKakkoHenkanHyoki(yomi[0]);
  } else if ((c == m_nYomiLen ||
              (c + 1 == m_nYomiLen && e0.FuzoYomiLen == 1 && KutouCheck(yomi[c]))) &&
             IsKigouYomi(yomi, c)) {
    list = GetKigouHenkanHyoki(yomi, c);
  }
  if (list == nullptr) return 0;
  // The list may live in the analyser's output buffer: take a copy.
  WCHAR items[kHyokiUnits * 8];
  // The list is a run of items, each a length followed by that many units, closed by a length of
  // 0. Items of 2 and 1 units take 3 + 2 = 5 places, and size then stands where the closing 0
  // goes.
  int size = 0;
  while (size < static_cast<int>(sizeof items / sizeof items[0]) - 1 && list[size] != 0) {
    const int len = list[size];
    // An item that would not fit whole ends the copy, so no item is cut in two and there is room
    // left for the closing 0.
    if (size + 1 + len >= static_cast<int>(sizeof items / sizeof items[0]) - 1) break;
    for (int k = 0; k <= len; ++k) items[size + k] = list[size + k];
    size += 1 + len;
  }
  items[size] = 0;

  for (int i = 0; i < size; i += 1 + items[i]) {
    // len is a copy because the width conversion below may change it, while the loop step still
    // needs the stored length in items[i] to reach the next item.
    short len = static_cast<short>(items[i]);
    const WCHAR* item = items + i + 1;
    if (len <= 0 || len > kHyokiMax) continue;
    // With this bit clear, one ASCII or half-width katakana unit is enough to drop the whole item.
    if (!(ce->m_byHanKigouKoho & 0x01)) {
      bool half = false;
      for (int k = 0; k < len; ++k)
        half = half || item[k] < 0x80 || (item[k] >= 0xFF61 && item[k] <= 0xFF9F);
      if (half) continue;
    }
    std::memcpy(m_wzHyoki, item, sizeof(WCHAR) * len);
    m_wzHyoki[len] = 0;
    if (ce->ZnhnHykMode != 0) {
      WCHAR out[kHyokiUnits + 8];
      short outLen = 0;
      // The conversion reads from items and writes to a separate buffer, so when it fails the
      // unconverted form copied above is still in m_wzHyoki and is offered as it is.
      if (ce->UCSZenOrHanUnityString(item, len, out, &outLen, kHyokiMax - 1, 0) >= 0) {
        std::memcpy(m_wzHyoki, out, sizeof(WCHAR) * outLen);
        m_wzHyoki[outLen] = 0;
        len = outLen;
      }
    }
    // A bracket or symbol form is a derived candidate like the others.
    SetDerivedWord();
    m_nHyokiLen = len;
    if (ZzbufWriteSub(c, 0, 0, nullptr, nullptr, nullptr) == -1) return -1;
  }
  return 0;
}

// Serves two cases. Normally the reading is written out in katakana through MitoZzbufSet; when a
// code carries attribute bit 0x80, the existing candidate is loaded back into the word fields and
// written again.
short CAnalysis::KataMake() {
  const CConvertEngine* ce = m_pEngine;
  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  if (ce == nullptr || yomi == nullptr || m_nYomiLen <= 0) return 0;
  const short n = ce->KohoCount;
  const HTBL* e0 = n > 0 ? &ce->KohoTable[0] : nullptr;
  // Katakana forms are made when the clause has no candidate, or a single one whose TangoNo is
  // 0x80000000 apart from the running number. In extended mode a single derived candidate counts
  // as well; a second candidate rules them out.
  const bool alone =
      n == 0 || (n == 1 && ((e0->TangoNo & ~kRunningNumber) == 0x80000000 ||
                            (ce->GetKohoExtendMode() != 0 && e0->TangoNo == kDerived)));
  if (!alone) return 0;
  short len = m_nYomiLen;
  if (KutouCheck(yomi[len - 1]) && !(attr != nullptr && (attr[len - 1] & 0x20))) --len;
  if (len <= 0) return 0;
  bool second = false;  // the second kind of fixed form
  for (int i = 0; attr != nullptr && i < m_nYomiLen; ++i) {
    // One code typed in alphabet mode anywhere in the clause, the trimmed end included, leaves the
    // work to the alphabet forms.
    if (attr[i] & 0x20) return 0;
    second = second || (attr[i] & 0x80);
  }
  if (!second) {
    // The filter is a member read outside this method, so it is put back to 0 before returning,
    // whatever the result was.
    m_nKohoGivenFilter = e0 != nullptr ? e0->ExtByte1 : 0;
    const short r = MitoZzbufSet(len, yomi, attr);
    m_nKohoGivenFilter = 0;
    return r;
  }
  // The candidate must cover exactly the reading that will be written: its ancillary part is 1
  // code if a closing mark was trimmed and 0 if not.
  if (e0 == nullptr || e0->FuzoYomiLen != m_nYomiLen - len) return 0;
  // The current candidate again: its width and alphabet variants.
  m_dwWordInfo = e0->TangoNo;
  std::memcpy(m_byWordInfo, e0->HinsiInfo, sizeof m_byWordInfo);
  m_byHyokiKind = e0->TangoAttr;
  // WordHyoLen counts bytes, so 6 means 3 units; the cap keeps the copy within m_wzHyoki.
  m_nHyokiLen = static_cast<SHORT>(e0->WordHyoLen / 2 > kHyokiMax ? kHyokiMax : e0->WordHyoLen / 2);
  ReadUnits(ce->KohoBuf + e0->HyokiPos, m_nHyokiLen, m_wzHyoki);
  m_wzHyoki[m_nHyokiLen] = 0;
  m_dwWordPriority = 0;
  m_nImiCount = 0;
  m_WordData.clear();
  m_nKohoKakari = 0;
  return ZzbufWrite(len, 0, 0, nullptr, nullptr, nullptr) == -1 ? -1 : 0;
}

short CAnalysis::MitoZzbufSet(short len, const unsigned char* reading, const unsigned char* attr) {
  if (MitoWrite(len, reading, attr) == -1) return -1;
  // Each round starts from the stem the last one left, and JosiCheck gives a shorter length or 0,
  // so the loop ends.
  for (short d = JosiCheck(len, reading, 0, attr); d != 0; d = JosiCheck(d, reading, 0, attr)) {
    if (MitoWrite(d, reading, attr) == -1) return -1;
  }
  // The loop cuts the shortest particle first. This call passes over it and takes the next longer
  // one from the full reading: if the last 1 and the last 2 of 6 codes are both particles, the
  // loop begins with 5 and this adds 4.
  const short e = JosiCheck(len, reading, 1, attr);
  if (e != 0 && MitoWrite(e, reading, attr) == -1) return -1;
  return 0;
}

short CAnalysis::MitoWrite(short len, const unsigned char* reading, const unsigned char* attr) {
  if (reading == nullptr || len <= 0) return 0;
  m_nHyokiLen =
      Yomi2Hyoki(reading, static_cast<unsigned short>(len), m_wzHyoki, kHyokiMax, 0, 0, attr);
  m_wzHyoki[m_nHyokiLen] = 0;
  SetDerivedWord();
  return ZzbufWrite(len, 0, 0, nullptr, nullptr, nullptr) == -1 ? -1 : 0;
}

// Gives the length of the reading left once a trailing particle is cut, or 0 if there is none.
// Endings are tried from the shortest up and stop short of the whole reading, so a found stem has
// at least one code and 0 is unambiguous.
short CAnalysis::JosiCheck(short len, const unsigned char* reading, short skip,
                           const unsigned char* attr) {
  if (reading == nullptr) return 0;
  for (short i = 1; i < len; ++i) {
    FUZODATA found[kFuzoRowEntries];
    int more = 0;
    const int count = SearchFuzokugo(found, &more, reading + len - i, static_cast<WORD>(i));
    bool particle = false;
    for (int k = 0; k < count && !particle; ++k) particle = (found[k].abyClass[0] & 0x20) != 0;
    if (!particle) continue;
    if (skip > 0) {
      // A match is counted as skipped before its attributes are looked at, so a particle typed in
      // alphabet mode uses up the skip too.
      --skip;
      continue;
    }
    bool typed = false;  // a code of the particle typed in alphabet mode
    for (int k = len - i; attr != nullptr && k < len; ++k) typed = typed || (attr[k] & 0x20);
    if (!typed) return static_cast<short>(len - i);
  }
  return 0;
}

// Needs a listed row that spans the clause and whose stem is exactly the leading run of letters.
// With 3 letters and 2 kana codes, n is 3 and the row must have realln 5 with stem and inflection
// both ending at 3.
short CAnalysis::alphaHenkanMake() {
  CConvertEngine* ce = m_pEngine;
  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  if (ce == nullptr || yomi == nullptr || attr == nullptr || m_pKhTbl == nullptr) return 0;
  short n = 0;
  while (n < m_nYomiLen && (attr[n] & 0x20)) ++n;
  bool whole = false;
  for (int i = 0; i < m_nKohoListCnt && i < kKohoRowCount && !whole; ++i) {
    if (m_byKohoList[i] == kNoRow) continue;
    const KHTBL& row = m_pKhTbl[m_byKohoList[i]];
    whole = row.realln == m_nYomiLen && row.bySettouCode == 0 && row.bySuusiLen == 0 &&
            row.bySettouLen == 0 && row.byStemEnd == n && row.byGobiEnd == n;
  }
  if (!whole || n == 0) return 0;

  SetDerivedWord();
  const bool half = ce->ZnhnHykMode != 0 && (ce->ZnhnHykType & 0x400) && (ce->ZnhnLrnData & 0x100);
  WCHAR typed[kHyokiUnits];
  const short typedLen =
      static_cast<short>(half ? ce->HanCvts_w(yomi, n, typed) : ce->hkcvt_w(0, yomi, n, typed));
  // This engine flag is set only while the forms are written. The loop therefore leaves through
  // result and not by returning, which would skip the line that restores it.
  const short keptExtra = ce->ZnhnHykExtraflg[1];
  ce->ZnhnHykExtraflg[1] = 1;
  short result = 0;
  for (int i = -1; i < 4 && result != -1; ++i) {
    // The capitalisation works in place on m_wzHyoki, so each round starts again from the typed
    // letters; otherwise kind 4 would be applied to the outcome of kind 3.
    std::memcpy(m_wzHyoki, typed, sizeof(WCHAR) * (typedLen + 1));
    m_nHyokiLen = typedLen;
    // The letters as typed, then their capitalisations 3, 4, 1, 2 where
    // they change something.
    static constexpr int kKinds[] = {3, 4, 1, 2};
    if (i >= 0 &&
        !CConvertEngine::UCSCapitalCvtString(kKinds[i], m_wzHyoki, m_nHyokiLen, m_wzHyoki))
      continue;
    if (ZzbufWriteCore(n, 0, 0, nullptr, nullptr, nullptr) == -1) result = -1;
  }
  ce->ZnhnHykExtraflg[1] = keptExtra;
  return result;
}

// Each bit of kind asks for one form: 0x01 hiragana, 0x02 and 0x08 full and half width katakana,
// 0x04 and 0x10 full and half width romaji. In keyTop, 0x02 asks for the hiragana and 0x01 for the
// half width form of the reread keys.
short CAnalysis::atoHenkanMake(unsigned short kind, unsigned short keyTop) {
  CConvertEngine* ce = m_pEngine;
  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  if (ce == nullptr || yomi == nullptr) return 0;
  short len = m_nYomiLen;
  bool kana = false, alphabet = false;
  int first = 32;  // the first kana-like position
  for (int i = 0; i < len; ++i) {
    if (attr != nullptr && (attr[i] & 0x10)) return 0;
    if (attr != nullptr && (attr[i] & 0x20)) alphabet = true;
    if (IsKanaLike(yomi[i], len == 1)) {
      if (!kana) first = i;
      kana = true;
    }
  }
  // One letter in the clause turns off the kana forms but not the romaji ones.
  if (alphabet) kana = false;
  short r = 0;
  if (ce->pRomaString != nullptr && ce->pRomaAdjust != nullptr && len > 0) {
    // The clause's romaji: up to the map entry at its end (the entry's top
    // four bits are flags).
    r = static_cast<short>(ce->pRomaAdjust[len] & 0x0FFF);
    if (r > kFormUnits - 1) r = kFormUnits - 1;
  }
  if (len > 1 && KutouCheck(yomi[len - 1])) {
    --len;
    // The closing mark is one code and one romaji letter, so 3 codes with 5 letters become 2 and
    // 4. r was looked up with the untrimmed length, so the lookup has to come first.
    --r;
  }
  // Without romaji for the clause the kana forms are not made either.
  if (len <= 0 || r <= 0) return 0;

  SetDerivedWord();
  const bool unified = ce->ZnhnHykMode != 0;
  // False means that the candidate writer failed. A form that is refused or already present counts
  // as done, so the remaining forms still get their turn.
  auto write = [&](BYTE made, DWORD form, const unsigned char* source, short sourceLen) {
    m_byWordInfo[7] = made;
    return addAtoHenkanHyoki(form, len, source, sourceLen) != 0;
  };
  if ((kind & 0x01) && kana) {
    // Hiragana is offered only if some main candidate is written with more units than come before
    // the first kana-like code. With first = 2, a WordHyoLen of 4 bytes is not enough, but 6 is.
    bool longer = false;
    for (int k = 0; k < ce->KohoCount && !longer; ++k)
      longer = !IsSub(ce->KohoTable[k]) && ce->KohoTable[k].WordHyoLen / 2 > first;
    if (longer && !write(kHiraganaForm, kHiragana, yomi, len)) return -1;
  }
  if ((kind & 0x02) && kana && !(unified && (ce->ZnhnHykType & 0x01)) &&
      !write(kKatakanaForm, kFullWidth, yomi, len))
    return -1;
  if ((kind & 0x08) && kana && !(unified && (ce->ZnhnHykType & 0x02)) &&
      !write(kKatakanaForm, kHalfWidth, yomi, len))
    return -1;
  for (const DWORD width : {kFullWidth, kHalfWidth}) {
    if (!(kind & (width == kFullWidth ? 0x04 : 0x10))) continue;
    if (!write(kFromRomaji, width, ce->pRomaString, r)) return -1;
    for (const DWORD capital : kCapitals) {
      if (!write(kFromRomaji, width | capital, ce->pRomaString, r)) return -1;
    }
  }

  // The reading as if typed on the other key-top layout.
  if (keyTop != 0 && ce->m_byKeyTopReread != 0) {
    // The buffers start as zeros, so a reading without attributes or key source is passed on with
    // zeros in their place.
    unsigned char reading[kWorkBytes] = {}, readAttr[kWorkBytes] = {}, source[kWorkBytes] = {};
    unsigned char outReading[kWorkBytes] = {}, outAttr[kWorkBytes] = {}, outSource[kWorkBytes] = {};
    std::memcpy(reading, yomi, len);
    if (attr != nullptr) std::memcpy(readAttr, attr, len);
    if (ce->pKanaReadSource != nullptr) std::memcpy(source, ce->pKanaReadSource, len);
    short outLen = 0;
    if (ce->ChangeReadKeyTop(2, len, kWorkBytes - 1, reading, readAttr, source, &outLen, outReading,
                             outAttr, outSource) > 0 &&
        outLen > 0 && outLen < kWorkBytes) {
      // These marks stay set, since write changes byte 7 alone. The block therefore has to come
      // after the other forms, or they would carry the marks too.
      m_byWordInfo[9] |= 0x08;
      m_dwWordInfo |= 0x80000000;
      if ((keyTop & 0x02) && !write(kFromRomaji, kHiragana, outReading, outLen)) return -1;
      if ((keyTop & 0x01) && !write(kFromRomaji, kHalfWidth, outReading, outLen)) return -1;
    }
  }
  return 0;
}

// Returns 0 only on a writer failure, unlike the -1 of its callers; 1 covers written, refused and
// duplicate forms. The form is built in a local buffer, and one that is too long is dropped, not
// shortened.
int CAnalysis::addAtoHenkanHyoki(DWORD form, short len, const unsigned char* source,
                                 short sourceLen) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || source == nullptr || sourceLen <= 0 || sourceLen >= kFormUnits) return 1;
  WCHAR text[kFormUnits + 8];
  short n = static_cast<short>(ce->ReadToStringW(static_cast<WORD>(form), source, sourceLen, text));
  if (n <= 0 || n > kHyokiMax || !zenHanUnityHyoki(text, &n, 0)) return 1;
  std::memcpy(m_wzHyoki, text, sizeof(WCHAR) * n);
  m_wzHyoki[n] = 0;
  m_nHyokiLen = n;
  KohoKanaFilter();
  if (SameCheck(len, 0, 0, nullptr, nullptr) == 1 &&
      ZzbufWriteSub(len, 0, 0, nullptr, nullptr, nullptr) == -1)
    return 0;
  return 1;
}
