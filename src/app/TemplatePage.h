#pragma once
// An empty page left from the project's template; nothing opens it. Its class
// name is the platform's base class's, so it lives in the app's namespace; its
// file is named for what it is, apart from the kit's uikit/ViewController.h.
#include "ui/Session.h"
#include "uikit/ViewController.h"

namespace app {
// It shows nothing of anyone: a visitor may see it.
class ViewController : public ::ViewController, public Session::OpenToVisitors {
public:
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
};
}  // namespace app
