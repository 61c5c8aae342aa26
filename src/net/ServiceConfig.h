#pragma once
// The two base addresses every request and every relative picture path is built
// on. Compiled-in defaults of the operator's form; a settings file or the
// environment points the app elsewhere (the tests and the runner use a local
// service): "service.base" (LENDCLIENT_SERVICE_BASE) and "picture.base"
// (LENDCLIENT_PICTURE_BASE).
#include <string>

namespace ServiceConfig {
// The service base address: https://<operator host>/rest, no trailing "/".
std::string serviceBase();
// The same, as kept on this thread (read again once the settings or the environment
// changed): valid until the next call of serviceBase() or serviceBaseRef() on the thread.
const std::string& serviceBaseRef();
// The picture base address: https://<operator host>/mobile, no trailing "/".
std::string pictureBase();
// The operator's web host name without scheme (the share channels' link).
std::string webHost();
// A relative picture path from the service appended as received.
std::string pictureUrl(const std::string& relativePath);
}  // namespace ServiceConfig
