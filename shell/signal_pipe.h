#pragma once

#include <signal.h>

#include <QObject>
#include <QSocketNotifier>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace shell {

// Hands process signals to the event loop: the handler only writes the signal's number
// to a pipe, the one thing a signal handler may safely do, and the loop reads it and
// emits `received`. One at a time in a process; the previous handlers come back when
// it goes.
class SignalPipe : public QObject {
    Q_OBJECT
public:
    explicit SignalPipe(std::initializer_list<int> numbers, QObject* parent = nullptr);
    ~SignalPipe() override;
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // False when the pipe could not be made: the signals then keep their handlers.
    bool isValid() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int number);

private:
    void drain();

    int m_read = -1;
    int m_write = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<std::pair<int, struct sigaction>> m_previous;
};

}  // namespace shell
