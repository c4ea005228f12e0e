// Whether a key sequence of the program's own went in whole.
#include "watch/delivery_check.h"

#include <algorithm>

#include "watch/key_guard.h"

namespace pagelift {

void DeliveryCheck::Begin() {
  whole_ = true;
  started_ = false;
  front_ = WindowHandle::None;
  held_.fill(false);
}

bool DeliveryCheck::OnEvent(std::uint8_t vk, bool key_up, bool held_back, WindowHandle front) {
  if (!started_) {
    started_ = true;
    front_ = front;
  }
  if (key_up) {
    held_[vk] = false;
    return false;
  }
  if (held_back || front != front_) whole_ = false;
  if (KeyGuard::IsModifier(vk)) {
    held_[vk] = true;
    return false;
  }
  return true;
}

bool DeliveryCheck::AnyModifierHeld() const {
  return std::any_of(held_.begin(), held_.end(), [](bool held) { return held; });
}

}  // namespace pagelift
