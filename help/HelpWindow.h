#pragma once
// The help window (object "MF_Help"): the help pages in a browser pane, with a contents tree (from the
// folder's "contents.txt") and an index (from each page's title and its "keywords" meta line) beside it.
// Links between pages stay in the window; web addresses go to the desktop's browser; nothing outside
// the help folder is opened here.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QResizeEvent;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// Esc, Ctrl+W and Alt+F4 close it, wherever its focus is (keys of its own window, which a dialog it was
// opened from leaves in reach).
class THelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows the topic's page; false (and a note on the contents) when the id has no page.
    bool showTopic(const QString& topicId);
    // The contents tab and the first page.
    void showContentsPage();
    // The topic id of the page shown ("" for a note).
    QString currentTopic() const { return current_; }
    void bringToFront();
    // The window's own Close button, shown only where no window manager gives the window a frame with
    // a close box.
    QPushButton* closeButton() const { return close_; }
    // The window that is active again when the help window closes while it is the active one (the
    // dialog or window it was opened from): without a window manager no one else gives it the keyboard.
    void setReturnTo(QWidget* window) { returnTo_ = window; }

    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contentsTree() const { return tree_; }
    QListWidget* indexList() const { return index_; }
    QLineEdit* indexEdit() const { return indexEdit_; }
    QTabWidget* tabs() const { return tabs_; }

    // The first topic of the contents ("intro").
    static QString startTopic() { return QStringLiteral("intro"); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildContents();
    void addCloseKeys();
    void buildIndex();
    void linkClicked(const QUrl& url);
    void sourceChanged(const QUrl& url);
    void indexTextEdited(const QString& text);
    void openIndexEntry();
    void fitContentsWidth();

    QString folder_;
    QString current_;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLineEdit* indexEdit_ = nullptr;
    QListWidget* index_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QSplitter* split_ = nullptr;
    int contentsWidth_ = 260;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* close_ = nullptr;
    QPointer<QWidget> returnTo_;
    bool closedWhileActive_ = false;
    QHash<QString, QTreeWidgetItem*> treeItems_;
};
