// The replacement-rule block: reading it into rule objects, applying the
// rules to the target clause and learning from the user's choices.
//
// The block comes from a dictionary file: every offset, length and index
// is checked before it is used, and sums of 32-bit fields are taken in 64
// bits, so that no block can make the reader look outside its bytes.
#include "ce/naka/rep_data_ex.h"

#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/rep_learn.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"
#include "platform/byte_order.h"

namespace {

// RepDataReplaceMain answers this once at least one rule has applied, and 0 otherwise. A rule that
// was met but is cancelled by learning does not count as applied.
constexpr short kApplied = 0x210;
constexpr BYTE kSpeedFirst = 0xB1, kSpeedLast = 0xDD;
constexpr int kHyokiUnitsMax = 100;
// A replacement id packs three things: the substitute's index in the low 16 bits, its class from
// KindClass in bits 20 to 23, and these flags at the top. Substitute 5 of kind 2, when cancelled,
// is stored as 0x40200005, and RepDataLearn takes the same parts out again with its masks.
constexpr DWORD kIdHinChk = 0x20000000;  // satisfied under the record-only test
constexpr DWORD kIdCanceled = 0x40000000;
constexpr DWORD kIdExchanged = 0x80000000;

// The order is part of the data format: each value is both the bit number in the offset table's
// flag byte and the index into m_adwBlockOffset. A reordered list would read one block with
// another block's layout.
enum Block { kPremise, kSubstitute, kCondition, kCondSet, kManage };

// The bytes of one record: fields are taken while they lie before its end.
struct Record {
  // ReadBlock sets `end` only after checking it against the block's end. The positions are 64 bits
  // wide, so adding a length cannot wrap, and a failed take leaves `at` where it was.
  const BYTE* data;
  uint64_t at, end;

  bool Byte(BYTE& out) {
    if (at + 1 > end) return false;
    out = data[at++];
    return true;
  }
  bool Dword(DWORD& out) {
    if (at + 4 > end) return false;
    out = Byte2Dword_LE(data + at);
    at += 4;
    return true;
  }
  // `out` points into the caller's block and is no copy, so it is good only while that block
  // lives. The engine constructor frees its block as soon as ReadAll returns.
  bool Bytes(uint64_t n, const BYTE*& out) {
    if (at + n > end) return false;
    out = data + at;
    at += n;
    return true;
  }
};

// The class of the replacement id a substitute of this kind records.
DWORD KindClass(int kind) {
  switch (kind) {
    case 1: return 0x100000;
    case 2: return 0x200000;
    case 4: return 0x300000;
    case 16: return 0x400000;
    case 32: return 0x500000;
    default: return 0;
  }
}

// The pass kind under which a substitute of this kind is looked up; 0
// leaves the running one.
WORD KindPass(int kind) {
  switch (kind) {
    case 1: return CBunmyaku::kPassRule;
    case 2: return CBunmyaku::kPassRule2;
    case 4: return CBunmyaku::kPassHinsi;
    case 16: return CBunmyaku::kPassAux;
    case 32: return CBunmyaku::kPassFormal;
    case 64: return CBunmyaku::kPassDivide;
    default: return 0;
  }
}

// Units of a clause's notation, read unaligned; empty past 100 units.
RepHyoki Units(const unsigned char* at, int bytes) {
  RepHyoki out;
  if (bytes < 0 || bytes / 2 > kHyokiUnitsMax) return out;
  CopyUcharStr2HyokiArr(at, at != nullptr ? bytes : 0, out, 0);
  return out;
}

// A user part of speech of a verb or an adjective: class bits of byte 15
// and no noun's (a sahen noun carries byte 15's bit of する too).
bool PredicateClass(BYTE number) {
  // CatChkUsrHin expands the part-of-speech number into class bits. The array starts at zero so
  // that the two tests see only the bits of this number.
  BYTE rec[20] = {};
  CAnalysis::CatChkUsrHin(rec, number);
  return rec[13] == 0 && rec[15] != 0;
}

}  // namespace

// ---- Life ------------------------------------------------------------------------

void CRepDataEx::Init() {
  // -1 marks a kana that no premise begins with. The slots must be filled before any reading,
  // because the premise block writes only to slots that still hold -1.
  for (int& slot : m_anSpeedIndex) slot = -1;
  if (m_pBunmyaku != nullptr) m_pRepLearn = m_pBunmyaku->m_pRepLearn;
}

