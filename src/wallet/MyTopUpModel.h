#pragma once
// The bank-card kit order as the service issues it under "reqData" (the older
// top-up and add-card pages): nineteen texts, each filled from the key of the
// same name (empty when missing, null, or neither a text nor a number), and the
// risk record read from "risk_item". Setting risk_item sets the risk record at
// once, so the record always follows the last risk_item set; a risk_item that
// is not a JSON object gives an empty risk record.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "wallet/UserMessageModel.h"

class MyTopUpModel {
public:
    std::string acct_name;
    std::string app_request;
    std::string bg_color;
    std::string busi_partner;
    std::string card_no;
    std::string dt_order;
    std::string id_no;
    std::string info_order;
    std::string money_order;
    std::string name_goods;
    std::string no_order;
    std::string notify_url;
    std::string oid_partner;
    std::string sign;
    std::string sign_type;
    std::string url_return;
    std::string user_id;
    std::string valid_order;
    UserMessageModel userMessageModel;

    const std::string& risk_item() const { return risk_item_; }
    void setRisk_item(const Value& riskItem);

    // The order of a "reqData" dictionary; null when it is not a dictionary.
    static std::shared_ptr<MyTopUpModel> objectWithKeyValues(const Value& dictionary);

private:
    std::string risk_item_;
};
