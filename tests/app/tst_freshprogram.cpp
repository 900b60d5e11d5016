// A program started after another in the same test process starts as a fresh one: what each subsystem
// keeps for the rest of its run (dialog memories, search state, ...) goes with the main window that
// holds it, and the next main window builds its subsystems anew. Each case uses a folder's state as a
// user would, restarts, and lists what still differs from a freshly started program. The same restart
// without the rebuild (the main window and its subsystems kept, only the script windows closed) must
// leave some of it behind: that shows the check sees the state it is about.
#include "editing/SearchFixture.h"

#include "editing/EditingSubsystem.h"
#include "editing/ExportCommands.h"

using nv::test::ProgramFixture;
using Rebuild = nv::test::ProgramFixture::Rebuild;

namespace {

// A named check: true when the piece of state is not what a fresh program has.
struct Piece {
    const char* name;
    bool stale;
};

QStringList staleOf(std::initializer_list<Piece> pieces)
{
    QStringList stale;
    for (const Piece& piece : pieces)
        if (piece.stale)
            stale << QString::fromLatin1(piece.name);
    return stale;
}

// What of the editing layer's state (editing/EditingSubsystem.h) differs from a freshly started
// program's.
QStringList staleEditingState()
{
    nv::EditingSubsystem* editing = nv::EditingSubsystem::current();
    if (!editing)
        return {QStringLiteral("no editing subsystem")};
    const nv::FileDialogMemory dialogs;
    const nv::SearchState search;
    const nv::ReplaceState replace;
    const nv::EditorSearchOptions options;
    const nv::FileDialogMemory& d = nv::fileDialogMemory();
    const nv::SearchState& s = nv::searchState();
    const nv::ReplaceState& r = nv::replaceState();
    const nv::EditorSearchOptions& o = nv::editorSearchOptions();
    const nv::Command* findNext = ProgramFixture::command(QStringLiteral("FindNext1"));
    return staleOf({
        {"Open dialog: filter", d.openFilterIndex != dialogs.openFilterIndex},
        {"Open dialog: folder", d.openFolder != dialogs.openFolder},
        {"Save As dialog: filter", d.saveFilterIndex != dialogs.saveFilterIndex},
        {"Save As dialog: folder", d.saveFolder != dialogs.saveFolder},
        {"Save As dialog: title", d.saveTitle != dialogs.saveTitle},
        {"HTML export folder", nv::LastHtmlExportFolder() != dialogs.htmlExportFolder},
        {"RTF export folder", nv::LastRtfExportFolder() != dialogs.rtfExportFolder},
        {"search: text", s.FindText != search.FindText},
        {"search: text proposed", s.LastFindText != search.LastFindText},
        {"search: case", s.CaseSensitive != search.CaseSensitive},
        {"search: whole words", s.WholeWords != search.WholeWords},
        {"search: regular expression", s.RegExpr != search.RegExpr},
        {"search: all open scripts", s.AllScripts != search.AllScripts},
        {"search: direction", s.Forward != search.Forward},
        {"search: scope", s.ScopeGlobal != search.ScopeGlobal || s.ProposedScopeGlobal != search.ProposedScopeGlobal},
        {"search: origin", s.FromCursor != search.FromCursor},
        {"search: across windows", s.StartSlot != search.StartSlot || s.CurrentSlot != search.CurrentSlot
                                       || s.Wrapped != search.Wrapped},
        {"search: selection seen", s.HasSelection != search.HasSelection},
        {"replace: text", r.ReplaceText != replace.ReplaceText || r.LastReplaceText != replace.LastReplaceText},
        {"replace: prompt", r.PromptOnReplace != replace.PromptOnReplace},
        {"replace: all", r.ReplaceAll != replace.ReplaceAll},
        {"editor options: text", o.TextToFind != options.TextToFind || o.ReplaceWith != options.ReplaceWith},
        {"editor options: flags", o.CaseSensitive != options.CaseSensitive || o.WholeWordsOnly != options.WholeWordsOnly
                                      || o.RegularExpr != options.RegularExpr || o.Forward != options.Forward
                                      || o.ScopeGlobal != options.ScopeGlobal || o.FromCursor != options.FromCursor
                                      || o.PromptOnReplace != options.PromptOnReplace
                                      || o.ReplaceAll != options.ReplaceAll},
        {"search engine: replacements counted", nv::lastReplaceCount() != 0},
        {"search engine: match shown", !nv::editorSearch().highlighted.isNull()},
        {"search engine: failure handler missing", !nv::editorSearch().failureHandler},
        {"Find Next enabled", !findNext || findNext->isEnabled()},
        {"reload offers pending", !editing->reloadOffers.pending.isEmpty() || editing->reloadOffers.asking},
        {"recovery: ending", nv::recoveryState().final},
    });
}

} // namespace

