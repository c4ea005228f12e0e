// The tree listing over a fake file system: its order, its links followed
// once, and the folders it refuses.
#include "listing/tree_listing.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/utf8.h"
#include "tests/fakes/fake_directory_source.h"

namespace pagelift {
namespace {

using testing::FakeDirectorySource;
using Entry = FakeDirectorySource::Entry;

std::vector<std::string> Utf8(const std::vector<std::u16string>& paths) {
  std::vector<std::string> out;
  out.reserve(paths.size());
  for (const auto& p : paths) out.push_back(ToUtf8(p));
  return out;
}

// A folder's files appear at the place where the folder was met, so everything under `sub` comes
// between `a.pdf` and `z.pdf`, and `deeper` is finished before `c.Pdf`. The ending is matched in
// any letter case and must close the name, which drops `x.pdfx`, `x.pdf.bak` and `xpdf` but keeps
// a bare `.pdf`. A directory is entered whatever its name, and `old.pdf` is not itself listed as a
// file.
TEST(TreeListingTest, DepthFirstInListingOrderWithTheWholeNameMatched) {
  FakeDirectorySource fs;
  fs.directories[u"C:\\t"] = {{u"a.pdf"},  {u"sub", true}, {u"z.pdf"},      {u"REPORT.PDF"},
                              {u"x.pdfx"}, {u"x.pdf.bak"}, {u"xpdf"},       {u"old.pdf", true},
                              {u".pdf"},   {u"notes.txt"}, {u"empty", true}};
  fs.directories[u"C:\\t\\sub"] = {{u"b.pdf"}, {u"deeper", true}, {u"c.Pdf"}};
  fs.directories[u"C:\\t\\sub\\deeper"] = {{u"d.pdf"}};
  fs.directories[u"C:\\t\\old.pdf"] = {{u"e.pdf"}};
  fs.directories[u"C:\\t\\empty"] = {};

  EXPECT_EQ(
      Utf8(ListPdfFiles(fs, u"C:\\t")),
      (std::vector<std::string>{"C:\\t\\a.pdf", "C:\\t\\sub\\b.pdf", "C:\\t\\sub\\deeper\\d.pdf",
                                "C:\\t\\sub\\c.Pdf", "C:\\t\\z.pdf", "C:\\t\\REPORT.PDF",
                                "C:\\t\\old.pdf\\e.pdf", "C:\\t\\.pdf"}));
}

// The listing says how far it has come before each directory and after
// each file; told to stop, it lists no further directory and keeps what it
// found, at whichever of those moments.
TEST(TreeListingTest, ToldTheCountAsItGoesAndEndedWhereItIsTold) {
  const auto tree = [] {
    FakeDirectorySource fs;
    fs.directories[u"C:\\t"] = {{u"a.pdf"}, {u"sub", true}, {u"b.pdf"}, {u"last", true}};
    fs.directories[u"C:\\t\\sub"] = {{u"c.pdf"}, {u"d.pdf"}};
    fs.directories[u"C:\\t\\last"] = {{u"e.pdf"}};
    return fs;
  };
  FakeDirectorySource whole = tree();
  std::vector<std::size_t> told;
  EXPECT_EQ(ListPdfFiles(whole, u"C:\\t",
                         [&](std::size_t found) {
                           told.push_back(found);
                           return true;
                         })
                .size(),
            5U);
  // Before the folder, after a.pdf, before sub, after c.pdf and d.pdf, after
  // b.pdf, before last, after e.pdf; and how many directories were listed
  // when a stop came at each of those moments.
  EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 1, 2, 3, 4, 4, 5}));
  const std::size_t listed_by_then[] = {0, 1, 1, 2, 2, 2, 2, 3};

  for (std::size_t stop_at = 0; stop_at < told.size(); ++stop_at) {
    SCOPED_TRACE("told to stop the " + std::to_string(stop_at + 1) + ". time");
    FakeDirectorySource fs = tree();
    std::size_t asked = 0;
    const std::vector<std::u16string> files =
        ListPdfFiles(fs, u"C:\\t", [&](std::size_t) { return asked++ < stop_at; });
    EXPECT_EQ(asked, stop_at + 1) << "asked on after the stop";
    EXPECT_EQ(files.size(), told[stop_at]);
    EXPECT_EQ(fs.listed.size(), listed_by_then[stop_at]);
  }
}

// `C:` has to give `C:a.pdf`: a backslash added after the colon would turn a path relative to the
// drive's current directory into one at its root.
TEST(TreeListingTest, NoSecondSeparatorAfterBackslashSlashOrColon) {
  for (const char16_t* folder : {u"C:\\", u"C:", u"D:/x/", u"\\\\server\\share\\"}) {
    FakeDirectorySource fs;
    fs.directories[folder] = {{u"a.pdf"}};
    // Stops the test before the next line indexes the result, which would be invalid on an empty
    // list.
    ASSERT_EQ(ListPdfFiles(fs, folder).size(), 1U);
    EXPECT_EQ(ListPdfFiles(fs, folder)[0], std::u16string(folder) + u"a.pdf");
  }
  EXPECT_EQ(JoinPath(u"C:\\t", u"a.pdf"), u"C:\\t\\a.pdf");
}

