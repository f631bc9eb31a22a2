// The search engines under the dictionary-match objects: thin request
// layers that open one dictionary set, list the words under a reading, read
// a word's comments and learn or delete a word, each by filling one common
// request record and calling one entry point.
//
// CQuibDicEngine drives the forward-match dictionaries of the dictionary
// engine (common requests 76 to 83 through CQuibDic); CQuibDarEngine drives
// the prediction-dictionary module (the same requests and 88/89 through
// CQuibDar), keeps the module's per-dictionary hit list of the last search
// and can narrow a search to one of its dictionaries.
//
// The word buffer and the search reading belong to the match object; an
// engine only points at them.
#ifndef QUIB_CE_SOTO_FWDMATCH_DIC_ENGINE_H
#define QUIB_CE_SOTO_FWDMATCH_DIC_ENGINE_H

#include "common/dic_request.h"
#include "platform/core/quib_dar.h"

class CQuibDic;

namespace dicmatch {

// Listing modes of a search: the first word under the reading; the next
// entry after one to skip; further words under the reading just accepted;
// the next reading.
constexpr unsigned long DIC_LIST_START = 0;
constexpr unsigned long DIC_LIST_NEXT = 1;
constexpr unsigned long DIC_LIST_ONLY = 2;
constexpr unsigned long DIC_LIST_NEXTYOMI = 3;

// Requests of the prediction-dictionary module beyond the dictionary
// engine's: hand over and take back its dictionary-set information block.
constexpr unsigned long kDarOpenSetInfo = 88;
constexpr unsigned long kDarCloseSetInfo = 89;

constexpr int kHitDicCount = 30;  // dictionaries of the prediction module
constexpr int kPathSize = 261;

class CDicEngine {
 public:
  CDicEngine() = default;
  virtual ~CDicEngine() = default;
  CDicEngine(const CDicEngine&) = delete;
  CDicEngine& operator=(const CDicEngine&) = delete;

  void SetWordBuffer(tagTANGO* word) { m_pTango = word; }
  void SetSearchYomi(unsigned char* reading) { m_pSearchYomi = reading; }
  bool HasComment() const { return m_bHasComment != 0; }

  virtual bool IsOpen() const = 0;
  virtual bool Open(int set) = 0;
  virtual bool Close() = 0;
  virtual bool Search(unsigned long mode, unsigned long* status) = 0;
  // Reads the word's comments up to the first of the kind asked.
  virtual bool GetComment(int kind, tagCMNTPAC& record) = 0;
  virtual bool GetComment(tagCMNTPAC& record, bool first) = 0;
  virtual void SetTango(unsigned char* reading, WCHAR* notation) = 0;
  virtual bool LearnWord(tagTANGO* word) = 0;
  virtual bool DeleteWord(tagTANGO* word) = 0;
  virtual int GetLastError() const = 0;
  virtual int* GetHitDicList() = 0;
  virtual bool initializeDicSet(int set) = 0;
  virtual void finalizeDicSet() = 0;

 protected:
  tagTANGO* m_pTango = nullptr;
  unsigned char* m_pSearchYomi = nullptr;
  BYTE m_bHasComment = 0;
};

// What the two engines share: the request record, the file-set block with
// its path buffers and the request sequences; only the entry point and the
// prediction module's extra fields differ. N is the number of dictionaries
// of a set.
template <class Pac, int N>
class CCmnPacEngine : public virtual CDicEngine {
 public:
  ~CCmnPacEngine() override;

  bool IsOpen() const override { return m_CmnPac.pDicFileSet != nullptr; }
  bool Open(int set) override;
  bool Close() override;
  bool Search(unsigned long mode, unsigned long* status) override;
  bool GetComment(int kind, tagCMNTPAC& record) override;
  bool GetComment(tagCMNTPAC& record, bool first) override;
  void SetTango(unsigned char* reading, WCHAR* notation) override;
  bool LearnWord(tagTANGO* word) override;
  bool DeleteWord(tagTANGO* word) override;
  int GetLastError() const override { return static_cast<int>(m_CmnPac.dwError); }
  int* GetHitDicList() override { return nullptr; }
  bool initializeDicSet(int set) override;
  void finalizeDicSet() override;

