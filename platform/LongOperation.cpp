/*
 * Paces a long piece of work by its step() calls. A call closer than a slice to the previous turn
 * returns at once. Any other call may open the progress box once the moment has passed, passes it
 * the permille done and turns the event loop. The termination signal only sets a flag, which the
 * step turns into a stop.
 */
#include "platform/LongOperation.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>

namespace nv {

namespace {

// -1 until a test sets its own timing; momentMs() and sliceMs() then fall back to 400 and 50 ms.
int g_momentMs = -1;
int g_sliceMs = -1;

int momentMs() { return g_momentMs >= 0 ? g_momentMs : 400; }
int sliceMs() { return g_sliceMs >= 0 ? g_sliceMs : 50; }

} // namespace

LongOperation::LongOperation(QString text, QString caption, Box box)
    : text_(std::move(text)), caption_(std::move(caption)), box_(box)
{
    clock_.start();
    if (QCoreApplication::instance())
        ending_ = QObject::connect(TerminationSignals::instance(), &TerminationSignals::received,
                                   [this](int) { endingArrived_ = true; });
}

LongOperation::~LongOperation()
{
    QObject::disconnect(ending_);
}

bool LongOperation::step(qint64 done, qint64 total)
{
    if (stopped_)
        return false;
    const qint64 now = clock_.elapsed();
    // lastTurn_ is taken after the events were answered, so the time they took does not count
    // toward the slice.
    if (now - lastTurn_ < sliceMs())
        return true;
    if (!progress_ && box_ == Box::AfterAMoment && now >= momentMs())
        progress_ = prompts().progress(text_, caption_);
    // e.g. done 3 of total 8 gives 375; a total of zero or less gives 0, and a done beyond total
    // stays at 1000.
    const int permille = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
    if (progress_ && !progress_->update(permille))
        stopped_ = cancelled_ = true;
    if (!stopped_ && QCoreApplication::instance()) {
        // With the box up, the user's input can reach nothing else; before it, none is taken.
        const bool input = progress_ && progress_->takesInput();
        QCoreApplication::processEvents(input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (progress_ && !endingArrived_ && !progress_->update(permille))   // a click on Cancel just now
            stopped_ = cancelled_ = true;
    }
    if (endingArrived_)
        stopped_ = true;
    lastTurn_ = clock_.elapsed();
    return !stopped_;
}

void LongOperation::setTimingForTest(int momentMs, int sliceMs)
{
    g_momentMs = momentMs;
    g_sliceMs = sliceMs;
}

} // namespace nv
