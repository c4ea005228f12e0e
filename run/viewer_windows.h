// Which windows are a file's viewer's: its window, its dialogs, where its keys go
// and what closes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "keys/desktop_windows.h"
#include "keys/window_activation.h"
#include "run/windows_since_open.h"
#include "watch/keyboard_watch.h"

namespace pagelift {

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
  ViewerWindows(DesktopWindows& desktop, const WindowsSinceOpen& since_open)
      : desktop_(desktop), since_open_(since_open) {}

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

  // The window the next keys are for, and a close request goes to: the
  // viewer's topmost window that takes input (a dialog it left up, else the
  // viewer's window).
  WindowHandle KeyTarget() const;

  // The windows nobody else's keys may reach, as they are now: while the
  // viewer is awaited, a window that the window wait may take for it;
  // afterwards the viewer's windows.
  std::shared_ptr<const KeptWindows> Kept() const;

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

  // The viewer's window (none before the wait found it), whether `window`
  // is one of the viewer's, and whether it is one that takes the keys now.
  WindowHandle Viewer() const { return viewer_; }
  bool IsViewers(WindowHandle window) const;
  bool TakesKeys(WindowHandle window) const;

 private:
  DesktopWindows& desktop_;
  const WindowsSinceOpen& since_open_;
  WindowHandle viewer_ = WindowHandle::None;
  std::vector<WindowHandle> dialogs_;
  WindowHandle by_process_seen_ = WindowHandle::None;
  bool by_process_ = false;
};

}  // namespace pagelift
