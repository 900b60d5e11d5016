#pragma once
// HtmlView: the IDE's embedded browser over QWebEngineView. All views share one profile, made when the
// first view is made (so the web engine starts only when a browser page is first shown). Local pages may
// not read other files or the network.
//
// Before every main-frame navigation the view calls its before-navigate handler with the URL text, the
// bytes of a POST body (nullptr when the navigation carries none) and a cancel flag. Navigations the IDE
// starts (setUrl/load), back/forward and reloads come through it too. A POST body is not given to the
// page's navigation request by the web engine, so a small script put into every page watches form
// submissions: for a form sent with POST it hands method, action and body to the view synchronously
// (through the page's prompt channel, before the submission leaves the page) and cancels the
// submission when the handler cancels. Back and forward report their enabled state by the
// command-state handler (command 1 forward, 2 back), as the old browser control did.
//
// A confined view (the default) refuses navigations that a page starts by itself (links, forms,
// redirects, scripts) to anything but the document it shows: no other file, no network.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineView>

#include <functional>

class QWebEngineProfile;

namespace nv {

class HtmlView : public QWebEngineView {
    Q_OBJECT
public:
    using BeforeNavigate = std::function<void(const QString& url, const QByteArray* postData, bool& cancel)>;
    using CommandStateChange = std::function<void(int command, bool enabled)>;
    enum Command { CommandForward = 1, CommandBack = 2 };

    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    // The one profile of every web view of the IDE (off the record, no network access for local files).
    static QWebEngineProfile* sharedProfile();

    void setBeforeNavigate(BeforeNavigate handler) { beforeNavigate_ = std::move(handler); }
    void setCommandStateChange(CommandStateChange handler);

    // Navigates to a local path or to a URL text ("about:blank").
    void navigate(const QString& pathOrUrl);
    // The current location as the old control gave it: "file:///" + URL-encoded path for a local file.
    QString locationUrl() const;
    void goBack();
    void goForward();

    bool confined() const { return confined_; }
    void setConfined(bool on) { confined_ = on; }

    // Number of navigations refused by the confinement (for diagnostics and tests).
    int refusedCount() const { return refused_; }

signals:
    // A page-started navigation was refused by the confinement.
    void navigationRefused(const QUrl& url);

private:
    friend class HtmlViewPage;
    // From the page: true when the navigation goes on.
    bool acceptNavigation(const QUrl& url, int type, bool isMainFrame);
    // From the page's submission watcher: a POST submission; true when it goes on.
    bool acceptPostSubmission(const QUrl& action, const QByteArray& body);
    // From the watcher: a GET submission with its query string exactly as the form encodes it (the
    // navigation's own URL has lost that: "%7E" comes back as "~"); true when it goes on.
    bool acceptGetSubmission(const QUrl& action, const QByteArray& query);

    BeforeNavigate beforeNavigate_;
    CommandStateChange commandState_;
    bool confined_ = true;
    int refused_ = 0;
    QUrl announcedPost_;   // a POST already reported through the watcher; its navigation is not reported again
    QUrl announcedGet_;    // the same for a GET submission
};

} // namespace nv
