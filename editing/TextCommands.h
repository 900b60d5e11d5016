#pragma once
// The Edit menu's text commands on the active script: Select All, Column Select, Block Outdent and
// Indent, Toggle Comment, Upper, Lower and Invert Case, URL Encode and Decode.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace nv {

class CommandTable;
class ScriptSlotTable;

void SelectAllCommand(ScriptSlotTable& slotTable);       // All1Click, 1049
void ColumnSelectCommand(ScriptSlotTable& slotTable);    // ColumnSelect1Click, 1050
void BlockOutdentCommand(ScriptSlotTable& slotTable);    // TBXItem10Click, 1155
void BlockIndentCommand(ScriptSlotTable& slotTable);     // TBXItem11Click, 1156
void ToggleCommentCommand(ScriptSlotTable& slotTable);   // TBXItem12Click, 1157
void UpperCaseCommand(ScriptSlotTable& slotTable);       // UpperCase1Click, 1051
void LowerCaseCommand(ScriptSlotTable& slotTable);       // LowerCase1Click, 1052
void InvertCaseCommand(ScriptSlotTable& slotTable);      // InvertCase1Click, 1053
void UrlEncodeCommand(ScriptSlotTable& slotTable);       // Encode1Click, 1054
void UrlDecodeCommand(ScriptSlotTable& slotTable);       // Decode1Click, 1055

// The comment toggle of a list of lines: the first line decides (a leading "#" uncomments, anything
// else comments); lines joined by CR LF, the last one followed by CR LF only when it ends up blank.
QString ToggleCommentLines(const QStringList& lines);

// The Edit menu's URL coding, byte by byte: digits and ASCII letters stay, a blank is "+", every other
// byte "%XX" (upper case).
QByteArray urlEncodeBytes(const QByteArray& bytes);
// The reverse: "+" is a blank, "%" and two hexadecimal digits a byte, "%" and one final hexadecimal
// digit the byte of that digit. Any other "%" fails the whole decoding (nothing).
std::optional<QByteArray> urlDecodeBytes(const QByteArray& bytes);
// The lines joined by CR LF, encoded or decoded; a failed decoding gives the joined text unchanged.
QString UrlEncodeDecode(bool encode, const QStringList& lines);

void installTextCommands(ScriptSlotTable& slotTable, CommandTable& menus);

}  // namespace nv
