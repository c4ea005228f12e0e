// A form's handlers by the names its layout gives them: a table of
// {name, member} entries and the look-up of one name in it.
#pragma once

#include <cstddef>
#include <string_view>

namespace pagelift::gui {

template <typename Member>
struct NamedMember {
  std::string_view name;
  Member member;
};

// The member of the entry named `name`, or null when the table has none.
template <typename Member, std::size_t N>
const Member* FindNamed(const NamedMember<Member> (&table)[N], std::string_view name) {
  for (const NamedMember<Member>& entry : table) {
    if (entry.name == name) return &entry.member;
  }
  return nullptr;
}

}  // namespace pagelift::gui
