/*
 * Turns each dictionary of an array into a BorImage record, in order, through one shared table
 * that binds "name" and "url" to their fields.
 */
#include "invest/BorImage.h"

#include "foundation/ValueFields.h"

namespace {
const ValueFields<BorImage>& fields() {
    static const ValueFields<BorImage> table{{"name", &BorImage::name}, {"url", &BorImage::url}};
    return table;
}
}  // namespace

std::vector<std::shared_ptr<BorImage>> BorImage::objectArrayWithKeyValuesArray(const Value& array) {
    std::vector<std::shared_ptr<BorImage>> out;
    out.reserve(array.elements().size());
    for (const auto& entry : array.elements()) {
        // Entries that are not dictionaries are skipped, so the result may be shorter than the
        // space reserved.
        if (!entry.isObject()) continue;
        auto image = std::make_shared<BorImage>();
        fields().read(entry, *image);
        out.push_back(std::move(image));
    }
    return out;
}
