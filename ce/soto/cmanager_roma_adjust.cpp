// CManager: moving the clause delimiter by one romaji letter. In the
// clause-delimiting state the delimiter normally moves by whole kana
// units; these steps pass the letter at the delimiter to the other side
// and convert both sides from romaji again, so that a consonant read into
// the end of one clause can start the next (k-a-n|j-i becomes k-a|n-j-i).
// The romaji string itself never changes: only the kana made from it and
// the table that maps kana positions to romaji offsets.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr short kRomaOffset = 0x0FFF;  // an offset without its flag bits
constexpr unsigned short kFinish = 0x8000;  // the converter ends pending letters too
constexpr int kRomaMax = 300;          // romaji bytes the converter takes per call

}  // namespace

// Kana made from a run of romaji, with the attribute, source byte and the
// romaji offset (relative to the run) of each byte.
struct CManager::RomaPart {
  short len = 0;
  unsigned char kana[CE_MAX_KANA + 1] = {};
  unsigned char attr[CE_MAX_KANA + 1] = {};
  unsigned char source[CE_MAX_KANA + 1] = {};
  short offset[CE_MAX_KANA + 1] = {};  // kRomaInUnit inside a unit
};

short CManager::RomaOffsetAt(short pos) const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (pos >= ce->CurKanaLen) return ce->CurRomaLen;
  while (pos > 0 && ce->pRomaAdjust[pos] == kRomaInUnit) --pos;
  return static_cast<short>(ce->pRomaAdjust[pos] & kRomaOffset);
}

bool CManager::RomaConvert(short from, short count, const unsigned char* attr,
                           const unsigned char* source, unsigned short flag, RomaPart* out) {
  const CConvertEngine* ce = m_pConvertEngine;
  out->len = 0;
  if (count <= 0) return true;
  if (count > kRomaMax || from < 0 || from + count > ce->CurRomaLen) return false;
  short made = 0, used = 0;
  short map[CE_MAX_KANA + 2] = {};
  RomKanEx(ce->pRomaString + from, attr, source, static_cast<short>(count | flag), out->kana,
           out->attr, out->source, &made, &used, map);
  made = std::clamp<short>(made, 0, CE_MAX_KANA);
  used = std::clamp<short>(used, 0, count);
  for (short i = 0; i < made; ++i) out->offset[i] = map[i] == cmanager::kMapInUnit ? kRomaInUnit : map[i];
  // Letters the converter left stand as they are, one byte each.
  for (short r = used; r < count && made < CE_MAX_KANA; ++r, ++made) {
    out->kana[made] = ce->pRomaString[from + r];
    out->attr[made] = attr[r];
    out->source[made] = source[r];
    out->offset[made] = r;
  }
  out->len = made;
  return true;
}

bool CManager::RomaReplace(short from, short to, const RomaPart& left, short leftBase,
                           const RomaPart& right, short rightBase) {
  CConvertEngine* ce = m_pConvertEngine;
  const short len = ce->CurKanaLen;
  const short diff = static_cast<short>(left.len + right.len - (to - from));
  if (ce->PreKanaLen + len + diff > CE_MAX_KANA) return false;
  short* adjust = ce->pRomaAdjust;
  if (diff != 0) {
    // The reading behind the span, with the end entry of the offsets.
    KanaMov(static_cast<short>(to + diff), to, static_cast<short>(len - to));
    if (diff > 0) {
      for (short i = len; i >= to; --i) adjust[i + diff] = adjust[i];
    } else {
      for (short i = to; i <= len; ++i) adjust[i + diff] = adjust[i];
    }
    ce->CurKanaLen = static_cast<short>(len + diff);
    m_henYomiLen = static_cast<short>(m_henYomiLen + diff);
  }
  short at = from;
  for (const auto& [part, base] : {std::pair<const RomaPart&, short>{left, leftBase}, {right, rightBase}}) {
    for (short i = 0; i < part.len; ++i, ++at) {
      ce->pKanaString[at] = part.kana[i];
      ce->pKanaAttribute[at] = part.attr[i];
      ce->pKanaReadSource[at] = part.source[i];
      adjust[at] = part.offset[i] == kRomaInUnit ? kRomaInUnit : static_cast<short>(base + part.offset[i]);
    }
  }
  return true;
}

void CManager::RomaBytes(short from, short count, short unitFrom, unsigned char* attr,
                         unsigned char* source) {
  // Each romaji byte takes the attribute and source of the kana unit it
  // made; bytes before the unit at `unitFrom` take that unit's.
  const CConvertEngine* ce = m_pConvertEngine;
  std::fill(attr, attr + count, ce->pKanaAttribute[unitFrom]);
  std::fill(source, source + count, ce->pKanaReadSource[unitFrom]);
  for (short p = unitFrom; p < ce->CurKanaLen; p = OnLong(p)) {
    const short a = RomaOffsetAt(p), b = RomaOffsetAt(OnLong(p));
    if (a >= from + count) break;
    for (short r = std::max(a, from); r < b && r < from + count; ++r) {
      attr[r - from] = ce->pKanaAttribute[p];
      source[r - from] = ce->pKanaReadSource[p];
    }
  }
}

