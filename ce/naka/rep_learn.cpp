// The learned replacement cancels and their replace section.
#include "ce/naka/rep_learn.h"

#include <cstring>

#include "platform/byte_order.h"

namespace {

// Each bit marks one optional field. The fields follow the flags byte in the order yomi, hyoki,
// id, extra, and the byte constructor and Object2ByteArray must keep to that same order, or stored
// sections no longer parse.
constexpr BYTE kFlagYomi = 0x01, kFlagHyoki = 0x02, kFlagId = 0x04, kFlagExtra = 0x08;
constexpr DWORD kPosCancel = 0x3000;  // a part-of-speech cancel, kind 4

// These are the values GetRepIDKind returns, not the raw digit of the id: an id of 0x4000 has kind
// 16. Kind 4 is left out because such a cancel is compared by its reading alone.
bool NotationCancel(int kind) { return kind == 1 || kind == 2 || kind == 16 || kind == 32; }

}  // namespace

CRepLearnData::CRepLearnData(const RepYomi& reading, const RepHyoki& notation, DWORD id,
                             const std::vector<BYTE>* extra)
    : m_vecYomi(reading), m_vecHyoki(notation), m_dwRepID(id) {
  if (extra != nullptr) m_vecExtra = *extra;
}

// Walks the fields with p and checks the bytes left before each read. A field that does not fit is
// not consumed, and the test of p against length at the end decides whether the record stands. For
// example 01 02 B1 B2 gives a two-byte reading and ends at p = 4, equal to the length.
CRepLearnData::CRepLearnData(const BYTE* bytes, int length) {
  int p = 0;
  BYTE flags = 0;
  if (length > 0 && bytes != nullptr) {
    flags = bytes[0];
    p = 1;
  }
  auto left = [&] { return length - p; };
  if (flags & kFlagYomi) {
    if (left() >= 1) {
      const int n = bytes[p++];
      if (left() >= n) {
        m_vecYomi.assign(bytes + p, bytes + p + n);
        p += n;
      }
    }
  }
  m_vecYomi.push_back(0);
  if (flags & kFlagHyoki) {
    if (left() >= 2) {
      const int n = bytes[p] | (bytes[p + 1] << 8);
      p += 2;
      if (left() >= n) {
        // n counts bytes, so two make one unit, low byte first. The last byte of an odd n is
        // passed over here, though p still moves by n.
        for (int i = 0; i + 1 < n; i += 2)
          m_vecHyoki.push_back(static_cast<WCHAR>(bytes[p + i] | (bytes[p + i + 1] << 8)));
        p += n;
      }
    }
  }
  m_vecHyoki.push_back(0);
  if ((flags & kFlagId) && left() >= 4) {
    m_dwRepID = Byte2Dword_LE(bytes + p);
    p += 4;
  }
  if (flags & kFlagExtra) {
    if (left() >= 2) {
      const int m = bytes[p];
      // The count takes one byte, but p moves by two, because the writer puts a zero byte after
      // it.
      p += 2;
      if (left() >= m) {
        m_vecExtra.assign(bytes + p, bytes + p + m);
        p += m;
      }
    }
  }
  // Clearing removes the terminators as well. An empty vector is thus the mark of a bad record:
  // RepLrnDataIsCanceled answers 0 for it and RepLrnDeleteSameDataFromExistent drops it.
  if (p != length) {
    m_vecYomi.clear();
    m_vecHyoki.clear();
    m_vecExtra.clear();
    m_dwRepID = 0;
  }
}

