#pragma once
#include <string>

#include "uikit/ViewController.h"

class KT_MorePageViewController : public ViewController {
public:

};
