// CDecisionStock::StoreHistory: the committed clauses of a request packet.
#include <cstring>

#include <vector>

#include "common/ce_decdata.h"
#include "common/htbl.h"
#include "common/quibce_packet.h"
#include "platform/core/decision_stock.h"
#include "platform/ucs_width.h"

namespace {

constexpr DWORD kJoinedOrOutside = 0x84000000;  // word-kind bits of joined and outside words
constexpr DWORD kAbbrevWord = 0x400000;         // a forward-match or abbreviation word

// What the store reads of a clause's word-information entry. The break
// mark is the top bit of the dependency byte, the word class the low four
// bits of the part-of-speech code and the marker the count of extra word
// bytes; the 8 part-of-speech information bytes are bytes 12 to 19 of the
// part-of-speech table, which is where the minor table keeps them.
struct ClauseWord {
  BYTE stemBytes;
  BYTE afterStem;
  DWORD kind;
  bool breakMark;
  BYTE wordClass;
  BYTE marker;
  BYTE ending;
  BYTE partOfSpeech[8];
};

ClauseWord ReadClauseWord(const HTBL2& entry) {
  ClauseWord w;
  w.stemBytes = entry.WordHyoLen;
  w.afterStem = entry.FuzoYomiLen;
  w.kind = entry.TangoNo;
  w.breakMark = (entry.Kakari & 0x80) != 0;
  w.wordClass = entry.TangoAttr & 0x0F;
  w.marker = entry.TangoFlag;
  w.ending = entry.EnchoLen;
  std::memcpy(w.partOfSpeech, entry.HinsiInfo + 12, 8);
  return w;
}

// A reading byte that counts as a symbol for the bracket split: 0xA5 or
// below and not an ASCII letter or digit.
bool IsSymbol(BYTE b) {
  if (b > 0xA5) return false;
  return !((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'));
}

}  // namespace

int CDecisionStock::StoreHistory(void* context, const _tagQUIBCEPACKET* packet) {
  if (!m_pData || !packet || !packet->pResultText || !packet->pResultReading ||
      !packet->pResultClause || !packet->pResultReadingClause || !packet->pDecWordInfo) {
    return 0;
  }
  const HTBL2* entries = static_cast<const HTBL2*>(packet->pDecWordInfo);
  if (packet->wResultClauseCount == 1 &&
      (packet->pResultText[packet->pResultClause[0]] == kIdeographicSpace ||
       packet->pResultText[packet->pResultClause[0]] == u' ')) {
    return 0;
  }
  const DWORD tag = ContextTag(context);
  BYTE kind;
  if (tag != m_pData->dwContext) {
    kind = 5;
    m_pData->dwContext = tag;
  } else if (packet->wPreCommitOrg == 0) {
    kind = 5;
  } else if (packet->wResultClauseCount > 0 && ReadClauseWord(entries[0]).breakMark) {
    kind = 3;
  } else if (packet->wResultClauseCount > 0 && entries[0].TangoNo == kJoinedOrOutside) {
    kind = 4;
  } else {
    kind = 2;
  }
  for (unsigned i = 0; i < packet->wResultClauseCount; ++i) {
    const ClauseWord w = ReadClauseWord(entries[i]);
    const DWORD* readingAt = packet->pResultReadingClause;
    const DWORD* textAt = packet->pResultClause;
    if (readingAt[i + 1] < readingAt[i] || textAt[i + 1] < textAt[i]) return 0;
    BYTE R = static_cast<BYTE>(readingAt[i + 1] - readingAt[i]);
    BYTE N = static_cast<BYTE>(textAt[i + 1] - textAt[i]);
    BYTE E = w.ending;
    BYTE S = static_cast<BYTE>(R - w.afterStem);
    BYTE T = static_cast<BYTE>(w.stemBytes / 2);
    const BYTE* reading = packet->pResultReading + readingAt[i];
    const WCHAR* text = packet->pResultText + textAt[i];

    bool leading = false, trailing = false;
    const bool edge = i == 0 || i + 1 == packet->wResultClauseCount;
    if (edge && R > 2 && N > 2 && E == 0 && S == R &&
        (kind == 4 || ((w.kind & kJoinedOrOutside) && !(w.kind & kAbbrevWord) && w.marker == 0) ||
         (w.kind == 0 && w.wordClass >= 4 && w.wordClass <= 6))) {
      leading = IsSymbol(reading[0]) && !IsSymbol(reading[1]);
      trailing = IsSymbol(reading[R - 1]) && !IsSymbol(reading[R - 2]);
    }
    if (leading) {
      if (AddRecord(1, 1, 0, 1, 1, kind, reading, text, w.partOfSpeech)) {
        --R;
        --N;
        --S;
        --T;
        ++reading;
        ++text;
        kind = 1;
      } else {
        trailing = false;
      }
    }
    const BYTE d = trailing ? 1 : 0;
    if (!AddRecord(static_cast<BYTE>(R - d), static_cast<BYTE>(N - d), E, static_cast<BYTE>(S - d),
                   static_cast<BYTE>(T - d), kind, reading, text, w.partOfSpeech)) {
      return 0;
    }
    if (trailing && !AddRecord(1, 1, 0, 1, 1, 1, reading + R - 1, text + N - 1, w.partOfSpeech)) {
      return 0;
    }
    kind = (i + 1 < packet->wResultClauseCount && ReadClauseWord(entries[i + 1]).breakMark) ? 3 : 1;
  }
  return 1;
}

int CDecisionStock::StoreAutoHistory(void* context, _tagQUIBCEPACKET* packet) {
  if (packet == nullptr || packet->pExtra == nullptr) return 0;
  const auto* list = static_cast<const std::vector<tag_CE_DECDATA*>*>(packet->pExtra->pAutoHistory);
  if (list == nullptr || list->empty()) return 0;
  packet->wPreCommitOrg = 0;
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    const tag_CE_DECDATA* entry = *it;
    if (entry == nullptr) continue;
    packet->pResultReading = entry->CEKanaString;
    packet->pResultText = entry->CEMentionString;
    packet->wResultClauseCount = entry->CEBunsetuCnt;
    packet->pResultReadingClause = entry->CEKanaStopTbl;
    packet->pResultClause = entry->CEMentionStopTbl;
    packet->pDecWordInfo = entry->CEWordInfoTbl;
    StoreHistory(context, packet);
  }
  return static_cast<int>(list->size());
}
