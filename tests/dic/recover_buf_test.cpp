// The recovery buffer: the ring of cancelled results, its search order,
// revival, and the buffer read back from a file.
#include "dic/recover_buf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/quib_file.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;
using Bytes = std::vector<BYTE>;

// A record whose data bytes are `seed`, `seed` + 1, ...
tagRECOUT Record(DWORD kind, DWORD value, BYTE seed) {
  tagRECOUT r;
  r.dwKind = kind;
  r.dwValue = value;
  for (int i = 0; i < 20; ++i) r.abyData[i] = static_cast<BYTE>(seed + i);
  return r;
}

Bytes Slot(CRecoverBuf& buf, int slot) {
  const BYTE* at = buf.GetData() + 2 + 10 * slot;
  return Bytes(at, at + 10);
}

TEST(RecoverBuf, AnEntryKeepsTheIdentifyingBytesOfItsRecord) {
  CRecoverBuf buf;
  ASSERT_EQ(1, buf.Init());
  tagRECOUT three = Record(0x1203, 0x3456, 0x10);
  tagRECOUT five = Record(5, 7, 0x40);
  buf.SetRecOut(&three);
  buf.SetRecOut(&five);
  // Record offsets 8-9, 11-12 (and 14-15, 17-18 for kind 5) are data
  // bytes 0-1, 3-4, 6-7 and 9-10.
  EXPECT_EQ((Bytes{0x03, 0x56, 0x10, 0x11, 0x13, 0x14, 0, 0, 0, 0}), Slot(buf, 0));
  EXPECT_EQ((Bytes{5, 7, 0x40, 0x41, 0x43, 0x44, 0x46, 0x47, 0x49, 0x4A}), Slot(buf, 1));
  EXPECT_EQ(2, buf.GetNextPosition());
  EXPECT_EQ(1, buf.IsChanged());

  tagRECOUT other = three;
  other.abyData[2] = 0xEE;  // a byte that is not stored
  EXPECT_EQ(1, buf.SearchRecOut(&other));
  other.abyData[4] = 0xEE;
  EXPECT_EQ(0, buf.SearchRecOut(&other));
  tagRECOUT unused = Record(0, 0, 0);
  memset(unused.abyData, 0, sizeof unused.abyData);
  EXPECT_EQ(0, buf.SearchRecOut(&unused)) << "an unused slot holds no entry";
}

TEST(RecoverBuf, TheRingWrapsAndTheNewestEqualEntryIsFoundFirst) {
  CRecoverBuf buf;
  ASSERT_EQ(1, buf.Init());
  tagRECOUT same = Record(2, 1, 0x20);
  buf.SetRecOut(&same);  // slot 0
  for (int n = 1; n < 102; ++n) {
    tagRECOUT r = Record(3, static_cast<DWORD>(n), static_cast<BYTE>(n));
    buf.SetRecOut(&r);
  }
  EXPECT_EQ(0, buf.GetNextPosition()) << "wrapped from 101 to 0";
  buf.SetRecOut(&same);  // the 103rd entry overwrites slot 0
  EXPECT_EQ(1, buf.GetNextPosition());
  tagRECOUT second = Record(3, 1, 1);
  EXPECT_EQ(2, Slot(buf, 0)[0]);

  // Put an equal entry in slot 101 too (older than slot 0): the revival
  // marks the newest, and the older one is found after it.
  memcpy(buf.GetData() + 2 + 10 * 101, Slot(buf, 0).data(), 10);
  ASSERT_EQ(1, buf.SearchRecOutRevive(&same));
  EXPECT_EQ(255, Slot(buf, 0)[0]);
  EXPECT_EQ(2, Slot(buf, 101)[0]);
  EXPECT_EQ(1, buf.SearchRecOut(&same));
  ASSERT_EQ(1, buf.SearchRecOutRevive(&same));
  EXPECT_EQ(255, Slot(buf, 101)[0]);
  EXPECT_EQ(0, buf.SearchRecOut(&same)) << "revived entries no longer match";
  EXPECT_EQ(0, buf.SearchRecOutRevive(&same));
  EXPECT_EQ(1, buf.SearchRecOut(&second)) << "found in the wrapped part of the ring";
}

TEST(RecoverBuf, BeforeTheRingWrapsOnlyTheUsedSlotsAreSearched) {
  CRecoverBuf buf;
  ASSERT_EQ(1, buf.Init());
  tagRECOUT r = Record(4, 4, 4);
  buf.SetRecOut(&r);
  // An equal entry behind the next position, while slot 101 is unused,
  // is not looked at.
  memcpy(buf.GetData() + 2 + 10 * 50, Slot(buf, 0).data(), 10);
  buf.GetData()[2] = 9;  // slot 0 no longer equal
  EXPECT_EQ(0, buf.SearchRecOut(&r));
}

class RecoverBufFile : public ::testing::Test {
 protected:
  quibtest::DicFolders dic_;
};

TEST_F(RecoverBufFile, TheNextPositionTravelsInByteOneAndADamagedOneRestartsTheRing) {
  std::string path = dic_.User("recover.bin");
  Bytes bytes(2048, 0);
  bytes[0] = 100;
  bytes[1] = 200;    // outside the ring
  bytes[1024] = 99;  // a second table without the mark
  quibtest::WriteBytes(path, bytes);
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(path), DIC_ACCESS_READWRITE));

  CRecoverBuf buf;
  ASSERT_EQ(1, buf.Read(file, 0, 1024));
  EXPECT_EQ(0, buf.GetNextPosition());
  for (int n = 0; n < 5; ++n) {
    tagRECOUT r = Record(1, static_cast<DWORD>(n), 0);
    buf.SetRecOut(&r);
  }
  ASSERT_EQ(1, buf.Write(file, 0, 1024));
  EXPECT_EQ(0, buf.IsChanged());

  CRecoverBuf back;
  ASSERT_EQ(1, back.Read(file, 0, 1024));
  EXPECT_EQ(5, back.GetNextPosition());
  tagRECOUT third = Record(1, 2, 0);
  EXPECT_EQ(1, back.SearchRecOut(&third));

  CRecoverBuf empty;
  ASSERT_EQ(1, empty.Read(file, 1024, 1024));
  EXPECT_EQ(100, empty.GetData()[0]);
  EXPECT_EQ(1, empty.IsChanged());
  EXPECT_EQ(0, empty.SearchRecOut(&third));
  ASSERT_EQ(1, file.Close());
  EXPECT_EQ(5, quibtest::ReadBytes(path)[1]);
}

}  // namespace
