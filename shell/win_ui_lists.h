// The pure parts of the conversion lists the controller builds for an
// application: storing strings into a Windows candidate list within the
// caller's bytes, and the combinations of several clauses' candidates.
#ifndef QUIB_SHELL_WIN_UI_LISTS_H
#define QUIB_SHELL_WIN_UI_LISTS_H

#include <string>
#include <vector>

#include "platform/imm.h"
#include "platform/win_type.h"

// Writes the list header for strings.size() entries and then the strings
// (each with its NUL; with `closingNul` also room for one more NUL after
// it) while they fit in `size` bytes; the rest is dropped. The list's
// size (0 when the bytes after the header are 1 or fewer).
DWORD StoreCandidateStrings(CANDIDATELIST* list, DWORD size, const std::vector<std::string>& strings);
DWORD StoreCandidateStrings(CANDIDATELIST* list, DWORD size, const std::vector<std::u16string>& strings,
                            bool closingNul);

// Every combination of one text per clause, the first clause turning
// fastest, until all are made or the running size estimate (29, then 2
// bytes a unit and 6 a string) reaches `estimateLimit`.
std::vector<std::u16string> CombineClauses(const std::vector<std::vector<std::u16string>>& clauses,
                                           size_t estimateLimit);

#endif  // QUIB_SHELL_WIN_UI_LISTS_H
