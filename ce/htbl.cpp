#include "ce/header/htbl.h"

#include <cstring>

// Copies every plain member of one record into another. The owned parts
// (BunData, BunRep) are handled by the callers.
#define HTBL_COPY_PLAIN(dst, src)                                  \
  do {                                                             \
    (dst).WordHyoLen = (src).WordHyoLen;                           \
    (dst).FuzoYomiLen = (src).FuzoYomiLen;                         \
    std::memcpy((dst).Reserved2, (src).Reserved2, 2);              \
    (dst).TangoNo = (src).TangoNo;                                 \
    std::memcpy((dst).HinsiInfo, (src).HinsiInfo, HINSI_TBL_SIZE); \
    (dst).TangoAttr = (src).TangoAttr;                             \
    (dst).Route = (src).Route;                                     \
    (dst).EnchoLen = (src).EnchoLen;                               \
  } while (0)

HTBL::HTBL() { clear(); }

HTBL::HTBL(const HTBL& other) : BunData(other.BunData) {
  HTBL_COPY_PLAIN(*this, other);
  RowFlag = other.RowFlag;
  Kakari = other.Kakari;
  CmntLen = other.CmntLen;
  KohoYomiTextLen = other.KohoYomiTextLen;
  Reserved35 = other.Reserved35;
  HyokiPos = other.HyokiPos;
  Reserved46 = other.Reserved46;
  Priority = other.Priority;
  GroupTop = other.GroupTop;
  GroupSub = other.GroupSub;
  SortKey = other.SortKey;
  AssocKohoNo = other.AssocKohoNo;
  ExtByte1 = other.ExtByte1;
  ExtByte2 = other.ExtByte2;
  std::memcpy(Reserved62, other.Reserved62, 2);
  KohoSrc = other.KohoSrc;
  KohoInfo = other.KohoInfo;
}

HTBL& HTBL::operator=(const HTBL& other) {
  if (this == &other) return *this;
  HTBL_COPY_PLAIN(*this, other);
  RowFlag = other.RowFlag;
  Kakari = other.Kakari;
  CmntLen = other.CmntLen;
  KohoYomiTextLen = other.KohoYomiTextLen;
  Reserved35 = other.Reserved35;
  BunData = other.BunData;
  HyokiPos = other.HyokiPos;
  Reserved46 = other.Reserved46;
  Priority = other.Priority;
  GroupTop = other.GroupTop;
  GroupSub = other.GroupSub;
  SortKey = other.SortKey;
  AssocKohoNo = other.AssocKohoNo;
  ExtByte1 = other.ExtByte1;
  ExtByte2 = other.ExtByte2;
  std::memcpy(Reserved62, other.Reserved62, 2);
  KohoSrc = other.KohoSrc;
  KohoInfo = other.KohoInfo;
  return *this;
}

void HTBL::clear() {
  WordHyoLen = 0;
  FuzoYomiLen = 0;
  std::memset(Reserved2, 0, sizeof Reserved2);
  TangoNo = 0;
  std::memset(HinsiInfo, 0, sizeof HinsiInfo);
  TangoAttr = 0;
  Route = 0;
  EnchoLen = 0;
  RowFlag = 0;
  Kakari = 0;
  CmntLen = 0;
  KohoYomiTextLen = 0;
  Reserved35 = 0;
  BunData.clear();
  HyokiPos = 0;
  Reserved46 = 0;
  Priority = 0;
  GroupTop = 0;
  GroupSub = 0;
  SortKey = 0;
  AssocKohoNo = 0;
  ExtByte1 = 0;
  ExtByte2 = 0;
  std::memset(Reserved62, 0, sizeof Reserved62);
  KohoSrc = 0;
  KohoInfo = 0;
}

HTBL2::HTBL2() { clear(); }

HTBL2::HTBL2(const HTBL2& other) : BunData(other.BunData), BunRep(other.BunRep) {
  HTBL_COPY_PLAIN(*this, other);
  Kakari = other.Kakari;
  MaxJiritsuLen = other.MaxJiritsuLen;
  JiritsuLen = other.JiritsuLen;
  TangoFlag = other.TangoFlag;
  std::memcpy(TangoExt, other.TangoExt, sizeof TangoExt);
  Reserved47 = other.Reserved47;
  Settogo = other.Settogo;
  std::memcpy(Reserved69, other.Reserved69, sizeof Reserved69);
  WordSrc = other.WordSrc;
  KanaFilterMark1 = other.KanaFilterMark1;
  KanaFilterMark2 = other.KanaFilterMark2;
  RecoverMark = other.RecoverMark;
  AnsAttr = other.AnsAttr;
  Reserved81 = other.Reserved81;
  AssocIdx = other.AssocIdx;
  ExtByte1 = other.ExtByte1;
  ExtByte2 = other.ExtByte2;
  std::memcpy(Reserved86, other.Reserved86, sizeof Reserved86);
  KohoSrc = other.KohoSrc;
  KohoInfo = other.KohoInfo;
}

