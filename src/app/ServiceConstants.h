#pragma once

// Values compiled into the client that belong to the service.
namespace dialbridge::service {

// The default dial-in access number, stored in "accessCode" at first launch.
// Fictitious; the simulator answers on it.
inline constexpr char kDefaultAccessNumber[] = "4008190000";

// The customer hotline that settings dials. Fictitious.
inline constexpr char kHotline[] = "4008190999";

// The service's web site, opened from the about screen. Fictitious (reserved domain).
inline constexpr char kWebSite[] = "https://www.dialbridge.example";

// A Macau dial-in number that is not among the built-in access numbers; choosing it shows
// kMacauNotice. Fictitious, as is the password the notice gives.
inline constexpr char kMacauAccessNumber[] = "85328000100";
inline constexpr char kMacauNotice[] = "使用此接入号时，会议服务会提示输入密码，请输入 6688。";

// Application key of the usage-analytics agent and its report policy.
inline constexpr char kAnalyticsKey[] = "0f3e9a7c1d5b2e8f4a6c9d01";
inline constexpr int kAnalyticsReportPolicy = 1;

// The one app-wide notification: posted every time the application becomes active.
inline constexpr char kNotiAppBecomeActive[] = "NOTI_APP_BECOME_ACTIVE";

// Posted after the interface language was switched in the app: open screens set their
// texts again at once.
inline constexpr char kNotiLanguageChanged[] = "NOTI_LANGUAGE_CHANGED";

}  // namespace dialbridge::service
