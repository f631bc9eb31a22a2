// The context analyser's tests: a word's dictionary data made by one small
// encoder of its layout, an engine holding a converted composition of a
// few clauses, and the real analyser (with its context analyser) over the
// scripted dictionary-engine module, whose words the test writes.
#ifndef QUIB_TESTS_CE_NAKA_CONTEXT_FIXTURE_H
#define QUIB_TESTS_CE_NAKA_CONTEXT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/yomi_text.h"
#include "modules/fake_cat_engine/fake_cat_script.h"
#include "platform/core/quib_dic.h"

namespace ctxtest {

using Bytes = std::vector<BYTE>;
using quibtest::Yomi;

// A word's dictionary data: the header (group flags, then the context and
// cost flags), the groups in their order and the cost. Continuation bits
// of repeated records are set by the encoder.
class WordData {
 public:
  WordData& Homo(std::vector<BYTE> marks) {
    homo_ = std::move(marks);
    return *this;
  }
  WordData& Stem(BYTE code, BYTE flags = 0) {
    stem_ = {static_cast<BYTE>(code | flags)};
    return *this;
  }
  WordData& Field(BYTE code, BYTE flags) {
    fields_.push_back({code, flags});
    return *this;
  }
  WordData& Num(WORD id, BYTE flags = 0) {
    nums_.push_back({id, flags});
    return *this;
  }
  WordData& Enum(WORD id, BYTE flags = 0) {
    enums_.push_back({id, flags});
    return *this;
  }
  // A synchronised-word entry: group, id, sub byte and flags.
  WordData& Sync(BYTE group, WORD id, BYTE sub, BYTE flags = 0) {
    syncs_.push_back({group, static_cast<BYTE>(id >> 8), static_cast<BYTE>(id & 0xFF), sub, flags});
    return *this;
  }
  // The predicate record as stored: its count byte and what follows.
  WordData& Yogen(Bytes record) {
    yogen_ = std::move(record);
    return *this;
  }
  WordData& Cost(BYTE cost) {
    cost_ = {cost};
    return *this;
  }
  // Byte 1 without the context flag: the groups flagged in byte 0 are
  // not there.
  WordData& NoContextFlag() {
    context_ = false;
    return *this;
  }

  Bytes Encode() const {
    BYTE groups = 0;
    if (!homo_.empty()) groups |= 0x01;
    if (!stem_.empty()) groups |= 0x02;
    if (!fields_.empty()) groups |= 0x04;
    if (!nums_.empty()) groups |= 0x08;
    if (!enums_.empty()) groups |= 0x10;
    if (!syncs_.empty()) groups |= 0x20;
    if (!yogen_.empty()) groups |= 0x40;
    const bool any = groups != 0 && context_;
    Bytes out = {static_cast<BYTE>(0x80 | groups),
                 static_cast<BYTE>((any ? 0x01 : 0) | (cost_.empty() ? 0 : 0x02))};
    if (any) {
      for (size_t i = 0; i < homo_.size(); ++i)
        out.push_back(static_cast<BYTE>(homo_[i] | (i + 1 < homo_.size() ? 0x80 : 0)));
      out.insert(out.end(), stem_.begin(), stem_.end());
      for (size_t i = 0; i < fields_.size(); ++i) {
        out.push_back(fields_[i].first);
        out.push_back(static_cast<BYTE>(fields_[i].second | (i + 1 < fields_.size() ? 0x80 : 0)));
      }
      Ids(nums_, &out);
      Ids(enums_, &out);
      for (size_t i = 0; i < syncs_.size(); ++i) {
        Bytes e = syncs_[i];
        if (i + 1 < syncs_.size()) e[4] |= 0x80;
        out.insert(out.end(), e.begin(), e.end());
      }
      out.insert(out.end(), yogen_.begin(), yogen_.end());
    }
    out.insert(out.end(), cost_.begin(), cost_.end());
    return out;
  }
  BUN_DATA Data() const {
    const Bytes b = Encode();
    return BUN_DATA(static_cast<short>(b.size()), b.data());
  }

 private:
  static void Ids(const std::vector<std::pair<WORD, BYTE>>& ids, Bytes* out) {
    for (size_t i = 0; i < ids.size(); ++i) {
      out->push_back(static_cast<BYTE>(ids[i].first >> 8));
      out->push_back(static_cast<BYTE>(ids[i].first & 0xFF));
      out->push_back(static_cast<BYTE>(ids[i].second | (i + 1 < ids.size() ? 0x80 : 0)));
    }
  }

