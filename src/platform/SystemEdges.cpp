/*
 * Supplies local wall-clock time and a millisecond seed.
 */
#include "platform/SystemEdges.h"

#include <QDateTime>

namespace quibbler {

LocalTime SystemClock::now() const
{
    // One reading fills all four fields, so midnight cannot fall between time and date.
    const QDateTime t = QDateTime::currentDateTime();
    return {t.time().hour(), t.time().minute(), t.date().month(), t.date().day()};
}

void SeededRandom::seedFromClock()
{
    setState(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
}

} // namespace quibbler
