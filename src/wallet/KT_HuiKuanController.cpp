#include "wallet/KT_HuiKuanController.h"

