#include "app/TipOfDay.h"
#include "platform/WindowFrame.h"
#include "app/MainWindow.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "ui_TipOfDay.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>

#include <algorithm>

TMF_Tips* MF_Tips = nullptr;

namespace {

const QString TipsKey = QStringLiteral("\\Tips");
constexpr int GutterWidth = 58;

// The tip pane's background: a gutter at the left with a lamp, the text area lightly lined. One texture
// as wide as the pane, so the brush's tiling repeats it only downwards (a wider one is memory held for
// as long as the dialog is up, never shown).
QPixmap tipBackground(int width)
{
    QPixmap pix(std::max(width, GutterWidth + 1), 240);
    pix.fill(QColor(0xFF, 0xFE, 0xF4));
    QPainter p(&pix);
    p.fillRect(0, 0, GutterWidth, pix.height(), QColor(0xE4, 0xEC, 0xF7));
    // The one-pixel rules as filled rows and a column: the same pixels as lines drawn with the pen, at a
    // fraction of the cost (the pen's line drawing works pixel by pixel).
    p.fillRect(GutterWidth - 1, 0, 1, pix.height(), QColor(0xB8, 0xC8, 0xE0));
    for (int y = 23; y < pix.height(); y += 24)
        p.fillRect(GutterWidth, y, pix.width() - GutterWidth, 1, QColor(0xF2, 0xEE, 0xD8));
    // The lamp, once per tile height (the pane shows one tile).
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(29, 30), 16);
    glow.setColorAt(0, QColor(0xFF, 0xF7, 0xA0));
    glow.setColorAt(1, QColor(0xF4, 0xC4, 0x30));
    p.setPen(QPen(QColor(0xA8, 0x80, 0x10), 1.2));
    p.setBrush(glow);
    p.drawEllipse(QPointF(29, 30), 12, 12);
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 1));
    p.drawRoundedRect(QRectF(23.5, 42, 11, 9), 2, 2);
    p.drawLine(QPointF(24, 45), QPointF(34, 45));
    p.drawLine(QPointF(24, 48), QPointF(34, 48));
    return pix;
}

QString readTips(const QString& name, bool& failed)
{
    try {
        return nv::settings().read(TipsKey, name);
    } catch (...) {
        failed = true;
        return {};
    }
}

} // namespace

TMF_Tips::TMF_Tips(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TipOfDayForm>())
{
    ui_->setupUi(this);
    setWindowFlags(nv::fixedDialogFlags());
    setAttribute(Qt::WA_DeleteOnClose);
    MF_Tips = this;

    QTextEdit* memo = ui_->DCMemo1;
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setLineWrapMode(QTextEdit::WidgetWidth);
    memo->setFrameShape(QFrame::Box);
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    memo->setFont(font);
    QPalette pal = memo->palette();
    pal.setBrush(QPalette::Base, QBrush(tipBackground(memo->width())));
    pal.setColor(QPalette::Text, Qt::black);
    memo->setPalette(pal);
    memo->viewport()->setAutoFillBackground(true);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    memo->installEventFilter(this);
    memo->viewport()->installEventFilter(this);

    connect(ui_->Button2, &QPushButton::clicked, this, &TMF_Tips::Button2Click);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::accept);
}

TMF_Tips::~TMF_Tips()
{
    if (MF_Tips == this)
        MF_Tips = nullptr;
}

QString TMF_Tips::tipText(int index)
{
    static const char* const tips[TipCount] = {
        "To display the code templates press Ctrl+J in the code editor.",
        "The code editor displays and uses only monospaced screen fonts.",
        "If the debugger does not work correctly, check the path to Perl on page Perl of the Options "
        "(menu View): the debugger is the perl5db.pl of that perl, which comes with it.",
        "To add the text in the Code Library: select it in the code editor and press Ctrl+L.",
        "To set the working directory use 'Execution Directory' from the menu Perl.",
        "Not all lines is breakable. Set the breakpoints only on lines that begin an executable statement.",
        "For running and debugging of scripts you must have a Perl interpreter.",
        "You can edit text output from your script, only after stopping its running or debugging.",
        "If you want to enter a multi-line command, when working with debugger, use backslash as last "
        "character of the debugger command.",
        "To toggle between debugger and Interactive I/O use a check box on tab Std. Output.",
    };
    if (index < 0 || index >= TipCount)
        return {};
    return QStringLiteral("\r\n\r\nDid you know...\r\n\r\n") + QString::fromLatin1(tips[index]);
}

QTextEdit* TMF_Tips::memo() const { return ui_->DCMemo1; }
QCheckBox* TMF_Tips::showAtStartup() const { return ui_->CheckBox1; }
QPushButton* TMF_Tips::nextButton() const { return ui_->Button2; }
QPushButton* TMF_Tips::closeButton() const { return ui_->Button1; }

void TMF_Tips::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMF_Tips::FormShow()
{
    ui_->CheckBox1->setChecked(!StartUnticked);
    placeAtOffset();
    showNextTip();
    ui_->Button2->setFocus();
}

