// The palette's aux channels and routing over a socket pair on descriptors
// 3 and 4, with the test as the aux daemon (and, through the relay, as the
// input method).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "aux_peer.h"
#include "clickpalette/ae_commu.h"
#include "clickpalette/cm_log.h"
#include "clickpalette/jc_conn.h"
#include "clickpalette/jm_auxdata.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette_test_util.h"

namespace {

using cptest::AuxPeer;
using cptest::ReceivedMessage;

// Message integers are signed 32-bit, so the ids are cast once here to compare without sign
// trouble.
const int32_t kNeg = static_cast<int32_t>(kAuxIdNegotiate);
const int32_t kNegReply = static_cast<int32_t>(kAuxIdNegotiateReply);

struct Delivery {
  UINT message;
  WPARAM param;
  std::vector<int32_t> ints;
  // 0 for a message relayed through the input method, 1 for one straight from the aux daemon.
  int channel;
};

class RecordingWnd : public CWnd {
 public:
  // The second parameter carries a CAuxData pointer. The integers are copied out so that a test
  // can look at them after the delivery has returned.
  LRESULT XVWindowProc(UINT message, WPARAM first, LPARAM second) override {
    CAuxData* data = reinterpret_cast<CAuxData*>(second);
    Delivery d{message, first, {}, data->m_nChannel};
    for (int i = 0; i < data->GetIntCount(); ++i) d.ints.push_back(data->GetInt(i));
    got.push_back(d);
    return 0;
  }
  std::vector<Delivery> got;
};

class AuxRouting : public testing::Test {
 protected:
  // peer_ is a member and so is constructed before SetUp runs; the other end exists by the time
  // the palette initializes. 7 is the palette's own aux index, and 0x11006 and 1 come back in its
  // negotiate request.
  void SetUp() override { ASSERT_EQ(1, Aedp_CommuInitialize(7, 0x11006, 1)); }
  void TearDown() override { AedpP_Shutdown(); }
  AuxPeer peer_;
};

TEST_F(AuxRouting, AuxStartAnswersByIndex) {
  peer_.Send(kJmOpAuxStart, 3, {}, {}, true);  // not ours: nothing
  peer_.Send(kJmOpAuxStart, 0, {}, {}, true);
  peer_.Send(kJmOpAuxStart, 7, {}, {}, true);
  ReceivedMessage hello, negotiate;
  ASSERT_TRUE(peer_.Receive(&hello));
  EXPECT_TRUE(hello.relayed);
  EXPECT_EQ(kJmOpSetValues, hello.code);
  EXPECT_EQ(0, hello.auxIndex);
  ASSERT_EQ(5u, hello.ints.size());
  // The fourth integer is not checked. The first is the number of integers in the message, here 5,
  // and the last is the palette's own index.
  EXPECT_EQ((std::vector<int32_t>{5, 0, 1}), std::vector<int32_t>(hello.ints.begin(), hello.ints.begin() + 3));
  EXPECT_EQ(7, hello.ints[4]);
  ASSERT_TRUE(peer_.Receive(&negotiate)) << "the start of aux object 3 sent nothing before it";
  EXPECT_TRUE(negotiate.relayed);
  EXPECT_EQ(kJmOpGetValues, negotiate.code);
  EXPECT_EQ(7, negotiate.auxIndex);
  ASSERT_EQ(7u, negotiate.ints.size());
  EXPECT_EQ(kNeg, negotiate.ints[2]);
  EXPECT_NE(0, negotiate.ints[3]) << "a sequence number";
  EXPECT_EQ((std::vector<int32_t>{0, 0x11006, 1}),
            std::vector<int32_t>(negotiate.ints.begin() + 4, negotiate.ints.end()));
}

TEST_F(AuxRouting, OnlyAWholeNegotiateReplyStartsTheLayer) {
  RecordingWnd dialog;
  Aedp_SetAuxDefault(&dialog);
  // The integers start with their own count, the number of strings, the id and the sequence. This
  // reply is consistent in itself, with 6 integers and 2 strings, but is one integer short of a
  // negotiate reply.
  peer_.Send(kJmOpGetValuesReply, 7, {6, 2, kNegReply, 9, 0, 5}, {u"srv", u"1.0"}, true);
  AuxPeer::Pump();
  ASSERT_EQ(1u, dialog.got.size()) << "delivered all the same";
  EXPECT_FALSE(Aedp_CheckStarted());
  peer_.Send(kJmOpGetValuesReply, 7, {7, 2, kNegReply, 9, 0, 5, 6}, {u"srv", u"1.0"}, true);
  AuxPeer::Pump();
  ASSERT_EQ(2u, dialog.got.size());
  EXPECT_EQ(XWM_AUXMESSAGE, dialog.got[1].message);
  // The id's low word adds nothing here, which leaves the sequence 9.
  EXPECT_EQ(9u, dialog.got[1].param) << "(low word of the id << 16) | low word of the sequence";
  EXPECT_EQ(0, dialog.got[1].channel);
  EXPECT_TRUE(Aedp_CheckStarted());
  int32_t a, b;
  const char *s1, *s2;
  Aedp_PeekServerInfo(&a, &b, &s1, &s2);
  // The server's two numbers are the last two integers of the seven, 5 and 6; the short reply
  // before had only the 5.
  EXPECT_EQ(5, a);
  EXPECT_EQ(6, b);
  EXPECT_STREQ("srv", s1);
  EXPECT_STREQ("1.0", s2);
}

TEST_F(AuxRouting, ANegotiateReplyFromTheAuxDaemonStartsNothing) {
  RecordingWnd dialog;
  Aedp_SetAuxDefault(&dialog);
  // The same content that starts the layer in the test above, sent without the relay flag. The
  // channel alone makes the difference, and the default window still gets the message.
  peer_.Send(kJmOpGetValuesReply, 7, {7, 2, kNegReply, 9, 0, 5, 6}, {u"srv", u"1.0"});
  AuxPeer::Pump();
  ASSERT_EQ(1u, dialog.got.size());
  EXPECT_EQ(1, dialog.got[0].channel);
  EXPECT_FALSE(Aedp_CheckStarted());
}

TEST_F(AuxRouting, AMessageGoesOnlyToTheNewestMatchingWait) {
  RecordingWnd dialog, waiting;
  Aedp_SetAuxDefault(&dialog);
  const int32_t id = static_cast<int32_t>(kAuxIdUserInfo);
  // Registers `waiting` for this id with sequence 42; both must match for a message to go there
  // instead of to the default window.
  ASSERT_EQ(1, Aedp_GetValue(0, nullptr, id, 42, &waiting));
  peer_.Send(kJmOpAuxDraw, 7, {4, 0, id, 42});
  peer_.Send(kJmOpAuxDraw, 7, {4, 0, id, 43});  // another sequence: the default
  peer_.Send(kJmOpAuxDraw, 7, {3, 0, id});      // three integers: dropped
  AuxPeer::Pump();
  ASSERT_EQ(1u, waiting.got.size());
  EXPECT_EQ(42, waiting.got[0].ints[3]);
  ASSERT_EQ(1u, dialog.got.size());
  EXPECT_EQ(43, dialog.got[0].ints[3]);
  Aedp_RemoveReply(0, 0, &waiting);
  peer_.Send(kJmOpAuxDraw, 7, {4, 0, id, 42});
  AuxPeer::Pump();
  // The second message is the repeated 42, after the 43 from before; `waiting` stays at the one it
  // got while registered.
  EXPECT_EQ(2u, dialog.got.size()) << "once its wait is gone the default takes it";
  EXPECT_EQ(1u, waiting.got.size());
}

TEST_F(AuxRouting, ACommitTextTravelsOnThePipeToAuxZero) {
  CAuxData text;
  for (int32_t v : {4, 1, static_cast<int32_t>(kAuxIdCommitText), 1}) text.AppendInt(v);
  // Three UTF-8 bytes for one character, which must arrive as the single UTF-16 unit U+5B57.
  text.AppendStr("\xE5\xAD\x97");
  // The two flags are independent: one picks the pipe over the input method connection, the other
  // addresses aux object 0 instead of the palette's own 7.
  ASSERT_EQ(1, Aedp_SetValue(kAedpViaPipe | kAedpToAuxZero, &text));
  ReceivedMessage m;
  ASSERT_TRUE(peer_.Receive(&m));
  EXPECT_FALSE(m.relayed);
  EXPECT_EQ(kJmOpPipeSetValues, m.code);
  EXPECT_EQ(0, m.auxIndex);
  EXPECT_EQ(-1, m.id[0]) << "an unset identifier pair";
  ASSERT_EQ(1u, m.strs.size());
  EXPECT_EQ(std::u16string(u"\u5B57"), m.strs[0]);
}

TEST_F(AuxRouting, AMessageThatDoesNotAddUpIsDroppedAndTheStreamGoesOn) {
  RecordingWnd dialog;
  Aedp_SetAuxDefault(&dialog);
  JmMessage* bad = Jmmsg_NewMessage();
  const int32_t ints[] = {4, 2, 5, 6};
  Jmmsg_SetValue(bad, 7, kJmOpAuxDraw, 4, ints, 0, nullptr, nullptr);
  // Only the count word is changed after the message was built, so its header no longer agrees
  // with its contents. The receiver must still take exactly this message's bytes off the stream,
  // or the next header would be read from the wrong place.
  JmmsgP_SetWord(bad, kJmWordStrCount, 2);  // two strings promised, none there
  peer_.SendRaw(cptest::Bytes(bad));
  Jmmsg_FreeMessage(bad);
  peer_.Send(kJmOpAuxDraw, 7, {4, 0, 1, 2});
  AuxPeer::Pump();
  ASSERT_EQ(1u, dialog.got.size());
  // The third integer tells the two apart: 1 in the good message, 5 in the bad one.
  EXPECT_EQ(1, dialog.got[0].ints[2]);
}

TEST(AuxRoutingDeathTest, TheEndOfThePipeEndsThePalette) {
  // The statement runs in a child process and pumps without end, so only the palette's own exit
  // can finish it. The exit code is 0, as in an ordinary end, so the log line is what shows which
  // path was taken; the sink must write to stderr because that is where the pattern is matched.
  EXPECT_EXIT(
      {
        AuxPeer peer;
        Cmlog_Initialize("high", nullptr);
        CmlogP_SetSink(cptest::LogToStderr);
        Aedp_CommuInitialize(7, 0x11006, 1);
        peer.Close();
        for (;;) AuxPeer::Pump();
      },
      testing::ExitedWithCode(0), "AUX:AedpS_DestroyPipeProc\\(289\\)");
}

TEST(AuxRoutingDeathTest, APipeOnlyRequestOnTheInputMethodConnectionEndsThePalette) {
  // The commit text is the same as in the pipe test, but kAedpViaPipe is left out. The pattern
  // therefore names the input method connection's procedure and not the pipe's.
  EXPECT_EXIT(
      {
        AuxPeer peer;
        Cmlog_Initialize("high", nullptr);
        CmlogP_SetSink(cptest::LogToStderr);
        Aedp_CommuInitialize(7, 0x11006, 1);
        CAuxData text;
        for (int32_t v : {4, 1, static_cast<int32_t>(kAuxIdCommitText), 1}) text.AppendInt(v);
        text.AppendStr("x");
        Aedp_SetValue(kAedpToAuxZero, &text);
        for (;;) AuxPeer::Pump();
      },
      testing::ExitedWithCode(0), "AUX:AedpS_DestroyIiimProc\\(377\\)");
}

// The pipe object alone, with hooks that record instead of watching.
std::vector<std::string> g_received;
int g_lost = 0;
// Keeps the message as raw bytes, so that a test can compare it whole with what it wrote.
void Received(JcConnection*, JmMessage* m) { g_received.push_back(cptest::Bytes(m)); }
void Lost(JcConnection*) { ++g_lost; }
// Returns a non-null token that is no real pointer; NoRemove ignores it. With nothing watching the
// descriptors, reads and writes happen only when a test calls for them.
void* NoWatch(int, int, JcDispatcher, void*) { return reinterpret_cast<void*>(1); }
void NoRemove(void*) {}

class PipeObject : public testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    g_lost = 0;
    Jcpip_ClassInit(Received, Lost, NoWatch, NoRemove);
    int s[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, s));
    peer_ = s[1];
    pipe_ = Jcpip_NewPipe();
    // One socket end serves for both reading and writing. The 20 is the most messages the send
    // list holds.
    ASSERT_EQ(1, Jcpip_Init(pipe_, 20, s[0], s[0]));
  }
  void TearDown() override {
    Jcpip_FreePipe(pipe_);
    close(peer_);
  }
  // A message is a 128-byte header plus 4 bytes for each integer, so ten integers make 168 bytes.
  static std::string Message(int ints, uint32_t code = kJmOpAuxDraw) {
    std::vector<int32_t> values(static_cast<size_t>(ints), 1);
    JmMessage* m = Jmmsg_NewMessage();
    Jmmsg_SetValue(m, 7, code, ints, values.data(), 0, nullptr, nullptr);
    std::string bytes = cptest::Bytes(m);
    Jmmsg_FreeMessage(m);
    return bytes;
  }
  // Performs one read step, as the dispatcher would on a ready descriptor: 1 means carry on, 0
  // means the channel is lost.
  int ReadReady() { return pipe_->base.readReady(&pipe_->base); }
  // Asks without waiting, so that a test does not enter a read with nothing to take, which would
  // block.
  bool Readable() {
    struct pollfd p = {pipe_->base.readFd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }
  // The single integer marks the message, so that a test can tell which ones are still in the send
  // list.
  static JmMessage* Small(int32_t value) {
    JmMessage* m = Jmmsg_NewMessage();
    Jmmsg_SetValue(m, 7, kJmOpPipeSetValues, 1, &value, 0, nullptr, nullptr);
    return m;
  }
  JcPipe* pipe_ = nullptr;
  int peer_ = -1;
};

