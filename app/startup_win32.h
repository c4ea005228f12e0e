// The program's start-up and message loop.
#pragma once

namespace pagelift {

// Prepares the application, applies the program's style, creates the main
// window and the hidden About window, and runs the message loop until the
// main window is closed. A start while another one runs hands the other one
// its folder and ends at once.
void RunPagelift();

}  // namespace pagelift
