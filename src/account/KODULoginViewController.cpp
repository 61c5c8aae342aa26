/*
 * Runs the login page. viewDidLoad restyles the navigation bar, first saving its look when the
 * page is pushed onto another page's stack, and builds the fields and buttons. viewWillAppear
 * clears both fields each time, and viewWillDisappear restores the saved look once the page has
 * left the stack. loginAction posts the phone and password as typed, with the stored device token,
 * through one Submission. A success that starts a session sets handingOff_ and schedules handOff,
 * which picks one of three exits from PushMessage and markString and then calls handedBack.
 * cancelAction picks its exit from PushMessage and isPushed.
 */
#include "account/KODULoginViewController.h"

#include <algorithm>

#include "account/AccountLook.h"
#include "account/ForgetLoginPasswordViewController.h"
#include "account/RegisterViewController.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void KODULoginViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        // The look is saved only when the page is pushed; a stack the page roots needs no restore,
        // and restoreBarLook does nothing without a saved look.
        if (isPushed()) savedBar_ = BarLook{bar->backgroundImage, bar->titleFont, bar->titleColor};
        bar->backgroundImage = Image::named("Top_Article.png");
        bar->titleFont = Font::system(17);
        bar->titleColor = Color::white();
    }
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KODULoginViewController::fingerTapped)));
    view()->setBackgroundColor(PageLook::liveBackground());
    loadcontrol();
    setTitle("登录");
    configurationLeftButton();
}

void KODULoginViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Every time, also when the user comes back from registration or recovery.
    if (topView) topView->textField->setText("");
    if (bottomView) bottomView->textField->setText("");
}

void KODULoginViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Leaving a stack it was pushed onto (back button or swipe): the stack's own
    // pages get their bar back.
    auto nav = navigationController();
    // The page has left when it has no stack or is no longer listed in it. A page merely covered
    // by a later push, such as registration, is still listed, so the look is kept for its return.
    if (savedBar_ && (!nav || std::find(nav->viewControllers().begin(), nav->viewControllers().end(), shared_from_this()) ==
                                  nav->viewControllers().end()))
        restoreBarLook();
}

void KODULoginViewController::restoreBarLook() {
    if (!savedBar_) return;
    // While it leaves, the page still knows the stack it leaves.
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->backgroundImage = savedBar_->background;
        bar->titleFont = savedBar_->font;
        bar->titleColor = savedBar_->color;
    }
    // Clearing the saved look makes any later call do nothing.
    savedBar_.reset();
}

bool KODULoginViewController::isPushed() const {
    auto nav = navigationController();
    if (!nav || nav->viewControllers().empty()) return false;
    // Pushed means the stack's first page is another page; a page that roots its stack, or has
    // none, is not pushed.
    return nav->viewControllers().front().get() != this;
}

void KODULoginViewController::configurationLeftButton() {
    BackButton::install(*this, weakCall(this, &KODULoginViewController::cancelAction));
}

void KODULoginViewController::loadcontrol() {
    const double W = Screen::width();
    auto root = view();
    topView = GroupView::initWithFrame(Rect(16, 15, W - 32, AdaptiveClass::cellHeight(48)), "Input_box.png", "user.png",
                                       "请输入手机号码");
    root->addSubview(topView);
    bottomView = GroupView::initWithFrame(Rect(16, bottom(topView) + 15, W - 32, height(topView)), "Input_box.png",
                                          "lock.png", "请输入登录密码");
    bottomView->textField->secureTextEntry = true;
    root->addSubview(bottomView);

    // The link is 65 wide, 75 from the right edge and 10 below the password row.
    auto forget = make<Button>(Rect(W - 75, bottom(bottomView) + 10, 65, 13));
    forget->setTitle("忘记密码");
    forget->setTitleColor(PageLook::olderAccent());
    forget->titleLabel()->setFont(AdaptiveClass::syFontSize(16));
    forget->addTarget(this, "forgetPasswordAction", weakCall(this, &KODULoginViewController::forgetPasswordAction));
    root->addSubview(forget);

    auto login = PageLook::filledButton(Rect(16, bottom(forget) + 25, W - 32, height(topView)), "登录",
                                        PageLook::liveAccent(), AdaptiveClass::syFontSize(16), 4);
    login->addTarget(this, "loginAction:", weakCall(this, &KODULoginViewController::loginAction));
    root->addSubview(login);

    // A third of the login width, centred: at W 375 the login button is 343 wide, so register is
    // about 114.3 wide and starts near x 130.3.
    const double registerWidth = width(login) / 3;
    auto reg = make<Button>(Rect((W - registerWidth) / 2, bottom(login) + 20, registerWidth, 35));
    reg->setTitle("立即注册");
    reg->setTitleColor(PageLook::olderAccent());
    reg->titleLabel()->setFont(AdaptiveClass::syFontSize(16));
    reg->layer().cornerRadius = 5;
    reg->layer().borderWidth = 1;
    reg->layer().borderColor = PageLook::liveAccent();
    reg->addTarget(this, "registerAction", weakCall(this, &KODULoginViewController::registerAction));
    root->addSubview(reg);
}

