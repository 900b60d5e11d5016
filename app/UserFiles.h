#pragma once
// The user's own copies of the shipped files: on the first start the program folder receives the
// "Syntax" working files and the starter "Code Library" from the shipped data. What the user already
// has is never replaced; the factory syntax files stay in the shipped data.
#include <QString>
#include <QStringList>

namespace nv {

// Fills programFolder from dataFolder where a folder is still missing. Nothing happens when both are one
// folder (a portable copy). Returns what was not copied (a path below programFolder, ": " and the
// reason each); the start-up names them in a message.
QStringList prepareProgramFolder(const QString& programFolder, const QString& dataFolder);

} // namespace nv
