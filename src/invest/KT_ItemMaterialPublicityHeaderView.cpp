#include "invest/KT_ItemMaterialPublicityHeaderView.h"
