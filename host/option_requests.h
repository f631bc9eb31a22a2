// The option requests of the session protocol by name: the name of a
// QUIBCE_REQ_SET_ code without that prefix (SPELL_CHECK_MODE), as the
// command line names them.
#ifndef QUIB_HOST_OPTION_REQUESTS_H
#define QUIB_HOST_OPTION_REQUESTS_H

#include <string>

namespace quibhost {

// The request code of an option request; false for a name that is none.
bool OptionRequestCode(const std::string& name, unsigned short* code);

}  // namespace quibhost

#endif  // QUIB_HOST_OPTION_REQUESTS_H
