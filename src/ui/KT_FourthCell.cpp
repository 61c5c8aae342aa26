/*
 * Lays out the icon and title across the full content width.
 */
#include "ui/KT_FourthCell.h"

void KT_FourthCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!iconImage) return;
    layoutIconAndTitle(contentView()->bounds().width());
}
