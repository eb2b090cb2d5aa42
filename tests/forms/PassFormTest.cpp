/*
 * Drives the password form through its entry box and buttons and checks its layout, its refusal of
 * commas and the answer it leaves behind. The fixture gives each test a new form that is already
 * shown, with messages going to a scripted user interface. The answer is optional, which keeps an
 * empty password apart from a cancelled form.
 */
#include "forms/PassForm.h"
#include "support/ScriptedUserInterface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PassFormTest : public testing::Test {
protected:
    PassFormTest() { form.show(); }

    void type(const QString& text) { form.PassEdit->setText(text); }
    void pressEnter()
    {
        // Sent straight to the entry box, so the test does not depend on which widget has the
        // focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form.PassEdit, &press);
    }

    // Declared before the form, which is built on it and must be destroyed first.
    ScriptedUserInterface ui;
    PassForm form{ui};
};

TEST_F(PassFormTest, IsLaidOutAsDesigned)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(form.size(), QSize(221, 148));
    EXPECT_EQ(form.PassEdit->geometry(), QRect(24, 64, 177, 25));
    EXPECT_EQ(form.PassOKBut->geometry(), QRect(24, 104, 73, 33));
    EXPECT_EQ(form.PassCancelBut->geometry(), QRect(128, 104, 73, 33));
    EXPECT_EQ(form.PassOKBut->text(), QStringLiteral("&OK"));
    EXPECT_EQ(form.PassCancelBut->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 0, 255));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.PassFormLabel->text(), QStringLiteral("Please enter the password."));
    type(QStringLiteral("abc"));
    EXPECT_EQ(form.PassEdit->displayText(), QStringLiteral("***"));
}

TEST_F(PassFormTest, EnterRefusesACommaAndStaysOpenEmptied)
{
    type(QStringLiteral("a,b"));
    pressEnter();
    EXPECT_EQ(ui.takeShownTexts(),
              QStringList{QStringLiteral(
                  "Sorry, commas are not allowed in the password string, please enter another password")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.PassEdit->text().isEmpty());

    // The same form must still work after the refusal.
    type(QStringLiteral("kiwi"));
    pressEnter();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.answer(), std::optional<QString>(QStringLiteral("kiwi")));
}

TEST_F(PassFormTest, OkOnAnEmptyEntryGivesTheEmptyTextAndCancelGivesNone)
{
    form.PassOKBut->click();
    EXPECT_EQ(form.answer(), std::optional<QString>(QString()));

    // Shown again with an answer left from the first round; Cancel must drop that as well as the
    // text just typed.
    form.show();
    type(QStringLiteral("typed"));
    form.PassCancelBut->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.answer(), std::nullopt);
}

} // namespace
