// Which windows are a file's viewer's, and when the run's keys may go out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "keys/desktop_windows.h"
#include "keys/window_activation.h"
#include "watch/keyboard_watch.h"

namespace pagelift {

// Another program's window that is shown, and not the shell's. The program's
// own windows are never the viewer's (a file named a.pdf would find the
// hidden About window, c.pdf the main window), nor are hidden ones: every GUI
// thread of every program owns some ("Default IME" and the like), while a
// viewer's window is visible once shown, a minimized one too.
bool MayBeTheViewers(DesktopWindows& desktop, WindowHandle window);

// The windows of one file's viewer, and the one rule for the run's keys: they
// go only into the viewer's windows. A person may keep working while a run
// goes on; whatever else is in front gives way to the viewer, or the keys
// are withheld.
//
// The viewer is the window the file's window wait found among those that may
// be the viewer's and did not match the file's title before its open, shown
// or hidden then (another program's "Report.docx - Writer" for REPORT.PDF, a
// viewer an earlier file left open, a program in the tray that shows its
// window later); or, when no window has the file's title, a new window of
// the process the open started (a viewer that titles its window with the
// document's own title). Its windows are that window, the windows it owns
// directly or through their owners (its dialogs, a file picker another
// process hosts for it), and the dialogs this file's waits found.
class ViewerWindows {
 public:
  explicit ViewerWindows(DesktopWindows& desktop) : desktop_(desktop) {}

  // Just before each open of the file: the windows there are now, and
  // those whose titles match `title` already.
  void NoteBeforeOpen(const char16_t* title);

  // Just after each open: the process it started, as the shell says (0:
  // none).
  void NoteOpened(std::uint32_t process);

  // What the window wait may take by the file's title, and the window it
  // found.
  WindowFilter WindowWaitFilter() const;
  void TakeViewer(WindowHandle window) { viewer_ = window; }
  bool HasViewer() const { return viewer_ != WindowHandle::None; }
  // The window wait's look when no window has the file's title: a shown
  // window of a process the open started, new since the open, that was
  // there at the look before too (the start that hands a file to a viewer
  // that runs already may show a window for a moment). Taken as the viewer
  // when found.
  WindowHandle ViewerByProcess();

  // Before each key sequence: the windows there are. The dialog that
  // answers the keys is none of them.
  void NoteBeforeKeys();
  // A dialog wait's look when no window has the dialog's usual title: the
  // topmost window that came up since the keys before, that is one of the
  // viewer's or of its process and new since the open, shown, and takes
  // input. So the Save As, there before the Enter that answers it, is never
  // taken for the confirmation that follows, whatever either is called.
  WindowHandle NewDialog() const;

  // What a dialog wait may take: one of the viewer's windows, or a window of
  // the viewer's process that was not there before the open (a viewer whose
  // dialogs have no owner). Another program's "Save As" never; nor another
  // window of the viewer's process that was there before: a browser that
  // shows PDF files holds the person's other pages in the same process.
  WindowFilter DialogFilter() const;
  void TakeDialog(WindowHandle window);

  // What the close loop polls for: the viewer's window alone, by the file's
  // title, or still there at all when it was found by its process.
  const char16_t* CloseLoopTitle() const;
  WindowFilter CloseLoopFilter() const;

  // The keys that close the file: Alt+F4 closes the viewer's window; a window
  // that was there before the open (one window for every document, tabs)
  // holds documents that are not the run's, and Ctrl+F4 closes only this one.
  // A dialog the viewer left up over it takes Alt+F4, its Cancel, whichever
  // the viewer's window takes: Ctrl+F4 does nothing in a dialog.
  const char16_t* CloseKeys() const;

  // Whether the next keys may go out. When the window in front is not one of
  // the viewer's, or is one that takes no input, the viewer is brought to the
  // front the way a successful poll does (its topmost window that takes
  // input, when a dialog it left up disables it) and the front is looked at
  // again. Always false when the window wait found no viewer.
  bool ReadyForKeys();

  // Where the person works: the window their own input last went to (a key
  // or a click the keyboard watch saw), when that is one a person may be
  // typing in; else none. A window that came up by itself, of whatever
  // process, is never theirs until they type or click in it.
  void NotePersonsInput(WindowHandle window);
  WindowHandle PersonsWindow() const { return worked_in_; }

  // The run takes the front only to type. The person's window gets it back
  // when the front is the run's doing (a window of the viewer's or of a
  // process the open started, this program's own, the shell's, or none), or
  // whatever is in front when `keys_held` says their keys wait for it.
  // Another program that came to the front by itself keeps it otherwise.
  void GiveFrontBack(bool keys_held);

  // The window the next keys are for, and a close request goes to: the
  // viewer's topmost window that takes input (a dialog it left up, else the
  // viewer's window).
  WindowHandle KeyTarget() const;

  // The windows nobody else's keys may reach, as they are now: while the
  // viewer is awaited, a window that the window wait may take for it;
  // afterwards the viewer's windows.
  std::shared_ptr<const KeptWindows> Kept() const;

  // Whether anything came up since the first open: a shown window of
  // another program that was not there before it.
  bool SomethingCameUp() const;
  // The titles of those windows, topmost first, at most `most`.
  std::vector<std::u16string> TitlesOfWhatCameUp(std::size_t most) const;
  // The shown windows of the processes the file's opens started, which the
  // file leaves behind when none of them became its viewer.
  std::vector<WindowHandle> WindowsOfStartedProcesses() const;

  // Whether the window the wait took has gone (a splash, a loading window
  // that made way for the viewer's own); and forgetting it, so that the wait
  // can go on for the window that stays.
  bool ViewerGone() const;
  void ForgetViewer();
  // Whether a dialog the waits found is still shown: the Save As or its
  // question, which the keys meant for the viewer's window must not reach.
  bool DialogsUp() const;
  // Whether the viewer's window takes its messages now: keys sent to a
  // viewer that is busy wait in its queue for whatever window it shows next.
  bool ViewerAnswers() const;
  std::u16string ViewerTitle() const;
  // A question before closing: a dialog that came up since the keys before
  // (the close keys), as NewDialog finds them, while the viewer's window
  // takes no input. None when there is none.
  WindowHandle CloseQuestion() const;

 private:
  bool IsViewers(WindowHandle window) const;
  bool WasThereBefore(WindowHandle window) const;
  bool TakesKeys(WindowHandle window) const;
  bool MayBeWorkedIn(WindowHandle window) const;
  bool OfAStartedProcess(WindowHandle window) const;
  bool FrontIsTheRunsDoing(WindowHandle front) const;
  template <typename Take>
  void ForEachNewWindow(Take take) const;

  DesktopWindows& desktop_;
  std::u16string title_;
  WindowHandle viewer_ = WindowHandle::None;
  std::vector<WindowHandle> before_open_;  // sorted
  std::vector<WindowHandle> matched_before_;
  std::vector<WindowHandle> dialogs_;
  std::vector<WindowHandle> before_keys_;  // sorted
  std::vector<std::uint32_t> started_;     // the processes the opens started
  WindowHandle by_process_seen_ = WindowHandle::None;
  bool by_process_ = false;
  WindowHandle worked_in_ = WindowHandle::None;
};

}  // namespace pagelift
