// Syntax files (scheme, text styles, code templates): any bytes go through the object-text reader
// and the three typed readers; what they accept writes back as text that reads again the same.
#include "fuzz/FuzzCheck.h"
#include "settings/CodeTemplates.h"
#include "settings/SchemeFile.h"
#include "settings/TextStyles.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QString writeInput(const QString& name, const QByteArray& bytes)
{
    // One folder for the whole run: it is made at the first input and reused, and each name in it
    // is rewritten with every input (Truncate drops what a longer earlier input left).
    static QTemporaryDir folder;
    FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(name);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nv;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    ObjectText::Object root;
    QString error;
    // Parsing the written text must succeed again; only the type and the counts of properties and
    // children are compared, not their values.
    if (ObjectText::parse(bytes, &root, &error)) {
        ObjectText::Object again;
        QString againError;
        FUZZ_CHECK(ObjectText::parse(ObjectText::write(root, QStringLiteral("fuzz")), &again, &againError));
        FUZZ_CHECK(again.type == root.type);
        FUZZ_CHECK(again.properties.size() == root.properties.size());
        FUZZ_CHECK(again.children.size() == root.children.size());
    } else {
        // A refusal must always come with a reason.
        FUZZ_CHECK(!error.isEmpty());
    }

    SyntaxScheme scheme;
    // A refused scheme is not checked further.
    if (schemeFromText(bytes, &scheme, &error)) {
        SyntaxScheme again;
        FUZZ_CHECK(schemeFromText(schemeToText(scheme), &again, &error));
        FUZZ_CHECK(again == scheme);
    }

    // The typed readers read from a path, so the bytes go to disk first; the rewritten text goes
    // to a second file and is loaded from there.
    const LoadResult<TextStyleList> styles = loadTextStyles(writeInput(QStringLiteral("perl.rgb"), bytes));
    if (styles.ok()) {
        const auto again = loadTextStyles(writeInput(QStringLiteral("again.rgb"), textStylesToText(styles.value)));
        FUZZ_CHECK(again.ok() && again.value == styles.value);
    } else {
        FUZZ_CHECK(!styles.error.isEmpty());
    }

    const LoadResult<CodeTemplateList> templates = loadCodeTemplates(writeInput(QStringLiteral("perl.ctm"), bytes));
    if (templates.ok()) {
        const auto again =
            loadCodeTemplates(writeInput(QStringLiteral("again.ctm"), codeTemplatesToText(templates.value)));
        FUZZ_CHECK(again.ok() && again.value == templates.value);
    } else {
        FUZZ_CHECK(!templates.error.isEmpty());
    }
    return 0;
}
