#include "shell/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace shell {
namespace {

// The write end the handler uses: a handler can reach no object.
volatile sig_atomic_t g_writeEnd = -1;

void onSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a wake-up; nothing is lost that matters.
    [[maybe_unused]] const auto written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> numbers, QObject* parent) : QObject(parent) {
    int ends[2];
    if (g_writeEnd != -1 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_read = ends[0];
    m_write = ends[1];
    g_writeEnd = m_write;
    m_notifier = std::make_unique<QSocketNotifier>(m_read, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalPipe::drain);
    for (const int number : numbers) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Reads and waits of the event loop go on after the handler.
        action.sa_flags = SA_RESTART;
        struct sigaction previous = {};
        if (::sigaction(number, &action, &previous) == 0) m_previous.emplace_back(number, previous);
    }
}

SignalPipe::~SignalPipe() {
    for (const auto& [number, previous] : m_previous) ::sigaction(number, &previous, nullptr);
    if (!m_notifier) return;
    m_notifier.reset();
    g_writeEnd = -1;
    ::close(m_write);
    ::close(m_read);
}

void SignalPipe::drain() {
    unsigned char numbers[64];
    for (;;) {
        const auto got = ::read(m_read, numbers, sizeof numbers);
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) Q_EMIT received(numbers[i]);
    }
}

}  // namespace shell
