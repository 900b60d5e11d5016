#pragma once
// Clipboard or drag data as another program may answer for it: text announced or not, answered differently
// at each question, empty, or huge. It counts the questions for its text.
#include <QMimeData>
#include <QStringList>
#include <QVariant>

namespace nv::test {

class FickleMimeData final : public QMimeData {
public:
    enum class Kind { NoTextAnnounced, TextNotAnnounced, ChangesEachTime, Empty, Huge };
    static QString first() { return QStringLiteral("first"); }
    static QString huge() { return QString(3 * 1024 * 1024, QChar('h')); }   // one line of 3 MB

    // `late`: the text of data that does not announce it; `hugeText`: the text of the huge kind.
    explicit FickleMimeData(Kind kind, QString late = first(), QString hugeText = huge())
        : kind_(kind), late_(std::move(late)), huge_(std::move(hugeText))
    {
    }
    mutable int textAsked = 0;

    bool hasFormat(const QString& type) const override
    {
        return type == QLatin1String("text/plain") && kind_ != Kind::NoTextAnnounced && kind_ != Kind::TextNotAnnounced;
    }
    QStringList formats() const override { return hasFormat("text/plain") ? QStringList{"text/plain"} : QStringList{}; }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type != QLatin1String("text/plain"))
            return {};
        ++textAsked;
        switch (kind_) {
        case Kind::NoTextAnnounced: return {};
        case Kind::TextNotAnnounced: return late_;
        case Kind::ChangesEachTime: return textAsked == 1 ? first() : QString(textAsked * 1000, QChar('x'));
        case Kind::Empty: return QString();
        case Kind::Huge: return huge_;
        }
        return {};
    }

private:
    Kind kind_;
    QString late_;
    QString huge_;
};

} // namespace nv::test
