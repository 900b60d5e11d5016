#pragma once
// The application object. Its event delivery is the one top-level catch: an exception that escapes an
// event handler is shown in an error box (through the Prompts seam) and the program goes on.
#include <QApplication>

namespace nv {

class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown for an exception that escaped a handler.
    static QString exceptionText(const std::exception* e);
};

} // namespace nv
