#include "wallet/KT_TixianRecordController.h"

