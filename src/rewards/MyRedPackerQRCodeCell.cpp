/*
 * Builds the QR-code row's three views once, in didMake, stacked top to bottom. The picture is set
 * later by the page that fills the row.
 */
#include "rewards/MyRedPackerQRCodeCell.h"

#include "ui/PageLook.h"
#include "uikit/Screen.h"

void MyRedPackerQRCodeCell::didMake() {
    TableViewCell::didMake();
    const double W = Screen::width();
    QRCodeLabel = make<Label>(Rect(10, 10, W / 2, 30));
    QRCodeLabel->setText("我的二维码");
    QRCodeLabel->setBackgroundColor(Color::clear());
    QRCodeImageView = make<ImageView>(Rect(W / 3, 40, 125, 125));
    // Clamped at zero so that a screen under 20 points wide gives no negative width.
    const double buttonWidth = std::max(0.0, W - 20);
    inviteButton = PageLook::filledButton(Rect(10, QRCodeImageView->frame().maxY(), buttonWidth, 40), "邀请好友一起理财",
                                          PageLook::olderAccent(), Font::system(15), buttonWidth / 45);
    contentView()->addSubview(QRCodeLabel);
    contentView()->addSubview(QRCodeImageView);
    contentView()->addSubview(inviteButton);
}
