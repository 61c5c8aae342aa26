#pragma once
// MyRedPacketViewController: the older red-packet centre "我的红包". It shows
// the user's red-packet totals and the number of invited friends from one
// answer ("/hongbaoTo", asked each time the page comes on screen), leads to the
// older red-packet list, the ledger, the friends list and the cash awards, and
// shows the invitation link ("tgNo") as a QR code with a button that shares it.
//
// Until the first answer every row is empty (the rows that lead somewhere
// already carry their arrow); an answer that is not a dictionary is ignored and
// a failed request changes nothing. The amounts print as the service sends them
// after "￥" ("(null)" for a missing one). A missing, null or non-text "tgNo",
// or one the encoder refuses, gives no QR code, and the share button then
// shares nothing. While the last load of the summary failed, the share button
// tells the transport-failure alert and asks for it again.
//
// The share sets the link of the WeChat friends and QQ shares to the
// invitation link and clears the links of the other two channels, so a link
// that another page set for its share never goes out with this one; once this
// share is over, or the page leaves, the links it set are cleared again. The
// sheet is opened with the share service's second application key (the setting
// "share.olderAppKey").
#include <memory>

#include "foundation/Value.h"
#include "services/ShareClient.h"
#include "ui/PageLoad.h"
#include "ui/MainViewController.h"
#include "ui/ApplyWithdrawCell.h"

class MyRedPacketViewController : public MainViewController, public ShareClient::Delegate {
public:
    static constexpr double kQRCodeSide = 125;
    // The share service's second application key (24 lower-case hex digits).
    static std::string shareAppKey();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void configurationNavigationController();
    void loadNewData() override;
    void loadMoreData() override;
    void inviteButtonAction();

    long numberOfSectionsInTableView(TableView&) override { return 4; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long section) override { return section == 0 ? 0.0001 : 10; }
    double heightForFooterInSection(TableView&, long section) override { return section == 3 ? 80 : 0.001; }
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    bool isDirectShareInIconActionSheet() override { return false; }
    void didFinishGetUMSocialDataInViewController(const ShareClient::Response& response) override;

    // The invitation link when the last answer holds one as a non-empty text.
    std::string invitationLink() const;

    Value dic = Value::object();
    bool isNormal = false;
    bool isNormal2 = false;
    std::string realMonryString;  // nothing uses these three
    std::shared_ptr<ApplyWithdrawCell> topCell;
    std::shared_ptr<ApplyWithdrawCell> bottomCell;

private:
    void endRefreshing();
    void clearSharedLinks();
    std::string sharedLink_;  // the link this page put into the share configuration, until cleared
    PageLoad summary_;
};
