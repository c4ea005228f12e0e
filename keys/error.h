#pragma once

#include <exception>
#include <string>

namespace pagelift {

// An error whose message is meant for the user, kept as UTF-16 so that it
// reaches the error box unchanged.
class Error : public std::exception {
 public:
  explicit Error(std::u16string message);
  const std::u16string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  std::u16string message_;
  std::string utf8_;
};

// A text that should have been a number and was not.
class ConvertError : public Error {
 public:
  using Error::Error;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace pagelift
