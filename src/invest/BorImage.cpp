#include "invest/BorImage.h"

std::vector<std::shared_ptr<BorImage>> BorImage::objectArrayWithKeyValuesArray(const Value& array) {
    std::vector<std::shared_ptr<BorImage>> out;
    for (const auto& entry : array.elements()) {
        if (!entry.isObject()) continue;
        auto image = std::make_shared<BorImage>();
        image->name = entry["name"].stringValue();
        image->url = entry["url"].stringValue();
        out.push_back(std::move(image));
    }
    return out;
}