HTBL2& HTBL2::operator=(const HTBL2& other) {
  if (this == &other) return *this;
  HTBL_COPY_PLAIN(*this, other);
  Kakari = other.Kakari;
  MaxJiritsuLen = other.MaxJiritsuLen;
  JiritsuLen = other.JiritsuLen;
  TangoFlag = other.TangoFlag;
  std::memcpy(TangoExt, other.TangoExt, sizeof TangoExt);
  Reserved47 = other.Reserved47;
  BunData = other.BunData;
  BunRep = other.BunRep;
  Settogo = other.Settogo;
  std::memcpy(Reserved69, other.Reserved69, sizeof Reserved69);
  WordSrc = other.WordSrc;
  KanaFilterMark1 = other.KanaFilterMark1;
  KanaFilterMark2 = other.KanaFilterMark2;
  RecoverMark = other.RecoverMark;
  AnsAttr = other.AnsAttr;
  Reserved81 = other.Reserved81;
  AssocIdx = other.AssocIdx;
  ExtByte1 = other.ExtByte1;
  ExtByte2 = other.ExtByte2;
  std::memcpy(Reserved86, other.Reserved86, sizeof Reserved86);
  KohoSrc = other.KohoSrc;
  KohoInfo = other.KohoInfo;
  return *this;
}

void HTBL2::clear() {
  WordHyoLen = 0;
  FuzoYomiLen = 0;
  std::memset(Reserved2, 0, sizeof Reserved2);
  TangoNo = 0;
  std::memset(HinsiInfo, 0, sizeof HinsiInfo);
  TangoAttr = 0;
  Route = 0;
  EnchoLen = 0;
  Kakari = 0;
  MaxJiritsuLen = 0;
  JiritsuLen = 0;
  TangoFlag = 0;
  std::memset(TangoExt, 0, sizeof TangoExt);
  Reserved47 = 0;
  BunData.clear();
  BunRep.Clear();
  Settogo = 0;
  std::memset(Reserved69, 0, sizeof Reserved69);
  WordSrc = 0;
  KanaFilterMark1 = 0;
  KanaFilterMark2 = 0;
  RecoverMark = 0;
  AnsAttr = 0;
  Reserved81 = 0;
  AssocIdx = 0;
  ExtByte1 = 0;
  ExtByte2 = 0;
  std::memset(Reserved86, 0, sizeof Reserved86);
  KohoSrc = 0;
  KohoInfo = 0;
}

namespace {

bool AllZero(const BYTE* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

}  // namespace

int HTBL2::isCleared() const {
  bool plain = WordHyoLen == 0 && FuzoYomiLen == 0 && AllZero(Reserved2, sizeof Reserved2) &&
               TangoNo == 0 && AllZero(HinsiInfo, sizeof HinsiInfo) && TangoAttr == 0 &&
               Route == 0 && EnchoLen == 0 && Kakari == 0 && MaxJiritsuLen == 0 &&
               JiritsuLen == 0 && TangoFlag == 0 && AllZero(TangoExt, sizeof TangoExt) &&
               Reserved47 == 0 && Settogo == 0 && AllZero(Reserved69, sizeof Reserved69) &&
               WordSrc == 0 && KanaFilterMark1 == 0 && KanaFilterMark2 == 0 && RecoverMark == 0 &&
               AnsAttr == 0 && Reserved81 == 0 && AssocIdx == 0 && ExtByte1 == 0 && ExtByte2 == 0 &&
               AllZero(Reserved86, sizeof Reserved86) && KohoSrc == 0 && KohoInfo == 0;
  bool dataNeverUsed = BunData.BufSize == 0 && BunData.DataLen == 0 && BunData.pData == nullptr;
  return plain && dataNeverUsed && BunRep.IsCleared() ? 1 : 0;
}
