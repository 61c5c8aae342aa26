#include "DemoService.h"

class DemoService::Impl {};
DemoService::DemoService(Options) : impl_(std::make_unique<Impl>()) {}
DemoService::~DemoService() = default;
bool DemoService::start() { return false; }
void DemoService::stop() {}
int DemoService::port() const { return 0; }
std::string DemoService::baseUrl() const { return ""; }
std::string DemoService::serviceBase() const { return ""; }
std::string DemoService::pictureBase() const { return ""; }
