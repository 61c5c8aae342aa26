#pragma once
#include <string>

#include "uikit/ViewController.h"

class KODULoginViewController : public ViewController {
public:
    // "push": opened by push routing; the page then dismisses its stack instead of popping.
    void setPushMessage(const std::string& m) { PushMessage = m; }
    std::string PushMessage;
};
