/*
 * Checks which title screen LoadTitleScreen picks for the language and the distributor's logo, and
 * how each one closes. The tests tell TitleForm from TitleOther by a cast, then move the test's
 * clock or send keys and clicks to the screen.
 */
#include "mainwindow/forms/TitleScreens.h"

#include "support/TestProgram.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Writes a real bitmap that can be decoded. A failed ASSERT returns from this helper only: the
// test is marked as failed but goes on.
void WriteLogo(const TestProgram& t, const QString& name)
{
    QImage logo(64, 48, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(t.path(name), "BMP"));
}

// sendEvent delivers the key directly and at once, so the widget needs no focus and the event can
// live on the stack.
void Press(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Shown without its modal loop, so the test drives its clock.
std::unique_ptr<QDialog> ShownTitleScreen(TestProgram& t)
{
    std::unique_ptr<QDialog> screen = LoadTitleScreen(t.program);
    screen->show();
    return screen;
}

} // namespace

TEST(TitleScreen, EnglishShowsTitleFormWhichClosesAfterFiveSeconds)
{
    TestProgram t;
    t.program.settings.VersionText = QStringLiteral("9.47");
    // The logo is readable here too, so it is the language that leads to TitleForm.
    WriteLogo(t, QStringLiteral("DistributorLogo.bmp"));
    t.program.settings.DistributorLogoPath = t.path(QStringLiteral("DistributorLogo.bmp"));
    const auto screen = ShownTitleScreen(t);
    auto* title = qobject_cast<TitleForm*>(screen.get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->windowTitle(), QStringLiteral("ISO-9000 ESD PROTECTION TEST LOG"));
    // The letter after the number is the form's own: the setting holds 9.47, TitleForm shows 9.47s
    // and TitleOther 9.47b.
    EXPECT_EQ(title->Label1->text(), QStringLiteral("ISO-9000 ESD Protection Test Log Ver 9.47s"));
    // The two steps pin the limit: still open at 4999 ms, closed at 5000.
    t.clock.advance(4999);
    EXPECT_TRUE(title->isVisible());
    t.clock.advance(1);
    EXPECT_FALSE(title->isVisible());
}

TEST(TitleScreen, SpanishWithThePictureShowsTitleOtherInSpanish)
{
    TestProgram t;
    t.program.settings.LanguageOffset = 100;
    t.program.settings.VersionText = QStringLiteral("9.47");
    // The file's name differs in case from the one in the settings, so the picture must be found
    // whatever the case, even on a file system that tells them apart.
    WriteLogo(t, QStringLiteral("distributorlogo.BMP"));
    t.program.settings.DistributorLogoPath = t.path(QStringLiteral("DistributorLogo.bmp"));
    const auto screen = ShownTitleScreen(t);
    auto* other = qobject_cast<TitleOther*>(screen.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->windowTitle(), QStringLiteral("Tolvane"));
    EXPECT_EQ(other->CommandButton1->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(other->Label2->text(), QStringLiteral("Tolvane Ver 9.47b"));
    EXPECT_FALSE(other->Image1->pixmap().isNull());
    // A plain QDialog closes on Escape, so this screen has to hold the key back.
    Press(*other, Qt::Key_Escape);
    EXPECT_TRUE(other->isVisible()) << "only its button and its timer close it";
    t.clock.advance(5000);
    EXPECT_FALSE(other->isVisible());
}

TEST(TitleScreen, FrenchWithoutAReadablePictureFallsBackToTitleForm)
{
    TestProgram t;
    t.program.settings.LanguageOffset = 700;
    t.program.settings.DistributorLogoPath = t.path(QStringLiteral("DistributorLogo.bmp"));
    // First there is no file at all, then one that exists but cannot be decoded; both lead to the
    // same screen.
    EXPECT_NE(qobject_cast<TitleForm*>(LoadTitleScreen(t.program).get()), nullptr);
    t.writeFile(QStringLiteral("DistributorLogo.bmp"), "BM not a picture");
    const auto screen = ShownTitleScreen(t);
    ASSERT_NE(qobject_cast<TitleForm*>(screen.get()), nullptr);
    t.clock.advance(5000);
    EXPECT_FALSE(screen->isVisible());
}

TEST(TitleScreen, EnterEscOrAClickClosesTitleFormAtOnce)
{
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        TestProgram t;
        TitleForm title(t.program);
        title.show();
        Press(title, key);
        // The clock has not moved, so the five-second timer cannot be what closed the form.
        EXPECT_FALSE(title.isVisible()) << key;
    }
    TestProgram t;
    TitleForm title(t.program);
    title.show();
    title.Command1->click();
    EXPECT_FALSE(title.isVisible());
}
