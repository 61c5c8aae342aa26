#pragma once
// MyRedPackerQRCodeCell: the QR-code row of the older red-packet centre, built
// in code (215 high): "我的二维码", the user's invitation link as a QR code of
// 125 points, and the button "邀请好友一起理财" under it.
#include <memory>

#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class MyRedPackerQRCodeCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<Label> QRCodeLabel;
    std::shared_ptr<ImageView> QRCodeImageView;
    std::shared_ptr<Button> inviteButton;

    std::string className() const override { return "MyRedPackerQRCodeCell"; }
};
