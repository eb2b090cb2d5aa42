#include "reports/forms/DispForm.h"

#include "forms/FormDesign.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportViewer.h"
#include "reports/ReportWindows.h"

#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 lightGrey = 0x00C0C0C0;
constexpr int textBoxTop = 240; // twips

// The viewer's and the help window's common frame: size, colours, font and the text box below the buttons.
QPlainTextEdit* DesignTextWindow(QDialog& window, const char* name, const QString& caption)
{
    window.setObjectName(QString::fromLatin1(name));
    window.setWindowTitle(caption);
    window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint);
    window.resize(TwipsToPixels(QSize(8805, 5535)));
    window.setFont(ArialBold(8.25));
    SetBackColor(window, ColorFromBgr(lightGrey));
    auto* text = new QPlainTextEdit(&window);
    text->setObjectName(QStringLiteral("TextBox"));
    text->setReadOnly(true);
    // Reports are columns: long lines scroll rather than wrap.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return text;
}

void FillBelowButtons(QDialog& window, QPlainTextEdit& text)
{
    const int top = TwipsToPixels(textBoxTop);
    text.setGeometry(0, top, window.width(), std::max(window.height() - top, 0));
}

// Text boxes break lines at LF.
QString WithLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

DispForm::DispForm(Program& program, ReportWindows& windows, QWidget* parent)
    : QDialog(parent), program_(program), windows_(windows)
{
    TextBox = DesignTextWindow(*this, "DispForm", QStringLiteral("Monthly Report"));
    CloseBut = PlaceControl<QPushButton>(this, "CloseBut", QRect(0, 0, 1215, 255), QStringLiteral("Close"));
    PrintBut = PlaceControl<QPushButton>(this, "PrintBut", QRect(1440, 0, 1215, 255), QStringLiteral("Print"));
    PrintViaMacroBut = PlaceControl<QPushButton>(this, "PrintViaMacroBut", QRect(2880, 0, 1695, 255),
                                                 QStringLiteral("Print via macro"));
    CloseBut->setDefault(true);
    setModal(true);

    connect(CloseBut, &QPushButton::clicked, this, &QDialog::accept);
    connect(PrintBut, &QPushButton::clicked, this, &DispForm::PrintBut_Click);
    connect(PrintViaMacroBut, &QPushButton::clicked, this, &DispForm::PrintViaMacroBut_Click);
    FillBelowButtons(*this, *TextBox);
}

void DispForm::present(const ViewerContent& content)
{
    PrintViaMacroBut->setVisible(content.printViaMacro);
    setWindowTitle(content.caption);
    QFont font(content.fontName);
    if (content.fontSize > 0)
        font.setPointSizeF(content.fontSize);
    TextBox->setFont(font);
    TextBox->setPlainText(WithLineFeeds(content.text));
    widenForLongestLine();
}

// A text of columns (a report, the leave summary) reads best whole: the window
// widens so its longest line needs no scrolling, as far as the screen allows.
void DispForm::widenForLongestLine()
{
    const QFontMetricsF metrics(TextBox->font());
    qreal widest = 0;
    const QString text = TextBox->toPlainText(); // the lines below look into it
    for (const QStringView line : QStringView(text).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
    const int chrome = int(2 * TextBox->document()->documentMargin()) + 2 * TextBox->frameWidth()
                       + TextBox->verticalScrollBar()->sizeHint().width() + TextBox->cursorWidth();
    const int needed = int(std::ceil(widest)) + chrome;
    if (needed <= TextBox->width())
        return;
    int widened = width() + needed - TextBox->width();
    if (const QScreen* display = screen())
        widened = std::min(widened, display->availableGeometry().width());
    resize(widened, height());
}

void DispForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FillBelowButtons(*this, *TextBox);
}

void DispForm::keyPressEvent(QKeyEvent* event)
{
    // Esc presses "Print via macro", the window's cancel button, while it is shown, and nothing otherwise.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!PrintViaMacroBut->isHidden())
            PrintViaMacroBut->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DispForm::PrintBut_Click()
{
    const QString selected = TextBox->textCursor().selectedText();
    PrintViewerText(program_, windows_, windowTitle(), selected, TextBox->toPlainText());
}

void DispForm::PrintViaMacroBut_Click()
{
    StartPrintMacro(program_);
}

HelpForm::HelpForm(Program& program, QWidget* parent) : QDialog(parent)
{
    TextBox = DesignTextWindow(*this, "HelpForm", QStringLiteral("Help.txt"));
    CloseBut = PlaceControl<QPushButton>(this, "CloseBut", QRect(0, 0, 1215, 255), QStringLiteral("Close"));
    // Close is the default and the cancel button: Enter and Esc both close.
    CloseBut->setDefault(true);
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::accept);
    FillBelowButtons(*this, *TextBox);
    TextBox->setPlainText(WithLineFeeds(ReadHelpText(program)));
}

void HelpForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FillBelowButtons(*this, *TextBox);
}
