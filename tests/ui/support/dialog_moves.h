#pragma once

#include <functional>

class QRandomGenerator;
class QWidget;
class TMainForm;

// Moves controls of an open dialog at random, as a user fiddling with it would: `scrollMoves`
// scroll bars set to random positions, each enabled list changed where `changeList()` says so,
// and in the node dialog up to two processor steps or added fragments. Every random draw is taken
// from `random`, so a session seeded alike moves the same controls.
void MoveDialogControls(QWidget& dialog, TMainForm& main, QRandomGenerator& random, int scrollMoves,
                        const std::function<bool()>& changeList);
