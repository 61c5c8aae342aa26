#include "invest/BorImage.h"

std::vector<std::shared_ptr<BorImage>> BorImage::objectArrayWithKeyValuesArray(const Value& array) {
    std::vector<std::shared_ptr<BorImage>> out;
    out.reserve(array.elements().size());
    for (const auto& entry : array.elements()) {
        if (!entry.isObject()) continue;
        auto image = std::make_shared<BorImage>();
        for (const auto& [key, value] : entry.members()) {
            if (key == "name") image->name = value.stringValue();
            else if (key == "url") image->url = value.stringValue();
        }
        out.push_back(std::move(image));
    }
    return out;
}
