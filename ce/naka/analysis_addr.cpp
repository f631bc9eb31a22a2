// CAnalysis: the address forms of a postal-code conversion in the
// candidate list, in the clause output and in learning (through the
// analyser's CAddrMgr).
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/koho_text.h"
#include "ce/naka/sep_addr.h"

namespace {
constexpr unsigned short kCodeUnits = 100;  // a clause notation's units
}  // namespace

short CAnalysis::SepAddDeriveAddress(short n) {
  CConvertEngine* ce = m_pEngine;
  const DWORD kept = m_dwWordInfo;
  if (m_pAddrMgr != nullptr && ce != nullptr) {
    const short clause = ce->PreBunsetuNum;
    if (!m_pAddrMgr->CheckDeriveAddress(m_wzHyoki, m_nHyokiLen, m_dwWordInfo, m_byWordInfo,
                                        KohoYomi(), n, true)) {
      m_pAddrMgr->clearPrefectureStr(clause);
    } else {
      m_pAddrMgr->setPrefectureStr(clause, m_wzHyoki, GetPrefectureLen(m_wzHyoki, m_nHyokiLen));
      ULONG info = 0;
      if (m_pAddrMgr->Get1stData(m_wzHyoki, m_nHyokiLen, info)) {
        m_dwWordInfo = info;
        short r = SetKohoBufSub(n);
        if (r != -1 && m_pAddrMgr->Get2ndData(m_wzHyoki, m_nHyokiLen, info)) {
          m_dwWordInfo = info;
          r = SetKohoBufSub(n);
        }
        m_dwWordInfo = kept;
        return r == -1 ? -1 : 0;
      }
    }
  }
  return SetKohoBufSub(n) == -1 ? -1 : 1;
}

int CAnalysis::SepOutDeriveAddress(const unsigned char* yomi, short n) {
  CConvertEngine* ce = m_pEngine;
  if (m_pAddrMgr == nullptr || ce == nullptr) return 0;
  HTBL2& out = ce->OutWordInfo;
  const int bytes = ce->OutHyokiLen > 0 ? ce->OutHyokiLen : 0;
  const short units = static_cast<short>(bytes / 2 < kAddrUnits ? bytes / 2 : kAddrUnits - 1);
  const bool address = GetPrefectureLen(ce->OutHyoki, units) > 0 ||
                       m_pAddrMgr->CheckDeriveAddress(ce->OutHyoki, units, out.TangoNo,
                                                      out.HinsiInfo, yomi, n, true);
  if (!IsZipYomi(yomi, n, false) || !address) return 0;
  // A postal code typed among other text is kept as typed: the digits may
  // be any number of that shape (an order number), and replacing them
  // loses what the user wrote. The clause shows the code, as a word of no
  // dictionary, and its list offers the address forms behind it.
  WCHAR code[kCodeUnits + 1];
  const short len = Yomi2Hyoki(yomi, static_cast<unsigned short>(n), code, kCodeUnits, 0, 0, nullptr);
  if (len <= 0) return 0;
  std::memcpy(ce->OutHyoki, code, sizeof(WCHAR) * len);
  ce->OutHyoki[len] = 0;
  out.TangoNo = kohotext::kDerived;
  out.BunData.clear();
  ce->OutHyokiLen = static_cast<short>(2 * len);
  out.WordHyoLen = static_cast<BYTE>(2 * len);
  return 1;
}

int CAnalysis::SepGetFullAddress(short clause, WCHAR* notation) {
  if (m_pAddrMgr == nullptr || notation == nullptr) return 1;
  short n = 0;
  while (n < kAddrUnits - 1 && notation[n] != 0) ++n;
  if (GetPrefectureLen(notation, n) != 0) return 1;
  const WCHAR* pref = m_pAddrMgr->getPrefectureStr(clause);
  short p = 0;
  while (pref != nullptr && p < kPrefUnits && pref[p] != 0) ++p;
  // A clause whose prefecture was never stored, or was emptied by a later
  // candidate that was no address, is learned as it was committed.
  if (p != 3 && p != 4) return 1;
  std::memmove(notation + p, notation, sizeof(WCHAR) * (n + 1));
  std::memcpy(notation, pref, sizeof(WCHAR) * p);
  return 1;
}
