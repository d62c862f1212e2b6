// The running clock faces: a 12-hour time (hours without a leading zero, exactly
// one of AM and PM lit) and the date as month and day. Each handler refreshes the
// digits and then keeps its timer at one tick a second.

#include "device/Device.h"

namespace quibbler {

void Device::showBigDigitOrBlank(int cell, int value, bool blankWhenZero)
{
    if (blankWhenZero && value == 0)
        lcd_.blankCell(cell);
    else
        lcd_.showGlyph(cell, value);
}

void Device::Timer_ClockTimer()
{
    const LocalTime t = clock_.now();
    int h = t.hour;
    if (h >= 12) {
        h -= 12;
        lcd_.show(Id::im_panel_time_am, false);
        lcd_.show(Id::im_panel_time_pm, true);
    } else {
        lcd_.show(Id::im_panel_time_am, true);
        lcd_.show(Id::im_panel_time_pm, false);
    }
    if (h == 0)
        h = 12;
    showBigDigitOrBlank(1, h / 10, true);
    lcd_.showGlyph(2, h % 10);
    lcd_.showGlyph(3, t.minute / 10);
    lcd_.showGlyph(4, t.minute % 10);
    lcd_.blankCell(5);
    setInterval(TimerId::Clock, 1000);
}

void Device::Timer_DateTimer()
{
    const LocalTime t = clock_.now();
    showBigDigitOrBlank(1, t.month / 10, true);
    lcd_.showGlyph(2, t.month % 10);
    showBigDigitOrBlank(3, t.day / 10, true);
    lcd_.showGlyph(4, t.day % 10);
    lcd_.blankCell(5);
    setInterval(TimerId::Date, 1000);
}

} // namespace quibbler
