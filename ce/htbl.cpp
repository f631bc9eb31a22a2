/*
 * Gives the candidate records HTBL and HTBL2 their copying, clearing and, for HTBL2, the test for
 * an untouched entry. Plain members go through the templates for the shared names and then a list
 * for each record, while BunData and BunRep are copied and emptied by their own operations. The
 * members are listed by hand, so a new one has to be added to the copy, to clear and, in HTBL2, to
 * isCleared.
 */
#include "common/htbl.h"

#include <cstring>

namespace {

// The members that a row and an entry name alike: copied and cleared by
// one template for both records.
template <typename Record>
void CopyCommonPlain(Record& dst, const Record& src) {
  dst.WordHyoLen = src.WordHyoLen;
  dst.FuzoYomiLen = src.FuzoYomiLen;
  // Source and destination are the same record type, so the size of the destination's array fits
  // the source's too.
  std::memcpy(dst.Reserved2, src.Reserved2, sizeof dst.Reserved2);
  dst.TangoNo = src.TangoNo;
  std::memcpy(dst.HinsiInfo, src.HinsiInfo, sizeof dst.HinsiInfo);
  dst.TangoAttr = src.TangoAttr;
  dst.Route = src.Route;
  dst.EnchoLen = src.EnchoLen;
  dst.Kakari = src.Kakari;
  dst.ExtByte1 = src.ExtByte1;
  dst.ExtByte2 = src.ExtByte2;
  dst.KohoSrc = src.KohoSrc;
  dst.KohoInfo = src.KohoInfo;
}

template <typename Record>
void ClearCommonPlain(Record& r) {
  r.WordHyoLen = 0;
  r.FuzoYomiLen = 0;
  std::memset(r.Reserved2, 0, sizeof r.Reserved2);
  r.TangoNo = 0;
  std::memset(r.HinsiInfo, 0, sizeof r.HinsiInfo);
  r.TangoAttr = 0;
  r.Route = 0;
  r.EnchoLen = 0;
  r.Kakari = 0;
  r.ExtByte1 = 0;
  r.ExtByte2 = 0;
  r.KohoSrc = 0;
  r.KohoInfo = 0;
}

// Copies every member that is not owned; the owned parts (BunData, BunRep)
// are copied deeply by the callers.
void CopyPlain(HTBL& dst, const HTBL& src) {
  CopyCommonPlain(dst, src);
  dst.RowFlag = src.RowFlag;
  dst.CmntLen = src.CmntLen;
  dst.KohoYomiTextLen = src.KohoYomiTextLen;
  dst.Reserved35 = src.Reserved35;
  dst.HyokiPos = src.HyokiPos;
  dst.Reserved46 = src.Reserved46;
  dst.Priority = src.Priority;
  dst.GroupTop = src.GroupTop;
  dst.GroupSub = src.GroupSub;
  dst.SortKey = src.SortKey;
  dst.AssocKohoNo = src.AssocKohoNo;
  std::memcpy(dst.Reserved62, src.Reserved62, sizeof dst.Reserved62);
}

void CopyPlain(HTBL2& dst, const HTBL2& src) {
  CopyCommonPlain(dst, src);
  dst.MaxJiritsuLen = src.MaxJiritsuLen;
  dst.JiritsuLen = src.JiritsuLen;
  dst.TangoFlag = src.TangoFlag;
  std::memcpy(dst.TangoExt, src.TangoExt, sizeof dst.TangoExt);
  dst.CwaStatus = src.CwaStatus;
  dst.Settogo = src.Settogo;
  std::memcpy(dst.Reserved69, src.Reserved69, sizeof dst.Reserved69);
  dst.WordSrc = src.WordSrc;
  dst.KanaFilterMark1 = src.KanaFilterMark1;
  dst.KanaFilterMark2 = src.KanaFilterMark2;
  dst.RecoverMark = src.RecoverMark;
  dst.AnsAttr = src.AnsAttr;
  dst.Reserved81 = src.Reserved81;
  dst.AssocIdx = src.AssocIdx;
  std::memcpy(dst.Reserved86, src.Reserved86, sizeof dst.Reserved86);
}

}  // namespace

