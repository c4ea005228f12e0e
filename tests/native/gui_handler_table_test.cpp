// Looking a handler up by its name in a form's table of them.
#include "gui/handler_table.h"

#include <gtest/gtest.h>

#include <string_view>

namespace pagelift::gui {
namespace {

TEST(HandlerTableTest, FindsANameOnlyAsItIsWritten) {
  static constexpr NamedMember<int> kTable[] = {{"btnGoClick", 1}, {"FormCreate", 2}};
  const struct {
    std::string_view name;
    int member;  // 0: not found
  } cases[] = {
      {"btnGoClick", 1}, {"FormCreate", 2}, {"btnGoClik", 0}, {"formcreate", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    const int* found = FindNamed(kTable, c.name);
    EXPECT_EQ(found ? *found : 0, c.member) << c.name;
  }
}

}  // namespace
}  // namespace pagelift::gui
