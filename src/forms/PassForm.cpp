/*
 * Builds the modal password prompt from design values in twips and keeps the result in answer_,
 * which stays nullopt until an entry is accepted. OK passes the entry through
 * ConfirmTypedPassword: a refusal leaves the window open with an emptied entry, an acceptance
 * stores the text before the window closes. The caller reads answer() once exec() has returned.
 */
#include "forms/PassForm.h"

#include "forms/FormDesign.h"
#include "settings/PasswordGate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PassForm::PassForm(UserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      PassFormLabel(new QLabel(QStringLiteral("Please enter the password."), this)),
      PassEdit(new QLineEdit(this)),
      PassOKBut(new QPushButton(QStringLiteral("&OK"), this)),
      PassCancelBut(new QPushButton(QStringLiteral("&Cancel"), this)),
      ui_(ui)
{
    setObjectName(QStringLiteral("PassForm"));
    PassFormLabel->setObjectName(QStringLiteral("PassFormLabel"));
    PassEdit->setObjectName(QStringLiteral("PassEdit"));
    PassOKBut->setObjectName(QStringLiteral("PassOKBut"));
    PassCancelBut->setObjectName(QStringLiteral("PassCancelBut"));

    setWindowTitle(QStringLiteral("Password"));
    setModal(true);
    // At 15 twips to a pixel, 3315 by 2220 twips are 221 by 148 pixels.
    setFixedSize(TwipsToPixels(QSize(3315, 2220)));
    setFont(ArialBold(8.25));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, ColorFromBgr(0x00FF00FF));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    PassFormLabel->setGeometry(TwipsToPixels(QRect(0, 240, 3375, 615)));
    PassFormLabel->setFont(ArialBold(9.75));
    PassFormLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PassFormLabel->setWordWrap(true);

    PassEdit->setGeometry(TwipsToPixels(QRect(360, 960, 2655, 375)));
    PassEdit->setFont(ArialBold(9.75));
    PassEdit->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown in place of each typed character.
    PassEdit->setStyleSheet(QStringLiteral("QLineEdit { background: white; lineedit-password-character: 42; }"));

    PassOKBut->setGeometry(TwipsToPixels(QRect(360, 1560, 1095, 495)));
    PassCancelBut->setGeometry(TwipsToPixels(QRect(1920, 1560, 1095, 495)));
    // Enter in the entry presses the default button.
    PassOKBut->setDefault(true);

    connect(PassOKBut, &QPushButton::clicked, this, &PassForm::PassOKBut_Click);
    connect(PassCancelBut, &QPushButton::clicked, this, &PassForm::PassCancelBut_Click);
    PassEdit->setFocus();
}

void PassForm::PassOKBut_Click()
{
    const std::optional<QString> typed = ConfirmTypedPassword(ui_, PassEdit->text());
    // Only nullopt is a refusal; an accepted empty text still holds a value and goes on to
    // accept().
    if (!typed) {
        PassEdit->clear();
        PassEdit->setFocus();
        return;
    }
    answer_ = typed;
    accept();
}

// Esc reaches QDialog::reject() without passing here; answer_ is then still nullopt from the
// start.
void PassForm::PassCancelBut_Click()
{
    answer_.reset();
    reject();
}
