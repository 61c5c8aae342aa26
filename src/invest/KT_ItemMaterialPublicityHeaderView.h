#pragma once
// The section header of the project materials grid: a plain reusable view into
// which the page puts its title label.
#include "uikit/CollectionView.h"

class KT_ItemMaterialPublicityHeaderView : public CollectionReusableView {
public:
    using CollectionReusableView::CollectionReusableView;
    std::string className() const override { return "KT_ItemMaterialPublicityHeaderView"; }
};
