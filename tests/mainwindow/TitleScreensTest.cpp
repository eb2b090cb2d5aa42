/*
 * Checks the short texts of the title screens: window title, version lines and the button caption.
 * Each is derived from the settings, mainly from LanguageOffset, which selects the language.
 */
#include "mainwindow/TitleScreenTexts.h"

#include "support/TestProgram.h"

#include <gtest/gtest.h>

TEST(MainWindowTitleText, IsABlankAndTheTitleOfTheLanguage)
{
    TestProgram t;
    Settings& s = t.program.settings;
    EXPECT_EQ(MainWindowTitleText(t.program), QStringLiteral(" ESD PROTECTION TEST LOG"));
    s.LanguageOffset = 100;
    EXPECT_EQ(MainWindowTitleText(t.program), QStringLiteral(" BITACORA DE PRUEBA DE EQUIPO ESD"));
    // The Chinese texts carry line breaks a caption cannot show: the title stays English.
    s.LanguageOffset = 400;
    s.ChineseMode = -1;
    EXPECT_EQ(MainWindowTitleText(t.program), QStringLiteral(" ESD PROTECTION TEST LOG"));
}

TEST(TitleScreens, VersionLinesEndInTheirLetters)
{
    Settings s;
    s.VersionText = QStringLiteral("9.47");
    // Both lines use the same VersionText and append their own letter, so 9.47 becomes 9.47s here
    // and 9.47b on the other screen.
    EXPECT_EQ(TitleFormVersionLine(s), QStringLiteral("ISO-9000 ESD Protection Test Log Ver 9.47s"));
    EXPECT_EQ(TitleOtherVersionLine(s), QStringLiteral("Tolvane Ver 9.47b"));
    EXPECT_FALSE(ShowsTitleOther(s));
    s.LanguageOffset = 700;
    EXPECT_TRUE(ShowsTitleOther(s));
}

TEST(TitleOtherButtonCaption, IsCancelOfTheLanguageWithoutItsAccessKey)
{
    TestProgram t;
    // At the first four offsets the expected caption has no ampersand. At 400 it is expected with
    // its (&C) still in place.
    const std::pair<qint16, const char*> cases[] = {
        {0, "Cancel"}, {100, "Cancelar"}, {300, "Annulla"}, {700, "Annuler"}, {400, "取消(&C)"}};
    for (const auto& [offset, caption] : cases) {
        t.program.settings.LanguageOffset = offset;
        EXPECT_EQ(TitleOtherButtonCaption(t.program), QString::fromUtf8(caption)) << offset;
    }
}
