#pragma once
// The sample database scripts of the Database menu: each opens a new script window holding a ready-made
// Perl script, captioned "MySQL Script<n>" or "MS Access Script<n>" with a counter per kind (from 1 for
// each main window: its tools subsystem keeps the counters; a counter also advances when no window
// could be opened).
#include <QString>

namespace nv {

class ScriptWindowSubsystem;

// The numbers of the sample scripts opened so far.
struct SampleCounters {
    int mySql = 0;
    int access = 0;
};

// The MySQL sample (DBI with the mysql driver), lines ending with CR LF.
QString mySqlSampleScript();
// The MS Access sample (Win32::ODBC with a temporary data source) for a database folder, file name and
// password; each value is written into a single-quoted Perl string.
QString accessSampleScript(const QString& folder, const QString& fileName, const QString& password);

// Database > MySQL Script..., in a new window of the main window's script windows.
void MySQLScript1Click(ScriptWindowSubsystem& scriptWindows, SampleCounters& counters);
// Database > MS Access Script...: asks for the database file and password first.
void MSAccessScript1Click(ScriptWindowSubsystem& scriptWindows, SampleCounters& counters);

} // namespace nv