// The rule block is taken from the default dictionary, so the active one is noted, switched away
// from and set again at the end. Once the switch has succeeded, every path must reach that last
// call, whether or not the block was found or could be read. A failed read is not reported to the
// caller; it shows only in m_bReady.
CRepDataEx::CRepDataEx(CConvertEngine* engine, CAnalysis* analysis, CBunmyaku* bunmyaku)
    : m_pEngine(engine), m_pAnalysis(analysis), m_pBunmyaku(bunmyaku) {
  Init();
  if (analysis == nullptr) return;
  const DWORD previous = analysis->GetActiveDic();
  if (!analysis->RestoreDefaultDic()) return;
  DWORD size = 0;
  if (analysis->GetRepDataSize(size) == 1 && size != 0) {
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
    if (block && analysis->GetRepData(size, block.get()) == 1) ReadAll(size, block.get());
  }
  analysis->SetActiveDic(previous, nullptr);
}

CRepDataEx::CRepDataEx(const BYTE* block, DWORD size, CBunmyaku* bunmyaku) : m_pBunmyaku(bunmyaku) {
  Init();
  if (block != nullptr && size != 0) ReadAll(size, block);
}

// These five vectors own the objects. Rules, condition sets and "or" conditions are linked to
// objects that also stand in the vectors, so they must not delete what they are linked to, or it
// would be freed twice.
CRepDataEx::~CRepDataEx() {
  for (CRepManage* p : m_vecpManage) delete p;
  for (CRepPremise* p : m_vecpPremise) delete p;
  for (CRepSubstitute* p : m_vecpSubstitute) delete p;
  for (CRepCondition* p : m_vecpCondition) delete p;
  for (CRepConditionSet* p : m_vecpCondSet) delete p;
}

// The order of the steps is fixed: the offset table must be known before any block, and later
// blocks name earlier objects by index, with sets naming conditions and rules naming premises,
// substitutes and sets. The first failure stops the chain and leaves m_bReady at 0, which keeps
// RepDataReplaceMain from using a half-read set of rules. What was read until then stays in the
// vectors until destruction.
int CRepDataEx::ReadAll(DWORD size, const BYTE* data) {
  DWORD cursor = 0;
  const bool ok = RepDataReadHeader(size, data, cursor) &&
                  RepDataReadOffsetTable(size, data, cursor) &&
                  RepDataReadPremiseBlock(size, data, cursor) &&
                  RepDataReadSubstituteBlock(size, data, cursor) &&
                  RepDataReadConditionBlock(size, data, cursor) &&
                  RepDataReadConditionSetBlock(size, data, cursor) &&
                  RepDataReadManageSetBlock(size, data, cursor);
  m_bReady = ok ? 1 : 0;
  return m_bReady;
}

// Gives the number of the first premise whose reading begins with this kana, or -1. 0xB1 (ｱ) is
// slot 0 and 0xDD (ﾝ) is slot 44; a byte outside that range has no slot.
int CRepDataEx::GetSpeedIndex(BYTE c) const {
  if (c < kSpeedFirst || c > kSpeedLast) return -1;
  return m_anSpeedIndex[c - kSpeedFirst];
}

// ---- Reading ----------------------------------------------------------------------

int CRepDataEx::RepDataReadHeader(DWORD size, const BYTE* data, DWORD& cursor) {
  if (data == nullptr || uint64_t{cursor} + 8 > size) return 0;
  // The length counts from its own first byte, so a header at 0 with length 16 puts the offset
  // table at 16.
  const uint64_t next = uint64_t{cursor} + Byte2Dword_LE(data + cursor);
  // Past the end the offset table cannot be read either.
  if (next > size) return 0;
  cursor = static_cast<DWORD>(next);
  return 1;
}

int CRepDataEx::RepDataReadOffsetTable(DWORD size, const BYTE* data, DWORD& cursor) {
  const uint64_t t = cursor;
  if (data == nullptr || t + 8 > size) return 0;
  const DWORD length = Byte2Dword_LE(data + t);
  if (Byte2Dword_LE(data + t + 4) == 0) return 0;
  uint64_t p = t + 8;
  if (p + 1 > size) return 0;
  const BYTE flags = data[p++];
  // Only the offsets whose flag is set are stored, one after another without gaps. With flags 0x05
  // the premise offset lies at t + 9 and the condition offset at t + 13. ReadBlock fails on a
  // block whose offset is 0, so leaving one out makes the whole reading fail.
  for (int i = 0; i < 5; ++i) {
    if (!(flags & (1u << i))) continue;
    if (p + 4 > size) return 0;
    m_adwBlockOffset[i] = Byte2Dword_LE(data + p);
    p += 4;
  }
  if (p > size || t + length > size) return 0;
  // The cursor moves by the stated length and not to `p`, so bytes after the last offset are
  // passed over.
  cursor = static_cast<DWORD>(t + length);
  return 1;
}

