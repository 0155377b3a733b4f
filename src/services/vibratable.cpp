/*
 * Forwards a 25 ms buzz to Vibrator, which applies the setting.
 */
#include "services/vibratable.h"

#include "services/vibrator.h"

void Vibratable::Vibrate() { Vibrator::Vibrate(25); }
