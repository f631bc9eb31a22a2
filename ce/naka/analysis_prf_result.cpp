// CAnalysis: what the proof-reading checks' findings become for the user: a
// clause's proof-reading comment, and the explanation view that gathers
// the explanations one pass collected, each kind once, with its tool tip.
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/explain_view.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/session_link.h"

namespace {

// The unit that a heading or a row takes a record's text in place of.
constexpr WCHAR kPlaceholder = 0xFFFF;

// One row of an explanation table: a row with lineEnd 1 closes the line
// under way with its style; emphasis is every character's attribute.
struct ExplRow {
  int lineEnd;
  int style;
  int emphasis;
  // A null text ends the table: the loop in PrfSetExplanation has no count and stops only there.
  // The row before it needs lineEnd 1, since a line still open at the end is not added to the
  // view.
  const char16_t* text;
};

// These values go to CExplainView::Add unchanged as the style of a line.
enum : int { kBody = 0, kHeading = 2, kExample = 3, kNote = 4 };

// The whole body is the record's own text, put in place of the placeholder.
constexpr ExplRow cExplHowTo[] = {
    {1, kBody, 0, u"\uFFFF"},
    {0, 0, 0, nullptr},
};

constexpr ExplRow cExplSaire[] = {
    {1, kBody, 0,
     u"「～させる」という意味を表す表現のうち、「～せる」と表現するのが正しいものが、「～させる」で表現されています。"},
    {1, kExample, 0, u"[例]"},
    {1, kExample, 0, u"(誤)終わらさせていただきます"},
    {1, kExample, 0, u"(正)終わらせていただきます"},
    {1, kBody, 0, u" "},
    {1, kExample, 0, u"(誤)読まさせていただきます"},
    {1, kExample, 0, u"(正)読ませていただきます"},
    {1, kBody, 0, u"※文脈によっては指摘された表現が正しい場合もあります。"},
    {0, 0, 0, nullptr},
};

constexpr ExplRow cExplRanuki[] = {
    {1, kBody, 0, u"「～できる」という可能性を表す「～られる」が、「～れる」で表現されています。"},
    {1, kExample, 0, u"[例]"},
    {1, kExample, 0, u"(誤)見れる"},
    {1, kExample, 0, u"(正)見られる"},
    {1, kBody, 0, u" "},
    {1, kExample, 0, u"(誤)食べれる"},
    {1, kExample, 0, u"(正)食べられる"},
    {0, 0, 0, nullptr},
};

constexpr ExplRow cExplNijuuKeigo[] = {
    {1, kBody, 0, u"１つの語に対して、同じ種類の敬語を二重に使用しています。"},
    {1, kExample, 0, u"[例]"},
    {1, kExample, 0, u"(誤)お読みになられる"},
    {1, kExample, 0, u"(正)お読みになる"},
    {1, kBody, 0, u" "},
    {1, kExample, 0, u"(誤)いらっしゃられる"},
    {1, kExample, 0, u"(正)いらっしゃる"},
    {0, 0, 0, nullptr},
};

// The placeholder takes the texts of all records of the kind, joined with nothing between them, so
// any separator has to be in the records' texts. It works only because this sentence is the first
// row of its tables.
constexpr const char16_t* kKenjougoFirst =
    u"謙譲語\uFFFFは自分の側をへりくだって言う表現です。敬うべき相手の行為を表すのに使うのは適切ではありません。";
constexpr const char16_t* kKeigoContext =
    u"※敬語の正誤は使われる文脈に依存するため、文脈によっては指摘された表現が正しい場合もあります。";

constexpr ExplRow cExplKenjougoRareru[] = {
    {1, kBody, 0, kKenjougoFirst},
    {1, kExample, 0, u"[例]"},
    {0, kExample, 0, u"(誤)教授が先に"},
    {1, kExample, 1, u"まいられました"},
    {1, kNote, 0, u"（「教授」を謙譲語「まいる」で低めてしまっている）"},
    {1, kExample, 0, u"(正)教授が先にいらっしゃいました"},
    {1, kBody, 0, kKeigoContext},
    {0, 0, 0, nullptr},
};

constexpr ExplRow cExplKenjougoKudasaru[] = {
    {1, kBody, 0, kKenjougoFirst},
    {1, kExample, 0, u"[例]"},
    {0, kExample, 0, u"(誤)先生が私に"},
    {1, kExample, 1, u"お目にかかってくださる"},
    {1, kNote, 0, u"（「先生」を謙譲語「お目にかかる」で低めてしまっている）"},
    {1, kExample, 0, u"(正)先生が私にお会いくださる"},
    {1, kBody, 0, kKeigoContext},
    {0, 0, 0, nullptr},
};

// The wrong example is one displayed line built from three rows, so that only the middle piece
// carries the emphasis attribute.
constexpr ExplRow cExplKenjougoItadaku[] = {
    {1, kBody, 0, kKenjougoFirst},
    {1, kExample, 0, u"[例]"},
    {0, kExample, 0, u"(誤)論文を"},
    {0, kExample, 1, u"拝読いただきたい"},
    {1, kExample, 0, u"のですが"},
    {1, kNote, 0, u"（相手を謙譲語「拝読する」で低めてしまっている）"},
    {1, kExample, 0, u"(正)論文をお読みいただきたいのですが"},
    {1, kBody, 0, kKeigoContext},
    {0, 0, 0, nullptr},
};

constexpr const char16_t* kOgoFirst =
    u"謙譲表現「お/ご～する」は自分の側をへりくだって言う表現です。敬うべき相手の行為を表すのに使うのは適切ではありません。";
constexpr const char16_t* kOgoBut =
    u"※ただし、他にさらに敬う対象があり、それよりも相手を相対的に低めても失礼にならない場合には、「お/ご～する」を使っても問題ありません。";

constexpr ExplRow cExplKenjougoOgoItadaku[] = {
    {1, kBody, 0, kOgoFirst},
    {1, kExample, 0, u"[例]"},
    {0, kExample, 0, u"(誤)先生から"},
    {1, kExample, 1, u"ご説明していただきました"},
    {1, kNote, 0, u"（「先生」を低めてしまっている）"},
    {1, kExample, 0, u"(正)先生からご説明いただきました"},
    {1, kBody, 0, kOgoBut},
    {1, kExample, 0, u"[例]部長に社長をご案内していただきました"},
    {1, kNote, 0, u"（「部長」を、「社長」に対して相対的に低めている）"},
    {1, kBody, 0, kKeigoContext},
    {0, 0, 0, nullptr},
};

constexpr ExplRow cExplKenjougoOgoKudasaru[] = {
    {1, kBody, 0, kOgoFirst},
    {1, kExample, 0, u"[例]"},
    {0, kExample, 0, u"(誤)先生が"},
    {1, kExample, 1, u"ご説明してくださる"},
    {1, kNote, 0, u"（「先生」を低めてしまっている）"},
    {1, kExample, 0, u"(正)先生がご説明くださる"},
    {1, kBody, 0, kOgoBut},
    {1, kExample, 0, u"[例]部長が社長をご案内してくださったそうです"},
    {1, kNote, 0, u"（「部長」を、「社長」に対して相対的に低めている）"},
    {1, kBody, 0, kKeigoContext},
    {0, 0, 0, nullptr},
};

struct ExplKind {
  const char16_t* heading;
  // Must end with a row whose text is null.
  const ExplRow* rows;
};

// By kind 1 to 9.
constexpr ExplKind kExplKinds[] = {
    {u"ら抜き表現", cExplRanuki},
    {u"さ入れ表現", cExplSaire},
    {u"二重敬語", cExplNijuuKeigo},
    {u"謙譲語と尊敬語の混同（お/ご～していただく）", cExplKenjougoOgoItadaku},
    {u"謙譲語と尊敬語の混同（お/ご～してくださる）", cExplKenjougoOgoKudasaru},
    {u"謙譲語と尊敬語の混同（謙譲語＋いただく）", cExplKenjougoItadaku},
    {u"謙譲語と尊敬語の混同（謙譲語＋くださる）", cExplKenjougoKudasaru},
    {u"謙譲語と尊敬語の混同（謙譲語＋(ら)れる/なさる）", cExplKenjougoRareru},
    {u"使い方を誤りやすい表現「\uFFFF」", cExplHowTo},
};

constexpr const char16_t* wzToolTipAppendMessage = u"解説表示";
constexpr int kToolTipMax = 64;

// Both types are 16-bit units, so only the pointer type changes. The pointer holds only while the
// string lives and is not modified.
const WCHAR* W(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }

}  // namespace

