// CKohoGroupList: the candidate-group list of a session, which the host
// reads while association candidates show. STAND-IN until the shell's data
// classes land: the session makes an empty one at open.
#ifndef QUIB_SHELL_KOHO_GROUP_LIST_H
#define QUIB_SHELL_KOHO_GROUP_LIST_H

class CKohoGroupList {};

#endif  // QUIB_SHELL_KOHO_GROUP_LIST_H
