#pragma once
// A weak handle to an object or component. It reads as empty once its target has been
// destroyed, so a stored reference never dangles. Scene data fills Ref fields by object id.

#include <memory>

namespace engine {

// Shared alive flag that every object and component owns; handles keep the flag, not the target.
using AliveFlag = std::shared_ptr<bool>;

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), alive_(target ? target->Alive() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    ptr_ = nullptr;
    alive_.reset();
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
  T* ptr_ = nullptr;
  AliveFlag alive_;
};

} // namespace engine
