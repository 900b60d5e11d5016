#pragma once
// The help window (object "MF_Help"): the help pages in a browser pane, with a contents tree (from the
// folder's "contents.txt") and an index (from each page's title and its "keywords" meta line) beside it.
// Links between pages stay in the window; web addresses go to the desktop's browser; nothing outside
// the help folder is opened here.
#include <QHash>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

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

    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contentsTree() const { return tree_; }
    QListWidget* indexList() const { return index_; }
    QLineEdit* indexEdit() const { return indexEdit_; }
    QTabWidget* tabs() const { return tabs_; }

    // The first topic of the contents ("intro").
    static QString startTopic() { return QStringLiteral("intro"); }

private:
    void buildContents();
    void buildIndex();
    void linkClicked(const QUrl& url);
    void sourceChanged(const QUrl& url);
    void indexTextEdited(const QString& text);
    void openIndexEntry();

    QString folder_;
    QString current_;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLineEdit* indexEdit_ = nullptr;
    QListWidget* index_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QHash<QString, QTreeWidgetItem*> treeItems_;
};
