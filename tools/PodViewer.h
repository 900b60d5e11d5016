#pragma once
// The POD viewer: Perl > "P&od Viewer..." renders the POD of the active script to HTML with the
// installed perl's Pod::Html and shows it in the viewer window TMF_POD (object MF_POD), a non-modal
// window over a QTextBrowser (local static HTML, no scripts). The rendering files "POD_HTML.pl",
// "POD_HTML.pod" and "POD_HTML.html" live in the private temporary folder; the renderer is process
// entry 12 of the main window's ChildProcessTable and is waited for, bounded, through the Waits seam.
// Errors: 1306 no active script, 1307 the interpreter could not be started, 1308 the renderer still
// ran after ten seconds, 1309 it ended without writing the page. The viewer belongs to the main window's
// tools subsystem (tools/ToolsSubsystem.h), which makes it when first needed and destroys it with itself.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QTextBrowser;
class QUrl;
namespace nv { class ToolsSubsystem; }
namespace Ui { class PodViewerForm; }

class TMF_POD final : public QWidget {
    Q_OBJECT
public:
    explicit TMF_POD(QWidget* parent = nullptr);
    ~TMF_POD() override;

    QTextBrowser* browser() const;
    // Shows the viewer: a visible one is restored and focused; a hidden one comes back at 630 x 420
    // (centred on the desktop the first time).
    void ShowViewer();

private:
    std::unique_ptr<Ui::PodViewerForm> ui_;
    bool placed_ = false;
};

namespace nv {

// The lines of the rendering script for a temporary folder (with its trailing '/') and the Doc
// setting; each path is written as a Perl single-quoted string's content.
QStringList PodRenderingScript(const QString& tempFolder, const QString& docPath);
// Perl > "P&od Viewer..." with the viewer of `tools`. A script whose page has no text (no POD in it)
// shows NoPodText instead.
void PodViewer1Click(ToolsSubsystem& tools);
// Shows the rendered page file `page` in the viewer's browser; the names it holds resolve against
// `scriptUrl` (the script's file) when given, else against the page's own place.
void ShowPodPage(QTextBrowser* browser, const QString& page, const QUrl& scriptUrl);
// What the viewer shows for a script without POD; `caption` is the script window's caption.
QString NoPodText(const QString& caption);

} // namespace nv
