// The loads of the content pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> contentRows() {
    return {
    };
}

}  // namespace loads
