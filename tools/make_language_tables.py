#!/usr/bin/env python3
"""Writes the language tables resources/LOCALLanguage_<code>.plist.

Each table is an XML property list whose root dictionary has one entry, "strings",
holding the key -> text table. Placeholders: %@ takes a string, %d an integer; a text
used as a format has the same placeholders, in the same order, in every language.

Edit the texts here, then run:  tools/make_language_tables.py
"""

import pathlib
import plistlib
import sys

ROOT_KEY = "strings"

# key: (English, Simplified Chinese)
TEXTS = {
    # Shared buttons, titles and notices.
    "other_all": ("All", "全选"),
    "other_bind": ("Verify now", "去绑定"),
    "other_btn_vender": ("Verify", "验证"),
    "other_cancel": ("Cancel", "取消"),
    "other_commit": ("Book", "提交预约"),
    "other_confirm": ("OK", "确定"),
    "other_del": ("Delete", "删除"),
    "other_edit": ("Edit", "编辑"),
    "other_end": ("End", "结束"),
    "other_enter": ("Open", "进入"),
    "other_inform": ("Invite", "通知参会人"),
    "other_next": ("Next", "下一步"),
    "other_notice": ("Notice", "提示"),
    "other_out": ("Leave", "退出"),
    "other_save": ("Save", "保存"),
    "other_send": ("Send", "发送"),
    "other_syn": ("Sync", "同步"),
    "other_unavailable": (
        "This part of the app is not available yet. It comes with a later version.",
        "该功能暂未开放，将在后续版本中提供。",
    ),
    "other_vender": ("Connecting…", "正在连接…"),
    "other_wait": ("Please wait…", "请稍候…"),
    # Home screen.
    "home_label": ("My meeting codes", "我的会议号"),
    "home_btn_join": ("Participant codes", "参会会议号"),
    "home_btn_create": ("Chairperson codes", "主持会议号"),
    "home_btn_add": ("Add code", "添加会议号"),
    "home_btn_login": ("Host login", "主持人登录"),
    "home_note0": ("Please add a meeting code first.", "请先添加会议号。"),
    "home_note2": ("Please enter the password of this meeting code.", "请输入该会议号的密码。"),
    "home_note3": ("Enter conference", "进入会议"),
    "home_note4": ("Meeting code %@", "会议号 %@"),
    "home_note5": ("Delete this meeting code?", "确定删除该会议号吗？"),
    "home_note6": (
        "The data network does not answer during the call, so live control cannot be opened now.",
        "通话期间无法连接数据网络，暂时不能打开实时会控。",
    ),
    "home_note7": (
        "Cannot reach the conference service. Please check your network and try again.",
        "无法连接会议服务，请检查网络后重试。",
    ),
    "home_note8": ("Chairperson options", "主持人操作"),
    "home_note9": ("Call me back", "回拨入会"),
    "home_note10": ("Dial in", "拨号入会"),
    "home_note11": ("Live control", "实时会控"),
    "home_note12": ("This meeting code is not a chairperson code.", "该会议号不是主持人会议号。"),
    "home_note13": (
        "The service is calling your phone now. Please answer to join the conference.",
        "会议服务正在呼叫您的电话，请接听入会。",
    ),
    "home_note14": (
        "You are in the conference. Open live control now?",
        "您已进入会议，是否现在打开实时会控？",
    ),
    "home_note15": ("Wrong password. %d attempts left.", "密码错误，还可以尝试%d次。"),
    "home_note16": (
        "Too many wrong passwords. Please try again in %d minutes.",
        "密码错误次数过多，请%d分钟后再试。",
    ),
    "home_note17": (
        "Could not enter the conference. Please check the meeting code and password.",
        "进入会议失败，请检查会议号和密码。",
    ),
    "home_note18": ("The call-back request failed. Please try again.", "回拨请求失败，请重试。"),
    # Host login.
    "login_label_notice": (
        "Log in with your host account to book and manage conferences.",
        "使用主持人账号登录，预约和管理会议。",
    ),
    "login_input_account": ("Account", "账号"),
    "login_input_pw": ("Password", "密码"),
    "login_btn_remember": ("Remember password", "记住密码"),
    "login_note0": ("Logging in…", "正在登录…"),
    "login_note1": ("Please enter your account.", "请输入账号。"),
    "login_note2": ("Please enter your password.", "请输入密码。"),
    "login_note3": ("This account is not a host account.", "该账号不是主持人账号。"),
    "login_note4": (
        "Login failed. Please check your account and password.",
        "登录失败，请检查账号和密码。",
    ),
    # Live control.
    "meeting_label_title": ("Conference not started", "会议未开始"),
    "meeting_label0": ("Left", "离开"),
    "meeting_label1": ("Joined", "入会"),
    "meeting_label2": ("Started", "开始"),
    "meeting_input": ("Enter a phone number", "请输入电话号码"),
    "meeting_btn_control1": ("Tone off", "关闭提示音"),
    "meeting_btn_control10": ("Tone on", "开启提示音"),
    "meeting_btn_control2": ("Stop recording", "停止录音"),
    "meeting_btn_control11": ("Record", "录音"),
    "meeting_btn_control3": ("Unmute all", "取消全体静音"),
    "meeting_btn_control12": ("Mute all", "全体静音"),
    "meeting_btn_control8": ("Unlock", "解锁会议"),
    "meeting_btn_control9": ("Lock", "锁定会议"),
    "meeting_btn_control4": ("Call again", "重新呼叫"),
    "meeting_btn_control5": ("Remove", "移出会议"),
    "meeting_btn_control6": ("Listen", "收听"),
    "meeting_btn_control7": ("Non-voting", "旁听"),
    "meeting_btn_control13": ("Talk", "发言"),
    "meeting_note0": ("The conference has not started yet.", "会议尚未开始。"),
    "meeting_note1": (
        "The conference is locked. Unlock it before calling members in.",
        "会议已锁定，请先解锁再呼叫成员。",
    ),
    "meeting_note2": ("End this conference for every participant?", "确定结束会议吗？所有参会人将被挂断。"),
    "meeting_note4": (
        "Please enter a phone number of at least 8 digits.",
        "请输入至少8位的电话号码。",
    ),
    "meeting_note5": ("The conference has ended.", "会议已结束。"),
    "meeting_note6": ("Leave live control?", "确定退出实时会控吗？"),
    "meeting_note7": ("Done", "操作成功"),
    "meeting_note8": ("Member removed", "已移出会议"),
    "meeting_note9": ("Calling", "正在呼叫"),
    "meeting_note10": ("The operation failed. Please try again.", "操作失败，请重试。"),
    # Pull-to-refresh header.
    "refresh_label0": ("Pull down to refresh", "下拉刷新"),
    "refresh_label1": ("Last updated: %@", "最后更新：%@"),
    "refresh_label2": ("Release to refresh", "松开立即刷新"),
    "refresh_label3": ("Refreshing…", "正在刷新…"),
    # Conference lists.
    "mlist_label_title": ("Conferences in progress", "正在进行的会议"),
    "mlist_label_content": ("No conference is in progress.", "当前没有正在进行的会议。"),
    "mlist_cell0": ("%@ in the call, started at %@", "在线%@人，%@开始"),
    "mlist_note0": ("Log out and return to the login screen?", "确定退出登录吗？"),
    "meetingUS_label_title": ("Upcoming conferences", "未开始的会议"),
    "meetingUS_label_content": ("There are no upcoming conferences.", "没有未开始的会议。"),
    "meetingUS_cell_time": ("Scheduled time", "预约时间"),
    "meetingUS_cell_type": ("Permanent conference", "永久会议"),
    # Add or edit a meeting code.
    "createMC_label_title_c": ("Add meeting code", "添加会议号"),
    "createMC_label_title_e": ("Edit meeting code", "编辑会议号"),
    "createMC_label_notice": (
        "Please check the details before you confirm.",
        "请核对信息后再确认。",
    ),
    "createMC_input_code": ("Meeting code", "会议号"),
    "createMC_note0": ("Please enter the meeting code.", "请输入会议号。"),
    "createMC_note1": (
        "Please verify your own phone number before adding meeting codes.",
        "添加会议号前，请先绑定本机号码。",
    ),
    "createMC_note2": ("This meeting code is already in the list.", "该会议号已在列表中。"),
    "createMC_note3": ("Meeting code added.", "会议号已添加。"),
    "createMC_note4": ("Meeting code saved.", "会议号已保存。"),
    # Book a conference.
    "createM_label_title": ("Book conference", "预约会议"),
    "createM_label_start": ("Start time", "开始时间"),
    "createM_label_end": ("End time", "结束时间"),
    "createM_label_welcome": ("Welcome message", "欢迎词"),
    "createM_label_record": ("Record the conference", "会议录音"),
    "createM_input": ("Enter a welcome message", "请输入欢迎词"),
    "createM_btn_time": ("Choose time", "选择时间"),
    "createM_note0": ("Please choose the start and end times.", "请选择开始时间和结束时间。"),
    "createM_note1": ("The start time must be later than now.", "开始时间必须晚于当前时间。"),
    "createM_note2": ("The end time must be later than the start time.", "结束时间必须晚于开始时间。"),
    "createM_note3": ("A conference must last more than 15 minutes.", "会议时长必须超过15分钟。"),
    "createM_note4": ("Conference booked", "预约成功"),
    "createM_note6": ("The booking failed. Please try again later.", "预约失败，请稍后重试。"),
    # Settings.
    "setting_label_title": ("Settings", "设置"),
    "setting_cell0": ("Refresh interval: ", "刷新频率："),
    "setting_cell1": ("Access number: ", "接入号："),
    "setting_cell2": ("My phone: ", "本机号码："),
    "setting_cell_value": ("not verified", "未绑定"),
    "setting_cell3": ("Keep screen on", "屏幕常亮"),
    "setting_cell4": ("Language", "语言"),
    "setting_cell5": ("Help", "帮助"),
    "setting_cell7": ("About", "关于"),
    "setting_cell8": ("Privacy policy", "隐私政策"),
    "setting_btn_call": ("Call customer service", "联系客服"),
    "setting_note0": ("Refresh interval of live control", "实时会控刷新频率"),
    "setting_note3": ("Call customer service at %@?", "是否拨打客服电话%@？"),
    "setting_note4": ("Choose language", "选择语言"),
    "setting_note5": ("Follow system", "跟随系统"),
    # Access numbers.
    "access_label_title": ("Access number", "接入号"),
    "access_input": ("Enter an access number", "请输入接入号"),
    "access_note0": ("Please enter an access number.", "请输入接入号。"),
    "access_note1": ("Access number saved.", "接入号已保存。"),
    "access_note2": ("Custom", "自定义"),
    "access_note3": (
        "This access number can only be dialled from within the country.",
        "该接入号仅限在当地拨打。",
    ),
    # Phone verification.
    "phone_label_title": ("Verify my phone", "绑定手机号"),
    "phone_input": ("Enter your phone number", "请输入您的手机号"),
    "phone_label_note0": (
        "Verify your own phone number so the service can call you and recognise your calls.",
        "绑定本机号码后，会议服务可以呼叫您并识别您的来电。",
    ),
    # The screen colours characters 25-33 ("5 minutes") in English and 6-8 ("5分钟") otherwise.
    "phone_label_note1": (
        "The code stays valid for 5 minutes. You will hear it in a voice call.",
        "本验证码有效5分钟，将通过语音电话告知您。",
    ),
    "phone_label_note2": ("Please enter a valid phone number.", "请输入正确的电话号码。"),
    "phone_label_note3": (
        "A verification code is on its way. Please answer the voice call.",
        "验证码已发送，请接听语音来电。",
    ),
    "phone_lable_note4": (
        "The verification code is wrong. Please try again.",
        "验证码错误，请重新输入。",
    ),
    "vender_label_title": ("Enter code", "输入验证码"),
    "vender_label_note0": ("Enter the code you heard in the voice call.", "请输入语音电话中听到的验证码。"),
    "vender_label_note1": ("Please enter the verification code.", "请输入验证码。"),
    "vender_label_note2": ("Your phone number is verified.", "手机号绑定成功。"),
    "vender_input": ("Verification code", "验证码"),
    # Notice, about and guide screens.
    "notice_label_title": ("Conference notice", "会议通知"),
    "notice_user0": ("Chairperson", "主持人"),
    "notice_user1": ("Participants", "参会人"),
    "notice_user2": ("Listen-only participants", "旁听人"),
    "notice_label_number": ("Conference number", "会议号"),
    "notice_label_password": ("Password", "密码"),
    "notice_btn_message": ("Text message", "短信"),
    "about_label": ("Telephone conference client", "电话会议客户端"),
    "introduce_note0": ("Version %@", "版本 %@"),
    "introduce_note1": ("Keep your meeting codes", "保存会议号"),
    "introduce_note2": (
        "Add participant and chairperson codes on the home screen.",
        "在首页添加参会会议号和主持会议号。",
    ),
    "introduce_note3": ("Join with one tap", "一键入会"),
    "introduce_note4": (
        "Select a code and tap it to enter; the app dials the access number for you.",
        "选中会议号即可入会，应用会为您拨打接入号。",
    ),
    "introduce_note5": ("Let the service call you", "回拨入会"),
    "introduce_note6": (
        "With a chairperson code, the service can call your phone instead.",
        "使用主持会议号时，可以让会议服务呼叫您的电话。",
    ),
    "introduce_note7": ("Control the conference live", "实时会控"),
    "introduce_note8": (
        "Call members in, mute, lock, record or end the conference.",
        "呼叫成员、静音、锁定、录音或结束会议。",
    ),
    "introduce_note9": ("Book and invite", "预约与通知"),
    "introduce_note10": (
        "Log in as host to book conferences and invite people by text message or e-mail.",
        "以主持人身份登录，预约会议并通过短信或邮件通知参会人。",
    ),
    # Contact picker and cloud contacts.
    "addressbk_label_title0": ("Conference contacts", "会议通讯录"),
    "addressbk_label_title1": ("Account contacts", "账号通讯录"),
    "addressbk_label_title2": ("Phone contacts", "手机通讯录"),
    "addressbk_label_title3": ("Cloud contacts", "云通讯录"),
    "addressbk_label_content": ("Cloud contacts", "云通讯录管理"),
    "addressbk_input": ("Search name, pinyin or number", "搜索姓名、拼音或号码"),
    "addressbk_btn_call": ("Call", "呼叫"),
    "addressbk_btn_select": ("%@ (%d)", "%@(%d)"),
    "addressbk_btn_commit": ("Sync (%d)", "同步(%d)"),
    "addressbk_btn_syn": ("Cloud contacts", "云通讯录"),
    "addressbk_note0": ("Loading contacts…", "正在加载联系人…"),
    "addressbk_note1": (
        "Cannot read the address book. Please allow access in the system settings.",
        "无法读取通讯录，请在系统设置中允许访问。",
    ),
    "addressbk_note2": ("This number is already selected.", "该号码已选择。"),
    "addressbk_note3": ("Delete the selected contacts?", "确定删除选中的联系人吗？"),
    "addressbk_note4": ("Please select at least one contact.", "请至少选择一个联系人。"),
    "addressbk_note5": ("Contacts saved.", "联系人已保存。"),
    "cloud_label_title": ("Sync cloud contacts", "同步通讯录"),
    "cloud_btn0": ("Choose cloud contacts", "选择云端联系人"),
    "cloud_btn1": ("Update kept contacts", "更新已保存的联系人"),
    "cloud_note0": ("Syncing…", "正在同步…"),
    "cloud_note1": ("Contacts updated.", "联系人已更新。"),
    "cloud_note2": ("The update failed. Please try again later.", "更新失败，请稍后重试。"),
    "cloud_note3": (
        "The service could not complete the request. Please try again later.",
        "服务暂时无法完成请求，请稍后重试。",
    ),
    # Invitations.
    "message_label_title0": ("Invite by text message", "短信通知"),
    "message_label_title1": ("Invite by e-mail", "邮件通知"),
    "message_label0": ("To", "收件人"),
    "message_label1": ("Topic", "会议主题"),
    "message_label2": ("Organizer", "组织者"),
    "message_label3": ("Access number", "接入号"),
    "message_label4": ("Start time", "开始时间"),
    "message_input0": ("Mobile number, end with a comma", "输入手机号，以逗号结束"),
    "message_input1": ("E-mail address, end with a comma", "输入邮箱地址，以逗号结束"),
    "message_input2": ("Conference topic", "会议主题"),
    "message_input3": ("Organizer", "组织者"),
    "message_input4": ("Access number", "接入号"),
    "message_input_content": (
        "You are invited to a conference at %@. Dial %@, then enter the conference number %@"
        " and the password %@.",
        "您好，会议将于%@开始。请拨打%@，输入会议号%@和密码%@入会。",
    ),
    "message_note0": ("Add recipients from", "选择联系人来源"),
    "message_note1": ("Please add at least one recipient.", "请至少添加一个收件人。"),
    "message_note2": ("Please enter a valid e-mail address.", "请输入正确的邮箱地址。"),
    "message_note3": ("Please choose the start time of the conference.", "请选择会议开始时间。"),
    "message_note4": ("This device cannot send text messages.", "此设备无法发送短信。"),
    "message_note5": ("The message is empty.", "短信内容为空。"),
    "message_note6": ("Sending cancelled.", "已取消发送。"),
    "message_note7": ("Message sent.", "短信已发送。"),
    "message_note8": ("The message could not be sent.", "短信发送失败。"),
    "message_note9": ("The message status is unknown.", "短信发送状态未知。"),
    "message_note10": ("Invitation e-mail sent.", "通知邮件已发送。"),
    "message_note11": (
        "The e-mail could not be sent. Please try again later.",
        "邮件发送失败，请稍后重试。",
    ),
}

LANGUAGES = {"en": 0, "zh-Hans": 1}


def main() -> int:
    out_dir = pathlib.Path(__file__).resolve().parent.parent / "resources"
    if len(sys.argv) > 1:
        out_dir = pathlib.Path(sys.argv[1])
    for code, column in LANGUAGES.items():
        table = {key: texts[column] for key, texts in TEXTS.items()}
        path = out_dir / f"LOCALLanguage_{code}.plist"
        with open(path, "wb") as f:
            plistlib.dump({ROOT_KEY: table}, f, fmt=plistlib.FMT_XML, sort_keys=True)
        print(f"wrote {path} ({len(table)} texts)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
