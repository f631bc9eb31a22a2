// CDicResource: the engine's built-in tables, found by name through the
// OS layer in the library's own module.
//
// The templates of new dictionary files (common headers and the topics of
// user dictionaries), the reading-code table, the first keys of a new
// file's blocks and the names of the 70 registration parts of speech. The
// object has no state of its own.
#ifndef QUIB_DIC_DIC_RESOURCE_H
#define QUIB_DIC_DIC_RESOURCE_H

#include "common/win_type.h"

struct tagHINSTR;

// Sizes of the tables the callers copy.
constexpr DWORD kResCmnHeaderSize = 128;
constexpr DWORD kResCodeDataSize = 512;
constexpr DWORD kResIndexKeyLen = 16;
constexpr DWORD kResHinsiNameLen = 16;

class CDicResource {
 public:
  CDicResource() = default;
  ~CDicResource() = default;

  // Each answers the table of its name, or null with last error 0.
  // "RESCMNHEADER": the common header of user and forward-match dictionaries.
  const BYTE* GetCmnHeader() const;
  // "RESPDICCMNHEADER": the common header of plain system dictionaries.
  const BYTE* GetPlainDicCmnHeader() const;
  // "USERDICTOPIC", "FWDMATCHUSERDICTOPIC": Shift-JIS titles.
  const BYTE* GetUserDicTopic() const;
  const BYTE* GetFwdMatchUserDicTopic() const;
  // "RESDOUBLE": 256 big-endian 16-bit codes, one per reading byte.
  const BYTE* GetCodeData() const;
  // "RESBLOCKINFO": 16-byte first keys of a new file's blocks, ended by an
  // empty one.
  const BYTE* GetIndexData() const;
  // Fills 70 records (numbers 1 to 70 and their Shift-JIS names) from
  // "RESDICHINSISTRING"; 0 when the table cannot be found. The last error
  // is cleared first.
  int GetRegWordStyle(tagHINSTR* list) const;

 private:
  static const BYTE* Find(const char* name);
};

#endif  // QUIB_DIC_DIC_RESOURCE_H
