// The check the forms' Wine tests make of every label of a shown form: the
// screen shows all of its text, no letter of it cut at the label's edge.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "gui/form_win32.h"
#include "gui/style_manager_win32.h"
#include "tests/wine/window_probes.h"

namespace pagelift::testing {

// Each label of `form`, drawn anew in front, shows as many pixels of its
// text as its whole text takes in its own font; a label cut short of its
// text's last letters or lines, at its own edge or under a sibling above
// it, shows fewer.
inline void ExpectEveryLabelShowsItsWholeText(gui::TForm& form) {
  SetForegroundWindow(form.Handle());
  RedrawWindow(form.Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  for (const gui::ControlLayout& design : form.Layout().controls) {
    if (design.kind != gui::ControlKind::Label) continue;
    SCOPED_TRACE(form.Layout().name + "." + design.name + " at " + std::to_string(form.Dpi()));
    HWND label = form.Find<gui::TControl>(design.name)->Handle();
    const COLORREF back = form.BackgroundOf(GetParent(label));
    const COLORREF colour = gui::TStyleManager::ResolveColour(
        design.colour, gui::TStyleManager::Colour(gui::ColourRole::Text));
    const int whole = PixelsOfWholeText(label, colour, back);
    ASSERT_GT(whole, 0);
    const int shown = PixelsShownOtherThan(label, back);
    ASSERT_GE(shown, 0) << "not wholly on the screen";
    EXPECT_EQ(shown, whole) << "pixels of its text shown, of those its whole text takes";
  }
}

}  // namespace pagelift::testing
