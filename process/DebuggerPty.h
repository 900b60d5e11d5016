#pragma once
// The terminal of one debug session: a pseudo-terminal whose slave the debugged interpreter's debugger
// opens by its name (it reads its commands there and writes its prompts there). The
// IDE drains the master continuously, so the debugger never blocks on a full terminal, and keeps the last
// part of what it said. Commands are written whole, each line ended by "\n".
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QSocketNotifier;

namespace nv {

class PtyPair;

class DebuggerPty final : public QObject {
    Q_OBJECT
public:
    explicit DebuggerPty(QObject* parent = nullptr);
    ~DebuggerPty() override;
    DebuggerPty(const DebuggerPty&) = delete;
    DebuggerPty& operator=(const DebuggerPty&) = delete;

    // Opens a fresh pseudo-terminal (closing an earlier one). False with a reason.
    bool open(QString* error = nullptr);
    bool isOpen() const;
    // The slave side for the child. The terminal keeps it open until close(), so the master never
    // reads as hung up while the debugger has not yet opened it (or after it ended).
    int slaveFd() const { return slave_; }
    // The slave's name (/dev/pts/N) while the terminal is open, else "".
    QString slavePath() const;
    void close();

    // Writes the text with every "\r\n" (and lone "\r") turned into "\n"; what the terminal cannot take
    // now is written as the debugger reads. False when the terminal is not open.
    bool type(const QString& text);
    // Writes the bytes as they are (a file name perl knows by bytes that are not UTF-8); the record of
    // what was typed holds them decoded as the program shows such bytes (UTF-8, else Windows-1252).
    bool typeBytes(const QByteArray& bytes);
    // Writes the program's own set-up command as type() does, but keeps it out of the record of typed
    // commands (typed()): the record is what the user's commands and the run's breakpoints typed.
    bool typeSetup(const QString& text);
    qint64 pendingInput() const { return pending_.size(); }

    // What the debugger wrote to its terminal (the last 64 KB).
    QByteArray output() const { return output_; }
    // How many bytes the debugger wrote to the terminal since open() (also those no longer kept), and
    // what it wrote after the first `from` of them (as much of it as is kept).
    qint64 outputTotal() const { return outputTotal_; }
    QByteArray outputSince(qint64 from) const;
    // True once the debugger's first prompt ("DB<") came: it reads its commands from now on.
    bool promptSeen() const { return promptSeen_; }
    // Reads what is waiting on the terminal now (the notifier does the same when events run).
    void drain();
    // Calls `action` once the debugger's first prompt has come (at once when it has): with what the
    // terminal showed by then (the first stop's location comes before the prompt). Replaces an earlier
    // action; a new open() or close() forgets it.
    void whenFirstPrompt(std::function<void(const QByteArray& shown)> action);

signals:
    // New output of the debugger was read (output() holds it).
    void outputRead();

public:
    // Commands typed so far, as written (for the record; tests read it).
    const QStringList& typed() const { return typed_; }

    // The text as it is written to the terminal.
    static QByteArray terminalBytes(const QString& text);

private:
    void flush();

    PtyPair* pty_ = nullptr;
    int slave_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray output_;
    qint64 outputTotal_ = 0;
    QByteArray pending_;
    QStringList typed_;
    bool promptSeen_ = false;
    std::function<void(const QByteArray&)> firstPrompt_;
};

} // namespace nv
