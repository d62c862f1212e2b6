/*
 * Drives a device against scripted randomness and recorded sound. Every component gets its own
 * tiny picture at construction, so the digits on the display can later be recognised by image
 * identity, not by pixels.
 */
#include "support/DeviceRig.h"

#include <algorithm>

namespace quibbler::test {

int ScriptedRandom::next()
{
    // Queued values win and leave the generator state untouched; the seeded path yields only 0 or
    // 1.
    if (!queued.empty()) {
        const int r = queued.front();
        queued.pop_front();
        return r;
    }
    if (seeded) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) & 1U);
    }
    return fallback;
}

int RecordingSound::count(SoundSample sample) const
{
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [sample](const PlayedSound& p) { return p.sample == sample; }));
}

DeviceRig::DeviceRig() : device(panel, DeviceEdges{timers, clock, random, sound, highScores})
{
    sound.timers = &timers;
    for (int i = 0; i < kComponentCount; ++i) {
        QImage picture(1, 1, QImage::Format_ARGB32);
        picture.fill(static_cast<unsigned>(i));
        panel.setPicture(idAt(i), picture);
        panel.setBox(idAt(i), Box{i, 0, 1, 1});
    }
    // Blank cells must hold null pictures, or glyphIn would return -2 instead of -1.
    for (int cell = 1; cell <= 5; ++cell)
        panel.clearPicture(device.lcd().tables().DigitCells[static_cast<std::size_t>(cell)]);
}

int DeviceRig::glyphIn(int cell) const
{
    const auto& t = device.lcd().tables();
    const QImage& picture = panel[t.DigitCells[static_cast<std::size_t>(cell)]].picture;
    if (picture.isNull())
        return -1;
    // Copies of a QImage share its cacheKey until modified, so a match reveals which glyph was
    // copied in.
    for (int g = 0; g < 20; ++g)
        if (panel[t.NumberGlyphs[static_cast<std::size_t>(g)]].picture.cacheKey() == picture.cacheKey())
            return g;
    return -2;
}

std::string DeviceRig::digits() const
{
    std::string text;
    for (int cell = 1; cell <= 4; ++cell) {
        const int g = glyphIn(cell);
        // Both negative results become spaces; glyphs 10 to 19 become '?', so glyphs 1, 12 and two
        // blanks give "1?  ".
        text += g < 0 ? ' ' : (g < 10 ? static_cast<char>('0' + g) : '?');
    }
    return text;
}

void DeviceRig::switchOn(bool soundEnabled)
{
    s().SoundEnabled = soundEnabled;
    device.enterMode(0);
}

} // namespace quibbler::test
