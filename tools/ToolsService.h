#pragma once
// What the application shell uses of the Perl tools and the database commands. First versions: the
// MySQL server is never started by them, so stopping it has nothing to do; the database subsystem
// replaces them. The start and stop command lines are MySQLStartCommand / MySQLStopCommand of
// IdeSettings, the started flags MySQLServerStarted / MySQLStopStarted / PodRendererStarted of the main
// window (process entries 10, 11, 12).

namespace nv {

// Database > "S&top MySQL Server": starts the stop command in process entry 11.
void StopMySQLServer1Click();
// Database > "M&ySQL Script..." and "MS &Access Script...": a sample script in a new window.
void MySQLScript1Click();
void MSAccessScript1Click();

} // namespace nv
