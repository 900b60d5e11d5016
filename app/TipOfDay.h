#pragma once
// The tip of the day: the "Tip" dialog TMF_Tips and the routine that opens it (Help > Tips... and the
// one-shot start-up timer Timer3). The index of the next tip and the "Show tips at startup" box live in
// the settings key "\Tips" (CTip, ChBTip, DTip).
#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QPushButton;
class QTextEdit;
namespace Ui { class TipOfDayForm; }

class TMF_Tips final : public QDialog {
    Q_OBJECT
public:
    static constexpr int TipCount = 10;

    explicit TMF_Tips(QWidget* parent = nullptr);
    ~TMF_Tips() override;

    // Set by the opener before the dialog is shown.
    int Offset = 0;            // vertical offset of the dialog's place (pixels)
    int NextTip = 0;           // index of the tip shown next
    bool StartUnticked = false;   // "Show tips at startup" starts cleared

    // Tip i (0..9) as the program keeps it, "\r\n" line breaks included.
    static QString tipText(int index);

    QTextEdit* memo() const;
    QCheckBox* showAtStartup() const;
    QPushButton* nextButton() const;
    QPushButton* closeButton() const;

    // Handlers.
    void FormShow();
    void Button2Click();          // "Next Tip >"
    void FormClose();             // stores the next index and the box, once
    void done(int result) override;
    // The strip was laid out again (its frame arrived late): the dialog follows its new bottom edge.
    void PlaceBelowStrip(int mainWindowHeight);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNextTip();
    void placeAtOffset();
    std::unique_ptr<Ui::TipOfDayForm> ui_;
    bool shown_ = false;
    bool closed_ = false;
};

extern TMF_Tips* MF_Tips;

namespace nv {
// Opens the tip dialog modally, placed from the main window's height, and returns when it has closed
// (Tips1Click; the start-up timer's Timer3Timer calls it too).
void ShowTipOfDay(int mainWindowHeight);
// The dialog's vertical offset for a strip of the given height: its top stays below the strip.
int tipOffsetFor(int mainWindowHeight);
// The main window's one-shot start-up timer "Timer3" (500 ms): created on first use as a child of the
// window; its tick switches it off and shows the tip. The window's first showing starts it unless
// tips are off.
void StartTipTimer(QWidget* mainWindow);
}
