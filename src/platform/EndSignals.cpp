#include "platform/EndSignals.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <csignal>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quibbler {

namespace {

constexpr std::array<int, 3> kEndSignals{SIGTERM, SIGINT, SIGHUP};

#if defined(Q_OS_UNIX)
// A signal handler can reach nothing but what is stored for it beforehand: the pipe's
// writing end and whether a signal came already.
int gWakeFd = -1;
volatile std::sig_atomic_t gSignalled = 0;

extern "C" void onEndSignal(int signal)
{
    if (gSignalled) {
        // The first one is being handled and another came: the user insists.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gSignalled = 1;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(gWakeFd, &number, 1);
    errno = saved;
}
#endif

} // namespace

EndSignals::EndSignals()
{
#if defined(Q_OS_UNIX)
    if (::pipe(pipe_) != 0)
        return;  // the signals keep their default action: they end the program
    for (const int fd : pipe_) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    gWakeFd = pipe_[1];
    gSignalled = 0;
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { received(); });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
#endif
}

EndSignals::~EndSignals()
{
#if defined(Q_OS_UNIX)
    for (const int signal : kEndSignals)
        std::signal(signal, SIG_DFL);
    notifier_.reset();
    gWakeFd = -1;
    for (const int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
#endif
}

void EndSignals::received()
{
#if defined(Q_OS_UNIX)
    unsigned char number = 0;
    if (::read(pipe_[0], &number, 1) != 1 || exitCode_ != 0)
        return;
    exitCode_ = 128 + number;
    notifier_->setEnabled(false);
    if (closer_)
        closer_();
    // Ends the main loop and every loop nested in it (a message box's); one that
    // starts later returns at once.
    QCoreApplication::exit(exitCode_);
#endif
}

} // namespace quibbler