void KODULoginViewController::fingerTapped() { view()->endEditing(true); }

void KODULoginViewController::loginAction() {
    // One session per login: taps are ignored while one is out or being handed off.
    if (submission_.inFlight() || handingOff_) return;
    auto& defaults = Defaults::standard();
    // Select is stored on every attempt before any check, so a tap with empty fields stores it
    // too.
    defaults.setObject("2", SessionKey::Select);
    view()->endEditing(true);
    const std::string phone = topView->textField->text();
    const std::string password = bottomView->textField->text();
    // Blanks count: only a field with nothing in it is empty.
    if (phone.empty() || password.empty()) {
        AlertView::show("提示", "输入信息不能为空", nullptr, "确定");
        return;
    }
    // The spinner comes only after the empty check, so the empty-field alert never shows with it.
    StatusOverlay::showWithStatus("正在登录请稍后", this);
    // Texts go as typed; with "deviceToken" in the form the wrapper adds no "token".
    submission_.post(this, ServiceConfig::serviceBase() + "/login",
                     {{"username", phone}, {"password", password}, {"deviceToken", defaults.string(SessionKey::DeviceToken)}},
                     {.success =
                          [this](const Value& answer) {
                              // Session::start decides from the answer; on false, handingOff_
                              // stays unset and a later tap can try again.
                              if (!Session::start(answer)) {
                                  // A success without a usable token started no session: not a success.
                                  showRefusal("登录失败,请稍后再试");
                                  return;
                              }
                              // Set before the delay, so taps in the half second are ignored;
                              // nothing on this page resets it, so one page hands off at most
                              // once.
                              handingOff_ = true;
                              auto self = selfAs<KODULoginViewController>();
                              RunLoop::main().after(0.5, [self] { self->handOff(); });
                          },
                      .refused =
                          [this](const Value& answer) {
                              // The refusal's alert has this page as delegate, whose button
                              // handler is empty.
                              Envelope::tell(answer, {.withCancel = true, .delegate = selfAs<AlertViewDelegate>()});
                          },
                      // A session the client never got is taken again by the next login.
                      .againIsHarmless = true});
}

void KODULoginViewController::showRefusal(const std::string& text) {
    // The delegate's handler is empty, so neither "取消" nor "确定" leads to anything further on this
    // page.
    AlertView::show("提示", text, selfAs<AlertViewDelegate>(), "取消", {"确定"});
}

void KODULoginViewController::handOff() {
    // PushMessage is tested first, so a page with both strings set takes the push exit.
    if (PushMessage == "push") {
        if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
    } else if (markString == "markString") {
        dismissViewControllerAnimated(true);
    } else {
        AccountLook::replaceRootWithPurseTab();
    }
    // A page that waited for the login (a push's, the runner's) opens now.
    handedBack();
}

void KODULoginViewController::cancelAction() {
    auto nav = navigationController();
    if (PushMessage == "push") {
        if (nav) nav->dismissViewControllerAnimated(true);
    } else if (isPushed()) {
        // isPushed is true only with a non-empty stack, so nav is set here.
        nav->popViewControllerAnimated(true);
    } else {
        // This branch also takes a page with no navigation controller.
        dismissViewControllerAnimated(true);
    }
}

void KODULoginViewController::registerAction() {
    auto page = make<RegisterViewController>();
    // The bottom bar is hidden while registration shows on this stack.
    page->hidesBottomBarWhenPushed = true;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KODULoginViewController::forgetPasswordAction() {
    auto page = make<ForgetLoginPasswordViewController>();
    page->hidesBottomBarWhenPushed = true;
    // Off a navigation stack neither link opens anything.
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}
