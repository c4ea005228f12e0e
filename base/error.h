// The error type that carries a message meant for the user.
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

}  // namespace pagelift
