#pragma once
// KT_HotactiveViewCell: a row of the activity centre, made from the interface
// file "KT_HotactiveViewCell" (reuse identifier "HotactiveViewCell"): the
// activity's picture across the row, its title and its start date under it.
// Every fill sets all three, so a reused row shows nothing of its previous
// activity (the picture shows nothing until the new one arrives).
#include <memory>
#include <string>

#include "content/KT_HotActive.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_HotactiveViewCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    static constexpr const char* kNibName = "KT_HotactiveViewCell";
    static constexpr const char* kReuseIdentifier = "HotactiveViewCell";

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    void setHotActive(const KT_HotActive& record);
    const KT_HotActive& hotActive() const { return hotActive_; }

    std::shared_ptr<ImageView> backImage;
    std::shared_ptr<Label> timeLabel;
    std::shared_ptr<Label> titleLabel;
    ConstraintPtr imageHight;  // the picture's height
    ConstraintPtr ViewHight;   // the height of the band holding the two labels
    std::shared_ptr<View> textBand;

    std::string className() const override { return "KT_HotactiveViewCell"; }

private:
    KT_HotActive hotActive_;
};
