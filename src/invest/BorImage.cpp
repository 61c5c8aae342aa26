#include "invest/BorImage.h"

#include <string_view>

std::vector<std::shared_ptr<BorImage>> BorImage::objectArrayWithKeyValuesArray(const Value& array) {
    std::vector<std::shared_ptr<BorImage>> out;
    out.reserve(array.elements().size());
    for (const auto& entry : array.elements()) {
        if (!entry.isObject()) continue;
        auto image = std::make_shared<BorImage>();
        for (const auto& [name, value] : entry.members()) {
            const std::string_view key = name;  // compared by length first
            if (key == std::string_view("name")) image->name = value.stringValue();
            else if (key == std::string_view("url")) image->url = value.stringValue();
        }
        out.push_back(std::move(image));
    }
    return out;
}
