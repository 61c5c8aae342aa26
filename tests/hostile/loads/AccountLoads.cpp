// The loads of the account pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> accountRows() {
    return {
    };
}

}  // namespace loads
