#pragma once

#include "admin/StrapLimitTexts.h"

#include <array>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The four limit boxes with their captions and the two required ticks, as the
// limits window, the unrecognised-ID window and the record editor show them:
// made under their design names, shown and read as one group. A window derives
// from it (as from a designer form's class), so the boxes are its members by
// those names; it lays them out and reads the texts by its own rule.
class StrapLimitBoxes {
public:
    // The order the limit boxes are made in, which is their keyboard order.
    enum class Order { HighFirst, LowFirst };

    struct CaptionedBox {
        QLabel* caption;
        QLineEdit* box;
    };

    // The window makes the boxes where they belong among its other controls, so
    // the keyboard order stays the window's.
    void makeLimitBoxes(QWidget* parent, Order order, const QString& wristCheckCaption, const QString& footCheckCaption);

    StrapLimitTexts limitTexts() const;
    void showLimitTexts(const StrapLimitTexts& texts);

    // The limit boxes with their captions, in the order made.
    const std::array<CaptionedBox, 4>& captionedLimitBoxes() const { return captionedBoxes_; }
    // A row each from firstRow: caption and box, then each tick across both
    // columns. Returns the next free row.
    int addLimitBoxesToGrid(QGridLayout& grid, int firstRow) const;

    QLineEdit* WristHiText = nullptr;
    QLineEdit* WristLoText = nullptr;
    QLineEdit* FootHiText = nullptr;
    QLineEdit* FootLoText = nullptr;
    QCheckBox* WristCheck = nullptr;
    QCheckBox* FootCheck = nullptr;

private:
    std::array<CaptionedBox, 4> captionedBoxes_{};
};
