#include "view/animation.h"

void StopAnimation() {} // will stop ANIME.Timer1 and step KeyframeCount on

void ClearAnimation() {} // will empty AnimationKeyframes and KeyframeView and disable play

void LoadAnimationFile(const QString &) {} // will read the key poses and apply key pose 0
