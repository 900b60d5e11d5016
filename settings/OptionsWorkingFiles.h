#pragma once
// The Options dialog's working copies and the Syntax files: loading a file of the program folder's
// "Syntax" folder into the dialog's scheme, text styles or code templates. A missing file is
// reported with the given error number and the working copy keeps what it had; so is a file that
// exists but cannot be read (for a scheme, its own message naming the file comes first).
class TMF_Options;

namespace nv::options {

// fileName: one of SyntaxFiles::Scheme, FactoryScheme, ... True when the working copy was replaced.
bool loadWorkingScheme(TMF_Options& dialog, const char* fileName, int errorCode);
bool loadWorkingTextStyles(TMF_Options& dialog, const char* fileName, int errorCode);
bool loadWorkingTemplates(TMF_Options& dialog, const char* fileName, int errorCode);

} // namespace nv::options
