#include "support/Processes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace nv::test {

bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray s = stat.readAll();
    if (s.isEmpty())
        return true;   // released between the open and the read (its reaper was just then at it)
    const qsizetype close = s.lastIndexOf(')');
    return close > 0 && s.mid(close + 2, 1) == "Z";
}

} // namespace nv::test
