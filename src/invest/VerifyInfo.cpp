#include "invest/VerifyInfo.h"

#include <string_view>

namespace {
// The record's field for a key; null for a key it has none for.
std::string* fieldFor(VerifyInfo& info, std::string_view key) {
    static constexpr std::pair<std::string_view, std::string VerifyInfo::*> kFields[] = {
        {"idCard", &VerifyInfo::idCard}, {"household", &VerifyInfo::household}, {"zhengXin", &VerifyInfo::zhengXin},
        {"income", &VerifyInfo::income}, {"anCase", &VerifyInfo::anCase},       {"cardDriving", &VerifyInfo::cardDriving},
        {"gouZhi", &VerifyInfo::gouZhi}, {"guJia", &VerifyInfo::guJia},         {"gcfp", &VerifyInfo::gcfp},
        {"jdczs", &VerifyInfo::jdczs},
    };
    for (const auto& [name, field] : kFields)
        if (name == key) return &(info.*field);
    return nullptr;
}
}  // namespace

std::shared_ptr<VerifyInfo> VerifyInfo::objectWithKeyValues(const Value& keyValues) {
    Value parsed;
    const Value* dictionary = &keyValues;
    if (keyValues.isString()) dictionary = &(parsed = Value::parse(keyValues.rawString()));
    if (!dictionary->isObject()) return nullptr;
    // One pass over the members (a read dictionary holds each key once); a missing
    // key leaves its text empty, as stringValue() of a missing value is.
    auto info = std::make_shared<VerifyInfo>();
    for (const auto& [key, value] : dictionary->members())
        if (std::string* field = fieldFor(*info, key)) {
            if (value.isString()) *field = value.rawString();
            else *field = value.stringValue();
        }
    return info;
}