TEST_F(PipeObject, AHeaderOnlyMessageIsDeliveredOnceItsHeaderIsRead) {
  std::string m = Message(0);
  ASSERT_EQ(128u, m.size());
  ASSERT_EQ(128, write(peer_, m.data(), m.size()));
  // One step must both read the header and deliver. No body follows, so no further readable event
  // would come to trigger the delivery.
  EXPECT_EQ(1, ReadReady());
  ASSERT_EQ(1u, g_received.size());
  EXPECT_EQ(m, g_received[0]);
}

TEST_F(PipeObject, AMessageSplitOverReadsIsDeliveredOnceWhole) {
  std::string m = Message(10);
  // For 168 bytes the pieces are 50, 78, 12 and 28 long: a cut inside the header, one exactly at
  // its end and one inside the body.
  const size_t cuts[] = {0, 50, 128, 140, m.size()};
  for (size_t i = 0; i + 1 < 5; ++i) {
    EXPECT_TRUE(g_received.empty()) << "nothing before the last piece";
    ASSERT_GT(write(peer_, m.data() + cuts[i], cuts[i + 1] - cuts[i]), 0);
    // Each read takes what is there, up to the header or the message's end.
    while (Readable()) ASSERT_EQ(1, ReadReady());
  }
  ASSERT_EQ(1u, g_received.size());
  EXPECT_EQ(m, g_received[0]);
}

