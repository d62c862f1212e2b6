// The face painter: today's look when a skin asks for no unlit segments, pixel
// for pixel over a whole game, and the faint unlit segments when it does.

#include "skin/FacePainter.h"

#include "support/DeviceRig.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>

namespace quibbler {
namespace {

using test::DeviceRig;

constexpr QColor kWindow(255, 0, 255);
constexpr QRgb kBackground = qRgb(200, 190, 170);

// Every picture a 6 x 6 square of its own colour with a see-through corner, laid
// in a grid of 5-pixel steps so that neighbours overlap; the device picture under
// all of them. Digit cells start empty: the device copies glyphs into them.
void dress(DeviceRig& rig)
{
    for (int i = 0; i < kComponentCount; ++i) {
        const Id id = idAt(i);
        QImage picture(6, 6, QImage::Format_ARGB32);
        picture.fill(qRgb(40 + (i * 37) % 200, (i * 91) % 256, (i * 53) % 256));
        picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
        picture.setPixel(5, 5, qRgba(255, 255, 255, 96));
        rig.panel.setPicture(id, picture);
        rig.panel.setBox(id, Box{2 + (i % 12) * 5, 2 + (i / 12) * 5, 6, 6});
    }
    QImage device(64, 64, QImage::Format_ARGB32);
    device.fill(kBackground);
    rig.panel.setPicture(Id::im_background, device);
    rig.panel.setBox(Id::im_background, Box{0, 0, 64, 64});
    for (int cell = 1; cell <= 5; ++cell)
        rig.panel.clearPicture(rig.device.lcd().tables().DigitCells[static_cast<std::size_t>(cell)]);
}

QImage render(const Panel& panel, int unlitPercent)
{
    QImage frame(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    paintFace(painter, panel, frame.rect(), kWindow, unlitPercent);
    return frame;
}

std::uint64_t fnv(std::uint64_t hash, const QImage& frame)
{
    const auto* bytes = frame.constBits();
    for (qsizetype i = 0; i < frame.sizeInBytes(); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

// Catches every item until the score reaches `catchUntil`, then lets three fall.
void playOneStep(DeviceRig& rig, int catchUntil)
{
    auto& s = rig.s();
    if (s.HeroControl && s.Score < catchUntil)
        for (int lane = 1; lane <= 3; ++lane) {
            if (s.ItemField[static_cast<std::size_t>(lane)][6] != 1)
                continue;
            while (s.HeroPos < lane)
                rig.press(&Device::Inp_right_down, &Device::Inp_right_up);
            while (s.HeroPos > lane)
                rig.press(&Device::Inp_left_down, &Device::Inp_left_up);
        }
    rig.timers.step();
}

// A whole game of Game A from the all-segments test to the time face after the
// final face, every frame hashed. The number is the hash the painter gave before
// unlit segments existed: a skin without them must look exactly as before.
TEST(FacePainter, WithoutUnlitSegmentsAWholeGameLooksAsItAlwaysDid)
{
    DeviceRig rig;
    dress(rig);
    rig.random.seed(12);
    rig.switchOn();
    std::uint64_t hash = 1469598103934665603ULL;
    int frames = 0;
    auto shoot = [&] {
        hash = fnv(hash, render(rig.panel, 0));
        ++frames;
    };
    shoot();
    rig.device.enterMode(1);
    rig.advance(1500);
    shoot();
    rig.press(&Device::Inp_game_a_down, &Device::Inp_game_a_up);
    shoot();
    for (int i = 0; i < 20000 && rig.s().DeviceMode != mode::kGameOver; ++i) {
        playOneStep(rig, 120);
        shoot();
    }
    ASSERT_EQ(rig.s().DeviceMode, mode::kGameOver) << "the game ended";
    rig.advance(31000);
    shoot();
    EXPECT_EQ(rig.s().DeviceMode, mode::kTime);
    EXPECT_GE(rig.s().Score, 120);
    EXPECT_EQ(frames, 220);
    EXPECT_EQ(hash, 18426863393499098755ULL);
}

QImage filled(QRgb colour)
{
    QImage picture(6, 6, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

QRgb blend(QRgb picture, QRgb below, int percent)
{
    auto mix = [&](int p, int b) { return (p * percent + b * (100 - percent) + 50) / 100; };
    return qRgb(mix(qRed(picture), qRed(below)), mix(qGreen(picture), qGreen(below)), mix(qBlue(picture), qBlue(below)));
}

// At 30 %, every hidden LCD segment is 30 % of its picture over the device picture;
// each digit cell shows its glyph set's 8 the same way beneath what it shows; lit
// segments, buttons, glyph sources and the overlay are drawn as without.
TEST(FacePainter, UnlitSegmentsAreTheirPictureAtTheSkinsOpacity)
{
    constexpr QRgb kSegment = qRgb(20, 40, 60);
    constexpr QRgb kBig8 = qRgb(10, 120, 30);
    constexpr QRgb kSmall8 = qRgb(90, 20, 140);
    constexpr QRgb kOne = qRgb(250, 250, 0);
    Panel panel;
    QImage device(64, 64, QImage::Format_ARGB32);
    device.fill(kBackground);
    panel.setPicture(Id::im_background, device);
    panel.setBox(Id::im_background, Box{0, 0, 64, 64});
    panel.setVisible(Id::im_background, true);
    QImage one = filled(kOne);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x)
            one.setPixel(x, y, qRgba(0, 0, 0, 0));  // the 1 stands in the cell's right half
    panel.setPicture(Id::im_panel_number_1, one);
    panel.setPicture(Id::im_panel_number_8, filled(kBig8));
    panel.setPicture(Id::im_panel_number_small_8, filled(kSmall8));

    enum class Look { Picture, Faint, Device };
    const struct {
        Id id;
        bool visible;
        Look look;
    } cases[] = {
        {Id::im_panel_bell, false, Look::Faint},
        {Id::im_hero_2_3, false, Look::Faint},
        {Id::im_item_top_3_5, false, Look::Faint},
        {Id::im_item_1_miss, false, Look::Faint},
        {Id::im_panel_miss_2, false, Look::Faint},
        {Id::im_panel_sound, true, Look::Picture},
        {Id::btn_game_a_down, false, Look::Device},
        {Id::btn_time_top, true, Look::Picture},
        {Id::im_panel_number_4, false, Look::Device},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        panel.setPicture(cases[i].id, filled(kSegment));
        panel.setBox(cases[i].id, Box{static_cast<int>(i) * 7, 0, 6, 6});
        panel.setVisible(cases[i].id, cases[i].visible);
    }
    // Digit cells on the second row: 2 empty, 3 showing a 1, 5 empty (small).
    panel.setBox(Id::im_panel_digit_pos_2, Box{0, 10, 6, 6});
    panel.setBox(Id::im_panel_digit_pos_3, Box{10, 10, 6, 6});
    panel.copyPicture(Id::im_panel_digit_pos_3, Id::im_panel_number_1);
    panel.setBox(Id::im_panel_digit_pos_5, Box{20, 10, 6, 6});
    for (Id cell : {Id::im_panel_digit_pos_2, Id::im_panel_digit_pos_3, Id::im_panel_digit_pos_5})
        panel.setVisible(cell, true);
    // The overlay, half see-through, over the third row only.
    QImage glass(64, 6, QImage::Format_ARGB32);
    glass.fill(qRgba(255, 255, 255, 100));
    panel.setPicture(Id::im_background_screen_top, glass);
    panel.setBox(Id::im_background_screen_top, Box{0, 20, 64, 6});
    panel.setVisible(Id::im_background_screen_top, true);

    const QImage plain = render(panel, 0);
    const QImage faint = render(panel, 30);
    auto expectPixel = [](const QImage& frame, QPoint at, QRgb expected, const char* what) {
        const QRgb got = frame.pixel(at);
        EXPECT_NEAR(qRed(got), qRed(expected), 1) << what;
        EXPECT_NEAR(qGreen(got), qGreen(expected), 1) << what;
        EXPECT_NEAR(qBlue(got), qBlue(expected), 1) << what;
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const char* name = info(cases[i].id).name.data();
        const QPoint at(static_cast<int>(i) * 7 + 2, 2);
        const QRgb want = cases[i].look == Look::Picture ? kSegment
                          : cases[i].look == Look::Faint ? blend(kSegment, kBackground, 30)
                                                         : kBackground;
        expectPixel(faint, at, want, name);
        expectPixel(plain, at, cases[i].look == Look::Picture ? kSegment : kBackground, name);
    }
    expectPixel(faint, {2, 12}, blend(kBig8, kBackground, 30), "empty big cell: a faint 8");
    expectPixel(faint, {11, 12}, blend(kBig8, kBackground, 30), "a 1's cell: the faint 8 beside it");
    expectPixel(faint, {14, 12}, kOne, "a 1's cell: the 1 itself");
    expectPixel(faint, {22, 12}, blend(kSmall8, kBackground, 30), "small cell: a faint small 8");
    expectPixel(plain, {2, 12}, kBackground, "no faint 8 without unlit segments");
    EXPECT_EQ(faint.pixel(30, 22), plain.pixel(30, 22)) << "the overlay";
    EXPECT_EQ(faint.copy(0, 20, 64, 6), plain.copy(0, 20, 64, 6)) << "nothing under the overlay is an LCD segment";
    EXPECT_EQ(render(panel, 100).pixel(2, 2), kSegment) << "100 %: unlit as dark as lit";
}

} // namespace
} // namespace quibbler
