// The file dialogs that remember a choice for the rest of a run (File > Open, Save As, File > Export
// to HTML and to RTF) remember it in that program only: the next program, started after the first has
// ended in the same test process, is offered what a fresh program is offered. Each row shows the
// dialog in a fresh program, chooses another folder (and another filter where there are several),
// checks that the same program now offers that choice, ends it, and shows the dialog in the next one.
#include "editing/FileFixture.h"

using filetest::Ide;

namespace {

struct Offer {
    QString folder;
    int filterIndex = -1;
    QString caption;
};

// Shows the dialog of the main-window item `item` and cancels it; what the dialog was offered.
Offer offerOf(Ide& ide, const QString& item, bool openDialog)
{
    if (openDialog)
        ide.prompts().pushFile(QString());
    else
        ide.prompts().pushSaveFile(QString());
    const int before = int(ide.prompts().shown().size());
    if (!ide.click(item) || ide.prompts().shown().size() != before + 1)
        return {QStringLiteral("<no dialog>"), -1, {}};
    const auto& shown = ide.prompts().last();
    const auto expected = openDialog ? nv::test::ScriptedPrompts::Kind::OpenFile
                                     : nv::test::ScriptedPrompts::Kind::SaveFile;
    if (shown.kind != expected)
        return {QStringLiteral("<another prompt>"), -1, {}};
    return {shown.request.folder, shown.request.filterIndex, shown.request.caption};
}

} // namespace

class DialogMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void aChoiceIsRemembered_inItsProgramOnly_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("openDialog");
        QTest::addColumn<bool>("needsScript");
        QTest::addColumn<QString>("chosenName");
        QTest::addColumn<int>("chosenFilter");   // -1: the dialog has one filter
        QTest::newRow("File > Open") << "Open1" << true << false << "chosen.cgi" << 1;
        QTest::newRow("File > Save As") << "SaveAs1" << false << true << "chosen.cgi" << 1;
        QTest::newRow("Export to HTML") << "HTMLDocument1" << false << true << "chosen.html" << -1;
        QTest::newRow("Export to RTF") << "RichTextFormat1" << false << true << "chosen.rtf" << -1;
    }

    void aChoiceIsRemembered_inItsProgramOnly()
    {
        QFETCH(QString, item);
        QFETCH(bool, openDialog);
        QFETCH(bool, needsScript);
        QFETCH(QString, chosenName);
        QFETCH(int, chosenFilter);

        Offer fresh;
        QString firstRoot;
        QString chosenFolder;
        {
            Ide ide;
            firstRoot = ide.root.path();
            if (needsScript)
                QVERIFY(ide.newScript());
            fresh = offerOf(ide, item, openDialog);
            QVERIFY2(fresh.filterIndex >= 0, qPrintable(fresh.folder));
            QVERIFY(fresh.filterIndex != chosenFilter);

            chosenFolder = ide.files + "/chosen";
            QVERIFY(QDir().mkpath(chosenFolder));
            const QString chosen = chosenFolder + "/" + chosenName;
            if (openDialog) {
                ide.write("chosen/" + chosenName, "print 1;\n");
                ide.prompts().pushFile(chosen, chosenFilter);
            } else {
                ide.prompts().pushSaveFile(chosen, chosenFilter);
            }
            QVERIFY(ide.click(item));
            QVERIFY2(QFileInfo::exists(chosen), qPrintable(chosen));

            // The same program offers the choice the next time.
            const Offer again = offerOf(ide, item, openDialog);
            QCOMPARE(again.folder, chosenFolder);
            if (chosenFilter >= 0)
                QCOMPARE(again.filterIndex, chosenFilter);
        }

        Ide next;
        if (needsScript)
            QVERIFY(next.newScript());
        const Offer offered = offerOf(next, item, openDialog);
        QString expectedFolder = fresh.folder;
        expectedFolder.replace(firstRoot, next.root.path());
        QCOMPARE(offered.folder, expectedFolder);
        QCOMPARE(offered.filterIndex, fresh.filterIndex);
        QCOMPARE(offered.caption, fresh.caption);
    }
};

QTEST_MAIN(DialogMemoryTest)
#include "tst_dialogmemory.moc"