int CRepLearnData::Object2ByteArray(BYTE* out) const {
  // Room for the two-byte length and the flags, both known only after the fields are appended.
  std::vector<BYTE> r = {0, 0, 0};
  BYTE flags = 0;
  if (!m_vecYomi.empty() && m_vecYomi[0] != 0) {
    flags |= kFlagYomi;
    // The count has one byte, so the copy uses the same reduced length and the two agree.
    const size_t n = (m_vecYomi.size() - 1) % 256;
    r.push_back(static_cast<BYTE>(n));
    r.insert(r.end(), m_vecYomi.begin(), m_vecYomi.begin() + n);
  }
  if (!m_vecHyoki.empty() && m_vecHyoki[0] != 0) {
    flags |= kFlagHyoki;
    const size_t units = m_vecHyoki.size() - 1;
    const WORD bytes = static_cast<WORD>(2 * units);
    r.push_back(static_cast<BYTE>(bytes & 0xFF));
    r.push_back(static_cast<BYTE>(bytes >> 8));
    for (size_t i = 0; i < units; ++i) {
      r.push_back(static_cast<BYTE>(m_vecHyoki[i] & 0xFF));
      r.push_back(static_cast<BYTE>(m_vecHyoki[i] >> 8));
    }
  }
  if (m_dwRepID != 0) {
    flags |= kFlagId;
    BYTE id[4];
    Dword2Byte_LE(id, m_dwRepID);
    r.insert(r.end(), id, id + 4);
  }
  if (!m_vecExtra.empty()) {
    flags |= kFlagExtra;
    r.push_back(static_cast<BYTE>(m_vecExtra.size()));
    r.push_back(0);
    r.insert(r.end(), m_vecExtra.begin(), m_vecExtra.begin() + (m_vecExtra.size() % 256));
  }
  const int size = static_cast<int>(r.size());
  // The length field does not count itself. A two-byte reading, one notation unit and an id take 3
  // + 3 + 4 + 4 = 14 bytes, so the field holds 12 and the flags are 0x07.
  Word2Byte_LE(r.data(), static_cast<WORD>(size - 2));
  r[2] = flags;
  // The size is returned even when nothing is written, so a caller can measure with a null buffer
  // first.
  if (out != nullptr && size <= kRecordMax) std::memcpy(out, r.data(), size);
  return size;
}

// The vectors are compared with their terminators, so both sides must carry one. A notation kind
// needs reading and notation equal and a record that is not itself of kind 4; kind 4 needs a kind
// 4 record with the same reading.
int CRepLearnData::RepLrnDataIsCanceled(const RepYomi& y, const RepHyoki& n, DWORD d) const {
  if (y.empty() || n.empty() || m_vecYomi.empty() || m_vecHyoki.empty()) return 0;
  const int kind = GetRepIDKind(d);
  const int mine = GetRepIDKind(m_dwRepID);
  if (NotationCancel(kind)) return mine != 4 && m_vecYomi == y && m_vecHyoki == n ? 1 : 0;
  if (kind == 4) return mine == 4 && m_vecYomi == y ? 1 : 0;
  return 1;
}

WORD CRepLearn::RepLrnAllObject2ByteArray(BYTE* out) const {
  std::vector<BYTE> section = {static_cast<BYTE>(m_vecData.size() % 256)};
  int total = 1;
  BYTE scratch[CRepLearnData::kRecordMax];
  for (const CRepLearnData& d : m_vecData) {
    // Measured before it is written, so scratch receives a record only if it fits.
    const int size = d.Object2ByteArray(nullptr);
    if (size <= CRepLearnData::kRecordMax && total + size <= kSectionMax) {
      d.Object2ByteArray(scratch);
      section.insert(section.end(), scratch, scratch + size);
    }
    // Records left out are still counted. RepLrnAddCancelDataCore relies on this to see that the
    // store is over kSectionMax and that old records must go.
    total += size;
  }
  if (out != nullptr && total <= kSectionMax) std::memcpy(out, section.data(), section.size());
  return static_cast<WORD>(total);
}

int CRepLearn::RepLrnByteArray2Object(const BYTE* bytes, int length) {
  // The old store goes before anything is checked, so a failed read leaves it empty, not half
  // replaced.
  m_vecData.clear();
  if (bytes == nullptr || length <= 0) return 0;
  const int n = bytes[0];
  int p = 1;
  for (int i = 0; i < n; ++i) {
    if (length - p < 2) {
      m_vecData.clear();
      return 0;
    }
    const int r = bytes[p] | (bytes[p + 1] << 8);
    p += 2;
    if (length - p < r) {
      m_vecData.clear();
      return 0;
    }
    m_vecData.emplace_back(bytes + p, r);
    p += r;
  }
  // Bytes left over after the counted records also refuse the whole section.
  if (p != length) {
    m_vecData.clear();
    return 0;
  }
  return 1;
}

