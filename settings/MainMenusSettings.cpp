/*
 * Copies the menu-related settings into the main window's command table and reads them back. The
 * command table is the only shared state, and each item is looked up by name. applyMenuSettings
 * ticks exactly one item in each of the saving-format and theme groups, and fills the
 * recent-directory items. readMenuSettings turns the ticks and the visible captions back into
 * MenuSettings. applyMainImageVariant reads the "Office 2000" tick, so it reflects the settings
 * only once applyMenuSettings has run.
 */
#include "settings/MainMenusSettings.h"

#include "forms/MainItems.h"
#include "platform/CommandTable.h"
#include "settings/IdeSettings.h"

#include <algorithm>

namespace nv {

namespace {

// A name with no command in the table is skipped, so a form that lacks the item leaves nothing
// ticked and raises no error.
void check(const CommandTable& t, const char* name, bool on)
{
    if (Command* c = t.command(QLatin1String(name)))
        c->setChecked(on);
}

// A missing command reads as unticked, so readMenuSettings falls back to its defaults for it.
bool isChecked(const CommandTable& t, const char* name)
{
    const Command* c = t.command(QLatin1String(name));
    return c && c->isChecked();
}

// Numbered from 1 to match the item names; slot k shows recentDirectoryItems[k - 1].
QString recentItemName(int k)  // k = 1 .. 10
{
    return mainitem::recentDirectoryItem(k);
}

} // namespace

void applyViewMenuFlags(CommandTable& t, const IdeSettings& s)
{
    check(t, mainitem::SyntaxHighlighting, s.op(nv::EditorFlag::SyntaxHighlighting));
    check(t, mainitem::LineNumbers, s.op(nv::EditorFlag::LineNumbers));
    check(t, mainitem::WordWrap, s.op(nv::EditorFlag::WordWrap));
    check(t, mainitem::AutoIndent, s.op(nv::EditorFlag::AutoIndent));
}

void applyMenuSettings(CommandTable& t, const IdeSettings& s)
{
    applyViewMenuFlags(t, s);

    const MenuSettings& m = s.menu;
    // Every item of a group gets an explicit true or false, so a tick left from an earlier call
    // never stays beside the new one.
    check(t, mainitem::SavingFormatWindows, m.savingFormat == MenuSettings::SavingFormat::Windows);
    check(t, mainitem::SavingFormatUnix, m.savingFormat == MenuSettings::SavingFormat::Unix);
    check(t, mainitem::SavingFormatMac, m.savingFormat == MenuSettings::SavingFormat::Mac);
    check(t, mainitem::ThemeOffice2000, m.theme == MenuSettings::Theme::Default);
    check(t, mainitem::ThemeOfficeXP, m.theme == MenuSettings::Theme::OfficeXP);
    check(t, mainitem::ThemeStripes, m.theme == MenuSettings::Theme::Stripes);
    check(t, mainitem::FullScreen, m.fullScreen);
    check(t, mainitem::ExecutionDirectoryByActiveScript, m.setByActiveScript);

    if (Command* shown = t.command(QLatin1String(mainitem::ExecutionDirectory)))
        shown->setCaption(m.executionDirectoryCaption());
    // Only the first RecentDirectoryCount entries can show; slots past `count` get an empty
    // caption and are hidden.
    const int count = int(std::min<qsizetype>(m.recentDirectoryItems.size(), IdeSettings::RecentDirectoryCount));
    int shownItems = 0;
    for (int k = 1; k <= IdeSettings::RecentDirectoryCount; ++k) {
        if (Command* item = t.command(recentItemName(k))) {
            const QString caption = k <= count ? m.recentDirectoryItems[k - 1] : QString();
            // "-" marks an empty slot kept only for position. For example, ["a", "-", "c"] shows
            // slots 1 and 3 and hides slot 2.
            const bool used = !caption.isEmpty() && caption != QLatin1String("-");
            item->setCaption(used ? caption : QString());
            item->setVisible(used);
            shownItems += used ? 1 : 0;
        }
    }
    // The separator shows only when at least one recent item is visible.
    if (Command* separator = t.command(QLatin1String(mainitem::RecentDirectoriesSeparator)))
        separator->setVisible(shownItems > 0);
}

void readMenuSettings(const CommandTable& t, MenuSettings& m)
{
    // Unix is tested before Mac, so Unix wins if both are ticked. With neither ticked the result
    // is Windows, and the theme likewise falls back to Default.
    m.savingFormat = isChecked(t, mainitem::SavingFormatUnix)  ? MenuSettings::SavingFormat::Unix
                     : isChecked(t, mainitem::SavingFormatMac) ? MenuSettings::SavingFormat::Mac
                                            : MenuSettings::SavingFormat::Windows;
    m.theme = isChecked(t, mainitem::ThemeOfficeXP)   ? MenuSettings::Theme::OfficeXP
              : isChecked(t, mainitem::ThemeStripes) ? MenuSettings::Theme::Stripes
                                          : MenuSettings::Theme::Default;
    m.fullScreen = isChecked(t, mainitem::FullScreen);
    m.setByActiveScript = isChecked(t, mainitem::ExecutionDirectoryByActiveScript);
    // Every slot is appended, hidden ones as "-", and then trailing "-" entries are trimmed. For
    // example, slots 1 and 3 visible out of 10 give ["a", "-", "c"].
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
    // At other colour depths the table keeps whichever image variant it already has.
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return;
    t.setImageVariant(isChecked(t, mainitem::ThemeOffice2000) ? ImageList::Variant::Plain : ImageList::Variant::HighColour);
}

} // namespace nv
