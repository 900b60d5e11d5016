#pragma once
// The contract between HtmlView and the browser module that the program loads on first use. The module
// (web/) implements the engine side; HtmlView keeps every decision (before-navigate, confinement). Only
// Qt Core and Widgets types cross it, so the program itself never links the web engine.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace nv {

// What started a navigation, as far as the host needs to know.
enum class HtmlNavigation { Typed, BackForward, Reload, FormSubmitted, Other };

// HtmlView's side: the module reports to it.
class HtmlViewHost {
public:
    // Before a navigation: true when it goes on.
    virtual bool acceptNavigation(const QUrl& url, HtmlNavigation type, bool isMainFrame) = 0;
    // A form sent with POST, before it leaves the page: true when it goes on.
    virtual bool acceptPostSubmission(const QUrl& action, const QByteArray& body) = 0;
    // A form sent with GET, with its query string exactly as the form encodes it (the navigation's own
    // URL has lost that: "%7E" comes back as "~"): true when it goes on.
    virtual bool acceptGetSubmission(const QUrl& action, const QByteArray& query) = 0;
    // A link clicked in the top document, with its URL text as the page holds it (the query's escapes
    // kept, which the navigation's own URL has lost): true when it goes on.
    virtual bool acceptLinkNavigation(const QString& href) = 0;
    // A submission the page could not send as the engine would (its form's charset has no encoder
    // here): it stays on the page, and `reason` says why.
    virtual void submissionRefused(const QString& reason) = 0;
    // Back (2) or forward (1) became enabled or disabled.
    virtual void commandStateChanged(int command, bool enabled) = 0;
    virtual void pageLoaded(bool ok) = 0;

protected:
    ~HtmlViewHost() = default;
};

// One browser view made by the module: a widget whose parent owns it.
class HtmlViewBackend {
public:
    virtual ~HtmlViewBackend() = default;
    virtual QWidget* widget() = 0;
    virtual void setUrl(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void runJavaScript(const QString& script, const std::function<void(const QVariant&)>& done) = 0;
};

// The module's entry: makes views that all share one off-the-record profile.
class HtmlViewFactory {
public:
    virtual ~HtmlViewFactory() = default;
    // nullptr when the web engine cannot run here; unavailableReason() then says why.
    virtual HtmlViewBackend* create(QWidget* parent, HtmlViewHost* host) = 0;
    virtual QString unavailableReason() const = 0;
};

} // namespace nv

#define NV_HTMLVIEW_FACTORY_IID "org.norvane.HtmlViewFactory/3"
Q_DECLARE_INTERFACE(nv::HtmlViewFactory, NV_HTMLVIEW_FACTORY_IID)
