// The text palette's files: the fixed-tag file ("TPF", quibtp.tpf), the
// user text file ("TPU", quibtp.tpu; the greeting collection has the same
// format) and extension text files ("TPE").
//
// Layout (32-bit words little-endian):
//   0    768  data-file header (CQBDataCommonHeader), file id TPF/TPU/TPE
//   768   64  marker: "qbtxt data file", a zero byte, 48 zero bytes
//   832   64  sixteen words: word 0 the composition format (user file),
//             word 4 the file's flag (fixed-tag and user files)
//   896       sections: TPF tags; TPU phrases, categories, tags; TPE
//             phrases, categories
// Tag section: count (at most 20), then per tag name length (<= 20 units),
// text length (<= 64), identifier, format, name, text. Phrase section:
// count (<= 200), then per phrase length (<= 1,000), identifier, value,
// text. Category section: count (<= 20), then per category name length
// (<= 30), identifier, a reserved word (0), name, 20 member bytes. Texts
// are UTF-16, low byte first, each byte XOR kTpScrambleByte, without
// terminator.
//
// Every file is read and written through the host's file manager. A save
// writes a new file beside the old one and renames it over it, so a save
// that fails part-way leaves the old file whole.
#ifndef QUIB_UI_TP_DATA_FILE_H
#define QUIB_UI_TP_DATA_FILE_H

#include <string>
#include <vector>

#include "common/nsio.h"
#include "common/win_type.h"
#include "ui/qb_data_common_header.h"
#include "ui/tag_data.h"
#include "ui/tp_category.h"
#include "ui/tp_text.h"

constexpr BYTE kTpScrambleByte = 0x6B;
constexpr DWORD kTpHeaderEnd = 768;
constexpr DWORD kTpSectionsStart = 896;
constexpr int kTpWords = 16;

class CTPDataFile {
 public:
  explicit CTPDataFile(NSIO_MNG* mng);
  virtual ~CTPDataFile();
  CTPDataFile(const CTPDataFile&) = delete;
  CTPDataFile& operator=(const CTPDataFile&) = delete;

  void SetDataFilePath(const char* path);
  const char* GetDataFilePath() const { return m_Path.c_str(); }
  // The header of the file at the path.
  virtual int Load();
  virtual int Save() { return 0; }
  // Makes the file anew with only the 768-byte header; 1 when written.
  virtual int MakeNewHeader();
  virtual int Check() { return CheckHeader(); }
  virtual int CheckHeader();

  CQBDataCommonHeader& Header() { return m_Header; }
  int GetFlag() const { return m_nFlag; }
  void SetFlag(int flag) { m_nFlag = flag ? 1 : 0; }
  DWORD GetWord(int i) const { return m_dwWords[i]; }
  void SetWord(int i, DWORD value) { m_dwWords[i] = value; }

  // The bytes of a whole file; false when it does not open or read.
  static bool ReadFileBytes(const std::string& path, NSIO_MNG* mng, std::vector<BYTE>* bytes);
  static DWORD LoadDword(const BYTE* p);
  static void LoadWstr(WCHAR* out, const BYTE* p, int units);

 protected:
  // The whole file when it has the header, the kind and the marker, else
  // false; takes the sixteen words.
  bool ReadWhole(std::vector<BYTE>* bytes);
  // The file's body after the header: marker, words, then `sections`;
  // `header` the 768 bytes to write before it. Written beside the file and
  // renamed over it.
  bool WriteWhole(const BYTE* header, const std::vector<BYTE>& body);
  std::vector<BYTE> MarkerAndWords() const;
  static void PutDword(std::vector<BYTE>* out, DWORD value);
  static void PutWstr(std::vector<BYTE>* out, const WCHAR* text, int units);

  NSIO_MNG* m_pMng;
  CQBDataCommonHeader m_Header;
  std::string m_Path;
  int m_nFlag = 0;
  DWORD m_dwWords[kTpWords] = {};
};

class CTpTagDataFile : public CTPDataFile {
 public:
  explicit CTpTagDataFile(NSIO_MNG* mng) : CTPDataFile(mng) {}
  CTagData& Tags() { return m_Tags; }
  // Reads a tag section at p (available bytes) into the store; the bytes
  // taken through *used. 1, or 0.
  int ReadTagData(const BYTE* p, size_t available, int* used);

 protected:
  void PutTagSection(std::vector<BYTE>* out) const;
  CTagData m_Tags;
};

class CFixedTagFile : public CTpTagDataFile {
 public:
  explicit CFixedTagFile(NSIO_MNG* mng) : CTpTagDataFile(mng) {}
  int Load() override;
  int Save() override;
  int CheckHeader() override;
};

class CTpTextDataFile : public CFixedTagFile {
 public:
  explicit CTpTextDataFile(NSIO_MNG* mng) : CFixedTagFile(mng) {}
  CTPText& Texts() { return m_Texts; }
  CTPCategory& Categories() { return m_Categories; }
  int ReadTextData(const BYTE* p, size_t available, int* used);
  int ReadCategoryData(const BYTE* p, size_t available, int* used);

 protected:
  // Loads phrases and categories (then tags, for the user file) after the
  // words; saves them likewise over the existing file's header.
  int LoadText(const char* kind, bool userFile);
  int SaveText(bool userFile);
  CTPText m_Texts;
  CTPCategory m_Categories;
};

class CTPUserDataFile : public CTpTextDataFile {
 public:
  explicit CTPUserDataFile(NSIO_MNG* mng) : CTpTextDataFile(mng) {}
  int Load() override { return LoadText("TPU", true); }
  int Save() override { return SaveText(true); }
  int CheckHeader() override;
};

class CTpExtDataFile : public CTpTextDataFile {
 public:
  explicit CTpExtDataFile(NSIO_MNG* mng) : CTpTextDataFile(mng) {}
  int Load() override { return LoadText("TPE", false); }
  int Save() override { return SaveText(false); }
  int CheckHeader() override;
};

#endif  // QUIB_UI_TP_DATA_FILE_H
