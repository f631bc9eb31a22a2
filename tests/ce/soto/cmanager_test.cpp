// Session construction through the engine entry QUIBopen: the signature,
// the session data block, the correction history and closing.
#include "ce/soto/cmanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/soto/if.h"
#include "manager_peer.h"
#include "platform/mv_resource.h"
#include "support/hosted_test.h"

namespace {

using quibtest::Data;

// Opens sessions through QUIBopen with parameters that each test adjusts, then compares the
// session's data block, at fixed byte offsets, with named resources or with the data handed in.
// Other tests send requests through QUIBcmmu to see which handles are accepted, and after which
// changes they are refused. The fixture keeps a list of the open sessions and closes what is left,
// so a test that closes one itself goes through the fixture's Close, or its list would hold a dead
// handle.
const BYTE* Blob(const char* item) {
  return static_cast<const BYTE*>(QbFindResource(nullptr, "", item));
}

// Puts the bytes together in memory order whatever the host's byte order: 12 34 56 7C gives
// 0x1234567C.
DWORD BigEndian32(const BYTE* p) {
  return DWORD{p[0]} << 24 | DWORD{p[1]} << 16 | DWORD{p[2]} << 8 | p[3];
}

class SessionTest : public quibtest::HostedTest {
 protected:
  SessionTest() {
    // All bits set marks a parameter as not given, pointers included, so a test fills in only what
    // it needs. The keyboard type becomes 0xFFFF, which loads the 106 table.
    std::memset(&parm_, 0xFF, sizeof parm_);
    // Cleared on its own, as all bits set would ask for a shared block.
    parm_.dwSharedMap = 0;
  }
  ~SessionTest() override {
    for (void* s : sessions_) QUIBclose(s);
  }

  CManager* Open() {
    auto* session = static_cast<CManager*>(QUIBopen(&parm_, nullptr, mng(), 0));
    // A failed open is not recorded, so the destructor closes only real sessions. It also does so
    // when an ASSERT has ended the test early.
    if (session != nullptr) sessions_.push_back(session);
    return session;
  }
  void Close(CManager* session) {
    EXPECT_EQ(1, QUIBclose(session));
    // The session must come from Open and still be listed, because the result of the search is
    // erased without a test.
    sessions_.erase(std::find(sessions_.begin(), sessions_.end(), session));
  }
  const BYTE* Block(CManager* session) {
    return reinterpret_cast<const BYTE*>(Data(session).m_pMapData);
  }

