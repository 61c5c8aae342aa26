#pragma once
#include <string>

#include "uikit/ViewController.h"

class KT_HomePageViewController : public ViewController {
public:

};