  Bytes homo_, stem_, yogen_, cost_;
  std::vector<std::pair<BYTE, BYTE>> fields_;
  std::vector<std::pair<WORD, BYTE>> nums_, enums_;
  std::vector<Bytes> syncs_;
  bool context_ = true;
};

// Part-of-speech bytes by their index.
using Pos = std::vector<std::pair<int, BYTE>>;

inline void SetPos(BYTE* vec, const Pos& pos) {
  for (const auto& [index, value] : pos) vec[index] = value;
}

// The part-of-speech bytes of a user part-of-speech number.
inline Pos UserPos(BYTE number) {
  BYTE v[20] = {};
  CAnalysis::CatChkUsrHin(v, number);
  Pos out;
  for (int i = 0; i < 20; ++i) {
    if (v[i] != 0) out.push_back({i, v[i]});
  }
  return out;
}

constexpr BYTE kNoun13 = 0x80;  // byte 13 of a common noun

// One clause of a composition.
struct Clause {
  Clause(std::u16string r, std::u16string n, int s = -1, int u = -1, Pos p = {{13, kNoun13}},
         Bytes d = {}, std::vector<DWORD> i = {})
      : reading(std::move(r)), notation(std::move(n)), stem(s), stemUnits(u), pos(std::move(p)),
        data(std::move(d)), ids(std::move(i)) {}
  std::u16string reading;  // half-width katakana (ASCII as itself)
  std::u16string notation;
  int stem;       // reading bytes of the stem (-1: all)
  int stemUnits;  // notation units of the stem (-1: all)
  Pos pos;
  Bytes data;
  std::vector<DWORD> ids;
};

// An engine with its work buffers, made before the analyser that reads
// them.
struct AllocatedEngine : CConvertEngine {
  AllocatedEngine() : CConvertEngine(nullptr) { EXPECT_EQ(1, AllocateMemory()); }
};

// The engine, the analyser over the scripted module and its context
// analyser.
class ContextTest : public ::testing::Test, protected FakeCatScript {
 protected:
  ContextTest() { analysis_.m_pDic = &dic_; }

  CBunmyaku& B() { return *analysis_.m_pBunmyaku; }

  // The field-of-discourse memory, the pointers set up first.
  BUN_BUNYA_DATA& M() {
    EXPECT_EQ(1, B().BunInitPointer());
    return *B().m_pBunyaData;
  }

  // The replacement ids the passes appended to the clause at pos.
  std::vector<DWORD> Ids(int pos) const { return engine_.WordInfo[pos].BunRep.Ids; }

  // Commits every clause of the composition into the memory.
  void Commit(const std::vector<Clause>& clauses) {
    Clauses(clauses);
    M();
    B().m_nParNumConfirming = static_cast<short>(clauses.size());
    EXPECT_EQ(1, B().SetBunyaDataMain());
  }

