#pragma once
// VerifyInfo: which verifications a project's borrower passed, from the detail
// answer's "borrowVerifyJson" (a dictionary, or a text holding a JSON object).
// Ten texts, each from the key of the same name; a number arrives as its text.
// The detail hands it to project information; no page shows its fields.
#include <memory>
#include <string>

#include "foundation/Value.h"

struct VerifyInfo {
    std::string idCard, household, zhengXin, income, anCase, cardDriving, gouZhi, guJia, gcfp, jdczs;

    // The mapper: one record from a dictionary or from a text holding a JSON
    // object; nil (null) for anything else.
    static std::shared_ptr<VerifyInfo> objectWithKeyValues(const Value& keyValues);
};
using VerifyInfoPtr = std::shared_ptr<VerifyInfo>;
