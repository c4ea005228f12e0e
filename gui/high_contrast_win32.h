// Whether the person at the computer has the system's high contrast on.
#pragma once

namespace pagelift::gui {

// The system's word, where it gives one; a system that says the feature is
// not there at all (Wine, whose answer is always "off, not available")
// leaves it to the person's own setting of it in the registry, which is
// where Windows keeps it too.
bool SystemHighContrast();

}  // namespace pagelift::gui
