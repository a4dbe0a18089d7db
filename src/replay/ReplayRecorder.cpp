/*
 * Passes each frame through from the source to its caller, adding it to the writer on the way; a
 * source that ends adds nothing.
 */
#include "replay/ReplayRecorder.h"

#include "input_audio/Input.h"
#include "replay/ReplayWriter.h"

ReplayRecorder::ReplayRecorder(FrameSource& source, ReplayWriter& writer)
    : source(source), writer(writer) {}

bool ReplayRecorder::next_frame(Input& input, unsigned int& elapsed) {
    if (!source.next_frame(input, elapsed)) return false;
    writer.add(input.state(), elapsed);
    return true;
}

bool ReplayRecorder::live() const { return source.live(); }
