// The virtual-key codes the keystroke automation names, and a constant set of them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace pagelift {

// The virtual-key codes the automation names itself.
namespace vk {
inline constexpr std::uint8_t Cancel = 3;
inline constexpr std::uint8_t Back = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Clear = 12;
inline constexpr std::uint8_t Return = 13;
inline constexpr std::uint8_t Shift = 16;
inline constexpr std::uint8_t Control = 17;
inline constexpr std::uint8_t Menu = 18;
inline constexpr std::uint8_t Capital = 20;
inline constexpr std::uint8_t Escape = 27;
inline constexpr std::uint8_t Prior = 33;
inline constexpr std::uint8_t Next = 34;
inline constexpr std::uint8_t End = 35;
inline constexpr std::uint8_t Home = 36;
inline constexpr std::uint8_t Left = 37;
inline constexpr std::uint8_t Up = 38;
inline constexpr std::uint8_t Right = 39;
inline constexpr std::uint8_t Down = 40;
inline constexpr std::uint8_t Print = 42;
inline constexpr std::uint8_t Insert = 45;
inline constexpr std::uint8_t Delete = 46;
inline constexpr std::uint8_t Help = 47;
inline constexpr std::uint8_t LWin = 91;
inline constexpr std::uint8_t RWin = 92;
inline constexpr std::uint8_t F1 = 112;
inline constexpr std::uint8_t F4 = 115;
inline constexpr std::uint8_t F16 = 127;
inline constexpr std::uint8_t NumLock = 144;
inline constexpr std::uint8_t Scroll = 145;
inline constexpr std::uint8_t LShift = 160;
inline constexpr std::uint8_t RShift = 161;
inline constexpr std::uint8_t LControl = 162;
inline constexpr std::uint8_t RControl = 163;
inline constexpr std::uint8_t LMenu = 164;
inline constexpr std::uint8_t RMenu = 165;
inline constexpr std::uint8_t Oem4 = 219;        // "[" and "{" on a US layout
inline constexpr std::uint8_t Oem6 = 221;        // "]" and "}" on a US layout
inline constexpr std::uint8_t Unassigned = 232;  // no key has it; no program acts on it
}  // namespace vk

// A set over the 256 virtual-key codes, usable in constant expressions.
class KeySet {
 public:
  constexpr KeySet(std::initializer_list<std::uint8_t> keys) {
    for (std::uint8_t key : keys) words_[key / 64] |= std::uint64_t{1} << (key % 64);
  }
  constexpr bool contains(std::uint8_t key) const { return (words_[key / 64] >> (key % 64)) & 1U; }

 private:
  std::uint64_t words_[4] = {};
};

}  // namespace pagelift
