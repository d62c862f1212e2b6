// Start-up work queued to wait for the first window runs after that window's first
// drawing, in the order queued, and never gets lost when no window shows.

#include "platform/AfterFirstFrame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace quibbler {
namespace {

class LoggedWidget final : public QWidget {
public:
    explicit LoggedWidget(std::vector<std::string>& log) : log_(log) { resize(40, 30); }

protected:
    void paintEvent(QPaintEvent*) override { log_.emplace_back("painted"); }

private:
    std::vector<std::string>& log_;
};

TEST(AfterFirstFrame, RunsTheWorkOnceTheFirstWindowIsDrawn)
{
    std::vector<std::string> log;
    AfterFirstFrame after;
    after.add([&log] { log.emplace_back("first"); });
    after.add([&log] { log.emplace_back("second"); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty()) << "nothing on the screen yet";

    LoggedWidget window(log);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "painted");
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"first", "second"}));

    // Later windows change nothing: the work ran once.
    LoggedWidget another(log);
    another.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&another));
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(log.begin(), log.end(), "first"), 1);
}

TEST(AfterFirstFrame, RunsWhatIsLeftWhenItGoes)
{
    std::vector<std::string> log;
    {
        AfterFirstFrame after;
        after.add([&log] { log.emplace_back("stored"); });
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, std::vector<std::string>{"stored"});
}

} // namespace
} // namespace quibbler
