#include "account/KODULoginViewController.h"

