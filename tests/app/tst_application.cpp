// The top-level catch: an exception escaping an event handler is shown in an error box and the
// program goes on.
#include <QtTest>
#include "app/Application.h"
#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"
#include <QPushButton>
#include <stdexcept>

namespace {

// A button whose click handler throws the first `throws` times.
class ThrowingButton : public QPushButton {
public:
    int throws = 1;
    int clicks = 0;
    ThrowingButton() : QPushButton("Throw")
    {
        connect(this, &QPushButton::clicked, this, [this] {
            ++clicks;
            if (throws-- > 0)
                throw std::runtime_error("The handler failed.");
        });
    }
};

class Thrower : public QObject {
protected:
    void timerEvent(QTimerEvent* e) override
    {
        killTimer(e->timerId());
        throw 42;   // not a std::exception
    }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void init() { nv::test::installFakes(); }

    void exceptionInClickHandler_showsItsTextAndGoesOn()
    {
        auto* prompts = nv::test::fakes().prompts;
        ThrowingButton button;
        button.throws = 1;
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(prompts->messageTexts(), QStringList{"The handler failed."});
        QCOMPARE(prompts->messages().first().icon, nv::Prompts::Icon::Error);
        QCOMPARE(prompts->messages().first().buttons, int(nv::Prompts::Ok));
        // The program goes on: the same button works again.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.clicks, 2);
        QCOMPARE(prompts->messages().size(), 1);
    }

    void unknownException_inTimerEvent()
    {
        auto* prompts = nv::test::fakes().prompts;
        Thrower thrower;
        thrower.startTimer(0);
        QTRY_COMPARE(prompts->messages().size(), 1);
        QVERIFY(!prompts->messages().first().text.isEmpty());
        QCOMPARE(prompts->messages().first().icon, nv::Prompts::Icon::Error);
        // The loop still runs.
        bool ran = false;
        QTimer::singleShot(0, this, [&] { ran = true; });
        QTRY_VERIFY(ran);
    }
};

int main(int argc, char** argv)
{
    nv::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
