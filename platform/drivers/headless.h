// The headless driver: no host window, input only from automation or the
// test API, and the virtual clock, which moves only when the program waits
// for a timer or when told to.
#pragma once
#include "user/driver.h"

namespace w16 {

class HeadlessDriver : public Driver {
 public:
  HeadlessDriver();
  std::string name() const override { return "headless"; }
  bool isHeadless() const override { return true; }
  int presents() const { return presents_; }
  void Present() override { ++presents_; }

 private:
  int presents_ = 0;
};

}  // namespace w16
