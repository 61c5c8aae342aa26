// The loads of the rewards pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> rewardsRows() {
    return {
    };
}

}  // namespace loads
