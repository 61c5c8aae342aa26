#pragma once
// KT_MyPurseViewController "会员中心": the root of the third tab ("我的钱袋"), the
// member's home in the wallet.
//
// Every time it is about to show it checks the session (GET /userCenter, a
// kit load: a newer check drops the answer of an older one) under the notice
// "网络加载,请稍后", unless "timeFlag" is "down": then it hands the user to the
// home tab at once (whose showing removes the flag) and asks nothing. While the
// session holds it shows the account summary (avatar, masked user name,
// verification button, income, investment and repayment figures, balance) and
// routes to every wallet page; until the first "R0001" a grey cover hides the
// page.
//
// A check the service refuses (any answer but "R0001") ends the session it was
// sent with (Session::end: the token goes, "timeFlag" becomes "down", the pages
// of the session close and the login page is presented). A check that gets no
// answer (no network, a server error, a body that is not JSON) is not a refusal:
// the token stays and the page keeps what it shows. When nothing shows yet (the
// cover is up) the cover says "加载失败,点击重新加载": a tap on it checks again.
//
// The page is a tab root and stays when a session ends: it then shows nothing of
// the member who left (no name, avatar or figure; the cover is back), drops the
// answers of a check or an upload of that session still under way, and its rows
// and buttons ask for the login instead of opening pages of a session.
//
// "充值提现" and "自动投资" open only for a member whose "realStatus" is 1;
// others are asked to verify first ("请先进行绑卡认证"). Before the summary came
// (or while it is asked again) the tap waits for it: no verdict from nothing.
// Until the first summary no figure shows (no "0.00" that reads as the member's).
//
// The avatar: a tap offers the camera (where there is one) and the photo
// library; the picked picture (the edited crop when the picker gives one) is
// shown at once, written as JPEG to "userAvatar" in the documents folder and
// uploaded to "/upHeadImg" through the kit (one multipart part, the token in the
// query; a second pick while one is out sends a second upload). The notice
// "正在上传请稍后" shows while it is out and "头像上传完成" when the service has
// it; a check while an upload is out shows no notice of its own and leaves the
// picked picture. The service's copy replaces it on "R0001"; an upload refused,
// or one that never went out, is told and the avatar goes back to what it
// showed ("U0000" ends the session instead of a message). An upload that went
// out and got no answer it could read may have been kept: the member is told
// that its result is not known, and the purse is made anew in its place on the
// tab (FreshForm.h), covered until its summary came, whose picture (the new one
// or the old) then shows.
//
// The summary shows Figures::Money and Figures::Account: after a withdrawal, an
// investment, a binding, ... answered anywhere, the purse asks for it again (on
// screen at once, else when it shows again).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Paths.h"
#include "foundation/Value.h"
#include "ui/PageLoad.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "services/ImagePicker.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class KT_MyPurseViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public AlertViewDelegate,
                                 public ActionSheetDelegate,
                                 public ImagePickerDelegate,
                                 public Session::OpenToVisitors,
                                 public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h), as its tab made it:
    // with the tab's title and pictures.
    std::shared_ptr<ViewController> anew() const override;
    static constexpr const char* kAvatarFileName = Paths::DataFile::kAvatar;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override {}
    // The session ended while the purse stays: back to the cover, nothing of the member.
    void sessionEnded() override;
    // The summary off the page (the name, the figures, the verification): the
    // session ended.
    void blankSummary();

    void load1111();
    void loadCustomHeaderView();

    // Actions.
    void SetAction();
    void shimingrenzheng();
    void hongbaoProfit();
    void touziDetail();
    void shangchuanImage();
    void login();
    void cancelAction();

    // Table.
    long numberOfSectionsInTableView(TableView&) override { return 3; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long section) override;
    double heightForFooterInSection(TableView&, long section) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    // The verification alert, the avatar sheet and the picker.
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, long index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePicker& picker, const PickedMediaInfo& info) override;
    void saveImage(const ImagePtr& image, const std::string& name);
    void upload(const std::string& name, const std::string& filename, const std::string& mimeType, const std::string& data);

    std::shared_ptr<TableView> tableView;
    // The last "R0001" answer of GET /userCenter; absent until then.
    Value dic;
    std::vector<std::string> firstArray;
    std::vector<std::string> oneArray;
    std::vector<Color> colorArray;
    std::vector<ImagePtr> iconArray;  // the rows' icons, drawn once for the page
    ImagePtr clearBarImage_;          // the bar's empty background and shadow, drawn once
    std::shared_ptr<ImageView> iconImage;
    std::shared_ptr<Label> nameLabel;
    std::shared_ptr<Button> signBtn;
    std::shared_ptr<View> BackView;

    // The header's name: characters 4 to 7 replaced by "****" (a shorter name keeps
    // what it has past the third character masked; three or fewer show as they are).
    static std::string maskedName(const Value& username);
    // An amount to the nearest cent (Money::roundedText); "0.00" when missing, null or not a number.
    static std::string amountText(const Value& amount);

    // The cover's line after a failed check (a tap on the cover checks again).
    std::shared_ptr<Label> reloadLabel;

private:
    PageLoad check_;      // GET /userCenter
    Submission uploads_;  // POST /upHeadImg, one per pick
    void checkSession();
    // Whether the rows and buttons may open pages of a session; else asks for the login.
    bool sessionHolds();
    void showCover(bool reloadable);
    void showSummary(const Value& answer);
    void setNavigationBarTransparent(bool onlyOnTop = false);
    void push(const std::shared_ptr<ViewController>& page);
    bool isVerified() const;
    // 充值提现 (row 0) or 自动投资 (row 3): for a verified member only, as the summary says.
    void openVerifiedRow(long row);
    // Puts the avatar back; tells `message` (nothing when empty).
    void uploadFailed(const std::string& message);
    // What the rows show of the last summary, read from it once when it comes (before
    // any: nothing, as a zero would read as the member's); every fill sets these
    // texts as they are.
    struct RowTexts {
        std::string income;
        std::string tender;
        std::string repayment;
        std::string tenderDate;
        std::string repaymentDate;
        std::string balance;
    };
    RowTexts rows_;
    ImagePtr avatarPlaceholder_;  // what the avatar shows while its picture loads
    ImagePtr avatarBeforePick_;
    std::string avatarUrlBeforePick_;
};
