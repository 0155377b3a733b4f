#pragma once

#include <string>

/// Notification settings: the stored preference, or the built-in default when absent.
class GameConfig {
public:
    /// Days after which reminders are scheduled, comma separated.
    static std::string NotificationDay();
    /// Reminder texts, "title;body".
    static std::string LocalPush1();
    static std::string LocalPush2();
    static std::string LocalPush3();
    static std::string LocalPush4();
    static std::string LocalPush5();
    static std::string LocalPush6();
    /// LocalPush1 … LocalPush6 by number (1..6); anything else gives "".
    static std::string LocalPush(int number);
};
