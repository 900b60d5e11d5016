/*
 * Runs the IDE side of a debug session's pseudo-terminal. open() makes a PtyPair, keeps a slave
 * descriptor open and puts read and write notifiers on the non-blocking master. Typed text is
 * queued in pending_, and flush() writes whatever the master takes now. drain() reads everything
 * waiting into a 64 KB tail, counts every byte, and runs the first-prompt action once "DB<"
 * appears. close() drops the terminal, but the output and the typed record stay readable until the
 * next open().
 */
#include "process/DebuggerPty.h"

#include "process/Pty.h"
#include "process/RunOutputTail.h"

#include <QSocketNotifier>
#include <QStringList>
#include <cerrno>
#include <unistd.h>

namespace nv {
namespace {

// The number of output bytes kept in output_; drain() drops older bytes, while outputTotal_ keeps
// counting them.
constexpr qsizetype KeptOutput = 64 * 1024;

} // namespace

DebuggerPty::DebuggerPty(QObject* parent)
    : QObject(parent)
{
}

DebuggerPty::~DebuggerPty()
{
    close();
}

bool DebuggerPty::open(QString* error)
{
    close();
    auto* pty = new PtyPair;
    if (!pty->open(error)) {
        delete pty;
        return false;
    }
    const int slave = pty->openSlave(error);
    if (slave < 0) {
        delete pty;
        return false;
    }
    pty->setWindowSize(200, 50);
    pty_ = pty;
    slave_ = slave;
    output_.clear();
    outputTotal_ = 0;
    typed_.clear();
    readNotifier_ = new QSocketNotifier(pty_->masterFd(), QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &DebuggerPty::drain);
    writeNotifier_ = new QSocketNotifier(pty_->masterFd(), QSocketNotifier::Write, this);
    // The write notifier stays off until flush() leaves bytes unwritten, since a writable master
    // would otherwise fire it over and over.
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &DebuggerPty::flush);
    return true;
}

bool DebuggerPty::isOpen() const
{
    return pty_ && pty_->isOpen();
}

QString DebuggerPty::slavePath() const
{
    return pty_ ? pty_->slavePath() : QString();
}


void DebuggerPty::close()
{
    // The notifiers go before the master they watch is closed. output_, outputTotal_ and typed_
    // survive close(); only open() clears them.
    delete readNotifier_;
    readNotifier_ = nullptr;
    delete writeNotifier_;
    writeNotifier_ = nullptr;
    if (slave_ >= 0)
        ::close(slave_);
    slave_ = -1;
    delete pty_;   // closing the master hangs up the terminal: the debugger reads its end
    pty_ = nullptr;
    pending_.clear();
    promptSeen_ = false;
    firstPrompt_ = nullptr;
}

QByteArray DebuggerPty::terminalBytes(const QString& text)
{
    QString lines = text;
    // "\r\n" is replaced before a lone "\r", so "a\r\nb\rc" becomes "a\nb\nc" rather than
    // "a\n\nb\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.toUtf8();
}

bool DebuggerPty::type(const QString& text)
{
    if (!isOpen())
        return false;
    typed_.append(text);
    pending_.append(terminalBytes(text));
    flush();
    return true;
}

bool DebuggerPty::typeSetup(const QString& text)
{
    if (!isOpen())
        return false;
    pending_.append(terminalBytes(text));
    flush();
    return true;
}

bool DebuggerPty::typeBytes(const QByteArray& bytes)
{
    if (!isOpen())
        return false;
    typed_.append(RunOutputTail::decodeLine(bytes));
    pending_.append(bytes);
    flush();
    return true;
}

void DebuggerPty::flush()
{
    if (!isOpen())
        return;
    // Each write takes what the terminal holds now, and the written prefix is removed. On EAGAIN
    // the rest stays queued and the write notifier is enabled, so flush() runs again once the
    // debugger has read.
    while (!pending_.isEmpty()) {
        const ssize_t n = ::write(pty_->masterFd(), pending_.constData(), size_t(pending_.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                pending_.clear();   // the terminal is gone: nobody reads what is left
            break;
        }
        pending_.remove(0, n);
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(!pending_.isEmpty());
}

void DebuggerPty::drain()
{
    if (!isOpen())
        return;
    char buffer[4096];
    bool read = false;
    for (;;) {
        const ssize_t n = ::read(pty_->masterFd(), buffer, sizeof buffer);
        if (n > 0) {
            output_.append(buffer, n);
            outputTotal_ += n;
            read = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // The terminal is gone: nothing more will come.
            if (readNotifier_)
                readNotifier_->setEnabled(false);
        }
        break;
    }
    if (output_.size() > KeptOutput)
        output_.remove(0, output_.size() - KeptOutput);
    // The prompt is searched for in the whole kept tail, so a "DB<" split across two reads is
    // still found once its second part arrives.
    if (!promptSeen_ && output_.contains("DB<")) {
        promptSeen_ = true;
        if (firstPrompt_) {
            // The action is moved out and the member cleared before the call. It then runs once
            // and stays alive even if it calls close() or whenFirstPrompt(), which both reset
            // firstPrompt_.
            const auto action = std::move(firstPrompt_);
            firstPrompt_ = nullptr;
            action(output_);
        }
    }
    if (read)
        emit outputRead();
}

QByteArray DebuggerPty::outputSince(qint64 from) const
{
    // Example: with outputTotal_ at 100000 and 65536 bytes kept, from 90000 gives the last 10000
    // bytes. From 10000 gives all 65536 kept bytes. A from at or past the total gives nothing.
    const qint64 count = outputTotal_ - from;
    if (count <= 0)
        return QByteArray();
    return count >= output_.size() ? output_ : output_.right(qsizetype(count));
}

void DebuggerPty::whenFirstPrompt(std::function<void(const QByteArray& shown)> action)
{
    // Once the prompt has been seen, the action runs at once on the current tail and nothing is
    // stored; a null action only clears an earlier one.
    if (promptSeen_) {
        firstPrompt_ = nullptr;
        if (action)
            action(output_);
        return;
    }
    firstPrompt_ = std::move(action);
}

} // namespace nv