// Attaches text to a clause as its proof-reading comment and returns the comment manager's result,
// which the checks pass on as their own. A committed clause takes no comment and gives 0.
int CAnalysis::PrfSetResult(const CBunsetu& clause, short position, short,
                            const WCHAR* text) const {
  if (m_pCmntMng == nullptr || clause.IsKakuteiBunsetu(position)) return 0;
  // The manager counts from the first unconfirmed clause: position 5 with 2 committed clauses
  // becomes index 3.
  return m_pCmntMng->addKouseiCmntStr(static_cast<short>(position - clause.GetKakuteiCount()),
                                      text);
}

// The answer is the length of the proof-reading comment stored at index, 0 without a manager.
// Unlike PrfSetResult, it subtracts no committed clauses, so index must already be relative to the
// first unconfirmed one.
short CAnalysis::PrfCheckCancelRepeatedNameChange(int index) const {
  if (m_pCmntMng == nullptr) return 0;
  return static_cast<short>(m_pCmntMng->getKouseiCmntStrLen(static_cast<short>(index)));
}

void CAnalysis::PrfSetExplanation(CExplainView& view,
                                  const std::vector<tag_PRF_EXPLAININFO>& records) const {
  const int n = static_cast<int>(records.size());
  std::u16string tip;
  bool named = false;
  const CManager* manager = m_pEngine != nullptr ? m_pEngine->Manager : nullptr;
  // Without an engine or a manager the default marks stand in, so the headings in the tool tip are
  // still bracketed.
  const char16_t open = manager != nullptr ? SessionCommentMarkChar(manager, 0) : u'≪';
  const char16_t close = manager != nullptr ? SessionCommentMarkChar(manager, 1) : u'≫';
  // Running backwards puts the kind found last at the top of the view. Kinds 1, 6, 1 give one
  // block for kind 1, then one for kind 6; the first record is skipped because its kind comes
  // again later.
  for (int x = n - 1; x >= 0; --x) {
    const tag_PRF_EXPLAININFO& r = records[x];
    const bool howTo = r.kind == PRF_EXPL_HOWTO;
    // The texts of the group: this record's, then those of the earlier
    // records of its kind (a how-to record stands alone).
    std::vector<std::u16string> texts;
    if (!r.first.empty()) texts.push_back(r.first);
    for (int k = x - 1; k >= 0 && !howTo; --k) {
      if (records[k].kind == r.kind && !records[k].first.empty()) texts.push_back(records[k].first);
    }
    // A kind shows once, at its last record; a how-to once per text.
    bool later = false;
    for (int k = x + 1; k < n && !later; ++k) {
      later = records[k].kind == r.kind && (!howTo || records[k].second == r.second);
    }
    // The range test has to come before the table is indexed with kind - 1. A record skipped here
    // adds nothing to the tool tip either.
    if (later || r.kind < PRF_EXPL_RANUKI || r.kind > PRF_EXPL_HOWTO) continue;
    const ExplKind& kind = kExplKinds[r.kind - 1];

    std::u16string heading(kind.heading);
    const size_t at = heading.find(kPlaceholder);
    if (at != std::u16string::npos) {
      // second is also what tells how-to records apart above, so two of them with the same heading
      // never both show.
      heading.replace(at, 1, r.second);
      tip += u"【" + r.second + u"】";
      named = true;
    } else {
      tip += open + heading + close;
    }
    view.Add(W(heading), nullptr, static_cast<int>(heading.size()), kHeading, 0);

    // line and attrs grow together, one attribute per character, and carry over from row to row
    // until a row closes the line.
    std::u16string line;
    std::u16string attrs;
    for (const ExplRow* row = kind.rows; row->text != nullptr; ++row) {
      const std::u16string text(row->text);
      std::u16string added;
      if (texts.empty()) {
        added = text;
      } else {
        const size_t p = text.find(kPlaceholder);
        if (p != std::u16string::npos) {
          added = text.substr(0, p);
          for (const std::u16string& t : texts) added += t;
          added += text.substr(p + 1);
        }
        // The texts are used up by the first row; every later row is copied as it stands, so a
        // placeholder there would not be replaced.
        texts.clear();
      }
      line += added;
      // For the example of cExplKenjougoItadaku this gives 6 zeros, 8 ones and 4 zeros over a line
      // of 18 characters.
      attrs.append(added.size(), static_cast<char16_t>(row->emphasis));
      if (row->lineEnd == 1) {
        // Only the closing row's style reaches the view; the style of the rows joined before it is
        // ignored.
        view.Add(W(line), reinterpret_cast<const WORD*>(attrs.c_str()),
                 static_cast<int>(line.size()), static_cast<DWORD>(row->style), 0);
        line.clear();
        attrs.clear();
      }
    }
  }
  // The collected names are used only when at least one how-to expression was shown: a single one
  // X gives 【X】の解説表示, and headings of other kinds shown with it stay in the tip too. Otherwise
  // they are dropped and the tip is the plain 解説表示, also when there are no records.
  if (named && !tip.empty()) {
    tip += u"の";
    tip += wzToolTipAppendMessage;
  } else {
    tip = wzToolTipAppendMessage;
  }
  // The cut keeps the first 64 units, so a long run of names loses the closing words first.
  if (tip.size() >= kToolTipMax) tip.resize(kToolTipMax);
  view.SetExplainToolTip(W(tip));
}
