/*
 * Forwards both lifecycle hooks of the app's empty page to the platform base.
 */
#include "app/TemplatePage.h"

namespace app {
void ViewController::viewDidLoad() { ::ViewController::viewDidLoad(); }
void ViewController::didReceiveMemoryWarning() { ::ViewController::didReceiveMemoryWarning(); }
}  // namespace app
