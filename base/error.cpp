// The error type that carries a message meant for the user.
#include "base/error.h"

#include <utility>

#include "base/utf8.h"

namespace pagelift {

Error::Error(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

}  // namespace pagelift
