#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Soft edges of every note, so that no note starts or stops with a click.
constexpr double kAttackMs = 2.5;
constexpr double kReleaseMs = 8.0;

// A square wave built from its odd harmonics up to a little below the
// Nyquist frequency. A naively switched square would alias into a hiss at
// 22050 Hz; the top harmonics fade out instead of stopping abruptly, so a
// glide does not click when a harmonic crosses the limit.
double bandLimitedSquare(double phase, double hz, int sampleRate)
{
    const double limit = 0.45 * sampleRate;
    const double fade = 0.05 * sampleRate;
    double sum = 0.0;
    for (int k = 1; k * hz < limit; k += 2) {
        const double weight = std::clamp((limit - k * hz) / fade, 0.0, 1.0);
        sum += weight * std::sin(k * phase) / k;
    }
    return sum * 4.0 / std::numbers::pi;
}

double raisedCosine(double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)); }

double envelope(double tMs, const Tone& tone)
{
    const double attack = std::min(kAttackMs, tone.ms / 4.0);
    const double release = std::min(kReleaseMs, tone.ms / 3.0);
    double level = raisedCosine(tMs / attack) * raisedCosine((tone.ms - tMs) / release);
    if (tone.decayMs > 0.0)
        level *= std::exp(-tMs / tone.decayMs);
    return level;
}

void appendTone(std::vector<double>& out, const Tone& tone, int sampleRate)
{
    const auto count = static_cast<std::size_t>(std::lround(tone.ms * sampleRate / 1000.0));
    if (tone.fromHz <= 0.0) {
        out.insert(out.end(), count, 0.0);
        return;
    }
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        const double hz = tone.fromHz * std::pow(tone.toHz / tone.fromHz, progress);
        const double tMs = 1000.0 * static_cast<double>(i) / sampleRate;
        out.push_back(envelope(tMs, tone) * bandLimitedSquare(phase, hz, sampleRate));
        phase = std::fmod(phase + kTwoPi * hz / sampleRate, kTwoPi);
    }
}

} // namespace

std::vector<std::int16_t> render(std::span<const Tone> tones, int sampleRate, double peak)
{
    std::vector<double> mix;
    for (const Tone& tone : tones)
        appendTone(mix, tone, sampleRate);

    double loudest = 0.0;
    for (double v : mix)
        loudest = std::max(loudest, std::abs(v));
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;

    std::vector<std::int16_t> samples;
    samples.reserve(mix.size());
    for (double v : mix)
        samples.push_back(static_cast<std::int16_t>(std::lround(v * scale)));
    return samples;
}

} // namespace soundgen
