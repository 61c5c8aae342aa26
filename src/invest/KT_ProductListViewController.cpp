#include "invest/KT_ProductListViewController.h"