template <typename ReadRecord>
int CRepDataEx::ReadBlock(int which, DWORD size, const BYTE* data, DWORD& cursor,
                          ReadRecord record) {
  // Shared by the five blocks. Data is read at the table's offset `o`; the cursor `e` only sets
  // the lowest offset allowed, so blocks must come in ascending order. A block is a length, a
  // count and the records, and the length covers the count but not itself, which is why at least 4
  // is needed.
  const uint64_t e = cursor;
  const uint64_t o = m_adwBlockOffset[which];
  if (data == nullptr || o == 0 || o < e) return 0;
  if (o + 4 > size) return 0;
  const DWORD length = Byte2Dword_LE(data + o);
  const uint64_t end = o + 4 + length;
  if (o + 8 > end || end > size) return 0;
  const DWORD count = Byte2Dword_LE(data + o + 4);
  uint64_t at = o + 8;
  for (DWORD i = 0; i < count; ++i) {
    if (at + 1 > end) return 0;
    // The length byte does not count itself: a record at 50 with length 6 holds bytes 51 to 56 and
    // the next one starts at 57. A record can thus hold at most 255 bytes.
    const uint64_t recordEnd = at + 1 + data[at];
    if (recordEnd > end) return 0;
    Record r{data, at + 1, recordEnd};
    // The reader has to use up the record exactly. A byte left over means that flags and fields do
    // not agree, and that rejects the whole block.
    if (!record(i, r) || r.at != recordEnd) return 0;
    at = recordEnd;
  }
  // e + 4 + length never passes o + 4 + length, which lies within the data.
  cursor = static_cast<DWORD>(e + 4 + length);
  return 1;
}

int CRepDataEx::RepDataReadPremiseBlock(DWORD size, const BYTE* data, DWORD& cursor) {
  // In every record a flag byte comes first and tells which fields follow. A field that is left
  // out keeps its 0 and takes no space, so the order of these reads is the format itself.
  return ReadBlock(kPremise, size, data, cursor, [&](DWORD i, Record& r) {
    BYTE flags = 0, target = 0, type = 0, permit = 0, length = 0;
    const BYTE* reading = nullptr;
    if (!r.Byte(flags)) return false;
    if ((flags & 0x01) && !r.Byte(target)) return false;
    if ((flags & 0x02) && !r.Byte(type)) return false;
    if ((flags & 0x04) && !r.Byte(permit)) return false;
    if ((flags & 0x08) && !r.Byte(length)) return false;
    if ((flags & 0x10) && length != 0 && !r.Bytes(length, reading)) return false;
    if (reading == nullptr) length = 0;
    m_vecpPremise.push_back(new CRepPremise(reading, length, target, type, permit));
    // Only the first premise for a kana is noted. If premises 3 and 4 both begin with 0xB6, slot 5
    // keeps 3, and the scan in RepDataReplaceMain starts there and reaches 4 afterwards.
    if (length != 0 && reading[0] >= kSpeedFirst && reading[0] <= kSpeedLast &&
        m_anSpeedIndex[reading[0] - kSpeedFirst] == -1)
      m_anSpeedIndex[reading[0] - kSpeedFirst] = static_cast<int>(i);
    return true;
  });
}

int CRepDataEx::RepDataReadSubstituteBlock(DWORD size, const BYTE* data, DWORD& cursor) {
  return ReadBlock(kSubstitute, size, data, cursor, [&](DWORD i, Record& r) {
    BYTE flags = 0, yomiLen = 0, hyokiLen = 0, hinsi = 0;
    const BYTE* yomi = nullptr;
    const BYTE* hyoki = nullptr;
    if (!r.Byte(flags)) return false;
    if ((flags & 0x01) && !r.Byte(yomiLen)) return false;
    if ((flags & 0x02) && yomiLen != 0 && !r.Bytes(yomiLen, yomi)) return false;
    if ((flags & 0x04) && !r.Byte(hyokiLen)) return false;
    if ((flags & 0x08) && hyokiLen != 0 && !r.Bytes(hyokiLen, hyoki)) return false;
    if ((flags & 0x10) && !r.Byte(hinsi)) return false;
    RepHyoki units;
    // An overlong notation is skipped: the substitute shows nothing.
    if (!CopyUcharStr2HyokiArr(hyoki, hyoki != nullptr ? hyokiLen : 0, units, 0)) units = {0};
    // The vector's size counts the closing 0 unit, hence the -1. The record number is passed along
    // as well, because the learning finds the substitute again in this vector by the index inside
    // the replacement id.
    m_vecpSubstitute.push_back(new CRepSubstitute(yomi, yomi != nullptr ? yomiLen : 0,
                                                  units.data(),
                                                  static_cast<int>(units.size()) - 1, hinsi, i));
    return true;
  });
}

