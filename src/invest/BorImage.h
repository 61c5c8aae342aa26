#pragma once
// BorImage: one picture of a project's materials, one dictionary of the detail
// answer's "borImage": its name (not shown) and its path relative to the
// picture base address.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"

struct BorImage {
    std::string name;
    std::string url;

    // The mapper: a record per dictionary of the array, in order (entries that
    // are not dictionaries are skipped); no records for anything but an array.
    static std::vector<std::shared_ptr<BorImage>> objectArrayWithKeyValuesArray(const Value& array);
};
using BorImagePtr = std::shared_ptr<BorImage>;
