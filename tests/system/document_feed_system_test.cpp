// The document feed through the built libraries: when the user starts a
// composition, the application hands over the text around the cursor as
// morphemes (request 293); the clause that ends at the cursor is built from
// them, converted and committed as context ahead of the new composition,
// and the typed key is taken again behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "host/convert_session.h"
#include "host/quibhost.h"

namespace {

using quibhost::KeyPress;

// The feeding analyser's numbering of the morphemes' kinds.
constexpr int16_t kFeedNoun = 1, kFeedNumeral = 23, kFeedParticle = 151;

// The host's text around the cursor: readings (reading code), notations and
// each morpheme's offsets into both.
struct FedText {
  struct Morpheme {
    std::u16string notation;
    std::string reading;
    int16_t kind;
  };
  explicit FedText(const std::vector<Morpheme>& morphemes) {
    for (const Morpheme& m : morphemes) {
      reading += m.reading;
      notation += m.notation;
      ro.push_back(static_cast<int32_t>(reading.size()));
      no.push_back(static_cast<int32_t>(notation.size()));
      kinds.push_back(m.kind);
    }
  }
  std::string reading;
  std::u16string notation;
  std::vector<int32_t> ro{0}, no{0};
  std::vector<int16_t> kinds;
};

class DocumentFeedSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host_.LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
    quibhost::SessionDictionaries dictionaries;
    ASSERT_TRUE(quibhost::DefaultDictionaries(host_, "", "document_feed_system_test", &dictionaries, &error))
        << error;
    session_.reset(new quibhost::ConvertSession(host_));
    ASSERT_TRUE(session_->Open(dictionaries, &error)) << error;
    engine_ = static_cast<CConvertEngine*>(session_->opening_packet().pConvertEngine);
    ASSERT_NE(nullptr, engine_);
  }
  QUIBCEPACKET Key(WORD code) {
    QUIBCEPACKET packet;
    EXPECT_TRUE(session_->Key(KeyPress{code, 0}, &packet));
    return packet;
  }
  // Request 293 with the cursor `cursor` notation units into the text.
  QUIBCEPACKET Feed(FedText& text, WORD cursor) {
    QUIBCEPACKET p = {};
    p.wArg[1] = static_cast<WORD>(text.reading.size());
    p.wArg[2] = static_cast<WORD>(text.notation.size());
    p.wArg[3] = static_cast<WORD>(text.kinds.size());
    p.wArg[4] = cursor;
    p.pArg[0] = text.reading.data();
    p.pArg[1] = text.notation.data();
    p.pArg[2] = text.ro.data();
    p.pArg[3] = text.no.data();
    p.pArg[4] = text.kinds.data();
    EXPECT_TRUE(session_->Request(QUIBCE_REQ_SET_DOCUMENT_FEED_STRING, &p));
    return p;
  }
  static std::u16string Composition(const QUIBCEPACKET& p) {
    if (p.pCompText == nullptr) return u"";
    return std::u16string(reinterpret_cast<const char16_t*>(p.pCompText), p.wCompLen);
  }

  quibhost::Host host_;
  std::unique_ptr<quibhost::ConvertSession> session_;
  CConvertEngine* engine_ = nullptr;
};

TEST_F(DocumentFeedSystemTest, TheClauseBeforeTheCursorIsCommittedAsContext) {
  // 50に|学区 with the cursor after に: the numeral and its particle make
  // the clause, whatever the dictionaries hold; the noun after the cursor
  // is not taken.
  FedText text({{u"50", "\xBA\xDE\xBC\xDE\xAD\xB3", kFeedNumeral},
                {u"に", "\xC6", kFeedParticle},
                {u"学区", "\xB6\xDE\xAF\xB8", kFeedNoun}});
  Key('k');
  const QUIBCEPACKET p = Feed(text, 3);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(1, engine_->DecBunsetuCnt);
  EXPECT_EQ(u"50に", std::u16string(reinterpret_cast<const char16_t*>(engine_->DEC_MentionString),
                                    engine_->DecHyokiLen / 2));
  EXPECT_EQ(u"か", Composition(Key('a'))) << "the typed k was taken again behind the clause";
}

}  // namespace
