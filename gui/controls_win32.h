// Every kind of control a layout may hold, one class (and one file) a kind:
// the classes the kinds' table (control_kinds.h) names.
#pragma once

#include "gui/button_win32.h"
#include "gui/control_win32.h"
#include "gui/group_box_win32.h"
#include "gui/image_win32.h"
#include "gui/label_win32.h"
#include "gui/panel_win32.h"
#include "gui/progress_bar_win32.h"
#include "gui/status_bar_win32.h"
