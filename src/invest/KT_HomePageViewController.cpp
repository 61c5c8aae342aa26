#include "invest/KT_HomePageViewController.h"

