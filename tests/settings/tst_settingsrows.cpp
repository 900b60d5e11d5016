// The rows of the settings table as the program uses them: each row's member takes what the start-up
// read finds under the row's key and gives it back unchanged, no two rows share a member, what the
// Options command writes reads back into the same members, and the settings' change signal names the
// rows an accepted dialog set and no others.
#include "tst_options_fixture.h"

#include "platform/EnvModel.h"
#include "settings/LoadSettings.h"
#include "settings/SettingsChange.h"
#include "settings/SettingsTable.h"

using nv::IdeSettings;
using nv::SettingId;
using nv::SettingRow;
using optest::Ide;

namespace {

bool hasMember(const SettingRow& row)
{
    return row.toMember && row.fromMember;
}

// A text the row's member holds as it is and that is not the row's default: a number of its own for a
// row held as text, else the first of the codes the member keeps.
QString sampleFor(const SettingRow& row, int index)
{
    const QString def = nv::settingDefault(row, nv::DefaultContext{});
    for (const QString& candidate : {QString::number(100 + index), QStringLiteral("t"), QStringLiteral("f"),
                                     QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("M")}) {
        IdeSettings s;
        row.toMember(s, candidate);
        if (candidate != def && row.fromMember(s) == candidate)
            return candidate;
    }
    return {};
}

IdeSettings loadFrom(nv::SettingsStore& store, const QString& executableFolder, int osCode = 0)
{
    // The read sets the environment's variables; the program's stay as they were.
    nv::EnvModel& env = nv::EnvModel::instance();
    const QProcessEnvironment before = env.environment();
    nv::LoadSettingsContext c;
    c.store = &store;
    c.executableFolder = executableFolder;
    c.osCode = osCode;
    c.env = &env;
    IdeSettings s;
    nv::LoadSettings(s, c);
    env.reset(before);
    return s;
}

QString rowName(const SettingRow& row)
{
    return row.key + QLatin1Char('|') + row.name;
}

// The Options rows that hold a member.
QList<SettingId> optionsRows()
{
    QList<SettingId> ids;
    for (const SettingRow& row : nv::settingsTable())
        if ((row.use & nv::UseOptions) && hasMember(row)) ids << row.id;
    return ids;
}

} // namespace

