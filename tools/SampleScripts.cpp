// The two sample database scripts.
#include "tools/SampleScripts.h"

#include "app/WorkbenchParts.h"
#include "forms/OdbcOptions.h"
#include "platform/Prompts.h"
#include "scriptwin/ScriptWindowSubsystem.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QStringList>

namespace nv {

namespace {

// Every line, the last included, ends with CR LF: {"a", ""} gives "a\r\n\r\n", and an empty list
// gives an empty string.
QString joinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The value as the contents of a single-quoted Perl string: a quote or backslash is escaped, so the
// string holds exactly the value and the script stays valid Perl.
QString perlSingleQuoted(const QString& value)
{
    QString out;
    // Each escape adds one character, so the value's size is the least the result needs.
    out.reserve(value.size());
    // Perl's single quotes give a special meaning only to backslash and quote, so escaping those
    // two keeps the text literal: O'Brien becomes O\'Brien and a\b becomes a\\b.
    for (const QChar c : value) {
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

// The script has no inputs, so each call returns the same text. It creates a table, inserts ten
// rows (counter 1 to 10), prints them as an HTML table and drops the table, using the connection
// values near its top, which the user edits.
QString mySqlSampleScript()
{
    // In these literals "\\n" writes the two characters backslash and n, which Perl's
    // double-quoted strings turn into a newline when the script runs; "\"" writes a plain quote.
    return joinLines({
        QStringLiteral("#!/usr/bin/perl"),
        QString(),
        QStringLiteral("# After installing the MySQL or MariaDB server of your distribution,"),
        QStringLiteral("# install the DBI and DBD::mysql Perl modules:"),
        QStringLiteral("#"),
        QStringLiteral("# Debian, Ubuntu: sudo apt-get install libdbi-perl libdbd-mysql-perl"),
        QStringLiteral("# Fedora:         sudo dnf install perl-DBI perl-DBD-MySQL"),
        QStringLiteral("# openSUSE:       sudo zypper install perl-DBI perl-DBD-mysql"),
        QStringLiteral("# elsewhere:      cpan DBI DBD::mysql"),
        QString(),
        QStringLiteral("# The simple example prints data from the temporary table"),
        QString(),
        QStringLiteral("use DBI;"),
        QString(),
        QStringLiteral("$dbdriver  = \"mysql\";"),
        QStringLiteral("$hostname  = \"localhost\";"),
        QStringLiteral("$port      = \"3306\";"),
        QStringLiteral("$username  = \"\";"),
        QStringLiteral("$password  = \"\";"),
        QStringLiteral("$basename  = \"test\";"),
        QStringLiteral("$tablename = \"testnorvane\";"),
        QString(),
        QString(),
        QStringLiteral("print \"Content-type: text/html\\n\\n\";"),
        QStringLiteral("print \"<html>\\n<head>\\n<title>Test Perl and MySQL</title>\\n</head>\\n<body>\\n\\n\";"),
        QStringLiteral("print \"<h2>Test MySQL:</h2>\\n\";"),
        QString(),
        QString(),
        QStringLiteral("$dbh = DBI->connect(\"dbi:$dbdriver:$basename:$hostname:$port\","),
        QStringLiteral("                     $username, $password) || die print \"Can't connect\";"),
        QString(),
        QString(),
        QStringLiteral("$sqlstatement = \"CREATE TABLE $tablename (textfield TEXT NULL)\";"),
        QStringLiteral("$sth = $dbh->prepare($sqlstatement);"),
        QStringLiteral("$sth->execute || die \"Can't prepare statement: $DBI::errstr\";"),
        QString(),
        QString(),
        QStringLiteral("for ($counter = 1; $counter < 11; $counter++) {"),
        QStringLiteral("   $sqlstatement = \"INSERT INTO $tablename VALUES ('Line Number $counter')\";"),
        QStringLiteral("   $sth = $dbh->prepare($sqlstatement);"),
        QStringLiteral("   $sth->execute || die \"Can't prepare statement: $DBI::errstr\";"),
        QStringLiteral("   };"),
        QString(),
        QString(),
        QStringLiteral("$sqlstatement = \"SELECT * FROM $tablename\";"),
        QStringLiteral("$sth = $dbh->prepare($sqlstatement);"),
        QStringLiteral("$sth->execute || die \"Can't prepare statement: $DBI::errstr\";"),
        QString(),
        QStringLiteral("print \"<table cellpadding=3 cellspacing=1>\\n<tr valign=top bgcolor=#9c9c63><td><b><font "
                       "color=#ffffff>Table $tablename:</font></b>&nbsp;&nbsp;&nbsp;</td></tr>\";"),
        QStringLiteral("while (@row=$sth->fetchrow_array) { print \"<tr valign=top bgcolor=#f5f5ed><td>@row</td></tr>\\n\"; }"),
        QStringLiteral("print \"</table></body></html>\";"),
        QString(),
        QString(),
        QStringLiteral("$sqlstatement = \"DROP TABLE $tablename\";"),
        QStringLiteral("$sth = $dbh->prepare($sqlstatement);"),
        QStringLiteral("$sth->execute || die \"Can't prepare statement: $DBI::errstr\";"),
        QString(),
        QStringLiteral("$dbh->disconnect;"),
    });
}

// Only folder, fileName and password vary; each is placed inside single quotes through
// perlSingleQuoted, while the driver type, the DSN name and table number 0 are fixed.
QString accessSampleScript(const QString& folder, const QString& fileName, const QString& password)
{
    // The DBQ line's "\\\\" writes two backslashes into the script, which Perl's double quotes
    // read as one: folder /data and file db.mdb give DBQ=/data\db.mdb. The $DBTable in the
    // script's comments stays literal text.
    return joinLines({
        QStringLiteral("#!/usr/bin/perl"),
        QString(),
        QStringLiteral("# The simple example prints data from the table No. $DBTable"),
        QStringLiteral("# See also Perl + MS Access (Help|Help Topics|Other information)"),
        QString(),
        QStringLiteral("use Win32::ODBC;"),
        QString(),
        QStringLiteral("$DriverType = \"Microsoft Access Driver (*.mdb)\";"),
        QStringLiteral("$DSN = \"MS Access Database TMP\";"),
        QStringLiteral("$Dir = '") + perlSingleQuoted(folder) + QStringLiteral("';"),
        QStringLiteral("$DBase = '") + perlSingleQuoted(fileName) + QStringLiteral("';"),
        QStringLiteral("$uid = \"\";"),
        QStringLiteral("$password = '") + perlSingleQuoted(password) + QStringLiteral("';"),
        QStringLiteral("$DBTable = 0;"),
        QString(),
        QStringLiteral("# Configures temporary DSN"),
        QStringLiteral("Win32::ODBC::ConfigDSN(ODBC_ADD_DSN, $DriverType,"),
        QStringLiteral("                       (\"DSN=$DSN\","),
        QStringLiteral("                        \"Description=Win32 ODBC Test DSN for Perl\","),
        QStringLiteral("                        \"DBQ=$Dir\\\\$DBase\","),
        QStringLiteral("                        \"DEFAULTDIR=$Dir\","),
        QStringLiteral("                        \"UID=$uid\", \"PWD=$password\")) or"),
        QStringLiteral("                             die \"ConfigDSN(): Could not add temporary DSN\".Win32::ODBC::Error();"),
        QString(),
        QStringLiteral("$db = new Win32::ODBC($DSN) or die \"Connect to database failed.\\nError: \".Win32::ODBC::Error().\"\\n\";"),
        QString(),
        QStringLiteral("# Prints data from the table No. $DBTable"),
        QStringLiteral("&PrintDatabase($db);"),
        QString(),
        QStringLiteral("# Remove temporary DSN"),
        QStringLiteral("Win32::ODBC::ConfigDSN(ODBC_REMOVE_DSN, $DriverType, \"DSN=$DSN\") or"),
        QStringLiteral("die \"ConfigDSN(): Could not remove temporary DSN because \".Win32::ODBC::Error();"),
        QString(),
        QStringLiteral("sub PrintDatabase {"),
        QStringLiteral("my $db = shift(@_);"),
        QStringLiteral("my @table = $db->TableList;"),
        QStringLiteral("my @column;"),
        QStringLiteral("my $column;"),
        QStringLiteral("my $query = \"select * from $table[$DBTable]\";"),
        QString(),
        QStringLiteral("!$db->Sql($query) or die \"Couldn't do $query because \", $db->Error(), \"\\n\";"),
        QStringLiteral("@column = $db->FieldNames();"),
        QString(),
        QStringLiteral("for $column (@column) {"),
        QStringLiteral("printf(\"%15.15s \", $column);"),
        QStringLiteral("  }"),
        QStringLiteral("print \"\\n\";"),
        QString(),
        QStringLiteral("for $column (@column) {"),
        QStringLiteral("printf(\"%15.15s \", \"_\" x 15);"),
        QStringLiteral("  }"),
        QStringLiteral("print \"\\n\";"),
        QString(),
        QStringLiteral("while($db->FetchRow()) {"),
        QStringLiteral("my %Data = $db->DataHash();"),
        QStringLiteral("for $column (@column) {"),
        QStringLiteral("defined($Data{$column}) ? printf(\"%15.15s \", $Data{$column}) : printf(\"%15.15s \", \"\");"),
        QStringLiteral("    }"),
        QStringLiteral("print \"\\n\";"),
        QStringLiteral("  }"),
        QString(),
        QStringLiteral("print \"\\n\";"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("$db->Close();"),
    });
}

// The counter is raised before use, so the first window is "MySQL Script1" and the next "MySQL
// Script2"; the count lives in the caller's SampleCounters, apart from the Access count.
void MySQLScript1Click(ScriptWindowSubsystem& scriptWindows, SampleCounters& counters)
{
    const QString text = mySqlSampleScript();
    const int n = ++counters.mySql;
    scriptWindows.newScript(QStringLiteral("MySQL Script") + QString::number(n), text);
}

void MSAccessScript1Click(ScriptWindowSubsystem& scriptWindows, SampleCounters& counters)
{
    QString fileName;
    QString password;
    {
        // The dialog lives only in this block: its two texts are copied out before it is
        // destroyed.
        TMF_ODBCOpt dialog(scriptWindows.windowHost().mainWindow());
        // Cancel creates no script and leaves the Access counter as it was.
        if (prompts().execDialog(&dialog) != QDialog::Accepted)
            return;
        // Both texts are taken as typed, untrimmed.
        fileName = dialog.DCFileNameEdit1->text();
        password = dialog.Edit1->text();
    }
    QString folder;
    QString name;
    const QFileInfo info(fileName);
    // Only an existing regular file is split: "/data/db.mdb" gives folder "/data" and name
    // "db.mdb". Otherwise the message is shown and the script is still created, with an empty
    // folder and name.
    if (!fileName.isEmpty() && info.isFile()) {
        folder = info.absolutePath();   // no trailing separator except for the root itself
        name = info.fileName();
    } else {
        // The CR LF puts the file name on a line of its own under the message.
        prompts().message(QStringLiteral("Cannot open file\r\n") + fileName, Prompts::Icon::Error, Prompts::Ok);
    }
    // The password reaches the script whether or not the file check passed.
    const QString text = accessSampleScript(folder, name, password);
    // Numbered apart from the MySQL samples: the first is "MS Access Script1".
    const int n = ++counters.access;
    scriptWindows.newScript(QStringLiteral("MS Access Script") + QString::number(n), text);
}

} // namespace nv