int CRepDataEx::RepDataReadConditionBlock(DWORD size, const BYTE* data, DWORD& cursor) {
  return ReadBlock(kCondition, size, data, cursor, [&](DWORD, Record& r) {
    BYTE flags = 0, mode = 0, target = 0, kind = 0, second = 0;
    if (!r.Byte(flags)) return false;
    if ((flags & 0x01) && !r.Byte(mode)) return false;
    if ((flags & 0x02) && !r.Byte(target)) return false;
    if ((flags & 0x04) && !r.Byte(kind)) return false;
    // The second flag byte is always present, and the meaning of its bits depends on `kind`. A
    // record without a kind keeps 0 and ends in the default case, which rejects it.
    if (!r.Byte(second)) return false;
    std::unique_ptr<CRepCondition> c;
    switch (kind) {
      case 1: {
        BYTE test = 0;
        if ((second & 0x01) && !r.Byte(test)) return false;
        c.reset(new CRepConditionBunsetu(mode, target, test));
        break;
      }
      case 2: {
        BYTE mt = 0, type = 0, permit = 0, length = 0;
        const BYTE* reading = nullptr;
        if ((second & 0x01) && !r.Byte(mt)) return false;
        if ((second & 0x02) && !r.Byte(type)) return false;
        if ((second & 0x04) && !r.Byte(permit)) return false;
        if ((second & 0x08) && !r.Byte(length)) return false;
        if ((second & 0x10) && !r.Bytes(length, reading)) return false;
        c.reset(new CRepConditionYomi(mode, target, mt, type, permit, reading, length));
        break;
      }
      case 3: {
        BYTE mt = 0, type = 0, length = 0;
        const BYTE* bytes = nullptr;
        if ((second & 0x01) && !r.Byte(mt)) return false;
        if ((second & 0x02) && !r.Byte(type)) return false;
        if ((second & 0x04) && !r.Byte(length)) return false;
        // The length counts units of two bytes, so a notation of 3 units takes 6 bytes of the
        // record.
        if ((second & 0x08) && !r.Bytes(2u * length, bytes)) return false;
        RepHyoki units;
        int n = length;
        if (!CopyUcharStr2HyokiArr(bytes, bytes != nullptr ? 2 * length : 0, units, 0)) {
          units = {0, 0};
          n = 1;
        }
        c.reset(new CRepConditionHyoki(mode, target, mt, type, units.data(), n));
        break;
      }
      case 4: {
        BYTE group = 0, item = 0;
        if ((second & 0x01) && !r.Byte(group)) return false;
        if ((second & 0x02) && !r.Byte(item)) return false;
        c.reset(new CRepConditionSpecial(mode, target, group, item));
        break;
      }
      case 5: {
        BYTE count = 0;
        if ((second & 0x01) && !r.Byte(count)) return false;
        c.reset(new CRepConditionOr(mode, target));
        for (int k = 0; (second & 0x02) && k < count; ++k) {
          // Condition 7, for example, may name 0 to 6. The child is not taken out of
          // m_vecpCondition, so several conditions and sets can use the same one.
          DWORD child = 0;
          // Only a condition read before may be a child: no cycle.
          if (!r.Dword(child) || child >= m_vecpCondition.size()) return false;
          c->SetCondition(m_vecpCondition[child]);
        }
        break;
      }
      default:
        return false;
    }
    // Until this check passes the unique_ptr holds the condition, so each early return frees it;
    // afterwards the vector owns it. One condition that fails the check fails the block and with
    // it the whole reading.
    if (c->ChkAvail() != 1) return false;
    m_vecpCondition.push_back(c.release());
    return true;
  });
}

int CRepDataEx::RepDataReadConditionSetBlock(DWORD size, const BYTE* data, DWORD& cursor) {
  return ReadBlock(kCondSet, size, data, cursor, [&](DWORD, Record& r) {
    BYTE flags = 0, mode = 0, count = 0;
    if (!r.Byte(flags)) return false;
    if ((flags & 0x01) && !r.Byte(mode)) return false;
    if ((flags & 0x02) && !r.Byte(count)) return false;
    auto set = std::make_unique<CRepConditionSet>(mode);
    for (int k = 0; (flags & 0x04) && k < count; ++k) {
      DWORD index = 0;
      if (!r.Dword(index) || index >= m_vecpCondition.size()) return false;
      set->SetCondition(m_vecpCondition[index]);
    }
    if (set->ChkAvail() != 1) return false;
    m_vecpCondSet.push_back(set.release());
    return true;
  });
}

