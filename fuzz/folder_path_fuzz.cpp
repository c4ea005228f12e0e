// Arbitrary paths into CheckFolderPath and ListPdfFiles over a scripted file
// system. The first byte says how the fake treats the path: bit 0 makes the
// expanded path a small tree with links back into itself, bit 1 makes
// expansion fail, bit 2 expands a relative path under a folder. The rest is
// the path, UTF-16.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "listing/name_pattern.h"
#include "listing/tree_listing.h"
#include "run/file_names.h"
#include "tests/fakes/fake_directory_source.h"

namespace {

using pagelift::testing::FakeDirectorySource;

constexpr std::u16string_view kExpandError =
    u"The filename, directory name, or volume label syntax is incorrect";

bool IsKnownRefusal(const std::u16string& message) {
  const std::u16string_view known[] = {
      u"The specified path is too long", u"The path format is not supported",
      u"Invalid characters in path", u"The specified path was not found", kExpandError};
  return std::find(std::begin(known), std::end(known), message) != std::end(known);
}

// A link met before its target, and one back up to the root: every file
// here is reachable more than one way but must be listed once.
void AddTree(FakeDirectorySource& fs, const std::u16string& root) {
  const std::u16string sub = pagelift::JoinPath(root, u"sub");
  fs.directories[root] = {{u"again", true}, {u"a.pdf"},     {u"sub", true},
                          {u"B.PDF"},       {u"notes.txt"}, {u"x.pdf", true}};
  fs.directories[sub] = {{u"c.pdf"}, {u"up", true}};
  fs.directories[pagelift::JoinPath(root, u"x.pdf")] = {};
  fs.links[pagelift::JoinPath(root, u"again")] = sub;
  fs.links[pagelift::JoinPath(sub, u"up")] = root;
}

std::optional<std::u16string> Refusal(FakeDirectorySource& fs, const std::u16string& folder) {
  try {
    pagelift::CheckFolderPath(fs, folder);
  } catch (const pagelift::Error& e) {
    return e.message();
  }
  return std::nullopt;
}

void CheckListing(FakeDirectorySource& fs, const std::u16string& folder,
                  const std::optional<std::u16string>& refusal) {
  std::vector<std::u16string> files;
  try {
    files = pagelift::ListPdfFiles(fs, folder);
  } catch (const pagelift::Error& e) {
    if (!refusal || e.message() != *refusal) std::abort();
    return;
  }
  if (refusal) std::abort();
  const std::set<std::u16string> distinct(files.begin(), files.end());
  if (distinct.size() != files.size()) std::abort();
  for (const std::u16string& file : files) {
    if (!file.starts_with(folder) || fs.directories.count(file) != 0) std::abort();
    if (!pagelift::MatchesPattern(pagelift::FileNameOf(file), pagelift::kPdfPattern)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::u16string folder((size - 1) / 2, u'\0');
  std::memcpy(folder.data(), data + 1, folder.size() * 2);

  FakeDirectorySource fs;
  std::u16string expanded = folder;
  if (mode & 4) {
    expanded = pagelift::JoinPath(u"C:\\work", folder);
    fs.full_paths[folder] = {expanded, std::nullopt};
  }
  if (mode & 2) fs.full_paths[folder] = {u"", std::u16string(kExpandError)};
  if (mode & 1) AddTree(fs, expanded);

  const std::optional<std::u16string> refusal = Refusal(fs, folder);
  if (refusal && !IsKnownRefusal(*refusal)) std::abort();
  if (!refusal && !fs.IsDirectory(expanded)) std::abort();
  if (mode & 2 && refusal != kExpandError) std::abort();

  CheckListing(fs, folder, refusal);
  return 0;
}
