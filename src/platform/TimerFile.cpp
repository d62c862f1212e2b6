/*
 * Runs a kernel timer on the clock monotonicMs() reads, through a table of calls that can be
 * replaced. setAt() arms an absolute moment, reads the remaining time back and compares it with
 * its own reckoning, disarming and returning false if they disagree. Once the descriptor turns
 * readable, acknowledge() takes the expiry.
 */
#include "platform/TimerFile.h"

#if defined(__linux__)

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quibbler {

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

std::int64_t nsOf(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

} // namespace

const TimerFileCalls& TimerFileCalls::system()
{
    static const TimerFileCalls calls{
        [](int clockId, int flags) { return timerfd_create(clockId, flags); },
        [](int fd, int flags, const itimerspec* value, itimerspec* old) {
            return timerfd_settime(fd, flags, value, old);
        },
        [](int fd, itimerspec* current) { return timerfd_gettime(fd, current); },
    };
    return calls;
}

std::uint64_t monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Rounds down: 5 s and 1,999,999 ns give 5001.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
}

TimerFile::TimerFile(const TimerFileCalls& calls)
    : calls_(calls), fd_(calls.create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
}

TimerFile::~TimerFile()
{
    if (fd_ >= 0)
        close(fd_);
}

bool TimerFile::setAt(std::uint64_t ms) const
{
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    // 12345 ms becomes 12 s and 345,000,000 ns.
    when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000;
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
        when.it_value.tv_nsec = 1;  // an all-zero moment would disarm
    itimerspec left{};
    if (calls_.settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr) != 0 || calls_.gettime(fd_, &left) != 0) {
        disarm();
        return false;
    }
    // On agreeing clocks the kernel counts the wait the clock gives, within the time
    // between the two readings and the clock's whole milliseconds; a moment already
    // passed leaves no count at all.
    const auto now = static_cast<std::int64_t>(monotonicMs());
    // Signed arithmetic lets a past moment go negative before it is raised to 0; 1500 asked for at
    // 1200 gives 300,000,000 ns.
    const std::int64_t wait = std::max<std::int64_t>(static_cast<std::int64_t>(ms) - now, 0) * kNsPerMs;
    const std::int64_t count = nsOf(left.it_value);
    const std::int64_t tolerance = static_cast<std::int64_t>(kToleranceMs) * kNsPerMs;
    // Too long and too short a count both fail, and disarming first keeps the refused moment from
    // ringing later.
    if (count - wait > tolerance || wait - count > tolerance) {
        disarm();
        return false;
    }
    return true;
}

void TimerFile::disarm() const
{
    const itimerspec never{};
    calls_.settime(fd_, 0, &never, nullptr);
}

bool TimerFile::acknowledge() const
{
    std::uint64_t expirations = 0;
    ssize_t got = 0;
    do
        got = read(fd_, &expirations, sizeof expirations);
    while (got < 0 && errno == EINTR);
    // The descriptor does not block, so a timer disarmed after its event was noticed yields no
    // count and false, and the caller does not ring.
    return got == sizeof expirations;
}

} // namespace quibbler

#endif
