#pragma once
// AutomaticFourthCell: the last row of the older automatic-bidding page (reuse
// identifier "fourthCell"): the transaction-password input row (typing hidden)
// and, under it side by side, "保存" (white on the accent colour) and "重置"
// (accent title and border). Built in code; the page hangs its actions on the
// buttons and reads the password.
#include <memory>
#include <string>

#include "ui/GroupView.h"
#include "uikit/Button.h"
#include "uikit/TableViewCell.h"

class AutomaticFourthCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "fourthCell";
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<GroupView> safeImage;  // its textField takes the password
    std::shared_ptr<Button> saveButton;
    std::shared_ptr<Button> resetButton;

    std::string className() const override { return "AutomaticFourthCell"; }
};
