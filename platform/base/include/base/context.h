// The platform's one context object. Every piece of the layer's state hangs
// off the current context, so a test process can start and end many
// contexts, one after another, and each starts clean.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/prefix.h"  // DefaultPrefix, for the host drives

namespace w16 {

// Platform options, read from the front of a program's command line.
struct Options {
  std::string prefix;                                // --prefix (resolved)
  std::vector<std::pair<char, std::string>> drives;  // --drive=L:DIR, in order
  unsigned winver = 0x0A03;                          // GetVersion's low word
  bool noShell = false;                              // --no-shell
  bool noProgman = false;                            // --no-progman
  std::string driver;                                // --driver (empty: default)
  std::string automate;                              // --automate=FILE
  int screenWidth = 800, screenHeight = 600;         // --screen=WxH
  int scale = 0;                                     // --scale (0: automatic)
  std::string log;                                   // --log=FILE
  bool monochrome = false;                           // --monochrome
  std::string programName;                           // e.g. "TAVRIN"
  std::string exePath;                               // host path of the executable
  // Tests set this so that the DOS services run over an in-memory file
  // system instead of the host's directories.
  bool memoryFileSystem = false;
};

class Context {
 public:
  explicit Context(Options options);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  static Context* Current();
  const Options& options() const { return options_; }
  Options& mutableOptions() { return options_; }

  // The state of one part of the layer, created on first use and destroyed
  // with the context, in reverse order of creation.
  template <class T>
  T& state() {
    if (T* kept = Kept<T>()) return *kept;
    T* found = &Lookup<T>();
    Keep(found);
    return *found;
  }
  template <class T>
  T* find() {
    if (T* kept = Kept<T>()) return kept;
    const void* key = Key<T>();
    for (auto& s : states_)
      if (s.key == key) {
        T* found = static_cast<T*>(s.ptr.get());
        Keep(found);
        return found;
      }
    return nullptr;
  }

 private:
  // The layer asks for the same few states many times per call: the last
  // answer of each kind is kept per thread, for the context it came from
  // (serial numbers are never reused, unlike addresses). While the context
  // is torn down (serial 0) nothing is kept.
  template <class T>
  static std::pair<unsigned long, T*>& Last() {
    static thread_local std::pair<unsigned long, T*> last{0, nullptr};
    return last;
  }
  template <class T>
  T* Kept() const {
    const auto& last = Last<T>();
    return serial_ && last.first == serial_ ? last.second : nullptr;
  }
  template <class T>
  void Keep(T* found) {
    if (serial_) Last<T>() = {serial_, found};
  }
  template <class T>
  T& Lookup() {
    const void* key = Key<T>();
    for (auto& s : states_)
      if (s.key == key) return *static_cast<T*>(s.ptr.get());
    states_.push_back(Slot{key, std::shared_ptr<void>(new T())});
    return *static_cast<T*>(states_.back().ptr.get());
  }

  template <class T>
  static const void* Key() {
    static const char k = 0;
    return &k;
  }
  struct Slot {
    const void* key;
    std::shared_ptr<void> ptr;
  };
  Options options_;
  unsigned long serial_;  // unique among the process's contexts, from 1; 0 in teardown
  std::vector<Slot> states_;
  Context* previous_;
};

// The current context; aborts with a message when there is none.
Context& Ctx();
template <class T>
T& State() {
  return Ctx().state<T>();
}

}  // namespace w16
