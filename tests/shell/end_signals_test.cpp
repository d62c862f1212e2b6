// A signal that asks the program to end reaches the event loop: the close runs and
// the loop ends with 128 plus the signal's number.

#include "platform/EndSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

namespace quibbler {
namespace {

class EndSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndSignalTest, RunsTheCloseAndEndsTheLoop)
{
    EndSignals ending;
    int closes = 0;
    ending.setCloser([&closes] { ++closes; });
    const int number = GetParam();
    QTimer::singleShot(0, [number] { std::raise(number); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(-1); });  // the signal never arrived
    EXPECT_EQ(QCoreApplication::exec(), 128 + GetParam());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ending.exitCode(), 128 + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(EndSignalBeforeTheLoop, IsKeptForTheStartOfTheLoop)
{
    EndSignals ending;
    std::raise(SIGTERM);
    QCoreApplication::processEvents();  // as a message box's own loop would
    EXPECT_EQ(ending.exitCode(), 128 + SIGTERM);
}

} // namespace
} // namespace quibbler
