#pragma once
// Names of the session keys kept in the user-defaults store (the result codes
// of the answer envelope are read in ui/Envelope alone).
#include "foundation/Value.h"

namespace SessionKey {
inline constexpr const char* Token = "Token";
inline constexpr const char* UserId = "userId";
inline constexpr const char* DeviceToken = "deviceToken";
inline constexpr const char* Select = "select";
inline constexpr const char* TimeFlag = "timeFlag";
inline constexpr const char* Push = "push";
inline constexpr const char* IsFirst = "isFirst";
inline constexpr const char* RealName = "realName";
inline constexpr const char* Bank = "bank";
inline constexpr const char* ImageUrl = "imageUrl";
inline constexpr const char* ImageClick = "imageClick";
inline constexpr const char* Avatar = "avatar";
}  // namespace SessionKey