short CManager::RmAdjustLeft(unsigned short position) {
  if (!ReadingReady()) return static_cast<short>(position);
  CConvertEngine* ce = m_pConvertEngine;
  const short pos = static_cast<short>(std::min<int>(position, ce->CurKanaLen));
  if (pos <= 0) return 0;
  const short u = OnShort(pos);
  const short r0 = RomaOffsetAt(u), r1 = RomaOffsetAt(pos);
  if (r1 <= r0) return pos;  // a unit typed without romaji: nothing to move
  unsigned char attr[kRomaMax], source[kRomaMax];
  // 1. The unit before the delimiter without its last letter.
  RomaPart left, right;
  if (r1 - r0 > 1) {
    std::fill(attr, attr + (r1 - r0 - 1), ce->pKanaAttribute[u]);
    std::fill(source, source + (r1 - r0 - 1), ce->pKanaReadSource[u]);
    if (!RomaConvert(r0, static_cast<short>(r1 - r0 - 1), attr, source, 0, &left)) return pos;
  }
  // 2. The moved letter, the letters standing unconverted behind the
  // delimiter and one more unit make the right part.
  short end = pos;
  while (end < ce->CurKanaLen && IsNoConvert(end) &&
         ce->pKanaAttribute[end] == ce->pKanaAttribute[end - 1] &&
         ce->pKanaReadSource[end] == ce->pKanaReadSource[end - 1])
    ++end;
  end = OnLong(end);
  const short moved = static_cast<short>(r1 - 1);
  const short count = static_cast<short>(RomaOffsetAt(end) - moved);
  if (count > kRomaMax) return pos;
  RomaBytes(moved, count, u, attr, source);
  attr[0] = ce->pKanaAttribute[u];
  source[0] = ce->pKanaReadSource[u];
  if (!RomaConvert(moved, count, attr, source, kFinish, &right)) return pos;
  // 3. The moved letter alone made the first kana: the reading behind the
  // delimiter stays as it was.
  if (right.len > 1 && right.offset[1] == 1) {
    right.len = 1;
    end = pos;
  }
  // 4-5.
  if (!RomaReplace(u, end, left, r0, right, moved)) return pos;
  return static_cast<short>(u + left.len);
}

short CManager::RmAdjustRight(unsigned short position) {
  if (!ReadingReady()) return static_cast<short>(position);
  CConvertEngine* ce = m_pConvertEngine;
  const short pos = static_cast<short>(position);
  if (pos < 0 || pos >= ce->CurKanaLen) return pos;
  const short e = OnLong(pos);
  unsigned char attr[kRomaMax], source[kRomaMax];
  // 1. Letters standing unconverted before the delimiter go with the moved
  // letter, as many as a conversion of them alone leaves unconsumed.
  short n = 0;
  for (short p = static_cast<short>(pos - 1);
       p >= 0 && IsNoConvert(p) && ce->pKanaAttribute[p] == ce->pKanaAttribute[p + 1] &&
       ce->pKanaReadSource[p] == ce->pKanaReadSource[p + 1];
       --p)
    ++n;
  short k = 1;
  if (n > 0) {
    const short from = RomaOffsetAt(static_cast<short>(pos - n));
    RomaBytes(from, n, static_cast<short>(pos - n), attr, source);
    short made = 0, used = 0;
    RomaPart tried;
    short map[CE_MAX_KANA + 2] = {};
    RomKanEx(ce->pRomaString + from, attr, source, n, tried.kana, tried.attr, tried.source, &made,
             &used, map);
    k = static_cast<short>(std::clamp<short>(n - used, 0, n) + 1);
  }
  // 2. The left part.
  const short start = static_cast<short>(pos - k + 1);
  const short leftFrom = RomaOffsetAt(start);
  RomaPart left, right;
  RomaBytes(leftFrom, k, start, attr, source);
  if (!RomaConvert(leftFrom, k, attr, source, 0, &left)) return pos;
  // 3. The unit at the delimiter without its first letter.
  const short r0 = RomaOffsetAt(pos), r1 = RomaOffsetAt(e);
  if (r1 - r0 > 1) {
    std::fill(attr, attr + (r1 - r0 - 1), ce->pKanaAttribute[pos]);
    std::fill(source, source + (r1 - r0 - 1), ce->pKanaReadSource[pos]);
    if (!RomaConvert(static_cast<short>(r0 + 1), static_cast<short>(r1 - r0 - 1), attr, source, 0,
                     &right))
      return pos;
  }
  // 4-5.
  if (!RomaReplace(start, e, left, leftFrom, right, static_cast<short>(r0 + 1))) return pos;
  return static_cast<short>(start + left.len);
}

void CManager::RomaAdjustChgProc(short dir) {
  if (!ReadingReady()) return;
  KugiPreProc();
  const bool wrap = m_toggleBreadClauseMode == 1;
  if (dir > 0) {
    if (m_yomiCsr >= m_henYomiLen) {
      ToKugiriSub(1);
      if (m_yomiCsr >= m_henYomiLen && wrap) m_yomiCsr = 0;
    }
    m_yomiCsr = RmAdjustRight(static_cast<unsigned short>(m_yomiCsr));
  } else {
    const short before = OnShort(m_yomiCsr);
    const bool single = RomaOffsetAt(m_yomiCsr) - RomaOffsetAt(before) < 2;
    if (wrap || m_yomiCsr >= 2 || !single) {
      const short p = RmAdjustLeft(static_cast<unsigned short>(m_yomiCsr));
      m_yomiCsr = p == 0 ? m_henYomiLen : p;
    }
  }
  m_editState = kEditKugiri;
  KugiDispProc();
}

void CManager::RomaAdjustChgRight() { RomaAdjustChgProc(1); }
void CManager::RomaAdjustChgLeft() { RomaAdjustChgProc(-1); }
