#pragma once
// The environment every child process starts with. Variables are set, and removed only where a setting
// that put one there no longer wants it. The IDE never changes its own process environment.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace nv {

class EnvModel {
public:
    // Starts from the IDE's own environment at first use.
    static EnvModel& instance();

    // Sets a variable; false for a name the system would refuse (empty, contains '=' or NUL).
    bool set(const QString& name, const QString& value);
    // Removes a variable (nothing when it is not there).
    void remove(const QString& name);
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    // "NAME=value" entries for execve.
    QStringList entries() const;
    QProcessEnvironment environment() const { return env_; }
    // Test hook: start again from the given environment.
    void reset(const QProcessEnvironment& env);

private:
    EnvModel();
    QProcessEnvironment env_;
};

} // namespace nv
