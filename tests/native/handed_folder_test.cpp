// What a later start of the program hands the running one: only a message
// with the mark and a well-formed folder is taken, and it is taken whole.
#include "app/handed_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace pagelift {
namespace {

TEST(HandedFolder, OnlyAMarkedWellFormedFolderIsTaken) {
  const std::u16string folder = u"C:\\Scans\\2024";
  const std::u16string with_null = std::u16string(u"C:\\Scans") + u'\0' + u"\\..\\Windows";
  const std::u16string longest(kLongestHandedPath, u'd');
  const std::u16string longer(kLongestHandedPath + 1, u'd');
  const struct {
    const char* name = nullptr;
    std::uintptr_t tag = 0;
    const void* bytes = nullptr;
    std::size_t size = 0;
    std::optional<std::u16string> taken;
  } cases[] = {
      {"a folder", kHandedFolderTag, folder.data(), folder.size() * 2, folder},
      {"none: the window only comes to the front", kHandedFolderTag, nullptr, 0, u""},
      {"another mark", kHandedFolderTag + 1, folder.data(), folder.size() * 2, std::nullopt},
      {"half a character", kHandedFolderTag, folder.data(), folder.size() * 2 - 1, std::nullopt},
      {"a null inside, with a path after it", kHandedFolderTag, with_null.data(),
       with_null.size() * 2, std::nullopt},
      {"a closing null", kHandedFolderTag, folder.c_str(), (folder.size() + 1) * 2, std::nullopt},
      {"the longest path there is", kHandedFolderTag, longest.data(), longest.size() * 2, longest},
      {"longer than any path", kHandedFolderTag, longer.data(), longer.size() * 2, std::nullopt},
      {"a size without bytes", kHandedFolderTag, nullptr, 8, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::u16string> taken = HandedFolder(c.tag, c.bytes, c.size);
    ASSERT_EQ(taken.has_value(), c.taken.has_value());
    if (taken) {
      EXPECT_EQ(ToUtf8(*taken), ToUtf8(*c.taken));
    }
  }

  // Bytes at an odd address, as a message's buffer may be.
  std::vector<char> odd(folder.size() * 2 + 1);
  std::memcpy(odd.data() + 1, folder.data(), folder.size() * 2);
  EXPECT_EQ(HandedFolder(kHandedFolderTag, odd.data() + 1, folder.size() * 2), folder);
}

}  // namespace
}  // namespace pagelift
