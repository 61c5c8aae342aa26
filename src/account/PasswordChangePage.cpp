/*
 * Builds a password form from form_. loadControll stacks one secure row per Row and wires the
 * button to submit. submit runs the virtual check, shows the form's overlay and sends one request.
 * A live form sends a GET with the passwords in the query. An older form sends a POST with fields
 * and is refused with a cancel button. The success alert's delegate is this page, so its button
 * reaches alertViewClickedButtonAtIndex, which closes the page half a second later.
 */
#include "account/PasswordChangePage.h"

#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void PasswordChangePage::viewDidLoad() {
    ViewController::viewDidLoad();
    const bool live = form_.look == Look::Live;
    view()->setBackgroundColor(live ? PageLook::liveBackground() : PageLook::olderBackground());
    setTitle(form_.title);
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &PasswordChangePage::fingerTapped)));
    loadControll();
    BackButton::install(*this, weakCall(this, &PasswordChangePage::cancelAction),
                        live ? BackButton::Look::Live : BackButton::Look::Older);
}

void PasswordChangePage::loadControll() {
    const double W = Screen::width();
    const bool live = form_.look == Look::Live;
    // Live rows use the adaptive height for 48 points. Older rows are a fixed 41 points.
    const double H = live ? AdaptiveClass::cellHeight(48) : 41;
    auto root = view();
    std::shared_ptr<GroupView> above;
    for (size_t i = 0; i < form_.rows.size(); ++i) {
        const Row& r = form_.rows[i];
        std::shared_ptr<GroupView> made;
        if (live) {
            // Live rows are separate boxes 15 points apart, with the first one 15 points from the
            // top.
            const double y = above ? bottom(above) + 15 : 15;
            made = GroupView::initWithFrame(Rect(10, y, W - 20, H), "Input_box.png", std::string(), r.placeholder);
        } else {
            // One card: its top, middle and bottom pieces.
            const Rect frame(10, above ? bottom(above) : 74, W - 20, H);
            // For three rows the pieces are top, middle and bottom. For two rows they are top and
            // bottom. A single row gets the top piece, because the i == 0 test comes first.
            const std::string card = i == 0 ? "input_top.png" : i + 1 == form_.rows.size() ? "input_bottom.png" : "input_middle.png";
            // A non-empty fontIcon wins over picture. It is drawn gray at 15 points.
            made = r.fontIcon.empty() ? GroupView::initWithFrame(frame, card, r.picture, r.placeholder)
                                      : GroupView::initWithFrame(frame, card, IconFont::imageWithIcon(r.fontIcon, Color::gray(), 15),
                                                                 r.placeholder);
        }
        // Every row is a password, so every row is secure.
        made->textField->secureTextEntry = true;
        root->addSubview(made);
        (i == 0 ? oneView : i == 1 ? twoView : threeView) = made;
        // Each row is positioned below the one made just before it.
        above = made;
    }

    // The button sits 20 points below the last row on a live form and 10 points below it on an
    // older one.
    const double y = (above ? bottom(above) : 0) + (live ? 20 : 10);
    // The form's confirmColor, when set, overrides the look's accent.
    const Color accent = form_.confirmColor ? *form_.confirmColor : live ? PageLook::liveAccent() : PageLook::olderAccent();
    confirm_ = live ? PageLook::filledButton(Rect(10, y, W - 20, H), form_.confirmTitle, accent, AdaptiveClass::syFontSize(16), 4)
                    : PageLook::filledButton(Rect(10, y, W - 20, H), form_.confirmTitle, accent, Font::system(15), (W - 20) / 35);
    // The selector name comes from the form. The action is always submit.
    confirm_->addTarget(this, form_.confirmSelector, weakCall(this, &PasswordChangePage::submit));
    root->addSubview(confirm_);
}

std::shared_ptr<GroupView> PasswordChangePage::row(size_t index) const {
    // Any index above 1 maps to threeView.
    return index == 0 ? oneView : index == 1 ? twoView : threeView;
}

