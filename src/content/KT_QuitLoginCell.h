#pragma once
// KT_QuitLoginCell: a row with one logout button, made from the interface file
// "KT_QuitLoginCell" (reuse identifier "quitcell"). The more page registers it
// but draws its logout button in a section footer instead.
#include <memory>
#include <string>

#include "uikit/Button.h"
#include "uikit/TableViewCell.h"

class KT_QuitLoginCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    static constexpr const char* kNibName = "KT_QuitLoginCell";
    static constexpr const char* kReuseIdentifier = "quitcell";

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;

    std::shared_ptr<Button> QuitLogin;

    std::string className() const override { return "KT_QuitLoginCell"; }
};