// The walk lists the root, then `sub`. There `up` turns out to be the root and is skipped, and
// back at the root `again` turns out to be `sub` and is skipped too. Without that check the cycle
// would never end and `b.pdf` would come twice.
TEST(TreeListingTest, LinksAreEnteredButEveryDirectoryIsListedOnce) {
  FakeDirectorySource fs;
  fs.directories[u"C:\\t"] = {{u"a.pdf"}, {u"sub", true}, {u"again", true}};
  fs.directories[u"C:\\t\\sub"] = {{u"b.pdf"}, {u"up", true}};
  fs.links[u"C:\\t\\sub\\up"] = u"C:\\t";     // a cycle back to the root
  fs.links[u"C:\\t\\again"] = u"C:\\t\\sub";  // a second way into sub
  EXPECT_EQ(Utf8(ListPdfFiles(fs, u"C:\\t")),
            (std::vector<std::string>{"C:\\t\\a.pdf", "C:\\t\\sub\\b.pdf"}));
}

// Whichever way in is met first gives the files their paths. Here that is the link, so `b.pdf` is
// reported under `again`, and the real `sub` is then skipped as already listed.
TEST(TreeListingTest, ALinkMetBeforeItsTargetStillListsTheTargetOnce) {
  FakeDirectorySource fs;
  fs.directories[u"C:\\t"] = {{u"again", true}, {u"sub", true}};
  fs.directories[u"C:\\t\\sub"] = {{u"b.pdf"}};
  fs.links[u"C:\\t\\again"] = u"C:\\t\\sub";
  EXPECT_EQ(Utf8(ListPdfFiles(fs, u"C:\\t")), std::vector<std::string>{"C:\\t\\again\\b.pdf"});
}

// The folders met before the first link are asked about by their own paths
// when it comes, however deep they were and however far back up the walk
// had come since: many of them, at three depths, under a root that ends with
// its separator, the link deep in the last folder pointing back at the first
// folder's deepest one and a second link at the root.
TEST(TreeListingTest, ALinkAfterManyFoldersKnowsEachOfThemByItsPath) {
  FakeDirectorySource fs;
  std::vector<std::u16string> earlier = {u"C:\\"};
  std::vector<std::string> files;
  for (int i = 0; i < 300; ++i) {
    const std::u16string folder = u"C:\\folder" + FromUtf8(std::to_string(i));
    fs.directories[u"C:\\"].push_back({folder.substr(3), true});
    fs.directories[folder] = {{u"sub", true}, {u"a.pdf"}};
    fs.directories[folder + u"\\sub"] = {{u"deeper", true}};
    fs.directories[folder + u"\\sub\\deeper"] = {{u"b.pdf"}};
    // Kept in the order of the walk, parent before child, because the final comparison checks the
    // order of the identity queries as well as their paths.
    earlier.insert(earlier.end(), {folder, folder + u"\\sub", folder + u"\\sub\\deeper"});
    // The deep file comes first since `sub` stands before `a.pdf` in each folder's listing.
    files.insert(files.end(),
                 {ToUtf8(folder) + "\\sub\\deeper\\b.pdf", ToUtf8(folder) + "\\a.pdf"});
  }
  const std::u16string last = u"C:\\folder299\\sub\\deeper";
  // Replaces the listing the loop gave this folder. The links stand before `b.pdf`, so the walk
  // must skip both and still go on to the file, which leaves the expected `files` unchanged.
  fs.directories[last] = {{u"back", true}, {u"up", true}, {u"b.pdf"}};
  fs.links[last + u"\\back"] = u"C:\\folder0\\sub\\deeper";
  fs.links[last + u"\\up"] = u"C:\\";

  EXPECT_EQ(Utf8(ListPdfFiles(fs, u"C:\\")), files);
  std::vector<std::u16string> identified = earlier;
  identified.insert(identified.end(), {last + u"\\back", last + u"\\up"});
  // The root and three directories for each of 300 folders make 901 queries, all put when `back`
  // is met; the two links bring the total to 903. No path is asked about twice, so the second link
  // reuses what the first one gathered.
  EXPECT_EQ(fs.identified, identified);
}

