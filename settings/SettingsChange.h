#pragma once
// What the settings in memory were given, and the signal that tells it. The Options command, once its
// dialog was accepted (after "Default" as after any other edit), sets the settings in memory and writes
// the store, then emits SettingsNotifier::changed once, with the rows it set and the Syntax files it
// saved. Whoever gives settings their effect (the script windows' appliers, the View menu's toggles) is
// connected to the signal by the composition root and takes what concerns it; the command calls none
// of them.
#include "settings/SettingsTable.h"

#include <QObject>
#include <bitset>

namespace nv {

// The three Syntax files the Options dialog edits (perl.sch, perl.rgb, perl.ctm).
enum class SyntaxFile { Scheme, TextStyles, CodeTemplates };

class SettingsChange {
public:
    void add(SettingId id) { rows_.set(size_t(id)); }
    void add(SyntaxFile file) { files_.set(size_t(file)); }
    bool contains(SettingId id) const { return rows_.test(size_t(id)); }
    bool contains(SyntaxFile file) const { return files_.test(size_t(file)); }
    // Any row of first .. last (in SettingId order, both included).
    bool containsAny(SettingId first, SettingId last) const
    {
        for (int id = int(first); id <= int(last); ++id)
            if (rows_.test(size_t(id))) return true;
        return false;
    }
    bool isEmpty() const { return rows_.none() && files_.none(); }
    bool operator==(const SettingsChange&) const = default;

private:
    std::bitset<size_t(SettingId::Count)> rows_;
    std::bitset<3> files_;
};

// The settings' change signal. One per main window: the composition root makes it and connects the
// appliers; the Options command emits it.
class SettingsNotifier final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed(const nv::SettingsChange& change);
};

} // namespace nv
