#include "wallet/KT_MyPurseViewController.h"