  // Kept between the opens of one test: a field set for one session holds for the next until it is
  // changed.
  QUIBOPENPARM parm_;
  std::vector<void*> sessions_;
};

// The offsets are the layout of the block in bytes. Some tables adjoin: the index ends at 2 + 64 =
// 66, where the rows begin, and the common key-top table ends at 19070 + 120 = 19190, where the
// keyboard's own begins. A field inserted before them would shift these places.
TEST_F(SessionTest, OpenSessionCarriesTheSignatureAndTheBuiltInTables) {
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(0, std::memcmp(&Data(session).m_dwSignature, "QUIB", 4)) << "signature in memory order";
  const BYTE* block = Block(session);
  EXPECT_EQ(0, std::memcmp(block + 2, Blob("FKEYASSIGNINDEX"), 64)) << "assignment index at 2";
  EXPECT_EQ(0, std::memcmp(block + 66, Blob("FKEYASSIGNDATA"), 2860)) << "assignment rows at 66";
  EXPECT_EQ(0, std::memcmp(block + 16066, Blob("VFKEYASSIGNDATA"), 20));
  EXPECT_EQ(0, std::memcmp(block + 16388, Blob("FKEYSTATETABLE"), 1024));
  EXPECT_EQ(0, std::memcmp(block + 18972, Blob("TUDURI"), 96));
  EXPECT_EQ(0, std::memcmp(block + 19070, Blob("KEYTOPCMNDAT"), 120));
  EXPECT_EQ(0, std::memcmp(block + 19190, Blob("KEYTOP106DAT"), 104)) << "the 106 key-top table";
  EXPECT_EQ(0, Data(session).m_pMapData->wShareCount);
  EXPECT_EQ(15, Data(session).m_pMapData->byKutoKind);
}

TEST_F(SessionTest, KeyboardTypeChoosesTheKeyTopTable) {
  const struct {
    WORD type;
    const char* table;
  } cases[] = {
      {3329, "KEYTOP98DAT"}, {3332, "KEYTOP98DAT"},  {0, "KEYTOP101DAT"}, {1, "KEYTOPAXDAT"},
      {13, "KEYTOPAXDAT"},   {14, "KEYTOPJ3100DAT"}, {2, "KEYTOP106DAT"}, {0xFFFF, "KEYTOP106DAT"},
  };
  for (const auto& c : cases) {
    parm_.wKeyboardType = c.type;
    CManager* session = Open();
    ASSERT_NE(nullptr, session) << c.type;
    EXPECT_EQ(0, std::memcmp(Block(session) + 19190, Blob(c.table), 104))
        << "keyboard " << c.type << " should load " << c.table;
    // The common key-top table must be the same for every type; only the 104 bytes behind it
    // depend on the keyboard.
    EXPECT_EQ(0, std::memcmp(Block(session) + 19070, Blob("KEYTOPCMNDAT"), 120)) << c.type;
    Close(session);
  }
}

// In every case the session must end up with a usable ring. The single record put into the good
// one tells whether the given ring was taken or a fresh one formatted, since a fresh ring has no
// record to return.
TEST_F(SessionTest, CorrectionHistoryIsTakenWhenValidAndFormattedOtherwise) {
  std::vector<BYTE> good(4096);
  {
    // The object works on the vector's memory, so the formatted ring and its record remain in the
    // vector when the scope ends.
    CCorrectHistory ring;
    ASSERT_EQ(1, ring.Initialize(good.data(), 4096));
    CCorrectHistory::tag_Record r;
    r.strYomi = "\xB6";
    r.strCorrectYomi = "\xB6\xDE";
    r.strHyoki = u"蛾";
    r.nGokanLen = 1;
    ASSERT_EQ(1, ring.AddRecord(r));
  }
  std::vector<BYTE> damaged = good;
  // The copy was made after the record was added, so nothing but this one byte sets it apart from
  // the good ring.
  damaged[3] ^= 0xFF;  // the signature
  std::vector<BYTE> plainRing(4096);
  {
    CRing ring;
    // Properly formatted, but as a plain CRing. Being a sound ring is not enough; it must be a
    // correction history.
    ASSERT_EQ(1, ring.Initialize(plainRing.data(), 4096));
  }
  const struct {
    const char* what;
    void* ring;
    bool keeps;
  } cases[] = {
      {"no ring given", QuibOpNoPointer(), false},
      {"null ring", nullptr, false},
      {"a valid correction history", good.data(), true},
      {"a damaged ring", damaged.data(), false},
      {"a ring of another class", plainRing.data(), false},
  };
  for (const auto& c : cases) {
    parm_.pCorrectHistory = c.ring;
    CManager* session = Open();
    ASSERT_NE(nullptr, session) << c.what;
    // The history follows the navigation data directly: 29712 + 4112 = 33824.
    const BYTE* area = Block(session) + 33824;
    EXPECT_EQ(0x1234567Cu, BigEndian32(area)) << c.what << ": correction-history signature";
    EXPECT_EQ(1u, Data(session).m_pMapData->dwCorrectValid) << c.what;
    CCorrectHistory view;
    // The view reads the session's own memory in place. The cast is needed because SetData takes a
    // writable pointer.
    ASSERT_EQ(1, view.SetData(const_cast<BYTE*>(area), 4096)) << c.what;
    CCorrectHistory::tag_Record r;
    EXPECT_EQ(c.keeps ? 1 : 0, view.GetRecord(r)) << c.what << ": the newest record";
    Close(session);
  }
}

TEST_F(SessionTest, EmptyRuleAreaStartsFromTheBuiltInRules) {
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  const tag_RomaKanaInfo& rules = Data(session).m_pMapData->RomaKana;
  // A lower bound only, since punctuation rules are added to the built-in ones. The index below
  // must still match exactly, so those additions may not alter it.
  EXPECT_LE(stRKDefault.dwNumber, rules.dwNumber) << "the built-in rules and the punctuation";
  // Filling an empty table takes the built-in table's flags with its rules.
  EXPECT_EQ(stRKDefault.dwFlags, rules.dwFlags);
  EXPECT_EQ(0, std::memcmp(rules.dwIndex, stRKDefault.dwIndex, sizeof rules.dwIndex));
}

TEST_F(SessionTest, GivenTablesAreCopiedIn) {
  std::vector<DWORD> disable(240, 0);
  disable[7] = 1;
  // The last of the 240 entries is set as well, so that a copy ending too early is noticed; 240
  // entries of 4 bytes are the 960 compared below.
  disable[239] = 5;
  std::vector<BYTE> navi(4112);
  // The values wrap at 256, for example 37 * 7 = 259 is stored as 3. Neighbouring bytes differ, so
  // a copy shifted by one place would not match.
  for (size_t i = 0; i < navi.size(); ++i) navi[i] = static_cast<BYTE>(i * 7);
  parm_.pFuncDisable = disable.data();
  parm_.pNaviData = navi.data();
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(0, std::memcmp(Data(session).m_funcDisable, disable.data(), 960));
  EXPECT_EQ(0, std::memcmp(Block(session) + 29712, navi.data(), 4112));
}

TEST_F(SessionTest, SharedBlockFallsBackToAPrivateOne) {
  // Named mappings do not exist on this platform; a name too long for the
  // shared names changes nothing.
  static const WCHAR kLongName[] = u"abcdefghijabcdefghijabcdefghijabcdefghijabcdefgh";
  // Asks for sharing, which the constructor had turned off. The open must still succeed, with
  // m_dwMapShared at 0 to show that the block is private.
  parm_.dwSharedMap = 1;
  parm_.pName = const_cast<WCHAR*>(kLongName);
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(0u, Data(session).m_dwMapShared);
  EXPECT_EQ(0, Data(session).m_pMapData->wShareCount);
}

// The settings go to two places, the engine and the data block, and each is checked on its own.
TEST_F(SessionTest, CommonSettingsOfTheOpenParametersReachTheEngineAndTheBlock) {
  S_VARAZ_COMMONDATA common = {};
  common.ZnhnLrnData = 0x00020001;
  common.AddrOutputLearned = 2;
  parm_.pCommonData = &common;
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(0x00020001u, Data(session).m_pConvertEngine->GetVarAzCommonData()->ZnhnLrnData);
  EXPECT_EQ(0, std::memcmp(&Data(session).m_pMapData->CommonData, &common, sizeof common));
}

TEST_F(SessionTest, ASessionWithoutItsAnalyserRefusesRequestsButCloses) {
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  QUIBCEPACKET packet = {};
  // The request works before the fields are changed, so the refusal below can only come from that
  // change.
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, session, &packet));
  // The state a failed analyser construction leaves: a cleared signature.
  Data(session).m_dwSignature = 0;
  Data(session).m_bAnalysisFailed = 1;
  EXPECT_EQ(0, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, session, &packet))
      << "every request is refused";
  EXPECT_EQ(0, QUIBgetAllState(session, &parm_));
  // Closing must answer 1 even though the signature is cleared, so it cannot depend on the
  // signature the way requests do.
  Close(session);  // freed: the sanitizer build reports a leak otherwise
}

