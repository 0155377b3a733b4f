#pragma once

#include <cstdint>
#include <string>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"

namespace host {
struct OpenedNotification;
}

/// Schedules the reminder notifications once per installation, 2 s after the first start,
/// and reports to analytics when the game is opened from a notification. One per process:
/// a second one removes its whole object; the first survives scene changes.
class LocalPush : public host::Behaviour {
public:
    /// The live component, or nullptr.
    static LocalPush* Instance() { return instance_.get(); }

    void Awake() override;
    /// Subscribes to both opened events and starts the first-open check.
    void Start() override;
    void OnDestroy() override;

    /// After 2 s: when "First_Local_Push" is 0, SetLocalPush() and then store 1.
    host::Sequence CheckFirstOpen();
    /// Cancels every pending reminder and schedules one per positive day of
    /// "NotificationDay", d × 86400 s from now. A text without ";" becomes the title with an
    /// empty body.
    void SetLocalPush();
    /// The "title;body" text for a day number: 1 → "LocalPush2", 2 → "LocalPush3",
    /// 3 → "LocalPush4", 4 → "LocalPush5", anything else → "LocalPush6".
    std::string GetContent(int index);
    /// Schedules one notification at local time now + second seconds.
    void CreatePush(const std::string& title, const std::string& body, std::int64_t second);

    void OnLocalNotificationOpened(const host::OpenedNotification& notification);
    void OnRemoteNotificationOpened(const host::OpenedNotification& notification);

private:
    static inline host::Ref<LocalPush> instance_;
    int localToken_ = 0;
    int remoteToken_ = 0;
};
