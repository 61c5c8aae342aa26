#pragma once
// What the account pages share beyond the look of every page (ui/PageLook.h):
// the phone and SMS-code rows, and the purse tab a login or a registration ends
// on. What a page sends and how it reads the answer is the page kit's
// (ui/PageKit.h).
#include <functional>
#include <memory>
#include <string>

#include "account/SmsCountdown.h"
#include "ui/GroupView.h"
#include "uikit/ViewController.h"

namespace AccountLook {
// The phone and SMS-code rows that registration and login-password recovery
// open with: the phone row ("请输入手机号码") across the page, under it the code
// row ("请输入短信验证码") and, beside it, the host of the send button (titled
// `sendTitle`, calling `send` as "getNumber") and of the countdown label, with
// the countdown that drives them. Added to the page's view.
struct PhoneCodeRows {
    std::shared_ptr<GroupView> phone, code, sendHost;
    std::shared_ptr<SmsCountdown> sms;
};
PhoneCodeRows addPhoneCodeRows(ViewController& page, const std::string& sendTitle, std::function<void()> send);

// After a login or a registration: a new four-tab root replaces the window's
// root, showing the purse tab. The application delegate is its tab-bar delegate
// too, so that after a later session end the purse tab's first tap gives the
// login page (the purse-tab gate); its tabBarController keeps naming the launch
// root. The tab is chosen before the root goes on screen, so the home
// tab never appears in between.
void replaceRootWithPurseTab();
}  // namespace AccountLook
