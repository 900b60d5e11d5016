#pragma once
// Runs a script in the page a view shows and hands back its value (an invalid QVariant when the page
// gave none within ten seconds).
#include "help/HtmlView.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QVariant>

namespace nv::test {

inline QVariant evalJs(HtmlView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->runJavaScript(script, [&](const QVariant& v) { result = v; done = true; });
    QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

} // namespace nv::test
