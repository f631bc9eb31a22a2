// The classes of the proof-reading comment kinds that a dictionary word
// carries: misuse (5) and misuse with replacements (11), misreading by
// match records (9), kana usage (1-3) and kana misreading (8), name changes
// (10), correction tips (12), how-to (13) and colloquial expressions (16).
// The homophone groups (14) are in douongo_cmnt_data.h.
//
// Most of them decide by match records: each names the ancillary words
// that must follow the word and the reading or notation that must precede
// it, perhaps over several clauses (kousei_cmnt_match.cpp).
#ifndef QUIB_CE_NAKA_KOUSEI_CMNT_KINDS_H
#define QUIB_CE_NAKA_KOUSEI_CMNT_KINDS_H

#include "ce/naka/cmnt_kind.h"
#include "ce/naka/kousei_cmnt_data.h"

// One match record of a comment.
struct tagKOUSEIMATCH {
  unsigned char* pFuzo = nullptr;  // ancillary-word pattern (reading codes) or null
  unsigned char* pYomi = nullptr;  // reading that must precede, or null
  WCHAR* pHyoki = nullptr;         // notation that must precede, or null
  LONG nType = 0;                  // 0-9; 4 splits both at "/" into per-clause parts
  LONG bRenyo = 0;                 // the preceding text may stand before one modifier
  LONG nHyokiLen = 0;
};

// A clause that modifies the next one: an adverbial word alone or with と
// or に, or an inflecting word in its continuative form without more.
bool PrfIsModifierClause(const CBunsetu& view, short position);

// Misuse (kind 5): the comment text names the right expression.
class CGoyouCmntData : public CKouseiCmntData {
 public:
  static constexpr int kMatchMax = 5;

  // With parse non-zero, the text and the match records (for kind 13 the
  // first substitution string only) of kinds 5, 9, 11, 13 and 16 are read.
  CGoyouCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record, int parse);
  ~CGoyouCmntData() override;

  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  using CKouseiCmntData::getReplaceInfo;
  // The clause followed by the comment between the two marks.
  int getReplaceInfo(WCHAR open, WCHAR close, const CBunsetu& clause,
                     tag_PRFREPLACE& record) override;
  bool IsValidID() const override { return m_wKind == CMNT_GOYOU; }

  bool isAvailChkMatch() const override { return true; }
  const WCHAR* getComment() const override { return m_pComment; }
  int getMatchDataNum() const override { return m_nMatchNum; }
  int getMatchType(int i) const override { return Valid(i) ? m_match[i].nType : 0; }
  const unsigned char* getMatchFuzo(int i) const override {
    return Valid(i) ? m_match[i].pFuzo : nullptr;
  }
  const unsigned char* getMatchYomi(int i) const override {
    return Valid(i) ? m_match[i].pYomi : nullptr;
  }
  const WCHAR* getMatchHyoki(int i) const override {
    return Valid(i) ? m_match[i].pHyoki : nullptr;
  }
  int IsRenyoSyusyokuOK(int i) const override { return Valid(i) ? m_match[i].bRenyo : 0; }

 protected:
  bool Valid(int i) const { return i >= 0 && i < m_nMatchNum; }
  // Copies the comment text (false when it cannot be held).
  bool CopyComment(const tagCMNTGET& record);
  void initMatchData();

  WCHAR* m_pComment = nullptr;
  LONG m_nMatchNum = 0;
  tagKOUSEIMATCH m_match[kMatchMax];
};

// Misreading found by match records (kind 9).
class CGodokuAICmntData : public CGoyouCmntData {
 public:
  CGodokuAICmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record)
      : CGoyouCmntData(analysis, clause, record, 1) {}
  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  bool IsValidID() const override { return m_wKind == CMNT_GODOKU_AI; }
};

// Kana usage (kinds 1 to 3): the text is the right kana spelling.
class CKanaCmntData : public CKouseiCmntData {
 public:
  CKanaCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record);
  ~CKanaCmntData() override;
  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  bool IsValidID() const override { return m_wKind >= 1 && m_wKind <= 3; }

 protected:
  int Check(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
            bool styleMatters, bool markAnyKind);
  WCHAR* m_pText = nullptr;
};

