// The folder listing on trees made to trouble it: deeper than the path
// limit, unreadable, cyclic, named outside the basic plane, and very wide.
// make_hostile_trees.sh makes them on the Linux side; they are reached
// through Wine's Z: drive.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "listing/directory_source_win32.h"
#include "listing/tree_listing.h"
#include "run/file_names.h"
#include "win/handles.h"

namespace pagelift {
namespace {

std::vector<std::u16string> Sorted(std::vector<std::u16string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<std::u16string> ListSorted(const std::u16string& folder) {
  Win32DirectorySource source;
  return Sorted(ListPdfFiles(source, folder));
}

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

class HostileTree : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t unix_root[MAX_PATH] = {};
    ASSERT_NE(GetEnvironmentVariableW(L"PAGELIFT_HOSTILE_TREES", unix_root, MAX_PATH), 0U)
        << "run through ctest, which makes the trees first";
    root_ = u"Z:" + std::u16string(FromWide(unix_root));
    std::replace(root_.begin(), root_.end(), u'/', u'\\');
  }

  std::u16string Tree(std::u16string_view name) const { return JoinPath(root_, name); }

 private:
  std::u16string root_;
};

std::u16string LevelName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "level-%04d", level);
  return Ascii(name);
}

// Wine does not hold plain paths to MAX_PATH (260 characters): it turns them
// into Unix names under the prefix's dosdevices directory, and only when such
// a name is over Linux's 4,096 bytes does the wineserver fail to open it
// (ENAMETOOLONG, which it has no status for: ERROR_GEN_FAILURE), which leaves
// that directory unlisted. So the chain is listed far past 260 characters and
// ends silently some 4,000 characters down. (Windows refuses a plain path over
// 260 characters, which ends the walk there just as silently.)
TEST_F(HostileTree, AChainDeeperThanThePathLimitIsListedAsFarAsItCanBeOpened) {
  // Up to here the Unix name fits with a prefix path of up to 500 characters;
  // from here on it is too long whatever the prefix.
  constexpr std::size_t kSurelyOpened = 3584;
  constexpr std::size_t kNeverOpened = 4096;
  const int kFileLevels[] = {0, 10, 40, 300, 380, 390};  // as make_hostile_trees.sh puts them

  const std::u16string deep = Tree(u"deep");
  std::vector<std::u16string> opened, beyond;
  std::u16string directory = deep;
  int level = 0;
  for (const int file_level : kFileLevels) {
    while (level < file_level) directory = JoinPath(directory, LevelName(++level));
    char name[16];
    std::snprintf(name, sizeof name, "at-%04d.pdf", file_level);
    ASSERT_TRUE(directory.size() <= kSurelyOpened || directory.size() >= kNeverOpened)
        << "no file of the tree lies where its build directory decides";
    (directory.size() <= kSurelyOpened ? opened : beyond)
        .push_back(JoinPath(directory, Ascii(name)));
  }
  ASSERT_GT(opened.back().size(), 3000U) << "files far past MAX_PATH are expected";
  ASSERT_FALSE(beyond.empty());

  EXPECT_EQ(ListSorted(deep), Sorted(opened));
}

TEST_F(HostileTree, ADirectoryThatCannotBeReadAddsNothingAndTheRestIsListed) {
  const std::u16string locked = Tree(u"locked");
  WIN32_FIND_DATAW data;
  const FindHandle shut(FindFirstFileW(Wide(JoinPath(locked, u"shut\\*")), &data));
  if (shut) {
    GTEST_SKIP() << "locked\\shut is readable here: root reads any directory unless run through "
                    "make_hostile_trees.sh --without-dac-override, as ctest does";
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  EXPECT_EQ(ListSorted(locked),
            Sorted({JoinPath(locked, u"a.pdf"), JoinPath(locked, u"open\\b.pdf")}));
}

TEST_F(HostileTree, LinkCyclesEndWithEveryFileOnce) {
  // self\me leads to self; pair\a\tob to pair\b, and pair\b\toa back to pair\a.
  ASSERT_NE(GetFileAttributesW(Wide(Tree(u"cycles\\pair\\a\\tob\\toa\\tob\\z.pdf"))),
            INVALID_FILE_ATTRIBUTES)
      << "the links lead round";
  const struct {
    const char16_t* folder;
    std::vector<std::u16string> names;
  } cases[] = {
      {u"cycles\\self", {u"x.pdf"}},
      {u"cycles\\pair", {u"y.pdf", u"z.pdf"}},
      {u"cycles\\pair\\a", {u"y.pdf", u"z.pdf"}},  // the cycle leads back to the folder itself
      {u"cycles", {u"x.pdf", u"y.pdf", u"z.pdf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder, c.folder + std::char_traits<char16_t>::length(c.folder)));
    std::vector<std::u16string> names;
    for (const std::u16string& file : ListSorted(Tree(c.folder))) {
      EXPECT_NE(GetFileAttributesW(Wide(file)), INVALID_FILE_ATTRIBUTES);
      names.emplace_back(FileNameOf(file));
    }
    EXPECT_EQ(Sorted(names), c.names);
  }
}

// The UTF-8 names of the Linux side come as surrogate pairs, as the literals
// below hold them.
TEST_F(HostileTree, NamesOutsideTheBasicPlaneAreListedOnceWithTheirUtf16Paths) {
  const std::u16string unicode = Tree(u"unicode");
  const std::u16string score = unicode + u"\\\U0001D11E clef\\score \U0001D11E.pdf";

  EXPECT_EQ(ListSorted(unicode), Sorted({unicode + u"\\\U0001F4C4 report.pdf", score}));
  EXPECT_EQ(BaseNameOf(score), u"score \U0001D11E");
  EXPECT_EQ(ViewerTitleOf(score), u"score \U0001D11E");
}

// make_hostile_trees.sh names them so: every fifth a PDF file, its extension
// in one of four cases.
std::vector<std::u16string> ManyPdfNames() {
  const char* const extensions[] = {".pdf", ".PDF", ".Pdf", ".pDf"};
  std::vector<std::u16string> names;
  for (int i = 0; i < 100000; i += 5) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06d%s", i, extensions[(i / 5) % 4]);
    names.push_back(Ascii(name));
  }
  return names;
}

TEST_F(HostileTree, AHundredThousandFilesInOneFolderGiveEveryPdfFileOnce) {
  const std::u16string many = Tree(u"many");
  std::vector<std::u16string> expected;
  for (const std::u16string& name : ManyPdfNames()) expected.push_back(JoinPath(many, name));
  ASSERT_EQ(expected.size(), 20000U);

  EXPECT_EQ(ListSorted(many), Sorted(expected));
}

}  // namespace
}  // namespace pagelift
