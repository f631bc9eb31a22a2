// CAuxData: one aux message being built or read, as integers and strings
// (each held in UTF-8, UTF-16 or both).
#pragma once

#include <cstdint>

#include "clickpalette/ck_types.h"

struct JmMessage;

class CAuxData {
 public:
  CAuxData();
  ~CAuxData();
  CAuxData(const CAuxData&) = delete;
  CAuxData& operator=(const CAuxData&) = delete;

  void Clear();
  int SetInt(int index, int32_t value);
  int AppendInt(int32_t value);
  int SetStr(int index, const char* text);
  int AppendStr(const char* text);
  int SetLenStr(int index, const char* text, int length);
  int AppendLenStr(const char* text, int length);
  int SetWcs(int index, const WCHAR* text);
  int AppendWcs(const WCHAR* text);
  int SetLenWcs(int index, const WCHAR* text, int length);
  int AppendLenWcs(const WCHAR* text, int length);
  const char* PeekStr(int index);
  const WCHAR* PeekWcs(int index);
  static uint32_t NextSeqNo();

  int GetIntCount() const { return m_nIntCount; }
  int32_t GetInt(int index) const { return index >= 0 && index < m_nIntCount ? m_pInts[index] : 0; }
  int GetStrCount() const { return m_nStrCount; }

  // Fields in the order the message layer fills them.
  int m_nIntCount;
  int32_t* m_pInts;
  int m_nIntCapacity;
  int m_nStrCount;
  char** m_ppStr;
  WCHAR** m_ppWcs;
  int m_nStrCapacity;
  int m_nWcsCapacity;
  int32_t m_nId[2];
  int m_nChannel;             // received messages: 0 input method, 1 pipe
  const JmMessage* m_pMessage;  // received messages only

 private:
  bool GrowInts(int index);
  bool GrowStrs(int index);
  int StoreStr(int index, char* copy, bool fromNull);
  int StoreWcs(int index, WCHAR* copy, bool fromNull);
};
