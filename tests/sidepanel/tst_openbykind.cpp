// The kind the side panel opens a file as, by its extension: compared exactly (letter case included)
// on the last dot of the file's name only, never of a folder's.
#include "sidepanel/OpenByKind.h"

#include <QtTest>

// Registers the enum so that addColumn and QFETCH can carry PanelFileKind values.
Q_DECLARE_METATYPE(nv::PanelFileKind)

class TestOpenByKind : public QObject {
    Q_OBJECT

private slots:
    void kindByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<nv::PanelFileKind>("kind");
        QTest::addColumn<bool>("project");
        using K = nv::PanelFileKind;
        // The HTML extensions count only in all lower or all upper case. A mixed case such as
        // "Html" falls back to Script.
        for (const char* ext : {"html", "HTML", "htm", "HTM", "shtml", "SHTML", "shtm", "SHTM", "sht", "SHT"})
            QTest::newRow(ext) << QStringLiteral("/w/page.") + QLatin1String(ext) << K::HtmlForm << false;
        QTest::newRow("mrb") << "/w/query.mrb" << K::QueryFile << false;
        QTest::newRow("MRB") << "/w/query.MRB" << K::QueryFile << false;
        QTest::newRow("mixed case Html") << "/w/page.Html" << K::Script << false;
        QTest::newRow("mixed case Mrb") << "/w/query.Mrb" << K::Script << false;
        QTest::newRow("pl") << "/w/script.pl" << K::Script << false;
        QTest::newRow("cgi") << "/w/script.cgi" << K::Script << false;
        QTest::newRow("no extension") << "/w/README" << K::Script << false;
        // Only the last dot of the file's own name counts. A dot in a folder name, or one followed
        // by ".bak", gives no HTML kind.
        QTest::newRow("dot in folder only") << "/w/site.html/script" << K::Script << false;
        QTest::newRow("last dot counts") << "/w/page.html.bak" << K::Script << false;
        // ppr marks a project path in lower or upper case only, while the kind stays Script. "Ppr"
        // is neither.
        QTest::newRow("ppr") << "/w/set.ppr" << K::Script << true;
        QTest::newRow("PPR") << "/w/set.PPR" << K::Script << true;
        QTest::newRow("Ppr") << "/w/set.Ppr" << K::Script << false;
    }

    void kindByExtension()
    {
        QFETCH(QString, path);
        QFETCH(nv::PanelFileKind, kind);
        QFETCH(bool, project);
        QCOMPARE(nv::kindByExtension(path), kind);
        QCOMPARE(nv::isProjectPath(path), project);
    }
};

QTEST_MAIN(TestOpenByKind)
#include "tst_openbykind.moc"
