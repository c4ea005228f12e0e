// The program's start-up and message loop.
#pragma once

namespace pagelift {

// Prepares the application, applies the program's style, creates the main
// window and the hidden About window, and runs the message loop until the
// main window is closed.
void RunPagelift();

}  // namespace pagelift
