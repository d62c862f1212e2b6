#pragma once
// Linux's timer file (timerfd) on CLOCK_MONOTONIC, set for absolute moments of the
// clock the pump reads.
//
// A setting is trusted only when the kernel took it and agrees about when it falls
// due: a clock whose readings are shifted in the process (libfaketime, which people
// use to look at clock faces at other times, shifts CLOCK_MONOTONIC too) gives the
// kernel a moment it refuses, or one hours early or late. setAt() then says so, and
// the caller waits another way.

#if defined(__linux__)

#include <cstdint>

struct itimerspec;

namespace quibbler {

// The three system calls the file makes, so that a test can stand in for the kernel.
struct TimerFileCalls {
    int (*create)(int clockId, int flags);
    int (*settime)(int fd, int flags, const itimerspec* value, itimerspec* old);
    int (*gettime)(int fd, itimerspec* current);

    static const TimerFileCalls& system();
};

class TimerFile {
public:
    // How far the kernel's count may stray from the clock before the file is not trusted.
    static constexpr std::uint64_t kToleranceMs = 100;

    explicit TimerFile(const TimerFileCalls& calls = TimerFileCalls::system());
    ~TimerFile();
    TimerFile(const TimerFile&) = delete;
    TimerFile& operator=(const TimerFile&) = delete;

    int fd() const { return fd_; }
    bool usable() const { return fd_ >= 0; }

    // Rings at the moment `ms` of CLOCK_MONOTONIC (at once if it has passed). False when
    // the kernel refused the moment, or counts a wait for it that differs from the one
    // the clock gives by more than kToleranceMs: the file is then disarmed.
    [[nodiscard]] bool setAt(std::uint64_t ms) const;
    void disarm() const;
    // Takes the ring, so the file stops being readable. False when there was none:
    // the file was set again after the event loop saw it ring.
    bool acknowledge() const;

private:
    const TimerFileCalls& calls_;
    int fd_;
};

// Milliseconds of CLOCK_MONOTONIC, as the process reads it.
std::uint64_t monotonicMs();

} // namespace quibbler

#endif