TEST_F(SessionTest, AnalyserIsMadeOnceWithItsCommentManager) {
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(1, session->InitCAnalysis(Data(session).m_pConvertEngine, session,
                                      Data(session).m_pQuibDic, &Data(session).m_pCmntManager));
  ASSERT_NE(nullptr, Data(session).m_pAnalysis);
  EXPECT_NE(nullptr, Data(session).m_pCmntManager);
  CAnalysis* first = Data(session).m_pAnalysis;
  // A second call reports success but keeps the analyser already made, so pointers to it stay
  // valid.
  EXPECT_EQ(1, session->InitCAnalysis(Data(session).m_pConvertEngine, session,
                                      Data(session).m_pQuibDic, &Data(session).m_pCmntManager));
  EXPECT_EQ(first, Data(session).m_pAnalysis);
  EXPECT_TRUE(session->IsUsable());
}

TEST_F(SessionTest, HandlesAreCheckedAndNullMeansTheSessionOpenedLast) {
  QUIBCEPACKET packet = {};
  int local = 0;
  EXPECT_EQ(0, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, &local, &packet)) << "not a session";
  EXPECT_EQ(0, QUIBclose(&local));
  CManager* first = Open();
  CManager* last = Open();
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, last);
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, nullptr, &packet));
  // Two sessions are open, and the block's own FKeyInfo address tells which one answered.
  EXPECT_EQ(Data(last).m_pMapData->FKeyInfo, packet.pArg[0]) << "null is the session opened last";
  Close(last);
  // The first session is still open, but null does not move back to it; it has to be named, as the
  // request further down does.
  EXPECT_EQ(0, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, nullptr, &packet))
      << "no fallback after it closed";
  EXPECT_EQ(0, QUIBclose(nullptr));
  EXPECT_EQ(0, QUIBclose(last)) << "closed twice";
  EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, first, &packet));
  EXPECT_EQ(0, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, first, nullptr)) << "no packet";
}

// FKVget answers the other way round from what one might expect: 0 means enabled and 1 not
// enabled. Numbers 0 to 255 have a bit, and 255 is tried as the last of them.
TEST_F(SessionTest, FunctionNumbersOutsideTheEnableBitsAreIgnored) {
  CManager* session = Open();
  ASSERT_NE(nullptr, session);
  BYTE before[sizeof Data(session).m_fkValid];
  std::memcpy(before, Data(session).m_fkValid, sizeof before);
  for (short n : {-1, 256, 1000}) {
    session->FKval(n);
    EXPECT_EQ(1, session->FKVget(n)) << n << " never counts as enabled";
  }
  // Compares the whole array, so a number out of range that wrapped round to some other function's
  // bit would be noticed.
  EXPECT_EQ(0, std::memcmp(before, Data(session).m_fkValid, sizeof before));
  session->FKval(255);
  EXPECT_EQ(0, session->FKVget(255));
  session->FKinval(255);
  EXPECT_EQ(1, session->FKVget(255));
}

TEST_F(SessionTest, OpenWithoutParametersFails) {
  // The parameter block is required, and failure is reported by a null session, which leaves
  // nothing to close.
  EXPECT_EQ(nullptr, QUIBopen(nullptr, nullptr, mng(), 0));
}

}  // namespace
