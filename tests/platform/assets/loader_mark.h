#pragma once
// A small test component that scene files can point at, counting the live instances so a
// failed load can be shown to leave nothing behind.
#include "platform/core/component.h"

class LoaderMark : public ch::Component {
  CH_COMPONENT(LoaderMark)
 public:
  LoaderMark() { ++alive; }
  ~LoaderMark() override { --alive; }
  void onActivation() override { ++activations; }
  int id = 0;
  int activations = 0;
  static inline int alive = 0;
};
