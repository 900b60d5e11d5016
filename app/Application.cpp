#include "app/Application.h"
#include "platform/Prompts.h"
#include <exception>

namespace nv {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

QString Application::exceptionText(const std::exception* e)
{
    if (e) {
        const QString what = QString::fromLocal8Bit(e->what());
        if (!what.isEmpty())
            return what;
    }
    return QStringLiteral("An unexpected error occurred.");
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The box runs its own event loop; an exception thrown while it is up is caught by the nested notify.
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        text = exceptionText(&e);
    } catch (...) {
        text = exceptionText(nullptr);
    }
    prompts().message(text, Prompts::Icon::Error, Prompts::Ok, QStringLiteral("Error"));
    return false;
}

} // namespace nv
