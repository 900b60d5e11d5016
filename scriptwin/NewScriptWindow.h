#pragma once
// New script windows and the starting folders of a script window's file dialogs. New itself is a command
// of the script windows' subsystem (ScriptWindowSubsystem::newUntitledScript, ::newScript).
#include <QString>

// Stores the six folders (OpenDialog2, OpenDialog3, OpenDialog4, SaveDialog2, SaveDialog3, SaveDialog4)
// as Open1, Open2, Open3, Save1, Save2, Save3 of "\EditorDir"; only folders that exist are written.
void SaveDialogFolders(const QString& open1, const QString& open2, const QString& open3, const QString& save1,
                       const QString& save2, const QString& save3);
