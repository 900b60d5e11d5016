#pragma once
// The Database menu: starting and stopping a local MySQL server with the user's two command lines
// (process entries 10 and 11 of the main window), their properties dialog, and the two sample scripts.
namespace nv {

class MainWindowHost;
class ServiceProcesses;
class SettingsAndFolders;


// Database > Start MySQL Server: refuses ("Process is active.") while the server the IDE started still
// runs; otherwise runs the start command line (split into arguments, never through a shell) in entry 10.
void StartMySQLServer1Click(ServiceProcesses& processes, MainWindowHost& window, const SettingsAndFolders& folders);
// A server that ends unsuccessfully within its first MySQLServerEarlyEndMs (watched by the single-shot
// timer named MySQLServerWatchName, a child of the server's process object) is reported in an error box
// with the end of what it printed. Every ended server and stop command is reaped as soon as it ends.
inline constexpr int MySQLServerEarlyEndMs = 5000;
inline constexpr char MySQLServerWatchName[] = "MySQLServerWatch";
// Database > Stop MySQL Server: runs the stop command line in entry 11, whatever runs. A stop command
// that ends unsuccessfully is reported in an error box with the end of what it printed.
void StopMySQLServer1Click(ServiceProcesses& processes, MainWindowHost& window, const SettingsAndFolders& folders);
// Database > MySQL Properties...: edits both command lines and stores them under "\Database".
void MySQLProperties1Click(MainWindowHost& window, SettingsAndFolders& folders);

} // namespace nv
