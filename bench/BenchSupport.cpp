/*
 * Supplies the measuring, statistics and printing that the benchmarks share. Switches are parsed
 * into Options, CpuMeter takes a wall and a CPU starting point in start() and compares later
 * readings with them, and TickRecorder turns tick moments into timing errors. The figures leave
 * through report, with reportTicks doing the sorting and summing, so recording a tick costs little
 * more than two appends.
 */
#include "BenchSupport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numeric>

namespace quibbler::bench {

double millisBetween(Steady::time_point from, Steady::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double monotonicSeconds(Steady::time_point at)
{
    static_assert(Steady::is_steady);
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        // Drops the rest of the line, so the next word read is again a key and not part of a
        // value.
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return -1;
}

void CpuMeter::start()
{
    wall_ = Steady::now();
    cpu_ = cpuSeconds();
}

double CpuMeter::wallSeconds() const { return millisBetween(wall_, Steady::now()) / 1000.0; }

double CpuMeter::percent() const
{
    const double wall = wallSeconds();
    // CPU time sums over threads, so the result can pass 100: 3 s of CPU in 2 s of wall time gives
    // 150. The test avoids dividing by zero right after start().
    return wall > 0 ? (cpuSeconds() - cpu_) / wall * 100.0 : 0.0;
}

double percentile(std::vector<double> sample, double p)
{
    if (sample.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(sample.begin(), sample.end());
    // Ranks count from 1: with 10 values, p = 99 gives ceil(9.9) = 10, the largest. For p = 0 the
    // rank is 0, which the clamp raises to 1, the smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sample.size())));
    return sample[std::clamp<std::size_t>(rank, 1, sample.size()) - 1];
}

void TickRecorder::tick(Steady::time_point at, unsigned intervalMs, bool undisturbed)
{
    ++ticks_;
    // The first tick has no gap behind it and a disturbed gap is not judged, yet both ticks are
    // counted and become the start of the next gap. With a 100 ms interval, a 97 ms gap stores -3
    // signed and 3 absolute.
    if (last_ && undisturbed) {
        const double error = millisBetween(*last_, at) - static_cast<double>(intervalMs);
        signed_.push_back(error);
        errors_.push_back(std::abs(error));
    }
    last_ = at;
}

Options::Options(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0)
            continue;
        // A following word that begins with "--" is the next switch, not a value: "--a --b 5"
        // stores a as "1" and b as "5". A single dash, as in "-5", still passes as a value.
        const bool hasValue = i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0;
        values_[arg.substr(2)] = hasValue ? argv[++i] : "1";
    }
}

std::string Options::text(const std::string& name, const std::string& fallback) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

double Options::number(const std::string& name, double fallback) const
{
    const auto it = values_.find(name);
    if (it == values_.end())
        return fallback;
    // std::stod throws when no number leads the text or it is out of range; trailing text is
    // ignored, so "10s" reads as 10.
    try {
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

void report(std::string_view name, double value)
{
    std::printf("%.*s %.4f\n", static_cast<int>(name.size()), name.data(), value);
}

void report(std::string_view name, std::string_view text)
{
    std::printf("%.*s %.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(text.size()), text.data());
}

void reportTicks(std::string_view prefix, const TickRecorder& ticks)
{
    const std::string p(prefix);
    const auto& errors = ticks.errorsMs();
    const auto& signedErrors = ticks.signedErrorsMs();
    report(p + "_count", static_cast<double>(ticks.ticks()));
    report(p + "_gaps", static_cast<double>(errors.size()));
    report(p + "_p50_ms", percentile(errors, 50));
    report(p + "_p99_ms", percentile(errors, 99));
    // With no gaps there is no element to dereference, so this prints 0, while the percentiles
    // above print NaN.
    report(p + "_max_ms", errors.empty() ? 0.0 : *std::max_element(errors.begin(), errors.end()));
    report(p + "_over_2ms", static_cast<double>(std::count_if(errors.begin(), errors.end(), [](double e) { return e > 2.0; })));
    report(p + "_mean_signed_ms", signedErrors.empty() ? 0.0
               : std::accumulate(signedErrors.begin(), signedErrors.end(), 0.0) / static_cast<double>(signedErrors.size()));
}

} // namespace quibbler::bench
