#pragma once
// Names of the session keys kept in the user-defaults store, and the result
// codes of the service's response envelope.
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

namespace ResultCode {
inline constexpr const char* Success = "R0001";
inline constexpr const char* SessionInvalid = "U0000";
inline constexpr const char* RealNameMissing = "M0008_11";
inline constexpr const char* NoBankCard = "M00010";

// An envelope's "rcd" says success (as a text: a number never reads as "R0001"),
// read without making a text of it.
inline bool succeeded(const Value& rcd) { return rcd.isString() && rcd.rawString() == Success; }
}  // namespace ResultCode
