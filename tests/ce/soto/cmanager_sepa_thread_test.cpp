// The background analysis thread: wake-ups and waits, a step that outlasts
// the wait, steps and requests that never overlap, closing a session while
// a step runs, a process that cannot make threads, and the step of a key
// after a pause, which its own request runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "ce/soto/code_warming.h"
#include "edit_session.h"
#include "platform/mv_osdepend.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

class SepaThreadTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    Data(session_).m_useThreadMode = 1;
    started_ = QbCreateEvent();
    release_ = QbCreateEvent();
  }
  void TearDown() override {
    if (session_ != nullptr) QUIBclose(session_);
    session_ = nullptr;
    QbDestroyEvent(started_);
    QbDestroyEvent(release_);
    EditSession::TearDown();
  }
  // Steps that tell they have started; the first then waits for
  // `release_` (a wait on the analysis thread also ends when the thread is
  // asked to end).
  void BlockingSteps() {
    Data(session_).m_segmentStep = [this] {
      const int n = ++steps_;
      QbSetEvent(started_);
      if (n == 1) QbWaitForEvent(release_, INFINITE);
      finished_ = n;
      return short{0};
    };
  }
  void* Thread() { return Data(session_).m_hSepaThread; }

  void* started_ = nullptr;
  void* release_ = nullptr;
  std::atomic<int> steps_{0};
  std::atomic<int> finished_{0};
};

TEST_F(SepaThreadTest, TheFirstWakeUpMakesTheThreadAndOneStepStaysPending) {
  Peer::WaitSepaThread(session_);
  EXPECT_EQ(nullptr, Thread()) << "waiting without a thread makes none";
  BlockingSteps();
  Peer::WakeupSepaThread(session_);
  ASSERT_NE(nullptr, Thread());
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(started_, INFINITE));
  // Two more wake-ups while the first step runs leave one step pending.
  Peer::WakeupSepaThread(session_);
  Peer::WakeupSepaThread(session_);
  QbSetEvent(release_);  // the first step ends
  Peer::WaitSepaThread(session_);
  EXPECT_EQ(2, steps_.load());
  EXPECT_EQ(2, finished_.load()) << "the wait returns when the pending step is over";
  EXPECT_NE(nullptr, Thread()) << "the thread stays for the next wake-up";
}

TEST_F(SepaThreadTest, AStepThatOutlastsTheWaitEndsItsThreadWhenItIsOver) {
  BlockingSteps();
  SetPlainReading(3);
  Data(session_).m_sepaWaitMs = 20;
  Script({{3, u"亜"}});
  Data(session_).m_segmentStep = [this] {
    ++steps_;
    QbSetEvent(started_);
    // Held until the session, tired of waiting, asks the thread to end;
    // the step still finishes and writes its clause.
    QbWaitForEvent(release_, INFINITE);
    finished_ = 1;
    return ScriptedStep();
  };
  Peer::WakeupSepaThread(session_);
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(started_, INFINITE));
  Peer::WaitSepaThread(session_);
  EXPECT_EQ(nullptr, Thread()) << "the thread is gone";
  EXPECT_EQ(1, finished_.load()) << "after its step ended";
  EXPECT_EQ(1, ce_->CurBunsetuNum) << "what the step wrote is kept";

  // The next wake-up starts a new thread.
  Data(session_).m_sepaWaitMs = 10000;
  Data(session_).m_segmentStep = [this] {
    ++steps_;
    return short{0};
  };
  Peer::WakeupSepaThread(session_);
  EXPECT_NE(nullptr, Thread());
  Peer::WaitSepaThread(session_);
  EXPECT_EQ(2, steps_.load());
}

TEST_F(SepaThreadTest, StepsAndRequestsNeverOverlap) {
  std::atomic<int> inStep{0}, inTest{0}, overlaps{0};
  Data(session_).m_segmentStep = [&] {
    inStep = 1;
    if (inTest) ++overlaps;
    // Read the reading as the analyser does and leave a position behind.
    int sum = 0;
    for (int i = 0; i < ce_->CurKanaLen; ++i) sum += ce_->pKanaString[i];
    ce_->Knyest = static_cast<short>(sum & 0x7F);
    ++steps_;
    inStep = 0;
    return short{0};
  };
  ASSERT_EQ(1, Data(session_).m_preReadSw) << "the analysis after a character is on";
  for (char c : std::string("kanjihenkannoshiken")) {
    Key(static_cast<unsigned char>(c));  // each request waits for the last step first
    Peer::WaitSepaThread(session_);
    inTest = 1;
    if (inStep) ++overlaps;
    ce_->Knyest = 0;
    inTest = 0;
  }
  EXPECT_GT(steps_.load(), 0) << "the steps ran on the thread";
  EXPECT_NE(nullptr, Thread());
  EXPECT_EQ(0, overlaps.load());
}

