#pragma once
// Rename by a slow second click: a click on the item that is already selected (in a window that was
// already active) opens its label editor once the double-click time has passed without a second click. A double-click never leaves an editor
// behind, whatever its own handler did (entered a folder, failed to, reported an error), and a key or
// a new listing in between cancels the pending editor. F2 is the view's own trigger and stays as it is.
#include <QObject>
#include <QPersistentModelIndex>
#include <QTimer>

class QAbstractItemView;

namespace nv {

class SlowClickRename final : public QObject {
    Q_OBJECT
public:
    // Takes over the view's click trigger (SelectedClicked is switched off) and lives as its child.
    explicit SlowClickRename(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startEditor();

    QAbstractItemView* view_;
    QTimer timer_;
    QPersistentModelIndex pressed_;
    bool pressedWasSelected_ = false;
    bool doubleClicked_ = false;
};

} // namespace nv
