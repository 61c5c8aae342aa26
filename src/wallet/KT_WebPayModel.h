#pragma once
// The payment gateway's order form, as the service issues it under "reqData" in
// its answer to a top-up or a card binding. Ten fields, each kept as the service
// sent it (absent when missing or null); the app neither reads nor changes them,
// it only passes them to the gateway (KT_WebPayController).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Value.h"

struct KT_WebPayModel {
    Value version;
    Value input_charset;
    Value language;
    Value terminal_id;
    Value txn_type;
    Value txn_sub_type;
    Value member_id;
    Value data_type;
    Value data_content;
    Value back_url;

    // The record filled from a "reqData" dictionary by key name (other keys
    // ignored); null when "reqData" is not a dictionary at all.
    static std::shared_ptr<KT_WebPayModel> objectWithKeyValues(const Value& dictionary);

    // The ten names of the form, in the order the form lists them.
    static const char* const kFieldNames[10];
    // Every field holds a text or a number: the form can go to the gateway.
    bool complete() const;
    // The form to post: field name -> value as text, exactly the ten fields.
    std::map<std::string, std::string> form() const;

private:
    const Value& field(std::string_view name) const;
};
