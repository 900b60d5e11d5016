#pragma once
// Runs a script in the page a view shows and hands back its value (an invalid QVariant when the page
// gave none within the display bound, a fault). An answer that comes after that finds its own record,
// never the caller's returned frame.
#include "help/HtmlView.h"
#include "support/WaitBounds.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QVariant>

#include <memory>

namespace nv::test {

inline QVariant evalJs(HtmlView* view, const QString& script)
{
    struct Answer {
        QVariant value;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    view->runJavaScript(script, [answer](const QVariant& v) {
        answer->value = v;
        answer->done = true;
    });
    QDeadlineTimer deadline(nv::test::DisplayBound);
    while (!answer->done && !deadline.hasExpired())
        QTest::qWait(10);
    return answer->value;
}

// The text the page shows.
inline QString pageText(HtmlView* view)
{
    return evalJs(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

} // namespace nv::test
