// A host's computer audio capture as a process of its own, for the audio test of outputs left by
// a process that was killed: it starts a capture, says "CAPTURING" once its output is made, and
// holds it until its input closes (or it is killed).
#include "platform/audio/audio_error.h"
#include "platform/audio/computer_audio_source.h"

#include <cstdio>

#include <unistd.h>

int main() {
    try {
        const auto capture = brimvale::startComputerAudio([](const QByteArray&) {});
        std::printf("CAPTURING\n");
        std::fflush(stdout);
        char byte = 0;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
    } catch (const brimvale::AudioError& error) {
        std::printf("FAILED %s\n", error.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
