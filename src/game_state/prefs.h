#pragma once

/// The two counters kept in the tamper-resistant store (0 when absent or edited).
class Prefs {
public:
    /// Rewarded videos watched for the gifts since the last gift was taken.
    static int AdsCount();
    static void SetAdsCount(int value);
    /// Rewarded videos watched; reported with the retention events.
    static int CountWatchVideo();
    static void SetCountWatchVideo(int value);
};
