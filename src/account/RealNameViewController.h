#pragma once
// The older real-name page "实名认证": the real name and identity-card number go
// to "/userReal" without a transaction password. Where it returns depends on the
// session key "bank" ("1" when the older withdrawal page opened it): on success
// one page back with "bank", else the second page of the stack; the back button
// goes to the stack's root with "bank" (and removes it), else to the second page.
// One request at a time; a failed transport is told. No page of the app opens
// it any more.
#include <memory>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/ViewController.h"

class RealNameViewController : public ViewController, public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h).
    std::shared_ptr<ViewController> anew() const override;
    std::shared_ptr<GroupView> topView;     // real name
    std::shared_ptr<GroupView> bottomView;  // identity-card number

    void viewDidLoad() override;
    void sureAction();
    void cancelAction();
    void fingerTapped();

private:
    Submission submission_;
};
