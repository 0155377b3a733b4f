#pragma once

/// Names of the analytics events the game logs, exactly as they reach the service.
struct AnalyticsEvents {
    static constexpr const char* LevelStart = "LevelStart";
    static constexpr const char* ShowRewardAds = "ShowRewardAds";
    static constexpr const char* BuySkin = "Buy_Skin";
    static constexpr const char* LevelCompleted = "LevelCompleted";
    static constexpr const char* LevelFail = "LevelFail";
    static constexpr const char* LevelRevive = "LevelRevive";
    static constexpr const char* D1Retention = "d1Retention";
    static constexpr const char* D3Retention = "d3Retention";
    static constexpr const char* D7Retention = "d7Retention";
    static constexpr const char* D14Retention = "d14Retention";
    static constexpr const char* LocalPushOpen = "localpushOpen";
};

/// Parameter names of those events. The level parameter of "Buy_Skin" is the literal
/// "level"; the retention and buy-style events use the service's predefined level name.
struct AnalyticsParams {
    static constexpr const char* Position = "position";
    static constexpr const char* Skin = "skin";
    static constexpr const char* Level = "level";
    static constexpr const char* Type = "type";
    static constexpr const char* Character = "character";
    static constexpr const char* CurrentLevel = "CurrentLevel";
    static constexpr const char* CountWatchVideo = "Count_WatchVideo";
    static constexpr const char* DeviceUniqueIdentifier = "deviceUniqueIdentifier";
    static constexpr const char* TimeStamp = "timeStamp";
    static constexpr const char* Content = "content";
};

/// Values of "type" in "Buy_Skin": how the skin became owned.
struct BuySkinTypes {
    static constexpr const char* Coin = "Coin";
    static constexpr const char* Ads = "Ads";
    static constexpr const char* GiftAds = "Gift_Ads";
};

/// Values of "position" in "ShowRewardAds": which watch-a-video control paid out.
struct RewardAdsPositions {
    static constexpr const char* AddHeartGamePlay = "add_heart_game_play";
    static constexpr const char* UsingCoinMagnetGamePlay = "using_coin_magnet_game_play";
    static constexpr const char* TrySkinGamePlay = "try_skin_game_play";
    static constexpr const char* SkipLevel = "skip_level";
    static constexpr const char* TrySkinUiSkin = "try_skin_ui_skin";
    /// Spelled as the reports have always received it.
    static constexpr const char* TryWeaponUiSkin = "try_woeapon_ui_skin";
    static constexpr const char* TrySkinMainMenu = "try_skin_main_menu";
    static constexpr const char* GetSkinReward = "get_skin_reward";
    static constexpr const char* AddHeartMainMenu = "add_heart_main_menu";
    static constexpr const char* X2RewardSpin = "x2_reward_spin";
    static constexpr const char* WatchAdsSpin = "watch_ads_spin";
    static constexpr const char* Lottery = "lottery";
    static constexpr const char* WatchAdsGifts = "watch_ads_gifts";
};
