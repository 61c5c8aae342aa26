#pragma once
// The older real-name status page "实名认证": the user's real-name record (name and
// identity-card number) and, on one button, the state of the verification:
// verified, failed with a way to try again (the older real-name page), or
// blocked after too many attempts with a way to call customer service. It asks
// the service again ("/userReal/<userId>") each time it is shown; the record
// counts whatever its code, but "U0000" ends the session. No page of the app
// opens it any more.
#include <memory>

#include "foundation/Value.h"
#include "ui/PageLoad.h"
#include "uikit/Button.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class NameCheckViewController : public ViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
public:
    static constexpr int kStatusButtonTag = 100;

    // Made on first use: grouped, the view's bounds, this page as its delegate and data source.
    std::shared_ptr<TableView> tableView();
    // The last answer of the status request; absent until one arrives.
    Value dic;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadControl();
    void cancelAction();
    void sureAction();
    void continueKefu();

    long numberOfRowsInSection(TableView&, long) override { return 2; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return 47; }
    double heightForHeaderInSection(TableView&, long) override { return 0.001; }

private:
    void showStatus(const Value& answer);
    std::shared_ptr<Button> statusButton();
    std::shared_ptr<TableView> tableView_;
    PageLoad status_;
};
