#include "invest/VerifyInfo.h"

#include "foundation/ValueFields.h"

namespace {
// The record's keys and the texts they go to (a number as its text, a missing key
// or a null as nothing).
const ValueFields<VerifyInfo>& fields() {
    using V = VerifyInfo;
    static const ValueFields<V> table{
        {"idCard", &V::idCard}, {"household", &V::household}, {"zhengXin", &V::zhengXin},
        {"income", &V::income}, {"anCase", &V::anCase},       {"cardDriving", &V::cardDriving},
        {"gouZhi", &V::gouZhi}, {"guJia", &V::guJia},         {"gcfp", &V::gcfp},
        {"jdczs", &V::jdczs},
    };
    return table;
}
}  // namespace

std::shared_ptr<VerifyInfo> VerifyInfo::objectWithKeyValues(const Value& keyValues) {
    Value parsed;
    const Value* dictionary = &keyValues;
    if (keyValues.isString()) dictionary = &(parsed = Value::parse(keyValues.rawString()));
    if (!dictionary->isObject()) return nullptr;
    auto info = std::make_shared<VerifyInfo>();
    fields().read(*dictionary, *info);
    return info;
}
