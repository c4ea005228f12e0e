// The tree listing over the file system as kernel32 shows it: which files
// of a real tree it takes, links that lead back, and a folder deeper than
// plain paths reach.
#include "listing/directory_source_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "base/error.h"
#include "listing/tree_listing.h"
#include "tests/wine/temp_tree.h"

namespace pagelift {
namespace {

using testing::TempTree;
using testing::U16;
using testing::W;

// Cuts the root and the backslash after it from each path, so expected lists need not name the
// root; every path must begin with it.
std::vector<std::wstring> Relative(const TempTree& tree, const std::vector<std::u16string>& files) {
  std::vector<std::wstring> out;
  out.reserve(files.size());
  for (const std::u16string& f : files) out.push_back(W(f).substr(tree.root().size() + 1));
  return out;
}

TEST(ListingOnWindows, TheListingTakesHiddenAndSystemFilesAndEntersDirectoriesNamedLikePdfs) {
  TempTree tree;
  tree.File(L"a.pdf");
  tree.File(L"REPORT.PDF");
  tree.File(L"hidden.pdf", 10, FILE_ATTRIBUTE_HIDDEN);
  tree.File(L"system.pdf", 10, FILE_ATTRIBUTE_SYSTEM);
  // Near misses: both names contain .pdf but do not end in it, so neither may be listed.
  tree.File(L"x.pdfx");
  tree.File(L"x.pdf.bak");
  tree.Dir(L"sub");
  tree.File(L"sub\\b.pdf");
  // The directory itself must stay out of the list while the file inside it is found.
  tree.Dir(L"old.pdf");
  tree.File(L"old.pdf\\c.pdf");

  Win32DirectorySource source;
  std::vector<std::wstring> found = Relative(tree, ListPdfFiles(source, U16(tree.root())));
  // Sorted by character code, which puts the capital R of REPORT.PDF before every lowercase name.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::wstring>{L"REPORT.PDF", L"a.pdf", L"hidden.pdf",
                                              L"old.pdf\\c.pdf", L"sub\\b.pdf", L"system.pdf"}));
}

TEST(ListingOnWindows, LinksBackToAnAncestorAndSidewaysListEachFileOnce) {
  // Made by make_link_tree.sh: a.pdf, sub/b.pdf, sub/up -> .., again -> sub.
  wchar_t unix_root[MAX_PATH] = {};
  ASSERT_NE(GetEnvironmentVariableW(L"PAGELIFT_LINK_TREE", unix_root, MAX_PATH), 0U)
      << "run through ctest, which makes the tree first";
  std::wstring root = L"Z:" + std::wstring(unix_root);
  std::replace(root.begin(), root.end(), L'/', L'\\');
  // Going down into sub and up again proves the loop exists; on a tree without it the test would
  // pass for nothing.
  ASSERT_NE(GetFileAttributesW((root + L"\\sub\\up\\a.pdf").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the link leads back up";

  Win32DirectorySource source;
  // Which way leads to sub first is the listing's order; each file comes once.
  std::vector<std::wstring> names;
  for (const std::u16string& file : ListPdfFiles(source, U16(root))) {
    // Only the last component is kept, as b.pdf may come through sub or again. A file listed twice
    // would stay twice and fail the comparison.
    names.push_back(W(file).substr(W(file).rfind(L'\\') + 1));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a.pdf", L"b.pdf"}));
}

TEST(ListingOnWindows, AFolderPathOf250CharactersIsRefused) {
  TempTree tree;
  std::wstring folder = tree.root();
  while (folder.size() < 250) {
    // Each round adds a backslash and up to 40 letters, the last one cut to land on 250. From a
    // root of 30: 71, 112, 153, 194, 235, then 14 letters and the backslash. From 249 only a
    // backslash is added, which names the existing folder again, hence ERROR_ALREADY_EXISTS is
    // accepted.
    folder += L"\\" + std::wstring(std::min<std::size_t>(40, 249 - folder.size()), L'd');
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
  }
  ASSERT_EQ(folder.size(), 250U);

  Win32DirectorySource source;
  // The folder is there and seen, so the refusal below comes from its length.
  EXPECT_TRUE(source.IsDirectory(U16(folder)));
  try {
    ListPdfFiles(source, U16(folder));
    // Without this, a listing that returned normally would pass the test.
    ADD_FAILURE() << "accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), u"The specified path is too long");
  }
}

TEST(ListingOnWindows, OnlyAFolderIsADirectory) {
  TempTree tree;
  // Folder and file both end in .pdf, so the name cannot decide the answer.
  const std::wstring folder = tree.Dir(L"folder.pdf");
  const std::wstring file = tree.File(L"file.pdf");
  Win32DirectorySource source;
  const struct {
    const char* what;
    std::u16string path;
    bool directory;
  } cases[] = {
      {"a folder named like a PDF file", U16(folder), true},
      {"a file", U16(file), false},
      {"a missing path", U16(tree.root() + L"\\missing"), false},
      {"the empty path", u"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(source.IsDirectory(c.path), c.directory) << c.what;
}

}  // namespace
}  // namespace pagelift
