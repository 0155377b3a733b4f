/*
 * Handles the rating popup: a low rating hides it, five stars asks for the platform's review
 * prompt.
 */
#include "services/ui_rating.h"

#include "host/platform/player_prefs.h"
#include "host/services/review_prompt.h"

void UIRating::RateOneTofour() { gameObject()->SetActive(false); }

void UIRating::RateFiveStar() {
    if (!host::ReviewPrompt::CanRequest()) return;
    host::ReviewPrompt::Request();
    host::PlayerPrefs::SetString("Rate", "ok");
}
