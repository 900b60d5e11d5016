#pragma once
// Pages shown in a QTextBrowser. Its HTML reader takes a <link> for an element that holds what follows
// it up to a </link>, and a <head> anywhere for the page's head, and shows nothing of what they hold;
// a browser takes a <link> for an empty element and drops a <head> after the first <head> or <body>.
// A page a user wrote (raw HTML in POD, a documentation page) hid all its text after such a tag, later
// headings too. Such tags are given to the reader as empty ones ("<link ... />"), so the text after
// them shows.
#include <QByteArray>
#include <QTextBrowser>

namespace nv {

// The page with every <link> and every <head> after the first <head> or <body> made empty; comments,
// the text of scripts, styles, titles and textareas and the values of attributes stay as they are.
// A page in UTF-16 (by its byte order mark) is returned unchanged.
QByteArray withEmptyTagsForTextBrowser(const QByteArray& page);

// A text browser that reads the pages it loads itself (setSource, history) through
// withEmptyTagsForTextBrowser.
class PageTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageTextBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace nv
