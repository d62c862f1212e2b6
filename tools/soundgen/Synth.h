#pragma once

#include "Tone.h"

#include <cstdint>
#include <span>
#include <vector>

namespace soundgen {

// Renders the tones one after another as 16-bit samples at `sampleRate`,
// scaled so that the loudest sample is `peak` of full scale.
std::vector<std::int16_t> render(std::span<const Tone> tones, int sampleRate, double peak);

} // namespace soundgen
