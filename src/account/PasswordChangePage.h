#pragma once
// PasswordChangePage: the live password-change forms ("修改登录密码",
// "修改交易密码"). The page shows the old password, the new one and the new one
// again (all secure) and "确认". It checks that all three are filled
// ("请填写完整的信息"), that the two new ones are equal ("新密码两次输入不一致")
// and 8 to 20 characters long ("新密码字符长度8-20之间"); then the overlay
// "正在提交数据,请稍等" shows, before the request is made, and one GET of the
// form's endpoint carries both passwords percent-encoded in its query (the
// service's endpoint is a GET). A success is confirmed in an alert whose button
// leaves the page half a second later.
//
// Taps on "确认" are ignored while the request is in flight; a refusal
// ("提示" / "rmg" / "确定") and a failed transport are told by the submission.
// What differs between the forms is the Form they are made with.
#include <initializer_list>
#include <memory>
#include <string>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/ViewController.h"

class PasswordChangePage : public ViewController, public AlertViewDelegate {
public:
    struct Form {
        std::string title;
        // The three rows' placeholders: old, new, new again.
        std::string oldPlaceholder, newPlaceholder, againPlaceholder;
        // The selector "确认" is wired under, the endpoint, the success alert's text.
        std::string confirmSelector, endpoint, successText;
        // What an answer that never came is told as.
        Submission::Unknown unknown{};
    };
    explicit PasswordChangePage(Form form) : form_(std::move(form)) {}

    std::shared_ptr<GroupView> oneView;    // current password
    std::shared_ptr<GroupView> twoView;    // new password
    std::shared_ptr<GroupView> threeView;  // new password again

    void viewDidLoad() override;
    virtual void loadControll();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    bool submitting() const { return submission_.inFlight(); }

    // The checks every live password form makes; each tells its own failure
    // ("提示失败" with the text, "确定") and answers whether it passed.
    static bool checkFilled(std::initializer_list<std::string> texts);  // "请填写完整的信息"
    static bool checkLength(const std::string& newPassword);            // "新密码字符长度8-20之间"

protected:
    // "确认": checks the form and submits it; nothing while a change is out.
    void submit();
    // The "确认" button (null before the view loads).
    std::shared_ptr<Button> confirmButton() const { return confirm_; }

private:
    Form form_;
    std::shared_ptr<Button> confirm_;
    Submission submission_;
};
