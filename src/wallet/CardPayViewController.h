#pragma once
// The bank-card kit payment page "连连支付页面" of the older top-up route: it
// turns the service's kit order (MyTopUpModel) into the kit's order, signs it on
// the device (CardPayUtil) and hands it to the bank-card payment kit, then shows
// the kit's one result in an alert "结果" whose dismissal pops the page.
//
// Openers (the older top-up and add-card pages) hand their "R0001" answer to
// payOrder(): an answer without an order opens no page and is told as the
// failure it is ("提示" / "支付异常"). Setting the record builds and signs the
// order; the kit gets it once the page is on screen (a kit presented from a page
// that is not yet shown would never appear), and only once.
//
// The merchant's signing key is the setting "cardpay.key", never part of the
// program; without it (or without an order) nothing goes to the kit and the page
// says that payment is unavailable. Only the kit's success shows "支付成功". A
// payment whose end the kit could not tell (its answer lost, or a finished
// payment in a state it does not name) is told as not known, with where to see
// it (`unknown`, the opener's): never as failed, which invites paying again.
// Every result counts as a change of the balance and the card (Figures.h).
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "services/CardPayKit.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/AlertView.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"
#include "wallet/MyTopUpModel.h"

class CardPayViewController : public ViewController,
                              public CardPayKitDelegate,
                              public AlertViewDelegate,
                              public TextFieldDelegate {
public:
    static constexpr const char* kSigningKeySetting = "cardpay.key";
    static constexpr const char* kUnavailableText = "支付暂不可用";

    // The page for an opener's answer: the order from its "reqData".
    static std::shared_ptr<CardPayViewController> pageForAnswer(const Value& answer);
    // Pushes the page for the answer on the opener's stack, or tells that there is no order.
    static void payOrder(ViewController& opener, const Value& answer, const Submission::Unknown& unknown);

    std::shared_ptr<MyTopUpModel> myTopUpModel;
    Value orderParam;                  // the kit's order before signing
    std::shared_ptr<CardPayKit> sdk;   // the kit of the current payment
    std::shared_ptr<TableView> tableView;  // not used
    // What a payment whose end is not known is told as.
    Submission::Unknown unknown = unknownOutcome::kTopUp;

    // Stores the record, builds the order and signs it.
    void setMyTopUpModel(std::shared_ptr<MyTopUpModel> model);
    void createOrder();
    // The order the kit gets (absent while there is none to give).
    const Value& signedOrder() const { return signedOrder_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void configurationNavigationController();
    void cancelAction();
    void paymentEnd(long resultCode, const Value& resultDic) override;
    void alertViewDidDismissWithButtonIndex(AlertView& alert, long index) override;

    // The message the result alert shows for a kit report.
    static std::string messageForResult(long resultCode, const Value& resultDic,
                                        const Submission::Unknown& unknown = unknownOutcome::kTopUp);

private:
    void pay();
    void showResult(const std::string& message);
    Value signedOrder_;
    bool handedOver_ = false;
};
