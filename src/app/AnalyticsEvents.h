#pragma once

// Named analytics events reported for user actions (plain events, no attributes).
// These go to the analytics agent only; they are never app notifications.
namespace dialbridge::events {

inline constexpr char kAddMeetingNum[] = "UM_NOTIFICATION_ADDMEETINGNUM";        // home: add a meeting code
inline constexpr char kLocalContact[] = "UM_NOTIFICATION_LOCALCONTACT";          // live control: address book
inline constexpr char kCloudContact[] = "UM_NOTIFICATION_CLOUDCONTACT";          // live control: cloud contacts
inline constexpr char kLock[] = "UM_NOTIFICATION_LOCK";                          // live control: lock / unlock
inline constexpr char kDida[] = "UM_NOTIFICATION_DIDA";                          // live control: prompt tone
inline constexpr char kRecord[] = "UM_NOTIFICATION_RECORD";                      // live control: recording
inline constexpr char kMute[] = "UM_NOTIFICATION_MUTE";                          // live control: mute all
inline constexpr char kOpenKeyboard[] = "UM_NOTIFICATION_OPENKEYBOARD";          // live control: number input
inline constexpr char kLogin[] = "UM_NOTIFICATION_LOGIN";                        // host login: log in
inline constexpr char kRealtimeControl[] = "UM_NOTIFICATION_REALTIMECONTROL";    // conference list: live control
inline constexpr char kSendMessage[] = "UM_NOTIFICATION_SENDMESSAGE";            // notice: invite by text
inline constexpr char kSendEmail[] = "UM_NOTIFICATION_SENDEMAIL";                // notice: invite by e-mail
inline constexpr char kScreenLight[] = "UM_NOTIFICATION_SCREENLIGHT";            // settings: keep display lit
inline constexpr char kDefaultPhone[] = "UM_NOTIFICATION_DEFAULTPHONE";          // settings: default phone
inline constexpr char kRefreshFrequency[] = "UM_NOTIFICATION_REFRESHFREQUENCY";  // settings: refresh interval
inline constexpr char kLanguage[] = "UM_NOTIFICATION_LANGUAGE";                  // settings: language choice
inline constexpr char kHelp[] = "UM_NOTIFICATION_HELP";                          // settings: help
inline constexpr char kContactCustomer[] = "UM_NOTIFICATION_CONTACTCUSTOMER";    // settings: call customer service
inline constexpr char kAccessNumber[] = "UM_NOTIFICATION_ACCESSNUMBER";          // access numbers: choose one

}  // namespace dialbridge::events
