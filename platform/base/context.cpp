#include "base/context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "base/prefix.h"

namespace w16 {

namespace {
Context* g_current = nullptr;

unsigned long NextSerial() {
  static std::atomic<unsigned long> next{1};
  return next++;
}
}  // namespace

Context::Context(Options options) : options_(std::move(options)), serial_(NextSerial()), previous_(g_current) {
  if (options_.prefix.empty()) options_.prefix = DefaultPrefix();
  EnsurePrefix(options_.prefix);
  g_current = this;
}

Context::~Context() {
  // Tear down state in reverse order of creation: later parts may use
  // earlier ones while they close (open files flushed before the file
  // system goes away, and so on).
  serial_ = 0;
  while (!states_.empty()) states_.pop_back();
  g_current = previous_;
}

Context* Context::Current() { return g_current; }

Context& Ctx() {
  if (!g_current) {
    std::fprintf(stderr, "win16: platform call without a context\n");
    std::abort();
  }
  return *g_current;
}

}  // namespace w16
