// CAnalysis: the analyser's learning block in the user dictionary of the
// default dictionary set. Three kinds of learning live there: the learned
// order of postal-code candidates and the division and replacement
// learning of the context analyser. The block is 1,024 bytes, little-endian:
//
//   0   2  length of what follows (the writer's final position less 2)
//   2   2  9, then the signature "QUIB2001" and its 0 byte (not compared)
//   13  2  1, then one byte of flags: bit 0 postal, bit 1 division, bit 2
//          replacement section present
//   16     the sections present in that order, each a 2-byte length and
//          that many bytes; the bytes after the last are 0
//
// The block comes from a file, so every length in it is checked against
// the block before anything is read through it; a length word that would
// reach past the 1,024 bytes makes the block damaged, and a damaged block
// is taken as empty.
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cpssrestricter.h"

namespace {

constexpr char kSignature[] = "QUIB2001";  // stored with its 0 byte: 9 bytes
constexpr int kSignatureLen = sizeof kSignature;
constexpr int kHeaderEnd = 16;
constexpr int kPostalLen = 12;
constexpr int kReplaceMax = 511;  // a replacement section is shorter than this
constexpr int kSectionsEnd = kLearnBlockSize - 2;
constexpr BYTE kFlagPostal = 0x01;
constexpr BYTE kFlagDivide = 0x02;
constexpr BYTE kFlagReplace = 0x04;

int Word(const BYTE* p) { return p[0] | p[1] << 8; }
void PutWord(BYTE* p, int v) {
  p[0] = static_cast<BYTE>(v & 0xFF);
  p[1] = static_cast<BYTE>((v >> 8) & 0xFF);
}

}  // namespace

bool CAnalysis::ContextReadyForLearning(bool retry) {
  if (m_pBunmyaku == nullptr || m_pEngine == nullptr) return false;
  const CConvertEngine& ce = *m_pEngine;
  // The sections are read when the session starts, before any context
  // pass made the work areas: reading makes them, so that what the user
  // learned is taken rather than dropped and written over.
  if (retry && !m_pBunmyaku->IsActive()) m_pBunmyaku->BunInitPointer();
  return ce.HenMode != 1 && ce.BunmyakuTransMode == 1 && m_pBunmyaku->m_bLearnSw == 1;
}

int CAnalysis::AnalysisLearnDataRead() {
  if (m_nLearnState == 1) return 1;
  const DWORD previous = GetActiveDic();
  if (!RestoreDefaultDic()) return 0;
  if (m_pLearnBlock == nullptr) m_pLearnBlock = new (std::nothrow) BYTE[kLearnBlockSize];
  int result = 0;
  if (m_pLearnBlock != nullptr) {
    std::memset(m_pLearnBlock, 0, kLearnBlockSize);
    result = GetAnlLearnData(m_pLearnBlock, kLearnBlockSize);
  }
  SetActiveDic(previous, nullptr);
  if (result == 0) {
    delete[] m_pLearnBlock;
    m_pLearnBlock = nullptr;
    m_nLearnState = 0;
    return 0;
  }
  if (!ParseLearnBlock(m_pLearnBlock)) return 0;
  m_nLearnState = 1;
  return result;
}

int CAnalysis::ParseLearnBlock(const BYTE* block) {
  const int total = Word(block) + 2;
  if (total > kLearnBlockSize) return 1;  // damaged: nothing in it is read
  if (total <= 2) return 1;
  int pos = 2;
  // A field whose bytes do not fit is passed over after its length word.
  auto field = [&](int* len) -> const BYTE* {
    if (pos + 2 > total) {
      pos = total;
      return nullptr;
    }
    *len = Word(block + pos);
    pos += 2;
    if (pos + *len > total) return nullptr;
    const BYTE* at = block + pos;
    pos += *len;
    return at;
  };
  int len = 0;
  if (total > 3) field(&len);  // the signature, not compared
  const BYTE* flags = field(&len);
  const BYTE f = flags != nullptr && len >= 1 ? flags[0] : 0;
  if (f & kFlagPostal) {
    const BYTE* s = field(&len);
    if (s != nullptr && !AnalysisLearnDataReadPostal(s, static_cast<short>(len))) return 0;
  }
  if (f & kFlagDivide) {
    const BYTE* s = field(&len);
    if (s != nullptr && !AnalysisLearnDataReadDivide(s, static_cast<short>(len))) return 0;
  }
  // Whatever follows is the replacement section, flag or not.
  if (total - pos >= 2) {
    const BYTE* s = field(&len);
    if (s != nullptr) AnalysisLearnDataReadReplace(s, static_cast<short>(len));
  }
  return 1;
}

