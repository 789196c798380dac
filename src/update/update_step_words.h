#pragma once
#include "res/texts_update.h"
#include "update/update_step.h"

// A front end's words for the update's steps, taken from its set of texts:
// the window's Korean set, orvalenctl's English one.

// Shown while `step` is under way.
const char* StepText(const UpdateTexts& texts, UpdateStep step);
// Shown when `step` failed.
const char* StepFailedText(const UpdateTexts& texts, UpdateStep step);
// The final text of an update that ended as `end`, `step` being the failed
// one; nullptr for a stopped update, which shows nothing.
const char* FinalText(const UpdateTexts& texts, UpdateEnd end, UpdateStep step);