int CRepDataEx::RepDataReadManageSetBlock(DWORD size, const BYTE* data, DWORD& cursor) {
  return ReadBlock(kManage, size, data, cursor, [&](DWORD, Record& r) {
    BYTE flags = 0, count = 0;
    DWORD id = 0;
    if (!r.Byte(flags)) return false;
    auto rule = std::make_unique<CRepManage>();
    if (flags & 0x01) {
      if (!r.Dword(id) || !rule->SetRepID(id)) return false;
    }
    if (flags & 0x02) {
      DWORD index = 0;
      if (!r.Dword(index) || index >= m_vecpPremise.size()) return false;
      rule->SetPremise(m_vecpPremise[index]);
    }
    if (flags & 0x04) {
      DWORD index = 0;
      if (!r.Dword(index) || index >= m_vecpSubstitute.size()) return false;
      rule->SetSubstitute(m_vecpSubstitute[index]);
      // The substitute gets the rule's id too, because RepDataLearn knows only the substitute and
      // files a cancel under its m_dwRepID. Without an id in the record, 0 is passed.
      if (!m_vecpSubstitute[index]->SetRepID(id)) return false;
    }
    if ((flags & 0x08) && !r.Byte(count)) return false;
    for (int k = 0; (flags & 0x10) && k < count; ++k) {
      DWORD index = 0;
      if (!r.Dword(index) || index >= m_vecpCondSet.size()) return false;
      rule->SetConditionSet(m_vecpCondSet[index]);
    }
    if (rule->ChkAvail() != 1) return false;
    m_vecpManage.push_back(rule.release());
    return true;
  });
}

// ---- Applying ---------------------------------------------------------------------

short CRepDataEx::RepDataReplaceMain() {
  if (m_bReady != 1 || m_pBunmyaku == nullptr) return 0;
  CBunmyaku& b = *m_pBunmyaku;
  BUN_PAR_INFO* par = b.m_apParInfo[0];
  if (par == nullptr || par->pWordInfo == nullptr || par->pucParYomi == nullptr ||
      par->nParYomiLen <= 0)
    return 0;
  HTBL2* w = par->pWordInfo;
  // The speed index was noted as a premise number and serves here as a rule number, so the block
  // has to list its rules in step with its premises.
  const int k = GetSpeedIndex(par->pucParYomi[0]);
  m_nCurManage = static_cast<DWORD>(k);
  if (k < 0 || static_cast<size_t>(k) >= m_vecpManage.size()) return 0;
  short result = 0;
  // An applied rule does not end the scan; only premise result 3 or the end of the list does.
  // Later rules can still record ids, but once nParKind is 2 SearcDic refuses, so the word is not
  // exchanged a second time.
  for (size_t i = static_cast<size_t>(k); i < m_vecpManage.size(); ++i) {
    m_nCurManage = static_cast<DWORD>(i);
    CRepManage* rule = m_vecpManage[i];
    const int r = rule->m_pPremise->RepPremCompYomi(par);
    if (r == 3) break;
    if (r == 2) continue;
    CRepSubstitute* sub = rule->m_pSubstitute;
    // A numeral's clause takes only a suffix or a counter.
    if (w->Settogo != 0 && sub->m_byHinsi != 21 && sub->m_byHinsi != 22) continue;
    // A stem rule leaves a noun's clause to the nouns' rules, whose
    // substitute may be of another noun class; a predicate's stem in a
    // noun's place would keep the noun's ending (歯を read as 履を).
    if (rule->m_pPremise->m_eMatchTarget == kRepTargetStem &&
        ((HinsiView(w->HinsiInfo).NounClass() & 0xCF) == 0 || PredicateClass(sub->m_byHinsi)) &&
        CBunmyaku::RepCommonChkHinsi(sub->m_byHinsi, w->HinsiInfo) != 1)
      continue;
    // The sets are alternatives, tried in order. One that does not hold passes on to the next, and
    // so does one whose substitute could not be put in. A set that holds with m_bApply 0 is a veto
    // and ends the rule.
    for (CRepConditionSet* set : rule->m_vecpCondSet) {
      if (!set->SetPremise(rule->m_pPremise) || !set->SetSubstitute(sub)) continue;
      // Cleared for each set, since AfterSatisfiedCondSet reads it to choose between the plain id
      // and kIdHinChk. A hit left from an earlier set would mark this one wrongly.
      b.m_bHinChkHit = 0;
      if (set->IsApplicable(&b) != 1) continue;
      if (set->m_bApply == 0) break;
      if (m_pRepLearn != nullptr && m_pRepLearn->RepLrnIsCanceled(sub)) {
        // The clause stays as it is, but the id is recorded with the cancel flag. Through it
        // RepDataLearn can lift the cancel when the user picks the substitute's notation after
        // all.
        sub->SetRepResult(w, sub->m_dwIndex | kIdCanceled);
        break;
      }
      if (sub->AfterSatisfiedCondSet(&b) == 1) {
        result = kApplied;
        break;
      }
    }
  }
  return result;
}

