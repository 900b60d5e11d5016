#pragma once
// HtmlView: the IDE's embedded browser. The web engine lives in a module loaded when the first view is
// made (so neither it nor OpenGL is in memory before a browser page is first shown); all views share one
// profile. When the module cannot be loaded the view says so in its place and everything else works.
// Local pages show the local files they name (images, styles, scripts, fonts, frames) and reach no
// network.
//
// Before every main-frame navigation the view calls its before-navigate handler with the URL text, the
// bytes of a POST body (nullptr when the navigation carries none) and a cancel flag. Navigations the IDE
// starts (setUrl/load), back/forward and reloads come through it too. A POST body is not given to the
// page's navigation request by the web engine, so a small script put into every page watches form
// submissions: for a form sent with POST it hands method, action and body to the view synchronously
// (through the page's prompt channel, before the submission leaves the page) and cancels the
// submission when the handler cancels. A GET form's query and a clicked link's URL come the same way, so
// the handler gets the query exactly as the page holds it (the navigation's URL has "%7E" as "~"). Back and forward report their enabled state by the
// command-state handler (command 1 forward, 2 back), as the old browser control did.
//
// A confined view (the default) refuses navigations that a page starts by itself (links, forms,
// redirects, scripts) to anything but the document it shows (no other file, no network), except frames
// of local files it can read and those of the main frame that its owner allows (setAllowedPageNavigation).
#include "help/HtmlViewBackend.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;

namespace nv {

class HtmlView : public QWidget, private HtmlViewHost {
    Q_OBJECT
public:
    using BeforeNavigate = std::function<void(const QString& url, const QByteArray* postData, bool& cancel)>;
    using CommandStateChange = std::function<void(int command, bool enabled)>;
    enum Command { CommandForward = 1, CommandBack = 2 };

    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    // True when the web engine was loaded for this view; else the view shows why not.
    bool available() const { return backend_ != nullptr; }
    // Why the web engine could not be loaded ("" when it was, or was not tried yet).
    static QString unavailableReason();
    // Test hook: load the module from this file instead of the installed one ("" restores). Takes effect
    // for the first view made after it.
    static void setModulePathOverride(const QString& path);
    // The module's file: <executable's folder>/../lib/norvane/libnorvane_web.so.
    static QString modulePath();

    void setBeforeNavigate(BeforeNavigate handler) { beforeNavigate_ = std::move(handler); }
    void setCommandStateChange(CommandStateChange handler);

    void setUrl(const QUrl& url);
    QUrl url() const;
    // Navigates to a local path or to a URL text ("about:blank").
    void navigate(const QString& pathOrUrl);
    // The current location as the old control gave it: "file:///" + URL-encoded path for a local file.
    QString locationUrl() const;
    void goBack();
    void goForward();
    // Runs a script in the page; `done` receives its result (never called without the web engine).
    void runJavaScript(const QString& script, const std::function<void(const QVariant&)>& done);

    bool confined() const { return confined_; }
    void setConfined(bool on) { confined_ = on; }
    // Main-frame navigations a page starts (links, forms) that a confined view lets through all the
    // same: those to a URL this answers true for.
    void setAllowedPageNavigation(std::function<bool(const QUrl&)> allowed) { allowed_ = std::move(allowed); }
    // Links and forms of the page lead to local files as in a browser: a page-started navigation to a
    // plain local file that can be read is shown; for any other the status line says why the page stays
    // (`elsewhere` ends the note on a page that is not a local file, e.g. where else it can be seen).
    void followLocalPages(const QString& elsewhere = QString());
    // Page-started main-frame navigations the view's owner takes itself (`submitted`: a form's): `take`
    // answers true when it did (it showed another location, or said in the status line why the page
    // stays); the engine then does not go there. Asked before the confinement and the allowed navigations.
    using OwnNavigation = std::function<bool(const QUrl& url, bool submitted)>;
    void setOwnNavigation(OwnNavigation take) { own_ = std::move(take); }

    // A line of status text under the page (hidden while empty).
    void setStatusText(const QString& text);
    QString statusText() const;

    // Why a page cannot show the local file at `path` ("" when it is a plain file that can be read): the
    // system's reason ("No such file or directory", "Permission denied", "Is a directory").
    static QString localFileProblem(const QString& path);

signals:
    // A page-started navigation was refused by the confinement.
    void navigationRefused(const QUrl& url);
    void loadFinished(bool ok);

private:
    bool acceptNavigation(const QUrl& url, HtmlNavigation type, bool isMainFrame) override;
    bool acceptPostSubmission(const QUrl& action, const QByteArray& body) override;
    bool acceptGetSubmission(const QUrl& action, const QByteArray& query) override;
    bool acceptLinkNavigation(const QString& href) override;
    void submissionRefused(const QString& reason) override;
    void commandStateChanged(int command, bool enabled) override;
    void pageLoaded(bool ok) override;

    HtmlViewBackend* backend_ = nullptr;   // a child widget
    QLabel* missing_ = nullptr;            // shown in its place without the web engine
    QUrl url_;                             // the last location asked for
    BeforeNavigate beforeNavigate_;
    CommandStateChange commandState_;
    bool confined_ = true;
    std::function<bool(const QUrl&)> allowed_;
    OwnNavigation own_;
    QLabel* status_ = nullptr;
    QUrl announcedPost_;   // a POST already reported through the watcher; its navigation is not reported again
    QUrl announcedGet_;    // the same for a GET submission
    QUrl announcedLink_;   // the same for a followed link
};

} // namespace nv
