/*
 * A frame is written only after the device read succeeds; a read that returns false ends the
 * source unrecorded.
 */
#include "input_audio/ReplayRecorder.h"

#include "engine/Game.h"
#include "input_audio/ReplayWriter.h"

ReplayRecorder::ReplayRecorder(Game& game, ReplayWriter& writer) : game(game), writer(writer) {}

bool ReplayRecorder::next_frame(Input& input, unsigned int& elapsed) {
    if (!game.read_devices(elapsed)) return false;
    writer.add(input.state(), elapsed);
    return true;
}
