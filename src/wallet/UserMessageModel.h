#pragma once
// The risk record of a bank-card kit order: the user as the merchant knows him,
// sent by the service inside the order's "risk_item" as a JSON object in text
// form. Seven texts, each filled from the key of the same name (empty when the
// key is missing, null or not a text or number).
#include <string>

#include "foundation/Value.h"

struct UserMessageModel {
    std::string frms_ware_category;
    std::string user_info_mercht_userno;
    std::string user_info_dt_register;
    std::string user_info_full_name;
    std::string user_info_id_no;
    std::string user_info_identify_type;
    std::string user_info_identify_state;

    // From a dictionary, or from a text holding one; anything else gives an empty record.
    static UserMessageModel objectWithKeyValues(const Value& dictionaryOrText);
};
