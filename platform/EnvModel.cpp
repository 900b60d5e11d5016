/*
 * Keeps a copy of the process environment, taken when instance() is first called, and edits only
 * that copy.
 */
#include "platform/EnvModel.h"

namespace nv {

EnvModel::EnvModel()
    : env_(QProcessEnvironment::systemEnvironment())
{
}

EnvModel& EnvModel::instance()
{
    // A function-local static, built once on the first call.
    static EnvModel model;
    return model;
}

bool EnvModel::set(const QString& name, const QString& value)
{
    // On a refused name or value, returns false and leaves the environment unchanged.
    if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QChar(0)) || value.contains(QChar(0)))
        return false;
    env_.insert(name, value);
    return true;
}

void EnvModel::remove(const QString& name)
{
    env_.remove(name);
}

QString EnvModel::value(const QString& name) const
{
    return env_.value(name);
}

bool EnvModel::contains(const QString& name) const
{
    return env_.contains(name);
}

QStringList EnvModel::entries() const
{
    return env_.toStringList();
}

void EnvModel::reset(const QProcessEnvironment& env)
{
    env_ = env;
}

} // namespace nv