class SettingsRowsTest : public QObject {
    Q_OBJECT
private slots:
    // Every row with a member, all at once with texts of their own: the start-up read puts each into
    // its member and the member gives it back, so no row reads into another row's member.
    void everyRow_roundTripsThroughItsMember()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("Syntax");
        nv::MemorySettingsStore store;
        store.write("\\View\\Perl", "OS", "0");   // the interval is kept only when OS is the current one
        QMap<SettingId, QString> samples;
        int index = 0;
        for (const SettingRow& row : nv::settingsTable()) {
            ++index;
            if (!hasMember(row)) continue;
            QVERIFY2(row.id != SettingId::None, qPrintable(rowName(row)));
            QVERIFY2(row.use & nv::UseStartupRead, qPrintable(rowName(row)));
            const QString sample = sampleFor(row, index);
            QVERIFY2(!sample.isEmpty(), qPrintable(rowName(row)));
            QVERIFY2(!samples.contains(row.id), qPrintable(rowName(row)));
            samples.insert(row.id, sample);
            store.write(row.key, row.name, sample);
        }
        const IdeSettings s = loadFrom(store, dir.path());
        for (auto it = samples.cbegin(); it != samples.cend(); ++it) {
            const SettingRow& row = nv::settingRow(it.key());
            QCOMPARE(int(row.id), int(it.key()));   // the id finds its own row
            QVERIFY2(row.fromMember(s) == it.value(), qPrintable(rowName(row) + " gave " + row.fromMember(s)));
        }
    }

    // "Default" and OK write every row of the dialog; a start-up read of that store fills the same
    // members as the Options command left in memory.
    void optionsWrites_readBackIntoTheSameMembers()
    {
        Ide ide;
        ide.openOptions([](TMF_Options* d) {
            optest::click(d->CheckBox1);   // Default
            optest::retype(d->DCFileNameEdit1->lineEdit(), "/opt/perl/bin/perl");
            optest::showPage(d, TMF_Options::PageEditor);
            optest::retype(d->Edit2, "4");
            optest::click(d->CheckBox6);    // Op5
            optest::click(d->CheckBox10);   // Op10, shown negated
            optest::click(d->Button1);
        });
        QVERIFY(ide.last.accepted);
        const IdeSettings read = loadFrom(ide.store(), ide.exe, nv::test::mainWindow()->osCode());
        const IdeSettings& inMemory = nv::test::mainWindow()->settings();
        QCOMPARE(read.Exe, QString("/opt/perl/bin/perl"));
        QCOMPARE(read.Ed2, 4);
        QVERIFY(!read.op(5));
        QVERIFY(read.op(10));
        for (SettingId id : optionsRows()) {
            const SettingRow& row = nv::settingRow(id);
            QVERIFY2(row.fromMember(read) == row.fromMember(inMemory),
                     qPrintable(rowName(row) + ": " + row.fromMember(read) + " / " + row.fromMember(inMemory)));
        }
    }

    // What an accepted dialog set, as the change signal names it.
    void changeSignal_namesTheRowsOptionsSet_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QList<SettingId>>("named");
        QTest::addColumn<QList<SettingId>>("notNamed");
        const QList<SettingId> always{SettingId::Exe, SettingId::Doc, SettingId::New, SettingId::Debugger,
                                      SettingId::Ed1, SettingId::Ed5, SettingId::PAs, SettingId::DInt};
        const QList<SettingId> flags{SettingId::Op1, nv::editorFlagSetting(10), SettingId::Op18};
        const QList<SettingId> font{SettingId::Font, SettingId::Size};
        QTest::newRow("nothing edited") << "" << always << flags + font + QList{SettingId::EdColor};
        QTest::newRow("an editor flag") << "flag" << always + flags << font + QList{SettingId::EdColor};
        QTest::newRow("the font") << "font" << always + font << flags + QList{SettingId::EdColor};
        QTest::newRow("the colour") << "colour" << always + QList{SettingId::EdColor} << flags + font;
        QTest::newRow("Default") << "default" << always + flags + font + QList{SettingId::EdColor}
                                 << QList<SettingId>{};
    }
    void changeSignal_namesTheRowsOptionsSet()
    {
        QFETCH(QString, edit);
        QFETCH(QList<SettingId>, named);
        QFETCH(QList<SettingId>, notNamed);
        Ide ide;
        auto* notifier = nv::test::mainWindow()->findChild<nv::SettingsNotifier*>();
        QVERIFY(notifier);
        QList<nv::SettingsChange> changes;
        QObject::connect(notifier, &nv::SettingsNotifier::changed,
                         [&changes](const nv::SettingsChange& c) { changes << c; });
        ide.fakes.prompts->pushFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        ide.openOptions([edit](TMF_Options* d) {
            if (edit == "flag") {
                optest::showPage(d, TMF_Options::PageEditor);
                optest::click(d->CheckBox6);
            } else if (edit == "font") {
                optest::showPage(d, TMF_Options::PageColors);
                optest::click(d->Button6);
            } else if (edit == "colour") {
                optest::showPage(d, TMF_Options::PageColors);
                optest::typeColor(d->DCColorEdit3, "clYellow");
            } else if (edit == "default") {
                optest::click(d->CheckBox1);
            }
            optest::click(d->Button1);
        });
        QCOMPARE(changes.size(), 1);
        for (SettingId id : named) QVERIFY2(changes[0].contains(id), qPrintable(QString::number(int(id))));
        for (SettingId id : notNamed) QVERIFY2(!changes[0].contains(id), qPrintable(QString::number(int(id))));
        // A Syntax file is named when the dialog changed it ("Default" changes all three).
        QCOMPARE(changes[0].contains(nv::SyntaxFile::Scheme), ide.last.scheme);
        QCOMPARE(changes[0].contains(nv::SyntaxFile::TextStyles), ide.last.styles);
        QCOMPARE(changes[0].contains(nv::SyntaxFile::CodeTemplates), ide.last.templates);
        if (edit == "default") QVERIFY(ide.last.scheme && ide.last.styles && ide.last.templates);
    }

    // A cancelled dialog sets nothing and says nothing.
    void changeSignal_silentOnCancel()
    {
        Ide ide;
        auto* notifier = nv::test::mainWindow()->findChild<nv::SettingsNotifier*>();
        QVERIFY(notifier);
        int emitted = 0;
        QObject::connect(notifier, &nv::SettingsNotifier::changed, [&emitted] { ++emitted; });
        ide.openOptions([](TMF_Options* d) {
            optest::click(d->CheckBox1);
            optest::click(d->Button2);
        });
        QVERIFY(!ide.last.accepted);
        QCOMPARE(emitted, 0);
    }
};

QTEST_MAIN(SettingsRowsTest)
#include "tst_settingsrows.moc"
