/*
 * Builds the phone and SMS-code rows that the account pages share, and swaps the window's root for
 * the tab root after a login or a registration. addPhoneCodeRows adds three input rows to the
 * page's view: the phone row on top, and the code row with the send host beside it. It puts the
 * send button and an empty countdown label into the host and returns them with the SmsCountdown
 * that drives both, which pages keep to request codes through. replaceRootWithPurseTab builds the
 * tab root, selects index 2 and hands it to WindowCovers.
 */
#include "account/AccountLook.h"

#include "components/IconFont.h"
#include "ui/AdaptiveClass.h"
#include "ui/AppTabs.h"
#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"
#include "ui/WindowCovers.h"
#include "uikit/TabBarController.h"

namespace AccountLook {
PhoneCodeRows addPhoneCodeRows(ViewController& page, const std::string& sendTitle, std::function<void()> send) {
    const double W = Screen::width();
    // The row height scales from 48 through AdaptiveClass, so every row and the send button share
    // it.
    const double H = AdaptiveClass::cellHeight(48);
    auto root = page.view();
    PhoneCodeRows rows;
    rows.phone = GroupView::initWithFrame(Rect(10, 15, W - 20, H), "Input_box.png",
                                          IconFont::imageWithIcon("fa-mobile", Color::gray(), 20), "请输入手机号码");
    root->addSubview(rows.phone);
    // The code row is 160 narrower than the phone row (W - 180 against W - 20). That leaves a gap
    // of 10 and 150 for the send host: on a 375-wide screen the code row spans 10 to 205, the host
    // 215 to 365, and the phone row 10 to 365.
    rows.code = GroupView::initWithFrame(Rect(10, bottom(rows.phone) + 15, W - 180, H), "Input_box.png",
                                         IconFont::imageWithIcon("fa-comment-o", Color::gray(), 15), "请输入短信验证码");
    root->addSubview(rows.code);
    rows.sendHost = GroupView::initWithFrame(Rect(right(rows.code) + 10, top(rows.code), 150, H), "Input_box.png", "lock.png", "");
    // The host is a GroupView used only for its frame and background; with interaction off, taps
    // never edit its field.
    rows.sendHost->textField->setUserInteractionEnabled(false);
    root->addSubview(rows.sendHost);

    auto button = PageLook::filledButton(rows.sendHost->bounds(), sendTitle, PageLook::liveAccent(), AdaptiveClass::syFontSize(16), 4);
    // The callback is moved into the target and tested, so an empty `send` makes the button do
    // nothing.
    button->addTarget(&page, "getNumber", [send = std::move(send)](Control&) {
        if (send) send();
    });
    rows.sendHost->addSubview(button);
    // The label starts with an empty frame; it and the button go to SmsCountdown with the host's
    // bounds and the same 4 given to the button.
    auto label = make<Label>(Rect());
    label->setBackgroundColor(Color::rgb(102, 102, 102));
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    rows.sendHost->addSubview(label);
    rows.sms = make<SmsCountdown>(button, label, rows.sendHost->bounds(), 4);
    return rows;
}

void replaceRootWithPurseTab() {
    auto tabs = AppTabs::make();
    // If no tab root could be made, the current root stays and no tab is selected.
    if (!tabs) return;
    tabs->setSelectedIndex(2);
    // Nothing laid over the old root stays over the new one.
    WindowCovers::setRoot(tabs);
}

}  // namespace AccountLook
