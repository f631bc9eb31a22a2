// A record in memory: its key, its content in a block's tail and the
// append info its word operations keep.
#include "dic/dic_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "support/hosted_test.h"

namespace {

using Bytes = std::vector<BYTE>;

const BYTE* U(const char* s) { return reinterpret_cast<const BYTE*>(s); }

TEST(DicRecord, KeysHoldAtMost32ReadingBytes) {
  CDicRecord record(0);
  EXPECT_EQ(-1, record.GetLinkNo()) << "a new record";
  // Construction alone leaves the link reported as present; it reads as absent only after Init.
  EXPECT_EQ(1, record.IsBtLinkExist());
  record.Init();
  EXPECT_EQ(0, record.IsBtLinkExist());
  EXPECT_EQ(0, record.IsSameKey(U(""))) << "an empty key matches nothing";

  std::string longest(32, '\xB1');
  ASSERT_EQ(1, record.SetKey(U(longest.c_str())));
  // The stored key is the reading, the end mark 0xFD and a zero, so 32 reading bytes take 34 in
  // all. GetYomi strips the mark, which is why 33 bytes are enough for its output.
  EXPECT_EQ(0xFD, record.GetKey()[32]);
  EXPECT_EQ(0, record.GetKey()[33]);
  BYTE yomi[33];
  record.GetYomi(yomi);
  EXPECT_EQ(longest, std::string(reinterpret_cast<char*>(yomi)));

  std::string tooLong(33, '\xB1');
  dSetLastError(0);
  EXPECT_EQ(0, record.SetKey(U(tooLong.c_str())));
  EXPECT_EQ(static_cast<DWORD>(DICERR_YOMI_TOO_LONG), dGetLastError());
  // A null key fails differently from a long one: it resets the last error to DICERR_NONE, and the
  // preset 99 shows that this was written.
  dSetLastError(99);
  EXPECT_EQ(0, record.SetKey(nullptr));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NONE), dGetLastError());

  ASSERT_EQ(1, record.SetKey(U("\xB1")));
  EXPECT_EQ(1, record.IsSameKey(U("\xB1")));
  // The whole key has to match; sharing the first byte is not enough.
  EXPECT_EQ(0, record.IsSameKey(U("\xB1\xB2")));
}

TEST(DicRecord, ContentLivesInTheTailAtItsOffset) {
  Bytes content = {0x00, 0x01, 0x02, 0x4E, 0x9C, 0x00, 0x01, 0x80, 0x00};
  Bytes tail(20, 0xEE);
  memcpy(tail.data() + 7, content.data(), content.size());
  CDicRecord record(0);
  record.SetOffset(7);
  // The nine content bytes lie at 7 to 15 of the tail, so a buffer needs at least 16 bytes. That
  // is why 20 succeeds here and 15 fails below.
  ASSERT_EQ(1, record.SetRecordData(tail.data(), static_cast<DWORD>(tail.size()), 0));
  EXPECT_EQ(1, record.GetCont().GetTangoCount());
  Bytes out(20, 0);
  ASSERT_EQ(1, record.GetRecordData(out.data(), 20));
  EXPECT_EQ(content, Bytes(out.begin() + 7, out.begin() + 16));
  EXPECT_EQ(0, record.GetRecordData(out.data(), 15)) << "the tail is too short";

  dSetLastError(0);
  // With 12 bytes only five of the nine content bytes are present, and the record reports damage
  // instead of reading on.
  EXPECT_EQ(0, record.SetRecordData(tail.data(), 12, 0)) << "the content runs past the tail";
  EXPECT_EQ(static_cast<DWORD>(DICERR_DAMAGED), dGetLastError());
  record.SetOffset(25);
  EXPECT_EQ(0, record.SetRecordData(tail.data(), 20, 0)) << "the offset lies past the tail";

  // A record of a plain system dictionary reads and keeps the plain form.
  Bytes plain = {0x00, 0x01, 0x02, 0x4E, 0x9C, 0x02, 0x00, 0x01, 0x80, 0x00};
  // The kind is set before the content is handed over, since it decides how the bytes are read.
  record.SetKind(kDicFormatPlain);
  ASSERT_EQ(1, record.SetContData(plain.data(), static_cast<DWORD>(plain.size()), 1));
  EXPECT_EQ(1, record.GetCont().GetTango(0)->GetHinsi()->IsPlainForm());
  // The offset is still 25 from the refused call above and would lie outside the 20-byte buffer.
  record.SetOffset(0);
  ASSERT_EQ(1, record.GetRecordData(out.data(), 20));
  EXPECT_EQ(plain, Bytes(out.begin(), out.begin() + 10));
}

class RecordWords : public quibtest::HostedTest {};

TEST_F(RecordWords, WordOperationsKeepTheAppendInfo) {
  CDicRecord record(0);
  record.SetKey(U("\xB1"));
  unsigned char yomi[] = "\xB1";
  WCHAR hyoki[] = u"亜";
  tagTANGO t = {yomi, hyoki, 1, TANGO_KIND_USER};
  CTangoInfoEdit word(0);
  ASSERT_EQ(1, word.SetTangoInfo(&t));
  ASSERT_EQ(1, record.SetTangoInfo(word));
  // The append info is a set of bits that the operations add to: 0x04 for the user word, 0x01
  // after LrnKakari and 0x02 after the user comment, together 0x07.
  EXPECT_EQ(0x04, record.GetAppInfo()) << "a user word";
  ASSERT_EQ(1, record.LrnKakari(&t));
  EXPECT_EQ(0x05, record.GetAppInfo());

  tagHYOKIMODE mode = {};
  CCmntInfo comments;
  tagCMNTPAC c = {};
  c.wKind = kCmntKindUser;
  c.wzCmnt[0] = u'x';
  comments.SetCmntInfo(&c, 0);
  ASSERT_EQ(1, record.SetCmntInfo(&t, mode, comments));
  EXPECT_EQ(0x07, record.GetAppInfo());
  // Preset to 9 so that the 0 read below must have been written by the call.
  WORD n = 9;
  EXPECT_EQ(1, record.IsUserCmntExist(&t, n, mode));
  EXPECT_EQ(0, n);

  WCHAR other[] = u"井";
  // Same reading but another spelling, so the key alone does not make a word count as found.
  tagTANGO missing = {yomi, other, 1, TANGO_KIND_USER};
  dSetLastError(0);
  EXPECT_EQ(0, record.SetCmntInfo(&missing, mode, comments));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NOT_FOUND), dGetLastError());

  // Removing the only word clears the user-word and comment bits, while 0x01 survives: 0x07
  // becomes 0x01.
  ASSERT_EQ(1, record.DeleteTango(&t, mode));
  EXPECT_EQ(0x01, record.GetAppInfo()) << "recomputed from the content";
}

}  // namespace
