/*
 * Creates the limit boxes and required ticks from one design table and moves their contents to and
 * from StrapLimitTexts as a group. makeLimitBoxes has to run first, since the other methods use
 * the control pointers, which are null until then. The boxes are reachable both by member name
 * and, in the order made, through captionedBoxes_.
 */
#include "admin/forms/StrapLimitBoxes.h"

#include "forms/FormDesign.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The member pointer lets one loop both create a box and set the named field that refers to it.
struct LimitBoxDesign {
    const char* name;
    const char* caption;
    QLineEdit* StrapLimitBoxes::*member;
};

// High first: each strap's high limit, then its low one.
const LimitBoxDesign limitBoxDesigns[] = {{"WristHiText", "Wrist Hi Megs:", &StrapLimitBoxes::WristHiText},
                                          {"WristLoText", "Wrist Low Megs:", &StrapLimitBoxes::WristLoText},
                                          {"FootHiText", "Foot Hi Megs:", &StrapLimitBoxes::FootHiText},
                                          {"FootLoText", "Foot Low Megs:", &StrapLimitBoxes::FootLoText}};

} // namespace

void StrapLimitBoxes::makeLimitBoxes(QWidget* parent, Order order, const QString& wristCheckCaption,
                                     const QString& footCheckCaption)
{
    // With low first, i ^ 1 turns 0, 1, 2, 3 into 1, 0, 3, 2, so wrist still comes before foot.
    // The table needs one entry for each element of captionedBoxes_, in high and low pairs.
    for (std::size_t i = 0; i < captionedBoxes_.size(); ++i) {
        // Low first swaps each strap's pair.
        const LimitBoxDesign& design = limitBoxDesigns[order == Order::HighFirst ? i : i ^ 1];
        CaptionedBox& made = captionedBoxes_[i];
        made.caption = new QLabel(QString::fromLatin1(design.caption), parent);
        made.box = NamedControl<QLineEdit>(parent, design.name);
        this->*design.member = made.box;
    }
    WristCheck = NamedControl<QCheckBox>(parent, "WristCheck", wristCheckCaption);
    FootCheck = NamedControl<QCheckBox>(parent, "FootCheck", footCheckCaption);
}

// The texts are taken as typed, with no check or conversion to numbers here.
StrapLimitTexts StrapLimitBoxes::limitTexts() const
{
    return {.wristHi = WristHiText->text(),
            .wristLo = WristLoText->text(),
            .footHi = FootHiText->text(),
            .footLo = FootLoText->text(),
            .wristRequired = WristCheck->isChecked(),
            .footRequired = FootCheck->isChecked()};
}

void StrapLimitBoxes::showLimitTexts(const StrapLimitTexts& texts)
{
    WristHiText->setText(texts.wristHi);
    WristLoText->setText(texts.wristLo);
    FootHiText->setText(texts.footHi);
    FootLoText->setText(texts.footLo);
    WristCheck->setChecked(texts.wristRequired);
    FootCheck->setChecked(texts.footRequired);
}

// With firstRow 1 the boxes take rows 1 to 4 and the ticks rows 5 and 6, and 7 is returned.
int StrapLimitBoxes::addLimitBoxesToGrid(QGridLayout& grid, int firstRow) const
{
    int row = firstRow;
    for (const auto& [caption, box] : captionedBoxes_) {
        grid.addWidget(caption, row, 0);
        grid.addWidget(box, row++, 1);
    }
    grid.addWidget(WristCheck, row++, 0, 1, 2);
    grid.addWidget(FootCheck, row++, 0, 1, 2);
    return row;
}
