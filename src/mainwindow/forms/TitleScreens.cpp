/*
 * Builds the two title dialogs and picks which of them to show. LoadTitleScreen returns TitleOther
 * when the settings ask for it and its logo can be loaded, otherwise TitleForm, and the caller
 * owns and runs the dialog. Both take a timer from the platform clock and start it as the last
 * step of construction, so a screen closes by itself if nobody closes it earlier. They differ in
 * their keys: TitleForm closes on a key press, while TitleOther ignores Escape.
 */
#include "mainwindow/forms/TitleScreens.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "mainwindow/TitleScreenTexts.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// Counted from the dialog's construction, not from its appearance, so exec() should follow soon
// after.
constexpr int closeAfterMilliseconds = 5000;

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& twips, const QString& text = QString())
{
    return PlaceControl<QLabel>(parent, name, twips, text);
}

// The title screens close themselves after 5 seconds.
void CloseOnTimeout(QDialog& screen, Timer& timer)
{
    timer.setTimeoutHandler([&screen, &timer] {
        // Stopped before the dialog is accepted, so that the handler does not run again for a
        // screen already closed. The references it holds stay good because the timer belongs to
        // the dialog it closes.
        timer.stop();
        screen.accept();
    });
    timer.restart(closeAfterMilliseconds);
}

} // namespace

TitleForm::TitleForm(Program& program, QWidget* parent) : QDialog(parent), Timer1(program.platform.clock.createTimer())
{
    setObjectName(QStringLiteral("TitleForm"));
    setWindowTitle(QStringLiteral("ISO-9000 ESD PROTECTION TEST LOG"));
    setFixedSize(TwipsToPixels(QSize(7080, 5325)));
    QPalette background = palette();
    background.setColor(QPalette::Window, ColorFromBgr(0x00FFFF80));
    // Needs the fixed size set above, since the picture is stretched to size() without keeping its
    // proportions.
    background.setBrush(QPalette::Window, QPixmap(QStringLiteral(":/pictures/TitleBackground.png")).scaled(size()));
    setPalette(background);
    setAutoFillBackground(true);

    // Each line as high as its largest font needs.
    const auto supplierLine = [this](const char* name, int top, const QString& text, qreal points) {
        // There are 20 twips to a point, so the 600 twips of height are 30 points, enough for the
        // largest line at 24. The tops lie at least 600 apart, so the lines do not overlap: 480 +
        // 600 = 1080, and the next starts at 1200.
        QLabel* label = MakeLabel(this, name, QRect(0, top, 7095, 600), text);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(DesignFont(QStringLiteral("Times New Roman"), points));
        SetForeColor(*label, ColorFromBgr(0x00400000));
    };
    supplierLine("SupplierLabel", 480, QStringLiteral("Tolvane"), 24);
    supplierLine("SloganLabel", 1200, QStringLiteral("Every strap tested, every test logged"), 12);
    supplierLine("NoticeLabel", 2760, QStringLiteral("Keeps the ESD test log of your test points."), 9);

    Label1 = MakeLabel(this, "Label1", QRect(0, 3720, 7095, 375), TitleFormVersionLine(program.settings));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(DesignFont(QStringLiteral("Times New Roman"), 10.5));
    SetForeColor(*Label1, ColorFromBgr(0x0000FFFF));

    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsToPixels(QRect(2640, 4680, 1575, 375)));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    CloseOnTimeout(*this, *Timer1);
}

TitleForm::~TitleForm() = default;

void TitleForm::mousePressEvent(QMouseEvent*)
{
    // The labels do not take mouse presses, so a click on the text arrives here too and closes the
    // screen.
    accept();
}

void TitleForm::keyPressEvent(QKeyEvent*)
{
    // Escape is treated like other keys and accepts the dialog; QDialog's own handler would reject
    // it.
    accept();
}

TitleOther::TitleOther(Program& program, const QPixmap& logo, QWidget* parent)
    : QDialog(parent), Timer1(program.platform.clock.createTimer())
{
    setObjectName(QStringLiteral("TitleOther"));
    setWindowTitle(QStringLiteral("Tolvane"));
    setFixedSize(TwipsToPixels(QSize(7020, 5880)));

    Image1 = MakeLabel(this, "Image1", QRect(120, 120, 6855, 5141));
    // Fitted into the label without distortion: at 457 pixels wide (6855 / 15), a logo of 900 by
    // 300 becomes 457 by 152 and is centred.
    Image1->setPixmap(logo.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setAlignment(Qt::AlignCenter);
    Label1 = MakeLabel(this, "Label1", QRect(240, 5280, 5055, 255), QStringLiteral("Tolvane - ESD test log"));
    Label2 = MakeLabel(this, "Label2", QRect(240, 5520, 4935, 255), TitleOtherVersionLine(program.settings));

    CommandButton1 = new QPushButton(TitleOtherButtonCaption(program), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(TwipsToPixels(QRect(5280, 5280, 1695, 495)));
    connect(CommandButton1, &QPushButton::clicked, this, &QDialog::accept);

    CloseOnTimeout(*this, *Timer1);
}

TitleOther::~TitleOther() = default;

void TitleOther::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape, so the key is dropped here. Other keys keep their usual
    // effect, such as Enter pressing the button.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

std::unique_ptr<QDialog> LoadTitleScreen(Program& program, QWidget* parent)
{
    if (ShowsTitleOther(program.settings)) {
        const QPixmap logo(ResolvePath(program.settings.DistributorLogoPath));
        // A missing or unreadable picture file gives a null pixmap, and the choice then falls
        // through to TitleForm instead of showing an empty frame.
        if (!logo.isNull())
            return std::make_unique<TitleOther>(program, logo, parent);
    }
    return std::make_unique<TitleForm>(program, parent);
}
