// CDicFileNull: the stand-in user dictionary of a dictionary set whose user
// dictionary name is missing, empty or too long. It answers every question
// as an empty dictionary that holds no record, without touching a file,
// and refuses to be opened for writing.
#ifndef QUIB_DIC_DIC_FILE_NULL_H
#define QUIB_DIC_DIC_FILE_NULL_H

#include "dic/dic_file_user.h"

class CDicFileNull : public CDicFileUser {
 public:
  CDicFileNull(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version);
  ~CDicFileNull() override;

  // Last error 1 and 0 when the open mode asks for writing; else 1, and
  // nothing is opened.
  int DicOpen(int unused) override;
  int DicClose() override { return 1; }
  int DicCloseLite() override { return 1; }
  int CheckDic() override { return 1; }
  // Kind 20, sub-kind 0, user flag 1 (each where a place is given); 1.
  virtual int CheckQuibDic(int* kind, DWORD* subKind, DWORD* user);
  // The same through the kind test of every dictionary file; type bits 0,
  // standard.
  int CheckQuibDic(int* kind, DWORD* subKind, DWORD* user, DWORD* typeBits,
                   int* notStandard) override;
  int GetHinsi(const BYTE* reading, BYTE* row, DWORD& flags, int& found) override;
  int GetCont(const BYTE* reading, int& found, int reload) override;
  int SearchKey(const BYTE* /*reading*/, int /*withContent*/) override { return 0; }
  // Status -1 (the end) and progress 100 at once.
  int Search(tagSRCHPAC* request, tagTANGO* out, tagKGRINF* kugiri, DWORD& options, DWORD* count,
             DWORD* progress, const tagHYOKIMODE& mode, int& status, int* extra) override;
  int GetListRecord(tagSRCHPAC* request, DWORD& options, DWORD* progress, int& status) override;
  // An empty title.
  int GetDicTitle(char* out) override;
  virtual BYTE* GetExcCancel() { return nullptr; }
  BYTE* GetExcCancel(int /*reread*/) override { return nullptr; }
  int GetCatCancel(const WCHAR* /*hyoki1*/, const WCHAR* /*hyoki2*/, BYTE /*kind*/) override {
    return 0;
  }
  int ReviveCatCancel(const WCHAR* /*hyoki1*/, const WCHAR* /*hyoki2*/, BYTE /*kind*/) override {
    return 0;
  }
  int GetRecCancel(tagRECOUT* /*entry*/) override { return 0; }
  int ReviveRecCancel(tagRECOUT* /*entry*/) override { return 0; }
  int DeleteWord(const tagTANGO* /*word*/, const tagHYOKIMODE& /*mode*/) override { return 1; }
  int LrnKakari(const tagDICGET* /*request*/, WORD /*selector*/) override { return 1; }
  int LrnKakari(const tagTANGO* /*word*/) override { return 1; }
  virtual int GetBlockKosu() const { return 0; }
  int GetBlockKosu() override { return 0; }
  int SetOldBlockIndex(CDicOld* /*old*/, DWORD /*oldKind*/) override { return 0; }
  int ConvertDic(const BYTE* /*comment*/) override { return 0; }
  int IsSystemDic() override { return 0; }
};

#endif  // QUIB_DIC_DIC_FILE_NULL_H
