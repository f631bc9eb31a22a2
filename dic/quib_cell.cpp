/*
 * Decodes one state record byte by byte, whatever the host's byte order.
 */
#include "dic/quib_cell.h"

#include "dic/dic_bytes.h"

void CQuibCell::Load(const BYTE* bytes) {
  m_byChar = bytes[0];
  m_byCount = bytes[1];
  m_wFirst = Byte2Word_BE(bytes + 2);
  m_wFallback = Byte2Word_BE(bytes + 4);
  m_wRule = Byte2Word_BE(bytes + 6);
}
