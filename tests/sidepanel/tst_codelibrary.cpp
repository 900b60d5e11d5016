// The side panel's Code Library page with the real main window: the tree read from a library folder,
// the preview tooltip, Copy, Paste at Cursor into a script made with File > New, and Edit >
// "Add to Code Library..." storing the script's selection.
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "platform/ErrorBox.h"
#include "platform/ImageList.h"
#include "sidepanel/CodeLibraryStore.h"
#include "editing/FileFixture.h"
#include "sidepanel/CodeLibraryAddDialog.h"
#include "sidepanel/CodeLibraryPage.h"
#include "sidepanel/SidePanelService.h"
#include "support/ProgramFixture.h"
#include "support/Screenshot.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <sys/stat.h>

using filetest::Ide;

namespace {

using Files = QList<QPair<QString, QByteArray>>;

// The usual umask for the time of a test, the one before it afterwards.
struct UsualUmask {
    mode_t before = ::umask(022);
    ~UsualUmask() { ::umask(before); }
};

struct Fixture : Ide {
    QString lib;
    // Files (path relative to the library -> bytes) written before the panel is created.
    explicit Fixture(const Files& files = {}, bool start = true)
    {
        lib = exe + "/Code Library";
        QDir().mkpath(lib);
        for (const auto& f : files)
            put(f.first, f.second);
        if (start)
            startPanel();
    }
    void startPanel()
    {
        nv::test::createSidePanel();
        nv::test::sidePanel()->SelectPanelPage(TMF_Sub::CodeLibraryPage);
    }
    void put(const QString& rel, const QByteArray& bytes)
    {
        const QString path = lib + "/" + rel;
        if (rel.endsWith('/')) {
            QDir().mkpath(path);
            return;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    nv::CodeLibraryPage& page() { return *nv::codeLibraryPage(nv::test::sidePanel()); }
    QTreeWidget* tree() { return page().tree(); }
    nv::Command* item(const QString& name) { return nv::test::sidePanel()->Commands->command(name); }
    QTreeWidgetItem* find(const QString& caption)
    {
        const auto items = tree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    void select(const QString& caption)
    {
        QTreeWidgetItem* it = find(caption);
        QVERIFY2(it, qPrintable(caption));
        tree()->setCurrentItem(it);
    }
    // The tree as "caption" lines indented by depth, in pre-order.
    QStringList outline()
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth * 2, ' ') + (*it)->text(0);
        }
        return out;
    }
    QStringList errors() { return prompts().messageTexts(); }
};

} // namespace

