/*
 * Builds a small fixed-size window with one wrapped line of advice about the printer; it holds no
 * logic, and its owner shows and destroys it.
 */
#include "mainwindow/forms/PrinterCheckForm.h"

#include "forms/FormDesign.h"

#include <QLabel>

PrinterCheckForm::PrinterCheckForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrinterCheckForm"));
    setWindowTitle(QStringLiteral("Check printer and printer driver"));
    setFixedSize(TwipsToPixels(QSize(5400, 1320)));
    Label1 = new QLabel(QStringLiteral("Checking printer.  If there is a problem, please make sure that a printer "
                                       "and printer driver are installed."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // At 15 twips to the pixel the window is 360 by 88 and the label 344 by 72 at (8, 8), which
    // leaves 8 pixels on each side.
    Label1->setGeometry(TwipsToPixels(QRect(120, 120, 5160, 1080)));
    Label1->setWordWrap(true);
    Label1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
}
