#pragma once
// Pieces the account pages share: their back buttons, their buttons, the
// answer checks and the alerts every page shows the same way.
#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/Button.h"
#include "uikit/ViewController.h"

namespace AccountLook {
// Live pages' background and accent, the older pages' ones.
Color liveBackground();   // RGB(245,245,245)
Color liveAccent();       // RGB(255,127,0)
Color olderBackground();  // RGB(238,238,238)
Color olderAccent();      // RGB(253,124,26)

// A system-type button of `size` with the background picture, calling `action`
// ("cancelAction:") on touch-up-inside, as the page's left bar button item.
// The action should hold the page weakly.
std::shared_ptr<Button> setBackButton(ViewController& page, Size size, const std::string& imageName,
                                      std::function<void()> action);

// A system-type button with a white title on a coloured background.
std::shared_ptr<Button> filledButton(Rect frame, const std::string& title, Color background, Font font,
                                     double cornerRadius);

// A login or registration answer: when it is "R0001" and carries a usable
// "token" (a non-empty text), removes "timeFlag", stores "userId" (removed when
// the answer has none) and "Token", and answers true. Otherwise stores nothing.
bool storeSession(const Value& answer);
// After a login or a registration: a new four-tab root replaces the window's
// root, showing the purse tab. It gets no tab-bar delegate (so no purse-tab
// gate), and the application delegate's tabBarController keeps naming the
// launch root. The tab is chosen before the root goes on screen, so the home
// tab never appears in between.
void replaceRootWithPurseTab();
// "rcd" is "R0001".
bool succeeded(const Value& answer);
// The answer's "rmg" as "%@" prints it ("(null)" when missing).
std::string message(const Value& answer);
// Alert "提示" with the answer's "rmg": one button "确定", or "取消" and "确定".
void showRefusal(const Value& answer, bool withCancel);
// The transport failure of a submission that sets a password.
void showTransportFailure();
}  // namespace AccountLook
