#pragma once
// The program entry: one instance at a time, hand-off of a file to the running instance, the start-up
// windows and the event loop.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nv {

// What a path names, by its extension (from the last "." of the file name, compared exactly).
enum class FileKind { Other, Script, Project };
// ".cgi" ".CGI" ".pl" ".PL" ".pm" ".PM" ".pod" ".POD" -> Script; ".ppr" ".PPR" -> Project; else Other.
FileKind fileKindOf(const QString& path);

// What a second instance does with its arguments (the program's name left out).
enum class SecondInstanceAction { ShowOneCopyMessage, SendPath };
SecondInstanceAction secondInstanceAction(const QStringList& arguments);

inline constexpr char OneCopyMessage[] = "You can work only with\r\none copy of the program.";
// The box shown when the runtime folder cannot hold the single-instance lock (reason: which folder, why).
QString runtimeFolderMessage(const QString& reason);

class SingleInstance;

// A later start given a file while another instance holds the lock: the running instance takes the
// path (Taken), or it ends meanwhile and this start gets the lock (BecameFirst: it starts normally
// with the file), or nothing answers for a long time (NobodyAnswered).
enum class HandOver { Taken, BecameFirst, NobodyAnswered };
HandOver handOver(SingleInstance& instance, const QByteArray& path);
// Starts the program again, in a session of its own, with a path handed over while this one was
// ending: the new program opens it (or hands it to one started meanwhile).
void startAgainWith(const QByteArray& path);

// Returns 0 for the first instance when its event loop ends; a second instance returns 0 when the
// running one took its file, 1 when it refused the start or nothing answered.
int runNorvane(int argc, char** argv);

// Test hook: when the environment variable NORVANE_TEST_HANDOFF_LOG names a file, the running instance
// appends each received path and each message box text to it (one "path: " / "message: " line each)
// and message boxes answer at once, so a test can watch a real process.
inline constexpr char HandoffLogVariable[] = "NORVANE_TEST_HANDOFF_LOG";
// With the log: each message box stays open this many milliseconds as a real modal box, and "closed" is
// logged when it goes.
inline constexpr char HandoffBoxVariable[] = "NORVANE_TEST_BOX_MS";
// With the log and NORVANE_TEST_BOX_MS: a box also closes as soon as the file this names exists (the
// user answers when the test says so).
inline constexpr char HandoffBoxReleaseVariable[] = "NORVANE_TEST_BOX_RELEASE";
// With the log: the button each question gets when it has it ("Yes", "No" or "Cancel").
inline constexpr char AnswerVariable[] = "NORVANE_TEST_ANSWER";
void appendToHandoffLog(const QString& line);

} // namespace nv
