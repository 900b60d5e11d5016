#pragma once
// A long piece of work on the GUI thread, done in steps so that the program stays alive meanwhile.
// Between two steps, at most a slice of work apart, the program answers its events (timers, painting,
// the termination signals), so no turn of its event loop lasts long; the user's input is held back
// meanwhile. Once the work has taken more than a moment, a progress box (the Prompts seam) shows how far
// it is and offers Cancel; being modal, it alone takes the user's input. The work is to stop when the
// user cancels or a termination signal arrives (the program's end, which keeps what must not be lost,
// runs as the signal's events are answered).
#include <QElapsedTimer>
#include <QMetaObject>
#include <QString>

#include <memory>

#include "platform/Prompts.h"

namespace nv {

class LongOperation {
public:
    // Whether the work shows a progress box once it has taken more than a moment.
    enum class Box { AfterAMoment, None };
    // The progress box, when it comes, shows `text` under `caption`.
    LongOperation(QString text, QString caption, Box box = Box::AfterAMoment);
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    // Between two steps of the work, `done` of `total` of it done. Returns false once the work is to
    // stop: from then on it always does.
    bool step(qint64 done, qint64 total);

    bool stopped() const { return stopped_; }
    // Whether the stop came from the user's Cancel (not from the program's end).
    bool cancelled() const { return cancelled_; }
    // Whether a progress box was shown.
    bool shown() const { return progress_ != nullptr; }

    // Test seam for the clock: the work's time before the progress box shows, and the work's time between
    // two turns of the event loop (-1: the program's own, 400 ms and 50 ms).
    static void setTimingForTest(int momentMs, int sliceMs);

private:
    QString text_;
    QString caption_;
    Box box_;
    QElapsedTimer clock_;
    qint64 lastTurn_ = 0;
    std::unique_ptr<Prompts::Progress> progress_;
    QMetaObject::Connection ending_;
    bool endingArrived_ = false;
    bool stopped_ = false;
    bool cancelled_ = false;
};

} // namespace nv
