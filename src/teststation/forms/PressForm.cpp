/*
 * Prompts the employee for the test with up to four text lines and an animated picture, and opens
 * and closes the tester's input. Form_Load fills in the texts, sets AcceptTesterInput, shows the
 * lines that fit the tested employee and starts the animation; Form_Unload undoes this and hides
 * the window. TesterReception ignores port events while that flag is 0, so loading and unloading
 * this form decides whether a reply is taken in.
 */
#include "teststation/forms/PressForm.h"

#include "core/Program.h"
#include "core/StringTable.h"
#include "forms/FormDesign.h"
#include "platform/Clock.h"
#include "teststation/TestStart.h"

#include <QLabel>

#include <algorithm>

namespace {

const QRect windowDesign(45, 645, 2655, 2865);
constexpr int labelLeft = 60;
constexpr int labelWidth = 2535;
constexpr int labelHeight = 300;
constexpr int firstLabelTop = 60;
const QRect mainImage(60, 1320, 2535, 1440);
constexpr int animationTick = 100;

QLabel* MakeLabel(QWidget* parent, const char* name, int row)
{
    // In twips: row 3 starts at 60 + 3 * 300 = 960 and ends at 1260, just above the picture at
    // 1320. stackShownLines later replaces these places.
    const QRect place(labelLeft, firstLabelTop + row * labelHeight, labelWidth, labelHeight);
    auto* label = PlaceControl<QLabel>(parent, name, place);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

PressForm::PressForm(Program& program, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Timer1(program.platform.clock.createTimer()),
      program_(program)
{
    setObjectName(QStringLiteral("PressForm"));
    // It opens where the names list was just clicked: the rest of a double click lands on it.
    KeepFocusElsewhere(*this);
    setFont(ArialBold(8.25));
    SetBackColor(*this, Qt::white);
    setGeometry(TwipsToPixels(windowDesign));
    setFixedSize(size());

    Label166 = MakeLabel(this, "Label166", 0);
    Label167 = MakeLabel(this, "Label167", 1);
    Label168 = MakeLabel(this, "Label168", 2);
    Label169 = MakeLabel(this, "Label169", 3);
    MainImage = new QLabel(this);
    MainImage->setObjectName(QStringLiteral("MainImage"));
    MainImage->setGeometry(TwipsToPixels(mainImage));
    MainImage->setAlignment(Qt::AlignCenter);
    // The frames are loaded once, from Press0.png up, so that a tick only swaps pixmaps.
    for (int frame = 0; frame < PressAnimation::FrameCount; ++frame)
        Image1[size_t(frame)] = QPixmap(QStringLiteral(":/pictures/Press%1.png").arg(frame));

    Timer1->setInterval(animationTick);
    Timer1->setTimeoutHandler([this] { Timer1_Timer(); });
}

PressForm::~PressForm() = default;

void PressForm::showPrompt()
{
    // Showing a loaded prompt again leaves its texts, lines and animation as they are.
    if (!loaded_)
        Form_Load();
    show();
}

void PressForm::Form_Load()
{
    const bool chinese = program_.settings.ChineseMode != 0;
    // In Chinese mode the title comes from the string table directly, as the test window's caption
    // does, while the labels below use program.text.
    setWindowTitle(WithoutTableLineBreaks(chinese ? program_.strings.text(165) : program_.text(165)));
    Label166->setText(WithoutTableLineBreaks(program_.text(166)));
    Label167->setText(WithoutTableLineBreaks(program_.text(167)));
    Label168->setText(WithoutTableLineBreaks(program_.text(168)));
    Label169->setText(WithoutTableLineBreaks(program_.text(169)));
    // From here on TesterReception reads the port, provided a test window is attached.
    program_.test.AcceptTesterInput = 1;
    // The animation and the picture go back to the start together, so the first frame shows until
    // the first tick.
    animation_.reset();
    MainImage->setPixmap(Image1.front());

    // Which lines show depends on the employee under test, so that employee must be set before the
    // form loads. The last line, Label169, always shows.
    const PressPromptLines lines = PressPromptLinesFor(TestedEmployee(program_));
    Label166->setVisible(lines.plugInWristStrap);
    Label167->setVisible(lines.stepOnFootPlate);
    Label168->setVisible(lines.selectSwitchPosition);
    Label169->setVisible(true);
    // Must follow the setVisible calls, since it leaves out the hidden labels.
    stackShownLines();
    Timer1->start();
    loaded_ = true;
}

// The lines shown stand one below the other from the top, each a row high or,
// when its language's text wraps, as high as its lines need; at most three show.
void PressForm::stackShownLines()
{
    int top = TwipsToPixels(firstLabelTop);
    for (QLabel* label : {Label166, Label167, Label168, Label169}) {
        // isHidden tells whether the label itself was hidden. isVisible would not do: it is false
        // for each label while the form is not yet shown, as during the first Form_Load.
        if (label->isHidden())
            continue;
        const int width = TwipsToPixels(labelWidth);
        // With word wrap on, heightForWidth gives the height the wrapped text needs. If a row is
        // 20 pixels and a text needs 34, the label gets 34 and the next one starts 34 lower.
        const int height = std::max(TwipsToPixels(labelHeight), label->heightForWidth(width));
        label->setGeometry(TwipsToPixels(labelLeft), top, width, height);
        top += height;
    }
}

void PressForm::Form_Unload()
{
    Timer1->stop();
    animation_.reset();
    // Closes the input again: text that arrives from now on is not read by TesterReception until
    // the flag is set anew.
    program_.test.AcceptTesterInput = 0;
    loaded_ = false;
    hide();
}

void PressForm::Timer1_Timer()
{
    // The animation object decides the order of the frames; its tick returns the index of the one
    // to show.
    MainImage->setPixmap(Image1[size_t(animation_.tick())]);
}
