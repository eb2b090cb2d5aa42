#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The captions of a shown window that their controls cannot show whole: every
// visible label, push button, check box, option button and frame title, its
// text measured by the control's own font metrics against the room its style
// gives the text (the contents rect). Each entry names the control, its text
// and the room it lacks. Empty when every caption fits.
QStringList CutCaptions(const QWidget& window);

// The same of the cells and header sections of the window's visible grids
// (table views): the texts their columns cut short.
QStringList CutGridTexts(const QWidget& window);

// The texts of the window's visible text boxes that their boxes cannot show whole.
QStringList CutBoxTexts(const QWidget& window);
