/*
 * Builds the title label in code and ignores the interface file's name.
 */
#include "invest/KT_ProductMessageCell.h"

void KT_ProductMessageCell::loadFromNib(const std::string&) {
    titleLabel = make<Label>(Rect());
    contentView()->addSubview(titleLabel);
}
