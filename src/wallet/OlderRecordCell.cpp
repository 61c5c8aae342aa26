/*
 * Adds the dot marker once, when the cell is made; reuse keeps it.
 */
#include "wallet/OlderRecordCell.h"

void OlderRecordCell::didMake() {
    TableViewCell::didMake();
    setBackgroundColor(Color::rgb(238, 238, 238));
    leftImageView = make<ImageView>(Rect(10, 10, 16, 16));
    leftImageView->setImage(Image::named("dot.png"));
    contentView()->addSubview(leftImageView);
}
