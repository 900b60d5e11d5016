#include "settings/MainMenusSettings.h"

#include "platform/CommandTable.h"
#include "settings/IdeSettings.h"

#include <algorithm>

namespace nv {

namespace {

void check(const CommandTable& t, const char* name, bool on)
{
    if (Command* c = t.command(QLatin1String(name)))
        c->setChecked(on);
}

bool isChecked(const CommandTable& t, const char* name)
{
    const Command* c = t.command(QLatin1String(name));
    return c && c->isChecked();
}

QString recentItemName(int k)  // k = 1 .. 10
{
    return QStringLiteral("TBXItem%1_%2").arg(36 + k).arg(k);
}

} // namespace

void applyMenuSettings(CommandTable& t, const IdeSettings& s)
{
    check(t, "Syntaxhighlighting1", s.op(nv::EditorFlag::SyntaxHighlighting));
    check(t, "Linenumber1", s.op(nv::EditorFlag::LineNumbers));
    check(t, "Wordwrap1", s.op(nv::EditorFlag::WordWrap));
    check(t, "AutoIndent1", s.op(nv::EditorFlag::AutoIndent));

    const MenuSettings& m = s.menu;
    check(t, "Windows1", m.savingFormat == MenuSettings::SavingFormat::Windows);
    check(t, "Unix1", m.savingFormat == MenuSettings::SavingFormat::Unix);
    check(t, "Mac1", m.savingFormat == MenuSettings::SavingFormat::Mac);
    check(t, "TBXItem28", m.theme == MenuSettings::Theme::Default);
    check(t, "TBXItem29", m.theme == MenuSettings::Theme::OfficeXP);
    check(t, "TBXItem30", m.theme == MenuSettings::Theme::Stripes);
    check(t, "FullScreen1", m.fullScreen);
    check(t, "TBXItem35", m.setByActiveScript);

    if (Command* shown = t.command(QStringLiteral("TBXItem34_W")))
        shown->setCaption(m.executionDirectoryCaption());
    const int count = int(std::min<qsizetype>(m.recentDirectoryItems.size(), IdeSettings::RecentDirectoryCount));
    int shownItems = 0;
    for (int k = 1; k <= IdeSettings::RecentDirectoryCount; ++k) {
        if (Command* item = t.command(recentItemName(k))) {
            const QString caption = k <= count ? m.recentDirectoryItems[k - 1] : QString();
            const bool used = !caption.isEmpty() && caption != QLatin1String("-");
            item->setCaption(used ? caption : QString());
            item->setVisible(used);
            shownItems += used ? 1 : 0;
        }
    }
    if (Command* separator = t.command(QStringLiteral("TBXSeparatorItem6")))
        separator->setVisible(shownItems > 0);
}

void readMenuSettings(const CommandTable& t, MenuSettings& m)
{
    m.savingFormat = isChecked(t, "Unix1")  ? MenuSettings::SavingFormat::Unix
                     : isChecked(t, "Mac1") ? MenuSettings::SavingFormat::Mac
                                            : MenuSettings::SavingFormat::Windows;
    m.theme = isChecked(t, "TBXItem29")   ? MenuSettings::Theme::OfficeXP
              : isChecked(t, "TBXItem30") ? MenuSettings::Theme::Stripes
                                          : MenuSettings::Theme::Default;
    m.fullScreen = isChecked(t, "FullScreen1");
    m.setByActiveScript = isChecked(t, "TBXItem35");
    m.recentDirectoryItems.clear();
    for (int k = 1; k <= IdeSettings::RecentDirectoryCount; ++k) {
        // A hidden item stands as "-", so the items after it keep their places.
        const Command* item = t.command(recentItemName(k));
        m.recentDirectoryItems.append(item && item->isVisible() ? item->caption() : QStringLiteral("-"));
    }
    while (!m.recentDirectoryItems.isEmpty() && m.recentDirectoryItems.last() == QLatin1String("-"))
        m.recentDirectoryItems.removeLast();
}

void applyMainImageVariant(CommandTable& t, int bitsPerPixel)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return;
    t.setImageVariant(isChecked(t, "TBXItem28") ? ImageList::Variant::Plain : ImageList::Variant::HighColour);
}

} // namespace nv