int CRepSubstitute::SetRepResult(HTBL2* w, DWORD value) const {
  const DWORD kind = KindClass(Kind());
  if (w == nullptr || kind == 0) return 0;
  w->BunRep.Ids.push_back(value | kind);
  return 1;
}

// Tells whether a notation already is what this substitute would give. Kinds 1, 16 and 32 need an
// equal notation, while kind 2 leaves it to CompareVectorIncluded. Kind 4 always gets 0, so it
// goes on to the dictionary. The reading is only tested for being empty.
int CRepSubstitute::IsExpectedHyoki(CBunmyaku*, const RepYomi& y, const RepHyoki& h,
                                    const HTBL2*) const {
  if (m_vecYomi.empty() || m_vecHyoki.empty() || y.empty() || h.empty()) return 0;
  switch (Kind()) {
    case 1:
    case 16:
    case 32:
      return CompareVector(m_vecHyoki, h) == 0 ? 1 : 0;
    case 2:
      return CompareVectorIncluded(m_vecHyoki, h);
    default:
      return 0;
  }
}

int CRepSubstitute::AfterSatisfiedCondSet(CBunmyaku* b) {
  BUN_PAR_INFO* p = b->m_apParInfo[0];
  if (p == nullptr || p->pWordInfo == nullptr) return 0;
  HTBL2* w = p->pWordInfo;
  RepYomi y;
  CopyUcharStr2YomiArr(p->pucParYomi, p->pucParYomi != nullptr ? p->nStemYomiLen : 0, y);
  const RepHyoki h = Units(p->pucParHyoki, p->nStemHyokiLen);
  // The clause may already show the substitute; then no search is needed and only the id is
  // recorded. Setting nParKind to 2 closes the clause to later searches, which the kIdHinChk case
  // leaves open.
  if (IsExpectedHyoki(b, y, h, w) == 1) {
    if (b->m_bHinChkHit == 0) {
      SetRepResult(w, m_dwIndex);
      p->nParKind = 2;
    } else {
      SetRepResult(w, m_dwIndex | kIdHinChk);
    }
    return 1;
  }
  const WORD pass = KindPass(Kind());
  // This must come before SearcDic, which reads the pass kind to decide how strictly the part of
  // speech is matched and how many entries it tries.
  if (pass != 0) b->m_nPassKind = pass;
  // SubstituteKoho works on what SearcDic leaves in the analyser, namely the found word's bytes,
  // the looked-up reading and the condition bits, so nothing may search in between.
  if (!SearcDic(b) || !SubstituteKoho(b)) return 0;
  SetRepResult(w, m_dwIndex);
  p->nParKind = 2;
  return 1;
}

// Looks up the substitute's reading, notation and part of speech in the dictionary and answers 1
// with the hit left in the analyser. It writes nothing to the clause.
int CRepSubstitute::SearcDic(CBunmyaku* b) {
  BUN_PAR_INFO* p = b->m_apParInfo[0];
  if (p == nullptr || p->nParKind == 2 || b->m_pAnalysis == nullptr || b->m_pnYomiStop == nullptr)
    return 0;
  CAnalysis& a = *b->m_pAnalysis;
  // The notation is counted with its closing 0 and the reading without it: a reading of 3 kana has
  // a vector of 4 and gives 3 bytes. The bound on `units` keeps the copy, closing 0 included,
  // inside m_wzHyokiMatch.
  const int units = static_cast<int>(m_vecHyoki.size());
  const int bytes = static_cast<int>(m_vecYomi.size()) - 1;
  if (units < 1 || units > static_cast<int>(sizeof a.m_wzHyokiMatch / sizeof(WCHAR)) || bytes <= 0)
    return 0;
  std::memcpy(a.m_wzHyokiMatch, m_vecHyoki.data(), units * sizeof(WCHAR));
  if (!b->BunDicSetLook(m_vecYomi.data(), static_cast<short>(bytes), b->m_pnYomiStop[p->nParPos]))
    return 0;
  BYTE* cond = a.m_byKkrHin;
  std::memset(cond, 0, sizeof a.m_byKkrHin);
  CAnalysis::CatChkUsrHin(cond, m_byHinsi);
  // A noun may be found as a sahen noun and the reverse.
  if ((cond[13] & 0xC0) && b->m_nPassKind != CBunmyaku::kPassHinsi) cond[13] |= 0xC0;
  if (m_byHinsi == 31 && bytes == 1 && m_vecYomi[0] == 0xC4) cond[18] |= 0x20;
  if (m_byHinsi == 244) cond[18] |= 0x10;
  if (m_byHinsi == 245) cond[18] |= 0x08;
  if (!b->BunDicSetElse(p)) return 0;
  if (Kind() == 2) a.m_nLookMode = 14;
  if (b->m_nPassKind == CBunmyaku::kPassHinsi) {
    // This pass goes through the entries until one is acceptable or BunDicGet answers 2 for the
    // end; an entry with the tested bits in byte 3 or 6 is passed over. The other passes take the
    // first result or none.
    for (;;) {
      const short r = b->BunDicGet();
      if (r == 2) return 0;
      if (r == 1 && b->BunDicChkDokuritu(p) && !(a.m_byWordInfo[3] & 0xC0) &&
          !(a.m_byWordInfo[6] & 0xD0))
        return 1;
      a.m_nLookMode = 8;
    }
  }
  return b->BunDicGet() == 1 && b->BunDicChkDokuritu(p) ? 1 : 0;
}