class FreshProgramTest : public QObject {
    Q_OBJECT

private slots:
    void editingState_goesWithItsProgram_data()
    {
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("rebuilt") << true;
        QTest::newRow("main window kept") << false;
    }

    void editingState_goesWithItsProgram()
    {
        QFETCH(bool, rebuilt);
        const Rebuild rebuild = rebuilt ? Rebuild::Yes : Rebuild::No;
        searchtest::SearchIde ide;
        QCOMPARE(staleEditingState(), QStringList());

        // File > Open from a folder of its own, with the second filter.
        const QString opened = ide.write(QStringLiteral("open/first.cgi"), "needle\nneedle\nNEEDLE\n");
        ide.prompts().pushFile(opened, 1);
        QVERIFY(ide.click(QStringLiteral("Open1")));
        const int slot = ProgramFixture::slotOf(QStringLiteral("first.cgi"));
        QVERIFY(slot >= 0);
        // Save As into another folder, then both exports into folders of their own.
        for (const char* folder : {"save", "html", "rtf"})
            QVERIFY(QDir().mkpath(ide.files + "/" + folder));
        ide.prompts().pushSaveFile(ide.files + "/save/second.cgi", 1);
        QVERIFY(ide.click(QStringLiteral("SaveAs1")));
        QVERIFY(QFileInfo::exists(ide.files + "/save/second.cgi"));
        ide.prompts().pushSaveFile(ide.files + "/html/page.html");
        QVERIFY(ide.click(QStringLiteral("HTMLDocument1")));
        QVERIFY(QFileInfo::exists(ide.files + "/html/page.html"));
        ide.prompts().pushSaveFile(ide.files + "/rtf/text.rtf");
        QVERIFY(ide.click(QStringLiteral("RichTextFormat1")));
        QVERIFY(QFileInfo::exists(ide.files + "/rtf/text.rtf"));
        // A case-sensitive Find, then a Replace All of another text without the question.
        ide.find({.text = QStringLiteral("needle"), .caseSensitive = true, .wholeWords = true});
        QCOMPARE(searchtest::SearchIde::selected(slot), QStringLiteral("needle"));
        QVERIFY(ide.findNextEnabled());
        ide.replace({.text = QStringLiteral("needle"), .replaceWith = QStringLiteral("pin"), .caseSensitive = true,
                     .entireScope = true, .close = searchtest::Answer::Close::ReplaceAll});
        QCOMPARE(nv::lastReplaceCount(), 2);

        const QStringList used = staleEditingState();
        for (const char* piece : {"Open dialog: filter", "Open dialog: folder", "Save As dialog: folder",
                                  "HTML export folder", "RTF export folder", "search: text", "search: case",
                                  "replace: text", "editor options: text", "search engine: replacements counted"})
            QVERIFY2(used.contains(QString::fromLatin1(piece)), piece);

        ide.restart(rebuild);
        QVERIFY(ProgramFixture::mainWindow());
        QCOMPARE(ProgramFixture::openCount(), 0);
        const QStringList stale = staleEditingState();
        if (rebuild == Rebuild::Yes)
            QCOMPARE(stale, QStringList());
        else
            QVERIFY2(!stale.isEmpty(), "the kept main window shows nothing of the first run");
        if (!stale.isEmpty())
            qInfo().noquote() << "left behind:" << stale.join(QStringLiteral(", "));
    }
};

QTEST_MAIN(FreshProgramTest)
#include "tst_freshprogram.moc"
