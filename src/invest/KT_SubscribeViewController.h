#pragma once
// "投资确认页": where a logged-in user invests in one project. The product detail
// pushes it with the project's detail record and name.
//
// It shows the minimum and the amount still open, the user's balance, takes the
// amount and the transaction password, lets the user choose red packets worth up
// to amount × awardScale / 100 (on the red-packet choice page), shows what is
// left to pay, and sends the investment ("/investDo/<id>"). An amount above the
// balance offers the top-up page instead. On "R0001" it tells "项目投资成功" and
// goes back to the detail.
//
// Money is compared and shown by cents (see ui/Money.h); the balance is never
// shown rounded up. One investment at a time: taps on the pay button while one is
// on its way are ignored, and a transport failure is told to the user. When the
// page shows again (after the top-up page, say), and after any answer to an
// investment (or to another submission that moves money), it asks for the
// project's detail again and shows the new balance; until that has come (or when
// it failed or was refused) the pay button waits for it, or tells the member
// and asks for it again. After an investment whose result is not known the
// page stands as newly opened: the amount and the password empty, no packet
// chosen, and the project's detail asked for again and shown whole (its open
// amount, the balance and the packets on offer); nothing is sent until the
// amount and the password are typed again. The page is made anew for that
// (FreshForm.h): handed the project alone, it shows none of its figures until
// they came.
#include <memory>
#include <string>
#include <vector>

#include "invest/Hongbao.h"
#include "invest/InvestDetail.h"
#include "ui/FreshForm.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/Money.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"

class KT_SubscribeViewController : public KT_GeneralViewController,
                                   public TextFieldDelegate,
                                   public AlertViewDelegate,
                                   public FreshForm::Anew {
public:
    static constexpr int kSuccessTag = 1000;
    static constexpr int kTopUpTag = 2000;

    InvestDetailPtr detail;
    std::string projectName;
    // The red packets offered: one list object shared with the choice page.
    std::shared_ptr<HongbaoList> hongbaoArray = std::make_shared<HongbaoList>();
    // The ids of the chosen red packets, in the order chosen.
    std::vector<std::string> hongbaoIdArray;
    double freeMoney = 0;     // the red-packet limit, worked out when the row is tapped
    double tureRedMoney = 0;  // the sum of the chosen red packets

    // Outlets.
    std::shared_ptr<TextField> subscribeMoneyLabel;  // the amount to invest
    std::shared_ptr<TextField> securePW;             // the transaction password
    std::shared_ptr<Label> subScribeSectionLabel, shengYuKeGouLabel, AbleMoneyLabel, moneyNumLabel, zuiDuoKeYongFixLabel,
        residueMoney2Label;
    std::shared_ptr<View> redMoneyView;
    std::shared_ptr<Button> sureToPayButton;
    std::shared_ptr<Label> qiGouJinEFixLabel, yuanFixLabel, shengYuKeGouFixLabel, shengYuKeGou_yuanFixLabel,
        niXuShenGouFixLabel, niXuShenGou_yuanFixLabel, zhiFuXinXiFixLabel, hongBaoFixLabel, shiYongHongBao_yuanFixLabel,
        yuEFixLabel, yuE_secondYuanFixLabel, daoQiBenJinShouYiZiDongGuiFixLabel;
    ConstraintPtr niXuShenGou_qiGouJinEMarginConStraint, space, hongBaoDiKouXianJin_niXuShenGouMarginConstraint,
        shiYongHongBao_HongBaoDiKouXianJinMarginConstraint, miMa_keYOngYuEXuZhiFuMarginConstraint,
        queRenQuZhiFu_miMaMarginConstraint, daoQiBenJinShouYi_QueRenQuZhiFuMarginConstraint, niXuShenGouViewHeightConstraint,
        shiYongHongBaoHeightConstraint, keYongYuEXuZhiFuHeightConstraint, qingShuRiAnQuanMiMaHeightConstraint,
        queRenQuZhiFuHeightConstraint;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void leftButton() override;
    void rightButton() override {}
    void configurationNavigationController() override;

    void initializeDataByInvestDetailData();
    // The detail's figures and the packets it offers.
    void showDetail();
    // Made again after an outcome not known (FreshForm.h): for the same project,
    // without the figures read before the service may have acted.
    std::shared_ptr<ViewController> anew() const override;
    void initializeFixViewsAttribute();
    void initializeViewsConstraintForDevices();

    // The amount field's number: the leading number of its text, read as typed (0 when none).
    Money::Amount amount() const;
    bool submitting() const { return invest_.inFlight(); }

    // Handlers.
    void left_notice();
    void fingerTapped();
    void handleSingleTapFrom();
    void sureToPayAction();
    void sureInvest();
    void testCancel();
    void textFieldDidBeginEditing(TextField& field) override;
    void textFieldDidEndEditing(TextField& field) override;
    bool textFieldShouldReturn(TextField& field) override;
    void alertViewDidDismissWithButtonIndex(AlertView& alert, long index) override;

private:
    // The first row's figures and their captions and "元", each as wide as its text needs.
    void placeFigures();
    void showBalance();
    // A page handed the project alone (made anew) before its figures came:
    // no open amount, no balance, no packets on offer.
    void showNoFigures();
    void refreshBalance();
    PageLoad::Request balanceRequest();
    void showResidue();
    // The chosen packets' sum, and what is left to pay.
    void showPackets();
    bool appeared_ = false;
    // Handed the project without its figures: the page loads them as it opens.
    bool figuresToLoad_ = false;
    // The balance: asked for each time the page shows after its first showing, and when it changed.
    PageLoad balance_;
    Submission invest_;
};