int CRepLearn::RepLrnIsCanceled(const CRepSubstitute* s) const {
  if (s == nullptr) return 0;
  for (const CRepLearnData& d : m_vecData) {
    if (d.RepLrnDataIsCanceled(s->m_vecYomi, s->m_vecHyoki, s->m_dwRepID)) return 1;
  }
  return 0;
}

int CRepLearn::RepLrnIsCanceled(const BYTE* reading, int length, BYTE /*partOfSpeech*/) const {
  if (m_vecData.empty()) return 0;
  RepYomi y;
  CopyUcharStr2YomiArr(reading, length, y);
  // A bare terminator, since an empty notation would make RepLrnDataIsCanceled answer 0 before it
  // looks at the reading.
  const RepHyoki n = {0};
  for (const CRepLearnData& d : m_vecData) {
    if (d.RepLrnDataIsCanceled(y, n, kPosCancel)) return 1;
  }
  return 0;
}

int CRepLearn::RepLrnAddCancelData(const RepYomi& y, const RepHyoki& n, DWORD id,
                                   const std::vector<BYTE>* extra) {
  RepLrnAddCancelDataCore(y, n, id, extra);
  return 1;
}

int CRepLearn::RepLrnRemoveCancelData(const RepYomi& y, const RepHyoki& n, DWORD id,
                                      const std::vector<BYTE>* extra) {
  RepLrnRemoveCancelDataCore(y, n, id, extra);
  return 1;
}

int CRepLearn::RepLrnAddCancelDataCore(const RepYomi& y, const RepHyoki& n, DWORD id,
                                       const std::vector<BYTE>* extra) {
  // Deleting first avoids a duplicate and moves a repeated cancel to the newest end, where the
  // trimming below reaches it last.
  RepLrnDeleteSameDataFromExistent(y, n, id, extra);
  m_vecData.emplace_back(y, n, id, extra);
  while (!m_vecData.empty() && RepLrnAllObject2ByteArray(nullptr) > kSectionMax) RepLrnRemoveFirst();
  return 1;
}

int CRepLearn::RepLrnRemoveCancelDataCore(const RepYomi& y, const RepHyoki& n, DWORD id,
                                          const std::vector<BYTE>* extra) {
  return RepLrnDeleteSameDataFromExistent(y, n, id, extra);
}

// A kind 4 id removes kind 4 records with the same reading; another id removes records not of kind
// 4 whose reading and notation both match. Records on the other side of that split are kept.
int CRepLearn::RepLrnDeleteSameDataFromExistent(const RepYomi& y, const RepHyoki& n, DWORD d,
                                                const std::vector<BYTE>*) {
  if (y.empty() || n.empty()) return 0;
  const bool posCancel = GetRepIDKind(d) == 4;
  std::vector<CRepLearnData> kept;
  int removed = 0;
  for (CRepLearnData& r : m_vecData) {
    // An unparsed record is dropped here without being counted in the result.
    if (r.m_vecYomi.empty()) continue;
    const bool mine = GetRepIDKind(r.m_dwRepID) == 4;
    if (posCancel && mine) {
      if (CompareVector(y, r.m_vecYomi) == 0) {
        ++removed;
        continue;
      }
    } else if (posCancel == mine) {
      if (r.m_vecHyoki.empty()) continue;
      if (r.m_vecYomi == y && r.m_vecHyoki == n) {
        ++removed;
        continue;
      }
    }
    // The survivors are moved in their old order, which keeps the store oldest first.
    kept.push_back(std::move(r));
  }
  m_vecData = std::move(kept);
  return removed > 0 ? 1 : 0;
}

void CRepLearn::RepLrnRemoveFirst() {
  if (!m_vecData.empty()) m_vecData.erase(m_vecData.begin());
}
