// Joining a part face to face onto another part: the join dialogue's two steps.
#pragma once

// JoinState while the join waits for the partner's face.
constexpr int kJoinWaiting = 99;

// The first call (no partner face yet, JoinFace = -1) checks that a free part is selected and that
// there is a partner, then waits for the partner's face (JoinState = kJoinWaiting). The second
// call, made after the partner's face was picked (JoinFace, JoinTargetSolid), records the joint in
// the selected part's rows, refuses a joint that closes a loop of parents, redraws and asks the
// user to confirm; a joint that leaves the work frame or that the user declines is taken back. Acts
// only while JoinState is 0 or -6.
void JoinParts();
