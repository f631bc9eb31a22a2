// The lines `quib keys` prints of an answer: texts made printable, the
// composition's reading and romaji offsets, and the parts a later check
// reads: the clauses with the focused one marked, the side candidates,
// the usage examples, the open candidate list, the completion offered, a changed correction
// history and a proposed word.
#ifndef QUIB_HOST_KEYS_REPORT_H
#define QUIB_HOST_KEYS_REPORT_H

#include <string>

#include "host/quibhost.h"
#include "host/type_frontend.h"

namespace quibhost {

// Text for a report line: printable as it is, control characters escaped.
std::string Shown(const WCHAR* text, size_t length);
// The composition's reading as the packet gives it, shown byte for byte.
std::string ShownReading(const QUIBCEPACKET& packet);
// Per reading position the offset in the typed romaji where its unit
// begins (-1 inside a unit), one entry more than the reading; "-" when the
// packet passes no work buffer.
std::string ShownRomajiOffsets(const QUIBCEPACKET& packet);

// Each is "" when the answer does not show it.
// `clauses 私は|[記者です], cursor 6`: the converted clauses, `|` between
// them, the focused one in brackets, and the cursor in characters.
std::string ReportClauses(const QUIBCEPACKET& packet);
// `side ["漢字" 0x40, ...]`: the side candidates, read through the
// side-candidate exports as a host does.
std::string ReportSideCandidates(const CoreExports& core, const QUIBCEPACKET& packet);
// `examples ["雨": "雨が降る" "雨上がりの空", ...]`: the usage examples
// shown beside the candidates, each heading with its lines, read through
// the usage-example exports as a host does.
std::string ReportExamples(const CoreExports& core, const QUIBCEPACKET& packet);
// `list ["記者" "汽車"], selected 1, group (2, 5)`: the open candidate list
// as the screen read it, its selection and the group range of the answer
// (the first candidate after the group, the last before it; -1 none).
std::string ReportList(const TypeScreen& screen, const QUIBCEPACKET& packet);
// `comment "駅の名前"`: the focused clause's comment the answer carries.
std::string ReportComment(const QUIBCEPACKET& packet);
// `correction history: 1 records`: the correction history an answer hands
// back because the request changed it, read from a copy as a desktop
// would keep it.
std::string ReportCorrectionHistory(const QUIBCEPACKET& packet);
// `completion "会議室"`: the completion the answer offers beside the
// composition (cut at 101 units, the most the session's text holds).
std::string ReportCompletion(const QUIBCEPACKET& packet);

// `proposal "ﾕﾐｺ" -> "弓子", part of speech 9`: a word the answer proposes
// for registration, learned from a substitution; `proposal hidden` when the
// answer takes the proposal back.
std::string ReportSubstitution(const QUIBCEPACKET& packet);

}  // namespace quibhost

#endif  // QUIB_HOST_KEYS_REPORT_H
