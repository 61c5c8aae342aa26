#pragma once
#include <string>

#include "uikit/ViewController.h"

class KT_TixianRecordController : public ViewController {
public:
    void setPushMessage(const std::string& m) { PushMessage = m; }
    std::string PushMessage;
};
