#pragma once
#include <string>

#include "uikit/ViewController.h"

class KT_ProductListViewController : public ViewController {
public:

};
