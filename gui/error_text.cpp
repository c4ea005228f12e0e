// The texts of the error box: the program's title and the message as a sentence.
#include "gui/error_text.h"

#include "base/text_case.h"

namespace pagelift::gui {
std::u16string ApplicationTitleFor(std::u16string_view exe_path) {
  const std::size_t slash = exe_path.find_last_of(u"\\/:");
  std::u16string_view name =
      slash == std::u16string_view::npos ? exe_path : exe_path.substr(slash + 1);
  name = name.substr(0, name.find(u'.'));
  std::u16string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = Latin1Lower(title[i]);
  return title;
}

std::u16string AsSentence(std::u16string_view message) {
  std::u16string sentence(message);
  if (!sentence.empty() && sentence.back() > u'.') sentence += u'.';
  return sentence;
}

}  // namespace pagelift::gui
