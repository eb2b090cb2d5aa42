/*
 * Shows one picture per strap and switches them on a timer. Nine labels are made once, three per
 * strap in the same place, and ShowOne picks which of the three is seen. showPictures loads the
 * form, which resets the tick count, places the window and starts Timer1; each tick then asks
 * ResultPicturesAtTick for the pictures that go with the current statuses. Form_Unload stops this
 * but keeps the object, so the form can be loaded again.
 */
#include "teststation/forms/CartoonForm.h"

#include "core/Program.h"
#include "forms/FormDesign.h"
#include "platform/Clock.h"
#include "teststation/PressPromptAndPictures.h"
#include "teststation/TestWindowPlacement.h"

#include <QLabel>
#include <QScreen>

namespace {

// These rectangles are in twips. The window's top here holds only until Form_Load moves it beside
// the windows given to placeBeside.
const QRect windowDesign(60, 2145, 2565, 4980);
const QRect wristPlace(60, 60, 2445, 2700);
const QRect leftFootPlace(60, 2820, 1200, 2100);
const QRect rightFootPlace(1305, 2820, 1200, 2100);
constexpr int blinkTick = 500;

QLabel* MakePicture(QWidget* parent, const char* name, const QRect& place, const QString& picture)
{
    auto* label = PlaceControl<QLabel>(parent, name, place);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap(QStringLiteral(":/pictures/") + picture));
    return label;
}

// The three labels overlap, so exactly one may be visible; setting all three each time needs no
// memory of the last picture.
void ShowOne(QLabel* ok, QLabel* low, QLabel* high, StrapPicture picture)
{
    ok->setVisible(picture == StrapPicture::Ok);
    low->setVisible(picture == StrapPicture::Low);
    high->setVisible(picture == StrapPicture::High);
}

} // namespace

// Timer1 is declared before program_ and so initialized first, which is why it is made from the
// parameter and not from the member.
CartoonForm::CartoonForm(Program& program, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Timer1(program.platform.clock.createTimer()),
      program_(program)
{
    setObjectName(QStringLiteral("CartoonForm"));
    setWindowTitle(QStringLiteral("Results"));
    KeepFocusElsewhere(*this);
    SetBackColor(*this, Qt::white);
    setGeometry(TwipsToPixels(windowDesign));
    setFixedSize(size());

    ImageWOK = MakePicture(this, "ImageWOK", wristPlace, QStringLiteral("WristOk.png"));
    ImageWLO = MakePicture(this, "ImageWLO", wristPlace, QStringLiteral("WristLow.png"));
    ImageWHI = MakePicture(this, "ImageWHI", wristPlace, QStringLiteral("WristHigh.png"));
    ImageLOK = MakePicture(this, "ImageLOK", leftFootPlace, QStringLiteral("LeftFootOk.png"));
    ImageLLO = MakePicture(this, "ImageLLO", leftFootPlace, QStringLiteral("LeftFootLow.png"));
    ImageLHI = MakePicture(this, "ImageLHI", leftFootPlace, QStringLiteral("LeftFootHigh.png"));
    ImageROK = MakePicture(this, "ImageROK", rightFootPlace, QStringLiteral("RightFootOk.png"));
    ImageRLO = MakePicture(this, "ImageRLO", rightFootPlace, QStringLiteral("RightFootLow.png"));
    ImageRHI = MakePicture(this, "ImageRHI", rightFootPlace, QStringLiteral("RightFootHigh.png"));

    Timer1->setInterval(blinkTick);
    Timer1->setTimeoutHandler([this] { Timer1_Timer(); });
}

// Defined here, where Timer is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
CartoonForm::~CartoonForm() = default;

void CartoonForm::placeBeside(const QWidget& prompt, const QWidget& testWindow)
{
    // Only the addresses are kept, so both windows must still exist when Form_Load reads them. A
    // call after loading has no effect until the next load.
    prompt_ = &prompt;
    testWindow_ = &testWindow;
}

void CartoonForm::showPictures()
{
    // When already loaded, the blinking goes on from its current tick and the window is not placed
    // again.
    if (!loaded_)
        Form_Load();
    show();
}

void CartoonForm::Form_Load()
{
    // All straps start on their OK picture, and failures first appear when Timer1 ticks.
    tickCount_ = 1;
    ShowOne(ImageWOK, ImageWLO, ImageWHI, StrapPicture::Ok);
    ShowOne(ImageLOK, ImageLLO, ImageLHI, StrapPicture::Ok);
    ShowOne(ImageROK, ImageRLO, ImageRHI, StrapPicture::Ok);
    if (prompt_ && testWindow_) {
        // Only the top changes. On a 1024 pixel screen a prompt at 40 and 190 high gives 230; on a
        // 640 pixel one, a test window at 100 and 300 high with pictures 332 high gives 68.
        const int screenWidth = screen()->geometry().width();
        move(x(), ResultPicturesTop(screenWidth, prompt_->y(), prompt_->height(), testWindow_->y(),
                                    testWindow_->height(), height()));
    }
    Timer1->start();
    loaded_ = true;
}

void CartoonForm::Form_Unload()
{
    Timer1->stop();
    loaded_ = false;
    hide();
}

void CartoonForm::Timer1_Timer()
{
    // The statuses are read afresh at each tick, so a change shows at the next one.
    const CurrentTest& test = program_.test;
    const ResultPictures pictures =
        ResultPicturesAtTick(tickCount_, test.WristStatus, test.LeftFootStatus, test.RightFootStatus);
    ShowOne(ImageWOK, ImageWLO, ImageWHI, pictures.wrist);
    ShowOne(ImageLOK, ImageLLO, ImageLHI, pictures.leftFoot);
    ShowOne(ImageROK, ImageRLO, ImageRHI, pictures.rightFoot);
    // Counted after use, so the first tick after loading is number 1.
    ++tickCount_;
}
