// The records a per-input-context object hands to the user-interface
// controller for one engine answer: the composition, a commit, the current
// clause, the candidate list with its candidates, and the guide line.
#ifndef QUIB_SHELL_UI_INFO_H
#define QUIB_SHELL_UI_INFO_H

#include <memory>
#include <vector>

#include "common/win_type.h"
#include "platform/core/comp_str.h"
#include "platform/core/dual_string.h"

class CDrmIF;

// A composition string whose 8-bit side is the Windows code page.
class CWinDualCompStr : public CDualCompStr {
 public:
  using CDualCompStr::CDualCompStr;
  const CStringConverter* GetWtoAConverter() const override;
  const CStringConverter* GetAtoWConverter() const override;
};

// A composition string whose 8-bit side is Latin-1: how a one-character
// Latin result of the half-width mode is committed.
class CLatin1DualCompStr : public CWinDualCompStr {
 public:
  using CWinDualCompStr::CWinDualCompStr;
  const CStringConverter* GetWtoAConverter() const override;
  const CStringConverter* GetAtoWConverter() const override;
};

// The reading code as one UTF-16 unit per byte (half-width katakana or
// ASCII): the reading of the standard composition header.
class CHalfWidthReadCompStr : public CDualCompStr {
 public:
  using CDualCompStr::CDualCompStr;
  const CStringConverter* GetWtoAConverter() const override;
  const CStringConverter* GetAtoWConverter() const override;
};

// The reading code as full-width katakana with voiced marks joined: the
// reading the composition windows show.
class CDualRegularizedReadCompStr : public CDualCompStr {
 public:
  using CDualCompStr::CDualCompStr;
  const CStringConverter* GetWtoAConverter() const override;
  const CStringConverter* GetAtoWConverter() const override;
};

struct CCompositionInfo {
  CDualCompStr* pComposition = nullptr;
  CDualCompStr* pReading = nullptr;
  bool bCompositionFlag = false;  // change bit 0x0008
  bool bDisplayMode1 = false;
  bool bDisplayMode2 = false;
  // Bytes 0, 1 and 28 of each clause's record.
  std::vector<BYTE> clauseByte0, clauseByte1, clauseByte28;
  CDrmIF* pDrmIF = nullptr;
};

// The font a commit asks for.
enum SpecialFontType { FONT_NONE = 0, FONT_KIND16 = 1, FONT_KIND3 = 2, FONT_KIND1 = 3, FONT_KIND2 = 4 };

struct CCommitStringInfo {
  CDualCompStr* pResult = nullptr;
  CDualCompStr* pReading = nullptr;
  std::vector<BYTE> clauseKinds;
  SpecialFontType fontType = FONT_NONE;
  CDualString extraText;
};

struct CClauseInfo {
  CDualString notation;
  CDualString reading;
  int nValue1 = 0;
  int nValue2 = 0;
};

struct CCandidateWord {
  CDualString text;
  int nAttribute = 0;
  int nValue = 0;
  BYTE bit23 = 0;
  BYTE bit24 = 0;
  CDualString secondText;
  bool bSpecial = false;
  WORD wValues[3] = {};
  WORD wLastValue = 0;
};

struct CCandidateInfo : CClauseInfo {
  CCandidateInfo() = default;
  CCandidateInfo(const CCandidateInfo&) = delete;
  CCandidateInfo& operator=(const CCandidateInfo&) = delete;

  std::vector<CCandidateWord> candidates;
  BYTE bFlagA = 0;
  BYTE bFlagB = 0;
  int nListKind = 0;
  int nSecondKind = 0;
  CDualString title;
  // The other readings of the clause: a block of the reading-list module's
  // layout (six header words, offsets, terminated readings), owned.
  std::unique_ptr<BYTE[]> pOtherReadings;
  DWORD dwOtherReadingsSize = 0;
  void* pGroupData = nullptr;  // the usage-example data of the answer
  int nThirdKind = 0;
  char* pExtraText = nullptr;  // the engine's
  WORD* pWord = nullptr;
  int nWord = 0;
  int nFlagC = 0;
  BYTE bFlagD = 0;
  int nValueE = 0;
  CDrmIF* pDrmIF = nullptr;  // value F
  DWORD dwValueG = 0;
  void* pKohoGroupList = nullptr;  // value H: the CKohoGroupList of the session
};

struct CGuideLineInfo {
  CGuideLineInfo() = default;
  CGuideLineInfo(const CGuideLineInfo&) = delete;
  CGuideLineInfo& operator=(const CGuideLineInfo&) = delete;

  DWORD dwValue8 = 0;
  DWORD dwValue36 = 0;
  DWORD dwMode = 0;
  DWORD dwValue40 = 0;
  CDualString text;
  DWORD dwValue44 = 0;
  CDualString secondText;
  std::u16string extraText;
  DWORD dwExtraSize = 0;
  std::unique_ptr<BYTE[]> pExtra;
};

#endif  // QUIB_SHELL_UI_INFO_H