TEST_F(PipeObject, TheEndOfTheStreamIsTheLossOfTheChannel) {
  close(peer_);
  // Keeps TearDown from closing a descriptor number that may by then belong to something else.
  peer_ = -1;
  EXPECT_EQ(0, ReadReady());
}

TEST_F(PipeObject, AFullSendListDropsItsOldestMessage) {
  // One more than the list holds, numbered 0 to 20, so exactly one has to go.
  for (int i = 0; i < 21; ++i) pipe_->base.push(&pipe_->base, Small(i));
  EXPECT_EQ(20, pipe_->base.sendList.count);
  JmaxdView view = {};
  ASSERT_EQ(1, Jmmsg_GetValue(Jmmsl_PeekTop(&pipe_->base.sendList), &view));
  EXPECT_EQ(1, view.ints[0]) << "message 0 went";
  JmaxdP_Clear(&view);
}

TEST_F(PipeObject, AMessageBeingWrittenIsNeverDroppedHalfWay) {
  // A peer that reads nothing yet: the first big message is written only in
  // part, then 20 more arrive.
  int size = 4096;
  // A small send buffer and a non-blocking descriptor make the write stop partway. On a blocking
  // one it would wait for a peer that does not read.
  setsockopt(pipe_->base.writeFd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  fcntl(pipe_->base.writeFd, F_SETFL, O_NONBLOCK);
  const size_t bigSize = 128 + 20000 * 4;
  JmMessage* first = Jmmsg_NewMessage();
  std::vector<int32_t> values(20000, 7);
  Jmmsg_SetValue(first, 7, kJmOpPipeSetValues, 20000, values.data(), 0, nullptr, nullptr);
  pipe_->base.push(&pipe_->base, first);
  // A partial write is still a success; the message stays at the head, and writtenBytes remembers
  // where to go on.
  ASSERT_EQ(1, pipe_->base.writeReady(&pipe_->base));
  ASSERT_GT(pipe_->writtenBytes, 0u);
  ASSERT_LT(pipe_->writtenBytes, bigSize);
  // With the big message these are 21, one over the limit. Dropping the head would cut off a
  // message whose beginning is already sent, and the peer would take the next header for the rest
  // of its body.
  for (int i = 1; i <= 20; ++i) pipe_->base.push(&pipe_->base, Small(i));
  EXPECT_EQ(first, Jmmsl_PeekTop(&pipe_->base.sendList)) << "the partly written one stays";
  EXPECT_EQ(20, pipe_->base.sendList.count);
  JmaxdView view = {};
  ASSERT_EQ(1, Jmmsg_GetValue(Jmmsl_PeekTop(&pipe_->base.sendList)->next, &view));
  // Small message 1 was the oldest not yet begun, so 2 now follows the big one.
  EXPECT_EQ(2, view.ints[0]) << "the oldest waiting one went instead";
  JmaxdP_Clear(&view);
}

}  // namespace