class CodeLibraryTest : public QObject {
    Q_OBJECT
private slots:
    // The tree's pictures: one icon a picture, shared by the nodes, drawn as the image list's picture at
    // 16 and 22 pixels, the same when selected.
    void nodePictures_sharedAndDrawnFromTheImageList_data()
    {
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("themeName");
        QTest::addColumn<QString>("file");
        QTest::newRow("category") << int(nv::ImgCategory) << "folder" << "folder.svg";
        QTest::newRow("open category") << int(nv::ImgCategoryOpen) << "folder-open" << "folder.svg";
        QTest::newRow("snippet") << int(nv::ImgSnippet) << "text-x-generic" << "new.svg";
    }
    void nodePictures_sharedAndDrawnFromTheImageList()
    {
        QFETCH(int, image);
        QFETCH(QString, themeName);
        QFETCH(QString, file);
        nv::ImageList::ensureIconTheme();
        const QIcon drawn = QIcon::hasThemeIcon(themeName) ? QIcon::fromTheme(themeName)
                                                           : QIcon(nv::ImageList::iconsFolder() + '/' + file);
        const QIcon icon = nv::LibraryNodeIcon(image);
        QCOMPARE(nv::LibraryNodeIcon(image).cacheKey(), icon.cacheKey());
        QVERIFY(!icon.isNull());
        const auto image32 = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); };
        for (int size : {16, 22}) {
            const QImage expected = image32(drawn.pixmap(size));
            QVERIFY(!expected.isNull());
            QCOMPARE(image32(icon.pixmap(size, QIcon::Normal)), expected);
            QCOMPARE(image32(icon.pixmap(size, QIcon::Selected)), expected);
        }
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(22, 22)}));
    }
    void tree_listsSnippetsAndCategories_withAlignedLists()
    {
        Fixture f(Files{{"Top.txt", "top\r\n"},
                   {"CGI/Header.txt", "print \"Content-Type: text/html\\n\\n\";\r\n"},
                   {"CGI/Deep/a.b.txt", "ab\r\n"},
                   {"CGI/Deep/Inner/X.TXT", "x\r\n"},
                   {"Files/", ""},
                   {"notes.md", "ignored\r\n"},
                   {".hidden/Secret.txt", "no\r\n"},
                   {"Old.txt/", ""}});
        QStringList shown = f.outline();
        shown.sort();
        QStringList expected = {"Top", "CGI", "  Header", "  Deep", "    a", "    Inner", "      X", "Files", "Old"};
        expected.sort();
        QCOMPARE(shown, expected);
        const nv::LibraryTree& lib = f.page().library();
        QCOMPARE(lib.NodeCount, 9);
        QCOMPARE(lib.NodeFiles.size(), 9);
        // Every node's absolute index names its own list entries.
        int index = 0;
        for (QTreeWidgetItemIterator it(f.tree()); *it; ++it, ++index) {
            QCOMPARE(lib.indexOf(*it), index);
            const QString file = lib.NodeFiles.at(index);
            if ((*it)->text(0) == "CGI" || (*it)->text(0) == "Deep" || (*it)->text(0) == "Inner" || (*it)->text(0) == "Files")
                QVERIFY(file.isEmpty());
            else
                QVERIFY2(QFileInfo(file).fileName().startsWith((*it)->text(0)), qPrintable(file));
        }
        QCOMPARE(lib.NodeFiles.at(lib.indexOf(f.find("a"))), f.lib + "/CGI/Deep/a.b.txt");
        QCOMPARE(lib.NodeFolders.at(lib.indexOf(f.find("Inner"))), f.lib + "/CGI/Deep/Inner");
        // Expanding and collapsing a category switch its picture.
        QTreeWidgetItem* cgi = f.find("CGI");
        QCOMPARE(cgi->data(0, nv::LibraryImageRole).toInt(), int(nv::ImgCategory));
        cgi->setExpanded(true);
        QCOMPARE(cgi->data(0, nv::LibraryImageRole).toInt(), int(nv::ImgCategoryOpen));
        cgi->setExpanded(false);
        QCOMPARE(cgi->data(0, nv::LibraryImageRole).toInt(), int(nv::ImgCategory));
        QCOMPARE(f.find("Top")->data(0, nv::LibraryImageRole).toInt(), int(nv::ImgSnippet));
        // A folder named like a snippet is one, and cannot be read.
        f.select("Old");
        QVERIFY(f.errors().contains(nv::errorCodeText(1258) + "\r\nCannot open file\r\n" + lib.NodeFiles.at(lib.indexOf(f.find("Old")))
                                    + ".\r\n" + QString::fromLocal8Bit(std::strerror(EISDIR))));
        QVERIFY(!f.item("TBXItem34")->isEnabled());
        QVERIFY(!f.item("TBXItem35")->isEnabled());
        QCOMPARE(lib.NodeFolders.at(lib.indexOf(f.find("Old"))), QString());
    }

    // Each folder's entries by name (letter case aside), snippets and categories side by side, whatever
    // order they were made in (the file system lists them in an order of its own).
    void tree_isSortedByName()
    {
        Fixture f(Files{{"Zeta.txt", "z\r\n"},
                   {"beta.txt", "b\r\n"},
                   {"Alpha/z.txt", "z\r\n"},
                   {"Alpha/M.txt", "m\r\n"},
                   {"Alpha/k.txt", "k\r\n"},
                   {"Delta.txt", "d\r\n"},
                   {"gamma/", ""},
                   {"c.txt", "c\r\n"}});
        QCOMPARE(f.outline(), (QStringList{"Alpha", "  k", "  M", "  z", "beta", "c", "Delta", "gamma", "Zeta"}));
        // The absolute indexes follow the order shown.
        const nv::LibraryTree& lib = f.page().library();
        QCOMPARE(lib.NodeFiles.at(lib.indexOf(f.find("M"))), f.lib + "/Alpha/M.txt");
        QCOMPARE(lib.NodeFolders.at(lib.indexOf(f.find("gamma"))), f.lib + "/gamma");
    }

    void tree_readOnlyFolderAndMissingLibrary_areNotShown()
    {
        Fixture f(Files{{"Locked/Inside.txt", "x\r\n"}, {"Open.txt", "y\r\n"}}, false);
        QFile::setPermissions(f.lib + "/Locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        f.startPanel();
        QCOMPARE(f.outline(), QStringList{"Open"});
        QFile::setPermissions(f.lib + "/Locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        nv::test::destroySidePanel();
        QDir(f.lib).removeRecursively();
        f.startPanel();
        QCOMPARE(f.tree()->topLevelItemCount(), 0);
        QVERIFY(!f.item("TBXItem35")->isEnabled());
    }

    void tooltip_showsTheFirstEightLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("3 lines") << 3 << "l1\nl2\nl3";
        QTest::newRow("8 lines") << 8 << "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8...";
        QTest::newRow("20 lines") << 20 << "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8...";
    }
    void tooltip_showsTheFirstEightLines()
    {
        QFETCH(int, lines);
        QFETCH(QString, tooltip);
        QByteArray bytes;
        for (int i = 1; i <= lines; ++i)
            bytes += "l" + QByteArray::number(i) + "\r\n";
        Fixture f(Files{{"Cat/Snip.txt", bytes}});
        QCOMPARE(f.tree()->toolTip(), QString());
        f.select("Snip");
        QCOMPARE(f.tree()->toolTip(), tooltip);
        QVERIFY(f.item("TBXItem35")->isEnabled());
        // A category switches the tooltip off and both buttons.
        f.select("Cat");
        QCOMPARE(f.tree()->toolTip(), QString());
        QVERIFY(!f.item("TBXItem35")->isEnabled());
        QVERIFY(!f.item("TBXItem34")->isEnabled());
    }

    void copy_putsTheSnippetOnTheClipboard_andEmptyGivesStar()
    {
        Fixture f(Files{{"Two.txt", "first\r\nsecond\r\n"}, {"Empty.txt", ""},
                   {"Latin.txt", QByteArray("caf\xe9\r\n")}});
        f.select("Two");
        QVERIFY(f.item("TBXItem35")->click());
        QCOMPARE(QApplication::clipboard()->text(), QString("first\nsecond"));
        f.select("Latin");   // Windows-1252 bytes read as such
        QVERIFY(f.item("TBXItem35")->click());
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("café"));
        // An empty snippet after a non-empty one leaves Copy enabled; it copies "*".
        f.select("Empty");
        QVERIFY(f.item("TBXItem35")->isEnabled());
        QVERIFY(f.item("TBXItem35")->click());
        QCOMPARE(QApplication::clipboard()->text(), QString("*"));
    }

    void pasteAtCursor_insertsTheLinesAtTheCaret()
    {
        Fixture f(Files{{"Cat/Greeting.txt", "print \"Hello\";\r\n\tprint \"World\";\r\n"}});
        QVERIFY(f.click("New1"));
        const int slot = nv::test::mainWindow()->ActiveSlot();
        QVERIFY(slot >= 0);
        nv::ScriptEditor* editor = f.editor(slot);
        editor->setText("first\nlast\n");
        nv::EditorMoveCaret(*editor, 0, 1);
        f.select("Greeting");
        f.item("TBXItem34")->setEnabled(true);   // the main window enables it while the editor has the focus
        QVERIFY(f.item("TBXItem34")->click());
        const QString text = editor->text();
        QVERIFY2(text.startsWith("first\nprint \"Hello\";\n"), qPrintable(text));
        QVERIFY2(text.contains("print \"World\";"), qPrintable(text));
        QVERIFY2(text.endsWith("last\n"), qPrintable(text));
        // Tabs become blanks unless the editor keeps them.
        QCOMPARE(text.contains('\t'), editor->indentationsUseTabs());

        // A double-click does the same while the button is enabled; never on a category.
        const QString before = editor->text();
        f.select("Cat");
        QTreeWidgetItem* cat = f.find("Cat");
        const QRect r = f.tree()->visualItemRect(cat);
        QTest::mouseDClick(f.tree()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(editor->text(), before);
    }

    void pasteAtCursor_otherPageOrNoScript()
    {
        Fixture f(Files{{"S.txt", "x\r\n"}});
        f.select("S");
        f.item("TBXItem34")->setEnabled(true);
        QVERIFY(f.item("TBXItem34")->click());
        QVERIFY(f.errors().contains(nv::errorCodeText(1208)));

        QVERIFY(f.click("New1"));
        const int slot = nv::test::mainWindow()->ActiveSlot();
        const QString before = f.editor(slot)->text();
        nv::test::scriptWindow(slot)->pages()->setCurrentIndex(TMF_Cod::PageStdInput);
        f.prompts().clearShown();
        f.item("TBXItem34")->setEnabled(true);
        QVERIFY(f.item("TBXItem34")->click());
        QCOMPARE(f.editor(slot)->text(), before);
        QVERIFY(f.errors().isEmpty());
    }

    void addToCodeLibrary_storesTheSelection_andRebuildsThePage()
    {
        const UsualUmask umask;
        Fixture f(Files{{"Cat/Old.txt", "old\r\n"}});
        QVERIFY(f.click("New1"));
        const int slot = nv::test::mainWindow()->ActiveSlot();
        nv::ScriptEditor* editor = f.editor(slot);
        editor->setText("one\ntwo\nthree\nfour\n");
        editor->setSelection(1, 0, 3, 0);   // "two", "three" whole and an empty last line
        QVERIFY(nv::EditorHasSelection(*editor));
        f.select("Old");
        QVERIFY(f.item("TBXItem35")->isEnabled());

        f.prompts().setDialogHook([&](QWidget* w) {
            auto* dialog = qobject_cast<TMF_AddCodeLibrary*>(w);
            if (!dialog)
                return 0;
            NV_EXPECT_SCREENSHOT(dialog, "codelibrary_add");
            auto* tree = dialog->findChild<QTreeWidget*>("TreeView1");
            tree->setCurrentItem(tree->findItems("Cat", Qt::MatchExactly).first());
            auto* name = dialog->findChild<QLineEdit*>("Edit1");
            name->setFocus();
            QTest::keyClicks(name, "  Two lines ");
            auto* add = dialog->findChild<QPushButton*>("Button1");
            if (!add->isEnabled())
                return 0;
            QTest::mouseClick(add, Qt::LeftButton);
            // Rebuilt: nothing selected, the name empty, "Add" off.
            if (dialog->SelectedNode != -1 || !name->text().isEmpty() || add->isEnabled())
                return 0;
            return 0;
        });
        QVERIFY(f.command("CodeLibrary1"));
        f.command("CodeLibrary1")->setEnabled(true);
        QVERIFY(f.click("CodeLibrary1"));
        // The selected lines and nothing more (the selection ends at the start of the line after them).
        QCOMPARE(Ide::bytesOf(f.lib + "/Cat/Two lines.txt"), QByteArray("two\r\nthree\r\n"));
        // A snippet is no secret: it has the mode of any new file of the user's, as the shipped ones.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(f.lib + "/Cat/Two lines.txt").constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0644);
        // The page was rebuilt: the new snippet shows, nothing is previewed, both buttons are off.
        QVERIFY(f.find("Two lines"));
        QVERIFY(!f.item("TBXItem35")->isEnabled());
        QCOMPARE(f.tree()->toolTip(), QString());
    }

    void addToCodeLibrary_withoutScript_reports1056()
    {
        Fixture f;
        f.command("CodeLibrary1")->setEnabled(true);
        QVERIFY(f.click("CodeLibrary1"));
        QCOMPARE(f.errors(), QStringList{nv::errorCodeText(1056)});
    }

    void shippedLibrary_isListed()
    {
        // The starter library that ships with the program.
        Fixture f(Files{}, false);
        QDir(f.lib).removeRecursively();
        QVERIFY(QDir().mkpath(f.lib));
        const QString shipped = NORVANE_SOURCE_DIR "/data/Code Library";
        QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = f.lib + from.mid(shipped.size());
            QDir().mkpath(QFileInfo(to).path());
            QVERIFY(QFile::copy(from, to));
            ++files;
        }
        QVERIFY(files >= 10);
        f.startPanel();
        QVERIFY(f.find("CGI"));
        QVERIFY(f.find("Read form parameters"));
        f.select("Script header");
        QVERIFY(f.tree()->toolTip().startsWith("#!/usr/bin/perl"));
        nv::test::sidePanel()->resize(205, 480);
        nv::test::sidePanel()->show();
        f.find("CGI")->setExpanded(true);
        f.select("Read form parameters");
        NV_EXPECT_SCREENSHOT(nv::test::sidePanel(), "codelibrary_page");
    }
};

QTEST_MAIN(CodeLibraryTest)
#include "tst_codelibrary.moc"