// A link whose target has no known identity cannot be compared with the directories already
// listed, so it is left out rather than risk going round for ever. Plain directories do not need
// an identity: `sub` is just as unidentifiable and its file is still listed.
TEST(TreeListingTest, ALinkToADirectoryThatCannotBeIdentifiedIsNotFollowed) {
  FakeDirectorySource fs;
  fs.directories[u"C:\\t"] = {{u"a.pdf"}, {u"sub", true}};
  fs.directories[u"C:\\t\\sub"] = {{u"b.pdf"}, {u"up", true}};
  fs.links[u"C:\\t\\sub\\up"] = u"C:\\t";  // a cycle nobody can prove
  fs.unidentifiable = {u"C:\\t", u"C:\\t\\sub"};
  EXPECT_EQ(Utf8(ListPdfFiles(fs, u"C:\\t")),
            (std::vector<std::string>{"C:\\t\\a.pdf", "C:\\t\\sub\\b.pdf"}));
}

// Identities are needed only to judge a link, so the queries are put off until the first one is
// met, and a tree without links never pays for them.
TEST(TreeListingTest, ATreeWithoutLinksIsNotAskedWhoItsDirectoriesAre) {
  FakeDirectorySource fs;
  fs.directories[u"C:\\t"] = {{u"a.pdf"}, {u"sub", true}};
  fs.directories[u"C:\\t\\sub"] = {{u"b.pdf"}};
  EXPECT_EQ(ListPdfFiles(fs, u"C:\\t").size(), 2U);
  EXPECT_TRUE(fs.identified.empty());
}

// The failure stays local: the walk raises no error and goes on to `z.pdf`, so the caller gets a
// shorter list with no sign of what was left out.
TEST(TreeListingTest, ADirectoryThatCannotBeListedAddsNothing) {
  FakeDirectorySource fs;
  fs.directories[u"C:\\t"] = {{u"a.pdf"}, {u"locked", true}, {u"z.pdf"}};
  fs.directories[u"C:\\t\\locked"] = {{u"secret.pdf"}};
  fs.unreadable.insert(u"C:\\t\\locked");
  EXPECT_EQ(Utf8(ListPdfFiles(fs, u"C:\\t")),
            (std::vector<std::string>{"C:\\t\\a.pdf", "C:\\t\\z.pdf"}));
}

// Length is judged on the expanded path, so the three letters of `rel` are refused for the 253
// characters they stand for. 247 characters pass and 248 do not. The row with both a stray colon
// and 250 letters fixes the order: length is reported before format. The `\\?\` row gets past the
// length check despite its 300 letters and fails only because the folder does not exist.
TEST(TreeListingTest, RefusedFoldersNameTheReasonInCheckOrder) {
  const std::u16string long_folder = u"C:\\" + std::u16string(244, u'x');  // 247 characters
  const struct {
    std::u16string folder;
    std::optional<FullPath> expands_to;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {u"C:\\t", std::nullopt, nullptr},
      {u"bad", FullPath{u"", u"The filename, directory name, or volume label syntax is incorrect."},
       "The filename, directory name, or volume label syntax is incorrect."},
      {long_folder, std::nullopt, nullptr},
      {long_folder + u"y", std::nullopt, "The specified path is too long"},
      {u"rel", FullPath{u"C:\\" + std::u16string(250, u'r'), std::nullopt},
       "The specified path is too long"},
      {u"C:\\a:" + std::u16string(250, u'b'), std::nullopt, "The specified path is too long"},
      {u"\\\\?\\C:\\" + std::u16string(300, u'x'), std::nullopt,
       "The specified path was not found"},
      {u"C:\\a:b", std::nullopt, "The path format is not supported"},
      {u"1:\\x", std::nullopt, "The path format is not supported"},
      {u"C:\\a|b", std::nullopt, "Invalid characters in path"},
      {u"C:\\a\tb", std::nullopt, "Invalid characters in path"},
      {u"C:\\a\"b", std::nullopt, "Invalid characters in path"},
      {u"   ", std::nullopt, "Invalid characters in path"},
      {u"C:\\missing", std::nullopt, "The specified path was not found"},
  };
  for (const auto& c : cases) {
    FakeDirectorySource fs;
    fs.directories[u"C:\\t"] = {{u"a.pdf"}};
    // Registered as an empty folder, so the 247-character path also passes the check that it
    // exists.
    fs.directories[long_folder] = {};
    if (c.expands_to) fs.full_paths[c.folder] = *c.expands_to;
    // Cut to forty characters because several of these paths run to hundreds.
    SCOPED_TRACE(ToUtf8(c.folder.substr(0, 40)));
    if (c.message == nullptr) {
      EXPECT_NO_THROW(ListPdfFiles(fs, c.folder));
    } else {
      try {
        ListPdfFiles(fs, c.folder);
        ADD_FAILURE() << "accepted";
      } catch (const Error& e) {
        EXPECT_EQ(ToUtf8(e.message()), c.message);
      }
      // The checks come before the first directory is read, so a refusal leaves no partial walk
      // behind.
      EXPECT_TRUE(fs.listed.empty()) << "a refused folder is not walked";
    }
  }
}

}  // namespace
}  // namespace pagelift