void TMF_Tips::placeAtOffset()
{
    // The place is the frame's: the title bar stays below the strip whatever the frame's size.
    nv::moveOuter(*this, QPoint(211, 83 + Offset));
}

void TMF_Tips::PlaceBelowStrip(int mainWindowHeight)
{
    Offset = nv::tipOffsetFor(mainWindowHeight);
    if (shown_)
        placeAtOffset();
}

void TMF_Tips::showNextTip()
{
    const int i = (NextTip >= 0 && NextTip < TipCount) ? NextTip : 0;
    QTextEdit* memo = ui_->DCMemo1;
    memo->setPlainText(tipText(i).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    QTextFrameFormat frame = memo->document()->rootFrame()->frameFormat();
    frame.setLeftMargin(GutterWidth + 2);
    frame.setRightMargin(4);
    memo->document()->rootFrame()->setFrameFormat(frame);
    // The heading line in bold, as the tip pane always showed it.
    QTextCursor heading(memo->document()->findBlockByNumber(2));
    heading.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    heading.mergeCharFormat(bold);
    NextTip = i + 1;
}

void TMF_Tips::Button2Click()
{
    showNextTip();
}

void TMF_Tips::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    try {
        nv::SettingsStore& store = nv::settings();
        if (!store.openKey(TipsKey))
            return;
        store.write(TipsKey, QStringLiteral("CTip"), QString::number(NextTip));
        const QString value = ui_->CheckBox1->isChecked() ? QStringLiteral("f") : QStringLiteral("t");
        store.write(TipsKey, QStringLiteral("DTip"), value);
        store.write(TipsKey, QStringLiteral("ChBTip"), value);
        if (MF_Start)
            MF_Start->settings().TipsOff = !ui_->CheckBox1->isChecked();
    } catch (...) {
        // A settings failure while closing loses only the tip position.
    }
}

void TMF_Tips::done(int result)
{
    FormClose();
    QDialog::done(result);
}

bool TMF_Tips::eventFilter(QObject* watched, QEvent* event)
{
    // The tip text never keeps the focus: it goes on to "Next Tip >".
    if ((watched == ui_->DCMemo1 || watched == ui_->DCMemo1->viewport()) && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, ui_->Button2, [b = ui_->Button2] { b->setFocus(); });
        ui_->Button2->setFocus();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

namespace nv {

int tipOffsetFor(int mainWindowHeight)
{
    return mainWindowHeight + 8 > 83 ? mainWindowHeight - 75 : 0;
}

void ShowTipOfDay(int mainWindowHeight)
{
    auto* dialog = new TMF_Tips(MF_Start);
    dialog->Offset = tipOffsetFor(mainWindowHeight);

    bool failed = false;
    try {
        if (!settings().openKey(TipsKey))
            failed = true;
    } catch (...) {
        failed = true;
    }
    QString next = failed ? QString() : readTips(QStringLiteral("CTip"), failed);
    QString box = failed ? QString() : readTips(QStringLiteral("ChBTip"), failed);
    if (!failed) {
        try {
            if (next.isEmpty()) {
                next = QStringLiteral("0");
                settings().write(TipsKey, QStringLiteral("CTip"), next);
            }
            if (box.isEmpty()) {
                // The box shows whether tips will be shown at start-up, on the first start too.
                box = readTips(QStringLiteral("DTip"), failed) == QLatin1String("t") ? QStringLiteral("t")
                                                                                      : QStringLiteral("f");
                settings().write(TipsKey, QStringLiteral("ChBTip"), box);
            }
        } catch (...) {
        }
    }
    bool ok = false;
    const int index = next.trimmed() == next ? next.toInt(&ok, 10) : 0;
    dialog->NextTip = ok ? index : 0;
    dialog->StartUnticked = box == QLatin1String("t");
    prompts().execDialog(dialog);
    // The tip sits in front of everything at start-up; once it is gone the keys go to the active
    // script's editor, whichever window the window manager brings up after it.
    if (MF_Start) {
        const int slot = MF_Start->ActiveSlot();
        const SlotWindows& windows = MF_Start->slotWindows();
        QWidget* window = windows.window(slot);
        if (window && window->isVisible() && !window->isMinimized())
            windows.giveFocus(slot);
    }
}

void StartTipTimer(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    auto* timer = mainWindow->findChild<QTimer*>(QStringLiteral("Timer3"), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(mainWindow);
        timer->setObjectName(QStringLiteral("Timer3"));
        timer->setInterval(500);
        QObject::connect(timer, &QTimer::timeout, mainWindow, [timer] {
            // Timer3Timer: fires once. While another box is up at start (the recovered scripts'
            // question), the tip waits for it: two modal boxes at once swallow the user's first click.
            if (QApplication::activeModalWidget())
                return;
            timer->stop();
            ShowTipOfDay(MF_Start ? MF_Start->mainWindowHeight() : 0);
        });
    }
    timer->start();
}

} // namespace nv