  const Pac& Record() const { return m_CmnPac; }

 protected:
  // The file-set block: tagDICFILESET's layout with N dictionaries.
  struct FileSet {
    DWORD dwDicSetNo;
    char* pszUserDic;
    char* apszDic[N];
    DWORD adwDicFlag[N];
  };

  // One request to the engine's entry point; non-zero on success.
  virtual int CallCmn(unsigned long code, Pac* record) = 0;
  // Fields a request of the prediction module adds (the narrowing).
  virtual void FillSearch() {}
  virtual void FillComment() {}
  virtual void AfterSearch() {}
  virtual bool OpenMore() { return true; }
  virtual void AfterClose() {}
  bool Comment(bool first);

  Pac m_CmnPac{};
  FileSet* m_pFileSet = nullptr;
};

class CQuibDicEngine : public CCmnPacEngine<tagCMNPAC, kDicSetFileCount> {
 public:
  explicit CQuibDicEngine(CQuibDic* dic) : m_pDic(dic) {}
  ~CQuibDicEngine() override;

 protected:
  int CallCmn(unsigned long code, tagCMNPAC* record) override;

 private:
  CQuibDic* m_pDic;  // the session's handle, borrowed
};

// One dictionary entry the prediction module hangs on the information
// block: two arrays it owns (first and third word), allocated with malloc
// as the module's own allocations are; the engine frees them with free.
// The first is the dictionary's reading (reading code, NUL-terminated), the
// second word its value, the third its notation (UTF-16, NUL-terminated).
struct tagDARSETENTRY {
  void* pData1;
  DWORD dwParam;
  void* pData2;
};

// The module's dictionary-set information block (requests 88 and 89).
struct tagDARSETINFO {
  LONG lSetNo;  // -1 when made
  tagDARSETENTRY* pCommon;
  tagDARSETENTRY* apEntry[kHitDicCount];
};

class CQuibDarEngine : public CCmnPacEngine<tagCMNPAC_AE, kHitDicCount> {
 public:
  explicit CQuibDarEngine(CQuibDar* dar) : m_pDar(dar) {}
  ~CQuibDarEngine() override;

  int* GetHitDicList() override { return m_anHitDicList; }
  // Narrows the searches to one dictionary (0 to 29), or with 254 to none
  // of them (number -1); off with on 0; any other number changes nothing.
  void SetNarrowDicOption(int on, unsigned long dictionary);
  int IsNarrowDic() const { return m_bNarrowDic; }
  int GetNarrowDicNo() const { return m_nNarrowDicNo; }
  void deleteDicSetInfoAe();
  const tagDARSETINFO* DicSetInfo() const { return m_pDicSetInfoAe; }
  // The information block when the module has handed over a new one since
  // the last call (each open makes one), else null: the completion's report
  // of a new list of the dictionaries its searches hit, read once.
  const tagDARSETINFO* TakeNewDicSetInfo();

 protected:
  int CallCmn(unsigned long code, tagCMNPAC_AE* record) override;
  void FillSearch() override;
  void FillComment() override;
  void AfterSearch() override;
  bool OpenMore() override;
  void AfterClose() override { deleteDicSetInfoAe(); }

 private:
  CQuibDar* m_pDar;  // the session's handle, borrowed
  tagDARSETINFO* m_pDicSetInfoAe = nullptr;
  int m_bNewDicSetInfo = 0;
  int m_anHitDicList[kHitDicCount] = {};
  int m_bNarrowDic = 0;
  int m_nNarrowDicNo = 0;
};

}  // namespace dicmatch

#endif  // QUIB_CE_SOTO_FWDMATCH_DIC_ENGINE_H