// Misreading of a kana spelling (kind 8).
class CGodokuCmntData : public CKanaCmntData {
 public:
  using CKanaCmntData::CKanaCmntData;
  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  bool IsValidID() const override { return m_wKind == CMNT_GODOKU; }
};

// Misuse with a list of replacements (kind 11): the text is the misused
// expression, a count and the replacement words (reading:notation:class).
class CGoyouExCmntData : public CGoyouCmntData {
 public:
  CGoyouExCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record)
      : CGoyouCmntData(analysis, clause, record, 1) {}
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  using CGoyouCmntData::getReplaceInfo;
  int getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause,
                     tag_PRFREPLACE& record, int replaced) override;
  bool IsValidID() const override { return m_wKind == CMNT_GOYOU_EX; }
  // The notation of a replacement word inflected like the clause; what
  // CAnalysis::CvtKatuFuzo answers.
  int getReplaceStr(CAnalysis* analysis, const CBunsetu& clause, int replaced,
                    const unsigned char* yomi, const WCHAR* hyoki, int hinsiNo, int eRow,
                    WCHAR* out);
};

// Name change (kind 10): a place, institution or municipality renamed.
class CNameChangeCmntData : public CGoyouCmntData {
 public:
  CNameChangeCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record);
  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  using CGoyouCmntData::getReplaceInfo;
  int getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause,
                     tag_PRFREPLACE& record, int replaced) override;
  bool IsValidID() const override { return m_wKind == CMNT_NAME_CHANGE; }

  int confirmChangeType();
  const WCHAR* getChangeTypeStr() const;
  // The comment (the caller frees it with delete[]), or null.
  WCHAR* getAlternativeStr(const CAnalysis* analysis, const CBunsetu& clause) const;
  int isExistFormerExpression(const CBunsetu& clause) const;
  int isIndividualException(const CBunsetu& clause) const;

 private:
  LONG m_nChangeType[kMatchMax] = {};
  LONG m_nSubType[kMatchMax] = {};
  LONG m_bConfirmed = 0;
  LONG m_nConfirmedType = 0;
  LONG m_nConfirmedSubType = 0;
};

// Correction tip (kind 12): alternatives of the word, no comment text.
class CCorrectTipCmntData : public CKouseiCmntData {
 public:
  static constexpr int kStrMax = 5;
  CCorrectTipCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record);
  ~CCorrectTipCmntData() override;
  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  using CKouseiCmntData::getReplaceInfo;
  int getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause,
                     tag_PRFREPLACE& record, int replaced) override;
  bool IsValidID() const override { return m_wKind == CMNT_CORRECT_TIP; }

 private:
  LONG m_nTipKind = 0;
  LONG m_nStrNum = 0;
  WCHAR* m_pStr[kStrMax] = {};
};

// How-to (kind 13): an explanation of how the expression is used.
class CHowToCmntData : public CGoyouCmntData {
 public:
  CHowToCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record);
  ~CHowToCmntData() override;
  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  bool IsValidID() const override { return m_wKind == CMNT_HOWTO; }

 private:
  WCHAR* m_pBody = nullptr;
};

// Colloquial expression (kind 16): the text is the standard form.
class CBrokenCmntData : public CGoyouCmntData {
 public:
  CBrokenCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record)
      : CGoyouCmntData(analysis, clause, record, 1) {}
  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  int SetComment(const CAnalysis* analysis, const CConvertEngine* engine, const CBunsetu& clause,
                 tag_PRF_EXPLAININFO& explain, int count, const tag_KEITAISO* morphemes) override;
  using CGoyouCmntData::getReplaceInfo;
  int getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause,
                     tag_PRFREPLACE& record, int replaced) override;
  bool IsValidID() const override { return m_wKind == CMNT_BROKEN; }
};

#endif  // QUIB_CE_NAKA_KOUSEI_CMNT_KINDS_H
