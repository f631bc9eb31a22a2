// A fixture for the tests of the editing code: a session switched on (the
// key-machine fixture) with helpers that type keys, put a reading straight
// into the engine's buffers and read it back, and a scripted segmentation
// that the conversion loop runs in place of the analyser's.
#ifndef QUIB_TESTS_CE_SOTO_EDIT_SESSION_H
#define QUIB_TESTS_CE_SOTO_EDIT_SESSION_H

#include <cstring>
#include <string>
#include <vector>

#include "key_session.h"

namespace quibtest {

// One clause the scripted segmentation writes out: the reading length it
// covers and its notation; the co-occurrence kind and flags it reports (a
// kind of 0 takes the fixture's), and whether it ends a conversion (the
// last clause of the script always does).
struct ScriptedClause {
  short readingLen;
  std::u16string notation;
  BYTE cat = 0;
  BYTE catFlag = 0;
  bool last = false;
  BYTE numeralClass = 0;  // the answer's numeral class (HTBL2::Settogo)
  BYTE cwaStatus = 0;     // left in the output entry, as no writer should
};

class EditSession : public KeySession {
 protected:
  void SetUp() override {
    KeySession::SetUp();
    // Steps run in place unless a test asks for the analysis thread.
    Data(session_).m_useThreadMode = 0;
  }

  // Types each character of `keys` as one key request.
  void Type(const std::string& keys) {
    for (char c : keys) Key(static_cast<unsigned char>(c));
  }

  std::string Reading() const {
    return std::string(reinterpret_cast<const char*>(ce_->pKanaString), ce_->CurKanaLen);
  }
  std::string Romaji() const {
    return std::string(reinterpret_cast<const char*>(ce_->pRomaString), ce_->CurRomaLen);
  }
  // The whole composition's notation, reading and romaji: the committed-side
  // clauses and the current ones together.
  std::u16string AllNotation() const {
    return std::u16string(reinterpret_cast<const char16_t*>(ce_->MentionString),
                          (ce_->PreMentionLen + ce_->CurMentionLen) / 2);
  }
  std::string AllReading() const {
    return std::string(reinterpret_cast<const char*>(ce_->KanaString),
                       ce_->PreKanaLen + ce_->CurKanaLen);
  }
  std::string AllRomaji() const {
    return std::string(reinterpret_cast<const char*>(ce_->RomaString),
                       ce_->PreRomaLen + ce_->CurRomaLen);
  }
  // The romaji offsets of every position and the end.
  std::vector<short> RomaOffsets() const {
    return std::vector<short>(ce_->pRomaAdjust, ce_->pRomaAdjust + ce_->CurKanaLen + 1);
  }
  std::string Pending() const {
    return std::string(reinterpret_cast<const char*>(Data(session_).m_ibuf),
                       Data(session_).m_pendingRoma);
  }

  // A reading straight into the buffers: its bytes, its romaji and the
  // offsets of each position and the end; attributes of hiragana input.
  void SetReading(const std::string& kana, const std::string& roma,
                  const std::vector<short>& offsets, BYTE attr = 0x01) {
    ce_->CurBunsetuNum = 0;  // no clauses yet
    ce_->CurMentionLen = 0;
    ce_->CurKanaLen = static_cast<short>(kana.size());
    ce_->CurRomaLen = static_cast<short>(roma.size());
    std::memcpy(ce_->pKanaString, kana.data(), kana.size());
    std::memset(ce_->pKanaAttribute, attr, kana.size());
    std::memset(ce_->pKanaReadSource, 0, kana.size());
    std::memcpy(ce_->pRomaString, roma.data(), roma.size());
    for (size_t i = 0; i < offsets.size(); ++i) ce_->pRomaAdjust[i] = offsets[i];
    Data(session_).m_yomiCsr = ce_->CurKanaLen;
    Data(session_).m_editState = kEditReading;
    Data(session_).m_inputState = 2;
  }
  // A reading of n plain kana, one romaji byte each.
  void SetPlainReading(int n, unsigned char kana = 0xB1) {
    std::vector<short> offsets;
    for (int i = 0; i <= n; ++i) offsets.push_back(static_cast<short>(i));
    SetReading(std::string(n, static_cast<char>(kana)), std::string(n, 'a'), offsets);
  }

  // The conversion loop runs `clauses` one per segmentation call, the last
  // with the finished bit; every call is counted.
  void Script(std::vector<ScriptedClause> clauses) {
    script_ = std::move(clauses);
    next_ = 0;
    calls_ = 0;
    Data(session_).m_segmentStep = [this] { return ScriptedStep(); };
  }
  short ScriptedStep() {
    ++calls_;
    if (next_ >= script_.size()) return 0x20;
    const ScriptedClause& c = script_[next_++];
    ce_->OutHyokiLen = static_cast<short>(2 * c.notation.size());
    std::memset(ce_->OutHyoki, 0, sizeof ce_->OutHyoki);
    std::memcpy(ce_->OutHyoki, c.notation.data(),
                std::min(sizeof ce_->OutHyoki, c.notation.size() * sizeof(WCHAR)));
    ce_->OutWordInfo.clear();
    ce_->OutWordInfo.WordHyoLen = static_cast<BYTE>(std::min<size_t>(2 * c.notation.size(), 255));
    ce_->OutWordInfo.TangoNo = 0x80000000 | static_cast<DWORD>(next_);
    ce_->OutWordInfo.Settogo = c.numeralClass;
    ce_->OutWordInfo.CwaStatus = c.cwaStatus;
    ce_->OutCatKind = c.cat != 0 ? c.cat : catKind_;
    ce_->OutKyokiFlag = c.catFlag;
    ce_->OutKyokiLen1 = 4;
    ce_->OutKyokiLen2 = 2;
    std::memcpy(ce_->OutKyokiHyoki1, u"仕事", 4);
    std::memcpy(ce_->OutKyokiHyoki2, u"を", 2);
    ce_->Knblst = static_cast<short>(ce_->Knblst + c.readingLen);
    return static_cast<short>(0x02 | (next_ == script_.size() || c.last ? 0x20 : 0));
  }
  std::u16string Notation() const {
    return std::u16string(reinterpret_cast<const char16_t*>(ce_->pMentionString),
                          ce_->CurMentionLen / 2);
  }

  std::vector<ScriptedClause> script_;
  size_t next_ = 0;
  int calls_ = 0;
  BYTE catKind_ = 0;
};

// Editing tests over a conversion made anew for each case: the reading is
// converted whole (HenMode 0) into the scripted clauses.
class ConvertedSession : public EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }
  // Types `keys` into a new session and converts them into `clauses`; unless
  // `wrap` is set the delimiter does not wrap at either end.
  void Converted(const std::string& keys, std::vector<ScriptedClause> clauses, bool wrap = false) {
    TearDown();
    SetUp();
    if (!wrap) Data(session_).m_toggleBreadClauseMode = 0;
    Type(keys);
    Script(std::move(clauses));
    Key(QUIBCE_KEY_SPACE);
    ASSERT_EQ(kEditConverted, Data(session_).m_editState);
  }
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_EDIT_SESSION_H
