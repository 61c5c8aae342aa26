// The loads of the wallet pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> walletRows() {
    return {
    };
}

}  // namespace loads
