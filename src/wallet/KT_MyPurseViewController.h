#pragma once
#include <string>

#include "uikit/ViewController.h"

class KT_MyPurseViewController : public ViewController {
public:

};