// The rows are read in order as old, new and again. The first failed check shows its alert and
// stops the others.
bool PasswordChangePage::check() {
    const std::string oldPassword = oneView->textField->text();
    const std::string newPassword = twoView->textField->text();
    const std::string again = threeView->textField->text();
    if (!checkFilled({oldPassword, newPassword, again})) return false;
    if (newPassword != again) {
        AlertView::show("提示失败", "新密码两次输入不一致", nullptr, "确定");
        return false;
    }
    return checkLength(newPassword);
}

bool PasswordChangePage::newOnesMatch() {
    const size_t n = form_.rows.size();
    // The last two rows hold the new password: rows 1 and 2 on a three-row form, rows 0 and 1 on a
    // two-row form.
    auto fresh = row(n - 2), again = row(n - 1);
    if (fresh->textField->text() == again->textField->text()) return true;
    AlertView::show("提示", "两次输入密码不一致", nullptr, "确定");
    // Both new-password rows are emptied so they are typed again. The old password stays.
    fresh->textField->setText("");
    again->textField->setText("");
    return false;
}

void PasswordChangePage::submit() {
    if (submission_.inFlight()) return;  // one change at a time
    if (!check()) return;
    const size_t n = form_.rows.size();
    // Only a three-row form has an old-password row. On a two-row form, oldPassword stays empty.
    const bool asksOld = n == 3;
    const std::string oldPassword = asksOld ? oneView->textField->text() : std::string();
    // The new password is read from the last row, the repeat entry.
    const std::string newPassword = row(n - 1)->textField->text();
    // An empty overlay text means no overlay. overlaySpins chooses the spinning style over the
    // info style.
    if (!form_.overlay.empty()) {
        if (form_.overlaySpins) StatusOverlay::showWithStatus(form_.overlay, this);
        else StatusOverlay::showInfoWithStatus(form_.overlay, this);
    }
    // This page is the alert's delegate, so the alert's button leads to
    // alertViewClickedButtonAtIndex.
    Submission::Request request{.success = [this](const Value&) {
        AlertView::show("提示", form_.successText, selfAs<AlertViewDelegate>(), "确定");
    }};
    // How an unknown outcome is told, and what the form may change, both come straight from the
    // form.
    request.unknown = form_.unknown;
    request.changes = form_.changes;
    if (form_.look == Look::Live) {
        // "&", "=" or "+" in a password must reach the service as typed.
        submission_.get(this,
                        format("%@%@?oldPassword=%@&newPassword=%@", ServiceConfig::serviceBase(), form_.endpoint,
                               Url::encodeQueryValue(oldPassword), Url::encodeQueryValue(newPassword)),
                        std::move(request));
        return;
    }
    // oldPassword is added to the POST only when the form asks for it.
    std::map<std::string, std::string> fields{{"newPassword", newPassword}};
    if (asksOld) fields["oldPassword"] = oldPassword;
    // Only older forms are told a refusal with a cancel button. Live forms keep the submission's
    // default.
    request.refusal = Refusal::ToldWithCancel;
    submission_.post(this, ServiceConfig::serviceBase() + form_.endpoint, fields, std::move(request));
}

// Checking stops at the first empty text, so at most one alert is shown.
bool PasswordChangePage::checkFilled(std::initializer_list<std::string> texts) {
    for (const auto& text : texts) {
        if (!text.empty()) continue;
        AlertView::show("提示失败", "请填写完整的信息", nullptr, "确定");
        return false;
    }
    return true;
}

bool PasswordChangePage::checkLength(const std::string& newPassword) {
    const size_t length = text::length(newPassword);
    // Example: an 8-character password passes, and a 21-character one shows the alert.
    if (length >= 8 && length <= 20) return true;
    AlertView::show("提示失败", "新密码字符长度8-20之间", nullptr, "确定");
    return false;
}

void PasswordChangePage::alertViewClickedButtonAtIndex(AlertView&, long) {
    // Holding a shared pointer keeps the page alive through the half-second delay, even if it is
    // popped in the meantime.
    auto self = std::static_pointer_cast<PasswordChangePage>(shared_from_this());
    RunLoop::main().after(0.5, [self] { kit::closeItself(*self); });
}

void PasswordChangePage::cancelAction() {
    // The page's overlay is dismissed before popping, so it does not stay behind.
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// A tap anywhere on the page closes the keyboard.
void PasswordChangePage::fingerTapped() { view()->endEditing(true); }