int CRepSubstitute::SubstituteKoho(CBunmyaku* b) {
  BUN_PAR_INFO* p = b->m_apParInfo[0];
  if (p == nullptr || p->pWordInfo == nullptr || p->pucParYomi == nullptr) return 0;
  CAnalysis& a = *b->m_pAnalysis;
  BYTE* hit = a.m_byWordInfo;
  const BYTE* cond = a.m_byKkrHin;
  // An entry may have more parts of speech than were asked for; only the shared ones are kept. A
  // hit of 0xC0 under a condition of 0x40 becomes 0x40. Bytes 17 and 18 are narrowed only if bit
  // 0x80 of byte 15 has survived this loop.
  for (int i = 13; i <= 16; ++i) hit[i] &= cond[i];
  if (hit[15] & 0x80) {
    hit[17] &= cond[17];
    hit[18] &= cond[18];
  }
  JIKOHO_TBL cand;
  b->BunDicPushJikoho(&cand);
  const int k = static_cast<int>(strnlen(reinterpret_cast<const char*>(a.m_szLookYomi),
                                         sizeof a.m_szLookYomi));
  // The found word covers the first k bytes and the rest is the clause's ending. A clause reading
  // of 5 bytes with a word of 3 leaves 2, starting at pucParYomi + 3. A word longer than the
  // clause cannot be put in.
  const int rest = p->nParYomiLen - k;
  if (rest < 0) return 0;
  if (!b->BunDicChgHyoki(p->nParPos, cand.aucHyoki, cand.nHyokiLen, p->pucParYomi + k,
                        static_cast<short>(rest), 0))
    return 0;
  HTBL2* w = p->pWordInfo;
  b->BunDicChgWordInfo(w, &cand, static_cast<short>(rest), p->nParYomiLen, p->pucParYomi);
  b->BunSetParInfoYmHyo(p, p->nParPos, 1);
  // This entry carries no class or index; it only says that the word was exchanged.
  // AfterSatisfiedCondSet then adds the substitute's own id behind it.
  w->BunRep.Ids.push_back(kIdExchanged);
  w->Kakari = 0;
  w->Route = 0;
  return 1;
}

// ---- Learning ---------------------------------------------------------------------

