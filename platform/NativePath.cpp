#include "platform/NativePath.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QHash>
#include <sys/stat.h>

namespace nv {

namespace {

QHash<QString, QByteArray>& remembered()
{
    static QHash<QString, QByteArray> names;
    return names;
}

bool existsByBytes(const QByteArray& bytes)
{
    struct stat st {};
    return !bytes.isEmpty() && ::lstat(bytes.constData(), &st) == 0;
}

} // namespace

QString pathFromNativeBytes(const QByteArray& bytes)
{
    const DecodedText decoded = TextCodec::decode(bytes);
    if (decoded.encoding == Encoding::Utf8)
        return decoded.text;
    if (existsByBytes(bytes) && !existsByBytes(QFile::encodeName(decoded.text)))
        remembered().insert(decoded.text, bytes);
    return decoded.text;
}

QByteArray nativePath(const QString& path)
{
    const auto it = remembered().constFind(path);
    return it != remembered().constEnd() ? it.value() : QFile::encodeName(path);
}

bool isNativeFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void clearNativePaths()
{
    remembered().clear();
}

} // namespace nv