TEST_F(SepaThreadTest, ClosingTheSessionWaitsForTheStep) {
  BlockingSteps();
  Peer::WakeupSepaThread(session_);
  ASSERT_EQ(WAIT_OBJECT_0, QbWaitForEvent(started_, INFINITE));
  QUIBclose(session_);  // asks the thread to end: its wait wakes, the step ends
  session_ = nullptr;
  EXPECT_EQ(1, finished_.load());
}

TEST_F(SepaThreadTest, WithoutThreadsEveryStepRunsInPlace) {
  fEnableThread = 0;
  QUIBOPENPARM parm;
  std::memset(&parm, 0xFF, sizeof parm);
  parm.dwSharedMap = 0;
  auto* other = static_cast<CManager*>(QUIBopen(&parm, nullptr, mng(), 0));
  fEnableThread = 1;
  ASSERT_NE(nullptr, other);
  QUIBCEPACKET packet = {};
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_KANJI_ON, other, &packet));
  EXPECT_EQ(0u, Data(other).m_useThreadMode);
  int steps = 0;
  Data(other).m_segmentStep = [&] {
    ++steps;
    return short{0};
  };
  for (char c : std::string("kana")) {
    packet = QUIBCEPACKET{};
    packet.wKeyCode = static_cast<unsigned char>(c);
    ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_KEY, other, &packet));
  }
  EXPECT_GT(steps, 0);
  EXPECT_EQ(nullptr, Data(other).m_hSepaThread);
  QUIBclose(other);

  // The probe finds that threads can be made: the setting stays.
  Peer::CheckCreateThread(session_);
  EXPECT_EQ(1u, Data(session_).m_useThreadMode);
}

// Longer than the pause after which a request counts as following one.
void Pause() { std::this_thread::sleep_for(std::chrono::nanoseconds(2 * kWarmPauseNs)); }

TEST_F(SepaThreadTest, AKeyAfterAPauseRunsItsStepBeforeItReturns) {
  std::thread::id ranOn;
  Data(session_).m_segmentStep = [&] {
    ++steps_;
    ranOn = std::this_thread::get_id();
    return short{0};
  };
  Type("kanji");
  Peer::WaitSepaThread(session_);
  const int before = steps_.load();
  ASSERT_GT(before, 0) << "typed kana start steps";
  Pause();
  Key('a');
  EXPECT_EQ(before + 1, steps_.load()) << "the step is over when the request returns";
  EXPECT_EQ(std::this_thread::get_id(), ranOn) << "it ran on the request's thread";

  // A step that fails fails no request, as on the analysis thread.
  Data(session_).m_segmentStep = []() -> short { throw std::runtime_error("step"); };
  Pause();
  Key('i');  // the fixture expects the request to succeed
}

// Within a request after a pause the thread is neither made nor woken: the
// step waits for the request's end, or for the first reader before it.
TEST_F(SepaThreadTest, AReaderWithinARequestAfterAPauseRunsItsStepFirst) {
  std::thread::id ranOn;
  Data(session_).m_segmentStep = [&] {
    ++steps_;
    ranOn = std::this_thread::get_id();
    return short{0};
  };
  BeginRequestWarming();
  EndRequestWarming();
  Pause();
  BeginRequestWarming();
  Peer::WakeupSepaThread(session_);
  EXPECT_EQ(0, steps_.load()) << "nothing runs while the request goes on";
  EXPECT_EQ(nullptr, Thread());
  Peer::WaitSepaThread(session_);
  EXPECT_EQ(1, steps_.load());
  EXPECT_EQ(std::this_thread::get_id(), ranOn);
  Peer::WaitSepaThread(session_);
  EXPECT_EQ(1, steps_.load()) << "the step runs once";
  EndRequestWarming();
}

}  // namespace
