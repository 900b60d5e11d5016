#pragma once
// Every size the program's top-level windows are given while the log lives, as their resize events
// tell it: a size beyond the screen or beyond the window's own largest size is a fault (Qt paints the
// window at that size, and a huge one costs gigabytes). For the tests under a real window manager.
#include <QObject>
#include <QStringList>

namespace nv::test {

class WindowSizeLog final : public QObject {
public:
    WindowSizeLog();
    ~WindowSizeLog() override;
    // One line per size out of bounds: the window's name, the size and the bounds it broke.
    const QStringList& faults() const { return faults_; }
    // How many sizes were seen, for the failure message.
    int seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList faults_;
    int seen_ = 0;
};

} // namespace nv::test