  // The composition of the clauses, `top` of them kept ahead of the
  // conversion (the focus stands on clause `top`), as the editing code
  // leaves it after a conversion.
  void Clauses(const std::vector<Clause>& clauses, short top = 0) {
    CConvertEngine& ce = engine_;
    short kana = 0, mention = 0, k = 0;
    ce.KanaStopTbl[0] = 0;
    ce.MentionStopTbl[0] = 0;
    for (const Clause& c : clauses) {
      const std::string y = Yomi(c.reading);
      for (char b : y) {
        ce.KanaString[kana] = static_cast<unsigned char>(b);
        ce.KanaAttribute[kana] = 1;
        ce.RomaAdjust[kana] = kana;
        ++kana;
      }
      std::memcpy(ce.MentionString + mention, c.notation.data(), c.notation.size() * 2);
      mention = static_cast<short>(mention + c.notation.size() * 2);
      HTBL2& w = ce.WordInfo[k];
      w.clear();
      const int stem = c.stem < 0 ? static_cast<int>(y.size()) : c.stem;
      const int units = c.stemUnits < 0 ? static_cast<int>(c.notation.size()) : c.stemUnits;
      w.FuzoYomiLen = static_cast<BYTE>(y.size() - stem);
      w.WordHyoLen = static_cast<BYTE>(2 * units);
      w.TangoNo = 100 + k;
      SetPos(w.HinsiInfo, c.pos);
      if (!c.data.empty()) w.BunData.SetData(static_cast<short>(c.data.size()), c.data.data());
      w.BunRep.Ids = c.ids;
      ++k;
      ce.KanaStopTbl[k] = kana;
      ce.MentionStopTbl[k] = mention;
    }
    ce.KanaString[kana] = 0;
    ce.RomaAdjust[kana] = kana;
    ce.PreBunsetuNum = top;
    ce.CurBunsetuNum = static_cast<short>(k - top);
    ce.PreKanaLen = ce.KanaStopTbl[top];
    ce.CurKanaLen = static_cast<short>(kana - ce.PreKanaLen);
    ce.PreMentionLen = ce.MentionStopTbl[top];
    ce.CurMentionLen = static_cast<short>(mention - ce.PreMentionLen);
    for (short i = 0; i <= k; ++i) {
      ce.KanaStopTbl[i] = static_cast<short>(ce.KanaStopTbl[i] - ce.PreKanaLen);
      ce.MentionStopTbl[i] = static_cast<short>(ce.MentionStopTbl[i] - ce.PreMentionLen);
    }
    ce.pKanaString = ce.KanaString + ce.PreKanaLen;
    ce.pKanaAttribute = ce.KanaAttribute + ce.PreKanaLen;
    ce.pRomaAdjust = ce.RomaAdjust + ce.PreKanaLen;
    ce.pMentionString = ce.MentionString + ce.PreMentionLen;
    ce.pKanaStopTbl = ce.KanaStopTbl + top;
    ce.pMentionStopTbl = ce.MentionStopTbl + top;
    ce.pWordInfo = ce.WordInfo + top;
  }

  // The committed clauses of the sentence under way (the engine's KAI
  // tables).
  void Committed(const std::vector<Clause>& clauses) {
    CConvertEngine& ce = engine_;
    short kana = 0, mention = 0, k = 0;
    ce.KAI_KanaStopTbl[0] = 0;
    ce.KAI_MentionStopTbl[0] = 0;
    for (const Clause& c : clauses) {
      const std::string y = Yomi(c.reading);
      std::memcpy(ce.KAI_KanaString + kana, y.data(), y.size());
      kana = static_cast<short>(kana + y.size());
      std::memcpy(ce.KAI_MentionString + mention, c.notation.data(), c.notation.size() * 2);
      mention = static_cast<short>(mention + c.notation.size() * 2);
      HTBL2& w = ce.KAI_WordInfo[k];
      w.clear();
      w.WordHyoLen = static_cast<BYTE>(2 * c.notation.size());
      SetPos(w.HinsiInfo, c.pos);
      ++k;
      ce.KAI_KanaStopTbl[k] = kana;
      ce.KAI_MentionStopTbl[k] = mention;
    }
    ce.KaiBunsetuCnt = k;
    ce.KaiYomiLen = kana;
    ce.KaiHyokiLen = mention;
    ce.PreKakuFlg = 1;
  }

  // The records as the driver has them for the clause at `pos`.
  void Focus(short pos) {
    CBunmyaku& b = B();
    ASSERT_EQ(1, b.BunInitPointer());
    b.BunSetConvEngInfo();
    for (b.m_nCurPar = b.m_nTopPar; b.m_nCurPar <= pos; ++b.m_nCurPar) ASSERT_EQ(1, b.BunShiftParInfo());
    b.m_nCurPar = pos;
  }

  // The notation of the whole composition.
  std::u16string Notation() const {
    const int bytes = engine_.PreMentionLen + engine_.CurMentionLen;
    return std::u16string(reinterpret_cast<const char16_t*>(engine_.MentionString), bytes / 2);
  }

  // A word of the scripted dictionary; its texts live as long as the test.
  FakeCatWord& Word(const std::u16string& yomi, const std::u16string& hyoki, const Pos& pos,
                    const Bytes& data = {}) {
    FakeCatWord& w =
        FakeCatScript::Word(yomi, static_cast<DWORD>(1000 + words_.size()), hyoki);
    SetPos(w.info, pos);
    w.data = Keep(data);
    w.dataLen = static_cast<DWORD>(data.size());
    return w;
  }

  CQuibDic dic_{host_.mng(), 0};
  AllocatedEngine engine_;
  CAnalysis analysis_{&engine_, nullptr, nullptr, nullptr};
};

}  // namespace ctxtest

#endif  // QUIB_TESTS_CE_NAKA_CONTEXT_FIXTURE_H
