// The application object: its forms, its message loop and its error box.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace pagelift::gui {

class TForm;

// The program's application object: its forms, its message loop and the
// standard error box.
class TApplication {
 public:
  // COM and the common controls; the title from the program's file name.
  void Initialize();
  // The main form, not a hidden window of ours, owns the taskbar button.
  bool MainFormOnTaskBar = false;

  // Creates a form of class T and stores it in `instance`; the first form
  // created becomes the main form. An error of the form's creation handler
  // is shown in the error box, and the form exists all the same.
  template <typename T>
  void CreateForm(T*& instance) {
    auto form = std::make_unique<T>();
    instance = form.get();
    Adopt(std::move(form));
  }

  // The message loop: until the main form is closed or Terminate is called.
  void Run();
  // Handles every waiting message and returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const;

  const std::u16string& Title() const { return title_; }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  HINSTANCE Instance() const;

  // The error box: modal, an error icon, one OK button, the application's
  // title as caption, and the message as a sentence.
  void ShowException(const std::exception& error);

  // Runs an event handler: nothing it throws goes further than the error box.
  // A close of the main form asked for meanwhile is carried out once the
  // outermost handler has returned.
  template <typename F>
  void RunHandler(F&& handler) noexcept {
    ++handler_depth_;
    try {
      handler();
    } catch (const std::exception& error) {
      ShowException(error);
    } catch (...) {
      ShowUnknownError();
    }
    --handler_depth_;
    if (handler_depth_ == 0 && close_pending_) CloseMainFormNow();
  }
  bool InHandler() const { return handler_depth_ > 0; }
  void DeferMainFormClose() { close_pending_ = true; }
  // The main form was closed during a handler and goes once it returns.
  bool MainFormClosing() const { return close_pending_; }

 private:
  void Adopt(std::unique_ptr<TForm> form);
  void ShowUnknownError() noexcept;
  void CloseMainFormNow();

  std::vector<std::unique_ptr<TForm>> forms_;
  std::u16string title_;
  int handler_depth_ = 0;
  bool close_pending_ = false;
  bool terminated_ = false;
};

extern TApplication Application;

}  // namespace pagelift::gui
