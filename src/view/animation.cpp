#include "view/animation.h"

uint8_t PlaybackStop = 0;

void PlayAnimation() {} // will play the key poses, paced by ANIME.Timer1

void StopAnimation() {} // will stop ANIME.Timer1 and step KeyframeCount on

void ClearAnimation() {} // will empty AnimationKeyframes and KeyframeView and disable play

void LoadAnimationFile(const QString &) {} // will read the key poses and apply key pose 0
