#pragma once
// The start-up read of the settings: every value of the start-up rows of the settings table, in the
// table's order, with its default written back when the stored value is missing or empty; the program
// folder, OS and execution-directory rules; the integer conversions; the menu state; the user's
// environment variables and the debugger variables in the environment model.
#include "settings/IdeSettings.h"
#include <QString>
#include <functional>

namespace nv {

class SettingsStore;
class EnvModel;

struct LoadSettingsContext {
    SettingsStore* store = nullptr;
    QString executableFolder;                     // the program folder, without a trailing '/'
    QString dataFolder;                           // the shipped data ("Icons"); "": executableFolder
    int osCode = 0;
    std::function<void(int)> reportError;         // ShowErrorCode in the program
    // The file-type registration: runs when the shipped data has "Icons" and PAs is on; it fills
    // PreviousFileTypes. Empty: nothing is registered.
    std::function<void(IdeSettings&)> registerFileTypes;
    EnvModel* env = nullptr;                      // nullptr: EnvModel::instance()
};

// Fills `settings` (which should start empty). A value that cannot be read takes its own default and
// the read goes on. Returns false when such a value was met, or when the store failed as a whole and
// ended the read early (the font fallback was then taken); true when every value was read.
bool LoadSettings(IdeSettings& settings, const LoadSettingsContext& context);

// The debugger variables for choice "2".
inline constexpr char Perl5DbValue[] = "BEGIN { require 'perl5db.pl' }";

} // namespace nv
