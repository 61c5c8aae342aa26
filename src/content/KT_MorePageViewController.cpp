#include "content/KT_MorePageViewController.h"

