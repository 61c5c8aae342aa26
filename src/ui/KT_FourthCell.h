#pragma once
// A plain menu row: an icon and a title (IconTitleCell). Account settings and
// the purse fill both outlets on every use.
#include "ui/IconTitleCell.h"

class KT_FourthCell : public IconTitleCell {
public:
    using IconTitleCell::IconTitleCell;

    void layoutSubviews() override;
};
