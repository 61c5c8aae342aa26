/*
 * Builds the cash bonus cell's two labels side by side across the screen width. On the left half
 * is the explanation; on the right is its bold, right-aligned value in the accent colour.
 */
#include "rewards/CashBonusCell.h"

#include "ui/PageLook.h"
#include "uikit/Screen.h"

void CashBonusCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    explainLabel = make<Label>(Rect(15, 0, W / 2 - 15, 40));
    explainLabel->setFont(Font::system(15));
    // At width 320 the left label spans x 15 to 160 and this one x 160 to 305. The max keeps the
    // width from going negative below 30 points.
    explainValueLabel = make<Label>(Rect(W / 2, 0, std::max(0.0, W / 2 - 15), 40));
    explainValueLabel->setFont(Font::boldSystem(15));
    explainValueLabel->setTextAlignment(TextAlignment::Right);
    explainValueLabel->setTextColor(PageLook::olderAccent());
    contentView()->addSubview(explainLabel);
    contentView()->addSubview(explainValueLabel);
}
