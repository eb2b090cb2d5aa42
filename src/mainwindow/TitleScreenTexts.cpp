/*
 * Builds the texts of the main window's caption and of the title screens from the settings and the
 * string table.
 */
#include "mainwindow/TitleScreenTexts.h"

#include "core/Program.h"
#include "core/StringTable.h"

namespace {

constexpr int titleText = 101;
constexpr int cancelText = 144;

} // namespace

QString MainWindowTitleText(const Program& program)
{
    // LanguageOffset is added to the base id, so an offset of 200 would fetch text 301; with
    // ChineseMode set the offset is ignored and 101 is used.
    const int id = program.settings.ChineseMode != 0 ? titleText : titleText + program.settings.LanguageOffset;
    return QStringLiteral(" ") + program.strings.text(id);
}

bool ShowsTitleOther(const Settings& settings)
{
    return settings.LanguageOffset != 0;
}

QString TitleFormVersionLine(const Settings& settings)
{
    return QStringLiteral("ISO-9000 ESD Protection Test Log Ver ") + settings.VersionText + u's';
}

QString TitleOtherVersionLine(const Settings& settings)
{
    return QStringLiteral("Tolvane Ver ") + settings.VersionText + u'b';
}

QString TitleOtherButtonCaption(const Program& program)
{
    QString caption = WithoutTableLineBreaks(program.text(cancelText));
    // An empty text falls back to entry 144 of the string table itself. Below, only a leading & is
    // removed.
    if (caption.isEmpty())
        caption = program.strings.text(cancelText);
    if (caption.startsWith(u'&'))
        caption.remove(0, 1);
    return caption;
}
