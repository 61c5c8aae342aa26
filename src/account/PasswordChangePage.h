#pragma once
// PasswordChangePage: the password forms, live and older. The page shows its
// rows (all secure) and one button; what differs between the forms is the Form
// they are made with.
//
// Live ("修改登录密码", "修改交易密码"): the old password, the new one and the new
// one again, and "确认". It checks that all three are filled ("请填写完整的信息"),
// that the two new ones are equal ("新密码两次输入不一致") and 8 to 20 characters
// long ("新密码字符长度8-20之间"); then the overlay "正在提交数据,请稍等" shows,
// before the request is made, and one GET of the form's endpoint carries both
// passwords percent-encoded in its query (the service's endpoint is a GET). A
// success is confirmed in an alert whose button leaves the page half a second
// later; a refusal is told "提示" / the service's message / "确定".
//
// Older (opened only by older pages): the rows stacked on one grey card with
// their icons, the form's own button, its own checks (check()), the form's
// overlay if it has one, the passwords sent as a form POST ("oldPassword" where
// the form asks for it, "newPassword"); a refusal is told with "取消" as well.
// The page says where a success alert's button leads.
//
// Taps on the button are ignored while the request is in flight; a failed
// transport is told by the submission.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/ViewController.h"

class PasswordChangePage : public ViewController, public AlertViewDelegate, public FreshForm::Anew {
public:
    enum class Look { Live, Older };
    struct Row {
        std::string placeholder;
        // An older row's icon: a picture's name, or an icon of the icon font.
        std::string picture{};
        std::string fontIcon{};
    };
    struct Form {
        std::string title;
        // The old password (where the form asks for it), the new one, the new one again.
        std::vector<Row> rows;
        // The selector the button is wired under, the endpoint, the success alert's text.
        std::string confirmSelector, endpoint, successText;
        // What an answer that never came is told as.
        Submission::Unknown unknown{};
        // What the pages show that the form may change (whether a transaction password is set).
        Figures::Kinds changes = 0;
        Look look = Look::Live;
        std::string confirmTitle = "确认";
        std::optional<Color> confirmColor{};  // the look's accent when none
        // The overlay while the request is out; none when empty.
        std::string overlay = "正在提交数据,请稍等";
        bool overlaySpins = false;
    };
    explicit PasswordChangePage(Form form) : form_(std::move(form)) {}

    // The rows, in the form's order (threeView is null on a two-row form).
    std::shared_ptr<GroupView> oneView;
    std::shared_ptr<GroupView> twoView;
    std::shared_ptr<GroupView> threeView;

    void viewDidLoad() override;
    virtual void loadControll();
    // The back button: the page's own overlay goes, the page pops.
    virtual void cancelAction();
    void fingerTapped();
    // The success alert's button: the page pops half a second later.
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;


    // The checks every live password form makes; each tells its own failure
    // ("提示失败" with the text, "确定") and answers whether it passed.
    static bool checkFilled(std::initializer_list<std::string> texts);  // "请填写完整的信息"
    static bool checkLength(const std::string& newPassword);            // "新密码字符长度8-20之间"

protected:
    // The checks before the request; the live ones by default.
    virtual bool check();
    // The older forms' check: the two new passwords equal, else "提示" /
    // "两次输入密码不一致" and both emptied.
    bool newOnesMatch();
    // The button: checks the form and submits it; nothing while a change is out.
    void submit();
    // The button (null before the view loads).
    std::shared_ptr<Button> confirmButton() const { return confirm_; }
    const Form& form() const { return form_; }

private:
    std::shared_ptr<GroupView> row(size_t index) const;
    Form form_;
    std::shared_ptr<Button> confirm_;
    Submission submission_;
};
