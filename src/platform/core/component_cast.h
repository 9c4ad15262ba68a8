#pragma once
// Finding a component of a given class without a dynamic_cast per look-up.
//
// Every look-up of a component by class (getComponent<T>() and its kin, the systems' lists)
// asks "is this component a T?".  A dynamic_cast answers it by walking the class hierarchy
// and comparing type names each time; in a frame of the kingdom that was a fifth of the time.
// The answer depends only on the component's concrete class, so it is worked out once per
// concrete class with a dynamic_cast and kept in a small table per T, keyed by the concrete
// class's type_info.  Components derive from Component singly and without virtual bases,
// so once a component is known to be a T a static_cast is exact.
//
// The tables belong to the game thread, which is the only one that looks up components.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/component.h"

namespace ch {

namespace detail {

// Per target class: concrete class -> is it a T.  Direct-mapped; two concrete classes that
// share a slot take turns in it, which costs a dynamic_cast, never a wrong answer.
struct ComponentCastTable {
  static constexpr unsigned kSlots = 128;
  struct Slot {
    const std::type_info* concrete = nullptr;
    bool is = false;
  };
  Slot slots[kSlots];

  static unsigned slotOf(const std::type_info* t) {
    const auto p = reinterpret_cast<std::uintptr_t>(t);
    return static_cast<unsigned>((p >> 4) ^ (p >> 11)) & (kSlots - 1);
  }
};

template <class T>
ComponentCastTable& componentCastTable() {
  static ComponentCastTable table;
  return table;
}

template <class T>
bool componentIs(const Component& c) {
  const std::type_info* concrete = &typeid(c);
  ComponentCastTable::Slot& s = componentCastTable<T>().slots[ComponentCastTable::slotOf(concrete)];
  if (s.concrete != concrete) {
    s.is = dynamic_cast<const T*>(&c) != nullptr;
    s.concrete = concrete;
  }
  return s.is;
}

}  // namespace detail

// `c` as a T, or nullptr when it is none (or null).
template <class T>
T* componentCast(Component* c) {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    return c && detail::componentIs<T>(*c) ? static_cast<T*>(c) : nullptr;
  }
}
template <class T>
const T* componentCast(const Component* c) {
  return componentCast<T>(const_cast<Component*>(c));
}

}  // namespace ch
