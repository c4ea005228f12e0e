// The test viewer's dialog and control identifiers, shared by viewer.rc and
// the dialog code.
#pragma once

#define IDD_SAVE_AS 100
#define IDD_CONFIRM_SAVE_AS 101
#define IDD_OWN_QUESTION 102
#define IDC_FILE_NAME 1000
#define IDC_MESSAGE 1001
#define IDC_OWN_YES 1010
#define IDC_OWN_NO 1011
