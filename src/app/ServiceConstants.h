#pragma once

// Values compiled into the client that belong to the service.
namespace dialbridge::service {

// The default dial-in access number, stored in "accessCode" at first launch.
// Fictitious; the simulator answers on it.
inline constexpr char kDefaultAccessNumber[] = "4008190000";

// Application key of the usage-analytics agent and its report policy.
inline constexpr char kAnalyticsKey[] = "0f3e9a7c1d5b2e8f4a6c9d01";
inline constexpr int kAnalyticsReportPolicy = 1;

// The one app-wide notification: posted every time the application becomes active.
inline constexpr char kNotiAppBecomeActive[] = "NOTI_APP_BECOME_ACTIVE";

}  // namespace dialbridge::service
