#include "invest/VerifyInfo.h"

std::shared_ptr<VerifyInfo> VerifyInfo::objectWithKeyValues(const Value& keyValues) {
    Value dictionary = keyValues;
    if (dictionary.isString()) dictionary = Value::parse(dictionary.rawString());
    if (!dictionary.isObject()) return nullptr;
    auto info = std::make_shared<VerifyInfo>();
    auto take = [&](const char* key, std::string& field) { field = dictionary[key].stringValue(); };
    take("idCard", info->idCard);
    take("household", info->household);
    take("zhengXin", info->zhengXin);
    take("income", info->income);
    take("anCase", info->anCase);
    take("cardDriving", info->cardDriving);
    take("gouZhi", info->gouZhi);
    take("guJia", info->guJia);
    take("gcfp", info->gcfp);
    take("jdczs", info->jdczs);
    return info;
}
