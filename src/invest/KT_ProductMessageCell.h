#pragma once
// An older row class of project information with a single title label; no page
// registers or creates it.
#include <memory>
#include <string>

#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ProductMessageCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override {}
    std::shared_ptr<Label> titleLabel;
};
