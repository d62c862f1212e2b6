#pragma once
// What the window benchmarks measure in their own process: CPU time of all its
// threads, peak resident memory, the regularity of a timer's ticks, and the figures
// they print for the driver script ("name value", one per line).

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quibbler::bench {

using Steady = std::chrono::steady_clock;

double millisBetween(Steady::time_point from, Steady::time_point to);
// The moment on the system's monotonic clock, in seconds: the clock another process
// (the driver script) reads too, so moments compare across processes.
double monotonicSeconds(Steady::time_point at);

// User plus system time of the whole process (every thread), in seconds.
double cpuSeconds();
// VmHWM of this process in KiB, or -1 when /proc cannot tell.
long peakResidentKiB();

// The share of one core the process used between start() and percent().
class CpuMeter {
public:
    void start();
    double percent() const;
    double wallSeconds() const;

private:
    Steady::time_point wall_{};
    double cpu_ = 0;
};

// Nearest-rank percentile (p in 0..100) of a sample; NaN for an empty one.
double percentile(std::vector<double> sample, double p);

// Ticks of one timer. Only the gap between two ticks between which the timer kept
// counting with one interval says anything about the timer: a restarted count
// (re-enabled, or a new interval) starts its gap at the restart, not at the tick.
class TickRecorder {
public:
    // A tick at `at`; `intervalMs` is the interval in force for the gap that ends here,
    // `undisturbed` whether the count ran unbroken since the previous tick.
    void tick(Steady::time_point at, unsigned intervalMs, bool undisturbed);

    long ticks() const { return ticks_; }
    // |gap - interval| in ms for every undisturbed gap.
    const std::vector<double>& errorsMs() const { return errors_; }
    // The gaps themselves minus the interval, signed, for the same gaps.
    const std::vector<double>& signedErrorsMs() const { return signed_; }

private:
    std::optional<Steady::time_point> last_;
    long ticks_ = 0;
    std::vector<double> errors_;
    std::vector<double> signed_;
};

// "--name value" pairs; a lone "--name" counts as "1".
class Options {
public:
    Options(int argc, char** argv);
    std::string text(const std::string& name, const std::string& fallback) const;
    double number(const std::string& name, double fallback) const;

private:
    std::map<std::string, std::string> values_;
};

void report(std::string_view name, double value);
void report(std::string_view name, std::string_view text);
// The tick figures under one prefix: count, undisturbed gaps, p50, p99, max, gaps off by
// more than 2 ms, mean signed error.
void reportTicks(std::string_view prefix, const TickRecorder& ticks);

} // namespace quibbler::bench
