#include "host_reaper.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace w16::dos {

namespace {

// Descriptors are a limited resource: while the helper lags this many
// behind, a descriptor is closed at once instead.
constexpr size_t kMostPending = 64;

// How long the helper waits for more after a batch before it sleeps.
constexpr std::chrono::milliseconds kLinger{2};

}  // namespace

Reaper::~Reaper() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Reaper::CloseLater(int fd) {
  std::unique_lock<std::mutex> lock(m_);
  if (fds_.size() >= kMostPending) {
    lock.unlock();
    ::close(fd);
    return;
  }
  if (!thread_.joinable()) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    thread_ = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  fds_.push_back(fd);
  bool wake = sleeping_;
  lock.unlock();
  if (wake) wake_.notify_one();
}

bool Reaper::Wait() {
  std::unique_lock<std::mutex> lock(m_);
  bool pending = !fds_.empty() || busy_;
  if (!fds_.empty()) wake_.notify_one();  // now, not when the helper next looks
  done_.wait(lock, [&] { return fds_.empty() && !busy_; });
  return pending;
}

void Reaper::Run() {
  std::unique_lock<std::mutex> lock(m_);
  auto work = [&] { return stop_ || !fds_.empty(); };
  for (;;) {
    if (!wake_.wait_for(lock, kLinger, work)) {
      sleeping_ = true;
      wake_.wait(lock, work);
      sleeping_ = false;
    }
    if (fds_.empty()) return;
    std::vector<int> batch;
    batch.swap(fds_);
    busy_ = true;
    lock.unlock();
    for (int fd : batch) ::close(fd);
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
}

}  // namespace w16::dos