int CRepDataEx::RepDataLearn(const unsigned char* reading, int readingLength, const BYTE* notation,
                             int notationLength, HTBL2* w) {
  if (w == nullptr) return 1;
  RepYomi y;
  CopyUcharStr2YomiArr(reading, reading != nullptr ? readingLength : 0, y);
  RepHyoki h;
  if (!CopyUcharStr2HyokiArr(notation, notation != nullptr ? notationLength : 0, h, 0)) return 0;
  std::vector<DWORD> ids;
  if (!w->BunRep.BunRepGetAll(&ids, 0xF00000)) return 1;
  if (m_pRepLearn == nullptr) return 1;
  for (const DWORD c : ids) {
    const DWORD index = c & 0xFFFF;
    const bool canceled = (c & kIdCanceled) != 0;
    const DWORD kind = c & 0x0FFF0000;
    if (kind == 0x100000 || kind == 0x200000) {
      if (index >= m_vecpSubstitute.size()) continue;
      const CRepSubstitute* s = m_vecpSubstitute[index];
      const int e = s->IsExpectedHyoki(m_pBunmyaku, y, h, w);
      // An active rule whose substitute was not chosen gets cancelled, and a cancelled one whose
      // substitute was chosen is freed. In the other two cases the learning already agrees with
      // the user.
      if (!canceled && e == 0)
        m_pRepLearn->RepLrnAddCancelData(s->m_vecYomi, s->m_vecHyoki, s->m_dwRepID);
      else if (canceled && e == 1)
        m_pRepLearn->RepLrnRemoveCancelData(s->m_vecYomi, s->m_vecHyoki, s->m_dwRepID);
    } else if (kind == 0x300000) {
      BYTE pos[20];
      std::memcpy(pos, w->HinsiInfo, sizeof pos);
      // Done on a copy, so the clause record keeps its bits. With byte 13 at 0x40 and bit 0x20 of
      // byte 15 clear, the copy gets 0xC0.
      if ((pos[13] & 0x40) && !(pos[15] & 0x20)) pos[13] |= 0x80;
      BYTE x[20] = {};
      int f = 0;
      // For this class the low bits are read as a part-of-speech number, with two special values:
      // 255 tests a fixed set of bits, and 254 accepts any clause whose byte 13 is not 0.
      if (index == 255) {
        x[15] = 0x80;
        x[17] = 0x88;
        x[18] = 0x98;
        f = CBunmyaku::RepCommonChkHinsi(x, pos) == 1;
      } else if (index == 254) {
        f = pos[13] != 0;
      } else {
        CAnalysis::CatChkUsrHin(x, static_cast<BYTE>(index & 0xFF));
        f = CBunmyaku::RepCommonChkHinsi(x, pos) == 1;
      }
      const RepHyoki empty = {0};
      // These cancels are filed under the reading with an empty notation, so they hold for the
      // part of speech and not for one spelling. Index 9 gives 0x3009, the id used for the
      // shortened stem below.
      const DWORD id = 0x3000 | index;
      if (!canceled && !f) {
        m_pRepLearn->RepLrnAddCancelData(y, empty, id);
      } else if (canceled && f) {
        // 〜しながら: the cancel was learned on the stem without its し.
        static constexpr BYTE kNagara[4] = {0xC5, 0xB6, 0xDE, 0xD7};
        // y ends in a closing 0, so its last kana is the second byte from the end; 0xBC is ｼ. The
        // ending must have at least 4 bytes, because the loop reads ﾅｶﾞﾗ from behind the stem.
        bool nagara = index == 9 && y.size() >= 2 && y[y.size() - 2] == 0xBC &&
                      w->FuzoYomiLen > 3 && reading != nullptr;
        for (int i = 0; nagara && i < 4; ++i) {
          // The caller's buffer holds the clause's reading, closed by a 0.
          if (reading[readingLength + i] != kNagara[i]) nagara = false;
        }
        if (nagara) {
          // Drops both ｼ and the closing 0 and then closes the stem again: C5 BC 00 becomes C5 00.
          RepYomi shorter(y.begin(), y.end() - 2);
          shorter.push_back(0);
          m_pRepLearn->RepLrnRemoveCancelData(shorter, empty, 0x3009);
        } else {
          m_pRepLearn->RepLrnRemoveCancelData(y, empty, id);
        }
      }
    }
  }
  return 1;
}

// The replacement learning of a committed word: the rules' cancels here;
// the auxiliary-verb and formal-noun flags by their own learning.
void CBunmyaku::RepLearn(HTBL2* w, BYTE clauseByte, const unsigned char* reading,
                         const WCHAR* notation) {
  // The mask includes the top bit, which marks a word that is not in the dictionary, so nothing is
  // learned from such a word.
  if (w == nullptr || (w->TangoNo & 0xBDFE0000u) != 0) return;
  if (m_pRepData != nullptr)
    m_pRepData->RepDataLearn(reading, clauseByte, reinterpret_cast<const BYTE*>(notation),
                             w->WordHyoLen, w);
  // These two checks do not depend on m_pRepData, and both can apply to the same word.
  if (w->BunRep.BunRepGet(nullptr, 0x400000)) RepLrnAuxFml(w, notation, 4096);
  if (w->BunRep.BunRepGet(nullptr, 0x500000)) RepLrnAuxFml(w, notation, 8192);
}

// The learned cancels as the replace section of the learning block.
int CBunmyaku::RepLrnAllObject2ByteArray(BYTE* out) {
  // Without a learning object the section is a single 0 byte. `out` may be null, and the length 1
  // is returned all the same.
  if (m_pRepLearn == nullptr) {
    if (out != nullptr) out[0] = 0;
    return 1;
  }
  return m_pRepLearn->RepLrnAllObject2ByteArray(out);
}

void CBunmyaku::RepLrnByteArray2Object(const BYTE* in, int length) {
  if (m_pRepLearn != nullptr) m_pRepLearn->RepLrnByteArray2Object(in, length);
}

void CBunmyaku::RepLrnClear() {
  if (m_pRepLearn != nullptr) m_pRepLearn->Clear();
}
