// The system's own text for an error code.
#pragma once

#include <string>

namespace pagelift {

// The system's message for an error code, without the trailing line break;
// "System error N" when the system has none.
std::u16string SystemErrorMessage(unsigned long code);

}  // namespace pagelift
