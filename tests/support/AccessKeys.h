#pragma once
// The access keys (Alt+letter) of a window as the user meets them: the underlined letters of its
// visible buttons, labels with a buddy, group box titles and tabs. Two controls shown at once with the
// same letter make Alt+letter reach only one of them, in turn: a clash.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace nv::test {

inline QChar accessKeyOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The letters used more than once among the controls visible in `window` now, each with the texts
// that carry it ("s: &Syntax print, Printer &Setup...").
inline QStringList visibleAccessKeyClashes(QWidget* window)
{
    QMap<QChar, QStringList> users;
    const auto note = [&](QWidget* w, const QString& text) {
        const QChar key = accessKeyOf(text);
        if (!key.isNull() && w->isVisibleTo(window))
            users[key] << text;
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        note(b, b->text());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy())
            note(l, l->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        note(g, g->title());
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            note(bar, bar->tabText(i));
    QStringList clashes;
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        if (it.value().size() > 1)
            clashes << QString(it.key()) + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    return clashes;
}

// The clashes on every page a user can turn to: each page of each tab widget shown in turn.
inline QStringList accessKeyClashes(QWidget* window)
{
    QStringList clashes = visibleAccessKeyClashes(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int before = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString& c : visibleAccessKeyClashes(window))
                if (!clashes.contains(c))
                    clashes << tabs->tabText(i) + QStringLiteral(" page, ") + c;
        }
        tabs->setCurrentIndex(before);
    }
    return clashes;
}

} // namespace nv::test