int CAnalysis::AnalysisLearnDataReadPostal(const BYTE* bytes, short len) {
  if (len != kPostalLen || bytes == nullptr) return 0;
  for (int i = 0; i < 8; ++i) m_nPostalFreq[i] = bytes[i];
  for (int i = 0; i < 4; ++i) m_nPostalOrder[i] = bytes[8 + i];
  return 1;
}

int CAnalysis::AnalysisLearnDataReadDivide(const BYTE* bytes, short len) {
  if (len != CBunmyaku::kDivideBytes || bytes == nullptr) return 0;
  if (ContextReadyForLearning(true)) m_pBunmyaku->RepLrnSetDataFromUserDic(bytes);
  return 1;
}

int CAnalysis::AnalysisLearnDataReadReplace(const BYTE* bytes, short len) {
  if (bytes == nullptr || len < 0) return 0;
  if (ContextReadyForLearning(true)) m_pBunmyaku->RepLrnByteArray2Object(bytes, len);
  return 1;
}

short CAnalysis::AnalysisLearnDataWritePostal(BYTE* out, short room) {
  if (room < kPostalLen) return 0;
  for (int i = 0; i < 8; ++i) out[i] = static_cast<BYTE>(m_nPostalFreq[i] & 0xFF);
  for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<BYTE>(m_nPostalOrder[i] & 0xFF);
  return kPostalLen;
}

short CAnalysis::AnalysisLearnDataWriteDivide(BYTE* out, short room) {
  if (room <= CBunmyaku::kDivideBytes - 1 || !ContextReadyForLearning(false)) return 0;
  m_pBunmyaku->BunLrnGetDataToUserDic(out);
  return CBunmyaku::kDivideBytes;
}

short CAnalysis::AnalysisLearnDataWriteReplace(BYTE* out, short room) {
  if (!ContextReadyForLearning(false)) return 0;
  // The learner writes only what is shorter than 511 bytes; a section
  // is kept only when it also fits the room left.
  BYTE bytes[kReplaceMax] = {};
  const int len = m_pBunmyaku->RepLrnAllObject2ByteArray(bytes);
  if (len <= 0 || len >= kReplaceMax || len > room) return 0;
  std::memcpy(out, bytes, len);
  return static_cast<short>(len);
}

int CAnalysis::AnalysisLearnDataWrite() {
  if (GetGakuMode(GetDefaultDic()) == 0 || m_nLearnState != 1 || m_pLearnBlock == nullptr) return 1;
  BYTE block[kLearnBlockSize] = {};
  PutWord(block + 2, kSignatureLen);
  std::memcpy(block + 4, kSignature, kSignatureLen);
  PutWord(block + 13, 1);
  int pos = kHeaderEnd;
  BYTE flags = 0;
  const struct {
    short (CAnalysis::*write)(BYTE*, short);
    BYTE flag;
  } sections[] = {{&CAnalysis::AnalysisLearnDataWritePostal, kFlagPostal},
                  {&CAnalysis::AnalysisLearnDataWriteDivide, kFlagDivide},
                  {&CAnalysis::AnalysisLearnDataWriteReplace, kFlagReplace}};
  for (const auto& s : sections) {
    // The room of a section starting at pos: its length word and its
    // bytes end within the block.
    const short room = static_cast<short>(kSectionsEnd - pos);
    if (room <= 0) break;
    const short n = (this->*s.write)(block + pos + 2, room);
    if (n <= 0) continue;
    PutWord(block + pos, n);
    pos += 2 + n;
    flags |= s.flag;
  }
  block[15] = flags;
  PutWord(block, pos - 2);
  if (std::memcmp(block, m_pLearnBlock, pos) == 0) return 1;
  std::memcpy(m_pLearnBlock, block, kLearnBlockSize);
  // The block belongs to the default set's user dictionary.
  const DWORD previous = GetActiveDic();
  if (!RestoreDefaultDic()) return 0;
  const int result = SetAnlLearnData(m_pLearnBlock, kLearnBlockSize);
  SetActiveDic(previous, nullptr);
  return result;
}

void CAnalysis::AnalysisLearnSetState(short state) { m_nLearnState = state; }

void CAnalysis::clearLearnData() {
  InitKakkoHenkanData();
  if (m_pBunmyaku != nullptr) m_pBunmyaku->BunDeleteLearnMemory();
  CPssRestricter::clearLearning();
  CContextualWordAdjuster::clearLearning();
  if (m_pBunmyaku != nullptr) m_pBunmyaku->RepLrnClear();
  for (int i = 0; i < 4; ++i) m_nPostalOrder[i] = i;
  for (SHORT& f : m_nPostalFreq) f = 0;
  if (m_pLearnBlock != nullptr) std::memset(m_pLearnBlock, 0, kLearnBlockSize);
}
