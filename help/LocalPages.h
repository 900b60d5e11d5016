#pragma once
// Pages the program shows from its own folders (the Perl function pages, shipped in the data folder or
// made in the private temporary folder; the Perl documentation pages; the help topics), read by the
// links rule of the program's files (platform/OwnFiles.h): a link standing in a folder another user can
// write is refused, never read through and shown as the page; a link the user made in a folder of the
// user's own is followed. What is opened at the end is a plain file, opened without following a further
// link.
#include <QByteArray>
#include <QString>

#include "help/TextBrowserPages.h"

namespace nv {

// Pages are read up to this size; a larger file is refused.
inline constexpr qint64 MaxLocalPageBytes = 32 * 1024 * 1024;

// Whether path names a page that may be read: a plain file, reached through the user's own links only.
// False with the reason.
bool isLocalPageFile(const QString& path, QString* error = nullptr);
// Reads a page by that rule. False with the reason.
bool readLocalPage(const QString& path, QByteArray* bytes, QString* error = nullptr);

// A text browser that reads its local pages and their images and style sheets by that rule: a refused
// file is shown as nothing. Its pages are read as PageTextBrowser reads them.
class LocalPageBrowser : public PageTextBrowser {
    Q_OBJECT
public:
    explicit LocalPageBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace nv
