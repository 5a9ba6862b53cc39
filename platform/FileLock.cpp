#include "platform/FileLock.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The signal that ends a wait that has run out. A real-time one, which the
// program uses for nothing else; it is sent to the waiting thread alone.
int WakeSignal() { return SIGRTMAX - 1; }

void IgnoreWake(int) {}

// Waits for the lock in the kernel, where the next holder is the first waiter
// woken when the lock is let go (polling would lose every race to a writer that
// takes it again at once), with a timer that interrupts the wait when it runs out.
bool LockWithin(int fd, std::chrono::milliseconds wait) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK || wait.count() <= 0) return false;

  struct sigaction wake {}, previousAction {};
  wake.sa_handler = IgnoreWake;  // no SA_RESTART: the wait returns EINTR
  sigemptyset(&wake.sa_mask);
  if (::sigaction(WakeSignal(), &wake, &previousAction) != 0) return false;
  sigset_t only, previousMask;
  sigemptyset(&only);
  sigaddset(&only, WakeSignal());
  ::pthread_sigmask(SIG_UNBLOCK, &only, &previousMask);

  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = WakeSignal();
  event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
  timer_t timer{};
  bool locked = false;
  if (::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0) {
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(wait.count() / 1000);
    deadline.tv_nsec += static_cast<long>(wait.count() % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
    }
    const itimerspec at{{0, 0}, deadline};
    if (::timer_settime(timer, TIMER_ABSTIME, &at, nullptr) == 0) {
      for (;;) {
        if (::flock(fd, LOCK_EX) == 0) {
          locked = true;
          break;
        }
        if (errno != EINTR) break;
        // Another signal may have interrupted the wait: go on until the deadline.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec)) break;
      }
    }
    // A signal already sent by the timer is handled before this returns, while the handler is still in place.
    ::timer_delete(timer);
  }
  ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  ::sigaction(WakeSignal(), &previousAction, nullptr);
  return locked;
}

}  // namespace

std::optional<FileLock> FileLock::Acquire(const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
  // flock belongs to the open file, so two opens in one process exclude each other as two processes do.
  // Reading is all it needs: a lock file that another user made stays usable.
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::nullopt;
  if (!LockWithin(fd, wait)) {
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
}

FileLock::~FileLock() {
  // Closing the descriptor releases the lock.
  if (m_handle >= 0) ::close(static_cast<int>(m_handle));
}
