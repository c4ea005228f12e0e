// The texts of the error box: the program's title and the message as a sentence.
#pragma once

#include <string>
#include <string_view>

namespace pagelift::gui {

// The application's title from its program file: the file name up to its
// first full stop, every character after the first in lower case.
std::u16string ApplicationTitleFor(std::u16string_view exe_path);

// An error message as the error box shows it: with a full stop added unless
// it is empty or ends in a full stop or in a character that sorts below one
// (so "!" and "," stay as they are, while "?" gets one).
std::u16string AsSentence(std::u16string_view message);

}  // namespace pagelift::gui