HTBL::HTBL() { clear(); }

// BunData is copied in the initializer and CopyPlain then sets every other member, so no clear is
// needed first.
HTBL::HTBL(const HTBL& other) : BunData(other.BunData) { CopyPlain(*this, other); }

HTBL& HTBL::operator=(const HTBL& other) {
  // Without this return a self-assignment would hand memcpy the same array as source and
  // destination, which it does not allow.
  if (this == &other) return *this;
  CopyPlain(*this, other);
  BunData = other.BunData;
  return *this;
}

// BunData manages a buffer, so it is emptied by its own clear; setting the whole record to zero
// bytes would overwrite its pointer.
void HTBL::clear() {
  ClearCommonPlain(*this);
  RowFlag = 0;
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
  std::memset(Reserved62, 0, sizeof Reserved62);
}

HTBL2::HTBL2() { clear(); }

// Both owned parts are built from the other entry before CopyPlain fills in the plain members, in
// the same division of work as HTBL.
HTBL2::HTBL2(const HTBL2& other) : BunData(other.BunData), BunRep(other.BunRep) {
  CopyPlain(*this, other);
}

HTBL2& HTBL2::operator=(const HTBL2& other) {
  if (this == &other) return *this;
  CopyPlain(*this, other);
  BunData = other.BunData;
  BunRep = other.BunRep;
  return *this;
}

// Sets to zero exactly the plain members that isCleared tests, and leaves BunData and BunRep to
// their own clearing.
void HTBL2::clear() {
  ClearCommonPlain(*this);
  MaxJiritsuLen = 0;
  JiritsuLen = 0;
  TangoFlag = 0;
  std::memset(TangoExt, 0, sizeof TangoExt);
  CwaStatus = 0;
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
  std::memset(Reserved86, 0, sizeof Reserved86);
}

namespace {

bool AllZero(const BYTE* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

}  // namespace

// An entry counts as cleared when its plain members are all zero, BunRep reports itself cleared
// and BunData has no buffer.
int HTBL2::isCleared() const {
  bool plain = WordHyoLen == 0 && FuzoYomiLen == 0 && AllZero(Reserved2, sizeof Reserved2) &&
               TangoNo == 0 && AllZero(HinsiInfo, sizeof HinsiInfo) && TangoAttr == 0 &&
               Route == 0 && EnchoLen == 0 && Kakari == 0 && MaxJiritsuLen == 0 &&
               JiritsuLen == 0 && TangoFlag == 0 && AllZero(TangoExt, sizeof TangoExt) &&
               CwaStatus == 0 && Settogo == 0 && AllZero(Reserved69, sizeof Reserved69) &&
               WordSrc == 0 && KanaFilterMark1 == 0 && KanaFilterMark2 == 0 && RecoverMark == 0 &&
               AnsAttr == 0 && Reserved81 == 0 && AssocIdx == 0 && ExtByte1 == 0 && ExtByte2 == 0 &&
               AllZero(Reserved86, sizeof Reserved86) && KohoSrc == 0 && KohoInfo == 0;
  // Asks for more than an empty text: an entry with DataLen 0 still counts as used while pData or
  // BufSize shows a buffer.
  bool dataNeverUsed = BunData.BufSize == 0 && BunData.DataLen == 0 && BunData.pData == nullptr;
  return plain && dataNeverUsed && BunRep.IsCleared() ? 1 : 0;
}

// TangoFlag is read as the number of bytes in use in TangoExt, which holds two-byte items with the
// class in the first byte. With TangoFlag 5 the offsets 0 and 2 are compared and the odd fifth
// byte is passed over; with 0 nothing matches.
bool HTBL2::HasSemanticClass(BYTE cls) const {
  // The cap keeps the loop inside TangoExt when TangoFlag is larger than the array.
  const int bytes = TangoFlag < sizeof TangoExt ? TangoFlag : static_cast<int>(sizeof TangoExt);
  for (int i = 0; i + 1 < bytes; i += 2) {
    if (TangoExt[i] == cls) return true;
  }
  return false;
}
