#pragma once
// The About box TMF_About (object MF_About): the program's picture, its version and the maker's web
// address as a link. Created by Help > About Norvane..., shown modally, freed when it closes.
#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
namespace Ui { class AboutBoxForm; }

class TMF_About final : public QDialog {
    Q_OBJECT
public:
    explicit TMF_About(QWidget* parent = nullptr);
    ~TMF_About() override;

    QLabel* link() const;          // Label2
    QLabel* picture() const;       // Image1
    // The picture as decoded from the form's JPEG data (null when it could not be decoded).
    const QImage& pictureImage() const { return picture_; }
    // The form's JPEG data.
    static QByteArray pictureData();
    // The address the link opens.
    static QString webAddress();

    // Handlers.
    void Label2Click();
    void Label2MouseMove();
    void Label2MouseDown();
    void Label2MouseUp();
    void FormMouseMove();          // also Panel1MouseMove

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setLinkColour(const QColor& colour);
    std::unique_ptr<Ui::AboutBoxForm> ui_;
    QImage picture_;
};

extern TMF_About* MF_About;

namespace nv {
// Aboutnorvane1Click: creates MF_About and shows it modally.
void ShowAboutBox();
}
