// Which files of a folder tree the run takes, and in what order; the folder
// checked first, and paths joined.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "listing/directory_source.h"

namespace pagelift {

// Refuses a folder the listing cannot take, by throwing Error with the
// reason: a path that cannot be expanded, is too long, has a misplaced
// colon, is blank or holds forbidden characters, or is not a directory.
void CheckFolderPath(DirectorySource& source, const std::u16string& folder);

// Every file under `folder` whose name matches "*.pdf", depth first in the
// system's own order of entries, hidden and system files included. A
// directory is entered whatever its name, but only once however many links
// lead to it; one that cannot be listed adds nothing. Throws as
// CheckFolderPath does.
std::vector<std::u16string> ListPdfFiles(DirectorySource& source, const std::u16string& folder);

// The same, told the number of files found so far before each directory is
// listed and after each file found; when it answers false, the listing ends
// there with the files found so far.
std::vector<std::u16string> ListPdfFiles(DirectorySource& source, const std::u16string& folder,
                                         const std::function<bool(std::size_t found)>& go_on);

// "dir" + "\" + "name", without a second separator after "\", "/" or ":".
std::u16string JoinPath(std::u16string_view directory, std::u16string_view name);

}  // namespace pagelift
